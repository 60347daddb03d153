#include <gtest/gtest.h>

#include <string>

#include "QuorStd/CDoubleArray.h"
#include "QuorStd/CIntArray.h"
#include "QuorArchiveTest.h"
#include "platform/Archive.h"

namespace {

using quortest::Bytes;
using quortest::LoadRecord;
using quortest::StoreRecord;

TEST(ArrayArchive, IntArrayBytesAndRoundTrip) {
  CIntArray a{1, -2, 0x01020304};
  const std::string expect =
      Bytes({0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1});
  EXPECT_EQ(StoreRecord(a), expect);

  CIntArray b{9};
  EXPECT_EQ(LoadRecord(b, expect), 1);
  EXPECT_EQ(b, a);
  CIntArray empty;
  EXPECT_EQ(StoreRecord(empty), Bytes({0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ArrayArchive, DoubleArrayBytesAndRoundTrip) {
  CDoubleArray a{1.0, -0.5};
  const std::string expect =
      Bytes({0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0xE0, 0xBF});
  EXPECT_EQ(StoreRecord(a), expect);
  CDoubleArray b;
  EXPECT_EQ(LoadRecord(b, expect), 1);
  EXPECT_EQ(b.GetDataToString(), "1,-0.5");
}

TEST(ArrayArchive, OtherVersionsAreRefusedAndLeaveTheArray) {
  for (int version : {1, -1}) {
    CIntArray a{7};
    EXPECT_EQ(LoadRecord(a, Bytes({version & 0xFF, version < 0 ? 0xFF : 0, version < 0 ? 0xFF : 0,
                             version < 0 ? 0xFF : 0, 1, 0, 0, 0, 5, 0, 0, 0})),
              0);
    EXPECT_EQ(a, CIntArray{7});
    CDoubleArray d{7};
    EXPECT_EQ(LoadRecord(d, Bytes({1, 0, 0, 0, 0, 0, 0, 0})), 0);
    EXPECT_EQ(d, CDoubleArray{7});
  }
}

TEST(ArrayArchive, CountsPastTheDataThrowBeforeAllocating) {
  // Counts of two billion, and -1, with only one element behind them.
  for (const std::string& bytes : {Bytes({0, 0, 0, 0, 0, 0, 0, 0x78, 5, 0, 0, 0}),
                                   Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0}),
                                   Bytes({0, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0})}) {
    CIntArray a{7};
    EXPECT_THROW(LoadRecord(a, bytes), plat::CArchiveException);
    EXPECT_EQ(a, CIntArray{7});
  }
  CDoubleArray d{7};
  EXPECT_THROW(LoadRecord(d, Bytes({0, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3})), plat::CArchiveException);
  EXPECT_EQ(d, CDoubleArray{7});
}

}  // namespace
