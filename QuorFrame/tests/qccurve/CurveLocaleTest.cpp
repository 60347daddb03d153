// Numbers in and out of the clothoid and intersection functions keep the "." of their
// text forms when the process locale writes a decimal comma.
#include "QuorFrame/CRunJImage.h"
#include "QuorLocaleTest.h"
#include "QuorStd/CSTDGlobeInfo.h"

namespace {

using CurveCommaLocale = quortest::CommaLocaleTest;

std::string Call(void (*fn)(), std::initializer_list<std::string> params, int result = 0) {
  CSTDGlobeInfo* g = STDGlobeInfo();
  g->SetParameter();
  int i = 0;
  for (const std::string& p : params) g->SetParameter(p, i++);
  fn();
  return g->GetResult(result);
}

TEST_F(CurveCommaLocale, NumbersKeepTheirPoint) {
  EXPECT_EQ(Call(&CRunJImage::ClothoidPtByLc, {"100", "100", "300", "2"}), "99.722222,5.544533");
  EXPECT_EQ(Call(&CRunJImage::ClothoidA, {"0.5", "12.5"}), "2.5");
  EXPECT_EQ(Call(&CRunJImage::InterLineCir, {"-10,3.5,0", "10,3.5,0", "0,0,0", "3.5", "0"}, 1),
            "0,3.5,0");
  EXPECT_EQ(Call(&CRunJImage::R2RType, {"0", "300.25"}, 1), "300.25");
}

}  // namespace
