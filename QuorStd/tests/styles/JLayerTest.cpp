#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorStd/CDataFile.h"
#include "QuorStd/CXMLFile.h"
#include "QuorStd/JLayer.h"
#include "QuorTestUtil.h"
#include "StyleTestUtil.h"

namespace {

using styletest::I32;
using styletest::Load;
using styletest::Store;
using styletest::Str;

JLayer Full() {
  JLayer l("Frame", "QR_FRAME", 3, "DASHED", "my.lin");
  l.LineView = "- - -";
  l.bByUser = 1;
  l.sByName = "Other";
  l.bFrozen = 1;
  l.bOff = 1;
  l.nState3 = 5;
  l.nState4 = 6;
  l.bLocked = 1;
  l.nState6 = 8;
  return l;
}

std::vector<int> States(const JLayer& l) {
  return {l.bFrozen, l.bOff, l.nState3, l.nState4, l.bLocked, l.nState6};
}

TEST(JLayer, DefaultsAndEquality) {
  JLayer d;
  EXPECT_EQ(d.Color, 7);
  EXPECT_EQ(d.LineType, "CONTINUOUS");
  EXPECT_EQ(d.LineFile, "acadiso.lin");
  EXPECT_EQ(States(d), (std::vector<int>{0, 0, 1, 1, 0, 0}));
  JLayer c("t", "n", 1);
  EXPECT_EQ(c.LineType, "CONTINUOUS");
  EXPECT_EQ(c.nState3, 1);

  // Line view, selector, referenced tag and state words take no part.
  JLayer a("t", "n", 3, "DASHED", "x.lin");
  JLayer b = Full();
  b.LayerTag = "t";
  b.Name = "n";
  b.LineFile = "x.lin";
  EXPECT_TRUE(a == b);
  std::vector<void (*)(JLayer&)> changes = {
      [](JLayer& l) { l.LayerTag = "T"; }, [](JLayer& l) { l.Name = "N"; },
      [](JLayer& l) { l.Color = 4; }, [](JLayer& l) { l.LineType = "dashed"; },
      [](JLayer& l) { l.LineFile = "X.lin"; }};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    JLayer x = a;
    changes[i](x);
    EXPECT_TRUE(a != x) << "change " << i;
  }
}

TEST(JLayer, FlagsAreDxfBits) {
  struct Case {
    int frozen, locked, flags;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 4}, {1, 1, 5}, {7, -1, 5}};
  for (const Case& c : cases) {
    JLayer l;
    l.bFrozen = c.frozen;
    l.bLocked = c.locked;
    EXPECT_EQ(l.Getflags(), c.flags) << c.frozen << "," << c.locked;
  }
  // Read back bit by bit; 2 (frozen in new viewports) is not frozen.
  struct Read {
    int flags, frozen, locked;
  } reads[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {4, 0, 1}, {5, 1, 1}, {6, 0, 1}, {7, 1, 1}};
  for (const Read& r : reads) {
    JLayer l = Full();
    l.Setflags(r.flags);
    EXPECT_EQ(l.bFrozen, r.frozen) << r.flags;
    EXPECT_EQ(l.bLocked, r.locked) << r.flags;
    EXPECT_EQ(l.bOff, 1) << "other state words stay";
    EXPECT_EQ(l.Getflags(), r.flags & 5);
  }
}

