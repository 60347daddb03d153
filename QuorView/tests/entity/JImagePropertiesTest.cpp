/*
 * Exercises the text interface of an entity: properties set and read by name or group code, id
 * lists and command texts. Without a platform, SetEnt and GetEnt work on the entity's own members;
 * with one, many keys are forwarded to a registered function. Object, parameters and result of
 * such a call pass through the shared STDGlobeInfo(), where a result stays until it is replaced.
 * AnswerOperation logs each call in g_ops, which SetUp empties.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JImage.h"

// Whether an answer ends in "=|=" depends on the property, not on the key form used: 62 and COLOR
// have it, 6 and LTYPE do not. Names match in either case.
TEST(JImageProperties, KeysByNameOrGroupCodeSetAndRead) {
  // key to set, value, key to read back, expected text.
  const struct {
    const char* setKey;
    const char* value;
    const char* getKey;
    const char* expect;
  } cases[] = {
      {"color", "3", "62", "3=|="},
      {"62", "4", "COLOR", "4=|="},
      {"LAYER", "墙", "8", "墙=|="},
      {"8", "B", "layer", "B=|="},
      {"linetype", "DASH", "6", "DASH"},
      {"6", "DOT", "LTYPE", "DOT"},
      {"48", "2.5", "LTSCALE", "2.5"},
      {"erase", "1", "60", "1"},
      {"ALPHA", "0.5", "alpha", "0.5=|="},
      {"MATE", "7", "mate", "7=|="},
      {"XDATA", "tag", "1000", "tag"},
      {"Smooth", "36", "SMOOTH", "36"},
      {"smoothlen", "0.1", "SmoothLen", "0.1"},
      {"handle", "2A", "HANDLE", "2A"},
      {"pfhandle", "3B", "PFHANDLE", "3B"},
      // Values are not validated: what does not parse reads as 0.
      {"COLOR", "red", "COLOR", "0=|="},
  };
  for (const auto& c : cases) {
    // A new entity for each row keeps a value set by one row from satisfying another.
    JImage e;
    EXPECT_EQ(e.SetEnt(c.setKey, c.value), 1) << c.setKey;
    EXPECT_EQ(e.GetEnt(c.getKey), c.expect) << c.setKey << " -> " << c.getKey;
  }
}

TEST(JImageProperties, ReadOnlyAndUnknownKeys) {
  JImage e;
  EXPECT_EQ(e.GetEnt("Smooth"), "24");
  EXPECT_EQ(e.GetEnt("smoothlen"), "1");
  EXPECT_EQ(e.GetEnt("0"), "IMAGE=|=");
  EXPECT_EQ(e.GetEnt("kind"), "IMAGE=|=");
  EXPECT_EQ(e.GetEnt("370"), "0");
  EXPECT_EQ(e.GetEnt("POINT"), "=|=");
  EXPECT_EQ(e.GetEnt("DATA"), "");
  EXPECT_EQ(e.GetEnt("MATERIAL"), "");  // settable, not readable
  EXPECT_EQ(e.GetEnt("nonsense"), "");
  EXPECT_EQ(e.GetEnt(""), "");
  EXPECT_EQ(e.SetEnt("MA", "steel"), 1);
  EXPECT_EQ(e.m_sMaterial, "steel");
  // Read-only and unknown keys both return 0, so the result does not tell them apart.
  EXPECT_EQ(e.SetEnt("370", "1"), 0);
  EXPECT_EQ(e.SetEnt("RECT", "1"), 0);
  EXPECT_EQ(e.SetEnt("", "1"), 0);
  EXPECT_EQ(e.SetEnt("nonsense", "1"), 0);

  e.m_Rect = JRect(0, 10, 20, 0);
  // The order is left, top, right, bottom, with six fixed decimals; single numbers such as LTSCALE
  // lose their trailing zeros instead.
  EXPECT_EQ(e.GetEnt("RECT"), "0.000000,10.000000,20.000000,0.000000");
  e.m_Rect = JRect();
  EXPECT_EQ(e.GetEnt("rect"), "0.000000,0.000000,0.000000,0.000000");
  e.m_Box = JBoundingBox(JPoint3d(1, 2, 3), JPoint3d(4, 5, 6));
  EXPECT_EQ(e.GetEnt("BOX"), e.m_Box.GetDataToString());
}

TEST(JImageProperties, GroupCodeFiveReadsWhatItSets) {
  JImage e;
  e.m_sHandle = "OWN";
  // Code 5 means the platform handle both in setting and in reading, while the name "handle" means
  // m_sHandle. Mixing the two would overwrite the entity's own handle.
  EXPECT_EQ(e.SetEnt("5", "PF"), 1);
  EXPECT_EQ(e.m_sPlatformHandle, "PF");
  EXPECT_EQ(e.m_sHandle, "OWN");
  EXPECT_EQ(e.GetEnt("5"), "PF");
  EXPECT_EQ(e.GetEnt("handle"), "OWN");
}

TEST(JImageProperties, NumbersHaveSixDecimalsWithoutTrailingZeros) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{1e-7, "0"},
               {4e-7, "0"},
               {6e-7, "0.000001"},
               {0.1, "0.1"},
               {1.0 / 3.0, "0.333333"},
               {123456789.125, "123456789.125"},
               {-2.5e-12, "0"},
               {-0.5, "-0.5"},
               {1e20, "100000000000000000000"},
               {256, "256"},
               {-0.0, "0"},
               {2.0 / 3.0, "0.666667"}};
  // Values are rounded to six decimals first, so 4e-7 becomes 0 and 6e-7 becomes 0.000001. Zeros
  // are then cut after the point only, which leaves 1e20 whole, and a result of zero carries no
  // minus sign.
  for (const auto& c : cases) {
    JImage a, b;
    a.m_dLineTypeScale = c.v;
    EXPECT_EQ(a.GetEnt("LTSCALE"), c.text) << c.v;
    b.SetEnt("LTSCALE", a.GetEnt("LTSCALE"));
    // Rounding at the sixth decimal loses at most half a unit there, which is this tolerance.
    EXPECT_NEAR(b.m_dLineTypeScale, c.v, 5e-7) << c.v;
  }
  JImage z;
  z.m_dWidth = -0.0;
  EXPECT_EQ(z.GetEnt("370"), "0");
}

TEST(JImageProperties, DataGoesThroughTheTextForm) {
  class Texty : public JImage {
   public:
    // The separator in the answer comes from this override; GetEnt passes the text on without
    // adding one.
    std::string GetDataToString() override { return "T=|=" + got; }
    int SetDataByString(const std::string& t) override {
      got = t;
      return 0;
    }
    std::string got;
  } e;
  EXPECT_EQ(e.SetEnt("DATA", "abc"), 1);  // the entity's answer does not count
  EXPECT_EQ(e.got, "abc");
  EXPECT_EQ(e.GetEnt("data"), "T=|=abc");
}

namespace {

std::vector<std::vector<std::string>> g_ops;  // operation word, then the parameters

// The operation word arrives in the entity's m_sPlatformData and further arguments as parameters.
// Both are copied into one row during the call, word first.
void AnswerOperation() {
  auto* g = STDGlobeInfo();
  auto* e = static_cast<JImage*>(g->GetObject());
  std::vector<std::string> call{e ? e->m_sPlatformData : std::string("?")};
  std::vector<std::string> params;
  g->GetParameter(params);
  call.insert(call.end(), params.begin(), params.end());
  g_ops.push_back(call);
  // The rectangle is parsed into numbers by the caller, so it needs four of them. Other answers
  // echo the word, which shows which operation was asked.
  if (call[0] == "GETRECT")
    g->SetResult("1,9,4,2");
  else
    g->SetResult("ans:" + call[0]);
}

class PlatformProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ops.clear();
    // The entity builds this name from m_sPlatform plus "EntityOperation", so "Pf" has to match in
    // both places.
    STDGlobeInfo()->AddFunction("PfEntityOperation", &AnswerOperation);
    e.m_sPlatform = "Pf";
    e.m_pPlatform = &e;  // any object: the link only has to be there
  }
  // The registry outlasts the fixture. Deleting also has to work when a case has already removed
  // the function.
  void TearDown() override { STDGlobeInfo()->DelFunction("PfEntityOperation"); }
  JImage e;
};

TEST_F(PlatformProperties, BaseEntitiesAskTheirPlatform) {
  EXPECT_EQ(e.GetEnt("COLOR"), "ans:GETDXF=|=");
  EXPECT_EQ(e.GetEnt("8"), "ans:GETDXF=|=");
  EXPECT_EQ(e.GetEnt("RECT"), "1.000000,9.000000,4.000000,2.000000");
  EXPECT_EQ(e.GetEnt("POINT"), "ans:GETPOINT=|=");
  EXPECT_EQ(e.GetEnt("KIND"), "ans:GETKIND=|=");
  EXPECT_EQ(e.GetEnt("39"), "ans:GETDXF");
  // Keys the base answers itself stay local.
  EXPECT_EQ(e.GetEnt("Smooth"), "24");
  // Reading turns a name into its group code, so COLOR is sent as 62. Smooth is missing here
  // because it never reached the platform.
  const std::vector<std::vector<std::string>> expect{
      {"GETDXF", "62"}, {"GETDXF", "8"}, {"GETRECT"}, {"GETPOINT"}, {"GETKIND"}, {"GETDXF", "39"}};
  EXPECT_EQ(g_ops, expect);

  g_ops.clear();
  EXPECT_EQ(e.SetEnt("WHATEVER", "v"), 1);  // forwarded, so known to the platform
  // The value is stored locally and sent as well, and here the key goes out as written, not as 62.
  EXPECT_EQ(e.SetEnt("COLOR", "2"), 1);
  EXPECT_EQ(e.m_nColor, 2);
  EXPECT_EQ(e.SetEnt("", "v"), 0);  // never forwarded
  const std::vector<std::vector<std::string>> sets{{"SETDXF", "WHATEVER", "v"},
                                                   {"SETDXF", "COLOR", "2"}};
  EXPECT_EQ(g_ops, sets);
}

TEST_F(PlatformProperties, WithoutAFunctionTheAnswerIsEmptyNotThePreviousOne) {
  STDGlobeInfo()->DelFunction("PfEntityOperation");
  // A leftover is planted in the shared slot before each read. If the entity did not clear it
  // ahead of the call, it would pass for the platform's answer.
  STDGlobeInfo()->SetResult("left over from another call");
  EXPECT_EQ(e.GetEnt("POINT"), "=|=");
  STDGlobeInfo()->SetResult("left over from another call");
  EXPECT_EQ(e.GetEnt("RECT"), "0.000000,0.000000,0.000000,0.000000");
  STDGlobeInfo()->SetResult("left over from another call");
  EXPECT_EQ(e.GetEnt("COLOR"), "=|=");
}

TEST(JImageIds, RunsOfIdsAsText) {
  // Three or more consecutive ids shrink to first-last, while a pair stays as two: 1, 2, 3, 7, 9,
  // 10 gives 1-3:7:9:10. Ids are not sorted, so 4, 2 keeps its order.
  const struct {
    CIntArray ids;
    const char* text;
  } cases[] = {
      {{}, ""},        {{5}, "5"},          {{3, 4}, "3:4"},  {{3, 4, 5}, "3-5"},
      {{4, 2}, "4:2"}, {{1, 2, 3, 7, 9, 10}, "1-3:7:9:10"}, {{0, 1, 2, 3}, "0-3"},
  };
  for (const auto& c : cases) EXPECT_EQ(JImage::EntID2String(c.ids), c.text);
}

TEST(JImageCommands, CommandTexts) {
  const CIntArray ids{1, 2};
  // Points in their own text form, the angle with its six decimals kept.
  const JPoint3d a(1, 2, 0), b(3.5, -4, 1.0 / 3);
  EXPECT_EQ(JImage::GetPFO_MoveEnt(ids, a, b), "MOVEENT=|=1:2=|=1,2,0=|=3.5,-4,0.333333");
  EXPECT_EQ(JImage::GetPFO_CopyEnt(ids, a, b), "COPYENT=|=1:2=|=1,2,0=|=3.5,-4,0.333333");
  EXPECT_EQ(JImage::GetPFO_ScaleEnt(ids, a, b), "SCALEENT=|=1:2=|=1,2,0=|=3.5,-4,0.333333");
  EXPECT_EQ(JImage::GetPFO_MirrorEnt(ids, a, b, 1),
            "MIRRORENT=|=1:2=|=1,2,0=|=3.5,-4,0.333333=|=1");
  EXPECT_EQ(JImage::GetPFO_RotateEnt(ids, a, 0.5, b),
            "ROTATEENT=|=1:2=|=1,2,0=|=0.500000=|=3.5,-4,0.333333");
  const std::string t = JImage::GetPFO_TranformBy(ids, JMatrix());
  EXPECT_EQ(t.rfind("TRANFORMBY=|=1:2=|=", 0), 0u) << t;
  JMatrix back;
  // The matrix is parsed back and compared by value, so the check does not depend on how its
  // numbers are printed.
  back.SetDataByString(t.substr(std::string("TRANFORMBY=|=1:2=|=").size()), ",");
  EXPECT_TRUE(back == JMatrix());
}

}  // namespace
