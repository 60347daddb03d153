// Workbooks as .xlsx packages (SpreadsheetML): what the spreadsheet objects hold,
// written so that other programs read it and read back from files other programs wrote.
#include <cerrno>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ExcelData.h"
#include "FormulaText.h"
#include "OoxmlPackage.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"

namespace plat::office::xl {

using namespace ooxml;

namespace {

constexpr const char* kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kNsRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kRelDoc = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kRelSheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* kRelStyles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kRelStrings = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr const char* kRelDrawing = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
constexpr const char* kRelImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
// An inch is 914400 EMU and 72 points, and 914400 / 72 = 12700.
constexpr double kEmuPerPoint = 12700;
// Markup a sheet or the shared strings may hold: some eight tags for every cell allowed.
uint64_t SheetMarkup() { return static_cast<uint64_t>(MaxBookCells()) * 8 + 100000; }
// Parts larger than this are not held whole while their cells are read.
constexpr uint64_t kStreamAbove = 1u << 20;

// Number format ids a styles part may use without defining them. ReadStylesPart starts from a copy
// of this map, and StylesXml searches it by format text before it gives out an id of its own. In
// entry 13 the backslashes keep two question marks and a slash from forming a trigraph.
const std::map<int, std::string>& BuiltinFormats() {
  static const std::map<int, std::string> f = {
      {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"},
      {11, "0.00E+00"}, {12, "# ?/?"}, {13, "# ?\?/?\?"}, {14, "m/d/yyyy"}, {15, "d-mmm-yy"},
      {16, "d-mmm"}, {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"}, {20, "h:mm"},
      {21, "h:mm:ss"}, {22, "m/d/yyyy h:mm"}, {37, "#,##0 ;(#,##0)"}, {38, "#,##0 ;[Red](#,##0)"},
      {39, "#,##0.00;(#,##0.00)"}, {40, "#,##0.00;[Red](#,##0.00)"}, {45, "mm:ss"},
      {46, "[h]:mm:ss"}, {47, "mmss.0"}, {48, "##0.0E+0"}, {49, "@"}};
  return f;
}

// Seventeen significant digits bring a double back unchanged when it is read again, which cell
// values need. Sizes and widths go through Pt, where six digits are enough and 8.43 stays "8.43".
std::string Num(double v) { return CFormat("%.17g", v); }
std::string Pt(double v) { return CFormat("%.6g", v); }

// The model holds colours as 0x00BBGGRR while the markup wants alpha, red, green, blue. Pure red,
// 0x0000FF, becomes "FFFF0000".
std::string Rgb(long bgr) {
  unsigned r = static_cast<unsigned>(bgr & 0xFF), g = static_cast<unsigned>((bgr >> 8) & 0xFF),
           b = static_cast<unsigned>((bgr >> 16) & 0xFF);
  return CFormat("FF%02X%02X%02X", r, g, b);
}

// The reverse of Rgb. Six or eight hex digits are accepted and the alpha of the longer form is
// dropped: "FF112233" gives red 0x11, green 0x22, blue 0x33, packed as 0x332211. Another length or
// a character that is not a hex digit gives 0.
long BgrOf(const char* argb) {
  size_t n = std::strlen(argb);
  if (n != 6 && n != 8) return 0;
  unsigned v = 0;
  for (size_t i = 0; i < n; ++i) {
    char h = static_cast<char>(std::tolower(static_cast<unsigned char>(argb[i])));
    if (!std::isxdigit(static_cast<unsigned char>(h))) return 0;
    v = v * 16 + static_cast<unsigned>(h <= '9' ? h - '0' : h - 'a' + 10);
  }
  unsigned r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
  return static_cast<long>(r | (g << 8) | (b << 16));
}

// The markup is also a key: StylesXml treats two fonts as the same when this text is the same, so
// whatever should tell fonts apart has to show up here. With run set, the name element is the one
// used inside string runs, otherwise the one of the styles part.
std::string FontXml(const FontData& f, bool run) {
  std::string x;
  if (f.bold) x += "<b/>";
  if (f.italic) x += "<i/>";
  if (f.strike) x += "<strike/>";
  if (f.underline) x += "<u/>";
  if (f.vert) x += f.vert == 1 ? "<vertAlign val=\"superscript\"/>" : "<vertAlign val=\"subscript\"/>";
  x += "<sz val=\"" + Pt(f.size) + "\"/>";
  // Colour 0 is written as a reference to the theme instead of as an rgb value. ReadFont looks at
  // rgb alone, so such an element leaves the colour at its default there.
  x += f.color ? "<color rgb=\"" + Rgb(f.color) + "\"/>" : std::string("<color theme=\"1\"/>");
  x += std::string(run ? "<rFont" : "<name") + " val=\"" + Esc(f.name) + "\"/>";
  x += "<family val=\"2\"/>";
  return x;
}

FontData ReadFont(const pugi::xml_node& n) {
  FontData f;
  // Presence of the element switches a property on, even without a value: <b/> is bold, while <b
  // val="0"/> and <b val="false"/> are not.
  auto on = [&](const char* name) {
    pugi::xml_node c = Child(n, name);
    if (!c) return false;
    pugi::xml_attribute v = c.attribute("val");
    return !v || (std::strcmp(v.value(), "0") != 0 && std::strcmp(v.value(), "false") != 0);
  };
  f.bold = on("b");
  f.italic = on("i");
  f.strike = on("strike");
  // An underline without a value counts as underlined because "" differs from "none". The kinds of
  // underline all become the one flag the model has.
  if (pugi::xml_node u = Child(n, "u")) f.underline = std::strcmp(u.attribute("val").value(), "none") != 0;
  if (pugi::xml_node s = Child(n, "sz")) {
    double v = CAtof(s.attribute("val").value());
    // A size outside 1 to 409 is ignored and the default size stays, so a broken value does not
    // reach the row and column measures.
    if (v >= 1 && v <= 409) f.size = v;
  }
  if (pugi::xml_node c = Child(n, "color"))
    if (c.attribute("rgb")) f.color = BgrOf(c.attribute("rgb").value());
  // Fonts of the styles part carry "name", fonts of string runs carry "rFont"; trying both lets
  // one function read either.
  pugi::xml_node name = Child(n, "name");
  if (!name) name = Child(n, "rFont");
  if (name && *name.attribute("val").value()) f.name = name.attribute("val").value();
  if (pugi::xml_node v = Child(n, "vertAlign")) {
    std::string val = v.attribute("val").value();
    f.vert = val == "superscript" ? 1 : val == "subscript" ? 2 : 0;
  }
  return f;
}

// A null result tells StylesXml to leave the attribute out. The values here and in HorzOf have to
// match in pairs, or an alignment read from a file would be saved as another or lost.
const char* HorzName(long a) {
  switch (a) {
    case xlLeft: return "left";
    case xlCenter: return "center";
    case xlRight: return "right";
    case xlJustify: return "justify";
    case 7: return "centerContinuous";
    case -4117: return "distributed";
    case 5: return "fill";
    default: return nullptr;
  }
}
const char* VertName(long a) {
  switch (a) {
    case xlTop: return "top";
    case xlCenter: return "center";
    case xlJustify: return "justify";
    case -4117: return "distributed";
    default: return nullptr;  // bottom
  }
}
long HorzOf(const std::string& s) {
  if (s == "left") return xlLeft;
  if (s == "center") return xlCenter;
  if (s == "right") return xlRight;
  if (s == "justify") return xlJustify;
  if (s == "centerContinuous") return 7;
  if (s == "distributed") return -4117;
  if (s == "fill") return 5;
  return xlGeneral;
}
long VertOf(const std::string& s) {
  if (s == "top") return xlTop;
  if (s == "center") return xlCenter;
  if (s == "justify") return xlJustify;
  if (s == "distributed") return -4117;
  return xlBottom;
}

// Null means the edge has no line and is written as an empty element. A weight without a case of
// its own is written as "thin".
const char* BorderStyleName(long w) {
  switch (w) {
    case 0: return nullptr;
    case xlMedium: return "medium";
    case xlThick: return "thick";
    case 1: return "hair";
    default: return "thin";
  }
}
// The model keeps a weight, not a line style, so several styles fall together: "mediumDashed" is
// read as xlMedium, which BorderStyleName writes as "medium". Unlisted styles such as "dashed"
// count as thin.
long BorderWeightOf(const std::string& s) {
  if (s.empty() || s == "none") return 0;
  if (s == "medium" || s == "mediumDashed" || s == "mediumDashDot" || s == "mediumDashDotDot") return xlMedium;
  if (s == "thick" || s == "double") return xlThick;
  if (s == "hair") return 1;
  return xlThin;
}

// Reads one reference such as "AB12" or "$AB$12". Column letters are digits of base 26 that start
// at 1, so "AB" is 1 * 26 + 2 = 28. The limits of three letters and eight digits keep the sums
// small, and the range check then refuses what lies off the sheet. The text may go on with ':' or
// a space, which lets ParseArea pass a whole range.
bool ParseRef(const char* s, int& row, int& col) {
  long long c = 0, r = 0;
  const char* p = s;
  if (*p == '$') ++p;
  int n = 0;
  while (std::isalpha(static_cast<unsigned char>(*p)) && n < 3) c = c * 26 + (std::toupper(static_cast<unsigned char>(*p++)) - 'A' + 1), ++n;
  if (n == 0) return false;
  if (*p == '$') ++p;
  n = 0;
  while (std::isdigit(static_cast<unsigned char>(*p)) && n < 8) r = r * 10 + (*p++ - '0'), ++n;
  if (n == 0 || r < 1 || r > kMaxSheetRows || c < 1 || c > kMaxSheetCols) return false;
  row = static_cast<int>(r);
  col = static_cast<int>(c);
  return *p == '\0' || *p == ':' || *p == ' ';
}

// Corners may come in either order: "B5:A2" is turned into rows 2 to 5 and columns 1 to 2. A
// single reference gives an area of one cell. On false, m may be partly filled, so callers should
// look at the result before they use it.
bool ParseArea(const std::string& s, MergeData& m) {
  size_t colon = s.find(':');
  if (!ParseRef(s.c_str(), m.r1, m.c1)) return false;
  if (colon == std::string::npos) {
    m.r2 = m.r1, m.c2 = m.c1;
    return true;
  }
  if (!ParseRef(s.c_str() + colon + 1, m.r2, m.c2)) return false;
  if (m.r2 < m.r1) std::swap(m.r1, m.r2);
  if (m.c2 < m.c1) std::swap(m.c1, m.c2);
  return true;
}

std::string OuterXml(const pugi::xml_node& n) {
  std::ostringstream os;
  n.print(os, "", pugi::format_raw);
  return os.str();
}

bool IsNamePart(char c) {
  // Bytes from 0x80 up belong to UTF-8 sequences and count as part of a name, so a name in another
  // script is not split at its letters.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// A formula with its relative cell references moved by (dr, dc); absolute parts ($)
// stay, texts in quotes and function names are left alone, and a reference moved off
// the sheet becomes #REF!.
std::string ShiftFormula(const std::string& f, int dr, int dc) {
  std::string out;
  size_t i = 0;
  while (i < f.size()) {
    char ch = f[i];
    if (ch == '"' || ch == '\'') {
      // A doubled quote inside a text needs no care of its own: "a""b" is copied as two texts
      // standing side by side. A text without a closing quote is copied to the end of the formula.
      size_t e = i + 1;
      while (e < f.size() && f[e] != ch) ++e;
      out.append(f, i, std::min(f.size(), e + 1) - i);
      i = e + 1;
      continue;
    }
    // A reference can begin at '$' or a letter that does not follow a name character. In the
    // number 1E5 the E follows a digit, so E5 is not taken for a cell.
    if (!(ch == '$' || std::isalpha(static_cast<unsigned char>(ch))) || (i > 0 && IsNamePart(f[i - 1]))) {
      out += ch;
      ++i;
      continue;
    }
    size_t j = i;
    bool colAbs = false, rowAbs = false;
    // For "$B3" colAbs is set, the letters run from 1 to 2 and the digits from 2 to 3; rowAbs
    // stays false because no '$' stands before the 3.
    if (f[j] == '$') colAbs = true, ++j;
    size_t c0 = j;
    while (j < f.size() && std::isalpha(static_cast<unsigned char>(f[j])) && j - c0 < 3) ++j;
    size_t c1 = j;
    if (j < f.size() && f[j] == '$') rowAbs = true, ++j;
    size_t r0 = j;
    while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j]))) ++j;
    // What follows decides too: LOG10( has the shape of a reference but is a call, and AB1! names
    // a sheet. At most seven digits are taken, which also keeps the later strtol within range.
    const bool isRef = c1 > c0 && j > r0 && j - r0 <= 7 &&
                       (j == f.size() || (!IsNamePart(f[j]) && f[j] != '(' && f[j] != '!'));
    if (!isRef) {
      // A name or function: copied whole so no reference is seen inside it.
      size_t e = i + 1;
      while (e < f.size() && (IsNamePart(f[e]) || f[e] == '$')) ++e;
      out.append(f, i, e - i);
      i = e;
      continue;
    }
    int col = 0;
    // Moved by 2 rows and 1 column, B3 becomes C5, $B3 becomes $B5 and B$3 becomes C$3.
    for (size_t k = c0; k < c1; ++k) col = col * 26 + (std::toupper(static_cast<unsigned char>(f[k])) - 'A' + 1);
    long row = std::strtol(f.c_str() + r0, nullptr, 10);
    if (!colAbs) col += dc;
    if (!rowAbs) row += dr;
    if (col < 1 || col > kMaxSheetCols || row < 1 || row > kMaxSheetRows) {
      out += "#REF!";
    } else {
      out += (colAbs ? "$" : "") + XlsxColumnName(col) + (rowAbs ? "$" : "") + CFormat("%ld", row);
    }
    i = j;
  }
  return out;
}

// ---------------------------------------------------------------- the cells as a stream

// Appends XML character data with its entities and line ends resolved as a parser does.
void AppendXmlText(std::string& out, std::string_view in) {
  for (size_t i = 0; i < in.size(); ++i) {
    char ch = in[i];
    // A carriage return with or without a following line feed becomes one line feed, so "a\r\nb"
    // and "a\rb" give the same text.
    if (ch == '\r') {
      out += '\n';
      if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
      continue;
    }
    if (ch != '&') {
      out += ch;
      continue;
    }
    size_t semi = in.find(';', i);
    // A semicolon too far away does not belong to this '&', so the sign is kept as plain text. The
    // bound also limits what is examined as an entity name.
    if (semi == std::string_view::npos || semi - i > 12) {
      out += ch;
      continue;
    }
    std::string_view e = in.substr(i + 1, semi - i - 1);
    uint32_t cp = 0;
    if (e == "lt") cp = '<';
    else if (e == "gt") cp = '>';
    else if (e == "amp") cp = '&';
    else if (e == "quot") cp = '"';
    else if (e == "apos") cp = '\'';
    else if (e.size() > 1 && e[0] == '#') {
      const bool hex = e[1] == 'x' || e[1] == 'X';
      // Stopping once cp passes 0x10FFFF keeps the next multiplication within 32 bits: even
      // 0x10FFFF * 16 + 15 fits. "#x41" goes through 4 to 65, the letter A.
      for (size_t k = hex ? 2 : 1; k < e.size() && cp <= 0x10FFFF; ++k) {
        int d = std::isdigit(static_cast<unsigned char>(e[k])) ? e[k] - '0'
                : hex && std::isxdigit(static_cast<unsigned char>(e[k])) ? std::tolower(static_cast<unsigned char>(e[k])) - 'a' + 10
                : -1;
        if (d < 0) {
          cp = 0;
          break;
        }
        cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
      }
      if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0;
    }
    // Zero stands for an entity that is unknown, malformed or out of range. The '&' is copied and
    // the characters after it follow one by one, so the text is kept as written.
    if (!cp) {
      out += ch;
      continue;
    }
    plat::AppendUtf8(out, cp);
    i = semi;
  }
}

// A forward scanner over XML text: tags one by one with the character data before each,
// so a sheet's cells are read without a tree of them. The text may come in pieces: while
// it is not final, a tag cut by its end sets needMore and leaves pos where the tag's
// character data began, for the caller to append the next piece to s and go on.
struct XmlScan {
  // A view of text the caller owns. local and attrs point into the same buffer, so they are valid
  // until the caller changes it; after adding text the caller has to set s again, as the text may
  // have moved.
  std::string_view s;
  size_t pos = 0;
  // The last tag: local name, attribute text, kind, and where it began and ended.
  std::string_view local{}, attrs{};
  // end is set for a closing tag and empty for one that closes itself; both are false for a plain
  // opening tag. damaged is set on the first text that cannot be read and is not reset by Next.
  bool end = false, empty = false, damaged = false;
  bool final = true, needMore = false;
  size_t begin = 0;
  std::string text{};  // character data before the tag, resolved

