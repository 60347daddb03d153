/*
 * Exercises listing, renaming, copying, pasting and folder handling on real files in fresh
 * directories. The operations report a result code, and the tests also read the files back,
 * because a refusal must leave source and target as they were. Names are checked before a path is
 * built from them, so nothing may be reached outside the given folder. Paste works from a
 * DwgClipboard, which holds either a cut or a copy source and is changed by the call, so the steps
 * of that test depend on their order.
 */
#include "QuorFrame/CDwgFileOps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorTestUtil.h"

namespace fs = std::filesystem;
using quortest::FreshDir;
using quortest::ReadFile;
using quortest::WriteFile;

namespace {

// Keeps the order in which ListFolder returns the entries. It uses EXPECT_TRUE because ASSERT_TRUE
// cannot be used in a function that returns a value.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<DwgFileEntry> list;
  EXPECT_TRUE(CDwgFileOps::ListFolder(folder, list));
  std::vector<std::string> names;
  for (const auto& e : list) names.push_back(e.name);
  return names;
}

}  // namespace

TEST(CDwgFileOps, NamesThatLeaveTheFolderAreNotNames) {
  // Two dots are harmful only as the whole name or next to a separator, so "..a.dwg" and "a..dwg"
  // pass. The backslash counts as a separator here even though Linux allows it in names.
  for (const char* ok : {"a.dwg", "图纸 1.dwg", "..a.dwg", "a..dwg", ".hidden"})
    EXPECT_TRUE(CDwgFileOps::IsValidName(ok)) << ok;
  for (const char* bad : {"", ".", "..", "../a.dwg", "sub/a.dwg", "..\\a.dwg", "/etc/passwd",
                          "a\nb.dwg"})
    EXPECT_FALSE(CDwgFileOps::IsValidName(bad)) << bad;
}

