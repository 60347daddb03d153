// The image-menu window driven as a person drives it: a menu of a folder of scripts is
// opened, groups are switched, buttons clicked and double-clicked (the registered run
// and open functions record what they were asked), pages turned, the menu reloaded and
// closed; the menu file then holds the position, and no script was ever written.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "QuorShots.h"
#include "QuorFrame/CScriptPreviewCache.h"
#include "QuorGrid/grid/CGridCellBase.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgImgMenu.h"
#include "QuorGLTestApp.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/JLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/PreviewSnapshot.h"
#include "UiRecorder.h"
#include "platform/Encoding.h"
#include "QuorMouseTest.h"
#include "../../tests/ReplacedFunction.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> g_calls;

void RecordRunCall() { g_calls.push_back("run " + STDGlobeInfo()->GetParameter(0)); }
void RecordOpenCall() { g_calls.push_back("open " + STDGlobeInfo()->GetParameter(0)); }

void SavePictureScript(const std::string& path, const QColor& colour) {
  fs::create_directories(fs::path(path).parent_path());
  JScript s;
  JAction a;
  s.m_actions.Add(a);
  s.SetCurrentAction(0);
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(colour);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(img.save(&buffer, "PNG"));
  s.m_preview.m_arImage.assign(png.begin(), png.end());
  ASSERT_EQ(s.SaveFile(path, 0), 1);
}

// A script whose drawing is a red box of 30 m standing at survey coordinates.
void SaveSolidScript(const std::string& path) {
  JScript s;
  JAction a;
  s.m_actions.Add(a);
  s.SetCurrentAction(0);
  auto* box = new JSolid();
  box->CreateBox(30, 30, 30, 0);
  box->m_ptPosition = JPoint3d(5e5 + 20, 4e6 + 20, 15);
  box->TransFace2Position();
  box->m_nColor = 1;
  s.m_preview.Database().AddImgToDb(box);
  ASSERT_EQ(s.SaveFile(path, 0), 1);
}

// The cached pictures of a script, by name, with their modification times.
std::map<std::string, fs::file_time_type> CachedPictures(const std::string& script) {
  std::map<std::string, fs::file_time_type> found;
  const std::string key = CScriptPreviewCache::KeyOf(script);
  for (const auto& e : fs::directory_iterator(CScriptPreviewCache::CacheRoot() + "/previews"))
    if (e.path().filename().string().rfind(key, 0) == 0)
      found[e.path().filename().string()] = fs::last_write_time(e.path());
  return found;
}

QImage PictureOf(const ImageSetup& item) {
  QImage img;
  img.loadFromData(item.m_arImage.data(), static_cast<int>(item.m_arImage.size()));
  return img.convertToFormat(QImage::Format_RGB32);
}

// A left click through the window that holds `w`, at `pos` of `w`, delivered at once and
// without the turn of the event loop a QTest click ends with, so that what the click alone
// did can be seen.
void ClickWithoutATurn(QWidget* w, QPoint pos) {
  QWindow* win = quortest::TopWindowAt(w, pos);
  const QPointF global = win->mapToGlobal(QPointF(pos));
  QTest::lastMouseTimestamp += 2 * QTest::mouseDoubleClickInterval;
  qt_handleMouseEvent(win, pos, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                      {}, QTest::lastMouseTimestamp);
  qt_handleMouseEvent(win, pos, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                      {}, ++QTest::lastMouseTimestamp);
  QTest::lastMouseTimestamp += 2 * QTest::mouseDoubleClickInterval;
}

bool Reddish(QRgb c) { return qRed(c) > 80 && qRed(c) > qGreen(c) + 50 && qRed(c) > qBlue(c) + 50; }

class ImgMenuWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    g_calls.clear();
    runner = std::make_unique<frametest::ReplacedFunction>(CDlgImgMenu::kRunScript, &RecordRunCall);
    opener = std::make_unique<frametest::ReplacedFunction>(CDlgImgMenu::kOpenScript, &RecordOpenCall);
    dir = quortest::FreshDir("imgmenu_w");
    const std::vector<std::pair<std::string, Qt::GlobalColor>> scripts = {
        {"roads/red.qcf", Qt::red},   {"roads/green.qcf", Qt::green}, {"roads/blue.qcf", Qt::blue},
        {"walls/a.qcf", Qt::yellow}, {"walls/b.qcf", Qt::cyan},      {"walls/c.qcf", Qt::magenta},
        {"walls/d.qcf", Qt::gray}};
    for (const auto& [name, colour] : scripts) {
      SavePictureScript(dir + "/" + name, colour);
      files.push_back(dir + "/" + name);
    }
    quortest::WriteFile(dir + "/notes.docx", "PK\x03\x04 a document");
    files.push_back(dir + "/notes.docx");
    menuText =
        "道路菜单,1\r\n//注释\r\n\r\n"
        "***道路|道路脚本|1|3|60|60|0|1|1|1\r\n"
        "roads\\red.qcf?w=1;h=2|红|2|1|0\r\n"
        "roads/green.qcf|绿||0|0\r\n"
        "roads/blue.qcf|蓝||0|1\r\n"
        "\r\n"
        "***墙|墙脚本|2|2|50|40|0|0|1|1\r\n"
        "walls/a.qcf|A||1|0\r\nwalls/b.qcf|B||0|0\r\nwalls/c.qcf|C||0|0\r\n"
        "walls/d.qcf|D||0|0\r\nnotes.docx|文档||0|0\r\n";
    menu = dir + "/menu.mni";
    quortest::WriteFile(menu, plat::Utf8ToGbk(menuText));
    for (const std::string& f : files) stamps.emplace_back(quortest::ReadFile(f), fs::last_write_time(f));
  }
  void TearDown() override {
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(quortest::ReadFile(files[i]), stamps[i].first) << files[i];
      EXPECT_EQ(fs::last_write_time(files[i]), stamps[i].second) << files[i];
    }
    runner.reset();
    opener.reset();
  }
  std::unique_ptr<frametest::ReplacedFunction> runner, opener;

  static QPoint CellCentre(CDlgImgMenu* dlg, int row, int col) {
    QRect r;
    EXPECT_TRUE(dlg->m_grid.GetCellRect(row, col, &r));
    return r.center();
  }
  // What a person's double-click delivers, through the menu's window: press, release,
  // press, double-click, release.
  // The menu is made the active window before the cell's place is taken: what the window
  // system's answer brings (a layout that settled meanwhile) is in place by then.
  static void DoubleClick(CDlgImgMenu* dlg, int row, int col, Qt::KeyboardModifiers mods = {}) {
    quortest::ActivateForInput(dlg);
    quortest::WindowDoubleClick(dlg->m_grid.viewport(), Qt::LeftButton, mods, CellCentre(dlg, row, col));
    QApplication::processEvents();
  }
  static void Click(CDlgImgMenu* dlg, int row, int col, Qt::KeyboardModifiers mods = {},
                    Qt::MouseButton button = Qt::LeftButton) {
    quortest::ActivateForInput(dlg);
    quortest::WindowClick(dlg->m_grid.viewport(), button, mods, CellCentre(dlg, row, col));
    QApplication::processEvents();
  }
  // The record of a button as the run function receives it.
  static std::string RunText(const std::string& path, const std::string& params,
                             const std::string& tip, const std::string& direct,
                             const std::string& close, const std::string& action) {
    return "run " + CJButtonParam(path, tip, params, direct, close, action).GetString("|");
  }

  std::string dir, menu, menuText;
  std::vector<std::string> files;
  std::vector<std::pair<std::string, fs::file_time_type>> stamps;

  // A script under the test folder with a picture of one colour, its file and stamp kept
  // so the test can tell the menu left it as it was.
  std::string AddPictured(const std::string& name, const QColor& colour) {
    const std::string path = dir + "/" + name;
    SavePictureScript(path, colour);
    files.push_back(path);
    stamps.emplace_back(quortest::ReadFile(path), fs::last_write_time(path));
    return path;
  }
};

