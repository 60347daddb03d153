// The shape entity: defaults, registration, copies and its record (the entity record
// alone).
#include <gtest/gtest.h>

#include <memory>

#include "QuorArchiveTest.h"
#include "QuorView/JLine.h"
#include "QuorView/JShape.h"
#include "platform/Archive.h"

namespace {

std::string Narrow(const std::string& ascii) {
  return quortest::Bytes({static_cast<int>(ascii.size())}) + ascii;
}

JShape Filled() {
  JShape s;
  s.m_images.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(4, 3, 0), "L"));
  s.m_pt1 = JPoint3d(1, 2, 3);
  s.m_pt3 = JPoint3d(7, 8, 9);
  s.m_sName = "kerb";
  s.m_nData = 5;
  s.m_sLayer = "Shapes";
  return s;
}

}  // namespace

TEST(JShape, DefaultsRegistrationAndCopies) {
  std::unique_ptr<JImage> made(JImage::CreateByA("SHAPE"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->IsA(), "SHAPE");
  ASSERT_TRUE(made->IsKindOf(PLAT_RUNTIME_CLASS(JShape)));
  auto* shape = static_cast<JShape*>(made.get());
  EXPECT_EQ(shape->m_images.GetSize(), 0);
  EXPECT_EQ(shape->m_pt2, JPoint3d(0, 0, 0));
  EXPECT_EQ(shape->m_sName, "");
  EXPECT_EQ(shape->m_nData, 0);
  EXPECT_EQ(shape->GetDataToString(), "");
  EXPECT_EQ(shape->SetDataByString(""), 0);
  EXPECT_EQ(shape->SetDataByString("SHAPE=|=x"), 1);

  const JShape src = Filled();
  std::unique_ptr<JImage> copy(src.clone());
  auto* c = static_cast<JShape*>(copy.get());
  ASSERT_EQ(c->m_images.GetSize(), 1);
  EXPECT_NE(c->m_images[0], src.m_images[0]);  // members are cloned, not shared
  EXPECT_EQ(c->m_pt3, JPoint3d(7, 8, 9));
  EXPECT_EQ(c->m_sName, "kerb");
  EXPECT_EQ(c->m_nData, 5);
  EXPECT_EQ(c->m_sLayer, "Shapes");
  // The box is the members' box.
  const JBoundingBox box = c->GetBox();
  EXPECT_EQ(box.ptMax, JPoint3d(4, 3, 0));
  EXPECT_EQ(box.ptMin, JPoint3d(0, 0, 0));
}

TEST(JShape, RecordIsTheEntityRecordAlone) {
  JShape src = Filled();
  JImage base;
  base = src;
  EXPECT_EQ(quortest::StoreRecord(src), quortest::StoreRecord(base));

  // A version-0 entity record laid out by hand: layer, colour, width, tag, handle. It is
  // the whole shape record: nothing after it is read.
  const std::string record = quortest::Le32(0) + Narrow("S") + quortest::Le32(3) +
                             quortest::F64Bits(0) + Narrow("") + Narrow("") + "next";
  plat::CMemFile file(record.data(), record.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  JShape back = Filled();
  EXPECT_EQ(back.ESerialize(ar), 1);
  EXPECT_EQ(ar.BytesLeft(), 4u);
  EXPECT_EQ(back.m_sLayer, "S");
  EXPECT_EQ(back.m_nColor, 3);
  EXPECT_EQ(back.m_sName, "kerb");  // not part of the record

  JShape refused;
  EXPECT_EQ(quortest::LoadRecord(refused, quortest::Le32(9)), 0);
}
