#include "platform/Process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "QuorTestUtil.h"

namespace {

using plat::Process;

// Reads until the child's output is closed and the child has ended.
std::string RunToEnd(Process& p, std::string* err = nullptr) {
  std::string out, e;
  while (!p.OutputClosed()) {
    if (p.Read(out, e, 1000) < 0) break;
  }
  p.Wait();
  if (err) *err = e;
  return out;
}

TEST(SplitCommandLine, FollowsTheWindowsQuotingRules) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"prog a b", {"prog", "a", "b"}},
      {"  prog   a\t\tb  ", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\x.exe\" /p", {"C:\\Program Files\\x.exe", "/p"}},
      {"c:\\dir\\prog.exe arg", {"c:\\dir\\prog.exe", "arg"}},
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p a\"b c\"d", {"p", "ab cd"}},
      {"p \"\"", {"p", ""}},
      {"p a\\\\b", {"p", "a\\\\b"}},            // backslashes not before a quote stay
      {"p a\\\"b", {"p", "a\"b"}},              // \" is a literal quote
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},      // \\" is one backslash, quote opens
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},        // \\\" is a backslash and a quote
      {"p \"a\"\"b\"", {"p", "a\"b"}},          // "" inside quotes
      {"p \"dir\\\\\"", {"p", "dir\\"}},        // trailing backslash before closing quote
      {"p ;rm -rf $HOME `x` |y", {"p", ";rm", "-rf", "$HOME", "`x`", "|y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::SplitCommandLine(c.line), c.args) << c.line;
}

TEST(Process, MergesStandardErrorAndReportsTheExitCode) {
  Process p;
  ASSERT_TRUE(p.Start({"/bin/sh", "-c", "echo out; echo err 1>&2; exit 3"}));
  std::string out = RunToEnd(p);
  EXPECT_EQ(out, "out\nerr\n");
  EXPECT_TRUE(p.Ended());
  EXPECT_EQ(p.ExitCode(), 3);
  EXPECT_EQ(p.TermSignal(), 0);
}

TEST(Process, KeepsStreamsApartWhenAsked) {
  Process p;
  Process::Options o;
  o.mergeStderr = false;
  ASSERT_TRUE(p.Start({"/bin/sh", "-c", "echo out; echo err 1>&2"}, o));
  std::string err;
  EXPECT_EQ(RunToEnd(p, &err), "out\n");
  EXPECT_EQ(err, "err\n");
  EXPECT_EQ(p.ExitCode(), 0);
}

TEST(Process, RunsInTheWorkingFolderWithEmptyInput) {
  std::string dir = quortest::FreshDir("proc-wd");
  Process p;
  Process::Options o;
  o.workDir = dir;
  // cat gets /dev/null, so it ends at once instead of reading our terminal.
  ASSERT_TRUE(p.Start({"/bin/sh", "-c", "pwd; cat"}, o));
  EXPECT_EQ(RunToEnd(p), std::filesystem::canonical(dir).string() + "\n");
}

TEST(Process, ArgumentsReachTheProgramLiterally) {
  std::string dir = quortest::FreshDir("proc-lit");
  std::string victim = dir + "/pwned";
  Process p;
  Process::Options o;
  o.workDir = dir;
  ASSERT_TRUE(p.Start(plat::SplitCommandLine("echo \"a b\" ;touch pwned $(touch pwned)"), o));
  EXPECT_EQ(RunToEnd(p), "a b ;touch pwned $(touch pwned)\n");
  EXPECT_FALSE(std::filesystem::exists(victim));
}

TEST(Process, ReportsAProgramThatCannotStart) {
  Process p;
  EXPECT_FALSE(p.Start({"/nonexistent/program-xyz"}));
  EXPECT_EQ(p.Error(), ENOENT);
  EXPECT_FALSE(p.Running());
  Process q;
  EXPECT_FALSE(q.Start({"no-such-program-in-path-xyz", "a"}));
  EXPECT_EQ(q.Error(), ENOENT);
  Process r;
  Process::Options o;
  o.workDir = "/nonexistent/folder";
  EXPECT_FALSE(r.Start({"/bin/true"}, o));
  EXPECT_NE(r.Error(), 0);
}

bool Gone(pid_t pid) {
  // A killed grandchild is reaped by init; until then it is a zombie.
  for (int i = 0; i < 200; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) return true;
    std::string s((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = s.rfind(')');
    if (close != std::string::npos && close + 2 < s.size() && s[close + 2] == 'Z') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(Process, KillEndsTheWholeProcessGroup) {
  Process p;
  ASSERT_TRUE(p.Start({"/bin/sh", "-c", "sleep 100 & echo $!; wait"}));
  std::string out;
  while (out.find('\n') == std::string::npos) ASSERT_GE(p.Read(out, 5000), 0);
  pid_t grandchild = static_cast<pid_t>(std::stol(out));
  ASSERT_GT(grandchild, 0);
  EXPECT_FALSE(p.TryWait());
  EXPECT_TRUE(p.Kill());
  EXPECT_TRUE(p.Ended());
  EXPECT_EQ(p.TermSignal(), SIGKILL);
  EXPECT_EQ(p.ExitCode(), -1);
  EXPECT_TRUE(Gone(grandchild));
}

TEST(Process, DestructorKillsARunningChild) {
  pid_t pid;
  {
    Process p;
    ASSERT_TRUE(p.Start({"sleep", "100"}));
    pid = p.Pid();
  }
  EXPECT_NE(::kill(pid, 0), 0);  // reaped by the destructor, so not even a zombie
}

// Terminate asks first: a child that heeds TERM ends by it. What ignores it, the leader
// or a grandchild, is killed once the grace time is over.
TEST(Process, TerminateAsksTheGroupFirstThenKillsWhatIsLeft) {
  struct Case {
    const char* script;
    int leaderSignal;
  };
  const Case cases[] = {
      {"(trap '' TERM; exec sleep 100) & echo $!; wait", SIGTERM},
      {"trap '' TERM; (exec sleep 100) & echo $!; wait", SIGKILL},
  };
  for (const Case& c : cases) {
    Process p;
    ASSERT_TRUE(p.Start({"/bin/sh", "-c", c.script}));
    std::string out;
    while (out.find('\n') == std::string::npos) ASSERT_GE(p.Read(out, 5000), 0);
    const pid_t grandchild = static_cast<pid_t>(std::stol(out));
    EXPECT_TRUE(p.Terminate(200)) << c.script;
    EXPECT_TRUE(p.Ended());
    EXPECT_EQ(p.TermSignal(), c.leaderSignal) << c.script;
    EXPECT_TRUE(Gone(grandchild)) << c.script;
  }
}

// The last-moment kill reaches every child still running, and only those.
TEST(Process, KillAllChildrenEndsTheGroupsOfRunningChildren) {
  Process ended, running;
  ASSERT_TRUE(ended.Start({"/bin/true"}));
  ended.Wait();
  ASSERT_TRUE(running.Start({"/bin/sh", "-c", "sleep 100 & echo $!; wait"}));
  std::string out;
  while (out.find('\n') == std::string::npos) ASSERT_GE(running.Read(out, 5000), 0);
  const pid_t grandchild = static_cast<pid_t>(std::stol(out));
  Process::KillAllChildren();
  running.Wait();
  EXPECT_EQ(running.TermSignal(), SIGKILL);
  EXPECT_TRUE(Gone(grandchild));
  EXPECT_EQ(ended.ExitCode(), 0);
}

}  // namespace
