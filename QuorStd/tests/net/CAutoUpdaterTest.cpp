#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "QuorStd/CAutoUpdater.h"
#include "QuorTestUtil.h"
#include "TinyHttpServer.h"
#include "platform/Process.h"

namespace fs = std::filesystem;
using quortest::TinyHttpServer;

namespace {

std::string BinaryBody(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
  return s;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A port nothing listens on.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

}  // namespace

TEST(CAutoUpdaterHash, Sha256MatchesStandardVectors) {
  struct Case {
    std::string data, hex;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) EXPECT_EQ(CAutoUpdater::Sha256Hex(c.data), c.hex) << c.data.size();

  // The file form reads in blocks that do not fall on the hash's own block edges.
  std::string file = quortest::FreshDir("sha") + "/a.bin";
  quortest::WriteFile(file, cases[3].data);
  EXPECT_EQ(CAutoUpdater::FileSha256(file), cases[3].hex);
  EXPECT_EQ(CAutoUpdater::FileSha256(file + ".missing"), "");
}

TEST(CAutoUpdaterVersions, CompareVersionsTable) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"1.2.3.4", "1.2.3.4", 0},
      {"1.2", "1.2.0.0", 0},
      {"01.2", "1.02", 0},
      {"1.10", "1.9", 1},
      {"1.9", "1.10", -1},
      {"2", "1.99.99.99", 1},
      {"1.2.3.4", "1.2.3.5", -1},
      {"1..2", "1.0.2", 0},
      {"99999999999999999999.1", "99999999999999999998.9", 1},
      {"", "1", -21},
      {"1.2.3.4.5", "1", -21},
      {"1.a", "1", -21},
      {"x", "y", -21},
      {"-1", "1", -21},
      {"1", " 1", -22},
      {"1", "1.2.3.4.5", -22},
      {"1", "", -22},
  };
  CAutoUpdater u;
  for (const Case& c : cases)
    EXPECT_EQ(u.CompareVersions(c.a, c.b), c.expected) << "'" << c.a << "' vs '" << c.b << "'";
}

TEST(CAutoUpdaterVersions, IsDigits) {
  CAutoUpdater u;
  EXPECT_TRUE(u.IsDigits(""));
  EXPECT_TRUE(u.IsDigits("0123456789"));
  for (const char* t : {"12a", "-1", "1.0", " 1", "\xEF\xBC\x91"}) EXPECT_FALSE(u.IsDigits(t)) << t;
}

TEST(CAutoUpdaterVersions, FileVersionFromRecordedVersion) {
  std::string dir = quortest::FreshDir("ver");
  struct Case {
    const char* recorded;
    const char* expected;
  } cases[] = {
      {"5.6.1.2", "5.6.1.2"}, {"5.6.0.0", "5.6"},     {"5.6", "5.6"},
      {"0.0.0.0", ""},        {"5.0.0.7", "5.0.0.7"}, {"junk", ""},
  };
  CAutoUpdater u;
  int i = 0;
  for (const Case& c : cases) {
    std::string prog = dir + "/prog" + std::to_string(i++);
    quortest::WriteFile(prog,
                        "\x7f"
                        "ELF");
    quortest::WriteFile(prog + ".version", std::string(c.recorded) + "\n");
    EXPECT_EQ(u.GetFileVersion(prog), c.expected) << c.recorded;
  }
  quortest::WriteFile(dir + "/bare", "x");
  EXPECT_EQ(u.GetFileVersion(dir + "/bare"), "");
  EXPECT_EQ(u.GetFileVersion(dir + "/missing"), "");
}

TEST(CAutoUpdaterHttp, TextIsWholeBodyTrimmedAndRequestAsksForFreshCopy) {
  TinyHttpServer server;
  server.Serve("/version.txt", "  \t5.6.2.1\r\n");
  CAutoUpdater u;
  ASSERT_TRUE(u.InternetOkay());
  std::string text = "before";
  EXPECT_EQ(u.CheckForUpdate(server.Url("/version.txt"), text), CAutoUpdater::UpdateOk);
  EXPECT_EQ(text, "5.6.2.1");

  std::vector<std::string> heads = server.Requests();
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_NE(heads[0].find("User-Agent: AutoUpdateAgent\r\n"), std::string::npos) << heads[0];
  EXPECT_NE(heads[0].find("Cache-Control: no-cache"), std::string::npos) << heads[0];
}

