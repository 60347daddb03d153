#include <gtest/gtest.h>

#include <string>

#include "QuorRtf/RtfReader.h"
#include "QuorRtf/RtfWriter.h"

using namespace qrtf;

namespace {

RtfRun TextRun(const std::string& text, const std::string& face = "Arial", int twips = 240) {
  RtfRun r;
  r.text = text;
  r.format.face = face;
  r.format.heightTwips = twips;
  return r;
}

RtfDocument Read(const std::string& rtf) {
  RtfDocument doc;
  std::string error;
  EXPECT_TRUE(RtfReader::Read(rtf, doc, &error)) << error;
  return doc;
}

}  // namespace

TEST(RtfWriter, SmallDocumentBytes) {
  RtfDocument doc;
  RtfParagraph& p = doc.AddParagraph();
  p.align = RtfAlign::Center;
  p.tabs = {720};
  RtfRun red = TextRun("Hi {x}", "SimSun", 200);
  red.format.charset = 134;
  red.format.pitchAndFamily = 2;
  red.format.autoColor = false;
  red.format.color = 0x0000FF;  // red in the low byte
  red.format.bold = true;
  p.runs.push_back(red);
  p.runs.push_back(TextRun("\xE4\xB8\xAD\n"));  // U+4E2D and a line break
  RtfTable& t = doc.AddTable();
  t.rows.resize(1);
  t.rows[0].cells.resize(2);
  t.rows[0].cells[0].right = 1000;
  t.rows[0].cells[0].paragraphs.push_back(RtfParagraph());
  t.rows[0].cells[0].paragraphs[0].runs.push_back(TextRun("a"));
  t.rows[0].cells[1].right = 2000;
  t.rows[0].cells[1].paragraphs.push_back(RtfParagraph());
  t.rows[0].cells[1].paragraphs[0].align = RtfAlign::Right;
  t.rows[0].cells[1].paragraphs[0].runs.push_back(TextRun("b"));

  EXPECT_EQ(RtfWriter::Write(doc),
            "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n"
            "{\\fonttbl{\\f0\\fnil\\fprq2\\fcharset134 SimSun;}{\\f1\\fnil\\fcharset0 Arial;}}\n"
            "{\\colortbl ;\\red255\\green0\\blue0;}\n"
            "\\pard\\qc\\tx720{\\f0\\fs20\\cf1\\b Hi \\{x\\}}{\\f1\\fs24 \\u20013?\\line }\\par\n"
            "\\trowd\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
            "\\clbrdrr\\brdrs\\brdrw10\\cellx1000"
            "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
            "\\clbrdrr\\brdrs\\brdrw10\\cellx2000\n"
            "\\pard\\intbl{\\f1\\fs24 a}\\cell\n"
            "\\pard\\intbl\\qr{\\f1\\fs24 b}\\cell\n"
            "\\row\n"
            "}\n");
}

