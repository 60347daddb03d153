// The factory the window library installs, the class codes of the typed cells, and
// the grid members the typed cells need.
#include <algorithm>
#include <set>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridGraphics.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/grid/cells/CGridCellCheck.h"
#include "QuorGrid/grid/cells/CGridCellCombo.h"
#include "QuorGrid/grid/cells/CGridCellRich.h"
#include "QuorGrid/grid/cells/CellEditorFactory.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {
CCellEditorFactory*& FactorySlot() {
  static CCellEditorFactory* factory = nullptr;
  return factory;
}

// The codes the grid's SetCellType understands, registered when the library loads.
struct RegisterCodes {
  RegisterCodes() {
    if (!CGridModel::GetCellClass(GRIDCELL_TEXT)) CGridModel::RegisterCellClass(GRIDCELL_TEXT, PLAT_RUNTIME_CLASS(CGridCell));
    CGridModel::RegisterCellClass(GRIDCELL_COMBO, PLAT_RUNTIME_CLASS(CGridCellCombo));
    CGridModel::RegisterCellClass(GRIDCELL_NUMERIC, PLAT_RUNTIME_CLASS(CGridCellNumeric));
    CGridModel::RegisterCellClass(GRIDCELL_CHECK, PLAT_RUNTIME_CLASS(CGridCellCheck));
    CGridModel::RegisterCellClass(GRIDCELL_BUTTON, PLAT_RUNTIME_CLASS(CGridBtnCell));
    CGridModel::RegisterCellClass(GRIDCELL_BUTTONCOMBO, PLAT_RUNTIME_CLASS(CGridBtnCellCombo));
    CGridModel::RegisterCellClass(GRIDCELL_DATETIME, PLAT_RUNTIME_CLASS(CGridCellDateTime));
    CGridModel::RegisterCellClass(GRIDCELL_RICH, PLAT_RUNTIME_CLASS(CGridCellRich));
  }
};
const RegisterCodes registerCodes;
}  // namespace

CCellEditor::~CCellEditor() = default;
void CCellEditor::SetEffect(int) {}

CCellEditorFactory::~CCellEditorFactory() = default;
void CCellEditorFactory::Install(CCellEditorFactory* factory) { FactorySlot() = factory; }
CCellEditorFactory* CCellEditorFactory::Get() { return FactorySlot(); }

bool CGridModel::EndCellEdit(int nRow, int nCol, const std::string& strText, uint32_t nLastKey, bool bShift) {
  m_Editing.SetLastEditKey(nLastKey);
  if (!GetCell(nRow, nCol)) return false;
  const std::string old = GetItemText(nRow, nCol, 1);
  // The same end as the text editor's: one undo step, the cell's and the owner's checks,
  // and Tab or a navigation key moving on to the next cell's editor.
  OnEndInPlaceEdit(nRow, nCol, strText, nLastKey, bShift);
  Refresh();
  return strText == old || GetItemText(nRow, nCol, 1) == strText;
}

int CGridModel::RunCellButton(int nRow, int nCol) {
  std::string command;
  const ButtonCommandReader reader = GetButtonCommandReader();
  if (!reader || !reader(GetCell(nRow, nCol), &command)) return -1;
  // Table data may carry any command text: it only ever reaches the owner's function,
  // which checks it against its own list.
  return RunButtonCommand(command) ? 1 : -1;
}

std::vector<int> CGridModel::GetSelectRows() const { return m_Selection.Rows(); }

std::vector<int> CGridModel::GetSelectCols() const { return m_Selection.Cols(); }

void DrawFrameControl(QPainter* p, const QRect& r, uint32_t nType, uint32_t nState) {
  GridGraphics::Get().DrawFrameControl(p, r, nType, nState);
}
