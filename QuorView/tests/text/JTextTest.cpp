// The text entity: properties by key, record, text form, control sequences, handles,
// transformation and the outline cache's dirty flag.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "QuorArchiveTest.h"
#include "QuorStd/JFont.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JRecordRenderer.h"
#include "QuorView/JRenderer.h"
#include "QuorView/JText.h"
#include "QuorView/JVector.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kPi;

// A TrueType style: a tag keeps GetFont from substituting the shape-font defaults.
JFont SansStyle() { return JFont("T", "Sans", "DejaVu Sans", "", 2.0, 1.0); }

using quortest::viewgeom::ExpectPoint;

}  // namespace

TEST(JText, DefaultsAndTypeName) {
  JText t;
  EXPECT_EQ(t.IsA(), "TEXT");
  EXPECT_EQ(JText::desc(), "TEXT");
  ExpectPoint(t.m_Normal, 0, 0, 1);
  EXPECT_EQ(t.m_nHorzAlign, 1);
  EXPECT_EQ(t.m_nVertAlign, 1);
  EXPECT_EQ(t.m_dHeight, 1.0);
  EXPECT_EQ(t.m_nFill, 1);
  EXPECT_EQ(t.m_nFillColor, -1);
  EXPECT_EQ(t.m_bOutlineDirty, 1);
  EXPECT_EQ(t.GetHandleCount(), 2);
  EXPECT_EQ(t.GetHandleCursor(0), JCursor::SizeAll);
  EXPECT_EQ(t.GetHandleCursor(1), JCursor::SizeAll);
}

TEST(JText, Is3DOnlyAboveTheDepthThreshold) {
  JText t;
  t.SetDepth(1e-8);
  EXPECT_EQ(t.Is3D(), 0);
  t.SetDepth(2e-8);
  EXPECT_EQ(t.Is3D(), 1);
  t.SetDepth(2.5e-6);
  EXPECT_EQ(t.GetEnt("DEPTH"), "0.000003");
}

// ---- properties by key ----

TEST(JText, SetEntKeysAndTheirCaseRules) {
  struct Case {
    const char* key;
    const char* value;
    const char* readKey;  // the key GetEnt answers the value under
    const char* expected;
  };
  const Case cases[] = {
      {"10", "1,2,3", "10", "1,2,3"},
      {"11", "4,5,6", "ALIGN", "4,5,6"},
      {"ALIGN", "7,8,0", "11", "7,8,0"},
      {"align", "9,1,0", "11", "9,1,0"},
      {"50", "0.5", "ANGLE", "0.5"},
      {"angle", "1.25", "50", "1.25"},
      {"71", "2", "71", "2"},
      {"72", "3", "72", "3"},
      {"fillcolor", "5", "FILLCOLOR", "5"},
      {"Fill", "2", "FILL", "2"},
      {"depth", "1.5", "DEPTH", "1.5"},
      {"height", "2.5", "Height", "2.5"},
      {"FACTOR", "0.7", "factor", "0.7"},
      {"Height", "abc", "Height", "0"},  // unreadable numbers read as 0
  };
  for (const Case& c : cases) {
    JText t;
    EXPECT_EQ(t.SetEnt(c.key, c.value), 1) << c.key;
    EXPECT_EQ(t.GetEnt(c.readKey), c.expected) << c.key;
  }
}

TEST(JText, NumberKeysMustMatchExactlyAndEmptyKeyIsRefused) {
  JText t;
  const std::string before = t.GetDataToString();
  EXPECT_EQ(t.SetEnt("", "5"), 0);
  EXPECT_EQ(t.GetDataToString(), before);
  // " 71" is no key of the text: it goes to the base, which does not know it either.
  t.SetEnt(" 71", "2");
  EXPECT_EQ(t.m_nHorzAlign, 1);
}

TEST(JText, DefaultGetEntValues) {
  JText t;
  EXPECT_EQ(t.GetEnt("71"), "1");
  EXPECT_EQ(t.GetEnt("Height"), "1");
  EXPECT_EQ(t.GetEnt("10"), "0,0,0");
}

