/*
 * Stores multiline text with inline format codes and lays it out into lines and fragments. The
 * contents are split into paragraphs of words, each word is measured in its own font, and words
 * are filled into lines, which then become runs of one format placed from the attachment point.
 * Sizes, extents, drawing and exploding work from that layout, which is computed anew on each call
 * and not stored. The rotation is an angle within the plane of the normal, so code that changes or
 * reads both must settle the normal first. The filing methods save the raw contents, not the
 * layout.
 */
#include <map>
#include <tuple>
#include "Geom.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGiWorldDraw.h"
#include "cadhost/TextMetrics.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbMText, AcDbEntity, 0, 0, 0, MTEXT, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& p) { CHECK_WRITE m_location = p; return Acad::eOk; }
// Keeps the rotation angle as it is; since that is measured from the new plane's X axis, the text
// direction turns with the normal.
Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& n) {
  CHECK_WRITE
  if (n.isZeroLength()) return Acad::eInvalidInput;
  m_normal = n.normal();
  return Acad::eOk;
}
// Rotation 0 runs along the plane's X axis and a quarter turn along its Y axis.
AcGeVector3d AcDbMText::direction() const {
  return cadgeom::planeX(m_normal) * std::cos(m_rotation) + cadgeom::planeY(m_normal) * std::sin(m_rotation);
}
// Keeps the part of the vector that lies in the text plane, so the normal must be set beforehand.
// A vector along the normal has no such part and is refused.
Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& d) {
  CHECK_WRITE
  double x = d.dotProduct(cadgeom::planeX(m_normal)), y = d.dotProduct(cadgeom::planeY(m_normal));
  if (x == 0 && y == 0) return Acad::eInvalidInput;
  m_rotation = std::atan2(y, x);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setRotation(double a) { CHECK_WRITE m_rotation = a; return Acad::eOk; }
// The negated test refuses NaN as well as zero and negative heights.
Acad::ErrorStatus AcDbMText::setTextHeight(double h) {
  CHECK_WRITE
  if (!(h > 0)) return Acad::eInvalidInput;
  m_height = h;
  return Acad::eOk;
}
// Zero is allowed and turns wrapping off; the layout then takes the width of its widest line.
Acad::ErrorStatus AcDbMText::setWidth(double w) {
  CHECK_WRITE
  if (w < 0) return Acad::eNegativeValueNotAllowed;
  m_width = w;
  return Acad::eOk;
}
// The layout derives column and row from this number by division, so a value outside the nine
// points would misplace the text.
Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint a) {
  CHECK_WRITE
  if (a < kTopLeft || a > kBottomRight) return Acad::eInvalidInput;
  m_attachment = a;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection d) { CHECK_WRITE m_flow = d; return Acad::eOk; }
Acad::ErrorStatus AcDbMText::setLineSpacingFactor(double f) {
  CHECK_WRITE
  if (f < 0.25 || f > 4) return Acad::eInvalidInput;
  m_spacing = f;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId id) { CHECK_WRITE m_style = id; return Acad::eOk; }
// Returns the stored length in bytes, not characters. Zero means either that the object is not
// open for write or that the contents are now empty; null counts as empty.
int AcDbMText::setContents(const ACHAR* t) {
  if (assertWriteEnabled() != Acad::eOk) return 0;
  m_contents = t ? t : "";
  return static_cast<int>(m_contents.size());
}

// Format codes: \P new paragraph, \~ hard space, \\ \{ \} escapes, {...} groups, and
// codes with an argument up to ';' (\f, \H, \C, \W, \Q, \T, \A, \p) or a single one
// (\L \l \O \o \K \k).
std::string AcDbMText::text() const {
  std::string out;
  const std::string& s = m_contents;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '{' || c == '}') continue;
    // A backslash that ends the contents has no code after it and is kept as text.
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      continue;
    }
    char k = s[++i];
    switch (k) {
      case 'P': out += '\n'; break;
      case '~': out += ' '; break;
      case '\\': case '{': case '}': out += k; break;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
      case 'S': {  // stacked text a^b: both parts, a slash between (a superscript a^ alone)
        size_t end = s.find(';', i);
        // For "\S1#2;" the part is "1#2" and the output "1/2"; for "\Sa^;" nothing follows the
        // separator, so only "a" comes out.
        std::string part = s.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        size_t sep = part.find_first_of("^#/");
        out += part.substr(0, sep);
        if (sep != std::string::npos && sep + 1 < part.size()) out += "/" + part.substr(sep + 1);
        i = end == std::string::npos ? s.size() : end;
        break;
      }
      default: {
        // Leaves the index on the semicolon, which the loop then steps over. Without a semicolon
        // the rest of the contents is taken as the argument.
        size_t end = s.find(';', i);
        i = end == std::string::npos ? s.size() : end;
        break;
      }
    }
  }
  return out;
}

