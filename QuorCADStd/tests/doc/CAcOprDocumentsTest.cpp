// Open drawings, side databases and drawing files: paths match as the file system tells
// files apart, and every open, write and close the host refuses answers 0 with its reason,
// leaving the files and the open drawings as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostDocumentViews.h"
#include "cadhost/acedhost.h"

namespace {

const AcGePoint3d kSite(512345.5, 4012345.25, 81.5);

// A saved drawing with one line at the site; its path.
std::string SavedDrawing(const std::string& dir, const std::string& name) {
  // A database without a document: the file gets written while the count of open drawings, which
  // the tests check, stays as it is.
  AcDbDatabase db(true, true);
  cadstdtest::Append(db.modelSpaceId(), new AcDbLine(kSite, kSite + AcGeVector3d(3, 4, 0)));
  const std::string path = dir + "/" + name;
  // EXPECT rather than ASSERT, because a fatal assertion can only return from a function without a
  // result.
  EXPECT_EQ(db.saveAs(path.c_str()), Acad::eOk);
  return path;
}

// Reads the file back with ezdxf, a reader independent of the host, and returns the version and
// the number of model space entities. Callers cut the version off with substr(7): six characters
// such as AC1015 and a space, which leaves "0\n" for an empty drawing.
std::string PeerVersion(const std::string& path) {
  std::string out;
  EXPECT_EQ(quortest::RunPython("import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\n"
                                "print(d.dxfversion, len(d.modelspace()))\n",
                                {path}, out),
            0)
      << out;
  return out;
}

// No drawing is open when a test starts, so the document counts in the tests are exactly what each
// test opened itself.
class Documents : public ::testing::Test {
 protected:
  void SetUp() override { dir = quortest::FreshDir("cadstd-docs"); }
  cadhost::Host host;
  std::string dir;
};

TEST_F(Documents, OpenDrawingsAreFoundByCanonicalPathWithCase) {
  const std::string plan = SavedDrawing(dir, "Plan.dxf");
  // The folder must exist for a path that goes through sub/.. to lead anywhere on disk.
  std::filesystem::create_directories(dir + "/sub");
  ASSERT_EQ(CAcOpr::OpenDwg(plan), 1);
  AcApDocument* doc = acDocManager->curDocument();
  ASSERT_NE(doc, nullptr);
  // An unnamed second drawing becomes current, so doc has to be found by its name and not by being
  // the current one.
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);

  std::string backslashed = plan;
  for (char& c : backslashed)
    if (c == '/') c = '\\';
  // With shortName 0 the whole path must match, with 1 the file name alone: "Plan.dxf" is found
  // only with 1. Upper and lower case count in both.
  struct Case {
    std::string name;
    int shortName;
    bool found;
  } cases[] = {
      {plan, 0, true},
      {backslashed, 0, true},
      {dir + "/./sub/../Plan.dxf", 0, true},
      {dir + "//Plan.dxf", 0, true},
      {dir + "/plan.dxf", 0, false},  // another file on this system
      {dir + "/PLAN.DXF", 0, false},
      {"Plan.dxf", 0, false},
      {"Plan.dxf", 1, true},
      {"plan.dxf", 1, false},
      {dir + "/Plan.dxf.bak", 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CAcOpr::GetDoc(c.name.c_str(), c.shortName), c.found ? doc : nullptr) << c.name << " " << c.shortName;
    if (c.shortName) continue;
    // Starts null and must still be null after a miss; on a hit it becomes the database of the
    // open drawing.
    AcDbDatabase* db = nullptr;
    EXPECT_EQ(CAcOpr::IsOpenFile(db, c.name, 0), c.found ? 1 : 0) << c.name;
    EXPECT_EQ(db, c.found ? doc->database() : nullptr) << c.name;
  }
  EXPECT_EQ(CAcOpr::GetDoc("", 0), acDocManager->curDocument()) << "no name: the current drawing";

  // The same file written another way opens no second copy: it is made current.
  ASSERT_EQ(CAcOpr::OpenDwg(backslashed), 1);
  EXPECT_EQ(acDocManager->documentCount(), 2);
  EXPECT_EQ(acDocManager->curDocument(), doc);
  EXPECT_EQ(CAcOpr::IsCurDoc(dir + "/sub/../Plan.dxf"), 1);
  EXPECT_EQ(CAcOpr::IsCurDoc(dir + "/plan.dxf"), 0);
  std::vector<std::string> names;
  EXPECT_EQ(CAcOpr::GetDocFilename(names), 1);
  // The names come in the order the drawings were opened, and the unnamed drawing gives an empty
  // one.
  EXPECT_EQ(names, (std::vector<std::string>{plan, ""}));
  EXPECT_EQ(CAcOpr::GetDwgName(doc->database()), plan);
  EXPECT_EQ(CAcOpr::IsValidDoc(doc), 1);
}

