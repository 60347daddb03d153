/*
 * Writes an RtfDocument as RTF text made of ASCII characters alone. The runs are walked twice:
 * first to number the fonts and colors, since both tables stand ahead of the text, and then to
 * write the blocks with those numbers. The second walk must build its keys exactly as the first
 * did, or it would use a number that is not in the table. Paragraphs and runs are written
 * self-contained, so no format has to be switched off afterwards.
 */
#include "QuorRtf/RtfWriter.h"

#include <cstdint>
#include <map>
#include <tuple>

#include "platform/Encoding.h"
#include "platform/NumText.h"

namespace qrtf {
namespace {

using FontKey = std::tuple<std::string, int, int>;  // face, charset, pitch and family

void AppendText(std::string& out, const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = plat::DecodeUtf8(text, pos);
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\n') {
      out += "\\line ";
    } else if (cp == '\t') {
      out += "\\tab ";
    } else if (cp < 0x20) {
      continue;
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp <= 0xFFFF) {
      // The number is a signed 16-bit value: U+4E2D is written as 20013, U+FF0C as -244.
      out += plat::CFormat("\\u%d?", static_cast<int>(static_cast<std::int16_t>(cp)));
    } else {
      // Beyond 16 bits a surrogate pair is needed: 0x1F600 leaves 0xF600, which gives 0xD83D and
      // 0xDE00, written as -10179 and -8704.
      const char32_t v = cp - 0x10000;
      const int hi = static_cast<std::int16_t>(0xD800 + (v >> 10));
      const int lo = static_cast<std::int16_t>(0xDC00 + (v & 0x3FF));
      out += plat::CFormat("\\u%d?\\u%d?", hi, lo);
    }
  }
}

// A ';' ends the name in the font table, so one inside the name is escaped.
void AppendFontName(std::string& out, const std::string& face) {
  std::size_t start = 0;
  for (std::size_t semi; (semi = face.find(';', start)) != std::string::npos; start = semi + 1) {
    AppendText(out, face.substr(start, semi - start));
    out += "\\'3b";
  }
  AppendText(out, face.substr(start));
}

// Looks at the family bits alone. The pitch is written apart as \fprq, so 0x22 becomes
// \fswiss\fprq2.
const char* FamilyWord(int pitchAndFamily) {
  switch (pitchAndFamily & 0xF0) {
    case 0x10: return "froman";
    case 0x20: return "fswiss";
    case 0x30: return "fmodern";
    case 0x40: return "fscript";
    case 0x50: return "fdecor";
    default: return "fnil";
  }
}

const char* PictWord(RtfPictType t) {
  switch (t) {
    case RtfPictType::Png: return "\\pngblip";
    case RtfPictType::Jpeg: return "\\jpegblip";
    case RtfPictType::Wmf: return "\\wmetafile8";
    case RtfPictType::Emf: return "\\emfblip";
    case RtfPictType::Bmp: return "\\dibitmap0";
  }
  return "\\pngblip";
}

class Writer {
 public:
  explicit Writer(const RtfDocument& doc) : m_doc(doc) {}

  std::string Write() {
    // Has to run first: the header below and the runs after it take their numbers from these
    // tables.
    CollectTables();
    std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl";
    for (const FontKey* key : m_fontOrder) {
      const auto& [face, charset, pf] = *key;
      out += plat::CFormat("{\\f%d\\%s", m_fonts[*key], FamilyWord(pf));
      if (pf & 0x03) out += plat::CFormat("\\fprq%d", pf & 0x03);
      // The space ends the control word; without it a name that starts with a digit would be read
      // as part of the charset number.
      out += plat::CFormat("\\fcharset%d ", charset);
      AppendFontName(out, face);
      out += ";}";
    }
    // The lone semicolon is entry 0, the automatic color, which is why the numbers of real colors
    // start at 1.
    out += "}\n{\\colortbl ;";
    for (std::uint32_t c : m_colorOrder)
      out += plat::CFormat("\\red%u\\green%u\\blue%u;", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
    out += "}\n";
    for (const RtfBlock& block : m_doc.blocks) {
      if (!block.isTable) {
        Paragraph(out, block.paragraph, false, "\\par\n");
        continue;
      }
      for (const RtfRow& row : block.table.rows) {
        out += "\\trowd";
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
          // A cell without a usable edge gets one by its position, 1440 twips per column: the
          // third cell ends at 4320.
          const int right = row.cells[c].right > 0 ? row.cells[c].right : static_cast<int>(c + 1) * 1440;
          // Single thin borders on every side, as a grid of data is read best.
          out += plat::CFormat(
              "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
              "\\clbrdrr\\brdrs\\brdrw10\\cellx%d",
              right);
        }
        out += '\n';
        for (const RtfCell& cell : row.cells) {
          if (cell.paragraphs.empty()) {
            // An empty cell is still written, or the cells after it would move one column to the
            // left.
            out += "\\pard\\intbl\\cell\n";
            continue;
          }
          // The last paragraph ends with \cell in place of \par; having both would add an empty
          // paragraph to the cell.
          for (std::size_t p = 0; p < cell.paragraphs.size(); ++p)
            Paragraph(out, cell.paragraphs[p], true, p + 1 < cell.paragraphs.size() ? "\\par\n" : "\\cell\n");
        }
        out += "\\row\n";
      }
    }
    out += "}\n";
    return out;
  }

