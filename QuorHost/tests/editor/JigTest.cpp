// Jigs and drags fed from the input queue: pointer samples, picks and typed answers.
#include <gtest/gtest.h>

#include <vector>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcEdJig.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

using cadhost::Host;

// Places a line's end point with the cursor, as a plug-in's placement jig does.
class LineEndJig : public AcEdJig {
 public:
  // The line starts with no length and is in no database, so until release() it belongs to the
  // jig.
  LineEndJig() : line_(new AcDbLine(AcGePoint3d(500000, 4000000, 0), AcGePoint3d(500000, 4000000, 0))) {}
  ~LineEndJig() override { delete line_; }
  // Runs once for each item taken from the queue. Only kNormal changes end_, so after an unchanged
  // sample or a cancel the last good point stands.
  DragStatus sampler() override {
    // Accepting a null response is what lets Enter end the drag as kNull.
    setUserInputControls(kNullResponseAccepted | kAccept3dCoordinates);
    AcGePoint3d p;
    const DragStatus st = acquirePoint(p);
    if (st == kNormal) end_ = p;
    // Counts unchanged samples too, which lets a test compare it with the number of updates.
    ++samples;
    return st;
  }
  // Keeps each point that was applied, so a test can see which samples got this far.
  bool update() override {
    line_->setEndPoint(end_);
    updatedTo.push_back(end_);
    return true;
  }
  AcDbEntity* entity() const override { return line_; }
  // Hands the line to the caller. The destructor then deletes a null pointer, which does nothing.
  AcDbLine* release() {
    AcDbLine* l = line_;
    line_ = nullptr;
    return l;
  }
  int samples = 0;
  std::vector<AcGePoint3d> updatedTo;

 private:
  AcDbLine* line_;
  AcGePoint3d end_;
};

class JigTest : public ::testing::Test {
 protected:
  // The tests append to the working database, so a drawing must be open first.
  void SetUp() override { ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk); }
  Host host;
};

// Four items are sampled. The second repeats the first, so only three points reach update(), the
// pick being the last of them.
TEST_F(JigTest, SamplesMoveTheEntityUnchangedSamplesAreSkippedAPickEndsIt) {
  LineEndJig jig;
  jig.setDispPrompt("\nEnd point: ");
  host.Input().Move(500010, 4000000, 0);
  host.Input().Move(500010, 4000000, 0);  // the pointer did not move
  host.Input().Move(500020, 4000005, 0);
  host.Input().Pick(500030, 4000010, 0);
  EXPECT_EQ(jig.drag(), AcEdJig::kNormal);
  EXPECT_EQ(jig.samples, 4);
  ASSERT_EQ(jig.updatedTo.size(), 3u) << "the unchanged sample was not applied";
  EXPECT_EQ(jig.updatedTo[1], AcGePoint3d(500020, 4000005, 0));
  // The line must leave the jig before it goes into the drawing, or the jig's destructor would
  // delete an entity the database owns.
  AcDbLine* line = jig.release();
  EXPECT_EQ(line->endPoint(), AcGePoint3d(500030, 4000010, 0));
  // The plug-in appends what it placed.
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(ms->appendAcDbEntity(line), Acad::eOk);
  ms->close();
  line->close();
  EXPECT_EQ(ms->numEntities(), 1);
}

TEST_F(JigTest, TypedAnswersKeywordsEnterAndEsc) {
  struct Case {
    std::vector<std::string> lines;
    AcEdJig::DragStatus status;
  };
  const Case cases[] = {
      {{"500001,4000002"}, AcEdJig::kNormal},
      {{"Base"}, AcEdJig::kKW2},
      {{"s"}, AcEdJig::kKW1},
      {{""}, AcEdJig::kNull},
      {{"\x1b"}, AcEdJig::kCancel},
      {{"nonsense", "@5,0"}, AcEdJig::kNormal},  // refused, then a relative point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    LineEndJig jig;
    // The position in this list decides the status: Scale is kKW1 and Base is kKW2, and s is
    // enough for Scale.
    jig.setKeywordList("Scale Base");
    // Drops anything the case before left unread, which would otherwise answer this drag.
    host.Input().Clear();
    host.Input().AddScriptLines(c.lines);
    EXPECT_EQ(jig.drag(), c.status);
  }
}

// The callback is a plain function with no data of its own, so it counts in a global that the test
// resets before the drag.
int g_callbacks = 0;
// Puts the pointer's position in the last column of the matrix, where a translation stands, and
// leaves the other entries as they came.
int DragCallback(ads_point pt, ads_matrix m) {
  ++g_callbacks;
  m[0][3] = pt[0];
  m[1][3] = pt[1];
  return RTNORM;
}

TEST_F(JigTest, DragGenCallsBackForMovedSamplesAndLetsThePluginMoveTheSet) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(500000, 4000000, 0), AcGePoint3d(500010, 4000000, 0));
  line->setDatabaseDefaults(db);
  AcDbObjectId id;
  ms->appendAcDbEntity(id, line);
  // Both objects are closed before the drag, because an object still open for write cannot be
  // opened again later on.
  ms->close();
  line->close();

  ads_name ss, e;
  acdbGetAdsName(e, id);
  ASSERT_EQ(acedSSAdd(e, nullptr, ss), RTNORM);
  g_callbacks = 0;
  host.Input().Move(500001, 4000001, 0);
  host.Input().Move(500001, 4000001, 0);
  host.Input().Move(500002, 4000002, 0);
  host.Input().Pick(500005, 4000003, 0);
  ads_point result;
  ASSERT_EQ(acedDragGen(ss, "\nPlace: ", 0, DragCallback, result), RTNORM);
  EXPECT_EQ(g_callbacks, 3) << "two moved samples and the pick";
  EXPECT_DOUBLE_EQ(result[0], 500005);
  // The drag itself moves nothing; the plug-in does.
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(l->startPoint(), AcGePoint3d(500000, 4000000, 0));
  l->close();
  // Moves by (5, 3, 0), the way from the line's old start to the pick, with the translation in the
  // last column.
  ads_matrix m = {{1, 0, 0, 5}, {0, 1, 0, 3}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  EXPECT_EQ(acedXformSS(ss, m), RTNORM);
  ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(l->startPoint(), AcGePoint3d(500005, 4000003, 0));
  EXPECT_EQ(l->endPoint(), AcGePoint3d(500015, 4000003, 0));
  l->close();

  // Enter ends this drag with RTNONE and no point, which is neither a pick nor an error.
  host.Input().AddScriptLines({""});
  EXPECT_EQ(acedDragGen(ss, "\nPlace: ", 0, DragCallback, result), RTNONE);
  acedSSFree(ss);
  ads_name freed = {ss[0], ss[1]};
  EXPECT_EQ(acedDragGen(freed, "\nPlace: ", 0, DragCallback, result), RTERROR);
}

}  // namespace
