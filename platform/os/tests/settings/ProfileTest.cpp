#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorBoundedRun.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

namespace {

using quortest::ReadFile;
using quortest::WriteFile;

std::string Get(const char* section, const char* key, const char* def, const std::string& file,
                std::uint32_t size = 256, std::uint32_t* ret = nullptr) {
  std::vector<char> buf(size + 1, 'X');
  std::uint32_t n =
      plat::GetPrivateProfileString(section, key, def, buf.data(), size, file.c_str());
  if (ret) *ret = n;
  return std::string(buf.data(), n);
}

// Splits a "a\0b\0\0" list as the list calls return it.
std::vector<std::string> SplitList(const char* buf, std::uint32_t n) {
  std::vector<std::string> out;
  for (std::uint32_t i = 0; i < n;) {
    out.emplace_back(buf + i);
    i += static_cast<std::uint32_t>(out.back().size()) + 1;
  }
  return out;
}

ino_t Inode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_ino;
}

const char kSample[] =
    "; leading comment\r\n"
    "orphan=before any section\r\n"
    "[Main]\r\n"
    "  Width = 12 \r\n"
    "width=99\r\n"
    "Name=\"quoted text\"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "; k=commented\r\n"
    "bare line\r\n"
    "Expr=a=b\r\n"
    "\r\n"
    "[ Other ]\r\n"
    "Width=7\r\n"
    "[main]\r\n"
    "Late=second section\r\n"
    "Width=1000\r\n";

TEST(Profile, ReadsLikeThePrivateProfileCalls) {
  std::string f = quortest::FreshDir("profile") + "/a.ini";
  WriteFile(f, kSample);
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    const char* want;
  } cases[] = {
      {"Main", "Width", "d", "12"},          // blanks round key and value trimmed
      {"MAIN", "WIDTH", "d", "12"},          // letter case ignored, first entry wins
      {" main ", " width ", "d", "12"},      // blanks round the names asked for ignored
      {"Main", "Name", "d", "quoted text"},  // enclosing quotes removed
      {"Main", "Single", "d", "x"},
      {"Main", "Half", "d", "\"open"},  // unmatched quote kept
      {"Main", "Empty", "d", ""},       // present but empty: no default
      {"Main", "Expr", "d", "a=b"},     // value runs from the first "="
      {"Main", "k", "d", "d"},          // commented out
      {"Main", "bare line", "d", "d"},
      {"Main", "Late", "d", "d"},  // only the first [main] is searched
      {"Other", "Width", "d", "7"},
      {"", "orphan", "d", "d"},             // lines before any section are unreachable
      {"Main", "Missing", "def  ", "def"},  // trailing blanks of the default dropped
      {"Main", "Missing", nullptr, ""},
      {"Nope", "Width", "d", "d"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Get(c.section, c.key, c.def, f), c.want) << c.section << "/" << c.key;
  EXPECT_EQ(Get("Main", "Width", "d", f + ".missing"), "d");
  EXPECT_EQ(Get("Main", "Width", "d", quortest::FreshDir("dir-as-file")), "d");
}

TEST(Profile, BufferSemantics) {
  std::string f = quortest::FreshDir("profile") + "/b.ini";
  WriteFile(f, "[s]\nlong=abcdefgh\ncjk=\xE4\xB8\xAD\xE6\x96\x87\n");
  std::uint32_t n = 0;
  EXPECT_EQ(Get("s", "long", "", f, 5, &n), "abcd");
  EXPECT_EQ(n, 4u);
  // A cut never splits a UTF-8 sequence: five bytes hold one three-byte character.
  EXPECT_EQ(Get("s", "cjk", "", f, 5, &n), "\xE4\xB8\xAD");
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(Get("s", "missing", "default", f, 4, &n), "def");

  char buf[4] = {'X', 'X', 'X', 'X'};
  EXPECT_EQ(plat::GetPrivateProfileString("s", "long", "", buf, 0, f.c_str()), 0u);
  EXPECT_EQ(buf[0], 'X');
  EXPECT_EQ(plat::GetPrivateProfileString("s", "long", "", buf, 1, f.c_str()), 0u);
  EXPECT_EQ(buf[0], '\0');
}

