#pragma once
// A splitter of exactly two sides, side by side or one above the other. A side holds a
// view, several alternative views of which one is shown, or another splitter, so that
// splitters nest. One side can be hidden and shown again; the sizes and the hidden side
// of every splitter of a nest are kept in a settings file as "Panes_<depth>".
#include <QSplitter>

#include <string>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"
#include "QuorCtrl/frame/CCreateContext.h"

class QStackedWidget;

class QUORCTRL_EXPORT ST_SplitterWnd : public QSplitter {
  Q_OBJECT
 public:
  static constexpr int AFX_IDW_PANE_FIRST = 0xE900;
  static constexpr const char* kDefaultPanes = "-1 150 -1 150";

  explicit ST_SplitterWnd(int nLevel = 0, QWidget* parent = nullptr);
  // Saves the state (SaveToRegistry).
  ~ST_SplitterWnd() override;

  // Two panes in one row (vertical) or one column, each with a view of the given maker
  // when one is given. False when the splitter has no parent or a given view could not
  // be made.
  bool Create(QWidget* pParent, CViewFactory pFirstView, CViewFactory pSecondView,
              CCreateContext* pContext, bool bVertical, int nID = AFX_IDW_PANE_FIRST);
  // A nested splitter of depth + 1 on the side; null when it could not be made.
  ST_SplitterWnd* AddSubDivision(int nSide, CViewFactory pFirstView, CViewFactory pSecondView,
                                 CCreateContext* pContext, bool bVertical);
  // Another view on the side, shown at once: its index, or -1 when it cannot be made.
  int AddView(int nSide, CViewFactory pViewClass, CCreateContext* pContext);
  // Shows view nView of the side, or with -1 the next one, wrapping to the first.
  void SwitchToView(int nSide, int nView = -1);

  // Pane positions and their control ids.
  void SideToRowCol(int nSide, int* nRow, int* nCol) const;
  int IdFromRowColCtrl(int row, int col) const { return AFX_IDW_PANE_FIRST + 16 * row + col + m_nIDOffset; }
  // The view shown at a position, null when none.
  QWidget* GetPane(int row, int col) const;
  bool SetView(int row, int col, QWidget* pWnd);
  bool ShowView(int row, int col, QWidget* pWnd);
  bool HideView(int row, int col);

  void ToggleSide(int nSide);
  bool IsSideHidden(int nSide) const;
  bool IsSplittverticaly() const { return m_bVertical; }
  void HideColumn(int colHide);
  void HideRow(int rowHide);
  void ShowColumn();
  void ShowRow();

  void RememberSize();
  void SaveToRegistry();
  void SetInitialStatus();
  // The four numbers of a stored value, or the default's when the value is not four
  // numbers with a hidden index of -1, 0 or 1 and sizes of 0 or more.
  static void ParsePanes(const std::string& value, int& hiddenCol, int& size0, int& hiddenRow,
                         int& size1);
  static std::string PanesKey(int level);

  void SetMinSize(int nSide, int nSize) { if (nSide == 0 || nSide == 1) m_nMinSize[nSide] = nSize; }
  void SetRegistryKey(const std::string& key) { m_sRegistryKey = key; }
  // The settings file of this splitter and of every nested one.
  void SetSettFile(const std::string& file);
  int GetColumnCount() const;
  int GetRowCount() const;
  // The sizes the layout has for sides 0 and 1.
  std::vector<int> SideSizes() const;
  QStackedWidget* SideStack(int nSide) const { return (nSide == 0 || nSide == 1) ? m_pStack[nSide] : nullptr; }

  ST_SplitterWnd* m_pSubSplitter[2] = {nullptr, nullptr};
  std::string m_sSettFile;
  std::string m_sRegistryKey = "SplitterWnd";
  int m_nIDOffset = 0;
  int m_nHiddenCol = -1;
  int m_nHiddenRow = -1;
  int m_nSize[2] = {200, 200};
  int m_nMinSize[2] = {200, 200};
  bool m_bVertical = true;
  int m_nLevel = 0;
  std::vector<QWidget*> m_views[2];
  int m_nCurrentView[2] = {0, 0};

 protected:
  void showEvent(QShowEvent* e) override;
  QWidget* MakeView(int nSide, const CViewFactory& maker, CCreateContext* pContext);
  void SetSideSizes(int size0, int size1);
  void HideSide(int nSide, int& hidden);
  void ShowSide(int& hidden);
  bool m_bLaidOut = false;
  bool m_bSaved = false;
  QStackedWidget* m_pStack[2] = {nullptr, nullptr};
};
