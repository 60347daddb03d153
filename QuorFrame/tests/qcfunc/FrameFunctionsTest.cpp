#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorFakeEditorFrame.h"
#include "QcFuncTestRun.h"
#include "QuorFrame/IScriptEditorFrame.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "WindowSessionRecorder.h"

namespace {

using qctest::ScriptRun;
using qctest::WindowSessionRecorder;

constexpr const char* kNoWindowFile = "该文件不存在窗口！请确定为Quorcode(*.qcf)文件！";

// Scripts in a sub-folder of the running script's folder: one with variables and two
// default-value sets, one whose window action asks for its window.
class FrameFunctions : public ScriptRun {
 protected:
  void SetUp() override {
    ScriptRun::SetUp();
    dir = quortest::FreshDir("qc_frames");
    std::filesystem::create_directories(dir + "/sub");
    JScript s = qctest::Script("", {"print('x')"});
    quortest::AddVariable(s, 1, "h", "1");
    quortest::AddVariable(s, 1, "w", "2");
    CTableParam& sets = s.m_variables.m_sets;
    // The rows before the sets are no set, whatever they hold.
    sets.GetItemPtr(0, 1)->m_sText = "row0";
    sets.GetItemPtr(1, 1)->m_sText = "row1";
    const char* rows[][3] = {{"small", "10", "{null}"}, {"large", "20", "30"}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) sets.GetItemPtr(r + 2, c)->m_sText = rows[r][c];
    ASSERT_EQ(s.SaveFile(dir + "/sub/plain.qcf", 0), 1);
    s.m_actions.Add(quortest::MakeAction(
        "layout", {"JCallFunction('Dialog', 'pane', '')", "returnOK(0)"}, JAction::kWindowLayout));
    ASSERT_EQ(s.SaveFile(dir + "/sub/win.qcf", 0), 1);
  }

  // Runs the calls from a script in dir.
  void Calls(std::vector<std::string> calls) {
    for (std::string& c : calls) c = "JCallFunction(" + c + ", '')";
    calls.push_back("print('went on')");
    JScript main = qctest::Script(dir + "/main.qcf", calls);
    EXPECT_EQ(Run(main), "went on");
  }

  std::string dir;
};

TEST_F(FrameFunctions, ARunFrameGetsTheScriptWithTheGivenValues) {
  WindowSessionRecorder session;
  struct Case {
    std::string values;
    std::string h, w;
  } cases[] = {
      {"DefaultValue=large || h = 3", "3", "30"},
      {"defaultvalue=small", "10", "2"},
      {"DefaultValuePos=1||novalue||nobody=4", "20", "30"},
      {"DefaultValuePos=0", "10", "2"},
      {"DefaultValuePos=-1", "1", "2"},
      {"", "1", "2"},
  };
  for (const Case& c : cases) {
    session.calls.clear();
    Calls({"'OpenFrameParam', 'sub/plain.qcf|cmd|cap=|=" + c.values + "'"});
    ASSERT_EQ(session.CallNames(), std::vector<std::string>{FrameOpeners::kOpenParam}) << c.values;
    const WindowSessionRecorder::Call& call = session.calls[0];
    EXPECT_EQ(call.params, std::vector<std::string>{dir + "/sub/plain.qcf"});
    ASSERT_TRUE(call.hasScript);
    EXPECT_EQ(call.script.m_variables.GetValue("h"), c.h) << c.values;
    EXPECT_EQ(call.script.m_variables.GetValue("w"), c.w) << c.values;
  }
  // An absolute path is used as it is.
  session.calls.clear();
  Calls({"'OpenFrameParam', '" + dir + "/sub/plain.qcf'"});
  EXPECT_EQ(session.CallNames(), std::vector<std::string>{FrameOpeners::kOpenParam});
}

TEST_F(FrameFunctions, AScriptWithAWindowOpensItsWindowInstead) {
  WindowSessionRecorder session;
  Calls({"'OpenFrameParam', 'sub/win.qcf=|=h=5'"});
  ASSERT_EQ(session.CallNames(), std::vector<std::string>{IScriptWindow::kOpenName});
  EXPECT_EQ(session.calls[0].description, std::vector<std::string>{"pane"});
  EXPECT_EQ(session.calls[0].script.m_variables.GetValue("h"), "5");
  EXPECT_EQ(session.calls[0].embed, 0);
}

TEST_F(FrameFunctions, OnlyScriptFilesOpenAndMissingFilesOpenNothing) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  WindowSessionRecorder session;
  quortest::WriteFile(dir + "/sub/notes.txt", "text");
  std::filesystem::copy_file(dir + "/sub/plain.qcf", dir + "/sub/CAPS.QCF");
  quortest::WriteFile(dir + "/sub/menu.mni", "menu");
  Calls({"'OpenFrameParam', 'sub/notes.txt'", "'OpenFrameParam', 'sub/missing.qcf'",
         "'OpenFrameParam', 'sub/CAPS.QCF'", "'OpenFrameParam', 'sub/menu.mni'"});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kNoWindowFile);
  EXPECT_EQ(session.CallNames(),
            (std::vector<std::string>{FrameOpeners::kOpenParam, FrameOpeners::kOpenMniMenu}));
  EXPECT_EQ(session.calls[1].params, std::vector<std::string>{dir + "/sub/menu.mni"});
}