 private:
  template <typename F>
  void ForEachRun(F f) {
    auto para = [&](const RtfParagraph& p) {
      for (const RtfRun& r : p.runs) f(r);
    };
    for (const RtfBlock& block : m_doc.blocks) {
      if (!block.isTable) {
        para(block.paragraph);
        continue;
      }
      for (const RtfRow& row : block.table.rows)
        for (const RtfCell& cell : row.cells)
          for (const RtfParagraph& p : cell.paragraphs) para(p);
    }
  }

  void CollectTables() {
    // Picture runs are included, because Run writes a font and perhaps a color for them too.
    ForEachRun([&](const RtfRun& r) {
      const FontKey key{r.format.face, r.format.charset, r.format.pitchAndFamily};
      // The size is taken before the insertion, so fonts are numbered 0, 1, 2 in order of first
      // use, and a repeated font keeps its number.
      auto [it, added] = m_fonts.emplace(key, static_cast<int>(m_fonts.size()));
      if (added) m_fontOrder.push_back(&it->first);
      if (!r.format.autoColor) {
        const std::uint32_t c = r.format.color & 0xFFFFFFu;
        if (m_colors.emplace(c, static_cast<int>(m_colors.size()) + 1).second) m_colorOrder.push_back(c);
      }
    });
  }

  // \pard resets what the paragraph before had set, so left alignment and zero indents need not be
  // written. It also clears \intbl, which therefore follows it.
  void Paragraph(std::string& out, const RtfParagraph& p, bool inTable, const char* end) {
    out += "\\pard";
    if (inTable) out += "\\intbl";
    switch (p.align) {
      case RtfAlign::Right: out += "\\qr"; break;
      case RtfAlign::Center: out += "\\qc"; break;
      case RtfAlign::Justify: out += "\\qj"; break;
      case RtfAlign::Left: break;
    }
    if (p.leftIndent) out += plat::CFormat("\\li%d", p.leftIndent);
    if (p.rightIndent) out += plat::CFormat("\\ri%d", p.rightIndent);
    if (p.firstIndent) out += plat::CFormat("\\fi%d", p.firstIndent);
    for (int tab : p.tabs) out += plat::CFormat("\\tx%d", tab);
    for (const RtfRun& r : p.runs) Run(out, r);
    out += end;
  }

  // The braces keep the format of a run from reaching the next one, so only properties that are on
  // are written.
  void Run(std::string& out, const RtfRun& r) {
    const RtfCharFormat& f = r.format;
    out += plat::CFormat("{\\f%d\\fs%d", m_fonts[FontKey{f.face, f.charset, f.pitchAndFamily}],
                         (f.heightTwips + 5) / 10);
    if (!f.autoColor) out += plat::CFormat("\\cf%d", m_colors[f.color & 0xFFFFFFu]);
    if (f.bold) out += "\\b";
    if (f.italic) out += "\\i";
    if (f.underline) out += "\\ul";
    if (f.strike) out += "\\strike";
    if (f.offsetTwips > 0) out += plat::CFormat("\\up%d", (f.offsetTwips + 5) / 10);
    // The sign is turned before rounding, as \dn takes a positive amount: -60 gives \dn6.
    if (f.offsetTwips < 0) out += plat::CFormat("\\dn%d", (-f.offsetTwips + 5) / 10);
    if (r.isPicture) {
      const RtfPicture& pic = r.picture;
      out += plat::CFormat("{\\pict%s\\picw%d\\pich%d", PictWord(pic.type), pic.width, pic.height);
      if (pic.goalWidth) out += plat::CFormat("\\picwgoal%d", pic.goalWidth);
      if (pic.goalHeight) out += plat::CFormat("\\pichgoal%d", pic.goalHeight);
      static const char kHex[] = "0123456789abcdef";
      for (std::size_t i = 0; i < pic.data.size(); ++i) {
        // Breaks the line every 64 bytes. The break at i = 0 is needed too, as it keeps the first
        // hex digits apart from the number of the word before.
        if (i % 64 == 0) out += '\n';
        const auto b = static_cast<unsigned char>(pic.data[i]);
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
      }
      out += "}}";
      return;
    }
    // Ends the last control word. A reader swallows this one space, so text that begins with a
    // digit or a space comes through unchanged.
    out += ' ';
    AppendText(out, r.text);
    out += '}';
  }

  const RtfDocument& m_doc;
  std::map<FontKey, int> m_fonts;
  // Points at keys inside m_fonts. That holds because a std::map does not move its elements when
  // others are added.
  std::vector<const FontKey*> m_fontOrder;
  std::map<std::uint32_t, int> m_colors;
  std::vector<std::uint32_t> m_colorOrder;
};

}  // namespace

std::string RtfWriter::Write(const RtfDocument& doc) { return Writer(doc).Write(); }

}  // namespace qrtf