TEST(Profile, ListsSectionsKeysAndEntries) {
  std::string f = quortest::FreshDir("profile") + "/c.ini";
  WriteFile(f, kSample);
  char buf[256];
  std::uint32_t n = plat::GetPrivateProfileSectionNames(buf, sizeof buf, f.c_str());
  EXPECT_EQ(SplitList(buf, n), (std::vector<std::string>{"Main", "Other"}));
  EXPECT_EQ(buf[n], '\0');

  n = plat::GetPrivateProfileString("main", nullptr, "ignored", buf, sizeof buf, f.c_str());
  EXPECT_EQ(SplitList(buf, n),
            (std::vector<std::string>{"Width", "Name", "Single", "Half", "Empty", "Expr"}));

  n = plat::GetPrivateProfileSection("Other", buf, sizeof buf, f.c_str());
  EXPECT_EQ(SplitList(buf, n), (std::vector<std::string>{"Width=7"}));
  n = plat::GetPrivateProfileSection("none", buf, sizeof buf, f.c_str());
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(buf[0], '\0');

  // A list that does not fit is cut, still ends with two terminators, and reports size - 2.
  char small[8];
  std::memset(small, 'X', sizeof small);
  n = plat::GetPrivateProfileString("main", nullptr, nullptr, small, sizeof small, f.c_str());
  EXPECT_EQ(n, 6u);
  EXPECT_EQ(std::string(small, 5), std::string("Width"));
  EXPECT_EQ(small[6], '\0');
  EXPECT_EQ(small[7], '\0');

  // Every buffer size: never a byte past the buffer, always two terminators at its end.
  WriteFile(f, "[a]\n[bb]\n[ccc]\n");
  for (std::uint32_t size = 2; size <= 12; ++size) {
    std::vector<char> b(size + 4, 'X');
    n = plat::GetPrivateProfileSectionNames(b.data(), size, f.c_str());
    EXPECT_EQ(std::string(b.data() + size, 4), "XXXX") << size;
    EXPECT_EQ(n, size < 10 ? size - 2 : 9u) << size;  // "a\0bb\0ccc\0\0" needs 10
    std::size_t last = size < 10 ? size - 1 : n;      // where the list's final terminator is
    EXPECT_EQ(b[last], '\0') << size;
    EXPECT_EQ(b[last - 1], '\0') << size;
  }
}

TEST(Profile, IntegerValues) {
  std::string f = quortest::FreshDir("profile") + "/d.ini";
  WriteFile(f, "[n]\na=12abc\nb=abc\nc=\nd= -5\ne=+8\n");
  struct Case {
    const char* key;
    int def;
    std::uint32_t want;
  } cases[] = {{"a", 3, 12u}, {"b", 3, 0u}, {"c", 3, 3u}, {"d", 3, static_cast<std::uint32_t>(-5)},
               {"e", 3, 8u},  {"x", 9, 9u}};
  for (const auto& c : cases)
    EXPECT_EQ(plat::GetPrivateProfileInt("n", c.key, c.def, f.c_str()), c.want) << c.key;
}

TEST(Profile, WriteKeepsTheRestOfTheFile) {
  std::string f = quortest::FreshDir("profile") + "/e.ini";
  WriteFile(f,
            "; settings\n"
            "[A]\n"
            "One = 1\n"
            "; note\n"
            "\n"
            "[B]\n"
            "x=1\n");
  ASSERT_TRUE(plat::WritePrivateProfileString("a", "ONE", "first", f.c_str()));
  ASSERT_TRUE(plat::WritePrivateProfileString("A", "Two", "2", f.c_str()));
  ASSERT_TRUE(plat::WritePrivateProfileString("C", "y", "new", f.c_str()));
  ASSERT_TRUE(plat::WritePrivateProfileString("b", "x", "", f.c_str()));
  // The file's own line ends and every comment and blank line stay; the existing key
  // keeps its spelling; a new key joins its section before the blank separator.
  EXPECT_EQ(ReadFile(f),
            "; settings\n"
            "[A]\n"
            "One=first\n"
            "; note\n"
            "Two=2\n"
            "\n"
            "[B]\n"
            "x=\n"
            "[C]\n"
            "y=new\n");
  EXPECT_EQ(Get("A", "one", "d", f), "first");
  EXPECT_EQ(Get("b", "x", "d", f), "");
}