TEST_F(Documents, AFailedOpenAnswersZeroWithTheHostsReason) {
  const std::string damaged = dir + "/damaged.dxf";
  // The file exists but its LINE has a coordinate that is no number, so the open fails while
  // reading, not while looking for the file.
  quortest::WriteFile(damaged, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  host.ClearOutput();
  EXPECT_EQ(CAcOpr::OpenDwg(damaged), 0);
  EXPECT_NE(host.Output().find("打开文件[" + damaged + "]失败"), std::string::npos) << host.Output();
  EXPECT_EQ(CAcOpr::OpenDwg(dir + "/missing.dxf"), 0);
  EXPECT_EQ(CAcOpr::OpenDwg(std::string()), 0);
  EXPECT_EQ(CAcOpr::OpenDoc(damaged, 1, ""), 0);
  // None of the four failed opens left a drawing behind; the one counted is the new drawing from
  // the start of the test.
  EXPECT_EQ(acDocManager->documentCount(), 1);

  // From inside a command the opening goes through the application context, and its
  // outcome comes back both ways.
  static std::string s_damaged, s_good;
  static int s_bad = -1, s_ok = -1;
  s_damaged = damaged;
  s_good = SavedDrawing(dir, "good.dxf");
  ASSERT_EQ(acedRegCmds->addCommand("DOCTEST", "OPENBOTH", "OPENBOTH", 0,
                                    [] {
                                      // The failing open comes first, so the second also shows
                                      // that a refusal does not keep the same command from opening
                                      // the next drawing.
                                      s_bad = CAcOpr::OpenDwg(s_damaged);
                                      s_ok = CAcOpr::OpenDwg(s_good);
                                    }),
            Acad::eOk);
  ASSERT_TRUE(host.RunCommand("OPENBOTH"));
  acedRegCmds->removeGroup("DOCTEST");
  EXPECT_EQ(s_bad, 0);
  EXPECT_EQ(s_ok, 1);
  EXPECT_EQ(acDocManager->documentCount(), 2);
  EXPECT_TRUE(CAcOpr::SamePath(acDocManager->curDocument()->fileName(), s_good));

  // A side drawing that cannot be read: 0 and no database.
  AcDbDatabase* side = reinterpret_cast<AcDbDatabase*>(&side);
  int fromDocument = -1;
  EXPECT_EQ(CAcOpr::ReadFileDwg(side, fromDocument, damaged, 0), 0);
  EXPECT_EQ(side, nullptr);
  EXPECT_EQ(fromDocument, 0);
}

TEST_F(Documents, NewDrawingFilesAreWrittenOnceAndFailuresSaySo) {
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  const std::string made = dir + "/made.dxf";
  EXPECT_EQ(CAcOpr::CreateDwg(made), 1);
  EXPECT_EQ(PeerVersion(made).substr(7), "0\n");
  const std::string before = quortest::ReadFile(made);
  EXPECT_EQ(CAcOpr::CreateDwg(made), 0) << "an existing file is left alone";
  EXPECT_EQ(quortest::ReadFile(made), before);

  // A folder that cannot be: its name is a file's.
  const std::string locked = made;
  host.ClearOutput();
  EXPECT_EQ(CAcOpr::CreateDwg(locked + "/new.dxf"), 0);
  EXPECT_NE(host.Output().find("失败"), std::string::npos) << host.Output();
  // The answer covers the list as a whole: 0 because the second file failed, although the first
  // one was written and stays.
  std::vector<std::string> both = {dir + "/second.dxf", locked + "/third.dxf"};
  EXPECT_EQ(CAcOpr::CreateDwg(both), 0) << "not every file was written";
  EXPECT_TRUE(std::filesystem::exists(dir + "/second.dxf"));

  AcDbDatabase side(true, true);
  // Both values of the flag must report the failure, and made.dxf, which stands in the folder's
  // place, must keep its contents.
  EXPECT_EQ(CAcOpr::SaveDatabase(&side, locked + "/saved.dxf", 0), 0);
  EXPECT_EQ(CAcOpr::SaveDatabase(&side, locked + "/saved.dxf", 1), 0);
  EXPECT_EQ(quortest::ReadFile(made), before);
}

TEST_F(Documents, SavesWriteTheFormatTheSettingNames) {
  AcDbDatabase db(true, true);
  cadstdtest::Append(db.modelSpaceId(), new AcDbLine(kSite, kSite + AcGeVector3d(1, 1, 0)));
  char old[512] = {0};
  // Remembers whether the setting existed at all, so that at the end it is either put back or
  // removed again, and not left as an empty value.
  const bool had = acedGetEnv("DefaultFormatForSave", old, sizeof old) == RTNORM;
  // The host writes its one drawing format whatever version is asked; what the setting
  // decides that can be seen is whether the old file is kept as a backup.
  struct Case {
    const char* setting;
    int flag;
    bool backup;
  } cases[] = {
      {"60", 1, false},  // the flag writes the 2000 format whatever is set
      {"60", 0, false},
      {"24", 0, false},
      {"61", 0, true},  // not a drawing format: the newest, keeping a backup
      {"", 0, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    acedSetEnv("DefaultFormatForSave", c.setting);
    // Each case gets its own name, s1.dxf, s2.dxf and so on, so a backup left by one case cannot
    // count for the next.
    const std::string path = dir + "/s" + std::to_string(++n) + ".dxf";
    // Without an earlier file there would be nothing to back up. The text is no drawing, so
    // reading one entity back also proves that it was replaced.
    quortest::WriteFile(path, "old");
    ASSERT_EQ(CAcOpr::SaveDatabase(&db, path, c.flag), 1) << c.setting;
    EXPECT_EQ(PeerVersion(path).substr(7), "1\n") << c.setting << " " << c.flag;
    EXPECT_EQ(std::filesystem::exists(dir + "/s" + std::to_string(n) + ".bak"), c.backup) << c.setting;
  }
  if (had) acedSetEnv("DefaultFormatForSave", old);
  else cadhostUnsetEnv("DefaultFormatForSave");
  EXPECT_EQ(CAcOpr::SaveDatabase(nullptr, dir + "/none.dxf", 0), 0);
  // This form takes only the flag and works on the current drawing. db belongs to no document, so
  // there is none.
  EXPECT_EQ(CAcOpr::SaveDatabase(0), 0) << "no drawing is open";
}

TEST_F(Documents, DrawingsCloseByNameThroughTheirFrame) {
  const std::string a = SavedDrawing(dir, "a.dxf"), b = SavedDrawing(dir, "b.dxf");
  ASSERT_EQ(CAcOpr::OpenDwg(a), 1);
  AcApDocument* docA = acDocManager->curDocument();
  // Opening b makes it current, so the close below has to find a by name among the drawings in the
  // background.
  ASSERT_EQ(CAcOpr::OpenDwg(b), 1);
  CWnd* frame = CAcOpr::GetDocumentFirstView(docA);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Document(), docA);
  // A name that is not open answers 0 and closes nothing: after the next close one drawing is
  // left.
  EXPECT_EQ(CAcOpr::CloseDwg(dir + "/nothing.dxf"), 0);
  EXPECT_EQ(CAcOpr::CloseDwg(a), 1);
  EXPECT_EQ(acDocManager->documentCount(), 1);
  EXPECT_EQ(CAcOpr::IsOpenFile(a, 0), 0);
  EXPECT_EQ(CAcOpr::IsOpenFile(b, 0), 1);
  // docA now refers to a closed drawing. Both calls are given such a pointer and must answer that
  // there is nothing.
  EXPECT_EQ(CAcOpr::IsValidDoc(docA), 0);
  EXPECT_EQ(CAcOpr::GetDocumentFirstView(docA), nullptr);
  EXPECT_EQ(quortest::ReadFile(a).empty(), false);

  // Through the automation model: a new drawing, saved by path, then closed.
  ASSERT_EQ(CAcOpr::NewDoc(1, ""), 1);
  AcApDocument* fresh = acDocManager->curDocument();
  // An empty path means the drawing's own file, which a new drawing does not have until it is
  // saved by name.
  EXPECT_EQ(CAcOpr::SaveDoc(fresh, ""), 0) << "never saved: no file to save to";
  EXPECT_EQ(CAcOpr::SaveDoc(fresh, dir + "/fresh.dxf"), 1);
  EXPECT_EQ(PeerVersion(dir + "/fresh.dxf").substr(7), "0\n");
  EXPECT_EQ(CAcOpr::CloseDoc(dir + "/fresh.dxf", 0), 1);
  // The same call again finds no open drawing of that name. Only b is left for CloseAllDoc.
  EXPECT_EQ(CAcOpr::CloseDoc(dir + "/fresh.dxf", 0), 0);
  EXPECT_EQ(CAcOpr::CloseAllDoc(), 1);
  EXPECT_EQ(acDocManager->documentCount(), 0);
}

TEST_F(Documents, OpenOrCreateMakesTheFileOnlyWhenMissing) {
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  const std::string existing = SavedDrawing(dir, "exists.dxf");
  const std::string before = quortest::ReadFile(existing);
  AcApDocument* doc = CAcOpr::OpenOrCreateDwg(existing);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(quortest::ReadFile(existing), before);
  EXPECT_EQ(acDocManager->curDocument(), doc);
  AcApDocument* made = CAcOpr::OpenOrCreateDwg(dir + "/new.dxf");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(PeerVersion(dir + "/new.dxf").substr(7), "0\n");
  // The new drawing from the start, the existing file and the newly made one.
  EXPECT_EQ(acDocManager->documentCount(), 3);

  AcDbDatabase* side = nullptr;
  ASSERT_EQ(CAcOpr::CreateDatabase(side), 1);
  EXPECT_NE(side, nullptr);
  // A created database is known to no document, so its caller has to give it back. DeleteDatabase
  // takes the pointer by reference and sets it to null.
  EXPECT_EQ(acDocManager->document(side), nullptr);
  CAcOpr::DeleteDatabase(side);
  EXPECT_EQ(side, nullptr);
  EXPECT_FALSE(CAcOpr::GetAutoCADVersion().empty());
}

}  // namespace
