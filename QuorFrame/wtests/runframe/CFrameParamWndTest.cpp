// The run frame driven as a person drives it: a script opened from the folder tree fills
// the parameter dialog, its preview reaches the drawing view, a real run goes to the
// CAD host, and the picture commands write the script's picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "QuorCtrl/frame/CJTabView.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CHostCommand.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CFrameParamWnd.h"
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorFrame/ui/CViewParams.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorGLTestApp.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "UiRecorder.h"
#include "platform/Profile.h"
#include "../../tests/TestLineFunction.h"
#include "QuorMouseTest.h"

namespace fs = std::filesystem;

namespace {

using frametest::TestLine;

std::vector<std::string> g_hostLines;
std::vector<std::string> g_editorOpened;

class RunFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    RunningScript()->Reset();
    dir = quortest::FreshDir("runframe_w");
    sett = FrameGlobeInfo()->GetSettFile();
    plat::RemoveProfileEntries(sett, CFrameParam::kSection, nullptr);
    plat::WriteProfileStrings(sett, "DlgScriptParam",
                              {{"TrustedFolders", dir}, {"m_nCurCols", "1"}, {"m_bAutoPre", "0"}});
    plat::WriteProfileStrings(sett, CFrameParam::kSection,
                              {{"LEFTVIEW_COUNT", "1"},
                               {"LEFTVIEW_CurView", "0"},
                               {"LEFTVIEWSTATE_0_sStartPath", dir},
                               {"LEFTVIEWSTATE_0_sTitle", "脚本"}});
    g_hostLines.clear();
    g_editorOpened.clear();
    CSTDGlobeInfo* g = STDGlobeInfo();
    g->AddFunction("QC_TestLine", &TestLine, 0);
    g->AddFunction(CHostCommand::kRunnerName, [] {
      g_hostLines.push_back(STDGlobeInfo()->GetParameter(0));
      STDGlobeInfo()->SetResult("1");
    }, 0);
    g->AddFunction("QC_OpenFrameScript",
                   [] { g_editorOpened.push_back(STDGlobeInfo()->GetParameter(0)); }, 0);
  }
  void TearDown() override {
    for (QPointer<CFrameParamWnd>& f : frames)
      if (f) f->close();
    quortest::SettleRounds();
    CSTDGlobeInfo* g = STDGlobeInfo();
    g->DelFunction(CHostCommand::kRunnerName, 0);
    g->DelFunction("QC_OpenFrameScript", 0);
  }

  // x (number): the drawing action draws a line of length x.
  std::string MakeScript(const std::string& name) {
    JScript s;
    JVariable x(0, "100", "x", "length");
    s.m_variables.Add(x);
    JAction draw;
    draw.m_sName = "draw";
    draw.m_nKind = JAction::kDrawing;
    draw.m_asCode = {"JCallFunction('TestLine', tostring(x), '')"};
    s.m_actions.Add(draw);
    s.SetCurrentAction(0);
    s.m_nOption = 0;
    const std::string path = dir + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    EXPECT_EQ(s.SaveFile(path, 0), 1);
    return path;
  }

  CFrameParamWnd* Open(const std::string& file = std::string()) {
    CFrameParamWnd* f = nullptr;
    CFrameParamWnd::CreateFrame(f, nullptr, file);
    if (f) {
      frames.emplace_back(f);
      // Shown and active, as the window a person works in.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(f, quortest::kStateWaitMs));
      f->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(f, quortest::kStateWaitMs));
    }
    quortest::SettleRounds();
    return f;
  }

  void DoubleClickInTree(CFrameParamWnd* f, const std::string& path) {
    CViewDirTree* tree = f->GetViewLeft();
    ASSERT_NE(tree, nullptr);
    const QModelIndex item = tree->IndexOfPath(path);
    ASSERT_TRUE(item.isValid()) << path;
    tree->scrollTo(item);
    const QPoint at = tree->visualRect(item).center();
    quortest::WindowClick(tree->viewport(), Qt::LeftButton, {}, at);
    quortest::WindowDoubleClick(tree->viewport(), Qt::LeftButton, {}, at);
    quortest::SettleRounds();
    // What the frame answers from its timers has been answered.
    ASSERT_TRUE(quortest::WaitFor([&] { return quortest::TimersFired(f); }));
  }

  static bool GridShows(CGridCtrl* grid, const std::string& text) {
    for (int r = 0; r < grid->GetRowCount(); ++r)
      for (int c = 0; c < grid->GetColumnCount(); ++c)
        if (grid->GetItemText(r, c, 1) == text) return true;
    return false;
  }

  // Types text into the value cell (row, 1) and ends the edit with Enter.
  static void TypeValue(CGridCtrl* grid, int row, const std::string& text) {
    QRect cell;
    ASSERT_TRUE(grid->GetCellRect(row, 1, &cell));
    quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(grid->hasFocus());
    quortest::WindowType(grid, QString::fromStdString(text.substr(0, 1)));
    QWidget* edit = nullptr;
    for (QObject* child : grid->viewport()->children())
      if (auto* e = qobject_cast<QWidget*>(child);
          e && e->property(kCellEditorProperty).toBool() && !e->isHidden())
        edit = e;
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->hasFocus());
    quortest::WindowType(grid, QString::fromStdString(text.substr(1)));
    quortest::WindowKey(grid, Qt::Key_Return);
    // The edit has ended and what the dialog answers from its timers has been answered.
    ASSERT_TRUE(quortest::WaitFor(
        [&] { return !grid->GetInPlaceEditor() && quortest::TimersFired(grid->parentWidget()); }));
    quortest::SettleRounds();
  }

  // Width of what the drawing view shows, -1 when it shows nothing.
  static double DrawnWidth(CFrameParamWnd* f) {
    auto* view = dynamic_cast<CViewImage*>(f->GetTabView()->GetActiveView());
    if (!view) return -1;
    JDatabase db;
    view->GetImages(db);
    return db.m_ImageArray.GetSize() ? view->GetImagesRect().Width() : -1;
  }

  int DrawnEntities(CFrameParamWnd* f) {
    auto* view = dynamic_cast<CViewImage*>(f->GetTabView()->GetActiveView());
    if (!view) return -1;
    JDatabase db;
    view->GetImages(db);
    return db.m_ImageArray.GetSize();
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string dir, sett;
  std::vector<QPointer<CFrameParamWnd>> frames;
};

