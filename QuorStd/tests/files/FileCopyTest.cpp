#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace fs = std::filesystem;
using quortest::ReadFile;
using quortest::WriteFile;

namespace {

bool ReadOnly(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// Every file below dir, relative, sorted.
std::vector<std::string> Tree(const std::string& dir) {
  std::vector<std::string> out;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
       ++it)
    out.push_back(it->path().lexically_relative(dir).string() +
                  (!it->is_symlink() && it->is_directory() ? "/" : ""));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(CopyFileA, CopiesMatchesToTheSameRelativePlaces) {
  std::string src = quortest::FreshDir("src"), dst = quortest::FreshDir("dst");
  for (const char* f : {"a.dwg", "b.dwg", "c.txt", "sub.dwg/d.dwg", "old/e.dwg"})
    WriteFile(src + "/" + f, f);

  EXPECT_EQ(CStringOpr::CopyFileA(src + "/*.dwg", dst + "/out\\", 1), 3);
  EXPECT_EQ(Tree(dst + "/out"),
            (std::vector<std::string>{"a.dwg", "b.dwg", "sub.dwg/", "sub.dwg/d.dwg"}));
  EXPECT_EQ(ReadFile(dst + "/out/sub.dwg/d.dwg"), "sub.dwg/d.dwg");

  // A target that names a file takes the first match only.
  EXPECT_EQ(CStringOpr::CopyFileA(src + "/*.dwg", dst + "/one/new.dwg", 0), 1);
  EXPECT_EQ(Tree(dst + "/one"), (std::vector<std::string>{"new.dwg"}));
  EXPECT_EQ(ReadFile(dst + "/one/new.dwg"), "a.dwg");

  // Nothing matches: nothing copied, the target folder is made all the same.
  EXPECT_EQ(CStringOpr::CopyFileA(src + "/*.pdf", dst + "/none/", 1), 0);
  EXPECT_TRUE(fs::is_directory(dst + "/none"));
}

TEST(CopyFileA, CountsOnlyCopiesThatSucceeded) {
  std::string src = quortest::FreshDir("src"), dst = quortest::FreshDir("dst");
  for (const char* f : {"a.dwg", "b.dwg", "c.dwg"}) WriteFile(src + "/" + f, f);
  fs::create_directories(dst + "/b.dwg");  // a folder where b.dwg would go
  WriteFile(dst + "/c.dwg", "older");
  EXPECT_EQ(CStringOpr::CopyFileA(src + "/*.dwg", dst + "/", 0), 2);
  EXPECT_EQ(ReadFile(dst + "/c.dwg"), "c.dwg");  // replaced
  EXPECT_TRUE(fs::is_directory(dst + "/b.dwg"));
  for (const auto& e : fs::directory_iterator(dst))  // no temporary left behind
    EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos);
}

TEST(CopyFilesAndDirs, OverwriteRenameAndReadOnly) {
  std::string src = quortest::FreshDir("src"), dst = quortest::FreshDir("dst");
  WriteFile(src + "/lib/a.lua", "new a");
  WriteFile(src + "/b.txt", "new b");
  chmod((src + "/b.txt").c_str(), 0444);
  WriteFile(dst + "/lib/a.lua", "old a");

  std::vector<std::string> items{"lib\\a.lua", src + "/b.txt", "empty/"};
  CStringOpr::CopyFilesAndDirs(items, src, dst, 0, "", 0);
  EXPECT_EQ(ReadFile(dst + "/lib/a.lua"), "old a");  // kept without the overwrite flag
  EXPECT_EQ(ReadFile(dst + "/b.txt"), "new b");
  EXPECT_FALSE(ReadOnly(dst + "/b.txt"));  // the copy is writable
  EXPECT_TRUE(fs::is_directory(dst + "/empty"));
  EXPECT_EQ(items[0], "lib\\a.lua");  // unchanged without rename

  CStringOpr::CopyFilesAndDirs(items, src, dst, 0, "", 1);
  EXPECT_EQ(ReadFile(dst + "/lib/a.lua"), "new a");

  std::vector<std::string> renamed{"lib/a.lua", "b.txt"};
  CStringOpr::CopyFilesAndDirs(renamed, src, dst, 1, "_new", 0);
  EXPECT_EQ(renamed[0], dst + "/lib/a_new.lua");
  EXPECT_EQ(renamed[1], dst + "/b_new.txt");
  EXPECT_EQ(ReadFile(renamed[0]), "new a");
  std::vector<std::string> again{"lib/a.lua"};
  CStringOpr::CopyFilesAndDirs(again, src, dst, 1, "_new", 0);
  EXPECT_NE(again[0], renamed[0]);
  EXPECT_EQ(fs::path(again[0]).parent_path().string(), dst + "/lib");
  EXPECT_EQ(ReadFile(again[0]), "new a");
}

TEST(CopyFilesAndDirs, RefusesItemsOutsideTheBaseOrThroughLinks) {
  std::string root = quortest::FreshDir("pkg");
  std::string src = root + "/src", dst = root + "/dst", outside = root + "/outside";
  WriteFile(src + "/ok.txt", "ok");
  WriteFile(root + "/secret.txt", "secret");
  WriteFile(outside + "/x.txt", "outside");
  fs::create_directories(dst);
  fs::create_directory_symlink(outside, src + "/linked");
  fs::create_symlink(root + "/secret.txt", src + "/alias.txt");
  std::vector<std::string> items{"../secret.txt", root + "/secret.txt", "a/../../secret.txt",
                                 "linked/x.txt",  "alias.txt",          "C:\\secret.txt",
                                 "ok.txt"};
  CStringOpr::CopyFilesAndDirs(items, src, dst, 0, "", 1);
  EXPECT_EQ(Tree(dst), (std::vector<std::string>{"ok.txt"}));
  EXPECT_EQ(Tree(root), (std::vector<std::string>{"dst/", "dst/ok.txt", "outside/", "outside/x.txt",
                                                  "secret.txt", "src/", "src/alias.txt",
                                                  "src/linked", "src/ok.txt"}));

  // A link inside the target never carries a write outside it.
  fs::create_directory_symlink(outside, dst + "/sub");
  WriteFile(src + "/sub/x.txt", "replaced?");
  std::vector<std::string> into{"sub/x.txt"};
  CStringOpr::CopyFilesAndDirs(into, src, dst, 0, "", 1);
  EXPECT_EQ(ReadFile(outside + "/x.txt"), "outside");
}

TEST(DeleteFilesAndDirs, RemovesListedFilesThenEmptyFolders) {
  std::string base = quortest::FreshDir("del");
  WriteFile(base + "/a/1.txt", "");
  WriteFile(base + "/a/2.txt", "");
  WriteFile(base + "/b/1.txt", "");
  WriteFile(base + "/b/keep.txt", "");
  std::vector<std::string> items{"a\\", "a\\1.txt", base + "/a/2.txt", "b/", "b/1.txt"};
  CStringOpr::DeleteFilesAndDirs(items, base);
  EXPECT_EQ(Tree(base), (std::vector<std::string>{"b/", "b/keep.txt"}));
}

TEST(DeleteFilesAndDirs, NeverLeavesTheBaseNorFollowsLinks) {
  std::string root = quortest::FreshDir("del");
  std::string base = root + "/base", outside = root + "/outside";
  WriteFile(base + "/mine.txt", "");
  WriteFile(outside + "/x.txt", "");
  WriteFile(root + "/secret.txt", "");
  fs::create_directory_symlink(outside, base + "/linked");
  std::vector<std::string> items{"../secret.txt", root + "/secret.txt", "linked/x.txt",
                                 "linked/",       "../outside/",        "/",
                                 "mine.txt"};
  CStringOpr::DeleteFilesAndDirs(items, base);
  EXPECT_TRUE(fs::exists(root + "/secret.txt"));
  EXPECT_TRUE(fs::exists(outside + "/x.txt"));
  EXPECT_FALSE(fs::exists(base + "/mine.txt"));
  EXPECT_TRUE(fs::is_symlink(base + "/linked"));
}

TEST(DeleteDirectory, EmptiesOrRemovesWithoutFollowingLinks) {
  std::string root = quortest::FreshDir("tree");
  std::string tree = root + "/tree", outside = root + "/outside";
  WriteFile(tree + "/ro.txt", "");
  chmod((tree + "/ro.txt").c_str(), 0444);
  WriteFile(tree + "/sub/deep/x.txt", "");
  chmod((tree + "/sub/deep").c_str(), 0555);
  WriteFile(outside + "/precious.txt", "keep");
  chmod((outside + "/precious.txt").c_str(), 0444);
  fs::create_directory_symlink(outside, tree + "/sub/link");
  fs::create_symlink(outside + "/precious.txt", tree + "/file-link");

  CStringOpr::DeleteDirectory(tree + "\\", 0);
  EXPECT_TRUE(fs::is_directory(tree));
  EXPECT_TRUE(fs::is_empty(tree));
  EXPECT_EQ(ReadFile(outside + "/precious.txt"), "keep");
  EXPECT_TRUE(ReadOnly(outside + "/precious.txt"));  // attributes outside stay as they were

  WriteFile(tree + "/again.txt", "");
  CStringOpr::DeleteDirectory(tree, 1);
  EXPECT_FALSE(fs::exists(tree));

  // A link given as the folder is removed itself, its target untouched; with flag 0 nothing.
  fs::create_directory_symlink(outside, root + "/alias");
  CStringOpr::DeleteDirectory(root + "/alias", 0);
  EXPECT_TRUE(fs::exists(outside + "/precious.txt"));
  CStringOpr::DeleteDirectory(root + "/alias/", 1);
  EXPECT_FALSE(fs::is_symlink(root + "/alias"));
  EXPECT_TRUE(fs::exists(outside + "/precious.txt"));
  // ".." after a link is taken lexically: tree2/alias2/.. is tree2, not the folder
  // holding the link's target.
  std::string elsewhere = quortest::FreshDir("elsewhere");
  WriteFile(elsewhere + "/other.txt", "keep");
  fs::create_directories(elsewhere + "/o");
  fs::create_directories(root + "/tree2");
  fs::create_directory_symlink(elsewhere + "/o", root + "/tree2/alias2");
  CStringOpr::DeleteDirectory(root + "/tree2/alias2/..", 0);
  EXPECT_TRUE(fs::exists(elsewhere + "/other.txt"));
  EXPECT_TRUE(fs::is_directory(root + "/tree2"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(root + "/tree2/alias2")));
}

TEST(DeleteEmptyDirectory, SweepsEmptyBranchesAndKeepsFiles) {
  std::string root = quortest::FreshDir("sweep");
  std::string t = root + "/t";
  fs::create_directories(t + "/a/b/c");
  fs::create_directories(t + "/d");
  WriteFile(t + "/e/f/g/keep.txt", "");
  fs::create_directories(root + "/outside/empty");
  fs::create_directory_symlink(root + "/outside", t + "/link");
  CStringOpr::DeleteEmptyDirectory(t);
  EXPECT_EQ(Tree(t), (std::vector<std::string>{"e/", "e/f/", "e/f/g/", "e/f/g/keep.txt", "link"}));
  EXPECT_TRUE(fs::is_directory(root + "/outside/empty"));

  fs::remove(t + "/e/f/g/keep.txt");
  fs::remove(t + "/link");
  CStringOpr::DeleteEmptyDirectory(t);
  EXPECT_FALSE(fs::exists(t));
}

TEST(DeleteFiles, DeletesFilesOnly) {
  std::string d = quortest::FreshDir("files");
  WriteFile(d + "/a.txt", "");
  WriteFile(d + "/b.txt", "");
  fs::create_directories(d + "/dir");
  std::vector<std::string> list{d + "\\a.txt", d + "/missing.txt", d + "/dir", d + "/B.TXT"};
  CStringOpr::DeleteFiles(list);
  EXPECT_EQ(Tree(d), (std::vector<std::string>{"dir/"}));
}

TEST(ShellOperations, CopyMoveRenameAndDelete) {
  std::string d = quortest::FreshDir("shell");
  WriteFile(d + "/tree/a.txt", "a");
  WriteFile(d + "/tree/sub/b.txt", "b");
  fs::create_symlink("a.txt", d + "/tree/rel-link");
  const uint16_t quiet = CStringOpr::FOF_NOCONFIRMATION | CStringOpr::FOF_SILENT;

  // A folder copied to a new name, then into an existing folder.
  EXPECT_TRUE(CStringOpr::_CopyFile((d + "/tree").c_str(), (d + "/copy").c_str(), quiet));
  EXPECT_EQ(Tree(d + "/copy"),
            (std::vector<std::string>{"a.txt", "rel-link", "sub/", "sub/b.txt"}));
  EXPECT_TRUE(fs::is_symlink(d + "/copy/rel-link"));  // copied as a link
  fs::create_directories(d + "/into");
  EXPECT_TRUE(CStringOpr::_CopyFile((d + "/tree").c_str(), (d + "/into").c_str(), quiet));
  EXPECT_TRUE(fs::exists(d + "/into/tree/sub/b.txt"));
  EXPECT_FALSE(CStringOpr::_CopyFile((d + "/tree").c_str(), (d + "/tree/sub").c_str(), quiet));

  // Wildcards and collisions.
  EXPECT_TRUE(CStringOpr::_CopyFile((d + "/tree/*.txt").c_str(), (d + "/flat").c_str(), quiet));
  EXPECT_EQ(Tree(d + "/flat"), (std::vector<std::string>{"a.txt"}));
  EXPECT_TRUE(CStringOpr::_CopyFile((d + "/tree/a.txt").c_str(), (d + "/flat").c_str(),
                                    quiet | CStringOpr::FOF_RENAMEONCOLLISION));
  EXPECT_EQ(Tree(d + "/flat").size(), 2u);

  EXPECT_TRUE(CStringOpr::_MoveFile((d + "/copy").c_str(), (d + "/moved").c_str(), quiet));
  EXPECT_FALSE(fs::exists(d + "/copy"));
  EXPECT_EQ(ReadFile(d + "/moved/sub/b.txt"), "b");

  EXPECT_TRUE(CStringOpr::_ReNameFile((d + "/moved/a.txt").c_str(), "renamed.txt", quiet));
  EXPECT_TRUE(fs::exists(d + "/moved/renamed.txt"));
  // Renaming never replaces another entry.
  EXPECT_FALSE(CStringOpr::_ReNameFile((d + "/moved/renamed.txt").c_str(),
                                       (d + "/moved/sub").c_str(), quiet));

  EXPECT_TRUE(CStringOpr::_DeleteFile((d + "/moved").c_str(), quiet));
  EXPECT_FALSE(fs::exists(d + "/moved"));
  EXPECT_FALSE(CStringOpr::_DeleteFile((d + "/moved").c_str(), quiet));
  EXPECT_TRUE(
      CStringOpr::_DeleteFile((d + "/into/tree/*").c_str(), quiet | CStringOpr::FOF_FILESONLY));
  EXPECT_EQ(Tree(d + "/into/tree"), (std::vector<std::string>{"sub/", "sub/b.txt"}));
}

TEST(ShellOperations, DeleteWithUndoGoesToTheTrash) {
  std::string d = quortest::FreshDir("undo");
  setenv("XDG_DATA_HOME", (d + "/xdg").c_str(), 1);  // never the real user's trash
  std::string trash = d + "/xdg/Trash";
  WriteFile(d + "/方案 1.dwg", "first");
  WriteFile(d + "/sub/a.txt", "tree");
  ASSERT_TRUE(CStringOpr::_DeleteFile((d + "/方案 1.dwg").c_str(), CStringOpr::FOF_ALLOWUNDO));
  EXPECT_FALSE(fs::exists(d + "/方案 1.dwg"));
  EXPECT_EQ(ReadFile(trash + "/files/方案 1.dwg"), "first");
  std::string info = ReadFile(trash + "/info/方案 1.dwg.trashinfo");
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + d + "/%E6%96%B9%E6%A1%88%201.dwg\nDeletionDate=", 0),
            0u)
      << info;

  // A second entry of the same name gets its own place; folders go whole.
  WriteFile(d + "/方案 1.dwg", "second");
  ASSERT_TRUE(CStringOpr::_DeleteFile((d + "/方案 1.dwg").c_str(), CStringOpr::FOF_ALLOWUNDO));
  EXPECT_EQ(ReadFile(trash + "/files/方案 1.dwg"), "first");
  EXPECT_EQ(ReadFile(trash + "/files/方案 1.dwg.1"), "second");
  EXPECT_TRUE(fs::exists(trash + "/info/方案 1.dwg.1.trashinfo"));
  ASSERT_TRUE(CStringOpr::_DeleteFile((d + "/sub").c_str(), CStringOpr::FOF_ALLOWUNDO));
  EXPECT_EQ(ReadFile(trash + "/files/sub/a.txt"), "tree");

  // Without the flag nothing is kept.
  WriteFile(d + "/gone.txt", "");
  ASSERT_TRUE(CStringOpr::_DeleteFile((d + "/gone.txt").c_str(), 0));
  EXPECT_FALSE(fs::exists(trash + "/files/gone.txt"));
  unsetenv("XDG_DATA_HOME");
}

