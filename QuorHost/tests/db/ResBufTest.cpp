/*
 * Checks the C-style interface: result buffer lists, printing, entity names and binary chunks.
 * Lists that are built or copied here belong to the test, which gives them back through acutRelRb.
 * Entity names go out through acdbGetAdsName and come back through acdbGetObjectId, which has to
 * refuse a name once its entity or database is gone. Binary chunks are written to one memory filer
 * and read from a second one that takes over its data.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbTransactionManager.h"
#include "cadhost/acdbads.h"
#include "cadhost/acedads.h"
#include <cstdlib>
#include <vector>
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/adsdef.h"

TEST(ResBuf, SelectionFilterListsCarryTheirTexts) {
  // RTNONE ends the argument list; without it the call would read on past the last argument.
  resbuf* rb = acutBuildList(-4, "<OR", RTDXF0, "LINE,CIRCLE", 8, "ROADS", -4, "OR>", RTNONE);
  ASSERT_NE(rb, nullptr);
  const char* expected[] = {"<OR", "LINE,CIRCLE", "ROADS", "OR>"};
  const int codes[] = {-4, RTDXF0, 8, -4};
  int i = 0;
  for (const resbuf* p = rb; p; p = p->rbnext, ++i) {
    // Stops a list that is too long before it indexes past the two arrays; the count after the
    // loop catches one that is too short.
    ASSERT_LT(i, 4);
    EXPECT_EQ(p->restype, codes[i]);
    ASSERT_NE(p->resval.rstring, nullptr);
    EXPECT_STREQ(p->resval.rstring, expected[i]);
  }
  EXPECT_EQ(i, 4);
  resbuf* copy = acutDuplicateRb(rb);
  acutRelRb(rb);
  // Read after the original is released, so the copy must have texts of its own.
  EXPECT_STREQ(copy->rbnext->resval.rstring, "LINE,CIRCLE");
  acutRelRb(copy);
}

TEST(ResBuf, GroupCodeKinds) {
  struct Case {
    int code, kind;
  } cases[] = {{-1, RTENAME}, {-2, RTENAME}, {-3, RTNONE}, {-4, RTSTR}, {-5, RTSTR},
               {0, RTSTR},    {8, RTSTR},    {10, RT3DPOINT}, {40, RTREAL}, {62, RTSHORT},
               {90, RTLONG},  {160, RTINT64}, {310, RTDXF0}, {330, RTENAME}, {1004, RTDXF0},
               {1010, RT3DPOINT}, {1040, RTREAL}, {1070, RTSHORT}, {1071, RTLONG},
               // coordinates and integers given alone, as a file may hold them
               {20, RTREAL}, {37, RTREAL}, {125, RTREAL}, {85, RTLONG}, {1065, RTLONG}};
  for (const Case& c : cases) EXPECT_EQ(acdbGroupCodeToType(c.code), c.kind) << c.code;
}

TEST(ResBuf, ExtendedDataMarkerTakesNoValue) {
  // If -3 took a value, it would swallow 1001, and each code and value after it would be read one
  // place off.
  resbuf* rb = acutBuildList(-3, 1001, "QUOR_APP", 1070, 7, RTNONE);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->restype, -3);
  ASSERT_NE(rb->rbnext, nullptr);
  EXPECT_STREQ(rb->rbnext->resval.rstring, "QUOR_APP");
  EXPECT_EQ(rb->rbnext->rbnext->resval.rint, 7);
  acutRelRb(rb);
}

namespace {
std::string gPrinted;
void capture(const char* text) { gPrinted += text; }
}  // namespace

TEST(ResBuf, PrintfPassesLongTextsWhole) {
  gPrinted.clear();
  cadhostSetPrintHook(&capture);
  std::string handles;
  // The numbers run from 4096 to 7095, four digits and a comma each, which makes 15000 characters.
  // With the text around them the call prints 15014.
  for (int i = 0; i < 3000; ++i) handles += std::to_string(0x1000 + i) + ",";
  int n = acutPrintf("\nHandles: %s end", handles.c_str());
  // The hook and gPrinted are global, so the hook comes off before anything else can print into
  // the string.
  cadhostSetPrintHook(nullptr);
  EXPECT_EQ(gPrinted, "\nHandles: " + handles + " end");
  EXPECT_EQ(n, static_cast<int>(gPrinted.size()));
}

TEST(ResBuf, SelectionSetNamesAreNoEntityNames) {
  // The second word is the mark of a selection set, which LiveEntitiesConvertBothWays checks that
  // an entity name does not carry.
  ads_name ss = {42, 0x5353};
  AcDbObjectId id;
  EXPECT_EQ(acdbGetObjectId(id, ss), Acad::eInvalidAdsName);
  EXPECT_TRUE(id.isNull());
}

namespace {
AcDbObjectId addSiteLine(AcDbDatabase& db, double dx) {
  const AcGePoint3d site(500120.25, 4000310.5, 12.0);
  AcDbBlockTableRecord* ms = nullptr;
  EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* l = new AcDbLine(site, site + AcGeVector3d(dx, 1, 0));
  AcDbObjectId id;
  EXPECT_EQ(ms->appendAcDbEntity(id, l), Acad::eOk);
  l->close();
  ms->close();
  return id;
}
}  // namespace

TEST(EntityName, LiveEntitiesConvertBothWays) {
  AcDbDatabase a, b;
  AcDbObjectId la = addSiteLine(a, 3), lb = addSiteLine(b, 4);
  ads_name na, nb;
  ASSERT_EQ(acdbGetAdsName(na, la), Acad::eOk);
  ASSERT_EQ(acdbGetAdsName(nb, lb), Acad::eOk);
  // A name is the pair: one word may match between two drawings as long as the other differs.
  EXPECT_FALSE(na[0] == nb[0] && na[1] == nb[1]) << "two drawings never share a name";
  AcDbObjectId back;
  ASSERT_EQ(acdbGetObjectId(back, na), Acad::eOk);
  EXPECT_EQ(back, la);
  ASSERT_EQ(acdbGetObjectId(back, nb), Acad::eOk);
  EXPECT_EQ(back, lb);
  // The editor tells names from selection sets by the set's mark.
  EXPECT_NE(na[1], 0x5353);
  ads_name none;
  // The call fails but must still fill in the name, because the next line reads none and nothing
  // else sets it.
  EXPECT_EQ(acdbGetAdsName(none, AcDbObjectId::kNull), Acad::eNullObjectId);
  EXPECT_EQ(acdbGetObjectId(back, none), Acad::eNullObjectId);
}

TEST(EntityName, StaleAndMadeUpNamesAreRefusedWithoutBeingFollowed) {
  // Held by pointer so that the test can destroy the database while the names taken from it live
  // on.
  auto db = std::make_unique<AcDbDatabase>();
  AcDbObjectId kept = addSiteLine(*db, 2);
  const AcDbHandle keptHandle = kept.handle();  // the id itself goes with the old contents
  ads_name live;
  ASSERT_EQ(acdbGetAdsName(live, kept), Acad::eOk);

  // An entity whose creation was rolled back.
  db->transactionManager()->startTransaction();
  // Created inside the transaction, so the abort removes the line while rolledBack keeps the two
  // words that named it.
  AcDbObjectId temp = addSiteLine(*db, 5);
  ads_name rolledBack;
  ASSERT_EQ(acdbGetAdsName(rolledBack, temp), Acad::eOk);
  db->transactionManager()->abortTransaction();

  // Garbage a plug-in might hand over: pointers, counts, all bits set, a place past the
  // end of a live drawing, a live place with the low word of the serial set.
  struct Case {
    int64_t first, second;
  };
  // Several rows keep one word of the live name and spoil the other, since a name is good only if
  // both fit.
  const Case junk[] = {
      {0x10, 0},
      {static_cast<int64_t>(reinterpret_cast<intptr_t>(&live)), 0},
      {-1, -1},
      {1, 1},
      {live[0] + 1000000, live[1]},
      {live[0], live[1] | 1},
      {live[0], live[1] + (int64_t{1} << 40)},
      {0, live[1]},
      {rolledBack[0], rolledBack[1]},
  };
  for (const Case& c : junk) {
    ads_name n = {c.first, c.second};
    // Starts as a good id, so the null check below proves that a refusal clears the output rather
    // than leaving it alone.
    AcDbObjectId id = kept;
    EXPECT_EQ(acdbGetObjectId(id, n), Acad::eInvalidAdsName) << c.first << " " << c.second;
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(acdbEntGet(n), nullptr);
  }

  // Reading a drawing into the database makes its old names stale...
  const std::string file = quortest::FreshDir("entname") + "/site.dxf";
  ASSERT_EQ(db->saveAs(file.c_str()), Acad::eOk) << db->lastFileError();
  ASSERT_EQ(db->readDxfFile(file.c_str()), Acad::eOk) << db->lastFileError();
  AcDbObjectId id;
  EXPECT_EQ(acdbGetObjectId(id, live), Acad::eInvalidAdsName);
  // The handle is saved in the file and survives the round trip, so it finds the same line again
  // under a new id and a new name.
  ASSERT_EQ(db->getAcDbObjectId(id, false, keptHandle), Acad::eOk);
  ads_name fresh;
  ASSERT_EQ(acdbGetAdsName(fresh, id), Acad::eOk);
  AcDbObjectId again;
  EXPECT_EQ(acdbGetObjectId(again, fresh), Acad::eOk);
  EXPECT_EQ(again, id);
  // ...and so does closing it.
  db.reset();
  EXPECT_EQ(acdbGetObjectId(again, fresh), Acad::eInvalidAdsName);
  EXPECT_TRUE(again.isNull());
}

// Binary chunks as filer streams hand them out (an empty one has a one-byte buffer):
// a copy owns its buffers, so the original and the copy are freed apart.
TEST(ResBuf, CopiedChunksOwnTheirBuffers) {
  AcDbMemoryDwgFiler out(nullptr);
  out.writeBinary({});
  out.writeBinary({1, 2, 3});
  // Chunks come back in the order they were written, so the empty one must be read first.
  AcDbMemoryDwgFiler in(nullptr, AcDb::kCopyFiler, out.takeData());
  resbuf* empty = acutNewRb(310);
  resbuf* three = acutNewRb(1004);
  // Linked so that one acutDuplicateRb call copies both buffers and one acutRelRb call frees both.
  empty->rbnext = three;
  ASSERT_EQ(in.readBChunk(&empty->resval.rbinary), Acad::eOk);
  ASSERT_EQ(in.readBChunk(&three->resval.rbinary), Acad::eOk);
  resbuf* copy = acutDuplicateRb(empty);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->rbnext, nullptr);
  EXPECT_EQ(copy->resval.rbinary.clen, 0);
  // Even the empty chunk needs a buffer of its own, or the two releases would free the same byte
  // twice.
  EXPECT_NE(copy->resval.rbinary.buf, empty->resval.rbinary.buf);
  EXPECT_NE(copy->rbnext->resval.rbinary.buf, three->resval.rbinary.buf);
  acutRelRb(empty);
  ASSERT_EQ(copy->rbnext->resval.rbinary.clen, 3);
  EXPECT_EQ(std::memcmp(copy->rbnext->resval.rbinary.buf, "\1\2\3", 3), 0);
  acutRelRb(copy);
}

// A chunk longer than a chunk's length can tell is refused, not handed out with a
// wrapped length.
TEST(ResBuf, AChunkTooLongForItsLengthIsRefused) {
  AcDbMemoryDwgFiler out(nullptr);
  // The length is a signed 16-bit number, at most 32767; 40000 would wrap to 40000 - 65536 =
  // -25536.
  out.writeBinary(std::vector<unsigned char>(40000, 7));
  out.writeBinary({9});
  AcDbMemoryDwgFiler in(nullptr, AcDb::kCopyFiler, out.takeData());
  ads_binary chunk{};
  EXPECT_NE(in.readBChunk(&chunk), Acad::eOk);
  // The failure also stays in the filer, so a caller that skips the return value can still find
  // it.
  EXPECT_NE(in.filerStatus(), Acad::eOk);
  EXPECT_EQ(chunk.clen, 0);
  // The chunk began zeroed, so buf is null if nothing was handed out, and free accepts null.
  std::free(chunk.buf);
}
