#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QuorFrame/CHttpFetch.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "KeepAliveHttpServer.h"
#include "TinyHttpServer.h"
#include "TinyHttpsServer.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;
using quortest::TinyHttpServer;

namespace {

// Short waits so that dead servers cost the tests little.
DownloadOptions Fast() {
  DownloadOptions o;
  o.connectTimeoutMs = 2000;
  o.readTimeoutMs = 1000;
  o.maxRedirects = 3;
  return o;
}

std::string Body(size_t n, char seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i % 251);
  return s;
}

// Files in folder other than the ones named.
int Leftovers(const std::string& folder) {
  int n = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().filename().string().find(".part-") != std::string::npos) ++n;
  return n;
}

}  // namespace

TEST(CHttpFetch, BrokenAnswersLeaveTheTargetAsItWas) {
  TinyHttpServer server;
  const std::string whole = Body(200000, 'a');
  TinyHttpServer::Response r;

  struct Case {
    const char* path;
    TinyHttpServer::Response response;
    const char* errorPart;
  };
  std::vector<Case> cases;
  r = {};
  r.status = 404;
  r.body = "missing";
  cases.push_back({"/404", r, "404"});
  r = {};
  r.body = whole;
  r.cutAfter = 5000;  // announced 200000, sends 5000
  cases.push_back({"/cut", r, "announced"});
  r = {};
  r.body = whole;
  r.chunked = true;
  r.cutAfter = 3000;  // chunked stream that stops without its last chunk
  cases.push_back({"/cutchunked", r, ""});
  r = {};
  r.status = 302;
  r.headers = {"Location: /loop"};
  cases.push_back({"/loop", r, "redirect"});
  r = {};
  r.hang = true;  // accepts, reads the request, never answers
  cases.push_back({"/hang", r, "timeout"});
  r = {};
  r.body = whole;
  r.pieceBytes = 1000;  // stalls after the first piece for longer than the read timeout
  r.pieceDelayMs = 3000;
  cases.push_back({"/stall", r, "timeout"});
  r = {};
  r.status = 500;
  r.body = "oops";
  cases.push_back({"/500", r, "500"});

  const std::string dir = quortest::FreshDir("fetch-broken");
  CHttpFetch fetch(Fast());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    server.Serve(c.path, c.response);
    const std::string target = dir + "/keep" + std::string(c.path).substr(1) + ".bin";
    quortest::WriteFile(target, "old content");
    const CHttpFetch::Result res = fetch.ToFile(server.Url(c.path), target);
    EXPECT_FALSE(res.ok);
    EXPECT_NE(res.error.find(c.errorPart), std::string::npos) << res.error;
    EXPECT_EQ(quortest::ReadFile(target), "old content");
  }
  EXPECT_EQ(Leftovers(dir), 0);
}

TEST(CHttpFetch, WholeAnswersReplaceTheTarget) {
  TinyHttpServer server;
  const std::string body = Body(300000, 'k');
  TinyHttpServer::Response plain;
  plain.body = body;
  server.Serve("/plain", plain);
  TinyHttpServer::Response chunked = plain;
  chunked.chunked = true;
  server.Serve("/chunked", chunked);
  TinyHttpServer::Response slow = plain;  // slow but steady: never idle for the read timeout
  slow.pieceBytes = 60000;
  slow.pieceDelayMs = 100;
  server.Serve("/slow", slow);
  TinyHttpServer::Response moved;
  moved.status = 301;
  moved.headers = {"Location: /plain"};
  server.Serve("/moved", moved);
  TinyHttpServer::Response empty;
  server.Serve("/empty", empty);

  const std::string dir = quortest::FreshDir("fetch-whole");
  CHttpFetch fetch(Fast());
  for (const char* path : {"/plain", "/chunked", "/slow", "/moved"}) {
    SCOPED_TRACE(path);
    const std::string target = dir + "/new/sub" + path + ".bin";  // folders made on the way
    quortest::WriteFile(dir + "/new/sub" + path + ".bin", "old");
    const CHttpFetch::Result res = fetch.ToFile(server.Url(path), target);
    EXPECT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(quortest::ReadFile(target), body);
  }
  // An empty 200 answer is an empty file, not a failure.
  EXPECT_TRUE(fetch.ToFile(server.Url("/empty"), dir + "/empty.bin").ok);
  EXPECT_TRUE(fs::exists(dir + "/empty.bin"));
  EXPECT_EQ(fs::file_size(dir + "/empty.bin"), 0u);
  EXPECT_EQ(Leftovers(dir), 0);
}

