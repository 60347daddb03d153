// The line-type and pattern files the host ships on its support folder: found by name
// without a user support path, read into the drawing's line-type table, refused for a
// name they lack, and written to the drawing file where a peer reader finds them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/acedads.h"
#include "cadhost/acedhost.h"

namespace {

// Puts the user's support path back, whatever a test set.
struct SupportPathGuard {
  // The paths are read when the guard is constructed, so a test declares it before its first
  // setSupportPaths call; the destructor then restores them even when an ASSERT leaves the test
  // early.
  std::vector<std::string> saved = acdbHostApplicationServices()->supportPaths();
  ~SupportPathGuard() { acdbHostApplicationServices()->setSupportPaths(saved); }
};

// Gives the dashes of one type in file order, pen-down lengths positive, gaps negative and dots
// zero. An unknown name and a table that does not open both give an empty list and leave *pattern
// untouched. The record is closed before the table it came from.
std::vector<double> DashesOf(AcDbDatabase& db, const char* name, double* pattern = nullptr) {
  std::vector<double> out;
  AcDbLinetypeTable* t = nullptr;
  if (db.getLinetypeTable(t, AcDb::kForRead) != Acad::eOk) return out;
  AcDbLinetypeTableRecord* rec = nullptr;
  if (t->getAt(name, rec, AcDb::kForRead) == Acad::eOk) {
    for (int i = 0; i < rec->numDashes(); ++i) out.push_back(rec->dashLengthAt(i));
    if (pattern) *pattern = rec->patternLength();
    rec->close();
  }
  t->close();
  return out;
}

// Answers -1 when the table does not open. The tests compare two counts instead of expecting a
// fixed one, so types a new drawing already holds do not matter. The caller owns the iterator that
// newIterator hands out, hence the delete.
int LinetypeCount(AcDbDatabase& db) {
  AcDbLinetypeTable* t = nullptr;
  if (db.getLinetypeTable(t, AcDb::kForRead) != Acad::eOk) return -1;
  int n = 0;
  AcDbLinetypeTableIterator* it = nullptr;
  t->newIterator(it);
  for (; !it->done(); it->step()) ++n;
  delete it;
  t->close();
  return n;
}

TEST(LineTypeFileTest, TheShippedFileLoadsTheStandardTypesWithoutAUserSupportPath) {
  SupportPathGuard guard;
  // With no user paths left, acadiso.lin can be found only through the folder the host itself
  // supplies.
  acdbHostApplicationServices()->setSupportPaths({});
  AcDbDatabase db(true, true);
  struct Case {
    const char* asked;
    const char* name;
    std::vector<double> dashes;
  } cases[] = {
      {"DASHED", "DASHED", {12, -6}},
      {"hidden2", "HIDDEN2", {3, -1.5}},
      {"CENTERX2", "CENTERX2", {64, -12, 12, -12}},
      {"PHANTOM", "PHANTOM", {30, -5, 5, -5, 5, -5}},
      {"DOT", "DOT", {0, -5}},
      {"DashDot", "DASHDOT", {14, -5, 0, -5}},
      {"BORDER2", "BORDER2", {6, -2.5, 6, -2.5, 0, -2.5}},
      {"DIVIDEX2", "DIVIDEX2", {28, -10, 0, -10, 0, -10}},
  };
  // The names asked for vary in case while the table is read back under the upper-case name. The
  // pattern length must equal the sum of the absolute dash lengths: for BORDER2 that is 6 + 2.5 +
  // 6 + 2.5 + 0 + 2.5 = 19.5.
  for (const Case& c : cases) {
    ASSERT_EQ(db.loadLineTypeFile(c.asked, "acadiso.lin"), Acad::eOk) << c.asked;
    double pattern = 0, sum = 0;
    EXPECT_EQ(DashesOf(db, c.name, &pattern), c.dashes) << c.asked;
    for (double d : c.dashes) sum += std::fabs(d);
    EXPECT_DOUBLE_EQ(pattern, sum) << c.asked;
  }
  // Loading a type the drawing holds is a duplicate; a name the file lacks is not found.
  const int before = LinetypeCount(db);
  EXPECT_EQ(db.loadLineTypeFile("DASHED", "acadiso.lin"), Acad::eDuplicateRecordName);
  EXPECT_EQ(db.loadLineTypeFile("ZIGZAG", "acadiso.lin"), Acad::eKeyNotFound);
  // Neither refusal may leave a half-made record in the table.
  EXPECT_EQ(LinetypeCount(db), before);
  EXPECT_TRUE(DashesOf(db, "ZIGZAG").empty());
  EXPECT_EQ(db.loadLineTypeFile("DASHED", "nosuch.lin"), Acad::eFileNotFound);
}

TEST(LineTypeFileTest, AllTypesLoadAndEachFamilyHasItsHalfAndDoubleSizes) {
  SupportPathGuard guard;
  acdbHostApplicationServices()->setSupportPaths({});
  AcDbDatabase db(true, true);
  const int before = LinetypeCount(db);
  ASSERT_EQ(db.loadLineTypeFile("*", "acadiso.lin"), Acad::eOk);
  // Eight families in three sizes make 24 new records, so none of them may be in the new drawing
  // beforehand.
  EXPECT_EQ(LinetypeCount(db), before + 24);
  for (const char* family : {"DASHED", "HIDDEN", "CENTER", "PHANTOM", "DOT", "DASHDOT", "BORDER", "DIVIDE"}) {
    const std::vector<double> base = DashesOf(db, family);
    const std::vector<double> half = DashesOf(db, (std::string(family) + "2").c_str());
    const std::vector<double> twice = DashesOf(db, (std::string(family) + "X2").c_str());
    // The sizes are asserted before the loop because it indexes all three lists by the length of
    // the base one.
    ASSERT_FALSE(base.empty()) << family;
    ASSERT_EQ(half.size(), base.size()) << family;
    ASSERT_EQ(twice.size(), base.size()) << family;
    for (std::size_t i = 0; i < base.size(); ++i) {
      EXPECT_DOUBLE_EQ(half[i], base[i] / 2) << family << " " << i;
      EXPECT_DOUBLE_EQ(twice[i], base[i] * 2) << family << " " << i;
    }
  }
}

TEST(LineTypeFileTest, AUsersFileOnTheSupportPathComesBeforeTheShippedOne) {
  SupportPathGuard guard;
  const std::string dir = quortest::FreshDir("userlin");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the load reads it. Its DASHED of 1.5,-0.5 differs from the shipped 12,-6, so the
  // dashes show which file was used.
  std::ofstream(dir + "/acadiso.lin") << "; mine\n*DASHED,Site dashes\nA,1.5,-0.5\n";
  acdbHostApplicationServices()->setSupportPaths({dir});
  AcDbDatabase db(true, true);
  ASSERT_EQ(db.loadLineTypeFile("DASHED", "acadiso.lin"), Acad::eOk);
  EXPECT_EQ(DashesOf(db, "DASHED"), (std::vector<double>{1.5, -0.5}));
  // The user's file lacks HIDDEN: its own answer stands, the shipped file is not mixed in.
  EXPECT_EQ(db.loadLineTypeFile("HIDDEN", "acadiso.lin"), Acad::eKeyNotFound);
  ACHAR found[1024];
  // The search for a plain file follows the same precedence as the line-type load, so both agree
  // on the user's copy.
  ASSERT_EQ(acedFindFile("acadiso.lin", found, sizeof found), RTNORM);
  EXPECT_EQ(std::string(found), dir + "/acadiso.lin");
}

TEST(LineTypeFileTest, TheSavedDrawingCarriesTheLoadedTypesForAPeerReader) {
  SupportPathGuard guard;
  acdbHostApplicationServices()->setSupportPaths({});
  const std::string file = quortest::FreshDir("ltdxf") + "/types.dxf";
  {
    AcDbDatabase db(true, true);
    ASSERT_EQ(db.loadLineTypeFile("DASHED", "acadiso.lin"), Acad::eOk);
    ASSERT_EQ(db.loadLineTypeFile("CENTER2", "acadiso.lin"), Acad::eOk);
    ASSERT_EQ(db.saveAs(file.c_str()), Acad::eOk);
  }
  std::string out;
  // In a DXF line type, group 40 holds the total pattern length and each group 49 one dash. For
  // CENTER2 the total is 16 + 3 + 3 + 3 = 25, with gaps counted by their absolute length.
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for name in ("DASHED", "CENTER2"):
    lt = doc.linetypes.get(name)
    tags = lt.pattern_tags.tags
    print(name, [t.value for t in tags if t.code == 40], [t.value for t in tags if t.code == 49])
)", {file}, out), 0) << out;
  EXPECT_NE(out.find("DASHED [18.0] [12.0, -6.0]"), std::string::npos) << out;
  EXPECT_NE(out.find("CENTER2 [25.0] [16.0, -3.0, 3.0, -3.0]"), std::string::npos) << out;
  // And the host reads them back.
  AcDbDatabase back(false, true);
  // The drawing is read into a database built without default contents, so the CENTER2 found
  // afterwards comes from the file.
  ASSERT_EQ(back.readDxfFile(file.c_str()), Acad::eOk);
  EXPECT_EQ(DashesOf(back, "CENTER2"), (std::vector<double>{16, -3, 3, -3}));
}

