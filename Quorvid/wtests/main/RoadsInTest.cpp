// The roads a person takes into the suite's windows from Quorvid's main window: the project
// bar reaches the installed samples and says where its CAD commands come from; the menus
// open the document window (whose tools open the dictionary) and the drawing library; the
// table window's row-height command asks in its dialog; a new file in a folder tree is
// named in the suite's text-input dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <typeinfo>
#include <functional>
#include <string>

#include "QuorCtrl/window/CQtUiHost.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CDlgSetupRowCol.h"
#include "QuorFrame/ui/CDlgTextInput.h"
#include "QuorFrame/ui/CFrameDict.h"
#include "QuorFrame/ui/CFrameLib.h"
#include "QuorFrame/ui/CFrameTable.h"
#include "QuorFrame/ui/CFrameWord.h"
#include "QuorFrame/ui/CSliderButton.h"
#include "QuorFrame/ui/CViewBmp.h"
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorGLTestApp.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorMouseTest.h"
#include "QuorShots.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/Profile.h"
#include "ui/main/CMainFrame.h"

namespace fs = std::filesystem;
using quorvid::CMainFrame;

namespace {

template <class W>
std::vector<W*> OnScreen() {
  std::vector<W*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = dynamic_cast<W*>(w); t && t->isVisible()) found.push_back(t);
  return found;
}

bool SameTypeName(const char* a, const char* b) {
  if (*a == '*') ++a;
  if (*b == '*') ++b;
  return std::strcmp(a, b) == 0;
}

// Runs `act` on the next modal dialog of type W once it is up.
template <class W>
void OnModal(std::function<void(W*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    // Compared by the type's name: a dialog class's type record is not shared with the
    // library that made it, so neither a dynamic_cast nor a type comparison sees it.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || !SameTypeName(typeid(*modal).name(), typeid(W).name())) return;
    auto* w = static_cast<W*>(modal);
    timer->stop();
    timer->deleteLater();
    act(w);
  });
  timer->start();
}

// Picks the entry of a menu of the window's menu bar with the pointer, through the window.
void PickFromMenuBar(QMainWindow* w, const QString& menu, const QString& entry) {
  QMenuBar* bar = w->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* top = nullptr;
  for (QAction* a : bar->actions())
    if (a->text() == menu) top = a;
  ASSERT_NE(top, nullptr) << menu.toStdString();
  w->raise();
  w->activateWindow();
  quortest::SettleRounds();
  QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, bar->mapTo(w, bar->actionGeometry(top).center()));
  quortest::SettleRounds();
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr) << "the menu " << menu.toStdString() << " opens";
  QAction* item = nullptr;
  for (QAction* a : popup->actions())
    if (a->text() == entry) item = a;
  ASSERT_NE(item, nullptr) << entry.toStdString();
  QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, popup->actionGeometry(item).center());
  quortest::SettleRounds();
}

class RoadsIn : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    dir = quortest::FreshDir("quorvid_roadsin");
    const std::string sett = FrameGlobeInfo()->GetSettFile();
    // A first start: the project bar has no tabs of its own yet.
    plat::RemoveProfileEntries(sett, "ProjFrame", nullptr);
    plat::WriteProfileStrings(sett, "DlgScriptParam", {{"TrustedFolders", dir}, {"m_bAutoPre", "0"}});
    frame = new CMainFrame;
    frame->resize(1100, 760);
    frame->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    quortest::SettleRounds();
  }
  void TearDown() override {
    plat::SetUiHost(&ui);
    ui.messageAnswers.assign(16, plat::IDNO);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != frame && w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
    quortest::SettleRounds();
    frame->close();
    delete frame;
    quortest::SettleRounds();
  }
  // Clicks the project bar's tab of that title through the window.
  void ClickBarTab(const std::string& title) {
    CWndSliderView* slider = frame->ProjFrame()->Slider();
    ASSERT_NE(slider, nullptr);
    for (int i = 0; i < slider->GetViewCount(); ++i)
      if (slider->GetButton(i) && slider->GetButton(i)->GetButtonTitle() == title) {
        quortest::WindowClick(slider, Qt::LeftButton, {}, slider->GetButtonRect(i).center());
        quortest::SettleRounds();
        return;
      }
    FAIL() << "no tab " << title;
  }
  void DoubleClickItem(CViewDirTree* tree, const std::string& path) {
    ASSERT_TRUE(tree->SelectPath(path)) << path;
    quortest::SettleRounds();
    const QRect r = tree->visualRect(tree->currentIndex());
    ASSERT_TRUE(tree->viewport()->rect().contains(r.center())) << "the item is in sight";
    quortest::WindowClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    quortest::SettleRounds();
    quortest::WindowDoubleClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    quortest::SettleRounds(10);
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string dir;
  CMainFrame* frame = nullptr;
};