TEST(CHttpFetch, SizesAreBounded) {
  TinyHttpServer server;
  TinyHttpServer::Response announced;
  announced.body = Body(50000, 'x');
  server.Serve("/big", announced);
  TinyHttpServer::Response unannounced = announced;
  unannounced.chunked = true;
  server.Serve("/bigchunked", unannounced);

  DownloadOptions o = Fast();
  o.maxFileBytes = 10000;
  o.maxTextBytes = 10000;
  CHttpFetch fetch(o);
  const std::string dir = quortest::FreshDir("fetch-size");
  for (const char* path : {"/big", "/bigchunked"}) {
    SCOPED_TRACE(path);
    CHttpFetch::Result res = fetch.ToFile(server.Url(path), dir + "/f.bin");
    EXPECT_FALSE(res.ok);
    EXPECT_NE(res.error.find("larger"), std::string::npos) << res.error;
    EXPECT_FALSE(fs::exists(dir + "/f.bin"));
    std::string text = "untouched";
    res = fetch.ToText(server.Url(path), text);
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(text, "untouched");
  }
  EXPECT_EQ(Leftovers(dir), 0);
}

TEST(CHttpFetch, OnlyHttpAndHttpsAndRealFiles) {
  TinyHttpServer server;
  server.Serve("/a", "A");
  const std::string dir = quortest::FreshDir("fetch-scheme");
  quortest::WriteFile(dir + "/secret.txt", "secret");
  CHttpFetch fetch(Fast());
  for (const std::string& url : {"file://" + dir + "/secret.txt", std::string("ftp://127.0.0.1/a"),
                                 std::string("gopher://x"), std::string("")}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(fetch.ToFile(url, dir + "/out.bin").ok);
    EXPECT_FALSE(fs::exists(dir + "/out.bin"));
  }
  // A redirect to another scheme is not followed either.
  TinyHttpServer::Response toFile;
  toFile.status = 302;
  toFile.headers = {"Location: file://" + dir + "/secret.txt"};
  server.Serve("/tofile", toFile);
  EXPECT_FALSE(fetch.ToFile(server.Url("/tofile"), dir + "/out.bin").ok);
  EXPECT_FALSE(fs::exists(dir + "/out.bin"));
  // No file name, or a folder in the way.
  EXPECT_FALSE(fetch.ToFile(server.Url("/a"), "").ok);
  fs::create_directories(dir + "/folder");
  EXPECT_FALSE(fetch.ToFile(server.Url("/a"), dir + "/folder").ok);
  EXPECT_TRUE(fs::is_directory(dir + "/folder"));
}

TEST(CHttpFetch, TextIsTheWholeBodyWithItsStatus) {
  TinyHttpServer server;
  const std::string body = Body(10000, 'A');
  server.Serve("/long", body);
  TinyHttpServer::Response missing;
  missing.status = 404;
  missing.body = "no";
  server.Serve("/missing", missing);
  CHttpFetch fetch(Fast());
  std::string text;
  CHttpFetch::Result r = fetch.ToText(server.Url("/long"), text);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(text, body);
  text = "kept";
  r = fetch.ToText(server.Url("/missing"), text);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(text, "kept");
}

TEST(CHttpFetch, CancelStopsATransferUnderWay) {
  TinyHttpServer server;
  TinyHttpServer::Response hang;
  hang.hang = true;
  server.Serve("/hang", hang);
  DownloadOptions o = Fast();
  o.readTimeoutMs = 600000;  // only the cancel can end it
  CHttpFetch fetch(o);
  std::atomic<bool> cancel{false};
  std::thread presser([&] {
    while (server.RequestCount() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    cancel.store(true);
  });
  const std::string dir = quortest::FreshDir("fetch-cancel");
  const CHttpFetch::Result r = fetch.ToFile(server.Url("/hang"), dir + "/f.bin", &cancel);
  presser.join();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "cancelled");
  EXPECT_FALSE(fs::exists(dir + "/f.bin"));
  EXPECT_EQ(Leftovers(dir), 0);
}

TEST(CHttpFetch, HttpsTrustsOnlyTheGivenAuthority) {
  const std::string dir = quortest::FreshDir("fetch-tls");
  quortest::TinyHttpsServer server(dir);
  server.Serve("/s", "secure body");

  // By default the test authority is unknown: refused before any request is sent.
  {
    CHttpFetch fetch(Fast());
    std::string text;
    EXPECT_FALSE(fetch.ToText(server.Url("/s"), text).ok);
    EXPECT_FALSE(fetch.ToFile(server.Url("/s"), dir + "/f.bin").ok);
    EXPECT_FALSE(fs::exists(dir + "/f.bin"));
    EXPECT_EQ(server.Served(), 0);
  }
  // Told the authority's file, it accepts.
  {
    DownloadOptions o = Fast();
    o.caFile = server.CaFile();
    CHttpFetch fetch(o);
    std::string text;
    EXPECT_TRUE(fetch.ToText(server.Url("/s"), text).ok);
    EXPECT_EQ(text, "secure body");
    EXPECT_TRUE(fetch.ToFile(server.Url("/s"), dir + "/f.bin").ok);
    EXPECT_EQ(quortest::ReadFile(dir + "/f.bin"), "secure body");
  }
  // ... also through the settings file.
  {
    const std::string cfg = STDGlobeInfo()->GetCfgsFile();
    ASSERT_TRUE(plat::WritePrivateProfileString(DownloadOptions::kSection, "CAFile",
                                                server.CaFile().c_str(), cfg.c_str()));
    CHttpFetch fetch;  // reads the settings
    std::string text;
    EXPECT_TRUE(fetch.ToText(server.Url("/s"), text).ok);
    EXPECT_EQ(text, "secure body");
    plat::WritePrivateProfileString(DownloadOptions::kSection, nullptr, nullptr, cfg.c_str());
  }
}

