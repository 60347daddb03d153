#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CXMLFile.h"
#include "QuorStd/JFont.h"
#include "QuorStd/JFontArray.h"
#include "QuorTestUtil.h"
#include "StyleTestUtil.h"

namespace {

using styletest::Bytes;
using styletest::I32;
using styletest::Load;
using styletest::Store;
using styletest::Str;

JFont Sample(const std::string& tag) {
  JFont f(tag, "S_" + tag, "txt.shx", "hztxt.shx", 2.5, 0.8);
  f.bByUser = 1;
  f.sByName = "ref";
  return f;
}

void ExpectAllFields(const JFont& got, const JFont& want) {
  EXPECT_EQ(got.TextTag, want.TextTag);
  EXPECT_EQ(got.StyleName, want.StyleName);
  EXPECT_EQ(got.FontName, want.FontName);
  EXPECT_EQ(got.BigFontName, want.BigFontName);
  EXPECT_EQ(got.Height, want.Height);
  EXPECT_EQ(got.WidthFactor, want.WidthFactor);
  EXPECT_EQ(got.bByUser, want.bByUser);
  EXPECT_EQ(got.sByName, want.sByName);
}

TEST(JFont, DefaultsValidityAndEquality) {
  JFont d;
  EXPECT_EQ(d.Height, 3.0);
  EXPECT_EQ(d.WidthFactor, 0.7);
  EXPECT_EQ(d.bByUser, 0);
  EXPECT_EQ(d.isValid(), 0);
  EXPECT_EQ(JFont("t", "s", "f", "").isValid(), 1);
  EXPECT_EQ(JFont("t", "", "f", "b").isValid(), 0);

  JFont a("t", "s", "f", "b", 2.0, 0.5);
  JFont b = a;
  b.bByUser = 2;
  b.sByName = "other";
  EXPECT_TRUE(a == b) << "selector and referenced tag take no part";
  // Each compared field, changed alone, makes the records differ (letter case too).
  std::vector<void (*)(JFont&)> changes = {
      [](JFont& f) { f.TextTag = "T"; },      [](JFont& f) { f.StyleName = "S"; },
      [](JFont& f) { f.FontName = "F"; },     [](JFont& f) { f.BigFontName = "B"; },
      [](JFont& f) { f.Height = 2.0000001; }, [](JFont& f) { f.WidthFactor = 0.6; }};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    JFont c = a;
    changes[i](c);
    EXPECT_TRUE(a != c) << "change " << i;
  }
}

TEST(JFont, PlaceholdersAndShapeFonts) {
  for (const char* placeholder : {"<不可用>", "<未使用>"}) {
    JFont f("t", "s", "f", placeholder);
    f.ValidData();
    EXPECT_EQ(f.BigFontName, "");
  }
  JFont kept("t", "s", "f", "<none>");
  kept.ValidData();
  EXPECT_EQ(kept.BigFontName, "<none>");

  EXPECT_EQ(JFont("t", "s", "ROMANS.SHX", "").IsShx(), 1);
  EXPECT_EQ(JFont("t", "s", "simsun", "").IsShx(), 0);
  EXPECT_EQ(JFont("t", "s", "", "x.shx").IsShx(), 0) << "only the font name counts";
}

TEST(JFont, ShapeFontFallback) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  const auto savedShx = globe->m_aryShxFont;
  const auto savedBig = globe->m_aryBigFont;
  globe->m_aryShxFont.clear();
  globe->m_aryBigFont.clear();

  JFont d;
  d.ValidShxFileExist();
  EXPECT_EQ(d.FontName, "Txt.shx");
  EXPECT_EQ(d.BigFontName, "hztxt.shx");
  EXPECT_EQ(d.isValid(), 0);

  // Fonts that are no shape files stay; while no installed shape fonts are known,
  // every shape font falls back.
  JFont ttf("t", "s", "SimSun", "msyh.ttf");
  ttf.ValidShxFileExist();
  EXPECT_EQ(ttf.FontName, "SimSun");
  EXPECT_EQ(ttf.BigFontName, "msyh.ttf");
  JFont shx("t", "s", "gbenor.SHX", "gbcbig.shx");
  shx.ValidShxFileExist();
  EXPECT_EQ(shx.FontName, "Txt.shx");
  EXPECT_EQ(shx.BigFontName, "hztxt.shx");

  // Installed fonts are found whatever their letter case; each list serves its field.
  globe->m_aryShxFont = {"GBENOR.shx", "romans.shx"};
  globe->m_aryBigFont = {"GBCBIG.SHX"};
  JFont installed("t", "s", "gbenor.SHX", "gbcbig.shx");
  installed.ValidShxFileExist();
  EXPECT_EQ(installed.FontName, "gbenor.SHX");
  EXPECT_EQ(installed.BigFontName, "gbcbig.shx");
  JFont crossed("t", "s", "gbcbig.shx", "romans.shx");
  crossed.ValidShxFileExist();
  EXPECT_EQ(crossed.FontName, "Txt.shx");
  EXPECT_EQ(crossed.BigFontName, "hztxt.shx");

  globe->m_aryShxFont = savedShx;
  globe->m_aryBigFont = savedBig;
}

