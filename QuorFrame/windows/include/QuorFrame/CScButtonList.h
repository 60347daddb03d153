#pragma once
// The buttons of a script window's button pane: one per runnable action of the script,
// or one per definition the window description gives, and the hot-key items through
// which the window presses them by Ctrl+letter, F5 and F7. Button records carry the
// caption in m_sName, the command list in m_sCommand and the option list in m_sCaption,
// as their text form orders them.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/JButtonArray.h"

class JScript;

class QUORFRAME_EXPORT CScButtonList {
 public:
  static constexpr const char* kEditCaption = "编辑Quorcode";
  static constexpr const char* kEditCommand = "qc";
  static constexpr const char* kDefaultCaption = "Button1";
  static constexpr const char* kCurrentMark = "[OK]";

  static const std::string& Caption(const CJButtonParam& b) { return b.m_sName; }
  static const std::string& Commands(const CJButtonParam& b) { return b.m_sCommand; }
  static const std::string& Options(const CJButtonParam& b) { return b.m_sCaption; }

  // Appends a button per action that is not shared code, window layout or background
  // work; the first ones take the letters as hot keys. A script without actions gets the
  // one button that opens it in the editor. With bMarkCurAct the current action's
  // button carries the mark.
  static void FromScript(const JScript& script, const std::vector<std::string>& letters,
                         int bMarkCurAct, JButtonArray& out);
  // Appends a button per "|"-separated definition "caption,commands,options,...".
  // nCurAct is the script's current action, marked when bMarkCurAct is set.
  static void FromDefinitions(const std::string& text, int bMarkCurAct, int nCurAct,
                              JButtonArray& out);

  // The hot-key letter of a caption: the character behind its first "&" (a Latin
  // letter in upper case), empty when there is none or the "&" ends the caption.
  static std::string HotKeyLetter(const std::string& caption);
  // Whether a command list shows its result in a view (one command holds ">>").
  static bool RunsIntoView(const std::string& commands);

  // The item that presses button nIndex of pane nPane: value "pane-index".
  static BillItem PaneItem(int nPane, int nIndex, const std::string& sName = std::string());
  // Reads a pane item's value back; false when it is not of that form.
  static bool ParseItem(const BillItem& item, int& nPane, int& nIndex);
  // Removes the items of one pane from a hot-key bill; the number removed.
  static int RemovePaneItems(BillRecord& hotKeys, int nPane);
  // Appends the hot-key items of a pane's buttons to hotKeys, and sets *pLastRun to the
  // item of its last button that runs into a view. True when there was such a button.
  static bool AddHotKeys(const JButtonArray& buttons, int nPane, BillRecord& hotKeys,
                         BillItem* pLastRun);
};
