/*
 * Turns RTF text into the blocks of an RtfDocument in one forward pass over the bytes. A stack
 * holds one Group per open brace, copied from its parent, so closing a group brings the older
 * properties back. Literal bytes and hex escapes collect in one buffer, which is converted to
 * UTF-8 and sent to the open paragraph, or to the font name being read, before a brace or a
 * control word can change the format. Finished paragraphs go to the document, or through an open
 * cell and row into a table. When parsing fails, what was read up to then is still stored and the
 * call reports false.
 */
#include "QuorRtf/RtfReader.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "platform/Encoding.h"

namespace qrtf {
namespace {

// Where the content of a group goes. A nested group inherits this with the rest of Group, so what
// lies inside a skipped group is skipped too.
enum class Dest { Text, Skip, FontTable, ColorTable, Pict };

// Paragraph properties are scoped by group like the character ones, but they are read when the
// paragraph ends and not when its text is added.
struct ParaProps {
  RtfAlign align = RtfAlign::Left;
  std::vector<int> tabs;
  int leftIndent = 0;
  int rightIndent = 0;
  int firstIndent = 0;
  bool inTable = false;
};

// Properties that \af, \afs, \ab and \ai set for double-byte (CJK) characters after
// \dbch; LibreOffice writes the size and weight of Chinese text only there.
struct DbchProps {
  int font = -1;
  int heightTwips = -1;
  int bold = -1;
  int italic = -1;
  bool Any() const { return font >= 0 || heightTwips >= 0 || bold >= 0 || italic >= 0; }
};

// Dbch is the one value the parser tests for: it lets \af, \afs, \ab and \ai take effect and can
// change the code page of the bytes. The others just end that state.
enum class CharClass { Loch, Hich, Dbch, Rtl };

// Copied at each opening brace and dropped at the closing one. A property that must outlive its
// group, such as the default font or the code page, belongs in Parser instead.
struct Group {
  Dest dest = Dest::Text;
  CharClass charClass = CharClass::Loch;
  DbchProps dbch;
  RtfCharFormat fmt;    // face and charset come from fontIndex when the text is added
  int fontIndex = -1;   // -1: the document's default font
  int colorIndex = 0;
  int uc = 1;
  ParaProps para;
};

struct Font {
  std::string face;
  int charset = 0;
  int pitchAndFamily = 0;
};

// Words that open a group whose content is not document text.
bool IsSkippedDestination(std::string_view w) {
  static const char* const kWords[] = {"stylesheet",
                                       "info",
                                       "header",
                                       "headerl",
                                       "headerr",
                                       "headerf",
                                       "footer",
                                       "footerl",
                                       "footerr",
                                       "footerf",
                                       "footnote",
                                       "listtable",
                                       "listoverridetable",
                                       "revtbl",
                                       "rsidtbl",
                                       "generator",
                                       "xmlnstbl",
                                       "themedata",
                                       "colorschememapping",
                                       "latentstyles",
                                       "datastore",
                                       "fldinst",
                                       "objdata",
                                       "objclass",
                                       "nonshppict",
                                       "pn",
                                       "author",
                                       "title",
                                       "operator",
                                       "company",
                                       "subject",
                                       "keywords",
                                       "comment",
                                       "doccomm",
                                       "filetbl",
                                       "private",
                                       "xe",
                                       "tc",
                                       "txe",
                                       "bkmkstart",
                                       "bkmkend",
                                       "template",
                                       "userprops",
                                       "mmathPr"};
  for (const char* k : kWords)
    if (w == k) return true;
  return false;
}

// The charset of the font wins, and the document's code page is asked for charsets not listed
// here. With charset 0 and \ansicpg936 the bytes are read as GBK; with neither known, as CP1252.
const char* CodePageName(int charset, int ansicpg) {
  switch (charset) {
    case 134: return "GBK";
    case 136: return "BIG5";
    case 128: return "SHIFT_JIS";
    case 129: return "CP949";
    case 204: return "CP1251";
    case 238: return "CP1250";
    case 161: return "CP1253";
    case 162: return "CP1254";
    default: break;
  }
  switch (ansicpg) {
    case 936: return "GBK";
    case 950: return "BIG5";
    case 932: return "SHIFT_JIS";
    case 949: return "CP949";
    case 1251: return "CP1251";
    case 1250: return "CP1250";
    default: return "CP1252";
  }
}

// Gives -1 for anything but a hex digit, which callers use both to reject bad escapes and to
// filter picture data.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Parser {
 public:
  Parser(std::string_view in, RtfDocument& doc) : m_in(in), m_doc(doc) {}

