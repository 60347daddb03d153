#pragma once
// How the window finders walk an output window without knowing its widgets. A run
// frame or script editor frame (registered window of type kRunFrame/kEditorFrame)
// also derives from IOutFrame; a run-time script window from IOutPanes.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class IOutView;
class IRichTextView;

// A tabbed set of output views.
class QUORFRAME_EXPORT IOutTabView {
 public:
  virtual ~IOutTabView();
  virtual int GetViewCount() const = 0;
  // Null for a position without a view.
  virtual IOutView* GetView(int pos) = 0;
  virtual void SetCurView(int pos) = 0;
};

// A frame with an output tab view.
class QUORFRAME_EXPORT IOutFrame {
 public:
  virtual ~IOutFrame();
  virtual IOutTabView* GetOutTabView() = 0;
  // The editor frame's own rich-text view, used when no tab matches; null elsewhere.
  virtual IRichTextView* GetOwnWordView() { return nullptr; }
};

// A pane of a run-time script window; the window itself is one too.
class QUORFRAME_EXPORT IOutPane {
 public:
  virtual ~IOutPane();
  virtual int OutPaneId() const = 0;
  // "view" for preview panes.
  virtual std::string OutPaneKind() const = 0;
  // The pane's tabbed views; null for panes without any.
  virtual IOutTabView* OutPaneTabs() { return nullptr; }
  // Position in OutPaneTabs of the index-th view (from 0) answering kind, or -1.
  virtual int FindView(int index, const std::string& kind);
};

class QUORFRAME_EXPORT IOutPanes : public IOutPane {
 public:
  virtual int OutPaneCount() const = 0;
  virtual IOutPane* OutPaneAt(int pos) = 0;
};
