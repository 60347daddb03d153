/*
 * Keeps a text as a vector of UTF-8 lines stored without their line ends, reads files into it,
 * writes them back in the encoding and line-end style it remembers, and edits it. Positions are a
 * line index plus a byte offset in that line. InsertText and DeleteText wrap an Internal method
 * that changes the lines, then add an undo record inside an undo group. The Internal methods give
 * the registered views a context object, whose AdjustPoint lets them move their own points along
 * with the edit. Loading parses into local variables first and replaces the old text only once
 * nothing more can fail.
 */
#include "QuorCtrl/editor/CCrystalTextBuffer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "EditorText.h"
#include "QuorCtrl/editor/CCrystalTextView.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

using editortext::IsContinuation;

namespace {

// Lines grow in 16-byte steps so that typing into a line rarely reallocates.
void ReserveFor(std::string& s, std::size_t n) {
  // The sum rounds up past n: 20 bytes reserve 32, and an exact multiple such as 32 reserves 48,
  // so there is always some room left.
  if (n > s.capacity()) s.reserve((n / 16 + 1) * 16);
}

void AppendBytes(std::string& line, const char* p, std::size_t n) {
  ReserveFor(line, line.size() + n);
  line.append(p, n);
}

// A file larger than this is no script; refusing it keeps the editor responsive.
constexpr std::size_t kMaxFileBytes = std::size_t(256) << 20;

}  // namespace

CCrystalTextBuffer::CUpdateContext::~CUpdateContext() = default;

void CCrystalTextBuffer::CInsertContext::AdjustPoint(QPoint& pt) {
  if (pt.y() < m_ptStart.y()) return;
  if (pt.y() > m_ptStart.y()) {
    pt.ry() += m_ptEnd.y() - m_ptStart.y();
    return;
  }
  if (pt.x() <= m_ptStart.x()) return;
  pt = QPoint(m_ptEnd.x() + (pt.x() - m_ptStart.x()), pt.y() + (m_ptEnd.y() - m_ptStart.y()));
}

// Moves a point to where its text lies after the deletion; points inside the removed range
// collapse onto its start. When columns 2 to 5 of one line go, column 9 becomes 6 and column 3
// becomes 2.
void CCrystalTextBuffer::CDeleteContext::AdjustPoint(QPoint& pt) {
  if (pt.y() < m_ptStart.y()) return;
  if (pt.y() > m_ptEnd.y()) {
    pt.ry() -= m_ptEnd.y() - m_ptStart.y();
    return;
  }
  // Tested before the start-line case, because in a deletion within one line both match and a
  // point behind the range has to shift, not snap to the start.
  if (pt.y() == m_ptEnd.y() && pt.x() >= m_ptEnd.x()) {
    pt = QPoint(m_ptStart.x() + (pt.x() - m_ptEnd.x()), m_ptStart.y());
    return;
  }
  if (pt.y() == m_ptStart.y()) {
    if (pt.x() > m_ptStart.x()) pt.setX(m_ptStart.x());
    return;
  }
  pt = m_ptStart;
}

CCrystalTextBuffer::CCrystalTextBuffer() = default;

CCrystalTextBuffer::~CCrystalTextBuffer() { FreeAll(); }

bool CCrystalTextBuffer::InitNew(int nCrlfStyle) {
  FreeAll();
  // An empty text still has one line, since the insert methods refuse a line index that doesn't
  // exist.
  InsertLine("", 0);
  m_bInitialized = true;
  m_bReadOnly = false;
  // CRLF_AUTO is resolved here, so the stored mode names a real style that GetCRLFText can look
  // up.
  m_nCRLFMode = nCrlfStyle == CRLF_AUTO ? CRLF_DOS : nCrlfStyle;
  m_nFileEncoding = ENC_UTF8;
  m_bModified = false;
  m_nUndoPos = m_nSavedUndoPos = 0;
  m_bUndoGroupOpen = m_bStartNewGroup = m_bAfterUndo = false;
  m_nUndoLimit = 1024;
  UpdateViews(nullptr, nullptr, UPD_RESET, -1);
  return true;
}

