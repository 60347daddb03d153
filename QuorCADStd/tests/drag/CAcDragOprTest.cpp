// Drags and jigs fed through the host's input queue the way a person's pointer arrives:
// moves while the cursor travels, then the pick where the button was released (or
// typed answers, Enter and Esc).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcDragOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CJigRect.h"
#include "QuorCADStd/CJigSelect.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

using cadstdtest::ExpectNear;

const AcGePoint3d kOrigin(0, 0, 0);
// Far from the origin and with a height of its own, so a forgotten offset or a lost Z, which would
// not show at the origin, makes the checks fail.
const AcGePoint3d kDragSite(500000.25, 4000000.5, 12.0);

class CAcDragOprTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    ASSERT_NE(db, nullptr);
    // The number of selection sets open before the test. TearDown compares it again, so a set left
    // open on any path through a drag shows as a failure.
    sets = cadhostOpenSelectionSets();
  }
  // The drag offset and the jigs' last samples are the process's: put back as found.
  void TearDown() override {
    host.Input().Clear();
    // Esc ends the drag below at once, but SSDraggen has taken over its offset by then, so the
    // zeros replace whatever the test left.
    host.Input().Type("\x1b");
    ads_name set;
    // With two null names acedSSAdd makes a new, empty set, so this drag has nothing to move.
    acedSSAdd(nullptr, nullptr, set);
    double zero[3] = {0, 0, 0}, r[3];
    CAcDragOpr::SSDraggen(set, "", zero, r, 0);
    acedSSFree(set);
    AcGePoint3d a, b;
    // Two picks for the rectangle and one more for the single point leave the origin as the last
    // sample of both jigs. A later test is then not surprised by a sample that equals an old one
    // and counts as no change.
    host.Input().Pick(0, 0, 0);
    host.Input().Pick(0, 0, 0);
    CAcDragOpr::SelectRect(a, b, "", nullptr, "");
    host.Input().Pick(0, 0, 0);
    CAcDragOpr::SelectRect(a, "");
    // Checked after the set made above is freed, so only sets left by the test itself can make a
    // difference.
    EXPECT_EQ(cadhostOpenSelectionSets(), sets) << "every selection set was freed";
  }

  // Appending hands the line over to the database, so it is closed and not deleted. The block
  // table record is opened for write and must be closed too, or later opens of model space would
  // be refused.
  AcDbObjectId AddLine(const AcGePoint3d& a, const AcGePoint3d& b) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(a, b);
    line->setDatabaseDefaults(db);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
    line->close();
    ms->close();
    return id;
  }
  // The last argument of the open admits erased objects, which lets a test read where an erased
  // line lies. A failed open gives NAN, which compares equal to nothing, so it cannot pass for a
  // position.
  static AcGePoint3d Start(AcDbObjectId id) {
    AcDbLine* l = nullptr;
    if (acdbOpenObject(l, id, AcDb::kForRead, true) != Acad::eOk) return AcGePoint3d(NAN, NAN, NAN);
    const AcGePoint3d p = l->startPoint();
    l->close();
    return p;
  }
  static AcGePoint3d End(AcDbObjectId id) {
    AcDbLine* l = nullptr;
    if (acdbOpenObject(l, id, AcDb::kForRead, true) != Acad::eOk) return AcGePoint3d(NAN, NAN, NAN);
    const AcGePoint3d p = l->endPoint();
    l->close();
    return p;
  }
  // Takes world coordinates like Pick below: under the turned user system the tests pick a world
  // point and expect that same point back.
  void Move(const AcGePoint3d& p) { host.Input().Move(p.x, p.y, p.z); }
  void Pick(const AcGePoint3d& p) { host.Input().Pick(p.x, p.y, p.z); }
  // A user system turned 30 degrees about Z with its origin on the site.
  void TurnedUcs() {
    // The axes are (0.866, 0.5) and (-0.5, 0.866), of unit length and at right angles, so lengths
    // stay the same and only position and direction differ from the world.
    const double c = std::cos(kPi6), s = std::sin(kPi6);
    const double o[3] = {500000, 4000000, 0}, x[3] = {c, s, 0}, y[3] = {-s, c, 0};
    host.SetUcs(o, x, y);
  }
  static AcGePoint3d WorldToUcs(const AcGePoint3d& w) {
    resbuf from, to;
    // RTSHORT marks both buffers as holding a system code: 0 is the world and 1 the current user
    // system. The 0 passed to acedTrans converts a point and not a displacement, so the origin of
    // the user system counts too.
    from.restype = to.restype = RTSHORT;
    from.resval.rint = 0;
    to.resval.rint = 1;
    from.rbnext = to.rbnext = nullptr;
    ads_point in = {w.x, w.y, w.z}, out;
    EXPECT_EQ(acedTrans(in, &from, &to, 0, out), RTNORM);
    return AcGePoint3d(out[0], out[1], out[2]);
  }
  // Used by TurnedUcs further up, which works because member function bodies see the whole class.
  static constexpr double kPi6 = cadstdtest::kPi / 6;

  cadhost::Host host;
  AcDbDatabase* db = nullptr;
  int sets = 0;
};

