// The default-value editor's preview: the script runs on the edited table and a drawing
// action shows its result in the 3-D preview window, fitted and seen from the default
// direction.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QOpenGLContext>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/ui/CDlgImage3D.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JLine.h"
#include "QuorView/ui/CGLView.h"
#include "UiRecorder.h"

namespace {

std::string g_seenValue;

// A diagonal of 10 m at survey coordinates; remembers the group's size text the run saw.
void AddSiteLine() {
  JScript* running = RunningScript()->m_pScript;
  g_seenValue =
      running && running->m_variables.GetSize() ? running->m_variables.GetAt(0).m_sValue : "";
  RunningScript()->m_pOut->m_db.AddImgToDb(
      new JLine(JPoint3d(500000, 4000000, 0), JPoint3d(500010, 4000010, 0), "0"));
  STDGlobeInfo()->SetResult("1");
}

JAction SiteLineAction(const char* name, int kind) {
  JAction a;
  a.m_sName = name;
  a.m_nKind = kind;
  a.m_asCode = {"JCallFunction('DefVarTestSiteLine', '', 'n')"};
  return a;
}

class DefVarPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    STDGlobeInfo()->AddFunction("QC_DefVarTestSiteLine", &AddSiteLine);
    JVariable g;
    g.m_nType = 2;
    g.m_nStat = 0;
    g.m_sName = "g";
    JVariableArray table;
    table.m_sets.InsertItem(0, 0, sCellText("1"));
    table.m_sets.ReviseItemRC();
    g.SetVarArray(table);
    script.m_variables.Add(g);
    JAction draw = SiteLineAction("绘制", JAction::kDrawing);
    JAction calc = SiteLineAction("运算", JAction::kNone);
    script.m_actions.Add(draw);
    script.m_actions.Add(calc);
    script.SetCurrentAction(0);

    dlg = std::make_unique<CDlgScriptDefVar>();
    dlg->m_nMode = 1;
    dlg->m_var = g;
    dlg->m_arrVar = table;
    dlg->m_script = script;
    dlg->m_nVarIndex = 0;
    dlg->show();
    quortest::SettleRounds();
  }
  void TearDown() override {
    if (CRegWnd* w = STDGlobeInfo()->WndLookUp(dlg->m_sPreviewTitle, "")) w->DestroyWindow();
    dlg.reset();
    STDGlobeInfo()->DelFunction("QC_DefVarTestSiteLine");
    quortest::SettleRounds();
  }
  void Preview(int action) {
    static_cast<QComboBox*>(dlg->Control(CDlgScriptDefVar::IDC_ACTION))->setCurrentIndex(action);
    // Clicked through the dialog's window, as a pointer clicks it.
    quortest::WindowClick(static_cast<QPushButton*>(dlg->Control(CDlgScriptDefVar::IDC_PREVIEW)),
                          Qt::LeftButton);
    quortest::SettleRounds();
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  JScript script;
  std::unique_ptr<CDlgScriptDefVar> dlg;
};

TEST_F(DefVarPreview, DrawingActionShowsTheResultFittedFromTheDefaultDirection) {
  // A column typed in before the preview: the run sees the table's new size.
  dlg->GetGrid()->SetColumnCount(3);
  dlg->GetGrid()->SetItemText(1, 2, "7");
  Preview(0);
  EXPECT_EQ(g_seenValue, "1行2列");
  CDlgImage3D* shown = dlg->PreviewWindow();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(dlg->m_sPreviewTitle, ""), static_cast<CRegWnd*>(shown));
  if (!shown->m_3DCtrl.context() || !shown->m_3DCtrl.context()->isValid())
    GTEST_SKIP() << "no OpenGL context on this display";
  CGLView& view = *shown->m_3DCtrl.m_pGLView;
  ASSERT_EQ(view.m_database.m_ImageArray.GetSize(), 1);
  // The default camera's direction, not a cleared one.
  EXPECT_TRUE(view.m_camera.m_vRotate == JCamera().m_vRotate);
  EXPECT_FALSE(view.m_camera.m_vRotate == JVector(0, 0, 0, 0));

  // Fitted: the line crosses the middle of the picture.
  view.m_bShowNavigation = view.m_bShowButtons = 0;
  const QImage img = shown->m_3DCtrl.grabFramebuffer();
  int lit = 0;
  for (int y = img.height() / 2 - 4; y <= img.height() / 2 + 4; ++y)
    for (int x = img.width() / 2 - 4; x <= img.width() / 2 + 4; ++x) {
      const QRgb c = img.pixel(x, y);
      if (qRed(c) > 40 || qGreen(c) > 40 || qBlue(c) > 40) ++lit;
    }
  EXPECT_GT(lit, 0);

  // A second preview reuses the window and keeps the user's view.
  view.m_camera.m_vRotate = JVector(-90, 0, 0, 0);
  Preview(0);
  EXPECT_EQ(dlg->PreviewWindow(), shown);
  EXPECT_TRUE(view.m_camera.m_vRotate == JVector(-90, 0, 0, 0));
}

TEST_F(DefVarPreview, OtherActionsRunWithoutAWindow) {
  g_seenValue.clear();
  Preview(1);
  EXPECT_EQ(g_seenValue, "1行1列");
  EXPECT_EQ(dlg->PreviewWindow(), nullptr);
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(dlg->m_sPreviewTitle, ""), nullptr);
}

}  // namespace