// Drops the text and its undo history together, because undo records refer to positions in those
// lines. Registered views stay registered, and no line exists until the caller supplies one.
void CCrystalTextBuffer::FreeAll() {
  m_aLines.clear();
  m_aUndoRecords.clear();
  m_nUndoPos = m_nSavedUndoPos = 0;
  m_bInitialized = false;
}

// Cuts at CR LF, CR or LF and yields one piece more than there are line ends, so a null or empty
// string gives a single empty piece. "a\r\nb\n" gives "a", "b" and an empty piece. Callers may
// therefore use the first piece unchecked.
void CCrystalTextBuffer::SplitLines(const char* pszText, std::vector<std::string>& pieces) {
  pieces.clear();
  pieces.emplace_back();
  if (!pszText) return;
  const char* p = pszText;
  const char* start = p;
  while (*p) {
    if (*p == '\r' || *p == '\n') {
      pieces.back().assign(start, p - start);
      // Reading one character ahead stays within the string, as the terminating NUL follows at the
      // latest.
      if (*p == '\r' && p[1] == '\n') ++p;
      ++p;
      start = p;
      pieces.emplace_back();
    } else {
      ++p;
    }
  }
  pieces.back().assign(start, p - start);
}

namespace {

// Splits loaded text: CR LF, LF and CR each end a line; with legacyLfCr the Windows
// editor's LF CR pair is one line end as well.
void SplitContent(const std::string& text, bool legacyLfCr, std::vector<CCrystalTextBuffer::SLineInfo>& out) {
  out.clear();
  out.reserve(4096);
  std::size_t start = 0;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      CCrystalTextBuffer::SLineInfo li;
      AppendBytes(li.text, text.data() + start, i - start);
      out.push_back(std::move(li));
      // Both bytes of a pair are consumed as one line end; otherwise "a\r\nb" would get an empty
      // line in the middle.
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      else if (legacyLfCr && c == '\n' && i + 1 < n && text[i + 1] == '\r') ++i;
      ++i;
      start = i;
    } else {
      ++i;
    }
  }
  // The rest after the last line end is a line too, even when empty. "a\n" becomes "a" and an
  // empty line, which is how a final line end survives until saving.
  CCrystalTextBuffer::SLineInfo last;
  AppendBytes(last.text, text.data() + start, n - start);
  out.push_back(std::move(last));
}

}  // namespace

