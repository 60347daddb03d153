/*
 * Covers the stdstring helpers, first those that work on text alone, then those that touch the
 * disk. The text tests run tables of names through splitting, separator styles, server addresses
 * and relative paths. The disk tests share a fixture that gives each of them a scratch directory
 * in dir_, filled by the test itself. Lookups there ignore letter case although the file system
 * does not, so many checks compare a differently spelled request with the stored name. Tests that
 * change the current folder put it back before comparing results that do not depend on it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorStd/stdstring.h"
#include "QuorTestUtil.h"

namespace fs = std::filesystem;

namespace {

TEST(StdNames, PartsOfANameTable) {
  // The expected parts of one name. lessExt and lessAll keep the folder in front, while simple and
  // stripped do not.
  struct Case {
    const char* name;
    const char* path;
    const char* simple;
    const char* ext;
    const char* lessExt;
    const char* lessAll;
    const char* stripped;
  };
  // In "d.x\a.tar.gz" the last extension is "gz". Removing one leaves "d.x\a.tar", removing all
  // leaves "d.x\a": the dot in the folder name is never a cutting point. The stripped name loses
  // the folder and one extension, giving "a.tar".
  const Case cases[] = {
      {"C:\\a\\b.txt", "C:\\a", "b.txt", "txt", "C:\\a\\b", "C:\\a\\b", "b"},
      {"C:\\a.b\\c", "C:\\a.b", "c", "", "C:\\a.b\\c", "C:\\a.b\\c", "c"},
      {"d.x\\a.tar.gz", "d.x", "a.tar.gz", "gz", "d.x\\a.tar", "d.x\\a", "a.tar"},
      {"/home/u/Plan.QCF", "/home/u", "Plan.QCF", "QCF", "/home/u/Plan", "/home/u/Plan", "Plan"},
      {"a.tar.gz", "", "a.tar.gz", "gz", "a.tar", "a", "a.tar"},
      {"plain", "", "plain", "", "plain", "plain", "plain"},
      {"dir/", "dir", "", "", "dir/", "dir/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stdstring::getFilePath(c.name), c.path);
    EXPECT_EQ(stdstring::getSimpleFileName(c.name), c.simple);
    EXPECT_EQ(stdstring::getFileExtension(c.name), c.ext);
    // A name without an extension gives an empty string, not a lone dot.
    EXPECT_EQ(stdstring::getFileExtensionIncludingDot(c.name),
              *c.ext ? std::string(".") + c.ext : std::string());
    EXPECT_EQ(stdstring::getNameLessExtension(c.name), c.lessExt);
    EXPECT_EQ(stdstring::getNameLessAllExtensions(c.name), c.lessAll);
    EXPECT_EQ(stdstring::getStrippedName(c.name), c.stripped);
  }
  EXPECT_EQ(stdstring::getLowerCaseFileExtension("/home/u/Plan.QCF"), "qcf");
}

TEST(StdNames, CaseHelpersWorkOnAsciiOnly) {
  // The Chinese characters are several bytes each in UTF-8. Changing any of those bytes would
  // damage them, so just A to Z and a to z may be converted.
  std::string s = "Ab方案Z";
  stdstring::toUpper(s);
  EXPECT_EQ(s, "AB方案Z");
  stdstring::toLower(s);
  EXPECT_EQ(s, "ab方案z");
  EXPECT_EQ(stdstring::convertToLowerCase("QCF"), "qcf");
  EXPECT_TRUE(stdstring::equalCaseInsensitive("Plan", "pLAN"));
  EXPECT_FALSE(stdstring::equalCaseInsensitive("Plan", "Plans"));
  // A null pointer is unequal even to an empty string. The cast selects the overload that takes a
  // C string.
  EXPECT_FALSE(stdstring::equalCaseInsensitive("", static_cast<const char*>(nullptr)));
  EXPECT_TRUE(stdstring::equalCaseInsensitive(std::string("x"), std::string("X")));
}

TEST(StdNames, StringCopyAlwaysEndsTheBuffer) {
  char buf[6];
  // Filling the buffer with "x" would reveal a missing end mark. Six bytes hold five characters
  // and the terminator, so "abcdefgh" is cut to "abcde".
  std::memset(buf, 'x', sizeof buf);
  stdstring::stringcopy(buf, "abcdefgh", sizeof buf);
  EXPECT_STREQ(buf, "abcde");
  stdstring::stringcopy(buf, "ab", sizeof buf);
  EXPECT_STREQ(buf, "ab");
  buf[0] = 'q';
  stdstring::stringcopy(buf, "zz", 0);  // no room: nothing is written
  EXPECT_EQ(buf[0], 'q');
}

TEST(StdNames, SeparatorStyles) {
  EXPECT_EQ(stdstring::getNativePathSeparator(), "/");
  EXPECT_TRUE(stdstring::isFileNameNativeStyle("/a/b"));
  EXPECT_FALSE(stdstring::isFileNameNativeStyle("a\\b"));
  EXPECT_EQ(stdstring::convertFileNameToWindowsStyle("/a/b\\c"), "\\a\\b\\c");
  EXPECT_EQ(stdstring::convertFileNameToNativeStyle("C:\\a/b"), "C:/a/b");
  EXPECT_EQ(stdstring::convertFileNameToUnixStyle("a\\b"), "a/b");
}

TEST(StdNames, ServerAddresses) {
  // The port stays in the address, and the file part has no leading slash. Without a protocol the
  // whole name is the file and the other two parts are empty.
  struct Case {
    const char* name;
    bool has;
    const char* protocol;
    const char* address;
    const char* file;
  };
  const Case cases[] = {
      {"x://srv:80", true, "x", "srv:80", ""},
      {"https://host/dir/f.txt", true, "https", "host", "dir/f.txt"},
      {"/local/f.txt", false, "", "", "/local/f.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stdstring::containsServerAddress(c.name), c.has);
    EXPECT_EQ(stdstring::getServerProtocol(c.name), c.protocol);
    EXPECT_EQ(stdstring::getServerAddress(c.name), c.address);
    EXPECT_EQ(stdstring::getServerFileName(c.name), c.file);
  }
}

TEST(StdPaths, RootsAndAbsolutePaths) {
  EXPECT_EQ(stdstring::getPathRoot("/a"), "/");
  // The root of a drive path is the drive alone, without the slash behind it.
  EXPECT_EQ(stdstring::getPathRoot("C:\\a"), "C:");
  EXPECT_EQ(stdstring::getPathRoot("a/b"), "");
  // A single leading backslash is enough to be absolute, even without a drive or server name.
  const std::pair<const char*, bool> cases[] = {
      {"/home/u", true}, {"\\\\srv\\x", true}, {"C:\\x", true}, {"\\x", true},
      {"x/y", false},    {"", false},          {"./x", false},
  };
  for (const auto& [p, abs] : cases) EXPECT_EQ(stdstring::isAbsolutePath(p), abs) << p;
}

TEST(StdPaths, ConcatAndElements) {
  // A trailing separator on the folder is replaced by one "/", and the rest of the folder keeps
  // its backslashes. An empty folder adds no slash, which leaves the name relative.
  EXPECT_EQ(stdstring::concatPaths("C:\\a/", "b"), "C:\\a/b");
  EXPECT_EQ(stdstring::concatPaths("C:\\a\\", "b"), "C:\\a/b");
  EXPECT_EQ(stdstring::concatPaths("/a", "b"), "/a/b");
  EXPECT_EQ(stdstring::concatPaths("", "b"), "b");
  // "stale" shows that the vector is cleared first. Doubled, leading and trailing separators
  // produce no empty elements.
  std::vector<std::string> parts = {"stale"};
  stdstring::getPathElements("//a\\\\b/c.txt/", parts);
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "c.txt"}));
}

TEST(StdPaths, RelativePathIsRelativeOrNothing) {
  // The first text is the starting folder, the second the target. For "/a/b/../c" the start is
  // first reduced to "/a/c", so reaching "/a/d" takes one step up. Starting from "../up" fails
  // because the way back down would need the name of the current folder, which the text does not
  // contain.
  const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
      {{"C:\\a\\b", "C:\\a\\c\\d.txt"}, "../c/d.txt"},
      {{"/a/b", "/a/c"}, "../c"},  // no leading "/": the result is relative
      {{"/a/b", "/a/b/c"}, "c"},
      {{"/A/b", "/a/B"}, "."},
      {{"/a/b/../c", "/a/d"}, "../d"},
      {{"x/y", "x/z/w"}, "../z/w"},
      // No way from one root to another: fail instead of a bare file name.
      {{"C:\\a", "D:\\b\\c.txt"}, ""},
      {{"/a", "b/c"}, ""},
      {{"../up", "x"}, ""},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(stdstring::getPathRelative(in.first, in.second), out)
        << in.first << " -> " << in.second;
}

TEST(StdPaths, PathListFromText) {
  stdstring::FilePathList list = {"first"};
  // New entries are added behind those already in the list, unlike getPathElements. The gap in
  // "a;;b;" becomes an empty entry, but the final semicolon adds none.
  stdstring::convertStringPathIntoFilePathList("a;;b;", list);
  EXPECT_EQ(list, (stdstring::FilePathList{"first", "a", "", "b"}));
  stdstring::FilePathList empty;
  stdstring::convertStringPathIntoFilePathList("", empty);
  EXPECT_TRUE(empty.empty());
  // The empty entry stands for the current folder, just as "." does. "./y" names a folder below it
  // and does not count.
  EXPECT_TRUE(stdstring::containsCurrentWorkingDirectoryReference(list));
  EXPECT_TRUE(stdstring::containsCurrentWorkingDirectoryReference({"/x", "."}));
  EXPECT_FALSE(stdstring::containsCurrentWorkingDirectoryReference({"/x", "./y"}));
}

class StdDisk : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = quortest::FreshDir("stdstring"); }
  std::string dir_;
};

TEST_F(StdDisk, FileTypesAndExistence) {
  quortest::WriteFile(dir_ + "/File.txt", "x");
  EXPECT_EQ(stdstring::fileType(dir_), stdstring::DIRECTORY);
  EXPECT_EQ(stdstring::fileType(dir_ + "/File.txt"), stdstring::REGULAR_FILE);
  EXPECT_EQ(stdstring::fileType(dir_ + "\\file.TXT"), stdstring::REGULAR_FILE);
  EXPECT_EQ(stdstring::fileType(dir_ + "/none"), stdstring::FILE_NOT_FOUND);
  // The device exists, but it is neither a regular file nor a directory, and is reported as not
  // found.
  EXPECT_EQ(stdstring::fileType("/dev/null"), stdstring::FILE_NOT_FOUND);
  EXPECT_TRUE(stdstring::fileExists(dir_ + "/FILE.txt"));
  EXPECT_FALSE(stdstring::fileExists(dir_ + "/none"));
  EXPECT_FALSE(stdstring::fileExists(""));
  // This fopen accepts a backslash and another letter case, which the C library's function would
  // not resolve on Linux.
  FILE* f = stdstring::fopen(dir_ + "\\file.txt", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), 'x');
  std::fclose(f);
}

TEST_F(StdDisk, RealPathRestoresStoredCase) {
  quortest::WriteFile(dir_ + "/Sub/Plan.qcf", "x");
  EXPECT_EQ(stdstring::getRealPath(dir_ + "\\sub\\.\\PLAN.qcf"), dir_ + "/Sub/Plan.qcf");
  // A missing file keeps its name but its folder gets the stored case.
  EXPECT_EQ(stdstring::getRealPath(dir_ + "/SUB/new.qcf"), dir_ + "/Sub/new.qcf");
  // No such drive is on disk, so this part is pure text: the ".." removes "x", and the drive
  // letter is made upper case.
  EXPECT_EQ(stdstring::getRealPath("c:\\x\\..\\y"), "C:/y");
  std::string old = stdstring::getCurrentWorkingDirectory();
  ASSERT_TRUE(stdstring::setCurrentWorkingDirectory(dir_ + "/SUB"));
  EXPECT_EQ(stdstring::getRealPath("plan.QCF"), dir_ + "/Sub/Plan.qcf");
  // The folder was entered as "SUB", yet the stored spelling is reported, because the lookup
  // resolved it before changing folders.
  EXPECT_EQ(stdstring::getCurrentWorkingDirectory(), dir_ + "/Sub");
  ASSERT_TRUE(stdstring::setCurrentWorkingDirectory(old));
  EXPECT_FALSE(stdstring::setCurrentWorkingDirectory(""));
  EXPECT_FALSE(stdstring::setCurrentWorkingDirectory(dir_ + "/none"));
}

TEST_F(StdDisk, MakeDirectoryChains) {
  EXPECT_FALSE(stdstring::makeDirectory(""));
  EXPECT_TRUE(stdstring::makeDirectory(dir_ + "/a/b\\c"));
  EXPECT_TRUE(fs::is_directory(dir_ + "/a/b/c"));
  // A directory that already exists counts as success, so callers need not check first. A regular
  // file in its place is a failure, also when it lies further up the path.
  EXPECT_TRUE(stdstring::makeDirectory(dir_ + "/a/b/c"));
  quortest::WriteFile(dir_ + "/file", "x");
  EXPECT_FALSE(stdstring::makeDirectory(dir_ + "/file"));
  EXPECT_FALSE(stdstring::makeDirectory(dir_ + "/file/sub"));
  EXPECT_TRUE(stdstring::makeDirectoryForFile(dir_ + "/m/n/f.txt"));
  EXPECT_TRUE(fs::is_directory(dir_ + "/m/n"));
  EXPECT_FALSE(fs::exists(dir_ + "/m/n/f.txt"));
}

TEST_F(StdDisk, CopyFileResults) {
  std::string src = dir_ + "/a.txt";
  // The text is 25003 bytes long. Its different ending makes a lost or repeated last block show up
  // in the comparison below.
  quortest::WriteFile(src, std::string(25000, 'q') + "end");
  EXPECT_EQ(stdstring::copyFile("", src), stdstring::COPY_FILE_BAD_ARGUMENT);
  EXPECT_EQ(stdstring::copyFile(src, ""), stdstring::COPY_FILE_BAD_ARGUMENT);
  EXPECT_EQ(stdstring::copyFile(src, src),
            stdstring::COPY_FILE_SOURCE_AND_DESTINATION_ARE_THE_SAME);
  EXPECT_EQ(stdstring::copyFile(dir_ + "/none", dir_ + "/x"), stdstring::COPY_FILE_SOURCE_MISSING);

  // Blocks of the copy cover a file larger than one buffer; the folder is made.
  std::string dst = dir_ + "/out/deep/b.txt";
  // The source must be compared in full, and both "out" and "deep" have to be made on the way.
  EXPECT_EQ(stdstring::copyFile(src, dst), stdstring::COPY_FILE_OK);
  EXPECT_EQ(quortest::ReadFile(dst), quortest::ReadFile(src));

  // A shorter source replaces a longer destination completely.
  quortest::WriteFile(dir_ + "/short.txt", "s");
  EXPECT_EQ(stdstring::copyFile(dir_ + "/short.txt", dst), stdstring::COPY_FILE_OK);
  EXPECT_EQ(quortest::ReadFile(dst), "s");

  // A folder exists but cannot be used as a file. As a source it therefore reports not opened,
  // which differs from the missing source above.
  fs::create_directory(dir_ + "/folder");
  EXPECT_EQ(stdstring::copyFile(src, dir_ + "/folder"),
            stdstring::COPY_FILE_DESTINATION_NOT_OPENED);
  EXPECT_EQ(stdstring::copyFile(dir_ + "/folder", dir_ + "/x"),
            stdstring::COPY_FILE_SOURCE_NOT_OPENED);
}

TEST_F(StdDisk, CopyFileTellsSameFileFromCaseVariant) {
  std::string src = dir_ + "/a.txt";
  quortest::WriteFile(src, "original");
  // Another letter case is another file here: the copy makes it and leaves the source.
  EXPECT_EQ(stdstring::copyFile(src, dir_ + "/A.txt"), stdstring::COPY_FILE_OK);
  EXPECT_EQ(quortest::ReadFile(dir_ + "/A.txt"), "original");
  EXPECT_EQ(quortest::ReadFile(src), "original");

  // Two names of one file (a link, a hard link, a "." detour) are the same file and the
  // source is never truncated.
  ASSERT_EQ(::symlink(src.c_str(), (dir_ + "/link.txt").c_str()), 0);
  ASSERT_EQ(::link(src.c_str(), (dir_ + "/hard.txt").c_str()), 0);
  // Comparing the path texts would miss these, since the three names differ from src. Opening one
  // of them for writing first would empty the file about to be read.
  for (const std::string& other : {dir_ + "/link.txt", dir_ + "/hard.txt", dir_ + "/./a.txt"}) {
    EXPECT_EQ(stdstring::copyFile(src, other),
              stdstring::COPY_FILE_SOURCE_AND_DESTINATION_ARE_THE_SAME)
        << other;
  }
  // A source named in another case resolves to the file that exists.
  quortest::WriteFile(dir_ + "/only.txt", "only");
  // Just "only.txt" exists, so the source "ONLY.txt" falls back to it. Source lookup ignores case,
  // unlike the destination name above.
  EXPECT_EQ(stdstring::copyFile(dir_ + "/ONLY.txt", dir_ + "/only.txt"),
            stdstring::COPY_FILE_SOURCE_AND_DESTINATION_ARE_THE_SAME);
  EXPECT_EQ(quortest::ReadFile(src), "original");
  EXPECT_EQ(quortest::ReadFile(dir_ + "/only.txt"), "only");
}

TEST_F(StdDisk, CopyFileFailureLeavesDestination) {
  quortest::WriteFile(dir_ + "/dst.txt", "old");
  // Reading this file fails at its first byte.
  EXPECT_EQ(stdstring::copyFile("/proc/self/mem", dir_ + "/dst.txt"),
            stdstring::COPY_FILE_READ_FAILED);
  // The old content survives because a read error ends the copy before the destination is touched.
  EXPECT_EQ(quortest::ReadFile(dir_ + "/dst.txt"), "old");
  // The three entries are ".", ".." and "dst.txt".
  EXPECT_EQ(stdstring::getDirectoryContents(dir_).size(), 3u);  // no temporary left behind

  // A destination below a file cannot be opened.
  EXPECT_EQ(stdstring::copyFile(dir_ + "/dst.txt", dir_ + "/dst.txt/x"),
            stdstring::COPY_FILE_DESTINATION_NOT_OPENED);
}

TEST_F(StdDisk, ListingsSortedInNaturalOrder) {
  // The names are chosen so that plain byte order and natural order disagree, for example "file10"
  // and "file2".
  for (const char* n : {"a10", "b1", "a2", "B", "a", "a01", "a1", "file10", "file2", "ab"})
    quortest::WriteFile(dir_ + "/" + n, "");
  stdstring::DirectoryContents plain = stdstring::getDirectoryContents(dir_);
  // Ten files and the two dot entries make twelve.
  EXPECT_EQ(plain.size(), 12u);  // "." and ".." included
  EXPECT_NE(std::find(plain.begin(), plain.end(), ".."), plain.end());
  stdstring::DirectoryContents sorted = stdstring::getSortedDirectoryContents(dir_ + "/");
  // Digits are compared as runs, a shorter run first: "a1" and "a2" come before "a01" and "a10",
  // and "file2" before "file10". Outside digits, upper case sorts ahead of lower case, so "B"
  // precedes "a".
  EXPECT_EQ(sorted, (stdstring::DirectoryContents{".", "..", "B", "a", "a1", "a2", "a01", "a10",
                                                  "ab", "b1", "file2", "file10"}));
  EXPECT_TRUE(stdstring::getDirectoryContents(dir_ + "/none").empty());
}

TEST_F(StdDisk, WildcardMatchesTheSuffixAtTheEnd) {
  for (const char* n : {"a.txt", "x.txt.txt", "b.TXT", "c.txt.bak", "aba", "notes"})
    quortest::WriteFile(dir_ + "/" + n, "");
  // Takes its list by value and returns it sorted, because a directory is read in no particular
  // order.
  auto sorted = [](stdstring::DirectoryContents v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // "x.txt.txt" matches because the suffix is tested at the end, not at its first occurrence.
  // "c.txt.bak" contains ".txt" but does not end with it, and "b.TXT" matches since case is
  // ignored.
  EXPECT_EQ(sorted(stdstring::expandWildcardsInFilename(dir_ + "\\*.txt")),
            (stdstring::DirectoryContents{dir_ + "/a.txt", dir_ + "/b.TXT", dir_ + "/x.txt.txt"}));
  // "aba" starts with "ab" and ends with "ba", but the two share the middle "b". A match needs at
  // least four characters, so nothing is returned.
  EXPECT_EQ(stdstring::expandWildcardsInFilename(dir_ + "/ab*ba"), stdstring::DirectoryContents{});
  EXPECT_EQ(stdstring::expandWildcardsInFilename(dir_ + "/not*"),
            stdstring::DirectoryContents{dir_ + "/notes"});
  // Without an asterisk the name itself comes back as the single result.
  EXPECT_EQ(stdstring::expandWildcardsInFilename(dir_ + "/notes"),
            stdstring::DirectoryContents{dir_ + "/notes"});

  std::string old = stdstring::getCurrentWorkingDirectory();
  ASSERT_TRUE(stdstring::setCurrentWorkingDirectory(dir_));
  // A pattern without a folder searches the current one, and the results carry its full path. They
  // therefore stay usable after the folder is changed back.
  stdstring::DirectoryContents here = stdstring::expandWildcardsInFilename("*.bak");
  ASSERT_TRUE(stdstring::setCurrentWorkingDirectory(old));
  EXPECT_EQ(here, stdstring::DirectoryContents{dir_ + "/c.txt.bak"});
}

TEST_F(StdDisk, FindFileAlongAList) {
  quortest::WriteFile(dir_ + "/one/x.lua", "1");
  quortest::WriteFile(dir_ + "/two/Y.lua", "2");
  quortest::WriteFile(dir_ + "/two/x.lua", "2");
  // The order decides: "two" is listed ahead of "one", so its x.lua wins, and the missing folder
  // is passed over.
  stdstring::FilePathList list = {dir_ + "/none", dir_ + "/two", dir_ + "/one"};
  EXPECT_EQ(stdstring::findFileInPath("x.lua", list), dir_ + "/two/x.lua");
  // The result carries the stored spelling "Y.lua", not the requested one.
  EXPECT_EQ(stdstring::findFileInPath("y.lua", list), dir_ + "/two/Y.lua");
  EXPECT_EQ(stdstring::findFileInPath("one\\x.lua", {dir_}), dir_ + "/one/x.lua");
  EXPECT_EQ(stdstring::findFileInPath("z.lua", list), "");
  EXPECT_EQ(stdstring::findFileInPath("", list), "");
}

TEST_F(StdDisk, FindFileInADirectory) {
  quortest::WriteFile(dir_ + "/sub/Data.TXT", "");
  quortest::WriteFile(dir_ + "/sub/data.txt", "");
  quortest::WriteFile(dir_ + "/sub/Only.txt", "");
  using S = stdstring;
  // Both "Data.TXT" and "data.txt" would match without regard to case; the exact spelling is
  // preferred whatever order the directory lists them in.
  EXPECT_EQ(S::findFileInDirectory("data.txt", dir_ + "/sub/", S::CASE_INSENSITIVE),
            dir_ + "/sub/data.txt");
  EXPECT_EQ(S::findFileInDirectory("DATA.TXT", dir_ + "/sub", S::CASE_SENSITIVE), "");
  EXPECT_EQ(S::findFileInDirectory("only.TXT", dir_ + "/sub", S::CASE_INSENSITIVE),
            dir_ + "/sub/Only.txt");
  EXPECT_EQ(S::findFileInDirectory("sub/Only.txt", dir_, S::CASE_SENSITIVE),
            dir_ + "/sub/Only.txt");
  // Even a case-sensitive search accepts a backslash in the name and a trailing slash on the
  // folder, and the result has one separator between them.
  EXPECT_EQ(S::findFileInDirectory("sub\\Only.txt", dir_ + "/", S::CASE_SENSITIVE),
            dir_ + "/sub/Only.txt");

  std::string old = S::getCurrentWorkingDirectory();
  ASSERT_TRUE(S::setCurrentWorkingDirectory(dir_));
  // The three results are collected before the folder is restored, since their relative names have
  // meaning there alone.
  std::string inCurrent = S::findFileInDirectory("sub", ".", S::CASE_SENSITIVE);
  std::string below = S::findFileInDirectory("sub/Only.txt", "./", S::CASE_SENSITIVE);
  std::string noFolder = S::findFileInDirectory("sub/Only.txt", "", S::CASE_SENSITIVE);
  ASSERT_TRUE(S::setCurrentWorkingDirectory(old));
  // The folder "." is left out of the result, while "./" is kept as a prefix. An empty folder adds
  // nothing, not even a slash that would make the path absolute.
  EXPECT_EQ(inCurrent, "sub");
  EXPECT_EQ(below, "./sub/Only.txt");
  EXPECT_EQ(noFolder, "sub/Only.txt");
}

}  // namespace
