#pragma once
// What the parameter view of the run frame does when the frame's folder pane reports a
// selection change or a double click: load the script into the parameter dialog, keep
// the one shown, forget the file, open an image menu or hand the file to the opener.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CParamViewRules {
 public:
  // The folder pane as it stands after the event.
  struct TreeState {
    std::string path;     // full path of the current item
    std::string selPath;  // the pane's selected path
    int dblClick = 0;     // 1: an item already selected was double-clicked
    bool listed = false;  // the pane lists files of the path's extension
    bool isFolder = false;
  };
  enum class Reaction { None, LoadScript, KeepScript, ForgetFile, OpenMenu, OpenFile };

  // busy: the dialog is refilling itself; shownFile: the file the dialog shows now.
  static Reaction React(const TreeState& tree, const std::string& shownFile, bool busy);
  // Path texts compare without regard to case and separator form.
  static bool SamePath(const std::string& a, const std::string& b);
};
