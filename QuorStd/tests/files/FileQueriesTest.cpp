/*
 * Runs the file helpers of CStringOpr on real folders: finding and listing files, testing endings,
 * dropping duplicates, asking before an overwrite and creating folders. Several listing tests
 * share the tree that MakeData builds and compare full paths, sorting both sides where the order
 * of files is not being checked. Tests that reach the user interface install a UiRecorder through
 * ScopedUiHost first, so that progress can be inspected and questions get scripted answers.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;
using quortest::WriteFile;

namespace {

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// data/ a.DWG b.txt c.dxf old/d.dwg x.dwg/e.txt x.dwg/h.dwg x.dwg/deep/f.dwg notes.txt/g.dat
std::string MakeData() {
  // The folders in these paths are not created here; WriteFile has to make them. x.dwg and
  // notes.txt are folders with file-like names, so a pattern can match a folder as well as a file.
  std::string d = quortest::FreshDir("data");
  for (const char* f : {"a.DWG", "b.txt", "c.dxf", "old/d.dwg", "x.dwg/e.txt", "x.dwg/h.dwg",
                        "x.dwg/deep/f.dwg", "notes.txt/g.dat"})
    WriteFile(d + "/" + f, f);
  return d;
}

TEST(FindFile, ExistenceOfFilesFoldersAndPatterns) {
  std::string d = MakeData();
  std::string back = d;
  std::replace(back.begin(), back.end(), '/', '\\');
  fs::create_directories(d + "/empty");
  struct Case {
    std::string path;
    int found;
  };
  const Case cases[] = {
      {d, 1},
      {d + "/", 1},
      {d + "\\", 1},
      {back + "\\b.txt", 1},  // stored Windows separators
      {d + "/B.TXT", 1},      // letter case does not matter
      {d + "/*.dwg", 1},      // one drawing is enough
      {d + "/*.dwf", 0},
      {d + "/old/*.txt", 0},
      {d + "/empty/*.*", 1},  // the folder's own entry answers for it
      {d + "/missing", 0},
      {d + "/missing/*.*", 0},
      {"C:\\data\\b.txt", 0},  // a drive never resolves here
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CStringOpr::FindFile(c.path), c.found) << c.path;
}

TEST(FindFile, PatternListingOfAFolderTakesItsFilesOnly) {
  std::string d = MakeData();
  std::vector<std::string> out{"kept"};
  EXPECT_EQ(CStringOpr::FindFile(out, d + "/", 0), 4);
  EXPECT_EQ(Sorted(out), Sorted({"kept", d + "/a.DWG", d + "/b.txt", d + "/c.dxf"}));
}

TEST(FindFile, RecursionEntersOnlyFoldersMatchingTheNamePart) {
  std::string d = MakeData();
  std::vector<std::string> out, folders;
  CStringOpr::FindFile(out, d + "\\*.dwg", 1, &folders);
  // "old" does not match *.dwg and is not entered; x.dwg is, and in it only matches count.
  EXPECT_EQ(out, (std::vector<std::string>{d + "/a.DWG", d + "/x.dwg/h.dwg"}));
  // A folder is reported with the search pattern appended, not as a bare path. deep lies inside
  // x.dwg but fails *.dwg, so neither it nor its f.dwg appears.
  EXPECT_EQ(folders, (std::vector<std::string>{d + "/x.dwg/*.dwg"}));

  out.clear();
  folders.clear();
  CStringOpr::FindFile(out, d + "/*.*", 1, &folders);
  EXPECT_EQ(out.size(), 8u);
  // Depth first: a sub-folder's files come right where the sub-folder was met.
  auto pos = [&out](const std::string& p) {
    return std::find(out.begin(), out.end(), p) - out.begin();
  };
  EXPECT_LT(pos(d + "/old/d.dwg"), pos(d + "/x.dwg/e.txt"));
  // deep comes before e.txt by name, so its single file must stand directly in front of e.txt.
  // Gathering a folder's files before its sub-folders would break this.
  EXPECT_EQ(pos(d + "/x.dwg/deep/f.dwg") + 1, pos(d + "/x.dwg/e.txt"));
  EXPECT_EQ(folders.size(), 4u);
}

TEST(GetFilesInFolder, FiltersArePatternsOrExtensions) {
  std::string d = MakeData();
  struct Case {
    std::vector<std::string> filters;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{}, {"a.DWG", "b.txt", "c.dxf"}},
      {{".dwg", "*.txt"}, {"a.DWG", "b.txt"}},
      {{"dwg"}, {}},  // neither a whole-path pattern nor an extension with its dot
      {{"*/c.*"}, {"c.dxf"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> out;
    CStringOpr::getFilesInFolder(d.c_str(), out, c.filters, 0);
    std::vector<std::string> expected;
    for (const auto& e : c.expected) expected.push_back(d + "/" + e);
    EXPECT_EQ(Sorted(out), Sorted(expected)) << (c.filters.empty() ? "" : c.filters[0]);
  }
  std::vector<std::string> out;
  // Both patterns are in one text, split at the bar. The result is the length of the whole list,
  // not the number found: two files, then 4 because the same two are added a second time, then
  // still 4 because dwg without its dot matches nothing.
  EXPECT_EQ(CStringOpr::getFilesInFolder(d.c_str(), out, 0, "*.dwg|*.dxf"), 2);
  EXPECT_EQ(CStringOpr::getFilesInFolder(d.c_str(), out, 0, ".dwg|.dxf"), 4);  // appends
  EXPECT_EQ(CStringOpr::getFilesInFolder(d.c_str(), out, 0, "dwg|dxf"), 4);
}

