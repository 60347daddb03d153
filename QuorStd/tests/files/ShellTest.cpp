/*
 * Checks how CStringOpr reads version numbers, builds temporary paths and starts programs or opens
 * documents. Version numbers come from a .version text beside a file or from the file's own name.
 * For the start tests the fixture points QUORVID_OPENER at a shell script, so what would go to the
 * desktop ends up in a log that the test compares. A test reads that log or a marker after a
 * waiting call, or polls for it when the call returns at once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;
using quortest::ReadFile;
using quortest::WriteFile;

namespace {

TEST(GetSoftwareVersion, ReadsTheRecordedVersion) {
  std::string d = quortest::FreshDir("ver");
  WriteFile(d + "/tool",
            "\x7f"
            "ELF");
  WriteFile(d + "/tool.version", "10.0.19041.1\n");
  WriteFile(d + "/libquor.so.5.6.1", "");
  WriteFile(d + "/plain", "");
  WriteFile(d + "/bad", "");
  // 70000 does not fit in 16 bits. The table expects this whole record to be ignored and the
  // fallback version returned.
  WriteFile(d + "/bad.version", "10.70000.1");
  struct Case {
    std::string file, format, text;
  };
  // The format takes the parts in order: v%02d-%x (%%) turns 10 and 0 into v10-0 (%). A missing
  // fourth part becomes 0, as in 5.6.1.0. The fallback 5.6.60105 keeps its three parts whatever
  // the format asks for.
  const Case cases[] = {
      {d + "/tool", "%d.%d.%d", "10.0.19041"},
      {d + "/tool", "%d.%d.%d.%d", "10.0.19041.1"},
      {d + "\\tool", "v%02d-%x (%%)", "v10-0 (%)"},
      {d + "/tool", "%s.%d", "10.0.19041.1"},  // a format that asks for a text is not used
      {d + "/libquor.so.5.6.1", "%d.%d.%d.%d", "5.6.1.0"},
      {d + "/plain", "%d.%d.%d", "5.6.60105"},
      {d + "/bad", "%d", "5.6.60105"},
      {d + "/missing", "%d.%d", "5.6.60105"},
      {d, "%d.%d", "5.6.60105"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CStringOpr::GetSoftwareVersion(c.file.c_str(), c.format), c.text)
        << c.file << " " << c.format;
  EXPECT_EQ(CStringOpr::GetSoftwareVersion(nullptr, "%d"), "5.6.60105");
}

TEST(GetSoftwareVersion, OwnVersionIsTheRunningProgramsVersion) {
  std::string sidecar = plat::ProgramFile() + ".version";
  EXPECT_EQ(CStringOpr::GetSoftwareVersion(), "5.6.60105");
  WriteFile(sidecar, "3.2.1.9");
  // The sidecar sits beside the test program itself and must be removed again, or later version
  // calls would read 3.2.1 too. The default form prints three parts, so the 9 is dropped.
  std::string v = CStringOpr::GetSoftwareVersion();
  fs::remove(sidecar);
  EXPECT_EQ(v, "3.2.1");
}

TEST(GetTempFilePath, PathsInThePrivateFolder) {
  std::string tmp = plat::ProcessTempDir();
  EXPECT_EQ(CStringOpr::GetTempFilePath("", 0), tmp + "/~temp");
  EXPECT_EQ(CStringOpr::GetTempFilePath("C:\\x\\a.dwg", 0), tmp + "/a.dwg");
  WriteFile(tmp + "/a.dwg", "");
  // The name is now taken, and with 1 the call has to find a free one. It still starts with a and
  // ends in .dwg, and the file is not created.
  std::string p = CStringOpr::GetTempFilePath("/elsewhere/a.dwg", 1);
  EXPECT_EQ(fs::path(p).parent_path().string(), tmp);
  EXPECT_EQ(fs::path(p).extension().string(), ".dwg");
  EXPECT_EQ(fs::path(p).filename().string().rfind("a", 0), 0u);
  EXPECT_FALSE(fs::exists(p));
}

// A script that records its folder and arguments, one line each, in $QUORTEST_LOG.
class ShellExecute : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("shell");
    log = dir + "/log.txt";
    recorder = dir + "/recorder.sh";
    WriteFile(
        recorder,
        "#!/bin/sh\n"
        "{ printf 'cwd=%s\\n' \"$(pwd)\"; for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; } "
        ">> \"$QUORTEST_LOG\"\n");
    chmod(recorder.c_str(), 0755);
    setenv("QUORTEST_LOG", log.c_str(), 1);
    setenv("QUORVID_OPENER", recorder.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("QUORVID_OPENER");
    unsetenv("QUORTEST_LOG");
  }
  std::string TakeLog() {
    std::string s = ReadFile(log);
    fs::remove(log);
    return s;
  }
  std::string dir, log, recorder;
};

TEST_F(ShellExecute, ProgramsGetArgumentVectorsNeverAShell) {
  std::string work = dir + "/work";
  fs::create_directories(work);
  // Quotes group words and are dropped; the final backslash stays. The semicolon, $(id) and `id`
  // arrive as plain text, so touch is an argument and not a command. The last 1 waits for the end,
  // which makes the log complete when it is read.
  CStringOpr::ShellExecuteExA(nullptr, "open", recorder,
                              "\"two words\" plain ; touch pwned $(id) `id` C:\\dir\\", work, 5, 1);
  EXPECT_EQ(TakeLog(), "cwd=" + work +
                           "\narg=two words\narg=plain\narg=;\narg=touch\narg=pwned\narg=$(id)\n"
                           "arg=`id`\narg=C:\\dir\\\n");
  EXPECT_FALSE(fs::exists(work + "/pwned"));

  // A relative program is found in the working folder.
  fs::copy_file(recorder, work + "/local.sh");
  CStringOpr::ShellExecuteExA(nullptr, "", "local.sh", "x", work, 1, 1);
  EXPECT_EQ(TakeLog(), "cwd=" + work + "\narg=x\n");
}

TEST_F(ShellExecute, WaitReturnsOnlyAfterTheProgramEnded) {
  std::string slow = dir + "/slow.sh";
  WriteFile(slow, "#!/bin/sh\nsleep 0.3\necho done > \"$1\"\n");
  chmod(slow.c_str(), 0755);
  CStringOpr::ShellExecuteExA(nullptr, "open", slow, "\"" + dir + "/marker\"", "", 1, 1);
  EXPECT_EQ(ReadFile(dir + "/marker"), "done\n");
}

TEST_F(ShellExecute, WithoutWaitReturnsWhileTheProgramRuns) {
  // The started program waits for a file that the test writes only after the start
  // has returned; a start that waited would see it give up and record "timeout".
  std::string blocker = dir + "/blocker.sh";
  WriteFile(blocker,
            "#!/bin/sh\n"
            "i=0\n"
            "while [ ! -e \"$QUORTEST_DIR/go\" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
            "if [ -e \"$QUORTEST_DIR/go\" ]; then echo done; else echo timeout; fi "
            "> \"$QUORTEST_DIR/marker\"\n");
  chmod(blocker.c_str(), 0755);
  WriteFile(dir + "/plan.dwg", "");
  setenv("QUORTEST_DIR", dir.c_str(), 1);
  setenv("QUORVID_OPENER", blocker.c_str(), 1);
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"a program", blocker},
      {"a document through the opener", dir + "/plan.dwg"},
      {"an address through the opener", "https://example.com/a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files remain from the previous case. An old go would let the program finish at once,
    // and an old marker would look like its result.
    fs::remove(dir + "/go");
    fs::remove(dir + "/marker");
    CStringOpr::ShellExecuteExA(nullptr, "open", c.file, "", "", 1, 0);
    EXPECT_FALSE(fs::exists(dir + "/marker")) << ReadFile(dir + "/marker");
    WriteFile(dir + "/go", "");
    std::string got;
    // 1000 rounds of 10 milliseconds give about 10 seconds, longer than the script's own limit of
    // 100 times 0.05, about 5 seconds. A script that gave up is therefore seen as timeout and not
    // as an empty text.
    for (int i = 0; i < 1000 && got.empty(); ++i) {
      usleep(10000);
      got = ReadFile(dir + "/marker");
    }
    EXPECT_EQ(got, "done\n");
  }
  unsetenv("QUORTEST_DIR");
}

TEST_F(ShellExecute, DocumentsFoldersAndAddressesGoToTheOpener) {
  WriteFile(dir + "/plan.dwg", "");
  WriteFile(dir + "/notes.txt", "marked executable but not a program");
  chmod((dir + "/notes.txt").c_str(), 0755);
  // The relative name is found in dir and passed on as a full path, and the arguments are dropped.
  // The opener itself runs in the test's own current folder, not in dir.
  CStringOpr::ShellExecuteExA(nullptr, "open", "plan.dwg", "ignored", dir, 1, 1);
  CStringOpr::ShellExecuteExA(nullptr, "OPEN", dir + "\\notes.txt", "", "", 1, 1);
  CStringOpr::ShellExecuteExA(nullptr, "explore", dir, "", "", 1, 1);
  CStringOpr::ShellExecuteExA(nullptr, "open", "https://example.com/a?b=1", "", "", 1, 1);
  std::string log = TakeLog();
  std::string cwd = fs::current_path().string();
  EXPECT_EQ(log, "cwd=" + cwd + "\narg=" + dir + "/plan.dwg\n" + "cwd=" + cwd + "\narg=" + dir +
                     "/notes.txt\n" + "cwd=" + cwd + "\narg=" + dir + "\n" + "cwd=" + cwd +
                     "\narg=https://example.com/a?b=1\n");
}

TEST_F(ShellExecute, OtherRequestsAreRefused) {
  WriteFile(dir + "/plan.dwg", "");
  struct Case {
    const char* verb;
    std::string file;
  };
  const Case cases[] = {
      {"open", "mailto:someone@example.com"},
      {"open", "javascript:alert(1)"},
      {"open", "rm -rf " + dir},  // a command line, not a file
      {"open", "sh -c 'touch " + dir + "/x'"},
      {"print", dir + "/plan.dwg"},
      {"runas", recorder},
      {"open", dir + "/missing.dwg"},
      {"open", "C:\\Windows\\notepad.exe"},
      {"open", ""},
  };
  for (const auto& c : cases) CStringOpr::ShellExecuteExA(nullptr, c.verb, c.file, "", "", 1, 1);
  // The calls ask to wait and the opener is the recorder, so a request that reached the opener
  // would have left a log.
  EXPECT_FALSE(fs::exists(log));
  EXPECT_TRUE(fs::exists(dir + "/plan.dwg"));
}

TEST_F(ShellExecute, OpenDirSelectFileShowsTheFolder) {
  WriteFile(dir + "/sub/plan.dwg", "");
  struct Case {
    std::string path;
    int result;
  };
  const Case cases[] = {
      {dir + "/sub", 1}, {dir + "//sub/plan.dwg", 1}, {dir + "/sub/missing/", 1}, {"", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CStringOpr::OpenDirSelectFile(c.path, 0), c.result) << c.path;
  EXPECT_FALSE(fs::exists(log));  // the flag 0 only tests

  CStringOpr::OpenDirSelectFile(dir + "\\sub\\plan.dwg", 1);
  // The opener runs in the background; wait for its record.
  std::string got;
  // Waits up to 500 times 10 milliseconds for a complete argument line. While arg= is absent the
  // inner find gives npos, and a search from there finds nothing, so a half-written log keeps the
  // loop going.
  for (int i = 0; i < 500 && got.find('\n', got.find("arg=")) == std::string::npos; ++i) {
    usleep(10000);
    got = ReadFile(log);
  }
  EXPECT_NE(got.find("arg=" + dir + "/sub\n"), std::string::npos) << got;
}

}  // namespace