TEST_F(CAcDragOprTest, DraggenMovesTheEntitiesFromTheBasePointToThePick) {
  for (const AcGePoint3d& at : {kOrigin, kDragSite}) {
    SCOPED_TRACE(at.x);
    const AcGePoint3d base0 = at + AcGeVector3d(10, 20, 0);
    const AcDbObjectId a = AddLine(base0, base0 + AcGeVector3d(5, 0, 0));
    const AcDbObjectId b = AddLine(base0 + AcGeVector3d(0, 3, 0), base0 + AcGeVector3d(2, 7, 1));
    // Erased before the drag but still put in the list, between live entries and next to a null
    // id.
    const AcDbObjectId gone = AddLine(base0, base0 + AcGeVector3d(1, 1, 0));
    const AcDbObjectId other = AddLine(base0, base0 + AcGeVector3d(0, -4, 0));
    ASSERT_EQ(CAcEntOpr::ClearEntity(gone), Acad::eOk);
    AcArray<AcDbObjectId> ids;
    ids.append(a);
    ids.append(AcDbObjectId());
    ids.append(gone);
    ids.append(b);

    const AcGePoint3d to = at + AcGeVector3d(-35.5, 60.25, 2);
    // The two moves go elsewhere than the pick. Were a preview's shift kept or added to the final
    // one, the lines would end up in the wrong place.
    Move(at + AcGeVector3d(1, 1, 0));
    Move(at + AcGeVector3d(-20, 30, 0));
    Pick(to);
    // Goes in as the point the entities are held by and comes back as the picked one.
    AcGePoint3d base = base0;
    ASSERT_EQ(CAcDragOpr::Draggen("\nPlace: ", ids, base), RTNORM);
    ExpectNear(base, to, "the base point receives the pick");
    // Here that is (-45.5, 40.25, 2), from (10, 20, 0) to (-35.5, 60.25, 2) relative to the place.
    // Every listed live line shifts by it, Z included.
    const AcGeVector3d by = to - base0;
    ExpectNear(Start(a), base0 + by, "a start");
    ExpectNear(End(a), base0 + AcGeVector3d(5, 0, 0) + by, "a end");
    ExpectNear(Start(b), base0 + AcGeVector3d(0, 3, 0) + by, "b start");
    ExpectNear(End(b), base0 + AcGeVector3d(2, 7, 1) + by, "b end");
    ExpectNear(Start(other), base0, "not in the list: not moved");
    ExpectNear(Start(gone), base0, "erased: not moved");
    // The list is cleaned in place, from four entries to three, and the order of the rest is kept.
    ASSERT_EQ(ids.length(), 3) << "the erased entry left the caller's list, the null one stayed";
    EXPECT_EQ(ids[0], a);
    EXPECT_TRUE(ids[1].isNull());
    EXPECT_EQ(ids[2], b);
  }
}