TEST_F(RunFrame, AScriptOpenedFromTheTreeFillsItsDialogPreviewsAndRunsInTheHost) {
  const std::string path = MakeScript("roads/Road.qcf");
  CFrameParamWnd* f = Open();
  ASSERT_NE(f, nullptr);
  CDlgScriptParam* dlg = f->GetDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->Grid()->GetItemText(0, 0, 1), "请选择一个Quorcode文件！");

  DoubleClickInTree(f, path);
  EXPECT_EQ(dlg->m_sFile, path);
  EXPECT_TRUE(GridShows(dlg->Grid(), "length"));
  EXPECT_TRUE(GridShows(dlg->Grid(), "100"));
  EXPECT_EQ(f->windowTitle().toStdString(),
            "预览窗口 - [" + path + "]");

  // The dialog's preview button draws into the frame's drawing view, not the host.
  quortest::WindowClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::SettleRounds();
  EXPECT_GT(DrawnEntities(f), 0);
  EXPECT_TRUE(g_hostLines.empty());

  f->RunScript();
  quortest::SettleRounds();
  EXPECT_EQ(g_hostLines, std::vector<std::string>{"QC_RUN \"" + path + "\" \" \" "});

  const QImage shot = f->grab().toImage();
  if (const char* out = std::getenv("QUOR_SHOT_DIR"))
    shot.save(QString::fromStdString(std::string(out) + "/srunframe_frame.png"));
  EXPECT_GT(shot.width(), 600);
}

