// The table editor driven through its top-level window as a person does: keys of its
// menus, then what the grid shows and the files written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <QTest>
#include <QWindow>
#include <filesystem>

#include "QuorGLTestApp.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/CadHost.h"
#include "cadhost/ui/CadHostWindow.h"
#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "QuorWait.h"
#include "QuorMouseTest.h"
#include "Quorsheet/CQSGlobeInfo.h"
#include "Quorsheet/CSheetFiles.h"
#include "Quorsheet/ui/CTableDlg.h"
#include "Quorsheet/ui/CTableInitDlg.h"
#include "UiRecorder.h"
#include "platform/Profile.h"

namespace {

CTableParam Table3x3() {
  CTableParam t;
  t.m_nRow = 3;
  t.m_nCol = 3;
  t.m_aRowHeight.push_back(8.0);
  t.m_aColWidth.push_back(20.0);
  t.ReviseParam();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.GetItemPtr(i, j)->m_sText = std::to_string(i) + std::to_string(j);
  return t;
}

class CTableDlgWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    folder = quortest::FreshDir("sheeteditor") + "/";
    dlg = new CTableDlg;
    dlg->m_sFolder = folder;
    dlg->m_TableParam = Table3x3();
    dlg->InitDialog();
    dlg->ShowNormal();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, quortest::kStateWaitMs));
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, quortest::kStateWaitMs));
  }
  void TearDown() override {
    dlg->DestroyWindow();
    quortest::SettleRounds();
  }
  void Key(Qt::Key k) {
    quortest::ActivateForInput(dlg);
    QTest::keyClick(dlg->windowHandle(), k, Qt::ControlModifier);
    quortest::SettleRounds(2);
  }
  CGridCtrl& Grid() { return *dlg->Grid(); }
  // A cell clicked, and a block chosen with a click and a shift-click, through the window.
  QPoint At(int row, int col) {
    QRect r;
    EXPECT_TRUE(Grid().GetCellRect(row, col, &r));
    return Grid().mapTo(dlg, r.center());
  }
  void Click(int row, int col) {
    quortest::ActivateForInput(dlg);
    QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, At(row, col));
    quortest::SettleRounds();
  }
  void Select(int r1, int c1, int r2, int c2) {
    Click(r1, c1);
    quortest::ActivateForInput(dlg->window());
    QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, At(r2, c2));
    quortest::SettleRounds();
  }
  int Row0() { return Grid().GetFixedRowCount(); }
  int Col0() { return Grid().GetFixedColumnCount(); }

  std::string folder;
  CTableDlg* dlg = nullptr;
};

