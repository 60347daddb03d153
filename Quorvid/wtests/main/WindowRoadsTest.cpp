// Windows reached from the main window's session as their callers reach them: a script
// that opens a table or a drawing file, the project bar's double click and open command,
// the table window's Excel import chosen with the pointer, the reference dialog on a
// drawing's 3-D view, the sample's plan button. Each window is seen on the screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgTableExcelImport.h"
#include "QuorFrame/ui/CDlgXRef.h"
#include "QuorFrame/ui/CFrameImage.h"
#include "QuorFrame/ui/CFrameTable.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorGLTestApp.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/ui/CQuor3DCtrl.h"
#include "UiRecorder.h"
#include "platform/Profile.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorProgramRun.h"
#include "QuorMouseTest.h"
#include "ui/main/CMainFrame.h"

namespace fs = std::filesystem;

namespace {

// The top-level windows of a class that are on the screen.
template <class W>
std::vector<W*> ShownTop() {
  std::vector<W*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = dynamic_cast<W*>(w); t && t->isVisible()) found.push_back(t);
  return found;
}

// Distinct colours in a grab: a window that painted nothing has one or two.
int PaintedColours(const QImage& img) {
  QSet<QRgb> seen;
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) seen.insert(img.pixel(x, y));
  return seen.size();
}

// Chooses the entry of a window's menu bar with the pointer, through the window.
void ChooseFromMenuBar(QMainWindow* w, QMenuBar* bar, const QString& menu, const QString& entry) {
  ASSERT_NE(bar, nullptr);
  QAction* top = nullptr;
  for (QAction* a : bar->actions())
    if (a->text() == menu) top = a;
  ASSERT_NE(top, nullptr) << menu.toStdString();
  w->raise();
  w->activateWindow();
  quortest::SettleRounds();
  quortest::ActivateForInput(w->window());
  QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, bar->mapTo(w, bar->actionGeometry(top).center()));
  quortest::SettleRounds();
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr) << "the menu " << menu.toStdString() << " opens";
  QAction* item = nullptr;
  for (QAction* a : popup->actions())
    if (a->text() == entry) item = a;
  ASSERT_NE(item, nullptr) << entry.toStdString();
  quortest::ActivateForInput(popup->window());
  QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, popup->actionGeometry(item).center());
  quortest::SettleRounds();
}

class WindowRoads : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    dir = quortest::FreshDir("quorvid_roads");
    plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                              {{"TrustedFolders", dir}, {"m_bAutoPre", "0"}});
    frame = new CMainFrame;
    frame->show();
    quortest::SettleRounds();
  }
  void TearDown() override {
    ui.messageAnswers.assign(16, plat::IDNO);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != frame && w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
    quortest::SettleRounds();
    frame->close();
    delete frame;
    quortest::SettleRounds();
    RunningScript()->Reset();
    RunningScript()->m_bActive = 0;
    RunningScript()->m_pOut = nullptr;
  }

  // A table file of rows x cols cells "r<row>c<col>".
  std::string WriteTable(const std::string& name, int rows, int cols) {
    CTableParam t;
    t.m_nRow = rows;
    t.m_nCol = cols;
    t.ReviseParam();
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) t.SetItem(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
    const std::string path = dir + "/" + name;
    EXPECT_EQ(t.SaveFile(path), 1);
    return path;
  }
  // A drawing of two crossing lines, at the origin or at survey coordinates.
  std::string WriteDrawing(const std::string& name, double x0, double y0) {
    std::string dxf = "0\nSECTION\n2\nENTITIES\n";
    const auto line = [&](double ax, double ay, double bx, double by) {
      char buf[256];
      std::snprintf(buf, sizeof buf, "0\nLINE\n8\n0\n10\n%.3f\n20\n%.3f\n30\n0\n11\n%.3f\n21\n%.3f\n31\n0\n",
                    x0 + ax, y0 + ay, x0 + bx, y0 + by);
      dxf += buf;
    };
    line(0, 0, 100, 50);
    line(0, 50, 100, 0);
    dxf += "0\nENDSEC\n0\nEOF\n";
    const std::string path = dir + "/" + name;
    quortest::WriteFile(path, dxf);
    return path;
  }
  // Runs Lua lines as a script's action, as a run from a window runs them; the error
  // text of a failed run comes back.
  std::string RunScript(const std::vector<std::string>& code) {
    JScript s;
    JAction act;
    act.m_sName = "A0";
    act.m_asCode = code;
    s.m_actions.Add(act);
    s.SetCurrentAction(0);
    s.m_sFilePath = dir + "/open.qcf";
    CRunJScriptOut out(s);
    const int ok = CLuaScript::ExecuteScript(s, out, nullptr);
    quortest::SettleRounds();
    return ok ? std::string() : out.m_sError + " ";
  }
  static std::string LuaText(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
      if (c == '\\' || c == '\'') q += '\\';
      q += c;
    }
    return q + "'";
  }
  void Snap(QWidget* w, const std::string& name) { w->grab().save(QString::fromStdString(dir + "/" + name)); }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string dir;
  CMainFrame* frame = nullptr;
};