TEST(DownloadOptions, SettingsTightenTheLimitsAndBadValuesKeepDefaults) {
  const std::string cfg = STDGlobeInfo()->GetCfgsFile();
  const char* s = DownloadOptions::kSection;
  plat::WritePrivateProfileString(s, "ConnectTimeoutMs", "250", cfg.c_str());
  plat::WritePrivateProfileString(s, "ReadTimeoutMs", "300", cfg.c_str());
  plat::WritePrivateProfileString(s, "MaxRedirects", "0", cfg.c_str());
  plat::WritePrivateProfileString(s, "MaxFileBytes", "-5", cfg.c_str());    // refused
  plat::WritePrivateProfileString(s, "MaxTextBytes", "many", cfg.c_str());  // refused
  const DownloadOptions o = DownloadOptions::FromSettings();
  const DownloadOptions d;
  EXPECT_EQ(o.connectTimeoutMs, 250);
  EXPECT_EQ(o.readTimeoutMs, 300);
  EXPECT_EQ(o.maxRedirects, 0);
  EXPECT_EQ(o.maxFileBytes, d.maxFileBytes);
  EXPECT_EQ(o.maxTextBytes, d.maxTextBytes);

  // With redirects off a redirect is a failure, not the redirect's own body.
  TinyHttpServer server;
  TinyHttpServer::Response moved;
  moved.status = 302;
  moved.body = "moved";
  moved.headers = {"Location: /x"};
  server.Serve("/m", moved);
  server.Serve("/x", "target");
  CHttpFetch fetch;
  std::string text;
  EXPECT_FALSE(fetch.ToText(server.Url("/m"), text).ok);
  EXPECT_EQ(server.RequestCount(), 1u);
  plat::WritePrivateProfileString(s, nullptr, nullptr, cfg.c_str());
}

// A server that trickles a byte now and then never trips the read timeout; the bound on
// the whole transfer stops it, from the settings file, and says which setting.
TEST(CHttpFetch, TheTotalBoundStopsATricklingServerAndNamesItsSetting) {
  const std::string dir = quortest::FreshDir("fetch-trickle");
  TinyHttpServer server;
  TinyHttpServer::Response trickle;
  trickle.body = std::string(200, 't');
  trickle.pieceBytes = 1;
  trickle.pieceDelayMs = 100;
  server.Serve("/t", trickle);
  server.Serve("/quick", "quick body");
  const std::string cfg = STDGlobeInfo()->GetCfgsFile();
  const char* s = DownloadOptions::kSection;
  ASSERT_TRUE(plat::WritePrivateProfileString(s, "TotalTimeoutMs", "400", cfg.c_str()));
  ASSERT_TRUE(plat::WritePrivateProfileString(s, "ReadTimeoutMs", "5000", cfg.c_str()));
  {
    CHttpFetch fetch;
    EXPECT_EQ(fetch.Options().totalTimeoutMs, 400);
    const CHttpFetch::Result r = fetch.ToFile(server.Url("/t"), dir + "/t.bin");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("TotalTimeoutMs"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("400 ms"), std::string::npos) << r.error;
    EXPECT_LT(r.bytes, 200);
    EXPECT_FALSE(fs::exists(dir + "/t.bin"));
    EXPECT_EQ(Leftovers(dir), 0);
    // A transfer inside the bound is untouched by it.
    std::string text;
    EXPECT_TRUE(fetch.ToText(server.Url("/quick"), text).ok);
    EXPECT_EQ(text, "quick body");
  }
  plat::WritePrivateProfileString(s, nullptr, nullptr, cfg.c_str());
  EXPECT_EQ(DownloadOptions::FromSettings().totalTimeoutMs, DownloadOptions().totalTimeoutMs);
}

// A connection reset before any answer is asked again after a pause; one that never
// connects fails once the attempts are spent.
TEST(CHttpFetch, ConnectionsTheServerHadNoRoomForAreTriedAgain) {
  const std::string dir = quortest::FreshDir("fetch-retry");
  quortest::KeepAliveHttpServer server(
      4, [](const std::string& path) { return path == "/r" ? std::string("arrived") : ""; }, 2);
  CHttpFetch fetch(Fast());
  std::string text;
  const CHttpFetch::Result r = fetch.ToText(server.Url("/r"), text);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(text, "arrived");
  EXPECT_EQ(server.Connections(), 3);
  EXPECT_EQ(server.Requests(), 1);
  // An error answer is an answer: not asked again.
  EXPECT_FALSE(fetch.ToFile(server.Url("/missing"), dir + "/m.bin").ok);
  EXPECT_EQ(server.Requests(), 2);
  EXPECT_EQ(Leftovers(dir), 0);
}