TEST(CAutoUpdaterHttp, CatalogueLongerThanOneBlockIsReadWhole) {
  std::string catalogue;
  for (int i = 0; catalogue.size() < 20000; ++i)
    catalogue += "script" + std::to_string(i) + "|1.0." + std::to_string(i) + "\n";
  catalogue += "last-line";
  TinyHttpServer server;
  TinyHttpServer::Response plain, chunked, unannounced;
  plain.body = chunked.body = unannounced.body = catalogue;
  chunked.chunked = true;
  unannounced.announceLength = false;
  server.Serve("/plain", plain);
  server.Serve("/chunked", chunked);
  server.Serve("/unannounced", unannounced);
  for (const char* path : {"/plain", "/chunked", "/unannounced"})
    EXPECT_EQ(CAutoUpdater::GetHttpText(server.Url(path)), catalogue) << path;
}

TEST(CAutoUpdaterHttp, FailuresGiveTheirCodeAndLeaveTextAlone) {
  TinyHttpServer server;
  server.Serve("/empty", "");
  server.Serve("/blank", " \r\n\t ");
  TinyHttpServer::Response cut;
  cut.body = std::string(9000, 'v');
  cut.cutAfter = 5000;
  server.Serve("/cut", cut);
  TinyHttpServer::Response cutChunked = cut;
  cutChunked.chunked = true;
  server.Serve("/cut-chunked", cutChunked);
  TinyHttpServer::Response error;
  error.status = 500;
  error.body = "5.0";
  server.Serve("/error", error);
  TinyHttpServer::Response huge;
  huge.body = std::string(CAutoUpdater::kMaxTextBytes + 1, 'h');
  server.Serve("/huge", huge);

  struct Case {
    std::string url;
    int expected;
  } cases[] = {
      {server.Url("/missing"), CAutoUpdater::UpdateNoSession},
      {server.Url("/error"), CAutoUpdater::UpdateNoSession},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/v.txt",
       CAutoUpdater::UpdateNoSession},
      {"file:///etc/hostname", CAutoUpdater::UpdateNoSession},
      {"ftp://127.0.0.1/v.txt", CAutoUpdater::UpdateNoSession},
      {"127.0.0.1/v.txt", CAutoUpdater::UpdateNoSession},
      {server.Url("/empty"), CAutoUpdater::UpdateNoData},
      {server.Url("/cut"), CAutoUpdater::UpdateNoData},
      {server.Url("/cut-chunked"), CAutoUpdater::UpdateNoData},
      {server.Url("/huge"), CAutoUpdater::UpdateNoData},
  };
  CAutoUpdater u;
  for (const Case& c : cases) {
    std::string text = "kept";
    EXPECT_EQ(u.CheckForUpdate(c.url, text), c.expected) << c.url;
    EXPECT_EQ(text, "kept") << c.url;
    EXPECT_EQ(CAutoUpdater::GetHttpText(c.url), "") << c.url;
  }
  // White space alone is a text, just an empty one.
  std::string text = "kept";
  EXPECT_EQ(u.CheckForUpdate(server.Url("/blank"), text), CAutoUpdater::UpdateOk);
  EXPECT_EQ(text, "");
}

