/*
 * Checks the text rules for file names and paths: splitting into parts, cleaning separators,
 * joining, comparing and validating. The CStringOpr functions are called directly on literals, and
 * CFileNameHelper is checked for state carried between splits and copies. Expected results use "/"
 * even where the input has backslashes. Apart from the folder test, which makes a scratch
 * directory, nothing here needs files on disk.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "QuorStd/CFileNameHelper.h"
#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"

namespace {

// One input with the results expected from it: name has the last extension removed, nameExt keeps
// it, and ext includes its dot.
struct SplitCase {
  const char* text;
  const char* path;
  const char* name;
  const char* nameExt;
  const char* ext;
};

// The last dot of the final component starts the extension, so "archive.tar.gz" gives ".gz" and
// dots in folder names do not count. For ".profile" this leaves an empty name and the whole text
// as extension.
TEST(FileNameParts, SplitsIntoPathNameAndExtension) {
  const SplitCase cases[] = {
      {"D:\\work\\plan.rev.qcf", "D:/work/", "plan.rev", "plan.rev.qcf", ".qcf"},
      {"plan", "", "plan", "plan", ""},
      {"plan.qcf", "", "plan", "plan.qcf", ".qcf"},
      {"archive.tar.gz", "", "archive.tar", "archive.tar.gz", ".gz"},
      {"/home/u/a.qcf", "/home/u/", "a", "a.qcf", ".qcf"},
      {"/home/u.d/README", "/home/u.d/", "README", "README", ""},
      {"/home/u/.profile", "/home/u/", "", ".profile", ".profile"},
      {"C:plan.qcf", "C:", "plan", "plan.qcf", ".qcf"},
      {"方案/图纸.dwg", "方案/", "图纸", "图纸.dwg", ".dwg"},
      // Server names keep "//server" in front of the share's folder.
      {"\\\\srv\\data\\a.txt", "//srv/data/", "a", "a.txt", ".txt"},
      {"\\\\srv", "//srv", "", "", ""},
      {"\\\\srv\\share\\a.txt", "//srv/share/", "a", "a.txt", ".txt"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CStringOpr::getPath(c.text), c.path);
    EXPECT_EQ(CStringOpr::getNameWithoutPath(c.text), c.name);
    EXPECT_EQ(CStringOpr::getNameExtWithoutPath(c.text), c.nameExt);
    EXPECT_EQ(CStringOpr::getExt(c.text), c.ext);
    // Starting from "stale" shows that the output form overwrites its argument, also where the
    // path is empty.
    std::string out = "stale";
    EXPECT_EQ(CStringOpr::getPath(c.text, out), 1);
    EXPECT_EQ(out, c.path);
  }
}

TEST(FileNameParts, SecondSplitReplacesTheFirstAndCopiesCarryIt) {
  CFileNameHelper h;
  h.setFullName("D:/a/b.txt");
  h.setFullName("c");  // a second split leaves nothing of the first
  CFileNameHelper copy(h);
  // The "x" values prove that empty parts are written out rather than skipped.
  std::string path = "x", ext = "x", name;
  copy.getPath(path);
  copy.getExt(ext);
  copy.getNameWithoutPath(name);
  EXPECT_EQ(path, "");
  EXPECT_EQ(ext, "");
  EXPECT_EQ(name, "c");
}

TEST(FileNameParts, SplitPathFillsOnlyRequestedParts) {
  std::string drive = "x", dir, name, ext;
  // A null pointer means that part is not wanted. The drive is split off here, so the folder
  // starts at the slash after "C:".
  CStringOpr::SplitPath("C:\\a/b\\c.d.e", &drive, &dir, nullptr, &ext);
  EXPECT_EQ(drive, "C:");
  EXPECT_EQ(dir, "/a/b/");
  EXPECT_EQ(ext, ".e");
  CStringOpr::SplitPath("noext", nullptr, nullptr, &name, &ext);
  EXPECT_EQ(name, "noext");
  EXPECT_EQ(ext, "");
}

TEST(PathText, ValidPathTurnsBackslashesAndHalvesDoubles) {
  // The fifth input is a, four backslashes, b: two pairs, which shrink to two slashes in the
  // single pass.
  const std::pair<const char*, const char*> cases[] = {
      {"C:/a//b", "C:/a/b"},  {"C:\\a\\b", "C:/a/b"},
      {"a\\/b", "a/b"},       {"a///b", "a//b"},  // one pass: a pair becomes one, the third stays
      {"a\\\\\\\\b", "a//b"}, {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CStringOpr::ValidPath(in), out) << in;
}

TEST(PathText, RepairAndCombineLeaveOneSeparator) {
  EXPECT_EQ(CStringOpr::RepairPath(""), "/");
  EXPECT_EQ(CStringOpr::RepairPath("C:\\a\\/"), "C:/a/");
  EXPECT_EQ(CStringOpr::RepairPath("/home/u"), "/home/u/");
  EXPECT_EQ(CStringOpr::combinePathString("C:\\a/", "/b"), "C:/a/b");
  EXPECT_EQ(CStringOpr::combinePathString("C:\\a\\/", "b"), "C:/a/b");
  // An empty folder still yields a leading slash here, whereas GetFilePath keeps such a name
  // relative.
  EXPECT_EQ(CStringOpr::combinePathString("", "b"), "/b");
  EXPECT_EQ(CStringOpr::combinePathString("/x", "\\\\y\\z"), "/x/y/z");
}

TEST(PathText, CompareIgnoresCaseSeparatorsAndTrailingSlash) {
  // The last argument decides about the trailing slash: 0 ignores it, 1 lets it make the paths
  // differ. Letter case and doubled separators are ignored under 1 as well, as the "/home/U//x"
  // case shows.
  EXPECT_EQ(CStringOpr::comparePathString("c:/A/b", "C:\\a\\B\\", 0), 1);
  EXPECT_EQ(CStringOpr::comparePathString("c:/A/b", "C:\\a\\B\\", 1), 0);
  EXPECT_EQ(CStringOpr::comparePathString("/home/U//x", "/HOME/u/x", 1), 1);
  EXPECT_EQ(CStringOpr::comparePathString("/home/u/x", "/home/u/y", 0), 0);
}

TEST(PathText, FileNameValidityAndRepair) {
  EXPECT_EQ(CStringOpr::IsValidFileName("a:b"), 0);
  EXPECT_EQ(CStringOpr::IsValidFileName(""), 0);
  EXPECT_EQ(CStringOpr::IsValidFileName("方案.qcf"), 1);
  for (const char* bad : {"a\\b", "a/b", "a*", "a?", "a\"", "<a", "a>", "a|b"})
    EXPECT_EQ(CStringOpr::IsValidFileName(bad), 0) << bad;

  // The repaired text is both returned and stored in the argument, so callers lose the original
  // name.
  std::string name = "a/b?c";
  EXPECT_EQ(CStringOpr::RepairInvalidPathName(name, "_"), "a_b_c");
  EXPECT_EQ(name, "a_b_c");
}

TEST(PathText, IsDirPathTreatsMissingAsFolder) {
  std::string dir = quortest::FreshDir("isdir");
  quortest::WriteFile(dir + "/file.txt", "x");
  EXPECT_EQ(CStringOpr::IsDirPath(""), 0);
  EXPECT_EQ(CStringOpr::IsDirPath(dir), 1);
  // A path that does not exist counts as a folder, so a result of 1 is no proof that something is
  // there.
  EXPECT_EQ(CStringOpr::IsDirPath(dir + "/missing"), 1);
  EXPECT_EQ(CStringOpr::IsDirPath(dir + "/file.txt"), 0);
  // Looking up ignores letter case, so the file is still found as a file.
  EXPECT_EQ(CStringOpr::IsDirPath(dir + "\\FILE.TXT"), 0);
}

TEST(FilePath, JoinsFolderNameAdditionAndExtension) {
  // The addition is the last argument but lands between name and extension: "plan" + "_new" +
  // ".dwg".
  EXPECT_EQ(CStringOpr::GetFilePath("C:\\out\\", "plan", ".dwg", "_new"), "C:/out/plan_new.dwg");
  EXPECT_EQ(CStringOpr::GetFilePath("/out//", "plan", ".dwg", ""), "/out/plan.dwg");
  EXPECT_EQ(CStringOpr::GetFilePath("/", "plan", ".dwg", ""), "/plan.dwg");
  // No folder: the name stays relative instead of landing in the root folder.
  EXPECT_EQ(CStringOpr::GetFilePath("", "plan", ".dwg", ""), "plan.dwg");
}

}  // namespace
