#pragma once
// The variable pane of the script editor and of the group dialog: one grid row per listed
// variable (name, display name, unit, type, status, display mode, default value and the
// editor buttons of its kind) and a "<新增>" row at the end that becomes a variable when
// typed into. The owner hands it a list to show and takes the edited list back; the view
// keeps a working copy (m_arVariable) that its commands and cell editors change.
#include <QWidget>
#include <string>

#include "QuorFrame/CVarGridRules.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"

class CDlgScriptArVar;
class CGridCtrl;
class JScript;
class QMenu;

// The script editor frame as the variable view needs it; the frame implements it.
class QUORFRAMEUI_EXPORT CViewVariableFrame {
 public:
  virtual ~CViewVariableFrame();
  // The file of the edited script ("" for a new script).
  virtual std::string GetFilePath() const = 0;
  // A copy of the edited script brought up to date from the frame's panes.
  virtual void UpdateDataFromView(JScript& script, int flag) = 0;
};

class QUORFRAMEUI_EXPORT CViewVariable : public QWidget, public CGridOwner {
 public:
  enum { IDC_GRID = 50895, IDR_MENU = 14608 };
  enum Column {
    kName = 0,
    kInfo = 1,
    kUnit = 2,
    kType = 3,
    kStat = 4,
    kCust = 5,
    kValue = 6,
    kButtons = 7,
    kColumns = 8
  };
  enum Command {
    ID_SCRIPT_VAR_NEW = 43102,
    ID_SCRIPT_VAR_INSERT = 32987,
    ID_SCRIPT_VAR_MOVEUP = 32988,
    ID_SCRIPT_VAR_MOVEDOWN = 32989,
    ID_SCRIPT_VAR_DEL = 32990,
  };
  static constexpr const char* kNewRow = CVarGridRules::kNewRow;
  static constexpr const char* kSizeKey = "ViewVariable";

  explicit CViewVariable(QWidget* parent = nullptr);
  ~CViewVariable() override;

  void OnInitialUpdate();
  // Fills the grid from list: every row when nRow is -1, else grid row nRow only. bReset
  // (the full form) also writes the name of the last row and ends with a fresh new row.
  void UpdateViewFromData(JVariableArray& list, int nRow, int bReset);
  // Reads the grid into list: every row when nRow is -1 (the new row only without
  // bReset), else grid row nRow only. A full read drops wholly empty listed rows.
  void UpdateDataFromView(JVariableArray& list, int nRow, int bReset);
  // The name without the characters a name must not hold; a tip at (nRow, nCol) says
  // so when any was removed.
  std::string CheckErrorName(int nRow, int nCol, const std::string& sName);
  // Copies the variables of the selected rows; 0 (and a message) when none is selected.
  int SelectData(JVariableArray& arOut);
  void SetReflashDlgScriptArVar(CDlgScriptArVar* dlg) { m_pDlgArVar = dlg; }
  // Makes sure an empty new row ends the grid.
  void OnNew();
  // Deletes the variables of the selected rows after asking.
  void OnDel();

  // Options-page protocol of the owners.
  virtual int OnApply();
  virtual void OnReset();
  virtual void OnOK();
  virtual int OnSetActive();
  virtual void SaveFile(const std::string& unused1, const std::string& unused2);
  virtual void LoadFile(const std::string& unused1, const std::string& unused2);

  // The context menu's commands.
  void OnScriptVarNew();
  void OnScriptVarInsert();
  void OnScriptVarMoveup();
  void OnScriptVarMovedown();
  void OnScriptVarDel() { OnDel(); }
  // The context menu (caller owns it); its actions carry their command ids as data.
  QMenu* CreateContextMenu(QWidget* parent);
  void OnCommand(int id);

  CGridCtrl* GetGrid() const { return m_pGrid; }
  LRESULT OnGridNotify(GV_NOTIFY& notify) override;
  // A click on a value cell or on a button of the last column.
  void OnGridClick(int row, int col);

  std::string m_sKeyPrefix;
  int m_nSelRow = -1;
  JVariableArray m_arVariable;
  CViewVariableFrame* m_pFrameScript = nullptr;
  CDlgScriptArVar* m_pDlgArVar = nullptr;
  CBtnDataBase m_btnData;
  CBtnDataBase m_btnDataParam;
  // The group name the group dialog sets.
  std::string m_sGroupName;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void FillRow(int row, const JVariable& v, bool writeName);
  void FillButtons(int row, const JVariable& v);
  void ReadRow(int row, JVariable& v, bool readName);
  bool OnEndEditName(int row);
  void AfterEndEdit();
  void OnGridEndSelChange(int row);
  void SelectRows(int first, int last);
  // Selected grid rows, the new row left out.
  std::vector<int> SelectedDataRows() const;
  // Moves the selected rows one up or down and keeps them selected.
  void MoveSelectedRows(bool up);
  void ClickButton(int row);
  std::string SizeKey() const { return m_sKeyPrefix + kSizeKey; }

  CGridCtrl* m_pGrid = nullptr;
};
