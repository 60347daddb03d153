/*
 * Checks how a list of picture setups is stored and read back as a bare record, as a file and as
 * XML, and how it copies and resets. The tests start from the same three-item list. A bare record
 * is the list version, the count and then the items; a file puts a 40-byte header and a format
 * number in front of that. The refusal cases look at both the answer and what the list holds
 * afterwards.
 */
#include <gtest/gtest.h>

#include "QuorArchiveTest.h"
#include "QuorStd/CXMLFile.h"
#include "QuorTestUtil.h"
#include "QuorView/ImageSetupArray.h"
#include "QuorView/JLine.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

using quortest::Le32;

namespace {

ImageSetupArray ThreeItems() {
  ImageSetupArray list;
  for (int i = 0; i < 3; ++i) {
    ImageSetup item;
    item.m_sImgName = "img" + std::to_string(i);
    item.m_sLayer = std::to_string(i);
    item.Database().AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(i + 1, 1, 0), "0"));
    list.Add(item);
  }
  return list;
}

// 'Q', five bytes of 0x19 and 34 zeros make up the 40 bytes.
std::string SetupFileHeader() {
  std::string h(40, '\0');
  h[0] = 'Q';
  for (int i = 1; i <= 5; ++i) h[i] = 0x19;
  return h;
}

}  // namespace

TEST(ImageSetupArray, RecordRoundTripAndRefusals) {
  ImageSetupArray list = ThreeItems();
  const std::string bytes = quortest::StoreRecord(list);
  // Version 0 and count 3 take eight bytes, so the first item's record starts at offset 8.
  EXPECT_EQ(bytes.substr(0, 8), Le32(0) + Le32(3));
  ImageSetupArray back;
  ASSERT_EQ(quortest::LoadRecord(back, bytes), 1);
  ASSERT_EQ(back.GetSize(), 3);
  EXPECT_EQ(back[2].m_sImgName, "img2");
  EXPECT_EQ(back[2].Database().m_ImageArray.GetSize(), 1);

  // Another list version fails before the list is touched.
  std::string v1 = bytes;
  v1.replace(0, 4, Le32(1));
  ImageSetupArray kept = ThreeItems();
  EXPECT_EQ(quortest::LoadRecord(kept, v1), 0);
  EXPECT_EQ(kept.GetSize(), 3);

  // A failing item stops the read; the items before it stay.
  const std::string one = quortest::StoreRecord(list[0]);
  ImageSetupArray partial;
  // The count says two. The second item is the first one's record with its version word replaced
  // by 8, which the item refuses, so one item is already in the list when the read stops.
  EXPECT_EQ(quortest::LoadRecord(partial, Le32(0) + Le32(2) + one + Le32(8) + one.substr(4)), 0);
  EXPECT_EQ(partial.GetSize(), 1);

  // A count the bytes cannot hold is refused before anything is built.
  ImageSetupArray huge;
  // Nothing follows the count of 1073741824, and the refusal arrives as the archive's exception,
  // not as an answer of 0.
  EXPECT_THROW(quortest::LoadRecord(huge, Le32(0) + Le32(1 << 30)), plat::CArchiveException);
}

TEST(ImageSetupArray, FileHasTheListHeader) {
  const std::string path = quortest::FreshDir("isa") + "/list.dat";
  ImageSetupArray list = ThreeItems();
  ASSERT_EQ(list.SaveFile(path), 1);
  const std::string bytes = quortest::ReadFile(path);
  EXPECT_EQ(bytes.substr(0, 40), SetupFileHeader());
  EXPECT_EQ(bytes.substr(40), Le32(10) + quortest::StoreRecord(list));

  ImageSetupArray back;
  ASSERT_EQ(back.ReadFile(path), 1);
  ASSERT_EQ(back.GetSize(), 3);
  EXPECT_EQ(back[1].m_sImgName, "img1");
}

