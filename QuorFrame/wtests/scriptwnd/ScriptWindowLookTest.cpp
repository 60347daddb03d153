// What a person sees of whole run-time script windows on a real display: the window a
// script gets without a description of its own, and a described window with a tab
// control, a plan preview of a site at survey coordinates, an input grid, a button strip
// and a value-set bar. Each picture is checked for what would make it unusable (blank
// panes, panes cut off by the window or lying over each other, captions that do not
// fit); with QUOR_SHOTS_DIR set the pictures are also saved there as PNG files.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QOpenGLContext>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorCtrl/frame/CJTabView.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/IScriptWindow.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndInput.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorFrame/ui/CScWndSave.h"
#include "QuorFrame/ui/CScWndTab.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorGLTestApp.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorMouseTest.h"
#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorView/ui/CGLView.h"
#include "UiRecorder.h"

namespace {

// A site outline of len by wid metres at survey coordinates, a building inside it and
// an access road across, as lines of three colours.
const char* const kSiteCode =
    "local function L(x1, y1, x2, y2, c) "
    "outputimage(string.format('LINE=|=%.3f,%.3f,0=|=%.3f,%.3f,0=|=0=|=%d', x1, y1, x2, y2, c)) "
    "end "
    "local x0, y0, a, b = 500000, 4000000, tonumber(len), tonumber(wid) "
    "L(x0, y0, x0 + a, y0, 1) L(x0 + a, y0, x0 + a, y0 + b, 1) "
    "L(x0 + a, y0 + b, x0, y0 + b, 1) L(x0, y0 + b, x0, y0, 1) "
    "L(x0 + a * 0.2, y0 + b * 0.3, x0 + a * 0.6, y0 + b * 0.3, 3) "
    "L(x0 + a * 0.6, y0 + b * 0.3, x0 + a * 0.6, y0 + b * 0.7, 3) "
    "L(x0 + a * 0.6, y0 + b * 0.7, x0 + a * 0.2, y0 + b * 0.7, 3) "
    "L(x0 + a * 0.2, y0 + b * 0.7, x0 + a * 0.2, y0 + b * 0.3, 3) "
    "L(x0, y0 + b * 0.1, x0 + a, y0 + b * 0.9, 5)";

void AddVar(JScript& s, int type, const char* name, const char* value, const char* label) {
  JVariable var(type, value, name, label);
  s.m_variables.Add(var);
}

// Six variables and three actions: a site plan, a report and a bill of quantities.
JScript SiteScript(const std::string& path) {
  JScript s;
  AddVar(s, 0, "len", "120", "场地长度(m)");
  AddVar(s, 0, "wid", "80", "场地宽度(m)");
  AddVar(s, 0, "h", "3.5", "挡墙高度(m)");
  AddVar(s, 0, "slope", "1.5", "边坡坡率");
  AddVar(s, 1, "mat", "C30", "混凝土等级");
  AddVar(s, 1, "name", "北区停车场", "工程名称");
  s.m_actions.Add(quortest::MakeAction("场地平面图", {kSiteCode}, JAction::kDrawing));
  s.m_actions.Add(quortest::MakeAction("计算书", {"x = 1"}, JAction::kWord));
  s.m_actions.Add(quortest::MakeAction("工程量表", {"x = 2"}, JAction::kExcel));
  s.m_sFilePath = path;
  return s;
}

bool Dark(QRgb c) { return qGray(c) < 96; }

int Colours(const QImage& img, const QRect& r) {
  QSet<QRgb> seen;
  const QRect box = r.intersected(img.rect());
  for (int y = box.top(); y <= box.bottom(); y += 2)
    for (int x = box.left(); x <= box.right(); x += 2) seen.insert(img.pixel(x, y));
  return static_cast<int>(seen.size());
}

bool HasDark(const QImage& img, const QRect& r) {
  const QRect box = r.intersected(img.rect());
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (Dark(img.pixel(x, y))) return true;
  return false;
}

// Lets events run until the condition holds. Waits in time, not in rounds of events: the
// pane calls its script a few milliseconds after an edit, and rounds with nothing to do
// pass in less than that.
bool WaitUntil(const std::function<bool()>& done) {
  return quortest::WaitFor(done);
}

class ScriptWindowLook : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::GLApp();
    quortest::ResetRunState();
    plat::SetUiHost(&ui);
    dir = quortest::FreshDir("scriptwnd-look");
  }
  void TearDown() override {
    if (wnd) {
      if (!wnd->m_sWndName.empty()) STDGlobeInfo()->WndRemoveKey(wnd->m_sWndName, "", 0);
      delete wnd.data();
    }
    quortest::SettleRounds();
    quortest::ResetRunState();
    plat::SetUiHost(nullptr);
  }

  // Opens the window of a run's collector as a window session does.
  CDlgScriptWindow* Open(JScript& s, const std::vector<std::string>& desc) {
    CRunJScriptOut out(s);
    out.m_saDialog = desc;
    out.m_script.SetCurrentAction(-1);
    ScriptWindowOpenRequest req;
    req.pOut = &out;
    req.pSource = &s;
    STDGlobeInfo()->RunFunction(IScriptWindow::kOpenName, std::vector<std::string>{}, &req, 1);
    wnd = dynamic_cast<CDlgScriptWindow*>(STDGlobeInfo()->WndLookUp(req.sWndName, ""));
    if (wnd) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(wnd.data(), quortest::kStateWaitMs));
      // Keys go to the window a person works in: the active one.
      wnd->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(wnd.data(), quortest::kStateWaitMs));
      quortest::SettleRounds();
    }
    return wnd.data();
  }

  // Types a value into a value cell and ends the edit with Enter.
  void TypeValue(CGridCtrl* grid, int row, const char* text) {
    QRect cell;
    ASSERT_TRUE(grid->GetCellRect(row, 1, &cell));
    quortest::WindowClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(grid->hasFocus());
    quortest::WindowType(grid, QString::fromUtf8(text, 1));
    QWidget* edit = nullptr;
    for (QObject* child : grid->viewport()->children())
      if (auto* e = qobject_cast<QWidget*>(child);
          e && e->property(kCellEditorProperty).toBool() && !e->isHidden())
        edit = e;
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->hasFocus());
    quortest::WindowType(grid, QString::fromUtf8(text + 1));
    quortest::WindowKey(grid, Qt::Key_Return);
  }

  // The window as a person sees it, saved when a folder for pictures is named.
  QImage Shot(const char* name) {
    wnd->repaint();
    quortest::SettleRounds();
    const QImage img = wnd->grab().toImage();
    if (const char* folder = std::getenv("QUOR_SHOTS_DIR"); folder && *folder)
      img.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
    return img;
  }

  // Every pane shows something, lies inside the window and over no other pane (the tab
  // control is a backdrop that others lie on). The default layout lets the preview
  // reach one pixel under the panes beside it; more than that would hide something.
  void CheckPanes(const QImage& img) {
    EXPECT_EQ(img.size(), wnd->size());
    EXPECT_GT(Colours(img, img.rect()), 12);
    std::vector<QRect> placed;
    for (CDlgScriptWnd* pane : wnd->m_arWnd) {
      SCOPED_TRACE("pane " + std::to_string(pane->m_nWndId));
      ASSERT_TRUE(pane->isVisible());
      const QRect g = pane->geometry();
      EXPECT_TRUE(wnd->rect().contains(g));
      EXPECT_GT(Colours(img, g), 2);
      if (dynamic_cast<CScWndTab*>(pane)) continue;
      for (const QRect& other : placed) {
        const QRect both = g.intersected(other);
        EXPECT_TRUE(both.isEmpty() || both.width() <= 1 || both.height() <= 1);
      }
      placed.push_back(g);
    }
  }

  // The buttons' captions fit their buttons and are drawn.
  void CheckButtons(const QImage& img, CScWndButton* strip) {
    const QFontMetrics fm(strip->m_tabButton.font());
    const QPoint at = strip->m_tabButton.mapTo(wnd.data(), QPoint(0, 0));
    for (int i = 0; i < strip->m_tabButton.count(); ++i) {
      QString caption = strip->m_tabButton.tabText(i);
      caption.remove('&');
      const QRect r = strip->m_tabButton.tabRect(i);
      EXPECT_LE(fm.horizontalAdvance(caption), r.width()) << caption.toStdString();
      EXPECT_GE(r.height(), fm.height()) << caption.toStdString();
      EXPECT_TRUE(strip->m_tabButton.rect().contains(r)) << caption.toStdString();
      EXPECT_TRUE(HasDark(img, r.translated(at))) << caption.toStdString();
    }
  }

  // The grid's labels and values fit their cells.
  void CheckGrid(CScWndInput* input, int rows) {
    CGridCtrl* grid = input->m_grid;
    ASSERT_EQ(grid->GetRowCount(), rows);
    const QFontMetrics fm(grid->font());
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 2; ++c) {
        QRect cell;
        ASSERT_TRUE(grid->GetCellRect(r, c, &cell));
        const std::string text = grid->GetItemText(r, c);
        EXPECT_LE(fm.horizontalAdvance(QString::fromStdString(text)), cell.width()) << text;
        EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << text;
      }
  }

  // The preview's tab strip shows every tab whole, its caption drawn.
  void CheckTabs(const QImage& img, CScWndPreview* preview, int tabs) {
    CCustomTabCtrl* strip = preview->m_pTabView->m_wndTabCtrl;
    ASSERT_NE(strip, nullptr);
    QTabBar* bar = strip->TabBar();
    ASSERT_EQ(bar->count(), tabs);
    ASSERT_TRUE(strip->isVisible());
    const QPoint at = bar->mapTo(wnd.data(), QPoint(0, 0));
    for (int i = 0; i < tabs; ++i) {
      const QRect r = bar->tabRect(i);
      EXPECT_TRUE(bar->rect().contains(r)) << bar->tabText(i).toStdString();
      EXPECT_TRUE(HasDark(img, r.translated(at))) << bar->tabText(i).toStdString();
    }
  }

  // Ink of the drawing inside a view, away from its border.
  static int Ink(const QImage& img, const QRect& view) {
    const QRgb back = img.pixel(view.left() + 3, view.top() + 3);
    int n = 0;
    const QRect inner = view.adjusted(4, 4, -4, -4);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
      for (int x = inner.left(); x <= inner.right(); ++x)
        if (img.pixel(x, y) != back) ++n;
    return n;
  }

  plat::UiRecorder ui;
  std::string dir;
  QPointer<CDlgScriptWindow> wnd;
};

