// The external-reference dialog on real 3-D views (OpenGL: run under xvfb-run).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgXRef.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"
#include "QuorView/ui/CQuor3DCtrl.h"
#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "platform/Profile.h"

namespace {

JXRef Ref(const std::string& file, const std::string& name) {
  JXRef r;
  r.m_sFile = file;
  r.m_sName = name;
  return r;
}

CDlgXRef* Dialog() {
  auto* d = dynamic_cast<CDlgXRef*>(STDGlobeInfo()->WndLookUp(CDlgXRef::kRegKey, ""));
  return d && d->HasWindow() ? d : nullptr;
}

class XRefDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 3-D controls need a display: the X server the test runs under, never Qt's
    // off-screen platform (which has no OpenGL widgets). The window tests share that
    // one application object.
    quortest::GLApp();
    // Every test starts from the dialog's default switches.
    plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), CDlgXRef::kSection,
                              {{CDlgXRef::kPreviewKey, "1"}});
    dir = quortest::FreshDir("xrefdlg") + "/";
    JDatabase model;
    model.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
    model.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(0, 1, 0), "0"));
    ASSERT_EQ(model.SaveFile(dir + "m.Jif", 0), 1);
  }
  void TearDown() override {
    if (CDlgXRef* d = Dialog()) d->DestroyWindow();
    views.clear();
    quortest::Settle();
  }
  // A shown 3-D control whose drawing references the listed models.
  CQuor3DCtrl* NewView(const JXRefArray& refs) {
    auto ctrl = std::make_unique<CQuor3DCtrl>();
    ctrl->resize(200, 150);
    ctrl->show();
    ctrl->OnInit();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(ctrl.get(), quortest::kStateWaitMs));
    quortest::Settle();
    EXPECT_NE(ctrl->m_pGLView, nullptr);
    JDatabase& db = ctrl->m_pGLView->m_database;
    static_cast<std::vector<JXRef>&>(db.m_XRefArray) = refs;
    db.m_XRefArray.m_sFolder = dir;
    views.push_back(std::move(ctrl));
    return views.back().get();
  }
  void Open(CQuor3DCtrl* ctrl, const char* name = "QR_OPEN_DLG_XREF") {
    STDGlobeInfo()->RunFunction(name, std::vector<std::string>(), ctrl ? ctrl->m_pGLView : nullptr);
    quortest::Settle();
    // The dialog as a person meets it: shown, and the window the keys go to.
    if (CDlgXRef* d = Dialog()) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(d, quortest::kStateWaitMs));
      d->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(d, quortest::kStateWaitMs));
    }
  }
  QPoint Centre(CGridCtrl* g, int r, int c) {
    QRect rect;
    EXPECT_TRUE(g->GetCellRect(r, c, &rect));
    return rect.center();
  }
  void Type(CGridCtrl* g, int r, int c, const QString& text) {
    g->EnsureVisible(r, c);
    quortest::WindowClick(g->viewport(), Qt::LeftButton, {}, Centre(g, r, c));
    ASSERT_TRUE(g->hasFocus());
    quortest::WindowType(g, text.left(1));
    QWidget* editor = g->GetInPlaceEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());
    quortest::WindowType(g, text.mid(1));
    quortest::WindowKey(g, Qt::Key_Return);
    // The edit has ended and the dialog has answered it (from its timers).
    ASSERT_TRUE(quortest::WaitFor(
        [&] { return !g->GetInPlaceEditor() && quortest::TimersFired(g->parentWidget()); }));
  }
  QImage Grab(CDlgXRef* dlg) {
    dlg->GetPreviewCtrl()->update();
    quortest::Settle();
    return dlg->GetPreviewCtrl()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
  }
  std::vector<JLine*> Tagged(CQuor3DCtrl* ctrl, const std::string& name) {
    std::vector<JLine*> out;
    JImageArray& list = ctrl->m_pGLView->m_database.m_ImageArray;
    for (int i = 0; i < list.GetSize(); ++i)
      if (auto* l = dynamic_cast<JLine*>(list[i]); l && l->m_sXData == name) out.push_back(l);
    return out;
  }

  std::string dir;
  std::vector<std::unique_ptr<CQuor3DCtrl>> views;
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
};