namespace {

// A character's advance as a share of the height, for fonts that cannot be read.
const double kAdvance = 0.6;

// The font and look in force at one point of the contents. Equality over every field decides where
// a word must end and where a fragment stops.
struct Format {
  std::string face, shx, big;
  double height = 0, widthFactor = 1, oblique = 0;
  bool underlined = false, overlined = false;
  bool operator==(const Format& o) const {
    return std::tie(face, shx, big, height, widthFactor, oblique, underlined, overlined) ==
           std::tie(o.face, o.shx, o.big, o.height, o.widthFactor, o.oblique, o.underlined, o.overlined);
  }
};

// A piece of a paragraph that wrapping never splits: a word with the spaces after it, a
// single ideograph, or a stacked fraction.
struct Word {
  // The text includes its trailing spaces, and trailingSpaces tells how many bytes to cut off to
  // get the body. For a stacked word it holds "top/bottom", which is also what gets measured.
  std::string text, top, bottom;
  Format format;
  bool stacked = false;
  int trailingSpaces = 0;
  double body = 0, all = 0;  // advances without and with the trailing spaces
};

// Counts the bytes that do not continue a UTF-8 character: "é" is C3 A9 and counts once.
size_t codePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Ideographs and kana break anywhere.
bool breaksAnywhere(const std::string& s, size_t i, size_t& len) {
  unsigned char c = s[i];
  // The length comes from the lead byte and is cut at the end of the string. Callers use it on a
  // false result too, to take the whole character.
  len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  if (i + len > s.size()) len = s.size() - i;
  if (len < 3) return false;
  // Bytes E4 B8 AD give 4 << 12 | 38 << 6 | 2D in hex, which is 4E2D and passes the test. A
  // four-byte character is not decoded; a fixed value past the limit lets all of them break.
  unsigned cp = c < 0xF0 ? (c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F) : 0x20000;
  return cp >= 0x2E80;
}

// Measures texts in one font at one height; advances come from the ink end of the text
// followed by a mark, less the mark's own ink end, so spaces count.
class Measure {
 public:
  // The advance of a word and of the spaces after it (one space measured per font).
  void measure(Word& w) {
    // Relies on the spaces being the last bytes of the text, which parse ensures by starting a new
    // word at the first non-space after them.
    const std::string body = w.text.substr(0, w.text.size() - w.trailingSpaces);
    w.body = advance(body, w.format);
    w.all = w.body;
    if (w.trailingSpaces) {
      // The key holds exactly what the measuring call receives. Slant, underline and overline are
      // not passed to it and so make no separate entries.
      auto key = std::make_tuple(w.format.face, w.format.shx, w.format.big, w.format.height, w.format.widthFactor);
      auto it = m_spaces.find(key);
      if (it == m_spaces.end()) it = m_spaces.emplace(key, advance(" ", w.format)).first;
      w.all += it->second * w.trailingSpaces;
    }
  }
  double advance(const std::string& text, const Format& f) {
    // Stops here so that an empty body, as in a word made of spaces alone, has no advance.
    if (text.empty()) return 0;
    cadhost::TextBox with, mark;
    if (cadhost::MeasureTextLine(text + "H", f.face, f.shx, f.big, f.height, f.widthFactor, with) &&
        markBox(f, mark))
      return std::max(0.0, with.right - mark.right);
    // Used when either measurement fails: three characters at height 2 and width factor 1 give 3 *
    // 2 * 0.6 = 3.6.
    return codePoints(text) * f.height * f.widthFactor * kAdvance;
  }

