#include "QuorView/JGuidMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>

namespace {

std::string GuidText(std::mt19937& rng, int pool) {
  // A small pool makes repeats common, as in drawings pasted into themselves.
  char text[48];
  std::snprintf(text, sizeof text, "{%08X-0000-4000-8000-%012d}", static_cast<unsigned>(rng() % 7),
                static_cast<int>(rng() % static_cast<unsigned>(pool)));
  return text;
}

}  // namespace

// Checked against the standard map through inserts, overwrites, look-ups of absent
// keys and the growth from empty to far past its first size.
TEST(JGuidMapTest, AgreesWithAStandardMapThroughMixedUse) {
  for (const int pool : {5, 300, 200000}) {
    std::mt19937 rng(static_cast<unsigned>(pool));
    JGuidMap map;
    std::unordered_map<std::string, int> expected;
    for (int i = 0; i < 60000; ++i) {
      const std::string guid = GuidText(rng, pool);
      switch (rng() % 3) {
        case 0:
          ASSERT_EQ(map.TryInsert(guid, i), expected.try_emplace(guid, i).second) << guid;
          break;
        case 1:
          map.Set(guid, i);
          expected[guid] = i;
          break;
        default: {
          const auto it = expected.find(guid);
          ASSERT_EQ(map.Find(guid), it == expected.end() ? -1 : it->second) << guid;
        }
      }
      ASSERT_EQ(map.size(), expected.size());
    }
    for (const auto& [guid, id] : expected) ASSERT_EQ(map.Find(guid), id) << guid;
  }
}

TEST(JGuidMapTest, EmptyReservedAndClearedMapsFindNothing) {
  JGuidMap map;
  EXPECT_EQ(map.Find("{A}"), -1);
  EXPECT_EQ(map.Find(""), -1);
  map.reserve(1000);
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.Find("{A}"), -1);
  EXPECT_TRUE(map.TryInsert("", 3));  // an entity without a GUID is a key too
  EXPECT_TRUE(map.TryInsert("{A}", 4));
  EXPECT_FALSE(map.TryInsert("{A}", 5));
  EXPECT_EQ(map.Find("{A}"), 4);
  EXPECT_EQ(map.Find(""), 3);
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.Find("{A}"), -1);
  EXPECT_TRUE(map.TryInsert("{A}", 6));
  EXPECT_EQ(map.Find("{A}"), 6);
}