TEST_F(CTableDlgWindowTest, InsertARowMergeUndoSaveAsHeaderAndReopen) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  // Insert a row above the second.
  Click(Row0() + 1, Col0());
  Key(Qt::Key_I);
  CTableParam t = dlg->TableFromView();
  ASSERT_EQ(t.m_nRow, 4);
  EXPECT_EQ(t.GetAt(1).GetAt(0).m_sText, "");
  EXPECT_EQ(t.GetAt(2).GetAt(0).m_sText, "10");
  // Merge the first two cells of the first row.
  Select(Row0(), Col0(), Row0(), Col0() + 1);
  Key(Qt::Key_M);
  t = dlg->TableFromView();
  ASSERT_EQ(t.m_aHorUnion.GetSize(), 1);
  EXPECT_EQ(t.m_aHorUnion[0], sUnion(0, 0, 1));
  // Undo takes the merge back.
  Key(Qt::Key_Z);
  t = dlg->TableFromView();
  EXPECT_EQ(t.m_aHorUnion.GetSize(), 0);
  EXPECT_EQ(t.m_nRow, 4);
  // A column in and out again, a row out.
  Click(Row0() + 1, Col0() + 1);
  Key(Qt::Key_K);
  EXPECT_EQ(dlg->TableFromView().m_nCol, 4);
  quortest::ActivateForInput(dlg->window());
  QTest::keyClick(dlg->windowHandle(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  quortest::SettleRounds(2);
  EXPECT_EQ(dlg->TableFromView().m_nCol, 3);
  Click(Row0() + 1, Col0());
  quortest::ActivateForInput(dlg->window());
  QTest::keyClick(dlg->windowHandle(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
  quortest::SettleRounds(2);
  t = dlg->TableFromView();
  EXPECT_EQ(t.m_nRow, 3);
  EXPECT_EQ(t.GetAt(1).GetAt(0).m_sText, "10");
  Click(Row0() + 1, Col0());
  Key(Qt::Key_I);
  // The grid shows something.
  const QImage shot = dlg->grab().toImage();
  EXPECT_FALSE(shot.isNull());

  // Saved as a header under a plain name; a name with separators is refused and the
  // dialog stays open for another.
  Select(Row0(), Col0(), Row0() + 1, Col0() + 2);
  quortest::WhenModalShown<QDialog>([](QDialog* d) {
    auto* name = d->findChild<QLineEdit*>();
    QWindow* w = d->windowHandle();
    name->setFocus();
    name->selectAll();
    for (char c : std::string("../escape")) QTest::keyClick(w, c);
    QTest::keyClick(w, Qt::Key_Return);
    name->selectAll();
    for (char c : std::string("Head")) QTest::keyClick(w, c);
    QTest::keyClick(w, Qt::Key_Return);
  });
  Key(Qt::Key_H);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, CSheetFiles::kBadName);
  EXPECT_FALSE(std::filesystem::exists(folder + "../escape.qst"));
  EXPECT_TRUE(std::filesystem::exists(folder + "Head.qst"));

  // Reopened in another editor: the two rows of the header.
  dlg->DestroyWindow();
  quortest::SettleRounds();
  dlg = new CTableDlg;
  dlg->m_sFolder = folder;
  dlg->m_TableParam = Table3x3();
  dlg->InitDialog();
  dlg->ShowNormal();
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, quortest::kStateWaitMs));
  // Chosen in the new-table dialog that opens under the caption of the command.
  quortest::WhenModalShown<CTableInitDlg>([](CTableInitDlg* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "插入表头");
    d->m_pName->setFocus();
    quortest::ActivateForInput(d->window());
    QTest::keyClick(d->windowHandle(), Qt::Key_Down);  // the template after the blank entry
    EXPECT_EQ(d->m_pName->currentText().toStdString(), "Head");
    // The header may grow by rows: asked for just its own two.
    if (d->m_pRows->isEnabled()) {
      d->m_pRows->setFocus();
      d->m_pRows->selectAll();
      quortest::ActivateForInput(d->window());
      QTest::keyClick(d->windowHandle(), '2');
      quortest::ActivateForInput(d->window());
      QTest::keyClick(d->windowHandle(), Qt::Key_Tab);
    }
    QPushButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    quortest::ActivateForInput(d->window());
    QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, ok->mapTo(d, ok->rect().center()));
  });
  Key(Qt::Key_T);
  t = dlg->TableFromView();
  EXPECT_EQ(t.m_nRow, 2);
  EXPECT_EQ(t.m_nCol, 3);
  EXPECT_EQ(t.GetAt(0).GetAt(0).m_sText, "00");
  EXPECT_EQ(t.GetAt(1).GetAt(0).m_sText, "");
}

// Typed as a person types, through the window: QTest on the window handle and
// xdotool's key presses on the display. Returns once the edit ended and the cell's
// text changed (the display may deliver the keys late).
void TypeKeys(CTableDlg* dlg, int row, int col, const std::string& text, bool xdo) {
  const std::string before = dlg->Grid()->GetItemText(row, col);
  // The display's keys go to the window that has the keyboard.
  quortest::ActivateForInput(dlg);
  ASSERT_TRUE(quortest::ShownAndActive(dlg));
  if (xdo) {
    quortest::RunArgv({"xdotool", "type", "--delay", "20", text});
    quortest::RunArgv({"xdotool", "key", "Return"});
  } else {
    quortest::ActivateForInput(dlg->window());
    for (char ch : text) QTest::keyClick(dlg->windowHandle(), ch);
    quortest::ActivateForInput(dlg->window());
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Return);
  }
  EXPECT_TRUE(quortest::WaitFor(
      [&] { return !dlg->Grid()->GetInPlaceEditor() && dlg->Grid()->GetItemText(row, col) != before; }));
  quortest::SettleRounds(2);
}

