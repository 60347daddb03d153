// A document as rich text, for views that show a run's Word output without Word.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "WordData.h"
#include "platform/NumText.h"
#include "platform/OfficeWord.h"

namespace plat::office {

using namespace wd;

namespace {

// Decodes one UTF-8 sequence at i (advancing it); malformed bytes come back as '?'.
unsigned NextCodePoint(const std::string& s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // A lead byte tells how many continuation bytes follow. A byte from 0x80 to 0xBF cannot start a
  // sequence and gives -1, so it becomes one '?' and decoding goes on with the next byte.
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (more < 0) return '?';
  // The mask keeps the payload bits of the lead byte. E4 B8 AD has two more bytes: 0xE4 & 0x0F is
  // 4, then the value grows to 0x138 and to 0x4E2D.
  unsigned cp = c & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    // A byte that does not continue the sequence is left unread, so the next call decodes it by
    // itself and the text after a cut sequence is not swallowed.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

// RTF takes the number of this control word as a signed 16-bit value, so 0xD83D goes out as
// -10179. The '?' is the one-character substitute that uc1 in ToRtf tells readers to skip.
void AppendUnit(std::string& out, unsigned unit) {
  out += CFormat("\\u%d?", static_cast<int>(static_cast<int16_t>(unit)));
}

std::string EscapeText(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned cp = NextCodePoint(s, i);
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\n') {
      out += "\\line ";
    } else if (cp == '\t') {
      out += "\\tab ";
    } else if (cp == '\r') {
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      AppendUnit(out, cp);
    } else {
      // U+1F600 gives v = 0xF600 and the surrogate pair 0xD83D, 0xDE00.
      const unsigned v = cp - 0x10000;
      AppendUnit(out, 0xD800 + (v >> 10));
      AppendUnit(out, 0xDC00 + (v & 0x3FF));
    }
  }
  return out;
}

struct WordRtfWriter {
  std::map<std::string, int> fonts;
  std::map<long, int> colors;  // 0x00BBGGRR -> index from 1
  std::string body;

  // Numbers follow the order of first use without gaps, which ToRtf relies on when it turns the
  // map into a list by index.
  int FontIndex(const std::string& name) {
    auto it = fonts.find(name);
    if (it != fonts.end()) return it->second;
    const int n = static_cast<int>(fonts.size());
    fonts.emplace(name, n);
    return n;
  }
  int ColorIndex(long bgr) {
    // Colour 0 takes index 0, the empty first entry ToRtf writes in the colour table, so it needs
    // no place in the map and the others start at 1.
    if (!bgr) return 0;
    auto it = colors.find(bgr);
    if (it != colors.end()) return it->second;
    const int n = static_cast<int>(colors.size()) + 1;
    colors.emplace(bgr, n);
    return n;
  }

  void Picture(const PicData& pic) {
    std::string kind;
    size_t skip = 0;
    if (pic.kind == "png")
      kind = "\\pngblip";
    else if (pic.kind == "jpeg")
      kind = "\\jpegblip";
    else if (pic.kind == "emf")
      kind = "\\emfblip";
    else if (pic.kind == "wmf")
      kind = "\\wmetafile8";
    else if (pic.kind == "bmp")
      kind = "\\dibitmap0", skip = 14;  // the file header is not part of a DIB
    else
      return;
    const long w = std::lround(pic.width * 20), h = std::lround(pic.height * 20);
    body += CFormat("{\\pict%s\\picwgoal%ld\\pichgoal%ld\n", kind.c_str(), w, h);
    static const char* hex = "0123456789abcdef";
    for (size_t i = skip; i < pic.bytes.size(); ++i) {
      body += hex[pic.bytes[i] >> 4];
      body += hex[pic.bytes[i] & 15];
      if ((i - skip) % 64 == 63) body += '\n';
    }
    body += "}";
  }

