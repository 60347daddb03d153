#include <gtest/gtest.h>

#include <string>

#include "QuorStd/BillRecord.h"
#include "QuorStd/BillRecordArray.h"
#include "QuorArchiveTest.h"
#include "platform/Archive.h"

namespace {

using quortest::Bytes;
using quortest::LoadRecord;
using quortest::StoreRecord;
std::string Word(int32_t v) { return quortest::Le32(v); }

TEST(BillArchive, ItemBytesAndVersions) {
  BillItem item("宋体", "7", "");
  // Version 1, then the texts as code page 936 string records.
  const std::string bytes = Word(1) + Bytes({4, 0xCB, 0xCE, 0xCC, 0xE5, 1, '7', 0});
  EXPECT_EQ(StoreRecord(item), bytes);
  BillItem back;
  EXPECT_EQ(LoadRecord(back, bytes), 1);
  EXPECT_EQ(back.m_sName, "宋体");

  // Version 0 had no information text: the current one stays.
  BillItem old("n", "v", "kept");
  EXPECT_EQ(LoadRecord(old, Word(0) + Bytes({1, 'a', 1, 'b'})), 1);
  EXPECT_EQ(old.m_sName, "a");
  EXPECT_EQ(old.m_sInfo, "kept");

  for (int32_t version : {2, -1}) {
    BillItem untouched("n", "v", "i");
    EXPECT_EQ(LoadRecord(untouched, Word(version) + Bytes({1, 'a', 1, 'b', 1, 'c'})), 0) << version;
    EXPECT_EQ(untouched.m_sName, "n");
  }
}

TEST(BillArchive, RecordBytesRoundTripAndFailingItem) {
  BillRecord r;
  r.m_sName = "R";
  r.push_back(BillItem("a", "1", "x"));
  const std::string bytes =
      Word(0) + Bytes({1, 'R'}) + Word(1) + Word(1) + Bytes({1, 'a', 1, '1', 1, 'x'});
  EXPECT_EQ(StoreRecord(r), bytes);
  BillRecord back;
  back.push_back(BillItem("stale", "", ""));
  EXPECT_EQ(LoadRecord(back, bytes), 1);
  EXPECT_EQ(back, r);
  EXPECT_EQ(back.m_sName, "R");
  EXPECT_EQ(back[0].m_sInfo, "x");

  BillRecord other = r;
  EXPECT_EQ(LoadRecord(other, Word(1) + Bytes({0}) + Word(0)), 0);
  EXPECT_EQ(other.m_sName, "R");

  // The second item has a version this reader does not know: the first stays.
  BillRecord partial;
  EXPECT_EQ(LoadRecord(partial, Word(0) + Bytes({0}) + Word(2) + Word(1) + Bytes({1, 'a', 1, '1', 0}) +
                              Word(9) + Bytes({0, 0, 0})),
            0);
  ASSERT_EQ(partial.size(), 1u);
  EXPECT_EQ(partial[0].m_sName, "a");
}

// Counts come from outside: one larger than the bytes left could hold, or negative,
// is refused before anything is allocated.
TEST(BillArchive, CountsBeyondTheBytesLeftAreRefused) {
  const std::string records[] = {
      Word(0) + Bytes({0}) + Word(0x7FFFFFFF) + Word(1) + Bytes({0, 0, 0}),
      Word(0) + Bytes({0}) + Word(-5),
      Word(0) + Bytes({0}) + Word(3) + Word(1) + Bytes({0, 0, 0}),  // truncated
  };
  for (const std::string& bytes : records) {
    BillRecord r;
    EXPECT_THROW(LoadRecord(r, bytes), plat::CArchiveException);
  }
  const std::string lists[] = {
      Word(0) + Word(0) + Word(0x10000000),
      Word(0) + Word(0) + Word(-1),
  };
  for (const std::string& bytes : lists) {
    BillRecordArray list;
    try {
      LoadRecord(list, bytes);
      ADD_FAILURE() << "no exception";
    } catch (const plat::CArchiveException& e) {
      EXPECT_EQ(e.m_cause, plat::CArchiveException::badSize);
    }
  }
}

TEST(BillArchive, ListBytesVersionAndRoundTrip) {
  BillRecordArray empty;
  empty.m_nCurSel = 3;
  EXPECT_EQ(StoreRecord(empty), Word(0) + Word(3) + Word(0));

  BillRecordArray list;
  list.m_nCurSel = 9;
  BillRecord a;
  a.m_sName = "A";
  a.push_back(BillItem("n", 2, "i"));
  list.push_back(a);
  list.push_back(BillRecord());
  const std::string bytes = StoreRecord(list);
  EXPECT_EQ(bytes, Word(0) + Word(9) + Word(2) + Word(0) + Bytes({1, 'A'}) + Word(1) + Word(1) +
                       Bytes({1, 'n', 1, '2', 1, 'i'}) + Word(0) + Bytes({0}) + Word(0));
  BillRecordArray back;
  EXPECT_EQ(LoadRecord(back, bytes), 1);
  EXPECT_EQ(back, list);
  EXPECT_EQ(back.m_nCurSel, 9);
  EXPECT_EQ(back[0].m_sName, "A");

  BillRecordArray unchanged(list);
  EXPECT_EQ(LoadRecord(unchanged, Word(1) + Word(0) + Word(0)), 0);
  EXPECT_EQ(unchanged, list);
  EXPECT_EQ(unchanged.m_nCurSel, 9);

  // A record that fails stops the load; the records before it stay.
  BillRecordArray partial;
  EXPECT_EQ(LoadRecord(partial, Word(0) + Word(1) + Word(2) + Word(0) + Bytes({0}) + Word(0) + Word(4) +
                              Bytes({0}) + Word(0)),
            0);
  EXPECT_EQ(partial.size(), 1u);
  EXPECT_EQ(partial.m_nCurSel, 1);
}

}  // namespace

namespace {

// Every cut of a valid archive, and every single byte changed, either loads or is
// refused through the archive's exception; nothing else escapes and nothing crashes.
TEST(BillArchive, DamagedListsFailCleanly) {
  BillRecordArray list;
  for (int r = 0; r < 3; ++r) {
    BillRecord rec;
    rec.m_sName = "record " + std::to_string(r);
    for (int i = 0; i < 3; ++i) rec.push_back(BillItem("n" + std::to_string(i), i, "宋体"));
    list.push_back(rec);
  }
  const std::string bytes = StoreRecord(list);
  // -1 refused by the archive, else ESerialize's result; what a load keeps can never
  // be more items than the bytes could hold.
  auto attempt = [](const std::string& data) {
    BillRecordArray target;
    int rc = -1;
    try {
      rc = LoadRecord(target, data);
    } catch (const plat::CArchiveException&) {
      return -1;
    }
    std::size_t items = 0;
    for (const BillRecord& r : target) items += r.size();
    EXPECT_LE(items * 6 + target.size() * 9, data.size());
    return rc;
  };
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    BillRecordArray target;
    EXPECT_THROW(LoadRecord(target, bytes.substr(0, cut)), plat::CArchiveException) << cut;
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (int value : {0x00, 0x7F, 0xFF}) {
      std::string damaged = bytes;
      damaged[at] = static_cast<char>(value);
      int rc = attempt(damaged);
      EXPECT_TRUE(rc == -1 || rc == 0 || rc == 1) << at;
    }
  }
}

}  // namespace
