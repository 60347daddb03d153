#include <gtest/gtest.h>

#include <filesystem>

#include "EntityProbe.h"
#include "QuorArchiveTest.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JShape.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

using entitytest::Nest;
using entitytest::Probe;
using quortest::Le32;

namespace {

class ListArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Register();
    Nest::Register();
  }
};

std::string Wide(const std::string& ascii) {
  std::string s = quortest::Bytes({0xFF, 0xFE, 0xFF, static_cast<int>(ascii.size())});
  for (char c : ascii) s += std::string{c, '\0'};
  return s;
}

std::string StoreEntities(JImageArray& list, JDatabase* db = nullptr) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  EXPECT_EQ(list.ESerialize(ar, db), 1);
  ar.Close();
  return file.ToString();
}

int LoadEntities(JImageArray& list, const std::string& bytes, JDatabase* db = nullptr,
         uint64_t* left = nullptr) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  const int r = list.ESerialize(ar, db);
  if (left) *left = ar.BytesLeft();
  return r;
}

std::string ProbeRecord(double x) {
  Probe p(x);
  return quortest::StoreRecord(p);
}

using entitytest::XOf;

TEST_F(ListArchive, EmptyListAndItsFile) {
  JImageArray list;
  const std::string bytes = StoreEntities(list);
  JRect rect;
  JBoundingBox box;
  EXPECT_EQ(bytes, Le32(1) + Le32(0) + quortest::StoreRecord(rect) + quortest::StoreRecord(box));
  EXPECT_EQ(bytes.size(), 104u);

  const std::string path = quortest::FreshDir("list") + "/empty.lst";
  ASSERT_EQ(list.SaveFile(path), 1);
  const std::string file = quortest::ReadFile(path);
  ASSERT_EQ(file.size(), 148u);
  EXPECT_EQ(file.substr(0, 6), quortest::Bytes({0x51, 0x23, 0x19, 0x19, 0x19, 0x19}));
  EXPECT_EQ(file.substr(6, 34), std::string(34, '\0'));
  EXPECT_EQ(file.substr(40, 4), Le32(10));
  EXPECT_EQ(file.substr(44), bytes);
}

TEST_F(ListArchive, EntriesAreTypeNameAndRecordNullSlotsOnlyAName) {
  JImageArray list;
  list.Add(new Probe(2));
  list.Add(nullptr);
  list.m_Rect = JRect(0, 1, 3, 0);
  const std::string bytes = StoreEntities(list);
  JRect rect = list.m_Rect;
  JBoundingBox box;
  EXPECT_EQ(bytes, Le32(1) + Le32(2) + Wide("PROBE") + quortest::StoreRecord(*list[0]) + Wide("") +
                       quortest::StoreRecord(rect) + quortest::StoreRecord(box));

  JImageArray back;
  ASSERT_EQ(LoadEntities(back, bytes), 1);
  ASSERT_EQ(back.GetSize(), 1);
  EXPECT_EQ(XOf(back[0]), 2);
  EXPECT_TRUE(back.m_Rect == list.m_Rect);
}

