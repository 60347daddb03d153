/*
 * Checks the dimension builders of CAcEntAdd from three sides: the geometry an outside reader,
 * ezdxf, finds in the saved DXF, the refusal of extension points that all but coincide, and the
 * space a dimension lands in when no database is passed. A test first makes a WorkingDrawing,
 * because calls with a null database go to that drawing. The first test saves its dimensions and
 * compares the text printed by Python with lines put together by DimPt, so the two must keep the
 * same number format. The other tests look at the objects through the host API instead.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace {

using cadstdtest::WorkingDrawing;

// Makes a style that differs from the default in name alone and returns its id. Record and table
// are both closed before the return, so that the builders under test can open them again.
AcDbObjectId AddDimStyle(AcDbDatabase* db, const char* name) {
  AcDbDimStyleTable* table = nullptr;
  EXPECT_EQ(db->getDimStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbDimStyleTableRecord;
  rec->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, rec), Acad::eOk);
  rec->close();
  table->close();
  return id;
}

// Has to print exactly like p() in the Python script, four decimals and no blank after the comma,
// because the results are compared as strings.
std::string DimPt(double x, double y) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.4f,%.4f)", x, y);
  return buf;
}

// The six kinds as the peer reads their defining points back, at the origin and on
// site: each line gives the kind, layer, style, text and the points the kind defines.
TEST(CAcEntAddDimension, DefiningPointsAsThePeerReadsThem) {
  // The second round uses coordinates in the hundreds of thousands and millions, where lost
  // precision or a point not moved along with the others shows up. The expected lines are the same
  // for both rounds, since the script subtracts the site again.
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    const AcDbObjectId style = AddDimStyle(d.db(), "QR"), layer = cadstdtest::AddLayer(d.db(), "Dims");
    auto P = [&](double x, double y) { return AcGePoint3d(x, y, 0) + site; };
    // Seven dimensions for six kinds, the rotated one being made with and without an angle. Null
    // and explicit databases are mixed on purpose: both must reach the same drawing, or a line
    // would be missing from the output. The order here is the order of the expected lines.
    std::vector<AcDbObjectId> ids = {
        CAcEntAdd::AddAlignedDimension(P(0, 0), P(30, 40), P(-4, 3), "<> m", layer, style, nullptr,
                                       nullptr),
        CAcEntAdd::AddRotateDimension(0.25, P(0, 0), P(30, 0), P(0, -5), "", layer, style, nullptr,
                                      d.db()),
        CAcEntAdd::AddRotateDimension(P(0, 0), P(0, 10), P(-3, 0), "", layer, style, nullptr,
                                      nullptr),
        CAcEntAdd::AddAngleDimension(P(0, 0), P(10, 0), P(0, 0), P(0, 10), P(5, 5), "", layer,
                                     style, nullptr, nullptr),
        CAcEntAdd::AddAngleDimension(P(1, 1), P(11, 1), P(1, 11), P(6, 6), "A", layer, style,
                                     nullptr, nullptr),
        CAcEntAdd::AddRadialDimension(P(5, 5), P(8, 9), 2.0, "", layer, style, nullptr, nullptr),
        CAcEntAdd::AddDiametricDimension(P(5, 5), P(8, 9), 1.5, "", layer, style, nullptr, nullptr),
    };
    // A null id means that nothing was made; stopping here gives a clearer failure than a missing
    // line in the output.
    for (const AcDbObjectId& id : ids) ASSERT_FALSE(id.isNull());

    const std::string file = quortest::FreshDir("entadd_dim") + "/dims.dxf";
    ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
    std::string out;
    // The low three bits of dimtype hold the kind and the higher ones are flags, hence the mask
    // with 7. DXF gives the numbered points a different meaning for each kind, so each branch
    // prints them in the order of the builder's arguments. The angle is stored in degrees and is
    // turned back into radians; an absent one counts as 0.
    ASSERT_EQ(quortest::RunPython(R"(
import sys, math, ezdxf
doc = ezdxf.readfile(sys.argv[1])
ox, oy = float(sys.argv[2]), float(sys.argv[3])
def p(v): return '(%.4f,%.4f)' % (v.x - ox, v.y - oy)
for e in doc.modelspace().query('DIMENSION'):
    k = e.dimtype & 7
    head = '%d %s %s %r' % (k, e.dxf.layer, e.dxf.dimstyle, e.dxf.text)
    if k in (0, 1):
        print(head, p(e.dxf.defpoint2), p(e.dxf.defpoint3), p(e.dxf.defpoint), '%.6f' % math.radians(e.dxf.get('angle', 0)))
    elif k == 2:
        print(head, p(e.dxf.defpoint2), p(e.dxf.defpoint3), p(e.dxf.defpoint4), p(e.dxf.defpoint), p(e.dxf.defpoint5))
    elif k == 5:
        print(head, p(e.dxf.defpoint4), p(e.dxf.defpoint2), p(e.dxf.defpoint3), p(e.dxf.defpoint))
    else:
        print(head, p(e.dxf.defpoint), p(e.dxf.defpoint4), '%.4f' % e.dxf.leader_length)
)",
                                  {file, std::to_string(site.x), std::to_string(site.y)}, out),
              0)
        << out;
    // Two values are derived rather than passed in. The points (0,0) and (0,10) lie straight above
    // each other, which gives pi/2 = 1.570796 as the rotation. The diametric centre (5,5) with
    // chord point (8,9) gives (2*5-8, 2*5-9) = (2,1) as the opposite point.
    const std::vector<std::string> want = {
        "1 Dims QR '<> m' " + DimPt(0, 0) + " " + DimPt(30, 40) + " " + DimPt(-4, 3) + " 0.000000",
        "0 Dims QR '' " + DimPt(0, 0) + " " + DimPt(30, 0) + " " + DimPt(0, -5) + " 0.250000",
        // Without a rotation: along the two points.
        "0 Dims QR '' " + DimPt(0, 0) + " " + DimPt(0, 10) + " " + DimPt(-3, 0) + " 1.570796",
        "2 Dims QR '' " + DimPt(0, 0) + " " + DimPt(10, 0) + " " + DimPt(0, 0) + " " +
            DimPt(0, 10) + " " + DimPt(5, 5),
        "5 Dims QR 'A' " + DimPt(1, 1) + " " + DimPt(11, 1) + " " + DimPt(1, 11) + " " +
            DimPt(6, 6),
        "4 Dims QR '' " + DimPt(5, 5) + " " + DimPt(8, 9) + " 2.0000",
        // The far chord point mirrors the chord point through the centre.
        "3 Dims QR '' " + DimPt(2, 1) + " " + DimPt(8, 9) + " 1.5000",
    };
    std::string joined;
    for (const std::string& w : want) joined += w + "\n";
    // One comparison of the whole text also catches a surplus dimension or a changed order.
    EXPECT_EQ(out, joined);
  }
}

TEST(CAcEntAddDimension, CoincidentExtensionPointsMakeNoLinearDimension) {
  WorkingDrawing d;
  // The points p and q are 0.000005 apart, which must still count as coincident, while the 0.00002
  // used further down must not. The limit therefore lies between the two, and it has to hold at
  // large site coordinates as well.
  const AcGePoint3d p(512345.25, 4012345.75, 0), q = p + AcGeVector3d(0, 5e-06, 0);
  EXPECT_TRUE(CAcEntAdd::AddAlignedDimension(p, p, p + AcGeVector3d(0, 5, 0), "",
                                             AcDbObjectId::kNull, AcDbObjectId::kNull, nullptr,
                                             nullptr)
                  .isNull());
  EXPECT_TRUE(CAcEntAdd::AddRotateDimension(p, q, p, "", AcDbObjectId::kNull, AcDbObjectId::kNull,
                                            nullptr, nullptr)
                  .isNull());
  // An explicit rotation does not rescue the call, although the direction would then be known
  // without the points.
  EXPECT_TRUE(CAcEntAdd::AddRotateDimension(0.3, p, q, p, "", AcDbObjectId::kNull,
                                            AcDbObjectId::kNull, nullptr, nullptr)
                  .isNull());
  // The Create forms refuse the same input with a null pointer where the Add forms return a null
  // id.
  EXPECT_EQ(CAcEntAdd::CreateAlignedDimension(p, q, p, "", AcDbObjectId::kNull, AcDbObjectId::kNull,
                                              nullptr),
            nullptr);
  EXPECT_EQ(CAcEntAdd::CreateRotateDimension(p, q, p, "", AcDbObjectId::kNull, AcDbObjectId::kNull,
                                             nullptr),
            nullptr);
  // Null ids alone would not show that the drawing stayed untouched, so model space itself is
  // checked for leftovers.
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, d.db()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(ms->entityIds().empty());
  ms->close();

  // A little more apart, and a memory form that stays the caller's with its style.
  const AcDbObjectId style = AddDimStyle(d.db(), "QR");
  // The gap runs along y, so the rotation derived from so short a distance must still be pi/2.
  AcDbRotatedDimension* mem = CAcEntAdd::CreateRotateDimension(
      p, p + AcGeVector3d(0, 2e-05, 0), p, "", d.db()->clayer(), style, nullptr);
  ASSERT_NE(mem, nullptr);
  EXPECT_TRUE(mem->objectId().isNull());
  EXPECT_EQ(mem->dimensionStyle(), style);
  EXPECT_NEAR(mem->rotation(), cadstdtest::kPi / 2, 1e-12);
  // The object was not added to a database, as its null id shows, so the caller owns it and has to
  // delete it.
  delete mem;
}

TEST(CAcEntAddDimension, ANullDatabaseIsTheWorkingDrawingsCurrentSpace) {
  WorkingDrawing d;
  ASSERT_EQ(d.db()->setTilemode(false), Acad::eOk);  // a layout's paper space is current
  const AcGePoint3d c(0, 0, 0), e(3, 4, 0);
  // The points keep clear of the coincidence limit: c to e is 5 long. A null id here would thus
  // come from the choice of space, not from refused geometry.
  const std::vector<AcDbObjectId> ids = {
      CAcEntAdd::AddAlignedDimension(c, e, c, "", AcDbObjectId::kNull, AcDbObjectId::kNull, nullptr,
                                     nullptr),
      CAcEntAdd::AddRotateDimension(c, e, c, "", AcDbObjectId::kNull, AcDbObjectId::kNull, nullptr,
                                    nullptr),
      CAcEntAdd::AddAngleDimension(c, e, c, AcGePoint3d(0, 5, 0), AcGePoint3d(1, 1, 0), "",
                                   AcDbObjectId::kNull, AcDbObjectId::kNull, nullptr, nullptr),
      CAcEntAdd::AddAngleDimension(c, e, AcGePoint3d(0, 5, 0), AcGePoint3d(1, 1, 0), "",
                                   AcDbObjectId::kNull, AcDbObjectId::kNull, nullptr, nullptr),
      CAcEntAdd::AddRadialDimension(c, e, 1, "", AcDbObjectId::kNull, AcDbObjectId::kNull, nullptr,
                                    nullptr),
      CAcEntAdd::AddDiametricDimension(c, e, 1, "", AcDbObjectId::kNull, AcDbObjectId::kNull,
                                       nullptr, nullptr),
  };
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenObject(ent, id, AcDb::kForRead), Acad::eOk);
    // The owner tells paper space from model space; a valid id alone would not.
    EXPECT_EQ(ent->ownerId(), d.db()->paperSpaceId());
    // No style asked for: the drawing's current one.
    EXPECT_EQ(AcDbDimension::cast(ent)->dimensionStyle().isNull(), false);
    ent->close();
  }
  // Makes model space current again before the drawing goes away.
  ASSERT_EQ(d.db()->setTilemode(true), Acad::eOk);
}

}  // namespace