  // A false result has three meanings the caller must tell apart: damaged is set, needMore is set,
  // or neither is, which means the text has ended. Comments and processing instructions are passed
  // over, and the character data on both sides of them is joined in text.
  bool Next() {
    text.clear();
    needMore = false;
    const size_t start = pos;
    // In final text a cut construct is damage. Otherwise pos goes back to where this call began,
    // and the next call collects the character data afresh, so nothing is taken twice.
    auto cut = [&] {
      if (final) return Damaged();
      pos = start;
      needMore = true;
      return false;
    };
    for (;;) {
      size_t lt = s.find('<', pos);
      if (lt == std::string_view::npos) {
        if (!final) return cut();
        AppendXmlText(text, s.substr(pos));
        pos = s.size();
        return false;
      }
      AppendXmlText(text, s.substr(pos, lt - pos));
      std::string_view rest = s.substr(lt);
      // Nine characters is the length of the CDATA opening, the longest one told apart below. With
      // fewer at hand, a CDATA section cut after "<![" would be taken for another declaration and
      // refused.
      if (!final && rest.size() < 9) return cut();
      if (rest.starts_with("<!--")) {
        size_t e = s.find("-->", lt + 4);
        if (e == std::string_view::npos) return cut();
        pos = e + 3;
        continue;
      }
      if (rest.starts_with("<![CDATA[")) {
        size_t e = s.find("]]>", lt + 9);
        if (e == std::string_view::npos) return cut();
        // CDATA is added as it stands: an "&lt;" inside it is four characters of text, not an
        // entity.
        text.append(s.substr(lt + 9, e - lt - 9));
        pos = e + 3;
        continue;
      }
      if (rest.starts_with("<?")) {
        size_t e = s.find("?>", lt + 2);
        if (e == std::string_view::npos) return cut();
        pos = e + 2;
        continue;
      }
      if (rest.starts_with("<!")) return Damaged();  // no document types inside a part
      size_t gt = lt + 1;
      char quote = 0;
      // A '>' inside a quoted value does not end the tag, so <c a="1>2"> is read as one tag. The
      // quote that opened the value is the one that closes it.
      for (; gt < s.size(); ++gt) {
        if (quote) {
          if (s[gt] == quote) quote = 0;
        } else if (s[gt] == '"' || s[gt] == '\'') {
          quote = s[gt];
        } else if (s[gt] == '>') {
          break;
        }
      }
      if (gt >= s.size()) return cut();
      std::string_view inner = s.substr(lt + 1, gt - lt - 1);
      begin = lt;
      pos = gt + 1;
      end = !inner.empty() && inner[0] == '/';
      if (end) inner.remove_prefix(1);
      empty = !inner.empty() && inner.back() == '/';
      if (empty) inner.remove_suffix(1);
      size_t n = 0;
      while (n < inner.size() && !std::isspace(static_cast<unsigned char>(inner[n]))) ++n;
      if (n == 0) return Damaged();
      std::string_view name = inner.substr(0, n);
      // The prefix is cut off, so "x:row" and "row" are both seen as "row" and a part may use
      // whatever prefix it likes for its namespace.
      size_t colon = name.rfind(':');
      local = colon == std::string_view::npos ? name : name.substr(colon + 1);
      attrs = inner.substr(n);
      return true;
    }
  }
  bool Damaged() {
    damaged = true;
    return false;
  }
  // An attribute of the last tag by its full name, resolved; false when absent.
  bool Attr(std::string_view name, std::string& value) const {
    // Names are compared whole, with their prefix: asking for "r" does not find "x:r". Values are
    // stepped over by their quotes, so text inside a value is not mistaken for a name.
    size_t i = 0;
    while (i < attrs.size()) {
      while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
      size_t n0 = i;
      while (i < attrs.size() && attrs[i] != '=' && !std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
      std::string_view an = attrs.substr(n0, i - n0);
      while (i < attrs.size() && attrs[i] != '"' && attrs[i] != '\'') ++i;
      if (i >= attrs.size()) return false;
      char q = attrs[i++];
      size_t v0 = i;
      while (i < attrs.size() && attrs[i] != q) ++i;
      if (an == name) {
        value.clear();
        AppendXmlText(value, attrs.substr(v0, i - v0));
        return true;
      }
      ++i;
    }
    return false;
  }
};

// Calls fn(name, value, raw) for each attribute of a tag's attribute text; value and raw
// (the attribute with its leading space, as written) are left unresolved.
template <class F>
void ForEachAttr(std::string_view attrs, F&& fn) {
  size_t i = 0;
  while (i < attrs.size()) {
    while (i < attrs.size() && std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
    size_t n0 = i;
    while (i < attrs.size() && attrs[i] != '=' && !std::isspace(static_cast<unsigned char>(attrs[i]))) ++i;
    std::string_view name = attrs.substr(n0, i - n0);
    while (i < attrs.size() && attrs[i] != '"' && attrs[i] != '\'') ++i;
    // The walk stops at the first piece that is not a name with a quoted value; attributes before
    // it have already been handed to fn.
    if (i >= attrs.size() || name.empty()) return;
    char q = attrs[i++];
    size_t v0 = i;
    while (i < attrs.size() && attrs[i] != q) ++i;
    if (i >= attrs.size()) return;
    std::string_view value = attrs.substr(v0, i - v0);
    ++i;
    // The leading space lets callers join the raw pieces and put them straight behind an element
    // name: two calls may give ' ht="20"' and ' hidden="1"'.
    std::string raw(" ");
    raw.append(attrs.substr(n0, i - n0));
    fn(name, value, raw);
  }
}

std::string TextOf(const pugi::xml_node& t) { return Unesc(t.text().get()); }

// A shared or inline string: plain text, or runs with fonts of their own.
void ReadRich(const pugi::xml_node& si, std::string& text, std::shared_ptr<std::vector<RunData>>& runs) {
  text.clear();
  runs.reset();
  if (pugi::xml_node t = Child(si, "t")) text = TextOf(t);
  std::vector<pugi::xml_node> rs = Children(si, "r");
  // runs stays null for plain text, which is how the writer later tells a plain string from one
  // with fonts.
  if (rs.empty()) return;
  auto v = std::make_shared<std::vector<RunData>>();
  for (pugi::xml_node r : rs) {
    RunData run;
    if (pugi::xml_node t = Child(r, "t")) run.text = TextOf(t);
    // A run without properties keeps a default FontData. The cell's own text is the texts of its
    // runs put together in order.
    if (pugi::xml_node pr = Child(r, "rPr")) run.font = ReadFont(pr);
    text += run.text;
    v->push_back(std::move(run));
  }
  runs = v;
}

}  // namespace

// Fingerprint of what a cell holds: kind, number, text and formula, folded in byte by byte with an
// xor and a multiplication. Style and run fonts are left out, so formatting a cell does not count
// as changing it. Reading stores the value, and WriteXlsx and StaleFormulas compare against it, so
// both sides must compute it alike.
uint64_t ContentHash(const CellData& cell) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  };
  const int kind = static_cast<int>(cell.kind);
  mix(&kind, sizeof kind);
  mix(&cell.num, sizeof cell.num);
  mix(cell.Str().data(), cell.Str().size());
  // The zero byte marks where the text ends; without it, text "ab" with formula "c" would give the
  // same value as text "a" with formula "bc".
  mix("\0", 1);
  mix(cell.Formula().data(), cell.Formula().size());
  return h;
}

// ================================================================ reading

