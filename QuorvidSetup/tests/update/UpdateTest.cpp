/*
 * Runs the whole update against a local HTTPS server: version file, download, hash, signature,
 * unpacking and the messages shown. Each PackageUpdate test gets its own install folder, key pair
 * and server, offers a package that is good or broken in one way, and compares the install before
 * and after. UiRecorder takes the place of the user, giving set answers and keeping the texts.
 * LoginUpdate adds a server that demands a login, and DownloadTexts checks the progress texts by
 * themselves.
 */
#include "QuorvidSetup/SetupUpdate.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "QuorFrame/CHttpFetch.h"
#include "QuorStd/CAutoUpdater.h"
#include "QuorStd/ZipKit.h"
#include "TinyHttpsServer.h"
#include "UiRecorder.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

namespace {

namespace fs = std::filesystem;

// sodium_bin2hex also writes a closing NUL, so the buffer is one longer than the digits and the
// last byte is dropped: 32 bytes need 65 places and give 64 characters.
std::string Hex(const unsigned char* p, std::size_t n) {
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), p, n);
  out.pop_back();
  return out;
}

// The archive is written to disk, read back and removed, so that no pkg.zip stays in the folder,
// where the check for leftover files would trip over it.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& folder) {
  const std::string path = folder + "/pkg.zip";
  HZIP h = CreateZipZ(path, 0, ZIP_FILENAME);
  for (const auto& e : entries) ZipAdd(h, e.first, e.second, 0, ZIP_MEMORY);
  CloseZipZ(h);
  std::string bytes;
  plat::ReadWholeFile(path, bytes);
  fs::remove(path);
  return bytes;
}

// Maps each relative path to its content. Folders are entered with empty text, so a new empty
// folder shows up as a difference too. Links to folders are listed but not followed, so a file
// written behind one has to be looked for separately.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::string data;
    if (e.is_regular_file()) plat::ReadWholeFile(e.path().string(), data);
    out[fs::relative(e.path(), folder).string()] = data;
  }
  return out;
}

// A listener that takes connections and never says a word.
class SilentServer {
 public:
  // With no port set the system picks a free one, and getsockname reads it back. Nothing calls
  // accept: the kernel completes the connection from the backlog, so the client connects and then
  // waits in vain for the TLS reply.
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 4);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// The install and the served folder lie side by side under root, so files that escape the install
// or are left beside it can be seen there.
class PackageUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    // libsodium must be ready before the key pair is made. A result of 1 means it was already set
    // up by an earlier test, hence not less than 0.
    ASSERT_GE(sodium_init(), 0);
    root = plat::UniqueTempPath("update");
    fs::create_directories(root + "/srv");
    install = root + "/QuorModel";
    fs::create_directories(install + "/Sys20x64");
    std::ofstream(install + "/Sys20x64/QuorModel") << "old program";
    std::ofstream(install + "/user-notes.txt") << "mine";
    // The version the tests start from: older than the 5.7.1 most of them offer, newer than the
    // 5.0.0 of the downgrade test.
    std::ofstream(install + "/QuorModel.ver") << "5.6.60105\n";
    crypto_sign_keypair(pk, sk);
    server = std::make_unique<quortest::TinyHttpsServer>(root + "/srv");
    settings.server = server->Url("");
    settings.caFile = server->CaFile();
    // The update knows just the public half of this test's key pair, so a package counts as signed
    // only if Sign made the signature with the matching secret key.
    settings.publicKey = Hex(pk, sizeof pk);
    settings.connectTimeoutMs = 2000;
    settings.readTimeoutMs = 2000;
    package = Zip({{"Sys20x64/QuorModel", "new program"}, {"data/readme.txt", "notes"}}, root);
  }
  void TearDown() override {
    // The server goes first because it serves files from under root. The error code keeps a failed
    // removal from throwing during cleanup.
    server.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // The signature covers the package's bytes themselves and not their hash, which lets a test
  // break hash and signature independently.
  std::string Sign(const std::string& data) const {
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.data()), data.size(), sk);
    return Hex(sig, sizeof sig);
  }
  // Serves the version file for body as it is described, and body itself.
  void Offer(const std::string& version, const std::string& body, const std::string& described) {
    // The second line holds the bitness, size, SHA-256 and signature, parted by blanks. Size, hash
    // and signature all come from described, so a body that differs from it is a package that does
    // not match its version file.
    server->Serve("/Ins/QuorModel.ver", version + "\nx64 " + std::to_string(described.size()) + " " +
                                            CAutoUpdater::Sha256Hex(described) + " " + Sign(described) + "\n");
    server->Serve("/download.php?key=61", body);
  }
  // The Yes answers the question whether to install. No window callback is passed, so the transfer
  // runs without a dialog.
  SetupUpdateResult RunUpdate() {
    ui.messageAnswers = {plat::IDYES};
    return CheckAndUpdate(settings, install, true);
  }

  unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
  std::string root, install, package;
  std::unique_ptr<quortest::TinyHttpsServer> server;
  SetupUpdateSettings settings;
  // scope holds the address of ui, so ui is declared first: it is built earlier and destroyed
  // later.
  plat::UiRecorder ui;
  plat::ScopedUiHost scope{&ui};
};