  // The order matters: the pending bytes become text first, then the open paragraph joins its
  // cell, then the row is closed, and a paragraph outside a table comes last, behind that table.
  bool Run(std::string* error) {
    const bool ok = Parse();
    FlushBytes();
    // Text after the last \par still belongs to the document, also when the input broke.
    if (!m_para.runs.empty() && m_paraInTable) {
      m_cell.paragraphs.push_back(std::move(m_para));
      m_para = RtfParagraph();
    }
    CloseOpenRow();
    if (!m_para.runs.empty()) {
      m_para.runs.shrink_to_fit();
      m_doc.blocks.emplace_back();
      m_doc.blocks.back().paragraph = std::move(m_para);
    }
    if (!ok && error) *error = m_error;
    return ok;
  }

 private:
  // Keeps the first reason given and returns false, so that a caller can write "return Fail(...)".
  // Later failures do not replace the message.
  bool Fail(const char* why) {
    if (m_error.empty()) m_error = why;
    return false;
  }

  // Needs a non-empty stack. The reference is dead once a group is pushed or popped, so take it
  // again after that.
  Group& Top() { return m_stack.back(); }

  bool Parse() {
    // Checks the start without moving m_pos. The loop then reads the same brace as the first group
    // and \rtf as an ordinary word, which has no effect.
    if (m_in.substr(0, 5) != "{\\rtf") return Fail("not RTF: the text does not start with {\\rtf");
    while (m_pos < m_in.size()) {
      const char c = m_in[m_pos++];
      if (c == '{') {
        FlushBytes();
        if (static_cast<int>(m_stack.size()) >= RtfReader::kMaxDepth)
          return Fail("groups nested too deeply");
        // The parent is copied before the push, because growing the vector would move the element
        // being read.
        Group g = m_stack.empty() ? Group() : Top();
        m_stack.push_back(std::move(g));
        // A brace ends the skipping of fallback characters, so an unused count cannot eat text of
        // another group.
        m_skipChars = 0;
        m_groupStart = true;
        continue;
      }
      if (m_stack.empty()) return Fail("text outside the document group");
      if (c == '}') {
        // Must come before the group is popped, since the pending bytes take the font and format
        // of the group that is closing.
        FlushBytes();
        if (!CloseGroup()) return false;
        // The outermost group is closed and the document is complete; whatever follows it is
        // ignored.
        if (m_stack.empty()) return true;
        m_skipChars = 0;
        continue;
      }
      const bool wasGroupStart = m_groupStart;
      m_groupStart = false;
      if (c == '\\') {
        if (!ControlSymbolOrWord(wasGroupStart)) return false;
        continue;
      }
      if (c == '\r' || c == '\n') {
        // A raw line break is no content. Restoring the flag lets a destination word on the next
        // line still open its group, and as nothing is flushed here, a double-byte character may
        // span the break.
        m_groupStart = wasGroupStart;
        continue;
      }
      Literal(c);
    }
    return Fail("unexpected end of the text: unbalanced braces");
  }

  bool CloseGroup() {
    Group& g = Top();
    // The picture is built when its group closes, as its type, sizes and data may come in any
    // order inside it.
    if (g.dest == Dest::Pict) {
      if (!FinishPicture()) return false;
    }
    m_stack.pop_back();
    return true;
  }

  // One literal byte of the input, by destination.
  void Literal(char c) {
    Group& g = Top();
    switch (g.dest) {
      case Dest::Skip:
        return;
      case Dest::Pict:
        // Line breaks never get here, and spaces or other characters between the digits are
        // dropped.
        if (HexValue(c) >= 0) m_pictHex.push_back(c);
        return;
      case Dest::ColorTable:
        if (c == ';') {
          // An entry without \red, \green or \blue is the automatic color. In "{\colortbl
          // ;\red255;}" entry 0 is automatic and entry 1 is 0x0000FF.
          m_colors.push_back(m_colorSet ? m_color : kAutoColor);
          m_color = 0;
          m_colorSet = false;
        }
        return;
      case Dest::FontTable:
        if (c == ';') {
          // The last bytes of the name are still in the buffer; without this flush they would be
          // missing from the face and end up in the next name. An escaped semicolon goes straight
          // to the buffer and so does not end the name.
          FlushBytes();
          m_fonts[m_fontDef].face = m_fontName;
          m_fontName.clear();
          return;
        }
        break;
      case Dest::Text:
        break;
    }
    if (m_skipChars > 0) {
      --m_skipChars;
      return;
    }
    // Bytes are kept, not converted one by one, because a double-byte character may come as two
    // escapes or as an escape and a plain character. \'d6\'d0 in GBK is a single character.
    m_bytes.push_back(c);
  }

