#pragma once
// What an editor frame offers the commands that work across frames (the source
// library): its script document, reading and showing its views, its current page,
// caret and selections. The editor frame window implements it beside
// IScriptEditorFrame, so a frame found in the window registry can be used through it.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class JScript;
class JVariableArray;

class QUORFRAME_EXPORT IScriptEditHost {
 public:
  virtual ~IScriptEditHost();
  virtual JScript& EditScript() = 0;
  // Views into the document (withCode 0: labels and variables, not the code pages).
  virtual void ReadViews(int withCode) = 0;
  // The document into the views.
  virtual void ShowScript(int withCode) = 0;
  // The frame's changed flag (asked about on close, cleared by a save).
  virtual void SetModified(int modified) = 0;
  // Index of the action whose code page is the active tab; -1 when none is.
  virtual int CurrentPage() = 0;
  // True when a code page is active.
  virtual bool HasCodeView() = 0;
  // The caret line of the active code page: the line of the selection's end, one more
  // when the selection starts after the first column. -1 without a code page.
  virtual int CaretLine() = 0;
  // The selected text of the active code page ("" without one).
  virtual std::string SelectedText() = 0;
  // True when the frame shows a variable grid.
  virtual bool HasVariableView() = 0;
  // Copies of the variables of the selected grid rows, in row order; with no row
  // selected the grid tells the user and 0 comes back.
  virtual int SelectVariables(JVariableArray& out) = 0;
  // The first selected grid row (row 0 is the header), -1 when none is selected.
  virtual int SelectedVariableRow() = 0;
};