TEST_F(ImgMenuWindow, OpensUsesButtonsAndKeepsThePositionInTheFile) {
  CDlgImgMenu* dlg = CDlgImgMenu::OpenDlgDoNoModal(nullptr, menu, 0);
  ASSERT_TRUE(dlg);
  QPointer<CDlgImgMenu> guard(dlg);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, quortest::kStateWaitMs));
  EXPECT_EQ(dlg->m_stTitle->text().toStdString(), "道路菜单");
  ASSERT_EQ(dlg->m_tabDwgFile->count(), 2);
  EXPECT_EQ(dlg->m_tabDwgFile->tabText(0).toStdString(), "道路");
  EXPECT_EQ(dlg->m_tabDwgFile->tabToolTip(1).toStdString(), "墙脚本");
  // The file's current group is shown: 2 x 2 cells, 5 buttons, so two pages.
  EXPECT_EQ(dlg->m_tabDwgFile->currentIndex(), 1);
  EXPECT_EQ(dlg->m_grid.GetRowCount(), 2);
  EXPECT_EQ(dlg->m_stPageView->text().toStdString(), "第1页, 共2页");
  EXPECT_FALSE(dlg->m_btnPageUp->isEnabled());
  quortest::WindowClick(dlg->m_btnPageDown, Qt::LeftButton);
  EXPECT_EQ(dlg->m_stPageView->text().toStdString(), "第2页, 共2页");
  EXPECT_FALSE(dlg->m_btnPageDown->isEnabled());
  quortest::WindowClick(dlg->m_btnPageUp, Qt::LeftButton);

  // The same file, however spelled, brings the same window; a new window is asked for
  // explicitly; a file whose name differs only in case is another menu.
  EXPECT_EQ(CDlgImgMenu::OpenDlgDoNoModal(nullptr, dir + "/./roads/../menu.mni", 0), dlg);
  CDlgImgMenu* second = CDlgImgMenu::OpenDlgDoNoModal(nullptr, menu, 1);
  ASSERT_NE(second, dlg);
  EXPECT_EQ(second->m_sWndKey, CDlgImgMenu::KeyOf(menu) + "=|=0");
  second->close();
  QApplication::processEvents();
  quortest::WriteFile(dir + "/MENU.mni", plat::Utf8ToGbk("大写,0\r\n***X\r\nroads/red.qcf\r\n"));
  CDlgImgMenu* upper = CDlgImgMenu::OpenDlgDoNoModal(nullptr, dir + "/MENU.mni", 0);
  ASSERT_NE(upper, dlg);
  EXPECT_EQ(upper->m_stTitle->text().toStdString(), "大写");
  upper->close();
  QApplication::processEvents();

  // Group one: pictures from the scripts' stored pictures, 60 x 60 cells.
  dlg->m_tabDwgFile->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_EQ(dlg->m_grid.GetRowCount(), 1);
  EXPECT_EQ(dlg->m_grid.GetColumnCount(), 3);
  EXPECT_EQ(dlg->m_stPageView->text().toStdString(), "第1页, 共1页");
  const QImage shot = dlg->grab().toImage();
  quortest::SaveShot(shot, QStringLiteral("imgmenu_window"));

  // The selected first cell is shaded; the others show their pictures as they are.
  const QPoint green = dlg->m_grid.mapTo(dlg, CellCentre(dlg, 0, 1));
  const QPoint blue = dlg->m_grid.mapTo(dlg, CellCentre(dlg, 0, 2));
  EXPECT_EQ(QColor(shot.pixel(green)), QColor(Qt::green));
  EXPECT_EQ(QColor(shot.pixel(blue)), QColor(Qt::blue));

  const std::string redPath = dir + "/roads/red.qcf";
  const std::string greenPath = dir + "/roads/green.qcf";
  // A plain click only selects; a double-click runs the button as its record says.
  Click(dlg, 0, 0);
  EXPECT_TRUE(g_calls.empty());
  DoubleClick(dlg, 0, 0);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], RunText(redPath, "w=1;h=2", "红", "1", "0", "2"));
  // Alt with a click runs it with its input form first.
  g_calls.clear();
  Click(dlg, 0, 0, Qt::AltModifier);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], RunText(redPath, "w=1;h=2", "红", "0", "0", "2"));
  // Shift with a double-click opens the script in the editor once, not twice.
  g_calls.clear();
  DoubleClick(dlg, 0, 1, Qt::ShiftModifier);
  EXPECT_EQ(g_calls, std::vector<std::string>{"open " + greenPath});
  // The edit button opens the menu file itself.
  g_calls.clear();
  quortest::WindowClick(dlg->m_btnNotepad, Qt::LeftButton);
  EXPECT_EQ(g_calls, std::vector<std::string>{"open " + menu});

  // Minimise to the title strip and back: the size of the last layout returns.
  const QSize normal = dlg->size();
  quortest::WindowClick(dlg->m_btnMini, Qt::LeftButton);
  EXPECT_EQ(dlg->height(), CDlgImgMenu::kStripHeight);
  quortest::WindowClick(dlg->m_btnMini, Qt::LeftButton);
  EXPECT_EQ(dlg->size(), normal);

  // Select the second button of group one, switch to the walls and pick the fourth,
  // then close: the file holds the group and both current buttons; nothing else moved.
  Click(dlg, 0, 1);
  dlg->m_tabDwgFile->setCurrentIndex(1);
  QApplication::processEvents();
  quortest::WindowClick(dlg->m_btnPageDown, Qt::LeftButton);
  {
    // The document has no picture of its own: its button shows a card with its tip.
    const QImage page = dlg->grab().toImage();
    quortest::SaveShot(page, QStringLiteral("imgmenu_window_page2"));
    QRect r;
    ASSERT_TRUE(dlg->m_grid.GetCellRect(0, 0, &r));
    r.translate(dlg->m_grid.viewport()->mapTo(dlg, QPoint(0, 0)));
    int inked = 0;
    for (int y = r.top() + 2; y < r.bottom() - 2; ++y)
      for (int x = r.left() + 2; x < r.right() - 2; ++x)
        if (QColor(page.pixel(x, y)).blue() > 150 && QColor(page.pixel(x, y)).red() < 100) ++inked;
    EXPECT_GT(inked, 10);
  }
  Click(dlg, 0, 0);  // item 4 on the second page
  dlg->m_tabDwgFile->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_EQ(dlg->m_grid.GetCurSel(), 1);  // the group's selection came back
  quortest::WindowClick(dlg->m_btnClose, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(STDGlobeInfo()->WndLookUp(CDlgImgMenu::KeyOf(menu), ""));
  std::string expected = menuText;
  expected.replace(expected.find("道路菜单,1"), std::string("道路菜单,1").size(), "道路菜单,0");
  expected.replace(expected.find("|1|3|60|60|0|"), 13, "|1|3|60|60|1|");
  expected.replace(expected.find("|2|2|50|40|0|"), 13, "|2|2|50|40|4|");
  EXPECT_EQ(plat::GbkToUtf8(quortest::ReadFile(menu)), expected);
}