namespace {

// The styles part: cell formats into the book's style table (xfStyle maps a cellXfs
// index to the table's id), and the default font into its base style.
void ReadStylesPart(std::map<std::string, std::string>& parts, const std::map<std::string, Rel>& wbRels,
                    BookData& book, std::vector<int>& xfStyle) {
  std::vector<FontData> fonts;
  {
    std::string stylesName;
    for (const auto& [id, rel] : wbRels)
      if (rel.type == kRelStyles) stylesName = rel.target;
    pugi::xml_document st;
    if (!stylesName.empty() && parts.count(stylesName) && Parse(st, parts[stylesName])) {
      pugi::xml_node root = st.document_element();
      // The part's own definitions are put over the built-in ones, so an id defined in both takes
      // the text the part gives.
      std::map<int, std::string> fmts = BuiltinFormats();
      for (pugi::xml_node f : Children(Child(root, "numFmts"), "numFmt"))
        fmts[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
      for (pugi::xml_node f : Children(Child(root, "fonts"), "font")) fonts.push_back(ReadFont(f));
      std::vector<std::string> fills;
      for (pugi::xml_node f : Children(Child(root, "fills"), "fill")) fills.push_back(OuterXml(f));
      std::vector<std::array<long, 4>> borders;
      for (pugi::xml_node b : Children(Child(root, "borders"), "border")) {
        std::array<long, 4> w{};
        // This order, left, top, right, bottom, is the one the border array of a style uses.
        // StylesXml maps it to the order of the file format.
        const char* edges[4] = {"left", "top", "right", "bottom"};
        for (int k = 0; k < 4; ++k) {
          pugi::xml_node e = Child(b, edges[k]);
          // Some files name the side edges "start" and "end" instead of "left" and "right".
          if (!e && k == 0) e = Child(b, "start");
          if (!e && k == 2) e = Child(b, "end");
          w[static_cast<size_t>(k)] = e ? BorderWeightOf(e.attribute("style").value()) : 0;
        }
        borders.push_back(w);
      }
      for (pugi::xml_node xf : Children(Child(root, "cellXfs"), "xf")) {
        // Each xf adds exactly one entry to xfStyle, whatever it refers to, because cells name
        // formats by position. An index out of range leaves that property at its default. Equal
        // formats may share one id, as Intern decides.
        StyleData s;
        int fontId = xf.attribute("fontId").as_int();
        if (fontId >= 0 && fontId < static_cast<int>(fonts.size())) s.font = fonts[static_cast<size_t>(fontId)];
        auto fit = fmts.find(xf.attribute("numFmtId").as_int());
        if (fit != fmts.end()) s.numFmt = fit->second;
        // The first two fills are the fixed "none" and "gray125".
        int fillId = xf.attribute("fillId").as_int();
        if (fillId >= 2 && fillId < static_cast<int>(fills.size())) s.fill = fills[static_cast<size_t>(fillId)];
        int borderId = xf.attribute("borderId").as_int();
        if (borderId >= 0 && borderId < static_cast<int>(borders.size()))
          for (int k = 0; k < 4; ++k) s.border[k] = borders[static_cast<size_t>(borderId)][static_cast<size_t>(k)];
        if (pugi::xml_node al = Child(xf, "alignment")) {
          s.hAlign = HorzOf(al.attribute("horizontal").value());
          s.vAlign = VertOf(al.attribute("vertical").value());
          s.wrap = al.attribute("wrapText").as_bool();
        }
        xfStyle.push_back(book.styles->Intern(s));
      }
    }
  }
  if (!fonts.empty()) {
    // The workbook's default font sizes rows and columns.
    StyleData base;
    base.font = fonts[0];
    // Style 0 is what cells without a format use, so it is replaced in place and no id changes,
    // which leaves xfStyle valid. The index is keyed by a style's content, so the key of the old
    // base has to go and the index is built anew.
    book.styles->styles[0] = base;
    book.styles->index.clear();
    book.styles->index[base.Key()] = 0;
    for (size_t i = 1; i < book.styles->styles.size(); ++i) book.styles->index[book.styles->styles[i].Key()] = static_cast<int>(i);
  }
}

// The shared strings part: each string once, shared by the cells that show it.
bool ReadSharedStringsPart(std::map<std::string, std::string>& parts, const std::map<std::string, Rel>& wbRels,
                           std::vector<TextRef>& strings, std::string& why) {
  // The string goes through a CellData so that the list holds the same kind of reference a cell
  // does. ReadSheetCells then assigns that reference to a cell without building the text again.
  auto addString = [&](std::string text, std::shared_ptr<std::vector<RunData>> runs) {
    CellData c;
    c.SetStr(std::move(text));
    c.SetRuns(std::move(runs));
    strings.push_back(c.text);
  };
  for (const auto& [id, rel] : wbRels) {
    if (rel.type != kRelStrings || !parts.count(rel.target)) continue;
    // Read as a stream too: a plain string is taken as it passes, one with runs or
    // phonetic parts gets a small tree of its own.
    const std::string& xml = parts[rel.target];
    XmlScan sc{std::string_view(xml)};
    uint64_t tags = 0;
    int depth = 0;  // inside an <si>: 1 for its children
    size_t siBegin = 0;
    bool complex = false, hasT = false, inT = false;
    std::string plain;
    while (sc.Next()) {
      if (++tags > SheetMarkup()) {
        why = CFormat("it holds more than %lld cells", MaxBookCells());
        return false;
      }
      if (depth == 0) {
        if (sc.local == "si" && !sc.end) {
          // An empty string still takes its place in the list, since cells refer to strings by
          // position and later ones would otherwise move up by one.
          if (sc.empty) {
            strings.emplace_back();
            continue;
          }
          depth = 1, siBegin = sc.begin, complex = hasT = inT = false;
          plain.clear();
        }
        continue;
      }
      if (depth == 1 && sc.end && sc.local == "si") {
        std::string text;
        std::shared_ptr<std::vector<RunData>> runs;
        pugi::xml_document si;
        // An entry is added here whether it is plain, rich or not parseable, so the positions stay
        // right. For <si><r><t>a</t></r></si> the run sets complex and takes depth to 2, its text
        // to 3, and the two closing tags bring it back to 1 before this point.
        if (!complex)
          text = Unesc(plain);
        else if (Parse(si, xml.substr(siBegin, sc.pos - siBegin)))
          ReadRich(si.document_element(), text, runs);
        addString(std::move(text), std::move(runs));
        depth = 0;
        continue;
      }
      if (inT) {
        if (sc.end && sc.local == "t") {
          // The scanner gives the character data in front of a tag, so the text of the element is
          // at hand when its closing tag arrives.
          plain = sc.text;
          hasT = true;
          inT = false;
        } else {
          complex = true;  // markup inside a text: the tree decides
          if (!sc.end && !sc.empty) ++depth;
          if (sc.end && depth > 1) --depth;
        }
        continue;
      }
      // One direct text makes a plain string. A second one, a run or a phonetic part falls through
      // to the code below, which marks the entry for parsing as a tree.
      if (depth == 1 && sc.local == "t" && !hasT && !sc.end) {
        if (sc.empty)
          hasT = true;
        else
          inT = true;
        continue;
      }
      if (sc.end) {
        if (depth > 1) --depth;
      } else {
        complex = true;
        if (!sc.empty) ++depth;
      }
    }
    // A string still open when the text ends means the part was cut off, even if the scanner
    // itself met nothing it could not read.
    if (sc.damaged || depth || inT) {
      why = "its shared strings are damaged";
      return false;
    }
    // Saving writes the strings afresh: their markup is not kept.
    std::string().swap(parts[rel.target]);
  }
  return true;
}

// What the cells of every worksheet are read against.
struct CellContext {
  const std::vector<int>& xfStyle;
  const std::vector<TextRef>& strings;
  long long& totalCells;  // cells read so far, bounded over the whole book
  std::string& why;
};

// Reads the cells of a worksheet part, given whole in xml or, when stream is set, piece
// by piece from it; rest gets the part without its cells.
bool ReadSheetCells(std::string xml, PackageReader* stream, SheetData& sheet, std::string& rest, CellContext& cx) {
  const std::vector<int>& xfStyle = cx.xfStyle;
  const std::vector<TextRef>& strings = cx.strings;
  long long& totalCells = cx.totalCells;
  std::string& why = cx.why;
  auto damaged = [&] {
    why = "a worksheet part is damaged";
    return false;
  };
  // xml was taken by value, so this function owns the buffer and may drop what it has read. The
  // scanner looks into it and has to be pointed at it again after each change.
  XmlScan sc{std::string_view(xml)};
  sc.final = !stream;
  // Markup held back from dropping while more is read: what precedes the cells, an
  // inline string, an element kept as it is.
  bool atCells = false, inIs = false;
  size_t isBegin = 0, keepBegin = 0;
  int keepDepth = 0;
  auto next = [&]() -> bool {
    for (;;) {
      if (sc.Next()) return true;
      if (!sc.needMore) return false;
      // Text before the mark is no longer needed. Until the cells begin the mark stays 0, as all
      // of that text goes into rest; later an open inline string or kept element holds it back to
      // where that began.
      size_t mark = atCells ? sc.pos : 0;
      if (inIs) mark = std::min(mark, isBegin);
      if (keepDepth) mark = std::min(mark, keepBegin);
      if (mark) {
        xml.erase(0, mark);
        // Erasing from the front moves everything down, so positions still in use move by the same
        // amount. With a mark of 1000, a pos of 1200 becomes 200.
        sc.pos -= mark, isBegin -= inIs ? mark : 0, keepBegin -= keepDepth ? mark : 0;
      }
      // Ask for at least as much as is pending, so a long tag is scanned a few times only.
      if (!stream->Pull(xml, std::max<size_t>(1u << 16, xml.size() - sc.pos), why)) {
        // Pull returns false on failure and at the end of the part. At the end the scanner is told
        // the text is final, and what is left is scanned once more so that a cut tag now counts as
        // damage.
        if (stream->Failed()) return false;
        sc.final = true;
      }
      sc.s = std::string_view(xml);
    }
  };
  // The rest of the part after pos, appended to rest.
  auto tail = [&](size_t pos) -> bool {
    rest.append(xml, pos, std::string::npos);
    if (stream) {
      while (!sc.final && stream->Pull(rest, 1u << 20, why)) {
      }
      if (stream->Failed()) return false;
    }
    return true;
  };
  size_t sdBegin = std::string::npos;
  while (next())
    if (!sc.end && sc.local == "sheetData") {
      sdBegin = sc.begin;
      break;
    }
  if (stream && stream->Failed()) return false;
  if (sc.damaged) return damaged();
  // Without cells the whole part is passed on. Nothing has been dropped from the buffer yet, since
  // the cells have not begun, so copying from 0 gives the part from its start.
  if (sdBegin == std::string::npos || sc.empty) {
    rest.clear();
    return tail(0);
  }
  // The element's name with its prefix, taken from the text between '<' and the attributes. It is
  // copied because the buffer changes as reading goes on, and it is needed again at the end.
  const std::string sdName(xml, sdBegin + 1, static_cast<size_t>(sc.attrs.data() - xml.data()) - sdBegin - 1);
  rest.assign(xml, 0, sdBegin);
  atCells = true;
  // A cell takes a few tags at least: more markup than the cells still allowed
  // could hold is refused as it is met.
  const uint64_t markup = static_cast<uint64_t>(MaxBookCells() - totalCells) * 8 + 100000;
  uint64_t tags = 0;
  struct SharedFormula {
    int row, col;
    std::string text;
  };
  // Texts of shared formulas by their si number, each with the cell that defined it. The map lives
  // for one sheet.
  std::map<int, SharedFormula> shared;
  // rowNo is the last row number accepted, r the row at hand and colNo the last column filled; the
  // first and last supply positions for rows and cells that do not state their own.
  int rowNo = 0, r = 0, colNo = 0;
  bool inRow = false, inCell = false;
  std::string tmp, cr, cs, ct, v, f, fType, isXml;
  bool hasR = false, hasV = false, hasF = false, hasSi = false, hasIs = false;
  int si = 0;
  size_t sdEnd = 0;
  CellExtra extra;
  // The row being read: its extras, each different markup kept once for the sheet.
  bool rowOpen = false;
  int rowStyle = -1;
  RowMarkup rowMarkup;
  std::map<RowMarkup, std::shared_ptr<const RowMarkup>> rowMarkups;
  auto endRow = [&] {
    // May be called when no row is open and then does nothing, which lets the opening of a row,
    // its end and the end of the sheet all call it without checks.
    if (!rowOpen) return;
    rowOpen = false;
    if (rowMarkup.Empty() && rowStyle < 0) return;
    // Rows with equal markup point to one object, so a sheet with thousands of rows formatted
    // alike stores that markup once. Inside this lambda the name hides the map of shared formulas.
    auto& shared = rowMarkups[rowMarkup];
    if (!shared) shared = std::make_shared<const RowMarkup>(rowMarkup);
    sheet.rowExtra.Add(r, rowStyle, shared);
  };
  // An element the model does not read, kept as markup: where it began, how deep the
  // scan is inside it, and what it goes to.
  std::string* keepInto = nullptr;
  auto keep = [&](std::string& into) {
    // A self-closing element is complete and copied now. Another one is copied when it closes: the
    // main loop counts its depth, and next keeps its text in the buffer until then.
    if (sc.empty) {
      into.append(xml, sc.begin, sc.pos - sc.begin);
    } else {
      keepBegin = sc.begin, keepDepth = 1, keepInto = &into;
    }
  };
  auto finish = [&]() -> bool {
    // A cell without a reference follows the one before it: after C5 comes D5. With a reference,
    // the row is also taken from there. A reference that cannot be read makes the cell be skipped
    // without failing the sheet.
    int rr = r, cc = colNo + 1;
    if (hasR && !ParseRef(cr.c_str(), rr, cc)) return true;
    colNo = cc;
    // Counted before blank cells are dropped further down, so a part full of empty cell elements
    // reaches the limit as well.
    if (++totalCells > MaxBookCells()) {
      why = CFormat("it holds more than %lld cells", MaxBookCells());
      return false;
    }
    CellData cell;
    int s = static_cast<int>(std::strtol(cs.c_str(), nullptr, 10));
    cell.style = s >= 0 && s < static_cast<int>(xfStyle.size()) ? xfStyle[static_cast<size_t>(s)] : 0;
    std::string formula;
    if (hasF) {
      formula = f;
      // A shared formula is written once, in its first cell; the others take it
      // with their relative references moved by their offset from that cell.
      if (fType == "shared" && hasSi) {
        // The cell that has text defines the formula, and a later one without text derives its
        // own. If C2 defines A2*2, C5 with the same number is 3 rows down and gets A5*2. A number
        // not yet defined leaves the cell without a formula.
        if (!formula.empty())
          shared[si] = {rr, cc, formula};
        else if (auto sit = shared.find(si); sit != shared.end())
          formula = ShiftFormula(sit->second.text, rr - sit->second.row, cc - sit->second.col);
      }
    }
    if (ct == "s") {
      if (hasV && !v.empty()) {
        // The whole value is the index: "1e9" or "x" names no string (read as a
        // leading number they would take string 1 or 0).
        char* end = nullptr;
        errno = 0;
        const long long idx = std::strtoll(v.c_str(), &end, 10);
        if (errno == 0 && end == v.c_str() + v.size() && idx >= 0 &&
            idx < static_cast<long long>(strings.size())) {
          cell.kind = Variant::String;
          // The cell takes over the reference from the string list, so cells showing the same
          // string share its text and its runs.
          cell.text = strings[static_cast<size_t>(idx)];
        }
      }
    } else if (ct == "inlineStr") {
      pugi::xml_document is;
      // The saved markup of the inline string is parsed as a small tree of its own, which lets
      // ReadRich serve these and shared strings alike.
      if (hasIs && Parse(is, isXml)) {
        cell.kind = Variant::String;
        std::string text;
        std::shared_ptr<std::vector<RunData>> runs;
        ReadRich(is.document_element(), text, runs);
        cell.SetStr(std::move(text));
        cell.SetRuns(std::move(runs));
      }
    } else if (ct == "str") {
      if (hasV) cell.kind = Variant::String, cell.SetStr(Unesc(v));
    } else if (ct == "b") {
      if (hasV) cell.kind = Variant::Bool, cell.num = std::strtol(v.c_str(), nullptr, 10) != 0;
    } else if (ct == "e") {
      if (hasV) cell.kind = Variant::Error, cell.SetStr(v);
    } else if (ct == "d") {
      // ISO dates are kept as their text.
      if (hasV) cell.kind = Variant::String, cell.SetStr(v);
    } else if (hasV) {
      char* end = nullptr;
      double d = CStrtod(v.c_str(), &end);
      // Text that does not start with a number, and values that are infinite or not a number,
      // leave the cell without a value.
      if (end && end != v.c_str() && std::isfinite(d)) cell.kind = Variant::Number, cell.num = d;
    }
    if (!formula.empty()) cell.SetFormula(std::move(formula));
    if (cell.kind == Variant::String && cell.Str().empty()) cell.kind = Variant::Empty, cell.SetRuns(nullptr);
    // A cell with no value, no formula and the base style carries nothing and is not stored. A
    // styled blank cell is kept, since its format would show.
    if (cell.kind == Variant::Empty && cell.Formula().empty() && cell.style == 0) return true;
    // The formula is now written out in full in each cell that had a share in it. Its shared
    // attributes would point back to a defining cell, so they are not kept.
    if (fType == "shared") extra.formulaAttrs.clear();
    if (!extra.attrs.empty() || !extra.contentAttrs.empty() || !extra.formulaAttrs.empty() || !extra.tail.empty()) {
      // The value lets WriteXlsx see whether the cell still holds what was read; some of the kept
      // attributes are written back in that case alone.
      extra.content = ContentHash(cell);
      sheet.cellExtra[CellKey(rr, cc)] = std::move(extra);
    }
    // Recorded before the cell is moved into the sheet on the next line, which may leave it
    // without its text.
    sheet.readContent.emplace_back(CellKey(rr, cc), ContentHash(cell));
    sheet.cells.Put(rr, cc, std::move(cell));
    return true;
  };
  while (next()) {
    // Tags inside kept elements and inline strings count too, because this test stands before
    // those branches.
    if (++tags > markup) {
      why = CFormat("it holds more than %lld cells", MaxBookCells());
      return false;
    }
    const std::string_view name = sc.local;
    // This must come before the names are looked at: kept markup may hold elements called "row" or
    // "c" that are not the sheet's. In <extLst><ext/></extLst> the depth starts at 1, the
    // self-closing child leaves it alone, and the closing tag takes it to 0 and copies the whole.
    if (keepDepth) {
      if (sc.end && --keepDepth == 0) keepInto->append(xml, keepBegin, sc.pos - keepBegin);
      else if (!sc.end && !sc.empty) ++keepDepth;
      continue;
    }
    if (inIs) {
      if (name == "is" && sc.end) {
        isXml.assign(xml, isBegin, sc.pos - isBegin);
        inIs = false;
      }
      continue;
    }
    if (name == "sheetData" && sc.end) {
      // Being past the closing tag, this position cannot be 0, so a 0 after the loop shows that
      // the cells were cut off.
      sdEnd = sc.pos;
      break;
    }
    // An opening and a closing row tag both finish the row before. A row whose closing tag is
    // lacking is therefore still recorded when the next one starts.
    if (name == "row" && !inCell) {
      endRow();
      if (sc.end) {
        inRow = false;
        continue;
      }
      // A row without a number follows the last accepted one. One off the sheet is not recorded,
      // and its cells are passed over because inRow stays false.
      r = sc.Attr("r", tmp) ? static_cast<int>(std::strtol(tmp.c_str(), nullptr, 10)) : rowNo + 1;
      inRow = r >= 1 && r <= kMaxSheetRows && !sc.empty;
      colNo = 0;
      if (r < 1 || r > kMaxSheetRows) continue;
      rowNo = r;
      if (sc.Attr("ht", tmp)) {
        double h = CAtof(tmp.c_str());
        if (h >= 0 && h <= 409) sheet.rowHeight[r] = h;
      }
      // A hidden row has height 0 in the model, whatever height is stated beside it. The stated
      // one survives in the size attributes and is written back while the height is unchanged.
      if (sc.Attr("hidden", tmp) && (tmp == "1" || tmp == "true")) sheet.rowHeight[r] = 0;
      // A second copy of the height as read. WriteXlsx compares the two to decide between the
      // attributes read and new ones.
      if (auto h = sheet.rowHeight.find(r); h != sheet.rowHeight.end()) sheet.readRowHeight[r] = h->second;
      rowOpen = true;
      rowStyle = -1;
      rowMarkup = RowMarkup();
      ForEachAttr(sc.attrs, [&](std::string_view an, std::string_view value, const std::string& raw) {
        if (an == "r") return;
        // Size attributes are held apart from the others because they are replaced as a group once
        // the model's height differs; the rest is written back regardless.
        if (an == "ht" || an == "customHeight" || an == "hidden") {
          rowMarkup.sizeAttrs += raw;
        } else if (an == "spans") {
          rowMarkup.spans.assign(value);
        } else if (an == "s") {
          // The number is a position in the styles part and is turned into the book's own id at
          // once, as saving numbers the styles anew. A position out of range leaves -1, no style.
          long x = std::strtol(std::string(value).c_str(), nullptr, 10);
          if (x >= 0 && x < static_cast<long>(xfStyle.size())) rowStyle = xfStyle[static_cast<size_t>(x)];
        } else {
          rowMarkup.attrs += raw;
        }
      });
      if (sc.empty) endRow();
      continue;
    }
    if (!inRow) continue;
    if (!inCell && name != "c" && !sc.end) {
      // Row content other than cells (extensions).
      keep(rowMarkup.tail);
      continue;
    }
    if (name == "c") {
      // A cell is stored at its closing tag, when value, formula and the rest have been collected;
      // a self-closing one has nothing to wait for and is stored right below.
      if (sc.end) {
        if (inCell && !finish()) return false;
        inCell = false;
        continue;
      }
      if (inCell) continue;
      hasR = sc.Attr("r", cr);
      if (!sc.Attr("s", cs)) cs.clear();
      if (!sc.Attr("t", ct)) ct.clear();
      // These variables are shared by all cells of the sheet, so what the cell before left in them
      // is cleared here. Otherwise a cell without a value would show its neighbour's.
      hasV = hasF = hasSi = hasIs = false;
      v.clear(), f.clear(), fType.clear(), isXml.clear();
      extra = CellExtra();
      ForEachAttr(sc.attrs, [&](std::string_view an, std::string_view, const std::string& raw) {
        // The two named attributes belong to the content and are written back while that is
        // unchanged. Others, such as the phonetic flag, stay with the cell even when its value
        // changes.
        if (an == "r" || an == "s" || an == "t") return;
        (an == "cm" || an == "vm" ? extra.contentAttrs : extra.attrs) += raw;
      });
      if (sc.empty) {
        if (!finish()) return false;
      } else {
        inCell = true;
      }
      continue;
    }
    if (!inCell) continue;
    if (name == "v") {
      // Both <v></v> and <v/> count as a value that is present and empty; the types decide in
      // finish what that means.
      if (sc.end) v = sc.text;
      if (sc.end || sc.empty) hasV = true;
    } else if (name == "f") {
      if (sc.end) {
        f = sc.text;
      } else {
        hasF = true;
        f.clear();
        if (!sc.Attr("t", fType)) fType.clear();
        // Taken as written, with the leading space, so that WriteXlsx can put it directly behind
        // the element's name.
        extra.formulaAttrs.assign(sc.attrs);
        hasSi = sc.Attr("si", tmp);
        si = hasSi ? static_cast<int>(std::strtol(tmp.c_str(), nullptr, 10)) : 0;
      }
    } else if (name == "is" && !sc.end) {
      hasIs = true;
      if (sc.empty) {
        isXml = "<is/>";
      } else {
        isBegin = sc.begin;
        inIs = true;
      }
    } else if (!sc.end) {
      // Elements of a cell that are not modelled go into its tail and are written after its value.
      keep(extra.tail);
    }
  }
  endRow();
  sheet.rowExtra.Finish();
  if (stream && stream->Failed()) return false;
  if (sc.damaged || !sdEnd) return damaged();
  // An empty element stays where the cells were, under the same prefix. It keeps the rest well
  // formed, and saving replaces it with the cells of the model.
  rest += "<" + sdName.substr(0, sdName.find_first_of(" \t\r\n/>")) + "/>";
  return tail(sdEnd);
}

// The sizes, column styles, selection and merged areas of a worksheet part (xml, parsed
// in doc); column styles renumbered to the book's table are written back into xml.
void ReadSheetLayout(pugi::xml_document& doc, std::string& xml, const std::shared_ptr<SheetData>& sheet,
                     const std::vector<int>& xfStyle) {
  pugi::xml_node ws = doc.document_element();
  if (pugi::xml_node fp = Child(ws, "sheetFormatPr")) {
    double h = CAtof(fp.attribute("defaultRowHeight").value());
    if (h > 0 && h <= 409) sheet->defRowHeight = h;
    if (fp.attribute("defaultColWidth")) {
      double w = FileWidthToColumnWidth(CAtof(fp.attribute("defaultColWidth").value()));
      if (w > 0 && w <= 255) sheet->defColWidth = w;
    } else if (fp.attribute("baseColWidth")) {
      double w = CAtof(fp.attribute("baseColWidth").value());
      // The base width counts characters without padding. Adding 0.43 turns 8 into 8.43, the
      // default width WriteXlsx leaves unstated.
      if (w > 0 && w <= 255) sheet->defColWidth = w + 0.43;
    }
  }
  for (pugi::xml_node col : Children(Child(ws, "cols"), "col")) {
    int a = col.attribute("min").as_int(), b = std::min(col.attribute("max").as_int(), kMaxSheetCols);
    if (a < 1 || b < a || !col.attribute("width")) continue;
    double w = FileWidthToColumnWidth(CAtof(col.attribute("width").value()));
    // Width 0 stands for a hidden column, and WriteXlsx turns it back into the hidden attribute.
    if (col.attribute("hidden").as_bool()) w = 0;
    if (w < 0 || w > 255) continue;
    // Some files give one record for all columns up to the last. When such a long range has the
    // default width anyway, storing it would add thousands of entries that say nothing.
    if (b - a > 1000 && std::fabs(w - sheet->defColWidth) < 1e-9) continue;
    for (int c = a; c <= b; ++c) sheet->colWidth[c] = w;
  }
  // Column styles name cell formats by their place in the styles part, which saving
  // writes afresh from the book's own table: the columns kept take its numbering.
  bool restyled = false;
  for (pugi::xml_node col : Children(Child(ws, "cols"), "col"))
    if (pugi::xml_attribute st = col.attribute("style")) {
      const int x = st.as_int(-1);
      // A position outside the styles read falls back to style 0. The attribute is changed in the
      // parsed tree, which is then printed back to xml, as that text and not the tree is what
      // saving starts from.
      const int to = x >= 0 && x < static_cast<int>(xfStyle.size()) ? xfStyle[static_cast<size_t>(x)] : 0;
      if (to != x) st = to, restyled = true;
    }
  if (restyled) {
    std::ostringstream os;
    doc.save(os, "", pugi::format_raw);
    xml = os.str();
  }
  // Copies of the measures as read. OverSource replaces column and default-size records only where
  // the present values differ from these.
  sheet->readColWidth = sheet->colWidth;
  sheet->readDefColWidth = sheet->defColWidth;
  sheet->readDefRowHeight = sheet->defRowHeight;
  if (pugi::xml_node sel = Child(Child(Child(ws, "sheetViews"), "sheetView"), "selection")) {
    MergeData m{1, 1, 1, 1};
    std::string sq = sel.attribute("sqref").value();
    // A selection of several areas is cut down to its first: "A1:B2 D4" gives A1:B2. If that
    // cannot be read, the active cell is tried, and failing both the sheet keeps the selection it
    // started with.
    sq = sq.substr(0, sq.find(' '));
    if (ParseArea(sq, m) || ParseArea(sel.attribute("activeCell").value(), m))
      sheet->selR1 = m.r1, sheet->selC1 = m.c1, sheet->selR2 = m.r2, sheet->selC2 = m.c2;
  }
  for (pugi::xml_node mc : Children(Child(ws, "mergeCells"), "mergeCell")) {
    MergeData m{};
    if (!ParseArea(mc.attribute("ref").value(), m) || (m.r1 == m.r2 && m.c1 == m.c2)) continue;
    bool overlaps = false;
    // Areas of one cell are skipped above, and one that meets an area already taken is dropped, so
    // the first one listed wins and the stored areas do not overlap.
    for (const MergeData& o : sheet->merges) overlaps = overlaps || o.Intersects(m.r1, m.c1, m.r2, m.c2);
    if (!overlaps) sheet->merges.push_back(m);
  }
  sheet->MergesChanged();
}

// The pictures of a worksheet's drawings.
void ReadSheetPictures(std::map<std::string, std::string>& parts, const std::string& sheetName,
                       const pugi::xml_node& ws, const std::shared_ptr<SheetData>& sheet) {
  auto sheetRels = ReadRels(parts, sheetName);
  for (pugi::xml_node dr : Children(ws, "drawing")) {
    auto dit = sheetRels.find(Attr(dr, "id").value());
    if (dit == sheetRels.end() || !parts.count(dit->second.target)) continue;
    pugi::xml_document ddoc;
    if (!Parse(ddoc, parts[dit->second.target])) continue;
    auto drawRels = ReadRels(parts, dit->second.target);
    // Anchors count columns from 0, so the number is also how many whole columns lie to the left:
    // for 2, the widths of columns 1 and 2 are added, then the offset in EMU turned into points.
    // rowTop does the same with rows.
    auto colLeft = [&](int col0, double offEmu) {
      double l = 0;
      for (int c = 1; c <= col0 && c <= kMaxSheetCols; ++c) l += ColumnWidthToPoints(sheet->ColumnWidthOf(c));
      return l + offEmu / kEmuPerPoint;
    };
    auto rowTop = [&](int row0, double offEmu) {
      double t = 0;
      for (int r = 1; r <= row0 && r <= kMaxSheetRows; ++r) t += sheet->RowHeightOf(r);
      return t + offEmu / kEmuPerPoint;
    };
    for (pugi::xml_node anchor = ddoc.document_element().first_child(); anchor; anchor = anchor.next_sibling()) {
      std::string kind = Local(anchor);
      if (kind != "twoCellAnchor" && kind != "oneCellAnchor" && kind != "absoluteAnchor") continue;
      pugi::xml_node pic = Child(anchor, "pic");
      pugi::xml_node blip = Child(Child(pic, "blipFill"), "blip");
      auto iit = drawRels.find(Attr(blip, "embed").value());
      if (!pic || iit == drawRels.end() || !parts.count(iit->second.target)) continue;
      auto pd = std::make_shared<PictureData>();
      const std::string& bytes = parts[iit->second.target];
      pd->bytes.assign(bytes.begin(), bytes.end());
      pd->kind = ImageKind(pd->bytes);
      // The kind is found from the bytes, not from the part's name. A picture of no known kind is
      // skipped, since the writer uses the kind as the file extension.
      if (pd->kind.empty()) continue;
      auto cellPos = [&](pugi::xml_node from, double& top, double& left) {
        // Clamping keeps a wild number from the file from making the sums run over columns or rows
        // that do not exist.
        int col0 = std::clamp(Child(from, "col").text().as_int(), 0, kMaxSheetCols);
        int row0 = std::clamp(Child(from, "row").text().as_int(), 0, kMaxSheetRows);
        left = colLeft(col0, CAtof(Child(from, "colOff").text().get()));
        top = rowTop(row0, CAtof(Child(from, "rowOff").text().get()));
      };
      if (kind == "absoluteAnchor") {
        pugi::xml_node pos = Child(anchor, "pos");
        pd->left = CAtof(pos.attribute("x").value()) / kEmuPerPoint;
        pd->top = CAtof(pos.attribute("y").value()) / kEmuPerPoint;
      } else {
        cellPos(Child(anchor, "from"), pd->top, pd->left);
      }
      if (kind == "twoCellAnchor") {
        double t2, l2;
        cellPos(Child(anchor, "to"), t2, l2);
        // The size is the distance between the two corners. An end before the start gives 0 and
        // not a negative size.
        pd->width = std::max(0.0, l2 - pd->left);
        pd->height = std::max(0.0, t2 - pd->top);
      } else {
        pugi::xml_node ext = Child(anchor, "ext");
        pd->width = CAtof(ext.attribute("cx").value()) / kEmuPerPoint;
        pd->height = CAtof(ext.attribute("cy").value()) / kEmuPerPoint;
      }
      sheet->pictures.push_back(pd);
    }
  }
}

}  // namespace

// Fills book from the package in a fixed order: workbook part and relationships, styles, shared
// strings, then the sheets, whose cells refer to both. On false, why tells the reason, and book
// may already hold styles and some sheets, so the caller should not go on using it.
bool ReadXlsx(const std::string& path, BookData& book, std::string& why) {
  std::map<std::string, std::string> parts;
  // Large parts stay packed at first: the worksheets among them are read as they inflate,
  // the others whole once the workbook tells which are which.
  PackageReader reader;
  if (!reader.Open(path, parts, why, kStreamAbove)) return false;
  auto has = [&](const std::string& n) { return parts.count(n) || reader.Deferred().count(n); };
  auto load = [&](const std::string& n) -> bool {
    // A part that does not exist is not a failure: the result is true and parts has no entry for
    // it. False means that it exists but could not be read.
    if (parts.count(n) || !reader.Deferred().count(n)) return true;
    std::string data;
    if (!reader.ReadWhole(n, data, why)) return false;
    parts[n] = std::move(data);
    return true;
  };
  if (!load("_rels/.rels")) return false;
  // The workbook part, through the package's relationships.
  std::string wbName;
  for (const auto& [id, rel] : ReadRels(parts, ""))
    if (EndsWith(rel.type, "/officeDocument")) wbName = rel.target;
  if (wbName.empty() || !has(wbName)) {
    // When the relationships do not lead to a workbook, the usual name is tried before the package
    // is refused.
    if (has("xl/workbook.xml")) wbName = "xl/workbook.xml";
    else if (has("word/document.xml")) {
      why = "it is a word-processor document, not a workbook";
      return false;
    } else {
      why = "it holds no workbook";
      return false;
    }
  }
  if (wbName.size() > 4 && wbName.compare(wbName.size() - 4, 4, ".bin") == 0) {
    why = "binary workbooks (.xlsb) are not supported";
    return false;
  }
  if (!load(wbName) || !load(RelsName(wbName))) return false;
  pugi::xml_document wb;
  if (!Parse(wb, parts[wbName])) {
    why = "its workbook part is damaged";
    return false;
  }
  auto wbRels = ReadRels(parts, wbName);
  {
    // The worksheets are collected first so that the loop below inflates the large parts that are
    // not worksheets, such as styles or shared strings; the functions called next look for them in
    // parts alone.
    std::set<std::string> sheetParts;
    for (const auto& [id, rel] : wbRels)
      if (rel.type == kRelSheet) sheetParts.insert(rel.target);
    for (const auto& [n, at] : reader.Deferred())
      if (!sheetParts.count(n) && !load(n)) return false;
  }
  book.date1904 = Child(wb.document_element(), "workbookPr").attribute("date1904").as_bool();

  std::vector<int> xfStyle;  // cellXfs index -> style table id
  ReadStylesPart(parts, wbRels, book, xfStyle);

  std::vector<TextRef> strings;
  if (!ReadSharedStringsPart(parts, wbRels, strings, why)) return false;

  long long totalCells = 0;
  CellContext cx{xfStyle, strings, totalCells, why};
  pugi::xml_node sheetsNode = Child(wb.document_element(), "sheets");
  int activeTab = Child(Child(wb.document_element(), "bookViews"), "workbookView").attribute("activeTab").as_int();
  for (pugi::xml_node sh : Children(sheetsNode, "sheet")) {
    pugi::xml_attribute rid = Attr(sh, "id");
    auto rit = wbRels.find(rid.value());
    // Entries whose relationship is of another type, chart sheets for example, do not become
    // sheets of the book.
    if (rit == wbRels.end() || rit->second.type != kRelSheet || !has(rit->second.target)) continue;
    const std::string sheetName = rit->second.target;
    auto sheet = book.AddSheet(sh.attribute("name").value());
    sheet->sourcePart = sheetName;
    // The cells are read as a stream and bounded as they come; the rest of the part,
    // small, is parsed whole and kept without its cells for writing back over.
    std::string rest;
    auto whole = parts.find(sheetName);
    // A part already in memory is moved into the reader and its entry is filled again below with
    // what is left without the cells. A deferred one is started in the package reader and pulled
    // in piece by piece.
    if (whole != parts.end() ? !ReadSheetCells(std::move(whole->second), nullptr, *sheet, rest, cx)
                             : !reader.Begin(sheetName, why) || !ReadSheetCells(std::string(), &reader, *sheet, rest, cx))
      return false;
    sheet->cells.Fit();
    std::string& xml = parts[sheetName];
    xml = std::move(rest);
    pugi::xml_document doc;
    if (!Parse(doc, xml)) {
      why = "a worksheet part is damaged";
      return false;
    }
    pugi::xml_node ws = doc.document_element();
    // The order matters: picture positions are sums of column widths and row heights, which the
    // layout step and the reading of cells have set by the time the pictures are read.
    ReadSheetLayout(doc, xml, sheet, xfStyle);
    ReadSheetPictures(parts, sheetName, ws, sheet);
  }
  if (book.sheets.empty()) {
    why = "it holds no worksheet";
    return false;
  }
  // Worksheets no sheet of the workbook names are kept as they are.
  for (const auto& [n, at] : reader.Deferred())
    if (!load(n)) return false;
  // Without a formula nothing cached can go stale: the record of what was read goes.
  bool formulas = false;
  for (const auto& sh : book.sheets)
    for (auto it = sh->cells.begin(); it != sh->cells.end() && !formulas; ++it) formulas = !(*it).Formula().empty();
  for (const auto& sh : book.sheets) {
    if (!formulas) {
      std::vector<std::pair<uint64_t, uint64_t>>().swap(sh->readContent);
      continue;
    }
    // Tells StaleFormulas that this sheet has a record to compare with; sheets added later lack
    // the mark.
    sh->contentKept = true;
    // Sorted by cell key, because StaleFormulas walks this list and the cells side by side in that
    // order.
    std::sort(sh->readContent.begin(), sh->readContent.end());
    // A cell given twice by the part counts as its last.
    std::vector<std::pair<uint64_t, uint64_t>> last;
    for (size_t i = 0; i < sh->readContent.size(); ++i)
      if (i + 1 == sh->readContent.size() || sh->readContent[i + 1].first != sh->readContent[i].first)
        last.push_back(sh->readContent[i]);
    sh->readContent = std::move(last);
  }
  // The number counts all tabs of the workbook, while skipped entries make the list here shorter,
  // so it is held within the sheets that exist.
  book.active = std::clamp(activeTab, 0, static_cast<int>(book.sheets.size()) - 1);
  book.sourceWorkbook = wbName;
  // The parts are moved into a constant map, so this comes last, after everything that still reads
  // them. OverSource works on a copy, which lets the book be saved more than once from the same
  // source.
  book.source = std::make_shared<const std::map<std::string, std::string>>(std::move(parts));
  return true;
}

// ================================================================ writing

namespace {

// Collects the shared strings while WriteXlsx writes the cells. An id is the string's position in
// xml; count goes up with each use, so the two give the total and the unique number the part
// states.
struct StringTable {
  std::vector<std::string> xml;  // each <si> body
  std::unordered_map<std::string, int> plain;
  int count = 0;
  int Plain(const std::string& s) {
    ++count;
    auto it = plain.find(s);
    if (it != plain.end()) return it->second;
    int id = static_cast<int>(xml.size());
    std::string body = "<t";
    // Without the attribute, a reader may drop spaces at the ends and change tabs or line breaks.
    if (!s.empty() && (s.front() == ' ' || s.back() == ' ' || s.find('\n') != std::string::npos || s.find('\t') != std::string::npos))
      body += " xml:space=\"preserve\"";
    body += ">" + Esc(s) + "</t>";
    xml.push_back(std::move(body));
    plain.emplace(s, id);
    return id;
  }
  // Rich strings are appended without a search for an equal one, so two cells with the same runs
  // get an entry each. Plain strings are looked up first.
  int Rich(const std::vector<RunData>& runs) {
    ++count;
    std::string body;
    for (const RunData& r : runs)
      body += "<r><rPr>" + FontXml(r.font, true) + "</rPr><t xml:space=\"preserve\">" + Esc(r.text) + "</t></r>";
    xml.push_back(std::move(body));
    return static_cast<int>(xml.size()) - 1;
  }
};

std::string StylesXml(const StyleTable& table) {
  std::vector<std::string> fonts, borders, fills;
  std::map<std::string, int> fontIds, borderIds, fillIds;
  std::map<std::string, int> customFmt;
  std::vector<std::string> xfs;
  const auto& builtin = BuiltinFormats();
  std::string numFmts;
  // One xf is written per style, in the order of the table, so the style id a cell holds can be
  // written as its s attribute without a lookup. Fonts, borders and fills are shared by comparing
  // their markup.
  for (const StyleData& s : table.styles) {
    std::string fx = FontXml(s.font, false);
    auto fi = fontIds.emplace(fx, static_cast<int>(fonts.size()));
    if (fi.second) fonts.push_back(fx);
    std::string bx;
    const char* edges[4] = {"left", "right", "top", "bottom"};
    // The file wants left, right, top, bottom and the model stores left, top, right, bottom. The
    // second edge written is therefore taken from index 2 and the third from index 1.
    const int order[4] = {0, 2, 1, 3};
    for (int k = 0; k < 4; ++k) {
      const char* st = BorderStyleName(s.border[order[k]]);
      if (st)
        bx += CFormat("<%s style=\"%s\"><color indexed=\"64\"/></%s>", edges[k], st, edges[k]);
      else
        bx += CFormat("<%s/>", edges[k]);
    }
    bx += "<diagonal/>";
    auto bi = borderIds.emplace(bx, static_cast<int>(borders.size()));
    if (bi.second) borders.push_back(bx);
    int fmtId = -1;
    for (const auto& [id, code] : builtin)
      if (code == s.numFmt) fmtId = id;
    if (fmtId < 0) {
      // Custom formats are numbered from 164, above the built-in ids. The first new text gets 164
      // and the next 165; a text met before keeps its number, and its definition is not written
      // twice.
      auto ci = customFmt.emplace(s.numFmt, 164 + static_cast<int>(customFmt.size()));
      fmtId = ci.first->second;
      if (ci.second) numFmts += CFormat("<numFmt numFmtId=\"%d\" formatCode=\"%s\"/>", fmtId, Esc(s.numFmt).c_str());
    }
    int fillId = 0;
    if (!s.fill.empty()) {
      // Ids 0 and 1 are the two fixed fills written below, so the first fill of the model is
      // number 2. ReadStylesPart treats the numbers in the same way.
      auto li = fillIds.emplace(s.fill, 2 + static_cast<int>(fills.size()));
      if (li.second) fills.push_back(s.fill);
      fillId = li.first->second;
    }
    std::string xf = CFormat("<xf numFmtId=\"%d\" fontId=\"%d\" fillId=\"%d\" borderId=\"%d\" xfId=\"0\"", fmtId,
                             fi.first->second, fillId, bi.first->second);
    if (fillId) xf += " applyFill=\"1\"";
    if (fmtId) xf += " applyNumberFormat=\"1\"";
    if (fi.first->second) xf += " applyFont=\"1\"";
    if (bi.first->second) xf += " applyBorder=\"1\"";
    const char* h = HorzName(s.hAlign);
    const char* v = VertName(s.vAlign);
    if (h || v || s.wrap) {
      xf += " applyAlignment=\"1\"><alignment";
      if (h) xf += CFormat(" horizontal=\"%s\"", h);
      if (v) xf += CFormat(" vertical=\"%s\"", v);
      if (s.wrap) xf += " wrapText=\"1\"";
      xf += "/></xf>";
    } else {
      xf += "/>";
    }
    xfs.push_back(xf);
  }
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  x += CFormat("<styleSheet xmlns=\"%s\">", kNsMain);
  if (!customFmt.empty()) x += CFormat("<numFmts count=\"%d\">", static_cast<int>(customFmt.size())) + numFmts + "</numFmts>";
  x += CFormat("<fonts count=\"%d\">", static_cast<int>(fonts.size()));
  for (const auto& f : fonts) x += "<font>" + f + "</font>";
  x += CFormat("</fonts><fills count=\"%d\">", 2 + static_cast<int>(fills.size()));
  x += "<fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>";
  for (const auto& f : fills) x += f;
  x += "</fills>";
  x += CFormat("<borders count=\"%d\">", static_cast<int>(borders.size()));
  for (const auto& b : borders) x += "<border>" + b + "</border>";
  x += "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
  x += CFormat("<cellXfs count=\"%d\">", static_cast<int>(xfs.size()));
  for (const auto& xf : xfs) x += xf;
  x += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
  x += "</styleSheet>";
  return x;
}

std::string Cell(int r, int c) { return XlsxColumnName(c) + CFormat("%d", r); }

// ---------------------------------------------------------------- writing over a file read

// Children of these parts in the order their schema fixes.
const std::vector<std::string> kSheetOrder = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection",
    "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins",
    "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors",
    "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
    "webPublishItems", "tableParts", "extLst"};
const std::vector<std::string> kBookOrder = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets", "functionGroups",
    "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr",
    "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};
const std::vector<std::string> kStyleOrder = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs",
                                              "cellStyles", "dxfs", "tableStyles", "colors", "extLst"};

