#pragma once
// The input pane of a run-time script window without its grid window: which variables
// it shows, its option text, the grid plan of a parameter grid, the style keys that
// scripts set on it, the sizes of its columns and rows and the handler keys of its
// edit and click callbacks. The pane window derives from it and applies the results to
// its grid.
#include <optional>
#include <string>
#include <vector>

#include "QuorFrame/CScriptParamCore.h"
#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CIntArray.h"

class JVariableArray;

class QUORFRAME_EXPORT CScInputCore {
 public:
  enum VariGirdType { ParamGrid = 0, GroupTable = 1 };

  // Events a script binds handlers to.
  static constexpr const char* kEventEndEdit = "JScWndInput_OnGridEndEdit";
  static constexpr const char* kEventCellClick = "JScWndInput_OnGridCellClick";
  static constexpr const char* kEventBtnClick = "JScWndInput_OnGridBtnClick";
  // A script may ask for no more than this; a bigger count would stall the window.
  static constexpr int kMaxRows = 100000;
  static constexpr int kMaxCols = 1000;

  CScInputCore();
  virtual ~CScInputCore();

  // ---- variables ----
  // The variables named in text ("|"-separated), or every variable when it names none.
  static CIntArray ShownVariables(const std::string& text, const JVariableArray& vars);
  static int JustGridType(const CIntArray& shown, const JVariableArray& vars);

  // ---- options ----
  struct Binding {
    std::string event;     // one of the three events
    std::string selector;  // cell selector appended to the event key, or empty
    std::string handler;
  };
  // What applying an option text asks of the window side.
  struct OptionEffects {
    bool clear = false;  // delete the saved sizes (m_nSaveMode says which)
    int tip = -1;        // -1 untouched, else title tips on (1) or off (0)
    std::vector<Binding> bindings;
  };
  // Applies the option text to the members; an empty text is "cols=1|colw=auto" and
  // becomes the stored text.
  OptionEffects ApplyOptions(std::string& text);
  // A "colw"/"rowh" value into bill items: "auto", or pieces separated by "," whose
  // number is in pixels, or in percent of the client size when the piece has "%".
  static void AddSizeItems(BillRecord& bill, const std::string& value);
  // The "edit"/"click"/"bclick" value: pieces separated by "&&", each "handler" or
  // "selector@handler".
  static std::vector<Binding> ParseBindings(const std::string& event, const std::string& value);

  // ---- sizes ----
  // Widths of columns 0.. (as many as the bill gives, at most count) for a client
  // width; automatic widths (empty bill or "auto") only in a parameter grid.
  static std::vector<int> ColumnWidths(const BillRecord& bill, int clientWidth, int count,
                                       int gridType);
  static std::vector<int> RowHeights(const BillRecord& bill, int clientHeight, int count);

  // ---- the parameter grid ----
  // Where each shown variable goes (plan.vars has one place per entry of shown).
  static CScriptParamCore::GridPlan PlanGrid(const JVariableArray& vars, const CIntArray& shown,
                                             int colPairs);

  // ---- style settings ----
  // A row or column count a script asked for; nothing for a missing or negative count.
  static std::optional<int> ParseCount(const std::string& text, int limit);
  struct FixCounts {
    std::optional<int> rows, cols;
  };
  static FixCounts ParseFix(const std::string& text);
  // The cell of a cell key's item name ("pane,row,col"; missing numbers 0).
  static void ParseCellName(const std::string& name, int& row, int& col);
  // Whether the input pane itself handles a style key (others go to the pane base).
  static bool IsOwnSetKey(const std::string& key);
  static bool IsOwnGetKey(const std::string& key);

  // ---- callbacks ----
  // Handler keys tried, in order, when a timer fires (key = the event's key).
  static std::vector<std::string> TimerKeys(const std::string& key, int row, int col, int button);
  // Button-click keys tried on a click, each with the button index kept for the timer
  // (-1 for the keys without the button).
  struct BtnKey {
    std::string key;
    int button;
  };
  static std::vector<BtnKey> ButtonClickKeys(const std::string& key, int row, int col, int button);
  static std::vector<std::string> CellClickKeys(const std::string& key, int row, int col);

  // ---- the pane's state ----
  int m_bUndo = 1;
  CIntArray m_aVarIndex;
  int m_nColPairs = 1;
  int m_nSaveMode = 3;
  std::string m_sSaveName;
  BillRecord m_billRowHeight;
  BillRecord m_billColWidth;
};
