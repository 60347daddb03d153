// Geometry of texts from font metrics: single-line justification and alignment, the
// measuring text style, and paragraph text wrapped at its width.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGiTextStyle.h"
#include "cadhost/CadHost.h"
#include "cadhost/TextMetrics.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Far from the origin and with fractions, so that lost precision in large coordinates shows up.
// The tolerance follows the size of the northing: 1e-9 times 4e6 is 0.004 units.
const AcGePoint3d kTextSite(500123.25, 4000456.5, 12.0);
const double kTextTol = 1e-9 * 4e6;

class TextGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The document has to come first, since the working database asked for next is the one it
    // brings.
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    AcDbTextStyleTable* table = nullptr;
    ASSERT_EQ(db->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbTextStyleTableRecord;
    rec->setName("Sans");
    rec->setFont("DejaVu Sans", false, false, 0, 0);
    // add hands the record to the table and fills in sans, so the record is closed and never
    // deleted. Closing both matters too: an object left open for write can't be opened again by a
    // test.
    ASSERT_EQ(table->add(sans, rec), Acad::eOk);
    rec->close();
    table->close();
  }
  cadhost::Host host;
  AcDbDatabase* db = nullptr;
  AcDbObjectId sans;
};

// The corners relative to a point, in the text's frame (along, across).
std::vector<AcGePoint2d> frame(const AcGePoint3dArray& pts, const AcGePoint3d& at, double angle) {
  // x runs along the text and y a quarter turn to its left. At 90 degrees, a point 5 units above
  // the reference point comes out as (5, 0). The reference point is subtracted first, so the
  // results are small numbers whatever the site.
  const AcGeVector3d x(std::cos(angle), std::sin(angle), 0), y(-std::sin(angle), std::cos(angle), 0);
  std::vector<AcGePoint2d> out;
  for (const AcGePoint3d& p : pts) out.emplace_back((p - at).dotProduct(x), (p - at).dotProduct(y));
  return out;
}

}  // namespace

