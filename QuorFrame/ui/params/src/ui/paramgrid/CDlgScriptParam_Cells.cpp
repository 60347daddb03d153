// The value-cell statics of the parameter dialog: the cell logic is the core's
// (CParamGridCells); here are the pickers, choosers and nested editors, which need
// windows or the person.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include "QuorFrame/CVarFileChooser.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CParamGridCells.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorGrid/ui/CInPlaceEdit.h"
#include "QuorGrid/ui/CTitleTip.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

using Action = CParamGridCells::Action;

// ShowReason finds its tip again by this object name, so a viewport keeps one tip that is used for
// each refusal.
constexpr const char* kReasonTipName = "paramGridReason";

// The chooser starts in the folder of the current file with its name filled in.
bool ChooseFile(bool open, const std::string& current, std::string& chosen) {
  const std::string folder = CStringOpr::ValidPath(CStringOpr::getPath(current));
  const std::string name = CStringOpr::getNameExtWithoutPath(current);
  // With no file name in the current value the chooser gets the folder alone.
  return CVarFileChooser::ChooseFile(open, name.empty() ? folder : folder + name, chosen);
}

bool ChooseFolder(const std::string& value, std::string& chosen) {
  return CVarFileChooser::ChooseFolder(CStringOpr::ValidPath(CStringOpr::getPath(value)), chosen);
}

// A pick in the CAD host; 1 with the picked value written.
int RunPick(const std::string& function, JVariable& target) {
  // The picking function answers through the globe's result slots: slot 0 says whether the pick
  // succeeded, slot 1 holds the value. An unregistered function, a failed run or a refused pick
  // returns 0 and leaves the target as it was.
  CSTDGlobeInfo* globe = STDGlobeInfo();
  if (!globe->HasFunction(function)) return 0;
  // Reset the result first, so that an answer left by an earlier function is not read as this
  // pick's.
  globe->SetResult(std::string());
  if (!globe->RunFunction(function, "", "", "", "", "", "")) return 0;
  const std::string ok = globe->GetResult(0);
  if (ok.empty() || ok == "0") return 0;
  target.SetValue(globe->GetResult(1));
  return 1;
}

// Edits a copy of the group's members and writes it to the target only after the editor reports
// ok. The request points at locals of this method, which works because the registered editor is
// modal and returns before they go. var must carry the grid position of the clicked cell, as the
// shown text is read from there.
int EditCustomGroup(CGridCtrl* grid, const JVariable& var, JVariable& target, int* setsChanged) {
  JVariableArray members = var.GetVarArray();
  CParamGridCells::GroupEditRequest req;
  req.parent = static_cast<QWidget*>(grid);
  req.vars = &members;
  req.valueName = grid->GetItemText(var.m_nGridRow, var.m_nGridCol, 1);
  const int ran = STDGlobeInfo()->RunFunction(CParamGridCells::kGroupEditorFunction, {}, &req);
  // Written before the test for ok, so the caller's flag is overwritten after a cancel as well.
  if (setsChanged) *setsChanged = ran ? req.setsChanged : 0;
  if (!ran || !req.ok) return 0;
  target.m_sValue = req.valueName;
  target.SetVarArray(members);
  return 1;
}

// Opens the table editor on a copy of the variable's array. The request also hands over the target
// itself, while the changed table reaches it only through SetVarArray after ok.
int EditGroupTable(CGridCtrl* grid, int index, const JVariable& var, JVariable& target,
                   JVariableArray& vars, JScript* script) {
  JVariableArray table = var.GetVarArray();
  JScript scriptCopy;
  CParamGridCells::DefVarEditRequest req;
  req.parent = static_cast<QWidget*>(grid);
  req.var = &target;
  req.arrVar = &table;
  if (script) {
    scriptCopy = *script;
    // The script copy takes the variables of the grid, so the editor works with the present
    // values, not those the script held. The copy is declared outside this block because the
    // request points to it until the editor returns.
    scriptCopy.m_variables = vars;
    req.script = &scriptCopy;
    req.varIndex = index;
  }
  if (!STDGlobeInfo()->RunFunction(CParamGridCells::kDefVarEditorFunction, {}, &req) || !req.ok)
    return 0;
  target.SetVarArray(table);
  // The cell shows a summary of the table: a GetSize of 3 and a GetMaxCol of 4 give "3行4列". A
  // target left without an array shows "0".
  if (target.m_pVarArray) {
    const CTableParam& sets = target.m_pVarArray->m_sets;
    target.m_sValue = plat::CFormat("%d行%d列", sets.GetSize(), sets.GetMaxCol());
  } else {
    target.m_sValue = "0";
  }
  return 1;
}

