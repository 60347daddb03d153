#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorFrame/ScriptIds.h"
#include "QuorStd/CIntArray.h"
#include "QuorView/JImage.h"

TEST(ScriptIds, ReadsWhatAnswersWriteAndSkipsJunk) {
  struct Case {
    std::string text;
    std::vector<int> ids;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"7", {7}},
      {"7-12", {7, 8, 9, 10, 11, 12}},
      {"7:8:10", {7, 8, 10}},
      {"10-12:20", {10, 11, 12, 20}},
      {"3:", {3}},           // a trailing separator is not entity 0
      {":3", {3}},
      {"3:x", {3}},          // a typo is not entity 0
      {"3:x5:5", {3, 5}},
      {" 4 : 6 ", {4, 6}},
      {"12-7", {}},          // reversed run
      {"5-5", {5}},
      {"3-", {}},
      {"-3", {}},
      {"1-2-3", {}},
      {"0", {0}},
      {"99999999999", {}},   // beyond int
      {"-1", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(quor::ReadIdList(c.text), c.ids) << c.text;
  EXPECT_EQ(quor::ReadIdList("-1", true), std::vector<int>{-1});
  EXPECT_EQ(quor::ReadIdList("2:-1", true), (std::vector<int>{2, -1}));
  EXPECT_TRUE(quor::ReadIdList("0-99999999").empty());  // a run too long to be meant
  // Many long runs together stay bounded as well.
  std::string many;
  for (int i = 0; i < 64; ++i) many += (i ? ":" : "") + std::string("0-9999999");
  const std::vector<int> bounded = quor::ReadIdList(many);
  EXPECT_LE(bounded.size(), static_cast<std::size_t>(quor::kMaxIdRun));
  EXPECT_EQ(bounded.size(), 10000000u);  // the first run fits, the second would not
}

TEST(ScriptIds, AnAnswerPassedBackNamesTheSameEntities) {
  const std::vector<std::vector<int>> lists = {{7, 8, 9, 10, 11, 12}, {7, 8, 10}, {1}, {}, {0, 1, 2, 5, 6, 9, 10, 11}};
  for (const auto& l : lists) {
    CIntArray ids;
    for (int v : l) ids.push_back(v);
    EXPECT_EQ(quor::ReadIdList(JImage::EntID2String(ids)), l) << JImage::EntID2String(ids);
  }
}
