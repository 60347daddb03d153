// The parameter dialog driven as a user drives it: typing into the grid, storing and
// choosing value sets, reopening the script, running and previewing in a run frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <string>

#include "QuorCtrl/frame/CJTabView.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CParamGridCells.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CBtnTabCtrl.h"
#include "QuorFrame/ui/CDlgScriptDefVar.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorFrame/ui/CViewDrawBase.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "platform/Profile.h"

namespace {

// Draws one line at survey coordinates whose length is parameter 0.
void TestLine() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  const double x = std::atof(STDGlobeInfo()->GetParameter(0).c_str());
  if (out)
    out->m_db.AddImgToDb(new JLine(JPoint3d(5e5, 4e6, 0), JPoint3d(5e5 + x, 4e6 + x / 2, 0), "0"));
}

// A run frame as the dialog sees it: a preview tab view of drawing views.
class FakeFrame : public QWidget, public CParamFrameHost {
 public:
  FakeFrame() {
    resize(400, 300);
    tabs = new CJTabView(this);
    tabs->OnCreate();
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tabs);
  }
  CJTabView* GetTabView() override { return tabs; }
  CViewDrawBase* GetNewViewDrawBase() override { return new CViewDraw; }
  void ShowFrame(bool show) override { setVisible(show); }
  int OnDrawimage(CRunJScriptOut&) override { return ++taken, 1; }
  int NewDlgScriptWindow(JScript&, CRunJScriptOut&) override { return 0; }
  void OnSetupDeclined(int) override {}
  int SaveScriptFile(int) override { return ++saves, 1; }
  std::string GetWndName() const override { return "frame"; }
  CJTabView* tabs;
  int taken = 0, saves = 0;
};

class DlgScriptParam : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    RunningScript()->Reset();
    FrameGlobeInfo()->m_bBuildScript = 0;
    STDGlobeInfo()->AddFunction("QC_TestLine", &TestLine, 0);
    dir = quortest::FreshDir("paramdlg");
    plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                              {{"TrustedFolders", dir}, {"m_nCurCols", "1"}, {"m_bAutoPre", "0"}});
  }
  void TearDown() override {
    delete dlg;
    quortest::Settle(5);
  }

  // x (number), s (text); actions draw lines of length x or set x to their number.
  std::string MakeScript(int actions = 1) {
    JScript s;
    JVariable x(0, "100", "x", "length");
    s.m_variables.Add(x);
    JVariable t(1, "hello", "s", "name");
    s.m_variables.Add(t);
    JAction draw;
    draw.m_sName = "draw";
    draw.m_nKind = JAction::kDrawing;
    draw.m_asCode = {"JCallFunction('TestLine', tostring(x), '')"};
    s.m_actions.Add(draw);
    for (int i = 1; i < actions; ++i) {
      JAction a;
      a.m_sName = "set" + std::to_string(i);
      a.m_nKind = JAction::kNone;
      a.m_asCode = {"JSetVar('x', " + std::to_string(i) + ")"};
      s.m_actions.Add(a);
    }
    s.SetCurrentAction(0);
    s.m_nOption = 0;  // no automatic preview
    const std::string path = dir + "/s" + std::to_string(++files) + ".qcf";
    EXPECT_EQ(s.SaveFile(path, 0), 1);
    return path;
  }

  void Open(const std::string& path, IParamRunFrame* frame = nullptr) {
    dlg = new CDlgScriptParam(nullptr);
    dlg->m_pFrame = frame;
    dlg->setAttribute(Qt::WA_DontShowOnScreen);
    dlg->setWindowFlags(Qt::Widget);
    dlg->show();
    quortest::Settle(10);
    ASSERT_EQ(dlg->SetEditScript(path, "", 0, false), 1);
    quortest::Settle(5);
  }

  QPoint Centre(int r, int c) const {
    QRect rect;
    EXPECT_TRUE(dlg->Grid()->GetCellRect(r, c, &rect)) << r << "," << c;
    return rect.center();
  }
  void Type(int r, int c, const QString& text) {
    CGridCtrl* g = dlg->Grid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Centre(r, c));
    quortest::Settle(5);
    QTest::keyClicks(g, text.left(1));
    QWidget* editor = g->GetInPlaceEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    quortest::Settle(5);
  }
  std::string Cell(int r, int c) const { return dlg->Grid()->GetItemText(r, c, 1); }

  static int InkPixels(QWidget* view) {
    const QImage img = view->grab().toImage();
    const QRgb bg = img.pixel(1, 1);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != bg;
    return n;
  }

  CDlgScriptParam* dlg = nullptr;
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string dir;
  int files = 0;
};

