/*
 * Saves drawings to disk, reads them back and damages them on purpose, plain and zipped, mostly
 * comparing raw bytes. Most tests start from the small sample that Drawing builds; StoredDatabase
 * and DatabaseHeader put together expected or corrupted files without going through SaveFile. The
 * fixture supplies a folder and a recorder for diagnostics, so a test can check both what was
 * reported and which files exist afterwards. The rule behind the failure tests is that a failed
 * read or save returns 0 and leaves the database, or the old file, unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EntityRecordBytes.h"
#include "QuorArchiveTest.h"
#include "QuorBoundedRun.h"
#include "QuorFullDisk.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ZipKit.h"
#include "QuorTestUtil.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JText.h"
#include "QuorView/ViewGlobeInfo.h"
#include "UiRecorder.h"
#include "platform/Archive.h"
#include "platform/Entropy.h"

using quortest::Bytes;
using quortest::Le32;

namespace {

using quortest::Wide;

// Gives the bare record without any file header. The archive is closed before ToString, so the
// string holds everything that was written.
std::string StoredDatabase(JDatabase& db) {
  plat::CMemFile file;
  plat::CArchive ar(&file, plat::CArchive::store);
  EXPECT_EQ(db.ESerialize(ar, 0), 1);
  ar.Close();
  return file.ToString();
}

// The format number sits at offset 40, after 6 + 34 bytes. The record therefore starts at offset
// 48 for format 20 and at 44 for format 10, which has no second word. Tests that slice or patch a
// file at 48 depend on this.
std::string DatabaseHeader(int format) {
  std::string h = Bytes({0x58, 0x23, 0x23, 0x19, 0x19, 0x19}) + std::string(34, '\0') + Le32(format);
  if (format >= 20) h += Le32(20000);
  return h;
}

// The two header words differ, so a reader that swapped them would be noticed. The text and the
// layer name are not ASCII, which puts the string encoding under test as well.
JDatabase Drawing() {
  JDatabase db;
  db.m_sGUID = "GUID-D";
  db.m_nHeaderA = 3;
  db.m_nHeaderB = 4;
  db.m_sVersion = "2=2026-01-02 03:04:05=first";
  db.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(10, 0, 0), "WALL"));
  db.AddImgToDb(new JText(JPoint3d(1, 2, 0), "标注", 1, 1, "S1", 2.5, 0.8));
  db.m_LayerArray.push_back(JLayer("WALL", "墙", 1));
  db.m_FontArray.push_back(JFont("S1", "Standard", "txt.shx", "hztxt.shx", 2.5, 0.7));
  return db;
}

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  // A directory iterator gives names in no fixed order, so they are sorted before being compared
  // with a list.
  std::sort(names.begin(), names.end());
  return names;
}

class JifFile : public ::testing::Test {
 protected:
  plat::UiRecorder ui;
  // Declared after the recorder it points to: members are destroyed in reverse order, so the host
  // goes before the recorder does.
  plat::ScopedUiHost host{&ui};
  std::string dir = quortest::FreshDir("jif");
};

TEST_F(JifFile, PlainFileIsHeaderWordsAndRecord) {
  JDatabase db;
  db.m_sGUID = "G";
  const std::string path = dir + "/empty.jif";
  ASSERT_EQ(db.SaveFile(path, 0), 1);
  const std::string bytes = quortest::ReadFile(path);
  // 'X', the five format bytes, 34 zeros, format 20, the word 20000, then the record:
  // version 5, GUID, header word A, the version record "1", header word B.
  const std::string start = DatabaseHeader(20) + Le32(5) + Wide("G") + Le32(0) +
                            Bytes({0xFF, 0xFE, 0xFF, 0x01, 0x31, 0x00}) + Le32(0);
  // Checked first because substr on a shorter string would compare a cut piece and hide the real
  // cause.
  ASSERT_GE(bytes.size(), start.size());
  EXPECT_EQ(bytes.substr(0, start.size()), start);
  EXPECT_EQ(bytes.substr(48), StoredDatabase(db));
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"empty.jif"});
}

TEST_F(JifFile, PlainAndZippedRoundTrip) {
  JDatabase db = Drawing();
  JXRef ref;
  ref.m_sFile = "hill.txt";
  ref.m_nType = 1;
  ref.m_nViewMode = 0;
  db.m_XRefArray.push_back(ref);
  for (int zipped : {0, 1}) {
    const std::string path = dir + (zipped ? "/z.jif" : "/p.jif");
    ASSERT_EQ(db.SaveFile(path, zipped), 1);
    JDatabase back;
    ASSERT_EQ(back.ReadFile(path, "", 0), 1) << zipped;
    EXPECT_EQ(back.m_sGUID, "GUID-D");
    EXPECT_EQ(back.m_nHeaderA, 3);
    EXPECT_EQ(back.m_nHeaderB, 4);
    EXPECT_EQ(back.m_sVersion, "2=2026-01-02 03:04:05=first");
    ASSERT_EQ(back.m_ImageArray.GetSize(), 2);
    EXPECT_EQ(back.m_ImageArray[1]->IsA(), "TEXT");
    EXPECT_EQ(static_cast<JText*>(back.m_ImageArray[1])->m_sText, "标注");
    // Entities must point at the database that was read into, not at some temporary one used
    // during the read.
    EXPECT_EQ(back.m_ImageArray[0]->GetDatabase(), &back);
    EXPECT_EQ(back.FindGuid(back.m_ImageArray[0]->m_sGUID), 0);
    EXPECT_EQ(back.m_LayerArray, db.m_LayerArray);
    EXPECT_EQ(back.m_FontArray, db.m_FontArray);
    ASSERT_EQ(back.m_XRefArray.size(), 1u);
    EXPECT_EQ(back.m_XRefArray[0], db.m_XRefArray[0]);
  }
  // The zipped form holds the plain file as its one entry "file.dat".
  const std::string zip = quortest::ReadFile(dir + "/z.jif");
  // These four bytes are the signature of a ZIP local file header; the plain form starts with 'X'
  // instead.
  ASSERT_EQ(zip.substr(0, 4), "PK\x03\x04");
  std::string entry, name;
  ASSERT_EQ(UnzipFirstEntryInMemory(zip, entry, 1 << 20, &name), ZR_OK);
  EXPECT_EQ(name, "file.dat");
  // Holds only if saving changes nothing in the database, since the same object was saved twice,
  // plain first and zipped second.
  EXPECT_EQ(entry, quortest::ReadFile(dir + "/p.jif"));
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"p.jif", "z.jif"}));  // no temporary left
}

TEST_F(JifFile, ReadingKeepsEveryStoredGuidAndMakesNoneOfItsOwn) {
  JDatabase db = Drawing();
  db.AddImgToDb(new JLine(JPoint3d(5e5, 4e6, 0), JPoint3d(5e5 + 1, 4e6, 0), "WALL"));
  // The three entities cover three cases: a GUID set by hand, an empty one, and one left as the
  // program made it.
  db.m_ImageArray[0]->m_sGUID = "11111111-2222-3333-4444-555555555555";
  db.m_ImageArray[1]->m_sGUID = "";  // an empty GUID is stored, and read, as it is
  const std::string path = dir + "/g.jif", again = dir + "/again.jif", none = dir + "/none.jif";
  ASSERT_EQ(db.SaveFile(path, 0), 1);
  JDatabase empty, back;
  ASSERT_EQ(empty.SaveFile(none, 0), 1);
  // The entities take nothing from the random source: reading them draws no more
  // than reading a drawing without any.
  plat::FixRandomSeed(7);
  const int readNone = empty.ReadFile(none, "", 0);
  // The next GUID serves as a probe of the random stream. With the same seed, it is equal after
  // both reads only if both drew the same amount; one GUID generated for an entity would shift it.
  const std::string afterNone = CStringOpr::GetGUID();
  plat::FixRandomSeed(7);
  const int read = back.ReadFile(path, "", 0);
  const std::string afterRead = CStringOpr::GetGUID();
  // Comes before the assertions, because a failing ASSERT leaves the test at once and would keep
  // the fixed seed in force for later tests.
  plat::UnfixRandom();
  ASSERT_EQ(readNone, 1);
  ASSERT_EQ(read, 1);
  EXPECT_EQ(afterRead, afterNone);
  ASSERT_EQ(back.m_ImageArray.GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.m_ImageArray[i]->m_sGUID, db.m_ImageArray[i]->m_sGUID) << i;
    // The empty GUID is looked up like the others and must answer with index 1.
    EXPECT_EQ(back.FindGuid(db.m_ImageArray[i]->m_sGUID), i) << i;
  }
  ASSERT_EQ(back.SaveFile(again, 0), 1);
  EXPECT_EQ(quortest::ReadFile(again), quortest::ReadFile(path));
}

TEST_F(JifFile, EntitiesOfRecordsWithoutGuidsGetNewOnes) {
  // A list of two bare entities in the oldest entity record: layer, colour, width, tag
  // and handle, no GUID.
  const std::string oldEntity =
      Le32(0) + Wide("L") + Le32(7) + std::string(8, '\0') + Wide("") + Wide("");
  // List version 0, count 2, then a class name and a record for each entity. The data ends right
  // after the second entity, so this list version must not expect anything behind its entities.
  const std::string list = Le32(0) + Le32(2) + Wide("IMAGE") + oldEntity + Wide("IMAGE") + oldEntity;
  plat::CMemFile file(list.data(), list.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  JDatabase db;
  ASSERT_EQ(db.m_ImageArray.ESerialize(ar, &db), 1);
  ASSERT_EQ(db.m_ImageArray.GetSize(), 2);
  const std::string a = db.m_ImageArray[0]->m_sGUID, b = db.m_ImageArray[1]->m_sGUID;
  EXPECT_EQ(db.m_ImageArray[0]->m_sLayer, "L");
  // 36 characters are 32 hexadecimal digits and four hyphens.
  EXPECT_EQ(a.size(), 36u);
  EXPECT_EQ(b.size(), 36u);
  EXPECT_NE(a, b);
  EXPECT_EQ(db.FindGuid(b), 1);
}

TEST_F(JifFile, OlderFormatReadsAndIsNeverRewritten) {
  JDatabase db = Drawing();
  const std::string path = dir + "/old.jif";
  // Format numbers 10 to 19 carry no second word.
  const std::string bytes = DatabaseHeader(10) + StoredDatabase(db);
  quortest::WriteFile(path, bytes);
  JDatabase back;
  ASSERT_EQ(back.ReadFile(path, "", 0), 1);
  EXPECT_EQ(back.m_ImageArray.GetSize(), 2);
  // An old file is not upgraded by reading it; only the explicit save below changes its bytes.
  EXPECT_EQ(quortest::ReadFile(path), bytes);
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"old.jif"});
  // Saving writes the current format.
  ASSERT_EQ(back.SaveFile(path, 0), 1);
  EXPECT_EQ(quortest::ReadFile(path).substr(40, 8), Le32(20) + Le32(20000));
}

TEST_F(JifFile, HeaderOnlyReadsPlainFilesOnly) {
  JDatabase db = Drawing();
  ASSERT_EQ(db.SaveFile(dir + "/p.jif", 0), 1);
  ASSERT_EQ(db.SaveFile(dir + "/z.jif", 1), 1);
  JDatabase header;
  ASSERT_EQ(header.ReadFile(dir + "/p.jif", "", 1), 1);
  EXPECT_EQ(header.m_sGUID, "GUID-D");
  EXPECT_EQ(header.m_nHeaderB, 4);
  EXPECT_EQ(header.m_sVersion, "2=2026-01-02 03:04:05=first");
  EXPECT_EQ(header.m_ImageArray.GetSize(), 0);
  JDatabase whole;
  ASSERT_EQ(whole.ReadFile(dir + "/z.jif", "", 1), 1);
  // The header-only flag has no effect on a zipped file: the same argument 1 that gave no entities
  // above loads both of them here.
  EXPECT_EQ(whole.m_ImageArray.GetSize(), 2);
}

TEST_F(JifFile, EveryFailedReadLeavesTheDatabaseAsItWas) {
  JDatabase source = Drawing();
  // Assembled by hand, so that the cases below differ from a readable file in just the one way
  // each names.
  const std::string good = DatabaseHeader(20) + StoredDatabase(source);
  std::string zipped;
  ASSERT_EQ(ZipOneEntryInMemory("file.dat", good, zipped), ZR_OK);
  std::string emptyZip;
  ASSERT_EQ(ZipOneEntryInMemory("file.dat", "", emptyZip), ZR_OK);
  std::string badVersion = good;
  // Offset 48 is the first word of the record, its version. Version 6 is one above the 5 that is
  // written now.
  badVersion.replace(48, 4, Le32(6));
  std::string zippedTruncated;
  // The cut is made before zipping, so the archive itself is intact and the failure has to come
  // from the record inside it.
  ASSERT_EQ(ZipOneEntryInMemory("file.dat", good.substr(0, good.size() - 7), zippedTruncated), ZR_OK);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"shorter than the header", good.substr(0, 30)},
      {"format below 10", DatabaseHeader(9) + StoredDatabase(source)},
      {"format above 20", DatabaseHeader(21) + StoredDatabase(source)},
      {"unknown record version", badVersion},
      {"truncated record", good.substr(0, good.size() - 5)},
      {"damaged zip", zipped.substr(0, 30) + std::string(40, 'x')},
      {"zip of nothing", emptyZip},
      {"zip of a truncated file", zippedTruncated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/bad.jif";
    quortest::WriteFile(path, c.bytes);
    // The recorder is shared by all cases; without clearing it, the count of one message per
    // failed read would add up from case to case.
    ui.diagnostics.clear();
    JDatabase kept;
    kept.m_sGUID = "KEEP";
    // Differs from the folder passed to ReadFile, so a read that stored its argument before
    // failing would show.
    kept.m_XRefArray.m_sFolder = "/keep/";
    kept.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), "0"));
    EXPECT_EQ(kept.ReadFile(path, "/elsewhere/", 0), 0);
    EXPECT_EQ(kept.m_sGUID, "KEEP");
    EXPECT_EQ(kept.m_ImageArray.GetSize(), 1);
    EXPECT_EQ(kept.m_XRefArray.m_sFolder, "/keep/");
    EXPECT_EQ(ui.diagnostics.size(), 1u);
    EXPECT_EQ(quortest::ReadFile(path), c.bytes);  // reading never writes
  }
  EXPECT_TRUE(ui.messages.empty());  // library code opens no message box
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"bad.jif"});

  ui.diagnostics.clear();
  JDatabase none;
  EXPECT_EQ(none.ReadFile(dir + "/missing.jif", "", 0), 0);
  EXPECT_EQ(none.ReadFile(dir, "", 0), 0);  // a folder is no drawing
  EXPECT_EQ(none.m_ImageArray.GetSize(), 0);
}

TEST_F(JifFile, ZipBombIsRefusedByTheCap) {
  JDatabase db = Drawing();
  // Enough lines to bring the unpacked size above the cap of 4096 bytes set below, while the
  // sample's two entities make the final count 202.
  for (int i = 0; i < 200; ++i)
    db.AddImgToDb(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), "WALL"));
  const std::string path = dir + "/big.jif";
  ASSERT_EQ(db.SaveFile(path, 1), 1);
  const uint64_t old = JDatabase::MaxUnzippedBytes();
  JDatabase::SetMaxUnzippedBytes(4096);
  JDatabase kept;
  const int r = kept.ReadFile(path, "", 0);
  // The cap is static and so applies to every database. It is put back before the first check, so
  // a failure cannot leave the small value behind.
  JDatabase::SetMaxUnzippedBytes(old);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(kept.m_ImageArray.GetSize(), 0);
  // Font messages are removed first, since only the refusal itself is to be counted.
  quortest::DropFontNotices(ui.diagnostics);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find("4096"), std::string::npos);
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"big.jif"});  // nothing unpacked to disk
  // With the old cap back, the same object reads the same file, which shows that the cap alone
  // caused the refusal.
  EXPECT_EQ(kept.ReadFile(path, "", 0), 1);
  EXPECT_EQ(kept.m_ImageArray.GetSize(), 202);
}

TEST_F(JifFile, FailedSavesKeepTheOldFile) {
  JDatabase db = Drawing();
  const std::string path = dir + "/keep.jif";
  ASSERT_EQ(db.SaveFile(path, 0), 1);
  const std::string old = quortest::ReadFile(path);
  // The new content has to outgrow the old file even when zipped, or the size limit would never be
  // reached.
  for (int i = 0; i < 3000; ++i)
    db.AddImgToDb(new JLine(JPoint3d(i, 0, 0), JPoint3d(i, 1, 0), "WALL"));
  for (int zipped : {0, 1}) {
    // Files may not grow past the old file's size: the disk is full.
    const int code = quortest::RunWithFileSizeLimit(old.size(), [&] { return db.SaveFile(path, zipped); });
    EXPECT_EQ(code, 0) << zipped;
    // Checked after each pass: the second one still has to find the plain file from the first
    // save, not a partly written zip.
    EXPECT_EQ(quortest::ReadFile(path), old);
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"keep.jif"});
  }
  EXPECT_EQ(db.SaveFile(dir + "/no/such/folder/x.jif", 0), 0);
  EXPECT_EQ(db.SaveFile(dir + "/no/such/folder/x.jif", 1), 0);
  quortest::DropFontNotices(ui.diagnostics);
  // Two messages are expected in this recorder, although four saves failed.
  EXPECT_EQ(ui.diagnostics.size(), 2u);
}

TEST(JifText, RecordTravelsAsArchiveText) {
  JDatabase db = Drawing();
  std::string text;
  ASSERT_NE(db.SaveString(text), 0);
  JDatabase back;
  ASSERT_EQ(back.ReadString(text), 1);
  EXPECT_EQ(back.m_sGUID, "GUID-D");
  EXPECT_EQ(back.m_ImageArray.GetSize(), 2);

  // Another key, an empty text or a damaged record: 0, nothing changed.
  plat::CArchive* ar = nullptr;
  // The same database record is stored under a different key, so only the check of the key can
  // refuse it.
  ASSERT_EQ(CStringOpr::SaveArStringBegin("JTable", ar), 1);
  ASSERT_EQ(db.ESerialize(*ar, 0), 1);
  std::string other;
  ASSERT_EQ(CStringOpr::SaveArString(other, ar), 1);
  for (const std::string& bad : {other, std::string(), text.substr(0, text.size() - 20)}) {
    JDatabase kept = Drawing();
    kept.m_sGUID = "KEEP";
    EXPECT_EQ(kept.ReadString(bad), 0);
    EXPECT_EQ(kept.m_sGUID, "KEEP");
    // The sample also has two entities, so the changed GUID is what tells an untouched database
    // from a replaced one.
    EXPECT_EQ(kept.m_ImageArray.GetSize(), 2);
  }
}

}  // namespace

namespace {

// Cuts the file short the first time the read reports progress, as another program
// truncating it while it is read would.
class TruncatingUi : public plat::UiRecorder {
 public:
  explicit TruncatingUi(std::string path) : path_(std::move(path)) {}
  bool ProgressStep(int64_t done, const std::string& text) override {
    // The flag limits the cut to the first step. Later steps only pass through to the base class,
    // whose list of progress entries shows the test that a cut took place.
    if (!cut_) {
      cut_ = true;
      std::filesystem::resize_file(path_, 4096);
    }
    return plat::UiRecorder::ProgressStep(done, text);
  }

 private:
  std::string path_;
  bool cut_ = false;
};

}  // namespace

// A plain drawing file cut short by another program while it is being read: the read
// ends without a fault (in a child process here, so a fault would show as a signal
// rather than end the tests), with the whole drawing as it was when the read began. A
// file cut short before the read fails with a message and changes nothing.
TEST_F(JifFile, AFileCutShortWhileItIsReadIsReadWithoutAFault) {
  JDatabase db;
  for (int i = 0; i < 20000; ++i)
    db.AddImgToDb(new JLine(JPoint3d(5e5 + i, 4e6, 0), JPoint3d(5e5 + i, 4e6 + 1, 0), "WALL"));
  const std::string path = dir + "/cut.jif";
  ASSERT_EQ(db.SaveFile(path, 0), 1);
  // The file must be far larger than the 4096 bytes left by the cut, so that the cut really
  // removes entities.
  ASSERT_GT(std::filesystem::file_size(path), 256u * 1024);
  int signal = 0;
  const int code = quortest::RunWithCpuLimit(60, [&] {
    TruncatingUi cutting(path);
    plat::ScopedUiHost scope(&cutting);
    JDatabase read;
    // Without this flag the read would report no progress, ProgressStep would not run and the file
    // would stay whole.
    read.m_ImageArray.m_bShowProgress = 1;
    ViewGlobeInfo()->ProgressRange(0, 100, "reading", nullptr);
    const int ok = read.ReadFile(path, dir, 0);
    ViewGlobeInfo()->ProgressKill();
    // A code of its own keeps a test that did not test anything apart from a failed read, which
    // gives 1.
    if (cutting.progress.empty()) return 3;  // the file was never cut
    // All 20000 lines are expected although the file on disk has already shrunk, so the read may
    // not depend on the file once progress begins.
    return ok == 1 && read.m_ImageArray.GetSize() == 20000 ? 0 : 1;
  }, &signal);
  EXPECT_EQ(code, 0) << "signal " << signal;
  // The cut made in the child process stays on disk, and the second half of the test reuses this
  // short file.
  EXPECT_EQ(std::filesystem::file_size(path), 4096u);

  ui.diagnostics.clear();
  JDatabase kept;
  kept.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 1, 0), "0"));
  EXPECT_EQ(kept.ReadFile(path, dir, 0), 0);
  EXPECT_EQ(kept.m_ImageArray.GetSize(), 1);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_NE(ui.diagnostics[0].find(path), std::string::npos) << ui.diagnostics[0];
}
