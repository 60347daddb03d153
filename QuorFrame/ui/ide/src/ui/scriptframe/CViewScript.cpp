/*
 * Holds a script's text in its own buffer and colours it line by line. Text enters as a list of
 * lines, as one CRLF string or from a file, and leaves the same ways; SetScript starts a fresh
 * buffer, while ReplaceScript edits the present one within an undo group. For colouring, ParseLine
 * passes a line and the state left by the line before to ParseText, which returns the state for
 * the next line. ParseText needs no view data: it gets the characters and a keyword test as
 * arguments, so lines have to be parsed in order from a known state.
 */
#include "QuorFrame/ui/CViewScript.h"

#include <QFont>
#include <cstring>

#include "QuorCtrl/editor/CScriptKeyWord.h"

namespace {

// Bits of the parse cookie, telling what is still open at the current character. They can combine:
// a block comment inside a preprocessor line has both bits set, and clearing the comment bit
// brings the preprocessor colour back.
enum : uint32_t {
  kLineComment = 1,
  kPreprocessor = 2,
  kBlockComment = 4,
  kString = 8,
  kChar = 16,
};

constexpr const char* kBuiltinWords[] = {"__asm",
                                         "enum",
                                         "__multiple_inheritance",
                                         "template",
                                         "auto",
                                         "__except",
                                         "__single_inheritance",
                                         "this",
                                         "__based",
                                         "explicit",
                                         "__virtual_inheritance",
                                         "thread",
                                         "bool",
                                         "extern",
                                         "mutable",
                                         "throw",
                                         "break",
                                         "false",
                                         "naked",
                                         "true",
                                         "case",
                                         "__fastcall",
                                         "namespace",
                                         "try",
                                         "catch",
                                         "__finally",
                                         "new",
                                         "__try",
                                         "__cdecl",
                                         "float",
                                         "operator",
                                         "typedef",
                                         "char",
                                         "for",
                                         "private",
                                         "typeid",
                                         "class",
                                         "friend",
                                         "protected",
                                         "typename",
                                         "const",
                                         "goto",
                                         "public",
                                         "union",
                                         "const_cast",
                                         "if",
                                         "register",
                                         "unsigned",
                                         "continue",
                                         "inline",
                                         "reinterpret_cast",
                                         "using",
                                         "__declspec",
                                         "__inline",
                                         "return",
                                         "uuid",
                                         "default",
                                         "int",
                                         "short",
                                         "__uuidof",
                                         "delete",
                                         "__int8",
                                         "signed",
                                         "virtual",
                                         "dllexport",
                                         "__int16",
                                         "sizeof",
                                         "void",
                                         "dllimport",
                                         "__int32",
                                         "static",
                                         "volatile",
                                         "do",
                                         "__int64",
                                         "static_cast",
                                         "wmain",
                                         "double",
                                         "__leave",
                                         "__stdcall",
                                         "while",
                                         "dynamic_cast",
                                         "long",
                                         "struct",
                                         "xalloc",
                                         "else",
                                         "main",
                                         "switch",
                                         "interface"};

// The word is a slice of a line with no terminator, so the lengths are compared first and memcmp
// reads exactly that many bytes.
bool WordEquals(const std::string& key, const char* word, int length) {
  return static_cast<int>(key.size()) == length && std::memcmp(key.data(), word, length) == 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The dot counts as part of a word, so "3.14" is tested as one number and "a.if" is not taken for
// the keyword "if".
bool IsWordChar(unsigned char c) {
  return IsDigit(static_cast<char>(c)) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         c == '_' || c == '.';
}
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Returns at least one entry, and a final break adds an empty one: "a\r\nb\r\n" gives "a", "b" and
// "". A lone "\n" does not split and stays inside its line.
std::vector<std::string> SplitAtCrLf(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find("\r\n", start);
    if (at == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + 2;
  }
}

}  // namespace

CViewScript::CViewScript(QWidget* parent) : CCrystalEditView(parent) {
  m_TextBuffer.InitNew(CCrystalTextBuffer::CRLF_DOS);
  AttachToBuffer(&m_TextBuffer);
}

CViewScript::~CViewScript() {
  // The buffer is a member and is destroyed before the base class destructor runs, so the view has
  // to let go of it here.
  DetachFromBuffer();
  m_TextBuffer.FreeAll();
}

// Reading the script also clears the error mark of each line that has one, so this is more than a
// plain getter.
int CViewScript::GetScript(std::vector<std::string>& lines) {
  lines.clear();
  const int n = GetLineCount();
  lines.reserve(n);
  for (int i = 0; i < n; ++i) {
    lines.emplace_back(m_TextBuffer.GetLineChars(i), m_TextBuffer.GetLineLength(i));
    if (m_TextBuffer.GetLineFlags(i) & CCrystalTextBuffer::LF_ERROR_LINE)
      m_TextBuffer.SetLineFlag(i, CCrystalTextBuffer::LF_ERROR_LINE, false, true);
  }
  return 1;
}

int CViewScript::SetScript(const std::vector<std::string>& lines) {
  m_TextBuffer.FreeAll();
  m_TextBuffer.InitNew(CCrystalTextBuffer::CRLF_DOS);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == 0)
      m_TextBuffer.AppendLine(0, lines[0].c_str(), static_cast<int>(lines[0].size()));
    else
      m_TextBuffer.InsertLine(lines[i].c_str(), static_cast<int>(lines[i].size()), -1);
  }
  // One reset for the whole text: a refresh per line makes large scripts slow to open.
  m_TextBuffer.UpdateViews(nullptr, nullptr, CCrystalTextBuffer::UPD_RESET, -1);
  const QPoint start(0, 0);
  SetAnchor(start);
  SetSelection(start, start);
  SetCursorPos(start);
  EnsureVisible(start);
  m_TextBuffer.SetModified(false);
  UpdateCaret();
  return 1;
}

