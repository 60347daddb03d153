/*
 * Checks CAcOpr's work on result-buffer lists, group codes, line weights, object ids with their
 * handles, and point archives. The entity tests put lines into a fresh WorkingDrawing through
 * BufLine and reach them by ads_name, so values are read from an acdbEntGet list or from the
 * entity itself. The printing tests need a Host instead: its queued input answers the pauses and
 * its output is compared as text. The archive tests store into a memory file and load the bytes
 * again. Lists that a test gets or builds are released by that test after their last use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/acedads.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/acedads.h"
#include "cadhost/CadHost.h"
#include "cadhost/acdbads.h"
#include "cadhost/acedads.h"
#include "platform/Archive.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::WorkingDrawing;

// A line with a colour of its own, so that its list holds a group 62.
AcDbObjectId BufLine(AcDbObjectId space, AcGePoint3d from) {
  // The end lies (3, 4, 0) from the start; the test that reads group 11 relies on this offset.
  auto* line = new AcDbLine(from, from + AcGeVector3d(3, 4, 0));
  line->setColorIndex(3);
  return Append(space, line);
}

// Reads the layer from the entity itself, independently of CAcOpr. The name is copied before the
// close, and a failed open gives a text that cannot match a layer name.
std::string LayerOf(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return "<none>";
  std::string layer = e->layer();
  e->close();
  return layer;
}

TEST(CAcOprResBuf, ValuesInAnEntitysList) {
  WorkingDrawing d;
  // The fractions .125, .875 and .5 are exact in binary, so a difference at these large
  // coordinates cannot come from the literals.
  const AcGePoint3d starts[] = {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.125, 4012345.875, 12.5)};
  for (const AcGePoint3d& from : starts) {
    const AcDbObjectId id = BufLine(d.db()->modelSpaceId(), from);
    ads_name ent;
    ASSERT_EQ(acdbGetAdsName(ent, id), Acad::eOk);
    resbuf* list = acdbEntGet(ent);
    std::string layer;
    EXPECT_EQ(CAcOpr::GetListValue(list, 8, layer), RTNORM);
    EXPECT_EQ(layer, "0");
    double start[3] = {0, 0, 0};
    EXPECT_EQ(CAcOpr::GetListValue(list, 10, start), RTNORM);
    cadstdtest::ExpectNear(AcGePoint3d(start[0], start[1], start[2]), from, "start");
    // A 16-bit field keeps the low bits; 0xFFFF reads back as -1.
    ASSERT_EQ(CAcOpr::SetListValue(list, 62, 300), RTNORM);
    // 300 fits a signed 16-bit field (at most 32767) and comes back unchanged. That it is no valid
    // colour index does not matter, because the test never passes the list to acdbEntMod.
    int colour = 0;
    EXPECT_EQ(CAcOpr::GetListValue(list, 62, colour), RTNORM);
    EXPECT_EQ(colour, 300);
    ASSERT_EQ(CAcOpr::SetListValue(list, 62, 0xFFFF), RTNORM);
    EXPECT_EQ(CAcOpr::GetListValue(list, 62, colour), RTNORM);
    EXPECT_EQ(colour, -1);
    // A text put into a buffer that holds a number would free the number as a pointer.
    EXPECT_EQ(CAcOpr::SetListValue(list, 10, std::string("0")), RTERROR);
    // Reading is refused on a mismatch too, and the text keeps the "0" read from group 8.
    EXPECT_EQ(CAcOpr::GetListValue(list, 10, layer), RTERROR);
    EXPECT_EQ(layer, "0");
    // Group -1 holds the entity's own name, which fills two 64-bit integers just like ads_name.
    int64_t name[2] = {0, 0};
    EXPECT_EQ(CAcOpr::GetListValue(list, -1, name), RTNORM);
    EXPECT_EQ(name[0], ent[0]);
    EXPECT_EQ(CAcOpr::GetListValue(list, 999, colour), RTERROR);
    acutRelRb(list);
    EXPECT_EQ(CAcOpr::GetListValue(nullptr, 8, layer), RTERROR);

    // Here the value comes straight from the entity, without a list. Group 11 is the line's end: a
    // start at (0, 0, 0) gives (3, 4, 0).
    double end[3] = {0, 0, 0};
    EXPECT_EQ(CAcOpr::GetEntValue(ent, 11, end), RTNORM);
    cadstdtest::ExpectNear(AcGePoint3d(end[0], end[1], end[2]), from + AcGeVector3d(3, 4, 0),
                           "end");
  }
}

// A successful SetEntValue must reach the entity in the drawing, which LayerOf confirms by opening
// it. Refused are a group the line does not have, an erased entity and a name that belongs to
// none.
TEST(CAcOprResBuf, EntityValuesAreWrittenBackOrRefused) {
  WorkingDrawing d;
  AcDbLayerTable* table = nullptr;
  ASSERT_EQ(d.db()->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
  // The layer must exist before an entity can be put on it. Once added, the record belongs to the
  // table, so it is closed and not deleted.
  auto* rec = new AcDbLayerTableRecord;
  rec->setName("Road");
  ASSERT_EQ(table->add(rec), Acad::eOk);
  rec->close();
  table->close();
  const AcDbObjectId id = BufLine(d.db()->modelSpaceId(), AcGePoint3d(512345, 4012345, 0));
  ads_name ent;
  ASSERT_EQ(acdbGetAdsName(ent, id), Acad::eOk);
  EXPECT_EQ(CAcOpr::SetEntValue(ent, 8, std::string("Road")), RTNORM);
  EXPECT_EQ(LayerOf(id), "Road");
  EXPECT_EQ(CAcOpr::SetEntValue(ent, 8, std::string("0")), RTNORM);
  EXPECT_EQ(LayerOf(id), "0");
  const double moved[3] = {500000, 4000000, 0};
  EXPECT_EQ(CAcOpr::SetEntValue(ent, 10, moved), RTNORM);
  double start[3];
  EXPECT_EQ(CAcOpr::GetEntValue(ent, 10, start), RTNORM);
  EXPECT_EQ(start[0], 500000);
  EXPECT_EQ(CAcOpr::SetEntValue(ent, 1000, 5), RTERROR);

  AcDbEntity* e = nullptr;
  // An erased entity stays in the database but no longer opens normally, so its ads_name is still
  // well formed while reads and writes through it fail.
  ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
  EXPECT_EQ(CAcOpr::SetEntValue(ent, 8, std::string("Road")), RTERROR);
  const int64_t unknown[2] = {0x7fffffff, 0x7fffffff};
  std::string layer;
  EXPECT_EQ(CAcOpr::GetEntValue(unknown, 8, layer), RTERROR);
  EXPECT_EQ(CAcOpr::SetEntValue(unknown, 8, std::string("0")), RTERROR);
}

// Most rows sit at the edges of a range: 0 and 9 give 3, 10 and 39 give 1, 40 and 59 give 0, 60
// and 79 give 2. Codes in the gaps, such as 80 or 101 and 103 around 102, give -1.
TEST(CAcOprResBuf, KindsOfGroupCodes) {
  const std::pair<int, int> cases[] = {
      {0, 3},    {9, 3},    {100, 3},  {102, 3},  {309, 3},  {1000, 3}, {1009, 3}, {999, 3},
      {10, 1},   {39, 1},   {40, 0},   {59, 0},   {110, 0},  {149, 0},  {210, 0},  {460, 0},
      {1010, 0}, {1059, 0}, {60, 2},   {79, 2},   {170, 2},  {280, 2},  {370, 2},  {400, 2},
      {1060, 2}, {1070, 2}, {90, 5},   {99, 5},   {420, 5},  {440, 5},  {1071, 5}, {310, 6},
      {319, 6},  {105, 7},  {320, 7},  {369, 7},  {390, 7},  {80, -1},  {89, -1},  {-1, -1},
      {101, -1}, {103, -1}, {150, -1}, {180, -1}, {240, -1}, {480, -1}, {998, -1}, {1072, -1}};
  for (const auto& [code, kind] : cases) EXPECT_EQ(CAcOpr::GetDxfType(code), kind) << code;
}

// Widths go up to the next weight in hundredths: 0.051 is past 5 and becomes 9, and anything above
// 2.0 ends at 211. A tiny width such as 1e-6 counts as 0, but 0.00002 already gets 5. Negative
// widths down to -0.99 give 0, while -1, -2 and -3 keep their own meaning.
TEST(CAcOprResBuf, LineWeightsOfWidths) {
  const std::pair<double, int> cases[] = {
      {0.0, 0},    {0.05, 5},  {0.051, 9},    {0.2, 20},    {0.25, 25}, {0.26, 30},
      {1.58, 158}, {2.0, 200}, {2.0001, 211}, {3.0, 211},   {-0.5, 0},  {-1.0, -1},
      {-2.0, -2},  {-3.0, -3}, {1e-6, 0},     {0.00002, 5}, {-0.99, 0}, {-1.99, -2}};
  for (const auto& [w, weight] : cases) EXPECT_EQ(CAcOpr::DoubleToLnWeight(w), weight) << w;
  // NaN compares false with every number, so it has no place among the steps and must get -1.
  EXPECT_EQ(CAcOpr::DoubleToLnWeight(std::numeric_limits<double>::quiet_NaN()), -1);
}

TEST(CAcOprResBuf, IdListsHandlesAndOwners) {
  WorkingDrawing d;
  const AcDbObjectId a = BufLine(d.db()->modelSpaceId(), AcGePoint3d(0, 0, 0));
  const AcDbObjectId b = BufLine(d.db()->modelSpaceId(), AcGePoint3d(512345, 4012345, 0));
  // The third line lives in a block, which gives the owner checks below two different owners.
  const AcDbObjectId block = AddBlock(d.db(), "Peg");
  const AcDbObjectId c = BufLine(block, AcGePoint3d(1, 1, 0));

  AcArray<AcDbObjectId> ids;
  // Duplicates are removed in place and the first occurrence keeps its position: a, b, a, c, b
  // becomes a, b, c.
  for (AcDbObjectId id : {a, b, a, c, b}) ids.append(id);
  CAcOpr::FilterIds(ids);
  ASSERT_EQ(ids.length(), 3);
  EXPECT_EQ(ids[0], a);
  EXPECT_EQ(ids[1], b);
  EXPECT_EQ(ids[2], c);

  EXPECT_EQ(CAcOpr::GetObjectOwnerId(a), d.db()->modelSpaceId());
  AcArray<AcDbObjectId> two;
  two.append(a);
  two.append(b);
  EXPECT_EQ(CAcOpr::GetObjectOwnerId(two), d.db()->modelSpaceId());
  // Ids with different owners have no common one, so the answer is a null id.
  two[1] = c;
  EXPECT_TRUE(CAcOpr::GetObjectOwnerId(two).isNull());
  EXPECT_TRUE(CAcOpr::GetObjectOwnerId(AcDbObjectId::kNull).isNull());

  // The old entry must go: four ids give four texts, not five. A null id keeps its place as an
  // empty text, so that positions in both lists still match.
  std::vector<std::string> handles{"stale"};
  AcArray<AcDbObjectId> withNull = ids;
  withNull.append(AcDbObjectId::kNull);
  CAcOpr::ObjectIdToHandleStrs(withNull, handles);
  ASSERT_EQ(handles.size(), 4u);
  EXPECT_EQ(handles[3], "");
  AcDbObjectId found = a;
  EXPECT_EQ(CAcOpr::HandleStrToObjectId(handles[1], found, nullptr), 1);
  EXPECT_EQ(found, b);
  // Empty, not hexadecimal, unused and negative. The id is set to a before each call, so a null
  // afterwards proves that failure clears it.
  for (const char* bad : {"", "ZZ", "FFFFFF", "-1"}) {
    found = a;
    EXPECT_EQ(CAcOpr::HandleStrToObjectId(bad, found, d.db()), 0) << bad;
    EXPECT_TRUE(found.isNull()) << bad;
  }
  AcArray<AcDbObjectId> back;
  back.append(c);
  // The list is emptied first, otherwise the old c would stand before a. The unknown handle is
  // left out, and the answer 1 is no count, since two ids were stored.
  EXPECT_EQ(CAcOpr::HandleStrToObjectIds({handles[0], "FFFFFF", handles[2]}, back), 1);
  ASSERT_EQ(back.length(), 2);
  EXPECT_EQ(back[0], a);
  EXPECT_EQ(back[1], c);

  // The handle texts are the file's: the peer finds the same lines by them.
  const std::string file = quortest::FreshDir("handles") + "/h.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for h in sys.argv[2:]:
    e = doc.entitydb[h]
    print(e.dxftype(), round(e.dxf.start.x, 3))
)",
                                {file, handles[0], handles[1]}, out),
            0)
      << out;
  EXPECT_EQ(out, "LINE 0.0\nLINE 512345.0\n");

  // A selection set of the non-null ids, in order.
  AcArray<AcDbObjectId> listed;
  listed.append(b);
  listed.append(AcDbObjectId::kNull);
  listed.append(a);
  ads_name set;
  CAcOpr::GetAdsName(listed, set);
  AcArray<AcDbObjectId> members;
  EXPECT_EQ(CAcOpr::GetIdArray(set, members), 1);
  // The ids are already copied into the array, so the set can go now; freeing it after the ASSERT
  // would skip the release on a failure.
  acedSSFree(set);
  ASSERT_EQ(members.length(), 2);
  EXPECT_EQ(members[0], b);
  EXPECT_EQ(members[1], a);
}

TEST(CAcOprResBuf, PrintingPausesAfterEvery23Buffers) {
  cadhost::Host host;
  resbuf* list = nullptr;
  // Putting each buffer in front while counting down leaves 0 at the head, so a printed value is
  // also its position. Fifty buffers pass the pauses after 24 and 47 but not a third one after 70.
  for (int i = 49; i >= 0; --i) {
    resbuf* rb = acutNewRb(70);
    rb->resval.rint = static_cast<short>(i);
    rb->rbnext = list;
    list = rb;
  }
  // Each pause waits for ENTER, so both answers must be queued before printing starts.
  host.Input().Type("\n\n");
  CAcOpr::Print_resbuf(list);
  acutRelRb(list);
  const std::string& out = host.Output();
  const std::string prompt = "Press <ENTER> to continue...";
  const std::size_t first = out.find(prompt);
  ASSERT_NE(first, std::string::npos) << out;
  const std::size_t second = out.find(prompt, first + 1);
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_EQ(out.find(prompt, second + 1), std::string::npos) << out;
  // After the 24th buffer, then after the 47th.
  EXPECT_NE(out.rfind("(70 . 23)\n", first), std::string::npos);
  // The two searches differ if the line already appears before the first prompt.
  EXPECT_EQ(out.find("(70 . 24)\n"), out.find("(70 . 24)\n", first));
  EXPECT_NE(out.rfind("(70 . 46)\n", second), std::string::npos);
  EXPECT_GT(out.find("(70 . 47)\n"), second);
}

TEST(CAcOprResBuf, PrintingFormsOfTheKinds) {
  cadhost::Host host;
  const double pt[3] = {1, 2.5, 3};
  resbuf* list = acutBuildList(8, "Road", 10, pt, 40, 2.25, 62, 5, 90, 77, RTSTR, "own", RTREAL,
                               1.5, RTSHORT, 4, RT3DPOINT, pt, 1000, "xdata", 0);
  resbuf* minus3 = acutNewRb(-3);
  resbuf* tail = list;
  while (tail->rbnext) tail = tail->rbnext;
  // Once linked, the last buffer belongs to the list and is released with it, not separately.
  tail->rbnext = minus3;
  CAcOpr::Print_resbuf(list);
  acutRelRb(list);
  EXPECT_EQ(
      host.Output(),
      "(8 . \"Road\")\n(10 1.000 2.500 3.000)\n(40 . 2.250)\n(62 . 5)\nRTLONG : 77l\nRTSTR : own\n"
      "RTREAL : 1.500\nRTSHORT : 4\nRT3DPOINT : 1.000, 2.500, 3.000\n(-3)\n");
  host.ClearOutput();
  CAcOpr::Print_resbuf(nullptr);
  EXPECT_EQ(host.Output(), "");
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. The
// archive is closed before the file's bytes are taken.
std::string StorePoints(AcArray<AcGePoint3d>& points) {
  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    EXPECT_EQ(CAcOpr::ESerialize(ar, points), 1);
    ar.Close();
  }
  return file.ToString();
}

TEST(CAcOprResBuf, PointsAndVectorsInArchives) {
  AcArray<AcGePoint3d> none;
  EXPECT_EQ(StorePoints(none), std::string(4, '\0'));

  AcArray<AcGePoint3d> points;
  points.append(AcGePoint3d(0, 0, 0));
  points.append(AcGePoint3d(512345.125, 4012345.875, -3.5));
  const std::string bytes = StorePoints(points);
  // A 4-byte count, then three 8-byte doubles per point: 4 + 2 * 24 = 52 bytes. The second point's
  // x therefore starts at byte 28.
  ASSERT_EQ(bytes.size(), 4u + 2 * 24);
  double x = 0;
  std::memcpy(&x, bytes.data() + 4 + 24, 8);
  EXPECT_EQ(x, 512345.125);
  {
    plat::CMemFile file(bytes.data(), bytes.size());
    plat::CArchive ar(&file, plat::CArchive::load);
    AcArray<AcGePoint3d> got;
    // Loading must replace this point, not append behind it.
    got.append(AcGePoint3d(9, 9, 9));
    EXPECT_EQ(CAcOpr::ESerialize(ar, got), 1);
    ASSERT_EQ(got.length(), 2);
    EXPECT_EQ(got[1], points[1]);
  }
  // A count larger than the points stored reads none.
  std::string damaged = bytes;
  // The low byte of the count turns 2 into 3, which asks for 72 bytes of points where only 48
  // follow.
  damaged[0] = 3;
  {
    plat::CMemFile file(damaged.data(), damaged.size());
    plat::CArchive ar(&file, plat::CArchive::load);
    AcArray<AcGePoint3d> got;
    EXPECT_EQ(CAcOpr::ESerialize(ar, got), 0);
    EXPECT_EQ(got.length(), 0);
  }
  plat::CMemFile file;
  AcGeVector3d v(0.5, -1, 4000000);
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    EXPECT_EQ(CAcOpr::ESerialize(ar, v), 1);
    ar.Close();
  }
  EXPECT_EQ(file.GetLength(), 24u);
  // A single vector has no count, just 24 bytes. Storing left the position at the end, so it must
  // go back before loading.
  file.Seek(0, 0);
  plat::CArchive ar(&file, plat::CArchive::load);
  AcGeVector3d back;
  EXPECT_EQ(CAcOpr::ESerialize(ar, back), 1);
  EXPECT_EQ(back, v);
}

}  // namespace