// The package replaces one file and adds another; the user's own file, which it does not name,
// must survive. It carries no QuorModel.ver either, so the new version number has to come from the
// update itself.
TEST_F(PackageUpdate, AGoodPackageIsInstalledWhole) {
  Offer("5.7.1", package, package);
  const SetupUpdateResult r = RunUpdate();
  ASSERT_TRUE(r.ok) << r.message;
  std::string text;
  plat::ReadWholeFile(install + "/Sys20x64/QuorModel", text);
  EXPECT_EQ(text, "new program");
  plat::ReadWholeFile(install + "/data/readme.txt", text);
  EXPECT_EQ(text, "notes");
  plat::ReadWholeFile(install + "/user-notes.txt", text);
  EXPECT_EQ(text, "mine");
  EXPECT_EQ(InstalledSetupVersion(install), "5.7.1");
  // Nothing of the staging is left beside the install.
  for (const auto& e : fs::directory_iterator(root))
    EXPECT_TRUE(e.path().filename() == "QuorModel" || e.path().filename() == "srv") << e.path();
}

TEST_F(PackageUpdate, EveryFailureLeavesTheInstallAsItWasAndSaysWhy) {
  std::string other = package;
  // One flipped bit in the last byte keeps the length, so the size check cannot catch the
  // difference and the hash or signature check must.
  other.back() ^= 1;
  // This archive gets a correct hash and signature, so only the check of entry names can stop it.
  // Its first entry is harmless, and the snapshot shows that it is not written either.
  const std::string slip = Zip({{"Sys20x64/QuorModel", "x"}, {"../escaped.txt", "x"}}, root);
  struct Case {
    const char* name;
    std::function<void()> serve;
    const char* message;
  } cases[] = {
      {"wrong hash", [&] {
         // Size and signature fit the package and just the hash is that of the other bytes, so the
         // message must be the one about SHA-256.
         server->Serve("/Ins/QuorModel.ver", "5.7.1\nx64 " + std::to_string(package.size()) + " " +
                                                  CAutoUpdater::Sha256Hex(other) + " " + Sign(package) + "\n");
         server->Serve("/download.php?key=61", package);
       }, "SHA-256"},
      {"bad signature", [&] {
         // Here the hash is right and the signature belongs to other bytes.
         server->Serve("/Ins/QuorModel.ver", "5.7.1\nx64 " + std::to_string(package.size()) + " " +
                                                  CAutoUpdater::Sha256Hex(package) + " " + Sign(other) + "\n");
         server->Serve("/download.php?key=61", package);
       }, "签名验证失败"},
      {"no signature", [&] {
         // The signature field is left out altogether, which must be refused with its own message
         // and not read as an unsigned but acceptable package.
         server->Serve("/Ins/QuorModel.ver", "5.7.1\nx64 " + std::to_string(package.size()) + " " +
                                                  CAutoUpdater::Sha256Hex(package) + "\n");
         server->Serve("/download.php?key=61", package);
       }, "没有签名"},
      {"truncated body", [&] {
         // Offer describes the full package, then ServeCut replaces the body with its first half
         // while still announcing the full length.
         Offer("5.7.1", package, package);
         server->ServeCut("/download.php?key=61", package.substr(0, package.size() / 2), package.size());
       }, "下载失败"},
      {"zip-slip entry", [&] { Offer("5.7.1", slip, slip); }, "指向安装文件夹之外"},
      {"not a zip", [&] { Offer("5.7.1", "plain text", "plain text"); }, "ZIP"},
  };
  // One snapshot serves all cases: each must leave the install unchanged, so the next starts from
  // the same state.
  const auto before = Snapshot(install);
  for (const Case& c : cases) {
    ui.messages.clear();
    c.serve();
    const SetupUpdateResult r = RunUpdate();
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << c.name << ": " << r.message;
    ASSERT_FALSE(ui.messages.empty()) << c.name;
    // What the user saw last and what the caller gets back must be the same text.
    EXPECT_EQ(ui.messages.back().text, r.message) << c.name;
    EXPECT_EQ(Snapshot(install), before) << c.name;
    EXPECT_FALSE(fs::exists(root + "/escaped.txt")) << c.name;
  }
}

