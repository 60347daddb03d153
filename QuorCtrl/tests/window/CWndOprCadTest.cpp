#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakeCadHost.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CReg.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "UiRecorder.h"
#include "platform/Folders.h"
#include "platform/NamedMutex.h"

namespace {

const char* kProfileKey = "Software\\Quorvid\\QuorCAD\\DefaultAcadProfile";

class CadHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCadHost(&host);
    CadStartOptions o;
    o.timeoutMs = 200;
    o.pollMs = 5;
    o.settleMs = 0;
    CWndOpr::SetCadStartOptions(o);
    location = plat::UniqueTempPath("acad");
    std::filesystem::create_directories(location);
    // As the configuration program registers the host: a release of its own root, with
    // no product key below it.
    CReg::SetValue(plat::HKEY_LOCAL_MACHINE, kProfileKey, "R24.1\\", "AppName");
    CReg::SetValue(plat::HKEY_LOCAL_MACHINE, kProfileKey, "", "Parameter");
    CReg::SetValue(plat::HKEY_LOCAL_MACHINE, "Software\\Quorvid\\QuorHost\\R24.1",
                   location, "AcadLocation");
  }
  void TearDown() override {
    SetCadHost(nullptr);
    CWndOpr::SetCadStartOptions(CadStartOptions());
  }
  FakeCadHost host;
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string location;
};

TEST_F(CadHostTest, RunningHostGetsTheExactLineWithoutAStart) {
  host.running = true;
  const std::string cmd = "QC_OPEN \"/home/u/a b.qcf\" ";
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp(cmd), 1);
  EXPECT_TRUE(host.starts.empty());
  EXPECT_TRUE(ui.progress.empty());
  ASSERT_EQ(host.commands.size(), 1u);
  EXPECT_EQ(host.commands[0], cmd);
  EXPECT_EQ(host.calls.back(), "Detach");

  // No drawing open: one is added from the template before the line is sent.
  FakeCadHost empty;
  empty.running = true;
  empty.documents = 0;
  SetCadHost(&empty);
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("QC_MENU "), 1);
  const auto add = std::find(empty.calls.begin(), empty.calls.end(), "Add acadiso.dwt");
  const auto send = std::find(empty.calls.begin(), empty.calls.end(), "Send QC_MENU ");
  ASSERT_NE(add, empty.calls.end());
  ASSERT_NE(send, empty.calls.end());
  EXPECT_LT(add, send);
}

TEST_F(CadHostTest, StartsTheConfiguredProgramAndWaitsForThePlugin) {
  std::unique_ptr<plat::NamedMutex> plugin;
  host.onStarted = [&plugin] { plugin = plat::NamedMutex::Create("QuorvidForAutoCADStart"); };
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("QC_RUN "), 1);
  ASSERT_EQ(host.starts.size(), 1u);
  // Parameter empty: only the program.
  EXPECT_EQ(host.starts[0], std::vector<std::string>{location + "/acad.exe"});
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].title, "正在启动 AutoCAD...");
  EXPECT_EQ(ui.progress[0].hint, location + "/acad.exe");  // the program is shown
  EXPECT_EQ(ui.progress[0].steps.size(), 1u);  // the plug-in was there at the first pass
  EXPECT_TRUE(ui.progress[0].ended);
  EXPECT_EQ(host.commands, std::vector<std::string>{"QC_RUN "});
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.diagnostics.empty());

  // A profile is one argument of its own, whatever it holds.
  CReg::SetValue(plat::HKEY_LOCAL_MACHINE, kProfileKey, "My \"Profile\" & x", "Parameter");
  FakeCadHost second;
  second.onStarted = host.onStarted;
  SetCadHost(&second);
  plugin.reset();
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("QC_RUN "), 1);
  ASSERT_EQ(second.starts.size(), 1u);
  EXPECT_EQ(second.starts[0],
            (std::vector<std::string>{location + "/acad.exe", "/p", "My \"Profile\" & x"}));
}