// Returns false with the current text untouched when the path is not a regular file, is too large,
// cannot be read or holds a NUL character. Encoding and line-end style are detected from the
// content.
bool CCrystalTextBuffer::LoadFromFile(const std::string& sFileName, int nCrlfStyle) {
  struct stat st {};
  if (sFileName.empty() || ::stat(sFileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes) return false;
  std::string raw;
  if (!plat::ReadWholeFile(sFileName, raw)) return false;
  // The size is checked again on the bytes really read, as the file may have grown since stat.
  if (raw.size() > kMaxFileBytes) return false;

  int encoding = ENC_UTF8;
  std::string text;
  const auto u = [&](std::size_t i) { return static_cast<unsigned char>(raw[i]); };
  // Byte order marks are tested before plain UTF-8: the three-byte mark is itself valid UTF-8 and
  // would otherwise stay in the first line as text.
  if (raw.size() >= 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF) {
    encoding = ENC_UTF8_BOM;
    text = plat::MultibyteToUtf8(std::string_view(raw).substr(3));
  } else if (raw.size() >= 2 && ((u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xFE && u(1) == 0xFF))) {
    const bool le = u(0) == 0xFF;
    encoding = le ? ENC_UTF16LE : ENC_UTF16BE;
    std::u16string w;
    w.reserve((raw.size() - 2) / 2);
    // Joins byte pairs into 16-bit units after the two-byte mark; the bytes 41 00 give 0x0041 in
    // little endian. A single odd byte at the end is left out.
    for (std::size_t i = 2; i + 1 < raw.size(); i += 2)
      w.push_back(static_cast<char16_t>(le ? (u(i) | (u(i + 1) << 8)) : ((u(i) << 8) | u(i + 1))));
    text = plat::Utf16ToUtf8(w);
  } else if (plat::IsValidUtf8(raw)) {
    // Pure ASCII also lands here, being valid UTF-8. The bytes are moved, so raw must not be read
    // after this.
    text = std::move(raw);
  } else {
    // Whatever is neither marked nor valid UTF-8 is taken as code page 936, so this branch has to
    // come last.
    encoding = ENC_CP936;
    text = plat::GbkToUtf8(raw);
  }
  // Binary data is no script: a NUL byte would end every C string the editor hands on.
  if (text.find('\0') != std::string::npos) return false;

  // The style comes from the first line end of the text.
  int style = nCrlfStyle;
  // Only the first line end decides whether LF CR counts as a pair. Without this, "a\n\rb" would
  // load as three lines with an empty one between.
  bool legacyLfCr = false;
  const std::size_t firstEnd = text.find_first_of("\r\n");
  if (firstEnd != std::string::npos && text[firstEnd] == '\n' && firstEnd + 1 < text.size() &&
      text[firstEnd + 1] == '\r')
    legacyLfCr = true;
  if (style == CRLF_AUTO) {
    // A text without any line end gives no hint and gets the DOS style.
    if (firstEnd == std::string::npos) style = CRLF_DOS;
    else if (text[firstEnd] == '\r') style = (firstEnd + 1 < text.size() && text[firstEnd + 1] == '\n') ? CRLF_DOS : CRLF_MAC;
    else style = CRLF_UNIX;
  }

  std::vector<SLineInfo> lines;
  SplitContent(text, legacyLfCr, lines);

  // Only now is anything of the old text given up.
  FreeAll();
  m_aLines = std::move(lines);
  m_nCRLFMode = style;
  m_nFileEncoding = encoding;
  m_bInitialized = true;
  // Read-only means that no write bit is set for owner, group or others, so mode 0444 is read-only
  // and 0644 is not.
  m_bReadOnly = (st.st_mode & 0222) == 0;
  m_bModified = false;
  m_bUndoGroupOpen = m_bStartNewGroup = m_bAfterUndo = false;
  m_nUndoLimit = 1024;
  m_nUndoPos = m_nSavedUndoPos = 0;
  // Views are told last, when lines, modes and undo state already agree, since they may query the
  // buffer while being updated.
  UpdateViews(nullptr, nullptr, UPD_RESET, -1);
  return true;
}

// CRLF_AUTO stands for the buffer's own style. The result is a string literal, so callers may keep
// the pointer.
const char* CCrystalTextBuffer::GetCRLFText(int nStyle) const {
  if (nStyle == CRLF_AUTO) nStyle = m_nCRLFMode;
  switch (nStyle) {
    case CRLF_UNIX: return "\n";
    case CRLF_MAC: return "\r";
    default: return "\r\n";
  }
}

// Builds the whole file in memory, then writes it in the encoding remembered from loading. On
// failure the modified flag and the saved undo position stay as they were.
bool CCrystalTextBuffer::SaveToFile(const std::string& sFileName, int nCrlfStyle, bool bClearModifiedFlag) {
  if (sFileName.empty()) return false;
  const std::string eol = GetCRLFText(nCrlfStyle);
  std::string text;
  std::size_t total = 0;
  for (const auto& l : m_aLines) total += l.text.size() + eol.size();
  text.reserve(total);
  for (std::size_t i = 0; i < m_aLines.size(); ++i) {
    // Line ends go between lines, not after the last one. A file that ended in a line end has an
    // empty last line, so its final line end is written again.
    if (i) text += eol;
    text += m_aLines[i].text;
  }
  std::string bytes;
  switch (m_nFileEncoding) {
    case ENC_UTF8_BOM: bytes = "\xEF\xBB\xBF" + text; break;
    case ENC_CP936:
      if (plat::CanEncodeGbk(text)) bytes = plat::Utf8ToGbk(text);
      else bytes = std::move(text);  // a character 936 cannot hold: UTF-8 keeps it
      break;
    case ENC_UTF16LE:
    case ENC_UTF16BE: {
      const bool le = m_nFileEncoding == ENC_UTF16LE;
      const std::u16string w = plat::Utf8ToUtf16(text);
      bytes.reserve(2 + w.size() * 2);
      // The mark goes first, in the same byte order as the units that follow, because LoadFromFile
      // recognises UTF-16 by it.
      bytes += le ? "\xFF\xFE" : "\xFE\xFF";
      for (char16_t c : w) {
        const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        bytes += le ? lo : hi;
        bytes += le ? hi : lo;
      }
      break;
    }
    default: bytes = std::move(text); break;
  }
  // The backup takes the content still on disk, so it must be made before the new text is written.
  // If it fails, the save stops and the file keeps its old content.
  if (m_bMakeBackup) {
    std::error_code ec;
    if (std::filesystem::exists(sFileName, ec)) {
      // Written like the file itself: a link planted under the backup's name is
      // replaced, never written through.
      std::string old;
      if (!plat::ReadWholeFile(sFileName, old) || !plat::WriteFileAtomic(sFileName + ".bak", old)) return false;
    }
  }
  if (!plat::WriteFileAtomic(sFileName, bytes)) return false;
  // Done only after the write succeeded; the saved undo position then marks the state that matches
  // the file.
  if (bClearModifiedFlag) {
    SetModified(false);
    m_nSavedUndoPos = m_nUndoPos;
  }
  return true;
}

bool CCrystalTextBuffer::Load(const std::vector<std::string>& arr) {
  m_aLines.clear();
  // Every entry becomes one line as it stands; line ends inside an entry are not split.
  for (const auto& s : arr) InsertLine(s.data(), static_cast<int>(s.size()));
  return true;
}

bool CCrystalTextBuffer::Save(std::vector<std::string>& arr, bool bClearModifiedFlag) {
  arr.clear();
  arr.reserve(m_aLines.size());
  for (const auto& l : m_aLines) arr.push_back(l.text);
  if (bClearModifiedFlag) {
    SetModified(false);
    m_nSavedUndoPos = m_nUndoPos;
  }
  return true;
}

// The length is in bytes, not characters, and an index out of range counts as an empty line.
int CCrystalTextBuffer::GetLineLength(int nLine) const {
  if (nLine < 0 || nLine >= GetLineCount()) return 0;
  return static_cast<int>(m_aLines[nLine].text.size());
}

// The pointer leads into the stored line and holds only until that line or the line vector
// changes. Null means the index is out of range.
const char* CCrystalTextBuffer::GetLineChars(int nLine) const {
  if (nLine < 0 || nLine >= GetLineCount()) return nullptr;
  return m_aLines[nLine].text.c_str();
}

std::string CCrystalTextBuffer::GetLineString(int nLine) const {
  if (nLine < 0 || nLine >= GetLineCount()) return std::string();
  return m_aLines[nLine].text;
}

uint32_t CCrystalTextBuffer::GetLineFlags(int nLine) const {
  if (nLine < 0 || nLine >= GetLineCount()) return 0;
  return m_aLines[nLine].dwFlags;
}

// Limits an offset to the line and moves it off the middle of a UTF-8 character. In "aéb", where é
// takes bytes 1 and 2, offset 2 becomes 1 going back and 3 going forward. The line index must
// already be valid, as it is not checked here.
int CCrystalTextBuffer::ClampOffset(int nLine, int nPos, bool bForward) const {
  const std::string& s = m_aLines[nLine].text;
  const int len = static_cast<int>(s.size());
  nPos = std::clamp(nPos, 0, len);
  if (bForward) {
    while (nPos < len && IsContinuation(static_cast<unsigned char>(s[nPos]))) ++nPos;
  } else {
    while (nPos > 0 && nPos < len && IsContinuation(static_cast<unsigned char>(s[nPos]))) --nPos;
  }
  return nPos;
}

void CCrystalTextBuffer::GetText(int nStartLine, int nStartChar, int nEndLine, int nEndChar, std::string& text,
                                 const char* pszCRLF) const {
  text.clear();
  const int count = GetLineCount();
  if (count == 0) return;
  nStartLine = std::clamp(nStartLine, 0, count - 1);
  nEndLine = std::clamp(nEndLine, 0, count - 1);
  if (nEndLine < nStartLine) return;
  const char* eol = pszCRLF ? pszCRLF : "\r\n";
  nStartChar = std::clamp(nStartChar, 0, GetLineLength(nStartLine));
  nEndChar = std::clamp(nEndChar, 0, GetLineLength(nEndLine));
  if (nStartLine == nEndLine) {
    if (nEndChar > nStartChar) text = m_aLines[nStartLine].text.substr(nStartChar, nEndChar - nStartChar);
    return;
  }
  text = m_aLines[nStartLine].text.substr(nStartChar);
  text += eol;
  for (int i = nStartLine + 1; i < nEndLine; ++i) {
    text += m_aLines[i].text;
    text += eol;
  }
  text.append(m_aLines[nEndLine].text, 0, nEndChar);
}

// A negative length means the string is NUL-terminated, a null pointer makes an empty line, and a
// position out of range appends. The text is not searched for line ends.
void CCrystalTextBuffer::InsertLine(const char* pszLine, int nLength, int nPosition) {
  SLineInfo li;
  if (pszLine) {
    const std::size_t n = nLength < 0 ? std::strlen(pszLine) : static_cast<std::size_t>(nLength);
    ReserveFor(li.text, n);
    li.text.assign(pszLine, n);
  } else {
    li.text.reserve(16);
  }
  if (nPosition < 0 || nPosition >= GetLineCount()) m_aLines.push_back(std::move(li));
  else m_aLines.insert(m_aLines.begin() + nPosition, std::move(li));
}

void CCrystalTextBuffer::AppendLine(int nLineIndex, const char* pszChars, int nLength) {
  if (nLineIndex < 0 || nLineIndex >= GetLineCount() || !pszChars) return;
  const std::size_t n = nLength < 0 ? std::strlen(pszChars) : static_cast<std::size_t>(nLength);
  if (n == 0) return;
  AppendBytes(m_aLines[nLineIndex].text, pszChars, n);
}

// Cuts lines off the end or adds empty ones there; a negative count empties the buffer.
void CCrystalTextBuffer::SetLineCount(int nLines) { m_aLines.resize(std::max(0, nLines)); }

// Changes the lines and tells the views, but records no undo step; InsertText adds that. Inserting
// "X\nY" at offset 2 of "hello" leaves "heX" and "Yllo", and the end position returned is offset 1
// of the second line, just behind the inserted text.
bool CCrystalTextBuffer::InternalInsertText(CCrystalTextView* pSource, int nLine, int nPos, const char* pszText,
                                            int& nEndLine, int& nEndChar) {
  if (m_bReadOnly || nLine < 0 || nLine >= GetLineCount()) return false;
  nPos = ClampOffset(nLine, nPos, false);
  std::vector<std::string> pieces;
  SplitLines(pszText, pieces);

  std::string& line = m_aLines[nLine].text;
  // The tail is copied before the line is cut, as it must be put back behind the last inserted
  // piece.
  std::string tail = line.substr(nPos);
  line.resize(nPos);
  AppendBytes(line, pieces[0].data(), pieces[0].size());
  if (pieces.size() > 1) {
    std::vector<SLineInfo> added(pieces.size() - 1);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      ReserveFor(added[i - 1].text, pieces[i].size());
      added[i - 1].text = std::move(pieces[i]);
    }
    m_aLines.insert(m_aLines.begin() + nLine + 1, std::make_move_iterator(added.begin()),
                    std::make_move_iterator(added.end()));
  }
  nEndLine = nLine + static_cast<int>(pieces.size()) - 1;
  // Looked up afresh, because inserting lines may have moved the vector's storage and left the
  // earlier reference dangling. With a single piece this is the same line again.
  std::string& last = m_aLines[nEndLine].text;
  // Measured before the tail is put back, so that it marks the end of the inserted text and not of
  // the line.
  nEndChar = static_cast<int>(last.size());
  AppendBytes(last, tail.data(), tail.size());

  CInsertContext context(QPoint(nPos, nLine), QPoint(nEndChar, nEndLine));
  // Without a line end in the text only this one line needs updating; otherwise the line count has
  // changed as well.
  UpdateViews(pSource, &context, pieces.size() > 1 ? (UPD_LINE_LENGTHS | UPD_LINE_COUNT) : (UPD_LINE_LENGTHS | UPD_ONE_LINE),
              nLine);
  if (!m_bModified) SetModified(true);
  return true;
}