// The entry's name has no .. in it and looks harmless; it leaves the install only because shared
// is a link. The entry must be refused by where it leads, not by how it is spelled.
TEST_F(PackageUpdate, AnEntryNeverWritesThroughALinkOfTheInstall) {
  fs::create_directories(root + "/elsewhere");
  fs::create_directory_symlink(root + "/elsewhere", install + "/shared");
  const std::string pkg = Zip({{"shared/planted.txt", "x"}}, root);
  Offer("5.7.1", pkg, pkg);
  const auto before = Snapshot(install);
  const SetupUpdateResult r = RunUpdate();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("指向安装文件夹之外"), std::string::npos) << r.message;
  // Needed beside the snapshot, which does not look behind the link.
  EXPECT_FALSE(fs::exists(root + "/elsewhere/planted.txt"));
  EXPECT_EQ(Snapshot(install), before);
}

// Parts are compared as numbers from the left, and the first difference decides: 6 beats 5
// whatever follows, and 5.10 beats 5.9.99999 because 10 is more than 9.
TEST_F(PackageUpdate, OnlyANewerVersionIsOffered) {
  struct Case {
    const char* installed;
    const char* server;
    bool offered;
  } cases[] = {
      {"5.5.50526", "5.6.60105", true},
      {"6.0.0", "5.12.0", false},  // weighted sums would call this an update
      {"5.6.60105", "5.6.60105", false},
      {"5.10", "5.9.99999", false},
      // A version with more parts is compared on them, the missing ones read as 0.
      {"5.6", "5.6.1", true},
      {"5.6.1", "5.6", false},
      {"5.6", "5.6.0", false},
  };
  for (const Case& c : cases) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the update reads it.
    std::ofstream(install + "/QuorModel.ver") << c.installed << "\n";
    Offer(c.server, package, package);
    const auto before = Snapshot(install);
    ui.messages.clear();
    // Declining keeps the install as it was even when a version is offered, so the cases do not
    // affect each other.
    ui.messageAnswers = {plat::IDNO, plat::IDNO};
    CheckAndUpdate(settings, install, true);
    ASSERT_FALSE(ui.messages.empty()) << c.installed;
    // The offer is recognised by the start of the first message; any other position, or none,
    // counts as not offered.
    EXPECT_EQ(ui.messages[0].text.find("最新版为") == 0, c.offered) << c.installed << " " << ui.messages[0].text;
    EXPECT_EQ(Snapshot(install), before) << c.installed;
  }
  EXPECT_EQ(CompareSetupVersions("6.0.0", "5.12.0"), 1);
  EXPECT_EQ(CompareSetupVersions("5.12", "5.12.0"), 0);
  EXPECT_EQ(CompareSetupVersions("1.2", "1.2.1"), -1);
  EXPECT_EQ(CompareSetupVersions("1.2.1", "1.2"), 1);
  EXPECT_EQ(CompareSetupVersions("1.2.0.0.1", "1.2"), 1);
  // A part that is not a number gives -2, which callers can tell from the -1 for older.
  EXPECT_EQ(CompareSetupVersions("5.x", "5.1"), -2);
}

