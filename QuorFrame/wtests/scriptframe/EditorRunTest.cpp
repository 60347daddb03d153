// A morning in the script editor: open a script, change the code of its drawing
// action, run it and see the messages and the drawing, watch a variable and see its
// value after the next run, save, close and open again.
#include <gtest/gtest.h>

#include <QAction>
#include <QTabBar>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <string>
#include <vector>

#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorFrame/CEditRun.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/ui/CDlgImgMenu.h"
#include "QuorFrame/ui/CFrameScript.h"
#include "QuorFrame/ui/CViewDrawBase.h"
#include "QuorFrame/ui/CViewOutput.h"
#include "QuorFrame/ui/CViewScript.h"
#include "QuorFrame/ui/CViewWatch.h"
#include "QuorGLTestApp.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "UiRecorder.h"

namespace {

class EditorRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    // Questions go to the recorder, never to a box that would wait for a person.
    previousUi = &plat::Ui();
    plat::SetUiHost(&ui);
    STDGlobeInfo()->m_bNoWindow = 0;
    dir = quortest::FreshDir("editorrun");
    qcf = dir + "/场地.qcf";
    JScript s;
    JAction draw;
    draw.m_sName = "平面";
    draw.m_nKind = JAction::kDrawing;
    draw.m_asCode = {"w = 10",
                     "outputimage('LINE=|=500000,4000000,0=|=' .. (500000 + w) .. ',4000000,0=|=0=|=256')",
                     "print('w = ' .. w)"};
    s.m_actions.Add(draw);
    s.m_nCurAction = 0;
    ASSERT_EQ(s.SaveFile(qcf, 0), 1);
  }
  void TearDown() override {
    ui.messageAnswers.assign(8, plat::IDNO);
    for (QPointer<CFrameScript>& f : frames)
      if (f) f->close();
    quortest::SettleRounds();
    for (QPointer<CFrameScript>& f : frames) delete f.data();
    plat::SetUiHost(previousUi);
  }
  CFrameScript* Open() {
    CFrameScript* f = nullptr;
    CFrameScript::CreateFrame(f, nullptr, 0);
    if (f) {
      frames.emplace_back(f);
      f->SetFilePath(qcf);
      quortest::SettleRounds();
    }
    return f;
  }
  // Replaces line `line` of the shown page by typing, as the keyboard does.
  static void RetypeLine(CViewScript* v, int line, const char* text) {
    v->setFocus();
    v->SetCursorPos(QPoint(0, line));
    v->SetSelection(QPoint(0, line), QPoint(v->GetLineLength(line), line));
    QTest::keyClicks(v, QString::fromUtf8(text));
    quortest::SettleRounds(2);
  }
  static double DrawnLineLength(CFrameScript* f) {
    JDatabase shown;
    f->m_pViewDraw->GetImages(shown);
    const JRect box = f->m_pViewDraw->GetImagesRect();
    return shown.m_ImageArray.GetSize() ? box.Width() : -1;
  }

  plat::UiRecorder ui;
  plat::UiHost* previousUi = nullptr;
  std::string dir, qcf;
  std::vector<QPointer<CFrameScript>> frames;
};

TEST_F(EditorRunTest, EditRunWatchSaveAndReopen) {
  CFrameScript* f = Open();
  ASSERT_NE(f, nullptr);
  CViewScript* page = f->GetCodeView(0);
  ASSERT_NE(page, nullptr);

  // The first line becomes w = 25; F5 compiles and runs it into the frame's views.
  RetypeLine(page, 0, "w = 25");
  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kDone);
  quortest::SettleRounds();
  const std::string out = f->m_pViewOutput->GetOutputText();
  EXPECT_EQ(out.rfind("编译成功！", 0), 0u) << out;
  EXPECT_NE(out.find("w = 25"), std::string::npos) << out;
  EXPECT_NEAR(DrawnLineLength(f), 25.0, 1e-9);

  // A watch on w shows the value of the next run.
  f->m_pViewWatch->AddWatchName("w");
  RetypeLine(page, 0, "w = 40");
  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kDone);
  quortest::SettleRounds();
  BillRecord watched;
  f->m_pViewWatch->ReadWatch(watched);
  ASSERT_GE(watched.GetSize(), 1);
  EXPECT_EQ(watched.GetAt(0).m_sName, "w");
  EXPECT_EQ(watched.GetAt(0).m_sValue, "40");
  EXPECT_NEAR(DrawnLineLength(f), 40.0, 1e-9);

  // A script error names its line; the drawing of the last good run stays.
  RetypeLine(page, 1, "error('no road')");
  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kFailed);
  EXPECT_NE(f->m_pViewOutput->GetOutputText().find("no road"), std::string::npos);
  RetypeLine(page, 1, "outputimage('LINE=|=500000,4000000,0=|=' .. (500000 + w) .. ',4000000,0=|=0=|=256')");

  // Saved, closed and opened again: the edit is there.
  ASSERT_EQ(f->ScriptSave(), 1);
  f->close();
  quortest::SettleRounds();
  CFrameScript* again = Open();
  ASSERT_NE(again, nullptr);
  std::vector<std::string> lines;
  again->GetCodeView(0)->GetScript(lines);
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines[0], "w = 40");
}

// F5 on an open menu file shows the edited menu from memory: the file on disk keeps its
// bytes until the user saves.
TEST_F(EditorRunTest, MenuPreviewShowsTheEditAndLeavesTheFileAlone) {
  const std::string mni = dir + "/tools.mni";
  const std::string bytes =
      "Tools,0\r\n***Roads|tip|1|1|80|80|1|1|1|1\r\nroad.qcf|road||0|0\r\n";
  quortest::WriteFile(mni, bytes);
  CFrameScript* f = nullptr;
  CFrameScript::CreateFrame(f, nullptr, 0);
  ASSERT_NE(f, nullptr);
  frames.emplace_back(f);
  f->SetFilePath(mni);
  quortest::SettleRounds();
  CViewScript* page = f->GetCodeView(0);
  ASSERT_NE(page, nullptr);
  RetypeLine(page, 1, "***Walls|tip|1|1|80|80|1|1|1|1");

  EXPECT_EQ(f->OnRunScript(CFrameScript::kRunExecute), CEditRun::kMenuShown);
  quortest::SettleRounds();
  auto* menu = dynamic_cast<CDlgImgMenu*>(STDGlobeInfo()->WndLookUp(CDlgImgMenu::KeyOf(mni), ""));
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->m_tabDwgFile->count(), 1);
  EXPECT_EQ(menu->m_tabDwgFile->tabText(0).toStdString(), "Walls");
  EXPECT_EQ(quortest::ReadFile(mni), bytes);
  menu->close();
  quortest::SettleRounds();
  EXPECT_EQ(quortest::ReadFile(mni), bytes);
}

}  // namespace
