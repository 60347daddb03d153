// The download script functions, called through the function registry as a script does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorFakeBatchWindow.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/DownloadOptions.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "TinyHttpServer.h"
#include "TinyHttpsServer.h"
#include "platform/Profile.h"

namespace fs = std::filesystem;
using quortest::TinyHttpServer;

namespace {

class DownloadFunctions : public ::testing::Test {
 protected:
  // Registered afresh (closed first, so that the library records each name once).
  static void SetUpTestSuite() {
    CRunJImage::close();
    CRunJImage::init();
  }
  void SetUp() override {
    cfg = STDGlobeInfo()->GetCfgsFile();
    // Dead servers are given up quickly.
    plat::WritePrivateProfileString(DownloadOptions::kSection, "ReadTimeoutMs", "1000",
                                    cfg.c_str());
    plat::WritePrivateProfileString(DownloadOptions::kSection, "ConnectTimeoutMs", "2000",
                                    cfg.c_str());
  }
  void TearDown() override {
    plat::WritePrivateProfileString(DownloadOptions::kSection, nullptr, nullptr, cfg.c_str());
  }

  // Runs a function; result 0, after a stale "stale" answer that it must replace.
  static std::string Run(const std::string& name, const std::vector<std::string>& params) {
    STDGlobeInfo()->SetResult("stale");
    EXPECT_EQ(STDGlobeInfo()->RunFunction(name, params, nullptr, 0), 1) << name;
    return STDGlobeInfo()->GetResult(0);
  }

  static std::string Tile(int z, int r, int c) {
    return "tile " + std::to_string(z) + "/" + std::to_string(r) + "/" + std::to_string(c);
  }
  static void ServeTiles(TinyHttpServer& s, int z) {
    const int n = 1 << z;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        s.Serve("/tiles/" + std::to_string(z) + "/" + std::to_string(r) + "/" + std::to_string(c),
                Tile(z, r, c));
  }

