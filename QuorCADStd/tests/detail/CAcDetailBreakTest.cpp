/*
 * Draws break lines and the end marks of straight and bent lines with CAcDetail, reads the drawing
 * back as Peer entries and compares them with vertices, label points and rotations written out by
 * hand. A Drawing supplies the working drawing, label style, layer and extended data for the
 * calls. Entries are matched by index, so the tests also fix the order in which each function adds
 * its strokes and labels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DetailTestUtil.h"
#include "QuorCADStd/CAcDetail.h"

namespace detailtest {
namespace breakline {

using cadstdtest::WorkingDrawing;

// The same two values make the label style and measure the expected text box, so the label
// positions agree only while both uses share them.
constexpr double kH = 3.0, kWf = 0.8;

// A label centred on its point in both directions, by the measured box of its text.
void ExpectLabel(const Peer& t, const std::string& text, const AcGePoint3d& at, double rotation,
                 const std::string& what) {
  // A wrong type ends the check here, before the numeric values of some other kind of entity are
  // read as those of a text.
  SCOPED_TRACE(what);
  ASSERT_EQ(t.type, "TEXT");
  EXPECT_EQ(t.layer, "Marks");
  EXPECT_EQ(t.text, text);
  const cadhost::TextBox box = Box(text, kH, kWf);
  ExpectAt(t.At(3), at, "alignment point");
  // At rotation 0 the insert point lies 1.5 below the alignment point, half of the height 3, and
  // left of it by the middle of the measured box.
  ExpectAt(t.At(0), JustifiedInsert(at, (box.left + box.right) / 2, kH / 2, rotation), "insert");
  EXPECT_NEAR(t.v.at(6), kH, 1e-9);
  ExpectDeg(t.v.at(8), Deg(rotation), "rotation");
  EXPECT_EQ(t.v.at(9), 1);
  EXPECT_EQ(t.v.at(10), 2);
}

// Owns the extended data chain and frees it in the destructor body, while d still exists because
// members are destroyed after the body has run. The style is filled in the constructor body since
// it needs a text style already added to that drawing.
struct Drawing {
  WorkingDrawing d;
  AcDbObjectId marks;
  CAcTextStyle style;
  resbuf* data = nullptr;
  Drawing() {
    style = CAcTextStyle(kH, kWf, AddTextStyle(d.db(), "HZ", kWf));
    marks = AddLayer(d.db(), "Marks");
    data = MarkData(d.db(), "QUOR_TEST", "mark");
  }
  ~Drawing() { acutRelRb(data); }
};

// The line starts 3s before the first point and ends 3s past the second. About the midpoint it
// leaves the axis at -s, goes 2s to the left at -0.5s, 2s to the right at +0.5s, and returns at
// +s.
TEST(CAcDetailBreak, TheBreakLineRunsPastBothPointsWithAZigzagInTheMiddle) {
  struct Case {
    AcGePoint3d p1, p2;
    double s;
    std::vector<AcGePoint3d> vertices;
  };
  // In the second case s = 2 and the middle is y = 10, so the zigzag runs from y = 8 to 12 and
  // swings 4 to each side, while the ends lie 6 beyond the points.
  const std::vector<Case> cases = {
      {P(0, 0), P(10, 0), 1, {P(-3, 0), P(4, 0), P(4.5, 2), P(5.5, -2), P(6, 0), P(13, 0)}},
      {P(0, 0), P(0, 20), 2, {P(0, -6), P(0, 8), P(-4, 9), P(4, 11), P(0, 12), P(0, 26)}},
      // Right to left: the zigzag keeps its turn relative to the direction.
      {P(10, 5), P(-10, 5), 1, {P(13, 5), P(1, 5), P(0.5, 3), P(-0.5, 7), P(-1, 5), P(-13, 5)}},
  };
  for (const AcGeVector3d& site : kSites) {
    Drawing dr;
    // All cases of a site go into one drawing, so entry i of the read-back is case i. The null
    // database stands for this working drawing.
    for (const Case& c : cases)
      ASSERT_FALSE(
          CAcDetail::DrawBreakLine(nullptr, c.p1 + site, c.p2 + site, c.s, dr.marks, dr.data)
              .isNull());
    const std::vector<Peer> all = ReadBack(dr.d.db(), site, "breakline");
    ASSERT_EQ(all.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
      ExpectStroke(all[i], "Marks", cases[i].vertices, 0, "break line " + std::to_string(i));
      EXPECT_EQ(all[i].xdata, "mark");
    }
  }
}

// Each end gets a stroke running 8k inwards along the line, and mode 1 adds a tick of 5k to the
// side of the third point. The label is centred 4k inwards and 4k to that side.
TEST(CAcDetailBreak, EndMarksOfALinePointToTheSideOfTheThirdPoint) {
  struct Case {
    AcGePoint3d p1, p2, p3;
    int mode;
    double k;
    std::vector<AcGePoint3d> first, second;
    AcGePoint3d t1, t2;
  };
  // In the slanted case the direction is (0.6, 0.8) and its left normal (-0.8, 0.6). The tick ends
  // at 5 times the normal, (-4, 3), the stroke at 8 times the direction, (4.8, 6.4), and the label
  // sits at 4 times their sum, (-0.8, 5.6).
  const std::vector<Case> cases = {
      {P(0, 0),
       P(100, 0),
       P(50, 10),
       1,
       1,
       {P(0, 5), P(0, 0), P(8, 0)},
       {P(100, 5), P(100, 0), P(92, 0)},
       P(4, 4),
       P(96, 4)},
      {P(0, 0),
       P(100, 0),
       P(50, 10),
       0,
       1,
       {P(0, 0), P(8, 0)},
       {P(100, 0), P(92, 0)},
       P(4, 4),
       P(96, 4)},
      {P(0, 0),
       P(100, 0),
       P(30, -10),
       1,
       2,
       {P(0, -10), P(0, 0), P(16, 0)},
       {P(100, -10), P(100, 0), P(84, 0)},
       P(8, -8),
       P(92, -8)},
      // The third point on a slanted line: no side to point to, the left one is taken.
      {P(0, 0),
       P(30, 40),
       P(15, 20),
       1,
       1,
       {P(-4, 3), P(0, 0), P(4.8, 6.4)},
       {P(26, 43), P(30, 40), P(25.2, 33.6)},
       P(-0.8, 5.6),
       P(24.4, 39.2)},
      // The same on a level line.
      {P(0, 0),
       P(100, 0),
       P(70, 0),
       1,
       1,
       {P(0, 5), P(0, 0), P(8, 0)},
       {P(100, 5), P(100, 0), P(92, 0)},
       P(4, 4),
       P(96, 4)},
  };
  for (const AcGeVector3d& site : kSites) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE("case " + std::to_string(i) + " site " + std::to_string(site.x));
      const Case& c = cases[i];
      Drawing dr;
      const AcArray<AcDbObjectId> ids =
          CAcDetail::DrawPDLine(c.p1 + site, c.p2 + site, c.p3 + site, c.mode, "A-1", c.k, dr.style,
                                dr.marks, dr.data, nullptr);
      ASSERT_EQ(ids.length(), 4);
      for (const AcDbObjectId& id : ids) EXPECT_FALSE(id.isNull());
      const std::vector<Peer> all = ReadBack(dr.d.db(), site, "pdline");
      ASSERT_EQ(all.size(), 4u);
      // The stroke width grows with k, so the case with k = 2 expects 1.
      ExpectStroke(all[0], "Marks", c.first, 0.5 * c.k, "first mark");
      ExpectStroke(all[1], "Marks", c.second, 0.5 * c.k, "second mark");
      // These labels stay level even on the slanted line, and their height stays that of the style
      // when k is 2.
      ExpectLabel(all[2], "A-1", c.t1, 0, "first label");
      ExpectLabel(all[3], "A-1", c.t2, 0, "second label");
      for (const Peer& p : all) EXPECT_EQ(p.xdata, "mark") << p.type;
    }
  }
  // The number form writes the number.
  Drawing dr;
  ASSERT_EQ(CAcDetail::DrawPDLine(P(0, 0), P(100, 0), P(50, 10), 1, 7, 1, dr.style, dr.marks,
                                  nullptr, dr.d.db())
                .length(),
            4);
  const std::vector<Peer> texts = OfType(ReadBack(dr.d.db(), kSites[0], "pdline_n"), "TEXT");
  ASSERT_EQ(texts.size(), 2u);
  ExpectLabel(texts[0], "7", P(4, 4), 0, "numbered label");
}

// The bend mark runs 8 back along the first segment and 8 on along the second. The end marks and
// labels use the same 5, 8 and 4 as on a straight line, but side picks the hand relative to the
// walking direction. The bend label is moved 4 across the first segment only, not along it.
TEST(CAcDetailBreak, EndMarksOfABentLineSitOnOneSideAndTheirLabelsReadUpright) {
  struct Case {
    AcGePoint3d p1, p2, p3;
    int mode, side;
    std::vector<AcGePoint3d> bend, first, last;
    AcGePoint3d t1, t2, t3;
    // The first and bend labels both follow the first segment and share r12; the last label
    // follows the second segment.
    double r12, r3;  // label rotations, degrees
  };
  // Beside a vertical segment the label's top points away from the line: to the right of it, at x
  // = 54, the rotation is -90, and to the left, at x = 46, it is 90, whichever way the line is
  // walked.
  const std::vector<Case> cases = {
      // Walking right then up; side 0 is the right-hand side.
      {P(0, 0),
       P(50, 0),
       P(50, 50),
       1,
       0,
       {P(42, 0), P(50, 0), P(50, 8)},
       {P(0, -5), P(0, 0), P(8, 0)},
       {P(55, 50), P(50, 50), P(50, 42)},
       P(4, -4),
       P(50, -4),
       P(54, 46),
       0,
       -90},
      {P(0, 0),
       P(50, 0),
       P(50, 50),
       1,
       1,
       {P(42, 0), P(50, 0), P(50, 8)},
       {P(0, 5), P(0, 0), P(8, 0)},
       {P(45, 50), P(50, 50), P(50, 42)},
       P(4, 4),
       P(50, 4),
       P(46, 46),
       0,
       90},
      {P(0, 0),
       P(50, 0),
       P(50, 50),
       0,
       1,
       {P(42, 0), P(50, 0), P(50, 8)},
       {P(0, 0), P(8, 0)},
       {P(50, 50), P(50, 42)},
       P(4, 4),
       P(50, 4),
       P(46, 46),
       0,
       90},
      // Up and right, then right, marks on the right (below): the labels still read
      // along the line, not upside down.
      {P(0, 0),
       P(30, 40),
       P(60, 40),
       1,
       0,
       {P(25.2, 33.6), P(30, 40), P(38, 40)},
       {P(4, -3), P(0, 0), P(4.8, 6.4)},
       {P(60, 35), P(60, 40), P(52, 40)},
       P(5.6, 0.8),
       P(33.2, 37.6),
       P(56, 36),
       std::atan2(4, 3) * 180 / kPi,
       0},
      // Down, then left, marks on the right.
      {P(50, 50),
       P(50, 0),
       P(0, 0),
       1,
       0,
       {P(50, 8), P(50, 0), P(42, 0)},
       {P(45, 50), P(50, 50), P(50, 42)},
       {P(0, 5), P(0, 0), P(8, 0)},
       P(46, 46),
       P(46, 0),
       P(4, 4),
       90,
       0},
  };
  for (const AcGeVector3d& site : kSites) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE("case " + std::to_string(i) + " site " + std::to_string(site.x));
      const Case& c = cases[i];
      Drawing dr;
      const AcArray<AcDbObjectId> ids =
          CAcDetail::DrawPD3Line(c.p1 + site, c.p2 + site, c.p3 + site, c.mode, c.side, "剖1", 1,
                                 dr.style, dr.marks, dr.data, dr.d.db());
      ASSERT_EQ(ids.length(), 6);
      for (const AcDbObjectId& id : ids) EXPECT_FALSE(id.isNull());
      const std::vector<Peer> all = ReadBack(dr.d.db(), site, "pd3line");
      ASSERT_EQ(all.size(), 6u);
      // The three strokes come first, starting with the bend, and then the three labels in walking
      // order.
      ExpectStroke(all[0], "Marks", c.bend, 0.5, "bend mark");
      ExpectStroke(all[1], "Marks", c.first, 0.5, "first mark");
      ExpectStroke(all[2], "Marks", c.last, 0.5, "last mark");
      ExpectLabel(all[3], "剖1", c.t1, c.r12 * kPi / 180, "first label");
      ExpectLabel(all[4], "剖1", c.t2, c.r12 * kPi / 180, "bend label");
      ExpectLabel(all[5], "剖1", c.t3, c.r3 * kPi / 180, "last label");
      for (const Peer& p : all) EXPECT_EQ(p.xdata, "mark") << p.type;
    }
  }
  Drawing dr;
  // The label is given as a number and must read "3"; the null database again means the working
  // drawing.
  ASSERT_EQ(CAcDetail::DrawPD3Line(P(0, 0), P(50, 0), P(50, 50), 1, 1, 3, 1, dr.style, dr.marks,
                                   nullptr, nullptr)
                .length(),
            6);
  const std::vector<Peer> texts = OfType(ReadBack(dr.d.db(), kSites[0], "pd3line_n"), "TEXT");
  ASSERT_EQ(texts.size(), 3u);
  // The last label lies left of the upward segment, so its rotation is the 90 degrees of the
  // matching case above.
  ExpectLabel(texts[2], "3", P(46, 46), kPi / 2, "numbered label");
}

}  // namespace breakline
}  // namespace detailtest