  bool ControlSymbolOrWord(bool groupStart) {
    if (m_pos >= m_in.size()) return Fail("unexpected end of the text after a backslash");
    const char c = m_in[m_pos];
    if (!IsLetter(c)) {
      ++m_pos;
      return ControlSymbol(c, groupStart);
    }
    const std::size_t start = m_pos;
    while (m_pos < m_in.size() && IsLetter(m_in[m_pos])) {
      // 32 letters are accepted; the 33rd makes the parse fail.
      if (m_pos - start >= 32) return Fail("control word too long");
      ++m_pos;
    }
    const std::string_view word = m_in.substr(start, m_pos - start);
    bool hasParam = false;
    long long param = 0;
    bool negative = false;
    if (m_pos < m_in.size() && m_in[m_pos] == '-') {
      negative = true;
      ++m_pos;
    }
    const std::size_t digits = m_pos;
    while (m_pos < m_in.size() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
      // Ten digits fit easily in a long long, so the sum cannot overflow before the range test
      // below. 2147483647 passes and 2147483648 fails.
      if (m_pos - digits >= 10) return Fail("number too large in a control word");
      param = param * 10 + (m_in[m_pos] - '0');
      ++m_pos;
    }
    if (m_pos > digits) {
      hasParam = true;
      if (negative) param = -param;
      if (param > INT32_MAX || param < INT32_MIN) return Fail("number too large in a control word");
    } else if (negative) {
      --m_pos;  // a lone '-' is text
    }
    // One space after a control word is its delimiter and not text. A second space is kept as
    // text.
    if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;
    return ControlWord(word, hasParam, static_cast<int>(param), groupStart);
  }

  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

