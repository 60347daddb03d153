#pragma once
// The editor's reactors: plug-ins hear when a command starts and ends and when the
// current view changes (pan, zoom, a view set by a program). Attach one with
// acedEditor->addReactor and remove it before deleting it (at the latest when the module
// unloads).
#include <vector>

#include "cadhost/AcRxClass.h"
#include "cadhost/CadHostExport.h"
#include "cadhost/adsdef.h"

class CADHOST_EXPORT AcEditorReactor : public AcRxObject {
 public:
  ~AcEditorReactor() override = default;
  // A command of the command stack is about to run, with its global name.
  virtual void commandWillStart(const ACHAR* cmdStr) { (void)cmdStr; }
  // It returned.
  virtual void commandEnded(const ACHAR* cmdStr) { (void)cmdStr; }
  // It ended with an error that the host caught.
  virtual void commandFailed(const ACHAR* cmdStr) { (void)cmdStr; }
  // The user cancelled it (Esc at one of its prompts, or its input ran out); told
  // instead of commandEnded.
  virtual void commandCancelled(const ACHAR* cmdStr) { (void)cmdStr; }
  // The current view's centre, size, direction or twist changed.
  virtual void viewChanged() {}
};

class CADHOST_EXPORT AcEditor {
 public:
  // Adding one twice keeps one; removing one not attached does nothing.
  void addReactor(AcEditorReactor* reactor);
  void removeReactor(AcEditorReactor* reactor);

  // ---- host internals ----
  const std::vector<AcEditorReactor*>& cadhostReactors() const;
  // The notices.
  void cadhostCommandWillStart(const ACHAR* name);
  void cadhostCommandEnded(const ACHAR* name, bool failed);
  void cadhostCommandCancelled(const ACHAR* name);
  void cadhostViewChanged();
};

CADHOST_EXPORT AcEditor* cadhostEditor();
// The host's editor, as plug-ins name it.
#define acedEditor (cadhostEditor())