bool CCrystalTextBuffer::InternalDeleteText(CCrystalTextView* pSource, int nStartLine, int nStartChar, int nEndLine,
                                            int nEndChar) {
  const int count = GetLineCount();
  if (m_bReadOnly || nStartLine < 0 || nEndLine >= count || nStartLine > nEndLine) return false;
  // The start moves back and the end moves forward, so a character only partly covered is removed
  // whole and no broken UTF-8 remains.
  nStartChar = ClampOffset(nStartLine, nStartChar, false);
  nEndChar = ClampOffset(nEndLine, nEndChar, true);
  if (nStartLine == nEndLine && nEndChar < nStartChar) return false;

  if (nStartLine == nEndLine) {
    m_aLines[nStartLine].text.erase(nStartChar, nEndChar - nStartChar);
  } else {
    // Must be copied before the erase below, which destroys the end line along with those in
    // between.
    std::string kept = m_aLines[nEndLine].text.substr(nEndChar);
    m_aLines.erase(m_aLines.begin() + nStartLine + 1, m_aLines.begin() + nEndLine + 1);
    std::string& first = m_aLines[nStartLine].text;
    first.resize(nStartChar);
    AppendBytes(first, kept.data(), kept.size());
  }
  // The context holds the positions from before the deletion, which is what AdjustPoint expects of
  // a view's old points.
  CDeleteContext context(QPoint(nStartChar, nStartLine), QPoint(nEndChar, nEndLine));
  UpdateViews(pSource, &context,
              nStartLine == nEndLine ? (UPD_LINE_LENGTHS | UPD_ONE_LINE) : (UPD_LINE_LENGTHS | UPD_LINE_COUNT),
              nStartLine);
  if (!m_bModified) SetModified(true);
  return true;
}

