#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "QuorStd/CDataFile.h"
#include "QuorTestUtil.h"

namespace {

using quortest::ReadFile;
using quortest::WriteFile;

ino_t Inode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_ino;
}

TEST(CDataFile, ConstructorMakesTheFolderNotTheFile) {
  std::string dir = quortest::FreshDir("datafile") + "/a/b";
  CDataFile df(dir + "/s.ini");
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_FALSE(std::filesystem::exists(dir + "/s.ini"));
  EXPECT_EQ(df.m_sPath, dir + "/s.ini");
  EXPECT_EQ(df.GetData("S", "k", std::string("def")), "def");
  EXPECT_TRUE(df.SetData("S", "k", "v"));
  EXPECT_EQ(ReadFile(dir + "/s.ini"), "[S]\r\nk=v\r\n");

  // Two objects on one path see each other's writes at once.
  CDataFile other;
  other.SetPath(dir + "\\s.ini");
  EXPECT_TRUE(other.SetData("s", "K", 5));
  EXPECT_EQ(df.GetData("S", "k", 0), 5);
}

TEST(CDataFile, DoublesReadBackExactly) {
  CDataFile df(quortest::FreshDir("datafile") + "/d.ini");
  const double values[] = {
      0.001,   2.5,       1.0 / 3.0, -123456.789, 1e-300,
      1e300,   0.1 + 0.2, 0.0,       -0.0,        std::numeric_limits<double>::max(),
      4.9e-324};
  for (double v : values) {
    ASSERT_TRUE(df.SetData("D", "v", v));
    double back = df.GetData("D", "v", 99.0);
    EXPECT_EQ(back, v) << df.GetData("D", "v", std::string());
    EXPECT_EQ(std::signbit(back), std::signbit(v));
  }
  ASSERT_TRUE(df.SetData("D", "v", 2.5));
  EXPECT_EQ(df.GetData("D", "v", std::string()), "2.5");
  ASSERT_TRUE(df.SetData("D", "v", 0.001));
  EXPECT_EQ(df.GetData("D", "v", std::string()), "0.001");
  // A default comes back as given, not rounded through a text form.
  EXPECT_EQ(df.GetData("D", "missing", 1.239), 1.239);
}

