#include "QuorFrame/JScript.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "QuorTestUtil.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"
#include "../ScriptActionTestUtil.h"

namespace {

using frametest::Action;

JScript ThreeActions() {
  JScript s;
  s.m_actions.Add(Action("Draw", 0, {"x = 1", "y = 2"}));
  s.m_actions.Add(Action("Lib", 4, {"function f() end"}));
  s.m_actions.Add(Action("Table", 2, {"t = {}"}));
  JVariable w(0, "12.5", "width", "Width");
  s.m_variables.Add(w);
  return s;
}

TEST(JScriptTest, FreshDocumentHasIdentityAndNoCurrentAction) {
  JScript s;
  EXPECT_FALSE(s.m_sGUID.empty());
  EXPECT_EQ(s.m_nCurAction, -1);
  EXPECT_FALSE(s.IsValidAct(-1));
  EXPECT_EQ(s.m_nContainerWord, 1);
  EXPECT_GE(s.m_nInstanceTag, 0);
  EXPECT_LT(s.m_nInstanceTag, 100);
  EXPECT_EQ(s.GetAction(-1).m_sName, "绘制");
  const std::string guid = s.m_sGUID;
  s.Reset();
  EXPECT_EQ(s.m_sGUID, guid);
}

TEST(JScriptTest, GetValueCommands) {
  JScript s = ThreeActions();
  s.m_sFilePath = "/x/y.qcf";
  struct Case {
    const char* key;
    const char* want;
  } cases[] = {
      {"file", "/x/y.qcf"},
      {"FILE", "/x/y.qcf"},
      {"acts", "3"},
      {"act1", "Draw"},
      {"Act3", "Table"},
      {"act9", "绘制"},  // an invalid number names a fresh action
      {"script,0", "x = 1\ny = 2"},
      {"script,2", "t = {}"},
      {"width", "12.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(s.GetValue(c.key), c.want) << c.key;
  EXPECT_EQ(JScript().GetValue("acts"), "0");
}

TEST(JScriptTest, NamesThatOnlyBeginWithActStayVariables) {
  JScript s = ThreeActions();
  JVariable v(0, "4", "active", "");
  s.m_variables.Add(v);
  EXPECT_EQ(s.GetValue("active"), "4");
}

TEST(JScriptTest, SetValueOfScriptCodeAndVariables) {
  JScript s = ThreeActions();
  EXPECT_EQ(s.SetValue("script,2", "a = 1\nb = 2"), -1);
  EXPECT_EQ(s.m_actions[2].m_asCode, (std::vector<std::string>{"a = 1", "b = 2"}));
  // An action number outside the list changes nothing.
  const JScript before = s;
  EXPECT_EQ(s.SetValue("script,5", "z = 1"), -1);
  EXPECT_TRUE(s == before);
  // Variables take the value, not the text after the comma of the key.
  EXPECT_EQ(s.SetValue("width", "30"), 0);
  EXPECT_EQ(s.GetValue("width"), "30");
}

TEST(JScriptTest, SetValueFileSavesOnlyInsideTheScriptsFolder) {
  const std::string dir = quortest::FreshDir("setfile");
  const std::string other = quortest::FreshDir("elsewhere");
  JScript s = ThreeActions();
  ASSERT_EQ(s.SaveFile(dir + "/own.qcf", 0), 1);
  ASSERT_EQ(s.ReadFile(dir + "/own.qcf"), 1);

  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  EXPECT_EQ(s.SetValue("file", dir + "/copy.qcf"), -1);
  EXPECT_TRUE(std::filesystem::exists(dir + "/copy.qcf"));
  EXPECT_TRUE(ui.diagnostics.empty());

  for (const std::string& target : {other + "/stolen.qcf", dir + "/../" + std::filesystem::path(other).filename().string() + "/x.qcf",
                                    std::string("/etc/passwd")}) {
    ui.diagnostics.clear();
    EXPECT_EQ(s.SetValue("file", target), -1) << target;
    EXPECT_EQ(ui.diagnostics.size(), 1u) << target;
  }
  EXPECT_TRUE(std::filesystem::is_empty(other));

  // A document read from nowhere has no folder of its own.
  JScript loose = ThreeActions();
  ui.diagnostics.clear();
  EXPECT_EQ(loose.SetValue("file", dir + "/loose.qcf"), -1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/loose.qcf"));
  EXPECT_EQ(ui.diagnostics.size(), 1u);
}

TEST(JScriptTest, ActionSelection) {
  JScript s = ThreeActions();
  s.SetCurrentAction(1);  // public functions are no action to run
  EXPECT_EQ(s.m_nCurAction, -1);
  s.SetCurrentAction("table");
  EXPECT_EQ(s.m_nCurAction, 2);
  s.SetCurrentAction("missing");
  EXPECT_EQ(s.m_nCurAction, 2);
  EXPECT_TRUE(s.IsValidAct(-1));
  EXPECT_TRUE(s.IsValidPublic(1));
  EXPECT_FALSE(s.IsValidPublic(0));
  EXPECT_EQ(s.GetAction(-1).m_sName, "Table");
  EXPECT_EQ(s.GetPublic(1).m_sName, "绘制");  // not a runnable action: a fresh one
  EXPECT_EQ(s.HasAct(4), 1);
  EXPECT_EQ(s.HasAct(6), -1);
}

TEST(JScriptTest, AssignmentCopiesButSavesPlain) {
  JScript b = ThreeActions();
  b.m_bPacked = 1;
  b.m_nContainerWord = 0;
  b.m_sText3 = "desc";
  b.m_nRun2 = 7;
  CallJScript call;
  call.m_sName = "sub";
  call.m_script = ThreeActions();
  b.m_callScripts.Add(call);
  JScript a;
  a = b;
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.m_bPacked, 0);
  EXPECT_EQ(a.m_nContainerWord, 1);
  EXPECT_EQ(a.m_nRun2, 7);
  EXPECT_EQ(a.m_nInstanceTag, b.m_nInstanceTag);
  EXPECT_EQ(a.m_sGUID, b.m_sGUID);
  a.m_sText5 = "other";
  EXPECT_TRUE(a != b);
  a = b;
  a.m_callScripts[0].m_script.m_actions[0].m_asCode.push_back("more");
  EXPECT_TRUE(a != b);  // the embedded scripts are compared too
}

TEST(JScriptTest, ReloadKeepsOwnVariablesByNameAndDropsTheRest) {
  JScript mine = ThreeActions();
  JVariable gone(0, "1", "gone", "");
  mine.m_variables.Add(gone);
  mine.m_nCurAction = 2;
  const std::string guid = mine.m_sGUID;

  JScript theirs;
  theirs.m_actions.Add(Action("Only", 0));
  theirs.m_actions.Add(Action("Two", 0));
  theirs.m_actions.Add(Action("Three", 0));
  JVariable w(0, "99", "width", "new caption");
  JVariable h(0, "5", "height", "");
  theirs.m_variables.Add(w);
  theirs.m_variables.Add(h);

  EXPECT_EQ(mine.Reload(theirs), 1);
  EXPECT_EQ(mine.m_actions[0].m_sName, "Only");
  EXPECT_EQ(mine.m_nCurAction, 2);
  EXPECT_EQ(mine.m_sGUID, guid);
  ASSERT_EQ(mine.m_variables.GetSize(), 2);
  EXPECT_EQ(mine.GetValue("width"), "12.5");
  EXPECT_EQ(mine.m_variables[0].m_sInfo, "Width");
  EXPECT_EQ(mine.GetValue("height"), "5");
  EXPECT_EQ(mine.m_variables.FindVariableByName("gone"), -1);
}

TEST(JScriptTest, PreviewAndCalledScriptQueries) {
  JScript s;
  EXPECT_EQ(s.havePreview(), 0);
  s.m_preview.m_arImage = {1, 2, 3};
  EXPECT_EQ(s.havePreview(), 1);
  EXPECT_EQ(s.delPreview(), 1);
  EXPECT_EQ(s.havePreview(), 0);

  EXPECT_EQ(s.IsNeedFilePath(), 0);
  CallJScript c;
  c.m_sPath = "[$ins]sub/a.qcf";
  s.m_callScripts2.Add(c);
  EXPECT_EQ(s.IsNeedFilePath(), 1);
  c.m_sPath = "/abs/a.qcf";
  EXPECT_EQ(c.IsNeedFilePath(), 0);
}

TEST(JScriptTest, SupportFilesResolveAgainstTheScriptFile) {
  JScript s;
  s.m_sFilePath = "/data/scripts/a.qcf";
  JVariable fixed(4, "lib/b.dat", "f1", "");
  fixed.m_nStat = 2;
  fixed.m_sValue = "lib/b.dat";
  JVariable user(4, "/abs/c.dat", "f2", "");
  user.m_nStat = 3;
  user.m_sValue = "/abs/c.dat";
  JVariable inner(4, "d.dat", "f3", "");
  inner.m_nStat = 0;
  inner.m_sValue = "d.dat";
  s.m_variables.Add(fixed);
  s.m_variables.Add(user);
  s.m_variables.Add(inner);
  std::vector<std::string> files{"kept"};
  EXPECT_EQ(s.GetSupportFile(files), 2);
  EXPECT_EQ(files, (std::vector<std::string>{"kept", "/data/scripts/lib/b.dat", "/abs/c.dat"}));
}

}  // namespace

namespace {

TEST(CallJScriptTest, OlderRecordsLeaveLaterFieldsReset) {
  // Version 0: name, two values; nothing of the path, index or embedded script.
  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    ar << int32_t{0};
    ar.WriteWideStringRecord(u"sub");
    ar << int32_t{42} << int32_t{1};
    ar.Close();
  }
  std::string bytes = file.ToString();
  CallJScript c;
  c.m_sPath = "stale";
  c.m_nIndex = 9;
  c.m_script.m_sText1 = "stale";
  {
    plat::CMemFile in(bytes.data(), bytes.size());
    plat::CArchive ar(&in, plat::CArchive::load);
    ASSERT_EQ(c.ESerialize(ar), 1);
  }
  EXPECT_EQ(c.m_sName, "sub");
  EXPECT_EQ(c.m_nValue1, 42);
  EXPECT_EQ(c.m_nValue2, 1);
  EXPECT_EQ(c.m_sPath, "");
  EXPECT_EQ(c.m_nIndex, -1);
  EXPECT_EQ(c.m_script.m_sText1, "");

  bytes[0] = 3;  // newer than the reader
  plat::CMemFile in(bytes.data(), bytes.size());
  plat::CArchive ar(&in, plat::CArchive::load);
  EXPECT_EQ(c.ESerialize(ar), 0);
}

}  // namespace