namespace {

TEST_F(TextGeometryTest, JustifiedTextsSitOnTheirAlignmentPointWithTheBoxOfTheirGlyphs) {
  const double h = 2.5, angle = 30 * kPi / 180;
  const char* s = "Plot 12 Wg";
  // The box of the left-aligned text, from its position.
  AcDbText plain(kTextSite, s, sans, h, angle);
  AcGePoint3dArray pts;
  ASSERT_EQ(plain.getBoundingPoints(pts), Acad::eOk);
  ASSERT_EQ(pts.length(), 4);
  const std::vector<AcGePoint2d> b = frame(pts, kTextSite, angle);
  // The corners of a single-line text come in the order lower left, lower right, upper left, upper
  // right. The index arithmetic in this test and the next relies on it.
  const double left = b[0].x, right = b[1].x, bottom = b[0].y, top = b[2].y;
  EXPECT_LT(bottom, 0) << "the g reaches below the baseline";
  // Capitals only roughly reach the nominal height, so 0.375 either way is allowed at 2.5.
  EXPECT_NEAR(top, h, 0.15 * h);
  EXPECT_NEAR(b[3].x, right, kTextTol);
  EXPECT_NEAR(b[3].y, top, kTextTol);

  struct Case {
    AcDb::TextHorzMode horz;
    AcDb::TextVertMode vert;
    double u, v;  // the point of the plain box that lands on the alignment point
  };
  const double mid = (left + right) / 2;
  // Top and middle go by the nominal height, h and h / 2, and not by the measured box; only bottom
  // uses the ink, here the foot of the g. The last case, kTextMid, lands on the same point as
  // centre with vertical middle.
  for (const Case& c : {Case{AcDb::kTextCenter, AcDb::kTextBase, mid, 0},
                        Case{AcDb::kTextRight, AcDb::kTextBase, right, 0},
                        Case{AcDb::kTextLeft, AcDb::kTextTop, 0, h},
                        Case{AcDb::kTextLeft, AcDb::kTextVertMid, 0, h / 2},
                        Case{AcDb::kTextLeft, AcDb::kTextBottom, 0, bottom},
                        Case{AcDb::kTextCenter, AcDb::kTextVertMid, mid, h / 2},
                        Case{AcDb::kTextRight, AcDb::kTextBottom, right, bottom},
                        Case{AcDb::kTextMid, AcDb::kTextBase, mid, h / 2}}) {
    SCOPED_TRACE(std::to_string(c.horz) + "/" + std::to_string(c.vert));
    // Well away from the position given to the constructor, so a box laid out from that position
    // would miss by 40 and 25 units.
    const AcGePoint3d at = kTextSite + AcGeVector3d(40, -25, 0);
    AcDbText t(kTextSite, s, sans, h, angle);
    t.setHorizontalMode(c.horz);
    t.setVerticalMode(c.vert);
    t.setAlignmentPoint(at);
    AcGePoint3dArray q;
    // Asked before adjustAlignment is called, so the box has to follow the alignment point while
    // the stored position is still the old one.
    ASSERT_EQ(t.getBoundingPoints(q), Acad::eOk);
    const std::vector<AcGePoint2d> j = frame(q, at, angle);
    for (int i = 0; i < 4; ++i) {
      // Moving the plain box by (u, v) gives the expected one. For right and bottom, corner 1
      // becomes (0, 0): the lower right corner lies on the alignment point.
      EXPECT_NEAR(j[i].x, b[i].x - c.u, kTextTol);
      EXPECT_NEAR(j[i].y, b[i].y - c.v, kTextTol);
    }
    // The position follows once the alignment is adjusted: the same text left-aligned at
    // that position has the same box.
    ASSERT_EQ(t.adjustAlignment(db), Acad::eOk);
    AcDbText again(t.position(), s, sans, h, angle);
    AcGePoint3dArray r;
    again.getBoundingPoints(r);
    for (int i = 0; i < 4; ++i) EXPECT_LE(r[i].distanceTo(q[i]), kTextTol);
    AcDbExtents e;
    ASSERT_EQ(t.getGeomExtents(e), Acad::eOk);
    for (const AcGePoint3d& p : q) {
      EXPECT_GE(p.x, e.minPoint().x - kTextTol);
      EXPECT_LE(p.x, e.maxPoint().x + kTextTol);
    }
  }

  // Widths come from the glyphs, not from a count of characters.
  AcDbText wide(kTextSite, "WWWW", sans, h, 0), narrow(kTextSite, "IIII", sans, h, 0);
  AcDbExtents ew, en;
  ASSERT_EQ(wide.getGeomExtents(ew), Acad::eOk);
  ASSERT_EQ(narrow.getGeomExtents(en), Acad::eOk);
  // Both strings have four characters, so a width guessed from the count would give a ratio of 1.
  EXPECT_GT(ew.maxPoint().x - ew.minPoint().x, 2.5 * (en.maxPoint().x - en.minPoint().x));
}

// A right-aligned text measured once is measured again when what it is measured from
// changes: its string, height, width factor, or the font of its style. Each change puts
// its left end where a fresh text with the same settings has it.
TEST_F(TextGeometryTest, AJustifiedTextFollowsEveryChangeOfWhatItIsMeasuredFrom) {
  const AcGePoint3d at = kTextSite + AcGeVector3d(30, 10, 0);
  AcDbObjectId serif;
  {
    AcDbTextStyleTable* table = nullptr;
    ASSERT_EQ(db->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbTextStyleTableRecord;
    rec->setName("Serif");
    rec->setFont("DejaVu Serif", false, false, 0, 0);
    ASSERT_EQ(table->add(serif, rec), Acad::eOk);
    rec->close();
    table->close();
  }
  // Sets the same properties in the same order on the kept text or on a fresh one, so the two can
  // differ only through what the kept text remembers. For a right-aligned text the position is the
  // left end of its baseline, and it is returned by value because fresh ends with the call.
  auto leftEnd = [&](const std::string& s, double h, double w, AcDbObjectId style, AcDbText* reuse) {
    AcDbText fresh(kTextSite, "", style, h, 0);
    AcDbText& t = reuse ? *reuse : fresh;
    t.setTextString(s.c_str());
    t.setHeight(h);
    t.setWidthFactor(w);
    t.setTextStyle(style);
    t.setHorizontalMode(AcDb::kTextRight);
    t.setAlignmentPoint(at);
    EXPECT_EQ(t.adjustAlignment(db), Acad::eOk);
    return t.position();
  };
  // Lives through all the steps, unlike the fresh texts, so anything it holds from an earlier
  // measurement would show as a wrong left end.
  AcDbText kept(kTextSite, "", sans, 1, 0);
  // Each step changes one thing from the step before: the string, the height from 2.5 to 4.0, the
  // width factor from 1.0 to 0.7, then the style. A change that goes unnoticed fails in its own
  // step.
  struct Step {
    const char* text;
    double h, w;
    bool serifFace;
  } steps[] = {{"Plot 12", 2.5, 1.0, false}, {"Plot 1234", 2.5, 1.0, false}, {"Plot 1234", 4.0, 1.0, false},
               {"Plot 1234", 4.0, 0.7, false}, {"Plot 1234", 4.0, 0.7, true}};
  // Starts at the origin, so the first step passes the check for movement by its distance alone;
  // the check tells something from the second step on.
  AcGePoint3d before;
  for (const Step& st : steps) {
    SCOPED_TRACE(std::string(st.text) + " " + std::to_string(st.h) + " " + std::to_string(st.w));
    const AcDbObjectId style = st.serifFace ? serif : sans;
    const AcGePoint3d got = leftEnd(st.text, st.h, st.w, style, &kept);
    const AcGePoint3d want = leftEnd(st.text, st.h, st.w, style, nullptr);
    EXPECT_LE(got.distanceTo(want), kTextTol);
    EXPECT_GT(got.distanceTo(before), 1e-6) << "each step moves the left end";
    before = got;
  }
  // The style's own font changed in place: the text follows it too.
  AcDbTextStyleTableRecord* rec = nullptr;
  // The text keeps the same style id here and only the record behind it changes, so comparing ids
  // would not reveal that a new measurement is due.
  ASSERT_EQ(acdbOpenObject(rec, serif, AcDb::kForWrite), Acad::eOk);
  rec->setFont("DejaVu Sans Mono", false, false, 0, 0);
  rec->close();
  // The arguments repeat the last step, which leaves the new font as the only cause of movement.
  const AcGePoint3d mono = leftEnd("Plot 1234", 4.0, 0.7, serif, &kept);
  EXPECT_GT(mono.distanceTo(before), 1e-6);
  EXPECT_LE(mono.distanceTo(leftEnd("Plot 1234", 4.0, 0.7, serif, nullptr)), kTextTol);
}

TEST_F(TextGeometryTest, AlignedAndFittedTextsSpanTheirTwoPoints) {
  const AcGePoint3d p = kTextSite, q = kTextSite + AcGeVector3d(30, 40, 0);  // 50 apart at atan(4/3)
  const double angle = std::atan2(40.0, 30.0);
  // The reference is drawn at the same angle without any fitting, so its corners need only be
  // scaled to give the expected ones.
  AcDbText plain(p, "Boundary", sans, 2.5, angle);
  AcGePoint3dArray base;
  plain.getBoundingPoints(base);
  const std::vector<AcGePoint2d> b = frame(base, p, angle);
  for (AcDb::TextHorzMode mode : {AcDb::kTextAlign, AcDb::kTextFit}) {
    SCOPED_TRACE(mode);
    AcDbText t(p, "Boundary", sans, 2.5, 0.7 /* replaced by the direction p to q */);
    t.setHorizontalMode(mode);
    t.setAlignmentPoint(q);
    AcGePoint3dArray pts;
    ASSERT_EQ(t.getBoundingPoints(pts), Acad::eOk);
    const std::vector<AcGePoint2d> f = frame(pts, p, angle);
    EXPECT_NEAR(f[1].x, 50, kTextTol) << "the ink ends at the second point";
    // The scale is taken from the first point to the end of the ink, not from one edge of the ink
    // to the other. If the plain text ended at 20, k would be 2.5, and the small gap before the
    // first letter would grow by the same factor, as the next check expects.
    const double k = 50 / b[1].x;
    EXPECT_NEAR(f[0].x, b[0].x * k, kTextTol);
    // Aligned texts grow in height with the width; fitted ones keep their height.
    const double ky = mode == AcDb::kTextAlign ? k : 1.0;
    EXPECT_NEAR(f[2].y, b[2].y * ky, kTextTol);
    EXPECT_NEAR(f[0].y, b[0].y * ky, kTextTol);
    ASSERT_EQ(t.adjustAlignment(db), Acad::eOk);
    EXPECT_LE(t.position().distanceTo(p), kTextTol) << "the first point stays";
  }
}

TEST_F(TextGeometryTest, TheMeasuringStyleGivesTheSizeOfATextInItsFont) {
  AcGiTextStyle style("DejaVu Sans", "", 2.5, 1.0, 0.0, 0.0, false, false, false, false, false);
  cadhost::TextBox box;
  ASSERT_TRUE(cadhost::MeasureTextLine("Plot 12", "DejaVu Sans", "", "", 2.5, 1.0, box));
  AcGePoint2d e = style.extents("Plot 12", false);
  EXPECT_NEAR(e.x, box.Width(), 1e-9);
  // The height counts from the baseline up, plus whatever hangs below it. A top of 2.5 with a
  // bottom of -0.5 gives 3.0, while a bottom of 0.2 still gives 2.5.
  EXPECT_NEAR(e.y, box.top - std::min(0.0, box.bottom), 1e-9);
  EXPECT_EQ(style.loadStyleRec(), 0);

  // With pen-ups the leading space counts; len takes the first bytes; raw keeps %% codes
  // as written (three characters instead of one degree sign).
  EXPECT_GT(style.extents(" Plot 12", true).x, e.x + 0.2);
  EXPECT_NEAR(style.extents(" Plot 12", false).x, e.x, 1e-9);
  // "Plot 12" is 7 bytes long, so the cut string is the one measured first.
  EXPECT_NEAR(style.extents("Plot 12 and more", false, 7).x, e.x, 1e-9);
  // The -1 stands for the whole string, and is needed only to reach the raw flag after it.
  EXPECT_GT(style.extents("45%%d", false, -1, true).x, style.extents("45%%d", false).x + 2.5);
  EXPECT_EQ(style.extents("", true).x, 0);

  // Size, width factor and obliquing scale the box as they scale the glyphs.
  AcGiTextStyle big = style;
  // This copy and the ones below each change a single setting of the same base style, so every
  // result can be compared with e.
  big.setTextSize(5.0);
  EXPECT_NEAR(big.extents("Plot 12", false).x, 2 * e.x, 1e-9);
  AcGiTextStyle narrow = style;
  narrow.setXScale(0.5);
  EXPECT_NEAR(narrow.extents("Plot 12", false).x, 0.5 * e.x, 0.03 * e.x);
  AcGiTextStyle slanted = style;
  slanted.setObliquingAngle(15 * kPi / 180);
  // Slanting pushes the top of the box to the right by its height times the tangent: a box 2.5
  // high gains about 0.67 at 15 degrees.
  EXPECT_NEAR(slanted.extents("Plot 12", false).x, e.x + e.y * std::tan(15 * kPi / 180), 1e-9);
  // A typeface set by name takes the place of the file.
  AcGiTextStyle byFace("no-such-file.shx", "", 2.5, 1.0, 0.0, 0.0, false, false, false, false, false);
  byFace.setFont("DejaVu Sans", false, false, 0, 0);
  EXPECT_NEAR(byFace.extents("Plot 12", false).x, e.x, 1e-9);
}

namespace {

// Reaches the callback through its void pointer. It keeps copies of the fragments, so they can be
// read after the walk is over.
struct Collected {
  std::vector<AcDbMTextFragment> fragments;
  // A negative value means no limit.
  int stopAfter = -1;
};
// A result other than 0 asks for the next fragment and 0 ends the walk. With stopAfter 2, the
// first call sees 1 < 2 and goes on, the second sees 2 < 2 fail and stops, which leaves two
// fragments.
int collect(AcDbMTextFragment* f, void* param) {
  auto* c = static_cast<Collected*>(param);
  c->fragments.push_back(*f);
  return c->stopAfter < 0 || static_cast<int>(c->fragments.size()) < c->stopAfter;
}

// Lines may end in the blank at which they were broken. The string is taken by value, so the
// caller's line stays as it was.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

TEST_F(TextGeometryTest, ParagraphTextWrapsBetweenWordsAtItsWidthAndBreaksAtParagraphs) {
  const std::string words = "The survey pegs of plot twelve stand along the northern boundary fence";
  const double h = 2.5, width = 40;
  AcDbMText t;
  t.setLocation(kTextSite);
  t.setTextStyle(sans);
  t.setTextHeight(h);
  t.setWidth(width);
  t.setAttachment(AcDbMText::kMiddleCenter);
  t.setContents((words + "\\PNext paragraph").c_str());
  Collected c;
  t.explodeFragments(collect, &c);
  ASSERT_GE(c.fragments.size(), 4u);
  // The lines read the words in order; each fits the width, and none could take the
  // first word of the next line.
  std::vector<std::string> lines;
  std::vector<double> widths;
  for (const AcDbMTextFragment& f : c.fragments) {
    // Line numbers count from 0, and both lists grow by one entry at a time. The indexing below
    // therefore needs fragments whose line number never jumps by more than one.
    if (f.line >= static_cast<int>(lines.size())) lines.emplace_back(), widths.push_back(0);
    lines[f.line] += f.text;
    widths[f.line] += f.extents.x;
    EXPECT_NEAR(f.capsHeight, h, 1e-12);
  }
  ASSERT_GE(lines.size(), 4u);
  std::string joined;
  // Leaves out the last line, which is the second paragraph. With five lines, 0 to 3 are joined
  // and a blank follows only 0, 1 and 2, so the result has none at its end.
  for (size_t i = 0; i + 1 < lines.size(); ++i) joined += trimmed(lines[i]) + (i + 2 < lines.size() ? " " : "");
  EXPECT_EQ(joined, words);
  EXPECT_EQ(trimmed(lines.back()), "Next paragraph");
  EXPECT_EQ(c.fragments.back().paragraph, 1);
  AcGiTextStyle measure("DejaVu Sans", "", h, 1.0, 0.0, 0.0, false, false, false, false, false);
  // Stops two short of the end: the last line of the first paragraph was ended by the paragraph,
  // not by the width, so it may well have room for another word.
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_LE(widths[i], width + 1e-9);
    // When the next line is a single word, find gives npos and substr takes the whole line.
    const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
    // Allows a tenth of the height, 0.25, for small differences between this measure and the
    // layout's own.
    EXPECT_GT(measure.extents((trimmed(lines[i]) + " " + next).c_str(), true).x, width - 0.1 * h);
  }
  // Baselines step 5/3 of the height down the lines, from one height under the top.
  const double height = h + (lines.size() - 1) * h * 1.6667;
  EXPECT_NEAR(t.actualHeight(), height, 1e-9);
  AcGePoint3dArray box;
  ASSERT_EQ(t.getBoundingPoints(box), Acad::eOk);
  // Paragraph corners start at the top: upper left, upper right, lower left, lower right. A
  // single-line text starts at the bottom instead. Corners 0 and 3 are opposite in both, so their
  // midpoint is the centre.
  const AcGePoint3d centre = box[0] + (box[3] - box[0]) * 0.5;
  EXPECT_LE(centre.distanceTo(kTextSite), kTextTol) << "attached at its middle centre";
  EXPECT_NEAR(box[0].y - box[2].y, height, 1e-9);
  EXPECT_LE(box[1].x - box[0].x, width + 1e-9);
  EXPECT_NEAR(c.fragments[0].location.y, box[0].y - h, 1e-9);
  // The walk stops when asked.
  Collected first;
  first.stopAfter = 2;
  t.explodeFragments(collect, &first);
  EXPECT_EQ(first.fragments.size(), 2u);

  // Without a width a paragraph stays on one line.
  AcDbMText unbounded;
  unbounded.setTextStyle(sans);
  unbounded.setTextHeight(h);
  unbounded.setContents(words.c_str());
  Collected one;
  unbounded.explodeFragments(collect, &one);
  ASSERT_EQ(one.fragments.size(), 1u);
  // Only sizes are compared, which is why this text needs no location.
  EXPECT_NEAR(unbounded.actualWidth(), measure.extents(words.c_str(), true).x, 0.1 * h);
}

TEST_F(TextGeometryTest, FormatCodesMakeFragmentsAndExplodeKeepsTheirHeights) {
  AcDbMText t;
  t.setLocation(kTextSite);
  t.setTextStyle(sans);
  t.setTextHeight(2.0);
  t.setAttachment(AcDbMText::kTopLeft);
  // Braces limit a change to what they enclose, so "st" falls back to the style's font. The pieces
  // come out as Flur, st, the underlined letter, "ck ", 12, then m and the raised 2 on the second
  // line. The colour and alignment codes before the m add no text.
  t.setContents("{\\fDejaVu Serif|b1;Flur}st\\L\xC3\xBC\\lck {\\H0.5x;12}\\P\\C1;\\A1;m{\\H0.7x;\\S2^;}");
  Collected c;
  t.explodeFragments(collect, &c);
  std::string all;
  for (const AcDbMTextFragment& f : c.fragments) all += f.text;
  // The literal is split because a hex escape takes in every hex digit that follows, and the c of
  // "ck" is one.
  EXPECT_EQ(all, "Flurst\xC3\xBC" "ck 12m2");
  EXPECT_EQ(t.text(), "Flurst\xC3\xBC" "ck 12\nm2") << "a superscript reads as its digits";
  ASSERT_GE(c.fragments.size(), 6u);
  EXPECT_EQ(c.fragments[0].font, "DejaVu Serif");
  EXPECT_EQ(c.fragments[1].font, "DejaVu Sans");
  EXPECT_TRUE(c.fragments[2].underlined);
  // Refers into the vector and is used again after explode, so nothing may be added to c.fragments
  // from here on.
  const AcDbMTextFragment& small = c.fragments[4];
  EXPECT_EQ(small.text, "12");
  // Half of the text height 2.0. The superscript further down is 0.7 of it, 1.4.
  EXPECT_NEAR(small.capsHeight, 1.0, 1e-12);
  // Fragments on a line follow each other along the baseline.
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_NEAR(c.fragments[i].location.y, c.fragments[0].location.y, 1e-9);
    // The advance has to include trailing blanks, since "ck " is followed directly by 12. The loop
    // ends at index 4, the last piece of the first line.
    EXPECT_NEAR(c.fragments[i].location.x, c.fragments[i - 1].location.x + c.fragments[i - 1].extents.x, 1e-9);
  }
  const AcDbMTextFragment& stacked = c.fragments.back();
  EXPECT_EQ(stacked.stackTop, "2");
  EXPECT_EQ(stacked.stackBottom, "");
  EXPECT_NEAR(stacked.capsHeight, 1.4, 1e-12);
  EXPECT_EQ(stacked.line, 1);

  // Explode: one text for each height on a line, at its fragment's baseline.
  AcDbVoidPtrArray parts;
  // The resulting texts are in no database, so they belong to the caller, and the loop deletes
  // each one once it has been read.
  ASSERT_EQ(t.explode(parts), Acad::eOk);
  std::vector<std::string> texts;
  for (void* p : parts) {
    auto* e = static_cast<AcDbText*>(p);
    texts.push_back(e->textStringConst());
    if (texts.back() == "12") {
      EXPECT_NEAR(e->height(), 1.0, 1e-12);
      EXPECT_LE(e->position().distanceTo(small.location), kTextTol);
    }
    delete e;
  }
  // Changes of font and underlining don't split a text, a change of height does: the first four
  // fragments become one, without the blank at its end.
  EXPECT_EQ(texts, (std::vector<std::string>{"Flurst\xC3\xBC" "ck", "12", "m", "2"}));
}

TEST_F(TextGeometryTest, AJustifiedTextIsSavedFromWhereItsJustificationPutsIt) {
  const std::string dir = quortest::FreshDir("textfile");
  const AcGePoint3d at = kTextSite + AcGeVector3d(5, 5, 0);
  // Allocated on the heap because the database takes it over on append; after that it is closed
  // and not deleted.
  auto* t = new AcDbText(kTextSite, "Plot 12", sans, 3.0, 0.25);
  t->setHorizontalMode(AcDb::kTextRight);
  t->setVerticalMode(AcDb::kTextVertMid);
  t->setAlignmentPoint(at);  // not adjusted: the file still gets the justified position
  AcGePoint3dArray before;
  t->getBoundingPoints(before);
  // A twin with the same settings that is adjusted. It supplies the insertion point expected in
  // the file, while the text that gets saved never has adjustAlignment called on it here.
  AcDbText adjusted(kTextSite, "Plot 12", sans, 3.0, 0.25);
  adjusted.setHorizontalMode(AcDb::kTextRight);
  adjusted.setVerticalMode(AcDb::kTextVertMid);
  adjusted.setAlignmentPoint(at);
  adjusted.adjustAlignment(db);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  ASSERT_EQ(ms->appendAcDbEntity(id, t), Acad::eOk);
  t->close();
  ms->close();
  ASSERT_EQ(db->saveAs((dir + "/text.dxf").c_str()), Acad::eOk);

  std::string out;
  // A separate reader looks at the file, so an error made alike in writing and in reading back
  // can't hide. The output goes into the failure message, where a Python error can be seen.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
t = ezdxf.readfile(sys.argv[1]).modelspace().query("TEXT")[0]
print("insert %.6f %.6f" % (t.dxf.insert[0], t.dxf.insert[1]))
print("align %.6f %.6f" % (t.dxf.align_point[0], t.dxf.align_point[1]))
print("modes", t.dxf.halign, t.dxf.valign, t.dxf.style)
)",
                                {dir + "/text.dxf"}, out),
            0)
      << out;
  char expect[128];
  // Formatted with the same six decimals as the script uses, so the lines can be compared as plain
  // text.
  std::snprintf(expect, sizeof expect, "insert %.6f %.6f", adjusted.position().x, adjusted.position().y);
  EXPECT_NE(out.find(expect), std::string::npos) << expect << "\n" << out;
  std::snprintf(expect, sizeof expect, "align %.6f %.6f", at.x, at.y);
  EXPECT_NE(out.find(expect), std::string::npos) << expect << "\n" << out;
  // In DXF, horizontal mode 2 is right and vertical mode 2 is middle.
  EXPECT_NE(out.find("modes 2 2 Sans"), std::string::npos) << out;

  // Created without default contents, since reading the file fills it.
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/text.dxf").c_str()), Acad::eOk);
  AcDbObjectId backId;
  // An object id holds only within its own database. The handle is saved with the entity, so it
  // finds the same text in the new one.
  ASSERT_EQ(back.getAcDbObjectId(backId, false, id.handle()), Acad::eOk);
  AcDbText* read = nullptr;
  ASSERT_EQ(acdbOpenObject(read, backId, AcDb::kForRead), Acad::eOk);
  AcGePoint3dArray after;
  read->getBoundingPoints(after);
  // Closed before the checks, so a failing ASSERT doesn't leave the text open.
  read->close();
  ASSERT_EQ(after.length(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_LE(after[i].distanceTo(before[i]), kTextTol);
}

TEST_F(TextGeometryTest, TextsOutOfThePlanKeepTheirPlaceThroughTheFile) {
  // A text of a mirrored block and one on a sloped face: the file keeps their points in
  // the texts' own planes.
  const std::string dir = quortest::FreshDir("ocstext");
  // Both are of unit length, 0.6 and 0.8 giving 0.36 + 0.64 = 1, so they can be compared directly
  // with the normals read back.
  const AcGeVector3d normals[] = {AcGeVector3d(0, 0, -1), AcGeVector3d(0.6, 0, 0.8)};
  AcDbObjectId ids[2];
  AcGePoint3d where[2];
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  for (int i = 0; i < 2; ++i) {
    where[i] = kTextSite + AcGeVector3d(10.0 * i, 3, 1.5);
    auto* t = new AcDbText(where[i], "Peg", sans, 2.0, 0.3);
    t->setNormal(normals[i]);
    t->setHorizontalMode(AcDb::kTextCenter);
    // The same point serves as position and alignment, and it is given in world coordinates
    // whatever the normal is.
    t->setAlignmentPoint(where[i]);
    ASSERT_EQ(ms->appendAcDbEntity(ids[i], t), Acad::eOk);
    t->close();
  }
  ms->close();
  ASSERT_EQ(db->saveAs((dir + "/ocs.dxf").c_str()), Acad::eOk);
  std::string out;
  // The script turns each point from the text's own plane back into world coordinates using its
  // extrusion. Printed as stored, the points of these two texts would not match where.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
from ezdxf.math import OCS
for t in ezdxf.readfile(sys.argv[1]).modelspace().query("TEXT"):
    p = OCS(t.dxf.extrusion).to_wcs(t.dxf.align_point)
    print("align %.6f %.6f %.6f" % (p[0], p[1], p[2]))
)",
                                {dir + "/ocs.dxf"}, out),
            0)
      << out;
  for (int i = 0; i < 2; ++i) {
    char expect[128];
    std::snprintf(expect, sizeof expect, "align %.6f %.6f %.6f", where[i].x, where[i].y, where[i].z);
    // Searches the whole output, so the order in which the file lists the two texts doesn't
    // matter.
    EXPECT_NE(out.find(expect), std::string::npos) << expect << "\n" << out;
  }
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/ocs.dxf").c_str()), Acad::eOk);
  for (int i = 0; i < 2; ++i) {
    AcDbObjectId id;
    ASSERT_EQ(back.getAcDbObjectId(id, false, ids[i].handle()), Acad::eOk);
    AcDbText* t = nullptr;
    ASSERT_EQ(acdbOpenObject(t, id, AcDb::kForRead), Acad::eOk);
    EXPECT_LE(t->alignmentPoint().distanceTo(where[i]), kTextTol);
    EXPECT_LE((t->normal() - normals[i]).length(), 1e-12);
    t->close();
  }
}

