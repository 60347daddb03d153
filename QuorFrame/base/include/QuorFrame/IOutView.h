#pragma once
// A view of an output window (a tab of a frame's output view or of a preview pane) as
// the window finders of the script functions see it: only its kind.
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT IOutView {
 public:
  enum Kind {
    kOtherView = 0,
    kWordView = 1,   // rich text
    kTableView = 2,  // table
    kDrawView = 3,   // 2-D or 3-D drawing
  };
  virtual ~IOutView();
  virtual int OutViewKind() const = 0;
  // Whether the view answers a script's view kind: "" any, "word", "excel", and
  // "preview", "view", "2d" or "3d" for drawing views (compared exactly).
  static bool MatchesKind(const IOutView* view, const char* kind);
};