TEST(RtfCodec, RoundTripKeepsEveryProperty) {
  RtfDocument doc;
  RtfParagraph& p = doc.AddParagraph();
  p.align = RtfAlign::Right;
  p.tabs = {360, 1440, 2880};
  p.leftIndent = 100;
  p.rightIndent = 200;
  p.firstIndent = -50;
  RtfRun a = TextRun("plain \\ back\tslash", "Courier New", 180);
  a.format.pitchAndFamily = 0x31;
  RtfRun b = TextRun("\xE4\xB8\xAD\xE6\x96\x87 and \xF0\x9F\x98\x80", "\xE5\xAE\x8B\xE4\xBD\x93", 300);
  b.format.charset = 134;
  b.format.autoColor = false;
  b.format.color = 0x123456;
  b.format.italic = true;
  b.format.underline = true;
  RtfRun c = TextRun("sup");
  c.format.offsetTwips = 60;
  c.format.bold = true;
  RtfRun d = TextRun("sub");
  d.format.offsetTwips = -40;
  d.format.strike = true;
  p.runs = {a, b, c, d};
  doc.AddParagraph();  // an empty paragraph stays
  RtfParagraph& j = doc.AddParagraph();
  j.align = RtfAlign::Justify;
  RtfRun pic;
  pic.format.face = "Arial";
  pic.isPicture = true;
  pic.picture.type = RtfPictType::Jpeg;
  pic.picture.data = std::string("\xFF\xD8\x00\x01\xFF\xD9", 6);
  pic.picture.width = 16;
  pic.picture.height = 8;
  pic.picture.goalWidth = 240;
  pic.picture.goalHeight = 120;
  j.runs = {TextRun("before"), pic, TextRun("after")};
  RtfTable& t = doc.AddTable();
  for (int r = 0; r < 2; ++r) {
    RtfRow row;
    for (int col = 0; col < 3; ++col) {
      RtfCell cell;
      cell.right = (col + 1) * 1500;
      cell.paragraphs.resize(col == 1 ? 2 : 1);
      for (RtfParagraph& cp : cell.paragraphs) cp.runs.push_back(TextRun("r" + std::to_string(r)));
      row.cells.push_back(cell);
    }
    t.rows.push_back(row);
  }
  doc.AddParagraph().runs.push_back(TextRun("tail"));

  const std::string rtf = RtfWriter::Write(doc);
  const RtfDocument back = Read(rtf);
  EXPECT_EQ(back, doc) << rtf;
  EXPECT_EQ(RtfWriter::Write(back), rtf);
}

TEST(RtfReader, CodePage936AndUnicodeEscapes) {
  // 宋体 as the face, 中文 as \' bytes in code page 936, then 测 as \u with a fallback.
  const RtfDocument doc = Read(
      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
      "\\pard\\f0\\fs21 \\'d6\\'d0\\'ce\\'c4\\uc2\\u27979\\'b2\\'e2!\\par}");
  ASSERT_EQ(doc.blocks.size(), 1u);
  const RtfParagraph& p = doc.blocks[0].paragraph;
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_EQ(p.runs[0].text, "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B!");
  EXPECT_EQ(p.runs[0].format.face, "\xE5\xAE\x8B\xE4\xBD\x93");
  EXPECT_EQ(p.runs[0].format.charset, 134);
  EXPECT_EQ(p.runs[0].format.heightTwips, 210);
  // A Western font without \ansicpg reads \' as code page 1252.
  EXPECT_EQ(Read("{\\rtf1\\ansi caf\\'e9\\par}").blocks[0].paragraph.Text(), "caf\xC3\xA9");
}

TEST(RtfReader, SkipsWhatItDoesNotShow) {
  const RtfDocument doc = Read(
      "{\\rtf1\\ansi{\\*\\generator Riched20 10.0;}{\\info{\\title secret}{\\author me}}"
      "{\\stylesheet{\\s0 Normal;}}{\\colortbl;\\red0\\green128\\blue0;}"
      "\\viewkind4\\pard{\\*\\unknowndest hidden {\\b deep}}A{\\field{\\*\\fldinst HYPERLINK x}"
      "{\\fldrslt link}}B\\cf1 C{\\header page}\\par"
      "{\\pict\\wmetafile8\\picw10\\pich10 0102}{\\pict\\macpict 0a0b}\\par}");
  ASSERT_EQ(doc.blocks.size(), 2u);
  const RtfParagraph& p = doc.blocks[0].paragraph;
  EXPECT_EQ(p.Text(), "AlinkBC");
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_FALSE(p.runs[1].format.autoColor);
  EXPECT_EQ(p.runs[1].format.color, 0x008000u);
  // The metafile is kept; the picture kind it cannot show is dropped.
  const RtfParagraph& q = doc.blocks[1].paragraph;
  ASSERT_EQ(q.runs.size(), 1u);
  EXPECT_TRUE(q.runs[0].isPicture);
  EXPECT_EQ(q.runs[0].picture.type, RtfPictType::Wmf);
  EXPECT_EQ(q.runs[0].picture.data, std::string("\x01\x02"));
  // Binary picture data.
  const RtfDocument bin = Read(std::string("{\\rtf1{\\pict\\pngblip\\bin3 ") + std::string("\x00}{", 3) + "}x}");
  ASSERT_EQ(bin.blocks.size(), 1u);
  EXPECT_EQ(bin.blocks[0].paragraph.runs[0].picture.data, std::string("\x00}{", 3));
  EXPECT_EQ(bin.blocks[0].paragraph.runs[1].text, "x");
}

