// Commands typed into the host and its variables: only the suite's own command words
// travel, never a control character that would act as a key, and variables are read and
// written as the kind they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcOpr.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

// Filled by the command bodies that SetUp registers, in the order they run. It is global because
// those bodies are lambdas without captures, passed as plain function pointers, which cannot reach
// the fixture.
std::vector<std::string> g_ran;

class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    g_ran.clear();
    auto add = [](const char* name, AcRxFunctionPtr fn) {
      // Everything goes into the one group CMDTEST, which TearDown drops as a whole. A failed
      // ASSERT leaves only this lambda, so SetUp still goes on to the next command.
      ASSERT_EQ(acedRegCmds->addCommand("CMDTEST", name, name, 0, fn), Acad::eOk);
    };
    add("QC_DOCTEST", [] {
      char answer[256] = {0};
      // The 0 lets a space end the answer, so the command reads exactly one word. A further word
      // on the same line is left for the command line, which is why the tables below care about
      // what follows the first argument.
      const int r = acedGetString(0, "\nWord: ", answer);
      g_ran.push_back(std::string("QC_DOCTEST:") + (r == RTNORM ? answer : "-"));
    });
    // QC_EVIL carries the suite's prefix and EVIL does not. Both leave a trace when run, so an
    // empty g_ran proves that neither was reached.
    add("QC_EVIL", [] { g_ran.push_back("QC_EVIL"); });
    add("EVIL", [] { g_ran.push_back("EVIL"); });
  }
  // The same names are added again by the next SetUp, which asserts eOk, so they must be gone by
  // then. TearDown runs while the host member is still alive.
  void TearDown() override { acedRegCmds->removeGroup("CMDTEST"); }
  cadhost::Host host;
};

TEST_F(Commands, OnlySuiteCommandWordsWithoutControlCharactersAreTyped) {
  struct Case {
    std::string text;
    bool sent;
  } cases[] = {
      {"QC_DOCTEST hello", true},
      {"QR_OPTION", true},
      {"QS_TABLE \"a b\" 3", true},
      {"QD_DRAW", true},  // the drawing plug-in's, which the table frame asks for
      {"QD_", false},
      {"QX_DRAW", false},
      {"EVIL", false},
      {"_.EVIL", false},
      {"(command \"EVIL\")", false},
      {"qc_doctest", false},
      {"QC_", false},
      {"QC_DOC-TEST", false},
      {"QC_DOCTEST x\nEVIL", false},
      {"QC_DOCTEST x\rEVIL", false},
      {"QC_DOCTEST \x1b" "EVIL", false},
      {"QC_DOCTEST a\tb", false},
      {"QC_DOCTEST a\x7f", false},
      {"QC_DOCTEST a\xc2\x85" "EVIL", false},      // next line (C1)
      {"QC_DOCTEST a\xe2\x80\xa8" "EVIL", false},  // line separator
      {"QC_DOCTEST \xff", false},                  // not UTF-8
      // A word the command does not read would run as a command of its own.
      {"QC_DOCTEST hello EVIL", false},
      {"QC_DOCTEST hello _.evil", false},
      {"QC_DOCTEST 'EVIL", false},
      {"QC_DOCTEST (command)", false},
      {"QC_DOCTEST ARX", false},  // the host's own
      {"QC_DOCTEST hello 12,3.5 QC_EVIL", false},  // another suite command
      {"QC_DOCTEST hello 12,3.5 QC_NOSUCH", true},  // a word no command has
  };
  // Only the predicate is asked here and nothing is typed, so words such as QR_OPTION need no
  // registered command behind them.
  for (const Case& c : cases) EXPECT_EQ(CAcOpr::IsSuiteCommand(c.text), c.sent) << c.text;

  EXPECT_EQ(CAcOpr::ExecuteCommand("QC_DOCTEST hello"), 1);
  // The answer 1 only says that the text was accepted. Its effect is looked at after the host has
  // worked off its input.
  host.RunUntilIdle();
  EXPECT_EQ(g_ran, (std::vector<std::string>{"QC_DOCTEST:hello"}));

  g_ran.clear();
  host.ClearOutput();
  // Three of these begin with a valid QC_DOCTEST, so the whole text must be refused, not just its
  // tail. The escape before QC_EVIL needs no split literal, as Q is no hex digit; in the table
  // above \x1b is cut off from EVIL because the E would be read into the escape.
  for (const char* bad : {"QC_DOCTEST x\nQC_EVIL", "EVIL", "QC_DOCTEST \x1bQC_EVIL", "QC_DOCTEST hello QC_EVIL"})
    EXPECT_EQ(CAcOpr::ExecuteCommand(bad), 0) << bad;
  host.RunUntilIdle();
  EXPECT_TRUE(g_ran.empty()) << "nothing of a refused text was typed";
  EXPECT_NE(host.Output().find("命令被拒绝"), std::string::npos) << host.Output();
  EXPECT_EQ(CAcOpr::ExecuteCommand(""), 1) << "an empty command only cancels";
  host.RunUntilIdle();
  EXPECT_TRUE(g_ran.empty());
}

