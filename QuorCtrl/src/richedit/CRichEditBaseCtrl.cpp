#include "QuorCtrl/richedit/CRichEditBaseCtrl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <cmath>

#include "CRichFindDialog.h"
#include "QuorCtrl/richedit/CReBase.h"
#include "QuorRtf/RtfReader.h"
#include "QuorRtf/RtfWriter.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorCtrl/richedit/RichTextBridge.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace {

bool LooksLikeRtf(const std::string& s) {
  return s.size() > 5 && plat::EqualsNoCase(std::string_view(s).substr(0, 5), "{\\rtf");
}

// The header's case does not decide whether a text is RTF; the codec wants it lower.
std::string RtfHeaderFixed(const std::string& s) {
  if (s.compare(0, 5, "{\\rtf") == 0) return s;
  return "{\\rtf" + s.substr(5);
}

// Calls f for the character format of every fragment that overlaps the selection (the
// typing format when nothing is selected) until it returns false.
template <class F>
void ForEachSelFormat(const QTextEdit* e, F f) {
  const QTextCursor c = e->textCursor();
  if (!c.hasSelection()) {
    f(c.charFormat());
    return;
  }
  const int s = c.selectionStart(), t = c.selectionEnd();
  bool any = false;
  for (QTextBlock b = e->document()->findBlock(s); b.isValid() && b.position() < t; b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (frag.position() + frag.length() <= s || frag.position() >= t) continue;
      any = true;
      if (!f(frag.charFormat())) return;
    }
  if (!any) f(c.charFormat());
}

// 1 or 0 when pred answers alike for every item forEach offers, -1 when the answers
// differ (the walk stops there) or nothing is offered.
template <class ForEach, class P>
int Agreement(ForEach forEach, P pred) {
  int state = -2;
  forEach([&](const auto& item) {
    const int v = pred(item) ? 1 : 0;
    if (state == -2)
      state = v;
    else if (state != v)
      state = -1;
    return state != -1;
  });
  return state < 0 ? -1 : state;
}

// Over the selected characters.
template <class P>
int SelState(const QTextEdit* e, P pred) {
  return Agreement([e](auto f) { ForEachSelFormat(e, f); }, pred);
}

template <class F>
void ForEachSelBlock(const QTextEdit* e, F f) {
  const QTextCursor c = e->textCursor();
  const int s = c.selectionStart(), t = c.selectionEnd();
  for (QTextBlock b = e->document()->findBlock(s); b.isValid(); b = b.next()) {
    if (!f(b)) return;
    if (b.position() + b.length() > t) return;
  }
}

// Over the selected paragraphs.
template <class P>
int BlockState(const QTextEdit* e, P pred) {
  return Agreement([e](auto f) { ForEachSelBlock(e, f); }, pred);
}

bool IsBoldFormat(const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }

}  // namespace

CRichEditBaseCtrl::CRichEditBaseCtrl(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(true);
  setTabChangesFocus(false);
}

CRichEditBaseCtrl::~CRichEditBaseCtrl() {
  if (m_pFindReplaceDlg) delete m_pFindReplaceDlg.data();
}

// ---- content ---------------------------------------------------------------------

void CRichEditBaseCtrl::GetRTF(std::string& s, bool bRTF) const {
  s.clear();
  // The whole content is taken at once, so no character is ever split between blocks.
  if (bRTF)
    s = qrtf::RtfWriter::Write(quorrich::ToRtfDocument(*document()));
  else
    s = document()->toPlainText().toStdString();
}

void CRichEditBaseCtrl::GetRTF(std::vector<std::uint8_t>& a, bool bRTF) const {
  std::string s;
  GetRTF(s, bRTF);
  a.assign(s.begin(), s.end());
}

void CRichEditBaseCtrl::ReplaceContent(const std::string& bytes) {
  QTextDocument* doc = document();
  m_bReplacing = true;
  m_nPendingNotify = 0;
  doc->setUndoRedoEnabled(false);
  QTextEdit::clear();
  if (LooksLikeRtf(bytes)) {
    qrtf::RtfDocument d;
    std::string why;
    if (!qrtf::RtfReader::Read(RtfHeaderFixed(bytes), d, &why)) plat::Ui().Diagnostic("RTF: " + why);
    QTextCursor c(doc);
    c.beginEditBlock();
    quorrich::InsertDocument(c, d);
    c.endEditBlock();
  } else {
    QTextEdit::setPlainText(QString::fromStdString(plat::MultibyteToUtf8(bytes)));
  }
  doc->setUndoRedoEnabled(true);
  QTextCursor c(doc);
  c.movePosition(QTextCursor::Start);
  setTextCursor(c);
  m_bReplacing = false;
  // One notice for the whole replacement, now that the document is whole again.
  if (m_nPendingNotify) {
    const int code = m_nPendingNotify;
    m_nPendingNotify = 0;
    Notify(code);
  }
}