TEST(GetFilesInFolder, PatternWithRecursionTakesEverythingInsideMatchedFolders) {
  std::string d = MakeData();
  std::vector<std::string> out;
  std::string pattern = d + "/*.txt";
  // *.txt picks b.txt and also the folder notes.txt. Unlike FindFile, which applies the pattern
  // again inside a folder, this call takes g.dat although it does not match.
  CStringOpr::getFilesInFolder(pattern.c_str(), out, std::vector<std::string>{}, 1);
  // The folder's own files come first, then all of notes.txt (not only text files).
  EXPECT_EQ(out, (std::vector<std::string>{d + "/b.txt", d + "/notes.txt/g.dat"}));
}

TEST(Listings, LinkedFoldersAreNeverEntered) {
  std::string d = MakeData();
  std::string outside = quortest::FreshDir("outside");
  WriteFile(outside + "/secret.dwg", "x");
  fs::create_directory_symlink(outside, d + "/link.dwg");
  fs::create_directory_symlink(d, d + "/x.dwg/loop");  // a cycle
  std::vector<std::string> out, folders;
  CStringOpr::FindFile(out, d + "/*.*", 1, &folders);
  CStringOpr::getFilesInFolder(d.c_str(), out, std::vector<std::string>{}, 1);
  for (const auto& p : out) EXPECT_EQ(p.find("secret"), std::string::npos) << p;
  // Two listings append to the same list, 8 files each. Entering link.dwg would add secret.dwg,
  // and entering loop would walk the tree again from its top.
  EXPECT_EQ(out.size(), 16u);
  // As sub-folders they are still listed (nothing is entered there).
  std::vector<std::string> subs{"stale"};
  // This call replaces the list, so stale is gone, while the file listings append. x.dwg/loop is
  // absent because only direct sub-folders count.
  EXPECT_EQ(CStringOpr::getSubFolderInFolder(d.c_str(), subs), 4);
  EXPECT_EQ(Sorted(subs), Sorted({d + "/link.dwg", d + "/notes.txt", d + "/old", d + "/x.dwg"}));
}

TEST(Listings, LongListingShowsProgressAndCanBeStopped) {
  std::string d = quortest::FreshDir("many");
  for (int i = 0; i < 450; ++i) WriteFile(d + "/f" + std::to_string(i) + ".txt", "");
  plat::UiRecorder rec;
  plat::ScopedUiHost host(&rec);
  std::vector<std::string> out;
  EXPECT_EQ(CStringOpr::FindFile(out, d + "/*.txt", 0), 450);
  ASSERT_EQ(rec.progress.size(), 1u);
  EXPECT_TRUE(rec.progress[0].ended);

  rec.cancelProgressAtStep = 0;
  out.clear();
  int n = CStringOpr::getFilesInFolder(d.c_str(), out, 1, "");
  // The stop comes at a progress step, after some files are already in the list. The partial list
  // is kept, so the test sets bounds rather than an exact count.
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 450);
}