// Format codes whose number is none (as a damaged drawing or a plug-in may give them)
// are passed over: the text still lays out, with finite extents.
TEST_F(TextGeometryTest, FormatCodesWithoutANumberAreIgnored) {
  // C's own number parsing accepts nan and inf, so a code can parse without error and still give
  // no usable angle; x does not parse at all. The cases also put the code inside braces, across a
  // paragraph break and at the very start.
  for (const char* contents : {"{\\Qnan;two words} more", "\\Qinf;a b\\P{\\Q-inf;c}", "\\Qx;plain"}) {
    SCOPED_TRACE(contents);
    AcDbMText t;
    t.setLocation(kTextSite);
    t.setTextStyle(sans);
    t.setTextHeight(2.0);
    t.setContents(contents);
    Collected c;
    t.explodeFragments(collect, &c);
    ASSERT_FALSE(c.fragments.empty());
    for (const AcDbMTextFragment& f : c.fragments) EXPECT_TRUE(std::isfinite(f.obliqueAngle)) << f.text;
    AcDbExtents ext;
    ASSERT_EQ(t.getGeomExtents(ext), Acad::eOk);
    EXPECT_TRUE(std::isfinite(ext.minPoint().x) && std::isfinite(ext.maxPoint().y));
    // The text is 2 units high and starts at the site, so 100 is a generous bound. A distance that
    // is not a number would fail this check too, as it compares false with everything.
    EXPECT_LE(ext.minPoint().distanceTo(kTextSite), 100.0);
  }
}

}  // namespace
