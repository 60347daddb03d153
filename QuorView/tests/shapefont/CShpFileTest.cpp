#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorTestUtil.h"
#include "QuorView/CShpFile.h"
#include "ShxBuilder.h"

using ByteVec = std::vector<unsigned char>;
using shxtest::Def;

namespace {

std::string WriteTemp(const std::string& name, const std::string& data) {
  const std::string path = quortest::FreshDir("shapefont") + "/" + name;
  quortest::WriteFile(path, data);
  return path;
}

// "宋体" in code page 936.
const std::string kGbkName = "\xCB\xCE\xCC\xE5";

ByteVec LongDefinition() {
  ByteVec b;
  for (int k = 0; k < 7000; ++k) b.push_back(static_cast<unsigned char>(0x10 + k % 0xE0));
  b.push_back(0);
  return b;
}

std::vector<Def> NormalDefs() {
  return {
      {0, "TXT", {6, 2, 0}},
      {65, "", {1, 0x14, 0x20, 0}},
      {66, "B", {2, 8, 0xFE, 0xFA, 1, 0x24, 0}},
      {67, kGbkName, {7, 65, 0}},
      {66, "B2", {1, 0x30, 0}},  // the later of two equal numbers wins
      {68, "LONG", LongDefinition()},
  };
}

void ExpectSameShapes(const CShpFile& a, const CShpFile& b) {
  ASSERT_EQ(a.m_mapShapes.size(), b.m_mapShapes.size());
  for (const auto& [number, shape] : a.m_mapShapes) {
    const CShape* other = b.FindShape(number);
    ASSERT_NE(other, nullptr) << number;
    EXPECT_EQ(other->m_pBytes, shape->m_pBytes) << number;
    EXPECT_EQ(other->m_nByteCount, shape->m_nByteCount) << number;
    EXPECT_EQ(other->m_nDefLength, shape->m_nDefLength) << number;
    if (shape->m_sName.rfind('*', 0) != 0) {
      EXPECT_EQ(other->m_sName, shape->m_sName) << number;
    }
  }
  EXPECT_EQ(a.m_nFontType, b.m_nFontType);
  EXPECT_EQ(a.m_sFontName, b.m_sFontName);
  EXPECT_EQ(a.m_nAbove, b.m_nAbove);
  EXPECT_EQ(a.m_nBelow, b.m_nBelow);
  EXPECT_EQ(a.m_nModes, b.m_nModes);
  EXPECT_EQ(a.m_nEncoding, b.m_nEncoding);
  EXPECT_EQ(a.m_nEmbed, b.m_nEmbed);
  EXPECT_EQ(a.m_pRanges, b.m_pRanges);
}

}  // namespace

TEST(CShpFile, ReadsNormalShxFont) {
  CShpFile font;
  ASSERT_EQ(font.ReadShxFile(WriteTemp("n.shx", shxtest::NormalFont(NormalDefs()))), 1);
  EXPECT_EQ(font.m_nFontType, CShpFile::kNormalFont);
  EXPECT_EQ(font.m_nShapeCount, 6);
  EXPECT_EQ(font.m_sFontName, "TXT");
  EXPECT_EQ(font.m_nAbove, 6);
  EXPECT_EQ(font.m_nBelow, 2);
  EXPECT_EQ(font.m_nModes, 0);
  EXPECT_EQ(font.FindShape(0), nullptr);
  EXPECT_EQ(font.m_mapShapes.size(), 4u);

  const CShape* a = font.FindShape(65);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_sName, "*041");
  EXPECT_EQ(a->m_nDefLength, 4);
  EXPECT_EQ(a->m_pBytes, (ByteVec{1, 0x14, 0x20, 0}));
  ASSERT_NE(font.FindShape(66), nullptr);
  EXPECT_EQ(font.FindShape(66)->m_sName, "B2");
  EXPECT_EQ(font.FindShape(66)->m_pBytes, (ByteVec{1, 0x30, 0}));
  EXPECT_EQ(font.FindShape(67)->m_sName, "宋体");
  // Definitions are as long as their records say, far beyond a fixed small buffer.
  EXPECT_EQ(font.FindShape(68)->m_pBytes, LongDefinition());
  EXPECT_EQ(font.FindShape(68)->m_nDefLength, 7001);
}