TEST_F(CAcDragOprTest, DraggenTakesAPointTypedInACommandScript) {
  const AcGePoint3d base0 = kDragSite;
  const AcDbObjectId a = AddLine(base0, base0 + AcGeVector3d(5, 0, 0));
  AcArray<AcDbObjectId> ids;
  ids.append(a);
  host.Input().AddScriptLines({"500100.5,4000200.25,12"});
  AcGePoint3d base = base0;
  ASSERT_EQ(CAcDragOpr::Draggen("\nPlace: ", ids, base), RTNORM);
  ExpectNear(base, AcGePoint3d(500100.5, 4000200.25, 12), "base");
  // The shift is 100.25 in X and 199.75 in Y, so the end at 500005.25 arrives at 500105.5.
  ExpectNear(End(a), AcGePoint3d(500105.5, 4000200.25, 12), "end");
}

// Esc and Enter end the drag without a point: nothing moves and the base point stays.
TEST_F(CAcDragOprTest, DraggenCancelledOrEndedWithoutAPointMovesNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int status;
  };
  for (const Case& c : {Case{"Esc", {"\x1b"}, RTCAN}, Case{"Enter", {""}, RTNONE}}) {
    SCOPED_TRACE(c.what);
    const AcDbObjectId a = AddLine(kDragSite, kDragSite + AcGeVector3d(5, 0, 0));
    AcArray<AcDbObjectId> ids;
    ids.append(a);
    host.Input().Clear();
    // The cursor has already travelled when the drag ends, so a shift taken from the preview would
    // show in the line.
    Move(kDragSite + AcGeVector3d(100, 100, 0));
    // An empty script line counts as Enter, and the escape character as Esc.
    host.Input().AddScriptLines(c.lines);
    AcGePoint3d base = kDragSite;
    EXPECT_EQ(CAcDragOpr::Draggen("\nPlace: ", ids, base), c.status);
    // Compared exactly, without a tolerance, because nothing may have been written at all.
    EXPECT_EQ(base, kDragSite);
    EXPECT_EQ(Start(a), kDragSite);
    EXPECT_EQ(cadhostOpenSelectionSets(), sets);
  }
}

// The host answers in the user system; the entities and the base point are world ones.
// Under a moved and turned user system the base point still lands where the pick was.
TEST_F(CAcDragOprTest, DraggenUnderAMovedUserSystemLandsOnThePick) {
  TurnedUcs();
  const AcGePoint3d base0(500100, 4000050, 0);
  const AcDbObjectId a = AddLine(base0, base0 + AcGeVector3d(5, 0, 0));
  AcArray<AcDbObjectId> ids;
  ids.append(a);
  const AcGePoint3d to(500130, 4000090, 0);
  Move(to + AcGeVector3d(-3, -3, 0));
  Pick(to);
  AcGePoint3d base = base0;
  // The world shift is (30, 40, 0). Measured along the turned axes the same shift reads about
  // (45.98, 19.64), so applying the user system's numbers directly would miss the pick.
  ASSERT_EQ(CAcDragOpr::Draggen("\nPlace: ", ids, base), RTNORM);
  ExpectNear(base, to, "base");
  ExpectNear(Start(a), to, "start");
  ExpectNear(End(a), to + AcGeVector3d(5, 0, 0), "end: moved, not turned");
}

