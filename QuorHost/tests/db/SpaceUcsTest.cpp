// The user coordinate systems and elevations of model space and paper space, as the
// database keeps them and as the drawing file's header carries them.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include "../CadHostTestUtil.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbDatabase.h"

namespace {
const AcGePoint3d kModelOrigin(39512345.5, 4012345.25, 88.0);  // zone-prefixed easting
const AcGePoint3d kPaperOrigin(12.5, 7.25, 0);

using cadhosttest::ExpectPoint;
void ExpectVector(const AcGeVector3d& got, const AcGeVector3d& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-12) << what;
  EXPECT_NEAR(got.y, want.y, 1e-12) << what;
  EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

// Both spaces turned and raised differently, so no value can stand in for another.
void SetBoth(AcDbDatabase& db) {
  const double s = std::sqrt(0.5);
  ASSERT_EQ(db.setUcsorg(kModelOrigin), Acad::eOk);
  ASSERT_EQ(db.setUcsxdir(AcGeVector3d(3, 3, 0)), Acad::eOk);  // kept as a unit vector
  ASSERT_EQ(db.setUcsydir(AcGeVector3d(-s, s, 0)), Acad::eOk);
  ASSERT_EQ(db.setElevation(131.5), Acad::eOk);
  ASSERT_EQ(db.setPucsorg(kPaperOrigin), Acad::eOk);
  ASSERT_EQ(db.setPucsxdir(AcGeVector3d(0, 1, 0)), Acad::eOk);
  ASSERT_EQ(db.setPucsydir(AcGeVector3d(-2, 0, 0)), Acad::eOk);
  ASSERT_EQ(db.setPelevation(-4.25), Acad::eOk);
}

void ExpectBoth(AcDbDatabase& db) {
  const double s = std::sqrt(0.5);
  ExpectPoint(db.ucsorg(), kModelOrigin, "UCSORG");
  ExpectVector(db.ucsxdir(), AcGeVector3d(s, s, 0), "UCSXDIR");
  ExpectVector(db.ucsydir(), AcGeVector3d(-s, s, 0), "UCSYDIR");
  EXPECT_DOUBLE_EQ(db.elevation(), 131.5);
  ExpectPoint(db.pucsorg(), kPaperOrigin, "PUCSORG");
  ExpectVector(db.pucsxdir(), AcGeVector3d(0, 1, 0), "PUCSXDIR");
  ExpectVector(db.pucsydir(), AcGeVector3d(-1, 0, 0), "PUCSYDIR");
  EXPECT_DOUBLE_EQ(db.pelevation(), -4.25);
}
}  // namespace

TEST(SpaceUcs, EachSpaceKeepsItsOwnSystemAndRefusesAxesOfNoLength) {
  AcDbDatabase db;
  ExpectVector(db.pucsxdir(), AcGeVector3d::kXAxis, "a new drawing's paper space is the world");
  EXPECT_EQ(db.pelevation(), 0);
  SetBoth(db);
  ExpectBoth(db);
  EXPECT_EQ(db.setUcsxdir(AcGeVector3d(0, 0, 0)), Acad::eInvalidInput);
  EXPECT_EQ(db.setPucsydir(AcGeVector3d(0, 0, 0)), Acad::eInvalidInput);
  EXPECT_EQ(db.setElevation(std::nan("")), Acad::eInvalidInput);
  ExpectBoth(db);
}

TEST(SpaceUcs, TheHeaderCarriesBothSpacesBetweenTheHostAndEzdxf) {
  const std::string dir = quortest::FreshDir("spaceucs"), path = dir + "/host.dxf", theirs = dir + "/ezdxf.dxf";
  AcDbDatabase db;
  SetBoth(db);
  ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
  ExpectBoth(back);

  // ezdxf reads the host's header and writes its own, which the host reads.
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
h = doc.header
print("org", "%.3f %.3f %.3f" % tuple(h["$UCSORG"]), "pelev", h["$PELEVATION"], "elev", h["$ELEVATION"])
print("pxdir", "%.3f %.3f %.3f" % tuple(h["$PUCSXDIR"]))
out = ezdxf.new("R2010")
out.header["$UCSORG"] = (500123.5, 4000456.25, 10.0)
out.header["$UCSXDIR"] = (0.0, 1.0, 0.0)
out.header["$UCSYDIR"] = (-1.0, 0.0, 0.0)
out.header["$PUCSORG"] = (5.0, 6.0, 0.0)
out.header["$ELEVATION"] = 42.0
out.header["$PELEVATION"] = 1.5
out.saveas(sys.argv[2])
)",
                                {path, theirs}, out),
            0)
      << out;
  EXPECT_NE(out.find("org 39512345.500 4012345.250 88.000 pelev -4.25 elev 131.5"), std::string::npos) << out;
  EXPECT_NE(out.find("pxdir 0.000 1.000 0.000"), std::string::npos) << out;
  AcDbDatabase fromEzdxf(false);
  ASSERT_EQ(fromEzdxf.readDxfFile(theirs.c_str()), Acad::eOk) << fromEzdxf.lastFileError();
  ExpectPoint(fromEzdxf.ucsorg(), AcGePoint3d(500123.5, 4000456.25, 10.0), "UCSORG");
  ExpectVector(fromEzdxf.ucsxdir(), AcGeVector3d(0, 1, 0), "UCSXDIR");
  ExpectVector(fromEzdxf.ucsydir(), AcGeVector3d(-1, 0, 0), "UCSYDIR");
  ExpectPoint(fromEzdxf.pucsorg(), AcGePoint3d(5, 6, 0), "PUCSORG");
  EXPECT_DOUBLE_EQ(fromEzdxf.elevation(), 42.0);
  EXPECT_DOUBLE_EQ(fromEzdxf.pelevation(), 1.5);
}
