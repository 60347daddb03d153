#pragma once
// Check-box, whole-number and date-time cells.
#include <cstdint>

#include "QuorGrid/grid/CGridCell.h"

class QUORGRID_EXPORT CGridCellCheck : public CGridCell {
  PLAT_DECLARE_SERIAL(CGridCellCheck)
 public:
  CGridCellCheck();
  ~CGridCellCheck() override;

  bool Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd = true) override;
  bool GetTextRect(QRect* pRect) override;
  QSize GetCellExtent(QPainter* pDC = nullptr) const override;
  // pt is relative to the cell's top-left corner.
  void OnClick(const QPoint& pt) override;

  // Returns the previous state.
  int SetCheckState(int bChecked);
  void SetCheck(int bChecked) override { SetCheckState(bChecked); }
  int GetCheck() const override;
  void SetCheckMode(int n) override { m_nMode = n; }
  int GetCheckMode() const { return m_nMode; }
  int GetLastState() const { return m_nLastState; }

  CGridCellBase& operator=(const CGridCellBase& cell) override;
  void Reset() override;

  // The box in grid client coordinates.
  QRect GetCheckPlacement() const;

 protected:
  int m_nLastState = 0;
  int m_nMode = 0;
  mutable int m_bChecked = 0;
  QRect m_Rect;
};

class QUORGRID_EXPORT CGridCellNumeric : public CGridCell {
  PLAT_DECLARE_SERIAL(CGridCellNumeric)
 public:
  CGridCellNumeric();
  ~CGridCellNumeric() override;
  bool Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID, uint32_t nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;
  // Only digits: text pasted or typed past the editor is refused too.
  bool ValidateEdit(const std::string& text) override;
};

// Times are seconds since 1970 (UTC), shown in local time.
class QUORGRID_EXPORT CGridCellDateTime : public CGridCell {
  PLAT_DECLARE_SERIAL(CGridCellDateTime)
 public:
  static constexpr uint32_t DTS_TIMEFORMAT = 9;
  CGridCellDateTime();
  explicit CGridCellDateTime(uint32_t dwStyle);
  ~CGridCellDateTime() override;

  CCellEditor* GetEditWnd() const override { return m_pEditWnd; }
  bool Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID, uint32_t nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

  void Init(uint32_t dwStyle);
  void SetTime(int64_t t);
  int64_t* GetTime() { return &m_cTime; }
  uint32_t GetDateTimeStyle() const { return m_dwStyle; }
  // The text a time gives in a style (empty for styles other than 0 and 9).
  static std::string FormatTime(int64_t t, uint32_t dwStyle);

  CGridCellBase& operator=(const CGridCellBase& cell) override;

 protected:
  int64_t m_cTime = 0;
  uint32_t m_dwStyle = 0;
};