size_t OrderOf(const std::vector<std::string>& order, const char* local) {
  // A name not in the list gets the list's length and so ranks behind every name that is in it.
  auto it = std::find(order.begin(), order.end(), local);
  return static_cast<size_t>(it - order.begin());
}

std::string PrefixOf(const pugi::xml_node& n) {
  const char* colon = std::strchr(n.name(), ':');
  return colon ? std::string(n.name(), static_cast<size_t>(colon - n.name())) : std::string();
}

// Gives a copied element and its descendants the prefix of the part they went into.
void Reprefix(pugi::xml_node n, const std::string& prefix) {
  // With an empty prefix the copy is left as it is. Names are reduced to their local part first,
  // so an element that had another prefix takes the new one and not both.
  if (prefix.empty() || n.type() != pugi::node_element) return;
  n.set_name((prefix + ":" + Local(n)).c_str());
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) Reprefix(c, prefix);
}

// Puts node at its place among parent's children; the children named alike are replaced
// (dropped when node is empty).
pugi::xml_node Place(pugi::xml_node parent, const pugi::xml_node& node, const char* local,
                     const std::vector<std::string>& order) {
  // The old elements are removed before node is copied, so node must not be one of parent's own
  // children; callers pass nodes of another document.
  for (pugi::xml_node c : Children(parent, local)) parent.remove_child(c);
  if (!node) return pugi::xml_node();
  const size_t at = OrderOf(order, local);
  pugi::xml_node before;
  // The copy goes before the first element that ranks later. With only sheetData and pageMargins
  // present, mergeCells lands between them, which matters because readers may refuse elements out
  // of order.
  for (pugi::xml_node c = parent.first_child(); c && !before; c = c.next_sibling())
    if (c.type() == pugi::node_element && OrderOf(order, Local(c)) > at) before = c;
  pugi::xml_node copy = before ? parent.insert_copy_before(node, before) : parent.append_copy(node);
  Reprefix(copy, PrefixOf(parent));
  return copy;
}

