// Selection sets of the automation model and their export as a Windows metafile: the
// picture holds exactly the set's entities, the drawing is left as it was, and what the
// host cannot do fails without leaving a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorTestUtil.h"
#include "QuorView/CMetaFile.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcadSelectionSets.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

using cadhost::Host;

// Puts two lines and a circle in a drawing, exports selection sets of them, and parses the
// metafile written to count its records by function. Append closes both the block table record and
// the entity, since an object left open for write would block later opens. Records checks the
// headers and splits the file, and Count tallies one kind of record. The fixture repeats each test
// at the origin and at large site coordinates.
AcDbObjectId Append(AcDbDatabase* db, AcDbEntity* e) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, e), Acad::eOk);
  space->close();
  e->close();
  return id;
}

// One metafile record without its size. The parameters are signed because coordinates can be
// negative.
struct Record {
  std::uint16_t function;
  std::vector<std::int16_t> params;
};

// The records after the placeable and metafile headers, checked on the way.
std::vector<Record> Records(const std::string& bytes) {
  std::vector<Record> out;
  // Reads the 16-bit little-endian word number i, from bytes 2i and 2i + 1. The casts to unsigned
  // char keep bytes of 0x80 and above from being sign-extended into the result.
  auto word = [&](std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  };
  // The two headers take 22 + 18 = 40 bytes; a shorter file returns no records before any word is
  // read past its end.
  if (bytes.size() < 40) return out;
  EXPECT_EQ(word(0), 0xCDD7);
  EXPECT_EQ(word(1), 0x9AC6);
  std::uint16_t sum = 0;
  // The checksum is the exclusive or of the ten words before it.
  for (int i = 0; i < 10; ++i) sum ^= word(i);
  EXPECT_EQ(word(10), sum) << "placeable header checksum";
  EXPECT_EQ(word(11), 1);
  EXPECT_EQ(word(12), 9);
  const std::size_t total = word(14) | (static_cast<std::size_t>(word(15)) << 16);
  // The header counts 16-bit words and leaves out the placeable header, hence times 2 plus 22.
  EXPECT_EQ(total * 2 + 22, bytes.size()) << "the metafile's size is the file's";
  // Indices are in words: 11 of the placeable header and 9 of the metafile header come first. A
  // record needs at least three words, two for its size and one for its function.
  for (std::size_t i = 11 + 9; 2 * (i + 3) <= bytes.size();) {
    const std::size_t size = word(i) | (static_cast<std::size_t>(word(i + 1)) << 16);
    // The size includes those three words. A smaller one is malformed, and a size of 0 would keep
    // the loop on the same record for ever.
    if (size < 3 || 2 * (i + size) > bytes.size()) {
      ADD_FAILURE() << "a record runs past the end";
      break;
    }
    Record r{word(i + 2), {}};
    for (std::size_t k = 3; k < size; ++k) r.params.push_back(static_cast<std::int16_t>(word(i + k)));
    out.push_back(r);
    i += size;
    // Function 0 is the end record; whatever follows it is not parsed.
    if (r.function == 0) break;
  }
  return out;
}

int Count(const std::vector<Record>& records, std::uint16_t function) {
  int n = 0;
  for (const auto& r : records) n += r.function == function;
  return n;
}