TEST(CDwgFileOps, ListsTheDrawingsOfAFolderWithTheirTexts) {
  const std::string dir = FreshDir("dwglist");
  WriteFile(dir + "/b.dwg", std::string(2500, 'x'));
  WriteFile(dir + "/A.DWG", "");
  WriteFile(dir + "/c.txt", "");
  // A folder whose name ends like a drawing must not be listed. Of the four entries only A.DWG and
  // b.dwg remain, so the ending is compared without regard to case.
  fs::create_directories(dir + "/folder.dwg");
  std::vector<DwgFileEntry> list;
  ASSERT_TRUE(CDwgFileOps::ListFolder(dir, list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "A.DWG");
  EXPECT_EQ(list[1].name, "b.dwg");
  EXPECT_EQ(list[1].path, dir + "/b.dwg");
  EXPECT_EQ(CDwgFileOps::SizeText(list[1].size), "2KB");
  // Parts of a KB are dropped, not rounded up: 2500 bytes read as 2KB and 999 as 0KB.
  EXPECT_EQ(CDwgFileOps::SizeText(999), "0KB");
  // Only the length is compared, since the time itself depends on when the test runs.
  EXPECT_EQ(CDwgFileOps::TimeText(list[1].mtime).size(), std::string("2026-01-01 00:00").size());

  EXPECT_TRUE(Names(FreshDir("dwgempty")).empty());
  std::string err;
  EXPECT_FALSE(CDwgFileOps::ListFolder(dir + "/missing", list, &err));
  EXPECT_FALSE(err.empty());

  EXPECT_EQ(CDwgFileOps::FolderOf(dir + "/b.dwg"), dir);
  EXPECT_EQ(CDwgFileOps::FolderOf(dir + "\\b.dwg"), dir);
  // An existing folder is its own answer even when its name ends in .dwg; a file gives the folder
  // that holds it.
  EXPECT_EQ(CDwgFileOps::FolderOf(dir + "/folder.dwg"), dir + "/folder.dwg");
  EXPECT_EQ(CDwgFileOps::FolderOf(dir), dir);
}

TEST(CDwgFileOps, RenameStaysInItsFolderAndReplacesNothing) {
  const std::string root = FreshDir("dwgrename");
  const std::string dir = root + "/lib";
  fs::create_directories(dir);
  WriteFile(dir + "/a.dwg", "A");
  WriteFile(dir + "/b.dwg", "B");

  // A plain rename on POSIX would silently replace b.dwg, so the existing target has to be noticed
  // first.
  EXPECT_EQ(CDwgFileOps::Rename(dir, "a.dwg", "b.dwg"), CDwgFileOps::kExists);
  EXPECT_EQ(ReadFile(dir + "/a.dwg"), "A");
  EXPECT_EQ(ReadFile(dir + "/b.dwg"), "B");

  for (const char* bad : {"../out.dwg", "sub/x.dwg", "..", ""})
    EXPECT_EQ(CDwgFileOps::Rename(dir, "a.dwg", bad), CDwgFileOps::kBadName) << bad;
  EXPECT_FALSE(fs::exists(root + "/out.dwg"));
  // The old name is checked like the new one. This path does lead to the existing a.dwg, but it
  // contains separators and is refused.
  EXPECT_EQ(CDwgFileOps::Rename(dir, "../lib/a.dwg", "c.dwg"), CDwgFileOps::kBadName);

  EXPECT_EQ(CDwgFileOps::Rename(dir, "a.dwg", "c.dwg"), CDwgFileOps::kOk);
  EXPECT_FALSE(fs::exists(dir + "/a.dwg"));
  EXPECT_EQ(ReadFile(dir + "/c.dwg"), "A");
  EXPECT_EQ(CDwgFileOps::Rename(dir, "gone.dwg", "d.dwg"), CDwgFileOps::kMissing);
}

TEST(CDwgFileOps, ACopyOntoItsOwnSourceIsRefusedAndTheFileKept) {
  const std::string dir = FreshDir("dwgself");
  const std::string body(100000, 'd');
  WriteFile(dir + "/a.dwg", body);
  fs::create_directories(dir + "/other");
  fs::create_symlink(dir + "/a.dwg", dir + "/other/alias.dwg");
  // A hard link has a different path and nothing to resolve, so only comparing the identity of the
  // files reveals it as the source.
  ASSERT_EQ(::link((dir + "/a.dwg").c_str(), (dir + "/hard.dwg").c_str()), 0);
  for (const std::string& dst : {dir + "/a.dwg", dir + "/other/../a.dwg", dir + "/other/alias.dwg",
                                 dir + "/hard.dwg"}) {
    // Overwriting is allowed here, so the refusal comes from the identity alone. Opening such a
    // target for writing would empty the source before it was read, which the 100000-byte
    // comparison would show.
    EXPECT_EQ(CDwgFileOps::Copy(dir + "/a.dwg", dst, true), CDwgFileOps::kSameFile) << dst;
    EXPECT_EQ(ReadFile(dir + "/a.dwg"), body) << dst;
  }
  WriteFile(dir + "/b.dwg", "B");
  EXPECT_EQ(CDwgFileOps::Copy(dir + "/a.dwg", dir + "/b.dwg", false), CDwgFileOps::kExists);
  EXPECT_EQ(ReadFile(dir + "/b.dwg"), "B");
  EXPECT_EQ(CDwgFileOps::Copy(dir + "/a.dwg", dir + "/b.dwg", true), CDwgFileOps::kOk);
  EXPECT_EQ(ReadFile(dir + "/b.dwg"), body);
  // No temporary file stays behind.
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"a.dwg", "b.dwg", "hard.dwg"}));
}

