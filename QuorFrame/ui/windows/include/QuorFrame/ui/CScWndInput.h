#pragma once
// The input pane of a run-time script window: one grid filling the pane in which the
// user edits the script's variables (name and value cells, grouped under headings), or
// the table of a single group variable. It keeps row and column sizes, applies the
// table styles scripts set, and runs the script's edit and click handlers a moment
// after the grid's own notification has finished.
#include <QPointer>
#include <QTimer>
#include <string>

#include "QuorFrame/CScInputCore.h"
#include "QuorFrame/ui/CDlgScriptWnd.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorGrid/CCellID.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"

class CGridCtrl;
class JVariableArray;

class QUORFRAMEUI_EXPORT CScWndInput : public CDlgScriptWnd,
                                       public CScInputCore,
                                       public CGridOwner {
 public:
  static constexpr int kGridId = 52301;
  // One-shot callback timers: end of an edit, a button click, a cell click.
  enum : int { kTimerEndEdit = 101, kTimerBtnClick = 201, kTimerCellClick = 301 };
  static constexpr int kCallbackDelayMs = 5;

  explicit CScWndInput(QWidget* pParent = nullptr);
  ~CScWndInput() override;

  // ---- the pane interface ----
  void SetStyle(BillItem& item) override;
  void GetStyle(BillItem& item) override;
  int UpdateViewFromData() override;
  int UpdateDataFromView() override;
  void SetOption() override;
  void SetVariable() override;
  bool PreTranslateMessage(QKeyEvent* pMsg) override;

  int JustGridType() const;
  void UpdateTableFromParam(int only);
  int UpdateParamFromTable(int unused = 0);
  void UpdateTableFromGroup(JVariableArray& list, int = 0, int = 0);
  void UpdateGroupFromTable(JVariableArray& list, int = 0, int = 0);
  void CalcGridColWidth();

  // Grid notifications (the grid calls its owner synchronously).
  LRESULT OnGridNotify(GV_NOTIFY& notify) override;
  void OnGridClick(int row, int col);
  // The answer to the grid's end of an edit: negative refuses the text.
  LRESULT OnGridEndEdit(int row, int col);
  void OnGridEndSelChange() {}
  // One of the callback timers fired.
  void OnTimer(int id);
  // Whether a callback timer is waiting.
  bool IsTimerPending(int id) const;

  CGridCtrl* m_grid = nullptr;
  CBtnDataBase m_btnData;
  CCellID m_cellLast{-1, -1};
  int m_nLastBtn = -1;
  // An input pane is inside its click handler; all input panes share it.
  static int s_bInGridClick;

 protected:
  int OnInitDialog() override;
  void OnSize(int nType, int cx, int cy) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  JVariableArray* Variables() const;
  // The name the grid sizes are saved under: the script's name and the save name.
  std::string SizeName() const;
  // The position in m_aVarIndex of the shown variable whose cell this is, or -1.
  int ShownAt(int row, int col) const;
  void StartTimer(int id);
  // The window the pane belongs to is still open.
  bool WindowOpen() const;
  void SetCellStyle(const BillItem& item);
  bool GridCellOf(const std::string& name, CCellID& cell) const;

  CScriptParamCore::GridPlan m_plan;
  bool m_bSizing = false;
  QPointer<QWidget> m_window;  // the owning window, guarded: callbacks outlive nothing
  QTimer* m_timers[3] = {nullptr, nullptr, nullptr};
};