 private:
  // Caches failures along with the boxes, so the mark is measured once per font and size even when
  // the font cannot be read.
  bool markBox(const Format& f, cadhost::TextBox& b) {
    auto key = std::make_tuple(f.face, f.shx, f.big, f.height, f.widthFactor);
    auto it = m_marks.find(key);
    if (it == m_marks.end()) {
      cadhost::TextBox box;
      bool ok = cadhost::MeasureTextLine("H", f.face, f.shx, f.big, f.height, f.widthFactor, box);
      it = m_marks.emplace(key, std::make_pair(ok, box)).first;
    }
    b = it->second.second;
    return it->second.first;
  }
  std::map<std::tuple<std::string, std::string, std::string, double, double>, std::pair<bool, cadhost::TextBox>>
      m_marks;
  std::map<std::tuple<std::string, std::string, std::string, double, double>, double> m_spaces;
};

// The words of each paragraph, with the formats the codes give them.
std::vector<std::vector<Word>> parse(const std::string& s, const Format& base) {
  // Starts with one paragraph, so empty contents still give the layout a line to place.
  std::vector<std::vector<Word>> paras(1);
  // The top entry is the format in force. The base entry at the bottom is not popped, so back()
  // stays valid.
  std::vector<Format> stack{base};
  Word word;
  word.format = base;
  // Ends the current word and starts the next in the format in force. An empty word is dropped
  // unless it is stacked, so flushing twice does no harm.
  auto flush = [&]() {
    if (!word.text.empty() || word.stacked) paras.back().push_back(word);
    word = Word();
    word.format = stack.back();
  };
  // Spaces join the word before them and the next visible character starts a new one: "ab  cd"
  // becomes "ab  " with two trailing spaces, then "cd". The format test also lets a fresh word
  // pick up a code that changed the format after the last flush.
  auto add = [&](const std::string& ch, bool space) {
    if (!(word.format == stack.back()) || (!space && word.trailingSpaces > 0)) flush();
    word.text += ch;
    if (space) ++word.trailingSpaces;
  };
  // Expects the index on the code letter and leaves it on the semicolon, or at the end of the
  // string if there is none, for the loop to step past.
  auto argument = [&](size_t& i) {
    size_t end = s.find(';', i + 1);
    std::string a = s.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    i = end == std::string::npos ? s.size() : end;
    return a;
  };
  // A value ending in x multiplies and a plain one replaces: with height 2, "1.5x" gives 3 and
  // "1.5" gives 1.5. An empty, unreadable, zero or negative argument keeps the current value.
  auto scaled = [](const std::string& a, double current) {
    if (a.empty()) return current;
    char* end = nullptr;
    double v = std::strtod(a.c_str(), &end);
    if (!(v > 0) || !std::isfinite(v)) return current;
    return end && (*end == 'x' || *end == 'X') ? current * v : v;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // The group works on a copy of the current format, so changes made inside it end with its
    // closing brace.
    if (c == '{') { flush(); stack.push_back(stack.back()); word.format = stack.back(); continue; }
    // A closing brace without an open group is ignored, which keeps the base format on the stack.
    if (c == '}') { if (stack.size() > 1) { flush(); stack.pop_back(); word.format = stack.back(); } continue; }
    if (c == '\n') { flush(); paras.emplace_back(); continue; }
    if (c == ' ') { add(" ", true); continue; }
    if (c != '\\' || i + 1 >= s.size()) {
      size_t len = 1;
      // Flushing on both sides makes the character a word of its own, so a line may break before
      // or after it.
      if (breaksAnywhere(s, i, len)) {
        flush();
        add(s.substr(i, len), false);
        flush();
      } else {
        add(s.substr(i, len), false);
      }
      i += len - 1;
      continue;
    }
    char k = s[++i];
    // Refers to the top of the stack, so the cases below change the format in place. Each flushes
    // first, so that text already gathered keeps the old format.
    Format& f = stack.back();
    switch (k) {
      case 'P': flush(); paras.emplace_back(); break;
      case '~': add(" ", false); break;  // a space that does not break
      case '\\': case '{': case '}': add(std::string(1, k), false); break;
      case 'L': flush(); f.underlined = true; break;
      case 'l': flush(); f.underlined = false; break;
      case 'O': flush(); f.overlined = true; break;
      case 'o': flush(); f.overlined = false; break;
      case 'K': case 'k': break;
      case 'H': flush(); f.height = scaled(argument(i), f.height); break;
      case 'W': flush(); f.widthFactor = scaled(argument(i), f.widthFactor); break;
      case 'Q': {
        flush();
        // Degrees become radians here; an argument that does not start with a number reads as 0
        // and sets the text upright.
        const double a = std::strtod(argument(i).c_str(), nullptr);
        if (std::isfinite(a)) f.oblique = a * M_PI / 180;
        break;
      }
      case 'f': {
        flush();
        std::string a = argument(i);
        // Keeps the face name and drops the settings after the first bar. Clearing the shape fonts
        // matters because a format names either a face or a shape font.
        f.face = a.substr(0, a.find('|'));
        f.shx.clear(), f.big.clear();
        break;
      }
      case 'F': {
        flush();
        std::string a = argument(i);
        size_t comma = a.find(',');
        f.face.clear();
        // "\Fone,two;" sets the shape font "one" and the big font "two"; without a comma the big
        // font is cleared.
        f.shx = a.substr(0, comma);
        f.big = comma == std::string::npos ? "" : a.substr(comma + 1);
        break;
      }
      case 'S': {
        flush();
        std::string a = argument(i);
        size_t sep = a.find_first_of("^#/");
        // The flag makes the following flush keep the word even when its argument is empty.
        word.stacked = true;
        word.top = a.substr(0, sep);
        word.bottom = sep == std::string::npos ? "" : a.substr(sep + 1);
        word.text = word.bottom.empty() ? word.top : word.top + "/" + word.bottom;
        flush();
        break;
      }
      default: argument(i); break;  // \A \C \c \T \p and the like: no effect on the layout
    }
  }
  // The last word has no later code or paragraph to push it out.
  flush();
  return paras;
}

}  // namespace

