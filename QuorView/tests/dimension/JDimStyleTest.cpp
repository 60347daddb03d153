/*
 * Checks the dimension style through each form it takes: a value with defaults, a composed name, a
 * versioned archive record, a section of a settings file, and the arrow names with their labels.
 * Custom() gives a style that differs from the defaults, and ExpectSameStyle() compares two styles
 * field by field, so most tests store or damage one and then look for differences. The archive
 * read resets the object before filling it, while the settings read overwrites only the keys it
 * finds. Several tests rest on that difference.
 */
#include <gtest/gtest.h>

#include <string>

#include "DimRecordBytes.h"
#include "QuorStd/CDataFile.h"
#include "QuorTestUtil.h"
#include "QuorView/JDimStyle.h"

using dimtest::DefaultFontRecord;
using dimtest::DefaultStyleMiddle;
using dimtest::F64;
using dimtest::I32;
using dimtest::WideText;

namespace {

// A style whose every field differs from its default, so a form that drops or swaps
// a field shows it.
JDimStyle Custom() {
  JDimStyle s;
  s.m_sName = "ROAD";
  s.m_font = JFont("DIMTXT", "Std", "txt.shx", "hztxt.shx", 4.0, 0.8);
  s.m_nAddScale = 0;
  s.m_nAddUnit = 1;
  s.m_nColor = 256;
  s.m_dTxt = 0.0025;
  s.m_dLfac = 1000.0;
  s.m_sBlk = "_DOT";
  s.m_dAsz = 1.234;
  s.m_dTsz = 0.1;
  s.m_dExe = 2.5;
  s.m_dTvp = 0.2;
  s.m_dExo = 0.75;
  // A third has no finite decimal form, so the settings file has to carry enough digits for the
  // exact comparison after reading to hold.
  s.m_dGap = 1.0 / 3.0;
  s.m_nDec = 4;
  s.m_nAdec = 5;
  s.m_nTofl = 0;
  s.m_nOxd = 1;
  s.m_nTih = 1;
  s.m_nToh = 1;
  s.m_nTix = 0;
  s.m_nJust = 2;
  s.m_nTfit = 1;
  s.m_nTmove = 0;
  s.m_nZin = 0;
  s.m_nTad = 0;
  s.m_dDle = 3.75;
  return s;
}

// Field-by-field comparison (the style has no comparison of its own).
void ExpectSameStyle(const JDimStyle& a, const JDimStyle& b, bool withFont = true) {
  EXPECT_EQ(a.m_sName, b.m_sName);
  // Settings files do not carry the text style, so their round trip compares everything but the
  // font.
  if (withFont) {
    EXPECT_TRUE(a.m_font == b.m_font);
  }
  EXPECT_EQ(a.m_nAddScale, b.m_nAddScale);
  EXPECT_EQ(a.m_nAddUnit, b.m_nAddUnit);
  EXPECT_EQ(a.m_nColor, b.m_nColor);
  EXPECT_EQ(a.m_dTxt, b.m_dTxt);
  EXPECT_EQ(a.m_dLfac, b.m_dLfac);
  EXPECT_EQ(a.m_sBlk, b.m_sBlk);
  EXPECT_EQ(a.m_dAsz, b.m_dAsz);
  EXPECT_EQ(a.m_dTsz, b.m_dTsz);
  EXPECT_EQ(a.m_dExe, b.m_dExe);
  EXPECT_EQ(a.m_dTvp, b.m_dTvp);
  EXPECT_EQ(a.m_dExo, b.m_dExo);
  EXPECT_EQ(a.m_dGap, b.m_dGap);
  EXPECT_EQ(a.m_nDec, b.m_nDec);
  EXPECT_EQ(a.m_nAdec, b.m_nAdec);
  EXPECT_EQ(a.m_nTofl, b.m_nTofl);
  EXPECT_EQ(a.m_nOxd, b.m_nOxd);
  EXPECT_EQ(a.m_nTih, b.m_nTih);
  EXPECT_EQ(a.m_nToh, b.m_nToh);
  EXPECT_EQ(a.m_nTix, b.m_nTix);
  EXPECT_EQ(a.m_nJust, b.m_nJust);
  EXPECT_EQ(a.m_nTfit, b.m_nTfit);
  EXPECT_EQ(a.m_nTmove, b.m_nTmove);
  EXPECT_EQ(a.m_nZin, b.m_nZin);
  EXPECT_EQ(a.m_nTad, b.m_nTad);
  EXPECT_EQ(a.m_dDle, b.m_dDle);
}

// The angle decimals come last, behind the block of fields that all versions share, because only
// records from version 1 on have them.
std::string DefaultStyleRecord() {
  return I32(2) + WideText("QRCAD") + DefaultFontRecord() + DefaultStyleMiddle() + I32(2);
}

}  // namespace

