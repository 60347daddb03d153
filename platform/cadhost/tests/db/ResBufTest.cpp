/*
 * Checks result buffer chains: how a list of codes and values is built, typed, copied and freed,
 * along with printing, name conversion and reading binary chunks. A chain is linked through rbnext
 * and released as a whole by acutRelRb, so the copy tests free the original first and then read
 * the copy. The chunk tests write bytes through one memory filer and read them back through
 * another in the same order. The printing test shares a global string with its hook.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <cstdlib>
#include <vector>
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/adsdef.h"

TEST(ResBuf, SelectionFilterListsCarryTheirTexts) {
  resbuf* rb = acutBuildList(-4, "<OR", RTDXF0, "LINE,CIRCLE", 8, "ROADS", -4, "OR>", RTNONE);
  ASSERT_NE(rb, nullptr);
  const char* expected[] = {"<OR", "LINE,CIRCLE", "ROADS", "OR>"};
  const int codes[] = {-4, RTDXF0, 8, -4};
  int i = 0;
  // The bound is asserted before the arrays are indexed, so a chain that is too long stops the
  // test instead of reading past the fourth entry.
  for (const resbuf* p = rb; p; p = p->rbnext, ++i) {
    ASSERT_LT(i, 4);
    EXPECT_EQ(p->restype, codes[i]);
    ASSERT_NE(p->resval.rstring, nullptr);
    EXPECT_STREQ(p->resval.rstring, expected[i]);
  }
  EXPECT_EQ(i, 4);
  resbuf* copy = acutDuplicateRb(rb);
  acutRelRb(rb);
  EXPECT_STREQ(copy->rbnext->resval.rstring, "LINE,CIRCLE");
  acutRelRb(copy);
}

// RTDXF0 serves here as the kind of binary data (310 and 1004), and RTNONE marks a code that takes
// no value.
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
  // The argument after -3 is already the next code, 1001. A builder that took a value for -3 would
  // swallow it and misread the rest of the list.
  resbuf* rb = acutBuildList(-3, 1001, "QUOR_APP", 1070, 7, RTNONE);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->restype, -3);
  ASSERT_NE(rb->rbnext, nullptr);
  EXPECT_STREQ(rb->rbnext->resval.rstring, "QUOR_APP");
  EXPECT_EQ(rb->rbnext->rbnext->resval.rint, 7);
  acutRelRb(rb);
}

namespace {
// The print hook is a plain function and cannot carry state, so the text gathers here. It is only
// ever appended to and must be cleared before use.
std::string gPrinted;
void capture(const char* text) { gPrinted += text; }
}  // namespace

TEST(ResBuf, PrintfPassesLongTextsWhole) {
  gPrinted.clear();
  cadhostSetPrintHook(&capture);
  std::string handles;
  // The numbers run from 4096 to 7095, so each adds four digits and a comma: 15000 characters, or
  // 15014 with the text around them.
  for (int i = 0; i < 3000; ++i) handles += std::to_string(0x1000 + i) + ",";
  int n = acutPrintf("\nHandles: %s end", handles.c_str());
  cadhostSetPrintHook(nullptr);
  EXPECT_EQ(gPrinted, "\nHandles: " + handles + " end");
  EXPECT_EQ(n, static_cast<int>(gPrinted.size()));
}

TEST(ResBuf, SelectionSetNamesAreNoEntityNames) {
  ads_name ss = {42, 0x5353};
  AcDbObjectId id;
  EXPECT_EQ(acdbGetObjectId(id, ss), Acad::eInvalidAdsName);
  EXPECT_TRUE(id.isNull());
}

// Binary chunks as filer streams hand them out (an empty one has a one-byte buffer):
// a copy owns its buffers, so the original and the copy are freed apart.
TEST(ResBuf, CopiedChunksOwnTheirBuffers) {
  AcDbMemoryDwgFiler out(nullptr);
  out.writeBinary({});
  out.writeBinary({1, 2, 3});
  AcDbMemoryDwgFiler in(nullptr, AcDb::kCopyFiler, out.takeData());
  resbuf* empty = acutNewRb(310);
  resbuf* three = acutNewRb(1004);
  // Linking the two lets one acutRelRb(empty) release both buffers.
  empty->rbnext = three;
  ASSERT_EQ(in.readBChunk(&empty->resval.rbinary), Acad::eOk);
  ASSERT_EQ(in.readBChunk(&three->resval.rbinary), Acad::eOk);
  resbuf* copy = acutDuplicateRb(empty);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->rbnext, nullptr);
  EXPECT_EQ(copy->resval.rbinary.clen, 0);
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
  // 40000 is above 32767, the largest signed 16-bit length, and would wrap to -25536.
  out.writeBinary(std::vector<unsigned char>(40000, 7));
  out.writeBinary({9});
  AcDbMemoryDwgFiler in(nullptr, AcDb::kCopyFiler, out.takeData());
  ads_binary chunk{};
  EXPECT_NE(in.readBChunk(&chunk), Acad::eOk);
  EXPECT_NE(in.filerStatus(), Acad::eOk);
  EXPECT_EQ(chunk.clen, 0);
  // The chunk starts zeroed, so its buffer is null unless the read set it, and freeing null does
  // nothing.
  std::free(chunk.buf);
}
