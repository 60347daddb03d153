#pragma once
// What a run asks of the process's Qt application: whether there is one and of what kind,
// whether this is its thread, and its waiting events processed. The core links no Qt: the
// gui library answers (see QuorFrame/FrameGraphics.h). Without an application the answers
// are known, so until one exists nothing is loaded to give them: a run without a window
// never maps Qt for them.
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT FrameApplication {
 public:
  virtual ~FrameApplication();
  // True when the application is an object of that Qt class or of one derived from it.
  virtual bool Is(const char* className) = 0;
  // True without an application or on its thread.
  virtual bool OnItsThread() = 0;
  // Processes waiting events; true when an Esc key press arrived meanwhile. Does nothing
  // without an application or off its thread.
  virtual bool PumpEvents() = 0;

  // The gui library's answers once it is loaded or a Qt application exists (it is loaded
  // then, and throws when it cannot be), else null: there is no application.
  static FrameApplication* Get();
  static void Register(FrameApplication* impl);
};
