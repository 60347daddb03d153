/*
 * Builds the drawing library's window and routes its commands. An outer splitter holds the folder
 * trees on side 0 and, on side 1, an inner splitter with the drawing list and the preview. Menu
 * and tool-bar actions carry an id into OnCommand, which handles the view ids itself and offers
 * the rest to the list and then to the active tree. UpdateCommands then sets the check marks from
 * the real state of the panes. The views hold pointers back to the frame, so the destructor cuts
 * these before the views are deleted.
 */
#include "QuorFrame/ui/CFrameLib.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

#include "QuorCtrl/frame/ST_SplitterWnd.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CViewBmp.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorFrame/ui/CViewLibLeft.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorCtrl/window/SuiteIcon.h"

CFrameBlock::~CFrameBlock() = default;

// pFrame is the caller's own variable and tells whether a frame exists. If set, that frame is
// brought to the front, also after the list has hidden it for a chosen drawing; if null, a new one
// is built. The frame keeps the variable's address, so the variable must outlive it.
void CFrameLib::CreateFrame(CFrameLib*& pFrame, QWidget* pParent) {
  if (pFrame) {
    if (pFrame->isMinimized() || pFrame->isMaximized()) pFrame->showNormal();
    pFrame->show();
    pFrame->raise();
    pFrame->activateWindow();
    return;
  }
  pFrame = new CFrameLib(pParent);
  LoadInitFrame(pFrame, pParent);
}

bool CFrameLib::LoadInitFrame(CFrameLib*& pFrame, QWidget* pParent) {
  if (!pFrame) return false;
  if (pParent && pFrame->parentWidget() != pParent) pFrame->setParent(pParent, Qt::Window);
  // OnCreateClient has to run first: OnCreate puts the trees into m_pSlider, and its
  // UpdateCommands reads both splitters.
  if (!pFrame->OnCreateClient() || pFrame->OnCreate() == -1) {
    // The caller's pointer must not outlive the frame it names.
    pFrame->m_bClosed = true;
    delete pFrame;
    pFrame = nullptr;
    return false;
  }
  // From here on the destructor can null the caller's variable, which matters because the frame
  // deletes itself when closed. Until this line the failure branch has to do so by hand.
  pFrame->m_ppSlot = &pFrame;
  pFrame->setAttribute(Qt::WA_DeleteOnClose);
  pFrame->setWindowTitle(QString::fromUtf8(kTitle));
  pFrame->show();
  return true;
}

CFrameLib::CFrameLib(QWidget* parent) : QMainWindow(parent, Qt::Window) {}

CFrameLib::~CFrameLib() {
  // The views go after this part of the frame: they must not reach it any more.
  if (m_pSlider) {
    // The callback captures this, and child widgets are deleted by the base-class destructors,
    // after this body has run.
    m_pSlider->m_onActiveChanged = nullptr;
    for (int i = 0; i < m_pSlider->GetViewCount(); ++i)
      if (auto* tree = dynamic_cast<CViewLibLeft*>(m_pSlider->GetView(i))) tree->m_pFrame = nullptr;
  }
  if (m_pViewBmp) m_pViewBmp->m_pFrame = nullptr;
  // The variable may have been given another frame in the meantime; it is nulled only while it
  // still names this one.
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
}

bool CFrameLib::OnCreateClient() {
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  m_pOuter = new ST_SplitterWnd(0, this);
  m_pOuter->m_sRegistryKey = kSplitterName;
  m_pOuter->SetSettFile(sett);
  // The factories store each pane in its member while it is built; the null test further down
  // relies on those members.
  if (!m_pOuter->Create(
          this, [this](QWidget* parent) { return m_pSlider = new CWndSliderView(parent); }, nullptr,
          nullptr, true))
    return false;
  // Side 1 of the outer splitter is divided again: the list becomes side 0 of m_pInner and the
  // preview side 1, the numbers OnCommand and UpdateCommands use for them.
  m_pInner = m_pOuter->AddSubDivision(
      1, [this](QWidget* parent) { return m_pViewBmp = new CViewBmp(parent); },
      [this](QWidget* parent) {
        m_pViewImage = new CViewImage(parent);
        // The frame keeps its preview; closing it does not delete it.
        m_pViewImage->m_bAutoDelete = 0;
        return m_pViewImage;
      },
      nullptr, false);
  if (!m_pInner || !m_pViewBmp || !m_pViewImage || !m_pSlider) return false;
  m_pViewBmp->m_pFrame = this;
  setCentralWidget(m_pOuter);
  m_pOuter->SetInitialStatus();
  return true;
}

