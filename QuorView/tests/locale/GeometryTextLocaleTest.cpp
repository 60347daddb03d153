// Text forms of points, rectangles, matrices, entities and dimensions under a
// comma-decimal process locale, with a Qt application object alive.
#include <gtest/gtest.h>

#include <string>

#include "QuorLocaleAppTest.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRect.h"
#include "QuorView/JText.h"

namespace {

class GeometryNumberText : public quortest::CommaLocaleAppTest {};

// The dimension has its centre at the origin and its second point at (radius, 0, 0), so the
// measured distance equals the argument: 2.5 should give "R2.5". The IsA check must come before
// the cast, and a result without a TEXT part yields a marker string that fails the comparison
// instead of crashing.
std::string RadiusText(double radius) {
  JDimLinear d;
  d.m_nKind = JDimLinear::Radius;
  d.m_pt3 = JPoint3d(0, 0, 0);
  d.m_pt4 = JPoint3d(radius, 0, 0);
  JImageArray parts = d.explode();
  for (int i = 0; i < parts.GetSize(); ++i)
    if (parts[i]->IsA() == "TEXT") return static_cast<JText*>(parts[i])->m_sText;
  return "<no text>";
}

TEST_F(GeometryNumberText, WrittenTextsUseAPoint) {
  JMatrix scaled;
  scaled.SetDataByString("0.5,0,0,0,0,1,0,0,0,0,1,0,-2.5,0,0,1", ",");
  JPolyLine pl;
  pl.SetEnt("43", "2.5");
  // Number styles differ by type: the rectangle keeps six decimals, the others drop trailing
  // zeros, and "%.1f" rounds 1.26 to 1.3.
  const struct {
    const char* what;
    std::string got;
    const char* expected;
  } cases[] = {
      {"point", JPoint3d(1.5, 2, -0.25).GetDataToString(), "1.5,2,-0.25"},
      {"point with format", JPoint3d(1.26, 2, 3).GetDataToString(";", 0, "%.1f"), "1.3;2;3"},
      {"rectangle", JRect(1.5, 4, 3, 2).GetDataToString(), "1.500000,4.000000,3.000000,2.000000"},
      {"matrix", scaled.GetDataToString(","), "0.5,0,0,0,0,1,0,0,0,0,1,0,-2.5,0,0,1"},
      {"polyline width", pl.GetEnt("43"), "2.5"},
      {"radius dimension", RadiusText(2.5), "R2.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// A reader that followed the process locale would stop at the point and take "1.5" as 1. The
// inputs are exact binary fractions, so plain equality works.
TEST_F(GeometryNumberText, ReadTextsTakeAPoint) {
  JPoint3d p;
  ASSERT_EQ(p.SetDataByString("1.5,-2.25,0.125"), 1);
  EXPECT_EQ(p.x, 1.5);
  EXPECT_EQ(p.y, -2.25);
  EXPECT_EQ(p.z, 0.125);

  JRect r;
  r.SetDataByString("0.5,1.5,2.5,3.5");
  EXPECT_EQ(r.GetDataToString(), "0.500000,1.500000,2.500000,3.500000");
}

}  // namespace
