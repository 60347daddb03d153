#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

using Lines = std::vector<std::string>;

TEST(TextFileLists, ReadsLinesWithoutLineEnds) {
  std::string dir = quortest::FreshDir("lists");
  for (const char* content : {"a\r\nb\r\n", "a\r\nb", "a\nb\n"}) {
    quortest::WriteFile(dir + "/f.txt", content);
    Lines lines = {"old"};
    ASSERT_EQ(CStringOpr::LoadTextFile(lines, dir + "/f.txt"), 1);
    EXPECT_EQ(lines, (Lines{"a", "b"})) << content;
  }
  quortest::WriteFile(dir + "/gbk.txt", "\xD6\xD0\xCE\xC4\r\n");
  Lines lines;
  ASSERT_EQ(CStringOpr::LoadTextFile(lines, dir + "/gbk.txt"), 1);
  EXPECT_EQ(lines, (Lines{"中文"}));

  quortest::WriteFile(dir + "/empty.txt", "");
  ASSERT_EQ(CStringOpr::LoadTextFile(lines, dir + "/empty.txt"), 1);
  EXPECT_TRUE(lines.empty());

  Lines keep = {"x"};
  EXPECT_EQ(CStringOpr::LoadTextFile(keep, dir + "/missing.txt"), 0);
  EXPECT_EQ(CStringOpr::LoadTextFile(keep, dir), 0);
  EXPECT_EQ(keep, (Lines{"x"}));
}

TEST(TextFileLists, StringFormJoinsNonEmptyLines) {
  std::string dir = quortest::FreshDir("lists");
  quortest::WriteFile(dir + "/f.txt", "a\r\n\r\nb\r\n");
  std::string text = "old";
  ASSERT_EQ(CStringOpr::LoadTextFile(text, dir + "/f.txt"), 1);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(CStringOpr::LoadTextFile(text, dir + "/missing.txt"), 0);
  EXPECT_EQ(text, "ab");
}

TEST(TextFileLists, WritesCrLfAfterEveryLine) {
  std::string dir = quortest::FreshDir("lists");
  ASSERT_EQ(CStringOpr::SaveTextFile(Lines{"a", "b"}, dir + "/w.txt"), 1);
  EXPECT_EQ(quortest::ReadFile(dir + "/w.txt"), "a\r\nb\r\n");
  ASSERT_EQ(CStringOpr::SaveTextFile(Lines{}, dir + "/w.txt"), 1);
  EXPECT_EQ(quortest::ReadFile(dir + "/w.txt"), "");
  ASSERT_EQ(CStringOpr::SaveTextFile(std::string("one"), dir + "/w.txt"), 1);
  EXPECT_EQ(quortest::ReadFile(dir + "/w.txt"), "one\r\n");
}

TEST(TextFileLists, WriteInMissingFolderShowsTheMessage) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  std::string path = quortest::FreshDir("lists") + "/none/w.txt";
  EXPECT_EQ(CStringOpr::SaveTextFile(Lines{"a"}, path), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Could not open file " + path + ".\n");
  EXPECT_EQ(ui.messages[0].style, plat::MB_OK);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TextFileLists, ReplaceInFileWorksOnBytes) {
  std::string dir = quortest::FreshDir("lists");
  struct Case {
    std::string content, find, replacement, result;
  };
  const Case cases[] = {
      {"aaa", "aa", "b", "ba"},             // non-overlapping, from the start
      {"xaxbx", "x", "", "ab"},             // removal
      {"no match", "zz", "y", "no match"},  // rewritten unchanged
      {"中文中", "中", "Z", "Z文Z"},
      {"tail", "il", "IL!", "taIL!"},
  };
  for (const Case& c : cases) {
    quortest::WriteFile(dir + "/r.txt", c.content);
    EXPECT_EQ(CStringOpr::ReplaceInFile(dir + "/r.txt", c.find, c.replacement), 1) << c.content;
    EXPECT_EQ(quortest::ReadFile(dir + "/r.txt"), c.result) << c.content;
  }
  quortest::WriteFile(dir + "/r.txt", "abc");
  EXPECT_EQ(CStringOpr::ReplaceInFile(dir + "/r.txt", "", "x"), 0);
  EXPECT_EQ(quortest::ReadFile(dir + "/r.txt"), "abc");
  EXPECT_EQ(CStringOpr::ReplaceInFile(dir + "/missing.txt", "a", "b"), 0);
}

TEST(TextFileLists, IsRtf) {
  const std::pair<const char*, int> cases[] = {{"{\\rtf", 0}, {"{\\rtf1", 1},  {"{\\RTF1", 1},
                                               {"{\\rt", 0},  {"x{\\rtf1", 0}, {"", 0}};
  for (const auto& [text, want] : cases) EXPECT_EQ(CStringOpr::IsRtf(text), want) << text;
}
