/*
 * Presents a tree inside a combo box. The entries lie in display order with a depth each, and a
 * subtree is the unbroken run of deeper entries after its parent. That list and the combo's own
 * rows run in parallel, so row i must belong to entry i. Adding and deleting change both, and the
 * delegate reads the depth from the list to indent a row.
 */
#include "QuorCtrl/controls/CWzComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Indents each entry by 20 pixels per level.
class TreeDelegate : public QStyledItemDelegate {
 public:
  // The cast is there because a QObject parent must not be const; the delegate itself only reads
  // from the box.
  TreeDelegate(const CWzComboBox* box) : QStyledItemDelegate(const_cast<CWzComboBox*>(box)), box_(box) {}
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    QStyleOptionViewItem o(opt);
    o.rect.setLeft(o.rect.left() + 20 * box_->EntryAt(idx.row()).depth);
    QStyledItemDelegate::paint(p, o, idx);
  }
  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    QSize s = QStyledItemDelegate::sizeHint(opt, idx);
    s.setHeight(18);
    return s;
  }

 private:
  const CWzComboBox* box_;
};

}  // namespace

CWzComboBox::CWzComboBox(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new TreeDelegate(this));
  setIconSize(QSize(16, 16));
}

int CWzComboBox::AddIcon(const QIcon& icon) {
  m_icons.push_back(icon);
  return int(m_icons.size()) - 1;
}

// Turns an entry's own number into its present row, or -1 if there is none.
int CWzComboBox::CurrentIdxFromOriginIdx(int nOrigin) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].own == nOrigin) return int(i);
  return -1;
}

int CWzComboBox::GetChildCount(std::uint16_t nIndex) const {
  if (nIndex == 0xFFFF) {
    int n = 0;
    for (size_t i = 1; i < m_entries.size(); ++i) n += m_entries[i].depth == 0 ? 1 : 0;
    return n;
  }
  if (nIndex >= m_entries.size()) return 0;
  const int depth = m_entries[nIndex].depth;
  int n = 0;
  // Counts all descendants and not just direct children. For depths 0, 1, 2, 1, 0 the first entry
  // has three.
  for (size_t i = size_t(nIndex) + 1; i < m_entries.size() && m_entries[i].depth > depth; ++i) ++n;
  return n;
}

std::uint16_t CWzComboBox::AddCTString(std::uint16_t nParent, std::uint8_t nImage,
                                       const QString& text) {
  Entry e;
  e.image = nImage;
  int pos;
  if (nParent == 0xFFFF) {
    pos = int(m_entries.size());
    e.own = std::uint16_t(pos);
  } else {
    const int parent = CurrentIdxFromOriginIdx(nParent);
    // An unknown parent adds nothing and returns 0xFFFF.
    if (parent < 0) return 0xFFFF;
    // Places the new entry behind the parent's last descendant. A parent in row 0 with one child
    // puts it in row 2.
    pos = parent + 1 + GetChildCount(std::uint16_t(parent));
    e.parent = m_entries[size_t(parent)].own;
    e.own = std::uint16_t(pos);
    e.depth = std::uint8_t(m_entries[size_t(parent)].depth + 1);
  }
  // Numbers from the insert position on move up by one, parent links included, so they still point
  // at the same entries.
  for (size_t i = size_t(pos); i < m_entries.size(); ++i) {
    if (m_entries[i].own >= pos) ++m_entries[i].own;
    if (m_entries[i].parent != 0xFFFF && m_entries[i].parent >= pos) ++m_entries[i].parent;
  }
  // The entry goes in before the combo row, so a depth is there as soon as the row exists.
  m_entries.insert(m_entries.begin() + pos, e);
  const QIcon icon = nImage < m_icons.size() ? m_icons[nImage] : QIcon();
  QComboBox::insertItem(pos, icon, text);
  return std::uint16_t(pos);
}

int CWzComboBox::DeleteCTString(int nIndex) {
  if (nIndex < 0 || size_t(nIndex) >= m_entries.size()) return count();
  const int depth = m_entries[size_t(nIndex)].depth;
  // Removes the subtree first. The row after the parent is deleted until one of the same or a
  // smaller depth follows.
  while (size_t(nIndex) + 1 < m_entries.size() && m_entries[size_t(nIndex) + 1].depth > depth) {
    m_entries.erase(m_entries.begin() + nIndex + 1);
    QComboBox::removeItem(nIndex + 1);
  }
  m_entries.erase(m_entries.begin() + nIndex);
  QComboBox::removeItem(nIndex);
  return count();
}

void CWzComboBox::RecalcDropWidth() {
  const QFontMetrics fm(font());
  const int scroll = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  int widest = 0;
  for (int i = 0; i < count(); ++i)
    widest = std::max(widest, fm.horizontalAdvance(itemText(i)) + 8 * m_entries[size_t(i)].depth +
                                  scroll + 50);
  m_nDropWidth = widest + fm.horizontalAdvance("0");
  view()->setMinimumWidth(m_nDropWidth);
}

void CWzComboBox::showPopup() {
  // Measured at each opening, so changes to texts, depths or the font are taken into account.
  RecalcDropWidth();
  QComboBox::showPopup();
}
