#pragma once
// QuorvidSetup's update: the version file on the update server, the package for one
// bitness, its checks (size, SHA-256 and, where a public key is set, an Ed25519
// signature), and its installation: unpacked into a staging folder beside the install,
// which replaces the install only once it is complete.
//
// The version file holds the newest version on its first line and then one line per
// package: "x64" or "x86", its size in bytes, its SHA-256 and, when the packages are
// signed, the detached signature, all in hexadecimal and separated by blanks.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SetupUpdateSettings {
  std::string server;     // "https://host[:port]" without a trailing "/"
  std::string caFile;     // authorities trusted besides the system's (empty: the system's)
  std::string publicKey;  // Ed25519 public key in hexadecimal; empty: packages unsigned
  long connectTimeoutMs = 15000;
  long readTimeoutMs = 30000;
  // The login a server that answers 401 takes: the user name may be a setting, the
  // password is only ever given in the session (and kept in memory).
  std::string userName;
  // The settings file ConfigDir()/QuorvidSetup.ini, section "Update": Server, CAFile,
  // PublicKey, ConnectTimeoutMs, ReadTimeoutMs, UserName.
  static SetupUpdateSettings FromSettings();
  static std::string SettingsFile();
  std::string VersionUrl() const { return server + "/Ins/QuorModel.ver"; }
  std::string NotesUrl() const { return server + "/Ins/readme.txt"; }
  std::string PackageUrl(bool x64) const { return server + (x64 ? "/download.php?key=61" : "/download.php?key=60"); }
};

struct SetupPackageInfo {
  std::int64_t size = -1;
  std::string sha256;
  std::string signature;
};

struct SetupVersionFile {
  std::string version;
  SetupPackageInfo x64, x86;
  // False (with why) for a file that is not a version line followed by package lines.
  bool Parse(const std::string& text, std::string& why);
};

// Asked when the update server wants a login (401): user holds the name to offer and
// gets the one typed; false when the person declined. Without an asker (a run without a
// window) nobody is asked and the transfer fails with a message.
using SetupLoginAsker = std::function<bool(const std::string& server, std::string& user, std::string& password)>;
SetupLoginAsker& SetupAskLogin();
// Forgets the login given in this session.
void ForgetSetupLogin();

// Compares dotted versions part by part as numbers: 1 when a is newer, -1 when b is,
// 0 when equal (missing parts count as 0). -2 when either is not a dotted number.
int CompareSetupVersions(const std::string& a, const std::string& b);

// The version recorded by the last installation ("QuorModel.ver" in the install
// folder), or the version of this program's release when there is none.
std::string InstalledSetupVersion(const std::string& installFolder);

// Checks the downloaded file against its package line and, when a key is given, its
// signature. False with a message text in why.
bool VerifySetupPackage(const std::string& file, const SetupPackageInfo& info, const std::string& publicKeyHex,
                        std::string& why);

// Unpacks the zip into a staging folder beside installFolder (a copy of the install with
// the package's files over it) and swaps it in. An entry that would leave the folder,
// a link, or any failure leaves the install as it was. version is recorded on success.
bool InstallSetupPackage(const std::string& zip, const std::string& installFolder, const std::string& version,
                         std::string& why);

// The whole update after the person agreed: downloads the package into the private
// temporary folder, checks and installs it. progress is called with the bytes so far and
// the announced total; returning false cancels. False with why on every failure; the
// install is then unchanged.
struct SetupUpdateResult {
  bool ok = false;
  bool cancelled = false;
  std::string message;
};
using SetupProgress = std::function<bool(std::int64_t done, std::int64_t total)>;
SetupUpdateResult FetchAndInstall(const SetupUpdateSettings& s, const SetupVersionFile& v, bool x64,
                                  const std::string& installFolder, const SetupProgress& progress);

// Fetches and reads the version file; false with why when it cannot be had.
bool FetchVersionFile(const SetupUpdateSettings& s, SetupVersionFile& v, std::string& why);

// Whether the server's version is worth offering against the installed one: only a
// newer one ever is.
enum class SetupOffer { Newer, Same, Older, Unreadable };
SetupOffer CompareOffer(const std::string& installed, const std::string& server);

// The update button's whole path: fetch the version file, offer only a newer version
// (or a reinstall of the same one), then download, check and install. Questions and
// messages go through the message hooks. runDownload wraps the download (the download
// window); when empty it runs directly. Returns the result, message set on failure.
using SetupDownloadRunner =
    std::function<SetupUpdateResult(const std::function<SetupUpdateResult(const SetupProgress&)>&)>;
SetupUpdateResult CheckAndUpdate(const SetupUpdateSettings& s, const std::string& installFolder, bool x64,
                                 const SetupDownloadRunner& runDownload = SetupDownloadRunner());

// Texts of the download window, from 64-bit counts: the percentage, the time left and
// amounts ("%1 (%2 复制)"), and the rate. elapsedMs is the time since the start.
int DownloadPercent(std::int64_t received, std::int64_t length);
std::string DownloadSizeText(std::int64_t bytes);
std::string DownloadTimeLeftText(std::int64_t received, std::int64_t length, double elapsedMs);
std::string DownloadRateText(double bytesPerMs);

// A first installation into folder (made when missing): the newest package, checked and
// unpacked as an update is.
SetupUpdateResult InstallFresh(const SetupUpdateSettings& s, const std::string& folder, bool x64,
                               const SetupDownloadRunner& runDownload = SetupDownloadRunner());
