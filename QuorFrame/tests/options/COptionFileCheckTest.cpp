#include <gtest/gtest.h>

#include <string>

#include "QuorFrame/COptionFileCheck.h"
#include "QuorTestUtil.h"

TEST(COptionFileCheckTest, NamesTheFirstDamagedLine) {
  const std::string dir = quortest::FreshDir("optcheck");
  struct Case {
    const char* what;
    std::string bytes;
    int sound;
    int line;
  };
  const std::string gbkSection = "[\xD3\xC3\xBB\xA7]\r\nA=1\r\n";  // "[用户]" in code page 936
  const Case cases[] = {
      {"empty file", "", 1, 0},
      {"sections, keys, comments, blanks",
       "; note\r\n[FKEY_BASE_CFG]\r\n\r\nDWG_PREVIEW_MODE=1\r\n  x = \r\n", 1, 0},
      {"value holding '=' and brackets", "[S]\nK=a=b[c]\n", 1, 0},
      {"code page 936", gbkSection, 1, 0},
      {"UTF-16 with a byte-order mark",
       std::string("\xFF\xFE[\0S\0]\0\n\0K\0=\0"
                   "1\0",
                   16),
       1, 0},
      {"line without '='", "[S]\nK=1\ngarbage\n", 0, 3},
      {"unclosed section", "[S\nK=1\n", 0, 1},
      {"empty key", "[S]\n=1\n", 0, 2},
      {"binary bytes", std::string("[S]\nK=1\nK2=\x01\x02\0\x03\n", 14), 0, 3},
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string file = dir + "/f" + std::to_string(i++) + ".ini";
    quortest::WriteFile(file, c.bytes);
    int line = -1;
    std::string msg;
    EXPECT_EQ(COptionFileCheck::Check(file, line, msg), c.sound) << c.what;
    EXPECT_EQ(line, c.line) << c.what;
    if (c.sound) {
      EXPECT_TRUE(msg.empty()) << c.what;
    } else {
      EXPECT_NE(msg.find(file), std::string::npos) << msg;
      EXPECT_NE(msg.find("第 " + std::to_string(c.line) + " 行"), std::string::npos) << msg;
    }
  }
  int line = -1;
  std::string msg;
  EXPECT_EQ(COptionFileCheck::Check(dir + "/missing.ini", line, msg), 0);
  EXPECT_EQ(line, 0);
  EXPECT_NE(msg.find("missing.ini"), std::string::npos);
}

// A chosen file larger than any settings file is refused, whatever it holds, without
// reading it whole; one at the bound is still checked line by line.
TEST(COptionFileCheckTest, RefusesFilesLargerThanAnySettingsFile) {
  const std::string dir = quortest::FreshDir("optcheck-big");
  const std::size_t bound = std::size_t{16} << 20;
  std::string sound;
  sound.reserve(bound + 8);
  while (sound.size() < bound) sound += "K=1\n";
  sound.resize(bound);
  sound.back() = '\n';  // "K=1\n" repeats to the bound exactly
  const std::string atBound = dir + "/at-bound.ini";
  quortest::WriteFile(atBound, sound);
  int line = -1;
  std::string msg;
  EXPECT_EQ(COptionFileCheck::Check(atBound, line, msg), 1) << msg;

  const std::string over = dir + "/over.ini";
  quortest::WriteFile(over, sound + "K=1\n");
  line = -1;
  EXPECT_EQ(COptionFileCheck::Check(over, line, msg), 0);
  EXPECT_EQ(line, 0);
  EXPECT_NE(msg.find(over), std::string::npos) << msg;
  EXPECT_NE(msg.find("16 MB"), std::string::npos) << msg;
}
