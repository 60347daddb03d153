#pragma once
// The suite's small HTTP client: fetches the text behind an address (update checks, the
// script store's catalogue, web texts), downloads files, compares program versions and
// swaps a program file for a downloaded one. Addresses are the callers' settings; http
// and https are accepted, and https always verifies the server's certificate.
//
// A download lands under a temporary name beside its target and is renamed over it only
// once it arrived whole, so a broken transfer never replaces a file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CAutoUpdater {
 public:
  enum ErrorType {
    UpdateOk = 0,
    UpdateNoConnection = 1,  // no session could be opened
    UpdateNoSession = 2,     // the address cannot be opened
    UpdateNoData = 3,        // nothing (or no complete text) could be read
  };

  // One open request: the response's headers have arrived, its body is read through
  // DownloadConfig or DownloadFile. Closed by CloseSession or with the updater.
  struct Request;

  // Longest text CheckForUpdate accepts; a longer body is refused, never cut.
  static constexpr std::size_t kMaxTextBytes = 16u << 20;

  CAutoUpdater();
  virtual ~CAutoUpdater();
  CAutoUpdater(const CAutoUpdater&) = delete;
  CAutoUpdater& operator=(const CAutoUpdater&) = delete;

  // True while the session is open. Whether a server can be reached shows when a
  // request is opened.
  bool InternetOkay() const;
  // Puts url in canonical form (unsafe characters escaped; replaces the caller's text)
  // and sends the request. Null when the address is not http/https, longer than 1024
  // characters in canonical form, cannot be reached, or answers with an error status.
  Request* GetSession(std::string& url);
  void CloseSession(Request* request);
  // Reads up to size bytes of the body into buffer; true when at least one byte came.
  bool DownloadConfig(Request* request, char* buffer, std::size_t size,
                      std::size_t* bytesRead = nullptr);
  // Stores the rest of the body in path. True only when the body arrived whole (the
  // announced length too); path is replaced only then.
  bool DownloadFile(Request* request, const std::string& path);
  // The whole body as text (UTF-8 kept, anything else read as code page 936), up to the
  // first zero byte, trimmed of white space at both ends. An ErrorType; text is
  // untouched on failure.
  int CheckForUpdate(const std::string& url, std::string& text);
  // The text CheckForUpdate gets, or an empty string on any failure.
  static std::string GetHttpText(const std::string& url);
  // A body as text: UTF-16 with a mark and UTF-8 (mark dropped) become UTF-8, anything
  // else is read as code page 936; cut at the first zero byte when toFirstZero; white
  // space trimmed at both ends.
  static std::string BodyText(std::string body, bool toFirstZero);

  // The version recorded for a program file ("%d.%d" when build and revision are 0,
  // empty when there is none).
  std::string GetFileVersion(const std::string& path);
  // 1 when a is newer, -1 when b is newer, 0 when equal; -21 / -22 when a / b is not up
  // to four "."-separated digit groups.
  int CompareVersions(const std::string& a, const std::string& b);
  // True when every character is a decimal digit (also for an empty text).
  bool IsDigits(const std::string& text);
  std::string GetExecutable();

  // SHA-256 of bytes or of a file's content, lower-case hexadecimal (empty when the
  // file cannot be read).
  static std::string Sha256Hex(const std::string& data);
  static std::string FileSha256(const std::string& path);
  // True when path is a regular file of expectedSize bytes (unless negative) whose
  // SHA-256 is expectedSha256 (unless empty; either letter case).
  static bool VerifyFile(const std::string& path, std::int64_t expectedSize,
                         const std::string& expectedSha256);

  // Replaces the program file by newFile and keeps the old one as "OldExecutable.bak"
  // beside it. newFile must be a non-empty regular file; with an expected size or hash it
  // must match them too, otherwise nothing is touched. The program's permission bits
  // carry over. A program can replace itself while it runs, so delay changes nothing
  // here. When the new file cannot be put in place the old program stays.
  bool Switch(const std::string& program, const std::string& newFile, bool delay,
              std::int64_t expectedSize = -1, const std::string& expectedSha256 = std::string());

  // The session: null when it could not be opened.
  void* m_hInternet = nullptr;

  // Limits of the requests opened from now on: seconds to connect, seconds a transfer
  // may go without receiving a byte, and the longest body a request accepts (0: no
  // bound; a longer body fails, and DownloadFile then leaves no file).
  long m_nConnectTimeoutS = 30;
  long m_nStallTimeoutS = 60;
  std::uint64_t m_nMaxFileBytes = 0;
  // Called while a request waits or reads, with the body bytes so far and the announced
  // length (-1 when unknown); false stops the transfer, which then fails.
  std::function<bool(std::uint64_t, std::int64_t)> m_fnProgress;

 private:
  std::vector<Request*> open_;
};