// The parameter view in the frame: a double-clicked script shows its parameters there,
// a changed value is kept across a second double click on the same script, reaches the
// preview and the real run, and is in the file afterwards.
TEST_F(RunFrame, TheParameterViewShowsADoubleClickedScriptAndRunsItWithTheChangedValue) {
  const std::string road = MakeScript("Road.qcf");
  const std::string wall = MakeScript("Wall.qcf");
  CFrameParamWnd* f = Open();
  ASSERT_NE(f, nullptr);
  CViewParams* view = f->m_pViewParams;
  ASSERT_NE(view, nullptr);
  CDlgScriptParam* dlg = f->GetDialog();
  ASSERT_EQ(view->GetDialog(), dlg);
  EXPECT_EQ(dlg->parentWidget(), static_cast<QWidget*>(view));
  EXPECT_EQ(dlg->geometry(), view->rect());
  EXPECT_TRUE(view->isVisible());

  // A single click only moves the cursor; a double click loads.
  CViewDirTree* tree = f->GetViewLeft();
  ASSERT_NE(tree, nullptr);
  const QModelIndex wallItem = tree->IndexOfPath(wall);
  ASSERT_TRUE(wallItem.isValid());
  quortest::WindowClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(wallItem).center());
  quortest::SettleRounds();
  EXPECT_TRUE(dlg->m_sFile.empty());
  DoubleClickInTree(f, road);
  EXPECT_EQ(dlg->m_sFile, road);
  EXPECT_EQ(dlg->m_sCurFilePath, road);
  EXPECT_TRUE(GridShows(dlg->Grid(), "length"));
  EXPECT_EQ(dlg->Grid()->GetItemText(0, 1, 1), "100");

  TypeValue(dlg->Grid(), 0, "250");
  EXPECT_EQ(dlg->Grid()->GetItemText(0, 1, 1), "250");
  // Double-clicking the script shown does not read it again over the typed value.
  DoubleClickInTree(f, road);
  EXPECT_EQ(dlg->Grid()->GetItemText(0, 1, 1), "250");

  quortest::WindowClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::SettleRounds();
  EXPECT_NEAR(DrawnWidth(f), 250.0, 250.0 * 1e-9);
  f->RunScript();
  quortest::SettleRounds();
  EXPECT_EQ(g_hostLines, std::vector<std::string>{"QC_RUN \"" + road + "\" \" \" "});
  JScript back;
  ASSERT_EQ(back.ReadFile(road, 0), 1);
  EXPECT_EQ(back.m_variables.GetValue("x"), "250") << "a run saves the script it runs";

  // The other script replaces it in the view, with its own value.
  DoubleClickInTree(f, wall);
  EXPECT_EQ(dlg->m_sFile, wall);
  EXPECT_EQ(dlg->Grid()->GetItemText(0, 1, 1), "100");
  EXPECT_EQ(f->windowTitle().toStdString(),
            "预览窗口 - [" + wall + "]");

  // Opened by the Open command in between, the other script is what a double click on
  // the first one replaces.
  ui.fileDialogAnswers = {{true, {road}}};
  f->Command(CFrameParamWnd::kOpen)->trigger();
  ASSERT_EQ(dlg->m_sFile, road);
  DoubleClickInTree(f, wall);
  EXPECT_EQ(dlg->m_sFile, wall);
  EXPECT_EQ(dlg->Grid()->GetItemText(0, 1, 1), "100");
}

