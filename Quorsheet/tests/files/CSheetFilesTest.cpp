/*
 * Exercises template saving, listing, deletion and auto-saving, and the opening of table files, on
 * real files in fresh folders. Each test records the messages shown to the user, so a refusal is
 * checked by return value and message as well as by what is left on disk. Saved templates are read
 * back through a listing, which is a snapshot and has to be taken again after the folder changes.
 */
#include "Quorsheet/CSheetFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../SheetTestUtil.h"
#include "UiRecorder.h"

namespace {

namespace fs = std::filesystem;

CTableTitleParam Title(const std::string& name, const std::string& type) {
  CTableTitleParam t;
  // Assigns only the CTableParam base, so the title fields are set separately below.
  static_cast<CTableParam&>(t) = sheettest::MakeTable(2, 3, 8, 20);
  t.m_sTitleName = name;
  t.m_sType = type;
  return t;
}

// Bare names at every depth, folders included, sorted because directory iteration has no fixed
// order.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(CSheetFiles, HostileNamesAreRefusedAndNothingIsWritten) {
  const std::string root = quortest::FreshDir("sheetfiles");
  // Two levels below root, so that "../../x" would land in root itself, where FilesIn can see it.
  const std::string lib = root + "/lib/Table/";
  fs::create_directories(lib);
  for (const std::string name : {"../../x", "..\\..\\x", "a/b", "a\\b", "..", ".", "", "C:x", "/etc/x", "a\nb",
                                 "x..y", "trailing.", " lead"}) {
    // A new recorder for each name, so the count of one below belongs to this name alone.
    plat::UiRecorder ui;
    plat::ScopedUiHost scoped(&ui);
    CTableTitleParam t = Title(name, "K");
    EXPECT_EQ(CSheetFiles::SaveTemplate(t, lib), 0) << name;
    ASSERT_EQ(ui.messages.size(), 1u) << name;
    EXPECT_EQ(ui.messages[0].text, CSheetFiles::kBadName);
  }
  EXPECT_TRUE(FilesIn(root).size() == 2) << "only the two folders";
  for (const std::string name : {"Bill of quantities", "表头一", "A-1_b.c"}) EXPECT_TRUE(CSheetFiles::IsPlainName(name)) << name;
}

// Listing by file, deleting the listed file even when the name inside it differs, and
// the auto-save file never listed as a template.
TEST(CSheetFiles, TemplatesAreListedAndDeletedByTheirFiles) {
  const std::string lib = quortest::FreshDir("sheetlib") + "/";
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  CTableTitleParam a = Title("A", "K"), b = Title("B", "K"), c = Title("C", "");
  ASSERT_EQ(CSheetFiles::SaveTemplate(a, lib), 1);
  ASSERT_EQ(CSheetFiles::SaveTemplate(b, lib), 1);
  ASSERT_EQ(CSheetFiles::SaveTemplate(c, lib), 1);
  CTableParam autosaved = sheettest::MakeTable(1, 1, 5, 5);
  ASSERT_EQ(CSheetFiles::AutoSave(autosaved, lib), 1);
  // A file renamed by hand keeps the name inside it: "B" again, under "Renamed.qst".
  fs::rename(lib + "B.qst", lib + "Renamed.qst");
  std::vector<CSheetFiles::Template> all = CSheetFiles::List(lib);
  ASSERT_EQ(all.size(), 3u);
  // "K" appears once for two templates, and the empty type of "C" is left out.
  EXPECT_EQ(CSheetFiles::Types(all), (std::vector<std::string>{"K"}));
  EXPECT_EQ(CSheetFiles::Names(all, "K"), (std::vector<std::string>{"A", "B"}));
  // An empty type selects all templates. The order follows the files: A.qst, C.qst, then
  // Renamed.qst, which holds "B".
  EXPECT_EQ(CSheetFiles::Names(all, ""), (std::vector<std::string>{"A", "C", "B"}));
  const CSheetFiles::Template* renamed = CSheetFiles::Find(all, "B");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->path, lib + "Renamed.qst");
  // A template inside names another file: deleting it removes only its own file.
  CTableTitleParam evil = Title("A", "K");
  evil.SaveFile(lib + "Evil.qst");
  // Replaces the list, so pointers taken from the old one, such as renamed, must not be used from
  // here on.
  all = CSheetFiles::List(lib);
  // Searched by path, since A.qst holds the name "A" too.
  const auto it = std::find_if(all.begin(), all.end(), [&](const auto& t) { return t.path == lib + "Evil.qst"; });
  ASSERT_NE(it, all.end());
  EXPECT_EQ(CSheetFiles::DeleteTemplate(*it), 1);
  EXPECT_EQ(FilesIn(lib), (std::vector<std::string>{"A.qst", "C.qst", "Renamed.qst", "_AutoSave.qst"}));
  EXPECT_EQ(CSheetFiles::DeleteTemplate(*CSheetFiles::Find(CSheetFiles::List(lib), "B")), 1);
  EXPECT_EQ(FilesIn(lib), (std::vector<std::string>{"A.qst", "C.qst", "_AutoSave.qst"}));
  CTableParam back;
  ASSERT_EQ(CSheetFiles::ReadAutoSave(back, lib), 1);
  EXPECT_EQ(back.GetAt(0).GetAt(0).m_sText, "0,0");
}

// A damaged table file is reported and leaves the table as it was.
TEST(CSheetFiles, ADamagedTableFileIsReported) {
  const std::string dir = quortest::FreshDir("sheetqsf");
  CTableParam t = sheettest::MakeTable(3, 3, 5, 5);
  ASSERT_EQ(t.SaveFile(dir + "/t.qsf"), 1);
  const std::string bytes = quortest::ReadFile(dir + "/t.qsf");
  // Needs more than 40 bytes: with fewer the unsigned subtraction wraps and substr copies the
  // whole file.
  quortest::WriteFile(dir + "/cut.qsf", bytes.substr(0, bytes.size() - 40));
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  // One row against the file's three, so a refused and a successful open give different counts.
  CTableParam mine = sheettest::MakeTable(1, 1, 5, 5);
  EXPECT_EQ(CSheetFiles::OpenTable(mine, dir + "/cut.qsf"), 0);
  EXPECT_EQ(mine.m_nRow, 1);
  EXPECT_FALSE(ui.messages.empty());
  EXPECT_EQ(CSheetFiles::OpenTable(mine, dir + "/t.qsf"), 1);
  EXPECT_EQ(mine.m_nRow, 3);
}

}  // namespace
