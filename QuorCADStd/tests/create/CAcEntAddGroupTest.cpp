/*
 * Checks how CAcEntAdd gathers existing entities: into named groups, into anonymous blocks with a
 * scaled reference, and into reduced copies of a region. Results are read twice, by the host API
 * for ids, order, scales and clip boundaries, and by ezdxf from the saved DXF for where the
 * block's entities end up in the world. WorldClip and PeerInserts do these readings for the block
 * tests. The sources are added to model space first, and they must still be there, unchanged,
 * after the call. Most expected coordinates are relative to a site offset that PeerInserts
 * subtracts.
 */
#include <gtest/gtest.h>

#include <string>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbSpatialFilter.h"
#include "cadhost/acedhost.h"

namespace {

using cadstdtest::kPi;
using cadstdtest::WorkingDrawing;

// Adds straight to model space and hands back the id, which is what the functions under test work
// on.
AcDbObjectId Line(AcDbDatabase* db, AcGePoint3d a, AcGePoint3d b) {
  return cadstdtest::Append(db->modelSpaceId(), new AcDbLine(a, b));
}
AcDbObjectId Circle(AcDbDatabase* db, AcGePoint3d c, double r) {
  return cadstdtest::Append(db->modelSpaceId(), new AcDbCircle(c, AcGeVector3d::kZAxis, r));
}

// The clip boundary of a reference in world coordinates; empty without one.
AcArray<AcGePoint3d> WorldClip(AcDbObjectId refId) {
  // An empty result stands for a reference that cannot be opened as well as for one without a
  // filter, so callers that expect a clip check the length first.
  AcArray<AcGePoint3d> out;
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, refId, AcDb::kForRead) != Acad::eOk) return out;
  AcDbFilter* filter = nullptr;
  if (AcDbIndexFilterManager::getFilter(ref, AcDbSpatialFilter::desc(), AcDb::kForRead, filter) ==
      Acad::eOk) {
    AcGePoint2dArray pts;
    AcGeVector3d normal;
    double elevation = 0, front = 0, back = 0;
    bool enabled = false;
    AcDbSpatialFilter::cast(filter)->getDefinition(pts, normal, elevation, front, back, enabled);
    // The filter keeps its corners in the coordinates of the block, so the reference's own
    // transform is needed to bring them into the world. With insertion, scales and rotation taken
    // in, they can be compared with the polygon that was passed.
    for (const AcGePoint2d& p : pts) out.append(ref->blockTransform() * AcGePoint3d(p.x, p.y, 0));
    filter->close();
  }
  // The reference stays open until here because the loop above still asks it for its transform.
  ref->close();
  return out;
}

// The peer's reading: model space by type, then each insert's block name prefix,
// scales, rotation and its entities placed in the world by the peer's own transform.
std::string PeerInserts(const std::string& file, const AcGeVector3d& site) {
  // The name is cut to two characters because an anonymous block is called *U followed by a number
  // that the tests do not want to depend on. Model space types are sorted, so the first line does
  // not depend on the order of creation, while the entities inside an insert keep theirs.
  std::string out;
  EXPECT_EQ(quortest::RunPython(R"(
import sys, math, ezdxf
doc = ezdxf.readfile(sys.argv[1])
ox, oy = float(sys.argv[2]), float(sys.argv[3])
def p(v): return '(%.4f,%.4f)' % (v[0] - ox, v[1] - oy)
def show(e):
    t = e.dxftype()
    if t == 'LINE': return 'LINE %s %s' % (p(e.dxf.start), p(e.dxf.end))
    if t == 'CIRCLE': return 'CIRCLE %s %.4f' % (p(e.dxf.center), e.dxf.radius)
    if t == 'LWPOLYLINE': return 'LWPOLYLINE ' + ' '.join(p(v) for v in e.vertices_in_wcs())
    return t
print('model:', ' '.join(sorted(e.dxftype() for e in doc.modelspace())))
for ins in doc.modelspace().query('INSERT'):
    print(ins.dxf.name[:2], '%.4f %.4f %.4f %.4f' % (ins.dxf.xscale, ins.dxf.yscale, ins.dxf.zscale, ins.dxf.rotation))
    for e in ins.virtual_entities(): print(' ', show(e))
)",
                                {file, std::to_string(site.x), std::to_string(site.y)}, out),
            0)
      << out;
  return out;
}