pugi::xml_node NewChild(pugi::xml_node parent, const char* local, const std::vector<std::string>& order) {
  // The element is built in a document of its own so that Place can give it its position and
  // prefix. Place returns the copy, which outlives this temporary one.
  pugi::xml_document tmp;
  tmp.append_child(local);
  return Place(parent, tmp.first_child(), local, order);
}

std::string Saved(const pugi::xml_document& doc) {
  std::ostringstream os;
  os << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  doc.save(os, "", pugi::format_raw | pugi::format_no_declaration);
  return os.str();
}

// The prefix a part's root gives the relationship namespace, declared when missing.
std::string RelPrefix(pugi::xml_node root) {
  for (pugi::xml_attribute a : root.attributes()) {
    std::string n = a.name();
    if (n.rfind("xmlns:", 0) == 0 && std::strcmp(a.value(), kNsRel) == 0) return n.substr(6);
  }
  // "r" is lengthened until no declaration of the root uses it, so a prefix bound to another
  // namespace is not taken over.
  std::string p = "r";
  while (root.attribute(("xmlns:" + p).c_str())) p += "r";
  root.append_attribute(("xmlns:" + p).c_str()) = kNsRel;
  return p;
}

// A relationship part, read or started empty.
void LoadRels(pugi::xml_document& doc, const std::map<std::string, std::string>& parts, const std::string& name) {
  auto it = parts.find(name);
  if (it == parts.end() || !Parse(doc, it->second) || !doc.document_element()) {
    // A failed parse may leave something behind, so the document is emptied before the new root is
    // added.
    doc.reset();
    doc.append_child("Relationships").append_attribute("xmlns") =
        "http://schemas.openxmlformats.org/package/2006/relationships";
  }
}

