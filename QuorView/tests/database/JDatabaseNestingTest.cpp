/*
 * Builds database records nested inside one another and checks that reading them stops at a
 * bounded depth: 1 and 20 levels load, 200 return 0. A test entity reads an inner database as part
 * of its own record, so each level runs ESerialize again inside the outer call.
 */
#include <gtest/gtest.h>

#include "EntityRecordBytes.h"
#include "QuorArchiveTest.h"
#include "QuorView/JDatabase.h"

using quortest::Bytes;
using quortest::Le32;

namespace {

using quortest::Wide;

// An entity that carries a whole drawing, as preview-carrying entities do: its record is
// a flag and, when set, a database record.
class NestBox : public JImage {
 public:
  std::string IsA() const override { return "NESTBOX_TEST"; }
  JImage* clone() const override { return new NestBox(*this); }
  int ESerialize(plat::CArchive& ar) override {
    // Storing writes only a zero flag; records with an inner drawing are made by hand in the test.
    if (ar.IsStoring()) {
      ar << int32_t{0};
      return 1;
    }
    int32_t flag = 0;
    ar >> flag;
    if (!flag) return 1;
    JDatabase inner;
    // Passing the result on lets a refusal deep inside reach the outermost call.
    return inner.ESerialize(ar, 0);
  }
};

JImage* MakeNestBox() { return new NestBox; }

int LoadNested(const std::string& bytes) {
  JDatabase db;
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  try {
    return db.ESerialize(ar, 0);
  } catch (const plat::CArchiveException&) {
    return -1;
  }
}

}  // namespace

TEST(JDatabaseRecord, NestedDrawingsAreBounded) {
  JDatabase::newJImageRxClass("NESTBOX_TEST", &MakeNestBox);
  JDatabase empty;
  empty.m_sGUID = "G";
  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    ASSERT_EQ(empty.ESerialize(ar, 0), 1);
    ar.Close();
  }
  const std::string level0 = file.ToString();
  const std::string head = Le32(5) + Wide("G") + Le32(0) + Wide("1") + Le32(0);
  ASSERT_EQ(level0.substr(0, head.size()), head);
  // The empty entity list: version, count 0, its rectangle and box records.
  const std::size_t listSize = 8 + 36 + 60;
  ASSERT_EQ(level0.substr(head.size() + 4, 4), Le32(0));
  const std::string list = level0.substr(head.size(), listSize);
  const std::string rest = level0.substr(head.size() + listSize);

  // Works from the inside out. Each pass keeps the list version, changes the count from 0 to 1,
  // and inserts one entity whose flag 1 is followed by all bytes so far.
  auto nest = [&](int levels) {
    std::string bytes = level0;
    for (int i = 0; i < levels; ++i)
      bytes = head + list.substr(0, 4) + Le32(1) + Wide("NESTBOX_TEST") + Le32(1) + bytes +
              list.substr(8) + rest;
    return bytes;
  };
  EXPECT_EQ(LoadNested(nest(1)), 1);
  EXPECT_EQ(LoadNested(nest(20)), 1);
  EXPECT_EQ(LoadNested(nest(200)), 0);  // refused, not a stack overflow
  JDatabase::deleteJImageRxClass("NESTBOX_TEST");
}
