#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorStd/ZipKit.h"
#include "QuorTestUtil.h"
#include "QuorView/JArc.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JLine.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JShape.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "UiRecorder.h"

namespace {

// One entity of each stored kind at survey coordinates, with the fields that only
// some records carry (bulges, widths, a block's own list, bill items, extended data).
JDatabase MixedSiteDrawing() {
  const double e = 512345.125, n = 4231987.625;
  JDatabase db;
  db.m_sGUID = "D1";
  db.AddImgToDb(new JLine(JPoint3d(e, n, 101.5), JPoint3d(e + 12.5, n + 3.25, 102), "KERB"));
  db.AddImgToDb(new JCircle(JPoint3d(e + 4, n - 2, 100), 0.75, "TREES"));
  db.AddImgToDb(new JArc(JPoint3d(e - 3, n + 8, 99.5), 6.5, 0.25, 2.75, 0, "ROAD"));
  JPoint3dArray pts;
  CDoubleArray bulges;
  for (int k = 0; k < 5; ++k) {
    pts.Add(JPoint3d(e + k * 2.5, n + (k % 2) * 1.5, 100.25));
    bulges.push_back(k == 2 ? 0.3 : 0.0);
  }
  auto* poly = new JPolyLine(pts, bulges, 1, 0.0, "ROAD", 1.0);
  poly->m_StartWidths.assign(5, 0.2);
  poly->m_EndWidths.assign(5, 0.4);
  poly->m_Bill.SetValueByName("LayerSymbol", "R1");
  db.AddImgToDb(poly);
  db.AddImgToDb(new JText(JPoint3d(e + 1, n + 1, 100), "CL 101.25 标高", 1, 2, "S1", 0.35, 0.8));
  auto* point = new JPoint();
  point->m_ptPosition = JPoint3d(e + 7, n + 7, 103.125);
  point->m_sXData = "survey";
  db.AddImgToDb(point);
  db.AddImgToDb(new JSolid(JPoint3d(e, n, 100), JPoint3d(e + 3.7, n, 100.2),
                           JPoint3d(e + 3.7, n + 2.9, 100.3)));
  auto* def = new JBlockTable();
  def->m_sBlockName = "TREE";
  // Numbered as reading numbers a list: by position.
  def->m_images.AddImgToDb(new JCircle(JPoint3d(0, 0, 0), 2.5, "0"), nullptr, nullptr);
  db.AddImgToDb(def);
  db.AddImgToDb(new JBlock(JPoint3d(e + 9, n - 4, 100), "TREE", JPoint3d(1.2, 1.2, 1), 0.5));
  auto* dim = new JDimLinear();
  dim->m_pt1 = JPoint3d(e, n, 100);
  dim->m_pt2 = JPoint3d(e + 12.5, n, 100);
  dim->m_ptDim = JPoint3d(e + 6, n - 2, 100);
  db.AddImgToDb(dim);
  auto* shape = new JShape;
  shape->m_sLayer = "SHAPES";
  db.AddImgToDb(shape);
  auto* bare = new JImage;
  bare->m_sLayer = "BARE";
  bare->m_sMaterial = "Concrete";
  db.AddImgToDb(bare);
  // Texts of the lengths and characters where reading changes its way: empty, at the
  // short-text size and one past it, the longest one-byte length and the first longer
  // one, characters outside ASCII only by their low byte (é) or only by their high
  // byte (Ā), and one outside the 16-bit plane.
  const std::string texts[] = {"",
                               std::string(15, 'k'),
                               std::string(16, 'k'),
                               std::string(254, 'k'),
                               std::string(255, 'k'),
                               std::string(300, 'k'),
                               "caf\xC3\xA9 level",
                               "\xC4\x80 north",
                               "pit \xF0\x9F\x98\x80"};
  double at = 0;
  for (const std::string& t : texts) {
    auto* text = new JText(JPoint3d(e + at, n - at, 100), t, 0, 3, "S1", 0.35, 0.8);
    text->m_sXData = t;
    text->m_sLayer = t.size() < 20 ? t : "LONG";
    db.AddImgToDb(text);
    at += 1.5;
  }
  db.m_LayerArray.push_back(JLayer("KERB", "kerb", 3));
  db.m_FontArray.push_back(JFont("S1", "Standard", "txt.shx", "hztxt.shx", 0.35, 0.8));
  return db;
}

std::string PlainEntryOf(const std::string& zipped) {
  std::string entry;
  EXPECT_EQ(UnzipFirstEntryInMemory(zipped, entry, uint64_t{1} << 30), ZR_OK);
  return entry;
}

}  // namespace