  bool ControlSymbol(char c, bool groupStart) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Literal(c);
        return true;
      case '\'': {
        if (m_pos + 2 > m_in.size()) return Fail("unexpected end of the text in a \\' escape");
        const int hi = HexValue(m_in[m_pos]);
        const int lo = HexValue(m_in[m_pos + 1]);
        if (hi < 0 || lo < 0) return Fail("bad hexadecimal digits in a \\' escape");
        // The digits are consumed before the destination is looked at. Otherwise those of an
        // escape inside \pict would be taken for picture data.
        m_pos += 2;
        const Dest d = Top().dest;
        if (d == Dest::Skip || d == Dest::Pict || d == Dest::ColorTable) return true;
        if (m_skipChars > 0) {
          --m_skipChars;
          return true;
        }
        // For example \'b7 gives 11 * 16 + 7 = 183, the byte 0xB7.
        m_bytes.push_back(static_cast<char>(hi * 16 + lo));
        return true;
      }
      case '*':
        if (groupStart) {
          m_ignorable = true;
          m_groupStart = true;  // the destination word after \* still opens the group
        }
        return true;
      case '~':
        Text("\xC2\xA0");
        return true;
      case '_':
        Text("-");
        return true;
      case '\r':
      case '\n':
        // A backslash before a line break means \par. With CR LF this takes the CR, and the main
        // loop then ignores the LF, so just one paragraph ends.
        return ControlWord("par", false, 0, false);
      default:
        return true;  // \-, \| and the like carry nothing we keep
    }
  }

  bool ControlWord(std::string_view w, bool hasParam, int p, bool groupStart) {
    // Copied and cleared at once, so that \* applies to the next control word and to no later one.
    const bool ignorable = m_ignorable;
    m_ignorable = false;
    Group& g = Top();
    // Handled ahead of the test for skipped groups: the raw bytes may contain braces and
    // backslashes, which would upset the group stack if they were parsed, so they are stepped over
    // in every destination.
    if (w == "bin") {
      FlushBytes();
      if (!hasParam || p < 0) return Fail("\\bin without a length");
      if (static_cast<std::size_t>(p) > m_in.size() - m_pos)
        return Fail("\\bin length beyond the end of the text");
      if (g.dest == Dest::Pict) m_pictBin.append(m_in.substr(m_pos, p));
      m_pos += static_cast<std::size_t>(p);
      return true;
    }
    // Nothing else matters in a skipped group. As this comes before the destination words, a \pict
    // inside one cannot switch reading back on.
    if (g.dest == Dest::Skip) return true;

    if (w == "u") {
      if (g.dest == Dest::Pict || g.dest == Dest::ColorTable) return true;
      FlushBytes();
      UnicodeChar(static_cast<char16_t>(p & 0xFFFF));
      m_skipChars = g.uc;
      return true;
    }
    if (m_skipChars > 0) --m_skipChars;  // a control word stands for one skipped character
    // The bytes before this word must be converted and formatted with the properties that held
    // when they were read, so this precedes every change below.
    FlushBytes();

    if (groupStart) {
      if (w == "fonttbl") return Enter(Dest::FontTable);
      if (w == "colortbl") {
        m_colors.clear();
        return Enter(Dest::ColorTable);
      }
      if (w == "pict") {
        m_pict = RtfPicture();
        m_pictKnown = false;
        m_pictHex.clear();
        m_pictBin.clear();
        // Fixes the font and color of the run that will carry the picture; the run itself is added
        // when the group closes.
        m_pictFormat = ResolvedFormat();
        return Enter(Dest::Pict);
      }
      // These return before the test of the \* mark, so "{\*\shppict" is read like its parent and
      // the picture inside is found.
      if (w == "shppict" || w == "fldrslt" || w == "result" || w == "field" || w == "object" ||
          w == "shp" || w == "shprslt")
        return true;  // their text or picture is content
      if (ignorable || IsSkippedDestination(w)) return Enter(Dest::Skip);
    } else if (ignorable) {
      // Comes up when something, such as a space, stood between \* and the word. The rest of the
      // group is skipped all the same.
      return Enter(Dest::Skip);
    }

    switch (g.dest) {
      case Dest::FontTable: return FontWord(w, hasParam, p);
      case Dest::ColorTable: return ColorWord(w, p);
      case Dest::Pict: return PictWord(w, hasParam, p);
      default: break;
    }
    return TextWord(w, hasParam, p);
  }

  bool Enter(Dest d) {
    Top().dest = d;
    return true;
  }

  // \f selects the entry that the words after it fill in, until the next \f. The charset has to
  // come before the name for the name's own bytes to be decoded with it.
  bool FontWord(std::string_view w, bool hasParam, int p) {
    if (w == "f" && hasParam) {
      m_fontDef = p;
      // Creates the entry even if no other word follows, which makes the font count as defined.
      m_fonts[p];
      m_fontName.clear();
    } else if (w == "fcharset") {
      m_fonts[m_fontDef].charset = p;
    } else if (w == "fprq") {
      Font& f = m_fonts[m_fontDef];
      // Pitch is in the low bits and family in the high ones, and each word keeps the other's
      // part. \fswiss and \fprq2 give 0x22 in either order.
      f.pitchAndFamily = (f.pitchAndFamily & 0xF0) | (p & 0x03);
    } else if (w.size() > 1 && w[0] == 'f') {
      static const std::pair<const char*, int> kFamilies[] = {
          {"fnil", 0x00},   {"froman", 0x10}, {"fswiss", 0x20}, {"fmodern", 0x30},
          {"fscript", 0x40}, {"fdecor", 0x50}, {"ftech", 0x00},  {"fbidi", 0x00}};
      for (const auto& [name, family] : kFamilies)
        if (w == name) {
          Font& f = m_fonts[m_fontDef];
          f.pitchAndFamily = family | (f.pitchAndFamily & 0x0F);
        }
    }
    return true;
  }

  // Components are clamped to 0..255 and packed with red lowest: \red255\green0\blue128 gives
  // 0x8000FF. The value joins the table at the next semicolon.
  bool ColorWord(std::string_view w, int p) {
    const std::uint32_t v = static_cast<std::uint32_t>(p < 0 ? 0 : p > 255 ? 255 : p);
    if (w == "red") {
      m_color = (m_color & 0xFFFF00u) | v;
    } else if (w == "green") {
      m_color = (m_color & 0xFF00FFu) | (v << 8);
    } else if (w == "blue") {
      m_color = (m_color & 0x00FFFFu) | (v << 16);
    } else {
      return true;
    }
    m_colorSet = true;
    return true;
  }

  bool PictWord(std::string_view w, bool hasParam, int p) {
    if (w == "pngblip") {
      m_pict.type = RtfPictType::Png;
      m_pictKnown = true;
    } else if (w == "jpegblip") {
      m_pict.type = RtfPictType::Jpeg;
      m_pictKnown = true;
    } else if (w == "wmetafile") {
      m_pict.type = RtfPictType::Wmf;
      m_pictKnown = true;
    } else if (w == "emfblip") {
      m_pict.type = RtfPictType::Emf;
      m_pictKnown = true;
    } else if (w == "dibitmap" || w == "wbitmap") {
      m_pict.type = RtfPictType::Bmp;
      m_pictKnown = true;
    } else if (hasParam && w == "picw") {
      m_pict.width = p;
    } else if (hasParam && w == "pich") {
      m_pict.height = p;
    } else if (hasParam && w == "picwgoal") {
      m_pict.goalWidth = p;
    } else if (hasParam && w == "pichgoal") {
      m_pict.goalHeight = p;
    }
    return true;
  }

  bool FinishPicture() {
    // Two digits make one byte, so an odd count means that data was lost, and the whole parse
    // fails.
    if (m_pictHex.size() % 2 != 0) return Fail("picture data truncated: odd number of hex digits");
    // Bytes from \bin come first, then those from hex digits, whatever their order in the input.
    std::string data = std::move(m_pictBin);
    data.reserve(data.size() + m_pictHex.size() / 2);
    for (std::size_t i = 0; i < m_pictHex.size(); i += 2)
      data.push_back(static_cast<char>(HexValue(m_pictHex[i]) * 16 + HexValue(m_pictHex[i + 1])));
    m_pictHex.clear();
    m_pictBin.clear();
    // No run is added and parsing goes on, so the document merely lacks this picture.
    if (!m_pictKnown || data.empty()) return true;  // a picture kind we cannot show
    m_pict.data = std::move(data);
    RtfRun run;
    run.format = m_pictFormat;
    run.isPicture = true;
    run.picture = std::move(m_pict);
    m_para.runs.push_back(std::move(run));
    return true;
  }

  bool TextWord(std::string_view w, bool hasParam, int p) {
    Group& g = Top();
    RtfCharFormat& f = g.fmt;
    // A switch without a number is on: \b and \b1 turn bold on, \b0 turns it off.
    const bool on = !hasParam || p != 0;
    if (w == "par") {
      EndParagraph();
    } else if (w == "line") {
      Text("\n");
    } else if (w == "tab") {
      Text("\t");
    } else if (w == "cell") {
      EndCell();
    } else if (w == "row") {
      EndRow();
    } else if (w == "trowd") {
      // The edges stay until the next \trowd, so a row that has none of its own takes those of the
      // row before.
      m_cellx.clear();
    } else if (w == "cellx") {
      if (m_cellx.size() < 4096) m_cellx.push_back(p);
    } else if (w == "intbl") {
      g.para.inTable = true;
    } else if (w == "pard") {
      // Clears inTable as well, so a paragraph in a cell must repeat \intbl after \pard.
      g.para = ParaProps();
    } else if (w == "ql") {
      g.para.align = RtfAlign::Left;
    } else if (w == "qr") {
      g.para.align = RtfAlign::Right;
    } else if (w == "qc") {
      g.para.align = RtfAlign::Center;
    } else if (w == "qj") {
      g.para.align = RtfAlign::Justify;
    } else if (w == "tx" || w == "tb") {
      if (g.para.tabs.size() < 64) g.para.tabs.push_back(p);
    } else if (w == "li") {
      g.para.leftIndent = p;
    } else if (w == "ri") {
      g.para.rightIndent = p;
    } else if (w == "fi") {
      g.para.firstIndent = p;
    } else if (w == "plain") {
      f = RtfCharFormat();
      g.fontIndex = -1;
      g.colorIndex = 0;
      g.charClass = CharClass::Loch;
      g.dbch = DbchProps();
    } else if (w == "loch" || w == "ltrch") {
      g.charClass = CharClass::Loch;
    } else if (w == "hich") {
      g.charClass = CharClass::Hich;
    } else if (w == "dbch") {
      g.charClass = CharClass::Dbch;
    } else if (w == "rtlch") {
      g.charClass = CharClass::Rtl;
    } else if (w == "af" || w == "afs" || w == "ab" || w == "ai") {
      // Associated properties of the other character classes are not kept.
      if (g.charClass != CharClass::Dbch) return true;
      if (w == "af")
        g.dbch.font = p;
      else if (w == "afs")
        g.dbch.heightTwips = hasParam ? ClampTwips(p) : 240;
      else if (w == "ab")
        g.dbch.bold = on;
      else
        g.dbch.italic = on;
    } else if (w == "f") {
      g.fontIndex = p;
    } else if (w == "fs") {
      f.heightTwips = hasParam ? ClampTwips(p) : 240;
    } else if (w == "cf") {
      g.colorIndex = p;
    } else if (w == "b") {
      f.bold = on;
    } else if (w == "i") {
      f.italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" ||
               w == "ulth" || w == "ulwave") {
      f.underline = on;
    } else if (w == "ulnone") {
      f.underline = false;
    } else if (w == "strike") {
      f.strike = on;
    } else if (w == "up") {
      // Without a number the shift is 6 half-points, which is 60 twips.
      f.offsetTwips = ClampTwips(hasParam ? p : 6);
    } else if (w == "dn") {
      f.offsetTwips = -ClampTwips(hasParam ? p : 6);
    } else if (w == "uc") {
      g.uc = p < 0 ? 0 : p > 8 ? 8 : p;
    } else if (w == "ansicpg") {
      // This and the default font belong to the parser and not to the group, so they hold for the
      // rest of the document.
      m_ansicpg = p;
    } else if (w == "deff") {
      m_defFont = p;
    } else if (w == "emdash") {
      Text("\xE2\x80\x94");
    } else if (w == "endash") {
      Text("\xE2\x80\x93");
    } else if (w == "bullet") {
      Text("\xE2\x80\xA2");
    } else if (w == "lquote") {
      Text("\xE2\x80\x98");
    } else if (w == "rquote") {
      Text("\xE2\x80\x99");
    } else if (w == "ldblquote") {
      Text("\xE2\x80\x9C");
    } else if (w == "rdblquote") {
      Text("\xE2\x80\x9D");
    }
    return true;
  }

  // Half-points to twips, kept within what a format can hold.
  static int ClampTwips(int halfPoints) {
    const long long t = static_cast<long long>(halfPoints) * 10;
    return static_cast<int>(t < -32767 ? -32767 : t > 32767 ? 32767 : t);
  }

  // The format of text in the current group; cjk: of double-byte characters, which
  // take the properties given after \dbch.
  RtfCharFormat ResolvedFormat(bool cjk = false) {
    const Group& g = Top();
    RtfCharFormat f = g.fmt;
    // Without \f in force the document's default font applies. It is looked up at each use, so
    // \deff counts from where it is read.
    int index = g.fontIndex >= 0 ? g.fontIndex : m_defFont;
    if (cjk) {
      // A font number missing from the table is ignored, and CJK text then keeps the ordinary
      // font.
      if (g.dbch.font >= 0 && m_fonts.count(g.dbch.font)) index = g.dbch.font;
      if (g.dbch.heightTwips >= 0) f.heightTwips = g.dbch.heightTwips;
      if (g.dbch.bold >= 0) f.bold = g.dbch.bold != 0;
      if (g.dbch.italic >= 0) f.italic = g.dbch.italic != 0;
    }
    const auto it = m_fonts.find(index);
    if (it != m_fonts.end()) {
      f.face = it->second.face;
      f.charset = it->second.charset;
      f.pitchAndFamily = it->second.pitchAndFamily;
    }
    // Index 0, an index outside the table and an automatic entry leave the color fields of the
    // format as they are.
    if (g.colorIndex > 0 && static_cast<std::size_t>(g.colorIndex) < m_colors.size() &&
        m_colors[g.colorIndex] != kAutoColor) {
      f.autoColor = false;
      f.color = m_colors[g.colorIndex];
    }
    return f;
  }

  int CurrentCharset() {
    const Group& g = Top();
    // A font name is decoded with the charset of the entry being defined, not with the font in
    // force around the table.
    if (g.dest == Dest::FontTable) return m_fonts[m_fontDef].charset;
    int index = g.fontIndex >= 0 ? g.fontIndex : m_defFont;
    // Bytes after \dbch are in the code page of the double-byte font.
    if (g.charClass == CharClass::Dbch && g.dbch.font >= 0 && m_fonts.count(g.dbch.font))
      index = g.dbch.font;
    const auto it = m_fonts.find(index);
    return it == m_fonts.end() ? 0 : it->second.charset;
  }

  bool InSymbolFont() {
    const Group& g = Top();
    if (g.dest != Dest::Text) return false;
    const auto it = m_fonts.find(g.fontIndex >= 0 ? g.fontIndex : m_defFont);
    if (it == m_fonts.end()) return false;
    const std::string face = plat::AsciiLower(it->second.face);
    return it->second.charset == kSymbolCharset || face == "symbol" || face == "wingdings";
  }

  // Bytes of literal text and \' escapes, in the code page of the current font.
  void FlushBytes() {
    // After the outermost group has closed there is no format to apply, so leftover bytes are
    // dropped. After a failure the stack is still filled and they are kept.
    if (m_bytes.empty() || m_stack.empty()) {
      m_bytes.clear();
      return;
    }
    std::string utf8;
    if (plat::IsAscii(m_bytes)) {
      utf8 = m_bytes;
    } else if (InSymbolFont()) {
      // The bullet of a symbol font is its byte 0xB7: a bullet, not a middle dot.
      std::string piece, part;
      // Runs one step past the end so that the piece after the last bullet is converted too. "a",
      // 0xB7, "b" gives "a", the bullet, "b".
      for (std::size_t i = 0; i <= m_bytes.size(); ++i) {
        if (i < m_bytes.size() && static_cast<unsigned char>(m_bytes[i]) != 0xB7) {
          piece += m_bytes[i];
          continue;
        }
        plat::ConvertEncoding(piece, "CP1252", "UTF-8", part, true);
        utf8 += part;
        piece.clear();
        if (i < m_bytes.size()) utf8 += "\xE2\x80\xA2";
      }
    } else {
      plat::ConvertEncoding(m_bytes, CodePageName(CurrentCharset(), m_ansicpg), "UTF-8", utf8, true);
    }
    m_bytes.clear();
    Text(utf8);
  }

  void UnicodeChar(char16_t u) {
    if (u >= 0xD800 && u <= 0xDBFF) {
      m_highSurrogate = u;
      return;
    }
    char32_t cp = u;
    if (u >= 0xDC00 && u <= 0xDFFF) {
      if (!m_highSurrogate) return;
      cp = 0x10000 + ((static_cast<char32_t>(m_highSurrogate) - 0xD800) << 10) + (u - 0xDC00);
    }
    // Also forgets a high surrogate that was followed by an ordinary character, so that it cannot
    // pair with a later one.
    m_highSurrogate = 0;
    // Bullets of the Symbol and Wingdings fonts, as their private-use code points.
    if (cp == 0xF0B7)
      cp = 0x2022;
    else if (cp == 0xF0A7)
      cp = 0x25AA;
    Text(plat::EncodeUtf8(cp));
  }

  void Text(const std::string& s) {
    if (s.empty() || m_stack.empty()) return;
    Group& g = Top();
    if (g.dest == Dest::FontTable) {
      m_fontName += s;
      return;
    }
    if (g.dest != Dest::Text) return;
    // Remembered for Run, which must place an unfinished paragraph when the group that set \intbl
    // may already be closed.
    m_paraInTable = g.para.inTable;
    if (!g.dbch.Any()) {
      AddRunText(ResolvedFormat(), s);
      return;
    }
    // Double-byte characters take their own format: cut the text where the class changes.
    std::size_t start = 0, pos = 0;
    bool startCjk = false;
    while (pos < s.size()) {
      const std::size_t at = pos;
      const bool cjk = IsDoubleByte(plat::DecodeUtf8(s, pos));
      // The first character decides the class of the first piece, so no empty piece is cut at the
      // start. With \dbch properties, "A中B" becomes three pieces: "A", "中" and "B".
      if (at == 0) startCjk = cjk;
      if (cjk != startCjk) {
        AddRunText(ResolvedFormat(startCjk), s.substr(start, at - start));
        start = at;
        startCjk = cjk;
      }
    }
    AddRunText(ResolvedFormat(startCjk), s.substr(start));
  }

  // Han, kana, hangul, CJK punctuation and full-width forms.
  static bool IsDoubleByte(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
  }

  void AddRunText(RtfCharFormat f, const std::string& s) {
    if (s.empty()) return;
    // Text of equal format extends the last run, so braces and words that change nothing do not
    // split the text. A picture run never takes text.
    if (!m_para.runs.empty() && !m_para.runs.back().isPicture && m_para.runs.back().format == f) {
      m_para.runs.back().text += s;
      return;
    }
    RtfRun run;
    run.format = std::move(f);
    run.text = s;
    m_para.runs.push_back(std::move(run));
  }

  // The paragraph being read takes the paragraph format in force where it ends.
  RtfParagraph TakeParagraph() {
    const ParaProps& pp = Top().para;
    RtfParagraph p = std::move(m_para);
    // Assigned anew because a moved-from object has no state to rely on, and the next paragraph
    // must start empty.
    m_para = RtfParagraph();
    p.align = pp.align;
    p.tabs = pp.tabs;
    p.leftIndent = pp.leftIndent;
    p.rightIndent = pp.rightIndent;
    p.firstIndent = pp.firstIndent;
    return p;
  }

  void EndParagraph() {
    if (Top().dest != Dest::Text) return;
    const bool inTable = Top().para.inTable;
    RtfParagraph p = TakeParagraph();
    // Inside a table the paragraph just joins the open cell; \cell and \row, or the end of the
    // table, store it.
    if (inTable) {
      m_cell.paragraphs.push_back(std::move(p));
      return;
    }
    // An unfinished row has to be stored before this paragraph, or the two would change places.
    // Clearing m_tableOpen then makes the next row start a new table.
    CloseOpenRow();
    m_tableOpen = false;
    m_doc.blocks.emplace_back();
    m_doc.blocks.back().paragraph = std::move(p);
  }

  // Cells that no \row closed (the table ended with a plain paragraph or the text ended)
  // still make a row.
  void CloseOpenRow() {
    // Paragraphs that no \cell closed form one last cell of the row.
    if (!m_cell.paragraphs.empty()) {
      if (m_row.cells.size() < 4096) m_row.cells.push_back(std::move(m_cell));
      m_cell = RtfCell();
    }
    if (m_row.cells.empty()) return;
    // Edges are matched by position. With three cells and two \cellx values, the third cell gets
    // no edge here.
    for (std::size_t i = 0; i < m_row.cells.size() && i < m_cellx.size(); ++i)
      m_row.cells[i].right = m_cellx[i];
    // A row joins the last block only while that block is the table still open; otherwise a table
    // is added first.
    if (!m_tableOpen || m_doc.blocks.empty() || !m_doc.blocks.back().isTable) m_doc.AddTable();
    m_doc.blocks.back().table.rows.push_back(std::move(m_row));
    m_row = RtfRow();
    m_tableOpen = true;
  }

  void EndCell() {
    if (Top().dest != Dest::Text) return;
    // A cell gets its paragraph even if that has no runs, so empty cells keep their place in the
    // row.
    m_cell.paragraphs.push_back(TakeParagraph());
    if (m_row.cells.size() < 4096) m_row.cells.push_back(std::move(m_cell));
    m_cell = RtfCell();
  }

  void EndRow() {
    if (Top().dest != Dest::Text) return;
    // Text or a picture after the last \cell still becomes a cell of this row.
    if (!m_para.runs.empty()) EndCell();
    for (std::size_t i = 0; i < m_row.cells.size() && i < m_cellx.size(); ++i)
      m_row.cells[i].right = m_cellx[i];
    if (!m_tableOpen || m_doc.blocks.empty() || !m_doc.blocks.back().isTable) m_doc.AddTable();
    m_doc.blocks.back().table.rows.push_back(std::move(m_row));
    m_row = RtfRow();
    m_cell = RtfCell();
    m_tableOpen = true;
  }

  // Lies outside the 24 bits that ColorWord can produce, so no real color, white included, equals
  // it.
  static constexpr std::uint32_t kAutoColor = 0xFFFFFFFFu;
  static constexpr int kSymbolCharset = 2;

  // A view, not a copy: the input must outlive the parser.
  std::string_view m_in;
  std::size_t m_pos = 0;
  RtfDocument& m_doc;
  std::string m_error;
  std::vector<Group> m_stack;
  // True from an opening brace to the first thing that is not a line break, and kept up by \*.
  // Destination words such as \fonttbl count only then.
  bool m_groupStart = false;
  bool m_ignorable = false;
  int m_skipChars = 0;
  char16_t m_highSurrogate = 0;
  std::string m_bytes;
  int m_ansicpg = 1252;
  int m_defFont = 0;

  std::map<int, Font> m_fonts;
  int m_fontDef = 0;
  std::string m_fontName;
  std::vector<std::uint32_t> m_colors;
  std::uint32_t m_color = 0;
  bool m_colorSet = false;

  RtfPicture m_pict;
  RtfCharFormat m_pictFormat;
  bool m_pictKnown = false;
  std::string m_pictHex;
  std::string m_pictBin;

  RtfParagraph m_para;
  RtfCell m_cell;
  RtfRow m_row;
  std::vector<int> m_cellx;
  bool m_tableOpen = false;
  bool m_paraInTable = false;  // the text being read lies in a table cell
};

}  // namespace

bool RtfReader::Read(std::string_view rtf, RtfDocument& doc, std::string* error) {
  // The old content goes first, so a failed read leaves just what came from this text.
  doc = RtfDocument();
  if (error) error->clear();
  Parser parser(rtf, doc);
  return parser.Run(error);
}

}  // namespace qrtf
