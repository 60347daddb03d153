/*
 * Pins the stored form of one picture setup and the item's behaviour around it. Records are built
 * by hand for the layout now written, version 7, and for the old layouts 0 to 5; StoreSetup and
 * LoadSetup run the item against memory archives, so the bytes can be compared, altered and cut.
 * Two rules run through the tests: a failed read leaves the item as it was, and the drawing is
 * made only when something needs it. The rest covers deep copies, the fit flag, the XML form and
 * the temporary bitmap files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <utility>

#include "CameraRecordBytes.h"
#include "QuorArchiveTest.h"
#include "QuorStd/CXMLFile.h"
#include "QuorTestUtil.h"
#include "QuorView/ImageSetup.h"
#include "QuorView/JLine.h"
#include "platform/Folders.h"

using quortest::Bytes;
using quortest::F64Bits;
using quortest::Le32;

namespace {

using quortest::F64;

using quortest::Wide;
// An empty string in archive form: the three-byte Unicode mark FF FE FF, then a length byte of 0.
const std::string kEmptyText = Bytes({0xFF, 0xFE, 0xFF, 0x00});

// A leading word of 0 and four doubles in the order left, top, right, bottom, 36 bytes in all.
// Callers with a real view pass a top above the bottom, as in 1, 9, 8, 2.
std::string RectBytes(double l, double t, double r, double b) {
  return Le32(0) + F64(l) + F64(t) + F64(r) + F64(b);
}

using previewtest::DefaultCameraBytes;

std::string StoreSetup(ImageSetup& item) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  EXPECT_EQ(item.ESerialize(ar, 0), 1);
  // Closing comes before the bytes are taken, so nothing the archive may still buffer is missing
  // from them.
  ar.Close();
  return file.ToString();
}

// ESerialize's answer, with the archive's own exception counted as a failure too.
int LoadSetup(ImageSetup& item, const std::string& bytes, uint64_t* left = nullptr) {
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  try {
    const int r = item.ESerialize(ar, 0);
    // Filled only when ESerialize returns. After an exception the caller's value stays, so callers
    // start it at 1 and expect 0, which cannot pass by accident.
    if (left) *left = ar.BytesLeft();
    return r;
  } catch (const plat::CArchiveException&) {
    // Keeps an exception apart from a refusal, which answers 0. The truncation tests accept
    // either, since both differ from 1.
    return -1;
  }
}

std::string EntityListBytes(JImageArray& list) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  EXPECT_EQ(list.ESerialize(ar, nullptr), 1);
  ar.Close();
  return file.ToString();
}

// An old-layout record (versions 0 to 5) with one line, a 3-byte bitmap and a 2-byte file.
std::string OldSetupRecord(int version, JImageArray& lines) {
  // After the version come black 0, colour 1, scale 2.5 and fit-all 0, then the four names, the
  // view rectangle, the entity list and the bitmap behind its byte count. The order matters: here
  // the bitmap follows the drawing, while version 7 puts it right after the version word.
  std::string s = Le32(version) + Le32(0) + Le32(1) + F64(2.5) + Le32(0) + Wide("img") +
                  Wide("dwg") + Wide("h1") + Wide("7") + RectBytes(1, 9, 8, 2) +
                  EntityListBytes(lines) + Le32(3) + Bytes({0x42, 0x4D, 0x00});
  // Later versions keep the earlier parts and append their own, so version 3 carries the file, the
  // format and the camera. Version 4 has the same body as 3, and only 5 adds the bitmap rectangle.
  if (version >= 1) s += Le32(2) + Bytes({0x50, 0x4B});
  if (version >= 2) s += Le32(4) + Wide("EMF");
  if (version >= 3) s += DefaultCameraBytes();
  if (version == 5) s += RectBytes(0, 0, 64, 48);
  return s;
}

// The fields set here get values a fresh item does not have, such as scale 0.5 against 1.0 and
// view state 3 against 1. A field that storing, loading or copying forgets then shows up in
// ExpectSameItem. A new stored field needs a line in both functions.
ImageSetup FilledItem() {
  ImageSetup item;
  item.Database().AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(10, 5, 0), "0"));
  item.m_rcView = JRect(1, 9, 8, 2);
  item.m_Camera.m_nAction = 2;
  item.m_bColor = 0;
  item.m_bBlack = 0;
  item.m_dScale = 0.5;
  item.m_bFitAll = 0;
  // Text outside ASCII shows that a name survives the wide string form in both directions.
  item.m_sImgName = "图片";
  item.m_sDwgName = "dwg";
  item.m_sHandle = "2A";
  item.m_sLayer = "3";
  item.m_rcImage = JRect(0, 48, 64, 0);
  item.m_arImage = {0x42, 0x4D, 1, 2, 3};
  item.m_arFile = {9, 8};
  item.m_nFormat = 2;
  item.m_sFormat = "JPG";
  item.m_nExtra = 5;
  item.m_sExtra1 = "a";
  item.m_sExtra2 = "b";
  item.m_sExtra3 = "c";
  item.m_nViewState = 3;
  return item;
}

// Drawings are compared by entity count alone, so two different one-line drawings pass here, and
// the camera comparison skips its two switches. Tests that need more compare the stored bytes as
// well.
void ExpectSameItem(const ImageSetup& a, const ImageSetup& b) {
  EXPECT_EQ(a.Database().m_ImageArray.GetSize(), b.Database().m_ImageArray.GetSize());
  EXPECT_EQ(a.m_rcView.GetCRect(), b.m_rcView.GetCRect());
  EXPECT_TRUE(a.m_Camera == b.m_Camera);
  EXPECT_EQ(a.m_bColor, b.m_bColor);
  EXPECT_EQ(a.m_bBlack, b.m_bBlack);
  EXPECT_EQ(a.m_dScale, b.m_dScale);
  EXPECT_EQ(a.m_bFitAll, b.m_bFitAll);
  EXPECT_EQ(a.m_sImgName, b.m_sImgName);
  EXPECT_EQ(a.m_sDwgName, b.m_sDwgName);
  EXPECT_EQ(a.m_sHandle, b.m_sHandle);
  EXPECT_EQ(a.m_sLayer, b.m_sLayer);
  EXPECT_EQ(a.m_rcImage.GetCRect(), b.m_rcImage.GetCRect());
  EXPECT_EQ(a.m_arImage, b.m_arImage);
  EXPECT_EQ(a.m_arFile, b.m_arFile);
  EXPECT_EQ(a.m_nFormat, b.m_nFormat);
  EXPECT_EQ(a.m_sFormat, b.m_sFormat);
  EXPECT_EQ(a.m_nExtra, b.m_nExtra);
  EXPECT_EQ(a.m_sExtra1, b.m_sExtra1);
  EXPECT_EQ(a.m_sExtra2, b.m_sExtra2);
  EXPECT_EQ(a.m_sExtra3, b.m_sExtra3);
  EXPECT_EQ(a.m_nViewState, b.m_nViewState);
}

}  // namespace

TEST(ImageSetup, ResetItemRecordIsByteExact) {
  ImageSetup item;
  item.Database().m_sGUID = "G";
  const std::string bytes = StoreSetup(item);

  // The database writes its own part, so this test fixes where that part sits in the item's
  // record, not its inner layout beyond the first ten bytes.
  plat::CMemFile dbFile;
  {
    plat::CArchive ar(&dbFile, plat::CArchive::store);
    ASSERT_EQ(item.Database().ESerialize(ar, 0), 1);
    ar.Close();
  }
  const std::string db = dbFile.ToString();
  // Four bytes for the leading word and six for "G": three of mark, one of length and two for a
  // single UTF-16 unit.
  ASSERT_EQ(db.substr(0, 4 + 6), Le32(5) + Wide("G"));

  const std::string expected = Le32(7)                                  // version
                               + Le32(0)                                // no bitmap bytes
                               + RectBytes(0, 0, 0, 0)                  // bitmap rectangle
                               + Le32(1) + Le32(1)                      // black before colour
                               + db                                     // the whole database
                               + F64(1.0) + Le32(1)                     // scale, fit all
                               + kEmptyText + kEmptyText + kEmptyText + kEmptyText  // names
                               + RectBytes(0, 0, 0, 0)                  // view rectangle
                               + Le32(0)                                // no attached file
                               + Le32(0) + Wide("WMF")                  // format
                               + DefaultCameraBytes()                   // camera
                               + Le32(0) + kEmptyText + kEmptyText + kEmptyText + Le32(1);
  EXPECT_EQ(bytes, expected);

  ImageSetup back;
  // The stored empty name must replace this one; a reader that skipped empty strings would leave
  // "old" in place.
  back.m_sImgName = "old";
  uint64_t left = 1;
  ASSERT_EQ(LoadSetup(back, bytes, &left), 1);
  EXPECT_EQ(left, 0u);
  ExpectSameItem(back, item);
  EXPECT_EQ(back.Database().m_sGUID, "G");
}

// An item makes its drawing only when asked for it (most table cells never hold one);
// until then it reads as an empty drawing and writes what a fresh one writes, under one
// identity that copies share and that a record read back keeps. A record whose drawing
// holds anything a fresh one does not (entities, or any other part) makes it.
TEST(ImageSetup, DrawingIsMadeOnFirstUseAndWritesAsAFreshOne) {
  ImageSetup item;
  EXPECT_FALSE(item.HasDatabase());
  // as_const selects the const Database(), which shows an empty drawing without making one. The
  // plain call would make it, and the HasDatabase checks below would fail.
  EXPECT_EQ(std::as_const(item).Database().m_ImageArray.GetSize(), 0);
  EXPECT_EQ(item.GetViewRect().GetCRect(), JImageArray().GetRect().GetCRect());
  const std::string bytes = StoreSetup(item);
  EXPECT_EQ(StoreSetup(item), bytes) << "the same identity at every write";
  EXPECT_FALSE(item.HasDatabase()) << "reading and writing make no drawing";

  ImageSetup copy(item), assigned, taken;
  assigned = item;
  // CopyDatabase alone is enough for equal bytes, because both items are otherwise fresh and the
  // identity travels with the drawing that is not yet made.
  taken.CopyDatabase(item);
  for (ImageSetup* other : {&copy, &assigned, &taken}) {
    EXPECT_FALSE(other->HasDatabase());
    EXPECT_EQ(StoreSetup(*other), bytes);
  }

  ImageSetup back;
  ASSERT_EQ(LoadSetup(back, bytes), 1);
  EXPECT_FALSE(back.HasDatabase()) << "a fresh drawing read back is not kept";
  EXPECT_EQ(StoreSetup(back), bytes);
  // Made now, the drawing takes the identity written, so the bytes stay.
  const std::string guid = back.Database().m_sGUID;
  EXPECT_TRUE(back.HasDatabase());
  // The plain text form of a GUID: 32 digits and 4 hyphens, without braces.
  EXPECT_EQ(guid.size(), 36u);
  EXPECT_EQ(StoreSetup(back), bytes);
  ImageSetup made;
  made.Database().m_sGUID = guid;
  EXPECT_EQ(StoreSetup(made), bytes) << "the same bytes as a drawing made and left empty";

  // Anything a fresh drawing lacks keeps the drawing read, in each direction of a field.
  for (const int header : {3, -1}) {
    ImageSetup other;
    // No entity is added, so the header number alone must be enough for the drawing to be kept on
    // reading.
    other.Database().m_nHeaderA = header;
    ImageSetup read;
    ASSERT_EQ(LoadSetup(read, StoreSetup(other)), 1);
    EXPECT_TRUE(read.HasDatabase());
    EXPECT_EQ(read.Database().m_nHeaderA, header);
  }
  ImageSetup filled = FilledItem(), readFilled;
  ASSERT_EQ(LoadSetup(readFilled, StoreSetup(filled)), 1);
  EXPECT_TRUE(readFilled.HasDatabase());

  // The old forms hold an entity list alone: an empty one makes no drawing.
  JImageArray none, one;
  one.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), "0"));
  ImageSetup oldEmpty, oldOne;
  ASSERT_EQ(LoadSetup(oldEmpty, OldSetupRecord(3, none)), 1);
  ASSERT_EQ(LoadSetup(oldOne, OldSetupRecord(3, one)), 1);
  EXPECT_FALSE(oldEmpty.HasDatabase());
  ASSERT_TRUE(oldOne.HasDatabase());
  EXPECT_EQ(oldOne.Database().m_ImageArray.GetSize(), 1);
}

TEST(ImageSetup, FilledItemRoundTrips) {
  ImageSetup item = FilledItem();
  const std::string bytes = StoreSetup(item);
  ImageSetup back;
  ASSERT_EQ(LoadSetup(back, bytes), 1);
  ExpectSameItem(back, item);
  ASSERT_EQ(back.Database().m_ImageArray.GetSize(), 1);
  EXPECT_EQ(back.Database().m_ImageArray[0]->IsA(), "LINE");
  // An entity read back has to point at the database of the item that now holds it. A pointer to
  // any shorter-lived database would dangle.
  EXPECT_EQ(back.Database().m_ImageArray[0]->GetDatabase(), &back.Database());
  // Comparing bytes covers what ExpectSameItem leaves out, such as the content of the line behind
  // the matching count.
  EXPECT_EQ(StoreSetup(back), bytes);
}

TEST(ImageSetup, OldLayoutsReadByVersion) {
  JImageArray lines;
  lines.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(3, 4, 0), "0"));
  struct Case {
    // The flags say which parts a version carries. The checks below use them to choose between the
    // value in the record and the one the item had before the read.
    int version;
    bool file, format, camera, bitmapRect;
  } cases[] = {
      {0, false, false, false, false}, {1, true, false, false, false},
      {2, true, true, false, false},   {3, true, true, true, false},
      {4, true, true, true, false},    {5, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    ImageSetup item;
    item.m_Camera.m_nAction = 3;  // only a stored camera resets this
    // A marker like the action above: right 1 and bottom 0 stay unless the record brings its own
    // 64 and 48.
    item.m_rcImage = JRect(0, 1, 1, 0);
    uint64_t left = 1;
    ASSERT_EQ(LoadSetup(item, OldSetupRecord(c.version, lines), &left), 1);
    EXPECT_EQ(left, 0u);  // exactly the bytes of that version, nothing more
    EXPECT_EQ(item.m_bBlack, 0);
    EXPECT_EQ(item.m_bColor, 1);
    EXPECT_EQ(item.m_dScale, 2.5);
    EXPECT_EQ(item.m_bFitAll, 0);
    EXPECT_EQ(item.m_sImgName, "img");
    EXPECT_EQ(item.m_sLayer, "7");
    EXPECT_EQ(item.m_rcView.GetCRect(), JRect(1, 9, 8, 2).GetCRect());
    ASSERT_EQ(item.Database().m_ImageArray.GetSize(), 1);
    EXPECT_EQ(item.Database().m_ImageArray[0]->GetDatabase(), &item.Database());
    EXPECT_EQ(item.m_arImage, (std::vector<uint8_t>{0x42, 0x4D, 0x00}));
    EXPECT_EQ(item.m_arFile.size(), c.file ? 2u : 0u);
    EXPECT_EQ(item.m_sFormat, c.format ? "EMF" : "WMF");
    EXPECT_EQ(item.m_Camera.m_nAction, c.camera ? 0 : 3);
    EXPECT_EQ(item.m_rcImage.right, c.bitmapRect ? 64 : 1);
    EXPECT_EQ(item.m_rcImage.bottom, c.bitmapRect ? 48 : 0);
    // The old layouts carry no view state, so the item ends with 1, as a fresh one has.
    EXPECT_EQ(item.m_nViewState, 1);
  }
}

TEST(ImageSetup, UnknownVersionsAreRefusedUntouched) {
  ImageSetup good = FilledItem();
  const std::string bytes = StoreSetup(good);
  // 8 is the first number past the version now written, and -1 checks that a negative number is
  // not taken for an old layout.
  for (int version : {8, -1}) {
    std::string bad = bytes;
    bad.replace(0, 4, Le32(version));
    ImageSetup item;
    item.m_sImgName = "keep";
    EXPECT_EQ(LoadSetup(item, bad), 0) << version;
    EXPECT_EQ(item.m_sImgName, "keep");
  }
}

TEST(ImageSetup, EveryTruncationFailsCleanly) {
  ImageSetup item = FilledItem();
  // With a material in the database, the cuts also fall inside that part of the record and not
  // just in the line.
  item.Database().m_MaterialArray.push_back(JMaterial());
  const std::string bytes = StoreSetup(item);
  // Runs from the empty record up to one byte short of the whole, so even a missing last byte must
  // be noticed.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    ImageSetup back;
    EXPECT_NE(LoadSetup(back, bytes.substr(0, cut)), 1) << "cut at " << cut;
  }
  JImageArray lines;
  lines.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(3, 4, 0), "0"));
  const std::string old = OldSetupRecord(5, lines);
  for (std::size_t cut = 0; cut < old.size(); ++cut) {
    ImageSetup back;
    EXPECT_NE(LoadSetup(back, old.substr(0, cut)), 1) << "old record cut at " << cut;
  }
}

// A record that breaks off anywhere must not leave a half-read item behind: the caller
// keeps showing what it had.
TEST(ImageSetup, FailedReadLeavesEveryFieldAsItWas) {
  ImageSetup source = FilledItem();
  const std::string bytes = StoreSetup(source);
  ImageSetup held;
  held.m_sImgName = "kept";
  held.m_dScale = 3.5;
  held.m_nViewState = 2;
  held.m_arFile = {1, 2, 3};
  held.Database().m_ImageArray.Add(new JLine(JPoint3d(1, 2, 0), JPoint3d(5, 6, 0), "0"));
  // The whole item is held as bytes, so a change to any stored field, the drawing included, shows
  // in one comparison.
  const std::string before = StoreSetup(held);
  // The first cut leaves a complete, accepted version word, so these reads fail after the version
  // check. Steps of 7 (4, 11, 18, 25) do not line up with 4- or 8-byte fields, which moves the
  // break to different places within them.
  for (std::size_t cut = 4; cut < bytes.size(); cut += 7) {
    EXPECT_NE(LoadSetup(held, bytes.substr(0, cut)), 1) << "cut at " << cut;
    ASSERT_EQ(StoreSetup(held), before) << "cut at " << cut;
  }
  // The same item then takes the full record, so the failed reads have left nothing that hinders a
  // good one.
  EXPECT_EQ(LoadSetup(held, bytes), 1);
  EXPECT_EQ(StoreSetup(held), bytes);
}

TEST(ImageSetup, CopyIsDeep) {
  ImageSetup item = FilledItem();
  ImageSetup copy(item);
  ExpectSameItem(copy, item);
  ASSERT_EQ(copy.Database().m_ImageArray.GetSize(), 1);
  EXPECT_NE(copy.Database().m_ImageArray[0], item.Database().m_ImageArray[0]);
  copy.m_arImage[0] = 0;
  EXPECT_EQ(item.m_arImage[0], 0x42);

  copy = copy;  // self-assignment keeps everything
  EXPECT_EQ(copy.Database().m_ImageArray.GetSize(), 1);

  ImageSetup other;
  other = item;
  other.Reset();
  EXPECT_EQ(other.Database().m_ImageArray.GetSize(), 0);
  EXPECT_EQ(other.m_sFormat, "WMF");
  EXPECT_EQ(other.m_nViewState, 1);
  EXPECT_TRUE(other.m_arImage.empty());
}

TEST(ImageSetup, ViewRectFollowsTheFitFlag) {
  JImageArray lines;
  lines.Add(new JLine(JPoint3d(100, 100, 0), JPoint3d(200, 150, 0), "0"));
  ImageSetup item(lines);
  // Lies well away from the line, 0 to 10 against 100 to 200, so the two possible answers cannot
  // be confused.
  item.m_rcView = JRect(0, 10, 10, 0);
  item.m_bFitAll = 0;
  EXPECT_EQ(item.GetViewRect().GetCRect(), JRect(0, 10, 10, 0).GetCRect());
  item.m_bFitAll = 1;
  // With fit-all on, the drawing's extent is returned and m_rcView is ignored, although it is
  // still set.
  const JRect fit = item.GetViewRect();
  EXPECT_NEAR(fit.left, 100, 1e-6);
  EXPECT_NEAR(fit.right, 200, 1e-6);
  EXPECT_NEAR(fit.top, 150, 1e-6);
}

TEST(ImageSetup, XmlFormLeavesTheLayerAlone) {
  CXMLFile xml;
  xml.clear();
  ImageSetup item;
  item.m_sImgName = "a";
  item.m_sDwgName = "b";
  item.m_sHandle = "c";
  item.m_sLayer = "d";
  item.SaveAllDataToXML("Sec", "Key", xml);
  EXPECT_EQ(xml.GetString("Sec", "Key/m_sImgName", ""), "a");
  EXPECT_EQ(xml.GetString("Sec", "Key/m_sLayer", ""), "d");

  ImageSetup back;
  back.m_sLayer = "mine";
  back.LoadAllDataToXML("Sec", "Key", xml);
  EXPECT_EQ(back.m_sImgName, "a");
  EXPECT_EQ(back.m_sDwgName, "b");
  EXPECT_EQ(back.m_sHandle, "c");
  // "d" was written, but reading does not take the layer, so the item's own value stays.
  EXPECT_EQ(back.m_sLayer, "mine");

  // Missing values keep the current ones.
  ImageSetup missing;
  missing.m_sHandle = "h";
  missing.LoadAllDataToXML("Sec", "Other", xml);
  EXPECT_EQ(missing.m_sHandle, "h");
}

TEST(ImageSetup, BitmapFileGoesToThePrivateTempFolderUnderFreshNames) {
  ImageSetup item;
  // Without bitmap bytes no path is given, so callers have to expect an empty answer.
  EXPECT_EQ(item.GetByteFilePath(".bmp"), "");
  const std::string dir = plat::ProcessTempDir();

  // SetByteFilePath only makes up a name and creates nothing, while GetByteFilePath below also
  // writes the bytes.
  const std::string name = item.SetByteFilePath(".jpg");
  EXPECT_EQ(std::filesystem::path(name).parent_path().string(), dir);
  EXPECT_EQ(name.substr(name.size() - 4), ".jpg");
  EXPECT_NE(name.find("QuorTableTemp"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(name));

  item.m_arImage = {0x42, 0x4D, 7, 0, 9};
  const std::string a = item.GetByteFilePath(".bmp");
  const std::string b = item.GetByteFilePath(".bmp");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);  // two previews never share (or clobber) one file
  EXPECT_EQ(std::filesystem::path(a).parent_path().string(), dir);
  // The length is given because the fourth byte is zero; a plain C string would end after three
  // bytes.
  EXPECT_EQ(quortest::ReadFile(a), std::string("\x42\x4D\x07\x00\x09", 5));
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  // The mask keeps the group and other bits: mode 0600 gives 0 and passes, 0644 gives 044 and
  // fails.
  EXPECT_EQ(st.st_mode & 0077, 0u);
}
