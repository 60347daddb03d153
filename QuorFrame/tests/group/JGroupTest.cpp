#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "GroupTestUtil.h"
#include "QuorArchiveTest.h"
#include "QuorFrame/JGroup.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JRecordRenderer.h"
#include "platform/Archive.h"

using grouptest::ExpectBox;
using grouptest::LineAt;
using quortest::Le32;

namespace {

class JGroupTest : public ::testing::Test {
 protected:
  void SetUp() override { grouptest::RegisterGroupTypes(); }
};

// A group of two lines about o: a 10 × 4 × 2 box with its low corner at o.
std::unique_ptr<JGroup> TwoLines(const JPoint3d& o) {
  auto g = std::make_unique<JGroup>();
  g->m_aChildren.Add(LineAt(o, JPoint3d(0, 0, 0), JPoint3d(10, 4, 0)));
  g->m_aChildren.Add(LineAt(o, JPoint3d(2, 1, 2), JPoint3d(6, 3, 1)));
  return g;
}

int CountKind(const std::vector<JRecordRenderer::Call>& calls, JRecordRenderer::Call::Kind k) {
  int n = 0;
  for (const auto& c : calls) n += c.kind == k ? 1 : 0;
  return n;
}

// Every group kind answers "GROUP" from IsB and stands for itself: none of them gets a
// placed copy in the render list, so none takes part in the box or selection.
TEST_F(JGroupTest, RenderListLeavesOutChildrenOfEveryGroupKind) {
  const JPoint3d o = grouptest::kSites[1].origin;
  JGroup g;
  g.m_aChildren.Add(LineAt(o, JPoint3d(0, 0, 0), JPoint3d(10, 4, 0)));
  for (JGroup* inner :
       {new JGroup, static_cast<JGroup*>(new JQcGroup), static_cast<JGroup*>(new JLod)}) {
    inner->m_aChildren.Add(LineAt(o, JPoint3d(-50, -50, 0), JPoint3d(-40, -40, 0)));
    inner->SetRender();
    g.m_aChildren.Add(inner);
  }
  g.SetRender();
  ASSERT_EQ(g.m_aRender.GetSize(), 1);
  EXPECT_EQ(g.m_aRender.GetAt(0)->IsA(), "LINE");
  ExpectBox(g.GetBox(), o, o + JPoint3d(10, 4, 0));
  // Drawing and face counts still reach every child.
  EXPECT_EQ(g.GetFaceCount(), 4);
  EXPECT_EQ(g.explode().GetSize(), 4);
}

TEST_F(JGroupTest, RenderingAgainReplacesTheGroupsListInsteadOfLeakingIt) {
  JRecordRenderer r;
  JRendererScope scope(&r);
  {
    auto g = TwoLines(JPoint3d());
    // A child that was drawn on its own before gives its list up to the group.
    JBoundingBox box;
    g->m_aChildren.GetAt(0)->Render(JPoint3d(), box, 0, 0);
    ASSERT_EQ(r.LiveListCount(), 1);

    g->Render(JPoint3d(), box, 0, 0);
    g->Render(JPoint3d(), box, 0, 0);
    g->Render(JPoint3d(), box, 0, 0);
    r.FlushReleased();
    ASSERT_EQ(r.LiveListCount(), 1);
    const int list = g->m_nDisplayList;
    EXPECT_TRUE(r.Owns(list));
    // Both lines are compiled into the group's one list.
    EXPECT_EQ(CountKind(*r.ListCalls(list), JRecordRenderer::Call::Vertex), 4);
    EXPECT_EQ(g->m_aChildren.GetAt(0)->m_nDisplayList, -100);

    // A move drops the list; the next pass makes one again, still one in all.
    g->transformBy(JMatrix().Translation(1, 0, 0));
    r.FlushReleased();
    EXPECT_EQ(r.LiveListCount(), 0);
    g->Render(JPoint3d(), box, 0, 0);
    EXPECT_EQ(r.LiveListCount(), 1);
  }
  // The group hands its list back when it goes.
  r.FlushReleased();
  EXPECT_EQ(r.LiveListCount(), 0);
}

TEST_F(JGroupTest, NestedGroupRendersIntoItsParentsList) {
  JRecordRenderer r;
  JRendererScope scope(&r);
  auto outer = TwoLines(JPoint3d());
  JGroup* inner = TwoLines(JPoint3d(100, 0, 0)).release();
  outer->m_aChildren.Add(inner);
  JBoundingBox box;
  outer->Render(JPoint3d(), box, 0, 0);
  outer->Render(JPoint3d(), box, 0, 0);
  r.FlushReleased();
  EXPECT_EQ(r.LiveListCount(), 1);
  EXPECT_EQ(inner->m_nDisplayList, -100);
  EXPECT_EQ(CountKind(*r.ListCalls(outer->m_nDisplayList), JRecordRenderer::Call::Vertex), 8);

  JGroup empty;
  empty.Render(JPoint3d(), box, 0, 0);
  EXPECT_EQ(empty.m_nDisplayList, -1);
  EXPECT_EQ(r.LiveListCount(), 1);
}

// After a move the box is where the children are now, at the origin and at survey
// coordinates alike; taking children away takes their extent with them.
TEST_F(JGroupTest, BoxFollowsMovesPlacementAndChildChanges) {
  for (const auto& site : grouptest::kSites) {
    SCOPED_TRACE(site.name);
    const JPoint3d o = site.origin;
    auto g = TwoLines(o);
    g->SetRender();
    ExpectBox(g->GetBox(), o, o + JPoint3d(10, 4, 2));

    g->transformBy(JMatrix().Translation(12.5, -7.25, 3));
    ExpectBox(g->GetBox(), o + JPoint3d(12.5, -7.25, 3), o + JPoint3d(22.5, -3.25, 5));

    // A quarter turn about o in plan, given as a placement: (x, y) -> (-y, x) about o.
    JMatrix turn;
    turn.Rotating(o, M_PI / 2, JVector(0, 0, 1, 0));
    g->transformBy(JMatrix().Translation(-12.5, 7.25, -3));
    const JPoint3d p = turn * (o + JPoint3d(10, 0, 0));
    // Which way the builder turns is its own business; the box is the one of the turned
    // children either way.
    const bool ccw = p.y > o.y + 5;
    g->transformBy(turn);
    if (ccw)
      ExpectBox(g->GetBox(), o + JPoint3d(-4, 0, 0), o + JPoint3d(0, 10, 2));
    else
      ExpectBox(g->GetBox(), o + JPoint3d(0, -10, 0), o + JPoint3d(4, 0, 2));

    // The placement applies to the render list, and so to the box.
    g->setMatrix(JMatrix().Translation(0, 0, 100));
    EXPECT_NEAR(g->GetBox().ZMin(), o.z + 100, 1e-8);

    // One child replaced behind the group's back, then all of them removed.
    g->m_aChildren.Reset();
    g->m_aChildren.Add(LineAt(o, JPoint3d(1, 1, 1), JPoint3d(2, 3, 4)));
    ExpectBox(g->GetBox(), o + JPoint3d(1, 1, 101), o + JPoint3d(2, 3, 104));
    g->m_aChildren.Reset();
    EXPECT_FALSE(g->GetBox().isValid(0.0));
  }
}

TEST_F(JGroupTest, ChildEditedInPlaceIsSeenAfterChildrenChanged) {
  const JPoint3d o = grouptest::kSites[2].origin;
  auto g = TwoLines(o);
  ExpectBox(g->GetBox(), o, o + JPoint3d(10, 4, 2));
  g->m_aChildren.GetAt(0)->transformBy(JMatrix().Translation(0, 0, -8));
  g->ChildrenChanged();
  ExpectBox(g->GetBox(), o + JPoint3d(0, 0, -8), o + JPoint3d(10, 4, 2));
}

TEST_F(JGroupTest, CloneCopiesDeeplyAndCloneDataWithoutDepthKeepsTargetChildren) {
  auto g = TwoLines(grouptest::kSites[1].origin);
  g->m_sName = "n";
  g->m_sKind = "k";
  g->transformBy(JMatrix().Translation(1, 2, 3));
  std::unique_ptr<JImage> copy(g->clone());
  auto* c = dynamic_cast<JGroup*>(copy.get());
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->m_aChildren.GetSize(), 2);
  EXPECT_NE(c->m_aChildren.GetAt(0), g->m_aChildren.GetAt(0));
  EXPECT_EQ(c->m_sName, "n");
  EXPECT_TRUE(c->m_matTransform == g->m_matTransform);
  EXPECT_EQ(c->m_sGUID, g->m_sGUID);

