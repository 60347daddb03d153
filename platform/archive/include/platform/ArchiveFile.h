#pragma once
// Files in the class library's form: a disk file, a memory file and a buffered text
// file, with the open flags and exceptions callers of that library expect. Archives
// (platform/Archive.h) and the suite's text-file classes sit on top of them.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/PlatformExport.h"

namespace plat {

// Base of the class library's exceptions; what() gives a readable message.
class PLATFORM_EXPORT CException : public std::exception {
 public:
  ~CException() override;
  const char* what() const noexcept override { return message_.c_str(); }
  // The message, cut to at most maxChars bytes (a whole UTF-8 sequence is never split).
  std::string GetErrorMessage(std::size_t maxChars = 255) const;

 protected:
  std::string message_;
};

class PLATFORM_EXPORT CFileException : public CException {
 public:
  enum Cause {
    none = 0,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile,
  };
  CFileException(int cause = none, int osError = 0, const std::string& fileName = std::string());
  ~CFileException() override;
  // Cause from an errno value.
  static int CauseFromErrno(int err);

  int m_cause;
  int m_lOsError;
  std::string m_strFileName;
};

// A file on disk, unbuffered (an archive buffers for it). Paths accept "\" for "/",
// and a path whose exact spelling is missing is looked up case-insensitively.
class PLATFORM_EXPORT CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile();
  // Opens or throws CFileException.
  CFile(const std::string& fileName, unsigned flags);
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // False (and the error record filled) when the file cannot be opened. Share flags
  // have no effect here: Linux has no mandatory sharing modes.
  virtual bool Open(const std::string& fileName, unsigned flags, CFileException* error = nullptr);
  // Bytes read (0 at the end). Throws CFileException on an I/O error.
  virtual std::size_t Read(void* buffer, std::size_t count);
  virtual void Write(const void* buffer, std::size_t count);
  virtual uint64_t Seek(int64_t offset, int from);
  virtual uint64_t GetPosition() const;
  virtual uint64_t GetLength() const;
  virtual void SetLength(uint64_t length);
  virtual void Flush();
  virtual void Close();
  // Closes without throwing.
  virtual void Abort();
  virtual bool IsOpen() const { return fd_ >= 0; }

  uint64_t SeekToEnd() { return Seek(0, end); }
  void SeekToBegin() { Seek(0, begin); }
  const std::string& GetFilePath() const { return path_; }

  // "\" becomes "/"; when the exact path does not exist, each component is matched
  // without regard to case. Returns the path to use (the input when nothing matches).
  static std::string ResolvePath(const std::string& fileName);

 protected:
  [[noreturn]] void ThrowErrno(int err) const;

  int fd_ = -1;
  std::string path_;
};

// A file held in memory that grows in steps of growBytes.
class PLATFORM_EXPORT CMemFile : public CFile {
 public:
  explicit CMemFile(std::size_t growBytes = 1024);
  // A file over a copy of the given bytes, positioned at the start.
  CMemFile(const void* data, std::size_t size, std::size_t growBytes = 0);
  ~CMemFile() override;

  bool Open(const std::string&, unsigned, CFileException* error = nullptr) override;
  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  uint64_t Seek(int64_t offset, int from) override;
  uint64_t GetPosition() const override { return pos_; }
  uint64_t GetLength() const override { return size_; }
  void SetLength(uint64_t length) override;
  void Flush() override {}
  void Close() override;
  void Abort() override { Close(); }
  bool IsOpen() const override { return true; }

  // The file's bytes (GetLength() of them).
  const uint8_t* Data() const { return data_.data(); }
  std::string ToString() const {
    return std::string(reinterpret_cast<const char*>(data_.data()), size_);
  }

 private:
  void Reserve(std::size_t size);

  std::vector<uint8_t> data_;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  std::size_t grow_;
};

// A disk file that is written under a temporary name beside its target and renamed
// over the target by Close, so an existing file is never left half-written. Abort
// (or destruction without Close) removes the temporary file and leaves the target.
// After a write has failed, Close does not rename either: it removes the temporary
// file and throws that failure again.
class PLATFORM_EXPORT CAtomicFile : public CFile {
 public:
  CAtomicFile() = default;
  ~CAtomicFile() override;
  // Only modeCreate|modeWrite or modeCreate|modeReadWrite make sense here.
  bool Open(const std::string& fileName, unsigned flags, CFileException* error = nullptr) override;
  void Write(const void* buffer, std::size_t count) override;
  void SetLength(uint64_t length) override;
  void Close() override;
  void Abort() override;
  const std::string& GetTargetPath() const { return target_; }

 private:
  std::string target_;
  std::string temp_;
  void NoteFailure(const CFileException& e);

  // The first failed write (CFileException cause and errno); cause 0 before.
  int failCause_ = 0;
  int failOsError_ = 0;
};

// The buffered text file: in text mode (no typeBinary) a carriage return and line
// feed read as a line feed and a line feed writes as both, as the Windows run time
// does; in binary mode bytes pass unchanged.
class PLATFORM_EXPORT CStdioFile : public CFile {
 public:
  CStdioFile();
  CStdioFile(const std::string& fileName, unsigned flags);
  ~CStdioFile() override;

  bool Open(const std::string& fileName, unsigned flags, CFileException* error = nullptr) override;
  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  uint64_t Seek(int64_t offset, int from) override;
  uint64_t GetPosition() const override;
  uint64_t GetLength() const override;
  void SetLength(uint64_t length) override;
  void Flush() override;
  void Close() override;
  void Abort() override;
  bool IsOpen() const override { return stream_ != nullptr; }

  // Writes the text (line feeds become CR LF in text mode); adds no line end.
  virtual void WriteString(const std::string& text);
  // Reads up to and including the next line feed and drops the line feed. False at
  // the end of the file with nothing read.
  virtual bool ReadString(std::string& line);

  bool IsTextMode() const { return textMode_; }

 protected:
  std::FILE* stream_ = nullptr;
  bool textMode_ = false;
};

}  // namespace plat