TEST(Profile, NewFileIsUtf8WithCrLf) {
  std::string f = quortest::FreshDir("profile") + "/new.ini";
  ASSERT_TRUE(plat::WritePrivateProfileString("Sec", "K", "\xE4\xB8\xAD", f.c_str()));
  ASSERT_TRUE(plat::WritePrivateProfileString("Sec", "L", "2", f.c_str()));
  EXPECT_EQ(ReadFile(f), "[Sec]\r\nK=\xE4\xB8\xAD\r\nL=2\r\n");
}

TEST(Profile, DeletingKeysAndSections) {
  std::string f = quortest::FreshDir("profile") + "/g.ini";
  const std::string start =
      "[S]\n"
      "k=1\n"
      "k=2\n"
      "; about T\n"
      "[T]\n"
      "k=3\n"
      "m=4\n"
      "[U]\n"
      "z=5\n";
  WriteFile(f, start);
  // A null value deletes the first matching entry of the first matching section.
  ASSERT_TRUE(plat::WritePrivateProfileString("s", "K", nullptr, f.c_str()));
  EXPECT_EQ(Get("S", "k", "d", f), "2");
  // A null key deletes the section with all its lines.
  ASSERT_TRUE(plat::WritePrivateProfileString("t", nullptr, nullptr, f.c_str()));
  EXPECT_EQ(ReadFile(f), "[S]\nk=2\n; about T\n[U]\nz=5\n");

  // Nothing to delete: success, and the file is not rewritten.
  ino_t before = Inode(f);
  EXPECT_TRUE(plat::WritePrivateProfileString("T", nullptr, nullptr, f.c_str()));
  EXPECT_TRUE(plat::WritePrivateProfileString("S", "none", nullptr, f.c_str()));
  EXPECT_EQ(Inode(f), before);

  std::string missing = quortest::FreshDir("profile") + "/none.ini";
  EXPECT_TRUE(plat::WritePrivateProfileString("S", "k", nullptr, missing.c_str()));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(Profile, RemoveEveryMatch) {
  std::string f = quortest::FreshDir("profile") + "/h.ini";
  WriteFile(f, "[S]\nk=1\nK =2\n[T]\nk=3\n[s]\nk=4\nj=5\n");
  EXPECT_EQ(plat::RemoveProfileEntries(f, "S", "k"), 3);
  EXPECT_EQ(ReadFile(f), "[S]\n[T]\nk=3\n[s]\nj=5\n");
  EXPECT_EQ(plat::RemoveProfileEntries(f, " s ", nullptr), 2);
  EXPECT_EQ(ReadFile(f), "[T]\nk=3\n");
  EXPECT_EQ(plat::RemoveProfileEntries(f, "S", nullptr), 0);
  EXPECT_EQ(plat::RemoveProfileEntries(f + ".none", "S", nullptr), -1);
}

TEST(Profile, RefusesTextThatWouldBreakLines) {
  std::string f = quortest::FreshDir("profile") + "/i.ini";
  WriteFile(f, "[S]\nk=1\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"S", "k", "1\n[Evil]\nx=1"},
      {"S\r\n[X]", "k", "1"},
      {"S", "a=b", "1"},
      {"S", "[k]", "1"},
      {"S", ";k", "1"},
      {"S", "  ", "1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::WritePrivateProfileString(c.section, c.key, c.value, f.c_str()), 0) << c.key;
  EXPECT_EQ(ReadFile(f), "[S]\nk=1\n");
  EXPECT_EQ(plat::WriteProfileStrings(f, "S", {{"ok", "1"}, {"bad", "a\nb"}}), 0);
  EXPECT_EQ(ReadFile(f), "[S]\nk=1\n");
}

TEST(Profile, WriteFailures) {
  std::string dir = quortest::FreshDir("profile");
  EXPECT_EQ(plat::WritePrivateProfileString("S", "k", "v", (dir + "/no/such/x.ini").c_str()), 0);
  EXPECT_EQ(plat::WritePrivateProfileString("S", "k", "v", dir.c_str()), 0);
  EXPECT_EQ(plat::WritePrivateProfileString("S", "k", "v", ""), 0);
  EXPECT_EQ(plat::WritePrivateProfileString(nullptr, "k", "v", (dir + "/x.ini").c_str()), 0);
}

TEST(Profile, KeepsTheFileEncoding) {
  std::string dir = quortest::FreshDir("profile");
  const std::string zhong = "\xE4\xB8\xAD";  // U+4E2D, one character in both encodings

  // Code page 936 stays code page 936.
  std::string gbk = dir + "/gbk.ini";
  WriteFile(gbk, plat::Utf8ToGbk("[\xE8\xAE\xBE\xE7\xBD\xAE]\r\nname=" + zhong + "\r\n"));
  EXPECT_EQ(Get("\xE8\xAE\xBE\xE7\xBD\xAE", "name", "", gbk), zhong);
  ASSERT_TRUE(plat::WritePrivateProfileString("\xE8\xAE\xBE\xE7\xBD\xAE", "more", zhong.c_str(),
                                              gbk.c_str()));
  EXPECT_EQ(ReadFile(gbk), plat::Utf8ToGbk("[\xE8\xAE\xBE\xE7\xBD\xAE]\r\nname=" + zhong +
                                           "\r\nmore=" + zhong + "\r\n"));
  // Text code page 936 cannot hold turns the file into UTF-8 without losing anything.
  const std::string emoji = "\xF0\x9F\x98\x80";
  ASSERT_TRUE(plat::WritePrivateProfileString("x", "e", emoji.c_str(), gbk.c_str()));
  EXPECT_EQ(ReadFile(gbk), "[\xE8\xAE\xBE\xE7\xBD\xAE]\r\nname=" + zhong + "\r\nmore=" + zhong +
                               "\r\n[x]\r\ne=" + emoji + "\r\n");

  // UTF-8 with a byte-order mark keeps its mark.
  std::string bom = dir + "/bom.ini";
  WriteFile(bom, "\xEF\xBB\xBF[s]\nk=" + zhong + "\n");
  EXPECT_EQ(Get("s", "k", "", bom), zhong);
  ASSERT_TRUE(plat::WritePrivateProfileString("s", "j", "1", bom.c_str()));
  EXPECT_EQ(ReadFile(bom), "\xEF\xBB\xBF[s]\nk=" + zhong + "\nj=1\n");

  // UTF-16 with a byte-order mark is read and written back as UTF-16.
  std::string wide = dir + "/wide.ini";
  std::string le;
  ASSERT_TRUE(plat::ConvertEncoding("[s]\r\nk=" + zhong + "\r\n", "UTF-8", "UTF-16LE", le));
  WriteFile(wide, "\xFF\xFE" + le);
  EXPECT_EQ(Get("S", "K", "", wide), zhong);
  ASSERT_TRUE(plat::WritePrivateProfileString("s", "k", "v", wide.c_str()));
  std::string want;
  ASSERT_TRUE(plat::ConvertEncoding("[s]\r\nk=v\r\n", "UTF-8", "UTF-16LE", want));
  EXPECT_EQ(ReadFile(wide), "\xFF\xFE" + want);
}

TEST(Profile, SeesChangesMadeBehindItsBack) {
  std::string f = quortest::FreshDir("profile") + "/j.ini";
  WriteFile(f, "[s]\nk=1\n");
  EXPECT_EQ(Get("s", "k", "", f), "1");
  // Rewritten in place with the same size within one tick of the file clock (same
  // inode, size and mtime): the cached parse must not be used.
  struct stat st {};
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  WriteFile(f, "[s]\nk=2\n");
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
  EXPECT_EQ(Get("s", "k", "", f), "2");
  // Replaced by another file.
  std::string other = f + ".new";
  WriteFile(other, "[s]\nk=3\n");
  std::filesystem::rename(other, f);
  EXPECT_EQ(Get("s", "k", "", f), "3");
  std::filesystem::remove(f);
  EXPECT_EQ(Get("s", "k", "gone", f), "gone");
  // A write after an outside change starts from the file as it is now.
  WriteFile(f, "[s]\nk=4\nextra=1\n");
  ASSERT_TRUE(plat::WritePrivateProfileString("s", "k", "5", f.c_str()));
  EXPECT_EQ(ReadFile(f), "[s]\nk=5\nextra=1\n");
}

// Restores the file's times to what st holds, so only its bytes tell a change.
void KeepTimes(const std::string& f, const struct stat& st) {
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
}

// What this process wrote is known by the file's identity: reads right after a write
// answer from it without reading the file again, and any other writer that replaces
// the file or changes its size or time is still seen at once.
TEST(Profile, OwnWritesAreAnsweredFromTheCache) {
  std::string f = quortest::FreshDir("profile") + "/own.ini";
  ASSERT_TRUE(plat::WritePrivateProfileString("s", "k", "1", f.c_str()));
  struct stat st {};
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  // Bytes changed in place behind the same identity, size and time are not read.
  WriteFile(f, "[s]\r\nk=9\r\n");
  KeepTimes(f, st);
  EXPECT_EQ(Get("s", "k", "", f), "1");

  // Another file renamed into place, in the same moment.
  std::string other = f + ".new";
  WriteFile(other, "[s]\r\nk=2\r\n");
  std::filesystem::rename(other, f);
  EXPECT_EQ(Get("s", "k", "", f), "2");
  ASSERT_TRUE(plat::WritePrivateProfileString("s", "k", "3", f.c_str()));
  // A rewrite in place that changes the size.
  WriteFile(f, "[s]\r\nk=40\r\n");
  EXPECT_EQ(Get("s", "k", "", f), "40");
  ASSERT_TRUE(plat::WritePrivateProfileString("s", "k", "5", f.c_str()));
  // A rewrite in place with the same size and another time.
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  WriteFile(f, "[s]\r\nk=6\r\n");
  st.st_mtim.tv_sec -= 5;
  KeepTimes(f, st);
  EXPECT_EQ(Get("s", "k", "", f), "6");
}

// A file read within one timestamp step of its last change is confirmed by its bytes;
// a step is two seconds only where the file system keeps whole seconds.
TEST(Profile, RecentFilesAreConfirmedForOneTimestampStep) {
  std::string f = quortest::FreshDir("profile") + "/step.ini";
  struct Case {
    long long agoNs;  // mtime before the read (a time ahead of the clock is recent too)
    bool wholeSecond;
    bool confirmed;
  };
  for (Case c : {Case{-1'000'000'000, false, true}, Case{1'000'000'000, false, false},
                 Case{1'000'000'000, true, true}, Case{3'000'000'000, true, false}}) {
    WriteFile(f, "[s]\nk=1\n");
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct stat st {};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    long long at = static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec - c.agoNs;
    st.st_mtim.tv_sec = static_cast<time_t>(at / 1'000'000'000);
    st.st_mtim.tv_nsec = c.wholeSecond ? 0 : static_cast<long>(at % 1'000'000'000) | 1;
    KeepTimes(f, st);
    EXPECT_EQ(Get("s", "k", "", f), "1");
    WriteFile(f, "[s]\nk=2\n");
    KeepTimes(f, st);
    EXPECT_EQ(Get("s", "k", "", f), c.confirmed ? "2" : "1") << c.agoNs << " " << c.wholeSecond;
  }
}

// The lines come from the same cache as the values: decoded, without line ends, and new
// after any change, whether this process wrote it or another writer did in place.
TEST(Profile, LinesFollowTheFileAsTheValuesDo) {
  const std::string f = quortest::FreshDir("profile") + "/lines.ini";
  std::vector<std::string> lines{"left over"};
  EXPECT_FALSE(plat::ProfileLines(f, lines));
  EXPECT_TRUE(lines.empty());
  WriteFile(f, "\xEF\xBB\xBF[s]\r\nk = 1\r\n; note\r\n");
  ASSERT_TRUE(plat::ProfileLines(f, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"[s]", "k = 1", "; note"}));
  // Rewritten in place by another writer with its old time.
  struct stat st {};
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  WriteFile(f, "\xEF\xBB\xBF[s]\r\nk = 3\r\n; note 3\r\n");
  KeepTimes(f, st);
  ASSERT_TRUE(plat::ProfileLines(f, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"[s]", "k = 3", "; note 3"}));
  EXPECT_EQ(Get("s", "k", "", f), "3");
  // Written by this process.
  ASSERT_TRUE(plat::WritePrivateProfileString("s", "k", "2", f.c_str()));
  ASSERT_TRUE(plat::ProfileLines(f, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"[s]", "k=2", "; note 3"}));
  // A file in code page 936 reads as UTF-8.
  WriteFile(f, "[s]\nname=\xB5\xD8\xD0\xCE\n");
  ASSERT_TRUE(plat::ProfileLines(f, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"[s]", "name=地形"}));
  std::filesystem::remove(f);
  EXPECT_FALSE(plat::ProfileLines(f, lines));
}

TEST(Profile, BareNameLivesInTheSettingsFolder) {
  ASSERT_TRUE(plat::WritePrivateProfileString("s", "k", "v", "bare-name.ini"));
  EXPECT_EQ(plat::ProfilePath("bare-name.ini"), plat::ConfigDir() + "/bare-name.ini");
  EXPECT_EQ(ReadFile(plat::ConfigDir() + "/bare-name.ini"), "[s]\r\nk=v\r\n");
  EXPECT_EQ(plat::ProfilePath("a\\b.ini"), "a/b.ini");
}

}  // namespace

