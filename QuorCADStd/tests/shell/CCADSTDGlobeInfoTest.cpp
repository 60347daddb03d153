// The shell object: suite commands started with an argument list that is never typed,
// and view changes handed to the registered handler once, not again while it runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/CadHost.h"

namespace {

// Kept at file scope because the registered commands are lambdas without captures and can report
// only through globals.
std::vector<std::string> g_args;
int g_runs = 0;

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    g_args.clear();
    g_runs = 0;
    // The test command copies the argument list it finds when it runs, so the tests see what a
    // real suite command would receive.
    ASSERT_EQ(acedRegCmds->addCommand("SHELLTEST", "QC_ARGTEST", "QC_ARGTEST", 0,
                                      [] {
                                        ++g_runs;
                                        g_args.clear();
                                        CCADSTDGlobeInfo* info = CADSTDGlobeInfo();
                                        for (int i = 0; i < info->GetACmdParameterCount(); ++i)
                                          g_args.push_back(info->GetACmdParameter(i));
                                        // Reads one index before the list and one past it. Both
                                        // must give an empty string, so the last entry is exactly
                                        // "[]"; text between the brackets would show a bad range
                                        // check.
                                        g_args.push_back("[" + info->GetACmdParameter(-1) +
                                                         info->GetACmdParameter(info->GetACmdParameterCount()) + "]");
                                      }),
              Acad::eOk);
    // Leaves a trace only when the host really runs it. It does not raise g_runs, which counts the
    // suite command alone.
    ASSERT_EQ(acedRegCmds->addCommand("SHELLTEST", "EVIL", "EVIL", 0, [] { g_args.push_back("EVIL"); }), Acad::eOk);
  }
  // The group is removed while the host member still exists, since members are destroyed only
  // after TearDown.
  void TearDown() override { acedRegCmds->removeGroup("SHELLTEST"); }
  cadhost::Host host;
};

TEST_F(Shell, ACommandsArgumentsTravelInTheListNotAsTypedInput) {
  CCADSTDGlobeInfo* info = CADSTDGlobeInfo();
  std::vector<std::string> more = {"c d", "EVIL"};
  // Bars split the first string into the command and its leading arguments, and the vector is
  // added after them: a, b, then "c d" and "EVIL". The blank inside "c d" does not split it.
  ASSERT_EQ(info->RunACmd("QC_ARGTEST|a|b", more), 1);
  host.RunUntilIdle();
  EXPECT_EQ(g_runs, 1);
  EXPECT_EQ(g_args, (std::vector<std::string>{"a", "b", "c d", "EVIL", "[]"})) << "EVIL is an argument, never run";

  ASSERT_EQ(info->RunACmd("QC_ARGTEST", "x", "", "y"), 1);
  host.RunUntilIdle();
  EXPECT_EQ(g_args, (std::vector<std::string>{"x", "y", "[]"})) << "empty parameters are left out";

  // Refused: the list stays as the last command left it and nothing runs.
  std::vector<std::string> none;
  std::vector<std::string> keyed = {"ok", "x\rEVIL"};
  // The refused inputs are an empty command, a command outside the suite, a blank or line break
  // after the command name, and control characters in an argument, whether it came in the string
  // or in the vector. If typed, a line break would end the input and start EVIL as a command.
  struct Case {
    std::string command;
    std::vector<std::string>* params;
  } refused[] = {
      {"", &none},
      {"EVIL|a", &none},
      {"QC_ARGTEST EVIL", &none},
      {"QC_ARGTEST\nEVIL", &none},
      {"QC_ARGTEST|a\nEVIL", &none},
      {"QC_ARGTEST|\x1b", &none},
      {"QC_ARGTEST", &keyed},
  };
  for (const Case& c : refused) EXPECT_EQ(info->RunACmd(c.command, *c.params), 0) << c.command;
  host.RunUntilIdle();
  // Still the two accepted calls from above, so none of the refused ones reached the command.
  EXPECT_EQ(g_runs, 2);
  EXPECT_EQ(info->GetACmdParameter(0), "x");
  EXPECT_EQ(info->GetACmdParameter(1), "y");
  EXPECT_EQ(info->GetACmdParameter(2), "");
}

// A script's command: the user's own runs a host command as typed and a suite command
// with its list; while a drawing's script runs, neither is typed and the refusal is said.
TEST_F(Shell, AScriptsCommandRunsForTheUsersOwnScriptOnly) {
  CCADSTDGlobeInfo* info = CADSTDGlobeInfo();
  std::vector<std::string> none;
  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "a drawing's script" : "the user's own script");
    g_args.clear();
    g_runs = 0;
    host.ClearOutput();
    for (const char* command : {"QC_ARGTEST|a", "EVIL"}) {
      {
        // The scope object marks a drawing's script as running and exists only in that case. It
        // ends before the host goes idle, so the refusal has to be made during the call and not
        // when the command would run.
        std::unique_ptr<CLuaRestricted::Scope> scope(kept ? new CLuaRestricted::Scope : nullptr);
        EXPECT_EQ(info->RunScriptCmd(command, none), kept ? 0 : 1) << command;
      }
      host.RunUntilIdle();
    }
    EXPECT_EQ(g_runs, kept ? 0 : 1);
    // The suite command clears the list and writes "a" and "[]", then the host command adds
    // "EVIL", so the order also shows that both ran in the order given.
    EXPECT_EQ(g_args, kept ? std::vector<std::string>{} : (std::vector<std::string>{"a", "[]", "EVIL"}));
    EXPECT_EQ(host.Output().find("图中保存的脚本不能向CAD发送命令") != std::string::npos, kept) << host.Output();
  }
}

std::vector<std::string> g_params;
int g_handled = 0;

TEST_F(Shell, AViewChangeRunsTheHandlerOnceEvenWhenItMovesTheView) {
  CCADSTDGlobeInfo* info = CADSTDGlobeInfo();
  // The view changes below reach the shell only between Start and Stop.
  info->Start();
  g_handled = 0;
  CAcOpr::SetCurrentView(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0), nullptr);
  EXPECT_EQ(g_handled, 0) << "no handler registered: nothing runs";

  STDGlobeInfo()->AddFunction(CCADSTDGlobeInfo::kViewChanged, [] {
    ++g_handled;
    g_params.clear();
    // Reads two places beyond the six parameters, which must come back empty as well, hence the
    // eight empty strings expected below.
    for (int i = 0; i < 8; ++i) g_params.push_back(STDGlobeInfo()->GetParameter(i));
    // A linked view follows: that change must not come back here.
    CAcOpr::SetCurrentView(AcGePoint3d(512000, 4012000, 0), AcGePoint3d(512100, 4012050, 0), nullptr);
  });
  CAcOpr::SetCurrentView(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 10, 0), nullptr);
  EXPECT_EQ(g_handled, 1);
  EXPECT_EQ(g_params, std::vector<std::string>(8)) << "six empty parameters";
  // If the guard against nested runs stayed set after the first change, the count would remain at
  // 1 here.
  CAcOpr::SetCurrentView(AcGePoint3d(0, 0, 0), AcGePoint3d(30, 10, 0), nullptr);
  EXPECT_EQ(g_handled, 2) << "the flag is down again after each run";

  info->Stop();
  CAcOpr::SetCurrentView(AcGePoint3d(0, 0, 0), AcGePoint3d(40, 10, 0), nullptr);
  EXPECT_EQ(g_handled, 2) << "stopped: no reactor";
  // The function table is shared by the whole process, so a handler left in it could be run by
  // later tests.
  STDGlobeInfo()->DelFunction(CCADSTDGlobeInfo::kViewChanged);
}

}  // namespace
