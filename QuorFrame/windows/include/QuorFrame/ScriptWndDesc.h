#pragma once
// The headless side of a run-time script window: its description lines and pane
// kinds, which window a line belongs to, the pane and window rectangles, the window's
// variable and option texts, the command grammar of buttons and events, event keys
// and hot-key letters. The window library lays out and runs what these decide.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorView/JRect.h"

class QUORFRAME_EXPORT ScriptWndDesc {
 public:
  static constexpr const char* kFieldSep = "=||=";

  // A pane kind of the description.
  struct Kind {
    const char* sName;   // "window", "input", ...
    unsigned nTemplate;  // dialog template (0 for "window")
    const char* sRect;   // default rectangle text
    uint16_t nFlags;     // default resize flags
  };
  // The kind of a line's first field (without regard to case); null for another kind.
  static const Kind* FindKind(const std::string& sKind);
  // The lines of a window whose description is empty.
  static std::vector<std::string> DefaultDescription();

  // A line split at "=||=" into at most five fields.
  static std::vector<std::string> SplitLine(const std::string& sLine);
  // Index of the "window" line that line nIndex belongs to, or 0. A chain of "tab"
  // parents that comes back on itself belongs to no window: -1.
  static int SearchDlgID(const std::vector<std::string>& arDlg, int nIndex);
  // What is wrong with a description, one text a fault: kinds no window knows, tab
  // cycles, parents that are no container. Such lines make nothing or fall back. Linear
  // in the description, as LinesOfWindow.
  static std::vector<std::string> Problems(const std::vector<std::string>& arDlg);
  // Whether line nIndex is built by the window of description index nDlgID.
  static bool LineBelongsTo(const std::vector<std::string>& arDlg, int nIndex, int nDlgID);
  // The lines the window of description index nDlgID builds, in order: LineBelongsTo of
  // every line, in time linear in the description (a chain of "tab" lines is followed
  // once, not once a line).
  static std::vector<int> LinesOfWindow(const std::vector<std::string>& arDlg, int nDlgID);

  // The leading integers of a rectangle text split at "," (at most seven).
  static std::vector<int> RectNumbers(const std::string& sRect);
  // Resize flags of a stretch mode 0..8, or -1 for another mode.
  static int StretchFlags(int nMode);

  // A pane's rectangle in the window's client rectangle `client`; `rect` holds the
  // pane's own size on entry. Flags keep the caller's value unless the text sets them.
  static void GetWndRect(JRect& rect, uint16_t& nFlags, const std::string& sRect,
                         const JRect& client);

  // Frame allowances of a top-level window, in pixels.
  struct Frame {
    int nSizingX = 4, nSizingY = 4;  // sizing frame
    int nFixedX = 3, nFixedY = 3;    // fixed frame
    int nBorderX = 1, nBorderY = 1;
    int nCaption = 23;
  };
  // The window's rectangle against the reference rectangle `ref` (desktop or docking
  // view); bResizable receives the seventh number (1 when absent).
  static void GetWindowRect(JRect& rect, int& bResizable, const std::string& sRect,
                            const JRect& ref, const Frame& frame);

  // "key=value" items of an option text split at "|": (key, value) pairs.
  static std::vector<std::pair<std::string, std::string>> OptionItems(const std::string& sText);
  // The title a window's variable text gives: the last item with a key and no value;
  // empty when none.
  static std::string VariableTitle(const std::string& sVariable);
  // What the window's option text asks for.
  struct WindowOptions {
    int bSave = 0;
    int bClear = 0;
    std::string sTitle;      // empty: unchanged
    std::string sOnDestroy;  // the "close" handler; empty: none
  };
  static WindowOptions ParseWindowOptions(const std::string& sOption);
  // "%s_%d" of a title (or event) and an id.
  static std::string EventKey(const std::string& sName, int nId);

  // One command of a command list.
  struct Command {
    std::string sKind;  // lower case
    std::string sTarget;
    int nView = -1;
    int nSub = 0;
  };
  static Command ParseCommand(const std::string& sCommand);
  // ";"-separated parts, empty ones dropped.
  static std::vector<std::string> SplitList(const std::string& sList);
  // An event-map value: the command list and the option list at "?"; a command list
  // with no "::" is a Lua name and becomes "fun::" and it.
  static void SplitHandler(const std::string& sValue, std::string& sCommands,
                           std::string& sOptions);
  static std::string BareNameToFun(const std::string& sCommands);
  // Button options.
  struct Options {
    int bSave = 0, bNoZoom = 0, bOk = 0, bCancel = 0;
  };
  static Options ParseOptions(const std::string& sOptions);

  // Keyboard-row letters: rows Q..P, A..;, Z../, nPerRow (<= 10) of each of nRows (<= 3).
  static void HotKeyLetters(std::vector<std::string>& ary, int nPerRow, int nRows);
  // A hot-key or last-run value "pane-index"; false when it has no "-".
  static bool SplitPaneButton(const std::string& sValue, int& nPane, int& nButton);
};