TEST(ShellOperations, RefuseOverLongAndMissingPaths) {
  std::string d = quortest::FreshDir("long");
  WriteFile(d + "/a.txt", "a");
  std::string longPath = d + "/" + std::string(5000, 'x');
  EXPECT_FALSE(CStringOpr::_CopyFile((d + "/a.txt").c_str(), longPath.c_str(), 0));
  EXPECT_FALSE(CStringOpr::_DeleteFile(longPath.c_str(), 0));
  EXPECT_FALSE(CStringOpr::_MoveFile(nullptr, (d + "/b").c_str(), 0));
  EXPECT_FALSE(CStringOpr::_CopyFile((d + "/missing").c_str(), (d + "/b").c_str(), 0));
  EXPECT_FALSE(CStringOpr::_DeleteFile("/", 0));
  EXPECT_TRUE(fs::exists(d + "/a.txt"));
}

// Lets listings run and stops a copy at its first report.
struct StopCopies : plat::UiRecorder {
  bool ProgressStep(int64_t done, const std::string& text) override {
    UiRecorder::ProgressStep(done, text);
    return progress.back().total == 0;
  }
};

TEST(TreeCopy, ReportsProgressAndStopsWhenCancelled) {
  std::string src = quortest::FreshDir("src"), dst = quortest::FreshDir("dst");
  for (int i = 0; i < 300; ++i) WriteFile(src + "/f" + std::to_string(i) + ".dat", "x");
  {
    StopCopies rec;
    plat::ScopedUiHost host(&rec);
    int n = CStringOpr::CopyFileA(src + "/*.dat", dst + "/", 0);
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 300);
    EXPECT_EQ(static_cast<size_t>(n), Tree(dst).size());
    ASSERT_FALSE(rec.progress.empty());
    EXPECT_EQ(rec.progress.back().total, 300);
    EXPECT_TRUE(rec.progress.back().ended);
  }
  {
    // Stopping the search stops the whole copy.
    plat::UiRecorder rec;
    plat::ScopedUiHost host(&rec);
    rec.cancelProgressAtStep = 0;
    EXPECT_EQ(CStringOpr::CopyFileA(src + "/*.dat", dst + "/again/", 0), 0);
    EXPECT_FALSE(fs::exists(dst + "/again"));
    EXPECT_FALSE(CStringOpr::_CopyFile(src.c_str(), (dst + "/tree").c_str(), 0));
    EXPECT_LT(Tree(dst + "/tree").size(), 300u);
  }
}

}  // namespace
