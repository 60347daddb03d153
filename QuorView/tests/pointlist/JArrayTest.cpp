/*
 * Checks the array template JArray in its archive form (version, tag, count, records) and in its
 * file form, which puts a header and a file version in front, and then comparison and copying. The
 * expected bytes are put together by hand from Header, Le32, Bytes and Dbl, so a writer and a
 * reader that share a mistake cannot agree unnoticed. Rec can fail on demand in either direction,
 * and Empty stores nothing, which exercises the count limits. The failure tests start from filled
 * arrays, so that kept, emptied and half-read results can be told apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "PointListTestBytes.h"
#include "QuorArchiveTest.h"
#include "QuorTestUtil.h"
#include "QuorView/JArray.h"
#include "QuorView/JPoint3dTable.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"

namespace {

// A record type of the kind other libraries store: an int, and a switch that makes
// its writing fail.
struct Rec {
  int32_t v = 0;
  bool failWrite = false;
  Rec() = default;
  explicit Rec(int32_t value, bool fail = false) : v(value), failWrite(fail) {}
  // This is the comparison that the array's == and != rest on. The write switch takes no part in
  // it.
  int operator!=(const Rec& o) const { return v != o.v ? 1 : 0; }
  int ESerialize(plat::CArchive& ar) {
    if (ar.IsStoring()) {
      // The failure comes before any byte is written, so the output ends cleanly after the
      // previous record.
      if (failWrite) return 0;
      ar << v;
      return 1;
    }
    // The value is already overwritten when a negative number is reported as a failure, so the
    // array has to drop this record.
    ar >> v;
    return v >= 0 ? 1 : 0;  // a negative value stands for a damaged record
  }
};

// Records that store nothing (a table of named variables keeps only its count).
struct Empty {
  int operator!=(const Empty&) const { return 0; }
  int ESerialize(plat::CArchive&) { return 1; }
};

using quortest::Bytes;

std::string Header() {
  // Forty bytes: the kind byte, five format bytes and zeros. Reading decides on the kind byte
  // alone.
  std::string h(40, '\0');
  h[0] = 0x58;
  for (int i = 1; i <= 5; ++i) h[static_cast<std::size_t>(i)] = 0x18;
  return h;
}

using pointlisttest::Le32;

using pointlisttest::Dbl;

// The wide string form starts with the marker FF FE FF, followed by the number of characters, here
// 0.
const std::string kEmptyWide = Bytes({0xFF, 0xFE, 0xFF, 0x00});

// The whole-file form of a table tagged "ab" holding one list with the point (1, 2, 3).
std::string TableFile() {
  // In order: file version, array version, the tag as two 16-bit characters, one list; then that
  // list's version and point count, the point's version and its coordinates.
  return Header() + Le32(1) + Le32(0) + Bytes({0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b', 0}) + Le32(1) +
         Le32(0) + Le32(1) + Le32(1) + Dbl(1) + Dbl(2) + Dbl(3);
}

JArray<Rec> Recs(std::initializer_list<int> values, const std::string& tag = "") {
  JArray<Rec> a;
  for (int v : values) a.Add(Rec(v));
  a.m_sTag = tag;
  return a;
}

template <typename A>
int ReadArchive(A& a, const std::string& bytes) {
  plat::CMemFile f(bytes.data(), bytes.size());
  plat::CArchive ar(&f, plat::CArchive::load);
  return a.ESerialize(ar);
}

template <typename A>
std::string WriteArchive(A& a, int* result = nullptr) {
  plat::CMemFile f;
  {
    // The archive is closed and destroyed before the file's bytes are taken, so that nothing it
    // still buffers is missing from the result.
    plat::CArchive ar(&f, plat::CArchive::store);
    const int r = a.ESerialize(ar);
    if (result) *result = r;
    ar.Close();
  }
  return f.ToString();
}

}  // namespace

TEST(JArrayFile, EmptyPointTableIsHeaderVersionTagAndCount) {
  const std::string dir = quortest::FreshDir("jarray");
  JArray<JPoint3dArray, JPoint3dArray> a;
  ASSERT_EQ(a.SaveFile(dir + "/empty.dat"), 1);
  const std::string expected = Header() + Le32(1) + Le32(0) + kEmptyWide + Le32(0);
  EXPECT_EQ(expected.size(), 56u);
  EXPECT_EQ(quortest::ReadFile(dir + "/empty.dat"), expected);
}

TEST(JArrayFile, TableWithTagAndPointsMatchesFixtureBothWays) {
  const std::string dir = quortest::FreshDir("jarray");
  JPoint3dTable t;
  t.m_sTag = "ab";
  t.Add(JPoint3dArray());
  // The point goes into the list stored in the table, since t[0] refers to that element and not to
  // a copy.
  t[0].Add(JPoint3d(1, 2, 3));
  ASSERT_EQ(t.SaveFile(dir + "/t.dat"), 1);
  EXPECT_EQ(quortest::ReadFile(dir + "/t.dat"), TableFile());

  JPoint3dTable back;
  // The old tag must be replaced by the one in the file.
  back.m_sTag = "old";
  ASSERT_EQ(back.ReadFile(dir + "/t.dat"), 1);
  EXPECT_EQ(back.m_sTag, "ab");
  ASSERT_EQ(back.GetSize(), 1);
  EXPECT_TRUE(back == t);
  EXPECT_DOUBLE_EQ(back[0][0].z, 3);
}

TEST(JArrayFile, ReadFileDecidesOnTheKindByteAndFileVersionOnly) {
  const std::string dir = quortest::FreshDir("jarray");
  // The body is the archive form alone: version 0, an empty tag and the two records 7 and 9. The
  // file version goes in front of it.
  const std::string body = Le32(0) + kEmptyWide + Le32(2) + Le32(7) + Le32(9);
  std::string otherFormat = Header();
  for (int i = 1; i <= 5; ++i) otherFormat[static_cast<std::size_t>(i)] = 0x19;
  otherFormat[20] = 0x33;  // the zero bytes are not looked at either
  std::string wrongKind = Header();
  wrongKind[0] = 'P';

  struct Case {
    const char* name;
    std::string bytes;
    int result;
    // A result of 1 does not prove that anything was loaded: with file version 0 or below,
    // ReadFile succeeds and leaves records and tag alone.
    bool replaced;
  } cases[] = {
      {"standard", Header() + Le32(1) + body, 1, true},
      {"other format bytes", otherFormat + Le32(1) + body, 1, true},
      {"later file version", Header() + Le32(5) + body, 1, true},
      {"kind byte P", wrongKind + Le32(1) + body, 0, false},
      {"file version 0 skips the body", Header() + Le32(0) + body, 1, false},
      {"negative file version skips the body", Header() + Le32(0xFFFFFFFF) + body, 1, false},
      {"header only", Header(), 0, false},
      {"empty file", "", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/case.dat";
    quortest::WriteFile(path, c.bytes);
    JArray<Rec> a = Recs({1}, "keep");
    EXPECT_EQ(a.ReadFile(path), c.result);
    if (c.replaced) {
      EXPECT_TRUE(a == Recs({7, 9}));
      EXPECT_EQ(a.m_sTag, "");
    } else {
      EXPECT_TRUE(a == Recs({1}));
      EXPECT_EQ(a.m_sTag, "keep");
    }
  }
}

TEST(JArrayFile, DamagedBodyFailsAndLeavesTheArrayAsItWas) {
  const std::string dir = quortest::FreshDir("jarray");
  // The whole file has 68 bytes, 12 of them records, so cutting 2 bytes splits the last record and
  // cutting 4 removes it.
  const std::string full = Header() + Le32(1) + Le32(0) + kEmptyWide + Le32(3) + Le32(4) + Le32(5) + Le32(6);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut inside the records", full.substr(0, full.size() - 2)},
      {"one record missing", full.substr(0, full.size() - 4)},
      {"cut inside the tag", full.substr(0, 46)},
      {"archive version 1", Header() + Le32(1) + Le32(1) + kEmptyWide + Le32(0)},
      {"failing record", Header() + Le32(1) + Le32(0) + kEmptyWide + Le32(2) + Le32(4) + Le32(0xFFFFFFFF)},
      {"count beyond the data", Header() + Le32(1) + Le32(0) + kEmptyWide + Le32(0x7FFFFFFF) + Le32(4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    quortest::WriteFile(dir + "/bad.dat", c.bytes);
    // In the failing-record case the 4 is read successfully before the damaged record, and yet 1
    // and 2 must remain. ReadFile therefore has to undo or set aside a partial read, and it turns
    // archive exceptions into a result of 0.
    JArray<Rec> a = Recs({1, 2}, "keep");
    EXPECT_EQ(a.ReadFile(dir + "/bad.dat"), 0);
    EXPECT_TRUE(a == Recs({1, 2}));
    EXPECT_EQ(a.m_sTag, "keep");
  }
  JArray<Rec> a = Recs({1});
  EXPECT_EQ(a.ReadFile(dir + "/missing.dat"), 0);
  EXPECT_EQ(a.GetSize(), 1);
}

TEST(JArrayFile, FailedSaveLeavesTheOldFileAndNoTemporaryBehind) {
  const std::string dir = quortest::FreshDir("jarray");
  const std::string path = dir + "/keep.dat";
  JArray<Rec> good = Recs({1, 2});
  ASSERT_EQ(good.SaveFile(path), 1);
  const std::string before = quortest::ReadFile(path);

  JArray<Rec> bad = Recs({5});
  // The first record can be written and the second fails, so the failure comes when output already
  // exists. The old file must not be touched until all records are through.
  bad.Add(Rec(6, true));
  EXPECT_EQ(bad.SaveFile(path), 0);
  EXPECT_EQ(quortest::ReadFile(path), before);
  // The only entry allowed is keep.dat itself; a leftover temporary would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

  // Missing folders are not created; the save just fails.
  EXPECT_EQ(good.SaveFile(dir + "/no/such/folder/x.dat"), 0);

  // Saving over an existing file replaces it whole.
  JArray<Rec> small = Recs({3});
  // The new file is one record shorter, so writing over the old one without cutting it would leave
  // stale bytes at the end.
  ASSERT_EQ(small.SaveFile(path), 1);
  JArray<Rec> back;
  ASSERT_EQ(back.ReadFile(path), 1);
  EXPECT_TRUE(back == small);
}

TEST(JArrayArchive, WritesVersionTagCountRecordsAndStopsAtAFailingWrite) {
  JArray<Rec> a = Recs({3, 4}, "T");
  int result = 0;
  EXPECT_EQ(WriteArchive(a, &result),
            Le32(0) + Bytes({0xFF, 0xFE, 0xFF, 0x01, 'T', 0}) + Le32(2) + Le32(3) + Le32(4));
  EXPECT_EQ(result, 1);

  a.SetAt(1, Rec(8, true));
  a.Add(Rec(9));
  // The count goes out before the records. After the failure the bytes promise three records and
  // hold one, and only the result 0 tells the caller.
  EXPECT_EQ(WriteArchive(a, &result), Le32(0) + Bytes({0xFF, 0xFE, 0xFF, 0x01, 'T', 0}) + Le32(3) + Le32(3));
  EXPECT_EQ(result, 0);
}

TEST(JArrayArchive, ReadingRefusesOtherVersionsAndKeepsRecordsBeforeAFailure) {
  JArray<Rec> a = Recs({1}, "x");
  // Version 1: only the version word is read.
  {
    const std::string bytes = Le32(1) + Le32(0);
    plat::CMemFile mf(bytes.data(), bytes.size());
    plat::CArchive ar(&mf, plat::CArchive::load);
    EXPECT_EQ(a.ESerialize(ar), 0);
    EXPECT_EQ(ar.BytesLeft(), 4u);
  }
  EXPECT_TRUE(a == Recs({1}));
  EXPECT_EQ(a.m_sTag, "x");

  // Unlike ReadFile, ESerialize does not restore the array: the tag is already replaced, 5 stays,
  // the failing record is dropped and 6 is never read.
  EXPECT_EQ(ReadArchive(a, Le32(0) + kEmptyWide + Le32(3) + Le32(5) + Le32(0xFFFFFFFF) + Le32(6)), 0);
  EXPECT_TRUE(a == Recs({5}));
  EXPECT_EQ(a.m_sTag, "");

  // The multibyte string form written by the base library reads as well.
  EXPECT_EQ(ReadArchive(a, Le32(0) + Bytes({2, 'h', 'i'}) + Le32(1) + Le32(8)), 1);
  EXPECT_EQ(a.m_sTag, "hi");
  EXPECT_TRUE(a == Recs({8}));
}

TEST(JArrayArchive, CountsAreCheckedBeforeAnythingIsBuilt) {
  JPoint3dTable t;
  // Each list record needs at least its version word: three lists cannot fit in 8 bytes.
  t.Add(JPoint3dArray());
  // Three version words need 12 bytes and only 8 are left. The list added above is gone as well,
  // so a refused count still costs the old content.
  EXPECT_THROW(ReadArchive(t, Le32(0) + kEmptyWide + Le32(3) + Le32(0) + Le32(0)),
               plat::CArchiveException);
  EXPECT_EQ(t.GetSize(), 0);  // refused before the first list was read

  // Empty records cannot be bounded by the bytes left; a sane limit applies instead.
  JArray<Empty> e;
  EXPECT_EQ(ReadArchive(e, Le32(0) + kEmptyWide + Le32(3)), 1);
  EXPECT_EQ(e.GetSize(), 3);
  EXPECT_THROW(ReadArchive(e, Le32(0) + kEmptyWide + Le32(0xFFFFFFFF)), plat::CArchiveException);
  // One above the limit is the smallest count that must be refused.
  EXPECT_THROW(ReadArchive(e, Le32(0) + kEmptyWide + Le32(JArrayRecord<Empty>::kMaxCount + 1)),
               plat::CArchiveException);
}

TEST(JArrayValue, ComparisonIgnoresTagsAndUsesTheElementsInequality) {
  EXPECT_TRUE(Recs({1, 2}, "a") == Recs({1, 2}, "b"));
  EXPECT_FALSE(Recs({1, 2}) != Recs({1, 2}));
  EXPECT_TRUE(Recs({1, 2}) != Recs({2, 1}));
  EXPECT_TRUE(Recs({1, 2}) != Recs({1, 2, 3}));
  EXPECT_TRUE(Recs({}) == Recs({}));
}

TEST(JArrayValue, CopiesCarryTheTagAndSelfAssignmentKeepsEverything) {
  JArray<Rec> a = Recs({4, 5}, "tag");
  JArray<Rec> b(a);
  EXPECT_EQ(b.m_sTag, "tag");
  EXPECT_TRUE(b == a);
  JArray<Rec> c = Recs({9});
  c = a;
  EXPECT_EQ(c.m_sTag, "tag");
  EXPECT_TRUE(c == a);
  // Going through a reference avoids the compiler warning that a plain a = a can raise. An
  // assignment that cleared its target first would lose both records here.
  auto& self = a;
  a = self;
  EXPECT_EQ(a.m_sTag, "tag");
  EXPECT_TRUE(a == Recs({4, 5}));
  // Reset clears the tag along with the records.
  a.Reset();
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(a.m_sTag, "");
}