TEST_F(ListArchive, ReadingReplacesTheListAndNumbersItByPosition) {
  // Ids 5, 7 and 9 stored (what a session with removals leaves behind), and a null slot
  // that reads as nothing: the entities read are numbered 0, 1, 2 in list order.
  JImageArray stored;
  for (int id : {5, 7, 9}) {
    auto* p = new Probe(id);
    p->m_nId = id;
    stored.Add(p);
    if (id == 7) stored.Add(nullptr);
  }
  const std::string bytes = StoreEntities(stored);

  JDatabase db;
  db.AddImgToDb(new Probe(99));
  ASSERT_EQ(LoadEntities(db.m_ImageArray, bytes, &db), 1);
  EXPECT_EQ(db.m_ImageArray.getID(1), (CIntArray{0, 1, 2}));
  const double xs[] = {5, 7, 9};
  for (int id = 0; id < 3; ++id) {
    ASSERT_NE(db.OpenId(id), nullptr) << id;
    EXPECT_EQ(XOf(db.OpenId(id)), xs[id]);
    EXPECT_EQ(db.OpenId(id)->GetDatabase(), &db);
    EXPECT_EQ(db.FindGuid(db.OpenId(id)->m_sGUID), id);
  }
  for (int gone : {5, 7, 9, 3}) EXPECT_EQ(db.OpenId(gone), nullptr) << gone;
  EXPECT_EQ(db.AddImgToDb(new Probe(5)), 3);

  // Within the session ids stay put across removals; a list written then and read
  // again is numbered afresh.
  db.m_ImageArray.RemoveId(1);
  EXPECT_EQ(XOf(db.OpenId(2)), 9);
  EXPECT_EQ(db.OpenId(1), nullptr);
  JImageArray again;
  ASSERT_EQ(LoadEntities(again, StoreEntities(db.m_ImageArray)), 1);
  EXPECT_EQ(again.getID(1), (CIntArray{0, 1, 2}));
  EXPECT_EQ(XOf(again.OpenId(1)), 9);
}

TEST_F(ListArchive, IdsFarApartStillFindTheirEntities) {
  // Ids given by entity texts or copies need not be positions.
  JDatabase db;
  for (int id : {3, 2147483647, 1000000000}) {
    auto* p = new Probe(id);
    p->m_nId = id;
    db.m_ImageArray.Add(p);
  }
  EXPECT_EQ(XOf(db.OpenId(2147483647)), 2147483647.0);
  EXPECT_EQ(XOf(db.OpenId(1000000000)), 1e9);
  EXPECT_EQ(db.OpenId(4), nullptr);
  // No room above the largest id: a free one is taken.
  const int id = db.AddImgToDb(new Probe(0));
  EXPECT_EQ(id, 3 + 1);
  EXPECT_EQ(db.m_ImageArray.getID(1), (CIntArray{3, 2147483647, 1000000000, 4}));
  db.m_ImageArray.RemoveId(1000000000);
  EXPECT_EQ(XOf(db.OpenId(2147483647)), 2147483647.0);
  EXPECT_EQ(db.OpenId(1000000000), nullptr);
}

TEST_F(ListArchive, ACopyStoredBesideItsSourceReadsWithItsOwnGuid) {
  JImageArray list;
  auto* a = new Probe(1);
  list.Add(a);
  list.Add(a->clone());
  JDatabase db;
  ASSERT_EQ(LoadEntities(db.m_ImageArray, StoreEntities(list), &db), 1);
  EXPECT_NE(db.OpenId(0)->m_sGUID, db.OpenId(1)->m_sGUID);
  EXPECT_EQ(db.FindGuid(db.OpenId(0)->m_sGUID), 0);
  EXPECT_EQ(db.FindGuid(db.OpenId(1)->m_sGUID), 1);
}

TEST_F(ListArchive, VersionsZeroAndOneOnly) {
  JImageArray v0;
  ASSERT_EQ(LoadEntities(v0, Le32(0) + Le32(1) + Wide("PROBE") + ProbeRecord(4)), 1);
  ASSERT_EQ(v0.GetSize(), 1);
  EXPECT_FALSE(v0.m_Rect.isValid(0));

  JImageArray kept;
  kept.Add(new Probe(8));
  EXPECT_EQ(LoadEntities(kept, Le32(2) + Le32(0)), 0);
  EXPECT_EQ(LoadEntities(kept, Le32(-1) + Le32(0)), 0);
  ASSERT_EQ(kept.GetSize(), 1);
  EXPECT_EQ(XOf(kept[0]), 8);
}