TEST_F(CTableDlgWindowTest, TypingIntoACellReplacesItsText) {
  // The first table cell right after the editor opened, and another cell; each typed by
  // both kinds of keys. A second click on the chosen cell opens it with its text chosen:
  // typing replaces it, as after the first click.
  for (bool xdo : {false, true}) {
    SCOPED_TRACE(xdo ? "xdotool" : "QTest");
    dlg->m_TableParam = Table3x3();
    dlg->InitDialog();
    quortest::SettleRounds();
    Click(Row0(), Col0());
    TypeKeys(dlg, Row0(), Col0(), "AB", xdo);
    Click(Row0() + 2, Col0() + 1);
    TypeKeys(dlg, Row0() + 2, Col0() + 1, "CD", xdo);
    const CTableParam t = dlg->TableFromView();
    EXPECT_EQ(t.GetAt(0).GetAt(0).m_sText, "AB");
    EXPECT_EQ(t.GetAt(2).GetAt(1).m_sText, "CD");
    EXPECT_EQ(t.GetAt(1).GetAt(1).m_sText, "11") << "no other cell touched";
    Click(Row0() + 2, Col0() + 1);
    TypeKeys(dlg, Row0() + 2, Col0() + 1, "E", xdo);
    EXPECT_EQ(dlg->TableFromView().GetAt(2).GetAt(1).m_sText, "E");
  }
}

TEST_F(CTableDlgWindowTest, AClickAfterAnUndoneMergeSelectsOneCell) {
  // Across a row and down a column, at the first cells and further in.
  struct Case {
    int r1, c1, r2, c2;
  } cases[] = {{0, 0, 0, 1}, {1, 1, 2, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.r1 << "," << k.c1 << " " << k.r2 << "," << k.c2);
    dlg->m_TableParam = Table3x3();
    dlg->InitDialog();
    quortest::SettleRounds();
    Select(Row0() + k.r1, Col0() + k.c1, Row0() + k.r2, Col0() + k.c2);
    Key(Qt::Key_M);
    ASSERT_EQ(dlg->TableFromView().m_aHorUnion.GetSize() + dlg->TableFromView().m_aVerUnion.GetSize(), 1);
    Key(Qt::Key_Z);
    ASSERT_EQ(dlg->TableFromView().m_aHorUnion.GetSize() + dlg->TableFromView().m_aVerUnion.GetSize(), 0);
    // A click in either of the two cells chooses that cell alone.
    for (const auto& [r, c] : {std::pair{k.r2, k.c2}, std::pair{k.r1, k.c1}}) {
      Click(Row0() + r, Col0() + c);
      EXPECT_EQ(Grid().GetInPlaceEditor(), nullptr) << "chosen, not edited";
      const CCellRange sel = Grid().GetSelectedCellRange();
      EXPECT_EQ(sel.GetMinRow(), Row0() + r);
      EXPECT_EQ(sel.GetMaxRow(), Row0() + r);
      EXPECT_EQ(sel.GetMinCol(), Col0() + c);
      EXPECT_EQ(sel.GetMaxCol(), Col0() + c);
    }
  }
}

// Where a widget's lower-right corner lies in the editor.
QPoint LowerRight(QWidget* dlg, QWidget* w) { return w->mapTo(dlg, w->rect().bottomRight()); }