TEST(CDwgFileOps, PasteMovesCopiesAndAsksBeforeReplacing) {
  const std::string src = FreshDir("dwgpaste-src");
  const std::string dst = FreshDir("dwgpaste-dst");
  WriteFile(src + "/a.dwg", "A");
  WriteFile(dst + "/t.dwg", "T");
  int asked = 0;
  // The comma expression counts the question first and then gives the answer, so asked tells how
  // often Paste really put it.
  auto no = [&](const std::string&) { return ++asked, false; };
  auto yes = [&](const std::string&) { return ++asked, true; };

  // Cut with nothing selected moves the drawing under its own name.
  DwgClipboard clip;
  clip.cutSrc = src + "/a.dwg";
  std::string target;
  EXPECT_EQ(CDwgFileOps::Paste(clip, dst, "", no, &target), CDwgFileOps::kOk);
  EXPECT_EQ(target, dst + "/a.dwg");
  EXPECT_EQ(ReadFile(dst + "/a.dwg"), "A");
  EXPECT_FALSE(fs::exists(src + "/a.dwg"));
  // A cut is used up by a successful paste, whereas copySrc further down stays set.
  EXPECT_TRUE(clip.cutSrc.empty());
  EXPECT_EQ(asked, 0);

  // Cut and paste in the same folder with nothing selected leaves the file in place.
  clip.cutSrc = dst + "/a.dwg";
  EXPECT_EQ(CDwgFileOps::Paste(clip, dst, "", no), CDwgFileOps::kOk);
  EXPECT_EQ(ReadFile(dst + "/a.dwg"), "A");
  EXPECT_TRUE(clip.cutSrc.empty());

  // Copy onto a selected drawing replaces it only when the person agrees.
  clip.copySrc = dst + "/a.dwg";
  EXPECT_EQ(CDwgFileOps::Paste(clip, dst, "t.dwg", no), CDwgFileOps::kCancelled);
  EXPECT_EQ(ReadFile(dst + "/t.dwg"), "T");
  // With no callback there is nobody to agree, so the answer counts as no.
  EXPECT_EQ(CDwgFileOps::Paste(clip, dst, "t.dwg", nullptr), CDwgFileOps::kCancelled);
  EXPECT_EQ(ReadFile(dst + "/t.dwg"), "T");
  EXPECT_EQ(CDwgFileOps::Paste(clip, dst, "t.dwg", yes), CDwgFileOps::kOk);
  EXPECT_EQ(ReadFile(dst + "/t.dwg"), "A");
  EXPECT_EQ(ReadFile(dst + "/a.dwg"), "A");
  EXPECT_EQ(clip.copySrc, dst + "/a.dwg");  // stays for further pastes
  // One question for the refusal and one for the consent; the paste without a callback added none.
  EXPECT_EQ(asked, 2);

  // Copy onto itself (its own name selected) is refused and the file kept whole.
  EXPECT_EQ(CDwgFileOps::Paste(clip, dst, "a.dwg", yes), CDwgFileOps::kSameFile);
  EXPECT_EQ(ReadFile(dst + "/a.dwg"), "A");
  // Still 2: the same-file check comes before the question, so nobody is asked about a paste that
  // cannot be done.
  EXPECT_EQ(asked, 2);

  // A cut whose copy is refused keeps its source.
  clip = DwgClipboard();
  clip.cutSrc = dst + "/t.dwg";
  WriteFile(src + "/t.dwg", "OTHER");
  // With nothing selected the drawing keeps its name, t.dwg, which is taken in src. The source may
  // be removed only after the copy has succeeded, so a no leaves both files.
  EXPECT_EQ(CDwgFileOps::Paste(clip, src, "", no), CDwgFileOps::kCancelled);
  EXPECT_EQ(ReadFile(dst + "/t.dwg"), "A");
  EXPECT_EQ(ReadFile(src + "/t.dwg"), "OTHER");

  // A selected name with a separator is no target.
  clip.copySrc = dst + "/a.dwg";
  // The cancelled cut would otherwise still be on the clipboard beside the new copy source.
  clip.cutSrc.clear();
  EXPECT_EQ(CDwgFileOps::Paste(clip, dst, "../x.dwg", yes), CDwgFileOps::kBadName);
  EXPECT_FALSE(fs::exists(fs::path(dst).parent_path() / "x.dwg"));
  // Nothing to paste, or a source that has gone.
  DwgClipboard empty;
  EXPECT_EQ(CDwgFileOps::Paste(empty, dst, "", yes), CDwgFileOps::kMissing);
  clip.copySrc = src + "/gone.dwg";
  EXPECT_EQ(CDwgFileOps::Paste(clip, dst, "", yes), CDwgFileOps::kMissing);
}

TEST(CDwgFileOps, FoldersAreMadeWithCheckedNamesAndRemovedOnlyWhenEmpty) {
  const std::string dir = FreshDir("dwgfolders");
  EXPECT_EQ(CDwgFileOps::NewFolder(dir, CDwgFileOps::kNewFolderName), CDwgFileOps::kOk);
  EXPECT_TRUE(fs::is_directory(dir + "/新建图库"));
  EXPECT_EQ(CDwgFileOps::NewFolder(dir, CDwgFileOps::kNewFolderName), CDwgFileOps::kExists);
  EXPECT_EQ(CDwgFileOps::NewFolder(dir, "../out"), CDwgFileOps::kBadName);
  EXPECT_FALSE(fs::exists(fs::path(dir).parent_path() / "out"));

  WriteFile(dir + "/新建图库/a.dwg", "A");
  // A folder that still has content is reported with kExists, the same code as a name already
  // taken, and its file must survive the attempt.
  EXPECT_EQ(CDwgFileOps::RemoveEmptyFolder(dir + "/新建图库"), CDwgFileOps::kExists);
  EXPECT_EQ(ReadFile(dir + "/新建图库/a.dwg"), "A");
  fs::remove(dir + "/新建图库/a.dwg");
  EXPECT_EQ(CDwgFileOps::RemoveEmptyFolder(dir + "/新建图库"), CDwgFileOps::kOk);
  EXPECT_FALSE(fs::exists(dir + "/新建图库"));
}