// Swaps the text as an edit: unlike SetScript it keeps the buffer and does not reset the modified
// flag itself. Identical text returns early, so no undo step is added and the caret stays where it
// is.
int CViewScript::ReplaceScript(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  const int last = m_TextBuffer.GetLineCount() - 1;
  // A buffer without lines has no range to replace, so the text is loaded afresh.
  if (last < 0) return SetScript(lines);
  std::string now;
  m_TextBuffer.GetText(0, 0, last, m_TextBuffer.GetLineLength(last), now, "\r\n");
  if (now == text) return 1;
  // The group makes the deletion and the insertion one undo step; without it, one undo could leave
  // the script empty.
  m_TextBuffer.BeginUndoGroup(false);
  m_TextBuffer.DeleteText(this, 0, 0, last, m_TextBuffer.GetLineLength(last),
                          CCrystalTextBuffer::ACTION_REPLACE);
  int endLine = 0, endChar = 0;
  // An empty list or a single empty line gives empty text, for which the deletion alone is enough.
  if (!text.empty())
    m_TextBuffer.InsertText(this, 0, 0, text.c_str(), endLine, endChar, CCrystalTextBuffer::ACTION_REPLACE);
  m_TextBuffer.FlushUndoGroup(this);
  const QPoint start(0, 0);
  SetAnchor(start);
  SetSelection(start, start);
  SetCursorPos(start);
  EnsureVisible(start);
  UpdateCaret();
  return 1;
}

// Ends every line with CRLF, the last one too; SetString drops the empty entry this produces, so a
// text passed through both keeps its line count.
std::string CViewScript::GetString() {
  std::string text;
  for (int i = 0; i < m_TextBuffer.GetLineCount(); ++i) {
    text.append(m_TextBuffer.GetLineChars(i), m_TextBuffer.GetLineLength(i));
    text += "\r\n";
  }
  return text;
}

void CViewScript::SetString(const std::string& text) {
  std::vector<std::string> lines = SplitAtCrLf(text);
  // The break that ends the last line starts no line of its own.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  m_TextBuffer.FreeAll();
  m_TextBuffer.InitNew(CCrystalTextBuffer::CRLF_DOS);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == 0)
      m_TextBuffer.AppendLine(0, lines[0].c_str(), static_cast<int>(lines[0].size()));
    else
      m_TextBuffer.InsertLine(lines[i].c_str(), static_cast<int>(lines[i].size()), -1);
  }
  m_TextBuffer.UpdateViews(nullptr, nullptr, CCrystalTextBuffer::UPD_RESET, -1);
  m_TextBuffer.SetModified(false);
}

bool CViewScript::OnNewDocument() {
  m_TextBuffer.FreeAll();
  return m_TextBuffer.InitNew(CCrystalTextBuffer::CRLF_DOS);
}