TEST_F(XRefDialog, OpensOnceAndFollowsTheViewItIsOpenedFor) {
  ASSERT_TRUE(STDGlobeInfo()->HasFunction("QR_OPEN_DLG_XREF"));
  JXRefArray one, two;
  one.push_back(Ref("m.obj", ""));
  two.push_back(Ref("m.obj", "n"));
  two.push_back(Ref("m.obj", "n"));
  CQuor3DCtrl* first = NewView(one);
  CQuor3DCtrl* second = NewView(two);
  Open(nullptr);
  EXPECT_EQ(Dialog(), nullptr);

  Open(first);
  CDlgXRef* dlg = Dialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->onAcadKeepFocus(), 1);
  CGridCtrl* g = dlg->GetGrid();
  ASSERT_EQ(g->GetRowCount(), 3);
  EXPECT_EQ(g->GetItemText(0, 3, 0), "位置");
  EXPECT_EQ(g->GetItemText(2, 2, 0), "m");  // an empty name becomes the file's
  EXPECT_EQ(dlg->m_arrXRef[0].m_sName, "m");
  EXPECT_EQ(g->GetItemText(2, 12, 0), "随层");
  // Opened again for the same view: the same dialog, edits kept.
  Type(g, 2, 3, "7");
  Open(first);
  EXPECT_EQ(Dialog(), dlg);
  EXPECT_EQ(g->GetItemText(2, 3, 0), "7");
  // Opened for another view: the same dialog now lists and edits that view's drawing.
  Open(second);
  ASSERT_EQ(Dialog(), dlg);
  EXPECT_EQ(dlg->GetView(), second->m_pGLView);
  ASSERT_EQ(g->GetRowCount(), 4);
  EXPECT_NE(g->GetItemText(2, 2, 0), g->GetItemText(3, 2, 0));  // names made unique
  EXPECT_EQ(g->GetItemText(2, 2, 0).substr(0, 1), "n");
  EXPECT_EQ(g->GetItemText(2, 3, 0), "0");
  // The refresh after a move with the mouse reads the view's list again.
  second->m_pGLView->m_database.m_XRefArray[0].m_ptPosition = JPoint3d(500000, 4000000, 0);
  Open(second, "QR_OPEN_DLG_XREF_RE");
  EXPECT_EQ(g->GetItemText(2, 3, 0), "500000");
  EXPECT_EQ(g->GetItemText(2, 4, 0), "4000000");
}

// The dialog never outlives its view: closing the view closes the dialog, and a view
// whose 3-D picture was dropped is no longer reached by Apply or Locate.
TEST_F(XRefDialog, NothingReachesAViewThatIsGone) {
  JXRefArray refs;
  refs.push_back(Ref("m.obj", "m"));
  CQuor3DCtrl* first = NewView(refs);
  CQuor3DCtrl* second = NewView(refs);
  Open(first);
  CDlgXRef* dlg = Dialog();
  ASSERT_NE(dlg, nullptr);
  first->Close();  // the control drops its view
  EXPECT_EQ(dlg->GetView(), nullptr);
  quortest::WindowClick(dlg->Button(CDlgXRef::IDC_APPLY), Qt::LeftButton);
  quortest::WindowClick(dlg->Button(CDlgXRef::IDC_LOCATE), Qt::LeftButton);
  // Retargeted by the next opening.
  Open(second);
  EXPECT_EQ(dlg->GetView(), second->m_pGLView);
  // The control itself goes: the dialog closes with it.
  QPointer<CDlgXRef> watch(dlg);
  views.pop_back();
  quortest::WaitFor([&] { return Dialog() == nullptr && watch.isNull(); });
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_TRUE(watch.isNull());
  Open(first, "QR_OPEN_DLG_XREF_RE");
  EXPECT_EQ(Dialog(), nullptr);
}

