#include "QuorCtrl/cad/CColorPane.h"

#include <QMouseEvent>
#include <QPainter>

#include "QuorStd/ColorIndexTable.h"

CColorPaneBase::CColorPaneBase(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

int CColorPaneBase::HitTest(const QPoint& pt) const {
  for (size_t i = 0; i < m_cells.size(); ++i) {
    const QRect& r = m_cells[i].rect;
    // Windows rectangles exclude their right and bottom edges.
    if (pt.x() >= r.left() && pt.x() < r.left() + r.width() && pt.y() >= r.top() &&
        pt.y() < r.top() + r.height())
      return int(i);
  }
  return -1;
}

int CColorPaneBase::SelectedCell() const {
  if (m_nSelCol < 0) return -1;
  return (m_nSelRow < 0 ? 0 : m_nSelRow) * m_nCols + m_nSelCol;
}

void CColorPaneBase::ClearSelection() {
  m_nSelRow = m_nSelCol = -1;
  update();
}

void CColorPaneBase::SelectCell(int pos) {
  m_nPrevRow = m_nSelRow;
  m_nPrevCol = m_nSelCol;
  m_nSelRow = m_nCols > 1 && m_cells.size() > size_t(m_nCols) ? pos / m_nCols : -1;
  m_nSelCol = pos % m_nCols;
  update();
}

void CColorPaneBase::paintEvent(QPaintEvent*) {
  QPainter p(this);
  auto cellAt = [&](int row, int col) -> const Cell* {
    if (col < 0) return nullptr;
    const int pos = (row < 0 ? 0 : row) * m_nCols + col;
    return pos < int(m_cells.size()) ? &m_cells[size_t(pos)] : nullptr;
  };
  if (const Cell* prev = cellAt(m_nPrevRow, m_nPrevCol)) {
    p.setPen(QColor(240, 255, 240));
    p.setBrush(QColor(240, 255, 240));
    p.drawRect(prev->rect.adjusted(-2, -2, 1, 1));
  }
  for (const Cell& c : m_cells) {
    p.setPen(ColorOfRef(c.rgb));
    p.setBrush(ColorOfRef(c.rgb));
    p.drawRect(c.rect.adjusted(0, 0, -1, -1));
  }
  if (const Cell* sel = cellAt(m_nSelRow, m_nSelCol)) {
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(ColorOfRef(sel->rgb));
    p.drawRect(sel->rect.adjusted(-1, -1, 0, 0));
  }
  if (const Cell* hov = cellAt(m_nHoverRow, m_nHoverCol)) {
    p.setPen(Qt::white);
    p.setBrush(ColorOfRef(hov->rgb));
    p.drawRect(hov->rect.adjusted(0, 0, -1, -1));
  }
}

void CColorPaneBase::mouseMoveEvent(QMouseEvent* e) {
  const int hit = HitTest(e->position().toPoint());
  if (hit < 0) return QWidget::mouseMoveEvent(e);
  m_nHoverRow = m_nCols > 1 && m_cells.size() > size_t(m_nCols) ? hit / m_nCols : -1;
  m_nHoverCol = hit % m_nCols;
  update();
  if (onHover) onHover(m_cells[size_t(hit)]);
}

void CColorPaneBase::leaveEvent(QEvent*) {
  m_nHoverRow = m_nHoverCol = -1;
  update();
}

void CColorPaneBase::mousePressEvent(QMouseEvent* e) {
  const int hit = HitTest(e->position().toPoint());
  if (hit < 0 || e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  SelectCell(hit);
  if (onClick) onClick(m_cells[size_t(hit)]);
}

void CColorPaneBase::mouseDoubleClickEvent(QMouseEvent* e) {
  const int hit = HitTest(e->position().toPoint());
  if (hit < 0 || e->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(e);
  if (onDoubleClick) onDoubleClick(m_cells[size_t(hit)]);
}

CColorPane::CColorPane(QWidget* parent) : CColorPaneBase(parent) {
  static const int kRowStart[10] = {18, 16, 14, 12, 10, 11, 13, 15, 17, 19};
  m_nCols = 24;
  for (int r = 0; r < 10; ++r) {
    const int g = r < 5 ? 0 : 6;
    for (int c = 0; c < 24; ++c) {
      Cell cell;
      cell.index = kRowStart[r] + 10 * c;
      cell.rgb = std::uint32_t(GetRGBByIndex(cell.index, 0));
      cell.rect = QRect(QPoint(17 * c + 2, 12 * r + 2 + g), QPoint(17 * c + 16, 12 * r + 11 + g));
      m_cells.push_back(cell);
    }
  }
  setFixedSize(24 * 17 + 4, 10 * 12 + 6 + 4);
}

CQuickColorPane::CQuickColorPane(QWidget* parent) : CColorPaneBase(parent) {
  static const int kIndexes[14] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 250, 251, 252, 253, 254};
  m_nCols = 14;
  for (int k = 0; k < 14; ++k) {
    Cell cell;
    cell.index = kIndexes[k];
    cell.rgb = std::uint32_t(GetRGBByIndex(cell.index, 0));
    cell.rect = QRect(QPoint(20 * k + 5, 4), QPoint(20 * k + 23, 15));
    m_cells.push_back(cell);
  }
  setFixedSize(14 * 20 + 8, 20);
}

CColorPreview::CColorPreview(QWidget* parent) : QWidget(parent) { setMinimumSize(40, 30); }

void CColorPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(ColorOfRef(m_crColor));
  p.setBrush(ColorOfRef(m_crColor));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