TEST(IsFile, IsATextualEndingTest) {
  struct Case {
    const char* path;
    const char* ending;
    int result;
  };
  // Letter case is ignored and the ending needs no dot. An empty ending accepts a path that ends
  // in a name, but not an empty path or one ending in a separator; file.dwg is longer than x.dwg
  // and so cannot be its ending.
  const Case cases[] = {
      {"C:\\a\\b.DWG", "dwg", 1},
      {"C:\\a\\b.DWG", ".dwg", 1},
      {"/a/plan_bak.txt", "_BAK.txt", 1},
      {"C:\\a\\", "", 0},
      {"/a/b.dwg", "", 1},
      {"x.dwg", "file.dwg", 0},
      {"/a/b.dxf", "dwg", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CStringOpr::IsFile(c.path, c.ending), c.result) << c.path;
}

TEST(RemoveSame, KeepsFirstOccurrences) {
  std::vector<std::string> list{"A", "b", "a", "B", "c"};
  // 1 compares exactly, so nothing repeats. 0 ignores case: a repeats A and B repeats b, which
  // makes 2 removed entries, and the earlier spelling stays.
  EXPECT_EQ(CStringOpr::RemoveSame(list, 1), 0);
  EXPECT_EQ(CStringOpr::RemoveSame(list, 0), 2);
  EXPECT_EQ(list, (std::vector<std::string>{"A", "b", "c"}));
  std::vector<std::string> cjk{"图纸", "x", "图纸", "图纸"};
  EXPECT_EQ(CStringOpr::RemoveSame(cjk, 1), 2);
  EXPECT_EQ(cjk, (std::vector<std::string>{"图纸", "x"}));
}

TEST(JustFileIsExsit, AsksAndNeverDeletesInAdvance) {
  std::string d = quortest::FreshDir("ask");
  std::string file = d + "/plan.qcf";
  plat::UiRecorder rec;
  plat::ScopedUiHost host(&rec);

  std::string missing = d + "/new.qcf";
  EXPECT_EQ(CStringOpr::JustFileIsExsit(missing, 1), 1);
  EXPECT_TRUE(rec.messages.empty());

  WriteFile(file, "old content");
  EXPECT_EQ(CStringOpr::JustFileIsExsit(file, 0), 0);
  EXPECT_TRUE(rec.messages.empty());

  rec.messageAnswers = {plat::IDYES, plat::IDNO, plat::IDCANCEL};
  EXPECT_EQ(CStringOpr::JustFileIsExsit(file, 1), 1);
  // Agreeing leaves the old file in place until the new one is renamed over it.
  EXPECT_EQ(quortest::ReadFile(file), "old content");
  EXPECT_EQ(CStringOpr::JustFileIsExsit(file, 1), 0);
  EXPECT_EQ(CStringOpr::JustFileIsExsit(file, 1), 0);
  ASSERT_EQ(rec.messages.size(), 3u);
  EXPECT_EQ(rec.messages[0].text, file + "已存在，覆盖吗？");
  EXPECT_EQ(rec.messages[0].style, plat::MB_YESNOCANCEL | plat::MB_ICONWARNING);

  // A folder of that name cannot be replaced by a file.
  rec.messages.clear();
  // One answer is enough for two messages: the question comes first, then a notice with just an OK
  // button, and the result is 0 despite the Yes.
  rec.messageAnswers = {plat::IDYES};
  std::string folder = d + "/sub.qcf";
  fs::create_directory(folder);
  EXPECT_EQ(CStringOpr::JustFileIsExsit(folder, 1), 0);
  ASSERT_EQ(rec.messages.size(), 2u);
  EXPECT_EQ(rec.messages[1].text, folder + "文件无法覆盖，请查看文件是否正被打开！");
  EXPECT_EQ(rec.messages[1].style, plat::MB_OK);
}

TEST(CreateDirectorys, LastComponentIsAFileName) {
  std::string d = quortest::FreshDir("mk");
  EXPECT_EQ(CStringOpr::CreateDirectorys(d + "\\out\\a\\b.txt"), 1);
  EXPECT_TRUE(fs::is_directory(d + "/out/a"));
  EXPECT_FALSE(fs::exists(d + "/out/a/b.txt"));
  // After the trailing slash the file name is empty, so a is a folder to create. Without the
  // slash, as in three/a, a counts as the file name and is left out.
  EXPECT_EQ(CStringOpr::CreateDirectorys(d + "/two/a/"), 1);
  EXPECT_TRUE(fs::is_directory(d + "/two/a"));
  EXPECT_EQ(CStringOpr::CreateDirectorys(d + "/three/a"), 1);
  EXPECT_TRUE(fs::is_directory(d + "/three"));
  EXPECT_FALSE(fs::exists(d + "/three/a"));

  // The folder form creates the last component too.
  EXPECT_EQ(CStringOpr::CreateFolderChain(d + "/four/a"), 1);
  EXPECT_TRUE(fs::is_directory(d + "/four/a"));

  // A file in the way fails.
  WriteFile(d + "/blocked", "");
  EXPECT_EQ(CStringOpr::CreateDirectorys(d + "/blocked/x/y.txt"), 0);
  EXPECT_EQ(CStringOpr::CreateFolderChain(d + "/blocked"), 0);
  EXPECT_EQ(CStringOpr::CreateDirectorys("C:\\out\\x.txt"), 0);
}

}  // namespace
