#pragma once
// The panes of the colour-index dialog: the 240-cell grid of indexes 10..249, the
// one-row pane of the standard indexes and greys, and the swatch of the current
// colour. A pane reports hover, click and double click to its owner by callbacks.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CColorPaneBase : public QWidget {
 public:
  struct Cell {
    int index = 0;
    std::uint32_t rgb = 0;  // red in the low byte
    QRect rect;
  };
  explicit CColorPaneBase(QWidget* parent = nullptr);

  const std::vector<Cell>& Cells() const { return m_cells; }
  // Position of the first cell containing the point, -1 for none.
  int HitTest(const QPoint& pt) const;
  // Selected cell position (row-major), -1 for none.
  int SelectedCell() const;
  void ClearSelection();
  void SelectCell(int pos);

  std::function<void(const Cell&)> onHover;
  std::function<void(const Cell&)> onClick;
  std::function<void(const Cell&)> onDoubleClick;

  int m_nHoverRow = -1, m_nHoverCol = -1;
  int m_nSelRow = -1, m_nSelCol = -1;
  int m_nPrevRow = -1, m_nPrevCol = -1;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent*) override;

  int m_nCols = 1;
  std::vector<Cell> m_cells;
};

// Indexes 10..249 in 10 rows of 24: row r, column c holds s(r) + 10c.
class QUORCTRL_EXPORT CColorPane : public CColorPaneBase {
 public:
  explicit CColorPane(QWidget* parent = nullptr);
};

// Indexes 1..9 and 250..254 in one row.
class QUORCTRL_EXPORT CQuickColorPane : public CColorPaneBase {
 public:
  explicit CQuickColorPane(QWidget* parent = nullptr);
};

class QUORCTRL_EXPORT CColorPreview : public QWidget {
 public:
  explicit CColorPreview(QWidget* parent = nullptr);
  std::uint32_t m_crColor = 0xFFFFFF;

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A COLORREF (red in the low byte) as a Qt colour.
inline QColor ColorOfRef(std::uint32_t rgb) {
  return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}