// Fills lines greedily, then sets baselines, then places the box, because centring and lower
// attachments need the final width and height. Afterwards left and right are distances from
// topLeft along x, and the text height runs down from it against y.
AcDbMText::Layout AcDbMText::layout() const {
  Layout out;
  out.x = direction();
  out.y = m_normal.crossProduct(out.x).normal();
  // The style's font and the text height.
  Format base;
  base.height = m_height;
  // Stands when the style cannot be opened; an opened style replaces it with its own font.
  base.shx = "txt";
  AcDbTextStyleTableRecord* style = nullptr;
  if (acdbOpenObject(style, m_style, AcDb::kForRead) == Acad::eOk) {
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    style->font(base.face, bold, italic, charset, pitch);
    const ACHAR* f = nullptr;
    style->fileName(f);
    // A TrueType face takes precedence over the style's shape files, which are then left empty. A
    // null file name becomes an empty string.
    base.shx = base.face.empty() && f ? f : "";
    style->bigFontFileName(f);
    base.big = base.face.empty() && f ? f : "";
    if (style->xScale() > 0) base.widthFactor = style->xScale();
    style->close();
  }
  // Lives for one layout, so its cached marks and spaces are shared by the words of this text
  // alone.
  Measure measure;
  struct Line {
    std::vector<Word> words;
    double width = 0, height = 0;
  };
  std::vector<std::pair<Line, int>> lines;  // with their paragraph
  std::vector<std::vector<Word>> paras = parse(m_contents, base);
  for (size_t p = 0; p < paras.size(); ++p) {
    Line line;
    double pending = 0;  // advance of the spaces after the last word so far
    for (Word& w : paras[p]) {
      measure.measure(w);
      const double wBody = w.body, wAll = w.all;
      // Spaces count only when another word follows on the line. With width 10, a line of 6 and a
      // pending space of 1, a word of 3 still fits while one of 4 wraps. The first word is placed
      // whatever its width, so an overlong word sticks out instead of leaving an empty line; the
      // small factor absorbs rounding.
      if (m_width > 0 && !line.words.empty() && line.width + pending + wBody > m_width * (1 + 1e-9)) {
        lines.emplace_back(line, static_cast<int>(p));
        line = Line();
        pending = 0;
      }
      line.width += pending + wBody;
      pending = wAll - wBody;
      line.height = std::max(line.height, w.format.height);
      line.words.push_back(w);
    }
    // A blank paragraph has no word to give it a height but must still take up a line.
    if (line.height == 0) line.height = m_height;
    lines.emplace_back(line, static_cast<int>(p));
  }
  double widest = 0;
  for (const auto& l : lines) widest = std::max(widest, l.first.width);
  out.width = m_width > 0 ? m_width : widest;
  // Baselines: the first a line height under the top, then 5/3 of each line's height
  // times the spacing factor.
  std::vector<double> baselines;
  double y = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // At height 3 and spacing 1 the first baseline lies at 3 and the second at 3 + 3 * 1.6667,
    // about 8. Each step uses the height of the line it leads to.
    y += i == 0 ? lines[i].first.height : lines[i].first.height * 1.6667 * m_spacing;
    baselines.push_back(y);
  }
  // The height ends at the last baseline, so descenders of the last line reach below it.
  out.height = y;
  // Attachments run 1 to 9 row by row: 6 gives column 2 and row 1, which moves the corner a full
  // width back and half the height up from the location.
  const int col = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
  out.topLeft = m_location - out.x * (out.width * col / 2.0) + out.y * (out.height * row / 2.0);
  out.left = HUGE_VAL, out.right = -HUGE_VAL;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i].first;
    // In a box of 10, a line of 6 starts at 0, 2 or 4 for the left, centre and right columns. A
    // line wider than the box gives a negative start when centred or right-aligned.
    double x = (out.width - l.width) * col / 2.0;
    out.left = std::min(out.left, x);
    out.right = std::max(out.right, x + l.width);
    // Fragments: runs of one format along the line.
    for (size_t k = 0; k < l.words.size();) {
      AcDbMTextFragment frag;
      const Format& f = l.words[k].format;
      frag.location = out.topLeft + out.x * x - out.y * baselines[i];
      frag.normal = m_normal, frag.direction = out.x;
      // One field carries either a face or a shape font name; subWorldDraw has to tell them apart
      // again.
      frag.font = f.face.empty() ? f.shx : f.face;
      frag.bigfont = f.big;
      frag.capsHeight = f.height, frag.widthFactor = f.widthFactor, frag.obliqueAngle = f.oblique;
      frag.underlined = f.underlined, frag.overlined = f.overlined;
      frag.line = static_cast<int>(i), frag.paragraph = lines[i].second;
      // The words' own advances, so that the line is as long as wrapping measured it;
      // the spaces that end a line take no room.
      double adv = 0;
      const size_t from = k;
      if (l.words[k].stacked) {
        frag.text = l.words[k].text, frag.stackTop = l.words[k].top, frag.stackBottom = l.words[k].bottom;
        ++k;
      } else {
        // The first word always, so the walk moves on whatever the formats compare as.
        frag.text = l.words[k++].text;
        for (; k < l.words.size() && !l.words[k].stacked && l.words[k].format == f; ++k) frag.text += l.words[k].text;
      }
      // The line's last word adds its body alone, matching the width found while wrapping, so
      // right-aligned text ends at the box edge whatever spaces follow it.
      for (size_t w = from; w < k; ++w) adv += w + 1 == l.words.size() ? l.words[w].body : l.words[w].all;
      frag.extents = AcGePoint2d(adv, f.height);
      x += adv;
      if (!frag.text.empty()) out.fragments.push_back(std::move(frag));
    }
  }
  if (out.left > out.right) out.left = out.right = 0;
  return out;
}