// A script opens a table file in the table window and a drawing in the drawing window,
// each named after its file and showing what the file holds; a file of no such kind
// opens no window.
TEST_F(WindowRoads, AScriptOpensTableAndDrawingFilesInTheirWindows) {
  const std::string table = WriteTable("levels.qsf", 3, 2);
  ASSERT_EQ(RunScript({"JCallFunction('OpenX', " + LuaText(table) + " .. '=|=0', '')"}), "");
  std::vector<CFrameTable*> tables = ShownTop<CFrameTable>();
  ASSERT_EQ(tables.size(), 1u) << "the table window is on the screen";
  CFrameTable* tf = tables[0];
  EXPECT_NE(tf->windowTitle().toStdString().find("levels.qsf"), std::string::npos)
      << tf->windowTitle().toStdString();
  CViewTable* tv = tf->GetTableView(0);
  ASSERT_NE(tv, nullptr);
  ASSERT_NE(tv->GetGrid(), nullptr);
  bool shows = false;
  for (int r = 0; r < tv->GetGrid()->GetRowCount(); ++r)
    for (int c = 0; c < tv->GetGrid()->GetColumnCount(); ++c)
      shows = shows || tv->GetGrid()->GetItemText(r, c, 1) == "r2c1";
  EXPECT_TRUE(shows) << "the file's last cell is in the grid";
  // Opened for the first time, with no place of its own saved yet, the window shows
  // the sheet's first rows.
  EXPECT_GE(tv->GetGrid()->height(), 150) << tf->width() << "x" << tf->height();
  Snap(tf, "table.png");

  for (const auto& [name, x0, y0] : {std::tuple{"plan.dxf", 0.0, 0.0}, std::tuple{"site.dxf", 5e5, 4e6}}) {
    SCOPED_TRACE(name);
    const std::string dxf = WriteDrawing(name, x0, y0);
    const size_t before = ShownTop<CFrameImage>().size();
    ASSERT_EQ(RunScript({"JCallFunction('OpenX', " + LuaText(dxf) + " .. '=|=0', '')"}), "");
    std::vector<CFrameImage*> drawings = ShownTop<CFrameImage>();
    ASSERT_EQ(drawings.size(), before + 1) << "a drawing window per drawing";
    CFrameImage* df = drawings.back();
    EXPECT_GE(df->height(), 300) << df->width() << "x" << df->height();
    auto* model = dynamic_cast<CViewImage*>(df->GetView(df->GetCurView()));
    ASSERT_NE(model, nullptr) << "the model tab is in front";
    ASSERT_NE(model->Get3DCtrl()->m_pGLView, nullptr);
    EXPECT_EQ(model->Get3DCtrl()->m_pGLView->m_database.m_ImageArray.GetSize(), 2) << "both lines are shown";
    df->resize(640, 480);
    quortest::SettleRounds(10);
    const QImage shot = model->grab().toImage();
    EXPECT_GT(PaintedColours(shot), 1) << "the drawing is drawn";
    Snap(df, std::string(name) + ".png");
  }

  // A file the suite has no window for is not handed anywhere from here.
  const std::string other = dir + "/notes.abc";
  quortest::WriteFile(other, "x");
  ui.messageAnswers = {plat::IDNO};
  const size_t windows = QApplication::topLevelWidgets().size();
  ASSERT_EQ(RunScript({"JCallFunction('OpenX', " + LuaText(other) + " .. '=|=0', '')"}), "");
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

// The sample's plan button, clicked through the main window, designs the site into the
// script window's 2-D drawing view and brings that view forward.
TEST_F(WindowRoads, ASampleButtonDrawsIntoThePlanView) {
  const fs::path sample = quortest::StageDir() / "samples" / "site";
  for (const char* f : {"site.qcf", "site.lua", "hill.xyz"}) fs::copy_file(sample / f, fs::path(dir) / f);
  frame->resize(1100, 760);
  CQuorvidView* doc = frame->OpenDocumentFile(dir + "/site.qcf");
  ASSERT_NE(doc, nullptr);
  quortest::SettleRounds(10);
  auto* wnd = dynamic_cast<CDlgScriptWindow*>(doc->ScriptWindow());
  ASSERT_NE(wnd, nullptr);
  auto* strip = dynamic_cast<CScWndButton*>(wnd->GetWndPtr(-1, "button"));
  auto* preview = dynamic_cast<CScWndPreview*>(wnd->GetWndPtr(-1, "view"));
  ASSERT_TRUE(strip && preview);
  auto* plan = dynamic_cast<CViewDraw*>(preview->GetView(0));
  ASSERT_NE(plan, nullptr);
  ASSERT_TRUE(plan->GetObjects()->empty());
  ASSERT_GE(strip->m_tabButton.count(), 1);
  // The 3-D tab in front first, so that the click has to bring the plan forward.
  preview->m_pTabView->SetCurView(preview->GetViewTab(1));
  quortest::SettleRounds();
  quortest::WindowClick(&strip->m_tabButton, Qt::LeftButton, {}, strip->m_tabButton.tabRect(0).center());
  quortest::WaitFor([&] { return !(plan->GetObjects()->empty()); });
  quortest::SettleRounds();
  std::string said;
  for (const auto& m : ui.messages) said += m.text + "\n";
  ASSERT_FALSE(plan->GetObjects()->empty()) << "the design reached the plan\n" << said;
  EXPECT_EQ(preview->m_pTabView->GetCurView(), preview->GetViewTab(0)) << "the plan came forward";
  EXPECT_TRUE(plan->isVisible());
  const QImage shot = plan->grab().toImage();
  EXPECT_GT(PaintedColours(shot), 8) << "the plan is drawn";
  Snap(frame, "sample.png");
}

// The project bar opens a table file or a drawing that is listed in it on a double
// click, in the window that suits the file.
TEST_F(WindowRoads, TheProjectBarOpensTableAndDrawingFiles) {
  const std::string table = WriteTable("bar.qsf", 2, 2);
  const std::string dxf = WriteDrawing("bar.dxf", 5e5, 4e6);
  quorvid::CProjFrame* proj = frame->ProjFrame();
  ASSERT_NE(proj, nullptr);
  ASSERT_GE(proj->AddDirView("示例", dir, true), 0);
  CViewDirTree* tree = proj->ActiveDirView();
  ASSERT_NE(tree, nullptr);
  frame->resize(1000, 700);
  quortest::SettleRounds();
  struct Case {
    std::string file;
    std::function<size_t()> count;
  };
  const std::vector<Case> cases = {{table, [] { return ShownTop<CFrameTable>().size(); }},
                                   {dxf, [] { return ShownTop<CFrameImage>().size(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(c.count(), 0u);
    ASSERT_TRUE(tree->SelectPath(c.file)) << "the file is listed";
    quortest::SettleRounds();
    const QRect r = tree->visualRect(tree->currentIndex());
    ASSERT_TRUE(r.isValid());
    ASSERT_TRUE(tree->viewport()->rect().contains(r.center())) << "the item is in sight";
    quortest::WindowClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    quortest::SettleRounds();
    quortest::WindowDoubleClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    quortest::SettleRounds(10);
    EXPECT_EQ(c.count(), 1u) << "its window is on the screen";
  }

  // The bar's own 文件 › 打开文件 opens the selected file the same way.
  const std::string other = WriteTable("menu.qsf", 1, 1);
  ASSERT_TRUE(tree->SelectPath(other));
  quortest::SettleRounds();
  ChooseFromMenuBar(frame, proj->findChild<QMenuBar*>(), QStringLiteral("文件(&D)"), QStringLiteral("打开文件(&O)"));
  std::vector<CFrameTable*> tables = ShownTop<CFrameTable>();
  ASSERT_EQ(tables.size(), 2u);
  bool named = false;
  for (CFrameTable* t : tables) named = named || t->windowTitle().contains(QStringLiteral("menu.qsf"));
  EXPECT_TRUE(named);
}

// The table window's "导入EXCEL" chosen with the pointer opens the import window for that
// table window; choosing it again replaces the import window by a new one.
TEST_F(WindowRoads, TheTableWindowsExcelImportOpensTheImportWindow) {
  ASSERT_EQ(CFrameGlobeInfo::OpenXFile(WriteTable("import.qsf", 2, 2), 0, 0), 1);
  quortest::SettleRounds();
  std::vector<CFrameTable*> tables = ShownTop<CFrameTable>();
  ASSERT_EQ(tables.size(), 1u);
  CFrameTable* tf = tables[0];
  tf->resize(900, 600);
  quortest::SettleRounds();
  ChooseFromMenuBar(tf, tf->findChild<QMenuBar*>(), QStringLiteral("文件(&F)"), QStringLiteral("导入EXCEL(&I)"));
  std::vector<CDlgTableExcelImport*> dlgs = ShownTop<CDlgTableExcelImport>();
  ASSERT_EQ(dlgs.size(), 1u) << "the import window is on the screen";
  QPointer<CDlgTableExcelImport> first = dlgs[0];
  EXPECT_EQ(first->windowTitle().toStdString(), "Excel导入");
  EXPECT_EQ(STDGlobeInfo()->WndLookUp("", CDlgTableExcelImport::kRegKey), first.data());
  Snap(first, "import.png");

  ChooseFromMenuBar(tf, tf->findChild<QMenuBar*>(), QStringLiteral("文件(&F)"), QStringLiteral("导入EXCEL(&I)"));
  dlgs = ShownTop<CDlgTableExcelImport>();
  ASSERT_EQ(dlgs.size(), 1u) << "one import window at a time";
  EXPECT_TRUE(first.isNull() || !first->isVisible()) << "the first import window is gone";
  EXPECT_EQ(STDGlobeInfo()->WndLookUp("", CDlgTableExcelImport::kRegKey), dlgs[0]);
}

// The external-reference dialog opens on the 3-D view it is handed; a second call shows
// the same dialog; without a view nothing opens.
TEST_F(WindowRoads, TheReferenceDialogOpensOnADrawingsView) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  ASSERT_TRUE(g->HasFunction("QR_OPEN_DLG_XREF"));
  ASSERT_TRUE(g->HasFunction("QR_OPEN_DLG_XREF_RE"));
  g->RunFunction("QR_OPEN_DLG_XREF", std::vector<std::string>(), nullptr);
  quortest::SettleRounds();
  EXPECT_TRUE(ShownTop<CDlgXRef>().empty()) << "no view, no dialog";

  ASSERT_EQ(CFrameGlobeInfo::OpenXFile(WriteDrawing("refs.dxf", 5e5, 4e6), 0, 0), 1);
  quortest::SettleRounds();
  std::vector<CFrameImage*> drawings = ShownTop<CFrameImage>();
  ASSERT_EQ(drawings.size(), 1u);
  auto* model = dynamic_cast<CViewImage*>(drawings[0]->GetView(0));
  ASSERT_NE(model, nullptr);
  CGLView* view = model->Get3DCtrl()->m_pGLView;
  ASSERT_NE(view, nullptr);
  g->RunFunction("QR_OPEN_DLG_XREF", std::vector<std::string>(), view);
  quortest::SettleRounds();
  std::vector<CDlgXRef*> dlgs = ShownTop<CDlgXRef>();
  ASSERT_EQ(dlgs.size(), 1u) << "the dialog is on the screen";
  QPointer<CDlgXRef> dlg = dlgs[0];
  EXPECT_EQ(dlg->windowTitle().toStdString(), "参照管理");
  EXPECT_EQ(dlg->GetView(), view);
  Snap(dlg, "xref.png");
  g->RunFunction("QR_OPEN_DLG_XREF", std::vector<std::string>(), view);
  quortest::SettleRounds();
  dlgs = ShownTop<CDlgXRef>();
  ASSERT_EQ(dlgs.size(), 1u);
  ASSERT_TRUE(dlg) << "the dialog lives on";
  EXPECT_EQ(dlgs[0], dlg.data()) << "the same dialog comes back";
}

}  // namespace
