#pragma once
// Pane kinds of a run-time script window by their description text ("input",
// "table_op", "button", "view", "option", "tab"). Each kind registers its creator from
// its own source file with a static ScriptPaneRegistrar, so the window builds panes
// whose headers it never includes. A kind without a creator makes nothing.
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class CDlgScriptWnd;
class CDlgScriptWindow;

using ScriptPaneCreator = CDlgScriptWnd* (*)(CDlgScriptWindow* pWindow);

class QUORFRAMEUI_EXPORT ScriptPaneFactory {
 public:
  // Kinds compare without regard to case; a later registration of a kind replaces it.
  static void Register(const std::string& sKind, ScriptPaneCreator pCreate);
  static bool Has(const std::string& sKind);
  // A new pane of the kind with the window as parent; null for an unknown kind.
  static CDlgScriptWnd* Create(const std::string& sKind, CDlgScriptWindow* pWindow);
};

// `static ScriptPaneRegistrar reg("button", [](CDlgScriptWindow* w) -> CDlgScriptWnd* {
//    return new CScWndButton(w); });` in the pane's .cpp.
struct QUORFRAMEUI_EXPORT ScriptPaneRegistrar {
  ScriptPaneRegistrar(const char* sKind, ScriptPaneCreator pCreate) {
    ScriptPaneFactory::Register(sKind, pCreate);
  }
};
