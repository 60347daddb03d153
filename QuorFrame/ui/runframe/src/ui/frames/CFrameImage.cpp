/*
 * Builds a tabbed main window with a menu, a tool bar, a status bar and three starting tabs.
 * LoadInitFrame creates the frame, lets LoadFrame run OnCreate for the bars and the tab control,
 * restores the saved placement and then adds the default views, which need that tab control. Each
 * menu action carries its command id as data. UpdateMenuCommands uses the id to enable or grey the
 * action, and RunMenuCommand uses it to close the frame, choose the line tool or pass the command
 * to the active drawing view.
 */
#include "QuorFrame/ui/CFrameImage.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <cstdio>
#include <vector>

#include "QuorCtrl/window/CKeyIndicators.h"
#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorCtrl/frame/CQRDocument.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDrawTool.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {

const char* const kDefaultTabs[] = {"模型", "布局1", "布局2"};

// Formats two strings in two passes: the first call, without a buffer, returns the length, and the
// second writes the text. "%s-%s" with "ab" and "c" measures 4, so out gets 4 characters. A zero
// or negative length gives an empty string.
std::string Formatted(const char* format, const std::string& a, const std::string& b) {
  const int n = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // The extra byte is for the terminating null, which lands in the string's own terminator.
  if (n > 0) std::snprintf(out.data(), out.size() + 1, format, a.c_str(), b.c_str());
  return out;
}

}  // namespace

CFrameImage::CFrameImage(QWidget* parent)
    : CRegTabFrame(kClassKey, kPlaceKey, kBarStateKey, kTabCtrlId, parent) {}

// The callback gives the frame its registry key and title. LoadInitFrame formats the window title
// from m_sTitle, so a title set after that would not appear in it.
void CFrameImage::CreateFrame(CFrameImage*& pFrame, QWidget* pParent, const std::string& sTitle) {
  OpenFrame(pFrame, pParent, sTitle, [&sTitle](CFrameImage& frame) {
    frame.m_sKey = STDGlobeInfo()->WndGetKey(kClassKey, sTitle, 0);
    frame.m_sTitle = sTitle;
  });
}

int CFrameImage::LoadInitFrame(CFrameImage*& pFrame, QWidget* pParent) {
  if (!WidgetApplication()) return 0;
  // A frame passed in by the caller is used as it is; one is created only for a null pointer.
  if (!pFrame) pFrame = new CFrameImage;
  pFrame->m_sWindowTitle = Formatted(kTitleFormat, pFrame->m_sTitle, std::string());
  if (!pFrame->LoadFrame(pParent)) return 0;
  // Must follow LoadFrame, whose resize to a default size would otherwise overwrite the saved
  // placement.
  CWndOpr::LoadWindowPlace(pFrame, kPlaceKey, FrameGlobeInfo()->GetSettFile(), 1);
  pFrame->show();
  pFrame->update();
  int n = 0;
  for (const char* name : kDefaultTabs) {
    CViewImage* view = pFrame->AddNewView(name, "");
    // The layouts are drawn on white.
    if (view && n > 0 && view->m_3DCtrl.m_pGLView) view->m_3DCtrl.m_pGLView->m_nBackMode = 1;
    if (view) CQRDocument::SendInitialUpdate(view);
    // Counts names, not views added, so the first name alone keeps its background even if its view
    // could not be added.
    ++n;
  }
  pFrame->SetCurView(0);
  return 1;
}

