#include "QuorFrame/ui/CFrameOptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShortcut>
#include <QScreen>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "QuorCtrl/frame/ST_SplitterWnd.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CCmdTreeCtrl.h"
#include "QuorFrame/ui/CDlgOptionsOpr.h"
#include "QuorFrame/ui/CViewCmdTree.h"
#include "QuorFrame/ui/CViewOptions.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Encoding.h"

namespace {
constexpr const char* kSection = "FRAMEOPTIONS";
constexpr const char* kPlaceName = "FrameOptions";

// The room a page asks for: a dialog page its design size, a table page every column.
QSize PageWants(CViewOptions* v) {
  if (CDlgOptions* d = v->GetDialog()) return d->minimumSize();
  QSize want(0, 0);
  for (CGridCtrl* g : v->findChildren<CGridCtrl*>()) {
    const int bar = g->verticalScrollBar() ? g->verticalScrollBar()->sizeHint().width() : 0;
    want = want.expandedTo(QSize(static_cast<int>(g->GetVirtualWidth()) + bar + 4,
                                 std::min<long>(g->GetVirtualHeight(), 400) + 4));
  }
  return want;
}

// A frame opened for the first time grows until its largest page fits, within the screen.
void FitLargestPage(CFrameOptions* frame, QWidget* pane, const std::vector<QWidget*>& views) {
  if (!pane) return;
  QSize want(0, 0);
  for (QWidget* w : views)
    if (auto* v = dynamic_cast<CViewOptions*>(w)) want = want.expandedTo(PageWants(v));
  const QSize room = frame->screen() ? frame->screen()->availableGeometry().size() * 9 / 10 : QSize(1 << 20, 1 << 20);
  // The splitter shares a change between its panes: grow until the page has its room.
  for (int round = 0; round < 4; ++round) {
    const QSize grow(std::max(0, want.width() - pane->width()), std::max(0, want.height() - pane->height()));
    if (grow.isNull()) return;
    const QSize size = (frame->size() + grow).boundedTo(room).expandedTo(frame->minimumSize());
    if (size == frame->size()) return;
    frame->resize(size);
    if (QLayout* lay = frame->centralWidget() ? frame->centralWidget()->layout() : nullptr) lay->activate();
  }
}
}  // namespace

CFrameOptions::CFrameOptions(QWidget* parent) : CTabSDIFrameWnd(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
}

CFrameOptions::~CFrameOptions() {
  if (!m_bDestroyed) OnDestroy();
}

void CFrameOptions::CreateFrame(CFrameOptions*& pFrame, QWidget* pParent) {
  if (!pFrame) {
    LoadInitFrame(pFrame, pParent);
    return;
  }
  pFrame->showNormal();
  pFrame->raise();
  pFrame->activateWindow();
}

void CFrameOptions::LoadInitFrame(CFrameOptions*& pFrame, QWidget* pParent) {
  if (!pFrame)
    pFrame = new CFrameOptions(pParent);
  else if (pParent && pFrame->parentWidget() != pParent)
    pFrame->setParent(pParent, Qt::Window);
  CFrameOptions* frame = pFrame;
  if (frame->OnCreate() != 0 || !frame->OnCreateClient()) {
    frame->m_bDestroyed = true;
    delete frame;
    pFrame = nullptr;
    return;
  }
  // Every page loads its working copy once, before the frame is shown.
  std::vector<QWidget*> views;
  frame->GetTree()->GetAllItemDataView(views);
  if (QWidget* empty = frame->m_pSplitter->GetPane(0, 1)) views.push_back(empty);
  for (QWidget* w : views)
    if (auto* v = dynamic_cast<CViewOptions*>(w)) v->OnInitialUpdate();

  frame->show();
  frame->setWindowTitle(QString::fromUtf8(kTitle));
  if (QLayout* lay = frame->centralWidget() ? frame->centralWidget()->layout() : nullptr) lay->activate();
  FitLargestPage(frame, frame->m_pSplitter ? frame->m_pSplitter->SideStack(1) : nullptr, views);
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  CWndOpr::LoadWindowPlace(frame, kPlaceName, sett, 1);
  STDGlobeInfo()->AddFunction(kSelectFunction, &CFrameOptions::OnTreeSelectOk, 1);
  frame->m_binding = FrameGlobeInfo()->m_optionBinding;
  frame->UpdateViewFromData(FrameGlobeInfo()->m_optionBinding, 0);
  frame->TreeSelect(CDataFile(sett).GetData(kSection, "TREEPOS", std::string()));
}