void CViewScript::DeleteContents() { m_TextBuffer.FreeAll(); }

bool CViewScript::OnOpenDocument(const std::string& path) {
  // The old text goes before the load is tried, so it is gone even when false is returned.
  m_TextBuffer.FreeAll();
  return m_TextBuffer.LoadFromFile(path, CCrystalTextBuffer::CRLF_AUTO);
}

bool CViewScript::OnSaveDocument(const std::string& path) {
  return m_TextBuffer.SaveToFile(path, CCrystalTextBuffer::CRLF_AUTO, true);
}

void CViewScript::OnInitialUpdate() {
  QFont font(QStringLiteral("Courier"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setWeight(QFont::Normal);
  SetFont(font);
  // The keyword files name the script's own words (Lua's among them); read once here so
  // colouring them never waits for a first help tip.
  GetKeyWords();
}

bool CViewScript::IsBuiltinKeyword(const char* word, int length) {
  for (const char* k : kBuiltinWords)
    if (WordEquals(k, word, length)) return true;
  return false;
}

// Accepts hexadecimal with at least one digit after the prefix, so "0x1F" passes and "0x" does
// not, or a word that starts with a digit and goes on with digits, signs, dots or exponent
// letters. ParseText ends words at signs, so "1e-5" arrives as "1e" and "5", and both pass.
bool CViewScript::IsNumber(const char* w, int n) {
  if (n >= 3 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
    for (int i = 2; i < n; ++i) {
      const char c = w[i];
      if (!IsDigit(c) && !(c >= 'a' && c <= 'f') && !(c >= 'A' && c <= 'F')) return false;
    }
    return true;
  }
  if (n < 1 || !IsDigit(w[0])) return false;
  for (int i = 1; i < n; ++i) {
    const char c = w[i];
    if (!IsDigit(c) && c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') return false;
  }
  return true;
}

bool CViewScript::IsCppKeyword(const char* word, int length) {
  // Only a list already loaded (for the help tips) is used: colouring never reads files.
  if (m_pKeyWords)
    for (const CScriptKeyWord& k : *m_pKeyWords)
      if (WordEquals(k.m_sKeyWord, word, length)) return true;
  return IsBuiltinKeyword(word, length);
}

// An empty line is passed as "" with length 0, so GetLineChars is not called for it.
uint32_t CViewScript::ParseLine(uint32_t dwCookie, int nLineIndex, std::vector<TEXTBLOCK>* pBuf) {
  const int n = GetLineLength(nLineIndex);
  const char* chars = n > 0 ? GetLineChars(nLineIndex) : "";
  return ParseText(dwCookie, chars, n, pBuf,
                   [this](const char* w, int len) { return IsCppKeyword(w, len); });
}

// Walks the line once, adding a block wherever the colour changes, and returns the state for the
// next line. The checks run in order of precedence: an open comment or string swallows the
// character before comment starts, preprocessor lines, quotes and words are considered.
uint32_t CViewScript::ParseText(uint32_t cookie, const char* p, int length,
                                std::vector<TEXTBLOCK>* blocks, const KeywordTest& isKeyword) {
  // An empty line ends all but a block comment, including a preprocessor line continued from
  // above.
  if (length <= 0) return cookie & kBlockComment;
  auto define = [blocks](int pos, int color) {
    if (!blocks) return;
    // Starts never go backwards: a block that would begin before the last one is dropped. An equal
    // start is kept, so a word can follow the normal-text block at the same place.
    if (blocks->empty() || blocks->back().m_nStart <= pos) blocks->push_back({pos, color});
  };
  auto colourWord = [&](int begin, int end) {
    if (isKeyword ? isKeyword(p + begin, end - begin) : IsBuiltinKeyword(p + begin, end - begin))
      define(begin, COLORINDEX_KEYWORD);
    else if (IsNumber(p + begin, end - begin))
      define(begin, COLORINDEX_NUMBER);
  };
  // Tests whether the block opener ends at i, so it looks only backwards and the i > 0 and i >= 3
  // checks keep it inside the line.
  auto blockOpensAt = [p](int i) {
    return (i > 0 && p[i] == '*' && p[i - 1] == '/') ||
           (i >= 3 && p[i] == '[' && p[i - 1] == '[' && p[i - 2] == '-' && p[i - 3] == '-');
  };

  // A '#' counts only as the first non-space character, and not on a line that continues a string,
  // line comment or preprocessor line.
  bool firstChar = (cookie & ~static_cast<uint32_t>(kBlockComment)) == 0;
  bool redefine = true;
  bool backOne = false;
  int wordBegin = -1;
  for (int i = 0;; ++i) {
    // Runs before the end test, so a change made by the last character still gets its block. In
    // "if(" the bracket at 2 ends the word, and the next pass, at i = 3, adds normal text from 2.
    if (redefine) {
      int color = COLORINDEX_NORMALTEXT;
      if (cookie & (kLineComment | kBlockComment))
        color = COLORINDEX_COMMENT;
      else if (cookie & (kString | kChar))
        color = COLORINDEX_STRING;
      else if (cookie & kPreprocessor)
        color = COLORINDEX_PREPROCESSOR;
      define(backOne ? i - 1 : i, color);
      redefine = backOne = false;
    }
    if (i == length) break;
    const char c = p[i];
    // Set on entry only when the previous line was a comment ending in a backslash; the whole line
    // is then a comment.
    if (cookie & kLineComment) {
      define(i, COLORINDEX_COMMENT);
      break;
    }
    if (cookie & kString) {
      if (c == '"' && (i == 0 || p[i - 1] != '\\')) {
        cookie &= ~static_cast<uint32_t>(kString);
        redefine = true;
      }
      continue;
    }
    if (cookie & kChar) {
      if (c == '\'' && (i == 0 || p[i - 1] != '\\')) {
        cookie &= ~static_cast<uint32_t>(kChar);
        redefine = true;
      }
      continue;
    }
    if (cookie & kBlockComment) {
      if ((i > 0 && c == '/' && p[i - 1] == '*') ||
          (i >= 3 && c == ']' && p[i - 1] == ']' && p[i - 2] == '-' && p[i - 3] == '-')) {
        cookie &= ~static_cast<uint32_t>(kBlockComment);
        redefine = true;
      }
      continue;
    }
    if (i > 0 && c == '/' && p[i - 1] == '/') {
      define(i - 1, COLORINDEX_COMMENT);
      cookie |= kLineComment;
      break;
    }
    // The mark needs two more characters on the line, so "--[" at the end of a line is still a
    // line comment.
    if (i > 0 && c == '-' && p[i - 1] == '-') {
      // "--[[" and "--]]" are block marks, not a line comment.
      const bool mark = i + 2 < length && ((p[i + 1] == '[' && p[i + 2] == '[') ||
                                           (p[i + 1] == ']' && p[i + 2] == ']'));
      if (!mark) {
        define(i - 1, COLORINDEX_COMMENT);
        cookie |= kLineComment;
        break;
      }
      continue;
    }
    if (cookie & kPreprocessor) {
      if (blockOpensAt(i)) {
        define(i - 1, COLORINDEX_COMMENT);
        cookie |= kBlockComment;
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      define(i, COLORINDEX_STRING);
      cookie |= c == '"' ? kString : kChar;
      continue;
    }
    if (blockOpensAt(i)) {
      define(i - 1, COLORINDEX_COMMENT);
      cookie |= kBlockComment;
      continue;
    }
    if (firstChar) {
      if (c == '#') {
        define(i, COLORINDEX_PREPROCESSOR);
        cookie |= kPreprocessor;
        continue;
      }
      if (!IsSpace(c)) firstChar = false;
    }
    // With no block list only the returned state matters, so the word work is skipped.
    if (!blocks) continue;
    const auto uc = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above neither start nor end a word. A multibyte character directly after
    // "if" thus joins it, and the longer word no longer matches the keyword.
    if (IsWordChar(uc)) {
      if (wordBegin < 0) wordBegin = i;
    } else if (!(uc & 0x80)) {
      if (wordBegin >= 0) {
        colourWord(wordBegin, i);
        // The word ended one character back from the next pass, so normal text has to start at i
        // and not at i + 1.
        redefine = backOne = true;
        wordBegin = -1;
      }
    }
  }
  // A word that reaches the end of the line met no separator and is coloured here.
  if (wordBegin >= 0) colourWord(wordBegin, length);
  // A final backslash carries the whole state on, so an open string, line comment or preprocessor
  // line continues below. Otherwise only a block comment survives the line end, and an unclosed
  // quote affects just its own line.
  if (p[length - 1] == '\\') return cookie;
  return cookie & kBlockComment;
}