// Scripts with a drawing at survey coordinates, shown in groups that ask for a black and
// for a white ground: the pictures take the group's ground, not the script's own.
TEST_F(ImgMenuWindow, PicturesTakeTheGroundOfTheirGroup) {
  const std::string drawn = dir + "/drawn/line.qcf";
  fs::create_directories(dir + "/drawn");
  {
    JScript s;
    JAction a;
    s.m_actions.Add(a);
    s.SetCurrentAction(0);
    auto* line = new JLine(JPoint3d(5e5, 4e6, 0), JPoint3d(5e5 + 40, 4e6 + 40, 0), std::string());
    line->m_nColor = 1;
    s.m_preview.Database().AddImgToDb(line);
    s.m_preview.m_sLayer = "0";  // the script itself keeps colour on black
    ASSERT_EQ(s.SaveFile(drawn, 0), 1);
  }
  files.push_back(drawn);
  stamps.emplace_back(quortest::ReadFile(drawn), fs::last_write_time(drawn));
  const std::string path = dir + "/ground.mni";
  quortest::WriteFile(path, plat::Utf8ToGbk("底色,0\r\n***黑|t|1|2|70|70|1|1|1|1\r\n"
                                            "drawn/line.qcf|线||0|0\r\nnotes.docx|文档||0|0\r\n"
                                            "***白|t|1|2|70|70|1|0|1|1\r\n"
                                            "drawn/line.qcf|线||0|0\r\nnotes.docx|文档||0|0\r\n"));
  CDlgImgMenu* dlg = CDlgImgMenu::OpenDlgDoNoModal(nullptr, path, 0);
  ASSERT_TRUE(dlg);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, quortest::kStateWaitMs));
  // A pixel of the drawing's ground: a corner of the first cell, away from the line.
  const auto ground = [&]() {
    QRect r;
    EXPECT_TRUE(dlg->m_grid.GetCellRect(0, 0, &r));
    const QImage shot = dlg->m_grid.viewport()->grab().toImage();
    return QColor(shot.pixel(r.left() + 8, r.top() + 8));
  };
  EXPECT_EQ(ground(), QColor(Qt::black));
  quortest::SaveShot(dlg->grab().toImage(), QStringLiteral("imgmenu_ground_black"));
  dlg->m_tabDwgFile->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(ground(), QColor(Qt::white));
  quortest::SaveShot(dlg->grab().toImage(), QStringLiteral("imgmenu_ground_white"));
  dlg->close();
  QApplication::processEvents();
}

TEST_F(ImgMenuWindow, CardsGetTheirPicturesPageByPageAsTheyAreShown) {
  // 14 scripts, each with a picture of its own colour, on pages of 2 x 3 cards.
  constexpr int kScripts = 14, kPerPage = 6;
  const auto colour = [](int i) { return QColor::fromHsv(i * 360 / kScripts, 255, 230); };
  std::vector<std::string> scripts;
  std::string text = "页,0\r\n***多|t|2|3|50|50|0|1|1|0\r\n";
  for (int i = 0; i < kScripts; ++i) {
    const std::string name = "many/s" + std::to_string(i) + ".qcf";
    scripts.push_back(AddPictured(name, colour(i)));
    if (HasFatalFailure()) return;
    text += name + "|" + std::to_string(i) + "||0|0\r\n";
  }
  const std::string path = dir + "/many.mni";
  quortest::WriteFile(path, plat::Utf8ToGbk(text));
  CDlgImgMenu* dlg = CDlgImgMenu::OpenDlgDoNoModal(nullptr, path, 0);
  ASSERT_TRUE(dlg);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, quortest::kStateWaitMs));
  for (int page = 0; page < 3; ++page) {
    quortest::SettleRounds();
    CScriptPreviewCache::FlushWrites();
    // Only the scripts of the pages shown so far have pictures in the cache.
    for (int i = 0; i < kScripts; ++i)
      EXPECT_EQ(CachedPictures(scripts[i]).size(), i < (page + 1) * kPerPage ? 1u : 0u)
          << "script " << i << " with page " << page + 1 << " shown";
    // What the screen shows in each cell of the page: the script's colour, or the ground
    // where the page has no more buttons.
    const auto off = [&](const QImage& img, int cell, QColor* seenOut = nullptr, QColor* wantOut = nullptr) {
      QRect r;
      if (!dlg->m_grid.GetCellRect(cell / 3, cell % 3, &r)) return 1000;
      const QColor seen = img.pixelColor(dlg->m_grid.viewport()->mapTo(dlg, r.center()));
      const int i = page * kPerPage + cell;
      const QColor want = i < kScripts ? colour(i) : QColor(Qt::black);
      if (seenOut) *seenOut = seen;
      if (wantOut) *wantOut = want;
      return std::abs(seen.red() - want.red()) + std::abs(seen.green() - want.green()) +
             std::abs(seen.blue() - want.blue());
    };
    // The window's pixels reach the display a moment after it painted them.
    QImage screen;
    quortest::WaitFor([&] {
      screen = dlg->screen()->grabWindow(dlg->winId()).toImage();
      for (int cell = 0; cell < kPerPage; ++cell)
        if (off(screen, cell) > 12) return false;
      return true;
    });
    for (int cell = 0; cell < kPerPage; ++cell) {
      QColor seen, want;
      EXPECT_LE(off(screen, cell, &seen, &want), 12)
          << "page " << page + 1 << " cell " << cell << " shows " << seen.name().toStdString()
          << " for " << want.name().toStdString();
    }
    quortest::SaveShot(screen, QStringLiteral("imgmenu_page%1").arg(page + 1));
    if (page < 2) quortest::WindowClick(dlg->m_btnPageDown, Qt::LeftButton);
  }
  // Back to the first page: its pictures are kept, not made again.
  const auto before = CachedPictures(scripts[0]);
  quortest::WindowClick(dlg->m_btnPageUp, Qt::LeftButton);
  quortest::WindowClick(dlg->m_btnPageUp, Qt::LeftButton);
  quortest::SettleRounds();
  QRect r;
  ASSERT_TRUE(dlg->m_grid.GetCellRect(0, 0, &r));
  const auto firstCell = [&] {
    return dlg->screen()->grabWindow(dlg->winId()).toImage().pixel(dlg->m_grid.viewport()->mapTo(dlg, r.center()));
  };
  quortest::WaitFor([&] { return firstCell() == colour(0).rgb(); });
  EXPECT_EQ(firstCell(), colour(0).rgb());
  dlg->close();
  quortest::SettleRounds();
  CScriptPreviewCache::FlushWrites();
  EXPECT_EQ(CachedPictures(scripts[0]), before);
}

