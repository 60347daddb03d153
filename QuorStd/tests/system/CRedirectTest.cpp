#include "QuorStd/CRedirect.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CWndRegistry.h"
#include "QuorTestUtil.h"

namespace {

struct Piece {
  std::string text;
  int type;
  bool replace;
};

class RecordingSink : public CRedirectSink {
 public:
  void Append(const std::string& text, int type, bool replaceLastLine) override {
    pieces.push_back({text, type, replaceLastLine});
  }
  std::string All(int type = -1) const {
    std::string s;
    for (const Piece& p : pieces)
      if (type < 0 || p.type == type) s += p.text;
    return s;
  }
  std::vector<Piece> pieces;
};

// Installs the seams for one test and removes them afterwards.
struct Seams {
  ~Seams() {
    CRedirect::SetMessagePump(nullptr);
    CRedirect::SetWindowCheck(nullptr);
  }
};

// A runner whose idle pause is short, so tests do not wait on the default 100 ms.
class QuickRedirect : public CRedirect {
 public:
  using CRedirect::CRedirect;
  QuickRedirect(const std::string& cmd, CRedirectSink* sink) : CRedirect(cmd, sink, "") {
    SetSleepInterval(5);
  }
};

std::string Sh(const std::string& script) { return "/bin/sh -c \"" + script + "\""; }

TEST(CRedirect, ShowsTheOutputOfBothStreamsAndCleansIt) {
  RecordingSink sink;
  QuickRedirect r(Sh("printf 'a\\bb\\r\\n'; echo err 1>&2; printf 'done Press any key to continue . . . tail'; exit 4"),
                  &sink);
  EXPECT_EQ(r.Run(), 1);  // ended by itself, whatever its exit status
  EXPECT_EQ(r.GetExitCode(), 4);
  EXPECT_FALSE(r.IsCancelled());
  EXPECT_EQ(sink.All(), "a b\nerr\ndone ");
  for (const Piece& p : sink.pieces) {
    EXPECT_EQ(p.type, CRedirect::MsgNormal);
    EXPECT_FALSE(p.replace);
  }
}

TEST(CRedirect, RunsWithoutAShell) {
  std::string dir = quortest::FreshDir("redirect-noshell");
  RecordingSink sink;
  CRedirect r("echo hi;touch pwned $(touch pwned2) `touch pwned3`", &sink, dir);
  EXPECT_EQ(r.Run(), 1);
  EXPECT_EQ(sink.All(), "hi;touch pwned $(touch pwned2) `touch pwned3`\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(CRedirect, ReportsAProgramThatCannotStart) {
  RecordingSink sink;
  CRedirect r("no-such-program-xyz --help", &sink, "");
  EXPECT_EQ(r.Run(), 0);
  ASSERT_EQ(sink.pieces.size(), 1u);
  EXPECT_EQ(sink.pieces[0].type, CRedirect::MsgRed);
  EXPECT_EQ(sink.pieces[0].text, std::string("进程创建错误\n") + std::strerror(ENOENT) + "\n");

  RecordingSink empty;
  CRedirect blank("   ", &empty, "");
  EXPECT_EQ(blank.Run(), 0);
  EXPECT_EQ(empty.All(CRedirect::MsgRed).rfind("进程创建错误\n", 0), 0u);
}

TEST(CRedirect, FailTextSplitBetweenReadsMarksTheRunFailed) {
  Seams seams;
  // The child writes the second half only after the runner has read the first, so the
  // condition text is always split between two reads: the child marks "first" once the
  // first half is in the pipe, and the read between two pumps that both see the mark
  // has drained it.
  const std::string cmd = Sh(
      "printf 'line 1\\nfatal Err'; touch first; while [ ! -e go ]; do sleep 0.01; done; "
      "printf 'or: disk full\\nok\\n'");
  auto runOnce = [&](CRedirect& r, bool wide) {
    std::string dir = quortest::FreshDir("redirect-split");
    r.m_sDirectory = dir;
    auto seen = std::make_shared<bool>(false);
    CRedirect::SetMessagePump([dir, seen] {
      if (*seen) {
        quortest::WriteFile(dir + "/go", "");
      } else {
        *seen = std::filesystem::exists(dir + "/first");
      }
    });
    return wide ? r.RunW() : r.Run();
  };
  for (bool withSink : {true, false}) {
    RecordingSink sink;
    QuickRedirect r(cmd, withSink ? &sink : nullptr);
    std::string cond = "ERROR: Disk";
    r.AddErrorCondition(cond, 1);
    EXPECT_EQ(cond, "error: disk");  // the caller's string is lower-cased
    EXPECT_EQ(runOnce(r, false), 0) << withSink;
    EXPECT_EQ(r.m_bFailed, 1);
    EXPECT_FALSE(r.IsCancelled());
    if (withSink) {
      EXPECT_EQ(sink.All(), "line 1\nfatal Error: disk full\nok\n");
      ASSERT_GE(sink.pieces.size(), 2u);
      EXPECT_EQ(sink.pieces[0].text, "line 1\nfatal Err");
    }
  }
  // RunW reports only whether the child ended by itself.
  QuickRedirect w(cmd, nullptr);
  w.AddErrorCondition(std::vector<std::string>{"ERROR: DISK"}, 1);
  EXPECT_EQ(runOnce(w, true), 1);
  EXPECT_EQ(w.m_bFailed, 1);
}

TEST(CRedirect, BlankConditionsAndTextsOnOtherLinesNeverMatch) {
  QuickRedirect r(Sh("printf 'a b\\tc\\nerr\\nor\\n'"), nullptr);
  r.AddErrorCondition(std::vector<std::string>{"", " ", "\t"}, 1);
  r.AddErrorCondition(std::vector<std::string>{"", " ", "\t", "error"}, 0);
  EXPECT_EQ(r.Run(), 1);
  EXPECT_EQ(r.m_bFailed, 0);
  EXPECT_FALSE(r.IsCancelled());
}

TEST(CRedirect, AbortTextEndsTheChildAndMarksTheRunCancelled) {
  RecordingSink sink;
  QuickRedirect r(Sh("echo starting; echo FATAL problem; exec sleep 30"), &sink);
  std::vector<std::string> conds{"Fatal"};
  r.AddErrorCondition(conds, 0);
  EXPECT_EQ(conds[0], "Fatal");  // the list form copies
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(r.Run(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
  EXPECT_TRUE(r.IsCancelled());
  EXPECT_EQ(r.GetExitCode(), -1);  // killed, not an exit status of 0
  EXPECT_EQ(sink.All(CRedirect::MsgRed), "\n取消.\n\n进程成功终止.\n");
  EXPECT_EQ(sink.All(CRedirect::MsgNormal).rfind("starting\n", 0), 0u);
}

TEST(CRedirect, AbortTextInTheLastOutputStillCancels) {
  QuickRedirect r(Sh("echo fatal"), nullptr);
  r.AddErrorCondition(std::vector<std::string>{"FATAL"}, 0);
  EXPECT_EQ(r.Run(), 0);
  EXPECT_TRUE(r.IsCancelled());
}

TEST(CRedirect, CancelReachesOnlyRunsInProgress) {
  Seams seams;
  RecordingSink sink;
  QuickRedirect r(Sh("echo go; exec sleep 30"), &sink);
  int pumps = 0;
  CRedirect::SetMessagePump([&] {
    if (++pumps == 1) {
      CRedirect::SetCancel(1);
      // A runner made after the cancel neither clears it nor inherits it.
      QuickRedirect later(Sh("echo later"), nullptr);
      EXPECT_FALSE(later.GetCancelToken()->load());
    }
  });
  EXPECT_EQ(r.Run(), 0);
  EXPECT_TRUE(r.IsCancelled());
  EXPECT_EQ(sink.All(CRedirect::MsgRed), "\n取消.\n\n进程成功终止.\n");

  CRedirect::SetMessagePump(nullptr);
  QuickRedirect next(Sh("echo fine"), nullptr);
  EXPECT_EQ(next.Run(), 1);
  EXPECT_FALSE(next.IsCancelled());
}

TEST(CRedirect, StopAndTheTokenCancelOneRunner) {
  Seams seams;
  QuickRedirect r(Sh("exec sleep 30"), nullptr);
  auto token = r.GetCancelToken();
  CRedirect::SetMessagePump([&] { token->store(true); });
  EXPECT_EQ(r.Run(), 0);
  EXPECT_TRUE(r.IsCancelled());

  QuickRedirect s(Sh("exec sleep 30"), nullptr);
  CRedirect::SetMessagePump([&] { s.Stop(); });
  EXPECT_EQ(s.Run(), 0);
  EXPECT_TRUE(s.IsCancelled());

  // The caller's own cancel, asked at every turn; a child that ignores the request to
  // end is killed after the grace time.
  CRedirect::SetMessagePump(nullptr);
  QuickRedirect t(Sh("trap '' TERM; echo ready; sleep 30; echo never"), nullptr);
  bool cancel = false;
  t.m_nGraceMs = 100;
  t.m_fnStopCheck = [&] { return cancel; };
  CRedirect::SetMessagePump([&] { cancel = true; });
  EXPECT_EQ(t.Run(), 0);
  EXPECT_TRUE(t.IsCancelled());
}

TEST(CRedirect, DestroyingTheRunnerFromThePumpEndsTheRunSafely) {
  Seams seams;
  RecordingSink sink;
  auto* r = new QuickRedirect(Sh("echo hello; exec sleep 30"), &sink);
  bool deleted = false;
  int nested = -1;
  CRedirect::SetMessagePump([&] {
    if (!deleted && !sink.pieces.empty()) {
      nested = r->Run();  // a second run of the same runner is refused
      deleted = true;
      delete r;
    }
  });
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(r->Run(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(nested, 0);
}

TEST(CRedirect, ClosedWindowSuppressesTheDisplayButNotTheConditions) {
  Seams seams;
  bool windowAlive = false;
  std::vector<std::string> asked;
  CRedirect::SetWindowCheck([&](const std::string& key) {
    asked.push_back(key);
    return windowAlive;
  });
  RecordingSink sink;
  QuickRedirect r(Sh("echo something failed"), &sink);
  r.m_sDlgKey = "BuildProgress";
  r.AddErrorCondition(std::vector<std::string>{"FAILED"}, 1);
  EXPECT_EQ(r.ValidDialog(), 0);
  EXPECT_EQ(r.Run(), 0);
  EXPECT_TRUE(sink.pieces.empty());
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0], "BuildProgress");

  windowAlive = true;
  RecordingSink shown;
  QuickRedirect v(Sh("echo visible"), &shown);
  v.m_sDlgKey = "BuildProgress";
  EXPECT_EQ(v.Run(), 1);
  EXPECT_EQ(shown.All(), "visible\n");

  CRedirect::SetWindowCheck(nullptr);
  EXPECT_EQ(v.ValidDialog(), 0);  // no registry to vouch for the window
  v.m_sDlgKey.clear();
  EXPECT_EQ(v.ValidDialog(), 1);
}

class PaneWindow : public CRegWnd {
 public:
  bool HasWindow() const override { return open; }
  void DestroyWindow() override { open = false; }
  bool open = true;
};

TEST(CRedirect, WithoutASeamTheWindowRegistryDecidesWhetherThePaneIsShown) {
  CRedirect::SetWindowCheck(nullptr);
  PaneWindow pane;
  STDGlobeInfo()->WndSetAt("RedirectPane", "RedirectPane", &pane);
  RecordingSink sink;
  QuickRedirect r(Sh("echo shown"), &sink);
  r.m_sDlgKey = "RedirectPane";
  r.AddErrorCondition(std::vector<std::string>{"SHOWN"}, 1);

  EXPECT_EQ(r.ValidDialog(), 1);
  EXPECT_EQ(r.Run(), 0);  // the fail text is seen
  EXPECT_EQ(sink.All(), "shown\n");

  pane.DestroyWindow();
  EXPECT_EQ(r.ValidDialog(), 0);
  RecordingSink hidden;
  QuickRedirect q(Sh("echo hidden"), &hidden);
  q.m_sDlgKey = "RedirectPane";
  EXPECT_EQ(q.Run(), 1);
  EXPECT_TRUE(hidden.pieces.empty());

  STDGlobeInfo()->WndRemoveKey("RedirectPane", "RedirectPane");
  EXPECT_EQ(r.ValidDialog(), 0);
}

TEST(CRedirect, OutputThatIsNotUtf8IsTakenAsCodePage936) {
  RecordingSink sink;
  // "中文" in code page 936, then UTF-8 "é" split by a pause between reads.
  QuickRedirect r(Sh("printf '\\326\\320\\316\\304\\n'; printf '\\303'; sleep 0.3; printf '\\251\\n'"), &sink);
  EXPECT_EQ(r.Run(), 1);
  EXPECT_EQ(sink.All(), "中文\né\n");
}

TEST(CRedirect, ShowMessageNormalisesLineEndsAndIgnoresANullPane) {
  RecordingSink sink;
  CRedirect::ShowMessage(&sink, "a\r\nb\r\r\nc\rd\n", CRedirect::MsgBold, 1);
  ASSERT_EQ(sink.pieces.size(), 1u);
  EXPECT_EQ(sink.pieces[0].text, "a\nb\nc\rd\n");
  EXPECT_EQ(sink.pieces[0].type, CRedirect::MsgBold);
  EXPECT_TRUE(sink.pieces[0].replace);
  CRedirect::ShowMessage(nullptr, "x", CRedirect::MsgRed, 0);  // must not crash
}

TEST(CRedirect, LookOfMessageTypes) {
  struct Case {
    int type;
    bool keep;
    int r, g, b;
    bool bold;
  } cases[] = {{0, false, 0, 0, 0, false},
               {1, false, 0, 0, 255, false},
               {2, false, 255, 0, 0, false},
               {3, false, 0, 0, 0, true},
               {7, true, 0, 0, 0, false}};
  for (const Case& c : cases) {
    CRedirect::TextLook l = CRedirect::LookOf(c.type);
    EXPECT_EQ(l.keepColour, c.keep) << c.type;
    EXPECT_EQ(l.red, c.r) << c.type;
    EXPECT_EQ(l.green, c.g) << c.type;
    EXPECT_EQ(l.blue, c.b) << c.type;
    EXPECT_EQ(l.bold, c.bold) << c.type;
  }
}

}  // namespace