TEST_F(PackageUpdate, ADowngradeIsNeverInstalled) {
  Offer("5.0.0", package, package);
  const auto before = Snapshot(install);
  // Counted before the update, so the difference shows how far it went: one request means it
  // stopped after reading the version.
  const int served = server->Served();
  const SetupUpdateResult r = CheckAndUpdate(settings, install, true);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("不会降级"), std::string::npos) << r.message;
  EXPECT_EQ(server->Served(), served + 1);  // the version file, never the package
  EXPECT_EQ(Snapshot(install), before);
}

// Both time limits are cut to half a second, so a hang ends quickly and is reported as a failed
// connection.
TEST_F(PackageUpdate, AServerThatNeverAnswersEndsWithAMessage) {
  SilentServer silent;
  settings.server = silent.Url();
  settings.connectTimeoutMs = 500;
  settings.readTimeoutMs = 500;
  const auto before = Snapshot(install);
  const SetupUpdateResult r = CheckAndUpdate(settings, install, true);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("网络连接失败"), std::string::npos) << r.message;
  EXPECT_EQ(Snapshot(install), before);
}

TEST_F(PackageUpdate, OnlyHttpsAndOnlyTheTrustedAuthority) {
  Offer("5.7.1", package, package);
  const auto before = Snapshot(install);
  SetupUpdateSettings plain = settings;
  // Nothing needs to listen there: the message must name https, which shows that the address was
  // turned down for its scheme and not for a failed connection.
  plain.server = "http://127.0.0.1:1";
  EXPECT_NE(CheckAndUpdate(plain, install, true).message.find("https"), std::string::npos);
  SetupUpdateSettings untrusted = settings;
  // Without the test server's CA file its certificate has no known issuer, so the connection must
  // fail although address and package are good.
  untrusted.caFile.clear();
  EXPECT_NE(CheckAndUpdate(untrusted, install, true).message.find("网络连接失败"), std::string::npos);
  EXPECT_EQ(Snapshot(install), before);
}

// The sums must be done in more than 32 bits: 30,000,000 times 100 is 3,000,000,000, above the
// signed limit of 2,147,483,647.
TEST(DownloadTexts, CountsBeyondThirtyTwoBits) {
  const std::int64_t big = std::int64_t(3) << 30;  // 3 GiB
  EXPECT_EQ(DownloadPercent(big / 2, big), 50);
  EXPECT_EQ(DownloadPercent(30'000'000, 60'000'000), 50);
  EXPECT_EQ(DownloadSizeText(512), "512 Bytes");
  EXPECT_EQ(DownloadSizeText(2048), "2.0 KB");
  EXPECT_EQ(DownloadSizeText(3 * 1048576), "3.00 MB");
  // A quarter done in 30 s leaves 90 s, which integer arithmetic would make 0.
  EXPECT_EQ(DownloadTimeLeftText(25'000'000, 100'000'000, 30000.0), "1 分 30 秒 (23.84 MB 的 95.37 MB 复制)");
  // The rate is given in bytes per millisecond: 2.048 is 2048 bytes a second, shown as 2.00 KB,
  // and 0.5 is 500 bytes.
  EXPECT_EQ(DownloadRateText(2.048), "2.00 KB/秒");
  EXPECT_EQ(DownloadRateText(0.5), "500 Bytes/秒");
}

}  // namespace

