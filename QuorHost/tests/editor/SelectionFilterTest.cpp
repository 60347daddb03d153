// Selection filters as plug-ins build them: exclusive or, and the wildcard patterns'
// digit class and backquote escape, over one line per layer.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace selectionfilter {

using Names = std::set<std::string>;

// A test adds its lines with AddLine and compares the names that Select returns. Lines with the
// same layer and colour share a name and could not be told apart.
class SelectionFilter : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk); }

  // A line on the layer (made when missing) with the colour (256 by layer); named by
  // the layer and the colour.
  void AddLine(const std::string& layer, int colour = 256) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTable* t = nullptr;
    ASSERT_EQ(db->getLayerTable(t, AcDb::kForWrite), Acad::eOk);
    // Layer 0 is in a new drawing already, and a second line may share a layer, so an existing
    // record is left as it is.
    if (!t->has(layer.c_str())) {
      auto* rec = new AcDbLayerTableRecord;
      ASSERT_EQ(rec->setName(layer.c_str()), Acad::eOk) << layer;
      ASSERT_EQ(t->add(rec), Acad::eOk) << layer;
      rec->close();
    }
    t->close();
    // Lines are 2 long and start 3 apart, so none touch: the second runs from x = 512348.25 to
    // 512350.25.
    const double x = 512345.25 + 3.0 * static_cast<double>(named.size());
    auto* line = new AcDbLine(AcGePoint3d(x, 4012345.75, 0), AcGePoint3d(x + 2, 4012347.75, 0));
    line->setDatabaseDefaults(db);
    ASSERT_EQ(line->setLayer(layer.c_str()), Acad::eOk) << layer;
    line->setColorIndex(static_cast<int16_t>(colour));
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(ms->appendAcDbEntity(id, line), Acad::eOk);
    ms->close();
    line->close();
    // Layer Roads with colour 1 becomes "Roads/1"; with 256 it stays "Roads".
    named.emplace_back(colour == 256 ? layer : layer + "/" + std::to_string(colour), id);
  }

  // What "X" with the filter takes; status RTERROR with nothing selected.
  Names Select(resbuf* filter, int& status) {
    Names out;
    ads_name ss;
    status = acedSSGet("X", nullptr, nullptr, filter, ss);
    // Released here on success and failure alike, so callers build the chain inside the call and
    // must not use it afterwards.
    acutRelRb(filter);
    if (status != RTNORM) return out;
    int32_t n = 0;
    acedSSLength(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
      ads_name e;
      AcDbObjectId id;
      if (acedSSName(ss, i, e) != RTNORM || acdbGetObjectId(id, e) != Acad::eOk) continue;
      for (const auto& [name, known] : named)
        if (known == id) out.insert(name);
    }
    acedSSFree(ss);
    return out;
  }
  Names Select(resbuf* filter) {
    int status = 0;
    Names out = Select(filter, status);
    // An empty result has to come with RTERROR, so tests that expect nothing check the status too.
    EXPECT_EQ(status, out.empty() ? RTERROR : RTNORM);
    return out;
  }

  cadhost::Host host;
  std::vector<std::pair<std::string, AcDbObjectId>> named;
};

TEST_F(SelectionFilter, XorTakesWhatMeetsExactlyOneOfItsTwoTests) {
  // The four lines stand for the four outcomes of two tests: both, layer alone, colour alone,
  // neither.
  AddLine("Roads", 1);
  AddLine("Roads");
  AddLine("0", 1);
  AddLine("0");
  EXPECT_EQ(Select(acutBuildList(-4, "<XOR", 8, "Roads", 62, 1, -4, "XOR>", RTNONE)), (Names{"Roads", "0/1"}));
  // The complement: both or neither.
  EXPECT_EQ(Select(acutBuildList(-4, "<NOT", -4, "<XOR", 8, "Roads", 62, 1, -4, "XOR>", -4, "NOT>", RTNONE)),
            (Names{"Roads/1", "0"}));
  // Set against the other operators on the same drawing.
  EXPECT_EQ(Select(acutBuildList(-4, "<OR", 8, "Roads", 62, 1, -4, "OR>", RTNONE)), (Names{"Roads/1", "Roads", "0/1"}));
  EXPECT_EQ(Select(acutBuildList(-4, "<AND", 8, "Roads", 62, 1, -4, "AND>", RTNONE)), (Names{"Roads/1"}));
  EXPECT_EQ(Select(acutBuildList(-4, "<xor", 8, "Roads", 62, 1, -4, "xor>", RTNONE)), (Names{"Roads", "0/1"}))
      << "operators in any case";
  // Malformed: not closed, or closed by another operator.
  int status = 0;
  // The drawing holds lines that the closed form takes, so an empty result here means that the
  // filter was refused.
  EXPECT_TRUE(Select(acutBuildList(-4, "<XOR", 8, "Roads", 62, 1, RTNONE), status).empty());
  EXPECT_EQ(status, RTERROR);
  EXPECT_TRUE(Select(acutBuildList(-4, "<XOR", 8, "Roads", 62, 1, -4, "OR>", RTNONE), status).empty());
  EXPECT_EQ(status, RTERROR);
}

TEST_F(SelectionFilter, TheDigitClassMatchesEveryDigit) {
  for (char d = '0'; d <= '9'; ++d) AddLine(std::string("K") + d);
  AddLine("KA");
  // Two digits after the K: "K#" must match the whole name and so leaves K10 out.
  AddLine("K10");
  AddLine("K-");
  AddLine("0");
  EXPECT_EQ(Select(acutBuildList(8, "K#", RTNONE)),
            (Names{"K0", "K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9"}));
  EXPECT_EQ(Select(acutBuildList(8, "K##", RTNONE)), (Names{"K10"}));
  // The @ stands for one letter, so neither the digits nor the hyphen match.
  EXPECT_EQ(Select(acutBuildList(8, "K@", RTNONE)), (Names{"KA"}));
  // The tilde turns the whole pattern round, taking the four names the first check leaves out.
  EXPECT_EQ(Select(acutBuildList(8, "~K#", RTNONE)), (Names{"KA", "K10", "K-", "0"}));
  EXPECT_EQ(Select(acutBuildList(8, "#", RTNONE)), (Names{"0"}));
}

TEST_F(SelectionFilter, TheBackquoteKeepsTheNextCharacterLiteral) {
  // Layers A#1 and A51 differ as literal and wildcard do, as do @K and XK, so a pattern read the
  // wrong way takes the wrong line.
  for (const char* layer : {"A#1", "A51", "@K", "XK", "~K0", "K0", "K1", "K2", "AB"}) AddLine(layer);
  struct Case {
    const char* pattern;
    Names expected;
  } cases[] = {
      {"A`#1", {"A#1"}},
      {"A#1", {"A51"}},
      {"`@K", {"@K"}},
      {"@K", {"XK"}},
      {"`~K0", {"~K0"}},
      {"~K0", {"A#1", "A51", "@K", "XK", "~K0", "K1", "K2", "AB"}},
      {"`A`B", {"AB"}},
      {"K1`,K2", {}},  // one alternative, the name "K1,K2", which no layer can have
      {"K1,K2", {"K1", "K2"}},
      {"AB`", {}},     // a backquote with nothing after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // The two rows that expect nothing thus require RTERROR as well.
    EXPECT_EQ(Select(acutBuildList(8, c.pattern, RTNONE)), c.expected);
  }
}

}  // namespace selectionfilter
