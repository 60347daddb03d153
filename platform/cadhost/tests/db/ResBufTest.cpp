#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/adsdef.h"

TEST(ResBuf, SelectionFilterListsCarryTheirTexts) {
  resbuf* rb = acutBuildList(-4, "<OR", RTDXF0, "LINE,CIRCLE", 8, "ROADS", -4, "OR>", RTNONE);
  ASSERT_NE(rb, nullptr);
  const char* expected[] = {"<OR", "LINE,CIRCLE", "ROADS", "OR>"};
  const int codes[] = {-4, RTDXF0, 8, -4};
  int i = 0;
  for (const resbuf* p = rb; p; p = p->rbnext, ++i) {
    ASSERT_LT(i, 4);
    EXPECT_EQ(p->restype, codes[i]);
    ASSERT_NE(p->resval.rstring, nullptr);
    EXPECT_STREQ(p->resval.rstring, expected[i]);
  }
  EXPECT_EQ(i, 4);
  resbuf* copy = acutDuplicateRb(rb);
  acutRelRb(rb);
  EXPECT_STREQ(copy->rbnext->resval.rstring, "LINE,CIRCLE");
  acutRelRb(copy);
}

TEST(ResBuf, GroupCodeKinds) {
  struct Case {
    int code, kind;
  } cases[] = {{-1, RTENAME}, {-2, RTENAME}, {-3, RTNONE}, {-4, RTSTR}, {-5, RTSTR},
               {0, RTSTR},    {8, RTSTR},    {10, RT3DPOINT}, {40, RTREAL}, {62, RTSHORT},
               {90, RTLONG},  {160, RTINT64}, {310, RTDXF0}, {330, RTENAME}, {1004, RTDXF0},
               {1010, RT3DPOINT}, {1040, RTREAL}, {1070, RTSHORT}, {1071, RTLONG}};
  for (const Case& c : cases) EXPECT_EQ(acdbGroupCodeToType(c.code), c.kind) << c.code;
}

TEST(ResBuf, ExtendedDataMarkerTakesNoValue) {
  resbuf* rb = acutBuildList(-3, 1001, "QUOR_APP", 1070, 7, RTNONE);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->restype, -3);
  ASSERT_NE(rb->rbnext, nullptr);
  EXPECT_STREQ(rb->rbnext->resval.rstring, "QUOR_APP");
  EXPECT_EQ(rb->rbnext->rbnext->resval.rint, 7);
  acutRelRb(rb);
}

namespace {
std::string gPrinted;
void capture(const char* text) { gPrinted += text; }
}  // namespace

TEST(ResBuf, PrintfPassesLongTextsWhole) {
  gPrinted.clear();
  cadhostSetPrintHook(&capture);
  std::string handles;
  for (int i = 0; i < 3000; ++i) handles += std::to_string(0x1000 + i) + ",";
  int n = acutPrintf("\nHandles: %s end", handles.c_str());
  cadhostSetPrintHook(nullptr);
  EXPECT_EQ(gPrinted, "\nHandles: " + handles + " end");
  EXPECT_EQ(n, static_cast<int>(gPrinted.size()));
}

TEST(ResBuf, SelectionSetNamesAreNoEntityNames) {
  ads_name ss = {42, 0x5353};
  AcDbObjectId id;
  EXPECT_EQ(acdbGetObjectId(id, ss), Acad::eInvalidAdsName);
  EXPECT_TRUE(id.isNull());
}
