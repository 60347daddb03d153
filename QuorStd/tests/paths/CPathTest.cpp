/*
 * Exercises CPath from text to disk: splitting a path, parsing a command line behind it,
 * converting between absolute and relative forms, and asking the file system about the result. The
 * split tests work on literals, and the argument tests depend on a program-wide list of switch
 * words that their fixture sets and clears. Conversion tests also compare CPath with the
 * CStringOpr functions of similar purpose, which answer differently when no conversion is
 * possible. Disk tests build scratch folders and rely on a case-sensitive file system underneath
 * the case-insensitive lookup.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorStd/CPath.h"
#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"

namespace fs = std::filesystem;

namespace {

TEST(CPathSplit, DrivePathGivesEveryPart) {
  // The second argument says the text names a folder, the third that it is a command line with
  // arguments after the path. Both are 0 for a plain file path.
  CPath p("D:\\proj\\plan.qcf", 0, 0);
  EXPECT_EQ(p.GetDrive(), "D:");
  // Index -1 asks for the whole folder text with its slashes; 0 and up ask for single components
  // without them. An index past the last component gives an empty string.
  EXPECT_EQ(p.GetDir(-1), "/proj/");
  EXPECT_EQ(p.GetFileTitle(), "plan");
  EXPECT_EQ(p.GetExtName(), "qcf");
  EXPECT_EQ(p.GetExtension(), ".qcf");
  EXPECT_EQ(p.GetFileName(), "plan.qcf");
  EXPECT_EQ(p.GetDirCount(), 1);
  EXPECT_EQ(p.GetDir(0), "proj");
  EXPECT_EQ(p.GetDir(1), "");
  EXPECT_EQ(p.IsLocalPath(), 1);
  EXPECT_EQ(p.IsRelativePath(), 0);
  EXPECT_EQ(p.GetPath(0, 0), "D:/proj/plan.qcf");
}

TEST(CPathSplit, LinuxPathAndValidatedText) {
  // The doubled slash adds no empty component: the folders are "home", "u" and "sub", so the count
  // is 3.
  CPath p("/home/u//sub\\a.b.qcf", 0, 0);
  EXPECT_EQ(p.GetDrive(), "");
  EXPECT_EQ(p.GetDir(-1), "/home/u/sub/");
  EXPECT_EQ(p.GetDirCount(), 3);
  EXPECT_EQ(p.GetDir(2), "sub");
  EXPECT_EQ(p.GetFileTitle(), "a.b");
  EXPECT_EQ(p.IsRelativePath(), 0);
  EXPECT_EQ(p.IsLocalPath(), 1);
  EXPECT_EQ(p.GetPath(0, 1), "/home/u/sub/a.b.qcf");
  EXPECT_EQ(std::string(static_cast<const char*>(p)), "/home/u/sub/a.b.qcf");

  CPath q("D:/a/b.txt", 0, 0);
  EXPECT_EQ(q.GetPath(0, 1), "D:/a/b.txt");
  EXPECT_EQ(q.GetPath(0, 0), "D:/a/b.txt");
}

TEST(CPathSplit, DotFilesKeepTheirName) {
  CPath p("/home/u/.bashrc", 0, 0);
  EXPECT_EQ(p.GetFileName(), ".bashrc");
  EXPECT_EQ(p.IsFilePath(), 1);
  // The leading dot belongs to the name here, so there is no extension. CStringOpr::getExt differs
  // and returns the whole of ".profile" as one.
  EXPECT_EQ(p.GetExtName(), "");
  EXPECT_EQ(p.GetPath(0, 0), "/home/u/.bashrc");
}

TEST(CPathSplit, FolderPathTakesTheLastComponentAsFolder) {
  // The folder flag keeps "proj.rev" from being read as a title and an extension.
  CPath p("C:\\Data\\proj.rev", 1, 0);
  EXPECT_EQ(p.GetDir(-1), "/Data/proj.rev/");
  EXPECT_EQ(p.GetFileTitle(), "");
  EXPECT_EQ(p.IsFilePath(), 0);
  EXPECT_EQ(p.GetDirCount(), 2);

  // A second SetPath leaves nothing of the first path behind.
  CPath q("C:\\a\\f.txt", 0, 0);
  // Asking for the count between the two paths would expose a value kept from "C:/a": it would be
  // 1 where the second path has 2.
  q.GetDirCount();
  q.SetPath("C:\\b\\dir", 1, 0);
  EXPECT_EQ(q.GetFileName(), "");
  EXPECT_EQ(q.GetDir(-1), "/b/dir/");
  EXPECT_EQ(q.GetDir(0), "b");
  EXPECT_EQ(q.GetDirCount(), 2);
}

// A bare file name is neither relative nor local; it has its own flag. "C:plan.qcf" counts as
// local because of its drive, and an empty path sets none of the three.
TEST(CPathSplit, RelativeLocalAndFileNameFlags) {
  struct Case {
    const char* path;
    int relative, local, fileName;
  };
  const Case cases[] = {
      {"plan.qcf", 0, 0, 1},      {"C:plan.qcf", 0, 1, 0},
      {"a\\b.txt", 1, 0, 0},      {"..\\b.txt", 1, 0, 0},
      {"/home/u/a.qcf", 0, 1, 0},  // never relative, with or without a drive
      {"\\a\\b.txt", 0, 1, 0},    {"\\\\srv\\share\\f.txt", 0, 1, 0},
      {"C:\\a\\b.txt", 0, 1, 0},  {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    CPath p(c.path, 0, 0);
    EXPECT_EQ(p.IsRelativePath(), c.relative) << c.path;
    EXPECT_EQ(p.IsLocalPath(), c.local) << c.path;
    EXPECT_EQ(p.IsFileName(), c.fileName) << c.path;
  }
  // As a folder, a single bare component is relative, unlike the bare file name in the table.
  EXPECT_EQ(CPath("proj", 1, 0).IsRelativePath(), 1);
}

TEST(CPathSplit, CopyAndAssignment) {
  // The quotes keep the space inside the path. What follows parses as one argument: switch "p"
  // with the value "x.qcf".
  CPath a("\"/opt/my app/q\" -p x.qcf", 0, 1);
  CPath b(a);
  CPath c;
  c = a;
  for (CPath* p : {&b, &c}) {
    EXPECT_EQ(p->GetPath(0, 0), "/opt/my app/q");
    EXPECT_EQ(p->GetArgCount(), 1);
    EXPECT_EQ(p->GetArgument(0, 0), "x.qcf");
  }
  // Assigning text replaces the path and drops the arguments, while b, copied earlier, keeps its
  // own list.
  c = std::string("x/y.txt");
  EXPECT_EQ(c.GetPath(0, 0), "x/y.txt");
  EXPECT_EQ(c.GetArgCount(), 0);
  EXPECT_EQ(b.GetArgCount(), 1);
}

TEST(CPathSplit, SlashHelpers) {
  // Either kind of slash counts as an ending, so "a\" gets no second one. Empty text stays empty,
  // since a slash there would turn it into the root.
  EXPECT_EQ(CPath::AddBackSlash("a", 0), "a/");
  EXPECT_EQ(CPath::AddBackSlash("a/", 1), "a/");
  EXPECT_EQ(CPath::AddBackSlash("a\\", 0), "a\\");
  EXPECT_EQ(CPath::AddBackSlash("", 0), "");
  // One slash is removed per call, which is why "a//" keeps the other.
  EXPECT_EQ(CPath::RemoveBackSlash("a//"), "a/");
  EXPECT_EQ(CPath::RemoveBackSlash("a\\"), "a");
  EXPECT_EQ(CPath::RemoveBackSlash(""), "");
}

// The switch words set here are shared by the whole process, so TearDown empties them again;
// otherwise later tests would parse "/print" and "/p" as switches too.
class CPathArguments : public ::testing::Test {
 protected:
  void SetUp() override { CPath::SetProgramSwitchWords({"print", "/p", "-pt", "out"}); }
  void TearDown() override { CPath::SetProgramSwitchWords({}); }
};

TEST_F(CPathArguments, CommandLineSplitsPathAndArguments) {
  CPath p("\"/opt/Program Files/q\" /print a.qcf 2", 0, 1);
  EXPECT_EQ(p.GetPath(0, 0), "/opt/Program Files/q");
  EXPECT_EQ(p.GetFileName(), "q");
  ASSERT_EQ(p.GetArgCount(), 2);
  // With second argument 1, GetArgument returns the switch without its mark; with 0 it returns the
  // value. A value without a switch, such as "2", has an empty switch name.
  EXPECT_EQ(p.GetArgument(0, 1), "print");
  EXPECT_EQ(p.GetArgument(0, 0), "a.qcf");
  EXPECT_EQ(p.GetArgument(1, 1), "");
  EXPECT_EQ(p.GetArgument(1, 0), "2");
  EXPECT_EQ(p.GetArgument(2, 0), "");
  // The search ignores letter case and the kind of mark, so "-PRINT" finds "/print". The result is
  // the argument's index, and -1 means not found.
  EXPECT_EQ(p.FindArgument("-PRINT"), 0);
  EXPECT_EQ(p.FindArgument("silent"), -1);
  EXPECT_EQ(p.FindArgument("--"), -1);
  // Index -1 returns the argument text as one string. GetPath with first argument 1 returns the
  // whole command line, quotes included.
  EXPECT_EQ(p.GetArgument(-1, 0), "/print a.qcf 2");
  EXPECT_EQ(p.GetPath(1, 0), "\"/opt/Program Files/q\" /print a.qcf 2");
}

TEST_F(CPathArguments, QuotedValuesMarksAndLoneSwitches) {
  CPath p;
  // "/print" takes the quoted path as its value, "2" stands alone because the switch already has
  // one, and "-silent" ends the text without a value: three arguments.
  p.SetArguments("/print \"D:\\my files\\a.qcf\" 2 -silent");
  ASSERT_EQ(p.GetArgCount(), 3);
  EXPECT_EQ(p.GetArgument(0, 1), "print");
  EXPECT_EQ(p.GetArgument(0, 0), "D:\\my files\\a.qcf");
  EXPECT_EQ(p.GetArgument(1, 1), "");
  EXPECT_EQ(p.GetArgument(1, 0), "2");
  EXPECT_EQ(p.GetArgument(2, 1), "silent");
  EXPECT_EQ(p.GetArgument(2, 0), "");

  // Two switches in a row: the first stands alone.
  p.SetArguments("-a -b v");
  ASSERT_EQ(p.GetArgCount(), 2);
  EXPECT_EQ(p.GetArgument(0, 1), "a");
  EXPECT_EQ(p.GetArgument(0, 0), "");
  EXPECT_EQ(p.GetArgument(1, 1), "b");
  EXPECT_EQ(p.GetArgument(1, 0), "v");
}

TEST_F(CPathArguments, SlashWordIsASwitchOnlyWhenTheProgramHasIt) {
  CPath p;
  // "/P" and "/PT" match the listed "/p" and "-pt" regardless of case and mark. "/PT" gets no
  // value because "-out" follows it. "/other" is not listed and stays a value, which gives four
  // arguments.
  p.SetArguments("/P /home/u/a.qcf /PT -out /tmp/x.dwg /other");
  ASSERT_EQ(p.GetArgCount(), 4);
  EXPECT_EQ(p.GetArgument(0, 1), "P");
  EXPECT_EQ(p.GetArgument(0, 0), "/home/u/a.qcf");
  EXPECT_EQ(p.GetArgument(1, 1), "PT");
  EXPECT_EQ(p.GetArgument(1, 0), "");
  EXPECT_EQ(p.GetArgument(2, 1), "out");
  EXPECT_EQ(p.GetArgument(2, 0), "/tmp/x.dwg");
  EXPECT_EQ(p.GetArgument(3, 1), "");
  EXPECT_EQ(p.GetArgument(3, 0), "/other");

  // An object can be given its own words; the text is parsed again under them.
  p.SetSwitchWords({"other"});
  // Under the new list "/P" is an ordinary value and no longer takes the path behind it, so four
  // arguments become five. "-out" needs no listing, since a dash marks a switch by itself.
  ASSERT_EQ(p.GetArgCount(), 5);
  EXPECT_EQ(p.GetArgument(0, 1), "");
  EXPECT_EQ(p.GetArgument(0, 0), "/P");
  EXPECT_EQ(p.GetArgument(2, 0), "/PT");
  EXPECT_EQ(p.GetArgument(4, 1), "other");
}

TEST_F(CPathArguments, WithoutSwitchWordsSlashWordsArePaths) {
  // Undoes the fixture's list for this test. Without listed words, text beginning with a slash is
  // taken as a Linux path, while "-p" is still a switch.
  CPath::SetProgramSwitchWords({});
  CPath p("/usr/bin/quorvid /home/u/a.qcf -p", 0, 1);
  EXPECT_EQ(p.GetPath(0, 0), "/usr/bin/quorvid");
  ASSERT_EQ(p.GetArgCount(), 2);
  EXPECT_EQ(p.GetArgument(0, 0), "/home/u/a.qcf");
  EXPECT_EQ(p.GetArgument(1, 1), "p");
}

TEST_F(CPathArguments, ChangesRebuildTheArgumentText) {
  CPath p("\"/opt/Program Files/q\" /print a.qcf 2", 0, 1);
  // An existing switch gets the new value in place, so the order of the arguments does not change.
  // A new one is appended, with quotes if its value contains a space.
  p.AddSetArgument("print", "b.qcf");
  EXPECT_EQ(p.GetArgument(-1, 0), "/print b.qcf 2");
  p.AddSetArgument("out", "x y");
  EXPECT_EQ(p.GetArgument(-1, 0), "/print b.qcf 2 /out \"x y\"");
  // The given dash is kept, and that matters for parsing back: "flag" is not a listed word, so
  // "/flag" would be read as a path.
  p.AddSetArgument("-flag", "");
  EXPECT_EQ(p.GetArgument(-1, 0), "/print b.qcf 2 /out \"x y\" -flag");

  // Four arguments have the indexes 0 to 3, so removing 5 changes nothing.
  p.RemoveArgument(5);
  EXPECT_EQ(p.GetArgCount(), 4);
  EXPECT_EQ(p.GetArgument(-1, 0), "/print b.qcf 2 /out \"x y\" -flag");
  p.RemoveArgument(0);
  EXPECT_EQ(p.GetArgument(-1, 0), "2 /out \"x y\" -flag");

  // The rebuilt text parses back to the same list.
  CPath again;
  again.SetArguments(p.GetArgument(-1, 0));
  ASSERT_EQ(again.GetArgCount(), 3);
  EXPECT_EQ(again.GetArgument(1, 1), "out");
  EXPECT_EQ(again.GetArgument(1, 0), "x y");
  EXPECT_EQ(again.GetArgument(2, 1), "flag");
}

TEST(CPathProcess, RunningProgramAndCommandLine) {
  // The unsigned number chooses a source instead of giving a path: 1 is the running program's
  // file, 0 its command line, and 7 yields an empty path. The test binary has to be called
  // QuorStd_tests for the name checks to hold.
  CPath exe(1u);
  EXPECT_EQ(exe.GetFileName(), "QuorStd_tests");
  EXPECT_EQ(exe.IsRelativePath(), 0);
  EXPECT_EQ(exe.ExistFile(), 1);

  CPath line(0u);
  EXPECT_EQ(line.GetFileName(), "QuorStd_tests");
  CPath none(7u);
  EXPECT_EQ(none.GetPath(0, 1), "");
  EXPECT_EQ(none.IsRelativePath(), 0);
}

TEST(CPathConvert, AbsoluteFromBaseFolder) {
  // The ".." cancels "base", which leaves "D:/x.txt".
  EXPECT_EQ(CPath("..\\x.txt").GetAbsolutePath("D:\\base"), "D:/x.txt");
  EXPECT_EQ(CPath("sub/./x.txt").GetAbsolutePath("/home/u/"), "/home/u/sub/x.txt");
  // Four steps up from a base two folders deep stop at the root instead of failing.
  EXPECT_EQ(CPath("../../../../x.txt").GetAbsolutePath("/a/b"), "/x.txt");
  // An empty result means nothing was converted: the path was already absolute, or a bare file
  // name, which IsRelativePath does not count as relative either, or the base was empty.
  EXPECT_EQ(CPath("/abs/x.txt").GetAbsolutePath("/base"), "");
  EXPECT_EQ(CPath("x.txt").GetAbsolutePath("/base"), "");
  EXPECT_EQ(CPath("a/x.txt").GetAbsolutePath(""), "");
  EXPECT_EQ(CPath("a/x.txt").GetAbsolutePath("/"), "/a/x.txt");
  EXPECT_EQ(CPath("a/x.txt").GetAbsolutePath("\\"), "/a/x.txt");
}

TEST(CPathConvert, RelativeToBaseFolder) {
  EXPECT_EQ(CPath("D:\\p\\x.txt").GetRelativePath("D:\\p"), "x.txt");
  // Folders are matched without regard to case, so "P" and "p" are one. Leaving "s" takes one
  // "..", followed by the rest of the path.
  EXPECT_EQ(CPath("d:/P/lib/x.lua").GetRelativePath("D:\\p\\s\\"), "../lib/x.lua");
  // The common part is "/home/u". Going up from "c/d" takes two steps, then "a/b.qcf" follows.
  EXPECT_EQ(CPath("/home/u/a/b.qcf").GetRelativePath("/home/u/c/d"), "../../a/b.qcf");
  EXPECT_EQ(CPath("/home/u", 1, 0).GetRelativePath("/home/u"), ".");
  // No relative path leads from one drive to another, or from a drive to a Linux root, so the
  // result is empty.
  EXPECT_EQ(CPath("E:\\x.txt").GetRelativePath("D:\\p"), "");
  EXPECT_EQ(CPath("/x.txt").GetRelativePath("D:\\p"), "");
  EXPECT_EQ(CPath("a/x.txt").GetRelativePath("/p"), "");
}

TEST(CPathConvert, StringOprAbsoluteAndRelative) {
  // The second text is normally a file whose folder is the base, so everything after its last
  // separator is dropped. That is why "/home/u/proj" joins at "/home/u" and "/home/u/proj/" joins
  // inside "proj". A path that is already absolute ignores the base.
  const std::pair<std::pair<const char*, const char*>, const char*> absolute[] = {
      {{"..\\lib\\x.lua", "D:\\p\\s\\main.qcf"}, "D:/p/lib/x.lua"},
      {{"x.lua", "D:\\p\\main.qcf"}, "D:/p/x.lua"},
      {{"E:\\y.lua", "anything"}, "E:/y.lua"},
      {{"/home/u/y.lua", "/other/main.qcf"}, "/home/u/y.lua"},
      {{"lib/x.lua", "/home/u/proj/"}, "/home/u/proj/lib/x.lua"},
      {{"lib/x.lua", "/home/u/proj"}, "/home/u/lib/x.lua"},
      {{"lib/x.lua", "main.qcf"}, ""},  // nothing to join to
      {{"lib/x.lua", "/main.qcf"}, "/lib/x.lua"},  // a base file in the root folder
  };
  for (const auto& [in, out] : absolute)
    EXPECT_EQ(CStringOpr::GetAbsolutePath(in.first, in.second), out) << in.first;

  EXPECT_EQ(CStringOpr::GetRelativePath("D:\\p\\lib\\x.lua", "D:\\p\\s"), "../lib/x.lua");
  EXPECT_EQ(CStringOpr::GetRelativePath("D:\\p\\x.lua", "D:\\p"), "x.lua");
  // Where CPath::GetRelativePath returns an empty string, this function hands back the path itself
  // with its separators converted.
  EXPECT_EQ(CStringOpr::GetRelativePath("E:\\x.lua", "D:\\p"), "E:/x.lua");
  EXPECT_EQ(CStringOpr::GetRelativePath("lib/x.lua", "/p"), "lib/x.lua");
}

TEST(CPathDisk, CreatesOnlyTheFolders) {
  std::string dir = quortest::FreshDir("cpath-mkdir");
  CPath p(dir + "/new/deeper/f.txt");
  // The last component is a file name, so folders are made up to "deeper" and no file is created.
  EXPECT_EQ(p.CreateDirectorys(), 1);
  EXPECT_TRUE(fs::is_directory(dir + "/new/deeper"));
  EXPECT_FALSE(fs::exists(dir + "/new/deeper/f.txt"));
  EXPECT_EQ(p.ExistLocation(), 1);
  EXPECT_EQ(p.ExistFile(), 0);

  // A file in the way makes the creation fail; the folders before it stay.
  CPath blocked(dir + "/made/blocker/x/y", 1, 0);
  fs::create_directory(dir + "/made");
  quortest::WriteFile(dir + "/made/blocker", "x");
  EXPECT_EQ(blocked.CreateDirectorys(), 0);
  EXPECT_TRUE(fs::is_directory(dir + "/made"));
  EXPECT_TRUE(fs::is_regular_file(dir + "/made/blocker"));

  // A drive letter names nothing here.
  EXPECT_EQ(CPath("C:\\q\\r.txt").CreateDirectorys(), 0);

  // A relative folder is made below the current folder.
  std::string old = fs::current_path().string();
  fs::current_path(dir);
  EXPECT_EQ(CPath("rel/sub", 1, 0).CreateDirectorys(), 1);
  fs::current_path(old);
  EXPECT_TRUE(fs::is_directory(dir + "/rel/sub"));
}

TEST(CPathDisk, LooksUpIgnoringLetterCase) {
  std::string dir = quortest::FreshDir("cpath-case");
  quortest::WriteFile(dir + "/Sub/Plan.QCF", "abc");
  CPath p(dir + "\\sub\\plan.qcf");
  EXPECT_EQ(p.ExistFile(), 1);
  // Both functions return the spelling stored on disk, not the one given to the constructor.
  EXPECT_EQ(p.GetLongPath(), dir + "/Sub/Plan.QCF");
  EXPECT_EQ(p.GetShortPath(), dir + "/Sub/Plan.QCF");
  std::int64_t size = -1;
  EXPECT_EQ(p.GetFileSize(size), 1);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(CPath(dir + "/sub/missing.qcf").GetLongPath(), "");
}

TEST(CPathDisk, SizeAndTimes) {
  std::string dir = quortest::FreshDir("cpath-info");
  std::string file = dir + "/big.bin";
  quortest::WriteFile(file, "");
  // Sparse, so the 4 GiB take no room.
  ASSERT_EQ(::truncate(file.c_str(), 4294967296LL), 0);
  CPath p(file);
  // 4294967296 is 2 to the power 32, so a size squeezed into 32 bits would come back as 0.
  std::int64_t size = 0;
  EXPECT_EQ(p.GetFileSize(size), 1);
  EXPECT_EQ(size, 4294967296LL);

  // Two different times make a mix-up of the selectors visible: 2 must return the write time, 1
  // and 7 the access time.
  struct timespec times[2] = {{1000000000, 0}, {1200000000, 0}};  // access, write
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  std::time_t t = 0;
  EXPECT_EQ(p.GetFileTime(t, 2), 1);
  EXPECT_EQ(t, 1200000000);
  for (std::uint32_t which : {1u, 7u}) {
    t = 0;
    EXPECT_EQ(p.GetFileTime(t, which), 1);
    EXPECT_EQ(t, 1000000000) << which;
  }
  // For selector 0 no exact time is expected, just that t is filled in.
  t = 0;
  EXPECT_EQ(p.GetFileTime(t, 0), 1);
  EXPECT_GT(t, 0);

  CPath missing(dir + "/none.bin");
  // Starting from 5 shows that a failed call still resets the size to 0.
  size = 5;
  EXPECT_EQ(missing.GetFileSize(size), 0);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(CPath(dir, 1, 0).GetFileSize(size), 0);
}

TEST(CPathDisk, DriveLabelIsEmptyWithoutAVolume) {
  EXPECT_EQ(CPath("a/b.txt").GetDriveLabel(0), "");
  EXPECT_EQ(CPath("C:\\b.txt").GetDriveLabel(1), "");
  EXPECT_EQ(CPath("b.txt").GetDriveLabel(0), "");
}

}  // namespace
