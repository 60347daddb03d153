#pragma once
// The variable view of the script editor, as far as the group dialog embeds it: a grid
// with one row per variable (name, prompt, unit, type and the value cell of the
// parameter grids) and a "<新增>" row at the end that becomes a variable when typed
// into. It keeps its own list and the group name the dialog hands it.
#include <QWidget>
#include <string>

#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"

class CDlgScriptArVar;
class CGridCtrl;

class QUORFRAMEUI_EXPORT CViewVariable : public QWidget, public CGridOwner {
 public:
  enum { IDC_GRID = 50965 };
  enum Column { kNumber = 0, kName = 1, kInfo = 2, kUnit = 3, kType = 4, kValue = 5, kColumns = 6 };
  static constexpr const char* kNewRow = "<新增>";

  explicit CViewVariable(QWidget* parent = nullptr);
  ~CViewVariable() override;

  void OnInitialUpdate();
  // Fills the grid from list (variable -1: all; flag unused here) and tells the group
  // dialog the number of variable rows.
  void UpdateViewFromData(JVariableArray& list, int variable, int flag);
  // Reads the grid back into list; rows of the list keep what the grid does not show.
  void UpdateDataFromView(JVariableArray& list, int variable, int flag);
  void SetReflashDlgScriptArVar(CDlgScriptArVar* dlg) { m_pDlgArVar = dlg; }

  CGridCtrl* GetGrid() const { return m_pGrid; }
  LRESULT OnGridNotify(GV_NOTIFY& notify) override;

  JVariableArray m_arVar;
  std::string m_sGroupName;
  CBtnDataBase m_btnData;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void AppendNewRow();
  bool IsPlaceholderRow(int row) const;
  // A custom group's members in a group dialog of their own.
  bool EditCustomGroup(int row);

  CGridCtrl* m_pGrid = nullptr;
  CDlgScriptArVar* m_pDlgArVar = nullptr;
};
