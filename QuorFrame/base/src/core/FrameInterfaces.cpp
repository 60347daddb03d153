// The interfaces this part declares keep their key functions here, so that their vtables
// and type information are this part's: a lower part may use them, a higher one may not
// be needed for them (scripts/part-symbols).
#include <string>

#include "QuorFrame/IOutView.h"
#include "QuorFrame/IOutputWindow.h"
#include "QuorFrame/IRichTextView.h"
#include "QuorFrame/IScriptEditorFrame.h"
#include "QuorFrame/IScriptVarWnd.h"
#include "QuorFrame/IScriptWindow.h"
#include "QuorFrame/JMuliThreadInfo.h"
#include "QuorFrame/JThreadInfo.h"

IScriptVarWnd::~IScriptVarWnd() = default;
IScriptEditorFrame::~IScriptEditorFrame() = default;
IScriptWindow::~IScriptWindow() = default;
IOutView::~IOutView() = default;
IRichTextView::~IRichTextView() = default;
IOutTabView::~IOutTabView() = default;
IOutFrame::~IOutFrame() = default;
IOutPane::~IOutPane() = default;
JThreadInfo::~JThreadInfo() = default;
JMuliThreadInfo::~JMuliThreadInfo() = default;

bool IOutView::MatchesKind(const IOutView* view, const char* kind) {
  if (!view) return false;
  const std::string k = kind ? kind : "";
  if (k.empty()) return true;
  const int v = view->OutViewKind();
  if (k == "word") return v == kWordView;
  if (k == "excel") return v == kTableView;
  if (k == "preview" || k == "view" || k == "2d" || k == "3d") return v == kDrawView;
  return false;
}

int IOutPane::FindView(int index, const std::string& kind) {
  IOutTabView* tabs = OutPaneTabs();
  if (!tabs || index < 0) return -1;
  int seen = 0;
  for (int pos = 0; pos < tabs->GetViewCount(); ++pos) {
    IOutView* v = tabs->GetView(pos);
    if (!v || !IOutView::MatchesKind(v, kind.c_str())) continue;
    if (seen++ == index) return pos;
  }
  return -1;
}

void JMuliThreadInfo::SetThreadCount(int n) {
  m_nThreadCount = n < 1 ? 1 : (n > kMaxThreads ? kMaxThreads : n);
}