TEST(JText, FontKeyEmptiesStyleAndBigFontButKeepsTag) {
  JText t;
  t.m_sStyle = "S1";
  t.m_Font = JFont("TAG", "S1", "txt.shx", "hztxt.shx");
  EXPECT_EQ(t.SetEnt("FONT", "黑体"), 1);
  EXPECT_EQ(t.m_sStyle, "");
  EXPECT_EQ(t.m_Font.FontName, "黑体");
  EXPECT_EQ(t.m_Font.BigFontName, "");
  EXPECT_EQ(t.m_Font.TextTag, "TAG");
  EXPECT_EQ(t.GetEnt("font"), "黑体");
}

TEST(JText, StyleKeyTakesTheDatabaseStyleAndIsReadByTheBase) {
  JDatabase db;
  db.m_FontArray.push_back(JFont("S2", "Style two", "simhei", "", 4.0, 0.8));
  JText t;
  t.SetDatabase(&db);
  EXPECT_EQ(t.SetEnt("style", "S2"), 1);
  EXPECT_EQ(t.m_sStyle, "S2");
  EXPECT_EQ(t.m_Font.FontName, "simhei");
  EXPECT_EQ(t.m_Font.StyleName, "Style two");
  // The text does not answer STYLE itself; the base's answer stands.
  JImage base;
  EXPECT_EQ(t.GetEnt("STYLE"), base.GetEnt("STYLE"));
}

TEST(JText, GetFontResolution) {
  {
    JText t;  // no database, no face: the shape-font defaults
    JFont f = t.GetFont();
    EXPECT_EQ(f.FontName, "Txt.shx");
    EXPECT_EQ(f.BigFontName, "hztxt.shx");
  }
  {
    JText t;  // a face without a tag is kept when there is no database
    t.m_Font.FontName = "DejaVu Sans";
    EXPECT_EQ(t.GetFont().FontName, "DejaVu Sans");
  }
  {
    JDatabase db;
    db.m_FontArray.push_back(JFont("S3", "Three", "romans.shx", "gbcbig.shx"));
    JText t;
    t.SetDatabase(&db);
    t.m_sStyle = "S3";
    EXPECT_EQ(t.GetFont().FontName, "romans.shx");
    EXPECT_EQ(t.m_Font.BigFontName, "gbcbig.shx");  // m_Font itself was updated
  }
  {
    JText t;  // a style with a tag is used as it is
    t.m_Font = SansStyle();
    t.m_sStyle = "other";
    EXPECT_EQ(t.GetFont(), SansStyle());
  }
}

// ---- record ----

namespace {

JText SampleText() {
  JText t;
  t.m_InsertPoint = JPoint3d(1.5, -2, 3);
  t.m_AlignPoint = JPoint3d(9, 9, 9);
  t.m_Normal = JPoint3d(0, 1, 0);
  t.m_nHorzAlign = 2;
  t.m_nVertAlign = 3;
  t.m_sText = "标高 %%p0.000";
  t.m_sStyle = "S";
  t.m_dHeight = 2.5;
  t.m_dWidthFactor = 0.75;
  t.m_dAngle = 0.25;
  t.m_sSpare1 = "a";
  t.m_sSpare4 = "d";
  t.m_nFill = 2;
  t.m_sExtra = "x";
  t.m_nFillColor = 7;
  t.m_Font = SansStyle();
  t.m_nColor = 3;
  t.m_sLayer = "TEXTS";
  return t;
}

// The wide string record of an ASCII text, spelled out.
std::string WideAscii(const std::string& s) {
  std::string b = quortest::Bytes({0xFF, 0xFE, 0xFF, static_cast<int>(s.size())});
  for (char c : s) {
    b.push_back(c);
    b.push_back('\0');
  }
  return b;
}

}  // namespace

