/*
 * Checks how CStringOpr::GetFilePath finds a name that is not yet taken in a folder. It tries the
 * plain name, then the name with the addition, then numbered forms up to 9999, and gives an empty
 * string when none is free. The function creates nothing, so the tests write each returned name
 * themselves before asking for the next. Numbered names are built with IncreaseStr, which keeps
 * their exact format out of these tests.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"

namespace {

TEST(FilePath, UniqueNameTriesAdditionThenSerialNumbers) {
  std::string dir = quortest::FreshDir("unique");
  EXPECT_EQ(CStringOpr::GetFilePath(dir, "a", ".txt", 1, "_1"), dir + "/a.txt");
  quortest::WriteFile(dir + "/a.txt", "");
  EXPECT_EQ(CStringOpr::GetFilePath(dir, "a", ".txt", 1, "_1"), dir + "/a_1.txt");
  quortest::WriteFile(dir + "/a_1.txt", "");
  std::string third = CStringOpr::GetFilePath(dir + "/", "a", ".txt", 1, "_1");
  // With an addition the numbers start at 2, since "a_1" itself was the first attempt.
  EXPECT_EQ(third, dir + "/" + CStringOpr::IncreaseStr("a_1", 2, 0) + ".txt");
  EXPECT_NE(third, dir + "/a_1.txt");

  // Without an addition the serial forms start at 1.
  EXPECT_EQ(CStringOpr::GetFilePath(dir, "a", ".txt", 1, ""),
            dir + "/" + CStringOpr::IncreaseStr("a", 1, 0) + ".txt");
  // Not unique: the first candidate even though it exists.
  EXPECT_EQ(CStringOpr::GetFilePath(dir, "a", ".txt", 0, "_1"), dir + "/a.txt");
  // Without a name there is nothing to number, and the folder comes back unchanged.
  EXPECT_EQ(CStringOpr::GetFilePath(dir, "", ".txt", 1, ""), dir);

  // The file-name form splits and calls the same search.
  EXPECT_EQ(CStringOpr::GetFilePath(dir + "\\a.txt", 1, "_1"), third);
}

TEST(FilePath, UniqueNameCountsFoldersAndDanglingLinksAsTaken) {
  std::string dir = quortest::FreshDir("unique-taken");
  std::filesystem::create_directory(dir + "/a.txt");
  ASSERT_EQ(::symlink((dir + "/nowhere").c_str(), (dir + "/a_1.txt").c_str()), 0);
  std::string got = CStringOpr::GetFilePath(dir, "a", ".txt", 1, "_1");
  EXPECT_NE(got, dir + "/a.txt");
  EXPECT_NE(got, dir + "/a_1.txt");
  // symlink_status looks at the entry itself. Plain exists would follow a dangling link and report
  // the name as free.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(got)));
}

TEST(FilePath, UniqueNameFailsWhenEveryCandidateIsTaken) {
  std::string dir = quortest::FreshDir("unique-full");
  auto touch = [](const std::string& p) {
    int fd = ::open(p.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << p;
    ::close(fd);
  };
  touch(dir + "/a.txt");
  // Stops at 9998, leaving 9999 as the one free name.
  for (int i = 1; i < 9999; ++i) touch(dir + "/" + CStringOpr::IncreaseStr("a", i, 0) + ".txt");
  std::string last = dir + "/" + CStringOpr::IncreaseStr("a", 9999, 0) + ".txt";
  EXPECT_EQ(CStringOpr::GetFilePath(dir, "a", ".txt", 1, ""), last);
  touch(last);
  // Returning an existing name here would make the caller overwrite that file.
  EXPECT_EQ(CStringOpr::GetFilePath(dir, "a", ".txt", 1, ""), "");
}

}  // namespace
