#include "QuorStd/CMapString.h"

#include <gtest/gtest.h>

namespace {

std::map<std::string, std::string> Entries(const CMapString& m) {
  return std::map<std::string, std::string>(m.begin(), m.end());
}

}  // namespace

TEST(CMapStringTest, KeysAreExact) {
  CMapString m;
  EXPECT_TRUE(m.IsEmpty());
  m.SetAt("Name", "a");
  m["name"] = "b";
  m.SetAt("Name", "c");
  EXPECT_EQ(m.GetCount(), 2);
  std::string v;
  EXPECT_TRUE(m.Lookup("Name", v));
  EXPECT_EQ(v, "c");
  EXPECT_FALSE(m.Lookup("NAME", v));
  EXPECT_EQ(v, "c");  // a failed look-up leaves the output alone
  EXPECT_TRUE(m.RemoveKey("name"));
  EXPECT_FALSE(m.RemoveKey("name"));
  EXPECT_EQ(Entries(m), (std::map<std::string, std::string>{{"Name", "c"}}));
  m.RemoveAll();
  EXPECT_EQ(m.GetSize(), 0);
}

TEST(CMapStringTest, CopyAndAssignmentReplaceEntries) {
  CMapString a;
  a.SetAt("x", "1");
  a.SetAt("y", "2");
  CMapString b;
  b.SetAt("z", "3");
  b = a;
  EXPECT_EQ(Entries(b), Entries(a));
  b.SetAt("x", "9");
  EXPECT_EQ(a["x"], "1");  // independent copies

  CMapString c(a);
  EXPECT_EQ(Entries(c), Entries(a));

  CMapString& self = a;
  a = self;
  EXPECT_EQ(Entries(a), (std::map<std::string, std::string>{{"x", "1"}, {"y", "2"}}));
}