  JGroup target;
  target.m_aChildren.Add(new JLine);
  g->cloneData(&target, 0);
  EXPECT_EQ(target.m_aChildren.GetSize(), 1);
  EXPECT_EQ(target.m_sKind, "k");
  EXPECT_TRUE(target.m_matTransform == g->m_matTransform);
}

// A drawing with groups keeps their children through its file.
TEST_F(JGroupTest, DrawingFileKeepsGroupsWithTheirChildren) {
  const JPoint3d o = grouptest::kSites[1].origin;
  JDatabase db;
  auto g = TwoLines(o);
  g->m_sName = "G1";
  g->m_sKind = "管线";
  g->m_ptCenter = o + JPoint3d(5, 2, 0);
  g->m_billRecord.SetValueByName("材料", "C30", 0);
  JGroup* inner = TwoLines(o + JPoint3d(0, 0, 50)).release();
  inner->m_sName = "inner";
  g->m_aChildren.Add(inner);
  g->transformBy(JMatrix().Translation(3, 0, 0));
  const JMatrix moved = g->m_matTransform;
  db.AddImgToDb(g.release());

  const std::string path = quortest::FreshDir("group") + "/groups.jif";
  ASSERT_EQ(db.SaveFile(path, 0), 1);
  JDatabase back;
  ASSERT_EQ(back.ReadFile(path, std::string(), 0), 1);
  ASSERT_EQ(back.m_ImageArray.GetSize(), 1);
  auto* r = dynamic_cast<JGroup*>(back.m_ImageArray.GetAt(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_sName, "G1");
  EXPECT_EQ(r->m_sKind, "管线");
  EXPECT_TRUE(r->m_ptCenter == o + JPoint3d(5, 2, 0));
  EXPECT_EQ(r->m_billRecord.GetValueByName("材料", 1, ""), "C30");
  EXPECT_TRUE(r->m_matTransform == moved);
  ASSERT_EQ(r->m_aChildren.GetSize(), 3);
  auto* line = dynamic_cast<JLine*>(r->m_aChildren.GetAt(0));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->m_StartPoint == o + JPoint3d(3, 0, 0));
  EXPECT_TRUE(line->m_EndPoint == o + JPoint3d(13, 4, 0));
  auto* readInner = dynamic_cast<JGroup*>(r->m_aChildren.GetAt(2));
  ASSERT_NE(readInner, nullptr);
  EXPECT_EQ(readInner->m_sName, "inner");
  EXPECT_EQ(readInner->m_aChildren.GetSize(), 2);
  ExpectBox(r->GetBox(), o + JPoint3d(3, 0, 0), o + JPoint3d(13, 4, 2));
}