bool CCrystalTextBuffer::InsertText(CCrystalTextView* pSource, int nLine, int nPos, const char* pszText,
                                    int& nEndLine, int& nEndChar, int nAction) {
  if (m_bReadOnly || nLine < 0 || nLine >= GetLineCount()) return false;
  // A group is opened only if the caller has none open, and only then closed here. Edits made
  // inside a caller's group thus stay together as one.
  const bool opened = !m_bUndoGroupOpen;
  if (opened) BeginUndoGroup(false);
  // Clamped here as well, so that the undo record holds the offset really used; the inner call
  // leaves an aligned offset unchanged.
  nPos = ClampOffset(nLine, nPos, false);
  const bool ok = InternalInsertText(pSource, nLine, nPos, pszText, nEndLine, nEndChar);
  if (ok) AddUndoRecord(true, QPoint(nPos, nLine), QPoint(nEndChar, nEndLine), pszText ? pszText : "", nAction);
  if (opened) FlushUndoGroup(pSource);
  return ok;
}

bool CCrystalTextBuffer::DeleteText(CCrystalTextView* pSource, int nStartLine, int nStartChar, int nEndLine,
                                    int nEndChar, int nAction) {
  const int count = GetLineCount();
  if (m_bReadOnly || nStartLine < 0 || nEndLine >= count || nStartLine > nEndLine) return false;
  // The offsets are settled first, so the text fetched, the range deleted and the undo record all
  // describe the same bytes.
  nStartChar = ClampOffset(nStartLine, nStartChar, false);
  nEndChar = ClampOffset(nEndLine, nEndChar, true);
  if (nStartLine == nEndLine && nEndChar < nStartChar) return false;
  const bool opened = !m_bUndoGroupOpen;
  if (opened) BeginUndoGroup(false);
  std::string text;
  // The text has to be fetched while it still exists, as the undo record needs it.
  GetText(nStartLine, nStartChar, nEndLine, nEndChar, text);
  const bool ok = InternalDeleteText(pSource, nStartLine, nStartChar, nEndLine, nEndChar);
  if (ok) AddUndoRecord(false, QPoint(nStartChar, nStartLine), QPoint(nEndChar, nEndLine), text.c_str(), nAction);
  if (opened) FlushUndoGroup(pSource);
  return ok;
}

