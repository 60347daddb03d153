#pragma once
// Where a run started from the script editor puts what it produced. The editor frame's
// views each implement the part they show; a part the frame lacks stays null and its
// share of the results is skipped.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class BillRecord;
class JDatabase;
class JScript;
class JVariableArray;
class CTableParam;
class CRunJScriptOut;
class CProgressCtrl;
class CStatusBar;
class CQuor3DCtrl;

// The message pane: compiler and run messages, and the line of the last error.
class QUORFRAME_EXPORT IEditRunOutput {
 public:
  virtual ~IEditRunOutput();
  virtual std::string GetOutputText() const = 0;
  virtual void SetOutputText(const std::string& text) = 0;
  // line is zero-based in the current action's code.
  virtual void MarkErrorLine(int line) = 0;
};

// The watch pane: the watched names before a run, their values after it.
class QUORFRAME_EXPORT IEditRunWatch {
 public:
  virtual ~IEditRunWatch();
  virtual void ReadWatch(BillRecord& watch) = 0;
  virtual void ShowWatch(BillRecord& watch) = 0;
  // Indexes of the watch items whose rows are selected.
  virtual std::vector<int> SelectedWatchItems() const = 0;
};

// The variable pane.
class QUORFRAME_EXPORT IEditRunVariables {
 public:
  virtual ~IEditRunVariables();
  virtual void ReadVariables(JVariableArray& vars) = 0;
  virtual void ShowVariables(const JVariableArray& vars) = 0;
};

// The frame: its bars, its result pages and what it does with a real run's result.
class QUORFRAME_EXPORT IEditRunFrame {
 public:
  // Pages of the output bar.
  enum Page { kPageDrawing = 0, kPageText = 1, kPageTable = 2 };
  virtual ~IEditRunFrame();
  virtual CProgressCtrl* RunProgress() { return nullptr; }
  virtual CStatusBar* RunStatusBar() { return nullptr; }
  // The drawing view's 3-D control, which the run draws into, emptied by the frame
  // before it hands it over; null without one.
  virtual CQuor3DCtrl* Run3DCtrl() { return nullptr; }
  virtual void SetStatusText(int /*pane*/, const std::string& /*text*/) {}
  virtual void SetModified() {}
  // Result pages; false when the frame has no such view.
  virtual bool ShowDrawing(JDatabase& /*db*/, int /*bFitAll*/) { return false; }
  virtual bool ShowRichText(const std::string& /*rtf*/, bool /*load*/) { return false; }
  virtual bool ShowTable(const CTableParam& /*table*/) { return false; }
  virtual void ShowPage(int /*page*/) {}
  virtual void BringToTop() {}
  // Builds the script window that a window-layout action described, hidden, and
  // gives the right and bottom of the union of its child windows; false when none
  // could be built.
  virtual bool MeasureScriptWindow(JScript& /*script*/, CRunJScriptOut& /*out*/, int& /*right*/,
                                   int& /*bottom*/) {
    return false;
  }
  // Takes a real run's drawing result; 0 ends the run there.
  virtual int OnDrawimage(CRunJScriptOut& /*out*/) { return 1; }
  // Re-enables and activates the frame after a real run.
  virtual void ActivateFrame() {}
  // Shows the image menu of menuFile as the lines say, without reading or writing the
  // file; false when no image-menu window could show it.
  virtual bool PreviewImageMenu(const std::string& /*menuFile*/,
                                const std::vector<std::string>& /*lines*/) {
    return false;
  }
};

struct EditRunSink {
  IEditRunFrame* frame = nullptr;
  IEditRunOutput* output = nullptr;
  IEditRunWatch* watch = nullptr;
  IEditRunVariables* variables = nullptr;
};
