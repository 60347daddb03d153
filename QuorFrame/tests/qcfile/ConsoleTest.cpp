#include <filesystem>
#include <string>
#include <vector>

#include "QuorFakeBatchWindow.h"
#include "QcFileRun.h"
#include "QuorTestUtil.h"

namespace {

namespace fs = std::filesystem;
using FakeProgress = quortest::FakeBatchWindow;
using qcfiletest::FileRun;
using quortest::FreshDir;

class Console : public FileRun {};

TEST_F(Console, ErrorTextsFailTheRunAndStopTextsEndIt) {
  const std::string cond = "error||failed|||abort";
  ASSERT_EQ(Run({"print(qc('cmd', 'printf \"all good\"', '', '" + cond + "', '1'))",
                 "print(qc('cmd', 'printf \"Build FAILED\\\\nmore\"', '', '" + cond + "', '1'))",
                 "local t = os.time()",
                 "print(qc('cmd', 'sh -c \"echo ABORT; sleep 20\"', '', '" + cond + "', '1'))",
                 "print(os.time() - t < 10)",
                 "print(qc('cmd', 'false', '', '', '1'))",
                 "print(qc('cmd', 'no-such-program-here', '', '', '1'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "0", "0", "true", "0", "0"}));
}

TEST_F(Console, ArgumentsAreNeverReadByAShell) {
  const std::string dir = FreshDir("cmd-argv");
  const std::string odd = "x; touch pwned #";
  ASSERT_EQ(Run({"print(qc('cmd', 'touch', " + Lit(dir) + ", '', '1', " + Lit(odd) + ", 'two words'))",
                 "print(qc('cmd', 'touch \"$(touch pwned2)\"', " + Lit(dir) + ", '', '1'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "1"}));
  EXPECT_TRUE(fs::exists(dir + "/" + odd));
  EXPECT_TRUE(fs::exists(dir + "/two words"));
  EXPECT_TRUE(fs::exists(dir + "/$(touch pwned2)"));
  EXPECT_FALSE(fs::exists(dir + "/pwned"));
  EXPECT_FALSE(fs::exists(dir + "/pwned2"));
}

TEST_F(Console, OutputGoesToTheBatchWindowAndACancelledWindowAnswersZero) {
  FakeProgress wnd;
  ASSERT_EQ(Run({"print(qc('cmd', 'printf \"line one\\\\nline two\"', '', '', '0'))",
                 // A chatty program: a large output is drained, not throttled.
                 "print(qc('cmd', 'head -c 3000000 /dev/zero', '', '', '0'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "1"}));
  EXPECT_NE(wnd.log.find("line one\nline two"), std::string::npos);

  wnd.cancelled = true;
  const std::string dir = FreshDir("cmd-cancel");
  ASSERT_EQ(Run({"qc('cmdMsg', 'x')",  // leaves no "1" behind
                 "JCallFunction('QC_TestOne', '', '')",
                 "print(qc('cmd', 'touch ran', " + Lit(dir) + ", '', '0'))"}),
            1)
      << out.m_sError;
  EXPECT_EQ(lines, (std::vector<std::string>{"0"}));
  EXPECT_FALSE(fs::exists(dir + "/ran"));
}

TEST_F(Console, MessagesAndProgressDriveTheBar) {
  FakeProgress wnd;
  wnd.pos = 40;
  ASSERT_EQ(Run({"qc('cmdMsg', '\\nhello', '1', '+5')", "qc('cmdMsg', 'x')"}), 1)
      << out.m_sError;
  EXPECT_EQ(wnd.pos, 45);
  EXPECT_EQ(wnd.log, "\nhellox");
  ASSERT_EQ(Run({"qc('cmdMsg', '', '0', '5')"}), 1);
  EXPECT_EQ(wnd.pos, 5);
  ASSERT_EQ(Run({"qc('cmdProgress', '0', '250')"}), 1);
  EXPECT_EQ(wnd.lo, 0);
  EXPECT_EQ(wnd.hi, 250);
  ASSERT_EQ(Run({"qc('cmdProgress', '+10')", "qc('cmdProgress', '0', '99999')"}), 1);
  EXPECT_EQ(wnd.pos, 15);
  EXPECT_EQ(wnd.hi, 32767);
  STDGlobeInfo()->AddFunction("QC_TestMode", [] {
    STDGlobeInfo()->SetResult(std::to_string(RunningScript()->m_nProgressMode));
  });
  ASSERT_EQ(Run({"print(qc('TestMode'))", "qc('cmdDlg', '1', 'Packing')", "print(qc('TestMode'))"}), 1);
  // The run's own progress window stays hidden for the rest of the run.
  EXPECT_EQ(lines, (std::vector<std::string>{"0", "-1"}));
  ASSERT_EQ(Run({"qc('cmdDlg', '0')"}), 1);
  EXPECT_FALSE(wnd.alive);
  EXPECT_EQ(FindBatchProgressWnd(), nullptr);
  // Without a window the functions do nothing and a second close is harmless.
  ASSERT_EQ(Run({"qc('cmdDlg', '0')", "qc('cmdMsg', 'y', '0', '7')"}), 1) << out.m_sError;
  EXPECT_EQ(wnd.pos, 15);
}

}  // namespace
