// The options frame's operations of the frame settings object, the other-settings page
// builder and the frame's destruction by name, registered when the window library
// starts.
#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidgetItem>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgOptionOther.h"
#include "QuorFrame/ui/CFrameOptions.h"
#include "QuorFrame/ui/CViewOptions.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"
#include "frameset/FrameCommands.h"

namespace {

// The tree's small picture of a page: a tile whose colour follows the bitmap id.
QIcon PageIcon(unsigned bitmapId) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QColor(64, 64, 64));
  p.setBrush(QColor::fromHsv(static_cast<int>((bitmapId * 47u) % 360u), 140, 220));
  p.drawRect(1, 1, 13, 13);
  p.end();
  return QIcon(pm);
}

void AddOtherPage() {
  CFrameGlobeInfo* g = FrameGlobeInfo();
  if (!g->m_pFrameOptions) return;
  g->AddDlgToOptions(2007, "FKEY_BASE_CFG", "其它设置", "其它设置", new CDlgOptionOther());
}

void DestroyOptionsFrame() {
  auto* frame = static_cast<CFrameOptions*>(STDGlobeInfo()->GetObject());
  if (!frame) return;
  // Closing saves the frame's state and clears the settings object's slot; the frame
  // object goes with its window.
  frame->close();
}

void RegisterOptionsFunctions() {
  CSTDGlobeInfo* g = STDGlobeInfo();
  // A plug-in's page registered first stays.
  g->AddFunction("OPTION_FRAME_ADD_OTHER", &AddOtherPage, 1);
  g->AddFunction(quorframe::kDestroyOptionsFrame, &DestroyOptionsFrame, 0);
}

struct OptionsCommandsStartUp {
  OptionsCommandsStartUp() { STDAddStartUpStep(&RegisterOptionsFunctions); }
} g_optionsCommandsStartUp;

}  // namespace

void CFrameGlobeInfo::AddDlgToOptions(unsigned bitmapId, const std::string& key,
                                      const std::string& treeText, const std::string& pageName,
                                      CDlgOptions* dialog) {
  CFrameOptions* frame = m_pFrameOptions;
  if (!frame) {
    delete dialog;
    return;
  }
  const int image = frame->AddImage(PageIcon(bitmapId));
  auto* view = new CViewOptions();
  view->m_sKey = key;
  QTreeWidgetItem* item = frame->AddView(nullptr, treeText, pageName, image, view);
  view->SetDialog(dialog);
  if (dialog) {
    dialog->Create(view);
    dialog->show();
  }
  view->SizeView();
  view->update();
  if (item) item->setExpanded(true);
}

void CFrameGlobeInfo::InitParamsSetting() {
  // Read before anything else runs a registry function and replaces the parameters.
  const std::string page = STDGlobeInfo()->GetParameter(0);
  if (!m_pFrameOptions) {
    STDGlobeInfo()->RunFunction("ACAD_DWG_INIT", "", "", "", "", "", "");
    CFrameOptions::CreateFrame(m_pFrameOptions, nullptr);
  } else {
    CWndOpr::ShowDialog(m_pFrameOptions);
  }
  if (m_pFrameOptions && !page.empty()) m_pFrameOptions->TreeSelect(page);
}
