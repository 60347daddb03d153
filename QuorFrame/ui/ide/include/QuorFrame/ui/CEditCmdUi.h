#pragma once
// The editor frame's action commands that need a dialog: new and edited actions
// through the action dialog, value sets through the value-table editor. Each works on
// the frame through IScriptEditHost: it reads the views when the dialog is confirmed,
// changes the document, shows it again and marks the frame changed.
#include <functional>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class IScriptEditHost;
class QWidget;

class QUORFRAMEUI_EXPORT CEditCmdUi {
 public:
  // Each returns 1 when confirmed (the document changed), 0 when cancelled.
  static int ActionNew(IScriptEditHost& host, QWidget* parent = nullptr);
  static int ActionEdit(IScriptEditHost& host, QWidget* parent = nullptr);
  // The owner is the frame window, as the editor owns this dialog.
  static int ValueSets(IScriptEditHost& host, QWidget* owner);
  // The referenced-files dialog. A script whose called files are not known yet (it has
  // not run) is run first with run, the frame's compile-and-run command.
  static int Include(IScriptEditHost& host, const std::function<void()>& run,
                     QWidget* parent = nullptr);
};
