/*
 * Holds number entry to the characters a number can contain. The line edit judges a key before it
 * reaches the text, while the combo boxes let the edit happen, pass the result through Filter and
 * write it back if it changed. FiltrateUnFig holds the rule for what stays. When focus leaves an
 * empty field, "0" takes its place.
 */
#include "QuorCtrl/controls/CNumericControls.h"

#include <QKeyEvent>

CDoubleEdit::CDoubleEdit(QWidget* parent) : QLineEdit(parent) {}

bool CDoubleEdit::AcceptsChar(const QString& text, QChar ch) {
  if (ch >= '0' && ch <= '9') return true;
  if (ch == '+' || ch == '-') return text.isEmpty();
  if (ch == '.') return text.isEmpty() || !text.contains('.');
  return ch == QChar(8);
}

void CDoubleEdit::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  // Keys without a character (arrows, Delete) move and delete as usual.
  if (t.isEmpty() || e->key() == Qt::Key_Backspace) return QLineEdit::keyPressEvent(e);
  // Judged against the whole text, whatever the caret or selection; control
  // characters (clipboard shortcuts) are swallowed too.
  for (QChar ch : t)
    if (!AcceptsChar(text(), ch)) return;
  QLineEdit::keyPressEvent(e);
}

void CDoubleEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (text().isEmpty()) setText("0");
}

CDoubleComboBox::CDoubleComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  connect(this, &QComboBox::editTextChanged, this, [this](const QString&) { OnEditUpdate(); });
}

// Builds the result left to right: a sign counts only as the first kept character, and a second
// point is dropped. "a-1.2.3x" becomes "-1.23", because the leading letter goes first and the
// minus then stands at the front.
void CDoubleComboBox::FiltrateUnFig(std::string& text) {
  std::string out;
  bool point = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool digit = c >= '0' && c <= '9';
    if (out.empty()) {
      // Whatever stands at the first position once the ones before it went.
      if (digit || c == '+' || c == '-') {
        out += c;
      } else if (c == '.') {
        out += c;
        point = true;
      }
      continue;
    }
    if (digit) {
      out += c;
    } else if (c == '.' && !point) {
      out += c;
      point = true;
    }
  }
  text = out;
}

void CDoubleComboBox::OnEditUpdate() {
  std::string t = currentText().toStdString();
  const std::string before = t;
  Filter(t);
  if (t == before) return;
  // Without the blocker, setEditText would emit editTextChanged and enter this method again.
  const QSignalBlocker block(this);
  setEditText(QString::fromStdString(t));
  if (lineEdit()) lineEdit()->setCursorPosition(int(QString::fromStdString(t).size()));
}

void CDoubleComboBox::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  std::string t = currentText().toStdString();
  Filter(t);
  const QSignalBlocker block(this);
  setEditText(t.empty() ? QStringLiteral("0") : QString::fromStdString(t));
}

CUintComboBox::CUintComboBox(QWidget* parent) : CDoubleComboBox(parent) {}

// Digits alone survive, so "-1.5" becomes "15".
void CUintComboBox::FiltrateUnFig(std::string& text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  text = out;
}