TEST(CAutoUpdaterHttp, TextEncodingsBecomeUtf8) {
  TinyHttpServer server;
  server.Serve("/utf8", "\xEF\xBB\xBF\xE7\x89\x88\xE6\x9C\xAC 2.0");  // BOM + "版本 2.0"
  server.Serve("/gbk", "\xB0\xE6\xB1\xBE 2.0");                       // "版本 2.0" in 936
  server.Serve("/utf16", std::string("\xFF\xFE\x48\x72\x2C\x67 \0"
                                     "2\0.\0"
                                     "0\0",
                                     14));
  server.Serve("/zero", std::string("3.1\0garbage", 11));
  EXPECT_EQ(CAutoUpdater::GetHttpText(server.Url("/utf8")), "\xE7\x89\x88\xE6\x9C\xAC 2.0");
  EXPECT_EQ(CAutoUpdater::GetHttpText(server.Url("/gbk")), "\xE7\x89\x88\xE6\x9C\xAC 2.0");
  EXPECT_EQ(CAutoUpdater::GetHttpText(server.Url("/utf16")), "\xE7\x89\x88\xE6\x9C\xAC 2.0");
  EXPECT_EQ(CAutoUpdater::GetHttpText(server.Url("/zero")), "3.1");
}

TEST(CAutoUpdaterHttp, RedirectsFollowedWithinHttp) {
  TinyHttpServer server;
  server.Serve("/new", "7.0");
  TinyHttpServer::Response moved;
  moved.status = 302;
  moved.headers = {"Location: /new"};
  server.Serve("/old", moved);
  TinyHttpServer::Response toFile;
  toFile.status = 302;
  toFile.headers = {"Location: file:///etc/hostname"};
  server.Serve("/to-file", toFile);
  EXPECT_EQ(CAutoUpdater::GetHttpText(server.Url("/old")), "7.0");
  EXPECT_EQ(CAutoUpdater::GetHttpText(server.Url("/to-file")), "");
}

TEST(CAutoUpdaterHttp, GetSessionCanonicalisesTheAddress) {
  TinyHttpServer server;
  server.Serve("/dir%20name/v.txt?q=a%20b", "ok");
  CAutoUpdater u;
  std::string url = server.Url("/dir name/./v.txt?q=a b");
  CAutoUpdater::Request* r = u.GetSession(url);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(url, server.Url("/dir%20name/v.txt?q=a%20b"));
  char buf[16] = {};
  size_t got = 0;
  EXPECT_TRUE(u.DownloadConfig(r, buf, sizeof buf, &got));
  EXPECT_EQ(std::string(buf, got), "ok");
  u.CloseSession(r);

  std::string tooLong = server.Url("/" + std::string(1100, 'x'));
  std::string before = tooLong;
  EXPECT_EQ(u.GetSession(tooLong), nullptr);
  EXPECT_EQ(tooLong, before);
}

TEST(CAutoUpdaterHttp, DownloadConfigReadsInBlocksUntilTheEnd) {
  TinyHttpServer server;
  std::string body = BinaryBody(10000);
  server.Serve("/blob", body);
  CAutoUpdater u;
  std::string url = server.Url("/blob");
  CAutoUpdater::Request* r = u.GetSession(url);
  ASSERT_NE(r, nullptr);
  std::string got;
  std::vector<size_t> sizes;
  char buf[4096];
  size_t n = 0;
  while (u.DownloadConfig(r, buf, sizeof buf, &n)) {
    sizes.push_back(n);
    got.append(buf, n);
  }
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(sizes, (std::vector<size_t>{4096, 4096, 1808}));
  EXPECT_EQ(got, body);
  // Left open on purpose: the updater closes what is still open.
}

TEST(CAutoUpdaterDownload, WholeBodyReplacesTargetOnlyWhenComplete) {
  TinyHttpServer server;
  std::string body = BinaryBody(300000);
  TinyHttpServer::Response whole, cut, cutChunked, chunked;
  whole.body = cut.body = cutChunked.body = chunked.body = body;
  cut.cutAfter = 150000;
  chunked.chunked = cutChunked.chunked = true;
  cutChunked.cutAfter = 150000;
  server.Serve("/whole", whole);
  server.Serve("/chunked", chunked);
  server.Serve("/cut", cut);
  server.Serve("/cut-chunked", cutChunked);

  struct Case {
    const char* path;
    bool ok;
  } cases[] = {{"/whole", true}, {"/chunked", true}, {"/cut", false}, {"/cut-chunked", false}};
  CAutoUpdater u;
  for (const Case& c : cases) {
    std::string dir = quortest::FreshDir("dl");
    std::string target = dir + "/Quorvid.new";
    quortest::WriteFile(target, "previous download");
    std::string url = server.Url(c.path);
    CAutoUpdater::Request* r = u.GetSession(url);
    ASSERT_NE(r, nullptr) << c.path;
    EXPECT_EQ(u.DownloadFile(r, target), c.ok) << c.path;
    u.CloseSession(r);
    EXPECT_EQ(quortest::ReadFile(target), c.ok ? body : "previous download") << c.path;
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"Quorvid.new"}) << c.path;
  }
}

