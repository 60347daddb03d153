#pragma once
// Names under which a window session registers the frames and dialogs that the
// script functions open. The core runs them by name; without a window session none is
// registered and nothing opens.
#include <string>

class JScript;

struct FrameOpeners {
  // A new run frame. Object: FrameParamOpenRequest; parameter 0 the script file.
  static constexpr const char* kOpenParam = "FRAME_OPEN_PARAM";
  // A new script editor frame. Parameter 0: the file to load (it may not exist).
  static constexpr const char* kOpenScript = "FRAME_OPEN_SCRIPT";
  // A new script editor frame in its library form. Parameter 0: the registry key
  // ("first=|=second") of the editor frame its insert commands write into.
  static constexpr const char* kOpenScriptLib = "FRAME_OPEN_SCRIPTLIB";
  // Loads a file into an open editor frame. Object: that frame (IScriptEditorFrame*);
  // parameter 0: the existing file.
  static constexpr const char* kScriptOpenFile = "FRAME_SCRIPT_OPENFILE";
  // Shows the image-menu dialog modally. Parameter 0: the existing image-menu file,
  // which the dialog reads (and reports when it cannot).
  static constexpr const char* kOpenMniMenu = "FRAME_OPEN_MNIMENU";
  // Shows the one script-store window, creating it on first use. No parameters.
  static constexpr const char* kOpenQcStore = "FRAME_OPEN_QCSTORE";
};

// What a run frame is opened with, and whether it opened.
struct FrameParamOpenRequest {
  // The script to show, its current action selected; null: the frame stays empty
  // (the file did not exist). The frame takes a copy.
  const JScript* pScript = nullptr;
  std::string sFile;  // the file the frame's dialog and title name
  int bOpened = 0;    // set by the window session
};