// The preview follows the cursor with the base point under it, in the world, whatever
// the user system.
TEST_F(CAcDragOprTest, ThePreviewKeepsTheBasePointUnderTheCursor) {
  struct Case {
    const char* what;
    bool turned;
    AcGePoint3d base, cursor;
  };
  const Case cases[] = {
      {"world at the origin", false, AcGePoint3d(3, 4, 0), AcGePoint3d(-7, 9, 2)},
      {"world on the site", false, kDragSite, kDragSite + AcGeVector3d(25, -40, 0)},
      {"turned user system", true, AcGePoint3d(500100, 4000050, 0),
       AcGePoint3d(500130, 4000090, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The user system stays turned once set, so the turned case has to come last in the table.
    if (c.turned) TurnedUcs();
    ads_name set;
    acedSSAdd(nullptr, nullptr, set);
    // The offset is the base point negated. dragmove adds it to the cursor, which gives the shift
    // to show.
    double offset[3] = {-c.base.x, -c.base.y, -c.base.z}, r[3];
    host.Input().Clear();
    host.Input().Type("\x1b");
    // Run only to hand over the offset, which stays in place for the dragmove call below even
    // though the drag was cancelled.
    EXPECT_EQ(CAcDragOpr::SSDraggen(set, "", offset, r, 0), RTCAN);
    acedSSFree(set);

    // dragmove expects the cursor in user coordinates, as the host delivers it, and converts it
    // itself.
    const AcGePoint3d u = WorldToUcs(c.cursor);
    double pt[3] = {u.x, u.y, u.z};
    ads_matrix m;
    // pt is both input and output: it comes back holding the shift in the world. For the first
    // case that is (-7, 9, 2) less (3, 4, 0), so (-10, 5, 2).
    EXPECT_EQ(CAcDragOpr::dragmove(pt, m), RTNORM);
    double basePt[3] = {c.base.x, c.base.y, c.base.z}, shown[3];
    CAcDragOpr::xformpt(m, basePt, shown);
    ExpectNear(AcGePoint3d(shown[0], shown[1], shown[2]), c.cursor,
               "the base point is shown at the cursor");
    ExpectNear(AcGePoint3d(pt[0], pt[1], pt[2]), AcGePoint3d::kOrigin + (c.cursor - c.base),
               "the point handed back");
    // Exact values, as the matrix may only translate. A turn of the user system must not get into
    // it, or the preview would show the entities rotated.
    EXPECT_EQ(m[0][0], 1.0);
    EXPECT_EQ(m[0][1], 0.0);
    EXPECT_EQ(m[3][3], 1.0);
  }
}

TEST_F(CAcDragOprTest, SSDraggenRefusesASetThatIsNotThere) {
  ads_name set;
  // Made and freed at once, which gives a name that was real but no longer stands for a set.
  acedSSAdd(nullptr, nullptr, set);
  acedSSFree(set);
  double offset[3] = {0, 0, 0}, r[3] = {7, 7, 7};
  // Stays in the queue as a witness: had the drag asked for a point, this pick would have been
  // used up.
  Pick(kDragSite);
  EXPECT_EQ(CAcDragOpr::SSDraggen(set, "", offset, r, 0), -1);
  EXPECT_EQ(r[0], 7.0) << "the result is not written";
  EXPECT_FALSE(host.Input().Empty()) << "nothing was asked";
}

// Global because the drag takes a plain function as its callback; each test clears it before use.
std::vector<AcGePoint3d> g_samples;
int RecordSample(double* pt, double (*m)[4]) {
  g_samples.emplace_back(pt[0], pt[1], pt[2]);
  // An identity matrix leaves the preview where it is. The final move does not depend on it, as it
  // is worked out from the pick.
  CAcDragOpr::ident_init(m);
  return RTNORM;
}

TEST_F(CAcDragOprTest, CustumDraggenHandsTheSamplesToTheCallersCallback) {
  for (const AcGePoint3d& at : {kOrigin, kDragSite}) {
    SCOPED_TRACE(at.x);
    const AcDbObjectId a = AddLine(at, at + AcGeVector3d(5, 0, 0));
    AcArray<AcDbObjectId> ids;
    ids.append(a);
    g_samples.clear();
    Move(at + AcGeVector3d(1, 2, 0));
    // Repeats the previous position, so the callback must not hear of it. The two samples counted
    // below are the first move and the pick.
    Move(at + AcGeVector3d(1, 2, 0));
    Pick(at + AcGeVector3d(8, -6, 0));
    AcGePoint3d base = at;
    ASSERT_EQ(CAcDragOpr::CustumDraggen("\nPlace: ", ids, 12345, RecordSample, base), RTNORM);
    ASSERT_EQ(g_samples.size(), 2u) << "the unchanged sample is not handed on";
    ExpectNear(g_samples[0], at + AcGeVector3d(1, 2, 0), "sample");
    ExpectNear(base, at + AcGeVector3d(8, -6, 0), "base");
    // The line's end at 5 moves by the pick's (8, -6), which gives (13, -6).
    ExpectNear(End(a), at + AcGeVector3d(13, -6, 0), "moved");
  }
  // Any failure is -1 and moves nothing.
  for (const char* line : {"\x1b", ""}) {
    const AcDbObjectId a = AddLine(kDragSite, kDragSite + AcGeVector3d(5, 0, 0));
    AcArray<AcDbObjectId> ids;
    ids.append(a);
    host.Input().Clear();
    host.Input().AddScriptLines({line});
    AcGePoint3d base = kDragSite;
    // Draggen tells Esc and Enter apart as RTCAN and RTNONE, while this call folds both into -1.
    EXPECT_EQ(CAcDragOpr::CustumDraggen("", ids, 0, RecordSample, base), -1);
    EXPECT_EQ(base, kDragSite);
    EXPECT_EQ(Start(a), kDragSite);
  }
}

TEST_F(CAcDragOprTest, CustumDraggenUnderAMovedUserSystemLandsOnThePick) {
  TurnedUcs();
  const AcGePoint3d base0(500100, 4000050, 0);
  const AcDbObjectId a = AddLine(base0, base0 + AcGeVector3d(5, 0, 0));
  AcArray<AcDbObjectId> ids;
  ids.append(a);
  const AcGePoint3d to(500130, 4000090, 0);
  Pick(to);
  AcGePoint3d base = base0;
  g_samples.clear();
  ASSERT_EQ(CAcDragOpr::CustumDraggen("", ids, 0, RecordSample, base), RTNORM);
  ExpectNear(base, to, "base");
  ExpectNear(Start(a), to, "start");
  ASSERT_EQ(g_samples.size(), 1u);
  // The samples arrive in the user system although the base point comes back in the world, so a
  // callback that works on entities has to convert them itself.
  ExpectNear(g_samples[0], WorldToUcs(to), "the callback sees user coordinates");
}

TEST(CAcDragOprMatrix, XformptAppliesTheMatrixWithItsTranslation) {
  AcGeMatrix3d turn;
  // A turn by 60 degrees about a far centre gives the matrix a large translation column, so
  // leaving out the translation would miss by far. The point (10, 5, 3) from the centre should
  // arrive at about (0.67, 11.16, 3).
  turn.setToRotation(cadstdtest::kPi / 3, AcGeVector3d::kZAxis, AcGePoint3d(500000, 4000000, 0));
  ads_matrix m;
  CAcDragOpr::ident_init(m);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(m[i][j], i == j ? 1.0 : 0.0);
  // Copied entry by entry with row and column unchanged, so the translation sits in the last
  // column of both.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = turn.entry[i][j];
  double in[3] = {500010, 4000005, 3}, out[3];
  CAcDragOpr::xformpt(m, in, out);
  AcGePoint3d want(in[0], in[1], in[2]);
  want.transformBy(turn);
  ExpectNear(AcGePoint3d(out[0], out[1], out[2]), want, "turned point");
}

// ---- jigs ----

struct RectCase {
  const char* what;
  AcGeVector3d first, second;  // from the place the case runs at
  // 1 when the second pick has the smaller X, otherwise 0; whether the drag went up or down does
  // not count.
  int rightToLeft;
};

// X and Y are sorted each on its own, but Z goes with the order of the picks. For "right to left,
// upwards" the picks (10, 0, 1) and (0, 5, 2) give low (0, 0, 1) and high (10, 5, 2), corners that
// were never picked.
TEST_F(CAcDragOprTest, SelectRectOrdersTheCornersAndTellsTheDirection) {
  const RectCase cases[] = {
      {"left to right, upwards", AcGeVector3d(0, 0, 1), AcGeVector3d(10, 5, 2), 0},
      {"right to left, downwards", AcGeVector3d(10, 5, 1), AcGeVector3d(0, 0, 2), 1},
      {"right to left, upwards", AcGeVector3d(10, 0, 1), AcGeVector3d(0, 5, 2), 1},
      {"left to right, downwards", AcGeVector3d(0, 5, 1), AcGeVector3d(10, 0, 2), 0},
  };
  for (const AcGePoint3d& at : {kOrigin, kDragSite}) {
    for (const RectCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " at " << at.x);
      host.Input().Clear();
      // A move beside each pick makes sure that the corner comes from the pick and not from the
      // last place the cursor passed.
      Move(at + c.first + AcGeVector3d(3, 3, 0));
      Pick(at + c.first);
      Move(at + c.second + AcGeVector3d(1, 0, 0));
      Move(at + c.second + AcGeVector3d(0, 1, 0));
      Pick(at + c.second);
      AcGePoint3d low, high;
      int flag = -1;
      ASSERT_EQ(CAcDragOpr::SelectRect(low, high, "", &flag, ""), 0);
      EXPECT_EQ(flag, c.rightToLeft);
      ExpectNear(low, AcGePoint3d(at.x, at.y, at.z + c.first.z),
                 "low: smaller X and Y, the first pick's Z");
      ExpectNear(high, AcGePoint3d(at.x + 10, at.y + 5, at.z + c.second.z),
                 "high: larger X and Y, the second's Z");
    }
  }
  // The flag may be left out.
  Pick(kDragSite + AcGeVector3d(4, 4, 0));
  // The second pick is the smaller one, so low has to be this point even when no direction is
  // asked for.
  Pick(kDragSite);
  AcGePoint3d low, high;
  ASSERT_EQ(CAcDragOpr::SelectRect(low, high, "", nullptr, ""), 0);
  ExpectNear(low, kDragSite, "low");
}

TEST_F(CAcDragOprTest, SelectRectShowsItsPromptAtBothCorners) {
  auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    // Goes on behind each match, so occurrences do not overlap and each printed prompt counts
    // once.
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + what.size()))
      ++n;
    return n;
  };
  AcGePoint3d low, high;
  host.ClearOutput();
  Pick(kDragSite);
  Pick(kDragSite + AcGeVector3d(5, 5, 0));
  ASSERT_EQ(CAcDragOpr::SelectRect(low, high, "", nullptr, ""), 0);
  // An empty prompt is replaced by the default one, which appears once for each corner.
  EXPECT_EQ(count(host.Output(), "\n请选择实体 <退出>"), 2) << host.Output();

  host.ClearOutput();
  Pick(kDragSite);
  Pick(kDragSite + AcGeVector3d(6, 5, 0));
  ASSERT_EQ(CAcDragOpr::SelectRect(low, high, "\nOther corner: ", nullptr, ""), 0);
  EXPECT_EQ(count(host.Output(), "\nOther corner: "), 2) << host.Output();
  // A prompt given by the caller takes the place of the default instead of being added to it.
  EXPECT_EQ(count(host.Output(), "请选择实体"), 0);

  host.ClearOutput();
  Pick(kDragSite);
  AcGePoint3d p;
  ASSERT_EQ(CAcDragOpr::SelectRect(p, ""), 0);
  EXPECT_EQ(count(host.Output(), "\n请选择实体 <退出>"), 1) << host.Output();
}