TEST(JDimStyleValue, StartsAtTheDefaultsAndResetRestoresThem) {
  JDimStyle s;
  EXPECT_EQ(s.m_sName, "QRCAD");
  EXPECT_EQ(s.m_sBlk, "_OBLIQUE");
  EXPECT_EQ(s.m_dTxt, 2.5);
  EXPECT_EQ(s.m_dAsz, 1.4);
  EXPECT_EQ(s.m_dGap, 0.3);
  EXPECT_EQ(s.m_dExe, 1.25);
  EXPECT_EQ(s.m_dExo, 1.25);
  EXPECT_EQ(s.m_dDle, 1.25);
  EXPECT_EQ(s.m_dLfac, 1.0);
  EXPECT_EQ(s.m_nDec, 3);
  EXPECT_EQ(s.m_nAdec, 2);
  EXPECT_EQ(s.m_nAddScale, 1);
  EXPECT_EQ(s.m_nAddUnit, 0);
  EXPECT_EQ(s.m_nColor, 0);
  EXPECT_EQ(s.m_nTfit, 3);
  EXPECT_EQ(s.m_nTmove, 2);
  EXPECT_TRUE(s.m_font == JFont());

  JDimStyle changed = Custom();
  JDimStyle copy(changed);
  ExpectSameStyle(copy, changed);
  JDimStyle assigned;
  assigned = changed;
  ExpectSameStyle(assigned, changed);

  changed.Reset();
  // Reset must bring back every default, the font included, since the object held other values
  // throughout.
  ExpectSameStyle(changed, JDimStyle());
}