namespace {

// Settings files no program of the suite writes, each about 7 MB: millions of empty
// lines, half a million sections, two million empty sections, millions of entries of
// one section and half a million distinct keys.
struct Hostile {
  const char* what;
  std::string text;
  std::string section, key, value;  // an entry near the end that must be found
};

std::vector<Hostile> HostileFiles() {
  std::vector<Hostile> files;
  auto add = [&](const char* what, std::size_t n, auto line, std::string tail, const char* section,
                 const char* key, const char* value) {
    std::string t;
    t.reserve(7u << 20);
    for (std::size_t i = 0; i < n; ++i) line(t, i);
    files.push_back({what, t + tail, section, key, value});
  };
  add("empty lines", 7000000, [](std::string& t, std::size_t) { t += '\n'; }, "[end]\nk=v\n", "end", "k", "v");
  add("sections", 500000, [](std::string& t, std::size_t i) { t += "[sect" + std::to_string(1000000 + i) + "]\r\n"; },
      "", "sect1499999", "", "");
  add("empty sections", 2300000, [](std::string& t, std::size_t) { t += "[]\n"; }, "[last]\nk=v\n", "last", "k", "v");
  add("entries", 3500000, [](std::string& t, std::size_t i) { t += i == 0 ? "[a]\n=\n" : "=\n"; }, "z=1\n", "a", "z",
      "1");
  add("keys", 500000, [](std::string& t, std::size_t i) { t += (i ? "" : "[a]\n") + std::to_string(i) + "=v\n"; },
      "", "a", "499999", "v");
  return files;
}

}  // namespace