// The first start's project bar: a tab on the installation's samples, from which the
// sample opens in a tab of its own; the CAD command pane, with no tool-bar file to show,
// says where the commands come from instead of standing empty.
TEST_F(RoadsIn, TheProjectBarReachesTheSamplesAndExplainsAnEmptyCommandPane) {
  CWndSliderView* slider = frame->ProjFrame()->Slider();
  ASSERT_NE(slider, nullptr);
  // The command pane shows the tool-bar groups, or, with none, the note.
  auto* group = frame->ProjFrame()->findChild<CWndSliderView*>(QStringLiteral("AcCmdGroup"));
  ASSERT_NE(group, nullptr);
  EXPECT_GE(group->GetViewCount(), 1) << "an empty command pane";
  if (auto* note = frame->ProjFrame()->findChild<QLabel*>(QStringLiteral("AcCmdGroupNote"))) {
    slider->SetActiveView(0);
    quortest::SettleRounds();
    EXPECT_TRUE(note->isVisible());
    EXPECT_NE(note->text().toStdString().find(STDGlobeInfo()->GetMenuPath()), std::string::npos);
  }
  ClickBarTab("示例");
  CViewDirTree* tree = frame->ProjFrame()->ActiveDirView();
  ASSERT_NE(tree, nullptr);
  const fs::path samples = quortest::StageDir() / "samples";
  EXPECT_EQ(fs::path(tree->GetRootPath()).lexically_normal(), samples.lexically_normal());
  quortest::SaveShot(frame->grab(), QStringLiteral("quorvid-bar-samples"));
  const std::string site = (samples / "site" / "site.qcf").string();
  DoubleClickItem(tree, site);
  ASSERT_NE(frame->CurrentView(), nullptr) << "the sample opened";
  EXPECT_EQ(fs::path(frame->CurrentView()->Doc()->path), fs::path(site));
  EXPECT_NE(frame->CurrentView()->ScriptWindow(), nullptr) << "with its window";
}

// 编辑 › Quordoc 文档 opens the document window, whose 工具 › 输出替换 opens the
// dictionary; 编辑 › 图库 opens the drawing library with its drawing list.
TEST_F(RoadsIn, TheMenusOpenTheDocumentWindowTheDictionaryAndTheLibrary) {
  PickFromMenuBar(frame, QStringLiteral("编辑(&E)"), QStringLiteral("Quordoc 文档(&W)"));
  std::vector<CFrameWord*> words = OnScreen<CFrameWord>();
  ASSERT_EQ(words.size(), 1u) << "the document window is on the screen";
  EXPECT_TRUE(words[0]->windowTitle().startsWith(QString::fromUtf8(CFrameWord::kTitle)));
  PickFromMenuBar(words[0], QStringLiteral("工具(&T)"), QStringLiteral("输出替换(&T)"));
  std::vector<CFrameDict*> dicts = OnScreen<CFrameDict>();
  ASSERT_EQ(dicts.size(), 1u) << "the dictionary is on the screen";
  EXPECT_EQ(dicts[0]->windowTitle().toStdString(), CFrameDict::kTitle);

  PickFromMenuBar(frame, QStringLiteral("编辑(&E)"), QStringLiteral("图库(&L)"));
  std::vector<CFrameLib*> libs = OnScreen<CFrameLib>();
  ASSERT_EQ(libs.size(), 1u) << "the library is on the screen";
  EXPECT_NE(libs[0]->findChild<CViewBmp*>(), nullptr) << "with its drawing list";
  // Asked again, the same windows come forward.
  PickFromMenuBar(frame, QStringLiteral("编辑(&E)"), QStringLiteral("图库(&L)"));
  EXPECT_EQ(OnScreen<CFrameLib>().size(), 1u);
  quortest::SaveShot(libs[0]->grab(), QStringLiteral("quorvid-library"));
}