TEST(CShpFile, ReadsBigShxFont) {
  std::vector<Def> defs = {
      {0, "HZ", {12, 3, 1}},
      {-1, "", {}},  // all-zero index entry
      {0x8140, "", {1, 0x14, 0}},
      {0xB0A1, "AH", {2, 0x24, 1, 0x40, 0}},
  };
  CShpFile font;
  ASSERT_EQ(font.ReadShxFile(WriteTemp("b.shx", shxtest::BigFont(defs, {0x81, 0x9F, 0xE0, 0xFC}))),
            1);
  EXPECT_EQ(font.m_nFontType, CShpFile::kBigFont);
  EXPECT_EQ(font.m_nShapeCount, 4);
  EXPECT_EQ(font.m_nRangeCount, 2);
  EXPECT_EQ(font.m_pRanges, (std::vector<int>{0x81, 0x9F, 0xE0, 0xFC}));
  EXPECT_EQ(font.m_sFontName, "HZ");
  EXPECT_EQ(font.m_nAbove, 12);
  EXPECT_EQ(font.m_nBelow, 3);
  EXPECT_EQ(font.m_nModes, 1);
  EXPECT_EQ(font.m_mapShapes.size(), 2u);
  ASSERT_NE(font.FindShape(0x8140), nullptr);
  EXPECT_EQ(font.FindShape(0x8140)->m_sName, "*08140");
  EXPECT_EQ(font.FindShape(0xB0A1)->m_pBytes, (ByteVec{2, 0x24, 1, 0x40, 0}));
  EXPECT_GT(font.FindShape(0xB0A1)->m_nOffset, 0);
}

TEST(CShpFile, ReadsUniShxFont) {
  std::vector<Def> defs = {{65, "", {1, 0x14, 0}}, {0x4E00, "YI", {1, 0x40, 0}}};
  CShpFile font;
  ASSERT_EQ(
      font.ReadShxFile(WriteTemp("u.shx", shxtest::UniFont("UNI", {10, 0xFE, 0, 0, 1}, defs))), 1);
  EXPECT_EQ(font.m_nFontType, CShpFile::kUniFont);
  EXPECT_EQ(font.m_sFontName, "UNI");
  EXPECT_EQ(font.m_nAbove, 10);
  EXPECT_EQ(font.m_nBelow, -2);
  EXPECT_EQ(font.m_nEncoding, 0);
  EXPECT_EQ(font.m_nEmbed, 1);
  ASSERT_NE(font.FindShape(65), nullptr);
  EXPECT_EQ(font.FindShape(65)->m_sName, "*65");
  EXPECT_EQ(font.FindShape(0x4E00)->m_pBytes, (ByteVec{1, 0x40, 0}));
}

TEST(CShpFile, MissingOrUnknownFiles) {
  CShpFile font;
  ASSERT_EQ(font.ReadShxFile(WriteTemp("n.shx", shxtest::NormalFont(NormalDefs()))), 1);
  // Not found: the font stays as it was.
  EXPECT_EQ(font.ReadShxFile(quortest::FreshDir("none") + "/nothing.shx"), 0);
  EXPECT_EQ(font.ReadShpFile(quortest::FreshDir("none") + "/nothing.shp"), 0);
  EXPECT_NE(font.FindShape(65), nullptr);
  // A file of no known kind empties the font.
  EXPECT_EQ(font.ReadShxFile(WriteTemp("x.shx", std::string(40, 'x'))), 1);
  EXPECT_TRUE(font.m_mapShapes.empty());
  EXPECT_EQ(font.m_nAbove, 0);
}

// Every truncation of every kind: never a read past the end or a huge allocation, a
// failure result, and the shapes that are still there are the right ones.
TEST(CShpFile, TruncatedShxFilesFailAndKeepOnlyGoodShapes) {
  std::vector<Def> normal = NormalDefs();
  normal.erase(normal.begin() + 4);  // no repeated number: a cut file may keep the earlier one
  const std::string files[] = {
      shxtest::NormalFont(normal),
      shxtest::BigFont(
          {{0, "HZ", {12, 3, 0}}, {0x8140, "", {1, 0x14, 0}}, {0x8141, "", LongDefinition()}},
          {0x81, 0xFE}),
      shxtest::UniFont("UNI", {10, 2, 0, 2, 0},
                       {{65, "", {1, 0x14, 0}}, {66, "", LongDefinition()}}),
  };
  for (const std::string& file : files) {
    CShpFile whole;
    ASSERT_EQ(whole.ReadShxFile(WriteTemp("whole.shx", file)), 1);
    const std::string path = WriteTemp("cut.shx", "");
    for (std::size_t len = 0; len < file.size(); len += (len < 200 ? 1 : 97)) {
      quortest::WriteFile(path, file.substr(0, len));
      CShpFile font;
      const int result = font.ReadShxFile(path);
      if (len < 25) continue;  // too short to tell its kind
      EXPECT_EQ(result, 0) << "length " << len;
      for (const auto& [number, shape] : font.m_mapShapes) {
        const CShape* good = whole.FindShape(number);
        ASSERT_NE(good, nullptr) << number;
        EXPECT_EQ(shape->m_pBytes, good->m_pBytes) << "length " << len;
      }
    }
  }
}