// Each hostile file is read, listed, written to and read again for at most 100 times its
// size in memory and a second of processor time per megabyte (the work runs in a child
// process under that limit), and gives the right answers.
TEST(Profile, HostileFilesCostASmallMultipleOfTheirSize) {
  const std::string dir = quortest::FreshDir("profile-hostile");
  for (const Hostile& h : HostileFiles()) {
    SCOPED_TRACE(h.what);
    const std::string path = dir + "/hostile.ini";
    WriteFile(path, h.text);
    const double megabytes = h.text.size() / 1048576.0;
    const int code = quortest::RunWithCpuLimit(static_cast<rlim_t>(megabytes) + 1, [&] {
      std::string value, again;
      std::size_t sections = 0;
      int wrote = 0;
      const long long grew = quortest::PeakGrowth([&] {
        if (!plat::ReadProfileString(path, h.section, h.key, value)) value = "(absent)";
        sections = plat::ProfileSectionNames(path).size();
        wrote = plat::WritePrivateProfileString("added", "k", "new", path.c_str());
        plat::ReadProfileString(path, "added", "k", again);
      });
      if (grew < 0) return 9;
      if (value != (h.key.empty() ? "(absent)" : h.value)) return 1;
      if (sections == 0 || !wrote || again != "new") return 2;
      const long long bound = 100 * static_cast<long long>(h.text.size());
      if (grew > bound + quortest::AllocatorSlack(bound)) return 3;
      return 0;
    });
    EXPECT_EQ(code, 0) << "1: wrong value, 2: wrong list or write, 3: memory, -2: time, 9: no figure";
  }
}