TEST_F(DlgScriptParam, TypedValuesAndAStoredSetComeBackWhenTheScriptIsReopened) {
  const std::string path = MakeScript();
  Open(path);
  ASSERT_EQ(dlg->Grid()->GetRowCount(), 2);
  EXPECT_EQ(Cell(0, 0), "length");
  EXPECT_EQ(Cell(0, 1), "100");
  Type(0, 1, "250");
  Type(1, 1, "world");
  dlg->m_comboValueName->setEditText("mine");
  QTest::mouseClick(dlg->m_btnSaveSet, Qt::LeftButton);
  // Storing a set leaves the file alone until OK.
  JScript onDisk;
  ASSERT_TRUE(onDisk.ReadFile(path, 0));
  EXPECT_EQ(onDisk.m_variables.GetValue("x"), "100");
  QTest::mouseClick(dlg->m_btnOK, Qt::LeftButton);
  delete dlg;
  dlg = nullptr;

  Open(path);
  EXPECT_EQ(Cell(0, 1), "250");
  EXPECT_EQ(Cell(1, 1), "world");
  EXPECT_GE(dlg->m_comboValueName->findText("mine"), 0);

  // Back to other values, then the set is picked from the combo.
  Type(0, 1, "5");
  const int item = dlg->m_comboValueName->findText("mine");
  dlg->m_comboValueName->setCurrentIndex(item);
  emit dlg->m_comboValueName->activated(item);
  quortest::Settle(5);
  EXPECT_EQ(Cell(0, 1), "250");
}

TEST_F(DlgScriptParam, DeletingANameThatIsNoSetLeavesEverythingAlone) {
  const std::string path = MakeScript();
  Open(path);
  const std::string before = quortest::ReadFile(path);
  dlg->m_comboValueName->setEditText("nothing");
  QTest::mouseClick(dlg->m_btnDelSet, Qt::LeftButton);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "该类型不存在！");
  EXPECT_EQ(dlg->m_bSetsChanged, 0);
  EXPECT_EQ(quortest::ReadFile(path), before);
}

TEST_F(DlgScriptParam, PreviewDrawsIntoTheFrameAndARebindDropsTheOldViews) {
  FakeFrame frame;
  frame.setAttribute(Qt::WA_DontShowOnScreen);
  frame.show();
  const std::string path = MakeScript();
  Open(path, &frame);
  ASSERT_NE(frame.tabs->GetView(0), nullptr);
  EXPECT_EQ(InkPixels(frame.tabs->GetView(0)), 0);

  QTest::mouseClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::Settle(10);
  ASSERT_FALSE(dlg->m_pViewDraw.isNull());
  QWidget* first = frame.tabs->GetView(0);
  EXPECT_EQ(dlg->m_pViewDraw.data(), first);
  EXPECT_GT(InkPixels(first), 0);
  EXPECT_EQ(frame.taken, 0);  // a preview is not the frame's result

  // Binding again rebuilds the views: the dialog lets go of the old one at once.
  ASSERT_EQ(dlg->SetEditScript(path, "", 1, false), 1);
  EXPECT_TRUE(dlg->m_pViewDraw.isNull());
  quortest::Settle(10);
  QTest::mouseClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::Settle(10);
  ASSERT_FALSE(dlg->m_pViewDraw.isNull());
  EXPECT_EQ(dlg->m_pViewDraw.data(), frame.tabs->GetView(0));
  EXPECT_GT(InkPixels(frame.tabs->GetView(0)), 0);
}