TEST(ImageSetupArray, ReadFileRefusalsAndDamage) {
  const std::string dir = quortest::FreshDir("isa-bad");
  ImageSetupArray list = ThreeItems();

  EXPECT_EQ(list.ReadFile(dir + "/missing.dat"), 0);
  EXPECT_EQ(list.GetSize(), 3);

  std::string wrongKind = SetupFileHeader();
  wrongKind[0] = 'X';
  // Apart from the first byte this is a well-formed file with an empty list, so the kind byte
  // alone causes the refusal.
  quortest::WriteFile(dir + "/x.dat", wrongKind + Le32(10) + Le32(0) + Le32(0));
  EXPECT_EQ(list.ReadFile(dir + "/x.dat"), 0);
  EXPECT_EQ(list.GetSize(), 3);

  quortest::WriteFile(dir + "/v9.dat", SetupFileHeader() + Le32(9) + Le32(0) + Le32(0));
  // Format number 9 is answered with 1, yet the empty list in the body does not replace the three
  // items. An answer of 1 therefore does not prove that items were loaded.
  EXPECT_EQ(list.ReadFile(dir + "/v9.dat"), 1);
  EXPECT_EQ(list.GetSize(), 3);

  // A damaged body: reported, answered 0, and the list keeps what it held before.
  const std::string full = SetupFileHeader() + Le32(10) + quortest::StoreRecord(list);
  const std::string one = quortest::StoreRecord(list[0]);
  // 40 header bytes, 4 for the format number, 8 for version and count, the whole first item and
  // half its length again: the break falls inside the second item.
  const std::size_t cut = 40 + 4 + 8 + one.size() + one.size() / 2;
  quortest::WriteFile(dir + "/cut.dat", full.substr(0, cut));
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  ImageSetupArray damaged = ThreeItems();
  damaged[1].m_sImgName = "kept";
  EXPECT_EQ(damaged.ReadFile(dir + "/cut.dat"), 0);
  ASSERT_EQ(damaged.GetSize(), 3);
  EXPECT_EQ(damaged[1].m_sImgName, "kept");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_FALSE(ui.messages[0].text.empty());
}

TEST(ImageSetupArray, XmlFormNamesItemsAfterTheKey) {
  CXMLFile xml;
  xml.clear();
  ImageSetupArray list = ThreeItems();
  list.SaveAllDataToXML("S", "Pics", xml);
  EXPECT_EQ(xml.GetLong("S", "Pics/nCount", -1), 3);
  // The item part is joined straight to the key, so "Pics" and 2 give "PicsItem2", a sibling of
  // "Pics" and not a child of it.
  EXPECT_EQ(xml.GetString("S", "PicsItem0/m_sImgName", ""), "img0");
  EXPECT_EQ(xml.GetString("S", "PicsItem2/m_sImgName", ""), "img2");
  EXPECT_EQ(xml.GetString("S", "PicsItem2/m_sLayer", ""), "2");

  ImageSetupArray back;
  back.LoadAllDataToXML("S", "Pics", xml);
  ASSERT_EQ(back.GetSize(), 3);
  EXPECT_EQ(back[1].m_sImgName, "img1");
  EXPECT_EQ(back[1].m_sLayer, "");  // the layer has no XML reader

  // A key without a stored count empties the list, whereas a single item keeps its values when its
  // key is missing.
  ImageSetupArray none = ThreeItems();
  none.LoadAllDataToXML("S", "Nothing", xml);
  EXPECT_EQ(none.GetSize(), 0);
}

TEST(ImageSetupArray, CopyAndReset) {
  ImageSetupArray list = ThreeItems();
  ImageSetupArray copy(list);
  ASSERT_EQ(copy.GetSize(), 3);
  EXPECT_NE(copy[0].Database().m_ImageArray[0], list[0].Database().m_ImageArray[0]);
  copy = copy;
  EXPECT_EQ(copy.GetSize(), 3);
  copy.Reset();
  EXPECT_EQ(copy.GetSize(), 0);
  EXPECT_EQ(list.GetSize(), 3);
}
