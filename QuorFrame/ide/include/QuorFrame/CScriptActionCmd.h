#pragma once
// What the editor frame's action commands do to its script document once the action
// dialog or the value-table editor has answered, and the look-up of the script files
// named on a code line. The frame reads its views into the document before calling
// these and shows the document again afterwards.
#include <string>
#include <vector>

#include "QuorFrame/JAction.h"
#include "QuorFrame/QuorFrameExport.h"

class IScriptEditHost;
class JScript;
class JVariableArray;

class QUORFRAME_EXPORT CScriptActionCmd {
 public:
  static constexpr const char* kNewPosition = "新增";
  static constexpr const char* kDeleteQuestion = "确定删除当前动作吗？";
  static constexpr const char* kCaption = "Quorvid软件";

  // Positions offered by the action dialog: "新增" first when forNew, then "%d-%s"
  // (index from 0, name) for every action.
  static std::vector<std::string> PositionList(const JScript& script, bool forNew);

  // New action: chosen is the index into PositionList(script, true). Inserts before
  // action chosen - 1 when that names one, else appends; the new action becomes
  // current. Returns its index.
  static int NewAction(JScript& script, const JAction& action, int chosen);

  // What the edit dialog starts from: a copy of action page, or a new action when the
  // script has none there.
  static JAction EditStart(const JScript& script, int page);
  // Edited action: page is the page the dialog was opened on, chosen the index into
  // PositionList(script, false). The action keeps the code its page holds now (the
  // views were read after the dialog closed). Same position: replaced in place; another
  // valid position: moved there; anything else: appended. Returns 1 when the pages must
  // be shown again with their text (moved or appended), 0 when only labels changed.
  static int EditAction(JScript& script, int page, const JAction& action, int chosen);

  // Removes action page when it names one, then keeps the current action on a real
  // action: the same action when it survives, else the one now at its place, at most
  // the last; -1 when no action is left. Returns 1 when an action was removed.
  static int DeleteAction(JScript& script, int page);

  // The delete command of a frame: asks, reads the views, removes the action of the
  // current page, shows the script and marks it changed. 1 when an action was removed.
  static int Delete(IScriptEditHost& host);

  // Value-table editor confirmed: its whole list and the auto-preview box.
  static void ApplyValueSets(JScript& script, const JVariableArray& edited, bool autoPreview);

  // Script files named in double quotes on a code line, left to right. A doubled
  // backslash counts as one; a name is taken against the open file's folder and
  // tried as it stands, then with ".lua", then with ".qcf". Only existing Lua sources
  // and scripts are returned: any other file a line names is never opened from here.
  static std::vector<std::string> CalledFiles(const std::string& line, const std::string& openFile);
  // Opens each of CalledFiles through "QR_OPEN_X_FILE" (mode 1). Returns the count.
  static int OpenCalledFiles(const std::string& line, const std::string& openFile);
  // True for an existing regular file whose extension is ".lua" or ".qcf".
  static bool IsCallableFile(const std::string& path);
};
