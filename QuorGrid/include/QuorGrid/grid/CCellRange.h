#pragma once
// A rectangle of grid cells, min and max rows and columns inclusive; (-1, -1, -1, -1)
// is no range.
#include <algorithm>

#include "QuorGrid/CCellID.h"

class CCellRange {
 public:
  CCellRange(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1) {
    Set(nMinRow, nMinCol, nMaxRow, nMaxCol);
  }

  void Set(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1) {
    m_nMinRow = nMinRow;
    m_nMinCol = nMinCol;
    m_nMaxRow = nMaxRow;
    m_nMaxCol = nMaxCol;
  }

  int GetMinRow() const { return m_nMinRow; }
  int GetMinCol() const { return m_nMinCol; }
  int GetMaxRow() const { return m_nMaxRow; }
  int GetMaxCol() const { return m_nMaxCol; }
  void SetMinRow(int n) { m_nMinRow = n; }
  void SetMinCol(int n) { m_nMinCol = n; }
  void SetMaxRow(int n) { m_nMaxRow = n; }
  void SetMaxCol(int n) { m_nMaxCol = n; }

  bool IsValid() const {
    return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 &&
           m_nMinRow <= m_nMaxRow && m_nMinCol <= m_nMaxCol;
  }
  bool InRange(int row, int col) const {
    return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
  }
  bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }

  // 64-bit: a range over a large table must not overflow.
  long long Count() const {
    return static_cast<long long>(m_nMaxRow - m_nMinRow + 1) * (m_nMaxCol - m_nMinCol + 1);
  }
  int GetRowSpan() const { return m_nMaxRow - m_nMinRow + 1; }
  int GetColSpan() const { return m_nMaxCol - m_nMinCol + 1; }
  CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
  CCellID GetBotRight() const { return CCellID(m_nMaxRow, m_nMaxCol); }

  CCellRange Intersect(const CCellRange& rhs) const {
    return CCellRange(std::max(m_nMinRow, rhs.m_nMinRow), std::max(m_nMinCol, rhs.m_nMinCol),
                      std::min(m_nMaxRow, rhs.m_nMaxRow), std::min(m_nMaxCol, rhs.m_nMaxCol));
  }
  // Grows to the bounding range of both.
  void Add(const CCellRange& rhs) {
    m_nMinRow = std::min(m_nMinRow, rhs.m_nMinRow);
    m_nMinCol = std::min(m_nMinCol, rhs.m_nMinCol);
    m_nMaxRow = std::max(m_nMaxRow, rhs.m_nMaxRow);
    m_nMaxCol = std::max(m_nMaxCol, rhs.m_nMaxCol);
  }

  bool operator==(const CCellRange& rhs) const {
    return m_nMinRow == rhs.m_nMinRow && m_nMinCol == rhs.m_nMinCol && m_nMaxRow == rhs.m_nMaxRow &&
           m_nMaxCol == rhs.m_nMaxCol;
  }
  bool operator!=(const CCellRange& rhs) const { return !(*this == rhs); }

 private:
  int m_nMinRow;
  int m_nMinCol;
  int m_nMaxRow;
  int m_nMaxCol;
};
