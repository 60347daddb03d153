// Listing one folder of the directory tree: order, filter, hidden names, linked folders
// that lead back up, and folders that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CDirListing.h"
#include "QuorTestUtil.h"

namespace fs = std::filesystem;

namespace {

// The slash after folder names lets one comparison check the order and the kind of the entries
// together.
std::vector<std::string> Names(const std::vector<CDirListing::Entry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name + (e.isDir ? "/" : ""));
  return names;
}

TEST(DirListing, FoldersFirstThenFilteredFilesByName) {
  const std::string dir = quortest::FreshDir("dirlisting_order");
  for (const char* f : {"b.qcf", "A.QCF", "c.txt", "d.lua", ".h.qcf"})
    quortest::WriteFile(dir + "/" + f, "x");
  for (const char* d : {"zeta", "Alpha", ".git"}) fs::create_directories(dir + "/" + d);

  std::vector<CDirListing::Entry> out;
  std::string error;
  ASSERT_TRUE(CDirListing::List(dir, {".qcf", ".lua"}, CDirListing::kFiles, {}, out, error));
  // The filter ignores case, so A.QCF passes ".qcf". Without kHidden the names that begin with a
  // dot are left out, folders and files alike.
  EXPECT_EQ(Names(out), (std::vector<std::string>{"Alpha/", "zeta/", "A.QCF", "b.qcf", "d.lua"}));
  EXPECT_EQ(out[2].path, dir + "/A.QCF");

  ASSERT_TRUE(CDirListing::List(dir, {".qcf"}, CDirListing::kFiles | CDirListing::kHidden, {},
                                out, error));
  // The dot sorts before letters, so hidden names lead their group, but a hidden file still comes
  // after every folder. out is reused, so List must replace what the call before left in it.
  EXPECT_EQ(Names(out),
            (std::vector<std::string>{".git/", "Alpha/", "zeta/", ".h.qcf", "A.QCF", "b.qcf"}));

  // No file flag: folders only; an empty filter: every file.
  ASSERT_TRUE(CDirListing::List(dir, {".qcf"}, 0, {}, out, error));
  EXPECT_EQ(Names(out), (std::vector<std::string>{"Alpha/", "zeta/"}));
  ASSERT_TRUE(CDirListing::List(dir, {}, CDirListing::kFiles, {}, out, error));
  // Two folders and four files. .h.qcf is missing because an empty filter does not bring in hidden
  // names.
  EXPECT_EQ(out.size(), 6u);
}

TEST(DirListing, LinkedFoldersLeadingBackUpAreMarked) {
  const std::string dir = quortest::FreshDir("dirlisting_loop");
  fs::create_directories(dir + "/a/inner");
  fs::create_directories(dir + "/b");
  fs::create_directory_symlink(dir, dir + "/a/inner/up");        // to a folder above
  fs::create_directory_symlink(dir + "/a/inner", dir + "/a/inner/self");  // to itself
  fs::create_directory_symlink(dir + "/b", dir + "/a/inner/side");  // elsewhere: fine
  quortest::WriteFile(dir + "/b/x.qcf", "x");
  fs::create_symlink(dir + "/gone", dir + "/a/inner/dangling");

  // The caller passes the real paths of the folders above the listed one, since links can only be
  // recognised once they are resolved. The listed folder itself is not in this list, yet the link
  // "self" must be marked, so List has to check against its own folder too.
  const std::vector<std::string> above = {CDirListing::RealPath(dir),
                                          CDirListing::RealPath(dir + "/a")};
  std::vector<CDirListing::Entry> out;
  std::string error;
  ASSERT_TRUE(
      CDirListing::List(dir + "/a/inner", {".qcf"}, CDirListing::kFiles, above, out, error));
  // The dangling link gives no entry: it leads to no folder, and its name does not match the
  // filter.
  ASSERT_EQ(Names(out), (std::vector<std::string>{"self/", "side/", "up/"}));
  EXPECT_TRUE(out[0].isLoop);
  // "side" is a link as well, but it leads to /b, which is not above the listed folder, so it may
  // be opened.
  EXPECT_FALSE(out[1].isLoop);
  EXPECT_TRUE(out[1].isLink);
  EXPECT_TRUE(out[2].isLoop);
}

TEST(DirListing, AFolderThatCannotBeReadGivesAMessage) {
  const std::string dir = quortest::FreshDir("dirlisting_bad");
  quortest::WriteFile(dir + "/file.qcf", "x");
  for (const std::string& bad : {dir + "/missing", dir + "/file.qcf"}) {
    // Starts with one entry, so that the empty result below proves a failed List clears it.
    std::vector<CDirListing::Entry> out(1);
    std::string error;
    EXPECT_FALSE(CDirListing::List(bad, {}, CDirListing::kFiles, {}, out, error));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find(bad), std::string::npos) << error;
    EXPECT_NE(error.find("无法读取文件夹"), std::string::npos) << error;
  }
}

}  // namespace
