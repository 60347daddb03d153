#include <gtest/gtest.h>

#include <string>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CXMLFile.h"
#include "QuorStd/JLayerArray.h"
#include "QuorTestUtil.h"
#include "StyleTestUtil.h"

namespace {

using styletest::I32;
using styletest::Load;
using styletest::Store;
using V = std::vector<std::string>;

JLayer L(const std::string& tag, const std::string& name = "N",
         const std::string& type = "CONTINUOUS") {
  return JLayer(tag, name, 1, type, "acadiso.lin");
}

V Tags(const JLayerArray& a) {
  V t;
  for (const JLayer& l : a) t.push_back(l.LayerTag);
  return t;
}

TEST(JLayerArray, LookUps) {
  JLayerArray a;
  a.push_back(L("Frame", "Outer", "Dashed"));
  a.push_back(L("Text", "Words"));
  EXPECT_EQ(a.FindStyleBySymbol("FRAME"), 0);
  EXPECT_EQ(a.FindStyleByName("words"), 1);
  EXPECT_EQ(a.FindLineType("DASHED"), 0);
  EXPECT_EQ(a.FindLineType("hidden"), -1);
  EXPECT_EQ(a.GetStyleBySymbol("Text").Name, "Words");
  EXPECT_TRUE(a.GetStyleBySymbol("text") == JLayer());
  EXPECT_TRUE(a.GetStyleByName("OUTER") == JLayer());

  EXPECT_EQ(a.FindStyleBySymbol("new", 0), -1);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(a.FindStyleBySymbol("new", 1), 2);
  EXPECT_EQ(a.FindStyleBySymbol("new", 1), 3) << "the added record has no tag";
  EXPECT_TRUE(a[3] == JLayer());
  EXPECT_EQ(a.FindStyleByName("x", 1), 4);
}

TEST(JLayerArray, DefaultRecordIsCarriedNotCompared) {
  JLayerArray a;
  a.push_back(L("x"));
  a.m_DefLayer = L("def");
  JLayerArray b;
  b = a;
  EXPECT_EQ(b.m_DefLayer.LayerTag, "def");
  JLayerArray c(a);
  EXPECT_EQ(c.m_DefLayer.LayerTag, "def");
  c.m_DefLayer = L("other");
  EXPECT_TRUE(a == c);
  c[0].Color = 2;
  EXPECT_TRUE(a != c);
  c.Reset();
  EXPECT_TRUE(c.empty());
  EXPECT_TRUE(c.m_DefLayer == JLayer());
}

TEST(JLayerArray, MergesAndLineTypes) {
  JLayerArray own;
  own.push_back(L("a", "old"));
  own.push_back(L("b", "old"));
  JLayerArray other;
  other.push_back(L("B", "new"));
  other.push_back(L("c", "new"));
  JLayerArray set = own;
  set.SetValue(other);
  EXPECT_EQ(Tags(set), (V{"a", "B"}));
  set.SetValue(L("none"));
  EXPECT_EQ(set.size(), 2u);
  JLayerArray add = own;
  add.AddValue(other);
  EXPECT_EQ(Tags(add), (V{"a", "B", "c"}));
  JLayerArray self = add;
  self.AddValue(self);
  EXPECT_EQ(Tags(self), Tags(add));

  JLayerArray types;
  types.m_DefLayer = L("def");
  types.push_back(L("1", "n", "Dashed"));
  types.push_back(L("2", "n", "DASHED"));
  types.push_back(L("3", "n", "Center"));
  types.push_back(L("4", "n", "dashed"));
  JLayerArray distinct = types.GetLineType();
  EXPECT_EQ(Tags(distinct), (V{"1", "3"}));
  EXPECT_TRUE(distinct.m_DefLayer == JLayer());
}

TEST(JLayerArray, ARecordWithAStrayLineBreakReadsSoItCanBeWrittenBack) {
  const std::string dir = quortest::FreshDir("layers-cr");
  quortest::WriteFile(dir + "/in.ini", "[S]\nCount=1\nLAYER_0=a|道路\r|1|CENTER|0||acadiso.lin\n");
  JLayerArray a;
  a.LoadAllData("S", "", dir + "/in.ini");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].Name, "道路");
  EXPECT_EQ(a[0].LineType, "CENTER");
  ASSERT_EQ(a.SaveAllData("S", "", dir + "/out.ini"), 1);
  JLayerArray back;
  back.LoadAllData("S", "", dir + "/out.ini");
  EXPECT_TRUE(back == a);
}