std::string AddRel(pugi::xml_document& rels, const char* type, const std::string& target) {
  pugi::xml_node root = rels.document_element();
  std::string id;
  // Tries rIdQ1, rIdQ2 and so on until one is free, which leaves the ids already in use, and the
  // markup that names them, untouched.
  for (int k = 1; id.empty(); ++k) {
    std::string c = CFormat("rIdQ%d", k);
    if (!root.find_child_by_attribute("Id", c.c_str())) id = c;
  }
  pugi::xml_node r = root.append_child("Relationship");
  r.append_attribute("Id") = id.c_str();
  r.append_attribute("Type") = type;
  r.append_attribute("Target") = target.c_str();
  return id;
}

// Target of part `to` relative to the folder of part `from`.
std::string Relative(const std::string& from, const std::string& to) {
  std::string dir = from.substr(0, from.find_last_of('/') + 1);
  std::string up;
  // Folders are dropped from the end until the rest is a start of the target, each adding one step
  // up. From xl/worksheets/sheet1.xml to xl/drawings/a.xml, "xl/worksheets/" is cut to "xl/" and
  // the result is "../drawings/a.xml".
  while (!dir.empty() && to.rfind(dir, 0) != 0) {
    dir.pop_back();
    dir = dir.substr(0, dir.find_last_of('/') + 1);
    up += "../";
  }
  return up + to.substr(dir.size());
}

// The fresh drawing of a sheet and what it refers to (part names), from the fresh rels.
std::vector<std::string> DrawingParts(const std::map<std::string, std::string>& fresh, const std::string& sheetPart) {
  std::vector<std::string> out;
  for (const auto& [id, rel] : ReadRels(fresh, sheetPart)) {
    if (rel.type != kRelDrawing || !fresh.count(rel.target)) continue;
    // The drawing itself comes first; OverSource builds the sheet's relationship from that first
    // entry. Its relationship part follows unchecked, which holds because WriteXlsx writes the two
    // together.
    out.push_back(rel.target);
    out.push_back(RelsName(rel.target));
    for (const auto& [id2, rel2] : ReadRels(fresh, rel.target))
      if (fresh.count(rel2.target)) out.push_back(rel2.target);
  }
  return out;
}

// What the model writes, laid over the package read: parts and elements the model does
// not own stay as they were.
std::vector<std::pair<std::string, std::string>> OverSource(const BookData& book,
                                                            const std::map<std::string, std::string>& fresh) {
  std::map<std::string, std::string> out = *book.source;
  std::set<std::string> added;  // parts new to the package
  const std::string wbName = book.sourceWorkbook;
  pugi::xml_document wb, wbRels;
  // If the workbook part cannot be parsed there is nothing to lay the model over, and the newly
  // written package is used as it is.
  if (!Parse(wb, out[wbName]) || !wb.document_element()) return {fresh.begin(), fresh.end()};
  LoadRels(wbRels, out, RelsName(wbName));
  pugi::xml_node root = wb.document_element();
  const std::string rp = RelPrefix(root);
  // Read before new relationships are added, so it describes the package as it was. The removal of
  // deleted sheets below relies on that to find old entries.
  auto rels = ReadRels(out, wbName);

  // Sheets: the ones read keep their element (state, id) under their present name.
  pugi::xml_node sheets = Child(root, "sheets");
  if (!sheets) sheets = NewChild(root, "sheets", kBookOrder);
  std::map<std::string, pugi::xml_node> byPart;
  pugi::xml_document keep;
  int maxId = 0;
  for (pugi::xml_node sh : Children(sheets, "sheet")) {
    maxId = std::max(maxId, sh.attribute("sheetId").as_int());
    auto it = rels.find(Attr(sh, "id").value());
    // The elements are taken out and set aside by part name, then put back in the order of the
    // book's sheets. Moving a sheet in the model thus moves its tab without losing its attributes.
    if (it != rels.end()) byPart[it->second.target] = keep.append_copy(sh);
    sheets.remove_child(sh);
  }
  std::set<std::string> used;
  const std::string sheetTag = PrefixOf(root).empty() ? "sheet" : PrefixOf(root) + ":sheet";
  for (size_t i = 0; i < book.sheets.size(); ++i) {
    const SheetData& sh = *book.sheets[i];
    // WriteXlsx names sheets by their position from 1, so the index finds the new markup.
    const std::string freshName = CFormat("xl/worksheets/sheet%d.xml", static_cast<int>(i) + 1);
    auto fit = fresh.find(freshName);
    if (fit == fresh.end()) continue;
    std::vector<std::string> drawing = DrawingParts(fresh, freshName);
    auto kept = byPart.find(sh.sourcePart);
    pugi::xml_document doc, fdoc;
    // A part can serve one sheet. When a second sheet names the same source part, the insertion
    // reports it as used, and that sheet is written as a new one below.
    if (kept != byPart.end() && used.insert(sh.sourcePart).second && Parse(doc, out[sh.sourcePart], SheetMarkup()) &&
        Parse(fdoc, fit->second, SheetMarkup())) {
      pugi::xml_node el = sheets.append_copy(kept->second);
      el.attribute("name").set_value(sh.name.c_str());
      pugi::xml_node ws = doc.document_element(), fws = fdoc.document_element();
      // When the new markup has no element of a name, for instance no merged areas, Place removes
      // the old one and adds nothing. This is how merges undone in the model disappear from the
      // file.
      for (const char* local : {"dimension", "sheetData", "mergeCells"}) Place(ws, Child(fws, local), local, kSheetOrder);
      // Column records also carry styles and outline levels: they stay while the
      // widths are as read.
      if (sh.colWidth != sh.readColWidth || sh.defColWidth != sh.readDefColWidth)
        Place(ws, Child(fws, "cols"), "cols", kSheetOrder);
      if (sh.defColWidth != sh.readDefColWidth || sh.defRowHeight != sh.readDefRowHeight)
        Place(ws, Child(fws, "sheetFormatPr"), "sheetFormatPr", kSheetOrder);
      // The view keeps its panes, zoom and grid settings; tab and selection follow the model.
      pugi::xml_node view = Child(Child(ws, "sheetViews"), "sheetView");
      pugi::xml_node fview = Child(Child(fws, "sheetViews"), "sheetView");
      if (view) {
        view.remove_attribute("tabSelected");
        if (fview.attribute("tabSelected")) view.append_attribute("tabSelected") = "1";
        // A view split into panes has a selection for each of them; the last is the one that takes
        // the model's.
        std::vector<pugi::xml_node> sels = Children(view, "selection");
        pugi::xml_node fsel = Child(fview, "selection");
        if (!sels.empty() && fsel)
          for (const char* a : {"activeCell", "sqref"}) {
            pugi::xml_node sel = sels.back();
            if (!sel.attribute(a)) sel.append_attribute(a);
            sel.attribute(a).set_value(fsel.attribute(a).value());
          }
      }
      // Pictures of a sheet without a drawing of its own get the one written.
      if (!Child(ws, "drawing") && !drawing.empty()) {
        pugi::xml_document sr;
        LoadRels(sr, out, RelsName(sh.sourcePart));
        std::string id = AddRel(sr, kRelDrawing, Relative(sh.sourcePart, drawing[0]));
        pugi::xml_node d = NewChild(ws, "drawing", kSheetOrder);
        d.append_attribute((RelPrefix(ws) + ":id").c_str()) = id.c_str();
        out[RelsName(sh.sourcePart)] = Saved(sr);
        // The drawing names carry a prefix WriteXlsx chose to be free in the source, so these
        // copies do not overwrite parts of the package.
        for (const auto& p : drawing) out[p] = fresh.at(p), added.insert(p);
      }
      out[sh.sourcePart] = Saved(doc);
      continue;
    }
    // A sheet new to the workbook.
    std::string part;
    // The number starts at the sheet's position and rises until the name is neither in the package
    // nor given out in this run.
    for (int k = static_cast<int>(i) + 1; part.empty() || out.count(part) || used.count(part); ++k)
      part = CFormat("xl/worksheets/sheet%d.xml", k);
    used.insert(part);
    out[part] = fit->second;
    added.insert(part);
    if (fresh.count(RelsName(freshName))) {
      out[RelsName(part)] = fresh.at(RelsName(freshName));
      for (const auto& p : drawing) out[p] = fresh.at(p), added.insert(p);
    }
    std::string id = AddRel(wbRels, kRelSheet, Relative(wbName, part));
    pugi::xml_node el = sheets.append_child(sheetTag.c_str());
    el.append_attribute("name") = sh.name.c_str();
    // Counting on from the highest id found keeps the new id different from those of the sheets
    // kept.
    el.append_attribute("sheetId") = ++maxId;
    el.append_attribute((rp + ":id").c_str()) = id.c_str();
  }
  // Sheets deleted since: their parts and relationships go.
  std::set<std::string> dropped;
  for (const auto& [part, el] : byPart)
    if (!used.count(part)) {
      dropped.insert(part);
      out.erase(part);
      out.erase(RelsName(part));
      for (pugi::xml_node r : Children(wbRels.document_element(), "Relationship"))
        if (rels.count(r.attribute("Id").value()) && rels[r.attribute("Id").value()].target == part)
          wbRels.document_element().remove_child(r);
    }

  if (pugi::xml_node view = Child(Child(root, "bookViews"), "workbookView")) {
    if (!view.attribute("activeTab")) view.append_attribute("activeTab");
    view.attribute("activeTab") = std::max(0, book.active);
  }
  // Cached results of formulas may be stale: the reader recomputes them.
  pugi::xml_node calc = Child(root, "calcPr");
  if (!calc) calc = NewChild(root, "calcPr", kBookOrder);
  if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
  calc.attribute("fullCalcOnLoad") = "1";

  // Styles and strings are the model's; what styles hold beyond it (differential formats
  // of conditional formatting, table styles, colours) is kept.
  std::string stylesName, stringsName;
  for (const auto& [id, rel] : rels) {
    if (rel.type == kRelStyles) stylesName = rel.target;
    if (rel.type == kRelStrings) stringsName = rel.target;
  }
  pugi::xml_document st, fst;
  if (!stylesName.empty() && Parse(st, out[stylesName]) && Parse(fst, fresh.at("xl/styles.xml"))) {
    for (const char* local : {"dxfs", "tableStyles", "colors", "extLst"})
      if (pugi::xml_node n = Child(st.document_element(), local)) Place(fst.document_element(), n, local, kStyleOrder);
    out[stylesName] = Saved(fst);
  } else {
    stylesName = "xl/styles.xml";
    while (out.count(stylesName)) stylesName.insert(3, "q");
    out[stylesName] = fresh.at("xl/styles.xml");
    added.insert(stylesName);
    AddRel(wbRels, kRelStyles, Relative(wbName, stylesName));
  }
  if (stringsName.empty()) {
    stringsName = "xl/sharedStrings.xml";
    while (out.count(stringsName)) stringsName.insert(3, "q");
    added.insert(stringsName);
    AddRel(wbRels, kRelStrings, Relative(wbName, stringsName));
  }
  out[stringsName] = fresh.at("xl/sharedStrings.xml");
  // Printed here, after the sheets, the view, the styles and the strings have made their changes
  // to both trees. A change made to them further down would be lost.
  out[wbName] = Saved(wb);
  out[RelsName(wbName)] = Saved(wbRels);

  // Content types: the parts added get theirs, the parts dropped lose theirs.
  pugi::xml_document types, ftypes;
  if (Parse(types, out["[Content_Types].xml"]) && Parse(ftypes, fresh.at("[Content_Types].xml"))) {
    pugi::xml_node troot = types.document_element(), froot = ftypes.document_element();
    for (pugi::xml_node o : Children(troot, "Override")) {
      std::string name = o.attribute("PartName").value();
      if (!name.empty() && name[0] == '/' && dropped.count(name.substr(1))) troot.remove_child(o);
    }
    auto hasOverride = [&](const std::string& name) {
      for (pugi::xml_node o : Children(troot, "Override"))
        if (("/" + name) == o.attribute("PartName").value()) return true;
      return false;
    };
    auto freshType = [&](const std::string& freshName) {
      for (pugi::xml_node o : Children(froot, "Override"))
        if (("/" + freshName) == o.attribute("PartName").value()) return std::string(o.attribute("ContentType").value());
      return std::string();
    };
    for (const std::string& p : added) {
      std::string ext = p.substr(p.find_last_of('.') + 1);
      std::string ct;
      // New sheets may have a name the fresh package does not know, so the type is looked up under
      // its first sheet. Drawings keep their name and are looked up by it.
      if (p.find("worksheets/") != std::string::npos) ct = freshType("xl/worksheets/sheet1.xml");
      else if (p == stylesName) ct = freshType("xl/styles.xml");
      else if (p == stringsName) ct = freshType("xl/sharedStrings.xml");
      else if (p.find("drawings/") != std::string::npos && ext == "xml") ct = freshType(p);
      if (!ct.empty() && !hasOverride(p)) {
        pugi::xml_node o = troot.append_child("Override");
        o.append_attribute("PartName") = ("/" + p).c_str();
        o.append_attribute("ContentType") = ct.c_str();
      }
      // Images have no entry of their own but are typed by extension. The default for an extension
      // is added if the package lacks it, for example when the first PNG comes in.
      if (ct.empty() && !troot.find_child_by_attribute("Default", "Extension", ext.c_str()))
        if (pugi::xml_node d = froot.find_child_by_attribute("Default", "Extension", ext.c_str())) troot.append_copy(d);
    }
    out["[Content_Types].xml"] = Saved(types);
  }
  std::vector<std::pair<std::string, std::string>> list;
  // Put at the head of the list, the remaining parts follow in the order of the map.
  list.emplace_back("[Content_Types].xml", std::move(out["[Content_Types].xml"]));
  for (auto& [name, bytes] : out)
    if (name != "[Content_Types].xml") list.emplace_back(name, std::move(bytes));
  return list;
}

}  // namespace