// Any single byte of a file set to 0x00 or 0xFF: each shape that is read holds exactly
// the bytes its length states, all taken from inside the file.
TEST(CShpFile, CorruptedBytesNeverGiveInconsistentShapes) {
  const std::string files[] = {
      shxtest::NormalFont({{0, "T", {6, 2, 0}}, {65, "", {1, 0x14, 0}}, {66, "B", {2, 0x24, 0}}}),
      shxtest::BigFont({{0, "H", {12, 3, 0}}, {0x8140, "", {1, 0x14, 0}}, {0x8141, "", {2, 0}}},
                       {0x81, 0xFE}),
      shxtest::UniFont("U", {10, 2, 0, 2, 0}, {{65, "", {1, 0x14, 0}}, {66, "", {2, 0}}}),
  };
  const std::string path = WriteTemp("bad.shx", "");
  int damaged = 0;
  for (const std::string& file : files) {
    for (std::size_t pos = 0; pos < file.size(); ++pos) {
      for (char value : {'\x00', '\xFF'}) {
        std::string bad = file;
        bad[pos] = value;
        quortest::WriteFile(path, bad);
        CShpFile font;
        if (font.ReadShxFile(path) == 0) ++damaged;
        for (const auto& [number, shape] : font.m_mapShapes) {
          EXPECT_EQ(shape->m_nByteCount, static_cast<int>(shape->m_pBytes.size()));
          EXPECT_LE(shape->m_pBytes.size(), bad.size());
          EXPECT_EQ(shape->m_nNumber, number);
        }
      }
    }
  }
  EXPECT_GT(damaged, 0);
}

TEST(CShpFile, DamagedEntriesAreSkipped) {
  // Big font: an offset past the end and a length past the end are skipped, the good
  // entry stays.
  std::string big = shxtest::BigFont(
      {{0x8140, "", {1, 0x14, 0}}, {0x8141, "", {1, 0x24, 0}}, {0x8142, "", {1, 0x34, 0}}}, {});
  const std::size_t index = 31;
  big[index + 8 + 4 + 3] = '\x7F';  // second entry's offset far beyond the file
  big[index + 16 + 2] = '\xFF';     // third entry's length 0xFF.. past the end
  big[index + 16 + 3] = '\xFF';
  CShpFile font;
  EXPECT_EQ(font.ReadShxFile(WriteTemp("b.shx", big)), 0);
  EXPECT_EQ(font.m_mapShapes.size(), 1u);
  ASSERT_NE(font.FindShape(0x8140), nullptr);
  EXPECT_EQ(font.FindShape(0x8140)->m_pBytes, (ByteVec{1, 0x14, 0}));

  // A count of 65535 in a tiny file fails before anything is allocated for it.
  std::string normal = shxtest::NormalFont({{65, "", {1, 0}}});
  normal[28] = '\xFF';
  normal[29] = '\xFF';
  EXPECT_EQ(font.ReadShxFile(WriteTemp("n.shx", normal)), 0);
  EXPECT_TRUE(font.m_mapShapes.empty());

  // A record without the zero byte after its name is skipped; the next one still reads.
  std::string noZero = shxtest::NormalFont({{65, "AB", {}}, {66, "", {1, 0}}});
  noZero.erase(noZero.size() - 4, 1);  // the zero after "AB"
  noZero[30 + 2] = 2;                  // its index length now 2
  EXPECT_EQ(font.ReadShxFile(WriteTemp("z.shx", noZero)), 0);
  EXPECT_EQ(font.FindShape(65), nullptr);
  ASSERT_NE(font.FindShape(66), nullptr);
  EXPECT_EQ(font.FindShape(66)->m_pBytes, (ByteVec{1, 0}));
}