// Edited in the grid and applied: the view's drawing gets the model scaled, turned and
// moved (closed form, at survey coordinates), and the preview shows the same placement.
TEST_F(XRefDialog, ApplyAndPreviewPlaceTheModelAlike) {
  JXRefArray refs;
  refs.push_back(Ref("m.obj", "m"));
  CQuor3DCtrl* ctrl = NewView(refs);
  Open(ctrl);
  CDlgXRef* dlg = Dialog();
  ASSERT_NE(dlg, nullptr);
  CGridCtrl* g = dlg->GetGrid();
  const QImage before = Grab(dlg);  // nothing previewed yet
  Type(g, 2, 3, "500000");
  Type(g, 2, 4, "4000000");
  Type(g, 2, 8, "90");
  Type(g, 2, 9, "2");
  EXPECT_TRUE(Tagged(ctrl, "m").empty());  // nothing reaches the view before Apply
  quortest::WindowClick(dlg->Button(CDlgXRef::IDC_APPLY), Qt::LeftButton);
  std::vector<JLine*> lines = Tagged(ctrl, "m");
  ASSERT_EQ(lines.size(), 2u);
  // (1,0,0) -> (2,0,0) -> turned a quarter clockwise (0,-2,0) -> moved.
  EXPECT_NEAR(lines[0]->m_EndPoint.x, 500000, 1e-9);
  EXPECT_NEAR(lines[0]->m_EndPoint.y, 4000000 - 2, 1e-9);
  EXPECT_NEAR(lines[1]->m_EndPoint.x, 500000 + 1, 1e-9);
  EXPECT_NEAR(lines[1]->m_EndPoint.y, 4000000, 1e-9);
  EXPECT_EQ(ctrl->m_pGLView->m_database.m_XRefArray[0].m_ptScale.x, 2);
  // The preview of the row: the same entities at the same places.
  quortest::WindowClick(g->viewport(), Qt::LeftButton, {}, Centre(g, 2, 2));
  ASSERT_TRUE(quortest::WaitFor([&] { return quortest::TimersFired(dlg); }));
  JImageArray& shown = dlg->GetPreviewCtrl()->m_pGLView->m_database.m_ImageArray;
  ASSERT_EQ(shown.GetSize(), 2);
  auto* p0 = dynamic_cast<JLine*>(shown[0]);
  ASSERT_NE(p0, nullptr);
  EXPECT_NEAR(p0->m_EndPoint.x, lines[0]->m_EndPoint.x, 1e-9);
  EXPECT_NEAR(p0->m_EndPoint.y, lines[0]->m_EndPoint.y, 1e-9);
  EXPECT_NE(dlg->m_sInfo.find("个面"), std::string::npos);
  // And the preview shows it: lit pixels where the empty preview had none, in the part
  // of the picture the navigation cube and the buttons leave free.
  const QImage after = Grab(dlg);
  ASSERT_FALSE(after.isNull());
  auto litPixels = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height() * 6 / 10; ++y)
      for (int x = 0; x < img.width() * 8 / 10; ++x) n += qGray(img.pixel(x, y)) > 64;
    return n;
  };
  EXPECT_EQ(litPixels(before), 0);
  EXPECT_GT(litPixels(after), 20);

  // Applying again without a change loads nothing more.
  quortest::WindowClick(dlg->Button(CDlgXRef::IDC_APPLY), Qt::LeftButton);
  EXPECT_EQ(Tagged(ctrl, "m").size(), 2u);
}