  std::string cfg;
};

TEST_F(DownloadFunctions, MapTilesFillTheTreeInOrderedRanges) {
  TinyHttpServer server;
  ServeTiles(server, 3);
  const std::string dir = quortest::FreshDir("map-order");
  quortest::FakeBatchWindow wnd;
  // Rows given backwards; the sample's folder is the root, its extension the tiles'.
  EXPECT_EQ(Run("QC_DownLoadMap", {server.Url("/tiles/"), dir + "\\maps\\t.png", "3", "5", "1", "4",
                                   "1", "4", "0", "0"}),
            "1");
  EXPECT_EQ(quortest::ReadFile(dir + "/maps/3/4/1.png"), Tile(3, 4, 1));
  EXPECT_EQ(quortest::ReadFile(dir + "/maps/3/5/1.png"), Tile(3, 5, 1));
  EXPECT_NE(wnd.log.find("\n准备下载 3 级 4 - 5 行 1 - 1 列图片..."), std::string::npos);
  EXPECT_NE(wnd.log.find("下载完成[ 2 / 2 ]文件"), std::string::npos);

  // No extension: ".jpg".
  EXPECT_EQ(Run("QC_DownLoadMap", {server.Url("/tiles/"), dir + "/plain/sample", "3", "0", "0", "0",
                                   "1", "2", "0", "0"}),
            "1");
  EXPECT_EQ(quortest::ReadFile(dir + "/plain/3/0/1.jpg"), Tile(3, 0, 1));

  // Everything on disk: "0" and no request.
  const size_t before = server.RequestCount();
  EXPECT_EQ(Run("QC_DownLoadMap", {server.Url("/tiles/"), dir + "/maps/t.png", "3", "4", "1", "5",
                                   "1", "4", "1", "0"}),
            "0");
  EXPECT_EQ(server.RequestCount(), before);
}

TEST_F(DownloadFunctions, MapRangesOutsideTheLevelAreClamped) {
  TinyHttpServer server;
  ServeTiles(server, 1);
  const std::string dir = quortest::FreshDir("map-clamp");
  EXPECT_EQ(Run("QC_DownLoadMap",
                {server.Url("/tiles/"), dir + "/t.png", "1", "-3", "-2", "5", "9", "4", "0", "0"}),
            "1");
  EXPECT_EQ(server.RequestCount(), 4u);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      EXPECT_EQ(
          quortest::ReadFile(dir + "/1/" + std::to_string(r) + "/" + std::to_string(c) + ".png"),
          Tile(1, r, c));
  EXPECT_FALSE(fs::exists(dir + "/1/-1"));
  EXPECT_FALSE(fs::exists(dir + "/1/2"));
  // A level with no tile grid fetches nothing.
  for (const char* level : {"-1", "31"})
    EXPECT_EQ(Run("QC_DownLoadMap", {server.Url("/tiles/"), dir + "/t.png", level, "0", "0", "0",
                                     "0", "4", "0", "0"}),
              "0");
  EXPECT_EQ(server.RequestCount(), 4u);
}

TEST_F(DownloadFunctions, FailedTilesLeaveNoHoleAndAreFetchedByTheNextCall) {
  TinyHttpServer server;
  server.Serve("/tiles/2/1/0", Tile(2, 1, 0));
  TinyHttpServer::Response cut;
  cut.body = std::string(5000, 'q');
  cut.cutAfter = 10;
  server.Serve("/tiles/2/1/1", cut);
  const std::string dir = quortest::FreshDir("map-holes");
  // Tile 2/1/2 is missing on the server (404), 2/1/1 arrives truncated.
  EXPECT_EQ(Run("QC_DownLoadMap",
                {server.Url("/tiles/"), dir + "/t.png", "2", "1", "0", "1", "2", "3", "0", "0"}),
            "0");
  EXPECT_TRUE(fs::exists(dir + "/2/1/0.png"));
  EXPECT_FALSE(fs::exists(dir + "/2/1/1.png"));
  EXPECT_FALSE(fs::exists(dir + "/2/1/2.png"));
  // The server mends; the next call fetches only what is still missing.
  server.Serve("/tiles/2/1/1", Tile(2, 1, 1));
  server.Serve("/tiles/2/1/2", Tile(2, 1, 2));
  const size_t before = server.RequestCount();
  EXPECT_EQ(Run("QC_DownLoadMap",
                {server.Url("/tiles/"), dir + "/t.png", "2", "1", "0", "1", "2", "3", "0", "0"}),
            "1");
  EXPECT_EQ(server.RequestCount(), before + 2);
  EXPECT_EQ(quortest::ReadFile(dir + "/2/1/1.png"), Tile(2, 1, 1));
  EXPECT_EQ(quortest::ReadFile(dir + "/2/1/2.png"), Tile(2, 1, 2));
}

TEST_F(DownloadFunctions, DownLoadPairsAddressesWithFiles) {
  TinyHttpServer server;
  server.Serve("/a", "AAA");
  server.Serve("/b", "BBB");
  const std::string dir = quortest::FreshDir("dl-fn");
  EXPECT_EQ(Run("QC_DownLoad", {server.Url("/a") + "=||=" + server.Url("/b"),
                                dir + "/x/a.txt=||=" + dir + "/b.txt", "500"}),
            "1");
  EXPECT_EQ(quortest::ReadFile(dir + "/x/a.txt"), "AAA");
  EXPECT_EQ(quortest::ReadFile(dir + "/b.txt"), "BBB");
  // A second address without a file cannot be stored: the call is not a success.
  EXPECT_EQ(Run("QC_DownLoad", {server.Url("/b") + "=||=" + server.Url("/a"), dir + "/c.txt", "0"}),
            "0");
  EXPECT_EQ(quortest::ReadFile(dir + "/c.txt"), "BBB");
  // An empty list has nothing to fail.
  EXPECT_EQ(Run("QC_DownLoad", {"", "", "3"}), "1");
  // Existing files are fetched again and replaced.
  server.Serve("/a", "NEW");
  EXPECT_EQ(Run("QC_DownLoad", {server.Url("/a"), dir + "/x/a.txt", "1"}), "1");
  EXPECT_EQ(quortest::ReadFile(dir + "/x/a.txt"), "NEW");
}

TEST_F(DownloadFunctions, HttpGetReadsTheWholeTextAndItsStatus) {
  TinyHttpServer server;
  std::string longText;
  for (int i = 0; i < 1000; ++i) longText += "line " + std::to_string(i) + "\n";
  server.Serve("/long", "  \r\n" + longText + "\t ");
  server.Serve("/gbk", std::string("\xd6\xd0\xce\xc4"));  // "中文" in code page 936
  TinyHttpServer::Response missing;
  missing.status = 404;
  missing.body = "not here";
  server.Serve("/missing", missing);
  TinyHttpServer::Response hang;
  hang.hang = true;
  server.Serve("/hang", hang);

  ASSERT_GT(longText.size(), 4096u);
  EXPECT_EQ(Run("QC_httpGet", {server.Url("/long")}), longText.substr(0, longText.size() - 1));
  EXPECT_EQ(STDGlobeInfo()->GetResult(1), "200");
  EXPECT_EQ(Run("QC_httpGet", {server.Url("/gbk")}), "中文");
  EXPECT_EQ(Run("QC_httpGet", {server.Url("/missing")}), "");
  EXPECT_EQ(STDGlobeInfo()->GetResult(1), "404");
  EXPECT_EQ(Run("QC_httpGet", {server.Url("/hang")}), "");
  EXPECT_EQ(STDGlobeInfo()->GetResult(1), "0");
  EXPECT_EQ(Run("QC_httpGet", {"not a url"}), "");
}

TEST_F(DownloadFunctions, HttpsNeedsATrustedCertificate) {
  const std::string dir = quortest::FreshDir("fn-tls");
  quortest::TinyHttpsServer server(dir);
  server.Serve("/t", "over tls");
  EXPECT_EQ(Run("QC_httpGet", {server.Url("/t")}), "");
  EXPECT_EQ(Run("QC_DownLoad", {server.Url("/t"), dir + "/t.txt", "1"}), "0");
  EXPECT_FALSE(fs::exists(dir + "/t.txt"));
  plat::WritePrivateProfileString(DownloadOptions::kSection, "CAFile", server.CaFile().c_str(),
                                  cfg.c_str());
  EXPECT_EQ(Run("QC_httpGet", {server.Url("/t")}), "over tls");
  EXPECT_EQ(Run("QC_DownLoad", {server.Url("/t"), dir + "/t.txt", "1"}), "1");
  EXPECT_EQ(quortest::ReadFile(dir + "/t.txt"), "over tls");
}

TEST_F(DownloadFunctions, OneCallQueuesAtMost100001Tiles) {
  TinyHttpServer server;
  TinyHttpServer::Response hang;
  hang.hang = true;
  server.Serve("/tiles/10/0/0", hang);
  plat::WritePrivateProfileString(DownloadOptions::kSection, "ReadTimeoutMs", "600000", cfg.c_str());
  const std::string dir = quortest::FreshDir("map-cap");
  quortest::FakeBatchWindow wnd;
  wnd.cancelAfter = 1;  // the first tile hangs on the only worker; cancel while the second waits
  EXPECT_EQ(Run("QC_DownLoadMap", {server.Url("/tiles/"), dir + "/t.png", "10", "0", "0", "1023",
                                   "1023", "1", "0", "0"}),
            "0");
  EXPECT_NE(wnd.log.find("下载第 1 / 100001 文件: " + server.Url("/tiles/10/0/0")), std::string::npos);
  EXPECT_NE(wnd.log.find("\n下载完成[ 0 / 100001 ]文件"), std::string::npos);
  // Row folders are made for the rows the queue reached: 100001 tiles end in row 97.
  EXPECT_TRUE(fs::is_directory(dir + "/10/97"));
  EXPECT_FALSE(fs::exists(dir + "/10/98"));
}

}  // namespace