TEST(CAcEntAddGroup, GroupsDropNullIdsAndEmptyListsMakeNone) {
  WorkingDrawing d;
  const AcDbObjectId a = Line(d.db(), AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  const AcDbObjectId b = Circle(d.db(), AcGePoint3d(0, 0, 0), 2);
  // The null id sits between two valid ones, so that dropping it has to close a gap and keep the
  // order.
  AcArray<AcDbObjectId> ids;
  ids.append(a);
  ids.append(AcDbObjectId::kNull);
  ids.append(b);
  const AcDbObjectId group = CAcEntAdd::AddGroup(ids, nullptr, "Result");
  ASSERT_FALSE(group.isNull());
  // The list is passed by reference and is itself cleaned: three entries go in, two remain. A
  // caller must not rely on its old indexes afterwards.
  ASSERT_EQ(ids.length(), 2);
  EXPECT_EQ(ids[0], a);
  EXPECT_EQ(ids[1], b);
  AcDbGroup* g = nullptr;
  ASSERT_EQ(acdbOpenObject(g, group, AcDb::kForRead), Acad::eOk);
  AcDbObjectIdArray members;
  g->allEntityIds(members);
  g->close();
  ASSERT_EQ(members.length(), 2);
  EXPECT_EQ(members[0], a);
  EXPECT_EQ(members[1], b);

  AcArray<AcDbObjectId> none;
  EXPECT_TRUE(CAcEntAdd::AddGroup(none, d.db(), "Empty").isNull());
  // A list of nulls alone is cleaned first and then counts as empty: no group is made, but the
  // caller's list has still been changed.
  none.append(AcDbObjectId::kNull);
  EXPECT_TRUE(CAcEntAdd::AddGroup(none, d.db(), "Nulls").isNull());
  EXPECT_TRUE(none.isEmpty());

  const std::string file = quortest::FreshDir("entadd_group") + "/group.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for name, g in doc.groups:
    # The peer's group reader does not keep the members' order: the order is checked above.
    print(name, g.dxf.description == '', g.dxf.selectable, ' '.join(sorted(e.dxftype() for e in g)))
)",
                                {file}, out),
            0)
      << out;
  // One line proves two things: the group has an empty description and is selectable, and the
  // refused names Empty and Nulls left no entry behind.
  EXPECT_EQ(out, "Result True 1 CIRCLE LINE\n");
}