// The group's own entity record starts with a word no base record starts with, so a
// group that an older program stored as its bare base record still reads.
TEST_F(JGroupTest, EntityRecordIsMarkedAndBareBaseRecordsOfOlderFilesStillRead) {
  JGroup g;
  g.m_aChildren.Add(new JLine(JPoint3d(1, 2, 3), JPoint3d(4, 5, 6), "0"));
  const std::string bytes = quortest::StoreRecord(g);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 4), Le32(-1));
  EXPECT_EQ(bytes.substr(4, 4), Le32(8));  // the base record follows

  // An entity list of an older file: one "GROUP" entry holding a version-0 base record.
  const std::string list =
      Le32(1) + Le32(1) + quortest::Narrow("GROUP") + quortest::BaseRecordV0("PIPE", 3) + Le32(0) +
      quortest::F64(0) + quortest::F64(0) + quortest::F64(0) + quortest::F64(0) + Le32(0) +
      quortest::PointRecord(0, 0, 0) + quortest::PointRecord(0, 0, 0) + Le32(0x5A5A5A5A);
  plat::CMemFile file(list.data(), list.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  JImageArray read;
  ASSERT_EQ(read.ESerialize(ar, nullptr), 1);
  int32_t sentinel = 0;
  ar >> sentinel;
  EXPECT_EQ(sentinel, 0x5A5A5A5A);
  ASSERT_EQ(read.GetSize(), 1);
  auto* old = dynamic_cast<JGroup*>(read.GetAt(0));
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->m_sLayer, "PIPE");
  EXPECT_EQ(old->m_nColor, 3);
  EXPECT_EQ(old->m_aChildren.GetSize(), 0);

  JGroup bad;
  EXPECT_EQ(quortest::LoadRecord(bad, Le32(-2) + Le32(0)), 0);
}

// A group record laid out by hand: base record, version, then the fields of that
// version, then a sentinel that shows where reading stopped.
std::string GroupRecord(int version, bool retiredPoint, bool matrix, bool quats) {
  using quortest::Narrow;
  using quortest::PointRecord;
  std::string s = quortest::BaseRecordV0("L", 1) + Le32(version) + Narrow("NAME");
  if (version >= 2) s += Narrow("KIND");
  s += quortest::EmptyListRecord();
  s += PointRecord(500000, 4000000, 10) + PointRecord(1, 2, 3) + PointRecord(2, 2, 2);
  if (retiredPoint) s += PointRecord(9, 9, 9);
  s += grouptest::EmptyBillRecord();
  if (matrix) {
    const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    s += grouptest::MatrixRecord(m);
  }
  if (quats) s += grouptest::QuatRecord(0, 0, 1, 0) + grouptest::QuatRecord(0, 0, 0, 1);
  return s + Le32(0x77);
}

