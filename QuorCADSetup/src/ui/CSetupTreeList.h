#pragma once
// The tree list of the configuration programs: a tree of items in list rows with check
// boxes (ticking an item ticks its whole subtree), texts shortened with "..." to fit
// their cells, and cells that offer a choice list in place.
#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTreeWidget>

// Item data roles of a cell.
enum SetupTreeRoles {
  kChoicesRole = Qt::UserRole + 1,  // QStringList: the cell is a choice cell
};

// The drop-down list over one cell. Esc and a focus loss without a choice leave the
// cell's text as it was.
class CInPlaceChoiceList : public QComboBox {
  Q_OBJECT
 public:
  CInPlaceChoiceList(const QStringList& choices, QWidget* parent);
  bool Escaped() const { return m_bEsc; }
  bool Chosen() const { return currentIndex() >= 0; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool m_bEsc = false;
};

// Draws cells with texts cut to their width ("..." at the end; a cut text is drawn
// left-aligned), the line of an expanded row from under its check box down to its
// children, and puts choice lists over choice cells.
class CTreeGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The text as drawn into a cell of that width: unchanged when it fits with the
  // margin, otherwise shortened with "...".
  static QString Shorten(const QString& text, const QFontMetrics& fm, int width, int margin);
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
};

// The edit box over a text cell: it grows to the right while the typed text needs it,
// at most to the list's right edge.
class CListCellEdit : public QLineEdit {
  Q_OBJECT
 public:
  CListCellEdit(QWidget* parent);
  // The width the box takes for its text: the text plus 5 pixels when that is wider
  // than now, never past the right edge of the parent's area.
  void Widen();
};

class CSetupTreeList : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CSetupTreeList(QWidget* parent = nullptr);
  QTreeWidgetItem* InsertRootItem(const QString& text, bool checked);
  QTreeWidgetItem* InsertChildItem(QTreeWidgetItem* parent, const QString& text, bool checked);
  void SetChoices(QTreeWidgetItem* item, int column, const QStringList& choices);
  // Sets every row's check box; returns the number of rows.
  int CheckAll(bool checked);
  // The rule for a text that comes back from an edit: "Cancel" means empty, and the
  // single-mark text (when set) is cleared in every other row first.
  virtual void ApplyEditedText(QTreeWidgetItem* item, int column, QString text);
  void SetSingleMark(const QString& mark) { m_sSingleMark = mark; }
  // Every item, depth first.
  QList<QTreeWidgetItem*> AllItems() const;

 // The colours of the tree lines and of the plus/minus box.
  static QColor TreeLineColour() { return QColor(192, 192, 192); }
  static QColor BoxColour() { return QColor(198, 198, 198); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  // Dotless tree lines from each item to its parent's level and a plus/minus box on
  // items with children; root items get no lines.
  void drawBranches(QPainter* p, const QRect& rect, const QModelIndex& index) const override;

 private:
  void OnItemChanged(QTreeWidgetItem* item, int column);
  QString m_sSingleMark;
  bool m_bPropagating = false;
};