// A negative result makes LoadFrame fail, and with it the opening of the frame.
int CFrameImage::OnCreate() {
  if (CTabSDIFrameWnd::OnCreate() < 0) return -1;

  QMenuBar* menus = MakeMenuBar(kMenuBarId);
  struct Item {
    const char* text;
    int id;
  };
  struct Menu {
    const char* text;
    std::vector<Item> items;
  };
  const Menu table[] = {{"文件(&F)",
                         {{"新建(&N)", CViewDraw::ID_MENUITEM_NEW},
                          {"打开(&O)", CViewDraw::ID_MENUITEM_OPEN},
                          {"另保存(&S)", CViewDraw::ID_MENUITEM_SAVEAS},
                          {"关闭(&C)", ID_FILE_CLOSE}}},
                        {"编辑(&E)",
                         {{"剪切(&T)", CViewDraw::ID_EDIT_CUT},
                          {"复制(&C)", CViewDraw::ID_EDIT_COPY},
                          {"粘贴(&P)", CViewDraw::ID_EDIT_PASTE},
                          {"删除(&D)", CViewDraw::ID_EDIT_CLEAR}}},
                        {"插入(&I)", {{"直线", ID_INSERT_LINE}}},
                        {"帮助(&H)", {}}};
  for (const Menu& m : table) {
    QMenu* menu = menus->addMenu(QString::fromUtf8(m.text));
    // The active tab may have changed since the last time, so the states are worked out again just
    // before a menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenuCommands(); });
    for (const Item& item : m.items) {
      QAction* a = menu->addAction(QString::fromUtf8(item.text));
      a->setData(item.id);
      // Captured by value because the action outlives this local table.
      const int id = item.id;
      connect(a, &QAction::triggered, this, [this, id] { RunMenuCommand(id); });
    }
  }
  UpdateMenuCommands();

  m_wndToolBar = new CMainToolBar(this);
  m_wndToolBar->setObjectName(QStringLiteral("toolbar%1").arg(int(kToolBarId)));
  m_wndToolBar->setProperty("BarID", int(kToolBarId));
  m_wndToolBar->setWindowTitle(QStringLiteral("工具栏"));

  m_wndStatusBar = new QStatusBar(this);
  m_wndStatusBar->setObjectName(QStringLiteral("statusbar%1").arg(int(kStatusBarId)));
  m_wndStatusBar->setProperty("BarID", int(kStatusBarId));
  // Each lock pane shows its text only while the lock is on.
  for (CKeyIndicators::Lock lock : {CKeyIndicators::kCaps, CKeyIndicators::kNum, CKeyIndicators::kScroll})
    CKeyIndicators::Instance().AddPane(m_wndStatusBar, lock);
  setStatusBar(m_wndStatusBar);

  for (QToolBar* bar : {m_wndMenuBar, static_cast<QToolBar*>(m_wndToolBar)}) {
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    bar->setMovable(true);
    addToolBar(Qt::TopToolBarArea, bar);
  }
  // Starts a new row at the tool bar, so by default the menu bar sits alone above it.
  insertToolBarBreak(m_wndToolBar);
  // Both bars are named and added by now, so a saved arrangement can replace the default one set
  // just above.
  CWndOpr::LoadBarState(this, kBarStateKey, FrameGlobeInfo()->GetSettFile());
  return CreateTabCtrl() ? 0 : -1;
}

// Takes over a newly made view: if AddView refuses it, the view is deleted and null returned, so
// callers must test the result. The one-pixel geometry is just a starting size.
template <class View>
View* CFrameImage::AddTabView(View* view, const std::string& sName, const std::string& sTip) {
  CResizingDialog::SetDlgCtrlID(view, AFX_IDW_PANE_FIRST);
  view->setGeometry(0, 0, 1, 1);
  view->show();
  if (!AddView(sName, view, sTip)) {
    delete view;
    return nullptr;
  }
  return view;
}

CViewImage* CFrameImage::AddNewView(const std::string& sName, const std::string& sTip) {
  return AddTabView(new CViewImage(this), sName, sTip);
}

CViewDraw* CFrameImage::AddNewView2D(const std::string& sName, const std::string& sTip) {
  return AddTabView(new CViewDraw(this), sName, sTip);
}

void CFrameImage::UpdateMenuCommands() {
  if (!m_wndMenuBar) return;
  // Only the 2-D drawing view carries the drawing commands out; closing is the frame's.
  auto* draw = dynamic_cast<CViewDraw*>(GetActiveView());
  // The menu bar sits inside a tool bar, so it has to be looked up among that bar's children.
  for (QMenuBar* bar : m_wndMenuBar->findChildren<QMenuBar*>())
    for (QAction* top : bar->actions())
      if (QMenu* menu = top->menu())
        for (QAction* a : menu->actions()) {
          const int id = a->data().toInt();
          // With a drawing view active, inserting a line is always possible, while cut, copy and
          // the rest depend on what the view answers.
          a->setEnabled(id == ID_FILE_CLOSE ||
                        (draw && (id == ID_INSERT_LINE || draw->IsCommandEnabled(id))));
        }
}

// Repeats the tests of UpdateMenuCommands, since the view may have changed after the menu states
// were set.
void CFrameImage::RunMenuCommand(int id) {
  if (id == ID_FILE_CLOSE) {
    // The frame deletes itself on closing, so nothing may follow that uses it.
    close();
    return;
  }
  auto* draw = dynamic_cast<CViewDraw*>(GetActiveView());
  if (!draw) return;
  // Only sets the drawing tool, a static shared by all drawing views; nothing is drawn yet.
  if (id == ID_INSERT_LINE)
    CDrawTool::c_drawShape = shapeLine;  // the next drag in the view draws a line
  else if (draw->IsCommandEnabled(id))
    draw->OnCommand(id);
}