TEST(JDimStyleName, AppendsScaleAndUnitPartsByTheFlags) {
  struct Case {
    int addScale, addUnit;
    double a, b, c;
    const char* name;
  } cases[] = {
      {1, 0, 1, 100, 1, "QRCAD_1_100"},
      {1, 1, 1, 100, 0.001, "QRCAD_1_100_0.001"},
      {0, 1, 1, 100, 0.001, "QRCAD_0.001"},
      {0, 0, 1, 100, 0.001, "QRCAD"},
      {1, 1, 2.5, 0.0000004, 0.000004, "QRCAD_2.5_0_0"},
      {1, 1, -1, 1e6, 0.123456, "QRCAD_-1_1000000_0.12346"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JDimStyle s;
    s.m_nAddScale = c.addScale;
    s.m_nAddUnit = c.addUnit;
    // The first flag adds both scale numbers, the second the unit. The unit is rounded to five
    // decimals, so 0.123456 gives 0.12346 and 0.000004 gives 0, and a large scale such as 1e6 is
    // written out without an exponent.
    EXPECT_EQ(s.GetDimStyleName(c.a, c.b, c.c), c.name);
  }
}

TEST(JDimStyleArchive, WritesTheVersion2RecordByteForByte) {
  JDimStyle s;
  int result = 0;
  EXPECT_EQ(dimtest::Store(s, &result), DefaultStyleRecord());
  EXPECT_EQ(result, 1);

  JDimStyle c = Custom();
  // The order on disk is not the order of Custom(): the gap follows the text height, the tick size
  // comes before the arrow size, and the angle decimals close the record. The font is a record of
  // its own with a leading version word, and its strings are narrow while the style's are wide.
  // The distinct values in the floating-point fields reveal a swap between them.
  const std::string expected = I32(2) + WideText("ROAD") + I32(0) + dimtest::NarrowText("DIMTXT") +
                               dimtest::NarrowText("Std") + dimtest::NarrowText("txt.shx") +
                               dimtest::NarrowText("hztxt.shx") + F64(4.0) + F64(0.8) + I32(0) +
                               I32(1) + I32(256) + F64(0.0025) + F64(1.0 / 3.0) + F64(1000.0) +
                               I32(4) + F64(0.1) + F64(1.234) + WideText("_DOT") + F64(2.5) +
                               F64(0.75) + I32(0) + I32(1) + I32(1) + I32(1) + I32(0) + I32(2) +
                               I32(1) + I32(0) + I32(0) + I32(0) + F64(0.2) + F64(3.75) + I32(5);
  EXPECT_EQ(dimtest::Store(c), expected);

  JDimStyle back;
  uint64_t left = 99;
  EXPECT_EQ(dimtest::Load(back, expected, &left), 1);
  EXPECT_EQ(left, 0u);
  ExpectSameStyle(back, c);
}

TEST(JDimStyleArchive, OlderRecordsLeaveWhatTheyLackAtTheDefaults) {
  JDimStyle v1 = Custom();
  // Version 1: no text style record; the read resets first, so the font is default.
  const std::string rec1 = I32(1) + WideText("OLD") + DefaultStyleMiddle() + I32(7);
  uint64_t left = 99;
  EXPECT_EQ(dimtest::Load(v1, rec1, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(v1.m_sName, "OLD");
  EXPECT_TRUE(v1.m_font == JFont());
  EXPECT_EQ(v1.m_nAdec, 7);

  // Version 0: neither font nor angle decimals; the byte after it is not consumed.
  JDimStyle v0 = Custom();
  const std::string rec0 = I32(0) + WideText("OLDEST") + DefaultStyleMiddle() + "\x2A";
  // Custom() had 5 angle decimals and its own font; the checks below find the defaults because the
  // read resets the style before filling it.
  EXPECT_EQ(dimtest::Load(v0, rec0, &left), 1);
  EXPECT_EQ(left, 1u);
  EXPECT_EQ(v0.m_sName, "OLDEST");
  EXPECT_EQ(v0.m_nAdec, 2);
  EXPECT_TRUE(v0.m_font == JFont());
  JDimStyle expected;
  expected.m_sName = "OLDEST";
  ExpectSameStyle(v0, expected);
}

TEST(JDimStyleArchive, RefusesUnknownVersionsAndBadFontsAndThrowsOnTruncation) {
  for (int32_t version : {3, -1, 0x7FFFFFFF}) {
    SCOPED_TRACE(version);
    JDimStyle s = Custom();
    uint64_t left = 0;
    const std::string rec = I32(version) + WideText("X") + DefaultStyleMiddle();
    // The version is judged before the reset, which is why a refused record leaves the custom
    // values standing.
    EXPECT_EQ(dimtest::Load(s, rec, &left), 0);
    ExpectSameStyle(s, Custom());     // untouched
    EXPECT_EQ(left, rec.size() - 4);  // nothing past the version word read
  }

  // A text style record of an unknown version fails the style after reset and name.
  JDimStyle s = Custom();
  // The 5 stands where the font's version word belongs. By then the style has been reset and
  // named, so the result is a default style called "BAD" and the earlier custom values are gone.
  const std::string badFont = I32(2) + WideText("BAD") + I32(5) + DefaultStyleMiddle() + I32(2);
  EXPECT_EQ(dimtest::Load(s, badFont), 0);
  JDimStyle expected;
  expected.m_sName = "BAD";
  ExpectSameStyle(s, expected);

  // A record cut short anywhere is an archive error, never a half-read success.
  const std::string full = DefaultStyleRecord();
  // The first cut falls inside the four-byte version word and the last removes a single byte of
  // the closing angle decimals, so both ends of the record are covered.
  for (std::size_t cut : {std::size_t{2}, std::size_t{10}, full.size() / 2, full.size() - 1}) {
    SCOPED_TRACE(cut);
    JDimStyle t;
    EXPECT_THROW(dimtest::Load(t, full.substr(0, cut)), plat::CArchiveException);
  }
  // A name whose length claims more than the record holds is refused before allocating.
  JDimStyle t;
  EXPECT_THROW(dimtest::Load(t, I32(2) + std::string("\xFF\xFE\xFF\xFF\xFD\xFF", 6)),
               plat::CArchiveException);
}

TEST(JDimStyleSettings, SavesAllKeysInOrderAndReadsThemBackExactly) {
  const std::string path = quortest::FreshDir("dimstyle") + "/sub/dim.ini";
  const JDimStyle c = Custom();
  // The test does not create the "sub" folder itself, so the result of 1 depends on the save being
  // able to make it.
  EXPECT_EQ(c.SaveAllData("FKEY_DIMSTYLE_SYSTEM", path), 1);

  const std::string text = quortest::ReadFile(path);
  const char* keys[] = {"Name",  "AddScale", "AddUnit", "Color", "txt", "gap",  "lfac",
                        "dec",   "adec",     "tsz",     "asz",   "blk", "exe",  "exo",
                        "tofl",  "oxd",      "tih",     "toh",   "tix", "just", "tfit",
                        "tmove", "zin",      "tad",     "tvp",   "dle"};
  std::size_t at = text.find("[FKEY_DIMSTYLE_SYSTEM]");
  ASSERT_NE(at, std::string::npos);
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    // Each search starts behind the previous hit, so a key written too early is not found and the
    // order is proved as well. The line break before and the equals sign after stop a short key
    // such as "txt" from matching inside other text.
    const std::size_t next = text.find(std::string("\n") + key + "=", at);
    ASSERT_NE(next, std::string::npos);
    at = next + 1;
  }
  // Small text heights and three-decimal sizes survive (two decimals would give 0, 1.23).
  EXPECT_NE(text.find("txt=0.0025"), std::string::npos);
  EXPECT_NE(text.find("asz=1.234"), std::string::npos);

  JDimStyle back;
  back.LoadAllData("FKEY_DIMSTYLE_SYSTEM", path);
  ExpectSameStyle(back, c, /*withFont=*/false);
  EXPECT_TRUE(back.m_font == JFont());  // the text style record is not in the section
}

TEST(JDimStyleSettings, ReadsTwoDecimalFilesAndKeepsFieldsOfMissingKeys) {
  const std::string path = quortest::FreshDir("dimstyle-old") + "/dim.ini";
  // The key "txt" stands in two sections with different values; reading 3.5 and not 9 shows that
  // the lookup stays within the section asked for.
  quortest::WriteFile(path,
                      "[other]\ntxt=9.00\n"
                      "[S]\nName=OLD\ntxt=3.50\nasz=1.23\ndec=2\nblk=_DOT\n");
  JDimStyle s = Custom();
  s.LoadAllData("S", path);
  EXPECT_EQ(s.m_sName, "OLD");
  EXPECT_EQ(s.m_dTxt, 3.5);
  EXPECT_EQ(s.m_dAsz, 1.23);
  EXPECT_EQ(s.m_nDec, 2);
  EXPECT_EQ(s.m_sBlk, "_DOT");
  // Everything else, "dle" included, keeps what it held; nothing was reset.
  JDimStyle expected = Custom();
  expected.m_sName = "OLD";
  expected.m_dTxt = 3.5;
  expected.m_dAsz = 1.23;
  expected.m_nDec = 2;
  expected.m_sBlk = "_DOT";
  ExpectSameStyle(s, expected);

  // A file that does not exist changes nothing.
  JDimStyle t = Custom();
  t.LoadAllData("S", path + ".missing");
  ExpectSameStyle(t, Custom());
}

TEST(JDimStyleSettings, ReportsAKeyTheFileCannotHold) {
  const std::string path = quortest::FreshDir("dimstyle-bad") + "/dim.ini";
  JDimStyle s;
  s.m_sName = "two\nlines";
  // A value with a line break cannot be held on one key line. The save returns 0 for it but still
  // writes the remaining keys.
  EXPECT_EQ(s.SaveAllData("S", path), 0);
  // The other keys still went in.
  JDimStyle back = Custom();
  back.LoadAllData("S", path);
  // The saved default of 2.5 replaces the custom 0.0025, whereas the name below stays "ROAD"
  // because no usable key was written for it.
  EXPECT_EQ(back.m_dTxt, 2.5);
  EXPECT_EQ(back.m_sName, "ROAD");
}

TEST(JDimStyleArrows, TranslatesBetweenNamesAndLabels) {
  struct Case {
    const char* text;
    // With 1 the answer is the block name, with 0 the label.
    int toName;
    // At -1 the text is searched for in the table; an index from 0 up to the table's size takes
    // that entry and ignores the text.
    int index;
    const char* result;
  } cases[] = {
      {"_obliquE", 0, -1, "倾斜"},
      {"oblique", 0, -1, "倾斜"},
      {"dot", 0, -1, "点"},
      {"_dot", 0, -1, "点"},
      {"DOT", 0, -1, "点"},
      {"__DOTSMALL", 0, -1, "__DOTSMALL"},  // only the table's own underscores go
      {"", 0, -1, "实心闭合"},
      {"archtick", 0, -1, "建筑标记"},
      {"倾斜", 1, -1, "_OBLIQUE"},
      {"原点标记2", 1, -1, "_ORIGIN2"},
      {"30度角", 1, -1, "_OPEN30"},
      {"实心闭合", 1, -1, ""},
      {"xyz", 0, -1, "XYZ"},
      {"xyz", 1, -1, "XYZ"},
      {"xyz", 0, 25, "xyz"},
      {"xyz", 1, -2, "xyz"},
      {"ignored", 1, 0, ""},
      {"ignored", 0, 0, "实心闭合"},
      {"ignored", 1, 19, "_ARCHTICK"},
      {"ignored", 0, 10, "空心小点"},
      {"ignored", 0, 20, "ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.toName) + " " +
                 std::to_string(c.index));
    // The two kinds of miss differ: a text that is searched for and not found comes back in upper
    // case, "xyz" as "XYZ", while an index outside the table, such as 25 or -2, returns the text
    // unchanged.
    EXPECT_EQ(JDimStyle::GetArrowBlockInfo(c.text, c.toName, c.index), c.result);
  }
  // Every entry's name and label map onto each other both ways.
  for (int i = 0; i < JDimStyle::kArrowBlockCount; ++i) {
    SCOPED_TRACE(i);
    // Entry 0 has an empty block name, so the empty string is a valid key here and must find its
    // label like any other name.
    const std::string name = JDimStyle::GetArrowBlockInfo("", 1, i);
    const std::string label = JDimStyle::GetArrowBlockInfo("", 0, i);
    EXPECT_EQ(JDimStyle::GetArrowBlockInfo(name, 0, -1), label);
    EXPECT_EQ(JDimStyle::GetArrowBlockInfo(label, 1, -1), name);
  }
}