// The editor a grid has open on one of its cells, if any.
QWidget* OpenEditor(CGridCtrl* grid) {
  // Editors are children of the viewport marked by a property; other children, such as the reason
  // tip, lack the mark and are passed over.
  for (QObject* child : grid->viewport()->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (!w || !w->property(kCellEditorProperty).toBool() || w->isHidden()) continue;
    // An in-place edit that is ending may still be a visible child. Counting it as open would keep
    // the drop-down from opening or put the refused text into a dying editor.
    if (auto* edit = dynamic_cast<CInPlaceEdit*>(w); edit && edit->IsEnding()) continue;
    return w;
  }
  return nullptr;
}

void PutText(QWidget* editor, const QString& text) {
  // The text is selected after it is set, so the next key typed replaces it. An editor of another
  // kind, or a combo box that is not editable, is left alone.
  if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
    plain->setPlainText(text);
    plain->selectAll();
  } else if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->isEditable()) {
    combo->setEditText(text);
    combo->lineEdit()->selectAll();
  } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    line->selectAll();
  }
}

// The reason stays under the cell while the editor is open.
void ShowReason(CGridCtrl* grid, int row, int col, const std::string& reason, QWidget* editor) {
  CTitleTip* tip = nullptr;
  for (QObject* child : grid->viewport()->children())
    if (child->objectName() == kReasonTipName) tip = dynamic_cast<CTitleTip*>(child);
  if (!tip) {
    tip = new CTitleTip(grid->viewport());
    tip->setObjectName(kReasonTipName);
  }
  // Auto-hide is turned off on a reused tip too, and the tip is hidden before the move so that no
  // old reason remains when the cell has no rectangle.
  tip->m_bAutoHide = false;
  tip->Hide();
  QRect cell;
  if (!grid->GetCellRect(row, col, &cell)) return;
  // Moved down by the cell's own height: a cell with top 40 and height 20 gets its tip at 60.
  tip->Show(cell.translated(0, cell.height()), reason);
  // The tip outlives a single editor, so it records which one it belongs to. When an older editor
  // is destroyed late, the pointers differ and the newer reason stays. The pointer is only
  // compared, never followed, and with the tip as context the connection ends if the tip goes
  // first.
  tip->setProperty("forEditor", QVariant::fromValue(static_cast<void*>(editor)));
  QObject::connect(editor, &QObject::destroyed, tip, [tip, editor] {
    if (tip->property("forEditor").value<void*>() == static_cast<void*>(editor)) tip->Hide();
  });
}

}  // namespace

int CDlgScriptParam::ScriptParamUpdateViewFromData(CGridCtrl* grid, int row, int col,
                                                   JVariable& var, CBtnDataBase* btnData) {
  return CParamGridCells::ViewFromData(grid, row, col, var, btnData, CParamGridCells::IsCadHost());
}

int CDlgScriptParam::ScriptParamUpdateDataFromView(CGridCtrl* grid, int row, int col,
                                                   JVariable& var, CBtnDataBase*) {
  return CParamGridCells::DataFromView(grid, row, col, var);
}

