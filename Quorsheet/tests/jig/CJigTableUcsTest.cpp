// The placement jig under a moved and turned user system: the table the peer reader finds
// is the one placed under the world system at the same typed points, carried by the user
// system's matrix (built by the peer reader from the origin and axes).
#include <gtest/gtest.h>

#include <cmath>

#include "../SheetTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "Quorsheet/CJigTable.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbText.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedhost.h"

namespace {

// Full precision: at survey coordinates a rounded axis would move the far corners.
std::string Triple(double a, double b, double c) {
  char buf[96];
  snprintf(buf, sizeof buf, "%.17g,%.17g,%.17g", a, b, c);
  return buf;
}

struct UcsCase {
  const char* name;
  AcGePoint3d origin;
  AcGeVector3d x, y;
};

class CJigTableUcsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    acedSetCurrentUCS(AcGeMatrix3d::kIdentity);
    host.Input().Clear();
  }

  // Places a 4 x 2 table with one header row split at 35 below the first click, both
  // parts by clicks, under the given user system (none: the world); saves the drawing.
  void Place(const UcsCase* ucs, const std::string& file) {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    ASSERT_NE(db, nullptr);
    AcGeMatrix3d m;
    m.setCoordSystem(ucs ? ucs->origin : AcGePoint3d::kOrigin, ucs ? ucs->x : AcGeVector3d::kXAxis,
                     ucs ? ucs->y : AcGeVector3d::kYAxis,
                     ucs ? ucs->x.crossProduct(ucs->y) : AcGeVector3d::kZAxis);
    ASSERT_EQ(acedSetCurrentUCS(m), Acad::eOk);
    host.Input().Clear();
    // Typed points are user points.
    host.Input().Type("S\n55,-35\n55,-70\n115,-35\n");
    CTableParam t = sheettest::MakeTable(4, 2, 10.0, 20.0);
    t.SetTitleCount(1);
    CJigTable jig;
    jig.m_table = t;
    EXPECT_EQ(jig.doIt(), AcEdJig::kOther);
    ASSERT_EQ(db->saveAs(file.c_str()), Acad::eOk);
  }

  cadhost::Host& host = cadhost::Host::Current();
};

TEST_F(CJigTableUcsTest, ATablePlacedUnderAUserSystemIsTheWorldOneCarriedByIt) {
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6), ct = std::cos(0.7), st = std::sin(0.7);
  const AcGePoint3d site(512345.5, 4012345.25, 120.0);
  const UcsCase cases[] = {
      {"turned at the origin", AcGePoint3d(10, 20, 0), AcGeVector3d(c, s, 0), AcGeVector3d(-s, c, 0)},
      {"turned at the site", site, AcGeVector3d(c, s, 0), AcGeVector3d(-s, c, 0)},
      {"turned the other way at the site", site + AcGeVector3d(-1500.25, 730.5, 0), AcGeVector3d(0, -1, 0),
       AcGeVector3d(1, 0, 0)},
      {"tilted at the site", site, AcGeVector3d(c, s, 0), AcGeVector3d(-s * ct, c * ct, st)},
  };
  const std::string dir = quortest::FreshDir("jigucs");
  const std::string world = dir + "/world.dxf";
  Place(nullptr, world);
  for (const UcsCase& u : cases) {
    SCOPED_TRACE(u.name);
    const std::string file = dir + "/ucs.dxf";
    Place(&u, file);
    std::string out;
    ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
from ezdxf.math import UCS, Vec3
o, x, y = (Vec3(*map(float, sys.argv[i].split(','))) for i in (3, 4, 5))
m = UCS(origin=o, ux=x, uy=y).matrix

def tol(v):
    return 1e-9 * max(1.0, abs(v.x) + abs(v.y) + abs(v.z))

def same(p, q):
    return (Vec3(p) - Vec3(q)).magnitude <= tol(Vec3(q))

def shapes(doc, carry):
    lines, texts = [], []
    for e in doc.modelspace():
        if carry:
            e = e.copy()
            e.transform(m)
        if e.dxftype() == 'LINE':
            lines.append(sorted([tuple(e.dxf.start), tuple(e.dxf.end)]))
        elif e.dxftype() == 'TEXT':
            p = e.dxf.align_point if e.dxf.hasattr('align_point') else e.dxf.insert
            texts.append((e.dxf.text, Vec3(e.ocs().to_wcs(p)), e.dxf.rotation % 360.0,
                          Vec3(e.dxf.extrusion), e.dxf.height))
    return sorted(lines), sorted(texts, key=lambda t: (t[0], t[1].x, t[1].y))

want = shapes(ezdxf.readfile(sys.argv[1]), True)
got = shapes(ezdxf.readfile(sys.argv[2]), False)
print('lines', len(got[0]), len(want[0]), 'texts', len(got[1]), len(want[1]))
unmatched = [w for w in want[0] if not any(same(g[0], w[0]) and same(g[1], w[1]) for g in got[0])]
print('unmatched lines', len(unmatched), unmatched[:2])
for g, w in zip(got[1], want[1]):
    ok = (g[0] == w[0] and same(g[1], w[1]) and (g[3] - w[3]).magnitude < 1e-9
          and min(abs(g[2] - w[2]), 360 - abs(g[2] - w[2])) < 1e-7 and abs(g[4] - w[4]) < 1e-9)
    if not ok:
        print('text', g, 'want', w)
)",
                                  {world, file, Triple(u.origin.x, u.origin.y, u.origin.z), Triple(u.x.x, u.x.y, u.x.z),
                                   Triple(u.y.x, u.y.y, u.y.z)},
                                  out),
              0)
        << out;
    EXPECT_EQ(out, "lines 13 13 texts 10 10\nunmatched lines 0 []\n");
  }
}

// A pointer click is a world point: the table's corner is where it was clicked, the
// table turned with the user system.
TEST_F(CJigTableUcsTest, AClickedCornerStaysWhereItWasClicked) {
  const double c = std::cos(-1.0), s = std::sin(-1.0);
  for (const AcGePoint3d click : {AcGePoint3d(3, -4, 0), AcGePoint3d(512345.5, 4012345.25, 0)}) {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcGeMatrix3d m;
    m.setCoordSystem(click + AcGeVector3d(-700, 250, 0), AcGeVector3d(c, s, 0), AcGeVector3d(-s, c, 0),
                     AcGeVector3d::kZAxis);
    ASSERT_EQ(acedSetCurrentUCS(m), Acad::eOk);
    host.Input().Clear();
    host.Input().Pick(click.x, click.y, click.z);
    CJigTable jig;
    jig.m_table = sheettest::MakeTable(2, 2, 10.0, 20.0);
    EXPECT_EQ(jig.doIt(), AcEdJig::kOther);
    int found = 0;
    AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
    const double tol = 1e-9 * std::max(1.0, click.x + click.y);
    for (int i = 0; i < ids.length(); ++i) {
      AcDbText* t = nullptr;
      if (acdbOpenObject(t, ids[i], AcDb::kForRead) != Acad::eOk || !t) continue;
      if (std::string(t->textStringConst()) == "1,0") {
        // Cell (1, 0) is centred 10 along the user x axis and 15 down its y axis.
        ++found;
        EXPECT_NEAR(t->alignmentPoint().x, click.x + 10 * c + 15 * s, tol);
        EXPECT_NEAR(t->alignmentPoint().y, click.y + 10 * s - 15 * c, tol);
        EXPECT_NEAR(t->rotation(), -1.0, 1e-12);
      }
      t->close();
    }
    EXPECT_EQ(found, 1);
  }
}

}  // namespace