void CCrystalTextBuffer::SetLineFlag(int nLine, uint32_t dwFlag, bool bSet, bool bRemoveFromPreviousLine) {
  // Accepts exactly one bit: 4 & 3 is 0 and passes, while 6 & 5 is 4 and is refused.
  if (dwFlag == 0 || (dwFlag & (dwFlag - 1)) != 0) return;
  // A line of -1 means the first line that carries the flag, which is useful for clearing it
  // without knowing where it is.
  if (nLine == -1) {
    nLine = FindLineWithFlag(dwFlag);
    if (nLine == -1) return;
    bRemoveFromPreviousLine = false;
  }
  if (nLine < 0 || nLine >= GetLineCount()) return;
  const uint32_t old = m_aLines[nLine].dwFlags;
  const uint32_t now = bSet ? (old | dwFlag) : (old & ~dwFlag);
  if (now == old) return;
  // The target line lacks the flag at this point, so the line found is a different one. Only the
  // first holder is cleared, which suffices for a flag kept on one line at a time.
  if (bSet && bRemoveFromPreviousLine) {
    const int prev = FindLineWithFlag(dwFlag);
    if (prev >= 0) {
      m_aLines[prev].dwFlags &= ~dwFlag;
      UpdateViews(nullptr, nullptr, UPD_ONE_LINE | UPD_FLAGS_ONLY, prev);
    }
  }
  m_aLines[nLine].dwFlags = now;
  UpdateViews(nullptr, nullptr, UPD_ONE_LINE | UPD_FLAGS_ONLY, nLine);
}

