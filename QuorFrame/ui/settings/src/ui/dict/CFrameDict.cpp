#include "QuorFrame/ui/CFrameDict.h"

#include <QCloseEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>

#include "QuorCtrl/frame/ST_SplitterWnd.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CViewDict.h"
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorCtrl/window/SuiteIcon.h"
#include "platform/Profile.h"

void CFrameDict::CreateFrame(CFrameDict*& frame, QWidget* parent) {
  if (frame) {
    if (frame->isMinimized() || frame->isMaximized()) frame->showNormal();
    frame->raise();
    frame->activateWindow();
    return;
  }
  frame = new CFrameDict(parent);
  frame->m_ppSlot = &frame;
  frame->setAttribute(Qt::WA_DeleteOnClose);
  // Until a place is saved the frame would open at its panes' least size, too small to
  // show a folder tree beside the word grid.
  QSize size(900, 600);
  if (const QScreen* screen = frame->screen()) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  frame->resize(size);
  CWndOpr::LoadWindowPlace(frame, kPlaceName, FrameGlobeInfo()->GetSettFile(), 1);
  frame->show();
}

CFrameDict::CFrameDict(QWidget* parent) : QMainWindow(parent, Qt::Window) {
  setWindowTitle(QString::fromUtf8(kTitle));
  setWindowIcon(SuiteIcon());
  const std::string sett = FrameGlobeInfo()->GetSettFile();

  m_pSplitter = new ST_SplitterWnd(0, this);
  m_pSplitter->m_sRegistryKey = kSplitterName;
  m_pSplitter->SetSettFile(sett);
  m_pSplitter->Create(
      this, [this](QWidget* parent) { return m_pSlider = new CWndSliderView(parent); },
      [this](QWidget* parent) { return m_pViewDict = new CViewDict(parent); }, nullptr, true);
  setCentralWidget(m_pSplitter);

  CSTDGlobeInfo* g = STDGlobeInfo();
  const std::pair<const char*, std::string> tabs[3] = {{"参考", g->GetLDictCommPath()},
                                                       {"实例", g->GetLDictTranPath()},
                                                       {"用户", g->GetLDictReplPath()}};
  for (const auto& tab : tabs) {
    auto* tree = new CViewDirTree;
    tree->SetFileExt(".dat");
    tree->SetRootPath(tab.second);
    tree->AddLinkedView(m_pViewDict);
    m_pSlider->CreateView(tab.first, tree, -1);
  }
  statusBar()->showMessage(QString());

  int cur = 0;
  std::string text;
  if (plat::ReadProfileString(sett, kPlaceName, kCurDictKey, text)) cur = std::atoi(text.c_str());
  m_pSlider->SetActiveView(cur < 0 || cur > 2 ? 0 : cur, 1);
  m_pSlider->m_onActiveChanged = [this](int index) { OnTabChanged(index); };
  m_pSplitter->SetInitialStatus();
}

CFrameDict::~CFrameDict() {
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
}

int CFrameDict::GetDictType() const { return m_pSlider ? m_pSlider->GetActiveView() : -1; }

CViewDirTree* CFrameDict::GetTree(int index) const {
  return m_pSlider ? dynamic_cast<CViewDirTree*>(m_pSlider->GetView(index)) : nullptr;
}

std::string CFrameDict::GetFileName() const {
  CViewDirTree* tree = GetTree(GetDictType());
  return tree ? tree->m_sCurFile : std::string();
}

void CFrameDict::OnTabChanged(int) {
  if (m_pViewDict) m_pViewDict->OnInitialUpdate();
}

void CFrameDict::closeEvent(QCloseEvent* e) {
  if (!m_bClosed) {
    m_bClosed = true;
    if (m_pViewDict) m_pViewDict->DoSaveDict();
    const std::string sett = FrameGlobeInfo()->GetSettFile();
    plat::WriteProfileStrings(sett, kPlaceName, {{kCurDictKey, std::to_string(GetDictType())}});
    CWndOpr::SaveWindowPlace(this, kPlaceName, sett);
  }
  QMainWindow::closeEvent(e);
}