TEST_F(ImgMenuWindow, CloseFlagReloadAndPreviewOfEditedLines) {
  CDlgImgMenu* dlg = CDlgImgMenu::OpenDlgDoNoModal(nullptr, menu, 0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, quortest::kStateWaitMs));
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, quortest::kStateWaitMs));
  dlg->m_tabDwgFile->setCurrentIndex(0);
  QApplication::processEvents();

  // The file was edited: reload shows the new group names and buttons.
  std::string edited = menuText;
  edited.replace(edited.find("***墙|"), std::string("***墙|").size(), "***新墙|");
  quortest::WriteFile(menu, plat::Utf8ToGbk(edited));
  quortest::WindowKey(dlg, Qt::Key_F5);
  ASSERT_EQ(dlg->m_tabDwgFile->count(), 2);
  EXPECT_EQ(dlg->m_tabDwgFile->tabText(1).toStdString(), "新墙");
  EXPECT_EQ(dlg->m_tabDwgFile->currentIndex(), 0);

  // Unsaved lines from the editor are shown without the file being read or written.
  const std::string before = quortest::ReadFile(menu);
  const auto time = fs::last_write_time(menu);
  ASSERT_TRUE(CDlgImgMenu::PreviewMenuLines(
      menu, {"预览,0", "***只有一组|t|1|1|30|30|0|1|1|1", "roads/green.qcf|绿"}));
  EXPECT_EQ(dlg->m_tabDwgFile->count(), 1);
  EXPECT_EQ(dlg->m_stTitle->text().toStdString(), "预览");
  EXPECT_EQ(quortest::ReadFile(menu), before);
  EXPECT_EQ(fs::last_write_time(menu), time);
  quortest::WindowKey(dlg, Qt::Key_F5);
  EXPECT_EQ(dlg->m_tabDwgFile->count(), 2);

  // A button whose close flag is "1" runs and then closes the menu.
  QPointer<CDlgImgMenu> guard(dlg);
  DoubleClick(dlg, 0, 2);
  EXPECT_EQ(g_calls, std::vector<std::string>{
                         RunText(dir + "/roads/blue.qcf", "", "蓝", "0", "1", "")});
  QApplication::processEvents();
  EXPECT_FALSE(STDGlobeInfo()->WndLookUp(CDlgImgMenu::KeyOf(menu), ""));
  QTest::qWait(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}

// A missing menu opens empty, to be written; a file that is there but no menu is said
// (with why) and leaves no window behind.
TEST_F(ImgMenuWindow, MissingMenuOpensEmptyADamagedOneLeavesNoWindow) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  CDlgImgMenu* gone = CDlgImgMenu::OpenDlgDoNoModal(nullptr, dir + "/gone.mni", 0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(gone, quortest::kStateWaitMs));
  gone->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(gone, quortest::kStateWaitMs));
  EXPECT_EQ(gone->m_tabDwgFile->count(), 0);
  EXPECT_TRUE(ui.messages.empty());
  // Esc closes the menu window for good: it leaves the registry.
  quortest::WindowKey(gone, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(STDGlobeInfo()->WndLookUp(CDlgImgMenu::KeyOf(dir + "/gone.mni"), ""));
  EXPECT_FALSE(fs::exists(dir + "/gone.mni"));

  quortest::WriteFile(dir + "/bad.mni", std::string("x,0\r\n\0\0\0", 8));
  EXPECT_EQ(CDlgImgMenu::OpenDlgDoNoModal(nullptr, dir + "/bad.mni", 0), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text.rfind("Unable to load Quorvid Menu File!\n" + dir + "/bad.mni\n文件内容不是菜单文本", 0), 0u);
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(dynamic_cast<CDlgImgMenu*>(w) && w->isVisible()) << "a menu window stayed open";
  EXPECT_FALSE(STDGlobeInfo()->WndLookUp(CDlgImgMenu::KeyOf(dir + "/bad.mni"), ""));
  EXPECT_EQ(quortest::ReadFile(dir + "/bad.mni"), std::string("x,0\r\n\0\0\0", 8));
}

}  // namespace

namespace {

std::vector<std::string> g_chosen;
void* g_addObject = nullptr;
void RecordChoice() {
  g_chosen = {STDGlobeInfo()->GetParameter(0), STDGlobeInfo()->GetParameter(1)};
}
void RecordAdd() { g_addObject = STDGlobeInfo()->GetObject(); }

TEST_F(ImgMenuWindow, ChoiceAndAddCommandsAndThePreviewOfAButton) {
  STDGlobeInfo()->AddFunction("TEST_MENU_CHOICE", &RecordChoice, 0);
  STDGlobeInfo()->AddFunction("TEST_MENU_ADD", &RecordAdd, 0);
  g_chosen.clear();
  g_addObject = nullptr;
  CDlgImgMenu* dlg = CDlgImgMenu::OpenDlgDoNoModal(nullptr, menu, 0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, quortest::kStateWaitMs));
  EXPECT_FALSE(dlg->m_btnAddNew->isVisible());
  dlg->SetCmdAddNew("TEST_MENU_ADD");
  EXPECT_TRUE(dlg->m_btnAddNew->isVisible());
  quortest::WindowClick(dlg->m_btnAddNew, Qt::LeftButton);
  EXPECT_EQ(g_addObject, static_cast<void*>(dlg));

