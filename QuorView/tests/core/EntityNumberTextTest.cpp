// Numbers in the entities' text forms and property answers: six decimals with trailing
// zeros removed, the same in every process locale; and the characteristic points every
// entity type answers to the "POINT" key.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "QuorStd/CDoubleArray.h"
#include "QuorView/JArc.h"
#include "QuorView/JBlock.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JLine.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "QuorViewTestGeom.h"

namespace {

using quortest::viewgeom::kPi;

struct NumberTextCase {
  const char* what;
  std::function<std::unique_ptr<JImage>()> make;
  const char* text;    // GetDataToString; nullptr: not checked here
  const char* points;  // GetEnt("POINT")
};

// A line turned a quarter clockwise: its end lands a rounding error off the axis.
std::unique_ptr<JImage> TurnedLine() {
  auto line = std::make_unique<JLine>(JPoint3d(0, 0, 0), JPoint3d(10, 0, 0), "0");
  JMatrix turn;
  turn.Rotating(kPi / 2);
  line->transformBy(turn);
  return line;
}

const std::vector<NumberTextCase>& Cases() {
  static const std::vector<NumberTextCase> cases = {
      {"line turned by 90 degrees", TurnedLine, "LINE=|=0,0,0=|=0,-10,0=|=0=|=256",
       "0,0,0:0,-10,0=|="},
      {"line with small, long and negative coordinates",
       [] {
         auto l = std::make_unique<JLine>(JPoint3d(-1e-7, 1.0 / 3, 1234.5678901),
                                          JPoint3d(0.1 + 0.2, -2.5, 4e-7), "L");
         l->m_nColor = 7;
         return l;
       },
       // "-0" reads "0" in the entity's own form; the point list keeps the point's form.
       "LINE=|=0,0.333333,1234.56789=|=0.3,-2.5,0=|=L=|=7", "-0,0.333333,1234.56789:0.3,-2.5,0=|="},
      {"circle", [] { return std::make_unique<JCircle>(JPoint3d(1.0 / 3, 2, 0), 0.1 + 0.2, "0"); },
       "CIRCLE=|=0.333333,2,0=|=0.3=|=0=|=256=|=0,0,1", "0.333333,2,0=|="},
      {"arc", [] { return std::make_unique<JArc>(JPoint3d(0, 0, 0), 2, 0.0, kPi / 2, 0, "0"); },
       "ARC=|=0,0,0=|=2=|=0=|=1.570796=|=0=|=256=|=0,0,1=|=0", "0,0,0:2,0,0:0,2,0=|="},
      {"polyline",
       [] {
         auto pl = std::make_unique<JPolyLine>();
         pl->m_Points.Add(JPoint3d(0, 0, 0));
         pl->m_Points.Add(JPoint3d(10.5, 2, 0));
         pl->m_Points.Add(JPoint3d(2e-15, 0.1 + 0.2, -3));
         pl->m_Bulges = CDoubleArray{0.5, 1.0 / 3};
         pl->m_dWidth = 0.25;
         pl->m_sLayer = "Kerb";
         return pl;
       },
       "POLYLINE=|=0,0,0:10.5,2,0:0,0.3,-3=|=0.5:0.333333=|=0.25=|=0=|=Kerb=|=256=|==|==|==|=0",
       "0,0,0:10.5,2,0:0,0.3,-3=|="},
      {"text: its insertion point",
       [] {
         auto t = std::make_unique<JText>();
         t->m_InsertPoint = JPoint3d(1.0 / 3, 2, 1e-9);
         return t;
       },
       nullptr, "0.333333,2,0=|="},
      {"dimension: its three defining points",
       [] {
         auto d = std::make_unique<JDimLinear>();
         d->m_pt1 = JPoint3d(0, 0, 0);
         d->m_pt2 = JPoint3d(2.0 / 3, 0, 0);
         d->m_ptDim = JPoint3d(0.5, 1e-12, 0);
         return d;
       },
       nullptr, "0,0,0:0.666667,0,0:0.5,0,0=|="},
      {"block reference: no points",
       [] {
         return std::make_unique<JBlock>(JPoint3d(1.0 / 3, 0, 0), "door", JPoint3d(1, 1, 1), kPi);
       },
       "BLOCK=|=-1=|=door=|=0.333333,0,0=|=3.141593=|=1,1,1=|==|=256=|=0", "=|="},
      {"point marker: no points",
       [] {
         auto p = std::make_unique<JPoint>();
         p->m_ptPosition = JPoint3d(2.0 / 3, -1e-9, 5);
         return p;
       },
       nullptr, "=|="},
  };
  return cases;
}

// Runs check under the "C" locale and, where it is installed, under one whose decimal
// mark is a comma; the process locale is "C" again afterwards.
void InEveryLocale(const std::function<void()>& check) {
  {
    SCOPED_TRACE("C");
    check();
  }
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"}) {
    if (!std::setlocale(LC_NUMERIC, name)) continue;
    SCOPED_TRACE(name);
    check();
    break;
  }
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace

TEST(EntityNumberText, SixDecimalsTrimmedInEveryLocale) {
  InEveryLocale([] {
    for (const NumberTextCase& c : Cases()) {
      SCOPED_TRACE(c.what);
      std::unique_ptr<JImage> e = c.make();
      if (c.text) {
        EXPECT_EQ(e->GetDataToString(), c.text);
      }
      EXPECT_EQ(e->GetEnt("POINT"), c.points);
      EXPECT_EQ(e->GetEnt("point"), c.points);
    }
  });
}

TEST(EntityNumberText, TextsReadBackInEveryLocale) {
  InEveryLocale([] {
    JLine line;
    ASSERT_EQ(line.SetDataByString("LINE=|=1.5,-2.25,0.125=|=1e3,0,0=|=L=|=7"), 1);
    EXPECT_EQ(line.m_StartPoint.x, 1.5);
    EXPECT_EQ(line.m_StartPoint.y, -2.25);
    EXPECT_EQ(line.m_EndPoint.x, 1000);
    EXPECT_EQ(line.GetDataToString(), "LINE=|=1.5,-2.25,0.125=|=1000,0,0=|=L=|=7");
    JCircle circle;
    ASSERT_EQ(circle.SetEnt("40", "2.75"), 1);
    EXPECT_EQ(circle.GetEnt("40"), "2.75");
    EXPECT_EQ(line.GetEnt("LTSCALE"), "1");
    EXPECT_EQ(line.SetEnt("ALPHA", "0.5"), 1);
    EXPECT_EQ(line.GetEnt("ALPHA"), "0.5=|=");
  });
}

// The two libraries choose differently for values no number reads: entity texts store
// "0", so every reader of a stored entity takes it; value lists keep the C library's
// words; the point's own form keeps a tiny negative's sign.
TEST(EntityNumberText, NonFiniteValuesAsEachWriterStoresThem) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();

  JLine line(JPoint3d(nan, inf, -inf), JPoint3d(500000.5, 4000000.25, nan), "L");
  EXPECT_EQ(line.GetDataToString(), "LINE=|=0,0,0=|=500000.5,4000000.25,0=|=L=|=256");
  JCircle circle(JPoint3d(0, 0, 0), inf, "0");
  EXPECT_EQ(circle.GetEnt("40"), "0");

  CDoubleArray values{nan, inf, -inf, -1e-9};
  EXPECT_EQ(values.GetDataToString(","), "nan,inf,-inf,0");

  EXPECT_EQ(JPoint3d(-1e-9, 1e-9, -0.0).GetDataToString(","), "-0,0,-0");
  EXPECT_EQ(JPoint3d(nan, inf, -2.5).GetDataToString(","), "nan,inf,-2.5");
}
