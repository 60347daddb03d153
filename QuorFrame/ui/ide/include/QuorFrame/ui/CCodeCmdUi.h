#pragma once
// The code commands of the editor frame on a code page: comment and uncomment the
// selected lines, turn selected assignments into variables, and the caret line the
// source library inserts at. Changes go through the page's text buffer as one undo step.
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class CCrystalTextView;
class JVariableArray;

class QUORFRAMEUI_EXPORT CCodeCmdUi {
 public:
  // The lines from the selection's start to its end (the caret line without one).
  static void SelectedLines(CCrystalTextView* view, int& first, int& last);
  // Each returns the number of lines changed (0 without a view).
  static int Comment(CCrystalTextView* view);
  static int Uncomment(CCrystalTextView* view);
  // The selected assignments into list (see CScriptCodeCmd::ExtractParams); 1 when any
  // line gave a variable, the selected lines then commented once.
  static int ExtractParams(CCrystalTextView* view, JVariableArray& list);
  // Opens the scripts named in double quotes on the line where the selection starts
  // (see CScriptActionCmd::CalledFiles); openFile is the frame's file. Returns the
  // count opened. CanFindCall: whether any would open (the command's enabled state).
  static int FindCall(CCrystalTextView* view, const std::string& openFile);
  static bool CanFindCall(CCrystalTextView* view, const std::string& openFile);
  // The line the source library inserts before; -1 without a view.
  static int CaretLine(CCrystalTextView* view);
};