// The parameter is the corner from which the entities are laid out. The host is constructed before
// SetUp runs, which needs it to create the document.
class SelectionSetExport : public ::testing::TestWithParam<AcGePoint3d> {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    doc = host.Application().ActiveDocument();
    ASSERT_NE(doc, nullptr);
    const AcGePoint3d o = GetParam();
    // The two lines share the corner o and span 100 by 50. The circle, centred 300 away in x and y
    // with radius 10, stays clear of them.
    a = Append(db, new AcDbLine(o, o + AcGeVector3d(100, 0, 0)));
    b = Append(db, new AcDbLine(o, o + AcGeVector3d(0, 50, 0)));
    c = Append(db, new AcDbCircle(o + AcGeVector3d(300, 300, 0), AcGeVector3d::kZAxis, 10));
    dir = quortest::FreshDir("wmfexport");
  }
  // Goes through the handle's text, as an automation client would. The cast holds because the ids
  // passed in are those of entities.
  IAcadEntity* Object(AcDbObjectId id) {
    IAcadObject* obj = nullptr;
    EXPECT_EQ(doc->HandleToObject(id.handle().asString(), &obj), plat::S_OK);
    return static_cast<IAcadEntity*>(obj);
  }
  Host host;
  AcDbDatabase* db = nullptr;
  IAcadDocument* doc = nullptr;
  AcDbObjectId a, b, c;
  std::string dir;
};