TEST_F(ScriptWindowLook, DefaultWindowOfASiteScript) {
  JScript s = SiteScript(dir + "/site.qcf");
  ASSERT_EQ(s.SaveFile(s.m_sFilePath, 0), 1);
  ASSERT_NE(Open(s, {}), nullptr);
  auto* preview = dynamic_cast<CScWndPreview*>(wnd->GetWndPtr(1, "view"));
  auto* input = dynamic_cast<CScWndInput*>(wnd->GetWndPtr(2, "input"));
  auto* strip = dynamic_cast<CScWndButton*>(wnd->GetWndPtr(3, "button"));
  ASSERT_TRUE(preview && input && strip);
  ASSERT_EQ(strip->m_tabButton.count(), 3);

  // A value typed into the grid: the input pane's edit handler draws the site into the
  // preview.
  TypeValue(input->m_grid, 0, "150");
  ASSERT_TRUE(WaitUntil([&] { return wnd->m_Script.GetValue("len") == "150"; }));
  quortest::SettleRounds(10);

  const QImage img = Shot("default-window");
  CheckPanes(img);
  CheckButtons(img, strip);
  CheckGrid(input, 6);
  CheckTabs(img, preview, 3);
  auto* view = dynamic_cast<CViewImage*>(preview->FindViewWidget(0, "img"));
  ASSERT_NE(view, nullptr);
  EXPECT_GT(view->m_3DCtrl.m_pGLView->m_database.m_ImageArray.GetSize(), 0);
  if (!view->m_3DCtrl.context() || !view->m_3DCtrl.context()->isValid())
    GTEST_SKIP() << "no OpenGL context on this display: the drawing is not seen";
  const QRect shown(view->mapTo(wnd.data(), QPoint(0, 0)), view->size());
  EXPECT_GT(Ink(img, shown), 200);
}