namespace {

// The areas a formula reads. False when it may read what its text does not name (defined
// names, structured or external references, references made from values): such a formula
// depends on every change.
bool FormulaAreas(const std::string& f, std::vector<FormulaArea>& out) {
  out.clear();
  auto isName = [](char c) { return IsNameByte(c) || c == '$'; };
  size_t i = 0;
  while (i < f.size()) {
    const char ch = f[i];
    if (ch == '"') {  // a string literal, "" inside
      // Inside a string a doubled quote stands for one and does not end it. In "a""b" the pair is
      // skipped, so the letters are not examined as names.
      for (++i; i < f.size(); ++i)
        if (f[i] == '"') {
          if (i + 1 < f.size() && f[i + 1] == '"') ++i;
          else break;
        }
      ++i;
      continue;
    }
    if (ch == '[' || ch == '#') {
      // A reference that was lost tells nothing about what was read, so the formula is not
      // resolved. Other error values, #N/A or #DIV/0! for instance, are constants and skipped.
      if (f.compare(i, 4, "#REF") == 0) return false;
      if (ch == '[') return false;  // structured or external reference
      while (i < f.size() && (std::isalnum(static_cast<unsigned char>(f[i])) || f[i] == '#' || f[i] == '/' || f[i] == '!' || f[i] == '?')) ++i;
      continue;
    }
    std::string sheet;
    size_t at = i;
    if (ch == '\'') {  // 'a sheet'!
      if (!ReadSheetPrefix(f, i, sheet, at)) return false;
    } else if (isName(ch) && !ReadSheetPrefix(f, i, sheet, at)) {  // 数据!A1
      // An unquoted word without a sheet behind it is tried again from the same place as a plain
      // reference or name.
      sheet.clear(), at = i;
    }
    if (at < f.size() && (isName(f[at]) || f[at] == '$')) {
      FormulaArea a;
      size_t end = at;
      if (ReadReference(f, at, end, a)) {
        a.sheet = sheet;
        out.push_back(a);
        i = end;
        continue;
      }
      if (!sheet.empty()) return false;  // a sheet's name or range we cannot read
      // A name: a call, a number, TRUE or FALSE; any other (a defined name) reads
      // what we cannot tell.
      size_t j = at;
      while (j < f.size() && isName(f[j])) ++j;
      std::string word = f.substr(at, j - at);
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const bool call = j < f.size() && f[j] == '(';
      const bool number = std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.';
      // These two build their reference from values while calculating, so the areas in the text do
      // not say which cells are read.
      if (call && (word == "INDIRECT" || word == "OFFSET")) return false;
      // A word that is not a call, a number or a logical constant may be a defined name. Its cells
      // are unknown here, and false makes the formula depend on every change.
      if (!call && !number && word != "TRUE" && word != "FALSE") return false;
      if (number)  // 1.5E+3: the exponent's sign and digits too
        while (j < f.size() && (std::isdigit(static_cast<unsigned char>(f[j])) || ((f[j] == '+' || f[j] == '-') && (f[j - 1] == 'E' || f[j - 1] == 'e')))) ++j;
      i = j;
      continue;
    }
    ++i;
  }
  return true;
}

}  // namespace

// Formula cells whose cached results a change since the book was read has made stale:
// those changed themselves and those reading a changed cell, directly or through other
// stale formulas; by sheet index, cell keys. Empty for a book not read from a file.
std::vector<std::unordered_set<uint64_t>> StaleFormulas(const BookData& book) {
  const size_t n = book.sheets.size();
  std::vector<std::unordered_set<uint64_t>> stale(n);
  std::vector<std::set<uint64_t>> changed(n);
  bool any = false, read = false;
  for (size_t s = 0; s < n; ++s) {
    const SheetData& sh = *book.sheets[s];
    // A sheet without a record has nothing to compare, so none of its cells are listed as changed.
    if (!sh.contentKept) continue;
    read = true;
    // Both in key order: a cell changed when it is new, differs, or went.
    auto rc = sh.readContent.begin();
    for (auto it = sh.cells.begin(); it != sh.cells.end(); ++it) {
      const uint64_t key = it.Key();
      while (rc != sh.readContent.end() && rc->first < key) changed[s].insert(rc++->first);
      if (rc != sh.readContent.end() && rc->first == key) {
        if (rc->second != ContentHash(*it)) changed[s].insert(key);
        ++rc;
      } else {
        changed[s].insert(key);
      }
    }
    for (; rc != sh.readContent.end(); ++rc) changed[s].insert(rc->first);
    any = any || !changed[s].empty();
  }
  // With no change at all the stored results still hold, and the work of reading the formulas is
  // saved.
  if (!read || !any) return stale;
  std::map<std::string, size_t> byName;
  for (size_t s = 0; s < n; ++s) byName.emplace(SheetKey(book.sheets[s]->name), s);
  struct Formula {
    size_t sheet;
    uint64_t key;
    bool opaque;
    std::vector<FormulaArea> areas;
  };
  std::vector<Formula> formulas;
  for (size_t s = 0; s < n; ++s) {
    const SheetData& sh = *book.sheets[s];
    for (auto it = sh.cells.begin(); it != sh.cells.end(); ++it) {
      if ((*it).Formula().empty()) continue;
      Formula fm{s, it.Key(), false, {}};
      fm.opaque = !FormulaAreas((*it).Formula(), fm.areas);
      if (changed[s].count(fm.key)) {
        // A formula that is itself changed is stale already and need not be followed. Its key is
        // among the changed cells, so the formulas that read it are reached from there.
        stale[s].insert(fm.key);
        continue;
      }
      formulas.push_back(std::move(fm));
    }
  }
  // The sheet an area reads, or n when it names none of the book's.
  auto sheetOf = [&](const Formula& fm, const FormulaArea& a) -> size_t {
    if (a.sheet.empty()) return fm.sheet;
    auto at = byName.find(SheetKey(a.sheet));
    return at == byName.end() ? n : at->second;
  };
  // Whether one of the changed cells lies in the area.
  auto areaTouched = [&](size_t s, const FormulaArea& a) {
    const std::set<uint64_t>& cells = changed[s];
    if (cells.empty()) return false;
    // The row sits above the low 16 bits of a key. The first and last changed keys therefore bound
    // the rows worth looking at, which keeps a whole-column area from being walked to its end.
    const int lo = std::max(a.r1, static_cast<int>(*cells.begin() >> 16));
    const int hi = std::min(a.r2, static_cast<int>(*cells.rbegin() >> 16));
    for (int r = lo; r <= hi; ++r) {
      // The first changed cell at or after the left edge of the row is inside the area if it is
      // not past the right edge; the set is sorted, so no other cell of that row needs a look.
      auto it = cells.lower_bound(CellKey(r, a.c1));
      if (it != cells.end() && *it <= CellKey(r, a.c2)) return true;
      if (it == cells.end()) break;
      // Skip rows without changes at once.
      const int next = static_cast<int>(*it >> 16);
      // If the next change lies in row 90 while r is 5, r becomes 89 and the loop's increment
      // takes it to 90.
      if (next > r) r = next - 1;
    }
    return false;
  };
  // Who reads what: the cells of small areas each name their readers, so a change
  // reaches them at once; formulas with large areas (whole columns) are tested against
  // the changes in rounds. Going stale row by row through a chain of formulas then costs
  // a look-up per formula, not a pass over all of them.
  constexpr int64_t kIndexedCells = 256;
  // Joins the sheet's index and the cell's key into one number, so a single map serves the cells
  // of all sheets.
  auto cellId = [](size_t s, uint64_t key) { return (static_cast<uint64_t>(s) << 44) ^ key; };
  std::unordered_map<uint64_t, std::vector<uint32_t>> readers;
  std::vector<std::pair<uint32_t, std::pair<size_t, FormulaArea>>> large;
  std::vector<char> isStale(formulas.size(), 0);
  std::vector<std::pair<size_t, uint64_t>> work;
  for (size_t s = 0; s < n; ++s)
    for (uint64_t key : changed[s]) work.emplace_back(s, key);
  auto mark = [&](uint32_t i) {
    // A formula goes through here once, so formulas that refer to each other in a circle do not
    // keep the work going.
    if (isStale[i]) return;
    isStale[i] = 1;
    const Formula& fm = formulas[i];
    stale[fm.sheet].insert(fm.key);
    // Its result will differ, so the cell counts as changed for its own readers: the set serves
    // the tests of large areas, the work list the index of small ones.
    changed[fm.sheet].insert(fm.key);
    work.emplace_back(fm.sheet, fm.key);
  };
  std::vector<uint32_t> atOnce;
  for (uint32_t i = 0; i < formulas.size(); ++i) {
    const Formula& fm = formulas[i];
    bool unknown = fm.opaque;
    for (const FormulaArea& a : fm.areas) {
      const size_t s = sheetOf(fm, a);
      if (s == n) unknown = true;  // another workbook or a sheet gone
      if (unknown) break;
      // Counted in 64 bits, as whole columns or rows give large products. A1:B100 has 200 cells
      // and is indexed; A1:C100 has 300 and goes to the list of large areas.
      const int64_t cells = (static_cast<int64_t>(a.r2) - a.r1 + 1) * (static_cast<int64_t>(a.c2) - a.c1 + 1);
      if (cells > kIndexedCells || cells <= 0) {
        large.push_back({i, {s, a}});
        continue;
      }
      for (int r = a.r1; r <= a.r2; ++r)
        for (int c = a.c1; c <= a.c2; ++c) readers[cellId(s, CellKey(r, c))].push_back(i);
    }
    if (unknown) atOnce.push_back(i);
  }
  // Something has changed, or the function would have returned above, so formulas whose reads are
  // unknown are taken as stale without a further test.
  for (uint32_t i : atOnce) mark(i);
  // Until no more go stale.
  for (;;) {
    while (!work.empty()) {
      const auto [s, key] = work.back();
      work.pop_back();
      auto it = readers.find(cellId(s, key));
      if (it == readers.end()) continue;
      for (uint32_t i : it->second) mark(i);
    }
    // Runs once the list of work is empty, since the changes found so far decide these tests. A
    // formula marked here puts new work in the list and brings another round; a round without new
    // work ends it.
    for (const auto& [i, area] : large)
      if (!isStale[i] && areaTouched(area.first, area.second)) mark(i);
    if (work.empty()) break;
  }
  return stale;
}


