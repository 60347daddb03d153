/*
 * Draws leaders, titles and names of entity groups through CAcDetail, then saves the drawing and
 * compares what a separate DXF reader finds. Geometry is built in local coordinates; where a test
 * shifts it by a site offset, ReadBack takes the same offset off again, so the expected numbers
 * stay small. Tests assert the count of returned ids or of entities read before they index into
 * them, because the expected positions follow drawing order. Expected widths come from Box, which
 * measures with the face that the HZ style uses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DetailTestUtil.h"
#include "QuorCADStd/CAcDetail.h"
#include "QuorCADStd/CAcEntAdd.h"

namespace detailtest {
namespace leader {

using cadstdtest::WorkingDrawing;

// With a height of 3, a line pitch of 4h/3 is 4 and a clearance of h/3 is 1. The offsets +1, +9
// and -4 and the start distance 1.5 in the leader tests follow from this, so they must change
// along with kH.
constexpr double kH = 3.0, kWf = 0.8;

// The drawing d comes first because the constructor body fills its tables. The destructor releases
// data, so an object is used in place and not copied.
struct Drawing {
  WorkingDrawing d;
  AcDbObjectId notes, leaders;
  AcDbObjectId song;
  CAcTextStyle style;
  // Owned here for the whole life of the object; a call that receives it only borrows it, and the
  // same list is still released in the destructor.
  resbuf* data = nullptr;
  Drawing() {
    song = AddTextStyle(d.db(), "HZ", kWf);
    style = CAcTextStyle(kH, kWf, song);
    notes = AddLayer(d.db(), "Notes");
    leaders = AddLayer(d.db(), "Leaders");
    // The application name must be the one the reader script asks for, otherwise the extended data
    // would read back as an empty string.
    data = MarkData(d.db(), "QUOR_TEST", "note");
  }
  ~Drawing() { acutRelRb(data); }
};

// A failed ASSERT leaves only this helper, not the calling test. It keeps At(3) from running on an
// entity that has too few numbers.
void ExpectLine(const Peer& line, const AcGePoint3d& a, const AcGePoint3d& b,
                const std::string& what) {
  ASSERT_EQ(line.type, "LINE") << what;
  EXPECT_EQ(line.layer, "Leaders") << what;
  ExpectAt(line.At(0), a, what + " start");
  ExpectAt(line.At(3), b, what + " end");
}

// A text on its baseline from the insert point (no justification).
void ExpectPlainText(const Peer& t, const std::string& layer, const std::string& text,
                     const AcGePoint3d& at, double height, double widthFactor, double rotation,
                     const std::string& what) {
  SCOPED_TRACE(what);
  // The numbers read below have this meaning for text kinds only, so another type ends the check
  // here.
  ASSERT_EQ(t.type, "TEXT");
  EXPECT_EQ(t.layer, layer);
  EXPECT_EQ(t.name, "HZ");
  EXPECT_EQ(t.text, text);
  ExpectAt(t.At(0), at, "insert");
  EXPECT_NEAR(t.v.at(6), height, 1e-9);
  EXPECT_NEAR(t.v.at(7), widthFactor, 1e-9);
  // The reader gives degrees and the argument is in radians. The comparison goes round the circle,
  // so -26.57 and 333.43 count as the same rotation.
  ExpectDeg(t.v.at(8), Deg(rotation), "rotation");
  // Zero for both alignments means left on the baseline, the case in which the insert point alone
  // places the text.
  EXPECT_EQ(t.v.at(9), 0);
  EXPECT_EQ(t.v.at(10), 0);
}

// The angle is in radians in the XY plane; Z is kept.
AcGePoint3d Along(const AcGePoint3d& p, double distance, double angle) {
  return P(p.x + distance * std::cos(angle), p.y + distance * std::sin(angle), p.z);
}

// Runs level and sloped shelves to the right and to the left. A shelf drawn to the left must still
// carry text that reads left to right, so its start moves to the far end: from (-30, 10) it goes
// 1.5 inwards to (-28.5, 10).
TEST(CAcDetailLeader, TextsStandOverAndUnderTheShelfReadingLeftToRight) {
  struct Case {
    AcGePoint3d a, b, c;
    AcGePoint3d start;  // where the text lines start
    double rotation;
  };
  // A shelf rising 10 over 20 is turned by about 26.57 degrees. Its mirror image, read from (-30,
  // 20) down to (-10, 10), has the negative angle.
  const double up = std::atan2(10, 20);
  const std::vector<Case> cases = {
      {P(0, 0), P(10, 10), P(30, 10), P(11.5, 10), 0},
      // Towards the left: read from the shelf's far end.
      {P(0, 0), P(-10, 10), P(-30, 10), P(-28.5, 10), 0},
      {P(0, 0), P(10, 10), P(30, 20), Along(P(10, 10), 1.5, up), up},
      {P(0, 0), P(-10, 10), P(-30, 20), Along(P(-30, 20), 1.5, -up), -up},
  };
  // The blank middle entry tests the line places: the third text stands at 1 + 2 * 4 = 9, not at
  // 5.
  const std::vector<std::string> upper = {"上一", "", "上三"}, lower = {"下一"};
  for (const AcGeVector3d& site : kSites) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE("case " + std::to_string(i) + " site " + std::to_string(site.x));
      const Case& c = cases[i];
      Drawing dr;
      AcArray<AcGePoint3d> points;
      // The site is added to the points here and taken off by ReadBack.
      for (const AcGePoint3d& p : {c.a, c.b, c.c, P(99, 99)}) points.append(p + site);
      // The null database makes the entities land in the working drawing, which is the one read
      // back below.
      const AcArray<AcDbObjectId> ids = CAcDetail::DrawLeader(
          points, &upper, &lower, dr.style, dr.notes, dr.leaders, dr.data, nullptr);
      ASSERT_EQ(ids.length(), 5)
          << "two lines, two upper texts, one lower; the fourth point is not read";
      const std::vector<Peer> all = ReadBack(dr.d.db(), site, "leader");
      ASSERT_EQ(all.size(), 5u);
      // File order is the two lines, then the upper texts, then the lower ones.
      ExpectLine(all[0], c.a, c.b, "to the bend");
      ExpectLine(all[1], c.b, c.c, "shelf");
      // Lines stack along the drawing's Y, 4h/3 apart, h/3 clear of the shelf; an empty
      // line keeps its place.
      ExpectPlainText(all[2], "Notes", "上一", c.start + AcGeVector3d(0, 1, 0), kH, kWf, c.rotation,
                      "upper 1");
      ExpectPlainText(all[3], "Notes", "上三", c.start + AcGeVector3d(0, 9, 0), kH, kWf, c.rotation,
                      "upper 3");
      ExpectPlainText(all[4], "Notes", "下一", c.start + AcGeVector3d(0, -4, 0), kH, kWf,
                      c.rotation, "lower 1");
      for (const Peer& p : all) EXPECT_EQ(p.xdata, "note") << p.type;
    }
  }
}

// Two points are too few for a leader even when texts are given, while a leader without texts
// keeps its two lines. Null lists and empty strings give the same result.
TEST(CAcDetailLeader, MissingPointsAndTextsDrawNothingForTheirPart) {
  Drawing dr;
  const std::vector<std::string> upper = {"A"};
  AcArray<AcGePoint3d> two;
  two.append(P(0, 0));
  two.append(P(1, 1));
  EXPECT_EQ(
      CAcDetail::DrawLeader(two, &upper, &upper, dr.style, dr.notes, dr.leaders, nullptr, nullptr)
          .length(),
      0);
  EXPECT_EQ(CAcDetail::DrawLeader(P(0, 0), P(5, 5), P(9, 5), nullptr, nullptr, dr.style, dr.notes,
                                  dr.leaders, nullptr, nullptr)
                .length(),
            2);
  EXPECT_EQ(CAcDetail::DrawLeader(P(0, 20), P(5, 25), P(9, 25), "", "", dr.style, dr.notes,
                                  dr.leaders, nullptr, dr.d.db())
                .length(),
            2);
  const AcArray<AcDbObjectId> one = CAcDetail::DrawLeader(
      P(0, 40), P(5, 45), P(9, 45), "", "下", dr.style, dr.notes, dr.leaders, nullptr, nullptr);
  ASSERT_EQ(one.length(), 3);
  const std::vector<Peer> all = ReadBack(dr.d.db(), kSites[0], "leader_parts");
  // The first call adds nothing, the others 2, 2 and 3 entities. So index 3 is the second leader's
  // shelf and index 6 the only text.
  ASSERT_EQ(all.size(), 7u);
  ExpectLine(all[0], P(0, 0), P(5, 5), "first leader");
  ExpectLine(all[3], P(5, 25), P(9, 25), "second shelf");
  // The bend is at (5, 45): half a height to the right gives 6.5, and one height plus the
  // clearance below gives 45 - 4 = 41.
  ExpectPlainText(all[6], "Notes", "下", P(6.5, 41), kH, kWf, 0, "lower text only");
}

TEST(CAcDetailLeader, TheShelfFromAnAngleFitsTheWiderText) {
  struct Case {
    std::string upper, lower;
    double angle;
  };
  // In turn the upper text is the wider, the lower is the wider on a sloped shelf, there is no
  // text, and the shelf runs to the left.
  const std::vector<Case> cases = {
      {"说明文字", "B", 0}, {"C", "较长的下方说明", kPi / 6}, {"", "", 0}, {"左侧", "", kPi}};
  for (const AcGeVector3d& site : kSites) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.upper + "/" + c.lower + " site " + std::to_string(site.x));
      Drawing dr;
      const AcGePoint3d tip = P(0, 0), bend = P(10, 10);
      const AcArray<AcDbObjectId> ids =
          CAcDetail::DrawLeader(tip + site, bend + site, c.angle, c.upper, c.lower, dr.style,
                                dr.notes, dr.leaders, nullptr, nullptr);
      // Stays 0 without texts, which leaves a shelf of just one text height, 3.
      double widest = 0;
      for (const std::string& t : {c.upper, c.lower})
        if (!t.empty()) widest = std::max(widest, Box(t, kH, kWf).Width());
      const AcGePoint3d end = Along(bend, widest + kH, c.angle);
      const int texts = !c.upper.empty() + !c.lower.empty();
      ASSERT_EQ(ids.length(), 2 + texts);
      const std::vector<Peer> all = ReadBack(dr.d.db(), site, "leader_angle");
      ASSERT_EQ(all.size(), static_cast<std::size_t>(2 + texts));
      ExpectLine(all[0], tip, bend, "to the bend");
      ExpectLine(all[1], bend, end, "shelf");
      // Towards the left the texts start from the shelf's end and read to the right.
      const bool left = c.angle > kPi / 2;
      // Turning by half a circle keeps the text upright: a shelf at 180 degrees gets text at 0.
      const double rotation = left ? c.angle - kPi : c.angle;
      const AcGePoint3d start = Along(left ? end : bend, 0.5 * kH, rotation);
      if (!c.upper.empty())
        ExpectPlainText(all[2], "Notes", c.upper, start + AcGeVector3d(0, 1, 0), kH, kWf, rotation,
                        "upper");
      // The lower text comes last, at index 3 after an upper one and at index 2 without it.
      if (!c.lower.empty())
        ExpectPlainText(all.back(), "Notes", c.lower, start + AcGeVector3d(0, -4, 0), kH, kWf,
                        rotation, "lower");
    }
  }
}

// A style without a record stands for the drawing's current text style: the shelf is
// measured with the face the texts are drawn with.
TEST(CAcDetailLeader, TheShelfOfAStyleWithoutRecordIsMeasuredWithTheDrawingsStyle) {
  Drawing dr;
  // The current style has to be set before drawing, since the null style id below refers to it. HZ
  // uses the face that Box measures, so the expected shelf length matches.
  ASSERT_EQ(dr.d.db()->setTextstyle(dr.song), Acad::eOk);
  const CAcTextStyle current(kH, kWf, AcDbObjectId::kNull);
  ASSERT_EQ(CAcDetail::DrawLeader(P(0, 0), P(10, 10), 0.0, "标注说明", "", current, dr.notes,
                                  dr.leaders, nullptr, nullptr)
                .length(),
            3);
  const std::vector<Peer> all = ReadBack(dr.d.db(), kSites[0], "leader_current");
  ASSERT_EQ(all.size(), 3u);
  ExpectLine(all[1], P(10, 10), P(10 + Box("标注说明", kH, kWf).Width() + kH, 10), "shelf");
  ExpectPlainText(all[2], "Notes", "标注说明", P(11.5, 11), kH, kWf, 0, "upper");
}

// Every size grows with k: text heights are 10k, 6k and 4k. The text style is made with a width
// factor of 1.0 while 0.7 is expected, so the factor cannot come from the style.
TEST(CAcDetailTitle, TheTitleIsCentredOverItsUnderlinesWithTheSideAndLowerTexts) {
  for (const AcGeVector3d& site : kSites) {
    for (const double k : {1.0, 2.5}) {
      SCOPED_TRACE("k " + std::to_string(k) + " site " + std::to_string(site.x));
      WorkingDrawing d;
      const AcDbObjectId song = AddTextStyle(d.db(), "HZ", 1.0);
      const AcDbObjectId thick = AddLayer(d.db(), "Thick"), thin = AddLayer(d.db(), "Thin"),
                         text = AddLayer(d.db(), "Text");
      // The Z of 5 tells the texts, which keep it, from the lines, which do not.
      const AcGePoint3d O = P(100, 200, 5);
      const AcArray<AcDbObjectId> ids = CAcDetail::DrawGraphicsName(
          O + site, 123, "总平面图", "1:500", "说明", 1, thick, thin, text, song, k, nullptr);
      ASSERT_EQ(ids.length(), 5);
      const double w1 = Box("总平面图", 10 * k, 0.7).Width(), w3 = Box("说明", 4 * k, 0.7).Width();
      // The underline reaches 2k past the title on both sides.
      const double W = w1 + 4 * k;
      const std::vector<Peer> all = ReadBack(d.db(), site, "title");
      ASSERT_EQ(all.size(), 5u);
      ExpectPlainText(all[0], "Text", "总平面图", P(O.x - w1 / 2, O.y + 2 * k, 5), 10 * k, 0.7, 0,
                      "title");
      ExpectPlainText(all[1], "Text", "1:500", P(O.x + W / 2 + 5 * k, O.y + k, 5), 6 * k, 0.7, 0,
                      "side");
      ExpectPlainText(all[2], "Text", "说明", P(O.x - w3 / 2, O.y - 6 * k, 5), 4 * k, 0.7, 0,
                      "lower");
      // The lines lie at elevation 0, whatever the position's Z.
      ExpectStroke(all[3], "Thick", {P(O.x + W / 2, O.y), P(O.x - W / 2, O.y)}, 0.5 * k,
                   "thick line");
      ExpectStroke(all[4], "Thin", {P(O.x + W / 2, O.y - k), P(O.x - W / 2, O.y - k)}, 0,
                   "thin line");
    }
  }
  // Only a side text: the line is 4k long and the text starts 7k right of the position.
  WorkingDrawing d;
  const AcDbObjectId song = AddTextStyle(d.db(), "HZ", 1.0), layer = d.db()->clayer();
  const AcArray<AcDbObjectId> ids = CAcDetail::DrawGraphicsName(
      P(10, 10), 0, "", "A3", "", 0, layer, layer, layer, song, 2, nullptr);
  ASSERT_EQ(ids.length(), 2);
  const std::vector<Peer> all = ReadBack(d.db(), kSites[0], "title_side");
  ASSERT_EQ(all.size(), 2u);
  // With no title the line is 4 * 2 = 8 long, from 14 to 6. The text starts at 10 + 4 + 5 * 2 =
  // 24, its baseline is 2 higher, and its height is 6 * 2 = 12.
  ExpectPlainText(all[0], "0", "A3", P(24, 12), 12, 0.7, 0, "side");
  ExpectStroke(all[1], "0", {P(14, 10), P(6, 10)}, 1, "thick line");
}

TEST(CAcDetailName, TheNameStandsBesideTheEntitiesWithAnUnderline) {
  struct Case {
    int horizontal, vertical;
    AcGePoint3d anchor;
  };
  // Entities span (0, 0) to (100, 50); the gap is 2.
  const std::vector<Case> cases = {{0, 0, P(2, 60)}, {2, 2, P(98, -20)}, {1, 1, P(50, 25)}};
  const std::vector<std::string> lines = {"平面图", "1:100"};
  for (const AcGeVector3d& site : kSites) {
    for (const Case& c : cases) {
      SCOPED_TRACE("place " + std::to_string(c.horizontal) + " site " + std::to_string(site.x));
      Drawing dr;
      AcArray<AcDbObjectId> entities;
      // These two lines give the group its 100 by 50 box. They are also the first entities in the
      // file, so the name's texts start at index 2.
      entities.append(
          CAcEntAdd::AddLine(P(0, 0) + site, P(100, 0) + site, dr.leaders, nullptr, nullptr, 1));
      entities.append(
          CAcEntAdd::AddLine(P(0, 0) + site, P(0, 50) + site, dr.leaders, nullptr, nullptr, 1));
      const AcArray<AcDbObjectId> ids =
          CAcDetail::AddGraphName("平面图\r\n1:100", "", 2, entities, c.horizontal, c.vertical,
                                  dr.style, dr.notes, nullptr);
      ASSERT_EQ(ids.length(), 3);
      const std::vector<Peer> all = ReadBack(dr.d.db(), site, "graphname");
      ASSERT_EQ(all.size(), 5u);
      double widest = 0;
      // Texts are aligned by their middle, half a height under the anchor: with the anchor at 60
      // the first line lies at 58.5 and the next at 53.5.
      AcGePoint3d at = c.anchor - AcGeVector3d(0, 0.5 * kH, 0);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const Peer& t = all[2 + i];
        ASSERT_EQ(t.type, "TEXT");
        EXPECT_EQ(t.layer, "Notes");
        EXPECT_EQ(t.text, lines[i]);
        EXPECT_EQ(t.xdata, "");
        const cadhost::TextBox box = Box(lines[i], kH, kWf);
        widest = std::max(widest, box.Width());
        // Each line's middle on the anchor's X, the lines h + gap apart.
        ExpectAt(t.At(3), at, "alignment point");
        // The box need not start at 0, so its centre is the mean of left and right, not half the
        // width. Vertically half the text height counts, not the box.
        ExpectAt(t.At(0), JustifiedInsert(at, (box.left + box.right) / 2, kH / 2, 0), "insert");
        at.y -= kH + 2;
      }
      // For the anchor at 60 this is 60 - 10 + 0.6 = 50.6. The stroke is 1.2 wide, so its lower
      // edge just touches the top of the entities at 50.
      const double y = c.anchor.y - 2 * (kH + 2) + 0.3 * 2;
      ExpectStroke(all[4], "Notes",
                   {P(c.anchor.x - widest / 2 - 4, y), P(c.anchor.x + widest / 2 + 4, y)}, 1.2,
                   "underline");
    }
  }
}

// Tries an empty list, a list holding only a null id, and an empty name beside a real entity.
// Reading the drawing back also shows that nothing was added without being returned.
TEST(CAcDetailName, NoBoxOrNoTextDrawsNothing) {
  Drawing dr;
  AcArray<AcDbObjectId> none;
  EXPECT_EQ(
      CAcDetail::AddGraphName("名称", "", 2, none, 0, 0, dr.style, dr.notes, nullptr).length(), 0);
  AcArray<AcDbObjectId> gone;
  gone.append(AcDbObjectId::kNull);
  EXPECT_EQ(
      CAcDetail::AddGraphName("名称", "", 2, gone, 0, 0, dr.style, dr.notes, nullptr).length(), 0);
  AcArray<AcDbObjectId> one;
  one.append(CAcEntAdd::AddLine(P(0, 0), P(10, 0), dr.leaders, nullptr, nullptr, 1));
  EXPECT_EQ(CAcDetail::AddGraphName("", "", 2, one, 0, 0, dr.style, dr.notes, nullptr).length(), 0);
  const std::vector<Peer> all = ReadBack(dr.d.db(), kSites[0], "graphname_none");
  ASSERT_EQ(all.size(), 1u) << "only the caller's line";
  EXPECT_EQ(all[0].type, "LINE");
}

}  // namespace leader
}  // namespace detailtest
