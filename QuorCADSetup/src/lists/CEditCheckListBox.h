#pragma once
// A check list whose entries can be retitled where they stand: Insert or a double click
// on the selected entry opens an edit box over it (past the check box); Enter or a click
// elsewhere keeps the new text, Esc drops it, scrolling keeps it.
#include <QLineEdit>
#include <QListWidget>

class CCheckListItemEdit : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
 signals:
  void endEdit(bool keep);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
};

class CEditCheckListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CEditCheckListBox(QWidget* parent = nullptr);
  void BeginEdit();
  void EndEdit(bool keep);
  int EditIndex() const { return m_nEditIndex; }
  CCheckListItemEdit* Editor() const { return m_edit; }
  // Appends an entry with a check box.
  QListWidgetItem* AddEntry(const QString& text, bool checked);
  void SetAllChecks(bool checked);

 signals:
  void itemRetitled(int index, const QString& oldText);

 protected:
  void keyReleaseEvent(QKeyEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  CCheckListItemEdit* m_edit = nullptr;
  int m_nEditIndex = -1;
};