// The id is stored as the action's data, as the key for GetAction and in the call to OnCommand. A
// second call with the same id replaces the map entry, so GetAction returns the newest action.
QAction* CFrameLib::AddCommand(QMenu* menu, int id, const char* text, bool checkable) {
  QAction* a = menu->addAction(QString::fromUtf8(text));
  a->setData(id);
  a->setCheckable(checkable);
  m_actions[id] = a;
  connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
  return a;
}

QAction* CFrameLib::GetAction(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

int CFrameLib::OnCreate() {
  setWindowIcon(SuiteIcon());
  if (m_pSlider) {
    for (const char* title : {"桌面", "桌面1", "桌面2"}) {
      // Each title is both the name of the view and the label of the tree's settings section, so
      // changing one also makes that tree read other settings.
      auto* tree = new CViewLibLeft(nullptr, title);
      tree->m_pFrame = this;
      m_pSlider->CreateView(title, tree);
    }
    m_pSlider->SetActiveView(0, 1);
    // Set after SetActiveView, so activating the first tree above does not refill the list through
    // this callback.
    m_pSlider->m_onActiveChanged = [this](int) {
      if (m_pViewBmp) m_pViewBmp->FormatList();
    };
  }

  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(QStringLiteral("文件[&F]"));
  AddCommand(file, ID_APP_EXIT, "退出[&X]", false);
  QMenu* edit = bar->addMenu(QStringLiteral("编辑[&E]"));
  AddCommand(edit, CViewBmp::ID_CUT, "剪切(&I)", false);
  AddCommand(edit, CViewBmp::ID_COPY, "复制(&C)", false);
  AddCommand(edit, CViewBmp::ID_PASTE, "粘贴(&P)", false);
  AddCommand(edit, CViewBmp::ID_DELETE, "删除(&D)", false);
  AddCommand(edit, CViewBmp::ID_RENAME, "重命名(&M)", false);
  edit->addSeparator();
  AddCommand(edit, CViewBmp::ID_SELECT_ALL, "全部选定[&A]", false);
  AddCommand(edit, CViewBmp::ID_INVERT, "反向选择[&I]", false);
  QMenu* view = bar->addMenu(QStringLiteral("查看[&V]"));
  AddCommand(view, ID_FRAME_TREE, "图库目录", true);
  AddCommand(view, ID_FRAME_BMPVIEW, "图纸列表", true);
  AddCommand(view, ID_FRAME_DWGVIEW, "图纸预览", true);
  view->addSeparator();
  AddCommand(view, ID_VIEW_THUMBNAIL, "位图[&B]", true);
  AddCommand(view, ID_VIEW_LARGEICON, "大图标[&G]", true);
  AddCommand(view, ID_VIEW_SMALLICON, "小图标[&M]", true);
  AddCommand(view, ID_VIEW_LIST, "列表[&L]", true);
  AddCommand(view, ID_VIEW_DETAILS, "详细资料[&D]", true);
  view->addSeparator();
  AddCommand(view, ID_VIEW_LINEUP, "排列图标[&E]", false);
  QMenu* block = bar->addMenu(QStringLiteral("图块[&B]"));
  AddCommand(block, CViewBmp::ID_INSERT, "调用(&E)", false);
  AddCommand(block, CViewBmp::ID_REPLACE, "替换(&R)", false);
  QMenu* tools = bar->addMenu(QStringLiteral("工具[&T]"));
  AddCommand(tools, CViewLibLeft::ID_NEW_FOLDER, "新建目录", false);
  AddCommand(tools, CViewLibLeft::ID_DEL_FOLDER, "删除目录", false);
  for (QMenu* m : {file, edit, view, block, tools})
    connect(m, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });

  QToolBar* main = addToolBar(QStringLiteral("图库"));
  main->setObjectName(QStringLiteral("FrameLibBar"));
  main->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The tool bars take the same QAction objects as the menus, so one setChecked shows in both.
  // AddCommand must have run for these ids, since GetAction gives null for an unknown one.
  for (int id : {ID_FRAME_TREE, ID_FRAME_BMPVIEW, ID_FRAME_DWGVIEW}) main->addAction(GetAction(id));
  main->addSeparator();
  for (int id : {ID_VIEW_THUMBNAIL, ID_VIEW_LARGEICON, ID_VIEW_SMALLICON, ID_VIEW_LIST,
                 ID_VIEW_DETAILS})
    main->addAction(GetAction(id));
  QToolBar* second = addToolBar(QStringLiteral("图纸"));
  second->setObjectName(QStringLiteral("FrameLibBar2"));
  second->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (int id : {int(CViewBmp::ID_INSERT), int(CViewBmp::ID_REPLACE)}) second->addAction(GetAction(id));
  statusBar()->showMessage(QString());

  CWndOpr::LoadWindowPlace(this, kPlaceName, FrameGlobeInfo()->GetSettFile(), 1);
  UpdateCommands();
  return 0;
}