TEST_F(CadHostTest, AProgramThatCannotStartFailsAtOnce) {
  struct Case {
    bool startSucceeds;
    bool emptyLocation;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    FakeCadHost h;
    h.startSucceeds = c.startSucceeds;
    SetCadHost(&h);
    if (c.emptyLocation)
      CReg::SetValue(plat::HKEY_LOCAL_MACHINE, "Software\\Quorvid\\QuorHost\\R24.1",
                     "", "AcadLocation");
    ui.messages.clear();
    ui.progress.clear();
    EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("QC_RUN "), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "无法启动AutoCAD");
    EXPECT_TRUE(ui.progress.empty());  // no wait at all
    EXPECT_TRUE(h.commands.empty());
    EXPECT_EQ(h.starts.size(), c.emptyLocation ? 0u : 1u);
  }
}

TEST_F(CadHostTest, WaitEndsByCancelTimeoutOrAnEndedProcess) {
  // Cancel: 0 without the start message, nothing sent.
  host.attachAfterStart = false;
  ui.cancelProgressAtStep = 2;
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("QC_RUN "), 0);
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].steps.size(), 3u);
  EXPECT_TRUE(ui.progress[0].ended);
  EXPECT_TRUE(host.commands.empty());

  // Timeout without the plug-in: a host that runs is still used, and the missing
  // plug-in is said.
  ui.cancelProgressAtStep = -1;
  ui.progress.clear();
  FakeCadHost noPlugin;
  SetCadHost(&noPlugin);
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("QC_RUN "), 1);
  EXPECT_EQ(ui.progress[0].steps.size(), 40u);  // 200 ms in 5 ms passes
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find("plug-in"), std::string::npos);

  // The program ended during the wait: no further passes, the start message.
  ui.progress.clear();
  FakeCadHost ended;
  ended.attachAfterStart = false;
  ended.processAlive = false;
  SetCadHost(&ended);
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("QC_RUN "), 0);
  EXPECT_EQ(ui.progress[0].steps.size(), 1u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "无法启动AutoCAD");
}

TEST_F(CadHostTest, RefusedCallsAreCaughtAndReported) {
  host.running = true;
  host.throwOnSend = true;
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("QC_RUN "), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("busy"), std::string::npos);
  EXPECT_EQ(host.calls.back(), "Detach");
}

TEST_F(CadHostTest, CommandsThatWouldInjectFurtherCommandsAreRefused) {
  host.running = true;
  const char* bad[] = {"QC_OPEN \"/a\nb.qcf\" ", "QC_OPEN \"/a\rQC_X\" ", "QC_OPEN \"/a\"b\" ",
                       "QC_OPEN \"/a b ", "", "QC\tX"};
  for (const char* c : bad) {
    EXPECT_EQ(CWndOpr::RunCommandAutoCADApp(c), 0) << c;
  }
  EXPECT_TRUE(host.calls.empty());  // nothing reached the host
  EXPECT_EQ(ui.diagnostics.size(), std::size(bad));

  EXPECT_EQ(CWndOpr::QuoteCommandPath("/home/u/my file.qcf"), "\"/home/u/my file.qcf\"");
  EXPECT_EQ(CWndOpr::QuoteCommandPath("/a\"b"), "");
  EXPECT_EQ(CWndOpr::QuoteCommandPath("/a\nQC_X"), "");
  EXPECT_EQ(CWndOpr::QuoteCommandPath(""), "");
}