  // Right click: the script's picture in the shared 3-D preview window, named by the tip.
  dlg->m_tabDwgFile->setCurrentIndex(0);
  QApplication::processEvents();
  Click(dlg, 0, 1, {}, Qt::RightButton);
  QApplication::processEvents();
  auto* preview = dynamic_cast<QWidget*>(STDGlobeInfo()->WndLookUp("DLG_IMAGE_PREVIEW_3D", ""));
  ASSERT_TRUE(preview);
  EXPECT_TRUE(preview->windowTitle().endsWith(QString::fromUtf8("绿")));
  preview->close();
  QApplication::processEvents();

  // With a choice command a double-click hands the button over instead of running it,
  // then the menu closes.
  dlg->m_sChoiceCmd = "TEST_MENU_CHOICE";
  DoubleClick(dlg, 0, 2);
  EXPECT_TRUE(g_calls.empty());
  const std::string blue = dir + "/roads/blue.qcf";
  EXPECT_EQ(g_chosen, (std::vector<std::string>{blue, blue}));
  QApplication::processEvents();
  EXPECT_FALSE(STDGlobeInfo()->WndLookUp(CDlgImgMenu::KeyOf(menu), ""));
  STDGlobeInfo()->DelFunction("TEST_MENU_CHOICE", 0);
  STDGlobeInfo()->DelFunction("TEST_MENU_ADD", 0);
}

}  // namespace

namespace {

TEST_F(ImgMenuWindow, ModalMenuGivesTheChosenButtonAsResultAndABadGroupShowsTheFirst) {
  // The header names a group the file does not have: the first group is shown.
  quortest::WriteFile(menu, plat::Utf8ToGbk("m,7\r\n***一|t|1|2|40|40|1\r\nroads/red.qcf|R\r\n"
                                            "roads/green.qcf|G\r\n***二\r\nwalls/a.qcf\r\n"));
  CDlgImgMenu dlg;
  dlg.m_sFilePath = menu;
  QTimer::singleShot(0, &dlg, [&] {
    EXPECT_EQ(dlg.m_tabDwgFile->currentIndex(), 0);
    EXPECT_EQ(dlg.m_grid.GetCurSel(), 1);
    DoubleClick(&dlg, 0, 0);
  });
  EXPECT_EQ(dlg.OpenDlgDoModal(), QDialog::Accepted);
  EXPECT_TRUE(g_calls.size() == 1u && g_calls[0].rfind("run " + dir + "/roads/red.qcf|", 0) == 0);
  EXPECT_EQ(STDGlobeInfo()->GetResult(0), dir + "/roads/red.qcf");
  EXPECT_EQ(STDGlobeInfo()->GetResult(1), dir + "/roads/red.qcf");
}

TEST_F(ImgMenuWindow, DrawingsAreRenderedAsThe3DPreviewShowsThemAndTheCacheIsKept) {
  const std::string solid = dir + "/solid/box.qcf";
  fs::create_directories(dir + "/solid");
  SaveSolidScript(solid);
  files.push_back(solid);
  stamps.emplace_back(quortest::ReadFile(solid), fs::last_write_time(solid));
  const std::string path = dir + "/solid.mni";
  quortest::WriteFile(
      path, plat::Utf8ToGbk("立体,0\r\n***黑|t|1|1|80|80|0|1|1|1\r\nsolid/box.qcf|体||0|0\r\n"
                            "***白|t|1|1|80|80|0|0|1|1\r\nsolid/box.qcf|体||0|0\r\n"));
  ASSERT_TRUE(PreviewSnapshot::Available());
  const auto open = [&]() {
    CDlgImgMenu* dlg = CDlgImgMenu::OpenDlgDoNoModal(nullptr, path, 0);
    EXPECT_TRUE(dlg && QTest::qWaitForWindowExposed(dlg, quortest::kStateWaitMs));
    return dlg;
  };
  const auto close = [](CDlgImgMenu* dlg) {
    dlg->close();
    quortest::SettleRounds();
    CScriptPreviewCache::FlushWrites();
  };
  // A group's pictures are made when its tab is shown: clicked through the window.
  const auto showGroup = [](CDlgImgMenu* dlg, int g) {
    quortest::WindowClick(dlg->m_tabDwgFile, Qt::LeftButton, {},
                          dlg->m_tabDwgFile->tabRect(g).center());
    QApplication::processEvents();
    EXPECT_EQ(dlg->m_tabDwgFile->currentIndex(), g);
  };

  // Where the renderer is missing the drawing is drawn in plan, and cached as such.
  QImage plan;
  {
    // The renderer comes back however this part ends.
    struct Unregistered {
      CFunctionRegistry::Function renderer =
          STDGlobeInfo()->FindFunction(PreviewSnapshot::kFunction);
      Unregistered() { STDGlobeInfo()->DelFunction(PreviewSnapshot::kFunction, 0); }
      ~Unregistered() { STDGlobeInfo()->AddFunction(PreviewSnapshot::kFunction, renderer, 0); }
    } unregistered;
    ASSERT_TRUE(unregistered.renderer);
    CDlgImgMenu* dlg = open();
    ASSERT_TRUE(dlg);
    for (int g : {1, 0}) showGroup(dlg, g);
    plan = PictureOf(dlg->m_menu[0].m_aPreviews[0]);
    close(dlg);
  }
  const auto planFiles = CachedPictures(solid);
  EXPECT_EQ(planFiles.size(), 2u);
  for (const auto& [name, time] : planFiles) EXPECT_EQ(name.find("-3d"), std::string::npos) << name;

  // With the renderer the plan pictures are not taken for its own: the box is shaded, in
  // the group's ground, filling the middle of the cell.
  CDlgImgMenu* dlg = open();
  ASSERT_TRUE(dlg);
  std::vector<QImage> first;
  for (int g : {0, 1}) {
    const QRgb ground = g == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    showGroup(dlg, g);
    const ImageSetup& item = dlg->m_menu[g].m_aPreviews[0];
    const QImage pic = PictureOf(item);
    ASSERT_EQ(pic.size(), QSize(80, 80)) << g;
    EXPECT_DOUBLE_EQ(item.m_rcImage.Width(), 80);
    for (const QPoint corner : {QPoint(1, 1), QPoint(78, 1), QPoint(1, 78), QPoint(78, 78)})
      EXPECT_EQ(pic.pixel(corner), ground) << g << " " << corner.x() << "," << corner.y();
    EXPECT_TRUE(Reddish(pic.pixel(40, 40))) << g << " " << std::hex << pic.pixel(40, 40);
    int red = 0;
    std::map<QRgb, int> shades;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 80; ++x)
        if (Reddish(pic.pixel(x, y))) ++red, ++shades[pic.pixel(x, y)];
    EXPECT_GT(red, 80 * 80 / 4) << g;
    // Faces lit differently, each a good part of the cell: not one flat fill.
    int faces = 0;
    for (const auto& [shade, count] : shades) faces += count >= 80 * 80 / 20;
    EXPECT_GE(faces, 2) << g;
    EXPECT_NE(pic, plan) << g;
    first.push_back(pic);
  }
  // The window shows the rendered picture in the cell.
  {
    QRect r;
    ASSERT_TRUE(dlg->m_grid.GetCellRect(0, 0, &r));
    const QImage shown = dlg->m_grid.viewport()->grab().toImage();
    EXPECT_TRUE(Reddish(shown.pixel(r.center()))) << std::hex << shown.pixel(r.center());
  }
  close(dlg);
  const auto made = CachedPictures(solid);
  std::vector<std::string> rendered;
  for (const auto& [name, time] : made)
    if (name.find("-3d.png") != std::string::npos) rendered.push_back(name);
  EXPECT_EQ(rendered.size(), 2u);

