// QuorScript's window starts as a person sees them: the editor frame on the script given
// with /p, the run frame on a script file or empty, and the about box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <filesystem>
#include <string>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgImgMenu.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorFrame/ui/CFrameParamWnd.h"
#include "QuorFrame/ui/CFrameImage.h"
#include "QuorFrame/ui/CFrameScript.h"
#include "QuorFrame/ui/CFrameTable.h"
#include "QuorGLTestApp.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorMouseTest.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/Profile.h"
#include "ui/start/StartWindows.h"

namespace fs = std::filesystem;
using quorscript::StartKind;

namespace {

bool GridShows(CGridCtrl* grid, const std::string& text) {
  for (int r = 0; r < grid->GetRowCount(); ++r)
    for (int c = 0; c < grid->GetColumnCount(); ++c)
      if (grid->GetItemText(r, c, 1) == text) return true;
  return false;
}

// Distinct colours in a grab: an empty or unpainted window has one or two.
int Colours(const QImage& img) {
  QSet<QRgb> seen;
  for (int y = 0; y < img.height(); y += 4)
    for (int x = 0; x < img.width(); x += 4) seen.insert(img.pixel(x, y));
  return seen.size();
}

class StartWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    dir = quortest::FreshDir("qscript_start");
    const std::string sett = FrameGlobeInfo()->GetSettFile();
    plat::WriteProfileStrings(sett, "DlgScriptParam",
                              {{"TrustedFolders", dir}, {"m_bAutoPre", "0"}});
    JScript s;
    JVariable width(0, "12.5", "width", "宽度");
    s.m_variables.Add(width);
    JAction act;
    act.m_sName = "绘制";
    act.m_nKind = JAction::kDrawing;
    act.m_asCode = {"local w = width", "print(w)"};
    s.m_actions.Add(act);
    s.SetCurrentAction(0);
    qcf = dir + "/场地.qcf";
    ASSERT_EQ(s.SaveFile(qcf, 0), 1);
  }
  void TearDown() override {
    for (QPointer<QWidget>& w : windows)
      if (w) w->close();
    quortest::SettleRounds();
  }
  QWidget* Open(StartKind kind, const std::string& path) {
    QWidget* w = quorscript::OpenStartWindow(kind, path);
    if (w) windows.emplace_back(w);
    quortest::SettleRounds();
    return w;
  }
  void Shot(QWidget* w, const std::string& name) {
    const QImage img = w->grab().toImage();
    img.save(QString::fromStdString(dir + "/" + name + ".png"));
    EXPECT_GT(Colours(img), 8) << name << ": the window looks empty";
  }
  static QAction* AboutAction(QWidget* w) {
    for (QMenuBar* bar : w->findChildren<QMenuBar*>())
      for (QAction* top : bar->actions())
        if (top->menu() && top->text() == QStringLiteral("帮助(&H)"))
          for (QAction* a : top->menu()->actions())
            if (a->data().toInt() == 57664) return a;
    return nullptr;
  }

  plat::UiRecorder ui;
  plat::ScopedUiHost scoped{&ui};
  std::string dir, qcf;
  std::vector<QPointer<QWidget>> windows;
};

TEST_F(StartWindows, EditorStartShowsTheScriptGiven) {
  QWidget* w = Open(StartKind::kEditor, qcf);
  auto* f = dynamic_cast<CFrameScript*>(w);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->FilePath(), qcf);
  EXPECT_EQ(f->windowTitle().toStdString(), std::string(CFrameScript::kTitle) + " - " + qcf);
  ASSERT_EQ(f->Script().m_actions.GetSize(), 1);
  EXPECT_EQ(f->Script().m_actions[0].m_asCode,
            (std::vector<std::string>{"local w = width", "print(w)"}));
  EXPECT_NE(AboutAction(f), nullptr);
  Shot(f, "editor");

  // Without a file: an empty editor.
  auto* empty = dynamic_cast<CFrameScript*>(Open(StartKind::kEditor, std::string()));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->FilePath(), "");
}

TEST_F(StartWindows, RunFrameStartLoadsTheFileOrStaysEmpty) {
  auto* f = dynamic_cast<CFrameParamWnd*>(Open(StartKind::kRunFrame, qcf));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(f->isEnabled());
  ASSERT_NE(f->GetDialog(), nullptr);
  EXPECT_EQ(f->GetDialog()->m_sFile, qcf);
  EXPECT_TRUE(GridShows(f->GetDialog()->Grid(), "宽度"));
  EXPECT_TRUE(GridShows(f->GetDialog()->Grid(), "12.5"));
  EXPECT_NE(f->windowTitle().toStdString().find("[" + qcf + "]"), std::string::npos)
      << f->windowTitle().toStdString();
  EXPECT_NE(AboutAction(f), nullptr);
  Shot(f, "runframe");
  f->close();
  quortest::SettleRounds();

  auto* e = dynamic_cast<CFrameParamWnd*>(Open(StartKind::kRunFrame, std::string()));
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->isVisible());
  ASSERT_NE(e->GetDialog(), nullptr);
  EXPECT_TRUE(e->GetDialog()->m_sFile.empty());
  EXPECT_EQ(e->GetDialog()->Grid()->GetItemText(0, 0, 1), "请选择一个Quorcode文件！");
  Shot(e, "runframe-empty");
}

