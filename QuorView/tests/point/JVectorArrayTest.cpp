/*
 * Checks a growable list of four-component vectors and a fixed group of three, using the text form
 * to compare contents because the list's own equality looks at directions. Text and archive loads
 * replace what the list held, but they fail differently: text falls back to default components,
 * while an archive load returns 0 or throws. How much of the list survives a failed load depends
 * on where the failure occurs.
 */
#include <gtest/gtest.h>

#include "ArchiveBytes.h"
#include "QuorView/JVectorArray.h"
#include "QuorView/JVectorTriple.h"

namespace {
using pointtest::F64;
using pointtest::I32;
using pointtest::LoadWith;
using pointtest::StoreWith;
using pointtest::kFour;
using pointtest::kMinusHalf;
using pointtest::kOne;
using pointtest::kOneHalf;
using pointtest::kThree;
using pointtest::kTwo;
using pointtest::kZero;
}  // namespace

namespace {

JVectorArray VectorArray(std::initializer_list<JVector> vs) {
  JVectorArray a;
  // Iterates by value because the elements of an initializer list are const; Add gets a modifiable
  // vector.
  for (JVector v : vs) a.Add(v);
  return a;
}

// The bar cannot be confused with the commas inside a vector, so the text also shows where each
// vector ends.
std::string VectorsText(const JVectorArray& a) { return a.GetDataToString("|"); }

}  // namespace

TEST(JVectorArrayText, JoinsAndSplitsWholeVectors) {
  const JVectorArray a = VectorArray({JVector(1, 2, 3, 4), JVector(0.5, 0, -1, 0)});
  EXPECT_EQ(a.GetDataToString(":"), "1,2,3,4:0.5,0,-1,0");
  // No default separator: an empty one concatenates.
  EXPECT_EQ(a.GetDataToString(""), "1,2,3,40.5,0,-1,0");
  EXPECT_EQ(JVectorArray().GetDataToString(":"), "");

  JVectorArray b = VectorArray({JVector(9, 9, 9, 9)});
  EXPECT_EQ(b.SetDataByString("1,2,3,4:5,6", ":"), 1);
  // Each part starts from (0, 0, 1, 0); missing components keep that.
  EXPECT_EQ(VectorsText(b), "1,2,3,4|5,6,1,0");
  // A trailing separator still produces a part, so "7:" gives two vectors, the second being the
  // default. A wholly empty text, below, gives none, which lets an empty list survive the round
  // trip.
  b.SetDataByString("7:", ":");
  EXPECT_EQ(VectorsText(b), "7,0,1,0|0,0,1,0");
  b.SetDataByString("", ":");
  EXPECT_EQ(b.GetSize(), 0);
  b.SetDataByString(a.GetDataToString(";"), ";");
  EXPECT_EQ(VectorsText(b), VectorsText(a));
}

// Vectors match when they point the same way whatever their length, so (1,0,0,0) equals (3,0,0,0),
// but (0,2,0,0) and (0,-2,0,0) differ. Lists of different size are unequal.
TEST(JVectorArrayCompare, CountsAndDirections) {
  const JVectorArray a = VectorArray({JVector(1, 0, 0, 0), JVector(0, 2, 0, 0)});
  EXPECT_EQ(a == VectorArray({JVector(3, 0, 0, 0), JVector(0, 1, 0, 0)}), 1);
  EXPECT_EQ(a != VectorArray({JVector(1, 0, 0, 0), JVector(0, -2, 0, 0)}), 1);
  EXPECT_EQ(a == VectorArray({JVector(1, 0, 0, 0)}), 0);
  EXPECT_EQ(JVectorArray() == JVectorArray(), 1);

  JVectorArray copy(a);
  JVectorArray assigned;
  assigned = a;
  // Self-assignment must keep the elements; clearing the target before copying would empty the
  // source too.
  assigned = assigned;
  EXPECT_EQ(VectorsText(copy), VectorsText(a));
  EXPECT_EQ(VectorsText(assigned), VectorsText(a));
  copy.Reset();
  EXPECT_EQ(copy.GetSize(), 0);
  EXPECT_EQ(a.GetSize(), 2);
}

// One element as stored today: its own version word and four doubles, 36 bytes. Elements carry
// versions separately from the list.
static std::string VectorRecord(uint64_t x, uint64_t y, uint64_t z, uint64_t w) {
  return I32(1) + F64(x) + F64(y) + F64(z) + F64(w);
}

