/*
 * Exercises a point with three double coordinates and four attached texts through its text form,
 * comparison, arithmetic, axis access, copying, settings and binary records. Most tests start from
 * a point whose coordinates and texts are all set, run one operation, then check coordinates and
 * texts separately, because the two follow different rules: some operations carry the texts along,
 * others drop them. Record tests build the expected bytes by hand and use them for both storing
 * and loading, so a writer and reader that drift together still fail. Failed reads are checked for
 * what they leave unread and for leaving the point as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ArchiveBytes.h"
#include "QuorStd/CXMLFile.h"
#include "QuorTestUtil.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JVertex.h"

namespace {
using pointtest::Bytes;
using pointtest::F64;
using pointtest::I32;
using pointtest::LoadWith;
using pointtest::StoreWith;
using pointtest::kMinusHalf;
using pointtest::kOne;
using pointtest::kOneHalf;
using pointtest::kThree;
using pointtest::kTwo;
}  // namespace

namespace {

// Gives each text its own value, so the joined string "fxfyfzid" shows at once which text was
// lost, swapped or changed.
JPoint3d WithTexts(double x, double y, double z) {
  JPoint3d p(x, y, z);
  p.SetFormulaX("fx");
  p.SetFormulaY("fy");
  p.SetFormulaZ("fz");
  p.SetID("id");
  return p;
}

// EXPECT_DOUBLE_EQ allows a difference of four units in the last place and fails on NaN, so
// rounding in the arithmetic passes but an undefined coordinate does not.
void ExpectXYZ(const JPoint3d& p, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(p.x, x);
  EXPECT_DOUBLE_EQ(p.y, y);
  EXPECT_DOUBLE_EQ(p.z, z);
}

// The joined string is empty only when all four texts are, so one check covers them.
void ExpectNoTexts(const JPoint3d& p) {
  EXPECT_EQ(p.sFormulaX() + p.sFormulaY() + p.sFormulaZ() + p.sID(), "");
}

}  // namespace

// A custom format is trimmed as well: with "%.1f" the 1.26 becomes 1.3, while 2 is written as "2"
// and not "2.0". Without a format six decimals are kept, so 0.1234567 rounds to 0.123457. An empty
// separator falls back to a comma.
TEST(JPoint3dText, WritesCoordinatesAsTrimmedNumbers) {
  struct Case {
    JPoint3d p;
    std::string sep;
    int b2D;
    std::string format;
    std::string text;
  } cases[] = {
      {JPoint3d(1.5, 2, -0.25), ",", 0, "", "1.5,2,-0.25"},
      {JPoint3d(0, 0, 0), ",", 0, "", "0,0,0"},
      {JPoint3d(3, 4, 5), ",", 1, "", "3,4"},
      {JPoint3d(1234.56789, 0, 0), ",", 0, "", "1234.56789,0,0"},
      {JPoint3d(0.1234567, 0, 0), ",", 0, "", "0.123457,0,0"},
      // The six-decimal text of a tiny negative keeps its sign, as stored texts do.
      {JPoint3d(-0.0000001, 0, 0), ",", 0, "", "-0,0,0"},
      {JPoint3d(1, 2, 3), " ", 0, "", "1 2 3"},
      {JPoint3d(1, 2, 3), "", 0, "", "1,2,3"},
      {JPoint3d(1.26, 2, 3), ";", 0, "%.1f", "1.3;2;3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.p.GetDataToString(c.sep, c.b2D, c.format), c.text) << c.text;
}

// A part that is absent leaves its coordinate alone, but a part that is present and empty or not
// numeric sets it to 0. So "1,2" keeps z at 9, while ",5" turns x from 7 into 0. A wholly empty
// text counts as no parts. Numbers are read as far as they go: " 2.5e1abc " gives 25.
TEST(JPoint3dText, ReadsPartsAndLeavesMissingOnes) {
  struct Case {
    std::string text;
    std::string sep;
    double x, y, z;
  } cases[] = {
      {"1,2", ",", 1, 2, 9},
      {"", ",", 7, 8, 9},
      {"a,b,c", ",", 0, 0, 0},
      {"1,2,3,4", ",", 1, 2, 3},
      // An empty separator means ","; the single part reads up to the semicolon.
      {"1;2;3", "", 1, 8, 9},
      {",5", ",", 0, 5, 9},
      {" 2.5e1abc , -3", ",", 25, -3, 9},
      {"4 5 6", " ", 4, 5, 6},
  };
  for (const Case& c : cases) {
    JPoint3d p = WithTexts(7, 8, 9);
    // The result is 1 even for an empty or non-numeric text, so callers cannot use it to detect
    // bad input.
    EXPECT_EQ(p.SetDataByString(c.text, c.sep), 1);
    ExpectXYZ(p, c.x, c.y, c.z);
    EXPECT_EQ(p.sFormulaX() + p.sFormulaY() + p.sFormulaZ() + p.sID(), "fxfyfzid") << c.text;
  }
  ExpectXYZ(JPoint3d(std::string("1,2")), 1, 2, 0);
  // 1e-6 is the smallest step that six decimals can hold, so these values survive the trip through
  // text; finer ones would be rounded.
  const JPoint3d round(JPoint3d(1.5, -2.75, 1e-6).GetDataToString());
  ExpectXYZ(round, 1.5, -2.75, 1e-6);
}

// The limit of 1e-6 applies to each axis on its own and belongs to the equal side: a difference of
// exactly 1e-6 matches, 1.0000001e-6 does not.
TEST(JPoint3dCompare, PerAxisWithInclusiveTolerance) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    JPoint3d a, b;
    // Held as an int so that 1 - equal gives the expected result of the != operator, which must
    // stay the exact opposite even for NaN.
    int equal;
  } cases[] = {
      {JPoint3d(0, 0, 0), JPoint3d(1e-6, -1e-6, 0), 1},
      {JPoint3d(0, 0, 0), JPoint3d(1.0000001e-6, 0, 0), 0},
      {JPoint3d(0, 0, 0), JPoint3d(0, 0, -2e-6), 0},
      // A box, not a distance: every axis off by 9e-7 is still the same point.
      {JPoint3d(0, 0, 0), JPoint3d(9e-7, 9e-7, 9e-7), 1},
      {JPoint3d(5e5, 1e3, 0), JPoint3d(5e5, 1e3, 0), 1},
      // A NaN coordinate matches nothing, itself included.
      {JPoint3d(nan, 0, 0), JPoint3d(5, 0, 0), 0},
      {JPoint3d(nan, 0, 0), JPoint3d(nan, 0, 0), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.GetDataToString() << " vs " << c.b.GetDataToString();
    EXPECT_EQ(c.a != c.b, 1 - c.equal);
    // Swapping the operands must not change the answer, which would happen if a signed difference
    // were compared without taking its magnitude.
    EXPECT_EQ(c.b == c.a, c.equal);
  }
  // Texts take no part in the comparison.
  EXPECT_EQ(WithTexts(1, 2, 3) == JPoint3d(1, 2, 3), 1);
}

// The binary operators return a new point without texts, since a formula for one operand does not
// describe the result. The compound operators change the coordinates in place and leave the
// target's own texts where they are.
TEST(JPoint3dArithmetic, CombinesCoordinatesAndKeepsTextsOnlyInPlace) {
  const JPoint3d a = WithTexts(1, 2, 3);
  const JPoint3d b(10, 20, 30);

  JPoint3d sum = a + b;
  ExpectXYZ(sum, 11, 22, 33);
  ExpectNoTexts(sum);
  JPoint3d diff = a - b;
  ExpectXYZ(diff, -9, -18, -27);
  ExpectNoTexts(diff);
  JPoint3d scaled = a * -2;
  ExpectXYZ(scaled, -2, -4, -6);
  ExpectNoTexts(scaled);

  JPoint3d p = a;
  // The address check proves that += returns the object itself and not a copy, so calls can be
  // chained on it.
  JPoint3d& ref = (p += b);
  EXPECT_EQ(&ref, &p);
  ExpectXYZ(p, 11, 22, 33);
  JPoint3d copy = (p -= b);
  ExpectXYZ(copy, 1, 2, 3);
  ExpectXYZ(p, 1, 2, 3);
  copy = (p *= 3);
  ExpectXYZ(copy, 3, 6, 9);
  EXPECT_EQ(p.sFormulaX() + p.sFormulaY() + p.sFormulaZ() + p.sID(), "fxfyfzid");
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// A divisor whose magnitude is 1e-5 or less leaves the point unchanged instead of producing huge
// or infinite values; the limit itself is refused. Just above it the division happens: 2 / 2e-5 =
// 1e5. Callers get no signal that the division was skipped.
TEST(JPoint3dArithmetic, OldDivisionRefusesTinyDivisors) {
  struct Case {
    double d;
    double x, y, z;
  } cases[] = {
      {0, 2, 4, 6}, {1e-5, 2, 4, 6},     {-1e-5, 2, 4, 6},
      {2, 1, 2, 3}, {-0.5, -4, -8, -12}, {2e-5, 1e5, 2e5, 3e5},
  };
  for (const Case& c : cases) {
    const JPoint3d p = WithTexts(2, 4, 6);
    const JPoint3d q = p / c.d;
    ExpectXYZ(q, c.x, c.y, c.z);
    // Unlike the other binary operators, division hands the formulas on to its result.
    EXPECT_EQ(q.sFormulaX(), "fx");
    JPoint3d r = p;
    const JPoint3d back = (r /= c.d);
    ExpectXYZ(r, c.x, c.y, c.z);
    ExpectXYZ(back, c.x, c.y, c.z);
  }
}

// The result is the sum of the cross product's components when that is large enough: x times y
// gives (0, 0, 1), so 1. Parallel vectors have a cross sum of 0, so the second case gives
// |(3,0,0)| - |(1,0,0)| = 2. The product therefore depends on operand order and is not a dot
// product.
TEST(JPoint3dArithmetic, OldPointProductIsCrossSumOrLengthGain) {
  EXPECT_DOUBLE_EQ(JPoint3d(1, 0, 0) * JPoint3d(0, 1, 0), 1);
  EXPECT_DOUBLE_EQ(JPoint3d(1, 0, 0) * JPoint3d(2, 0, 0), 2);
  // Cross sum -1 is below the threshold: |a + b| - |a| instead.
  EXPECT_DOUBLE_EQ(JPoint3d(0, 1, 0) * JPoint3d(1, 0, 0), std::sqrt(2.0) - 1);
}
#pragma GCC diagnostic pop

// Reading an axis outside 0 to 2 yields x, while writing a number to such an axis does nothing, so
// the two are not symmetrical.
TEST(JPoint3dAccess, AxesAndPlanCopies) {
  const JPoint3d p = WithTexts(1, 2, 3);
  EXPECT_EQ(p.getAxis(0), 1);
  EXPECT_EQ(p.getAxis(1), 2);
  EXPECT_EQ(p.getAxis(2), 3);
  EXPECT_EQ(p.getAxis(3), 1);
  EXPECT_EQ(p.getAxis(-1), 1);

  for (const JPoint3d& q : {p.get2d(), p.ZZero()}) {
    ExpectXYZ(q, 1, 2, 0);
    ExpectNoTexts(q);
  }
  ExpectXYZ(p.get3d(-4), 1, 2, -4);
  ExpectNoTexts(p.get3d(-4));

  JPoint3d q(1, 2, 3);
  q.setAxis(3, 5.0);
  q.setAxis(-1, 5.0);
  ExpectXYZ(q, 1, 2, 3);
  q.setAxis(2, 5.0);
  ExpectXYZ(q, 1, 2, 5);
  q.setAxis(std::string("2.5abc"), 1);
  ExpectXYZ(q, 1, 2.5, 5);
  q.setAxis(std::string("junk"), 0);
  ExpectXYZ(q, 0, 2.5, 5);
  // With a text, an index outside the range does not block the write: "4,5,6" fills all three
  // coordinates, and "9" below fills x and leaves y and z.
  q.setAxis(std::string("4,5,6"), 7);
  ExpectXYZ(q, 4, 5, 6);
  q.setAxis(std::string("9"), -1);
  ExpectXYZ(q, 9, 5, 6);
}

// Going to Y up maps (x, y, z) to (x, z, -y), so (1, 2, 3) becomes (1, 3, -2); the way back maps
// to (x, -z, y). Both calls modify the point, so applying one twice does not restore it.
TEST(JPoint3dAccess, UpAxisSwapsChangeThePointAndReturnIt) {
  JPoint3d p(1, 2, 3);
  ExpectXYZ(p.Z2YUp(), 1, 3, -2);
  ExpectXYZ(p, 1, 3, -2);
  ExpectXYZ(p.Y2ZUp(), 1, 2, 3);
  ExpectXYZ(p, 1, 2, 3);
}

// 3, 4, 12 gives 9 + 16 + 144 = 169, whose root is 13. A NaN coordinate yields length 0, so a zero
// length does not prove that the point lies at the origin.
TEST(JPoint3dAccess, LengthsAndVectorForm) {
  EXPECT_DOUBLE_EQ(JPoint3d(3, 4, 12).length(), 13);
  EXPECT_DOUBLE_EQ(JPoint3d(3, 4, 12).length2(), 169);
  EXPECT_EQ(JPoint3d().length(), 0);
  EXPECT_EQ(JPoint3d(std::numeric_limits<double>::quiet_NaN(), 0, 0).length(), 0);

  // The four old entries must vanish: the call replaces the vector's contents and its size, two
  // values for flag 0 and three for flag 1. Components as small as 5e-9 come out as exactly 0,
  // while 2e-8 is kept.
  std::vector<double> out = {7, 7, 7, 7};
  JPoint3d(1e-9, -2, 3).getVector(out, 0);
  EXPECT_EQ(out, (std::vector<double>{0, -2}));
  JPoint3d(1e-9, -2, -5e-9).getVector(out, 1);
  EXPECT_EQ(out, (std::vector<double>{0, -2, 0}));
  JPoint3d(2e-8, 1, 3).getVector(out, 1);
  EXPECT_EQ(out, (std::vector<double>{2e-8, 1, 3}));
}

TEST(JPoint3dCopy, CopyAndAssignmentCarryFormulasAndId) {
  const JPoint3d src = WithTexts(1, 2, 3);
  JPoint3d copy(src);
  JPoint3d assigned;
  assigned = src;
  for (const JPoint3d& p : {copy, assigned}) {
    ExpectXYZ(p, 1, 2, 3);
    EXPECT_EQ(p.sFormulaX() + p.sFormulaY() + p.sFormulaZ() + p.sID(), "fxfyfzid");
  }
  // Self-assignment goes through a reference. An assignment that released the target's texts
  // before copying the source's would lose them here.
  JPoint3d self = src;
  const JPoint3d& alias = self;
  self = alias;
  ExpectXYZ(self, 1, 2, 3);
  EXPECT_EQ(self.sID(), "id");
}

// Terrains and meshes hold millions of points: three coordinates and one pointer for
// all four texts, no hidden table pointer. A vertex is its three points and one more
// pointer.
TEST(JPoint3dCopy, PointsAndVerticesStaySmall) {
  // With 8-byte doubles and pointers this is 32 bytes. Adding a field or a virtual method to the
  // point breaks the equality.
  EXPECT_EQ(sizeof(JPoint3d), 3 * sizeof(double) + sizeof(void*));
  EXPECT_LE(sizeof(JVertex), 3 * sizeof(JPoint3d) + sizeof(void*));
}

// The four texts share one block: clearing one keeps the others, clearing the last
// leaves a point like a fresh one that can take texts again.
TEST(JPoint3dCopy, ClearingOneTextKeepsTheOthers) {
  JPoint3d p(5e5, 4e6, 12);
  p.SetFormulaY("h");
  p.SetID("7");
  // Clearing one text while the ID is still set must not drop the block; the later steps remove
  // the ID and then the last formula, and only after that is the point without texts.
  p.SetFormulaY("");
  EXPECT_EQ(p.sFormulaY(), "");
  EXPECT_EQ(p.sID(), "7");
  p.SetFormulaZ("z");
  p.SetID(std::string());
  EXPECT_EQ(p.sFormulaZ(), "z");
  p.SetFormulaZ("");
  ExpectNoTexts(p);
  p.SetFormulaX("again");
  EXPECT_EQ(p.sFormulaX() + "|" + p.sFormulaY() + "|" + p.sFormulaZ() + "|" + p.sID(), "again|||");
  ExpectXYZ(p, 5e5, 4e6, 12);
}

// Assignment replaces all four texts, whether the target had texts or not and whether
// the source has any.
TEST(JPoint3dCopy, AssignmentReplacesEveryText) {
  JPoint3d onlyX(1, 2, 3);
  onlyX.SetFormulaX("x only");
  struct Case {
    const char* name;
    JPoint3d target;
    const char* targetY;
  } cases[] = {{"fresh target", JPoint3d(9, 9, 9), ""},
               {"target with texts", WithTexts(9, 9, 9), "fy"}};
  for (Case& c : cases) {
    // Works on a copy so that c.target still holds its initial texts for the independence check at
    // the end of the loop.
    JPoint3d t = c.target;
    t = onlyX;
    ExpectXYZ(t, 1, 2, 3);
    EXPECT_EQ(t.sFormulaX() + "|" + t.sFormulaY() + "|" + t.sFormulaZ() + "|" + t.sID(),
              "x only|||")
        << c.name;
    const JPoint3d plain(4, 5, 6);
    t = plain;
    ExpectXYZ(t, 4, 5, 6);
    ExpectNoTexts(t);
    JPoint3d copied(c.target);
    // Changing the copy's text must not reach c.target, which would happen if both points shared
    // one block.
    copied.SetFormulaY("changed");
    EXPECT_EQ(c.target.sFormulaY(), c.targetY) << c.name;
  }
  // A moved-from point takes a new value.
  JPoint3d src = WithTexts(1, 2, 3);
  JPoint3d dst;
  dst = std::move(src);
  EXPECT_EQ(dst.sID(), "id");
  src = onlyX;  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(src.sFormulaX(), "x only");
}

// The texts behave as the strings they stand for: copies are independent, an empty
// text reads as empty, and a text set back to "" compares equal to a fresh one.
TEST(JPoint3dCopy, TextsAreIndependentValues) {
  JPoint3d a = WithTexts(1, 2, 3);
  JPoint3d b = a;
  b.SetFormulaX("changed");
  b.SetID(std::string());
  EXPECT_EQ(a.sFormulaX(), "fx");
  EXPECT_EQ(a.sID(), "id");
  EXPECT_EQ(b.sFormulaX(), std::string("changed"));
  EXPECT_TRUE(b.sID().empty());
  EXPECT_EQ(b.sID().size(), 0u);
  EXPECT_EQ(b.sID(), JPoint3d().sID());
  EXPECT_NE(a.sID(), b.sID());
  const std::string& read = a.sFormulaY();
  EXPECT_EQ(read, "fy");
  EXPECT_STREQ(JPoint3d().sFormulaZ().c_str(), "");
  JPoint3d moved = std::move(a);
  EXPECT_EQ(moved.sFormulaZ() + "|" + moved.sID(), "fz|id");
}

// Entry names are the prefix followed by the field name, so "Base" and y give "Basey". The three
// coordinates and three formulas are stored but the ID is not: asking for it returns the caller's
// default, and a load leaves the target's ID alone.
TEST(JPoint3dSettings, SixEntriesRoundTripThroughASharedDocument) {
  CXMLFile xml(quortest::FreshDir("pointxml") + "/p.xml");
  JPoint3d src = WithTexts(1.0 / 3.0, -2.5, 1e7);
  src.SetFormulaY("中文 y");
  // The document is handed over by value: the copy shares it with xml.
  src.SaveAllDataToXML("Data/Pt", "Base", xml);

  EXPECT_EQ(xml.GetData("Data/Pt", "Basey", std::string()), "-2.5");
  EXPECT_EQ(xml.GetData("Data/Pt", "BasesFormulaY", std::string()), "中文 y");
  EXPECT_EQ(xml.GetData("Data/Pt", "BasesID", std::string("none")), "none");

  JPoint3d dst(9, 9, 9);
  dst.SetID("keep");
  dst.LoadAllDataToXML("Data/Pt", "Base", xml);
  // Compared with ==, unlike the tolerant check below, because one third has to come back exactly;
  // the six-decimal text form would not achieve that.
  EXPECT_EQ(dst.x, 1.0 / 3.0);
  ExpectXYZ(dst, 1.0 / 3.0, -2.5, 1e7);
  EXPECT_EQ(dst.sFormulaX(), "fx");
  EXPECT_EQ(dst.sFormulaY(), "中文 y");
  EXPECT_EQ(dst.sFormulaZ(), "fz");
  EXPECT_EQ(dst.sID(), "keep");

  // Entries that are not there leave the fields as they were.
  xml.DeleteSetting("Data/Pt", "Basez");
  xml.DeleteSetting("Data/Pt", "BasesFormulaZ");
  JPoint3d partial = WithTexts(7, 8, 9);
  partial.LoadAllDataToXML("Data/Pt", "Base", xml);
  ExpectXYZ(partial, 1.0 / 3.0, -2.5, 9);
  EXPECT_EQ(partial.sFormulaZ(), "fz");
  EXPECT_EQ(partial.sFormulaY(), "中文 y");
}

// Version word, then x, y, z as doubles.
static const std::string kPointRecord = I32(1) + F64(kOneHalf) + F64(kTwo) + F64(kMinusHalf);

// The record is 4 + 3 * 8 = 28 bytes. Loading it sets the coordinates and leaves the target's
// formulas, since this version holds none.
TEST(JPoint3dArchive, WritesVersionOneWithoutTexts) {
  JPoint3d p = WithTexts(1.5, 2, -0.5);
  EXPECT_EQ(StoreWith([&](plat::CArchive& ar) { EXPECT_EQ(p.ESerialize(ar), 1); }), kPointRecord);

  JPoint3d back = WithTexts(0, 0, 0);
  EXPECT_EQ(LoadWith(kPointRecord, [&](plat::CArchive& ar) { EXPECT_EQ(back.ESerialize(ar), 1); }), 0u);
  ExpectXYZ(back, 1.5, 2, -0.5);
  EXPECT_EQ(back.sFormulaX() + back.sFormulaY() + back.sFormulaZ(), "fxfyfz");
}

// An empty formula is still written, as a record of length 0, because the reader expects three
// texts in a fixed order. The ID never reaches the record.
TEST(JPoint3dArchive, FormulaRecordIsVersionZeroWithWideTexts) {
  JPoint3d p(1, 2, 3);
  p.SetFormulaX("a");
  p.SetFormulaZ("中");
  p.SetID("not stored");
  // Wide text record: 0xFF, 0xFFFE, a one-byte length, UTF-16LE characters.
  const std::string expected =
      I32(0) + F64(kOne) + F64(kTwo) + F64(kThree) + Bytes({0xFF, 0xFE, 0xFF, 0x01, 'a', 0x00}) +
      Bytes({0xFF, 0xFE, 0xFF, 0x00}) + Bytes({0xFF, 0xFE, 0xFF, 0x01, 0x2D, 0x4E});
  EXPECT_EQ(StoreWith([&](plat::CArchive& ar) { EXPECT_EQ(p.ESerializeFormula(ar), 1); }), expected);

  // Both readers take the record.
  JPoint3d viaFormula, viaPlain = WithTexts(0, 0, 0);
  LoadWith(expected, [&](plat::CArchive& ar) { EXPECT_EQ(viaFormula.ESerializeFormula(ar), 1); });
  LoadWith(expected, [&](plat::CArchive& ar) { EXPECT_EQ(viaPlain.ESerialize(ar), 1); });
  for (const JPoint3d& q : {viaFormula, viaPlain}) {
    ExpectXYZ(q, 1, 2, 3);
    EXPECT_EQ(q.sFormulaX(), "a");
    EXPECT_EQ(q.sFormulaY(), "");
    EXPECT_EQ(q.sFormulaZ(), "中");
  }
  // The ID is absent from the record and survives, whereas the empty Y formula is present and
  // replaced "fy" above.
  EXPECT_EQ(viaPlain.sID(), "id");

  // Records written with narrow texts by older files read as well.
  const std::string narrow =
      I32(0) + F64(kOne) + F64(kTwo) + F64(kThree) + Bytes({0x02, 'x', '1', 0x00, 0x01, 'z'});
  JPoint3d old;
  LoadWith(narrow, [&](plat::CArchive& ar) { EXPECT_EQ(old.ESerialize(ar), 1); });
  EXPECT_EQ(old.sFormulaX() + "|" + old.sFormulaY() + "|" + old.sFormulaZ(), "x1||z");
}

// The plain reader takes versions 0 and 1, the formula reader only 0, so a version 1 record is
// refused there. A refusal returns 0 and leaves the 24 coordinate bytes unread, so a caller that
// goes on reading starts in the middle of this record.
TEST(JPoint3dArchive, UnknownVersionsReadOnlyTheVersionWord) {
  const std::string tail = F64(kOne) + F64(kTwo) + F64(kThree);
  struct Case {
    int32_t version;
    bool formula;
  } cases[] = {{2, false}, {-1, false}, {1, true}, {2, true}};
  for (const Case& c : cases) {
    JPoint3d p = WithTexts(7, 8, 9);
    const uint64_t left = LoadWith(I32(c.version) + tail, [&](plat::CArchive& ar) {
      EXPECT_EQ(c.formula ? p.ESerializeFormula(ar) : p.ESerialize(ar), 0);
    });
    EXPECT_EQ(left, tail.size()) << c.version;
    ExpectXYZ(p, 7, 8, 9);
    EXPECT_EQ(p.sFormulaX(), "fx");
  }
}

// The first cut keeps 20 of 28 bytes, so x and y are complete and only z is short. The point must
// still hold 7, 8, 9, which means values may be assigned only after the whole record has been
// read.
TEST(JPoint3dArchive, CutRecordThrowsAndLeavesThePoint) {
  const std::string cuts[] = {
      kPointRecord.substr(0, 20), I32(0) + F64(kOne) + F64(kTwo) + F64(kThree) + Bytes({0x01, 'a'}),
      // A text claiming more characters than remain.
      I32(0) + F64(kOne) + F64(kTwo) + F64(kThree) + Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x7F})};
  for (const std::string& bytes : cuts) {
    JPoint3d p = WithTexts(7, 8, 9);
    EXPECT_THROW(LoadWith(bytes, [&](plat::CArchive& ar) { p.ESerialize(ar); }),
                 plat::CArchiveException);
    ExpectXYZ(p, 7, 8, 9);
    EXPECT_EQ(p.sFormulaX() + p.sFormulaY() + p.sFormulaZ(), "fxfyfz");
  }
}