TEST(CShpFile, ReadsShpText) {
  const std::string shp =
      ";; a test font\n"
      "*BIGFONT 4477,2,081,09F,0E0,0FC\n"
      "*0,4,HZTEST\n"
      "21,7,0,0\n"
      "\n"
      " \n"
      "*08140,9,JIAN ; comment after the header\n"
      "2,14,\n"
      "8,(-2,-6),1,024,043,0\n"
      "*08141\n"  // fewer than two fields: no shape; its lines are ignored
      "1,2,3\n"
      "*0B0A1,3,OLD\n"
      "1,014,0\n"
      "*0B0A1,3,NEW\n"
      "1,024,0\n";
  CShpFile font;
  ASSERT_EQ(font.ReadShpFile(WriteTemp("b.shp", shp)), 1);
  EXPECT_EQ(font.m_nFontType, CShpFile::kBigFont);
  EXPECT_EQ(font.m_nShapeCount, 4477);
  EXPECT_EQ(font.m_nRangeCount, 2);
  EXPECT_EQ(font.m_pRanges, (std::vector<int>{0x81, 0x9F, 0xE0, 0xFC}));
  EXPECT_EQ(font.m_sFontName, "HZTEST");
  EXPECT_EQ(font.m_nAbove, 21);
  EXPECT_EQ(font.m_nBelow, 7);
  EXPECT_EQ(font.m_mapShapes.size(), 2u);
  const CShape* jian = font.FindShape(0x8140);
  ASSERT_NE(jian, nullptr);
  EXPECT_EQ(jian->m_sName, "JIAN");
  EXPECT_EQ(jian->m_nDefLength, 9);
  EXPECT_EQ(jian->m_pBytes, (ByteVec{2, 14, 8, 0xFE, 0xFA, 1, 0x24, 0x43, 0}));
  EXPECT_EQ(font.FindShape(0x8141), nullptr);
  ASSERT_NE(font.FindShape(0xB0A1), nullptr);
  EXPECT_EQ(font.FindShape(0xB0A1)->m_sName, "NEW");
  EXPECT_EQ(font.FindShape(0xB0A1)->m_pBytes, (ByteVec{1, 0x24, 0}));
}

TEST(CShpFile, ShpNumberFormsAndUnifontValues) {
  CShpFile normal;
  ASSERT_EQ(normal.ReadShpFile(WriteTemp("n.shp", "*065,2\n1,0\n*65,2\n2,0\n")), 1);
  ASSERT_NE(normal.FindShape(0x65), nullptr);
  ASSERT_NE(normal.FindShape(65), nullptr);
  EXPECT_EQ(normal.FindShape(0x65)->m_pBytes, (ByteVec{1, 0}));
  EXPECT_EQ(normal.FindShape(65)->m_pBytes, (ByteVec{2, 0}));

  // Unifont numbers are hexadecimal, and encoding 0 makes subshape numbers two bytes.
  CShpFile uni;
  ASSERT_EQ(uni.ReadShpFile(
                WriteTemp("u.shp", "*UNIFONT,6,UNI\n8,2,0,0,0,0\n*4E00,4,YI\n7,(4E,001),0\n")),
            1);
  EXPECT_EQ(uni.m_nFontType, CShpFile::kUniFont);
  EXPECT_EQ(uni.m_nEncoding, 0);
  ASSERT_NE(uni.FindShape(0x4E00), nullptr);
  EXPECT_EQ(uni.FindShape(0x4E00)->m_pBytes, (ByteVec{7, 0x4E, 0x01, 0}));

  // A declaration after a shape does not pour its values line into that shape.
  CShpFile late;
  ASSERT_EQ(late.ReadShpFile(WriteTemp("l.shp", "*041,2\n1,0\n*0,4,LATE\n6,2,0,0\n")), 1);
  EXPECT_EQ(late.m_nAbove, 6);
  EXPECT_EQ(late.FindShape(0x41)->m_pBytes, (ByteVec{1, 0}));
}