TEST(CAutoUpdaterDownload, UnwritableTargetFails) {
  TinyHttpServer server;
  server.Serve("/f", "data");
  CAutoUpdater u;
  std::string dir = quortest::FreshDir("dl-bad");
  for (std::string target : {dir + "/no/such/folder/f", dir}) {
    std::string url = server.Url("/f");
    CAutoUpdater::Request* r = u.GetSession(url);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(u.DownloadFile(r, target)) << target;
    u.CloseSession(r);
  }
  EXPECT_TRUE(Entries(dir).empty());
}

TEST(CAutoUpdaterHttp, HttpsVerifiesTheServerCertificate) {
  if (::access("/usr/bin/openssl", X_OK) != 0) GTEST_SKIP() << "openssl not installed";
  std::string dir = quortest::FreshDir("tls");
  plat::Process gen;
  ASSERT_TRUE(gen.Start({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                         "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", dir + "/k.pem",
                         "-out", dir + "/c.pem", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                         "subjectAltName=IP:127.0.0.1"}));
  ASSERT_EQ(gen.Wait(), 0);
  int port = ClosedPort();
  plat::Process tls;
  ASSERT_TRUE(tls.Start({"/usr/bin/openssl", "s_server", "-accept", std::to_string(port), "-cert",
                         dir + "/c.pem", "-key", dir + "/k.pem", "-www", "-quiet"}));
  // Wait until it listens.
  bool up = false;
  for (int i = 0; i < 100 && !up; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    up = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(up);
  // The server answers any request with a status page; only a refused certificate
  // keeps that page from being taken as the text.
  CAutoUpdater u;
  std::string text = "kept";
  EXPECT_EQ(u.CheckForUpdate("https://127.0.0.1:" + std::to_string(port) + "/", text),
            CAutoUpdater::UpdateNoSession);
  EXPECT_EQ(text, "kept");
  tls.Kill();
}

class CAutoUpdaterSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("switch");
    program = dir + "/Quorvid";
    fresh = dir + "/download/Quorvid.new";
    quortest::WriteFile(program, "old program");
    ::chmod(program.c_str(), 0755);
    quortest::WriteFile(fresh, "new program");
    ::chmod(fresh.c_str(), 0600);
  }
  std::string dir, program, fresh;
};