TEST(JFont, SettingsLineWrittenAndReadByField) {
  std::string file = quortest::FreshDir("font") + "/f.ini";
  JFont f("Table", "QR_T", "txt.shx", "hztxt.shx");
  ASSERT_EQ(f.SaveAllData("Fonts", "k", file), 1);
  EXPECT_EQ(CDataFile(file).GetData("Fonts", "k", std::string()),
            "Table|QR_T|txt.shx|hztxt.shx|3|0.7|0|");

  JFont g = Sample("x");
  g.Height = 0.1 + 0.2;  // no short decimal form
  ASSERT_EQ(g.SaveAllData("Fonts", "g", file), 1);
  JFont back;
  back.LoadAllData("Fonts", "g", file);
  ExpectAllFields(back, g);

  // Three fields read over a record set those three and leave the rest.
  CDataFile(file).SetData("Fonts", "three", "a|b|c");
  JFont over = Sample("y");
  over.LoadAllData("Fonts", "three", file);
  JFont want = Sample("y");
  want.TextTag = "a";
  want.StyleName = "b";
  want.FontName = "c";
  ExpectAllFields(over, want);

  // An absent key changes nothing; text that is no number reads as 0.
  JFont same = Sample("z");
  same.LoadAllData("Fonts", "absent", file);
  ExpectAllFields(same, Sample("z"));
  CDataFile(file).SetData("Fonts", "bad", "a|b|c|d|x|0.5y|2");
  same.LoadAllData("Fonts", "bad", file);
  EXPECT_EQ(same.Height, 0.0);
  EXPECT_EQ(same.WidthFactor, 0.5);
  EXPECT_EQ(same.bByUser, 2);
}

TEST(JFont, FieldsThatWouldBreakTheLineAreRefused) {
  std::string file = quortest::FreshDir("font") + "/f.ini";
  JFont good = Sample("ok");
  ASSERT_EQ(good.SaveAllData("S", "k", file), 1);
  const std::string before = quortest::ReadFile(file);
  std::vector<void (*)(JFont&)> bad = {
      [](JFont& f) { f.TextTag = "a|b"; },      [](JFont& f) { f.StyleName = "|"; },
      [](JFont& f) { f.FontName = "x|y.shx"; }, [](JFont& f) { f.BigFontName = "b|"; },
      [](JFont& f) { f.sByName = "r|s"; },      [](JFont& f) { f.TextTag = "a\nb"; }};
  for (std::size_t i = 0; i < bad.size(); ++i) {
    JFont f = good;
    bad[i](f);
    EXPECT_EQ(f.SaveAllData("S", "k", file), 0) << "case " << i;
    JFontArray list;
    list.push_back(good);
    list.push_back(f);
    EXPECT_EQ(list.SaveAllData("S", "L", file), 0) << "case " << i;
  }
  EXPECT_EQ(quortest::ReadFile(file), before) << "a refused record leaves the file alone";
}

TEST(JFont, XmlKeysPerField) {
  CXMLFile xml;
  xml.load(quortest::FreshDir("font") + "/f.xml", "xmlRoot");
  JFont f = Sample("a");
  f.Height = 1.0 / 3.0;
  ASSERT_EQ(f.SaveAllDataToXML("Opt/Fonts", "P", xml), 1);
  EXPECT_EQ(xml.GetString("Opt/Fonts", "PTextTag", ""), "a");
  EXPECT_EQ(xml.GetString("Opt/Fonts", "PStyleName", ""), "S_a");
  EXPECT_EQ(xml.GetString("Opt/Fonts", "PWidthFactor", ""), "0.8");
  EXPECT_EQ(xml.GetString("Opt/Fonts", "PbByUser", ""), "1");
  EXPECT_EQ(xml.GetString("Opt/Fonts", "PsByName", ""), "ref");

  JFont back;
  back.LoadAllDataToXML("Opt/Fonts", "P", xml);
  ExpectAllFields(back, f);

  // Absent keys keep the fields.
  xml.DeleteSetting("Opt/Fonts", "PHeight");
  xml.DeleteSetting("Opt/Fonts", "PsByName");
  JFont partial = Sample("b");
  partial.Height = 9;
  partial.sByName = "keep";
  partial.LoadAllDataToXML("Opt/Fonts", "P", xml);
  EXPECT_EQ(partial.TextTag, "a");
  EXPECT_EQ(partial.Height, 9);
  EXPECT_EQ(partial.sByName, "keep");
}

TEST(JFont, ArchiveBytes) {
  JFont f("A", "S", "F", "", 3.0, 0.7);
  f.bByUser = 2;
  f.sByName = "not archived";
  const std::string bytes = I32(0) + Str("A") + Str("S") + Str("F") + Str("") +
                            Bytes({0, 0, 0, 0, 0, 0, 8, 0x40}) +
                            Bytes({0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0xE6, 0x3F});
  EXPECT_EQ(Store(f), bytes);

  JFont back;
  EXPECT_EQ(Load(back, bytes), 1);
  EXPECT_TRUE(back == f);
  EXPECT_EQ(back.bByUser, 0);
  EXPECT_EQ(back.sByName, "");

  // Chinese texts go in code page 936, as the base library always wrote them.
  JFont cn("中", "S", "F", "");
  EXPECT_EQ(Store(cn).substr(4, 3), Bytes({2, 0xD6, 0xD0}));
  JFont cnBack;
  ASSERT_EQ(Load(cnBack, Store(cn)), 1);
  EXPECT_EQ(cnBack.TextTag, "中");
}

TEST(JFont, ArchiveVersionsOtherThanZeroAreRefusedUnread) {
  for (int version : {1, -1, 0x7FFFFFFF}) {
    JFont f = Sample("keep");
    std::string bytes =
        I32(version) + Str("A") + Str("S") + Str("F") + Str("") + std::string(16, '\0');
    std::uint64_t left = 0;
    EXPECT_EQ(Load(f, bytes, &left), 0) << version;
    EXPECT_EQ(left, bytes.size() - 4) << "only the version word is read";
    ExpectAllFields(f, Sample("keep"));
  }
  JFont f;
  EXPECT_THROW(Load(f, I32(0) + Str("A") + Bytes({5, 'a'})), plat::CArchiveException);
}

}  // namespace
