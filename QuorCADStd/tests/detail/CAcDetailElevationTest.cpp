/*
 * Checks elevation marks made by the two forms of CAcDetail::DrawElevation, one that draws
 * straight into a drawing and one that returns entities in memory for the caller to append. Expect
 * computes the geometry of a mark independently of CAcDetail, and ExpectLine and ExpectText
 * compare it with the entries read back. The two forms share the list kMarks but differ in the
 * order of their entities and in whether the text carries extended data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DetailTestUtil.h"
#include "QuorCADStd/CAcDetail.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbText.h"

namespace detailtest {
namespace elevation {

using cadstdtest::WorkingDrawing;

// Used both for the style passed in and for measuring the expected text box, on which the shoulder
// length and the right-aligned insert point depend.
constexpr double kH = 2.5, kWf = 0.8;

struct Mark {
  AcGePoint3d p1, p2;
  // Nonzero puts the mark to the left of the direction from p1 to p2, zero to the right.
  int side;
  double s;
  std::string text;
};

// What a mark should look like, worked out from the points, the size and the text's
// measured box.
struct Expected {
  // T is the end of the leader, L and R are the far ends of the two legs, and M is the end of the
  // shoulder that runs from L through R.
  AcGePoint3d T, L, R, M, insert, align;
  double rotation = 0;
  int halign = 0;
};

// For (0,0) to (10,0) with side 1 and s = 1, T is (13,0), L (7,3), R (13,3), the text starts at
// (13,3.5), and the shoulder ends at x = 14.5 plus the text width.
Expected Expect(const Mark& m) {
  double a = std::atan2(m.p2.y - m.p1.y, m.p2.x - m.p1.x);
  if (m.p1 == m.p2) a = 0;
  // Brings the angle into the range from 0 to a full turn, so that the upright test below needs a
  // single interval. Straight down becomes 270 degrees instead of -90.
  if (a < 0) a += 2 * kPi;
  const AcGeVector3d u(std::cos(a), std::sin(a), 0);
  const double side = m.side ? a + kPi / 2 : a - kPi / 2;
  const AcGeVector3d n(std::cos(side), std::sin(side), 0);
  Expected e;
  e.T = m.p2 + u * (3 * m.s);
  e.L = m.p2 - u * (3 * m.s) + n * (3 * m.s);
  e.R = m.p2 + u * (3 * m.s) + n * (3 * m.s);
  // On the left the baseline is 0.5s beyond the shoulder. On the right it is 3.5s beyond, which
  // leaves room for the text between baseline and shoulder.
  const AcGePoint3d P = e.R + n * (m.side ? 0.5 * m.s : 3.5 * m.s);
  const cadhost::TextBox box = Box(m.text, kH, kWf);
  e.M = e.R + u * (box.Width() + 1.5 * m.s);
  // The tolerance keeps exactly vertical marks out of this branch, so text at 90 and 270 degrees
  // is not turned.
  if (a > kPi / 2 + 1e-9 && a < 3 * kPi / 2 - 1e-9) {
    // Turned to read upright, right-aligned 3s across the mark.
    e.rotation = a - kPi;
    e.halign = 2;
    // The shift goes to the left of the direction whichever side the mark is on. For (10,0) to
    // (0,0) with side 1 and s = 1, P is (-3,-3.5) and the alignment point (-3,-6.5), so the text
    // ends at x = -3 and extends left along the shoulder.
    e.align = P + AcGeVector3d(-std::sin(a), std::cos(a), 0) * (3 * m.s);
    e.insert = JustifiedInsert(e.align, box.right, 0, e.rotation);
  } else {
    e.rotation = a;
    // Left-aligned text has no separate alignment point, and the read-back is expected to give the
    // insert point for both.
    e.insert = e.align = P;
  }
  return e;
}

// The ends are compared in order, so a line drawn the other way round fails.
void ExpectLine(const Peer& line, const AcGePoint3d& a, const AcGePoint3d& b,
                const std::string& what) {
  EXPECT_EQ(line.type, "LINE") << what;
  EXPECT_EQ(line.layer, "Marks") << what;
  ExpectAt(line.At(0), a, what + " start");
  ExpectAt(line.At(3), b, what + " end");
}

void ExpectText(const Peer& text, const Mark& m, const Expected& e) {
  EXPECT_EQ(text.type, "TEXT");
  EXPECT_EQ(text.layer, "Levels");
  EXPECT_EQ(text.name, "HZ");
  EXPECT_EQ(text.text, m.text);
  ExpectAt(text.At(0), e.insert, "text insert");
  ExpectAt(text.At(3), e.align, "text alignment point");
  EXPECT_NEAR(text.v.at(6), kH, 1e-9) << "the style's height whatever the size";
  EXPECT_NEAR(text.v.at(7), kWf, 1e-9);
  ExpectDeg(text.v.at(8), Deg(e.rotation), "text rotation");
  EXPECT_EQ(text.v.at(9), e.halign);
}

// The marks include both sides and both reading directions: (30,40) points at about 53 degrees and
// is left as it is, while (-3,-4) points at about 233 degrees and is turned back to 53.
const std::vector<Mark> kMarks = {
    {P(0, 0), P(10, 0), 1, 1, "12.500"},    {P(0, 0), P(10, 0), 0, 1, "12.500"},
    {P(10, 0), P(0, 0), 1, 1, "±0.000"},  // pointing left: the text turns back
    {P(10, 0), P(0, 0), 0, 2, "标高 3.20"}, {P(0, 0), P(30, 40), 0, 2, "-1.250"},
    {P(0, 10), P(-3, 6), 1, 1.5, "8.8"},  // down and left
    {P(5, 5), P(5, 5), 1, 1, "0.5"},      // no direction: along +X
};

TEST(CAcDetailElevation, MarksLieOnTheirSideAndTheTextReadsUpright) {
  for (const AcGeVector3d& site : kSites) {
    for (const Mark& m : kMarks) {
      SCOPED_TRACE(m.text + " side " + std::to_string(m.side) + " site " + std::to_string(site.x));
      WorkingDrawing d;
      const AcDbObjectId song = AddTextStyle(d.db(), "HZ", kWf);
      const AcDbObjectId marks = AddLayer(d.db(), "Marks"), levels = AddLayer(d.db(), "Levels");
      resbuf* data = MarkData(d.db(), "QUOR_TEST", "level");
      // The null database means the working drawing. This form adds the leader first and the text
      // second, whereas the memory form puts the text first.
      const AcArray<AcDbObjectId> ids =
          CAcDetail::DrawElevation(nullptr, m.p1 + site, m.p2 + site, m.text, m.side, m.s,
                                   CAcTextStyle(kH, kWf, song), marks, levels, data);
      acutRelRb(data);
      ASSERT_EQ(ids.length(), 5);
      for (const AcDbObjectId& id : ids) EXPECT_FALSE(id.isNull());

      const Expected e = Expect(m);
      const std::vector<Peer> all = ReadBack(d.db(), site, "elevation");
      ASSERT_EQ(all.size(), 5u);
      ExpectLine(all[0], m.p1, e.T, "leader");
      ExpectText(all[1], m, e);
      ExpectLine(all[2], m.p2, e.L, "first leg");
      ExpectLine(all[3], m.p2, e.R, "second leg");
      ExpectLine(all[4], e.L, e.M, "shoulder");
      for (const Peer& p : all) EXPECT_EQ(p.xdata, "level") << p.type;
    }
  }
}

// The drawing form and the memory form make the same text, so a list appended later
// looks like the mark drawn directly.
TEST(CAcDetailElevation, TheMemoryFormBuildsTheSameMarkForTheCaller) {
  for (const AcGeVector3d& site : kSites) {
    for (const Mark& m : kMarks) {
      SCOPED_TRACE(m.text + " side " + std::to_string(m.side) + " site " + std::to_string(site.x));
      WorkingDrawing d;
      const AcDbObjectId song = AddTextStyle(d.db(), "HZ", kWf);
      const AcDbObjectId marks = AddLayer(d.db(), "Marks"), levels = AddLayer(d.db(), "Levels");
      resbuf* data = MarkData(d.db(), "QUOR_TEST", "level");
      AcArray<void*> made =
          CAcDetail::DrawElevation(m.p1 + site, m.p2 + site, m.text, m.side, m.s,
                                   CAcTextStyle(kH, kWf, song), marks, levels, data);
      acutRelRb(data);
      ASSERT_EQ(made.length(), 5);
      // The list holds untyped pointers, so each one is taken as an AcRxObject before the runtime
      // cast checks its real class.
      auto* text = AcDbText::cast(static_cast<AcRxObject*>(made[0]));
      ASSERT_NE(text, nullptr) << "the text comes first";
      for (int i = 1; i < 5; ++i)
        EXPECT_NE(AcDbLine::cast(static_cast<AcRxObject*>(made[i])), nullptr) << i;
      for (void* p : made)
        EXPECT_TRUE(static_cast<AcDbEntity*>(p)->objectId().isNull()) << "in no drawing";

      // The entities belong to the caller until this call hands them to the drawing. They are
      // appended in list order, which the indices below rely on.
      const AcArray<AcDbObjectId> ids = CAcEntAdd::AddEntity(made, d.db(), 1);
      for (const AcDbObjectId& id : ids) EXPECT_FALSE(id.isNull());
      const Expected e = Expect(m);
      const std::vector<Peer> all = ReadBack(d.db(), site, "elevation_mem");
      ASSERT_EQ(all.size(), 5u);
      ExpectText(all[0], m, e);
      EXPECT_EQ(all[0].xdata, "") << "the text carries no extended data";
      ExpectLine(all[1], m.p1, e.T, "leader");
      ExpectLine(all[2], m.p2, e.L, "first leg");
      ExpectLine(all[3], m.p2, e.R, "second leg");
      ExpectLine(all[4], e.L, e.M, "shoulder");
      for (std::size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i].xdata, "level");
    }
  }
}

// With s = 0 the points T, L and R all fall on p2. The two legs are left out of the list instead
// of being stored as null entries, so the shoulder moves up to index 2.
TEST(CAcDetailElevation, TheMemoryFormLeavesNoGapForLinesWithoutLength) {
  WorkingDrawing d;
  const AcDbObjectId song = AddTextStyle(d.db(), "HZ", kWf);
  const AcDbObjectId layer = d.db()->clayer();
  // Size 0: both legs have no length; the leader and the shoulder (the text's width) stay.
  AcArray<void*> made = CAcDetail::DrawElevation(
      P(0, 0), P(10, 0), "1.00", 1, 0, CAcTextStyle(kH, kWf, song), layer, layer, nullptr);
  ASSERT_EQ(made.length(), 3);
  auto* text = AcDbText::cast(static_cast<AcRxObject*>(made[0]));
  auto* leader = AcDbLine::cast(static_cast<AcRxObject*>(made[1]));
  auto* shoulder = AcDbLine::cast(static_cast<AcRxObject*>(made[2]));
  ASSERT_TRUE(text && leader && shoulder);
  cadstdtest::ExpectNear(leader->endPoint(), P(10, 0), "leader end");
  cadstdtest::ExpectNear(shoulder->startPoint(), P(10, 0), "shoulder start");
  // The 1.5s allowance vanishes with s = 0, which leaves exactly the text width.
  cadstdtest::ExpectNear(shoulder->endPoint(), P(10 + Box("1.00", kH, kWf).Width(), 0),
                         "shoulder end");
  // Frees the entities that were never appended and empties the list, so text, leader and shoulder
  // must not be used after it.
  CAcEntOpr::DeleteEntity(made);
  EXPECT_EQ(made.length(), 0);
  const std::vector<Peer> all = ReadBack(d.db(), kSites[0], "elevation_none");
  EXPECT_TRUE(all.empty()) << "nothing was appended";
}

}  // namespace elevation
}  // namespace detailtest