TEST_F(StartWindows, ImageMenuStartOpensTheMenuWindow) {
  const std::string menu = dir + "/m.mni";
  quortest::WriteFile(menu, "Tools,0\r\n***Roads|tip|1|1|80|80|1|1|1|1\r\nroad.qcf|road||0|0\r\n");
  auto* w = dynamic_cast<CDlgImgMenu*>(Open(StartKind::kImageMenu, menu));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  ASSERT_GE(w->m_tabDwgFile->count(), 1);
  EXPECT_EQ(w->m_tabDwgFile->tabText(0).toStdString(), "Roads");
  Shot(w, "imagemenu");
  w->close();
  quortest::SettleRounds();
}

TEST_F(StartWindows, AboutCommandShowsTheAboutBox) {
  QWidget* w = Open(StartKind::kRunFrame, std::string());
  ASSERT_NE(w, nullptr);
  QAction* about = AboutAction(w);
  ASSERT_NE(about, nullptr);
  QString caption, version;
  bool hasOk = false;
  QImage shot;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg || dlg->objectName() != QStringLiteral("CAboutDlg")) return;
    caption = dlg->windowTitle();
    if (auto* v = dlg->findChild<QLabel*>(QStringLiteral("version"))) version = v->text();
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("确定")) hasOk = true;
    shot = dlg->grab().toImage();
    dlg->accept();
  });
  about->trigger();
  EXPECT_EQ(caption.toStdString(), "关于 QuorScript");
  EXPECT_EQ(version.toStdString(), "Quorcode 2.0 版");
  EXPECT_TRUE(hasOk);
  ASSERT_FALSE(shot.isNull());
  EXPECT_GT(Colours(shot), 4);
}

// A script run from the run frame opens the files it names in the windows that suit
// them: a table file in the table window, a drawing in the drawing window. The run is
// started with the preview button, clicked through the run frame's window.
TEST_F(StartWindows, ARunFramesScriptOpensTableAndDrawingWindows) {
  CTableParam t;
  t.m_nRow = 2;
  t.m_nCol = 2;
  t.ReviseParam();
  t.SetItem(1, 1, "坡度");
  const std::string table = dir + "/levels.qsf";
  ASSERT_EQ(t.SaveFile(table), 1);
  const std::string dxf = dir + "/plan.dxf";
  quortest::WriteFile(dxf, "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n500000\n20\n4000000\n30\n0\n"
                           "11\n500100\n21\n4000050\n31\n0\n0\nENDSEC\n0\nEOF\n");
  JScript s;
  JAction act;
  act.m_sName = "打开";
  act.m_nKind = JAction::kDrawing;
  act.m_asCode = {"JCallFunction('OpenX', '" + table + "=|=0', '')",
                  "JCallFunction('OpenX', '" + dxf + "=|=0', '')"};
  s.m_actions.Add(act);
  s.SetCurrentAction(0);
  const std::string opener = dir + "/opener.qcf";
  ASSERT_EQ(s.SaveFile(opener, 0), 1);

  auto* f = dynamic_cast<CFrameParamWnd*>(Open(StartKind::kRunFrame, opener));
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f, quortest::kStateWaitMs));
  // The window session has the functions through which scripts and views reach the
  // frame library's windows.
  for (const char* name : {"QR_OPEN_X_FILE", "QR_OPEN_DLG_XREF", "QR_OPEN_DLG_XREF_RE", "QR_TABLE_EXCEL_IMPORT",
                           "QR_TABLE_EXCEL_IMPORTING"})
    EXPECT_TRUE(STDGlobeInfo()->HasFunction(name)) << name;
  CDlgScriptParam* dlg = f->GetDialog();
  ASSERT_NE(dlg, nullptr);
  ASSERT_NE(dlg->m_btnPreview, nullptr);
  ASSERT_TRUE(dlg->m_btnPreview->isVisible());
  quortest::WindowClick(dlg->m_btnPreview, Qt::LeftButton);
  quortest::SettleRounds(10);

  std::vector<QWidget*> tables, drawings;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (dynamic_cast<CFrameTable*>(w)) tables.push_back(w);
    if (dynamic_cast<CFrameImage*>(w)) drawings.push_back(w);
  }
  std::string said;
  for (const auto& m : ui.messages) said += m.text + "\n";
  ASSERT_EQ(tables.size(), 1u) << "the table window is on the screen\n" << said;
  ASSERT_EQ(drawings.size(), 1u) << "the drawing window is on the screen\n" << said;
  for (QWidget* w : {tables[0], drawings[0]}) windows.emplace_back(w);
  EXPECT_NE(tables[0]->windowTitle().toStdString().find("levels.qsf"), std::string::npos);
  Shot(tables[0], "opened-table");
  Shot(drawings[0], "opened-drawing");
}

}  // namespace
