/*
 * Edits a formula definition as plain text and recolours it by syntax after each change. A change
 * reaches OnChange, which runs Colorize while events are switched on; Colorize scans the text once
 * from left to right and paints spans through SetSelectionColor. Positions in the interface count
 * code points while Qt's cursors count UTF-16 units, so SetSel rebuilds the m_utf16 map and
 * SetSelectionColor depends on that map matching the current text. Typed characters are filtered
 * in keyPressEvent before they reach the text.
 */
#include "QuorView/ui/CFormulaRichEd.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include "QuorView/CFormulaLibFile.h"
#include "QuorView/CVariableLib.h"
#include "QuorView/FormulaUtil.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"

namespace {

bool IsBlankNl(char32_t c) { return c == U' ' || c == U'\n' || c == U'\r'; }

// Trims the half-open range [b, e) and returns it as UTF-8. The end moves first, so an all-blank
// range collapses and gives an empty string. Tabs survive unless tabToo is set.
std::string Word(const std::u32string& t, int b, int e, bool tabToo) {
  while (e > b && (IsBlankNl(t[static_cast<std::size_t>(e - 1)]) || (tabToo && t[static_cast<std::size_t>(e - 1)] == U'\t'))) --e;
  while (b < e && (IsBlankNl(t[static_cast<std::size_t>(b)]) || (tabToo && t[static_cast<std::size_t>(b)] == U'\t'))) ++b;
  return e > b ? plat::Utf32ToUtf8(t.substr(static_cast<std::size_t>(b), static_cast<std::size_t>(e - b))) : std::string();
}

// The parse must consume the whole word: 2.5 passes, 2x stops at the x and fails. Testing the
// first character keeps out signs and words such as inf, which strtod itself accepts.
bool IsNumberText(const std::string& w) {
  if (w.empty() || !((w[0] >= '0' && w[0] <= '9') || w[0] == '.')) return false;
  char* end = nullptr;
  plat::CStrtod(w.c_str(), &end);
  return end && *end == '\0';
}

}  // namespace

CFormulaRichEd::CFormulaRichEd(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setTabChangesFocus(false);  // the control wants every key, Tab included
  connect(this, &QTextEdit::textChanged, this, [this] { OnChange(); });
}

CFormulaRichEd::~CFormulaRichEd() = default;

// Red is the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. ColorAt packs in the same
// order.
QColor CFormulaRichEd::ToQColor(uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// A twip is a twentieth of a point, so 240 gives 12 pt.
void CFormulaRichEd::SetFontSize(int twips) {
  QFont f = document()->defaultFont();
  f.setPointSizeF(twips / 20.0);
  document()->setDefaultFont(f);
}

int CFormulaRichEd::GetFontSize() const {
  return static_cast<int>(document()->defaultFont().pointSizeF() * 20.0 + 0.5);
}

void CFormulaRichEd::SetFontName(const std::string& face) {
  QFont f = document()->defaultFont();
  f.setFamily(QString::fromStdString(plat::Utf8Substr(face, 0, 31)));
  document()->setDefaultFont(f);
}

std::string CFormulaRichEd::GetFontName() const { return document()->defaultFont().family().toStdString(); }

void CFormulaRichEd::ActivateEventMask(int on) { m_events = on != 0; }

// Negative indices map to 0 and indices past the end to the end of the text, as the map was last
// built by SetSel.
int CFormulaRichEd::Utf16Pos(int index) const {
  if (index < 0) return 0;
  if (static_cast<std::size_t>(index) < m_utf16.size()) return m_utf16[static_cast<std::size_t>(index)];
  return m_utf16.empty() ? 0 : m_utf16.back();
}

void CFormulaRichEd::GetSelectionText(std::string& text, int start, int end) const {
  const std::u32string t = toPlainText().toStdU32String();
  start = std::max(0, start);
  end = std::min(static_cast<int>(t.size()), end);
  text = end > start ? plat::Utf32ToUtf8(t.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)))
                     : std::string();
}

int CFormulaRichEd::CanPaste(unsigned) const { return canPaste() ? 1 : 0; }

void CFormulaRichEd::SetSel(int start, int end) {
  const std::u32string t = toPlainText().toStdU32String();
  // One entry more than there are code points, so that an end equal to the length also maps. For
  // a, U+1F600, b the entries are 0, 1, 3, 4.
  m_utf16.assign(t.size() + 1, 0);
  int pos = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    m_utf16[i] = pos;
    pos += t[i] > 0xFFFF ? 2 : 1;
  }
  m_utf16[t.size()] = pos;
  QTextCursor c = textCursor();
  c.setPosition(Utf16Pos(start));
  c.setPosition(Utf16Pos(end), QTextCursor::KeepAnchor);
  setTextCursor(c);
}

// Works on a cursor of its own, so the user's caret and selection stay put. It does not rebuild
// the map: call SetSel first if the text has changed.
void CFormulaRichEd::SetSelectionColor(int start, int end, uint32_t colorref) {
  if (end <= start) return;
  QTextCursor c(document());
  c.setPosition(Utf16Pos(start));
  c.setPosition(Utf16Pos(end), QTextCursor::KeepAnchor);
  QTextCharFormat f;
  f.setForeground(ToQColor(colorref));
  c.mergeCharFormat(f);
}