TEST_F(CTableDlgWindowTest, SmallerThan180PixelsTheControlsKeepThe180Layout) {
  QPushButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  QWidget* grid = dlg->Grid();
  const int m = CTableDlg::kMinLayout;
  auto resizeTo = [&](const QSize& sz) {
    dlg->windowHandle()->resize(sz);
    return QTest::qWaitFor([&] { return dlg->size() == sz; }, quortest::kStateWaitMs);
  };
  // Narrow, low and both: the controls lie as in the window of the sides raised to 180
  // (the dialog itself may be dragged that small).
  const QSize sizes[] = {{120, 300}, {300, 120}, {100, 90}};
  for (const QSize& sz : sizes) {
    SCOPED_TRACE(testing::Message() << sz.width() << "x" << sz.height());
    const QSize laidOut(std::max(sz.width(), m), std::max(sz.height(), m));
    ASSERT_TRUE(resizeTo(laidOut));
    quortest::SettleRounds(2);
    const QPoint okAt = LowerRight(dlg, ok), gridAt = LowerRight(dlg, grid);
    ASSERT_TRUE(resizeTo(sz));
    quortest::SettleRounds(2);
    EXPECT_EQ(LowerRight(dlg, ok), okAt);
    EXPECT_EQ(LowerRight(dlg, grid), gridAt);
  }
  // Above 180 the grid follows the window in both directions.
  ASSERT_TRUE(resizeTo(QSize(m, m)));
  quortest::SettleRounds(2);
  const QPoint grid0 = LowerRight(dlg, grid);
  ASSERT_TRUE(resizeTo(QSize(m + 240, m + 130)));
  quortest::SettleRounds(2);
  EXPECT_EQ(LowerRight(dlg, grid), grid0 + QPoint(240, 130));
}

// A caller's editor minimises itself when its OK hands the table over and the host
// draws it; it parks at the host window's lower right and comes back where it was.
TEST_F(CTableDlgWindowTest, MinimisedItParksAtTheHostWindowsLowerRightAndComesBack) {
  cadhost::Host& host = cadhost::Host::Current();
  AcApDocument* opened = nullptr;
  if (!acDocManager->curDocument()) {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    opened = acDocManager->curDocument();
  }
  const std::string sett = CQSGlobeInfo::GetSettFile();
  std::string oldTurn;
  const bool hadTurn = plat::ReadProfileString(sett, CTableDlg::kTurnSection, CTableDlg::kTurnKey, oldTurn);
  struct Restore {
    std::string sett, old;
    bool had;
    AcApDocument* opened;
    ~Restore() {
      plat::WritePrivateProfileString(CTableDlg::kTurnSection, CTableDlg::kTurnKey, had ? old.c_str() : nullptr,
                                      sett.c_str());
      cadhost::Host::Current().Input().Clear();
      // Left open, the document would take the commands later tests' editors send.
      if (opened) acDocManager->closeDocument(opened);
    }
  } restore{sett, oldTurn, hadTurn, opened};
  dlg->m_nFunctionMode = 2;
  const QRect normal(260, 150, 520, 380);
  dlg->setGeometry(normal);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->geometry() == normal; }, quortest::kStateWaitMs));
  auto park = [&](const QRect& ref) {
    QPushButton* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    quortest::ActivateForInput(dlg->window());
    QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, ok->mapTo(dlg, ok->rect().center()));
    quortest::SettleRounds(3);
    ASSERT_TRUE(dlg->isMinimized());
    const QPoint parked(ref.x() + ref.width() - 290, ref.y() + ref.height() - 56);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->frameGeometry().topLeft() == parked; }, quortest::kStateWaitMs))
        << dlg->frameGeometry().x() << "," << dlg->frameGeometry().y();
    host.Input().Clear();
    dlg->ShowNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->geometry() == normal; }, quortest::kStateWaitMs)) << "restored where it was";
    EXPECT_FALSE(dlg->isMinimized());
  };
  {
    SCOPED_TRACE("host window");
    cadhost::CadHostWindow win(host);
    win.setGeometry(40, 30, 1100, 760);
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win, quortest::kStateWaitMs));
    dlg->raise();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, quortest::kStateWaitMs));
    park(win.frameGeometry());
  }
  quortest::SettleRounds(2);
  // Without a host window: the screen's lower right, above its bottom strip.
  SCOPED_TRACE("screen");
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, quortest::kStateWaitMs));
  QRect screen = dlg->screen()->virtualGeometry();
  screen.setHeight(screen.height() - 29);
  park(screen);
}

}  // namespace