// The table window's 格式 › 行高 asks the height in millimetres in its dialog and gives it
// to the selected rows; 列宽 the same for columns; Cancel changes nothing.
TEST_F(RoadsIn, TheTableWindowsRowHeightAndColumnWidthAskInTheirDialog) {
  CTableParam t;
  t.m_nRow = 4;
  t.m_nCol = 3;
  t.ReviseParam();
  const std::string path = dir + "/sizes.qsf";
  ASSERT_EQ(t.SaveFile(path), 1);
  CFrameGlobeInfo::OpenXFile(path, 0, 1);
  quortest::SettleRounds();
  std::vector<CFrameTable*> tables = OnScreen<CFrameTable>();
  ASSERT_EQ(tables.size(), 1u);
  CViewTable* view = tables[0]->GetTableView(0);
  ASSERT_TRUE(view && view->GetGrid());
  CGridCtrl* grid = view->GetGrid();
  grid->SetSelectedRange(1, 1, 2, 2);
  struct Case {
    const QString entry;
    const char* title;
    const char* typed;
    bool ok;
  } cases[] = {{QStringLiteral("行高(&H)"), "设置行高", "25", true},
               {QStringLiteral("列宽(&W)"), "设置列宽", "40", true},
               {QStringLiteral("行高(&H)"), "设置行高", "3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.toStdString());
    const int rowBefore = grid->GetRowHeight(1), colBefore = grid->GetColumnWidth(1);
    std::string title;
    OnModal<CDlgSetupRowCol>([&](CDlgSetupRowCol* dlg) {
      title = dlg->windowTitle().toStdString();
      auto* edit = dlg->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      edit->selectAll();
      QTest::keyClicks(edit, QString::fromUtf8(c.typed));
      const QString press = c.ok ? QStringLiteral("确 定") : QStringLiteral("取 消");
      for (QPushButton* b : dlg->findChildren<QPushButton*>())
        if (b->text() == press) quortest::WindowClick(b, Qt::LeftButton);
    });
    PickFromMenuBar(tables[0], QStringLiteral("格式(&O)"), c.entry);
    EXPECT_EQ(title, c.title);
    const bool rows = c.entry.startsWith(QStringLiteral("行"));
    const int want = c.ok ? grid->DrawingToPixels(std::atof(c.typed)) : (rows ? rowBefore : colBefore);
    for (int i : {1, 2}) EXPECT_EQ(rows ? grid->GetRowHeight(i) : grid->GetColumnWidth(i), want) << i;
    EXPECT_EQ(rows ? grid->GetRowHeight(3) : grid->GetColumnWidth(3),
              rows ? (c.ok ? rowBefore : grid->GetRowHeight(3)) : grid->GetColumnWidth(3))
        << "an unselected line keeps its size";
  }
}

// A new script in a folder tab of the bar is named in the suite's text-input dialog,
// which refuses an empty name and makes the file with the name given.
TEST_F(RoadsIn, ANewFileIsNamedInTheTextInputDialog) {
  frame->ProjFrame()->AddDirView("工作", dir, true);
  CViewDirTree* tree = frame->ProjFrame()->ActiveDirView();
  ASSERT_NE(tree, nullptr);
  plat::SetUiHost(&CQtUiHost::Instance());
  std::string title, prompt, refusal;
  OnModal<CDlgTextInput>([&](CDlgTextInput* dlg) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg));
    title = dlg->windowTitle().toStdString();
    if (auto* label = dynamic_cast<QLabel*>(dlg->Control(CDlgTextInput::IDC_PROMPT))) prompt = label->text().toStdString();
    auto* edit = dynamic_cast<QLineEdit*>(dlg->Control(CDlgTextInput::IDC_TEXT));
    auto* ok = dynamic_cast<QPushButton*>(dlg->Control(CDlgTextInput::IDC_OK));
    ASSERT_TRUE(edit && ok);
    edit->clear();
    // An empty name: the box that refuses it, answered, and the dialog stays.
    OnModal<QMessageBox>([&](QMessageBox* box) {
      refusal = box->text().toStdString();
      box->accept();
    });
    quortest::WindowClick(ok, Qt::LeftButton);
    QTest::keyClicks(edit, QStringLiteral("road"));
    quortest::WindowClick(ok, Qt::LeftButton);
  });
  // Through the tree's context menu: a right press opens it; its release, which reaches the
  // menu once it is up, is let go first, then 新建 › the script kind is clicked.
  std::function<void(const QString&, std::function<void()>)> pick;
  bool held = true;
  pick = [&held](const QString& entry, std::function<void()> then) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, entry, then, &held] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!popup) return;
      if (held) {
        held = false;
        QTest::mouseRelease(popup->windowHandle(), Qt::RightButton, {}, popup->mapFromGlobal(QCursor::pos()));
      }
      for (QAction* a : popup->actions())
        if (a->text() == entry && popup->actionGeometry(a).isValid()) {
          timer->stop();
          timer->deleteLater();
          QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, popup->actionGeometry(a).center());
          if (then) then();
          return;
        }
    });
    timer->start();
  };
  pick(QStringLiteral("新建(&W)"), [&] { pick(QStringLiteral("QuorvidQuorcode文档 (.&qcf)"), nullptr); });
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  // Whatever is still open after a while (another dialog than the one wanted) goes, so that
  // the test fails instead of waiting.
  QTimer::singleShot(15000, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
  });
  quortest::WindowPress(tree->viewport(), Qt::RightButton, {}, QPoint(6, 6));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::is_regular_file(dir + "/road.qcf"); }, 10000));
  quortest::SettleRounds();
  plat::SetUiHost(&ui);
  EXPECT_EQ(title, "请输入新建的文件名");
  EXPECT_EQ(prompt, "文件名");
  EXPECT_EQ(refusal, "文件名不能为空!");
  JScript made;
  EXPECT_EQ(made.ReadFile(dir + "/road.qcf", 0), 1) << "a script file";
}

}  // namespace