// Quotes stay part of their word, and an unclosed quote runs to the end of the text. Each space
// ends a word, so in "a  b" the second space ends an empty one, while a trailing space adds
// nothing.
TEST_F(Commands, ACommandLineSplitsAtSpacesKeepingQuotedParts) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"QC_OPEN \"/home/u/my plan.qcf\" 2", {"QC_OPEN", "\"/home/u/my plan.qcf\"", "2"}},
      {"QC_OPEN a \"b c", {"QC_OPEN", "a", "\"b c"}},
      {"QC_OPEN \"b c", {"QC_OPEN", "\"b c"}},
      {"", {}},
      {"QC_RUN", {"QC_RUN"}},
      {"a  b", {"a", "", "b"}},
      {"a b ", {"a", "b"}},
  };
  for (const Case& c : cases) {
    // The leftover entry must vanish: the result replaces what the vector held, even for the empty
    // text, which gives no words.
    std::vector<std::string> words = {"left over"};
    CAcOpr::AnalyseCommand(c.text, words);
    EXPECT_EQ(words, c.words) << c.text;
  }
}

TEST_F(Commands, VariablesAreReadAndWrittenAsTheKindTheyAre) {
  // These start values are none that a read here could give, so a rejected read that still wrote
  // to its target would show.
  int i = -7;
  double d = -7;
  std::string s = "untouched";
  // An integer written to a real variable is that number, not its bits in the wrong field.
  EXPECT_EQ(CAcOpr::SetVar("LTSCALE", 5), RTNORM);
  EXPECT_EQ(CAcOpr::GetVar("LTSCALE", d), RTNORM);
  EXPECT_EQ(d, 5.0);
  EXPECT_EQ(CAcOpr::GetVar("LTSCALE", i), RTREJ) << "a real is not read as an integer";
  EXPECT_EQ(i, -7);
  EXPECT_EQ(CAcOpr::GetVar("DWGNAME", i), RTREJ);
  EXPECT_EQ(CAcOpr::GetVar("OSMODE", s), RTREJ);
  EXPECT_EQ(s, "untouched");

  ASSERT_EQ(CAcOpr::SetVar("OSMODE", 37), RTNORM);
  // The three writes happen here, in order, while the array is initialised; the loop only looks at
  // their answers. 70000 is above 32767 and would become 4464 if it were cut to 16 bits.
  struct Case {
    const char* what;
    int status;
  } refused[] = {
      {"beyond 16 bits", CAcOpr::SetVar("OSMODE", 70000)},
      {"a fraction", CAcOpr::SetVar("OSMODE", 2.5)},
      {"text", CAcOpr::SetVar("OSMODE", std::string("3"))},
  };
  for (const Case& c : refused) EXPECT_NE(c.status, RTNORM) << c.what;
  EXPECT_EQ(CAcOpr::GetVar("OSMODE", i), RTNORM);
  EXPECT_EQ(i, 37) << "a refused write leaves the value";
  EXPECT_EQ(CAcOpr::SetVar("OSMODE", 3.0), RTNORM) << "a whole real becomes the integer";
  // An integer variable may be read into a double, since nothing is lost. The other direction was
  // rejected for LTSCALE above.
  EXPECT_EQ(CAcOpr::GetVar("OSMODE", d), RTNORM);
  EXPECT_EQ(d, 3.0);
  EXPECT_EQ(CAcOpr::SetVar("DWGNAME", 5), RTREJ);
  // An unknown name answers RTERROR, whereas a known variable of another kind answers RTREJ.
  EXPECT_EQ(CAcOpr::SetVar("NOSUCHVAR", 5), RTERROR);
  EXPECT_EQ(CAcOpr::SetVar("NOSUCHVAR", std::string("x")), RTERROR);

  const AcGePoint3d site(512345.5, 4012345.25, 0);
  AcGePoint3d p(1, 2, 3);
  EXPECT_EQ(CAcOpr::SetVar("LASTPOINT", site), RTNORM);
  EXPECT_EQ(CAcOpr::GetVar("LASTPOINT", p), RTNORM);
  cadstdtest::ExpectNear(p, site, "LASTPOINT");
  // p still holds the site from the read before, so the origin can only come from the failed read
  // itself. Integers and strings differ here: their targets stay untouched.
  EXPECT_NE(CAcOpr::GetVar("NOSUCHVAR", p), RTNORM);
  cadstdtest::ExpectNear(p, AcGePoint3d(0, 0, 0), "a failed read gives the origin");
  EXPECT_EQ(CAcOpr::SetVar("OSMODE", site), RTREJ);
  EXPECT_FALSE(CAcOpr::GetAutoCADVersion().empty());
}

