#pragma once
// The source library's insert commands: material of the script open in a library
// frame copied by value into the script of the frame it serves (its target), which
// is looked up by its window-registry key on every command.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class IScriptEditHost;
class JScript;
class JVariableArray;

class QUORFRAME_EXPORT CScriptSrcLib {
 public:
  enum Command : int {
    kInsertAll = 43094,  // pages, variables, text styles, layers
    kInsertAllPages = 43099,
    kInsertPage = 43095,     // the current page
    kInsertSelText = 43100,  // the selected code
    kInsertSelVars = 43098,
    kInsertAllVars = 43096,
  };
  static constexpr const char* kNoSelectionText = "请选择要插入的脚本!";
  static constexpr const char* kCaption = "Quorvid软件";

  // The question asked before a command, or null when it asks none.
  static const char* Question(int command);
  // Insert commands are offered exactly when the frame serves a target.
  static bool IsEnabled(const std::string& targetKey) { return !targetKey.empty(); }
  // Caret line of a selection: its end line, one more when it starts after column 0.
  static int CaretLine(int startCol, int endLine);

  static void InsertAll(JScript& target, const JScript& lib);
  static void InsertAllPages(JScript& target, const JScript& lib);
  static void InsertAllVariables(JScript& target, const JScript& lib);
  // Page s of lib into target: appended as a page when target page d is no page or of
  // another kind, or when caretLine is -1 (no code page); else its code goes before
  // line caretLine of page d, or at the end when that is no line. 0 when s is no page.
  static int InsertPage(JScript& target, int d, const JScript& lib, int s, int caretLine);
  // Lines into page d before line caretLine (at the end when that is no line); 0 and
  // nothing inserted when d is no page or caretLine is -1.
  static int InsertLines(JScript& target, int d, const std::vector<std::string>& lines,
                         int caretLine);
  // Variables before the one grid row selectedRow shows (row 0 the header), appended
  // when no variable row is selected.
  static void InsertVariables(JScript& target, const JVariableArray& vars, int selectedRow);

  // Opens a further library frame serving the frame registered under frameKey
  // ("QC_OpenFrameScriptLib"). 1 when the function ran.
  static int Open(const std::string& frameKey);
  // The editor frame registered under key, or null (closed, or not an editor frame).
  static IScriptEditHost* FindTarget(const std::string& key);
  // Runs a command of the library frame lib on target (null: nothing happens, no
  // message). Asks first where the command asks; reads both frames' views, changes
  // the target's script and shows it again. 1 when the target was changed.
  static int Run(int command, IScriptEditHost& lib, IScriptEditHost* target);
};