TEST_F(CadHostTest, MainToolBarIsPlacedAgainstTheHostWindow) {
  host.running = true;
  host.hasMainWindow = true;
  host.mainWindow = QRect(100, 50, 600, 500);  // right 700, bottom 550
  CDataFile sett(STDGlobeInfo()->GetSettFile());
  // Stored bar right of the stored frame's middle, above its middle.
  sett.SetData("CADSTDGlobeInfo", "rcMainToolBar", "900,100,980,130");
  sett.SetData("CADSTDGlobeInfo", "rcAcadFrame", "0.000000,0.000000,1000.000000,800.000000");
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("QC_RUN "), 1);
  EXPECT_EQ(sett.GetData("MAIN_TOOLBAR", "Left", -1), 600);  // 20 from the right edge
  EXPECT_EQ(sett.GetData("MAIN_TOOLBAR", "Top", -1), 150);
  EXPECT_EQ(host.commands, (std::vector<std::string>{"QR_LOADBAR ", "QC_RUN "}));
  const auto front = std::find(host.calls.begin(), host.calls.end(), "Front");
  EXPECT_NE(front, host.calls.end());
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "WindowState=3"), host.calls.end());

  // The lock off in Frame.ini: no placement.
  CDataFile frame(CStringOpr::combinePathString(STDGlobeInfo()->GetLocaPath(), "Frame.ini"));
  frame.SetData("FKEY_BASE_CFG", "SYS_B_CLASSISTOOLBAR_LOCK", 0);
  host.commands.clear();
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("QC_RUN "), 1);
  EXPECT_EQ(host.commands, std::vector<std::string>{"QC_RUN "});
  frame.delAppParam("FKEY_BASE_CFG");
  sett.delAppParam("CADSTDGlobeInfo");
  sett.delAppParam("MAIN_TOOLBAR");
}

TEST_F(CadHostTest, WithoutAHostNothingIsSent) {
  SetCadHost(nullptr);
  EXPECT_EQ(CWndOpr::RunCommandAutoCADApp("QC_RUN "), 0);
  EXPECT_EQ(CWndOpr::FindAutoCADApp(), 0);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CadHostTest, OleTextsAndResults) {
  EXPECT_EQ(CWndOpr::OleInit(1), 1);
  EXPECT_EQ(CWndOpr::OleUnInit(1), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "No need to close!");
  CWndOpr::SetAppOleInitialized(true);
  EXPECT_EQ(CWndOpr::OleUnInit(1), 1);
  EXPECT_EQ(CWndOpr::OleUnInit(0), 0);
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(CadHostTest, DownloadsOnlyOverHttpsIntoTheChosenFolder) {
  const std::string dir = plat::UniqueTempPath("dl");
  std::filesystem::create_directories(dir + "/sub");
  const std::string secret = "s3cret-pass";
  struct Case {
    std::string address, file, folder;
  } cases[] = {
      {"http://example.invalid/a.zip", dir + "/a.zip", ""},
      {"ftp://example.invalid/a.zip", dir + "/a.zip", ""},
      {"https://example.invalid/a.zip", dir + "/../a.zip", ""},
      {"https://example.invalid/a.zip", "a.zip", ""},
      {"https://example.invalid/a.zip", dir + "/nofolder/a.zip", ""},
      {"https://example.invalid/a.zip", "/tmp/a.zip", dir},
      // Nothing listens on port 1: the transfer itself fails.
      {"https://127.0.0.1:1/a.zip", dir + "/sub/a.zip", dir},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    EXPECT_EQ(CWndOpr::DownLoadFile(c.address, c.file, "user", secret, c.folder), 0) << c.address;
    ASSERT_EQ(ui.messages.size(), 1u) << c.address << " " << c.file;
    EXPECT_EQ(ui.messages[0].text.find(secret), std::string::npos);
  }
  for (const auto& d : ui.diagnostics) EXPECT_EQ(d.find(secret), std::string::npos);
  // No file and no partial file is left behind.
  EXPECT_TRUE(std::filesystem::is_empty(dir + "/sub"));
  // Credentials written into an address are not shown.
  ui.messages.clear();
  EXPECT_EQ(CWndOpr::DownLoadFile("http://user:" + secret + "@example.invalid/a", dir + "/a", "", ""), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text.find(secret), std::string::npos);
}

}  // namespace