int CFrameOptions::OnCreate() {
  if (CTabSDIFrameWnd::OnCreate() != 0) return -1;
  setMinimumWidth(kMinWidth);
  auto* lay = static_cast<QVBoxLayout*>(centralWidget()->layout());
  if (!m_pReBar) {
    m_pReBar = new QFrame(centralWidget());
    m_pReBar->setFrameShape(QFrame::StyledPanel);
    auto* band = new QHBoxLayout(m_pReBar);
    band->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_pReBar);
  }
  if (!m_pDlgOpr) {
    m_pDlgOpr = new CDlgOptionsOpr();
    m_pDlgOpr->Create(m_pReBar);
    m_pDlgOpr->m_pFrame = this;
    m_pReBar->layout()->addWidget(m_pDlgOpr);
  }
  // Esc anywhere in the frame is the bar's Cancel, but while a cell is being edited the
  // key is the editor's: it ends that edit only.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(esc, &QShortcut::activated, this, [this] {
    if (m_pDlgOpr) m_pDlgOpr->OnCancel();
  });
  connect(qApp, &QApplication::focusChanged, esc, [esc](QWidget*, QWidget* now) {
    bool editing = false;
    for (QWidget* w = now; w && !editing; w = w->parentWidget())
      editing = w->property(kCellEditorProperty).toBool();
    esc->setEnabled(!editing);
  });
  return 0;
}

int CFrameOptions::OnCreateClient() {
  m_pSplitter = new ST_SplitterWnd(0);
  const bool ok = m_pSplitter->Create(
      centralWidget(), [](QWidget* p) -> QWidget* { return new CViewCmdTree(p); },
      [](QWidget* p) -> QWidget* { return new CViewOptions(p); }, nullptr, true,
      ST_SplitterWnd::AFX_IDW_PANE_FIRST);
  // The splitter takes the place of the tabbed views, which this frame does not use.
  m_pViewHost->hide();
  static_cast<QVBoxLayout*>(centralWidget()->layout())->insertWidget(0, m_pSplitter, 1);
  if (!ok) return 0;
  m_pTreeView = dynamic_cast<CViewCmdTree*>(m_pSplitter->GetPane(0, 0));
  if (!m_pTreeView) return 0;
  m_pSplitter->SetMinSize(0, 50);
  // A wider frame widens the page, not the tree.
  m_pSplitter->setStretchFactor(0, 0);
  m_pSplitter->setStretchFactor(1, 1);
  m_pSplitter->SetSettFile(FrameGlobeInfo()->GetSettFile());
  m_pSplitter->SetRegistryKey("FrameOptions_SplitterWnd");
  m_pSplitter->SetInitialStatus();
  GetTree()->DeleteAllItems();
  // The pages: each record with a builder runs it; a builder not registered is skipped.
  const BillRecord pages = FrameGlobeInfo()->m_optionBinding.m_arPage;
  for (const BillItem& page : pages)
    if (!page.m_sInfo.empty()) STDGlobeInfo()->RunFunction(page.m_sInfo, "", "", "", "", "", "");
  update();
  return 1;
}

CCmdTreeCtrl* CFrameOptions::GetTree() const {
  return m_pTreeView ? &m_pTreeView->GetTreeCtrl() : nullptr;
}

QWidget* CFrameOptions::GetCurPage() const {
  if (!m_pSplitter || !m_pSplitter->SideStack(1)) return nullptr;
  return m_pSplitter->SideStack(1)->currentWidget();
}

QTreeWidgetItem* CFrameOptions::AddView(QTreeWidgetItem* hParent, const std::string& sText,
                                        const std::string& sKey, int nImage, CViewOptions* pView) {
  CCmdTreeCtrl* tree = GetTree();
  if (!tree) return nullptr;
  ++tree->m_bLock;
  QTreeWidgetItem* item = tree->InsertItem(sText, nImage, hParent);
  --tree->m_bLock;
  TCmdItemData* data = tree->GetCmdItemData(item, 1);
  data->m_sKey = sKey;
  if (pView) {
    // A hidden page of the right pane until it is selected.
    m_pSplitter->SideStack(1)->addWidget(pView);
    pView->hide();
    data->m_pView = pView;
    data->m_sFunction = kSelectFunction;
  }
  return item;
}

int CFrameOptions::AddImage(const QIcon& icon) {
  CCmdTreeCtrl* tree = GetTree();
  return tree ? tree->AddImage(icon) : -1;
}

void CFrameOptions::OnTreeSelectOk() {
  CFrameOptions* frame = FrameGlobeInfo()->m_pFrameOptions;
  if (!frame || frame->m_bDestroyed) return;
  CCmdTreeCtrl* tree = frame->GetTree();
  QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
  TCmdItemData* data = item ? tree->GetCmdItemData(item, 0) : nullptr;
  if (!data || !data->m_pView) return;
  COptionBinding temp;
  frame->UpdateDataFromView(temp, 0);
  frame->m_pSplitter->HideView(0, 1);
  frame->m_pSplitter->ShowView(0, 1, data->m_pView);
  if (auto* view = dynamic_cast<CViewOptions*>(data->m_pView)) {
    view->m_bBinding = temp.IsOpsBinding(data->m_sKey);
    view->OnSetActive();
  }
  data->m_pView->setFocus();
}

