// The Quorvid program started from a shell: its command line, and the script run without
// a window that writes the script back only when the run succeeded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/JScript.h"
#include "QuorProgramRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "app/QuorvidCore.h"

namespace {

namespace fs = std::filesystem;

std::string ProgramPath() { return (quortest::StageDir() / "bin" / "Quorvid").string(); }

// The program's path goes in front as the first argument, so callers list only what follows it on
// the command line.
quortest::ProgramResult RunQuorvid(std::vector<std::string> args) {
  args.insert(args.begin(), ProgramPath());
  return quortest::RunArgv(args);
}

// A script with two actions, action 0 current.
std::string MakeScript(const std::string& dir, const std::string& code0, const std::string& code1) {
  JScript s;
  JAction a0;
  a0.m_asCode = {code0};
  s.m_actions.Add(a0);
  JAction a1;
  a1.m_asCode = {code1};
  s.m_actions.Add(a1);
  s.SetCurrentAction(0);
  const std::string path = dir + "/s.qcf";
  // EXPECT, not ASSERT: an ASSERT returns without a value, which a function returning a string
  // cannot do.
  EXPECT_EQ(s.SaveFile(path, 0), 1);
  return path;
}

// Only the script is in its folder: no temporary file was left behind.
bool NoTemporaryLeft(const std::string& dir) {
  int n = 0;
  // Every entry not named "s.qcf" counts, whatever its name. An empty folder passes too, so the
  // script itself has to be checked separately.
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename() == "s.qcf" ? 0 : 1;
  return n == 0;
}

TEST(QuorvidCommandLine, ParsesTheStartForms) {
  using quorvid::CommandLine;
  struct Case {
    std::vector<std::string> args;
    CommandLine::Shell shell;
    std::string script, action;
    size_t files;
  };
  // The rows fix the limits of the print-to form: a script is required, one action may follow, and
  // a third word makes the line bad. The switch is taken in either letter case, and the action
  // stays text here ("2", not 2).
  const std::vector<Case> cases = {
      {{}, CommandLine::kOpen, "", "", 0},
      {{"a.qcf", "b.qcf"}, CommandLine::kOpen, "", "", 2},
      {{"/pt", "s.qcf"}, CommandLine::kPrintTo, "s.qcf", "", 0},
      {{"-PT", "s.qcf", "2"}, CommandLine::kPrintTo, "s.qcf", "2", 0},
      {{"/pt"}, CommandLine::kBad, "", "", 0},
      {{"/pt", "s.qcf", "1", "x"}, CommandLine::kBad, "", "", 0},
      {{"--frobnicate"}, CommandLine::kBad, "", "", 0},
      {{"-h"}, CommandLine::kHelp, "", "", 0},
      {{"/?"}, CommandLine::kHelp, "", "", 0},
  };
  for (const Case& c : cases) {
    const CommandLine cl = quorvid::ParseCommandLine(c.args);
    const std::string what = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(cl.shell, c.shell) << what;
    // Script and action are compared for the print-to rows alone; the empty strings in the other
    // rows are only fillers.
    if (c.shell == CommandLine::kPrintTo) {
      EXPECT_EQ(cl.script, c.script) << what;
      EXPECT_EQ(cl.action, c.action) << what;
    }
    EXPECT_EQ(cl.files.size(), c.files) << what;
  }
  // No action given is -1, which keeps it apart from action 0. Text that is not a number gives 0,
  // the index of the first action.
  EXPECT_EQ(quorvid::ActionNumber(""), -1);
  EXPECT_EQ(quorvid::ActionNumber("2"), 2);
  EXPECT_EQ(quorvid::ActionNumber("abc"), 0);
}

TEST(QuorvidProgram, HelpAndBadCommandLines) {
  ASSERT_TRUE(fs::exists(ProgramPath()));
  const auto help = RunQuorvid({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("/pt"), std::string::npos);
  const auto bad = RunQuorvid({"--frobnicate"});
  EXPECT_EQ(bad.status, quorvid::kBadCommandLine);
  EXPECT_NE(bad.err.find("--frobnicate"), std::string::npos);

  // No window can be opened: a clear line and status 3, no crash.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const auto offscreen = RunQuorvid({});
  EXPECT_EQ(offscreen.status, 3);
  EXPECT_NE(offscreen.err.find("cannot open a window"), std::string::npos) << offscreen.err;
  // A display that cannot be reached: the same, not Qt's abort.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("DISPLAY", ":9987", 1);
  const auto unreachable = RunQuorvid({});
  EXPECT_EQ(unreachable.status, 3) << unreachable.err;
  // The expected text stops right after the display name, so the message may go on with further
  // detail.
  EXPECT_NE(unreachable.err.find("Quorvid: cannot open a window: the window system cannot be reached (DISPLAY=:9987"),
            std::string::npos)
      << unreachable.err;
  // With the platform choice and both display variables gone, the program has to notice the
  // missing display by itself, which gives a different message from the unreachable one above.
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const auto noDisplay = RunQuorvid({});
  EXPECT_EQ(noDisplay.status, 3);
  EXPECT_NE(noDisplay.err.find("no display"), std::string::npos) << noDisplay.err;
}

TEST(QuorvidProgram, PrintToRunsTheChosenActionAndWritesBackOnlyOnSuccess) {
  const std::string dir = quortest::FreshDir("quorvid_pt");
  // Action 0 fails, action 1 prints.
  const std::string qcf = MakeScript(dir, "error('boom')", "print('from action one')");
  // The file's whole content is kept, so that even a small change made by the failed run would
  // show in the comparison.
  const std::string before = quortest::ReadFile(qcf);

  // No action number is passed, so the script's own current action runs. MakeScript left that at
  // 0, the one that raises the error.
  const auto failed = RunQuorvid({"/pt", qcf});
  EXPECT_EQ(failed.status, quorvid::kRunFailed);
  EXPECT_NE(failed.err.find("boom"), std::string::npos) << failed.err;
  EXPECT_EQ(quortest::ReadFile(qcf), before) << "a failed run leaves the script untouched";
  EXPECT_TRUE(NoTemporaryLeft(dir));

  const auto ok = RunQuorvid({"/pt", qcf, "1"});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_NE(ok.out.find("from action one"), std::string::npos) << ok.out;
  EXPECT_TRUE(NoTemporaryLeft(dir));
  JScript back;
  ASSERT_EQ(back.ReadFile(qcf, 0), 1) << "the written-back script reads again";
  EXPECT_EQ(back.m_actions.GetSize(), 2);
  // The script was saved with action 0 current and the run was asked for action 1. Reading 1 back
  // shows that the file was really rewritten, with the chosen action as the current one.
  EXPECT_EQ(back.m_nCurAction, 1);
}

// A script of the installation (here the shipped sample) runs but is never rewritten.
TEST(QuorvidProgram, PrintToNeverWritesIntoTheInstallation) {
  const std::string sample = (quortest::StageDir() / "samples" / "site" / "site.qcf").string();
  ASSERT_TRUE(fs::exists(sample));
  const std::string before = quortest::ReadFile(sample);
  const std::string dir = quortest::FreshDir("quorvid_pt_install");
  const auto r = quortest::RunArgv({ProgramPath(), "/pt", sample}, dir);
  // Declining to write back is not a failure: the run still ends with 0 and only the error stream
  // tells of it.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("not written back"), std::string::npos) << r.err;
  EXPECT_EQ(quortest::ReadFile(sample), before);
}

TEST(QuorvidProgram, PrintToOfPlainTextAndOfMissingFiles) {
  const std::string dir = quortest::FreshDir("quorvid_pt_text");
  const std::string lua = dir + "/plain.lua";
  // The sum is left for the script to work out: "plain 3" stands nowhere in the source, so finding
  // it in the output proves that the text ran and was not merely echoed.
  quortest::WriteFile(lua, "print('plain ' .. (1 + 2))\n");
  const auto plain = RunQuorvid({"/pt", lua});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(plain.out.find("plain 3"), std::string::npos) << plain.out;
  EXPECT_EQ(quortest::ReadFile(lua), "print('plain ' .. (1 + 2))\n") << "a text file is never rewritten";

  // A text that names no file is reported, not run as code.
  const std::string marker = dir + "/ran";
  // If this argument were run as code it would create the marker file, so the marker's absence is
  // the proof that it was taken as a file name only.
  const auto code = RunQuorvid({"/pt", "io.open('" + marker + "','w'):close()"});
  EXPECT_EQ(code.status, quorvid::kFileProblem);
  EXPECT_NE(code.err.find("no such file"), std::string::npos);
  EXPECT_FALSE(fs::exists(marker));
}

// "QC_OPEN", in any letter case, reaches the program's opener; a record whose script
// does not exist opens nothing.
TEST(QuorvidFunctions, OpenCommandWordReachesTheOpener) {
  const std::string dir = quortest::FreshDir("quorvid_open");
  const std::string qcf = MakeScript(dir, "print(1)", "print(2)");
  quorvid::RegisterFunctions();
  std::vector<std::string> opened;
  // The opener holds a reference to the local list, so it must be taken out again before this test
  // returns. That happens ahead of the assertions, because a failing ASSERT leaves the function at
  // once.
  quorvid::SetDocumentOpener([&](const std::string& p) { opened.push_back(p); });
  // The script's path is the first field of the record, up to the first "|". The opener receives
  // that path alone, without the fields behind it.
  STDGlobeInfo()->RunFunction("QC_OPEN", qcf + "|名称|cmd|||");
  STDGlobeInfo()->RunFunction("qc_open", qcf + "|名称|cmd|||");
  STDGlobeInfo()->RunFunction("QC_OPEN", dir + "/missing.qcf|名称|cmd|||");
  quorvid::SetDocumentOpener(nullptr);
  // Two calls out of three open something: both spellings of the word do, the missing script does
  // not. The ASSERT also guards the two index reads below.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], qcf);
  EXPECT_EQ(opened[1], qcf);
  EXPECT_TRUE(STDGlobeInfo()->HasFunction("QR_OPTION"));
}

}  // namespace
