#include <gtest/gtest.h>

#include <string>

#include "QuorCtrl/rtf/RtfReader.h"
#include "QuorCtrl/rtf/RtfWriter.h"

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
            "\\trowd\\cellx1000\\cellx2000\n"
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