// A folder of 1,000 scripts in the folder tree: all listed, and the last one, scrolled
// to and double-clicked, fills the parameter view.
TEST_F(RunFrame, AFolderOfAThousandScriptsIsListedAndItsLastScriptLoads) {
  const std::string first = MakeScript("many/s0000.qcf");
  for (int i = 1; i < 1000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/many/s%04d.qcf", i);
    fs::copy_file(first, dir + name);
  }
  CFrameParamWnd* f = Open();
  ASSERT_NE(f, nullptr);
  CViewDirTree* tree = f->GetViewLeft();
  ASSERT_NE(tree, nullptr);
  const QModelIndex many = tree->IndexOfPath(dir + "/many");
  ASSERT_TRUE(many.isValid());
  tree->expand(many);
  quortest::SettleRounds();
  EXPECT_EQ(tree->model()->rowCount(many), 1000);

  const std::string last = dir + "/many/s0999.qcf";
  DoubleClickInTree(f, last);
  const QModelIndex item = tree->IndexOfPath(last);
  EXPECT_TRUE(tree->viewport()->rect().contains(tree->visualRect(item).center()));
  EXPECT_EQ(f->GetDialog()->m_sFile, last);
  EXPECT_TRUE(GridShows(f->GetDialog()->Grid(), "length"));
}

// Bad input: a damaged script and a file of another kind are reported, the script in the
// dialog stays as it was and the frame goes on working.
TEST_F(RunFrame, ADamagedScriptIsReportedAndTheDialogKeepsItsScript) {
  const std::string good = MakeScript("Good.qcf");
  const std::string bad = dir + "/Bad.qcf";
  quortest::WriteFile(bad, "PK\x03\x04 truncated");
  CFrameParamWnd* f = Open(good);
  ASSERT_NE(f, nullptr);
  CDlgScriptParam* dlg = f->GetDialog();
  f->LoadFile(bad);
  EXPECT_FALSE(ui.messages.empty());
  EXPECT_EQ(dlg->m_sFile, good);
  EXPECT_TRUE(GridShows(dlg->Grid(), "length"));

  const std::string text = dir + "/notes.txt";
  quortest::WriteFile(text, "x");
  ui.messages.clear();
  f->LoadFile(text);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "该文件不存在窗口！请确定为Quorcode(*.qcf)文件！");
  f->LoadFile(dir + "/missing.qcf");
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(dlg->m_sFile, good);

  quortest::WindowClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::SettleRounds();
  EXPECT_GT(DrawnEntities(f), 0);
}