TEST(RtfReader, BrokenInputFailsClearly) {
  struct Case {
    const char* name;
    std::string rtf;
    const char* error;
  };
  const Case cases[] = {
      {"not rtf", "hello", "not RTF"},
      {"empty", "", "not RTF"},
      {"unbalanced", "{\\rtf1 text {\\b more}", "unbalanced"},
      {"deep", "{\\rtf1" + std::string(5000, '{'), "nested too deeply"},
      {"huge number", "{\\rtf1\\fs99999999999 x}", "number too large"},
      {"number past int", "{\\rtf1\\fs4294967296 x}", "number too large"},
      {"long word", "{\\rtf1\\" + std::string(100, 'a') + " x}", "control word too long"},
      {"odd hex", "{\\rtf1{\\pict\\pngblip 0a0}}", "truncated"},
      {"bin past end", "{\\rtf1{\\pict\\pngblip\\bin99 ab}}", "beyond the end"},
      {"cut escape", "{\\rtf1 \\'d", "\\'"},
      {"bad escape", "{\\rtf1 \\'zz}", "hexadecimal"},
      {"trailing backslash", "{\\rtf1 \\", "backslash"},
  };
  for (const Case& c : cases) {
    RtfDocument doc;
    std::string error;
    EXPECT_FALSE(RtfReader::Read(c.rtf, doc, &error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
  // What was read before the break is kept.
  RtfDocument doc;
  EXPECT_FALSE(RtfReader::Read("{\\rtf1 first\\par second", doc));
  EXPECT_EQ(doc.PlainText(), "first\nsecond");
  // Nesting just inside the bound still reads.
  const std::string deep = "{\\rtf1" + std::string(RtfReader::kMaxDepth - 1, '{') + "x" +
                           std::string(RtfReader::kMaxDepth, '}');
  EXPECT_EQ(Read(deep).PlainText(), "x");
}

TEST(RtfReader, TablesFromAnotherWriter) {
  // Rows separated by a plain paragraph make two tables; cell text keeps its format.
  const RtfDocument doc = Read(
      "{\\rtf1\\ansi\\trowd\\trgaph108\\cellx1000\\cellx2500\\pard\\intbl\\qc {\\b A1}\\cell "
      "A2\\cell\\row\\trowd\\cellx1000\\cellx2500\\pard\\intbl B1\\cell B2\\cell\\row"
      "\\pard between\\par\\trowd\\cellx900\\pard\\intbl C\\cell\\row}");
  ASSERT_EQ(doc.blocks.size(), 3u);
  ASSERT_TRUE(doc.blocks[0].isTable);
  const RtfTable& t = doc.blocks[0].table;
  ASSERT_EQ(t.rows.size(), 2u);
  ASSERT_EQ(t.rows[0].cells.size(), 2u);
  EXPECT_EQ(t.rows[0].cells[1].right, 2500);
  EXPECT_EQ(t.rows[0].cells[0].paragraphs[0].align, RtfAlign::Center);
  EXPECT_TRUE(t.rows[0].cells[0].paragraphs[0].runs[0].format.bold);
  EXPECT_EQ(t.rows[1].cells[1].paragraphs[0].Text(), "B2");
  EXPECT_EQ(doc.blocks[1].paragraph.Text(), "between");
  EXPECT_TRUE(doc.blocks[2].isTable);
  EXPECT_EQ(doc.PlainText(), "A1\tA2\nB1\tB2\nbetween\nC");
}

namespace {

// The head of a document as LibreOffice writes it: Western, Symbol and CJK fonts, the
// paragraph defaults with \dbch, and groups that carry no text.
const std::string kOfficeHead =
    "{\\rtf1\\ansi\\deff3\\adeflang1025\n"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\froman\\fprq2\\fcharset2 "
    "Symbol;}"
    "{\\f2\\fswiss\\fprq2\\fcharset0 Arial;}{\\f3\\froman\\fprq2\\fcharset0 Liberation "
    "Serif{\\*\\falt Times New Roman};}"
    "{\\f4\\fnil\\fprq2\\fcharset0 Noto Serif CJK SC;}{\\f5\\fnil\\fprq2\\fcharset134 SimSun;}}\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\n"
    "{\\stylesheet{\\s0\\snext0\\rtlch\\af5\\afs24\\alang1081 "
    "\\ltrch\\lang2052\\langfe2052\\hich\\af3"
    "\\loch\\widctlpar\\cf0\\f3\\fs24\\lang2052\\dbch\\af4\\langfe2052 Normal;}}\n"
    "{\\*\\generator "
    "LibreOffice/7.4.7.2$Linux_X86_64}{\\info{\\creatim\\yr2024\\mo1\\dy1\\hr0\\min0}}"
    "{\\*\\userprops}\\deftab709\n"
    "{\\*\\pgdsctbl\n{\\pgdsc0\\pgdscuse451\\pgwsxn11906\\pghsxn16838\\pgdscnxt0 Default Page "
    "Style;}}\n"
    "\\formshade\\paperh16838\\paperw11906\\sectd\\sbknone\\pgndec{\\*\\ftnsep\\chftnsep}\\pgndec"
    "\\pard\\plain \\s0\\rtlch\\af5\\afs24\\alang1081 "
    "\\ltrch\\lang2052\\langfe2052\\hich\\af3\\loch"
    "\\widctlpar\\ltrpar\\cf0\\f3\\fs24\\lang2052\\dbch\\af4\\langfe2052\\ql\\ltrpar";

const std::string kPng = "89504e470d0a1a0a0000000d49484452";

}  // namespace

TEST(RtfReader, PicturesInsideShapeGroupsAreKeptOnce) {
  // Word: the picture in \shppict with its properties, the metafile copy in \nonshppict.
  const std::string word =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}\\pard A"
      "{\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}}"
      "\\picscalex100\\picscaley100\\picw53\\pich53\\picwgoal300\\pichgoal240\\pngblip"
      "\\bliptag-1234{\\*\\blipuid 0123456789abcdef}" +
      kPng +
      "}}"
      "{\\nonshppict{\\pict\\picw53\\pich53\\picwgoal300\\pichgoal240\\wmetafile8 0102}}B\\par}";
  // LibreOffice: the same pair without the property group.
  const std::string office =
      kOfficeHead +
      "{\\rtlch \\ltrch\\loch A}{\\*\\shppict{\\pict\\picscalex100\\picscaley100\\piccropl0"
      "\\piccropr0\\piccropt0\\piccropb0\\picw53\\pich53\\picwgoal300\\pichgoal240\\pngblip\n" +
      kPng +
      "}}{\\nonshppict{\\pict\\picw53\\pich53\\picwgoal300\\pichgoal240\\wmetafile8\n0102}}"
      "{\\rtlch \\ltrch\\loch B}\n\\par }";
  for (const std::string& rtf : {word, office}) {
    const RtfDocument doc = Read(rtf);
    ASSERT_EQ(doc.blocks.size(), 1u) << rtf;
    const RtfParagraph& p = doc.blocks[0].paragraph;
    ASSERT_EQ(p.runs.size(), 3u) << rtf;
    EXPECT_EQ(p.runs[0].text, "A");
    ASSERT_TRUE(p.runs[1].isPicture);
    EXPECT_EQ(p.runs[1].picture.type, RtfPictType::Png);
    EXPECT_EQ(p.runs[1].picture.data, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    EXPECT_EQ(p.runs[1].picture.goalWidth, 300);
    EXPECT_EQ(p.runs[1].picture.goalHeight, 240);
    EXPECT_EQ(p.runs[2].text, "B");
  }
}

TEST(RtfReader, ChineseTextTakesTheDoubleBytePropertiesOfLibreOffice) {
  // 填方 bold at 16 pt and 挖方 at 14 pt are set only after \dbch; the Latin text
  // around them keeps the Western properties.
  const RtfDocument doc =
      Read(kOfficeHead +
           "{\\rtlch\\ab \\ltrch\\loch\\fs20 Cut \\dbch\\af5\\ab\\afs32 \\u22635\\'3f\\u26041\\'3f}"
           "{\\rtlch \\ltrch\\loch\\dbch\\afs28 \\u25366\\'3f\\u26041\\'3f m3}\n\\par }");
  ASSERT_EQ(doc.blocks.size(), 1u);
  const std::vector<RtfRun>& r = doc.blocks[0].paragraph.runs;
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].text, "Cut ");
  EXPECT_EQ(r[0].format.face, "Liberation Serif");
  EXPECT_FALSE(r[0].format.bold);
  EXPECT_EQ(r[0].format.heightTwips, 200);
  EXPECT_EQ(r[1].text, "\xE5\xA1\xAB\xE6\x96\xB9");
  EXPECT_EQ(r[1].format.face, "SimSun");
  EXPECT_EQ(r[1].format.charset, 134);
  EXPECT_TRUE(r[1].format.bold);
  EXPECT_EQ(r[1].format.heightTwips, 320);
  EXPECT_EQ(r[2].text, "\xE6\x8C\x96\xE6\x96\xB9");
  EXPECT_EQ(r[2].format.face, "Noto Serif CJK SC");  // the paragraph's \dbch font
  EXPECT_FALSE(r[2].format.bold);
  EXPECT_EQ(r[2].format.heightTwips, 280);
  EXPECT_EQ(r[3].text, " m3");
  EXPECT_EQ(r[3].format.heightTwips, 240);

  // Code page bytes after \dbch are read in the double-byte font's code page.
  const RtfDocument bytes = Read(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset134 "
      "SimSun;}}"
      "\\pard\\f0\\loch\\af0\\hich\\af0\\dbch\\af1 \\'d6\\'d0\\'ce\\'c4\\par}");
  EXPECT_EQ(bytes.PlainText(), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(RtfReader, SymbolFontBulletsBecomeBullets) {
  struct Case {
    const char* name;
    std::string rtf;
  } cases[] = {
      {"LibreOffice list text",
       kOfficeHead +
           "{\\listtext\\pard\\plain \\rtlch\\af5 \\ltrch\\f1\\dbch\\af4 \\u61623\\'3f\\tab}"
           "\\ilvl0\\ls1 \\li720\\fi-360{\\rtlch \\ltrch\\loch Levels}\n\\par }"},
      {"Word list text",
       "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
       "{\\f3\\fbidi \\froman\\fcharset2\\fprq2{\\*\\panose 05050102010706020507}Symbol;}"
       "{\\f31505\\fnil\\fcharset134 SimSun;}}"
       "{\\listtext\\pard\\plain\\ltrpar \\rtlch\\fcs1 \\af0\\afs24 \\ltrch\\fcs0 \\f3\\fs24"
       "\\loch\\af3\\hich\\af3\\dbch\\af31505 \\'b7\\tab}\\pard\\ls1 Levels\\par}"},
      {"older \\pntext",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
       "{\\f1\\fnil\\fcharset2 Symbol;}}{\\pntext\\f1\\'B7\\tab}"
       "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720 Levels\\par}"},
  };
  for (const Case& c : cases) {
    const RtfDocument doc = Read(c.rtf);
    EXPECT_EQ(doc.PlainText(), "\xE2\x80\xA2\tLevels") << c.name;
  }
  // A middle dot in a text font stays a middle dot.
  EXPECT_EQ(Read("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}a\\'b7b\\par}").PlainText(),
            "a\xC2\xB7"
            "b");
}

TEST(RtfReader, CellsThatNoRowClosesKeepTheirText) {
  struct Case {
    const char* name;
    std::string rtf;
    std::string text;
    std::size_t blocks;
  } cases[] = {
      {"plain paragraph after the cells",
       "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\pard after\\par}",
       "A\tB\nafter", 2},
      {"text ends in a cell", "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B}",
       "A\tB", 1},
      {"paragraphs in a cell without \\cell",
       "{\\rtf1\\ansi\\trowd\\cellx2000\\pard\\intbl one\\par two\\par\\pard after\\par}",
       "one two\nafter", 2},  // a cell's paragraphs join with a blank
  };
  for (const Case& c : cases) {
    const RtfDocument doc = Read(c.rtf);
    EXPECT_EQ(doc.PlainText(), c.text) << c.name;
    ASSERT_EQ(doc.blocks.size(), c.blocks) << c.name;
    ASSERT_TRUE(doc.blocks[0].isTable) << c.name;
    EXPECT_EQ(doc.blocks[0].table.rows[0].cells[0].right, 2000) << c.name;
  }
}

TEST(RtfCodec, FontNamesWithSemicolonsSurvive) {
  RtfDocument doc;
  doc.AddParagraph().runs.push_back(TextRun("x", "Noto Sans;Arial"));
  const std::string rtf = RtfWriter::Write(doc);
  EXPECT_NE(rtf.find("{\\f0\\fnil\\fcharset0 Noto Sans\\'3bArial;}"), std::string::npos) << rtf;
  const RtfDocument back = Read(rtf);
  EXPECT_EQ(back.blocks[0].paragraph.runs[0].format.face, "Noto Sans;Arial");
  EXPECT_EQ(back, doc);
}

// \u takes a signed 16-bit number: code points from U+8000 go out negative, and both
// forms read back as the same character; beyond the basic plane as a surrogate pair.
TEST(RtfCodec, UnicodeEscapesAboveU8000AreSigned) {
  const struct {
    const char* utf8;
    const char* escape;
  } cases[] = {
      {"\xE8\x80\x80", "\\u-32768?"},                      // U+8000
      {"\xE9\xBE\x8D", "\\u-24691?"},                      // U+9F8D
      {"\xEF\xBF\xBD", "\\u-3?"},                          // U+FFFD
      {"\xE7\xBF\xBF", "\\u32767?"},                       // U+7FFF
      {"\xF0\xA0\x80\x80", "\\u-10176?\\u-9216?"},         // U+20000 (D840 DC00)
  };
  for (const auto& c : cases) {
    RtfDocument doc;
    doc.AddParagraph().runs.push_back(TextRun(c.utf8));
    const std::string rtf = RtfWriter::Write(doc);
    EXPECT_NE(rtf.find(c.escape), std::string::npos) << c.escape << "\n" << rtf;
    EXPECT_EQ(Read(rtf).blocks[0].paragraph.Text(), c.utf8) << c.escape;
  }
  // Writers that put the code point unsigned are read the same way.
  EXPECT_EQ(Read("{\\rtf1\\ansi\\uc1 \\u40845?\\par}").blocks[0].paragraph.Text(), "\xE9\xBE\x8D");
  EXPECT_EQ(Read("{\\rtf1\\ansi\\uc1 \\u-24691?\\par}").blocks[0].paragraph.Text(), "\xE9\xBE\x8D");
}