TEST_P(SelectionSetExport, ANamedSetExportsExactlyItsEntities) {
  IAcadSelectionSet* set = nullptr;
  ASSERT_EQ(doc->SelectionSets()->Add("WMF", &set), plat::S_OK);
  EXPECT_EQ(doc->SelectionSets()->Add("wmf", nullptr), kAcadCallFailed) << "a name is taken once, any case";
  ASSERT_EQ(set->AddItems({Object(a)}), plat::S_OK);
  ASSERT_EQ(set->AddItems({Object(b)}), plat::S_OK);
  // Adding b again succeeds but changes nothing, so the count stays 2.
  ASSERT_EQ(set->AddItems({Object(b)}), plat::S_OK);
  EXPECT_EQ(set->Count(), 2) << "an entity is in a set once";
  EXPECT_EQ(Object(a)->ObjectName(), "AcDbLine");

  ASSERT_EQ(doc->Export(dir + "/pic", "WMF", set), plat::S_OK);
  const std::string bytes = quortest::ReadFile(dir + "/pic.wmf");
  const std::vector<Record> records = Records(bytes);
  EXPECT_EQ(Count(records, 0x0325), 2) << "two lines, the circle left out";
  EXPECT_EQ(Count(records, 0x041B), 1) << "the white background (WMFBKGND 1)";
  EXPECT_EQ(records.back().function, 0) << "ends with the end record";
  // Both lines start at the corner of the drawn box: one point shared, well inside the
  // picture, whatever the coordinates of the drawing.
  std::vector<std::pair<int, int>> starts;
  // Parameter 0 is the number of points, so 1 and 2 are the coordinates of the first point.
  for (const auto& r : records)
    if (r.function == 0x0325) starts.emplace_back(r.params[1], r.params[2]);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], starts[1]);
  EXPECT_GT(starts[0].first, 0);
  EXPECT_LT(starts[0].second, 2000);
  CMetaFile pic;
  EXPECT_NE(pic.Read(dir + "/pic.wmf"), 0) << "a reader of Windows metafiles takes it";

  // A name that already ends with the extension keeps it; without the background
  // nothing fills the picture.
  resbuf zero;
  zero.restype = RTSHORT;
  zero.resval.rint = 0;
  ASSERT_EQ(acedSetVar("WMFBKGND", &zero), RTNORM);
  // The format name is accepted in lower case as well.
  ASSERT_EQ(doc->Export(dir + "/named.WMF", "wmf", set), plat::S_OK);
  EXPECT_TRUE(std::filesystem::exists(dir + "/named.WMF"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/named.WMF.wmf"));
  EXPECT_EQ(Count(Records(quortest::ReadFile(dir + "/named.WMF")), 0x041B), 0);

  // Deleting the set makes the name free again.
  EXPECT_EQ(set->Delete(), plat::S_OK);
  EXPECT_EQ(doc->SelectionSets()->Find("WMF"), nullptr);
  EXPECT_EQ(doc->SelectionSets()->Add("WMF", &set), plat::S_OK);
}

TEST_P(SelectionSetExport, TheActiveSetIsTheLastSelection) {
  ads_name ss;
  const AcGePoint3d o = GetParam();
  // The crossing window reaches one unit past the lines on each side. The circle begins at o.x +
  // 290, so exactly the two lines are picked.
  ads_point p1 = {o.x - 1, o.y - 1, 0}, p2 = {o.x + 101, o.y + 51, 0};
  ASSERT_EQ(acedSSGet("C", p1, p2, nullptr, ss), RTNORM);
  IAcadSelectionSet* active = nullptr;
  ASSERT_EQ(doc->ActiveSelectionSet(&active), plat::S_OK);
  ASSERT_EQ(active->Count(), 2);
  ASSERT_EQ(doc->Export(dir + "/active", "", active), kAcadCallFailed) << "no format named";
  EXPECT_FALSE(std::filesystem::exists(dir + "/active.wmf"));
  ASSERT_EQ(doc->Export(dir + "/active", "WMF", active), plat::S_OK);
  EXPECT_EQ(Count(Records(quortest::ReadFile(dir + "/active.wmf")), 0x0325), 2);
  EXPECT_EQ(active->Clear(), plat::S_OK);
  EXPECT_EQ(active->Delete(), plat::S_OK) << "the active set is emptied, never gone";
  // Asked for again after Delete, to show that the document still has an active set.
  ASSERT_EQ(doc->ActiveSelectionSet(&active), plat::S_OK);
  EXPECT_EQ(active->Count(), 0);
  EXPECT_EQ(doc->Export(dir + "/empty", "WMF", active), kAcadCallFailed);
  acedSSFree(ss);
}

TEST_P(SelectionSetExport, WhatTheHostCannotDoFailsAndWritesNothing) {
  IAcadSelectionSet* set = nullptr;
  ASSERT_EQ(doc->SelectionSets()->Add("S", &set), plat::S_OK);
  // With an entity in the set, the failures below come from the format, the folder or the null
  // set, not from emptiness.
  ASSERT_EQ(set->AddItems({Object(c)}), plat::S_OK);
  EXPECT_EQ(doc->Export(dir + "/pic", "BMP", set), kAcadCallFailed);
  EXPECT_EQ(doc->Export(dir + "/no/such/folder/pic", "WMF", set), kAcadCallFailed);
  EXPECT_EQ(doc->Export(dir + "/pic", "WMF", nullptr), kAcadCallFailed);
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  IAcadObject* none = nullptr;
  EXPECT_EQ(doc->HandleToObject("not a handle", &none), kAcadCallFailed);
  EXPECT_EQ(doc->HandleToObject("FFFFFF", &none), kAcadCallFailed);
  EXPECT_EQ(none, nullptr);

  // A set of one drawing does not export from another, nor take its entities.
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  // The new document has become the active one, while set still belongs to the first.
  IAcadDocument* other = host.Application().ActiveDocument();
  ASSERT_NE(other, doc);
  EXPECT_EQ(other->Export(dir + "/pic", "WMF", set), kAcadCallFailed);
  AcDbObjectId there = Append(acdbHostApplicationServices()->workingDatabase(), new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 1, 0)));
  IAcadObject* thereObj = nullptr;
  ASSERT_EQ(other->HandleToObject(there.handle().asString(), &thereObj), plat::S_OK);
  EXPECT_EQ(set->AddItems({static_cast<IAcadEntity*>(thereObj)}), kAcadCallFailed);
  // The refused entity was not added; the circle is still the set's sole member.
  EXPECT_EQ(set->Count(), 1);
}

// A northing such as 4012345.25 does not fit the 16-bit coordinates of a metafile, so the second
// case passes only if the export maps the drawing into the picture's own range.
INSTANTIATE_TEST_SUITE_P(OriginAndSite, SelectionSetExport,
                         ::testing::Values(AcGePoint3d(0, 0, 0), AcGePoint3d(512345.5, 4012345.25, 81.5)));

}  // namespace