TEST(JLayer, SettingsLine) {
  std::string file = quortest::FreshDir("layer") + "/l.ini";
  ASSERT_EQ(Full().SaveAllData("Layers", "k", file), 1);
  EXPECT_EQ(CDataFile(file).GetData("Layers", "k", std::string()),
            "Frame|QR_FRAME|3|DASHED|1|Other|my.lin");

  // Read over a default record: line view lost, state words at their defaults.
  JLayer back;
  back.LoadAllData("Layers", "k", file);
  JLayer want = Full();
  EXPECT_TRUE(back == want);
  EXPECT_EQ(back.bByUser, 1);
  EXPECT_EQ(back.sByName, "Other");
  EXPECT_EQ(back.LineView, "");
  EXPECT_EQ(States(back), States(JLayer()));

  CDataFile(file).SetData("Layers", "two", "a|b");
  JLayer over = Full();
  over.LoadAllData("Layers", "two", file);
  EXPECT_EQ(over.LayerTag, "a");
  EXPECT_EQ(over.Name, "b");
  EXPECT_EQ(over.Color, 3);
  EXPECT_EQ(over.LineFile, "my.lin");

  const std::string before = quortest::ReadFile(file);
  for (auto set : std::vector<void (*)(JLayer&)>{
           [](JLayer& l) { l.Name = "a|b"; }, [](JLayer& l) { l.LineType = "x|"; },
           [](JLayer& l) { l.LineFile = "|"; }, [](JLayer& l) { l.sByName = "\r"; }}) {
    JLayer l = Full();
    set(l);
    EXPECT_EQ(l.SaveAllData("Layers", "k", file), 0);
  }
  EXPECT_EQ(quortest::ReadFile(file), before);
  // The line view is not part of the line, so it may hold anything.
  JLayer view = Full();
  view.LineView = "a|b";
  EXPECT_EQ(view.SaveAllData("Layers", "v", file), 1);
}

TEST(JLayer, XmlKeys) {
  CXMLFile xml;
  xml.load(quortest::FreshDir("layer") + "/l.xml", "xmlRoot");
  ASSERT_EQ(Full().SaveAllDataToXML("Opt", "P", xml), 1);
  for (auto [key, value] : std::vector<std::pair<std::string, std::string>>{{"PLayerTag", "Frame"},
                                                                            {"PName", "QR_FRAME"},
                                                                            {"PColor", "3"},
                                                                            {"PLineType", "DASHED"},
                                                                            {"PLineView", "- - -"},
                                                                            {"PLineFile", "my.lin"},
                                                                            {"PbByUser", "1"},
                                                                            {"PsByName", "Other"}})
    EXPECT_EQ(xml.GetString("Opt", key, "<absent>"), value) << key;
  EXPECT_EQ(xml.GetString("Opt", "PbFrozen", "<absent>"), "<absent>");

  JLayer back;
  back.LoadAllDataToXML("Opt", "P", xml);
  EXPECT_TRUE(back == Full());
  EXPECT_EQ(back.LineView, "- - -");
  EXPECT_EQ(States(back), States(JLayer()));
  JLayer keep = Full();
  keep.LoadAllDataToXML("Opt", "Q", xml);
  EXPECT_TRUE(keep == Full());
}

TEST(JLayer, ArchiveBytes) {
  JLayer l("L", "N", 7, "CONTINUOUS", "acadiso.lin");
  l.LineView = "v";
  l.bLocked = 1;
  l.bByUser = 2;
  const std::string body =
      Str("L") + Str("N") + I32(7) + Str("CONTINUOUS") + Str("v") + Str("acadiso.lin");
  const std::string bytes = I32(1) + body + I32(0) + I32(0) + I32(1) + I32(1) + I32(1) + I32(0);
  EXPECT_EQ(Store(l), bytes);

  JLayer back;
  ASSERT_EQ(Load(back, bytes), 1);
  EXPECT_TRUE(back == l);
  EXPECT_EQ(back.LineView, "v");
  EXPECT_EQ(back.Getflags(), 4);
  EXPECT_EQ(back.bByUser, 0);

  // Version 0 has no state words: those of the receiving record stay.
  JLayer v0 = Full();
  std::uint64_t left = 99;
  ASSERT_EQ(Load(v0, I32(0) + body, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(v0.LayerTag, "L");
  EXPECT_EQ(States(v0), States(Full()));

  for (int version : {-1, 2}) {
    JLayer f = Full();
    EXPECT_EQ(Load(f, I32(version) + body, &left), 0) << version;
    EXPECT_EQ(left, body.size());
    EXPECT_EQ(f.LayerTag, "Frame");
  }
}

}  // namespace