TEST(CAcEntAddGroup, AnonymousBlocksHoldMovedClonesAndTheirReferenceTheScales) {
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    auto P = [&](double x, double y) { return AcGePoint3d(x, y, 0) + site; };
    AcArray<AcDbObjectId> ids;
    ids.append(Line(d.db(), P(0, 0), P(10, 0)));
    ids.append(Line(d.db(), P(3, 4), P(5, 4)));
    AcArray<AcGePoint3d> polygon;
    // A single point could not bound anything; with the clip flag at 0 the polygon must not be
    // looked at.
    polygon.append(P(0, 0));
    // The middle of the corners (0,0) and (10,20) is (5,10), which becomes the base of the block.
    // The source point (3,4) then lands at x = 100 + 2*(3-5) = 96 and y = 100 + 3*(4-10) = 82.
    const AcDbObjectId ref =
        CAcEntAdd::MakeNonameBlkNew(ids, P(0, 0), P(10, 20), P(100, 100), 2, 3, 0, polygon);
    ASSERT_FALSE(ref.isNull());
    EXPECT_TRUE(WorldClip(ref).isEmpty()) << "clip flag 0";

    AcDbBlockReference* r = nullptr;
    ASSERT_EQ(acdbOpenObject(r, ref, AcDb::kForRead), Acad::eOk);
    cadstdtest::ExpectNear(r->position(), P(100, 100), "insertion");
    const AcGeScale3d s = r->scaleFactors();
    const AcDbObjectId block = r->blockTableRecord();
    r->close();
    EXPECT_EQ(s.sx, 2);
    EXPECT_EQ(s.sy, 3);
    // Only two scales are passed; z takes the one of x, here 2 and not 3.
    EXPECT_EQ(s.sz, 2);
    AcDbBlockTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, block, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(rec->isAnonymous());
    // Two clones and nothing else: no outline is added to the block when there is no clip.
    EXPECT_EQ(rec->entityIds().size(), 2u);
    rec->close();

    const std::string file = quortest::FreshDir("entadd_anon") + "/anon.dxf";
    ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
    // World = insertion + scales x (source - middle of the corners); sources unchanged.
    EXPECT_EQ(PeerInserts(file, site),
              "model: INSERT LINE LINE\n"
              "*U 2.0000 3.0000 2.0000 0.0000\n"
              "  LINE (90.0000,70.0000) (110.0000,70.0000)\n"
              "  LINE (96.0000,82.0000) (100.0000,82.0000)\n");
  }
}

// With a clip, the boundary lies on the world polygon given, scaled reference or not.
TEST(CAcEntAddGroup, ClippedAnonymousBlocksClipAtTheWorldPolygon) {
  WorkingDrawing d;
  const AcGeVector3d site(512345.25, 4012345.75, 0);
  AcArray<AcDbObjectId> ids;
  ids.append(Line(d.db(), AcGePoint3d(0, 0, 0) + site, AcGePoint3d(10, 20, 0) + site));
  AcArray<AcGePoint3d> polygon;
  // Writing out the type of the first pair is enough: the element type of the list is deduced from
  // it, and the other braces convert to it.
  for (const auto& [x, y] : {std::pair{95.0, 95.0}, {105.0, 95.0}, {104.0, 108.0}})
    polygon.append(AcGePoint3d(x, y, 0) + site);
  // Uneven scales, 2 and 3, make a boundary that was stored without undoing the reference's
  // transform miss the polygon clearly.
  const AcDbObjectId ref =
      CAcEntAdd::MakeNonameBlkNew(ids, AcGePoint3d(0, 0, 0) + site, AcGePoint3d(10, 20, 0) + site,
                                  AcGePoint3d(100, 100, 0) + site, 2, 3, 1, polygon);
  const AcArray<AcGePoint3d> clip = WorldClip(ref);
  ASSERT_EQ(clip.length(), 3);
  // Corners are compared one by one, so their order must survive too, not just the shape.
  for (int i = 0; i < 3; ++i) cadstdtest::ExpectNear(clip[i], polygon[i], "clip corner");
}

