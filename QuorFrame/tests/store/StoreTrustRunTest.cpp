// A script that came with a store package runs straight from a button (an image menu's
// run-directly button, another script's call) only once the user trusts the package.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <string>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/QcsArray.h"
#include "StoreTestSupport.h"

namespace {

using storetest::Line;
using storetest::LoopbackStore;

class StoreTrustRun : public ::testing::Test {
 protected:
  void SetUp() override {
    STDGlobeInfo()->AddFunction("TEST_RunButton", &CRunJImage::OpenRunScript);
    dir = quortest::FreshDir("trustrun");
  }
  void TearDown() override { STDGlobeInfo()->DelFunction("TEST_RunButton"); }

  // A script whose action writes marker when it runs.
  std::string MarkerScript(const std::string& marker) {
    JScript s;
    JAction act;
    act.m_sName = "mark";
    act.m_asCode = {"local f = io.open('" + marker + "', 'w') f:write('ran') f:close()"};
    s.m_actions.Add(act);
    const std::string path = dir + "/made.qcf";
    EXPECT_EQ(s.SaveFile(path, 0), 1);
    return quortest::ReadFile(path);
  }
  static void RunButton(const std::string& file) {
    STDGlobeInfo()->RunFunction("TEST_RunButton", file + "||||1|", "", "", "", "", "");
  }

  std::string dir;
};

TEST_F(StoreTrustRun, RunDirectlyAsksOnceForAPackageAndNeverForTheUsersOwnScripts) {
  LoopbackStore store;
  const std::string marker = dir + "/ran.txt";
  const std::string zip = storetest::MakeZip({{"Tools/run.qcf", MarkerScript(marker)}});
  store.Catalogue({Line("p1", "Runner", "2021-3-4 08:30", zip)});
  store.Package("p1", zip);
  std::string next;
  ASSERT_TRUE(QcsArray::DownQcStore("p1", "demo.zip", next, "down"));
  const std::string installed = store.packages + "Tools/run.qcf";
  ASSERT_TRUE(std::filesystem::exists(installed));

  // Without a person the answer keeps the user safe: nothing runs, the setting is named.
  store.ui.messages.clear();
  RunButton(installed);
  EXPECT_FALSE(std::filesystem::exists(marker));
  ASSERT_EQ(store.ui.messages.size(), 2u);
  EXPECT_NE(store.ui.messages[1].text.find("TrustDownloaded=1"), std::string::npos);

  // Confirmed once, it runs, and is not asked about again.
  store.ui.messages.clear();
  store.ui.messageAnswers = {plat::IDYES};
  RunButton(installed);
  EXPECT_EQ(quortest::ReadFile(marker), "ran");
  std::remove(marker.c_str());
  RunButton(installed);
  EXPECT_EQ(quortest::ReadFile(marker), "ran");
  EXPECT_EQ(store.ui.messages.size(), 1u);

  // The user's own script beside the packages is never asked about.
  const std::string own = dir + "/own.qcf";
  quortest::WriteFile(own, MarkerScript(dir + "/own.txt"));
  store.ui.messages.clear();
  RunButton(own);
  EXPECT_EQ(quortest::ReadFile(dir + "/own.txt"), "ran");
  EXPECT_TRUE(store.ui.messages.empty());
}

}  // namespace