// Matches if any bit of the mask is set and returns the lowest such line, or -1.
int CCrystalTextBuffer::FindLineWithFlag(uint32_t dwMask) const {
  for (int i = 0; i < GetLineCount(); ++i)
    if (m_aLines[i].dwFlags & dwMask) return i;
  return -1;
}

int CCrystalTextBuffer::GetLineWithFlag(uint32_t dwFlag) const {
  if (dwFlag == 0 || (dwFlag & (dwFlag - 1)) != 0) return -1;
  return FindLineWithFlag(dwFlag);
}

int CCrystalTextBuffer::FindNextBookmarkLine(int nCurrentLine) const {
  const int count = GetLineCount();
  if (count == 0) return -1;
  nCurrentLine = std::clamp(nCurrentLine, 0, count - 1);
  int start = nCurrentLine;
  // Steps off a bookmarked line, or the search would stay put. On the last line start equals
  // count, and the first loop is simply skipped.
  if (m_aLines[start].dwFlags & LF_BOOKMARKS) ++start;
  for (int i = start; i < count; ++i)
    if (m_aLines[i].dwFlags & LF_BOOKMARKS) return i;
  for (int i = 0; i < count; ++i)
    if (m_aLines[i].dwFlags & LF_BOOKMARKS) return i;
  return -1;
}

int CCrystalTextBuffer::FindPrevBookmarkLine(int nCurrentLine) const {
  const int count = GetLineCount();
  if (count == 0) return -1;
  nCurrentLine = std::clamp(nCurrentLine, 0, count - 1);
  int start = nCurrentLine;
  if (m_aLines[start].dwFlags & LF_BOOKMARKS) --start;
  for (int i = start; i >= 0; --i)
    if (m_aLines[i].dwFlags & LF_BOOKMARKS) return i;
  for (int i = count - 1; i >= 0; --i)
    if (m_aLines[i].dwFlags & LF_BOOKMARKS) return i;
  return -1;
}

void CCrystalTextBuffer::SetModified(bool bModified) { m_bModified = bModified; }

// Only the pointer is stored, so a view has to be removed before it is destroyed. One added twice
// is told twice, and RemoveView takes off one entry per call.
void CCrystalTextBuffer::AddView(CCrystalTextView* pView) {
  if (pView) m_lstViews.push_back(pView);
}

void CCrystalTextBuffer::RemoveView(CCrystalTextView* pView) {
  auto it = std::find(m_lstViews.begin(), m_lstViews.end(), pView);
  if (it != m_lstViews.end()) m_lstViews.erase(it);
}

// The context may be null, as in a reset or a flag change. For edits it is a local object of the
// caller, so a view must not keep the pointer after UpdateView returns.
void CCrystalTextBuffer::UpdateViews(CCrystalTextView* pSource, CUpdateContext* pContext, uint32_t dwUpdateFlags,
                                     int nLineIndex) {
  // A view may detach itself while it is told; walk a copy.
  const std::vector<CCrystalTextView*> views = m_lstViews;
  for (CCrystalTextView* v : views) v->UpdateView(pSource, pContext, dwUpdateFlags, nLineIndex);
}