TEST_F(DlgScriptParam, ActionRowsAndTheirKeys) {
  const std::string path = MakeScript(5);
  Open(path);
  EXPECT_EQ(dlg->m_nBtnCount, 5);
  EXPECT_EQ(dlg->TabRow(0)->count(), 3);
  EXPECT_EQ(dlg->TabRow(1)->count(), 2);
  EXPECT_EQ(dlg->TabRow(0)->tabText(0).toStdString(), "draw(&Q)");
  EXPECT_TRUE(dlg->TabRow(1)->isVisibleTo(dlg));
  EXPECT_FALSE(dlg->TabRow(2)->isVisibleTo(dlg));

  // Ctrl+A is the fourth button ("set3"); Ctrl+D would be a sixth, which does not exist.
  QTest::keyClick(dlg->Grid(), Qt::Key_D, Qt::ControlModifier);
  quortest::Settle(5);
  EXPECT_EQ(Cell(0, 1), "100");
  QTest::keyClick(dlg->Grid(), Qt::Key_A, Qt::ControlModifier);
  quortest::Settle(5);
  EXPECT_EQ(Cell(0, 1), "3");
  // A click on the second row's second tab runs the fifth button.
  QTest::mouseClick(dlg->TabRow(1), Qt::LeftButton, {}, dlg->TabRow(1)->tabRect(1).center());
  quortest::Settle(5);
  EXPECT_EQ(Cell(0, 1), "4");
  // Esc never closes the dialog.
  QTest::keyClick(dlg->Grid(), Qt::Key_Escape);
  quortest::Settle(5);
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(DlgScriptParam, AStandAloneDialogExistsOncePerName) {
  int made = -1;
  EXPECT_EQ(CDlgScriptParam::OpenDlgDoNoModal(nullptr, 0, "t-param", &made), nullptr);
  EXPECT_EQ(made, 1);
  CDlgScriptParam* first = CDlgScriptParam::OpenDlgDoNoModal(nullptr, 1, "t-param", &made);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(first->m_bPopup, 1);
  quortest::Settle(5);
  // A pop-up shows OK and Cancel and none of the run controls.
  EXPECT_TRUE(first->m_btnCancel->isVisibleTo(first));
  EXPECT_FALSE(first->m_btnPreview->isVisibleTo(first));
  EXPECT_EQ(CDlgScriptParam::OpenDlgDoNoModal(nullptr, 1, "t-param", &made), first);
  EXPECT_EQ(made, 0);
  first->DestroyWindow();
  quortest::Settle(5);
  EXPECT_EQ(STDGlobeInfo()->WndLookUp("t-param", std::string()), nullptr);
}

TEST_F(DlgScriptParam, EmbeddedOkSavesAndCancelGoesBackToIt) {
  const std::string path = MakeScript();
  Open(path);
  Type(0, 1, "300");
  QTest::mouseClick(dlg->m_btnOK, Qt::LeftButton);
  JScript onDisk;
  ASSERT_TRUE(onDisk.ReadFile(path, 0));
  EXPECT_EQ(onDisk.m_variables.GetValue("x"), "300");
  EXPECT_TRUE(dlg->isVisible());  // the embedded dialog stays
  Type(0, 1, "7");
  dlg->OnCancel();
  EXPECT_EQ(Cell(0, 1), "300");
  // The column count and the auto-preview choice are kept for the next dialog.
  dlg->OnScriptparamCol(3);
  EXPECT_EQ(dlg->Grid()->GetColumnCount(), 6);
  delete dlg;
  dlg = nullptr;
  std::string cols;
  ASSERT_TRUE(plat::ReadProfileString(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                                      "m_nCurCols", cols));
  EXPECT_EQ(cols, "3");
}

TEST_F(DlgScriptParam, TheNestedEditorOfAGroupEditsItsMembers) {
  ASSERT_TRUE(STDGlobeInfo()->HasFunction(CParamGridCells::kGroupEditorFunction));
  JVariableArray members;
  JVariable m(0, "5", "m", "member");
  members.Add(m);
  CParamGridCells::GroupEditRequest req;
  req.vars = &members;
  req.valueName = "";
  // The person types 8 into the member's cell and presses OK.
  QTimer::singleShot(0, [] {
    auto* nested = dynamic_cast<CDlgScriptParam*>(QApplication::activeModalWidget());
    if (!nested) return;
    nested->Grid()->SetItemText(0, 1, "8");
    QTest::mouseClick(nested->m_btnOK, Qt::LeftButton);
  });
  STDGlobeInfo()->RunFunction(CParamGridCells::kGroupEditorFunction, {}, &req);
  EXPECT_EQ(req.ok, 1);
  EXPECT_EQ(members.GetValue("m"), "8");
}

TEST_F(DlgScriptParam, TheValueTableEditorsChangesWaitForOk) {
  const std::string path = MakeScript();
  Open(path);
  const std::string before = quortest::ReadFile(path);
  bool sawEditor = false;
  QTimer::singleShot(0, [&sawEditor] {
    auto* editor = dynamic_cast<CDlgScriptDefVar*>(QApplication::activeModalWidget());
    sawEditor = editor != nullptr;
    if (editor) editor->accept();
  });
  QTest::mouseClick(dlg->m_btnValueTable, Qt::LeftButton);
  EXPECT_TRUE(sawEditor);
  EXPECT_EQ(dlg->m_bSetsChanged, 1);
  EXPECT_EQ(quortest::ReadFile(path), before);
  QTest::mouseClick(dlg->m_btnOK, Qt::LeftButton);
  EXPECT_NE(quortest::ReadFile(path), before);
  EXPECT_EQ(dlg->m_bSetsChanged, 0);
}

TEST_F(DlgScriptParam, AnEditPreviewsAutomaticallyWithoutSaving) {
  FakeFrame frame;
  frame.setAttribute(Qt::WA_DontShowOnScreen);
  frame.show();
  const std::string path = MakeScript();
  Open(path, &frame);
  QTest::mouseClick(dlg->m_checkAutoPre, Qt::LeftButton);
  ASSERT_EQ(dlg->m_bAutoPre, 1);
  QTest::mouseClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::Settle(10);
  QWidget* view = frame.tabs->GetView(0);
  const QImage shortLine = view->grab().toImage();
  EXPECT_EQ(frame.saves, 1);  // the Preview button is a run the person asked for

  Type(0, 1, "900");
  quortest::Settle(10);
  EXPECT_NE(view->grab().toImage(), shortLine);
  JDatabase db;
  static_cast<CViewDrawBase*>(view)->GetImages(db);
  ASSERT_EQ(db.m_ImageArray.GetSize(), 1);
  const auto* line = dynamic_cast<JLine*>(db.m_ImageArray.GetAt(0));
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->m_EndPoint.x - line->m_StartPoint.x, 900.0);
  // The automatic preview saved nothing.
  EXPECT_EQ(frame.saves, 1);
}

}  // namespace