TEST(JText, RecordBytesAfterTheBaseRecord) {
  JText t;
  t.m_InsertPoint = JPoint3d(1, 2, 0);
  t.m_sText = "AB";
  t.m_dHeight = 2.5;
  t.m_Font = SansStyle();
  JImage base;
  static_cast<JImage&>(base) = t;
  const std::string baseBytes = quortest::StoreRecord(base);
  const std::string all = quortest::StoreRecord(t);
  ASSERT_GT(all.size(), baseBytes.size());
  ASSERT_EQ(all.substr(0, baseBytes.size()), baseBytes);

  JPoint3d ins(1, 2, 0), normal(0, 0, 1);
  JFont font = SansStyle();
  std::string expected = quortest::StoreRecord(ins) + quortest::Le32(3) + quortest::Le32(1) +
                         quortest::Le32(1) + WideAscii("AB") + WideAscii("") +
                         quortest::F64Bits(0x4004000000000000ULL) +  // 2.5
                         quortest::F64Bits(0x3FF0000000000000ULL) +  // 1.0
                         quortest::F64Bits(0) + WideAscii("") + WideAscii("") + WideAscii("") +
                         WideAscii("") + quortest::StoreRecord(font) +
                         quortest::StoreRecord(normal) + quortest::Le32(1) + WideAscii("") +
                         quortest::Le32(-1);
  EXPECT_EQ(all.substr(baseBytes.size()), expected);
}

TEST(JText, RecordRoundTripLosesOnlyTheAlignPointAndMarksTheCacheDirty) {
  JText t = SampleText();
  const std::string bytes = quortest::StoreRecord(t);
  JText r;
  r.m_bOutlineDirty = 0;
  ASSERT_EQ(quortest::LoadRecord(r, bytes), 1);
  EXPECT_EQ(r.m_bOutlineDirty, 1);
  ExpectPoint(r.m_InsertPoint, 1.5, -2, 3);
  ExpectPoint(r.m_AlignPoint, 0, 0, 0);
  ExpectPoint(r.m_Normal, 0, 1, 0);
  EXPECT_EQ(r.m_nHorzAlign, 2);
  EXPECT_EQ(r.m_nVertAlign, 3);
  EXPECT_EQ(r.m_sText, "标高 %%p0.000");
  EXPECT_EQ(r.m_sStyle, "S");
  EXPECT_EQ(r.m_dHeight, 2.5);
  EXPECT_EQ(r.m_dWidthFactor, 0.75);
  EXPECT_EQ(r.m_dAngle, 0.25);
  EXPECT_EQ(r.m_sSpare1, "a");
  EXPECT_EQ(r.m_sSpare4, "d");
  EXPECT_EQ(r.m_nFill, 2);
  EXPECT_EQ(r.m_sExtra, "x");
  EXPECT_EQ(r.m_nFillColor, 7);
  EXPECT_EQ(r.m_Font, SansStyle());
  EXPECT_EQ(r.m_nColor, 3);
  EXPECT_EQ(r.m_sLayer, "TEXTS");

  // A copy keeps the second alignment point.
  JText c(t);
  ExpectPoint(c.m_AlignPoint, 9, 9, 9);
  std::unique_ptr<JImage> cl(t.clone());
  ExpectPoint(static_cast<JText*>(cl.get())->m_AlignPoint, 9, 9, 9);
}

namespace {

// A text record of the given version, written field by field after a base record.
std::string OldTextRecord(int version) {
  JImage base;
  std::string b = quortest::StoreRecord(base);
  JPoint3d ins(5, 6, 0);
  b += quortest::StoreRecord(ins) + quortest::Le32(version) + quortest::Le32(0) +
       quortest::Le32(2) + WideAscii("old") + WideAscii("") +
       quortest::F64Bits(0x4000000000000000ULL) + quortest::F64Bits(0x3FF0000000000000ULL) +
       quortest::F64Bits(0) + WideAscii("") + WideAscii("") + WideAscii("") + WideAscii("");
  return b;
}

}  // namespace

TEST(JText, OldAndFutureRecordVersions) {
  {
    JText r;
    r.m_Normal = JPoint3d(1, 0, 0);
    r.m_Font = SansStyle();
    r.m_nFill = 5;
    r.m_sExtra = "keep";
    r.m_nFillColor = 9;
    ASSERT_EQ(quortest::LoadRecord(r, OldTextRecord(0)), 1);
    EXPECT_EQ(r.m_sText, "old");
    EXPECT_EQ(r.m_dHeight, 2.0);
    ExpectPoint(r.m_Normal, 0, 0, 1);
    EXPECT_EQ(r.m_Font, SansStyle());
    EXPECT_EQ(r.m_nFill, 5);
    EXPECT_EQ(r.m_sExtra, "keep");
    EXPECT_EQ(r.m_nFillColor, 9);
  }
  for (int bad : {4, -1}) {
    JText r;
    EXPECT_EQ(quortest::LoadRecord(r, OldTextRecord(bad)), 0) << bad;
  }
}