TEST_F(ListArchive, BadEntriesFailTheReadAtOnce) {
  const std::string good = Wide("PROBE") + ProbeRecord(1);
  // An unknown type: its record cannot be stepped over, so nothing after it is read.
  JImageArray list;
  uint64_t left = 0;
  const std::string rest = Wide("PROBE") + ProbeRecord(2);
  EXPECT_EQ(LoadEntities(list, Le32(1) + Le32(3) + good + Wide("WHAT") + rest, nullptr, &left), 0);
  EXPECT_EQ(left, rest.size());
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(XOf(list[0]), 1);

  // A count larger than the bytes could hold: refused before anything is made.
  const int before = Probe::alive;
  EXPECT_EQ(LoadEntities(list, Le32(1) + Le32(0x7FFFFFFF) + good), 0);
  EXPECT_EQ(LoadEntities(list, Le32(1) + Le32(-5) + good), 0);
  EXPECT_EQ(Probe::alive, before - 1);  // the previous content went with the reset

  // A record of an unknown version: that entity is dropped, the earlier ones stay.
  std::string bad = ProbeRecord(3);
  bad.replace(0, 4, Le32(9));
  EXPECT_EQ(LoadEntities(list, Le32(1) + Le32(2) + good + Wide("PROBE") + bad), 0);
  EXPECT_EQ(list.GetSize(), 1);
  EXPECT_EQ(Probe::alive, before);
}

TEST_F(ListArchive, EveryTypeOfTheLibraryReadsBack) {
  // A shape between two other entities, and one entity of every other registered type:
  // the reader knows each record, so it reaches the end of the list.
  JImageArray list;
  list.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "a"));
  auto* shape = new JShape;
  shape->m_sLayer = "s";
  list.Add(shape);
  list.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), "b"));
  for (const char* name : {"BLOCK", "TEXT", "CIRCLE", "ARC", "POLYLINE", "DEFBLOCK", "DIM", "IMAGE",
                           "POINT", "SOLID", "SHAPE"})
    list.Add(JImage::CreateByA(name));
  const std::string bytes = StoreEntities(list);
  JImageArray back;
  uint64_t left = 1;
  ASSERT_EQ(LoadEntities(back, bytes, nullptr, &left), 1);
  EXPECT_EQ(left, 0u);
  ASSERT_EQ(back.GetSize(), list.GetSize());
  for (int i = 0; i < list.GetSize(); ++i) EXPECT_EQ(back[i]->IsA(), list[i]->IsA()) << i;
  EXPECT_EQ(back[1]->m_sLayer, "s");
  EXPECT_EQ(back[2]->m_sLayer, "b");
}

TEST_F(ListArchive, NestedListsAreBounded) {
  auto chain = [](int depth) {
    Nest root;
    Nest* at = &root;
    for (int i = 1; i < depth; ++i) {
      auto* inner = new Nest;
      at->inner.Add(inner);
      at = inner;
    }
    JImageArray top;
    top.Add(root.clone());
    return top;
  };
  JImageArray shallow = chain(20);
  JImageArray read;
  EXPECT_EQ(LoadEntities(read, StoreEntities(shallow)), 1);
  ASSERT_EQ(read.GetSize(), 1);
  EXPECT_EQ(read[0]->IsA(), "NEST");

  JImageArray deep = chain(40);
  EXPECT_EQ(LoadEntities(read, StoreEntities(deep)), 0);
}

TEST_F(ListArchive, ProgressAndCancel) {
  struct TextRecorder : plat::UiRecorder {
    bool ProgressStep(int64_t done, const std::string& text) override {
      texts.push_back(text);
      return plat::UiRecorder::ProgressStep(done, text);
    }
    std::vector<std::string> texts;
  } ui;
  plat::ScopedUiHost host(&ui);
  JImageArray list;
  for (int i = 0; i < 150; ++i) list.Add(new Probe(i));
  list.m_bShowProgress = 1;
  ViewGlobeInfo()->ProgressRange(0, 100, "save");
  const std::string bytes = StoreEntities(list);
  EXPECT_EQ(ui.texts, (std::vector<std::string>{"正在保存构件 1 / 150 ", "正在保存构件 101 / 150 "}));

  ui.texts.clear();
  JImageArray read;
  read.m_bShowProgress = 1;
  ASSERT_EQ(LoadEntities(read, bytes), 1);
  EXPECT_EQ(read.m_bShowProgress, 1);
  EXPECT_EQ(ui.texts, (std::vector<std::string>{"正在读取构件 1 / 150 ", "正在读取构件 101 / 150 "}));

  ui.cancelProgressAtStep = 1;
  ViewGlobeInfo()->ProgressRange(0, 100, "read");
  EXPECT_EQ(LoadEntities(read, bytes), 0);
  EXPECT_EQ(read.GetSize(), 100);
  ViewGlobeInfo()->ProgressKill();
}

