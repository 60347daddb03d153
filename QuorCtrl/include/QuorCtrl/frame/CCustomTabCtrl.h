#pragma once
// The tab strip in front of several views: items carry a caption, a view and a
// tooltip; four scroll buttons (first, previous, next, last) and a close button carry
// tooltips of their own under the item indexes -1 to -5. Placed at the bottom unless
// its style has the top bit.
#include <QWidget>

#include <cstdint>
#include <map>
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"

class QTabBar;
class QToolButton;

class QUORCTRL_EXPORT CCustomTabCtrl : public QWidget {
  Q_OBJECT
 public:
  static constexpr uint32_t CTCS_TOP = 0x100;
  // Item indexes of the buttons.
  enum : int { CTCID_FIRSTBUTTON = -1, CTCID_PREVBUTTON = -2, CTCID_NEXTBUTTON = -3,
               CTCID_LASTBUTTON = -4, CTCID_CLOSEBUTTON = -5 };

  explicit CCustomTabCtrl(QWidget* parent = nullptr);
  ~CCustomTabCtrl() override;

  bool Create(uint32_t dwStyle, const QRect& rect, QWidget* pParentWnd, int nID);
  uint32_t GetStyle() const { return m_dwStyle; }
  bool IsTop() const { return (m_dwStyle & CTCS_TOP) != 0; }
  int GetDlgCtrlID() const { return m_nID; }

  // The index of the new item, -1 when the index is not 0..count.
  int InsertItem(int nItem, const std::string& caption, QWidget* data);
  int DeleteItem(int nItem);
  void DeleteAllItems();
  int SetCurSel(int nItem);
  int GetCurSel() const;
  int GetItemCount() const;
  QWidget* GetItemData(int nItem) const;
  std::string GetItemText(int nItem) const;
  int SetItemText(int nItem, const std::string& text);
  // Items 0 and up, or a button (-1 to -5).
  int SetItemTooltipText(int nItem, const std::string& text);
  std::string GetItemTooltipText(int nItem) const;
  QTabBar* TabBar() const { return m_pBar; }
  QToolButton* Button(int nItem) const;

 signals:
  // The selection changed to the item (notification code 0).
  void selChanged(int nItem);
  // An item or a button was clicked; the close button is -5.
  void clicked(int nItem);

 private:
  void StepSelection(int nButton);
  void TabsChanged();
  QTabBar* m_pBar = nullptr;
  QToolButton* m_pButtons[5] = {};
  uint32_t m_dwStyle = 0;
  int m_nID = 0;
  bool m_bQuiet = false;
};
