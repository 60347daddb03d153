// The DIMSTYLE table of an export, read as group pairs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DxfTestSupport.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"

namespace {

struct DimStyleRecord {
  std::map<int, std::vector<std::string>> g;
  std::string Get(int code) const {
    const auto it = g.find(code);
    return it == g.end() || it->second.empty() ? std::string("<none>") : it->second.front();
  }
};

// The table's header groups and its records.
void ReadTable(const std::string& path, std::map<int, std::string>& head,
               std::vector<DimStyleRecord>& records, std::map<std::string, std::string>& blockRecords) {
  const dxftest::Groups g = dxftest::ReadGroups(path);
  bool inTable = false;
  std::string type, name, handle;
  for (std::size_t i = 0; i < g.size(); ++i) {
    const auto& [code, value] = g[i];
    if (code == 0) {
      if (type == "BLOCK_RECORD" && !name.empty()) blockRecords[name] = handle;
      type = value;
      name.clear();
      if (value == "DIMSTYLE" && inTable) records.emplace_back();
      if (value == "ENDTAB") inTable = false;
      continue;
    }
    if (code == 2 && type == "TABLE" && value == "DIMSTYLE") inTable = true;
    if (type == "BLOCK_RECORD" && code == 2) name = value;
    if (type == "BLOCK_RECORD" && code == 5) handle = value;
    if (inTable && type == "TABLE") head[code] = value;
    if (inTable && type == "DIMSTYLE") records.back().g[code].push_back(value);
  }
}

JDimScale DimScaleNamed(const std::string& name, double a, double b, double unit) {
  JDimScale s(a, b, unit);
  s.m_sStyleName = name;
  s.m_sSymbol = name + "sym";
  return s;
}

}  // namespace

TEST(DxfDimStyle, OneRecordPerNameScaledAndPointingAtRealRecords) {
  JDatabase db;
  db.m_DimStyle.m_dAsz = 1.4;
  JDimScale hundred = DimScaleNamed("A", 1, 100, 1);
  JDimScale same = DimScaleNamed("A", 1, 100, 1);  // the same full name: written once
  JDimScale plain = DimScaleNamed("", 1, 1, 1);    // the name of the first, default record
  JDimScale standard = DimScaleNamed("STANDARD", 1, 1, 1);
  db.m_DimScaleArray.Add(hundred);
  db.m_DimScaleArray.Add(same);
  db.m_DimScaleArray.Add(plain);
  db.m_DimScaleArray.Add(standard);
  const std::string path = dxftest::Scratch("dimstyle.dxf");
  ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);

  std::map<int, std::string> head;
  std::vector<DimStyleRecord> records;
  std::map<std::string, std::string> blockRecords;
  ReadTable(path, head, records, blockRecords);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(head[5], "A");
  EXPECT_EQ(head[70], "3");  // counts what is written
  EXPECT_EQ(head[71], "3");
  EXPECT_EQ(records[0].Get(2), "_1_1_1");
  EXPECT_EQ(records[1].Get(2), "A_1_100_1");
  EXPECT_EQ(records[2].Get(2), "STANDARD");
  // The standard record keeps its fixed handle and has no group 5; others carry one
  // handle in both groups.
  EXPECT_EQ(records[2].Get(105), "27");
  EXPECT_EQ(records[2].Get(5), "<none>");
  EXPECT_EQ(records[1].Get(5), records[1].Get(105));
  EXPECT_NE(records[0].Get(5), records[1].Get(5));
  // Lengths scale by the second factor.
  EXPECT_DOUBLE_EQ(std::stod(records[1].Get(41)), 140.0);
  EXPECT_DOUBLE_EQ(std::stod(records[1].Get(43)), 375.0);
  EXPECT_DOUBLE_EQ(std::stod(records[1].Get(141)), 250.0);
  EXPECT_DOUBLE_EQ(std::stod(records[1].Get(143)), 0.03937007874016);
  ASSERT_TRUE(blockRecords.count("_ArchTick"));
  for (const DimStyleRecord& r : records) {
    EXPECT_EQ(r.Get(278), "44");
    EXPECT_EQ(r.Get(340), "11");  // the Standard text style: the database has no dimension style font
    for (int code = 341; code <= 344; ++code) EXPECT_EQ(r.Get(code), blockRecords["_ArchTick"]);
  }
}

TEST(DxfDimStyle, TextColourIsAnIndexEvenForATrueColour) {
  struct Case {
    int model;
    const char* written;
  } cases[] = {
      {3, "3"},                     // an index stays itself
      {256, "256"},                 // by layer
      {0, "0"},                     // by block
      {257 + 0x0000FF, "1"},        // pure red (red in the lowest byte): its nearest index
      {257 + 0x00FF00, "3"},        // pure green
      {257 + 0xFEFEFE, "7"},        // near white
  };
  for (const Case& c : cases) {
    JDatabase db;
    db.m_DimStyle.m_nColor = c.model;  // every record takes the drawing's style
    JDimScale scale = DimScaleNamed("A", 1, 100, 1);
    db.m_DimScaleArray.Add(scale);
    const std::string path = dxftest::Scratch("dimstyle-colour.dxf");
    ASSERT_EQ(JDatabaseDxf::SaveDxf(db, path, CIntArray()), 1);
    std::map<int, std::string> head;
    std::vector<DimStyleRecord> records;
    std::map<std::string, std::string> blockRecords;
    ReadTable(path, head, records, blockRecords);
    ASSERT_EQ(records.size(), 2u);
    for (const DimStyleRecord& r : records)
      EXPECT_EQ(r.Get(178), c.written) << "model colour " << c.model << " in " << r.Get(2);
  }
}