// A file read and written again is the same file, byte for byte, plain and zipped.
TEST(JifIdentity, MixedDrawingWrittenReadAndWrittenAgainIsUnchanged) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  const std::string dir = quortest::FreshDir("jif-identity");
  JDatabase db = MixedSiteDrawing();
  const std::string first = dir + "/first.jif", second = dir + "/second.jif";
  ASSERT_EQ(db.SaveFile(first, 0), 1);
  JDatabase back;
  ASSERT_EQ(back.ReadFile(first, "", 0), 1);
  ASSERT_EQ(back.m_ImageArray.GetSize(), db.m_ImageArray.GetSize());
  for (int i = 0; i < db.m_ImageArray.GetSize(); ++i) {
    EXPECT_EQ(back.m_ImageArray[i]->IsA(), db.m_ImageArray[i]->IsA()) << i;
    EXPECT_EQ(back.m_ImageArray[i]->m_sGUID, db.m_ImageArray[i]->m_sGUID) << i;
  }
  ASSERT_EQ(back.SaveFile(second, 0), 1);
  const std::string bytes = quortest::ReadFile(first);
  EXPECT_GT(bytes.size(), 48u);
  EXPECT_EQ(quortest::ReadFile(second), bytes);

  // And once more through a copy of the read drawing, as the reference cache holds them.
  JDatabase copy(back);
  const std::string third = dir + "/third.jif";
  ASSERT_EQ(copy.SaveFile(third, 0), 1);
  EXPECT_EQ(quortest::ReadFile(third), bytes);

  // Zipped: the file read from its archive and written again holds the same plain file.
  const std::string zipped = dir + "/zipped.jif", rezipped = dir + "/rezipped.jif";
  ASSERT_EQ(db.SaveFile(zipped, 1), 1);
  EXPECT_EQ(PlainEntryOf(quortest::ReadFile(zipped)), bytes);
  JDatabase fromZip;
  ASSERT_EQ(fromZip.ReadFile(zipped, "", 0), 1);
  ASSERT_EQ(fromZip.SaveFile(rezipped, 1), 1);
  EXPECT_EQ(PlainEntryOf(quortest::ReadFile(rezipped)), bytes);
}

// Every cut of the file, plain or zipped, and a damaged byte anywhere in it, is refused
// with one message and leaves the database as it was, or (a damaged byte only) reads.
TEST(JifIdentity, CutAndDamagedFilesAreRefusedAndChangeNothing) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  const std::string dir = quortest::FreshDir("jif-damage");
  JDatabase db = MixedSiteDrawing();
  const std::string good = dir + "/good.jif", bad = dir + "/bad.jif";
  ASSERT_EQ(db.SaveFile(good, 0), 1);
  const std::string bytes = quortest::ReadFile(good);
  ASSERT_GT(bytes.size(), 3000u);
  auto expectRefused = [&](const std::string& content, const char* what, std::size_t at) {
    SCOPED_TRACE(std::string(what) + " at " + std::to_string(at));
    quortest::WriteFile(bad, content);
    ui.diagnostics.clear();
    JDatabase kept;
    kept.m_sGUID = "KEEP";
    kept.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), "0"));
    const int read = kept.ReadFile(bad, "", 0);
    if (read == 0 || std::string(what) != "damaged") {
      EXPECT_EQ(read, 0);
      EXPECT_EQ(kept.m_sGUID, "KEEP");
      ASSERT_EQ(kept.m_ImageArray.GetSize(), 1);
      EXPECT_EQ(kept.m_ImageArray[0]->m_sLayer, "0");
      EXPECT_EQ(ui.diagnostics.size(), 1u);
    }
  };
  // Every cut inside the record (the header is read alone: a cut there reads nothing).
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) expectRefused(bytes.substr(0, cut), "cut", cut);
  for (std::size_t cut : {std::size_t{0}, std::size_t{47}, std::size_t{48}, bytes.size() / 2,
                          bytes.size() - 1}) {
    std::string zip;
    ASSERT_EQ(ZipOneEntryInMemory("file.dat", bytes.substr(0, cut), zip), ZR_OK);
    expectRefused(zip, "zipped cut", cut);
  }
  // A byte set to 0xFF turns a length, count or version into a large or unknown one, or
  // a number into another; either way nothing is read past the file.
  for (std::size_t at = 48; at < bytes.size(); at += 5) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(0xFF);
    expectRefused(damaged, "damaged", at);
  }
}

// GUIDs a file repeats, near each other and further apart than a few entities: the
// first keeps it, each later one gets a new GUID of its own, and the map finds each.
TEST(JifIdentity, RepeatedGuidsKeepTheFirstWhereverTheRepeatsLie) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  const std::string dir = quortest::FreshDir("jif-guids");
  JDatabase db;
  const int count = 120;
  for (int i = 0; i < count; ++i)
    db.AddImgToDb(new JLine(JPoint3d(5e5 + i, 4e6, 0), JPoint3d(5e5 + i, 4e6 + 1, 0), "0"));
  std::vector<int> firstOf(count);
  for (int i = 0; i < count; ++i) firstOf[i] = i;
  // Entity i repeats the GUID of entity i - d for these distances.
  for (const auto& [i, d] : std::vector<std::pair<int, int>>{
           {1, 1}, {20, 5}, {40, 16}, {60, 17}, {100, 40}, {119, 119}, {118, 2}}) {
    firstOf[i] = firstOf[i - d];
    db.m_ImageArray[i]->m_sGUID = db.m_ImageArray[firstOf[i]]->m_sGUID;
  }
  const std::string path = dir + "/g.jif";
  ASSERT_EQ(db.SaveFile(path, 0), 1);
  JDatabase back;
  ASSERT_EQ(back.ReadFile(path, "", 0), 1);
  ASSERT_EQ(back.m_ImageArray.GetSize(), count);
  std::set<std::string> seen;
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const std::string& guid = back.m_ImageArray[i]->m_sGUID;
    if (firstOf[i] == i)
      EXPECT_EQ(guid, db.m_ImageArray[i]->m_sGUID);
    else
      EXPECT_NE(guid, db.m_ImageArray[i]->m_sGUID);
    EXPECT_TRUE(seen.insert(guid).second);
    EXPECT_EQ(back.FindGuid(guid), i);
  }
}
