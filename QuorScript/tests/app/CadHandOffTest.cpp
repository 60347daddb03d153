// Where a file given to QuorScript goes: the installation's "OpenExe" choice, the CAD
// plug-in folder test and the host command lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CHostCommand.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CReg.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "app/CadHandOff.h"

namespace {

namespace fs = std::filesystem;
using quorscript::StartKind;

std::string ProductKey() { return "Software\\Quorvid\\" + STDGlobeInfo()->GetSoftName(); }

// Sets "OpenExe" (null: removes it) for one test and removes it afterwards.
void SetOpenExe(const char* value) {
  if (value)
    ASSERT_EQ(CReg::SetValue(plat::HKEY_LOCAL_MACHINE, ProductKey(), value, "OpenExe"), 0);
  else
    CReg::DelValue(plat::HKEY_LOCAL_MACHINE, ProductKey(), "OpenExe");
}

std::string ScriptOfKind(const std::string& dir, const std::string& name, int kind) {
  JScript s;
  JAction act;
  act.m_nKind = kind;
  act.m_asCode = {"print(1)"};
  s.m_actions.Add(act);
  s.m_nCurAction = 0;
  const std::string path = dir + "/" + name;
  EXPECT_EQ(s.SaveFile(path, 0), 1);
  return path;
}

class CadHandOff : public ::testing::Test {
 protected:
  void SetUp() override { dir = quortest::FreshDir("handoff"); }
  void TearDown() override { SetOpenExe(nullptr); }
  std::string dir;
};

TEST_F(CadHandOff, OpenExeMissingEmptyOrOneKeepsFilesHere) {
  struct Case {
    const char* value;
    int local;
  };
  const Case cases[] = {{nullptr, 1}, {"", 1}, {"1", 1}, {"0", 0}, {"2", 0}, {"-1", 0}, {"abc", 0}};
  for (const Case& c : cases) {
    SetOpenExe(c.value);
    EXPECT_EQ(quorscript::IsOpenExeLocal(), c.local) << (c.value ? c.value : "(none)");
  }
  // A number stored as such reads the same.
  ASSERT_EQ(CReg::SetValue(plat::HKEY_LOCAL_MACHINE, ProductKey(), 1, "OpenExe"), 0);
  EXPECT_EQ(quorscript::IsOpenExeLocal(), 1);
  ASSERT_EQ(CReg::SetValue(plat::HKEY_LOCAL_MACHINE, ProductKey(), 0, "OpenExe"), 0);
  EXPECT_EQ(quorscript::IsOpenExeLocal(), 0);
}

TEST_F(CadHandOff, OnlyDrawingScriptsUnderAPluginFolderAreCadScripts) {
  const std::string drawing = ScriptOfKind(dir, "drawing.qcf", JAction::kDrawing);
  const std::string word = ScriptOfKind(dir, "word.qcf", JAction::kWord);
  const std::string junk = dir + "/junk.qcf";
  quortest::WriteFile(junk, "not a script");
  const std::string missing = dir + "/missing.qcf";

  // No plug-in folder, or only one named exactly "sys" (in any case): nothing goes.
  const std::string bare = dir + "/root-bare";
  fs::create_directories(bare + "/SYS");
  fs::create_directories(bare + "/bin");
  EXPECT_EQ(quorscript::IsCadScript(drawing, bare), 0);

  const std::string root = dir + "/root";
  fs::create_directories(root + "/SysCAD2024");
  EXPECT_EQ(quorscript::IsCadScript(drawing, root), 1);
  EXPECT_EQ(quorscript::IsCadScript(word, root), 0);
  // A file that is no script is no CAD script: it must not be sent to the host.
  EXPECT_EQ(quorscript::IsCadScript(junk, root), 0);
  EXPECT_EQ(quorscript::IsCadScript(missing, root), 0);
}

TEST_F(CadHandOff, HostCommandsQuoteThePath) {
  const std::string p = "/home/u/场地 设计/a.qcf";
  EXPECT_EQ(quorscript::HostCommandFor(StartKind::kEditor, p), "QC_MODIFY \"" + p + "\" ");
  EXPECT_EQ(quorscript::HostCommandFor(StartKind::kImageMenu, "/m/x.mni"),
            "QC_MENU \"/m/x.mni\"  ");
  EXPECT_EQ(quorscript::HostCommandFor(StartKind::kRunFrame, p), "QC_OPEN \"" + p + "\" \" \" ");
  EXPECT_EQ(quorscript::HostCommandFor(StartKind::kRunFrame, ""), "");
}

TEST_F(CadHandOff, OnlyTheInstallationsChoiceAndSafePathsReachTheHost) {
  const std::string menu = dir + "/menu.mni";
  quortest::WriteFile(menu, "x");
  // Files open here while "OpenExe" says so.
  SetOpenExe("1");
  EXPECT_FALSE(quorscript::ShouldOfferToHost(StartKind::kImageMenu, menu));
  SetOpenExe("0");
  // Image menus are not put to the plug-in test.
  EXPECT_TRUE(quorscript::ShouldOfferToHost(StartKind::kImageMenu, menu));
  // A path that could end the quoted field and add commands of its own never goes.
  for (const std::string& bad :
       {dir + "/a\" (command \"x\").mni", dir + "/a\nQC_RUN.mni", dir + "/a\t.mni"})
    EXPECT_FALSE(quorscript::ShouldOfferToHost(StartKind::kImageMenu, bad)) << bad;
  EXPECT_FALSE(quorscript::ShouldOfferToHost(StartKind::kRunFrame, ""));
}

// The host is reached through the registered runner; a host that refuses or cannot be
// reached leaves the file to open here.
TEST_F(CadHandOff, TheHostGetsTheCommandAndARefusalOpensTheFileHere) {
  static std::vector<std::string> lines;
  static std::string answer;
  lines.clear();
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->AddFunction(
      CHostCommand::kRunnerName,
      [] {
        lines.push_back(STDGlobeInfo()->GetParameter(0));
        STDGlobeInfo()->SetResult(answer);
      },
      0);
  const std::string root = dir + "/root";
  fs::create_directories(root + "/sysQuor");
  const std::string drawing = ScriptOfKind(dir, "drawing.qcf", JAction::kDrawing);
  const std::string word = ScriptOfKind(dir, "word.qcf", JAction::kWord);
  const std::string menu = dir + "/menu.mni";
  quortest::WriteFile(menu, "x");

  SetOpenExe("0");
  answer = "1";
  EXPECT_EQ(quorscript::HandToHost(StartKind::kRunFrame, drawing, root), 1);
  EXPECT_EQ(quorscript::HandToHost(StartKind::kEditor, drawing, root), 1);
  EXPECT_EQ(quorscript::HandToHost(StartKind::kImageMenu, menu, root), 1);
  EXPECT_EQ(quorscript::HandToHost(StartKind::kRunFrame, word, root), 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"QC_OPEN \"" + drawing + "\" \" \" ",
                                             "QC_MODIFY \"" + drawing + "\" ",
                                             "QC_MENU \"" + menu + "\"  "}));
  answer = "0";
  EXPECT_EQ(quorscript::HandToHost(StartKind::kRunFrame, drawing, root), 0);
  EXPECT_EQ(lines.size(), 4u);

  // The installation keeps files here: the host is not asked.
  SetOpenExe("1");
  answer = "1";
  EXPECT_EQ(quorscript::HandToHost(StartKind::kImageMenu, menu, root), 0);
  EXPECT_EQ(lines.size(), 4u);
  g->DelFunction(CHostCommand::kRunnerName, 0);
  // Without a window session no runner exists, and nothing is sent.
  SetOpenExe("0");
  EXPECT_EQ(quorscript::HandToHost(StartKind::kImageMenu, menu, root), 0);
}

}  // namespace
