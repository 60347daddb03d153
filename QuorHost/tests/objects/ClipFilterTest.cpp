// Clip boundaries of block references: the filter's definition, its place in the
// reference's extension dictionary and the drawing file.
#include <gtest/gtest.h>
#include <string>
#include "../dxf/DxfFixture.h"
#include "QuorPython.h"
#include "cadhost/AcDbSpatialFilter.h"

namespace {
AcGePoint2dArray points(std::initializer_list<AcGePoint2d> pts) {
  AcGePoint2dArray a;
  for (const AcGePoint2d& p : pts) a.append(p);
  return a;
}
}  // namespace

// Every row is either refused with eInvalidInput or read back and compared with what went in.
TEST(ClipFilter, DefinitionRefusesWhatCannotClip) {
  const AcGePoint2dArray tri = points({{0, 0}, {4, 0}, {2, 3}});
  struct Case {
    const char* what;
    AcGePoint2dArray pts;
    AcGeVector3d normal;
    double front, back;
    Acad::ErrorStatus expected;
  };
  // Two points are opposite corners of a rectangle, so (1,1) and (5,1) enclose nothing, while
  // (1,1) and (5,3) do. Front and back at 1e300 and -1e300 stand for no depth limit. A front of -5
  // with a back of 5 is refused; 7.5 with -2.5 is taken.
  const Case cases[] = {
      {"one point", points({{1, 1}}), AcGeVector3d::kZAxis, 1e300, -1e300, Acad::eInvalidInput},
      {"a flat rectangle", points({{1, 1}, {5, 1}}), AcGeVector3d::kZAxis, 1e300, -1e300, Acad::eInvalidInput},
      {"no normal", tri, AcGeVector3d(0, 0, 0), 1e300, -1e300, Acad::eInvalidInput},
      {"back before front", tri, AcGeVector3d::kZAxis, -5, 5, Acad::eInvalidInput},
      {"a rectangle", points({{1, 1}, {5, 3}}), AcGeVector3d::kZAxis, 1e300, -1e300, Acad::eOk},
      {"a triangle, depth clipped", tri, AcGeVector3d(0, 0, 2), 7.5, -2.5, Acad::eOk},
  };
  for (const Case& c : cases) {
    // A new filter for each row, so that no definition is carried over from the row before.
    AcDbSpatialFilter f;
    EXPECT_EQ(f.setDefinition(c.pts, c.normal, 1.5, c.front, c.back, true), c.expected) << c.what;
    if (c.expected != Acad::eOk) continue;
    AcGePoint2dArray got;
    AcGeVector3d n;
    double elevation = 0, front = 0, back = 0;
    bool enabled = false;
    f.getDefinition(got, n, elevation, front, back, enabled);
    EXPECT_EQ(got, c.pts) << c.what;
    // The normal is kept at unit length: (0,0,2) comes back as (0,0,1).
    EXPECT_EQ(n, AcGeVector3d::kZAxis) << c.what;
    EXPECT_EQ(front, c.front) << c.what;
    EXPECT_TRUE(enabled);
  }
  AcDbSpatialFilter rect;
  ASSERT_EQ(rect.setDefinition(points({{1, 1}, {5, 3}}), AcGeVector3d::kZAxis, 0, 1e300, -1e300, true), Acad::eOk);
  AcGePoint2dArray boundary;
  // getDefinition returns the two corners as they were given; getBoundary spells out all four,
  // from (1,1) along x to (5,1), then (5,3) and (1,3).
  rect.getBoundary(boundary);
  EXPECT_EQ(boundary, points({{1, 1}, {5, 1}, {5, 3}, {1, 3}}));
}