TEST(JVectorArrayArchive, CountThenVectorRecords) {
  const std::string record = I32(0) + I32(2) + VectorRecord(kOne, kTwo, kThree, kFour) +
                             VectorRecord(kOneHalf, kZero, kMinusHalf, kZero);
  JVectorArray a = VectorArray({JVector(1, 2, 3, 4), JVector(1.5, 0, -0.5, 0)});
  EXPECT_EQ(StoreWith([&](plat::CArchive& ar) { EXPECT_EQ(a.ESerialize(ar), 1); }), record);
  EXPECT_EQ(StoreWith([&](plat::CArchive& ar) { JVectorArray().ESerialize(ar); }), I32(0) + I32(0));

  JVectorArray back = VectorArray({JVector(9, 9, 9, 9)});
  EXPECT_EQ(LoadWith(record, [&](plat::CArchive& ar) { EXPECT_EQ(back.ESerialize(ar), 1); }), 0u);
  EXPECT_EQ(VectorsText(back), "1,2,3,4|1.5,0,-0.5,0");

  // Older vector records (version 0) leave w at the default of a new vector.
  const std::string mixed = I32(0) + I32(1) + I32(0) + F64(kOne) + F64(kTwo) + F64(kThree);
  // The list held two vectors and now holds one, so loading replaces the contents and does not
  // append.
  LoadWith(mixed, [&](plat::CArchive& ar) { EXPECT_EQ(back.ESerialize(ar), 1); });
  EXPECT_EQ(VectorsText(back), "1,2,3,0");
}

TEST(JVectorArrayArchive, RejectsBadVersionsCountsAndElements) {
  JVectorArray keep = VectorArray({JVector(9, 9, 9, 9)});
  // The 4 bytes left over are the count: an unknown list version stops the read before it, and the
  // old contents stay.
  EXPECT_EQ(LoadWith(I32(1) + I32(0), [&](plat::CArchive& ar) { EXPECT_EQ(keep.ESerialize(ar), 0); }),
            4u);
  EXPECT_EQ(VectorsText(keep), "9,9,9,9");

  // An element with an unknown version stops the read; the ones before it stay.
  JVectorArray partial;
  const std::string badSecond = I32(0) + I32(2) + VectorRecord(kOne, kOne, kOne, kOne) + I32(5) +
                                VectorRecord(kTwo, kTwo, kTwo, kTwo);
  LoadWith(badSecond, [&](plat::CArchive& ar) { EXPECT_EQ(partial.ESerialize(ar), 0); });
  EXPECT_EQ(VectorsText(partial), "1,1,1,1");

  JVectorArray neg;
  // A negative count is reported by returning 0, unlike a count that is too large, which throws.
  LoadWith(I32(0) + I32(-5), [&](plat::CArchive& ar) { EXPECT_EQ(neg.ESerialize(ar), 0); });
  EXPECT_EQ(neg.GetSize(), 0);

  // A count far beyond the bytes that follow is refused before anything is allocated.
  for (int32_t count : {0x7FFFFFFF, 3}) {
    JVectorArray huge;
    // One complete element follows, yet the list must stay empty. For a count of 3, even the
    // shorter 28-byte elements would need 84 bytes and 36 are there, so the count has to be
    // checked before the first element is read.
    const std::string bytes = I32(0) + I32(count) + VectorRecord(kOne, kOne, kOne, kOne);
    EXPECT_THROW(LoadWith(bytes, [&](plat::CArchive& ar) { huge.ESerialize(ar); }),
                 plat::CArchiveException)
        << count;
    EXPECT_EQ(huge.GetSize(), 0);
  }
}

TEST(JVectorTriple, BuildsAndShiftsThreeVectors) {
  JVectorTriple d;
  for (const JVector& v : d.vectors) EXPECT_EQ(v.GetDataToString(), "0,0,1,0");

  // Plan points become homogeneous (x, y, 1, 0); their z is not used.
  JVectorTriple t(JPoint3d(1, 2, 9), JPoint3d(3, 4, 9), JPoint3d(5, 6, 9));
  EXPECT_EQ(t.vectors[0].GetDataToString() + " " + t.vectors[1].GetDataToString() + " " +
                t.vectors[2].GetDataToString(),
            "1,2,1,0 3,4,1,0 5,6,1,0");
  // The shift covers all four components, w included: (1,2,1,0) becomes (2,3,2,1) and then
  // (2,1,2,1).
  t += JVector(1, 1, 1, 1);
  t -= JVector(0, 2, 0, 0);
  EXPECT_EQ(t.vectors[0].GetDataToString() + " " + t.vectors[2].GetDataToString(),
            "2,1,2,1 6,5,2,1");

  const JVectorTriple v(JVector(1, 0, 0, 0), JVector(0, 1, 0, 0), JVector(0, 0, 0, 1));
  JVectorTriple copy;
  copy = v;
  EXPECT_EQ(copy.vectors[2].GetDataToString(), "0,0,0,1");
}