namespace {

// A server that wants a login: asked for only on its 401, sent only over https, kept
// for the session's next transfer, and never part of a message.
class LoginUpdate : public PackageUpdate {
 protected:
  // The login is kept for the process's session, so one left by an earlier test would hide the
  // question this one expects. It is forgotten here and again in TearDown.
  void SetUp() override {
    PackageUpdate::SetUp();
    ForgetSetupLogin();
    saved = SetupAskLogin();
    // The password holds a colon, a blank and a letter outside ASCII, so it is accepted only if it
    // reaches the server unaltered. Both the version file and the package demand it.
    for (const char* path : {"/Ins/QuorModel.ver", "/download.php?key=61"})
      server->RequireLogin(path, "surveyor", "pa:ss wörd");
    Offer("5.7.1", package, package);
  }
  void TearDown() override {
    // The asker made by Answer points at this fixture, so it must be replaced before the fixture
    // is gone.
    SetupAskLogin() = saved;
    ForgetSetupLogin();
    PackageUpdate::TearDown();
  }
  bool MessagesHold(const std::string& text) const {
    for (const plat::UiRecorder::Message& m : ui.messages)
      if (m.text.find(text) != std::string::npos) return true;
    return false;
  }
  SetupLoginAsker saved;
  std::vector<std::pair<std::string, std::string>> answers;  // user, password; taken front first
  int asked = 0;
  std::string askedServer, offeredUser;
  void Answer() {
    // Each call uses up one prepared answer, and an empty list acts like pressing Cancel. The
    // offered name is noted before it is overwritten, so it shows what the dialog would have been
    // filled with.
    SetupAskLogin() = [this](const std::string& srv, std::string& user, std::string& password) {
      ++asked;
      askedServer = srv;
      offeredUser = user;
      if (answers.empty()) return false;
      user = answers.front().first;
      password = answers.front().second;
      answers.erase(answers.begin());
      return true;
    };
  }
};

// The wrong password is used up first and the right one second, both on the version file. The
// second question offers the name typed last and no longer the one from the settings, which is why
// offeredUser is surveyor.
TEST_F(LoginUpdate, ALoginIsAskedForAndKeptForThePackage) {
  settings.userName = "from-settings";
  answers = {{"surveyor", "wrong"}, {"surveyor", "pa:ss wörd"}};
  Answer();
  const SetupUpdateResult r = RunUpdate();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(asked, 2) << "a wrong password asks again; the package download asks no more";
  EXPECT_EQ(askedServer, settings.server);
  EXPECT_EQ(offeredUser, "surveyor");
  std::string text;
  plat::ReadWholeFile(install + "/Sys20x64/QuorModel", text);
  EXPECT_EQ(text, "new program");
  EXPECT_FALSE(MessagesHold("pa:ss")) << "no message names the password";
  // The first request goes without a login: nothing is sent before the server asks.
  const std::vector<std::string> heads = server->Heads();
  // At least three requests: one without a login, one with the wrong password and one with the
  // right one.
  ASSERT_GE(heads.size(), 3u);
  EXPECT_EQ(heads[0].find("Authorization"), std::string::npos) << heads[0];
}

// A missing asker and a declined question give the same message, while three refused passwords end
// with a different one.
TEST_F(LoginUpdate, NoLoginMeansNoInstallAndAClearMessage) {
  const auto before = Snapshot(install);
  struct Case {
    const char* name;
    bool asker;
    std::vector<std::pair<std::string, std::string>> answers;
    const char* message;
  } cases[] = {
      {"nobody to ask", false, {}, "要求登录"},
      {"declined", true, {}, "要求登录"},
      {"three wrong passwords", true, {{"surveyor", "a"}, {"surveyor", "b"}, {"surveyor", "c"}}, "不接受"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgetting the login makes each case start with the question again.
    ForgetSetupLogin();
    ui.messages.clear();
    answers = c.answers;
    if (c.asker)
      Answer();
    else
      SetupAskLogin() = SetupLoginAsker();
    const SetupUpdateResult r = RunUpdate();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    EXPECT_EQ(Snapshot(install), before);
  }
}

TEST_F(LoginUpdate, ALoginIsNeverSentOverPlainHttp) {
  DownloadOptions o;
  o.userName = "surveyor";
  o.password = "pa:ss wörd";
  o.connectTimeoutMs = 500;
  CHttpFetch fetch(o);
  std::string body;
  const CHttpFetch::Result r = fetch.ToText("http://127.0.0.1:9/Ins/QuorModel.ver", body);
  EXPECT_FALSE(r.ok);
  // The exact text tells this refusal from a failed connection to the port, and a status of 0
  // means no HTTP answer was received.
  EXPECT_EQ(r.error, "a user name and password are sent only over https");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
