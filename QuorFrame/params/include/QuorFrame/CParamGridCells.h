#pragma once
// The value cell of a variable grid without its window: variable to cell and back on
// the grid model, the check of a typed value against the variable's kind, which
// picker a button of the cell stands for, and the path forms of file variables.
// CDlgScriptParam's three static members are thin calls into this class plus the
// pickers and editors, which need windows.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class CGridModel;
class CBtnDataBase;
class JVariable;
class JVariableArray;
class JScript;

class QUORFRAME_EXPORT CParamGridCells {
 public:
  // The nested editors a "..." button opens live in the window library and are run by
  // name through the function registry, with the request below as the call's object.
  // A run without a window finds no such function and the click changes nothing.
  static constexpr const char* kGroupEditorFunction = "QR_SCRIPT_PARAM_GROUP_EDIT";
  static constexpr const char* kDefVarEditorFunction = "QR_SCRIPT_DEFVAR_GROUP_EDIT";
  // The registry function whose presence means the grids run inside the CAD host.
  static constexpr const char* kCadPickProbe = "QC_AcadDistance";

  // A custom group's members in a nested parameter dialog (popup, no action rows).
  struct GroupEditRequest {
    void* parent = nullptr;          // the grid (a QWidget*), parent of the dialog
    JVariableArray* vars = nullptr;  // in: copy of the members; out on OK: the edited list
    std::string valueName;           // in: the cell's set name; out on OK: the chosen set
    int ok = 0;                      // out: 1 when the dialog ended with OK
    int setsChanged = 0;             // out: value sets or the auto-preview choice changed
  };
  // A table-like group's table in the default-value editor (setting-groups mode).
  struct DefVarEditRequest {
    void* parent = nullptr;            // the grid (a QWidget*)
    JVariable* var = nullptr;          // the variable in the caller's list
    JVariableArray* arrVar = nullptr;  // in: copy of the nested list; out on OK: edited
    JScript* script = nullptr;         // copy of the owning script with the caller's list, or null
    int varIndex = -1;
    int ok = 0;  // out: 1 when the editor ended with OK
  };

  // What a click on a button of a value cell asks for.
  enum class Action {
    None,
    CadPick,       // run pickFunction; on success result 1 becomes the value
    DropDown,      // open the cell's in-place editor (its list)
    GroupEditor,   // nested parameter dialog of a custom group
    DefVarEditor,  // default-value editor of a table-like group
    ChooseFile,    // file chooser; the chosen path, made relative, becomes the value
    OpenFile,      // open the file with the suite's file opener
    ShowInFolder,  // show the file or folder in the file manager
    ChooseFolder,  // folder chooser; the chosen folder, made relative, becomes the value
    ImportFile,    // file chooser; path and bytes go into the variable
    ExportFile,    // save chooser; the embedded bytes are written there
  };
  struct Click {
    Action action = Action::None;
    std::string pickFunction;
  };

  // Builds the value cell at (row, col) from the variable; 1, or 0 when the grid
  // refused a cell kind or item type. cadHost: the CAD-pick test (pick buttons).
  static int ViewFromData(CGridModel* grid, int row, int col, JVariable& var, CBtnDataBase* btnData,
                          bool cadHost);
  // Reads the cell back into the variable; 0 for a negative row or column, else 1.
  static int DataFromView(CGridModel* grid, int row, int col, JVariable& var);
  // True when the registry holds the CAD-host pick functions.
  static bool IsCadHost();

  // Whether a text typed into the value cell is a value of the variable's kind; the
  // reason (for the person) when it is not.
  static bool CheckCellText(const JVariable& var, const std::string& text, std::string* reason);

  // The action of button `button` (drawType: the frame-control type of that button,
  // DFC_BUTTON or DFC_SCROLL) in the value cell of the variable.
  static Click ClickAction(const JVariable& var, int button, unsigned drawType);

  // Path forms of file variables: the value against the folder of the list's base
  // path, and a chosen path made relative to that folder (unchanged when it cannot be).
  static std::string AbsolutePath(const std::string& value, const std::string& basePath);
  static std::string RelativePath(const std::string& chosen, const std::string& basePath);

  // The shortcut letters of action rows: row after row, at most 3 rows of at most 5.
  // Appends; the list is not cleared.
  static void GetActionKeyLetters(std::vector<std::string>& letters, int columns, int rows);
  // The action button a Ctrl+letter runs with perRow buttons per row and count
  // buttons in all: the letter's position in the list of three rows, which is the
  // button whose caption carries it; -1 when that button does not exist.
  static int ActionKeyButton(char letter, int perRow, int count);
};