TEST_F(CAutoUpdaterSwitch, ReplacesProgramKeepsBackupAndPermissions) {
  quortest::WriteFile(dir + "/OldExecutable.bak", "stale backup");
  CAutoUpdater u;
  EXPECT_TRUE(u.Switch(program, fresh, false, 11, CAutoUpdater::Sha256Hex("new program")));
  EXPECT_EQ(quortest::ReadFile(program), "new program");
  EXPECT_EQ(quortest::ReadFile(dir + "/OldExecutable.bak"), "old program");
  EXPECT_FALSE(fs::exists(fresh));
  struct stat st {};
  ASSERT_EQ(::stat(program.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST_F(CAutoUpdaterSwitch, RefusesAnythingButACompleteVerifiedFile) {
  std::string good = CAutoUpdater::Sha256Hex("new program");
  std::string upper = good;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    const char* what;
    std::string newFile;
    std::string programPath;
    std::int64_t size;
    std::string hash;
    bool ok;
  } cases[] = {
      {"missing new file", dir + "/nothing", program, -1, "", false},
      {"empty new file", dir + "/empty", program, -1, "", false},
      {"folder as new file", dir + "/download", program, -1, "", false},
      {"link as new file", dir + "/link", program, -1, "", false},
      {"short file", fresh, program, 12, "", false},
      {"wrong hash", fresh, program, -1, CAutoUpdater::Sha256Hex("new programme"), false},
      {"missing program", fresh, dir + "/NoProgram", -1, "", false},
      {"program replaced by itself", program, program, -1, "", false},
      {"hash in capitals", fresh, program, 11, upper, true},
  };
  quortest::WriteFile(dir + "/empty", "");
  fs::create_symlink(fresh, dir + "/link");
  CAutoUpdater u;
  for (const Case& c : cases) {
    EXPECT_EQ(u.Switch(c.programPath, c.newFile, true, c.size, c.hash), c.ok) << c.what;
    if (!c.ok) {
      EXPECT_EQ(quortest::ReadFile(program), "old program") << c.what;
      EXPECT_EQ(quortest::ReadFile(fresh), "new program") << c.what;
    }
  }
  EXPECT_EQ(quortest::ReadFile(program), "new program");
}

TEST_F(CAutoUpdaterSwitch, NewFileOnAnotherFileSystem) {
  struct stat a {
  }, b{};
  if (::stat("/dev/shm", &b) != 0 || ::stat(dir.c_str(), &a) != 0 || a.st_dev == b.st_dev ||
      ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second file system to move from";
  std::string other = "/dev/shm/quortest-switch-" + std::to_string(::getpid());
  quortest::WriteFile(other, "new program");
  CAutoUpdater u;
  EXPECT_TRUE(u.Switch(program, other, false));
  EXPECT_EQ(quortest::ReadFile(program), "new program");
  EXPECT_EQ(quortest::ReadFile(dir + "/OldExecutable.bak"), "old program");
  EXPECT_FALSE(fs::exists(other));
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"OldExecutable.bak", "Quorvid", "download"}));
  ::unlink(other.c_str());
}

TEST(CAutoUpdaterHttp, SizeBoundStallTimeoutAndCancelLeaveNoFile) {
  TinyHttpServer server;
  const std::string body(100000, 'z');
  server.Serve("/big", body);
  TinyHttpServer::Response unannounced;
  unannounced.body = body;
  unannounced.announceLength = false;
  server.Serve("/big-unannounced", unannounced);
  TinyHttpServer::Response hang;
  hang.hang = true;
  server.Serve("/hang", hang);
  const std::string dir = quortest::FreshDir("bounds");
  auto fetch = [&](CAutoUpdater& u, const std::string& path, const std::string& file) {
    std::string url = server.Url(path);
    CAutoUpdater::Request* r = u.GetSession(url);
    const bool ok = r && u.DownloadFile(r, file);
    if (r) u.CloseSession(r);
    return ok;
  };
  {
    CAutoUpdater u;
    u.m_nMaxFileBytes = body.size() - 1;
    EXPECT_FALSE(fetch(u, "/big", dir + "/a.bin"));
    EXPECT_FALSE(fetch(u, "/big-unannounced", dir + "/b.bin"));
    u.m_nMaxFileBytes = body.size();
    EXPECT_TRUE(fetch(u, "/big", dir + "/c.bin"));
  }
  {
    // A server that never answers is given up after the stall time.
    CAutoUpdater u;
    u.m_nStallTimeoutS = 1;
    EXPECT_FALSE(fetch(u, "/hang", dir + "/d.bin"));
  }
  {
    // The progress callback stops a transfer; it is told the announced length.
    CAutoUpdater u;
    std::int64_t announced = 0;
    u.m_fnProgress = [&](std::uint64_t, std::int64_t total) {
      if (total > 0) announced = total;
      return false;
    };
    EXPECT_FALSE(fetch(u, "/hang", dir + "/e.bin"));
    int calls = 0;
    u.m_fnProgress = [&](std::uint64_t, std::int64_t total) {
      if (total > 0) announced = total;
      return ++calls < 1000000;
    };
    EXPECT_TRUE(fetch(u, "/big", dir + "/f.bin"));
    EXPECT_GT(calls, 0);
    EXPECT_EQ(announced, static_cast<std::int64_t>(body.size()));
  }
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"c.bin", "f.bin"}));
}