bool CRichEditBaseCtrl::SetRTF(const std::string& s) {
  if (LooksLikeRtf(s)) {
    qrtf::RtfDocument probe;
    const bool ok = qrtf::RtfReader::Read(RtfHeaderFixed(s), probe);
    ReplaceContent(s);
    return ok;
  }
  ReplaceContent(s);
  return true;
}

bool CRichEditBaseCtrl::SetRTF(const std::vector<std::uint8_t>& a) {
  return SetRTF(std::string(a.begin(), a.end()));
}

bool CRichEditBaseCtrl::SetRTF(unsigned nID) {
  QFile f(QString::fromStdString(plat::CFormat(":/RTF/%u", nID)));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  if (bytes.isEmpty()) return false;
  return SetRTF(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool CRichEditBaseCtrl::LoadRTF(const std::string& strPath) {
  std::string path = strPath;
  for (char& ch : path)
    if (ch == '\\') ch = '/';
  const QFileInfo fi(QString::fromStdString(path));
  if (path.empty() || !fi.exists() || fi.isDir()) {
    plat::Ui().MessageBox("Invalid filename.", "", plat::MB_OK);
    return false;
  }
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) {
    plat::Ui().MessageBox("Failed to open document.", "", plat::MB_OK);
    return false;
  }
  return SetRTF(bytes);
}

bool CRichEditBaseCtrl::LoadRTF(const std::vector<std::uint8_t>& a) { return SetRTF(a); }

bool CRichEditBaseCtrl::WriteRTF(const std::string& strPath, bool bRTF) {
  std::string path = strPath;
  for (char& ch : path)
    if (ch == '\\') ch = '/';
  std::string bytes;
  GetRTF(bytes, bRTF);
  if (path.empty() || !plat::WriteFileAtomic(path, bytes)) {
    plat::Ui().MessageBox("Failed to save document.", "", plat::MB_OK);
    return false;
  }
  return true;
}

void CRichEditBaseCtrl::AppendText(const std::string& s) {
  QTextDocument* doc = document();
  // Kept out of the undo history where that costs nothing (a log); otherwise recorded,
  // since Qt cannot leave out one step and keep the others.
  const bool quiet = !doc->isUndoAvailable() && !doc->isRedoAvailable();
  if (quiet) doc->setUndoRedoEnabled(false);
  QTextCursor c(doc);
  c.movePosition(QTextCursor::End);
  c.insertText(QString::fromStdString(s));
  if (quiet) doc->setUndoRedoEnabled(true);
  setTextCursor(c);
}

std::string CRichEditBaseCtrl::GetSelText() const {
  QString t = textCursor().selectedText();
  t.replace(QChar::ParagraphSeparator, QChar('\n'));
  t.replace(QChar::LineSeparator, QChar('\n'));
  return t.toStdString();
}

void CRichEditBaseCtrl::SetWordWrap(bool bWrap, int nLineWidth) {
  // The width is in twips, as the rich edit's target device takes it.
  const int px = static_cast<int>(std::lround(nLineWidth / quorrich::kTwipsPerPixel));
  if (bWrap && nLineWidth == 0) {
    setLineWrapMode(QTextEdit::WidgetWidth);
  } else if (bWrap || nLineWidth != 0) {
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(px > 1 ? px : 1);
  } else {
    setLineWrapMode(QTextEdit::NoWrap);
  }
}

// ---- character formats -----------------------------------------------------------

void CRichEditBaseCtrl::SetBold() {
  QTextCharFormat f;
  f.setFontWeight(IsBold() == 1 ? QFont::Normal : QFont::Bold);
  mergeCurrentCharFormat(f);
}

void CRichEditBaseCtrl::SetItalic() {
  QTextCharFormat f;
  f.setFontItalic(IsItalic() != 1);
  mergeCurrentCharFormat(f);
}

void CRichEditBaseCtrl::SetUnderlined() {
  QTextCharFormat f;
  f.setFontUnderline(IsUnderlined() != 1);
  mergeCurrentCharFormat(f);
}

void CRichEditBaseCtrl::SetStrikeout() {
  QTextCharFormat f;
  f.setFontStrikeOut(IsStrikeout() != 1);
  mergeCurrentCharFormat(f);
}

void CRichEditBaseCtrl::SetProtected() {
  QTextCharFormat f;
  f.setProperty(quorrich::kPropProtected, IsProtected() != 1);
  mergeCurrentCharFormat(f);
}

void CRichEditBaseCtrl::SetLink() {
  QTextCharFormat f;
  const bool on = IsLinked() != 1;
  f.setAnchor(on);
  f.setFontUnderline(on);
  mergeCurrentCharFormat(f);
}

int CRichEditBaseCtrl::IsBold() const { return SelState(this, IsBoldFormat); }
int CRichEditBaseCtrl::IsItalic() const {
  return SelState(this, [](const QTextCharFormat& f) { return f.fontItalic(); });
}
int CRichEditBaseCtrl::IsUnderlined() const {
  return SelState(this, [](const QTextCharFormat& f) { return f.fontUnderline(); });
}
int CRichEditBaseCtrl::IsStrikeout() const {
  return SelState(this, [](const QTextCharFormat& f) { return f.fontStrikeOut(); });
}
int CRichEditBaseCtrl::IsProtected() const {
  return SelState(this, [](const QTextCharFormat& f) { return f.boolProperty(quorrich::kPropProtected); });
}
int CRichEditBaseCtrl::IsLinked() const {
  return SelState(this, [](const QTextCharFormat& f) { return f.isAnchor(); });
}

void CRichEditBaseCtrl::SetColour(std::uint32_t color) {
  QTextCharFormat f;
  f.setForeground(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
  mergeCurrentCharFormat(f);
}

void CRichEditBaseCtrl::SetFontName(const std::string& name) {
  // The rich edit's face name holds 31 characters.
  QTextCharFormat f;
  f.setFontFamilies({QString::fromStdString(plat::Utf8Substr(name, 0, 31))});
  mergeCurrentCharFormat(f);
}

std::string CRichEditBaseCtrl::GetFontName() const {
  std::string name;
  bool first = true, mixed = false;
  const QString def = document()->defaultFont().family();
  ForEachSelFormat(this, [&](const QTextCharFormat& f) {
    const QStringList fam = f.fontFamilies().toStringList();
    const std::string n = (fam.isEmpty() ? def : fam.first()).toStdString();
    if (first) {
      name = n;
      first = false;
    } else if (n != name) {
      mixed = true;
    }
    return !mixed;
  });
  return mixed ? std::string() : name;
}

void CRichEditBaseCtrl::SetFontSize(int nPoints) {
  if (nPoints <= 0) return;
  QTextCharFormat f;
  f.setFontPointSize(nPoints);
  mergeCurrentCharFormat(f);
}

int CRichEditBaseCtrl::GetFontSize() const {
  int twips = -1;
  bool mixed = false;
  const double def = document()->defaultFont().pointSizeF();
  ForEachSelFormat(this, [&](const QTextCharFormat& f) {
    const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : def;
    const int t = static_cast<int>(std::lround(pt * 20));
    if (twips < 0)
      twips = t;
    else if (t != twips)
      mixed = true;
    return !mixed;
  });
  return mixed || twips < 0 ? 0 : twips / 20;
}

// ---- paragraph formats -----------------------------------------------------------

namespace {
void SetAlign(QTextEdit* e, Qt::Alignment a) {
  QTextBlockFormat f;
  f.setAlignment(a);
  QTextCursor c = e->textCursor();
  c.mergeBlockFormat(f);
}
bool HasAlign(const QTextBlock& b, Qt::Alignment want) {
  Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
  if (a == Qt::AlignLeading || a == Qt::AlignAbsolute) a = Qt::AlignLeft;
  if (a == Qt::AlignTrailing) a = Qt::AlignRight;
  if (a == 0) a = Qt::AlignLeft;
  return a == want;
}
int AlignState(const QTextEdit* e, Qt::Alignment want) {
  // -1 only when the paragraphs differ among themselves.
  int kind = -1;
  bool differ = false;
  ForEachSelBlock(e, [&](const QTextBlock& b) {
    int k = HasAlign(b, Qt::AlignLeft) ? 1 : HasAlign(b, Qt::AlignRight) ? 2 : HasAlign(b, Qt::AlignHCenter) ? 3 : 4;
    if (kind == -1)
      kind = k;
    else if (k != kind)
      differ = true;
    return !differ;
  });
  if (differ) return -1;
  const int w = want == Qt::AlignLeft ? 1 : want == Qt::AlignRight ? 2 : want == Qt::AlignHCenter ? 3 : 4;
  return kind == w ? 1 : 0;
}
bool IsBulletBlock(const QTextBlock& b) {
  const QTextList* l = b.textList();
  return l && l->format().style() == QTextListFormat::ListDisc;
}
}  // namespace

void CRichEditBaseCtrl::SetLeft() { SetAlign(this, Qt::AlignLeft | Qt::AlignAbsolute); }
void CRichEditBaseCtrl::SetCenter() { SetAlign(this, Qt::AlignHCenter); }
void CRichEditBaseCtrl::SetRight() { SetAlign(this, Qt::AlignRight | Qt::AlignAbsolute); }
void CRichEditBaseCtrl::SetJustify() { SetAlign(this, Qt::AlignJustify); }
int CRichEditBaseCtrl::IsLeft() const { return AlignState(this, Qt::AlignLeft); }
int CRichEditBaseCtrl::IsCentered() const { return AlignState(this, Qt::AlignHCenter); }
int CRichEditBaseCtrl::IsRight() const { return AlignState(this, Qt::AlignRight); }
int CRichEditBaseCtrl::IsJustified() const { return AlignState(this, Qt::AlignJustify); }

int CRichEditBaseCtrl::IsBulleted() const { return BlockState(this, IsBulletBlock); }

void CRichEditBaseCtrl::SetBullet() {
  QTextCursor c = textCursor();
  c.beginEditBlock();
  if (IsBulleted() != 1) {
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    lf.setIndent(1);
    c.createList(lf);
  } else {
    std::vector<QTextBlock> blocks;
    ForEachSelBlock(this, [&](const QTextBlock& b) {
      blocks.push_back(b);
      return true;
    });
    for (const QTextBlock& b : blocks) {
      if (QTextList* l = b.textList()) l->remove(b);
      QTextCursor bc(b);
      QTextBlockFormat bf = b.blockFormat();
      bf.setIndent(0);
      bc.setBlockFormat(bf);
    }
  }
  c.endEditBlock();
}

// ---- undo, notifications, embedding hooks ----------------------------------------

int CRichEditBaseCtrl::Undo() { return CTextDocument(this).Undo(); }
int CRichEditBaseCtrl::Redo() { return CTextDocument(this).Redo(); }

void CRichEditBaseCtrl::Notify(int nCode) {
  if (m_bReplacing) {
    m_nPendingNotify = nCode;
    return;
  }
  if (onCommand) onCommand(CResizingDialog::GetDlgCtrlID(this), nCode);
}

int CRichEditBaseCtrl::GetNewStorage() { return document() != nullptr; }

bool CRichEditBaseCtrl::QueryAcceptData(const QMimeData*) { return true; }

Qt::DropAction CRichEditBaseCtrl::GetDragDropEffect(bool, Qt::KeyboardModifiers, Qt::DropActions,
                                                    Qt::DropAction proposed) {
  return proposed;
}

void CRichEditBaseCtrl::GetContextMenu(const QPoint&) {}

bool CRichEditBaseCtrl::canInsertFromMimeData(const QMimeData* source) const {
  if (!const_cast<CRichEditBaseCtrl*>(this)->QueryAcceptData(source)) return false;
  return QTextEdit::canInsertFromMimeData(source);
}

void CRichEditBaseCtrl::insertFromMimeData(const QMimeData* source) {
  if (!QueryAcceptData(source)) return;
  QTextEdit::insertFromMimeData(source);
}

void CRichEditBaseCtrl::contextMenuEvent(QContextMenuEvent* e) {
  GetContextMenu(e->globalPos());
  // No menu of its own: the parent builds one.
  e->ignore();
}