int g_raised = 0;

TEST_F(Commands, TheHostWindowIsBroughtForwardBeforeACommandIsTyped) {
  g_raised = 0;
  acedGetAcadFrame()->SetBringToFront([] { ++g_raised; });
  CAcOpr::EnableCAD();
  EXPECT_EQ(g_raised, 1);
  EXPECT_EQ(CAcOpr::ExecuteCommand("QC_DOCTEST x"), 1);
  EXPECT_EQ(g_raised, 2);
  // The refusal comes before the window is raised, so the count stays at 2.
  EXPECT_EQ(CAcOpr::ExecuteCommand("EVIL"), 0);
  EXPECT_EQ(g_raised, 2) << "a refused command leaves the windows as they are";
  acedGetAcadFrame()->SetBringToFront(nullptr);
  CAcOpr::EnableCAD();  // no window: nothing to bring forward
  EXPECT_EQ(g_raised, 2);
  // The accepted QC_DOCTEST x is still waiting; it is run here, before TearDown removes its
  // command.
  host.RunUntilIdle();
}

// Starts at -1, which is neither answer, so a probe that never ran would show.
int g_running = -1;

TEST_F(Commands, ACommandRunsWhileAnOrdinaryCommandIsActive) {
  EXPECT_EQ(CAcOpr::IsRunningCmd(), 0);
  ASSERT_EQ(acedRegCmds->addCommand("CMDTEST", "PROBE", "PROBE", 0, [] { g_running = CAcOpr::IsRunningCmd(); }),
            Acad::eOk);
  // Same body as PROBE, so the different answer, 0 instead of 1, comes from which command is
  // active.
  ASSERT_EQ(acedRegCmds->addCommand("CMDTEST", "MATCHPROP", "MATCHPROP", 0,
                                    [] { g_running = CAcOpr::IsRunningCmd(); }),
            Acad::eOk);
  ASSERT_TRUE(host.RunCommand("PROBE"));
  EXPECT_EQ(g_running, 1);
  ASSERT_TRUE(host.RunCommand("MATCHPROP"));
  EXPECT_EQ(g_running, 0);
}

TEST_F(Commands, AHilightedEntityIsThePickFirstSelectionOfItsDrawing) {
  AcDbDatabase* first = acdbHostApplicationServices()->workingDatabase();
  const AcDbObjectId line = cadstdtest::Append(first->modelSpaceId(),
                                               new AcDbLine(AcGePoint3d(512000, 4012000, 0), AcGePoint3d(512010, 4012000, 0)));
  // The second drawing takes over as the current one, so Hilight has to switch back to the line's
  // own drawing.
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  EXPECT_EQ(CAcOpr::Hilight(line), 1);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), first) << "its drawing made current";
  resbuf *grips = nullptr, *picked = nullptr;
  ASSERT_EQ(acedSSGetFirst(&grips, &picked), RTNORM);
  ads_name ent;
  ASSERT_EQ(acedSSName(picked->resval.rlname, 0, ent), RTNORM);
  AcDbObjectId got;
  ASSERT_EQ(acdbGetObjectId(got, ent), Acad::eOk);
  EXPECT_EQ(got, line);
  // The set is freed first, while the buffer that holds its name still exists.
  acedSSFree(picked->resval.rlname);
  acutRelRb(picked);
  EXPECT_EQ(CAcOpr::Hilight(AcDbObjectId()), 0);
}

}  // namespace
