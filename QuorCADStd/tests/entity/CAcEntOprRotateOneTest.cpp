#include <gtest/gtest.h>

#include <string>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbLine.h"

namespace {

using cadstdtest::kPi;
using cadstdtest::WorkingDrawing;

// The turn is about the base point, not the origin: at site coordinates a turn about
// the origin would throw the line kilometres away.
TEST(CAcEntOprRotateOne, TurnsTheEntityAboutTheBasePoint) {
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    const AcGePoint3d base = AcGePoint3d::kOrigin + site;
    const AcDbObjectId id = cadstdtest::Append(
        d.db()->modelSpaceId(),
        new AcDbLine(base + AcGeVector3d(1, 0, 0), base + AcGeVector3d(2, 0, 0)));
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
    CAcEntOpr::RotateEntity(line, base, kPi / 2);
    line->close();

    // In no drawing: turned the same way, clockwise for a negative angle.
    AcDbLine loose(base + AcGeVector3d(3, 4, 0), base + AcGeVector3d(3, 5, 0));
    CAcEntOpr::RotateEntity(&loose, base + AcGeVector3d(3, 3, 0), -kPi / 2);
    cadstdtest::ExpectNear(loose.startPoint(), base + AcGeVector3d(4, 3, 0), "loose start");
    cadstdtest::ExpectNear(loose.endPoint(), base + AcGeVector3d(5, 3, 0), "loose end");
    CAcEntOpr::RotateEntity(static_cast<AcDbEntity*>(nullptr), base, 1.0);  // does nothing

    const std::string file = quortest::FreshDir("rotate_one") + "/turned.dxf";
    ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
    std::string out;
    ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
ox, oy = float(sys.argv[2]), float(sys.argv[3])
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    s, t = e.dxf.start, e.dxf.end
    print('%s %.6f %.6f %.6f %.6f' % (e.dxftype(), s.x - ox, s.y - oy, t.x - ox, t.y - oy))
)",
                                  {file, std::to_string(site.x), std::to_string(site.y)}, out),
              0)
        << out;
    EXPECT_EQ(out, "LINE 0.000000 1.000000 0.000000 2.000000\n");
  }
}

}  // namespace