int ReadGroupRecord(JGroup& g, const std::string& bytes, int32_t* sentinel) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  const int ok = g.ESerialize(ar, 1);
  if (ok) ar >> *sentinel;
  return ok;
}

TEST_F(JGroupTest, GroupRecordVersionsReadTheirOwnFields) {
  struct Case {
    int version;
    bool retired, matrix, quats;
  };
  for (const Case& c :
       {Case{0, true, false, false}, Case{1, true, true, false}, Case{2, true, true, false},
        Case{3, false, true, true}, Case{5, false, true, true}}) {
    SCOPED_TRACE(c.version);
    JGroup g;
    g.m_sKind = "before";
    g.m_qRotate = JQuat(0, 1, 0, 0);
    int32_t sentinel = 0;
    ASSERT_EQ(ReadGroupRecord(g, GroupRecord(c.version, c.retired, c.matrix, c.quats), &sentinel),
              1);
    EXPECT_EQ(sentinel, 0x77);
    EXPECT_EQ(g.m_sName, "NAME");
    EXPECT_EQ(g.m_sKind, c.version >= 2 ? "KIND" : "before");
    EXPECT_TRUE(g.m_ptPos == JPoint3d(500000, 4000000, 10));
    EXPECT_TRUE(g.m_ptScale == JPoint3d(2, 2, 2));
    EXPECT_DOUBLE_EQ(g.m_matTransform.GetValue(3, 0), c.matrix ? 7.0 : 0.0);
    EXPECT_DOUBLE_EQ(g.m_qRotate.z(), c.quats ? 1.0 : 0.0);
  }
  JGroup g;
  int32_t sentinel = 0;
  EXPECT_EQ(ReadGroupRecord(g, quortest::BaseRecordV0("L", 1) + Le32(-1), &sentinel), 0);
}

TEST_F(JGroupTest, ResetKeepsIdentityAndTextOfTheGroup) {
  auto g = TwoLines(JPoint3d());
  g->m_sName = "n";
  g->m_ptCenter = JPoint3d(1, 1, 1);
  g->m_ptScale = JPoint3d(3, 3, 3);
  g->transformBy(JMatrix().Translation(1, 0, 0));
  g->Reset();
  EXPECT_EQ(g->m_aChildren.GetSize(), 0);
  EXPECT_EQ(g->m_aRender.GetSize(), 0);
  EXPECT_EQ(g->m_sName, "n");
  EXPECT_TRUE(g->m_ptCenter == JPoint3d(1, 1, 1));
  EXPECT_TRUE(g->m_ptScale == JPoint3d(1, 1, 1));
  EXPECT_TRUE(g->m_matTransform == JMatrix());
  EXPECT_FALSE(g->GetBox().isValid(0.0));
  EXPECT_EQ(g->SetDataByString("a=|=b"), 1);
  EXPECT_EQ(g->GetDataToString(), "");
}

// A damaged drawing holding groups is refused whole, wherever it was cut.
TEST_F(JGroupTest, TruncatedDrawingsWithGroupsAreRefused) {
  const JPoint3d o = grouptest::kSites[1].origin;
  JDatabase db;
  auto g = TwoLines(o);
  auto* qc = new JQcGroup;
  qc->m_aChildren.Add(LineAt(o, JPoint3d(0, 0, 0), JPoint3d(1, 1, 1)));
  g->m_aChildren.Add(qc);
  auto* lod = new JLod("a", "b", o, JQuat(), JPoint3d(1, 1, 1), JQuat());
  lod->m_aChildren.Add(LineAt(o, JPoint3d(0, 0, 0), JPoint3d(2, 2, 2)));
  g->m_aChildren.Add(lod);
  db.AddImgToDb(g.release());
  const std::string dir = quortest::FreshDir("truncated");
  ASSERT_EQ(db.SaveFile(dir + "/whole.jif", 0), 1);
  const std::string whole = quortest::ReadFile(dir + "/whole.jif");
  ASSERT_GT(whole.size(), 200u);
  for (std::size_t cut = 44; cut < whole.size(); cut += 37) {
    quortest::WriteFile(dir + "/cut.jif", whole.substr(0, cut));
    JDatabase read;
    read.AddImgToDb(new JLine);
    EXPECT_EQ(read.ReadFile(dir + "/cut.jif", std::string(), 0), 0) << cut;
    EXPECT_EQ(read.m_ImageArray.GetSize(), 1) << cut;
  }
}

}  // namespace
