#pragma once
// The script parameter dialog: a script's variables in a grid and its actions as rows
// of tab buttons. Its three static members are the one place where every variable grid
// of the suite (this dialog, the run windows' input pane, the editor's variable view,
// the default-value editor) builds a value cell, reads it back and answers a click on
// one of the cell's buttons.
#include <QDialog>
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class CGridCtrl;
class CBtnDataBase;
class JVariable;
class JVariableArray;
class JScript;

class QUORFRAMEUI_EXPORT CDlgScriptParam : public QDialog {
 public:
  explicit CDlgScriptParam(QWidget* parent = nullptr);
  ~CDlgScriptParam() override;

  // Builds the value cell at (row, col) from the variable and records the position in
  // the variable. 1, or 0 when the grid refused a cell kind or item type.
  static int ScriptParamUpdateViewFromData(CGridCtrl* grid, int row, int col, JVariable& var,
                                           CBtnDataBase* btnData);
  // Copies the value cell into the variable. 0 for a negative row or column, else 1.
  static int ScriptParamUpdateDataFromView(CGridCtrl* grid, int row, int col, JVariable& var,
                                           CBtnDataBase* btnData);
  // Answers a click on a button of the value cell of vars[index]: runs the picker or
  // editor the button stands for and writes the result into vars[index]. 1 when the
  // variable (or, for an export, a file) was written, else 0. setsChanged and script
  // may be null.
  static int ScriptParamOnGridClick(CGridCtrl* grid, int row, int col, int index,
                                    JVariableArray& vars, CBtnDataBase* btnData, int* setsChanged,
                                    JScript* script);
  // For a grid owner's end-of-edit notification: 1 when the text now in the value cell
  // is a value of the variable's kind. Otherwise 0, and the cell's editor opens again
  // with the typed text and the reason beside it, so nothing typed is lost silently;
  // the owner then refuses the edit (a negative answer puts the old text back).
  static int ScriptParamCheckEdit(CGridCtrl* grid, int row, int col, const JVariable& var);
};