// Bad input met while browsing: a damaged or empty picture file, a damaged script, a
// folder that cannot be read and a link back to a folder above. Each is reported where
// it is met, nothing the script had is lost, and the frame goes on working.
TEST_F(RunFrame, DamagedFilesUnreadableFoldersAndLinkLoopsLeaveTheFrameWorking) {
  const std::string good = MakeScript("Good.qcf");
  quortest::WriteFile(dir + "/Bad.qcf", std::string("PK\x03\x04", 4) + "broken");
  fs::create_directories(dir + "/locked");
  MakeScript("locked/Inside.qcf");
  fs::create_directory_symlink(dir, dir + "/loop");
  CFrameParamWnd* f = Open();
  ASSERT_NE(f, nullptr);
  DoubleClickInTree(f, good);
  CDlgScriptParam* dlg = f->GetDialog();
  ASSERT_EQ(dlg->m_sFile, good);

  // A picture, then a damaged one and an empty one over it: refused, the picture stays,
  // also through the save that the next run makes.
  const std::string png = dir + "/p.png";
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::blue);
  ASSERT_TRUE(img.save(QString::fromStdString(png)));
  ui.fileDialogAnswers = {{true, {png}}};
  f->Command(CFrameParamWnd::kImgIm)->trigger();
  const std::string withPicture = quortest::ReadFile(good);
  for (const std::string name : {"/broken.png", "/empty.png"}) {
    const std::string bad = dir + name;
    quortest::WriteFile(bad, name == "/empty.png" ? "" : "\x89PNG\r\n garbage");
    ui.messages.clear();
    ui.messageAnswers = {plat::IDYES};
    ui.fileDialogAnswers = {{true, {bad}}};
    f->Command(CFrameParamWnd::kImgIm)->trigger();
    ASSERT_EQ(ui.messages.size(), 2u) << name << ": the replace question, then the refusal";
    EXPECT_NE(ui.messages[1].text.find(bad), std::string::npos) << ui.messages[1].text;
    EXPECT_TRUE(dlg->m_script.havePreview()) << name;
    EXPECT_EQ(quortest::ReadFile(good), withPicture) << name;
  }
  f->RunScript();
  quortest::SettleRounds();
  JScript back;
  ASSERT_EQ(back.ReadFile(good, 0), 1);
  EXPECT_EQ(std::string(back.m_preview.m_arImage.begin(), back.m_preview.m_arImage.end()),
            quortest::ReadFile(png));

  // A damaged script: one message, the script shown stays.
  ui.messages.clear();
  DoubleClickInTree(f, dir + "/Bad.qcf");
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(dlg->m_sFile, good);
  EXPECT_TRUE(GridShows(dlg->Grid(), "length"));

  // A folder that cannot be read and a loop show a note in the tree, not a hang.
  CViewDirTree* tree = f->GetViewLeft();
  const QModelIndex locked = tree->IndexOfPath(dir + "/locked");
  const QModelIndex loop = tree->IndexOfPath(dir + "/loop");
  ASSERT_TRUE(locked.isValid() && loop.isValid());
  // (Permissions do not bind the superuser: there the folder stays readable.)
  const bool canLock = ::geteuid() != 0;
  if (canLock) fs::permissions(dir + "/locked", fs::perms::none);
  tree->expand(locked);
  tree->expand(loop);
  quortest::SettleRounds();
  if (canLock) {
    const int rows = tree->model()->rowCount(locked);
    fs::permissions(dir + "/locked", fs::perms::owner_all);
    ASSERT_EQ(rows, 1);
    EXPECT_NE(
        tree->model()->index(0, 0, locked).data().toString().toStdString().find("无法读取文件夹"),
        std::string::npos);
  }
  ASSERT_EQ(tree->model()->rowCount(loop), 1);
  EXPECT_NE(
      tree->model()->index(0, 0, loop).data().toString().toStdString().find("链接指回上级文件夹"),
      std::string::npos);
  EXPECT_FALSE(tree->SelectPath(dir + "/loop/Good.qcf"));

  // Still working: the good script previews and runs.
  quortest::WindowClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::SettleRounds();
  EXPECT_GT(DrawnEntities(f), 0);
  g_hostLines.clear();
  f->RunScript();
  quortest::SettleRounds();
  EXPECT_EQ(g_hostLines.size(), 1u);
}

// A script's own run-time window opens over the window of the run that asked for it and
// is registered under its name.
TEST_F(RunFrame, AScriptWindowOpensOverTheRunsWindowAndIsRegistered) {
  CFrameParamWnd* f = Open(MakeScript("Win.qcf"));
  ASSERT_NE(f, nullptr);
  std::vector<CRegWnd*> before, after;
  STDGlobeInfo()->WndLookUp(before, "QR_QC_", "");
  JScript script = f->GetDialog()->m_script;
  CRunJScriptOut out(script);
  out.m_sWndName = f->m_sWndKey;
  EXPECT_EQ(f->NewDlgScriptWindow(script, out), 1);
  quortest::SettleRounds();
  STDGlobeInfo()->WndLookUp(after, "QR_QC_", "");
  ASSERT_EQ(after.size(), before.size() + 1);
  CRegWnd* opened = nullptr;
  for (CRegWnd* w : after)
    if (std::find(before.begin(), before.end(), w) == before.end()) opened = w;
  auto* wnd = dynamic_cast<QWidget*>(opened);
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(wnd->parentWidget(), static_cast<QWidget*>(f));
  opened->DestroyWindow();
  quortest::SettleRounds();
}