TEST_F(FrameFunctions, EditorsMenusAndTheStoreOpenThroughTheWindowSession) {
  WindowSessionRecorder session;
  quortest::WriteFile(dir + "/menu.mni", "menu");
  Calls({"'OpenFrameScript', 'sub/plain.qcf'", "'OpenFrameScript', 'sub/new.lua'",
         "'OpenFrameScriptLib', 'CFrameScript1'", "'OpenMniMenu', '" + dir + "/menu.mni|x|y'",
         "'OpenMniMenu', 'menu.mni'", "'OpenMniMenu', '" + dir + "/gone.mni'", "'OpenQcStore', ''",
         "'OpenQcStore', ''"});
  EXPECT_EQ(session.CallNames(),
            (std::vector<std::string>{FrameOpeners::kOpenScript, FrameOpeners::kOpenScript,
                                      FrameOpeners::kOpenScriptLib, FrameOpeners::kOpenMniMenu,
                                      FrameOpeners::kOpenQcStore, FrameOpeners::kOpenQcStore}));
  EXPECT_EQ(session.calls[0].params[0], dir + "/sub/plain.qcf");
  EXPECT_EQ(session.calls[1].params[0], dir + "/sub/new.lua");
  EXPECT_EQ(session.calls[2].params[0], "CFrameScript1");
  // The image-menu file is used as given, not taken from the script's folder.
  EXPECT_EQ(session.calls[3].params[0], dir + "/menu.mni");
}

using qctest::FakeEditor;

TEST_F(FrameFunctions, AFileOpensInTheEditorFrameItsKeyNames) {
  WindowSessionRecorder session;
  FakeEditor editor;
  STDGlobeInfo()->WndSetAt("CFrameScript7", "qc-frames", &editor);
  // The editor's file tree runs it with its own key, which holds the key separator.
  const std::string file = dir + "/sub/plain.qcf";
  for (const std::vector<std::string>& params :
       {std::vector<std::string>{"CFrameScript7=|=qc-frames", file},
        {"CFrameScript8=|=qc-frames", file},
        {"CFrameScript7=|=qc-frames", dir + "/none.qcf"},
        {"CFrameScript7=|=qc-frames"}})
    STDGlobeInfo()->RunFunction("QC_FrameScript_OpenFile", params);
  STDGlobeInfo()->WndRemoveKey("CFrameScript7", "qc-frames");
  ASSERT_EQ(session.CallNames(), std::vector<std::string>{FrameOpeners::kScriptOpenFile});
  EXPECT_EQ(session.calls[0].object, static_cast<void*>(&editor));
  EXPECT_EQ(session.calls[0].params, std::vector<std::string>{file});
}

TEST_F(FrameFunctions, WithoutAWindowSessionNothingOpensAndTheRunGoesOn) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  quortest::WriteFile(dir + "/menu.mni", "menu");
  Calls({"'OpenFrameParam', 'sub/win.qcf'", "'OpenFrameParam', 'sub/plain.qcf'",
         "'OpenFrameScript', 'x.qcf'", "'OpenMniMenu', '" + dir + "/menu.mni'",
         "'OpenQcStore', ''"});
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