// Writes the model as a complete package first, then lays it over the source if the book was read
// from one. The sheets are built before the shared strings part because writing their cells fills
// the string table. The result is that of WritePackage, and why is handed on to it.
bool WriteXlsx(const std::string& path, const BookData& book, std::string& why) {
  std::vector<std::pair<std::string, std::string>> parts;
  StringTable strings;
  std::string types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"png\" ContentType=\"image/png\"/>"
      "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
      "<Default Extension=\"gif\" ContentType=\"image/gif\"/>"
      "<Default Extension=\"bmp\" ContentType=\"image/bmp\"/>"
      "<Default Extension=\"emf\" ContentType=\"image/x-emf\"/>"
      "<Default Extension=\"wmf\" ContentType=\"image/x-wmf\"/>"
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
      "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
  std::string wbXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  wbXml += CFormat("<workbook xmlns=\"%s\" xmlns:r=\"%s\"><bookViews><workbookView activeTab=\"%d\"/></bookViews><sheets>",
                   kNsMain, kNsRel, std::max(0, book.active));
  std::string wbRels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::vector<std::pair<std::string, std::string>> sheetParts;
  int imageNo = 0, drawingNo = 0;
  // Over a package read, drawings and images get names its own parts do not use.
  std::string pre;
  if (book.source) {
    auto taken = [&](const std::string& p) {
      // The test compares the start of names: "q" is taken when some part begins with
      // xl/drawings/qdrawing or xl/media/qimage. Then "qq" is tried, and so on.
      for (const auto& [name, bytes] : *book.source)
        if (name.rfind("xl/drawings/" + p + "drawing", 0) == 0 || name.rfind("xl/media/" + p + "image", 0) == 0) return true;
      return false;
    };
    for (pre = "q"; taken(pre);) pre += "q";
  }
  // Cached results a change has made stale are left out, so that every reader computes
  // those formulas again (not all honour fullCalcOnLoad).
  const std::vector<std::unordered_set<uint64_t>> staleFormulas = StaleFormulas(book);
  for (size_t si = 0; si < book.sheets.size(); ++si) {
    const SheetData& sh = *book.sheets[si];
    const std::unordered_set<uint64_t>* staleHere = si < staleFormulas.size() && !staleFormulas[si].empty() ? &staleFormulas[si] : nullptr;
    // Sheets take the relationship ids 1 to the number of sheets; styles and strings follow with
    // the next two, so the ids in the workbook part do not collide.
    const int n = static_cast<int>(si) + 1;
    types += CFormat("<Override PartName=\"/xl/worksheets/sheet%d.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>", n);
    wbXml += CFormat("<sheet name=\"%s\" sheetId=\"%d\" r:id=\"rId%d\"/>", Esc(sh.name).c_str(), n, n);
    wbRels += CFormat("<Relationship Id=\"rId%d\" Type=\"%s\" Target=\"worksheets/sheet%d.xml\"/>", n, kRelSheet, n);

    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    x += CFormat("<worksheet xmlns=\"%s\" xmlns:r=\"%s\">", kNsMain, kNsRel);
    // The used area grows with each cell. r1 of 0 means that no cell has been met, and the
    // dimension of an empty sheet is then given as A1.
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    for (auto it = sh.cells.begin(); it != sh.cells.end(); ++it) {
      int r = it.Row(), c = it.Col();
      if (!r1) r1 = r2 = r, c1 = c2 = c;
      r1 = std::min(r1, r), r2 = std::max(r2, r), c1 = std::min(c1, c), c2 = std::max(c2, c);
    }
    x += "<dimension ref=\"" + (r1 ? Cell(r1, c1) + ":" + Cell(r2, c2) : std::string("A1")) + "\"/>";
    x += CFormat("<sheetViews><sheetView workbookViewId=\"0\"%s><selection activeCell=\"%s\" sqref=\"%s\"/></sheetView></sheetViews>",
                 static_cast<int>(si) == book.active ? " tabSelected=\"1\"" : "", Cell(sh.selR1, sh.selC1).c_str(),
                 (Cell(sh.selR1, sh.selC1) + (sh.selR2 != sh.selR1 || sh.selC2 != sh.selC1 ? ":" + Cell(sh.selR2, sh.selC2) : std::string())).c_str());
    x += "<sheetFormatPr defaultRowHeight=\"" + Pt(sh.defRowHeight) + "\"";
    // The usual default width is left unstated; the comparison allows for rounding.
    if (std::fabs(sh.defColWidth - 8.43) > 1e-9) x += " defaultColWidth=\"" + Pt(ColumnWidthToFileWidth(sh.defColWidth)) + "\"";
    x += "/>";
    if (!sh.colWidth.empty()) {
      x += "<cols>";
      for (auto it = sh.colWidth.begin(); it != sh.colWidth.end();) {
        auto end = it;
        int last = it->first;
        // Neighbouring columns of equal width share a record: columns 2, 3 and 4 at width 10
        // become one with min 2 and max 4. A gap in the numbers or another width starts a new one.
        while (std::next(end) != sh.colWidth.end() && std::next(end)->first == last + 1 && std::next(end)->second == it->second)
          ++end, ++last;
        x += CFormat("<col min=\"%d\" max=\"%d\" width=\"%s\" customWidth=\"1\"%s/>", it->first, last,
                     Pt(ColumnWidthToFileWidth(it->second)).c_str(), it->second == 0 ? " hidden=\"1\"" : "");
        it = std::next(end);
      }
      x += "</cols>";
    }
    x += "<sheetData>";
    // Rows with cells or a height of their own, in order.
    std::set<int> rows;
    for (const auto& [r, h] : sh.rowHeight) rows.insert(r);
    for (const RowExtra& e : sh.rowExtra.Rows()) rows.insert(e.row);
    auto cit = sh.cells.begin();
    auto rit = rows.begin();
    while (cit != sh.cells.end() || rit != rows.end()) {
      // Cells and rows with data of their own are two sorted lists walked together, and the lower
      // row number is written next. With cells in rows 1 and 5 and a height for row 3 the order is
      // 1, 3, 5. When the cells have run out, a number past the last row lets the other list
      // decide.
      int r = cit != sh.cells.end() ? cit.Row() : kMaxSheetRows + 1;
      if (rit != rows.end() && *rit < r) r = *rit;
      if (rit != rows.end() && *rit == r) ++rit;
      x += CFormat("<row r=\"%d\"", r);
      const RowExtra* rx = sh.rowExtra.Find(r);
      const RowMarkup* ex = rx ? rx->markup.get() : nullptr;
      if (ex && !ex->spans.empty() && cit != sh.cells.end() && cit.Row() == r) {
        // Spans are a hint of where the row's cells lie: kept while they still do.
        int lo = kMaxSheetCols + 1, hi = 0;
        // Spans can be several pairs separated by spaces. "1:3 5:9" gives 1 as the lowest and 9 as
        // the highest column, and the row's cells must lie between the two.
        for (std::string_view sp(ex->spans); !sp.empty();) {
          size_t cut = sp.find(' ');
          std::string one(sp.substr(0, cut));
          sp = cut == std::string_view::npos ? std::string_view() : sp.substr(cut + 1);
          int a = 0, b = 0;
          if (std::sscanf(one.c_str(), "%d:%d", &a, &b) == 2) lo = std::min(lo, a), hi = std::max(hi, b);
        }
        int last = cit.Col();
        for (auto k = cit; k != sh.cells.end() && k.Row() == r; ++k) last = k.Col();
        if (cit.Col() >= lo && last <= hi) x += " spans=\"" + ex->spans + "\"";
      } else if (ex && !ex->spans.empty()) {
        x += " spans=\"" + ex->spans + "\"";
      }
      if (rx && rx->style >= 0) x += CFormat(" s=\"%d\"", rx->style);
      auto ht = sh.rowHeight.find(r);
      auto readHt = sh.readRowHeight.find(r);
      // True when the row has no height now and had none when read, or when both heights are
      // equal. The attributes are then written as they came, with details such as a height stated
      // for a hidden row.
      const bool sizeAsRead = (ht == sh.rowHeight.end() && readHt == sh.readRowHeight.end()) ||
                              (ht != sh.rowHeight.end() && readHt != sh.readRowHeight.end() && ht->second == readHt->second);
      if (sizeAsRead && ex)
        x += ex->sizeAttrs;
      else if (ht != sh.rowHeight.end())
        x += " ht=\"" + Pt(ht->second) + "\" customHeight=\"1\"" + (ht->second == 0 ? " hidden=\"1\"" : "");
      if (ex) x += ex->attrs;
      x += ">";
      for (; cit != sh.cells.end() && cit.Row() == r; ++cit) {
        const CellData& cell = *cit;
        const CellExtra* cx = nullptr;
        if (!sh.cellExtra.empty())
          if (auto e = sh.cellExtra.find(cit.Key()); e != sh.cellExtra.end()) cx = &e->second;
        // The cell still has the value and formula it had when read, so attributes that describe
        // the content hold for it.
        const bool asRead = cx && cx->content == ContentHash(cell);
        const bool stale = staleHere && !cell.Formula().empty() && staleHere->count(cit.Key());
        x += "<c r=\"" + Cell(r, cit.Col()) + "\"";
        if (cell.style) x += CFormat(" s=\"%d\"", cell.style);
        // The body is collected apart from x because the kind of value also decides the t
        // attribute, and attributes must be added before the tag is closed.
        std::string body;
        if (!cell.Formula().empty()) body = "<f" + (asRead ? cx->formulaAttrs : std::string()) + ">" + Esc(cell.Formula()) + "</f>";
        // A stale result is written as if the cell had no value: the formula goes out alone,
        // without type or value.
        switch (stale ? Variant::Empty : cell.kind) {
          case Variant::Number: body += "<v>" + Num(cell.num) + "</v>"; break;
          case Variant::Bool:
            x += " t=\"b\"";
            body += cell.num != 0 ? "<v>1</v>" : "<v>0</v>";
            break;
          case Variant::Error:
            x += " t=\"e\"";
            body += "<v>" + Esc(cell.Str()) + "</v>";
            break;
          case Variant::String:
            // The text result of a formula is written in the cell itself, while text that was
            // entered goes to the string table and the cell holds its number there.
            if (!cell.Formula().empty()) {
              x += " t=\"str\"";
              body += "<v>" + Esc(cell.Str()) + "</v>";
            } else {
              x += " t=\"s\"";
              body += CFormat("<v>%d</v>", cell.Runs() ? strings.Rich(*cell.Runs()) : strings.Plain(cell.Str()));
            }
            break;
          default: break;
        }
        if (cx) {
          x += cx->attrs;
          if (asRead) x += cx->contentAttrs;
          body += cx->tail;
        }
        x += body.empty() ? "/>" : ">" + body + "</c>";
      }
      if (ex) x += ex->tail;
      x += "</row>";
    }
    x += "</sheetData>";
    if (!sh.merges.empty()) {
      x += CFormat("<mergeCells count=\"%d\">", static_cast<int>(sh.merges.size()));
      for (const MergeData& m : sh.merges) x += "<mergeCell ref=\"" + Cell(m.r1, m.c1) + ":" + Cell(m.r2, m.c2) + "\"/>";
      x += "</mergeCells>";
    }
    x += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>";
    if (!sh.pictures.empty()) {
      ++drawingNo;
      x += "<drawing r:id=\"rId1\"/>";
      sheetParts.emplace_back(CFormat("xl/worksheets/_rels/sheet%d.xml.rels", n),
                              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                                  CFormat("<Relationship Id=\"rId1\" Type=\"%s\" Target=\"../drawings/%sdrawing%d.xml\"/>", kRelDrawing, pre.c_str(), drawingNo) +
                                  "</Relationships>");
      types += CFormat("<Override PartName=\"/xl/drawings/%sdrawing%d.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>", pre.c_str(), drawingNo);
      std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
      std::string dRels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
      int k = 0;
      for (const auto& pic : sh.pictures) {
        // k restarts for each sheet and serves as the relationship id within its drawing; imageNo
        // runs on over the whole book, so image names are unique.
        ++k;
        ++imageNo;
        std::string media = CFormat("xl/media/%simage%d.%s", pre.c_str(), imageNo, pic->kind.c_str());
        sheetParts.emplace_back(media, std::string(pic->bytes.begin(), pic->bytes.end()));
        dRels += CFormat("<Relationship Id=\"rId%d\" Type=\"%s\" Target=\"../media/%simage%d.%s\"/>", k, kRelImage, pre.c_str(), imageNo, pic->kind.c_str());
        // Anchored to the cell under its top-left corner.
        int col0 = 0, row0 = 0;
        double left = pic->left, top = pic->top;
        // Whole columns are taken off the distance until the rest fits in the next one. With
        // columns of 48 points a left of 100 gives col0 = 2 and an offset of 4. A column of width
        // 0 ends the walk.
        for (double w; col0 < kMaxSheetCols - 1 && left >= (w = ColumnWidthToPoints(sh.ColumnWidthOf(col0 + 1))) && w > 0; ++col0) left -= w;
        for (double h; row0 < kMaxSheetRows - 1 && top >= (h = sh.RowHeightOf(row0 + 1)) && h > 0; ++row0) top -= h;
        long long cx = std::llround(pic->width * kEmuPerPoint), cy = std::llround(pic->height * kEmuPerPoint);
        d += CFormat("<xdr:oneCellAnchor><xdr:from><xdr:col>%d</xdr:col><xdr:colOff>%lld</xdr:colOff><xdr:row>%d</xdr:row><xdr:rowOff>%lld</xdr:rowOff></xdr:from>"
                     "<xdr:ext cx=\"%lld\" cy=\"%lld\"/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"%d\" name=\"Picture %d\"/>"
                     "<xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
                     "<xdr:blipFill><a:blip r:embed=\"rId%d\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>"
                     "<xdr:spPr><a:xfrm><a:off x=\"%lld\" y=\"%lld\"/><a:ext cx=\"%lld\" cy=\"%lld\"/></a:xfrm>"
                     "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>",
                     col0, std::llround(left * kEmuPerPoint), row0, std::llround(top * kEmuPerPoint), cx, cy, k + 1, k, k,
                     std::llround(pic->left * kEmuPerPoint), std::llround(pic->top * kEmuPerPoint), cx, cy);
      }
      d += "</xdr:wsDr>";
      dRels += "</Relationships>";
      sheetParts.emplace_back(CFormat("xl/drawings/%sdrawing%d.xml", pre.c_str(), drawingNo), d);
      sheetParts.emplace_back(CFormat("xl/drawings/_rels/%sdrawing%d.xml.rels", pre.c_str(), drawingNo), dRels);
    }
    x += "</worksheet>";
    sheetParts.emplace_back(CFormat("xl/worksheets/sheet%d.xml", n), std::move(x));
  }
  const int nSheets = static_cast<int>(book.sheets.size());
  wbXml += "</sheets></workbook>";
  wbRels += CFormat("<Relationship Id=\"rId%d\" Type=\"%s\" Target=\"styles.xml\"/>", nSheets + 1, kRelStyles);
  wbRels += CFormat("<Relationship Id=\"rId%d\" Type=\"%s\" Target=\"sharedStrings.xml\"/>", nSheets + 2, kRelStrings);
  wbRels += "</Relationships>";
  types += "</Types>";
  std::string ss = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  // The first number counts uses of strings by cells, the second the entries in the part: three
  // cells showing the same plain text give 3 and 1.
  ss += CFormat("<sst xmlns=\"%s\" count=\"%d\" uniqueCount=\"%d\">", kNsMain, strings.count, static_cast<int>(strings.xml.size()));
  for (const auto& s : strings.xml) ss += "<si>" + s + "</si>";
  ss += "</sst>";

  parts.emplace_back("[Content_Types].xml", types);
  parts.emplace_back("_rels/.rels",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"" + std::string(kRelDoc) + "\" Target=\"xl/workbook.xml\"/></Relationships>");
  parts.emplace_back("xl/workbook.xml", wbXml);
  parts.emplace_back("xl/_rels/workbook.xml.rels", wbRels);
  parts.emplace_back("xl/styles.xml", StylesXml(*book.styles));
  parts.emplace_back("xl/sharedStrings.xml", ss);
  for (auto& p : sheetParts) parts.push_back(std::move(p));
  // A book read from a package is merged with it so that what the model does not know is kept; a
  // new one is written as built above.
  if (book.source && !book.sourceWorkbook.empty())
    return WritePackage(path, OverSource(book, {parts.begin(), parts.end()}), why);
  return WritePackage(path, parts, why);
}

}  // namespace plat::office::xl