// A script with a window of its own, opened with the frame's Open button: its window
// takes the frame's place, and when it closes the frame comes back with that script in
// its dialog (not empty, not another script's cells).
TEST_F(RunFrame, AScriptsOwnWindowTakesTheFramesPlaceUntilItCloses) {
  CFrameParamWnd* f = Open();
  ASSERT_NE(f, nullptr);
  const std::string path = MakeScript("Own.qcf");
  {
    JScript s;
    ASSERT_EQ(s.ReadFile(path, 0), 1);
    JAction setup;
    setup.m_sName = "window";
    setup.m_nKind = JAction::kWindowLayout;
    setup.m_asCode = {"returnOK(0)"};
    s.m_actions.Add(setup);
    ASSERT_EQ(s.SaveFile(path, 0), 1);
  }
  ui.fileDialogAnswers = {{true, {path}}};
  QWidget* openButton = f->m_wndToolBarFile->widgetForAction(f->Command(CFrameParamWnd::kOpen));
  ASSERT_NE(openButton, nullptr);
  quortest::WindowClick(openButton, Qt::LeftButton);
  quortest::SettleRounds();
  QPointer<QWidget> own = f->StandInWindow();
  ASSERT_TRUE(own) << "the script's window opened";
  EXPECT_TRUE(QTest::qWaitForWindowExposed(own.data()));
  EXPECT_FALSE(f->isVisible());
  own->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return f->isVisible(); }, 5000)) << "the frame came back";
  EXPECT_TRUE(own.isNull());
  CDlgScriptParam* dlg = f->GetDialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->m_sFile, path);
  EXPECT_TRUE(GridShows(dlg->Grid(), "length"));
  EXPECT_TRUE(GridShows(dlg->Grid(), "100"));
  EXPECT_FALSE(GridShows(dlg->Grid(), CFrameParam::kNoScriptText));
}

TEST_F(RunFrame, FramesTakeTheLowestFreeNumberAndAFailedWindowIsNeverRegistered) {
  CFrameParamWnd* a = Open();
  CFrameParamWnd* b = Open();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->m_sWndKey, "CFrameParam=|=0");
  EXPECT_EQ(b->m_sWndKey, "CFrameParam=|=1");
  EXPECT_EQ(STDGlobeInfo()->WndLookUp("CFrameParam", "1"), static_cast<CRegWnd*>(b));
  a->close();
  quortest::SettleRounds();
  EXPECT_EQ(STDGlobeInfo()->WndLookUp("CFrameParam", "0"), nullptr);
  CFrameParamWnd* c = Open();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_sWndKey, "CFrameParam=|=0");

  // A frame whose window cannot be built: the caller gets null, no key is taken.
  struct Broken : CFrameParamWnd {
    bool OnCreate() override { return false; }
  };
  CFrameParamWnd* broken = nullptr;
  CFrameParamWnd::CreateFrame(broken, nullptr, "",
                              [](QWidget*) -> CFrameParamWnd* { return new Broken; });
  EXPECT_EQ(broken, nullptr);
  EXPECT_EQ(STDGlobeInfo()->WndLookUp("CFrameParam", "2"), nullptr);

  // Handing an open frame only brings it back.
  CFrameParamWnd* again = b;
  CFrameParamWnd::CreateFrame(again, nullptr, MakeScript("x.qcf"));
  EXPECT_EQ(again, b);
  EXPECT_TRUE(b->GetDialog()->m_sFile.empty());
}

TEST_F(RunFrame, TheLastScriptComesBackWithLastFileAndF4HandsItToTheEditor) {
  const std::string path = MakeScript("Last.qcf");
  CFrameParamWnd* f = Open(path);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetDialog()->m_sFile, path);
  // F4 where a person presses it: in the grid, focused by a click on a name.
  CGridCtrl* grid = f->GetDialog()->Grid();
  QRect name;
  ASSERT_TRUE(grid->GetCellRect(0, 0, &name));
  quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, name.center());
  ASSERT_TRUE(grid->hasFocus());
  quortest::WindowKey(grid, Qt::Key_F4);
  EXPECT_EQ(g_editorOpened, std::vector<std::string>{path});
  f->close();
  quortest::SettleRounds();

  CFrameParamWnd* g = Open("LASTFILE");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetDialog()->m_sFile, path);
}

