/*
 * Lets the user edit one cell's text in a plain text widget laid over the cell and hands the
 * result to the grid model. The constructor fills in the text and turns the key that opened the
 * editor into the first cursor position, selection or edit. Ending keys pass through EndWithKey,
 * while a lost focus goes straight to EndEdit. Both report through that one method, which also
 * schedules the widget's deletion, so the object must live on the heap.
 */
#include "QuorGrid/ui/CInPlaceEdit.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "QuorGrid/grid/CGridModel.h"

namespace {
// One editor's end at a time in the library: the focus change an end causes must not
// end another editor in the middle of it.
bool g_bInEndEdit = false;
}  // namespace

CInPlaceEdit::CInPlaceEdit(QWidget* pParent, CGridModel* pGrid, const QRect& rect, int nStyle, unsigned nID,
                           int nRow, int nColumn, const std::string& sInitText, unsigned nFirstChar)
    : QPlainTextEdit(pParent),
      m_pGrid(pGrid),
      m_nRow(nRow),
      m_nColumn(nColumn),
      m_nID(nID),
      m_sInitText(sInitText),
      m_bExitOnArrows(nFirstChar != CGridModel::VK_LBUTTON),
      m_Rect(rect) {
  setProperty(kCellEditorProperty, true);
  setFrameStyle(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(false);
  document()->setDocumentMargin(1);
  setGeometry(rect.x(), rect.y(), rect.width() + 1, rect.height() + 1);
  setPlainText(QString::fromStdString(sInitText));
  const Qt::Alignment align = nStyle == 2 ? Qt::AlignRight : nStyle == 1 ? Qt::AlignHCenter : Qt::AlignLeft;
  // Alignment belongs to each text block, one per line, so this has to run after setPlainText has
  // built the blocks.
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    QTextCursor c(b);
    QTextBlockFormat f = b.blockFormat();
    f.setAlignment(align);
    c.setBlockFormat(f);
  }
  show();
  setFocus(Qt::OtherFocusReason);
  ResizeCtrl();

  QTextCursor cursor = textCursor();
  switch (nFirstChar) {
    case CGridModel::VK_LBUTTON:
    case CGridModel::VK_RETURN:
      cursor.movePosition(QTextCursor::End);
      break;
    case CGridModel::VK_TAB:
    case CGridModel::VK_SPACE:
    case CGridModel::VK_PRIOR:
    case CGridModel::VK_NEXT:
    case CGridModel::VK_END:
    case CGridModel::VK_HOME:
    case CGridModel::VK_LEFT:
    case CGridModel::VK_UP:
    case CGridModel::VK_RIGHT:
    case CGridModel::VK_DOWN:
      cursor.select(QTextCursor::Document);
      break;
    // Opening with Backspace on "abc" starts the edit with "ab".
    case CGridModel::VK_BACK:
      cursor.movePosition(QTextCursor::End);
      cursor.deletePreviousChar();
      break;
    default:
      // The typed character replaces the whole text.
      cursor.select(QTextCursor::Document);
      cursor.insertText(QString(QChar(static_cast<char32_t>(nFirstChar))));
      break;
  }
  // textCursor() gave a copy, so the new position or selection reaches the widget only here.
  setTextCursor(cursor);
  ensureCursorVisible();
  ResizeCtrl();
}

CInPlaceEdit::~CInPlaceEdit() = default;

std::string CInPlaceEdit::GetText() const { return toPlainText().toStdString(); }

// Widens the editor to its longest line, up to the parent's right edge. With m_Rect running from
// 10 to 59, a needed width of 80 gives right = 90; a parent ending at 85 cuts that to 85, and the
// widget becomes 76 wide. Text that fits the cell leaves the geometry alone, so deleting text does
// not bring the editor back to the cell's size.
void CInPlaceEdit::ResizeCtrl() {
  const QFontMetrics fm(font());
  int width = 0;
  for (const QString& line : toPlainText().split('\n'))
    width = std::max(width, fm.horizontalAdvance(line + "  ") + 4);
  if (width <= m_Rect.width()) return;
  int right = m_Rect.left() + width;
  if (QWidget* parent = parentWidget()) right = std::min(right, parent->rect().right());
  // Applied last, so the cell's own width wins even where the cell reaches beyond the parent.
  right = std::max(right, m_Rect.right());
  setGeometry(m_Rect.left(), m_Rect.top(), right - m_Rect.left() + 1, m_Rect.height() + 1);
}

bool CInPlaceEdit::event(QEvent* event) {
  // Tab and Shift+Tab end the edit instead of moving the focus between widgets.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      // Shift+Tab usually arrives as Key_Backtab, so that key counts as Shift without looking at
      // the modifiers.
      EndWithKey(CGridModel::VK_TAB, key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  return QPlainTextEdit::event(event);
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      EndWithKey(CGridModel::VK_RETURN, shift);
      return;
    case Qt::Key_Escape:
      // EndEdit reads its text from the widget, so the initial text must be back before it runs.
      setPlainText(QString::fromStdString(m_sInitText));
      EndWithKey(CGridModel::VK_ESCAPE, shift);
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      // An editor opened by a mouse click keeps these keys for moving inside the text unless Ctrl
      // is held; one opened any other way ends on them.
      if (m_bExitOnArrows || ctrl) {
        static const std::pair<int, unsigned> keys[] = {
            {Qt::Key_PageUp, CGridModel::VK_PRIOR}, {Qt::Key_PageDown, CGridModel::VK_NEXT},
            {Qt::Key_Left, CGridModel::VK_LEFT},    {Qt::Key_Up, CGridModel::VK_UP},
            {Qt::Key_Right, CGridModel::VK_RIGHT},  {Qt::Key_Down, CGridModel::VK_DOWN}};
        for (const auto& [qt, vk] : keys)
          if (qt == event->key()) EndWithKey(vk, shift);
        return;
      }
      break;
    default:
      break;
  }
  // Alt+letter menu shortcuts are not typed into the cell.
  if (event->modifiers() & Qt::AltModifier) return;
  QPlainTextEdit::keyPressEvent(event);
  ResizeCtrl();
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  // Another window taking the keyboard leaves the edit open (see the cell editors).
  if (event->reason() == Qt::ActiveWindowFocusReason) return;
  // The hide() in EndEdit itself takes the focus away and leads back here while m_bEnding is set.
  if (!m_bEnding) EndEdit();
}

void CInPlaceEdit::EndWithKey(unsigned nKey, bool bShift) {
  m_nLastKey = nKey;
  m_bShift = bShift;
  EndEdit();
}

void CInPlaceEdit::EndEdit() {
  // When another editor is ending, this one returns with m_bEnding still false, so a later call
  // can end it.
  if (m_bEnding || g_bInEndEdit) return;
  m_bEnding = true;
  g_bInEndEdit = true;
  const std::string text = GetText();
  hide();
  if (QWidget* parent = parentWidget()) {
    // The grid (the viewport's owner) takes the keyboard back.
    QWidget* grid = parent->parentWidget() ? parent->parentWidget() : parent;
    grid->setFocus(Qt::OtherFocusReason);
  }
  if (m_pGrid) m_pGrid->OnEndInPlaceEdit(m_nRow, m_nColumn, text, m_nLastKey, m_bShift);
  g_bInEndEdit = false;
  // EndEdit is reached from this widget's own event handlers, which still have to return, so the
  // deletion waits for the event loop.
  deleteLater();
}