// Binary bytes in a settings file are said once however often the file is read, and
// what can be read of it is still used; a file larger than any settings file is said
// once too, is not read (its reads give the defaults) and is never written.
TEST(Profile, DamagedAndOversizedFilesAreSaidOnceAndNeverGrow) {
  const std::string dir = quortest::FreshDir("profile-damaged");
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  const std::string damaged = dir + "/damaged.ini";
  std::string bytes = "[Main]\r\nWidth=12\r\n";
  std::uint32_t seed = 7;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
  bytes += "\r\n[Tail]\r\nKey=last\r\n";
  WriteFile(damaged, bytes);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Get("Main", "Width", "", damaged), "12");
    EXPECT_EQ(Get("Tail", "Key", "", damaged), "last");
  }
  ASSERT_EQ(ui.diagnostics.size(), 1u) << ::testing::PrintToString(ui.diagnostics);
  EXPECT_EQ(ui.diagnostics[0], "设置文件 " + damaged + " 已损坏：其编码不是设置文件所用的任何一种"
                               "（UTF-8、UTF-16、GBK）；仍使用其中能读出的部分，但不再写入该文件");
  // Bytes in no encoding would not survive a rewrite: the file is not written.
  EXPECT_EQ(plat::WritePrivateProfileString("Main", "Width", "13", damaged.c_str()), 0);
  EXPECT_EQ(plat::WritePrivateProfileString("Main", nullptr, nullptr, damaged.c_str()), 0);
  EXPECT_EQ(ReadFile(damaged), bytes);
  EXPECT_EQ(ui.diagnostics.size(), 1u);
  // Text with control bytes in it is read and written keeping every byte.
  const std::string nul = dir + "/nul.ini";
  const std::string withNul = std::string("[Main]\r\nWidth=12\r\nx\0\x01y\r\n", 24);
  WriteFile(nul, withNul);
  ASSERT_EQ(plat::WritePrivateProfileString("Main", "Width", "13", nul.c_str()), 1);
  EXPECT_EQ(ReadFile(nul), std::string("[Main]\r\nWidth=13\r\nx\0\x01y\r\n", 24));
  ASSERT_EQ(ui.diagnostics.size(), 2u);
  EXPECT_EQ(ui.diagnostics[1], "设置文件 " + nul + " 已损坏：第 3 行含有设置文件中不会有的字节；"
                               "仍使用其中能读出的部分");

  ui.diagnostics.clear();
  const std::string huge = dir + "/huge.ini";
  WriteFile(huge, "[Main]\r\nWidth=12\r\n");
  std::filesystem::resize_file(huge, (16u << 20) + 1);
  for (int i = 0; i < 3; ++i) {
    long long grew = quortest::PeakGrowth([&] { EXPECT_EQ(Get("Main", "Width", "def", huge), "def"); });
    EXPECT_LT(grew, 8ll << 20);
    EXPECT_EQ(plat::WritePrivateProfileString("Main", "Width", "13", huge.c_str()), 0);
    EXPECT_EQ(plat::ProfileSectionNames(huge).size(), 0u);
  }
  EXPECT_EQ(std::filesystem::file_size(huge), (16u << 20) + 1);
  ASSERT_EQ(ui.diagnostics.size(), 1u) << ::testing::PrintToString(ui.diagnostics);
  EXPECT_EQ(ui.diagnostics[0].rfind("设置文件 " + huge + " 大于任何设置文件（上限 16 MB）", 0), 0u)
      << ui.diagnostics[0];

  // A sound file says nothing.
  ui.diagnostics.clear();
  WriteFile(dir + "/sound.ini", kSample);
  EXPECT_EQ(Get("Main", "Width", "", dir + "/sound.ini"), "12");
  EXPECT_TRUE(ui.diagnostics.empty());
}
