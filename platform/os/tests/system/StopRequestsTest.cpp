// Stop requests as a shell user sends them, each to a program of its own (a forked
// child that installs the requests and never ends by itself).
#include "platform/StopRequests.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/Folders.h"

namespace {

using plat::StopRequests;

int g_noteFd = -1;

void Say(const char* text) {
  if (::write(g_noteFd, text, std::strlen(text)) < 0) {
  }
}

// The stuck run's note: which signal asked first.
void Note(int sig) { Say(sig == SIGINT ? "stuck by INT\n" : sig == SIGTERM ? "stuck by TERM\n" : "stuck by ?\n"); }

struct Ended {
  int status = 0;
  std::string said;     // what the child wrote: its checks, then the note
  std::string tempDir;  // its private temporary folder, made before the requests
};

// Runs the child's part in a forked process whose own temporary folder exists, and waits
// for it to end. The child writes its folder first, then what it checks.
template <class Part>
Ended RunChild(Part part) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    g_noteFd = pipeFds[1];
    ::alarm(60);  // a child nothing ends dies of SIGALRM instead of hanging the test
    Say((plat::ProcessTempDir() + "\n").c_str());
    part();
    for (;;) ::pause();  // a run that never ends
  }
  ::close(pipeFds[1]);
  Ended e;
  std::string all;
  char buf[256];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) != 0;)
    if (n > 0) all.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  EXPECT_EQ(::waitpid(pid, &e.status, 0), pid);
  const size_t nl = all.find('\n');
  e.tempDir = all.substr(0, nl);
  e.said = nl == std::string::npos ? std::string() : all.substr(nl + 1);
  return e;
}

std::atomic<int> g_stop{0};

// The flag and the count as the handler left them.
void SayState() {
  const std::string s = "stop " + std::to_string(g_stop.load()) + " count " + std::to_string(StopRequests::Count()) +
                        " first " + std::to_string(StopRequests::FirstSignal()) + "\n";
  Say(s.c_str());
}

TEST(StopRequests, AStuckRunEndsAfterTheGraceTimeWithItsNote) {
  const Ended e = RunChild([] {
    StopRequests::Install(&g_stop, &Note, std::chrono::seconds(1));
    SayState();
    ::raise(SIGINT);
    SayState();
  });
  ASSERT_TRUE(WIFEXITED(e.status)) << e.status;
  EXPECT_EQ(WEXITSTATUS(e.status), 1);
  EXPECT_EQ(e.said, "stop 0 count 0 first 0\nstop 1 count 1 first " + std::to_string(SIGINT) + "\nstuck by INT\n");
  EXPECT_FALSE(e.tempDir.empty());
  EXPECT_FALSE(std::filesystem::exists(e.tempDir)) << e.tempDir;
}

// A second request ends the program by its signal, long before the grace time is up,
// and after the run has ended too.
TEST(StopRequests, ASecondRequestEndsTheProgramAtOnceByItsSignal) {
  const struct {
    const char* what;
    bool runEnded;
    int first, second;
  } cases[] = {{"TERM then INT", false, SIGTERM, SIGINT},
               {"INT then TERM", false, SIGINT, SIGTERM},
               {"after the run ended", true, SIGTERM, SIGINT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Ended e = RunChild([&c] {
      StopRequests::Install(&g_stop, &Note, std::chrono::hours(1));
      if (c.runEnded) StopRequests::RunEnded();
      ::raise(c.first);
      SayState();
      ::raise(c.second);
    });
    ASSERT_TRUE(WIFSIGNALED(e.status)) << e.status << " " << e.said;
    EXPECT_EQ(WTERMSIG(e.status), c.second);
    EXPECT_EQ(e.said, "stop 1 count 1 first " + std::to_string(c.first) + "\n");
    EXPECT_FALSE(std::filesystem::exists(e.tempDir)) << e.tempDir;
  }
}

// The same signal again at once is the same request (sent to the program and to its
// process group): the run is given its grace time, as after one request.
TEST(StopRequests, TheSameSignalAgainAtOnceIsOneRequest) {
  const Ended e = RunChild([] {
    StopRequests::Install(&g_stop, &Note, std::chrono::seconds(1));
    ::raise(SIGTERM);
    ::raise(SIGTERM);
    SayState();
  });
  ASSERT_TRUE(WIFEXITED(e.status)) << e.status;
  EXPECT_EQ(WEXITSTATUS(e.status), 1);
  EXPECT_EQ(e.said, "stop 1 count 1 first " + std::to_string(SIGTERM) + "\nstuck by TERM\n");
}

// A run that has ended is left to end by itself: a first request's grace time passes
// without a note, and the program goes on until a second request ends it.
TEST(StopRequests, ARunThatHasEndedIsNotEndedByTheGraceTime) {
  const Ended e = RunChild([] {
    StopRequests::Install(&g_stop, &Note, std::chrono::milliseconds(20));
    StopRequests::RunEnded();
    ::raise(SIGTERM);
    // Far past the grace time; were the run taken as stuck, the program would end here.
    for (int i = 0; i < 50; ++i) ::usleep(10 * 1000);
    Say("still running\n");
    ::raise(SIGINT);
  });
  ASSERT_TRUE(WIFSIGNALED(e.status)) << e.status << " " << e.said;
  EXPECT_EQ(WTERMSIG(e.status), SIGINT);
  EXPECT_EQ(e.said, "still running\n");
}

}  // namespace