// Esc, Enter and keywords end the jig at either corner with their status; nothing is
// written then.
TEST_F(CAcDragOprTest, SelectRectEndedWithoutARectangleWritesNothing) {
  struct Case {
    const char* what;
    bool firstPicked;
    std::string typed;
    int status;
  };
  // The keywords are numbered by their order in "Crossing Window", so Window answers kKW2. The
  // capital letter is the part that must be typed, so "c" is enough for Crossing.
  const Case cases[] = {
      {"Esc at the first corner", false, "\x1b", AcEdJig::kCancel},
      {"Esc at the second corner", true, "\x1b", AcEdJig::kCancel},
      {"Enter at the first corner", false, "", AcEdJig::kNull},
      {"Enter at the second corner", true, "", AcEdJig::kNull},
      {"second keyword at the first corner", false, "Window", AcEdJig::kKW2},
      {"first keyword abbreviated at the second corner", true, "c", AcEdJig::kKW1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.Input().Clear();
    // Input before the end gives the jig samples it could wrongly hand out, at the first corner as
    // well as at the second.
    Move(kDragSite + AcGeVector3d(2, 2, 0));
    if (c.firstPicked) {
      Pick(kDragSite + AcGeVector3d(3, 3, 0));
      Move(kDragSite + AcGeVector3d(9, 9, 0));
    }
    host.Input().AddScriptLines({c.typed});
    // A point and a flag value that no case could produce, so any write to the results shows.
    const AcGePoint3d mark(-1, -2, -3);
    AcGePoint3d low = mark, high = mark;
    int flag = 99;
    EXPECT_EQ(CAcDragOpr::SelectRect(low, high, "", &flag, "Crossing Window"), c.status);
    EXPECT_EQ(low, mark);
    EXPECT_EQ(high, mark);
    EXPECT_EQ(flag, 99);
  }
}

TEST_F(CAcDragOprTest, SelectRectTakesCornersTypedInACommandScript) {
  host.Input().AddScriptLines({"500020,4000030", "500010,4000035.5"});
  AcGePoint3d low, high;
  int flag = -1;
  ASSERT_EQ(CAcDragOpr::SelectRect(low, high, "", &flag, ""), 0);
  // The second X, 500010, is smaller than the first, so the direction is 1 and the corners mix
  // both answers. The lines name no Z, and it comes out as 0.
  EXPECT_EQ(flag, 1);
  ExpectNear(low, AcGePoint3d(500010, 4000030, 0), "low");
  ExpectNear(high, AcGePoint3d(500020, 4000035.5, 0), "high");
}

// A sample at the last sampled point (from a pick before, in this run or an earlier
// one) is no change: the preview is not updated and the jig goes on sampling.
TEST_F(CAcDragOprTest, ASampleAtTheLastSampledPointIsNoChange) {
  const AcGePoint3d a = kDragSite + AcGeVector3d(1.5, 2.5, 0);
  const AcGePoint3d c = kDragSite + AcGeVector3d(20, 30, 0);
  // The jig is run directly and not through SelectRect, because the test needs its update count.
  CJigRect rect;
  Pick(a);
  Move(a);  // the second corner starts where the first was picked
  Move(kDragSite + AcGeVector3d(10, 10, 0));
  Pick(c);
  ASSERT_EQ(rect.doIt(), AcEdJig::kNormal);
  // Had the move back onto the first corner been taken as a change, the count would be 3.
  EXPECT_EQ(rect.updateCount(), 2) << "the sample at the first corner was no change";
  ExpectNear(rect.m_ptFirst, a, "first");
  ExpectNear(rect.m_ptSecond, c, "second");
  EXPECT_EQ(rect.m_pEnt, nullptr) << "the preview lives for the run only";

  // A separate jig object whose only purpose is to leave c as the last sampled point. The next one
  // starts from it, so that point is shared between objects and outlives a run.
  CJigSelect once;
  Pick(c);
  ASSERT_EQ(once.doIt(), AcEdJig::kNormal);
  CJigSelect next;
  Move(c);  // where the earlier run's last pick was
  Pick(a);
  ASSERT_EQ(next.doIt(), AcEdJig::kNormal);
  // Only the pick at a counts. The move to c would have made it 2 if each jig began without a last
  // point.
  EXPECT_EQ(next.updateCount(), 1);
  ExpectNear(next.m_pt, a, "point");
}

TEST_F(CAcDragOprTest, SelectRectAsksAPoint) {
  for (const AcGePoint3d& at : {kOrigin, kDragSite}) {
    SCOPED_TRACE(at.x);
    host.Input().Clear();
    Move(at + AcGeVector3d(5, 5, 0));
    Move(at + AcGeVector3d(6, 5, 0));
    // Differs from both moves in all coordinates, Z included, so a result taken from an earlier
    // sample would be noticed.
    Pick(at + AcGeVector3d(7.25, -3.5, 1));
    AcGePoint3d p;
    ASSERT_EQ(CAcDragOpr::SelectRect(p, "\nPoint: "), 0);
    ExpectNear(p, at + AcGeVector3d(7.25, -3.5, 1), "picked");
  }
  host.Input().AddScriptLines({"500001.5,4000002.5,3"});
  AcGePoint3d typed;
  ASSERT_EQ(CAcDragOpr::SelectRect(typed, ""), 0);
  ExpectNear(typed, AcGePoint3d(500001.5, 4000002.5, 3), "typed");

  for (const std::string& line : {std::string("\x1b"), std::string("")}) {
    host.Input().Clear();
    Move(kDragSite);
    host.Input().AddScriptLines({line});
    // The cursor stands at the site while p starts at the origin, so a sample written out despite
    // the cancel could not go unseen.
    AcGePoint3d p = kOrigin;
    EXPECT_EQ(CAcDragOpr::SelectRect(p, ""), line.empty() ? AcEdJig::kNull : AcEdJig::kCancel);
    EXPECT_EQ(p, kOrigin) << "untouched";
  }
}

}  // namespace