TEST(CAcEntAddGroup, ReducedCopiesPlaceTheRegionAtTheTarget) {
  // The wanted text leaves out the model space line, which is the same for both cases and is put
  // in front later. In the turned case the corner (50,0) lies (-5,-5) from the middle (55,5); a
  // quarter turn makes that (5,-5), halving makes it (2.5,-2.5), and the corner ends at
  // (57.5,2.5).
  struct Case {
    double rotation, scale;
    const char* want;
  } cases[] = {
      {0, 1,
       "*U 1.0000 1.0000 1.0000 0.0000\n"
       "  LWPOLYLINE (50.0000,0.0000) (60.0000,0.0000) (60.0000,10.0000) (50.0000,10.0000) "
       "(50.0000,0.0000)\n"
       "  CIRCLE (55.0000,5.0000) 1.0000\n"
       "  LINE (52.0000,2.0000) (58.0000,8.0000)\n"},
      // Turned and halved about the middle of the placed region, (55, 5).
      {kPi / 2, 0.5,
       "*U 0.5000 0.5000 0.5000 90.0000\n"
       "  LWPOLYLINE (57.5000,2.5000) (57.5000,7.5000) (52.5000,7.5000) (52.5000,2.5000) "
       "(57.5000,2.5000)\n"
       "  CIRCLE (55.0000,5.0000) 0.5000\n"
       "  LINE (56.5000,3.5000) (53.5000,6.5000)\n"},
  };
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    for (const Case& c : cases) {
      WorkingDrawing d;
      auto P = [&](double x, double y) { return AcGePoint3d(x, y, 0) + site; };
      Line(d.db(), P(2, 2), P(8, 8));
      Circle(d.db(), P(5, 5), 1);
      Line(d.db(), P(20, 20), P(30, 30));  // outside: not copied
      AcArray<AcGePoint3d> outline;
      for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        outline.append(P(x, y));
      // The outline corner (0,0) goes to the target (50,0), so before any turn or scale the whole
      // region moves by 50 along x.
      const AcDbObjectId ref = CAcEntAdd::ReduceGraph(outline, P(50, 0), c.rotation, c.scale);
      ASSERT_FALSE(ref.isNull());
      // In this case the copy is purely moved, so each clip corner is simply the outline corner
      // plus (50,0). The turned case is covered by the coordinates in the peer's text.
      if (c.scale == 1) {
        const AcArray<AcGePoint3d> clip = WorldClip(ref);
        ASSERT_EQ(clip.length(), 4);
        for (int i = 0; i < 4; ++i)
          cadstdtest::ExpectNear(clip[i], outline[i] + AcGeVector3d(50, 0, 0), "clip");
      }
      const std::string file = quortest::FreshDir("entadd_reduce") + "/reduce.dxf";
      ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
      // No temporary outline stays in model space.
      EXPECT_EQ(PeerInserts(file, site), std::string("model: CIRCLE INSERT LINE LINE\n") + c.want)
          << c.rotation << " " << c.scale;
    }
  }
}

}  // namespace

namespace {

// The outline is in the world: a user coordinate system set elsewhere changes nothing.
TEST(CAcEntAddGroup, ReducedCopiesSelectInTheWorldUnderAMovedUcs) {
  WorkingDrawing d;
  const AcGeVector3d site(512345.25, 4012345.75, 0);
  auto P = [&](double x, double y) { return AcGePoint3d(x, y, 0) + site; };
  Line(d.db(), P(2, 2), P(8, 8));
  Line(d.db(), P(20, 20), P(30, 30));  // outside
  AcArray<AcGePoint3d> outline;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
    outline.append(P(x, y));
  // Read in this moved and turned system, the outline's numbers would mean another part of the
  // drawing, and the selection would miss the inner line or pick the outer one.
  ASSERT_EQ(
      acedSetCurrentUCS(AcGeMatrix3d::translation(AcGeVector3d(15, 15, 0)) *
                        AcGeMatrix3d::rotation(0.3, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin)),
      Acad::eOk);
  const AcDbObjectId ref = CAcEntAdd::ReduceGraph(outline, P(50, 0), 0, 1);
  // Reset directly after the call and before the result is checked, so that a failing check on the
  // id cannot leave the moved system set for later tests.
  ASSERT_EQ(acedSetCurrentUCS(AcGeMatrix3d::kIdentity), Acad::eOk);
  ASSERT_FALSE(ref.isNull());
  const std::string file = quortest::FreshDir("entadd_reduce_ucs") + "/reduce.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
  // The inner line is copied, the one from (20,20) to (30,30) is not, and the placement is that of
  // an ordinary call with rotation 0 and scale 1.
  EXPECT_EQ(PeerInserts(file, site),
            "model: INSERT LINE LINE\n"
            "*U 1.0000 1.0000 1.0000 0.0000\n"
            "  LWPOLYLINE (50.0000,0.0000) (60.0000,0.0000) (60.0000,10.0000) (50.0000,10.0000) "
            "(50.0000,0.0000)\n"
            "  LINE (52.0000,2.0000) (58.0000,8.0000)\n");
}

}  // namespace