// Runs a full layout, as actualWidth does; code that needs several measures is better served by
// one layout() call.
double AcDbMText::actualHeight() const { return layout().height; }
// The span the lines really cover, which can be less than the set width, or more when a single
// word exceeds it.
double AcDbMText::actualWidth() const {
  const Layout l = layout();
  return l.right - l.left;
}
// Appends the corners in the order top left, top right, bottom left, bottom right, without
// clearing the array. The box covers the lines as placed, not the set width.
Acad::ErrorStatus AcDbMText::getBoundingPoints(AcGePoint3dArray& pts) const {
  const Layout l = layout();
  const AcGePoint3d tl = l.topLeft + l.x * l.left;
  const AcGeVector3d w = l.x * (l.right - l.left), h = l.y * l.height;
  pts.append(tl), pts.append(tl + w), pts.append(tl - h), pts.append(tl + w - h);
  return Acad::eOk;
}
void AcDbMText::explodeFragments(AcDbMTextEnum enumFunc, void* param, AcGiWorldDraw*) const {
  if (!enumFunc) return;
  // The fragments live in this local layout, so the callback must copy whatever it wants to keep.
  // A zero return from it stops the walk.
  Layout l = layout();
  for (AcDbMTextFragment& f : l.fragments)
    if (!enumFunc(&f, param)) break;
}
Acad::ErrorStatus AcDbMText::subTransformBy(const AcGeMatrix3d& m) {
  // Taken before the normal changes, because direction() is computed from the old normal and
  // rotation.
  AcGeVector3d dir = direction();
  dir.transformBy(m);
  m_location = m * m_location;
  AcGeVector3d u = cadgeom::planeX(m_normal), v = cadgeom::planeY(m_normal);
  u.transformBy(m);
  v.transformBy(m);
  // Crossing the transformed plane axes keeps the normal square to the text under uneven scaling
  // and flips it under a mirror: mirroring X turns (0,0,1) into (0,0,-1).
  AcGeVector3d n = u.crossProduct(v);
  if (n.isZeroLength()) return Acad::eDegenerateGeometry;
  m_normal = n.normal();
  double s = m.scale();
  m_height *= s;
  m_width *= s;
  // The new normal has its own X and Y axes, so the old angle no longer applies and is measured
  // again from the transformed direction.
  m_rotation = std::atan2(dir.dotProduct(cadgeom::planeY(m_normal)), dir.dotProduct(cadgeom::planeX(m_normal)));
  return Acad::eOk;
}
// One text per line, or per run of one height and width on it, in the text's style
// (a text entity holds one font, so face changes within a line stay in one text).
Acad::ErrorStatus AcDbMText::subExplode(AcDbVoidPtrArray& out) const {
  const Layout l = layout();
  const double angle = m_rotation;
  std::vector<AcDbMTextFragment> runs;
  for (const AcDbMTextFragment& f : l.fragments) {
    // Neighbouring fragments join when they share line, height, width factor and slant. The joined
    // run keeps the first one's location, which is where the new text starts.
    if (!runs.empty() && runs.back().line == f.line && runs.back().capsHeight == f.capsHeight &&
        runs.back().widthFactor == f.widthFactor && runs.back().obliqueAngle == f.obliqueAngle)
      runs.back().text += f.text;
    else
      runs.push_back(f);
  }
  for (const AcDbMTextFragment& f : runs) {
    std::string shown = f.text;
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    // A run of nothing but spaces yields no entity.
    if (shown.empty()) continue;
    // The new texts go out as raw pointers and nothing here keeps or deletes them, so they belong
    // to the receiver of the array. The fragment's location is the left end of its baseline.
    auto* t = new AcDbText(f.location, shown.c_str(), m_style, f.capsHeight, angle);
    t->setPropertiesFrom(this);
    t->setNormal(m_normal);
    t->setWidthFactor(f.widthFactor);
    if (f.obliqueAngle != 0) t->setOblique(f.obliqueAngle);
    out.append(t);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::subGetGeomExtents(AcDbExtents& e) const {
  AcGePoint3dArray pts;
  // All four corners go in, since for rotated text two opposite ones would not span the box.
  getBoundingPoints(pts);
  e = AcDbExtents();
  for (const AcGePoint3d& p : pts) e.addPoint(p);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::subGetGripPoints(AcGePoint3dArray& p, AcDbIntArray&, AcDbIntArray&) const {
  p.append(m_location);
  return Acad::eOk;
}
bool AcDbMText::subWorldDraw(AcGiWorldDraw* d) {
  const Layout l = layout();
  // Each fragment in the font it was measured in: a face the format names, else the
  // style's TrueType face or its shape font.
  std::string face, file, big;
  cadhost::StyleFont(m_style, face, file, big);
  for (const AcDbMTextFragment& f : l.fragments) {
    AcGiTextStyle style("", f.bigfont.c_str(), f.capsHeight, f.widthFactor, f.obliqueAngle, 1, false, false, false,
                        false, false);
    // The lower-case copy serves only to look for the extension; the font name itself is passed on
    // with its case kept.
    std::string lower = f.font;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    // A shape font is one with no name, one equal to the style's own file when the style has no
    // face, or one whose name contains .shx.
    const bool shape = f.font.empty() || (face.empty() && f.font == file) || lower.find(".shx") != std::string::npos;
    if (!shape) {
      style.setFont(f.font.c_str(), false, false, 0, 0);
    } else {
      const std::string name = f.font.empty() ? file : f.font;
      // Adds the extension when the name lacks it, but leaves an empty name empty.
      style.setFileName(lower.find(".shx") != std::string::npos || name.empty() ? name.c_str() : (name + ".shx").c_str());
    }
    d->geometry().text(f.location, m_normal, f.direction, f.text.c_str(), -1, false, style);
  }
  return true;
}
Acad::ErrorStatus AcDbMText::subSetDatabaseDefaults(AcDbDatabase* db) {
  // A style already chosen is kept; the database's own fills in only when none is set.
  if (db && m_style.isNull()) m_style = db->textstyle();
  return Acad::eOk;
}
// The fields carry no tags, so their order and types here must match dwgInFields exactly.
Acad::ErrorStatus AcDbMText::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writePoint3d(m_location);
  f->writeVector3d(m_normal);
  f->writeDouble(m_rotation);
  f->writeDouble(m_height);
  f->writeDouble(m_width);
  f->writeDouble(m_spacing);
  f->writeInt16(static_cast<int16_t>(m_attachment));
  f->writeInt16(static_cast<int16_t>(m_flow));
  f->writeHardPointerId(m_style);
  f->writeString(m_contents);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbMText::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  f->readPoint3d(&m_location);
  f->readVector3d(&m_normal);
  f->readDouble(&m_rotation);
  f->readDouble(&m_height);
  f->readDouble(&m_width);
  f->readDouble(&m_spacing);
  int16_t a = 1, fl = 1;
  f->readInt16(&a);
  f->readInt16(&fl);
  // Brings a stored value into the range on which the layout's column and row arithmetic relies.
  m_attachment = static_cast<AttachmentPoint>(std::clamp<int>(a, 1, 9));
  m_flow = static_cast<FlowDirection>(fl);
  f->readHardPointerId(&m_style);
  f->readString(m_contents);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbMText::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbMText");
  f->writePoint3d(10, m_location);
  f->writeDouble(40, m_height);
  f->writeDouble(41, m_width);
  f->writeInt16(71, static_cast<int16_t>(m_attachment));
  f->writeInt16(72, static_cast<int16_t>(m_flow));
  // Long contents go in pieces of 250 bytes (group 3), the last in group 1; a piece
  // never ends inside a UTF-8 character.
  size_t pos = 0;
  // If a three-byte character starts at offset 249 of the piece, offset 250 is a continuation
  // byte, so the piece shrinks to 249 bytes and the character opens the next. Exactly 250
  // remaining bytes go out as the last piece.
  while (m_contents.size() - pos > 250) {
    size_t n = 250;
    while (n > 0 && (static_cast<unsigned char>(m_contents[pos + n]) & 0xC0) == 0x80) --n;
    f->writeString(3, m_contents.substr(pos, n));
    pos += n;
  }
  f->writeString(1, m_contents.substr(pos));
  AcDbStub* s = m_style.stub();
  auto* rec = s && s->object ? AcDbSymbolTableRecord::cast(s->object) : nullptr;
  // The style is filed by name, and the group is left out when the id leads to no record in
  // memory.
  if (rec) f->writeString(7, rec->name());
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector3d(210, m_normal);
  // Written as a vector in place of an angle; on reading it takes precedence over group 50.
  f->writeVector3d(11, direction());
  f->writeDouble(44, m_spacing);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbMText::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  std::string head, last;
  bool dirGiven = false;
  AcGeVector3d dir;
  double rot = 0;
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 10: m_location = g.point; break;
      case 40: m_height = g.real; break;
      case 41: m_width = g.real; break;
      case 71: m_attachment = static_cast<AttachmentPoint>(std::clamp<int64_t>(g.integer, 1, 9)); break;
      case 72: m_flow = static_cast<FlowDirection>(g.integer); break;
      // The pieces are joined in the order they arrive and the group 1 text is put after them once
      // all groups are read.
      case 3: head += g.text; break;
      case 1: last = g.text; break;
      case 44: m_spacing = g.real; break;
      case 50: rot = g.real * M_PI / 180; break;
      case 11: dir = g.point.asVector(), dirGiven = true; break;
      case 210: m_normal = g.point.asVector().normal(); break;
      // The name is looked up in the text style table of the filer's database; without a database
      // the style stays as it was.
      case 7: {
        AcDbTextStyleTable* t = nullptr;
        if (f->database() && f->database()->getTextStyleTable(t, AcDb::kForRead) == Acad::eOk) {
          t->getAt(g.text.c_str(), m_style);
          t->close();
        }
        break;
      }
      default: break;
    }
  }
  m_contents = head + last;
  // Waits until all groups are read, because the angle depends on the normal and group 210 may
  // come after group 11. A missing or zero direction falls back to the angle of group 50, or to 0.
  if (dirGiven && !dir.isZeroLength())
    m_rotation = std::atan2(dir.dotProduct(cadgeom::planeY(m_normal)), dir.dotProduct(cadgeom::planeX(m_normal)));
  else
    m_rotation = rot;
  return Acad::eOk;
}