TEST_F(RunFrame, PictureCommandsWriteTheScriptsPictureAndAskBeforeReplacing) {
  const std::string path = MakeScript("Pic.qcf");
  CFrameParamWnd* f = Open(path);
  ASSERT_NE(f, nullptr);
  const std::string png = dir + "/p.png";
  QImage img(10, 6, QImage::Format_RGB32);
  img.fill(Qt::green);
  ASSERT_TRUE(img.save(QString::fromStdString(png)));
  const std::string pngBytes = quortest::ReadFile(png);

  ui.fileDialogAnswers = {{true, {png}}};
  f->Command(CFrameParamWnd::kImgIm)->trigger();
  JScript back;
  ASSERT_EQ(back.ReadFile(path, 0), 1);
  EXPECT_EQ(std::string(back.m_preview.m_arImage.begin(), back.m_preview.m_arImage.end()),
            pngBytes);

  // Replacing asks; No leaves the file as it was.
  const std::string before = quortest::ReadFile(path);
  ui.messageAnswers = {plat::IDNO};
  f->Command(CFrameParamWnd::kWizard)->trigger();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "示意图已存在，是否用选中图形替换？");
  EXPECT_EQ(quortest::ReadFile(path), before);

  f->Command(CFrameParamWnd::kImgNull)->trigger();
  ASSERT_EQ(back.ReadFile(path, 0), 1);
  EXPECT_FALSE(back.havePreview());

  // The previewed drawing becomes the picture.
  quortest::WindowClick(f->GetDialog()->m_btnPreview, Qt::LeftButton);
  quortest::SettleRounds();
  ASSERT_GT(DrawnEntities(f), 0);
  f->Command(CFrameParamWnd::kWizard)->trigger();
  ASSERT_EQ(back.ReadFile(path, 0), 1);
  EXPECT_GT(back.m_preview.Database().m_ImageArray.GetSize(), 0);
  EXPECT_TRUE(back.m_preview.m_arImage.empty());
}

TEST_F(RunFrame, HidingThePreviewShrinksTheFrameAndShowingItGrowsItBack) {
  CFrameParamWnd* f = Open();
  ASSERT_NE(f, nullptr);
  f->setGeometry(100, 100, 1200, 700);
  quortest::SettleRounds();
  const QRect before = f->geometry();
  const int tabWidth = f->GetTabView()->width();
  ASSERT_GT(tabWidth, 0);
  QAction* preview = f->Command(CFrameParamWnd::kShowPreview);
  EXPECT_TRUE(preview->isChecked());
  preview->trigger();
  quortest::SettleRounds();
  EXPECT_EQ(f->m_bShowPreview, 0);
  EXPECT_FALSE(preview->isChecked());
  EXPECT_TRUE(f->m_barFiles->isHidden());
  EXPECT_EQ(f->geometry().left(), before.left() + tabWidth);
  EXPECT_EQ(f->geometry().width(), before.width() - tabWidth);
  const QImage shot = f->grab().toImage();
  if (const char* out = std::getenv("QUOR_SHOT_DIR"))
    shot.save(QString::fromStdString(std::string(out) + "/srunframe_nopreview.png"));

  preview->trigger();
  quortest::SettleRounds();
  EXPECT_EQ(f->m_bShowPreview, 1);
  EXPECT_EQ(f->geometry().width(), before.width());
  EXPECT_EQ(f->geometry().height(), before.height());
  EXPECT_FALSE(f->Command(CFrameParamWnd::kTree)->isChecked());
}

}  // namespace