TEST(JText, TruncatedRecordFailsWithoutCrashing) {
  JText t = SampleText();
  const std::string bytes = quortest::StoreRecord(t);
  for (size_t cut : {bytes.size() - 1, bytes.size() - 5, bytes.size() / 2}) {
    JText r;
    int result = 1;
    try {
      result = quortest::LoadRecord(r, bytes.substr(0, cut));
    } catch (...) {
      result = 0;
    }
    EXPECT_EQ(result, 0) << cut;
  }
}

// ---- text form ----

TEST(JText, TextFormExample) {
  JText t;
  t.m_InsertPoint = JPoint3d(1, 2, 0);
  t.m_sLayer = "0";
  t.m_dHeight = 2.5;
  t.m_nColor = 256;
  t.m_sText = "AB";
  EXPECT_EQ(t.GetDataToString(),
            "TEXT=|=1,2,0=|=0=|==|=2.5=|=1=|=0=|=1=|=1=|=256=|=AB=|=0,0,1=|=");
}

TEST(JText, TextFormRoundTripKeepsSixDecimals) {
  JText t = SampleText();
  t.m_InsertPoint = JPoint3d(1e-7, 123456.78901234567, -0.1);
  t.m_dAngle = kPi / 3;
  t.m_dHeight = 0.0025;
  JText r;
  ASSERT_EQ(r.SetDataByString(t.GetDataToString()), 1);
  EXPECT_EQ(r.m_InsertPoint.x, 0);
  EXPECT_EQ(r.m_InsertPoint.y, 123456.789012);
  EXPECT_EQ(r.m_InsertPoint.z, -0.1);
  EXPECT_EQ(r.m_dAngle, 1.047198);
  EXPECT_EQ(r.m_dHeight, 0.0025);
  EXPECT_EQ(r.m_dWidthFactor, 0.75);
  EXPECT_EQ(r.m_nHorzAlign, 2);
  EXPECT_EQ(r.m_nVertAlign, 3);
  EXPECT_EQ(r.m_nColor, 3);
  EXPECT_EQ(r.m_sLayer, "TEXTS");
  EXPECT_EQ(r.m_sStyle, "S");
  EXPECT_EQ(r.m_sText, t.m_sText);
  ExpectPoint(r.m_Normal, 0, 1, 0);
  ExpectPoint(r.m_AlignPoint, 0, 0, 0);  // not part of the form
  // m_Font is not part of the form
  EXPECT_EQ(r.m_Font, JFont());
}

TEST(JText, NonFiniteNumbersAreWrittenAsZero) {
  JText t;
  t.m_dHeight = std::numeric_limits<double>::quiet_NaN();
  t.m_dAngle = std::numeric_limits<double>::infinity();
  JText r;
  r.SetDataByString(t.GetDataToString());
  EXPECT_EQ(r.m_dHeight, 0.0);
  EXPECT_EQ(r.m_dAngle, 0.0);
}

TEST(JText, TextsHoldingTheSeparatorSurviveTheTextForm) {
  const std::vector<std::string> texts = {
      "a=|=b", "=|=", "x=|=|=y", "ends with =|", "=\\|=", "=\\\\|= two", "|=starts",
      "trailing=", "a=\\|", "plain", "", "100%", "C:\\dir\\|x"};
  for (const std::string& s : texts) {
    JText t;
    t.m_sText = s;
    t.m_sLayer = "L" + s;
    t.m_sStyle = s + "S";
    t.m_nColor = 5;
    const std::string form = t.GetDataToString();
    JText r;
    ASSERT_EQ(r.SetDataByString(form), 1) << s;
    EXPECT_EQ(r.m_sText, s) << form;
    EXPECT_EQ(r.m_sLayer, "L" + s) << form;
    EXPECT_EQ(r.m_sStyle, s + "S") << form;
    EXPECT_EQ(r.m_nColor, 5) << form;
    ExpectPoint(r.m_Normal, 0, 0, 1);
  }
  // Texts without such a run are written as they are, so old forms read unchanged.
  EXPECT_EQ(JText::EscapeField("a|b=c\\|d"), "a|b=c\\|d");
  EXPECT_EQ(JText::EscapeField("a=|=b"), "a=\\|=b");
}