TEST_F(XRefDialog, MovesAndTheRememberedPreviewSwitch) {
  JXRefArray refs;
  refs.push_back(Ref("m.obj", "a"));
  refs.push_back(Ref("m.obj", "b"));
  CQuor3DCtrl* ctrl = NewView(refs);
  Open(ctrl);
  CDlgXRef* dlg = Dialog();
  ASSERT_NE(dlg, nullptr);
  CGridCtrl* g = dlg->GetGrid();
  // Up on the first and down on the last change nothing; down on the first swaps.
  g->SetSelectedRange(2, 2, 2, 2, true);
  dlg->OnMove(-1);
  EXPECT_EQ(dlg->m_arrXRef[0].m_sName, "a");
  g->SetSelectedRange(3, 2, 3, 2, true);
  dlg->OnMove(1);
  EXPECT_EQ(dlg->m_arrXRef[1].m_sName, "b");
  g->SetSelectedRange(2, 3, 2, 3, true);
  dlg->OnMove(1);
  EXPECT_EQ(dlg->m_arrXRef[0].m_sName, "b");
  EXPECT_EQ(g->GetItemText(3, 2, 0), "a");
  EXPECT_TRUE(g->IsCellSelected(3, 3));
  // Without exactly one cell selected it says so.
  g->SetSelectedRange(2, 2, 3, 2, true);
  dlg->OnMove(1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "请选择一行数据");
  // The preview switch is kept for the next dialog.
  QCheckBox* box = dlg->findChild<QCheckBox*>();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isChecked());
  quortest::WindowClick(box, Qt::LeftButton);
  EXPECT_EQ(dlg->m_bPreview, 0);
  quortest::WindowClick(dlg->Button(2), Qt::LeftButton);
  quortest::WaitFor([&] { return Dialog() == nullptr; });
  ASSERT_EQ(Dialog(), nullptr);
  Open(ctrl);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->m_bPreview, 0);
  // Cancel applied nothing.
  EXPECT_EQ(ctrl->m_pGLView->m_database.m_XRefArray[0].m_sName, "a");
}

TEST_F(XRefDialog, InsertClearAndDelete) {
  JXRefArray refs;
  refs.push_back(Ref("m.obj", "m"));
  CQuor3DCtrl* ctrl = NewView(refs);
  Open(ctrl);
  CDlgXRef* dlg = Dialog();
  ASSERT_NE(dlg, nullptr);
  Type(dlg->GetGrid(), 2, 5, "1");  // a change, so Apply loads the model
  quortest::WindowClick(dlg->Button(CDlgXRef::IDC_APPLY), Qt::LeftButton);
  ASSERT_EQ(Tagged(ctrl, "m").size(), 2u);
  // Three default references appended and selected.
  dlg->m_nCount = 3;
  dlg->GetGrid()->ResetSelectedRange();
  dlg->OnInsert();
  ASSERT_EQ(dlg->m_arrXRef.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(dlg->m_arrXRef[i].m_ptScale.x, 1);
    EXPECT_EQ(dlg->m_arrXRef[i].m_nViewMode, 1);
    EXPECT_EQ(dlg->m_arrXRef[i].m_nDisplayStyle, 17);
  }
  EXPECT_EQ(dlg->GetGrid()->GetItemText(3, 12, 0), "随层");
  EXPECT_TRUE(dlg->GetGrid()->IsCellSelected(5, 14));
  EXPECT_FALSE(dlg->GetGrid()->IsCellSelected(2, 1));
  // Delete without a selection says so.
  dlg->GetGrid()->ResetSelectedRange();
  dlg->OnDelete();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "请选择要删除的数据!");
  // Clearing asks; No keeps, Yes empties; Apply then removes the model's entities.
  ui.messageAnswers = {plat::IDNO, plat::IDYES};
  dlg->OnClear();
  EXPECT_EQ(dlg->m_arrXRef.size(), 4u);
  dlg->OnClear();
  EXPECT_TRUE(dlg->m_arrXRef.empty());
  quortest::WindowClick(dlg->Button(1), Qt::LeftButton);
  quortest::WaitFor([&] { return Dialog() == nullptr; });
  EXPECT_TRUE(Tagged(ctrl, "m").empty());
  EXPECT_TRUE(ctrl->m_pGLView->m_database.m_XRefArray.empty());
  EXPECT_EQ(Dialog(), nullptr);
}

}  // namespace