TEST(CDataFile, NumbersFromStoredTexts) {
  std::string f = quortest::FreshDir("datafile") + "/n.ini";
  WriteFile(f,
            "[N]\n"
            "a=12abc\n"
            "b=abc\n"
            "c=\n"
            "d=  -7\n"
            "e=99999999999\n"
            "f=2.50\n"
            "g=3.1e2xyz\n"
            "h=.5\n");
  CDataFile df(f);
  struct Case {
    const char* key;
    int asInt;
    double asDouble;
  } cases[] = {
      {"a", 12, 12.0},
      {"b", 0, 0.0},
      {"c", 0, 0.0},
      {"d", -7, -7.0},
      {"e", 2147483647, 99999999999.0},
      {"f", 2, 2.5},
      {"g", 3, 310.0},
      {"h", 0, 0.5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(df.GetData("N", c.key, 42), c.asInt) << c.key;
    EXPECT_EQ(df.GetData("N", c.key, 42.0), c.asDouble) << c.key;
  }
  EXPECT_EQ(df.GetData("N", "missing", 42), 42);
  int value = 0;
  EXPECT_EQ(df.GetData("N", "d", 0, value), 2u);  // characters of the text read ("-7")
  EXPECT_EQ(value, -7);
  EXPECT_EQ(df.GetData("N", "none", -15, value), 3u);  // characters of the default's text
  EXPECT_EQ(value, -15);
}

TEST(CDataFile, TextValues) {
  CDataFile df(quortest::FreshDir("datafile") + "/t.ini");
  // Long values come back whole.
  std::string longText(3000, 'x');
  longText += "\xE4\xB8\xAD";
  ASSERT_TRUE(df.SetData("T", "long", longText));
  std::string value;
  EXPECT_EQ(df.GetData("T", "long", "", value), 3001u);  // characters, not bytes
  EXPECT_EQ(value, longText);

  char buf[8];
  EXPECT_EQ(df.GetData("T", "long", "", buf, sizeof buf), 7u);
  EXPECT_EQ(std::string(buf), "xxxxxxx");

  // A value that would add lines to the file is refused and nothing changes.
  ASSERT_TRUE(df.SetData("T", "k", "old"));
  EXPECT_EQ(df.SetData("T", "k", "new\n[Injected]\nk=1"), 0);
  EXPECT_EQ(df.GetData("T", "k", std::string()), "old");
  EXPECT_EQ(df.GetData("Injected", "k", std::string("none")), "none");
}

TEST(CDataFile, Lists) {
  std::string f = quortest::FreshDir("datafile") + "/l.ini";
  CDataFile df(f);
  ASSERT_TRUE(df.SetData("L", "item", std::vector<std::string>{"a", "b", "c", "d", "e"}));
  ASSERT_TRUE(df.SetData("L", "item", std::vector<std::string>{"x", "y", "z"}));
  std::vector<std::string> list{"stale"};
  EXPECT_EQ(df.GetData("L", "item", list), 1);
  EXPECT_EQ(list, (std::vector<std::string>{"x", "y", "z"}));
  // Items of the longer list stay in the file, out of the count's reach.
  EXPECT_EQ(df.GetData("L", "item4", std::string()), "d");
  EXPECT_EQ(df.GetData("L", "itemCount", 0), 3);

  WriteFile(f, "[L]\nitemCount=3\nitem1=a\nitem3=c\n[M]\nitemCount=-2\n");
  df.GetData("L", "item", list);
  EXPECT_EQ(list, (std::vector<std::string>{"a", "", "c"}));
  df.GetData("M", "item", list);
  EXPECT_TRUE(list.empty());
  // A damaged count does not make the reader allocate billions of empty items.
  WriteFile(f, "[L]\nitemCount=2000000000\nitem1=a\n");
  EXPECT_EQ(df.GetData("L", "item", list), 0);
  EXPECT_TRUE(list.empty());

  CDataFile nowhere("/proc/no-such-dir/l.ini");
  EXPECT_EQ(nowhere.SetData("L", "item", std::vector<std::string>{"a"}), 0);
  EXPECT_EQ(nowhere.SetData("L", "v", 1.5), 0);
}

TEST(CDataFile, ChangeStrToArr) {
  struct Case {
    const char* text;
    const char* delims;
    std::vector<std::string> parts;
  } cases[] = {
      {"a,,b,", ",", {"a", "b"}},
      {",,a;b c", ",; ", {"a", "b", "c"}},
      {"", ",", {}},
      {",,,", ",", {}},
      {"abc", "", {"abc"}},
      {"\xE7\x94\xB2\xEF\xBC\x8C\xE4\xB9\x99", "\xEF\xBC\x8C", {"\xE7\x94\xB2", "\xE4\xB9\x99"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> parts{"old"};
    EXPECT_EQ(CDataFile::ChangeStrToArr(c.text, c.delims, parts), static_cast<int>(c.parts.size()))
        << c.text;
    EXPECT_EQ(parts, c.parts) << c.text;
  }
}

TEST(CDataFile, DeleteSection) {
  std::string f = quortest::FreshDir("datafile") + "/s.ini";
  WriteFile(f,
            "\r\n"
            "[B]\r\n"
            "b=1\r\n"
            "\r\n"
            "[A]\r\n"
            "a=1\r\n"
            "; about A\r\n"
            "[C]\r\n"
            "\r\n"
            "c=1\r\n"
            "[a]\r\n"
            "a=2\r\n");
  CDataFile df(f);
  // Every section the readers would find under that name goes, with all its lines;
  // everything else, empty lines included, stays in order.
  EXPECT_EQ(df.delAppParam("a"), 1);
  EXPECT_EQ(ReadFile(f), "\r\n[B]\r\nb=1\r\n\r\n[C]\r\n\r\nc=1\r\n");
  EXPECT_EQ(df.GetData("A", "a", std::string("gone")), "gone");

  // Nothing matched: the file is left exactly as it was.
  ino_t before = Inode(f);
  EXPECT_EQ(df.delAppParam("nothing"), 1);
  EXPECT_EQ(Inode(f), before);

  std::string missing = quortest::FreshDir("datafile") + "/none.ini";
  EXPECT_EQ(CDataFile(missing).delAppParam("A"), 0);
  EXPECT_EQ(CDataFile(missing).delKeyParam("A", "k"), 0);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(CDataFile, DeleteKeyMatchesKeysAsReadsDo) {
  std::string f = quortest::FreshDir("datafile") + "/k.ini";
  WriteFile(f,
            "[S]\n"
            "k=1\n"
            "k=2\n"
            "\n"
            "[T]\n"
            "k=3\n"
            "[S]\n"
            "k =4\n"
            "kk=5\n");
  CDataFile df(f);
  EXPECT_EQ(df.GetData("S", "k", 0), 1);
  EXPECT_EQ(df.delKeyParam("S", "k"), 1);
  // "k =4" is the key the reader sees as k, so it goes too; T's k stays.
  EXPECT_EQ(ReadFile(f), "[S]\n\n[T]\nk=3\n[S]\nkk=5\n");
  EXPECT_EQ(df.GetData("S", "k", -1), -1);
  EXPECT_EQ(df.GetData("T", "k", -1), 3);

  ino_t before = Inode(f);
  EXPECT_EQ(df.delKeyParam("S", "absent"), 1);
  EXPECT_EQ(Inode(f), before);
}

}  // namespace