TEST(JLayerArray, SettingsFileList) {
  std::string file = quortest::FreshDir("layers") + "/opt.ini";
  JLayerArray a;
  a.push_back(L("a", "n1"));
  a.push_back(L("b", "n2", "DASHED"));
  a.m_DefLayer = L("def");
  ASSERT_EQ(a.SaveAllData("FKEY_LAYER_USER", "U", file), 1);
  CDataFile df(file);
  EXPECT_EQ(df.GetData("FKEY_LAYER_USER", "UCount", -9), 2);
  EXPECT_EQ(df.GetData("FKEY_LAYER_USER", "ULAYER_1", std::string()),
            "b|n2|1|DASHED|0||acadiso.lin");

  JLayerArray back;
  back.m_DefLayer = L("mine");
  back.LoadAllData("FKEY_LAYER_USER", "U", file);
  EXPECT_TRUE(back == a);
  EXPECT_EQ(back.m_DefLayer.LayerTag, "mine");

  JLayerArray keep = a;
  keep.LoadAllData("FKEY_LAYER_USER", "None", file);
  EXPECT_TRUE(keep == a);

  JLayerArray bad = a;
  bad[1].Name = "x|y";
  EXPECT_EQ(bad.SaveAllData("FKEY_LAYER_USER", "U", file), 0);
  back.LoadAllData("FKEY_LAYER_USER", "U", file);
  EXPECT_TRUE(back == a) << "the stored list is left as it was";
}

TEST(JLayerArray, XmlList) {
  CXMLFile xml;
  xml.load(quortest::FreshDir("layers") + "/opt.xml", "xmlRoot");
  JLayerArray a;
  a.push_back(L("a"));
  a.push_back(L("b"));
  a[1].LineView = "view";
  ASSERT_EQ(a.SaveAllDataToXML("Opt", "L", xml), 1);
  EXPECT_EQ(xml.GetData("Opt", "L/nCount", -1), 2);
  EXPECT_EQ(xml.GetString("Opt", "LItem1LineView", ""), "view");
  JLayerArray back;
  back.LoadAllDataToXML("Opt", "L", xml);
  EXPECT_TRUE(back == a);
  EXPECT_EQ(back[1].LineView, "view");
  back.LoadAllDataToXML("Opt", "Missing", xml);
  EXPECT_TRUE(back.empty());
}

TEST(JLayerArray, ArchiveList) {
  JLayerArray a;
  a.push_back(L("a"));
  a.push_back(L("b"));
  a[1].bFrozen = 1;
  a.m_DefLayer = L("not stored");
  JLayer a0 = a[0], a1 = a[1];
  const std::string bytes = Store(a);
  EXPECT_EQ(bytes, I32(0) + I32(2) + Store(a0) + Store(a1));
  JLayerArray back;
  ASSERT_EQ(Load(back, bytes), 1);
  EXPECT_TRUE(back == a);
  EXPECT_EQ(back[1].bFrozen, 1);
  EXPECT_TRUE(back.m_DefLayer == JLayer());

  JLayerArray keep = a;
  EXPECT_EQ(Load(keep, I32(2) + I32(0)), 0);
  EXPECT_TRUE(keep == a);
  JLayerArray part;
  EXPECT_EQ(Load(part, I32(0) + I32(2) + Store(a0) + I32(2) + std::string(40, '\0')), 0);
  EXPECT_EQ(Tags(part), (V{"a"}));
  EXPECT_THROW(Load(part, I32(0) + I32(5) + Store(a0)), plat::CArchiveException);
}

}  // namespace