// Null without a slider or when the active view is not a CViewLibLeft, so callers have to test the
// result.
CViewLibLeft* CFrameLib::GetViewLeft() const {
  return m_pSlider ? dynamic_cast<CViewLibLeft*>(m_pSlider->GetView(m_pSlider->GetActiveView()))
                   : nullptr;
}

void CFrameLib::OnExit() { close(); }

void CFrameLib::closeEvent(QCloseEvent* e) {
  // Placement and splitter positions are saved once, even if more close events arrive, and before
  // the base class handles the closing.
  if (!m_bClosed) {
    m_bClosed = true;
    CWndOpr::SaveWindowPlace(this, kPlaceName, FrameGlobeInfo()->GetSettFile());
    if (m_pOuter) m_pOuter->SaveToRegistry();
  }
  QMainWindow::closeEvent(e);
}

bool CFrameLib::OnCommand(int id) {
  bool done = true;
  switch (id) {
    // Returns at once, skipping UpdateCommands, because the frame is on its way to being deleted.
    case ID_APP_EXIT: OnExit(); return true;
    case ID_VIEW_THUMBNAIL: OnViewThumbnail(); break;
    case ID_VIEW_SMALLICON:
    case ID_VIEW_LARGEICON:
    case ID_VIEW_LIST:
    case ID_VIEW_DETAILS:
    case ID_VIEW_LINEUP:
    case ID_VIEW_BYNAME: OnViewStyle(id); break;
    case ID_FRAME_TREE:
      if (m_pOuter) m_pOuter->ToggleSide(0);
      break;
    case ID_FRAME_BMPVIEW:
      if (m_pInner) m_pInner->ToggleSide(0);
      break;
    case ID_FRAME_DWGVIEW:
      if (m_pInner) m_pInner->ToggleSide(1);
      break;
    default:
      // The tree sees only ids the list turns down. ID_NEW_FOLDER (32886), for example, is no case
      // of the list's switch, so OnCmdMsg returns false there and the tree is asked next.
      done = (m_pViewBmp && m_pViewBmp->OnCmdMsg(id)) || (GetViewLeft() && GetViewLeft()->OnCmdMsg(id));
      break;
  }
  // Qt has already flipped the mark of a clicked checkable action. Choosing the list style while
  // it is active would leave it unchecked; this call checks it again.
  UpdateCommands();
  return done;
}