// Turns a click on a cell's button into an action and carries it out. The result is 1 when a pick,
// choice or edit was taken over or an export was written, and 0 after a cancel, a failure or an
// action that only opens something.
int CDlgScriptParam::ScriptParamOnGridClick(CGridCtrl* grid, int row, int col, int index,
                                            JVariableArray& vars, CBtnDataBase*, int* setsChanged,
                                            JScript* script) {
  if (!grid || !grid->IsCellVisible(row, col) || vars.ValidPos(index) < 0) return 0;
  if (grid->GetCellType(row, col) != GRIDCELL_BUTTONCOMBO) return 0;
  auto* cell = dynamic_cast<CGridBtnCellBase*>(grid->GetCell(row, col));
  if (!cell) return 0;
  // A copy taken before anything is written: the cases below read the old value and data from it
  // while the target changes.
  const JVariable var = vars.GetVariable(index);
  const int button = cell->GetLastCtlClicked();
  const CParamGridCells::Click click =
      CParamGridCells::ClickAction(var, button, cell->GetDrawCtlType(button));
  // A reference into the caller's list, so a write here is the change itself; nothing is copied
  // back later.
  JVariable& target = vars.ElementAt(index);
  const std::string& base = vars.m_sDefaultFile;
  // The full path is for the choosers and openers; what gets stored goes back through RelativePath
  // with the same base file.
  const std::string current = CParamGridCells::AbsolutePath(var.m_sValue, base);
  std::string chosen;

  switch (click.action) {
    case Action::CadPick:
      return RunPick(click.pickFunction, target);
    case Action::DropDown: {
      // The grid's own handling of the arrow may drop the list after this returns:
      // open it only when nothing did.
      QPointer<CGridCtrl> safe(grid);
      QTimer::singleShot(0, grid, [safe, row, col] {
        if (safe && !OpenEditor(safe)) safe->OnEditCell(row, col, QPoint(-1, -1), 1);
      });
      // Nothing has changed yet: the list opens after this call, and its choice does not pass
      // through this return value.
      return 0;
    }
    case Action::GroupEditor: {
      // EditCustomGroup reads the cell text at the position inside the variable, so the copy is
      // given the clicked row and column; the stored variable keeps its own.
      JVariable placed = var;
      placed.m_nGridRow = row;
      placed.m_nGridCol = col;
      return EditCustomGroup(grid, placed, target, setsChanged);
    }
    case Action::DefVarEditor:
      return EditGroupTable(grid, index, var, target, vars, script);
    case Action::ChooseFile:
      if (!ChooseFile(true, current, chosen)) return 0;
      // Stored as text: a relative value is never read against the current folder.
      target.m_sValue = CParamGridCells::RelativePath(chosen, base);
      return 1;
    case Action::OpenFile:
      // The suite's opener decides what may open; never a shell line.
      if (!current.empty() && CStringOpr::FindFile(current))
        CFrameGlobeInfo::OpenXFile(current, 1, 1);
      return 0;
    case Action::ShowInFolder:
      CStringOpr::OpenDirSelectFile(current, 1);
      return 0;
    case Action::ChooseFolder:
      if (!ChooseFolder(var.m_sValue, chosen)) return 0;
      target.m_sValue = CParamGridCells::RelativePath(chosen, base);
      return 1;
    case Action::ImportFile:
      if (!ChooseFile(true, current, chosen)) return 0;
      target.m_sValue = CParamGridCells::RelativePath(chosen, base);
      // The data call gets the full chosen path, not the relative text just stored.
      target.SaveDataFile(chosen);
      return 1;
    case Action::ExportFile:
      if (!ChooseFile(false, current, chosen)) return 0;
      // The bytes as imported (and as a script reads them), written whole or not at all.
      return plat::WriteFileAtomic(chosen, std::string(var.m_aData.begin(), var.m_aData.end())) ? 1
                                                                                                : 0;
    case Action::None:
      break;
  }
  return 0;
}

// Returns 1 to accept the typed text and 0 to refuse it; without a grid there is nothing to check
// and the text passes.
int CDlgScriptParam::ScriptParamCheckEdit(CGridCtrl* grid, int row, int col, const JVariable& var) {
  if (!grid) return 1;
  const std::string typed = grid->GetItemText(row, col, 1);
  std::string reason;
  if (CParamGridCells::CheckCellText(var, typed, &reason)) return 1;
  // The refusal puts the old text back and closes the editor after this returns; the
  // editor comes back once that is done, holding what was typed.
  QPointer<CGridCtrl> safe(grid);
  // The lambda holds its own copies of the text and reason, since the locals are gone when the
  // timer fires.
  const QString text = QString::fromStdString(typed);
  QTimer::singleShot(0, grid, [safe, row, col, text, reason] {
    if (!safe) return;
    safe->SetFocusCell(row, col);
    // The order matters: the cell gets the focus, the editor opens with the old text, and only
    // then is the typed text put over it.
    safe->OnEditCell(row, col, QPoint(-1, -1), CGridModel::VK_LBUTTON);
    QWidget* editor = OpenEditor(safe);
    // The grid may decline to open an editor; then neither text nor reason is shown.
    if (!editor) return;
    PutText(editor, text);
    ShowReason(safe, row, col, reason, editor);
  });
  return 0;
}