TEST_F(ListArchive, FilesRoundTripAndFailuresLeaveListAndFileAlone) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  const std::string dir = quortest::FreshDir("listfile");
  JImageArray list;
  for (int i = 0; i < 3; ++i) list.Add(new Probe(i));
  const std::string path = dir + "/a.lst";
  ASSERT_EQ(list.SaveFile(path), 1);

  JImageArray read;
  read.Add(new Probe(42));
  ASSERT_EQ(read.ReadFile(path), 1);
  ASSERT_EQ(read.GetSize(), 3);
  EXPECT_EQ(XOf(read[2]), 2);

  const std::string good = quortest::ReadFile(path);
  auto refused = [&](const std::string& bytes) {
    quortest::WriteFile(dir + "/bad.lst", bytes);
    JImageArray keep;
    keep.Add(new Probe(42));
    const int r = keep.ReadFile(dir + "/bad.lst");
    EXPECT_EQ(keep.GetSize(), 1);
    EXPECT_EQ(XOf(keep[0]), 42);
    return r;
  };
  EXPECT_EQ(refused(good.substr(0, 40) + Le32(9) + good.substr(44)), 0);   // old file version
  EXPECT_EQ(refused(good.substr(0, good.size() - 10)), 0);                  // cut short
  EXPECT_EQ(refused(good.substr(0, 44) + Le32(5) + good.substr(48)), 0);   // unknown list version
  EXPECT_EQ(ui.messages.size(), 1u);  // the damaged file is reported
  // The header is not checked: a later file version with another header reads.
  quortest::WriteFile(dir + "/bad.lst", std::string(40, 'x') + Le32(11) + good.substr(44));
  EXPECT_EQ(read.ReadFile(dir + "/bad.lst"), 1);
  EXPECT_EQ(read.GetSize(), 3);
  JImageArray none;
  EXPECT_EQ(none.ReadFile(dir + "/missing.lst"), 0);

  // A cancelled save leaves the old file as it was and no temporary file behind.
  for (int i = 0; i < 150; ++i) list.Add(new Probe(i));
  list.m_bShowProgress = 1;
  ui.cancelProgressAtStep = 1;
  ViewGlobeInfo()->ProgressRange(0, 100, "save");
  EXPECT_EQ(list.SaveFile(path), 0);
  ViewGlobeInfo()->ProgressKill();
  EXPECT_EQ(quortest::ReadFile(path), good);
  int files = 0;
  for (const auto& f : std::filesystem::directory_iterator(dir)) files += f.is_regular_file();
  EXPECT_EQ(files, 2);
  EXPECT_EQ(list.SaveFile(dir + "/no/such/folder/x.lst"), 0);
}

TEST_F(ListArchive, TextFormOneLinePerEntity) {
  JImageArray list;
  list.Add(new Probe(1.5));
  list.Add(nullptr);
  list.Add(new Probe(-2));
  std::vector<std::string> lines{"stale"};
  EXPECT_EQ(list.GetDataToString(lines), 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("PROBE=|=1.5", 0), 0u);

  lines.insert(lines.begin() + 1, "UNKNOWN=|=3");
  JImageArray back;
  back.Add(new Probe(9));
  EXPECT_EQ(back.SetDataByString(lines), 1);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(XOf(back[0]), 1.5);
  EXPECT_EQ(XOf(back[1]), -2);
}

}  // namespace