TEST(CShpFile, MalformedShpDeclarationsFail) {
  const char* bad[] = {
      "*BIGFONT 10\n",                   // fewer than two values
      "*BIGFONT 10,2,081,09F,0E0\n",     // fewer range values than twice the count
      "*BIGFONT 10,-1\n",                // negative range count
      "*0,4,X\n6,2\n",                   // font information with two fields
      "*UNIFONT,6,U\n6\n*041,2\n1,0\n",  // same for a unifont
  };
  for (const char* text : bad) {
    CShpFile font;
    ASSERT_EQ(font.ReadShxFile(WriteTemp("n.shx", shxtest::NormalFont({{65, "", {1, 0}}}))), 1);
    EXPECT_EQ(font.ReadShpFile(WriteTemp("bad.shp", text)), 0) << text;
    EXPECT_TRUE(font.m_mapShapes.empty()) << text;
    EXPECT_TRUE(font.m_pRanges.empty()) << text;
  }
}

TEST(CShpFile, WrittenShpReadsBackWithTheSameShapes) {
  const std::string fonts[] = {
      shxtest::NormalFont(NormalDefs()),
      shxtest::BigFont({{0, kGbkName, {12, 3, 0}},
                        {0x8140, "", {7, 0x81, 9, 1, 1, 0, 0, 0}},
                        {0xB0A1, "AH", LongDefinition()}},
                       {0x81, 0x9F, 0xE0, 0xFC}),
      shxtest::UniFont("UNI", {10, 2, 0, 0, 0},
                       {{65, "", {7, 0, 0x42, 0}}, {66, "B", {1, 0x40, 0}}}),
  };
  for (const std::string& bytes : fonts) {
    CShpFile font;
    ASSERT_EQ(font.ReadShxFile(WriteTemp("f.shx", bytes)), 1);
    const std::string path = quortest::FreshDir("write") + "/f.shp";
    ASSERT_EQ(font.WriteShpFile(path), 1);
    CShpFile back;
    ASSERT_EQ(back.ReadShpFile(path), 1) << quortest::ReadFile(path);
    ExpectSameShapes(font, back);
  }
}

TEST(CShpFile, WrittenBigFontText) {
  CShpFile font;
  ASSERT_EQ(font.ReadShxFile(WriteTemp("b.shx", shxtest::BigFont({{0, kGbkName, {12, 3, 0}},
                                                                  {0x8140, "", {1, 0x14, 0}},
                                                                  {0x8141, "K", {2, 0}}},
                                                                 {0x81, 0x9F}))),
            1);
  const std::string path = quortest::FreshDir("write") + "/b.shp";
  ASSERT_EQ(font.WriteShpFile(path), 1);
  // The file is code page 936, as the format's readers expect.
  EXPECT_EQ(quortest::ReadFile(path),
            "*BIGFONT 3,1,081,09F\n"
            "*0,4," +
                kGbkName +
                "\n"
                "12,3,0,0\n\n"
                "*08140,3\n001,014,000\n\n\n"
                "*08141,2,K\n002,000\n\n\n");
}

TEST(CShpFile, GetAllShapeSortsWithEarlierElements) {
  CShpFile font;
  ASSERT_EQ(font.ReadShpFile(WriteTemp("n.shp", "*043,1\n0\n*041,1\n0\n*042,1\n0\n")), 1);
  CShape outside;
  std::vector<CShape*> shapes{&outside};
  CIntArray numbers{0x42};
  font.GetAllShape(shapes, numbers);
  ASSERT_EQ(numbers, (CIntArray{0x41, 0x42, 0x42, 0x43}));
  EXPECT_EQ(shapes[0], font.FindShape(0x41));
  EXPECT_EQ(shapes[3], font.FindShape(0x43));
  EXPECT_TRUE((shapes[1] == &outside) != (shapes[2] == &outside));
}

TEST(CShpFile, NamesOutsideCodePage936SurviveWriting) {
  CShpFile font;
  ASSERT_EQ(font.ReadShpFile(WriteTemp("n.shp", "*0,4,X\n6,2,0,0\n*041,2,A\n1,0\n")), 1);
  font.m_sFontName = "宋体 \xF0\x9F\x98\x80";  // an emoji has no code page 936 form
  const std::string path = quortest::FreshDir("write") + "/n.shp";
  ASSERT_EQ(font.WriteShpFile(path), 1);
  CShpFile back;
  ASSERT_EQ(back.ReadShpFile(path), 1);
  EXPECT_EQ(back.m_sFontName, font.m_sFontName);
  ExpectSameShapes(font, back);

  // A folder that does not exist: failure, nothing written.
  EXPECT_EQ(font.WriteShpFile(quortest::FreshDir("write") + "/no/such/dir/n.shp"), 0);
}