TEST(ClipFilter, AttachedToTheReferenceAndKeptInTheFile) {
  AcDbDatabase db;
  dxftest::Site s = dxftest::buildSite(db, false);
  // Opening by class: a line is no block reference.
  AcDbEntity* asRef = nullptr;
  EXPECT_EQ(acdbOpenObject(asRef, s.line, AcDb::kForWrite, false, AcDbBlockReference::desc()),
            Acad::eNotThatKindOfClass);
  EXPECT_EQ(asRef, nullptr);
  AcDbBlockReference* ref = nullptr;
  // Opened for read on purpose, so that the first attempt to add a filter is refused.
  ASSERT_EQ(acdbOpenObject(ref, s.reference, AcDb::kForRead, false, AcDbBlockReference::desc()), Acad::eOk);
  auto* first = new AcDbSpatialFilter;
  ASSERT_EQ(first->setDefinition(points({{-2, -2}, {2, 2}}), AcGeVector3d::kZAxis, 0, 1e300, -1e300, true),
            Acad::eOk);
  // After the refusal the filter still belongs to the test, which passes the same pointer again
  // below. Once it has been added it is closed, not deleted.
  EXPECT_EQ(AcDbIndexFilterManager::addFilter(ref, first), Acad::eNotOpenForWrite);
  ASSERT_EQ(ref->upgradeOpen(), Acad::eOk);
  ASSERT_EQ(AcDbIndexFilterManager::addFilter(ref, first), Acad::eOk);
  // The id is taken while the filter is open; later it is the only way to see that the replaced
  // filter was erased.
  AcDbObjectId firstId = first->objectId();
  first->close();
  // A second clip replaces the first.
  auto* clip = new AcDbSpatialFilter;
  ASSERT_EQ(clip->setDefinition(points({{-1.5, -0.5}, {1.5, -0.5}, {0, 2.25}}), AcGeVector3d::kZAxis, -1, 1e300,
                                -1e300, true),
            Acad::eOk);
  ASSERT_EQ(AcDbIndexFilterManager::addFilter(ref, clip), Acad::eOk);
  clip->close();
  EXPECT_TRUE(firstId.isErased());
  EXPECT_EQ(AcDbIndexFilterManager::numFilters(ref), 1);
  // Read before the reference is closed, as the pointer must not be used afterwards.
  AcDbObjectId xdict = ref->extensionDictionary();
  ref->close();

  // Where it lives: extension dictionary, "ACAD_FILTER", "SPATIAL".
  AcDbDictionary* x = nullptr;
  ASSERT_EQ(acdbOpenObject(x, xdict, AcDb::kForRead), Acad::eOk);
  AcDbObject* fd = nullptr;
  // This form of getAt opens the entry, so fd needs a close of its own, apart from the dictionary
  // it came from.
  ASSERT_EQ(x->getAt("ACAD_FILTER", fd, AcDb::kForRead), Acad::eOk);
  x->close();
  AcDbObjectId spatial;
  EXPECT_EQ(AcDbDictionary::cast(fd)->getAt("SPATIAL", spatial), Acad::eOk);
  fd->close();

  std::string dir = quortest::FreshDir("clipfilter");
  ASSERT_EQ(db.saveAs((dir + "/clip.dxf").c_str()), Acad::eOk) << db.lastFileError();
  // Built without the default drawing, since the file brings the contents.
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile((dir + "/clip.dxf").c_str()), Acad::eOk) << back.lastFileError();
  AcDbObjectId backRef;
  // Object ids hold for one database only. The handle is what the file keeps, so the reference is
  // found again through it.
  ASSERT_EQ(back.getAcDbObjectId(backRef, false, s.reference.handle()), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(ref, backRef, AcDb::kForRead), Acad::eOk);
  AcDbFilter* f = nullptr;
  ASSERT_EQ(AcDbIndexFilterManager::getFilter(ref, AcDbSpatialFilter::desc(), AcDb::kForRead, f), Acad::eOk);
  AcGePoint2dArray pts;
  AcGeVector3d n;
  double elevation = 0, front = 0, back2 = 0;
  bool enabled = false;
  AcDbSpatialFilter::cast(f)->getDefinition(pts, n, elevation, front, back2, enabled);
  f->close();
  EXPECT_EQ(pts, points({{-1.5, -0.5}, {1.5, -0.5}, {0, 2.25}}));
  EXPECT_EQ(elevation, -1);
  // Compared with a tenth of the 1e300 that was set, so the exact large number in the file does
  // not matter.
  EXPECT_GE(front, 1e299);  // no depth clipping
  EXPECT_LE(back2, -1e299);
  EXPECT_TRUE(enabled);
  // The reference was opened for read above, and taking a filter off changes it.
  ASSERT_EQ(ref->upgradeOpen(), Acad::eOk);
  EXPECT_EQ(AcDbIndexFilterManager::removeFilter(ref, AcDbSpatialFilter::desc()), Acad::eOk);
  EXPECT_EQ(AcDbIndexFilterManager::numFilters(ref), 0);
  ref->close();

  std::string out;
  // An independent reader checks the file. It was saved before the filter was removed in memory,
  // so the filter is still in it.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("errors", len(doc.audit().errors))
ref = doc.modelspace().query("INSERT")[0]
f = ref.get_extension_dict()["ACAD_FILTER"]["SPATIAL"]
print(f.dxftype(), [(t.code, t.value) for t in f.xtags.subclasses[2] if t.code == 70])
)",
                                {dir + "/clip.dxf"}, out),
            0)
      << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  // Group 70 counts the boundary points: 3 for the triangle, where the replaced rectangle had 2.
  EXPECT_NE(out.find("SPATIAL_FILTER [(70, 3)]"), std::string::npos) << out;
}