  void Runs(const ParaData& p) {
    for (const wd::RunData& r : p.runs) {
      if (r.pic) {
        Picture(*r.pic);
        continue;
      }
      if (r.text.empty()) continue;
      const WordFont& f = r.font;
      // The braces keep a run's formatting from reaching the next one. Font size is in
      // half-points, so 10.5 points are written as 21.
      body += CFormat("{\\f%d\\fs%ld", FontIndex(f.name), std::lround(f.size * 2));
      if (f.bold) body += "\\b";
      if (f.italic) body += "\\i";
      if (f.underline) body += "\\ul";
      if (f.strike) body += "\\strike";
      if (f.doubleStrike) body += "\\striked1";
      if (f.superscript) body += "\\super";
      if (f.subscript) body += "\\sub";
      if (int c = ColorIndex(f.color)) body += CFormat("\\cf%d", c);
      // The space ends the last control word; without it, text beginning with a digit or letter
      // would be read as part of that word.
      body += " " + EscapeText(r.text) + "}";
    }
  }

  static const char* Align(int a) {
    switch (a) {
      case wdAlignParagraphCenter:
        return "\\qc";
      case wdAlignParagraphRight:
        return "\\qr";
      case wdAlignParagraphJustify:
        return "\\qj";
      default:
        return "\\ql";
    }
  }

  void Para(const ParaData& p) {
    body += std::string("\\pard") + Align(p.align) + " ";
    Runs(p);
    body += "\\par\n";
  }

  void Table(const TableData& t) {
    for (int r = 1; r <= t.rows; ++r) {
      body += "\\trowd\\trgaph108";
      double x = 0;
      for (int c = 1; c <= t.cols; ++c) {
        const wd::CellData& cell = t.At(r, c);
        if (cell.r1) {
          if (cell.c1 < c)
            body += "\\clmrg";
          else if (cell.c2 > c)
            body += "\\clmgf";
          if (cell.r1 < r)
            body += "\\clvmrg";
          else if (cell.r2 > cell.r1)
            body += "\\clvmgf";
        }
        if (t.borders) body += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs";
        x += t.widths[static_cast<size_t>(c - 1)];
        // The value is the cell's right edge measured from the start of the row, so the widths are
        // summed and the sum is rounded, which keeps rounding errors from adding up.
        body += CFormat("\\cellx%ld", std::lround(x * 20));
      }
      body += "\n";
      for (int c = 1; c <= t.cols; ++c) {
        const wd::CellData& cell = t.At(r, c);
        body += "\\pard\\intbl ";
        for (size_t i = 0; i < cell.paras.size(); ++i) {
          if (i) body += "\\par ";
          body += Align(cell.paras[i]->align);
          body += " ";
          Runs(*cell.paras[i]);
        }
        body += "\\cell\n";
      }
      body += "\\row\n";
    }
    body += "\\pard\n";
  }
};

}  // namespace

std::string WordDocument::ToRtf() const {
  WordRtfWriter w;
  // Taken before the body so that this font gets number 0, the one deff0 names.
  w.FontIndex("Calibri");
  if (doc_)
    for (const Block& b : doc_->body) {
      if (b.para) w.Para(*b.para);
      if (b.table) w.Table(*b.table);
    }
  // The body had to be built first: doing so fills the font and colour maps, whose tables must
  // stand before it in the output.
  std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl";
  std::vector<std::string> byIndex(w.fonts.size());
  for (const auto& [name, i] : w.fonts) byIndex[static_cast<size_t>(i)] = name;
  for (size_t i = 0; i < byIndex.size(); ++i)
    out +=
        CFormat("{\\f%d\\fnil\\fcharset134 ", static_cast<int>(i)) + EscapeText(byIndex[i]) + ";}";
  out += "}\n{\\colortbl;";
  std::vector<long> colors(w.colors.size());
  for (const auto& [bgr, i] : w.colors) colors[static_cast<size_t>(i - 1)] = bgr;
  for (long c : colors)
    out += CFormat("\\red%ld\\green%ld\\blue%ld;", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  out += "}\n" + w.body + "}";
  return out;
}

}  // namespace plat::office
