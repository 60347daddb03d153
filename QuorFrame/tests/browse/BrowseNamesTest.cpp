// Names typed for new files and folders, and what the browsers derive from paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CBrowseNames.h"
#include "QuorTestUtil.h"

namespace {

// CheckNewName answers with the reason for a refusal, and an empty answer means the name is
// accepted. Both slashes are refused wherever they stand, and so are control characters and names
// of spaces only. Dots are refused only when the whole name is "." or "..", so "a..b" and
// ".hidden" pass.
TEST(BrowseNames, NamesThatWouldLeaveTheFolderAreRefused) {
  struct Case {
    const char* name;
    bool ok;
  };
  const Case cases[] = {
      {"模型1", true},  {"a..b", true},       {".hidden", true}, {"with space", true},
      {"", false},      {"   ", false},       {".", false},      {"..", false},
      {"../up", false}, {"sub/name", false},  {"/abs", false},   {"win\\name", false},
      {"..\\x", false}, {"line\nbreak", false}, {"tab\tname", false},
  };
  for (const Case& c : cases) {
    const std::string why = CBrowseNames::CheckNewName(c.name);
    EXPECT_EQ(why.empty(), c.ok) << "[" << c.name << "] " << why;
  }
  EXPECT_NE(CBrowseNames::CheckNewName("a/b").find("分隔符"), std::string::npos);
}

TEST(BrowseNames, NewPathStaysInTheFolderAndTakesAFreeNumber) {
  const std::string dir = quortest::FreshDir("browsenames");
  EXPECT_EQ(CBrowseNames::NewPath(dir, "模型1", ".qcf"), dir + "/模型1.qcf");
  quortest::WriteFile(dir + "/模型1.qcf", "x");
  quortest::WriteFile(dir + "/模型2.qcf", "x");
  // 模型1 and 模型2 are both taken, so the number at the end of the wanted name counts up to the first
  // free one, 3.
  EXPECT_EQ(CBrowseNames::NewPath(dir, "模型1", ".qcf"), dir + "/模型3.qcf");
  // A folder with the name counts as taken too.
  std::filesystem::create_directories(dir + "/目录1");
  // An empty extension gives a path without a suffix, as a new folder needs.
  EXPECT_EQ(CBrowseNames::NewPath(dir, "目录1", ""), dir + "/目录2");

  std::string error;
  EXPECT_EQ(CBrowseNames::NewPath(dir, "../escape", ".txt", &error), "");
  EXPECT_FALSE(error.empty());
  // Cleared so that the next check cannot pass on the text left by the refusal above.
  error.clear();
  EXPECT_EQ(CBrowseNames::NewPath("", "a", ".txt", &error), "");
  EXPECT_FALSE(error.empty());
}

TEST(BrowseNames, DefaultNamesFollowTheExtension) {
  EXPECT_EQ(CBrowseNames::DefaultNewName(".qcf"), "模型1");
  // The extension is matched without regard to case, and one that is not known, such as .dwg
  // below, gets the general name 文件1.
  EXPECT_EQ(CBrowseNames::DefaultNewName(".TXT"), "文本1");
  EXPECT_EQ(CBrowseNames::DefaultNewName(".lua"), "脚本1");
  EXPECT_EQ(CBrowseNames::DefaultNewName(".mni"), "菜单1");
  EXPECT_EQ(CBrowseNames::DefaultNewName(".dwg"), "文件1");
}

TEST(BrowseNames, CurrentFolderCutsOnlyFilesOfTheFilter) {
  const std::vector<std::string> exts = {".qcf", ".lua"};
  EXPECT_EQ(CBrowseNames::CurrentFolder("/s/a/b.QCF", exts), "/s/a");
  EXPECT_EQ(CBrowseNames::CurrentFolder("/s/a/b.lua", exts), "/s/a");
  // .txt is not in the filter, so the path is taken for a folder and comes back whole.
  EXPECT_EQ(CBrowseNames::CurrentFolder("/s/a/b.txt", exts), "/s/a/b.txt");
  EXPECT_EQ(CBrowseNames::CurrentFolder("/s/a", exts), "/s/a");
  // Cutting a file that lies directly in the root leaves "/", not an empty path.
  EXPECT_EQ(CBrowseNames::CurrentFolder("/x.qcf", exts), "/");
  EXPECT_EQ(CBrowseNames::CurrentFolder("", exts), "");
  // ".qcf" alone is no file of that kind.
  EXPECT_EQ(CBrowseNames::IsFile(".qcf", exts), 0);
}

TEST(BrowseNames, LastComponent) {
  EXPECT_EQ(CBrowseNames::LastComponent("/a/b/"), "b");
  EXPECT_EQ(CBrowseNames::LastComponent("C:\\x\\y"), "y");
  // A root has no last component, with either kind of slash, while a slash after a real name is
  // skipped, as in "/a/b/".
  EXPECT_EQ(CBrowseNames::LastComponent("/"), "");
  EXPECT_EQ(CBrowseNames::LastComponent("C:\\"), "");
  EXPECT_EQ(CBrowseNames::LastComponent(""), "");
}

}  // namespace
