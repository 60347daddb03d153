/*
 * Tests the starting of files, folders, links and programs, with a recording shell script in place
 * of the desktop opener. The fixture names the script and its log through environment variables,
 * and the tests compare the logged arguments or check that no log appeared. Calls that wait for
 * the program can be checked at once; OpenLink and background starts return earlier, so their log
 * is polled.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "platform/Opener.h"

namespace fs = std::filesystem;

namespace {

// Points the opener at a script that records its arguments, one per line.
class Opener : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = quortest::FreshDir("opener");
    log = dir + "/log.txt";
    recorder = dir + "/record.sh";
    // Each argument is logged in brackets and each run ends its line, so a split, joined or empty
    // argument shows: "a b" gives [a b] and "" gives []. The exit status comes from QUORTEST_EXIT,
    // or is 0.
    quortest::WriteFile(recorder,
                        "#!/bin/sh\n"
                        "for a in \"$@\"; do printf '[%s]' \"$a\"; done >> \"$QUORTEST_LOG\"\n"
                        "echo >> \"$QUORTEST_LOG\"\n"
                        "exit \"${QUORTEST_EXIT:-0}\"\n");
    chmod(recorder.c_str(), 0755);
    setenv("QUORTEST_LOG", log.c_str(), 1);
    setenv("QUORVID_OPENER", recorder.c_str(), 1);
  }
  // The environment belongs to the whole test process, so values left set would reach the tests
  // that follow.
  void TearDown() override {
    unsetenv("QUORVID_OPENER");
    unsetenv("QUORTEST_LOG");
    unsetenv("QUORTEST_EXIT");
  }
  // Removes the log as well, so the next check sees only later runs and a missing log means
  // nothing was started.
  std::string TakeLog() {
    std::string s = quortest::ReadFile(log);
    fs::remove(log);
    return s;
  }
  std::string dir, log, recorder;
};

TEST_F(Opener, OpensFilesFoldersAndWebAddresses) {
  // The targets must exist, since a missing file is refused before the opener runs.
  quortest::WriteFile(dir + "/a b.dwg", "");
  quortest::WriteFile(dir + "/-x.txt", "");
  std::string rel = fs::relative(dir + "/a b.dwg").string();
  struct Case {
    std::string target, arg;
  };
  // Local targets should arrive as one absolute, tidied path, with backslashes turned and %20
  // decoded; web addresses should arrive unchanged, even with the scheme in capitals.
  const Case cases[] = {
      {dir + "/a b.dwg", dir + "/a b.dwg"},
      {dir + "\\a b.dwg", dir + "/a b.dwg"},
      {rel, dir + "/a b.dwg"},  // made absolute
      {dir + "/./", dir},
      {dir + "/-x.txt", dir + "/-x.txt"},  // never taken for an option
      {"file://" + dir + "/a%20b.dwg", dir + "/a b.dwg"},
      {"file://localhost" + dir, dir},
      {"http://example.com", "http://example.com"},
      {"HTTPS://example.com/p?q=1&r=2#frag", "HTTPS://example.com/p?q=1&r=2#frag"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_TRUE(plat::OpenWithDesktop(c.target, true, &why)) << c.target << ": " << why;
    EXPECT_EQ(TakeLog(), "[" + c.arg + "]\n") << c.target;
  }
}

TEST_F(Opener, RefusesOtherSchemesCommandLinesAndMissingFiles) {
  // Covers other schemes, web addresses without a host or with blanks or shell characters, file
  // addresses with a zero byte or a foreign host, and text that names no existing file, such as a
  // command line or a drive path.
  const std::string cases[] = {
      "",
      "ftp://example.com/x",
      "mailto:a@example.com",
      "javascript:alert(1)",
      "smb://server/share",
      "http://",
      "http:example.com",
      "http://example.com/a b",
      "https://example.com/`id`",
      "https://example.com/$(id)",
      "file:///tmp%00/x",
      "file://otherhost/etc/passwd",
      "file:///no/such/file",
      dir + "/missing.txt",
      "xdg-open " + dir,
      "notepad.exe",
      "C:\\Windows\\win.ini",
      dir + "\n" + dir,
  };
  for (const auto& t : cases) {
    std::string why;
    EXPECT_FALSE(plat::OpenWithDesktop(t, true, &why)) << t;
    EXPECT_FALSE(why.empty()) << t;
  }
  // Nothing takes the log inside the loop, so this one check covers every case.
  EXPECT_FALSE(fs::exists(log));
}

TEST_F(Opener, LinksNeverStartProgramsAndAskBeforeDocuments) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  // The scripts and launchers below create this file if they are run; the last check of the test
  // expects it to be absent.
  const std::string ran = dir + "/ran";
  const std::string script = "#!/bin/sh\ntouch '" + ran + "'\n";
  auto put = [&](const std::string& name, const std::string& body, fs::perms mode) {
    quortest::WriteFile(dir + "/" + name, body);
    // Sets the mode explicitly, so the umask does not decide which files carry an executable bit.
    fs::permissions(dir + "/" + name, mode);
    return dir + "/" + name;
  };
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  // Each entry is a program by one sign: mode, ending in either case, or first bytes. The last
  // literal is split because the hex escape would otherwise take the E as a further digit, and its
  // length is given as 6.
  const std::string runnable[] = {
      put("tool", script, fs::perms::owner_all),                              // executable bit
      put("notes.txt", "plain words", rw | fs::perms::others_exec),           // any executable bit
      put("start.desktop", "[Desktop Entry]\nExec=touch " + ran + "\n", rw),  // a launcher
      put("readme", script, rw),  // "#!" without the bit
      put("setup.SH", "touch " + ran + "\n", rw),
      put("report.pdf.exe", "MZ\x90", rw),
      put("image.png",
          std::string("\x7f"
                      "ELF\x02\x01",
                      6),
          rw),  // a program by content
  };
  fs::create_symlink(dir + "/start.desktop", dir + "/manual.txt");  // a launcher behind a link
  fs::create_directory(dir + "/folder");
  const std::string doc = put("site plan.txt", "cut and fill", rw);

  struct Case {
    std::string target;
    int result;
    bool asked;
  };
  // Result 0 is a refusal without a question, -1 a question answered no, and 1, further below, an
  // opened target.
  std::vector<Case> cases;
  for (const auto& r : runnable) cases.push_back({r, 0, false});
  cases.push_back({"file://" + runnable[2], 0, false});
  cases.push_back({dir + "/manual.txt", 0, false});
  cases.push_back({"javascript:alert(1)", 0, false});
  cases.push_back({"x; touch " + ran, 0, false});
  cases.push_back({doc + "\n", 0, false});
  cases.push_back({dir + "/missing.txt", 0, false});
  // Documents and folders are asked about, and the recorder answers no as a run
  // without a window does.
  cases.push_back({"file:///etc/passwd", -1, true});
  cases.push_back({doc, -1, true});
  cases.push_back({dir + "/folder", -1, true});
  for (const Case& c : cases) {
    // Cleared for each case, so the count below belongs to this target alone.
    ui.messages.clear();
    std::string why;
    EXPECT_EQ(plat::OpenLink(c.target, &why), c.result) << c.target;
    EXPECT_FALSE(why.empty()) << c.target;
    EXPECT_EQ(ui.messages.size(), c.asked ? 1u : 0u) << c.target;
  }
  EXPECT_FALSE(fs::exists(log));

  // Confirmed, the document goes to the opener; a web address needs no question.
  ui.messages.clear();
  // Holds a single yes. The first link uses it up, and the message count is checked again after
  // the web address to show that no second question came.
  ui.messageAnswers = {plat::IDYES};
  EXPECT_EQ(plat::OpenLink("file://" + dir + "/site%20plan.txt"), 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  // The question must show the decoded path, "site plan.txt" rather than "site%20plan.txt".
  EXPECT_NE(ui.messages[0].text.find(doc), std::string::npos);
  EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDNO);
  // Opening another program's document is never the default: Enter answers no.
  EXPECT_EQ(ui.messages[0].style & 0xF00u, static_cast<unsigned>(plat::MB_DEFBUTTON2));
  // The opener runs on its own: wait for its line.
  auto waitFor = [&](const std::string& line) {
    // Polls every 10 ms, for about 10 seconds at most in each loop. The second loop is needed
    // because the script writes its arguments before the line end, so the file can exist while its
    // line is incomplete.
    for (int i = 0; i < 1000 && !fs::exists(log); ++i) usleep(10000);
    for (int i = 0; i < 1000 && quortest::ReadFile(log).find('\n') == std::string::npos; ++i)
      usleep(10000);
    EXPECT_EQ(TakeLog(), line);
  };
  waitFor("[" + doc + "]\n");
  EXPECT_EQ(plat::OpenLink("https://example.com/a?b=1"), 1);
  EXPECT_EQ(ui.messages.size(), 1u);
  waitFor("[https://example.com/a?b=1]\n");
  EXPECT_FALSE(fs::exists(ran));
}

TEST_F(Opener, NoDesktopSessionMeansNothingIsStarted) {
  unsetenv("QUORVID_OPENER");
  // Kept so that the session variables can be put back at the end. The checks between are EXPECTs,
  // which go on after a failure, so the restoring lines are still reached.
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // With QUORVID_OPENER unset, the name falls back to the standard tool.
  EXPECT_EQ(plat::OpenerProgram(), "xdg-open");
  std::string why;
  EXPECT_FALSE(plat::OpenWithDesktop(dir, true, &why));
  EXPECT_EQ(why, "no desktop session");
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}

TEST_F(Opener, StartProgramPassesArgumentsAsTheyAre) {
  int status = -1;
  // No shell may interpret the arguments: the semicolon and $(id) arrive as text, and the empty
  // argument is kept as [].
  ASSERT_TRUE(plat::StartProgram(recorder, {"a b", "; rm -rf /", "$(id)", ""}, dir, true, &status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(TakeLog(), "[a b][; rm -rf /][$(id)][]\n");

  setenv("QUORTEST_EXIT", "7", 1);
  // A non-zero exit still returns true: the result says that the program started, and status
  // carries its exit code.
  ASSERT_TRUE(plat::StartProgram(recorder, {}, "", true, &status));
  EXPECT_EQ(status, 7);

  // Bare names are looked up on PATH.
  ASSERT_TRUE(plat::StartProgram("sh", {"-c", "exit 3"}, "", true, &status));
  EXPECT_EQ(status, 3);

  std::string plain = dir + "/plain.sh";
  quortest::WriteFile(plain, "#!/bin/sh\n");
  chmod(plain.c_str(), 0644);
  // Failures to start return false: no executable bit, a missing path, a name not on PATH, a
  // missing working folder and an empty name.
  EXPECT_FALSE(plat::StartProgram(plain, {}, "", true, &status));
  EXPECT_FALSE(plat::StartProgram(dir + "/missing", {}, "", true, &status));
  EXPECT_FALSE(plat::StartProgram("no-such-program-here", {}, "", true, &status));
  EXPECT_FALSE(plat::StartProgram(recorder, {}, dir + "/no-such-folder", true, &status));
  EXPECT_FALSE(plat::StartProgram("", {}, "", true, &status));
}

TEST_F(Opener, ProgramNotWaitedForRunsInTheBackground) {
  // With false the call does not wait for the script, so the log is polled for up to about 5
  // seconds, until the line end shows that the entry is complete.
  ASSERT_TRUE(plat::StartProgram(recorder, {"later"}, "", false));
  std::string got;
  for (int i = 0; i < 500 && got.find('\n') == std::string::npos; ++i) {
    usleep(10000);
    got = quortest::ReadFile(log);
  }
  EXPECT_EQ(got, "[later]\n");
}

}  // namespace