TEST(JText, ShortTextFormChangesOnlyWhatItHolds) {
  JText t = SampleText();
  t.m_bOutlineDirty = 0;
  ASSERT_EQ(t.SetDataByString("TEXT=|=5,5,0"), 1);
  ExpectPoint(t.m_InsertPoint, 5, 5, 0);
  EXPECT_EQ(t.m_sLayer, "TEXTS");
  EXPECT_EQ(t.m_dHeight, 2.5);
  EXPECT_EQ(t.m_sText, "标高 %%p0.000");
  EXPECT_EQ(t.m_bOutlineDirty, 1);
  EXPECT_EQ(t.SetDataByString(""), 0);
}

// ---- control sequences ----

TEST(JText, DecodeText) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"%%d45", "\u00B045"},
      {"%%D", "\u00B0"},
      {"%%p0.5", "\u00B10.5"},
      {"%%c20", "\u00D820"},
      {"%%C", "\u00D8"},
      {"50%%", "50%%"},
      {"100%", "100%"},
      {"%%u%%o", ""},
      {"%%U%%Oab", "ab"},
      {"%%%", "%"},
      {"%%%%", "%%"},
      {"%%x", "x"},
      {"%%中文", "中文"},
      {"角度%%d", "角度\u00B0"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(JText::DecodeText(c.in), c.out) << c.in;
}

// ---- handles and moves ----

TEST(JText, HandlesAndMoves) {
  JText t;
  t.m_InsertPoint = JPoint3d(10, 20, 5);
  t.m_AlignPoint = JPoint3d(12, 20, 0);
  ExpectPoint(t.GetHandle(0), 10, 20, 5);
  ExpectPoint(t.GetHandle(1), 12, 20, 0);

  t.m_bOutlineDirty = 0;
  t.MoveHandleTo(1, JPoint3d(15, 25, 99));
  ExpectPoint(t.m_InsertPoint, 13, 25, 5);
  ExpectPoint(t.m_AlignPoint, 12, 20, 0);
  EXPECT_EQ(t.m_bOutlineDirty, 1);

  t.m_bOutlineDirty = 0;
  t.MoveHandleTo(0, JPoint3d(1, 2, 3));
  ExpectPoint(t.m_InsertPoint, 1, 2, 3);
  EXPECT_EQ(t.m_bOutlineDirty, 1);

  t.m_bOutlineDirty = 0;
  t.MoveTo(JRect(JPoint3d(0, 0, 0), JPoint3d(4, -1, 0)));
  // JRect normalises, so the displacement is max − min of the rectangle.
  ExpectPoint(t.m_InsertPoint, 5, 3, 3);
  EXPECT_EQ(t.m_bOutlineDirty, 1);
}

// ---- transformation ----

TEST(JText, TranslationMovesTheInsertPointAndKeepsTheOutlinesElevation) {
  JText t;
  t.m_InsertPoint = JPoint3d(1, 1, 0);
  t.m_AlignPoint = JPoint3d(0, 1, 0);
  t.m_Outlines.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), "0"));
  JMatrix m;
  m.Translation(1, 2, 3);
  EXPECT_EQ(t.transformBy(m), 0);
  ExpectPoint(t.m_InsertPoint, 2, 3, 3);
  ExpectPoint(t.m_AlignPoint, 1, 3, 3);
  JLine* l = static_cast<JLine*>(t.m_Outlines[0]);
  ExpectPoint(l->m_StartPoint, 1, 2, 0);
  ExpectPoint(l->m_EndPoint, 3, 2, 0);
  EXPECT_NEAR(t.m_dAngle, 0, 1e-12);
  EXPECT_NEAR(t.m_dHeight, 1, 1e-12);
  EXPECT_EQ(t.m_bOutlineDirty, 1);
}