void CFrameLib::OnViewStyle(int id) {
  CViewBmp* list = m_pViewBmp;
  if (!list) return;
  int style = -1;
  switch (id) {
    case ID_VIEW_SMALLICON: style = CViewBmp::LVS_SMALLICON; break;
    case ID_VIEW_LARGEICON: style = CViewBmp::LVS_ICON; break;
    case ID_VIEW_LIST: style = CViewBmp::LVS_LIST; break;
    case ID_VIEW_DETAILS: style = CViewBmp::LVS_REPORT; break;
    case ID_VIEW_LINEUP: list->Arrange(); return;
    default: return;
  }
  // FormatList reads the thumbnail flag, the image size, the columns and the style, so all four
  // are set before it runs at the end.
  list->m_bThumbnail = false;
  list->ResetImageList(style == CViewBmp::LVS_ICON ? QSize(32, 32) : QSize(16, 16));
  if (style == CViewBmp::LVS_REPORT) {
    const std::pair<const char*, int> columns[] = {
        {"名称", 200}, {"大小", 100}, {"修改时间", 150}, {"位置", 200}};
    // Starts at the present count, so choosing the table twice adds nothing the second time. The
    // order of the columns must match the cells FormatList fills in.
    for (int i = list->GetColumnCount(); i < 4; ++i)
      list->InsertColumn(columns[i].first, columns[i].second);
  } else {
    // Each removal moves the next column to index 0, so four calls empty the table; with fewer
    // columns the surplus calls return without effect.
    for (int i = 0; i < 4; ++i) list->DeleteColumn(0);
  }
  list->SetViewStyle(style);
  list->FormatList();
}

void CFrameLib::OnViewThumbnail() {
  CViewBmp* list = m_pViewBmp;
  if (!list) return;
  list->m_bThumbnail = true;
  list->ResetImageList(QSize(CDwgThumbnail::kWidth, CDwgThumbnail::kHeight));
  for (int i = 0; i < 4; ++i) list->DeleteColumn(0);
  list->SetViewStyle(CViewBmp::LVS_ICON);
  list->FormatList();
}

void CFrameLib::UpdateCommands() {
  CViewBmp* list = m_pViewBmp;
  const int style = list ? list->GetViewStyle() : -1;
  // Thumbnails and large icons share LVS_ICON, and only this flag tells them apart. With style 0
  // and the flag set, the thumbnail action is checked and the large-icon one is not.
  const bool thumb = list && list->m_bThumbnail;
  const std::pair<int, int> styles[] = {{ID_VIEW_SMALLICON, CViewBmp::LVS_SMALLICON},
                                        {ID_VIEW_LARGEICON, CViewBmp::LVS_ICON},
                                        {ID_VIEW_LIST, CViewBmp::LVS_LIST},
                                        {ID_VIEW_DETAILS, CViewBmp::LVS_REPORT}};
  for (const auto& [id, s] : styles)
    if (QAction* a = GetAction(id)) {
      a->setEnabled(list != nullptr);
      // setChecked does not emit triggered, so updating the marks cannot start OnCommand again.
      a->setChecked(list && !thumb && style == s);
    }
  if (QAction* a = GetAction(ID_VIEW_LINEUP))
    a->setEnabled(list && (style == CViewBmp::LVS_ICON || style == CViewBmp::LVS_SMALLICON));
  if (QAction* a = GetAction(ID_VIEW_THUMBNAIL)) {
    a->setEnabled(list != nullptr);
    a->setChecked(thumb && style == CViewBmp::LVS_ICON);
  }
  if (QAction* a = GetAction(ID_FRAME_TREE)) a->setChecked(m_pOuter && !m_pOuter->IsSideHidden(0));
  if (QAction* a = GetAction(ID_FRAME_BMPVIEW)) a->setChecked(m_pInner && !m_pInner->IsSideHidden(0));
  if (QAction* a = GetAction(ID_FRAME_DWGVIEW)) a->setChecked(m_pInner && !m_pInner->IsSideHidden(1));
}
