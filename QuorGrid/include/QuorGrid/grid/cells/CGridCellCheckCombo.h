#pragma once
// A cell whose text is the set of options ticked in a drop-down check list, joined by
// the list separator.
#include <string>
#include <vector>

#include "QuorGrid/grid/CGridCell.h"

class QUORGRID_EXPORT CGridCellCheckCombo : public CGridCell {
  PLAT_DECLARE_SERIAL(CGridCellCheckCombo)
 public:
  CGridCellCheckCombo();
  ~CGridCellCheckCombo() override;

  CCellEditor* GetEditWnd() const override { return nullptr; }  // a drop-down list has no edit field
  bool Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd = true) override;
  QSize GetCellExtent(QPainter* pDC = nullptr) const override;
  bool Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID, uint32_t nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

  void SetStyle(uint32_t dwStyle) override { m_dwStyle = dwStyle; }
  uint32_t GetStyle() const override { return m_dwStyle; }
  void SetOptions(const std::vector<std::string>& ar) override { m_Strings = ar; }
  const std::vector<std::string>& GetOptions() const { return m_Strings; }

  CGridCellBase& operator=(const CGridCellBase& cell) override;
  void Reset() override;

  // The user's list separator with its trailing blanks cut and one blank added (";"
  // when none is set).
  static std::string ListSeparator();
  static std::string JoinChecked(const std::vector<std::string>& items, const std::vector<int>& checks);

 protected:
  std::vector<std::string> m_Strings;
  uint32_t m_dwStyle = 2;
  CCellEditor* m_pListWnd = nullptr;
};