int CFrameOptions::TreeSelect(const std::string& sText) {
  CCmdTreeCtrl* tree = GetTree();
  if (!tree) return sText.empty() ? 1 : 0;
  QTreeWidgetItem* found = nullptr;
  if (sText.empty()) {
    found = tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
  } else {
    // From the root: a scrolled tree hides items above its first visible one.
    for (QTreeWidgetItem* item : tree->AllItems())
      if (item->text(0).toStdString() == sText) {
        found = item;
        break;
      }
  }
  if (found) {
    // The selection runs no page function here; the page is shown once below.
    ++tree->m_bLock;
    tree->setCurrentItem(found);
    --tree->m_bLock;
  }
  OnTreeSelectOk();
  return sText.empty() || found ? 1 : 0;
}

int CFrameOptions::DeleteTreeByKey(const std::string& sText, QTreeWidgetItem* hParent) {
  CCmdTreeCtrl* tree = GetTree();
  if (!tree) return 0;
  QTreeWidgetItem* parent = hParent ? hParent : tree->invisibleRootItem();
  if (parent->childCount() == 0) return 0;
  for (int i = 0; i < parent->childCount(); ++i) {
    QTreeWidgetItem* child = parent->child(i);
    if (child->text(0).toStdString() != sText) continue;
    TCmdItemData* data = tree->GetCmdItemData(child, 0);
    if (data && !data->m_sFunction.empty() && data->m_pView) {
      QWidget* view = data->m_pView;
      data->m_pView = nullptr;
      if (GetCurPage() == view) m_pSplitter->ShowView(0, 1, m_pSplitter->m_views[1].front());
      delete view;
    }
    ++tree->m_bLock;
    tree->DeleteItem(child);
    --tree->m_bLock;
    return 1;
  }
  for (int i = 0; i < parent->childCount(); ++i)
    if (DeleteTreeByKey(sText, parent->child(i))) return 1;
  return 0;
}

void CFrameOptions::UpdateViewFromData(COptionBinding& binding, int bTreeOnly) {
  CCmdTreeCtrl* tree = GetTree();
  if (!m_pDlgOpr || !tree) return;
  if (!bTreeOnly) {
    m_pDlgOpr->SetBinding(binding.m_bBindingFile != 0);
    m_pDlgOpr->OnBindingFile();
    m_pDlgOpr->SetBindingFile(binding.m_sBindingFile);
    if (!binding.m_bBindingFile) return;
  }
  if (!tree->HasCheckBoxes()) return;
  for (QTreeWidgetItem* item : tree->AllItems()) {
    std::string value = "TRUE";
    TCmdItemData* data = tree->GetCmdItemData(item, 0);
    if (data && !data->m_sFunction.empty())
      value = binding.m_arPage.GetValueByName(data->m_sKey, 1, "");
    tree->SetCheck(item, plat::AsciiUpper(value) == "TRUE");
  }
}

void CFrameOptions::UpdateDataFromView(COptionBinding& binding, int bTreeOnly) {
  CCmdTreeCtrl* tree = GetTree();
  if (!m_pDlgOpr || !tree) return;
  if (!bTreeOnly) {
    binding.m_bBindingFile = m_pDlgOpr->GetBinding() ? 1 : 0;
    binding.m_sBindingFile = m_pDlgOpr->GetBindingFile();
    if (!binding.m_bBindingFile) return;
  }
  for (QTreeWidgetItem* item : tree->AllItems()) {
    TCmdItemData* data = tree->GetCmdItemData(item, 0);
    if (data && !data->m_sFunction.empty())
      binding.m_arPage.SetValueByName(data->m_sKey, tree->GetCheck(item) ? "TRUE" : "FALSE", 0);
  }
}

void CFrameOptions::closeEvent(QCloseEvent* e) {
  CTabSDIFrameWnd::closeEvent(e);
  if (e->isAccepted() && !m_bDestroyed) OnDestroy();
}

void CFrameOptions::OnDestroy() {
  m_bDestroyed = true;
  CFrameGlobeInfo* g = FrameGlobeInfo();
  const std::string sett = g->GetSettFile();
  if (m_pDlgOpr && GetTree()) {
    UpdateDataFromView(m_binding, 0);
    g->m_optionBinding = m_binding;
    m_binding.SaveDataToINI(kSection, "SYS", sett);
  }
  CWndOpr::SaveWindowPlace(this, kPlaceName, sett);
  if (CCmdTreeCtrl* tree = GetTree()) {
    if (QTreeWidgetItem* item = tree->currentItem())
      CDataFile(sett).SetData(kSection, "TREEPOS", item->text(0).toStdString());
    // The pages go now, with their dialog pages; the rest goes with the frame.
    std::vector<QWidget*> views;
    tree->GetAllItemDataView(views);
    for (QTreeWidgetItem* item : tree->AllItems())
      if (TCmdItemData* data = tree->GetCmdItemData(item, 0)) data->m_pView = nullptr;
    for (QWidget* v : views) delete v;
  }
  if (m_pSplitter) m_pSplitter->SaveToRegistry();
  if (g->m_pFrameOptions == this) g->m_pFrameOptions = nullptr;
}