uint32_t CFormulaRichEd::ColorAt(int index) const {
  QTextCursor c(document());
  const std::u32string t = toPlainText().toStdU32String();
  // Counts the units itself rather than reading m_utf16, so the answer does not depend on an
  // earlier SetSel.
  int pos = 0;
  for (int i = 0; i < index && static_cast<std::size_t>(i) < t.size(); ++i) pos += t[static_cast<std::size_t>(i)] > 0xFFFF ? 2 : 1;
  c.setPosition(pos + 1);  // the format of the character before the cursor
  const QColor q = c.charFormat().foreground().color();
  return static_cast<uint32_t>(q.red()) | (static_cast<uint32_t>(q.green()) << 8) |
         (static_cast<uint32_t>(q.blue()) << 16);
}

void CFormulaRichEd::OnChange() {
  if (m_events && !m_colouring) Colorize();
}

void CFormulaRichEd::keyPressEvent(QKeyEvent* event) {
  // A typed character that may not stand in a definition is refused; keys that type
  // nothing (arrows, deletion, shortcuts) pass.
  const QString typed = event->text();
  // Ctrl and Alt combinations may carry control characters as text; they are let through so that
  // shortcuts work.
  if (!typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    for (char32_t c : typed.toStdU32String()) {
      if (c == U'\b' || c == 0x7F) continue;
      // Enter arrives as a carriage return but is judged as the newline it becomes. One refused
      // character drops the whole key event.
      if (!CFormulaLibFile::IsValidCharacter(c == U'\r' ? U'\n' : c)) {
        event->accept();
        return;
      }
    }
  }
  QTextEdit::keyPressEvent(event);
}

void CFormulaRichEd::Colorize() {
  m_colouring = true;
  // Qt emits textChanged for format changes too, so painting would otherwise call back into
  // OnChange; m_colouring guards the same path.
  const QSignalBlocker block(this);
  const QSignalBlocker blockDoc(document());
  const QTextCursor saved = textCursor();
  const std::u32string t = toPlainText().toStdU32String();
  const int n = static_cast<int>(t.size());
  SetSel(0, 0);  // builds the position map
  setTextCursor(saved);
  // Painting everything black first removes colours left from the previous state of the text.
  SetSelectionColor(0, n, 0x000000);

  // Private tables only: colouring must never disturb the process-wide library.
  CVariableLib coordLib(0);
  const std::string text = plat::Utf32ToUtf8(t);
  const int system = FormulaUtil::formula_getCoordinateType(text, &coordLib);
  std::string zFormula;
  const bool uAllowed = !FormulaUtil::formula_extractEquation(text, "z", zFormula);
  // Both tables fill as the scan meets definitions, so a name used before its definition stays
  // black.
  CVariableLib ranges(0), macros(0);

  int i = 0;
  while (i < n) {
    const char32_t c = t[static_cast<std::size_t>(i)];
    if (c == U':') {
      const int ws = CFormulaLibFile::FindWordBefore(t, i);
      const std::string word = Word(t, ws, i, false);
      if (FormulaUtil::formula_isVariable(word)) {
        SetSelectionColor(ws, i, kRangeColor);
        ranges.Add(word);
      } else if (word == "tol") {
        SetSelectionColor(ws, i, kEquationColor);
      }
      ++i;
    } else if (c == U'=') {
      const int ws = CFormulaLibFile::FindWordBefore(t, i);
      const std::string word = Word(t, ws, i, true);
      if (FormulaUtil::formula_getDimensionDefined(word, system, uAllowed) >= 0) {
        // The name was already passed as an operand before the scan reached the sign; this later
        // colour replaces that one.
        SetSelectionColor(ws, i, kEquationColor);
      } else if (CFormulaLibFile::IsMacro(word)) {
        SetSelectionColor(ws, i, kMacroColor);
        macros.Add(word, 0);
      }
      ++i;
    } else if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'.' ||
               c >= 0x80) {
      const int b = CFormulaLibFile::ReverseFindOperandItem(t, i);
      // FindOperandItem gives the index of the last character, hence the + 1 for a half-open
      // range.
      const int e = CFormulaLibFile::FindOperandItem(t, i) + 1;
      const std::string word = Word(t, b, e, false);
      if (IsNumberText(word)) {
        SetSelectionColor(b, e, kNumberColor);
      } else if (CFormulaLibFile::IsMacro(word) && macros.HasValue(word)) {
        SetSelectionColor(b, e, kMacroColor);
      } else if (CFormulaLibFile::IsMacro(word) && ranges.IsVariable(word)) {
        SetSelectionColor(b, e, kRangeColor);
      }
      // Moves on by at least one character, so the loop ends even if the operand found is empty.
      i = std::max(e, i + 1);
    } else {
      ++i;
    }
  }
  setTextCursor(saved);
  m_colouring = false;
}