TEST(JText, RotationTurnsA2DTextButNotA3DText) {
  JMatrix m;
  m.Rotating(JPoint3d(0, 0, 0), -kPi / 2);  // Rotating(c, a) turns clockwise
  {
    JText t;
    t.m_InsertPoint = JPoint3d(10, 0, 0);
    t.m_dHeight = 2;
    t.transformBy(m);
    ExpectPoint(t.m_InsertPoint, 0, 10, 0, 1e-9);
    EXPECT_NEAR(t.m_dAngle, kPi / 2, 1e-9);
    EXPECT_NEAR(t.m_dHeight, 2, 1e-9);
    ExpectPoint(t.m_Normal, 0, 0, 1, 1e-9);
  }
  {
    JText t;
    t.SetDepth(1);
    t.m_InsertPoint = JPoint3d(10, 0, 0);
    t.m_AlignPoint = JPoint3d(0.1, 0.2, 0.3);  // rotation angles of a 3-D text
    t.m_dHeight = 2;
    t.transformBy(m);
    ExpectPoint(t.m_InsertPoint, 0, 10, 0, 1e-9);
    EXPECT_EQ(t.m_dAngle, 0);
    EXPECT_EQ(t.m_dHeight, 2);
    ExpectPoint(t.m_AlignPoint, 0.1, 0.2, 0.3);
  }
  {
    JText t;  // scaling grows the height, the normal stays a unit vector
    JMatrix s;
    s.Scaling(3, 3, 3);
    t.m_dHeight = 2;
    t.transformBy(s);
    EXPECT_NEAR(t.m_dHeight, 6, 1e-9);
    ExpectPoint(t.m_Normal, 0, 0, 1, 1e-12);
  }
}

// ---- display lists ----

TEST(JText, ChangesHandTheDisplayListBackToTheRenderer) {
  JRecordRenderer r;
  JRendererScope scope(&r);
  r.FlushReleased();
  r.deleted.clear();

  JText t;
  const auto changes = std::vector<std::function<void(JText&)>>{
      [](JText& x) { JMatrix m; m.Translation(1, 0, 0); x.transformBy(m); },
      [](JText& x) { x.SetEnt("Height", "3"); },
      [](JText& x) { x.SetDataByString("TEXT=|=1,1,0"); },
      [](JText& x) { x.MoveHandleTo(0, JPoint3d(1, 1, 1)); },
      [](JText& x) { x.MoveTo(JRect(0, 1, 1, 0)); },
      [](JText& x) { x = JText(); },
      [](JText& x) { x.SetEnt("COLOR", "2"); },
  };
  for (const auto& change : changes) {
    int handle = -1;
    ASSERT_TRUE(r.BeginList(handle));
    r.EndList();
    t.m_nDisplayList = handle;
    change(t);
    EXPECT_EQ(t.m_nDisplayList, -1);
    r.FlushReleased();
    ASSERT_EQ(r.deleted.size(), 1u);
    EXPECT_EQ(r.deleted[0], handle);
    EXPECT_TRUE(r.LiveLists().empty());
    r.deleted.clear();
  }

  // A text drawn inside its owner's list keeps the marker: the owner recompiles.
  t.m_nDisplayList = -100;
  t.SetEnt("Height", "4");
  EXPECT_EQ(t.m_nDisplayList, -100);
  r.FlushReleased();
  EXPECT_TRUE(r.deleted.empty());
}

// ---- explode and the cache ----

TEST(JText, ExplodeOfAnEmptyCacheIsOneClone) {
  JText t;
  t.m_sText = "";  // nothing to outline in any font
  t.m_Font = SansStyle();
  t.m_AlignPoint = JPoint3d(3, 4, 0);
  JImageArray parts = t.explode();
  ASSERT_EQ(parts.GetSize(), 1);
  ASSERT_EQ(parts[0]->IsA(), "TEXT");
  ExpectPoint(static_cast<JText*>(parts[0])->m_AlignPoint, 3, 4, 0);
}

TEST(JText, CopiesAreDeep) {
  JText t;
  t.m_Outlines.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "0"));
  t.m_bOutlineDirty = 0;
  JText c;
  c = t;
  ASSERT_EQ(c.m_Outlines.GetSize(), 1);
  EXPECT_NE(c.m_Outlines[0], t.m_Outlines[0]);
  EXPECT_EQ(c.m_bOutlineDirty, 0);
}