  // A second opening takes the cached pictures: nothing is made or rewritten.
  dlg = open();
  ASSERT_TRUE(dlg);
  for (int g : {0, 1}) {
    showGroup(dlg, g);
    EXPECT_EQ(PictureOf(dlg->m_menu[g].m_aPreviews[0]), first[g]) << g;
  }
  close(dlg);
  EXPECT_EQ(CachedPictures(solid), made);
}

// A page several screens tall: the cards in view have their pictures when the window
// comes up and the rest follow from the event loop, nearest the view first; cards
// scrolled to before their turn are painted with their pictures; each picture reaches
// the cache once.
TEST_F(ImgMenuWindow, CardsOutOfSightFollowNearestFirstAndNoneIsShownWithoutItsPicture) {
  constexpr int kCols = 2, kCell = 200;
  const int screenHeight = QGuiApplication::primaryScreen()->size().height();
  const int rows = 5 * screenHeight / kCell + 2;
  const int count = rows * kCols;
  const auto colour = [count](int i) { return QColor::fromHsv(i * 330 / count, 255, 230); };
  std::vector<std::string> scripts;
  std::string text = "高,0\r\n***高|t|" + std::to_string(rows) + "|" + std::to_string(kCols) + "|" +
                     std::to_string(kCell) + "|" + std::to_string(kCell) + "|0|1|1|0\r\n";
  for (int i = 0; i < count; ++i) {
    const std::string name = "tall/t" + std::to_string(i) + ".qcf";
    scripts.push_back(AddPictured(name, colour(i)));
    if (HasFatalFailure()) return;
    text += name + "|" + std::to_string(i) + "||0|0\r\n";
  }
  const std::string path = dir + "/tall.mni";
  quortest::WriteFile(path, plat::Utf8ToGbk(text));

  CDlgImgMenu* dlg = CDlgImgMenu::OpenDlgDoNoModal(nullptr, path, 0);
  ASSERT_TRUE(dlg);
  CViewQuorGrid& grid = dlg->m_grid;
  ASSERT_EQ(grid.GetRowCount(), rows);
  // Whether every card of a row has its picture.
  const auto made = [&](int row) {
    for (int c = 0; c < kCols; ++c) {
      const CGridCellBase* cell = grid.GetCell(row, c);
      if (!cell || cell->GetPreImage().m_arImage.empty()) return false;
    }
    return true;
  };
  // Shown, before the event loop ran: the first screen's cards have their pictures, the
  // last rows none yet.
  const int firstScreen = grid.height() / kCell;
  ASSERT_GT(firstScreen, 0);
  ASSERT_LT(firstScreen + 2, rows);
  for (int r = 0; r < firstScreen; ++r) EXPECT_TRUE(made(r)) << "row " << r;
  for (int r = firstScreen + 2; r < rows; ++r) EXPECT_FALSE(made(r)) << "row " << r;

  // The cards in the viewport as a picture of the window shows them; the items seen are
  // added to `seen`.
  std::set<int> seen;
  // Checks the cards (with expect set) or only tells whether all show their pictures.
  const auto cardsShown = [&](const QImage& shot, const char* when, bool expect) {
    const QRect view = grid.viewport()->rect();
    int shown = 0;
    bool all = true;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < kCols; ++c) {
        QRect cell;
        if (!grid.GetCellRect(r, c, &cell)) continue;
        // Also a card only partly in view: its part shown is its picture, not the ground.
        const QRect part = cell.adjusted(1, 1, -2, -2) & view;
        if (part.width() < 4 || part.height() < 4) continue;
        const QPoint at = grid.viewport()->mapTo(dlg, part.center());
        const QColor got = shot.pixelColor(at), want = colour(grid.GetCurSel(r, c));
        const int off = std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                        std::abs(got.blue() - want.blue());
        all = all && off <= 12;
        ++shown;
        if (!expect) continue;
        EXPECT_LE(off, 12) << when << ": row " << r << " column " << c << " shows " << got.name().toStdString();
        seen.insert(grid.GetCurSel(r, c));
      }
    if (expect) EXPECT_GT(shown, 0) << when;
    return all && shown > 0;
  };
  const auto expectCardsShown = [&](const QImage& shot, const char* when) { cardsShown(shot, when, true); };
  // A page down on the scroll bar's track, through the window.
  QScrollBar* bar = grid.verticalScrollBar();
  const auto pageDown = [&] {
    quortest::WindowClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 24));
  };
  const auto pageUp = [&] {
    quortest::WindowClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 24));
  };
  // Two pages down before the event loop ran, past cards still waiting (none of those
  // now in view was made at the start, and no turn of the loop made any since): they are
  // painted with their pictures.
  ASSERT_TRUE(bar->isVisible());
  // The page scrolls up and down only: its bar covers no card and brings no second bar.
  EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
  EXPECT_GE(grid.viewport()->width(), kCols * kCell);
  const QPoint lowerTrack(bar->width() / 2, bar->height() - 24);
  ClickWithoutATurn(bar, lowerTrack);
  ClickWithoutATurn(bar, lowerTrack);
  const int top = grid.GetTopleftNonFixedCell(true).row;
  ASSERT_GE(top, firstScreen + 2);
  expectCardsShown(dlg->grab().toImage(), "scrolled before the cards' turn");

  // The rest come from the event loop, a few at a time, nearest the rows in view first,
  // above and below alike.
  std::vector<bool> before(rows);
  for (int r = 0; r < rows; ++r) before[r] = made(r);
  int bottom = top;
  for (int r = top; r < rows; ++r) {
    QRect cell;
    if (grid.GetCellRect(r, 0, &cell) && cell.top() < grid.viewport()->height()) bottom = r;
  }
  const auto distance = [&](int r) { return std::max({0, top - r, r - bottom}); };
  int turns = 0;
  while (grid.PendingPictures() > 0 && turns < 10000) {
    QCoreApplication::processEvents();
    ++turns;
    int farthestMade = 0, nearestWaiting = INT_MAX;
    for (int r = 0; r < rows; ++r) {
      if (before[r]) continue;
      if (made(r))
        farthestMade = std::max(farthestMade, distance(r));
      else
        nearestWaiting = std::min(nearestWaiting, distance(r));
    }
    ASSERT_LE(farthestMade, nearestWaiting) << "after " << turns << " turns of the event loop";
  }
  ASSERT_EQ(grid.PendingPictures(), 0);
  // A few per turn: the window answered between them.
  EXPECT_GT(turns, 2);
  for (int r = 0; r < rows; ++r) EXPECT_TRUE(made(r)) << "row " << r;

  // Every picture is in the cache once; scrolled through to the top and down to the end
  // again, the screen shows every card's picture and nothing is made twice.
  CScriptPreviewCache::FlushWrites();
  std::vector<std::map<std::string, fs::file_time_type>> cached;
  for (const std::string& s : scripts) {
    cached.push_back(CachedPictures(s));
    EXPECT_EQ(cached.back().size(), 1u) << s;
  }
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, quortest::kStateWaitMs));
  for (int step = 0; step < 3 * rows && grid.GetTopleftNonFixedCell(true).row > 0; ++step) pageUp();
  ASSERT_EQ(grid.GetTopleftNonFixedCell(true).row, 0);
  for (int step = 0; step < 3 * rows; ++step) {
    quortest::SettleRounds();
    // The window's pixels reach the display a moment after it painted them.
    QImage onScreen;
    quortest::WaitFor([&] {
      return cardsShown(onScreen = dlg->screen()->grabWindow(dlg->winId()).toImage(), "", false);
    });
    expectCardsShown(onScreen, "scrolling down");
    const int was = grid.GetTopleftNonFixedCell(true).row;
    pageDown();
    if (grid.GetTopleftNonFixedCell(true).row == was) break;
  }
  EXPECT_EQ(static_cast<int>(seen.size()), count);
  quortest::SaveShot(dlg->screen()->grabWindow(dlg->winId()).toImage(),
                     QStringLiteral("imgmenu_tall_end"));
  dlg->close();
  quortest::SettleRounds();
  CScriptPreviewCache::FlushWrites();
  for (std::size_t i = 0; i < scripts.size(); ++i)
    EXPECT_EQ(CachedPictures(scripts[i]), cached[i]) << scripts[i];
}

}  // namespace