TEST_F(ScriptWindowLook, DescribedWindowWithEveryKindOfPane) {
  JScript s = SiteScript(dir + "/layout.qcf");
  s.m_variables.AddDefaultValueByName("方案A");
  ASSERT_EQ(s.SaveFile(s.m_sFilePath, 0), 1);
  ASSERT_NE(Open(s, {"window=||=0,0,980,640,1,1,1=||=北区停车场 场地布置",
                     "tab=||=1,1,-318,-2,0,0,3=||==||==||=0",
                     "view=||=8,8,-326,-10,0,0,3=||=2D,平面图;3D,三维=||==||=1",
                     "input=||=-3,36,308,-76,1,0,2=||==||==||=0",
                     "button=||=-3,-3,308,32,1,1,0=||=绘制平面(&D),act::0>>2|计算书(&c),act::1=||==||=0",
                     "option=||=-3,3,308,0,1,0,0=||==||==||=0"}),
            nullptr);
  auto* tab = dynamic_cast<CScWndTab*>(wnd->GetWndPtr(1, ""));
  auto* preview = dynamic_cast<CScWndPreview*>(wnd->GetWndPtr(2, "view"));
  auto* input = dynamic_cast<CScWndInput*>(wnd->GetWndPtr(3, "input"));
  auto* strip = dynamic_cast<CScWndButton*>(wnd->GetWndPtr(4, "button"));
  auto* save = dynamic_cast<CScWndSave*>(wnd->GetWndPtr(5, ""));
  ASSERT_TRUE(tab && preview && input && strip && save);

  quortest::WindowClick(&strip->m_tabButton, Qt::LeftButton, {},
                        strip->m_tabButton.tabRect(0).center());
  quortest::SettleRounds(10);
  auto* plan = dynamic_cast<CViewDraw*>(preview->FindViewWidget(0, "img"));
  ASSERT_NE(plan, nullptr);
  ASSERT_EQ(plan->GetObjects()->size(), 9u);

  const QImage img = Shot("described-window");
  CheckPanes(img);
  CheckButtons(img, strip);
  CheckGrid(input, 6);
  CheckTabs(img, preview, 2);
  // The tab control fills its pane, under the preview that lies on it.
  EXPECT_EQ(tab->m_tab.geometry(), tab->rect());
  EXPECT_TRUE(tab->geometry().contains(preview->geometry()));
  const QRect shown(plan->mapTo(wnd.data(), QPoint(0, 0)), plan->size());
  EXPECT_GT(Ink(img, shown), 200);
  // The value-set bar: its buttons show their one-character captions whole.
  for (QPushButton* b : {save->m_btnValueTable, save->m_btnValueDel, save->m_btnValueAdd}) {
    EXPECT_GE(b->width(), QFontMetrics(b->font()).horizontalAdvance(b->text()) + 4);
    EXPECT_GE(b->height(), QFontMetrics(b->font()).height());
  }
  EXPECT_GE(save->m_cmbValueName->findText("方案A"), 0);
}

}  // namespace
