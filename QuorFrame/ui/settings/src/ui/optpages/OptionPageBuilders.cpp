// The builders of the layer, text-style and dimension-style pages, run by name by the
// options frame while it builds its pages. Registered when a window session starts, so a
// run without windows finds none and the frame (which cannot exist there) shows nothing.
#include <QApplication>
#include <QStyle>
#include <QTreeWidgetItem>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/ui/CDlgDimStyle.h"
#include "QuorFrame/ui/CFrameOptions.h"
#include "QuorFrame/ui/CViewFont.h"
#include "QuorFrame/ui/CViewLayer.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/STDStartUp.h"

namespace {

int PageImage(CFrameOptions* frame, QStyle::StandardPixmap pixmap) {
  return frame->AddImage(QApplication::style()->standardIcon(pixmap));
}

// A user page and the system page below it; View is CViewLayer or CViewFont.
template <class View, class Table>
void AddPagePair(const char* userText, const char* sysText, const char* userKey, const char* sysKey,
                 Table& userTable, Table& sysTable) {
  CFrameGlobeInfo* globe = FrameGlobeInfo();
  CFrameOptions* frame = globe->m_pFrameOptions;
  if (!frame) return;
  globe->InitDwgSetting();
  const int sysImage = PageImage(frame, QStyle::SP_FileDialogListView);
  const int userImage = PageImage(frame, QStyle::SP_FileDialogDetailedView);

  auto* user = new View();
  user->m_sKey = userKey;
  user->m_pTable = &userTable;
  user->m_bUserPage = 1;
  user->m_bSysPage = 0;
  QTreeWidgetItem* userItem = frame->AddView(nullptr, userText, userText, userImage, user);
  user->OnCreate();

  auto* sys = new View();
  sys->m_sKey = sysKey;
  sys->m_pTable = &sysTable;
  sys->m_bUserPage = 0;
  sys->m_bSysPage = 1;
  sys->m_pUserView = user;
  sys->m_pUserTable = &userTable;
  frame->AddView(userItem, sysText, sysText, sysImage, sys);
  sys->OnCreate();
  if (userItem) userItem->setExpanded(true);
}

void AddLayerPages() {
  CFrameGlobeInfo* g = FrameGlobeInfo();
  AddPagePair<CViewLayer>("用户图层", "系统图层", "FKEY_LAYER_USER", "FKEY_LAYER_SYSTEM",
                          g->m_arUserLayer, g->m_arSysLayer);
}

void AddFontPages() {
  CFrameGlobeInfo* g = FrameGlobeInfo();
  AddPagePair<CViewFont>("用户文字样式", "系统文字样式", "FKEY_FONT_USER", "FKEY_FONT_SYSTEM",
                         g->m_arUserFont, g->m_arSysFont);
}

void AddDimStylePage() {
  CFrameGlobeInfo* globe = FrameGlobeInfo();
  if (!globe->m_pFrameOptions) return;
  globe->AddDlgToOptions(2007, CDlgDimStyle::kSection, "标注样式", "标注样式", new CDlgDimStyle());
}

void RegisterOptionPageBuilders() {
  CSTDGlobeInfo* std = STDGlobeInfo();
  // A builder a plug-in registered first stays.
  std->AddFunction("OPTION_FRAME_ADD_LAYER", &AddLayerPages, 1);
  std->AddFunction("OPTION_FRAME_ADD_FONT", &AddFontPages, 1);
  std->AddFunction("OPTION_FRAME_ADD_DIMSTYLE", &AddDimStylePage, 1);
}

struct OptionPageBuildersStartUp {
  OptionPageBuildersStartUp() { STDAddStartUpStep(&RegisterOptionPageBuilders); }
} g_optionPageBuildersStartUp;

}  // namespace