// The pattern lines of a pattern file, comments and blank lines left out.
std::vector<std::string> PatternLines(const std::string& path) {
  // A path that cannot be opened gives an empty list, not an error, so callers have to check that
  // lines were found. Order is kept, which makes comparing two lists a comparison of the files'
  // content.
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != ';') out.push_back(line);
  return out;
}

TEST(LineTypeFileTest, ThePatternFileBesideTheLineTypesHoldsThePredefinedPatterns) {
  SupportPathGuard guard;
  acdbHostApplicationServices()->setSupportPaths({});
  ACHAR lin[1024], pat[1024];
  ASSERT_EQ(acedFindFile("acadiso.lin", lin, sizeof lin), RTNORM);
  ASSERT_EQ(acedFindFile("acadiso.pat", pat, sizeof pat), RTNORM);
  // The folder is everything before the last slash of the line-type file's path; the pattern file
  // must be its neighbour, not a copy found elsewhere.
  const std::string folder = std::string(lin).substr(0, std::string(lin).find_last_of('/'));
  EXPECT_EQ(std::string(pat), folder + "/acadiso.pat");
  const std::vector<std::string> beside = PatternLines(pat), predefined = PatternLines(folder + "/Hatch/quorvid.pat");
  // Without this check two unreadable files would compare equal as empty lists.
  ASSERT_GT(predefined.size(), 10u);
  EXPECT_EQ(beside, predefined);
}

}  // namespace
