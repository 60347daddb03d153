#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

using cadhost::Host;

std::vector<std::string> g_log;

void CmdA() { g_log.push_back("A"); }
void CmdB() { g_log.push_back("B"); }
void CmdAsk() {
  ACHAR text[64];
  const int st = acedGetString(0, "\nValue: ", text, sizeof text);
  g_log.push_back(st == RTNORM ? std::string("ask:") + text : "ask:cancel");
}
void CmdUndoLike() {
  ACHAR opt[64];
  acedInitGet(0, "BEgin End");
  const int st = acedGetKword("\nOption [BEgin/End]: ", opt, sizeof opt);
  g_log.push_back(st == RTNORM ? std::string("undo:") + opt : "undo:none");
}

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  Host host;
};

TEST_F(CommandTest, GroupsRegistrationShadowingAndRemoval) {
  AcEdCommandStack* s = acedRegCmds;
  ASSERT_EQ(s, &host.Commands());
  EXPECT_EQ(s->addCommand("G1", "QC_DRAW", "QC_DRAW", ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, CmdA), Acad::eOk);
  EXPECT_EQ(s->addCommand("G1", "qc_draw", "x", 0, CmdB), Acad::eDuplicateKey) << "names compare without case";
  EXPECT_EQ(s->addCommand("G1", "BAD NAME", "x", 0, CmdB), Acad::eInvalidInput);
  EXPECT_EQ(s->addCommand("G1", "NOFUNC", "x", 0, nullptr), Acad::eInvalidInput);
  EXPECT_EQ(s->addCommand("G2", "QC_DRAW", "LOCALNAME", 0, CmdB), Acad::eOk);

  ASSERT_NE(s->lookupGlobalCmd("qc_draw"), nullptr);
  EXPECT_STREQ(s->lookupGlobalCmd("qc_draw")->groupName(), "G2") << "the later group shadows";
  EXPECT_STREQ(s->lookupLocalCmd("localname")->globalName(), "QC_DRAW");
  EXPECT_EQ(s->commandsOfGroup("G1").size(), 1u);
  EXPECT_EQ(s->commandsOfGroup("G1")[0]->commandFlags(), 3);

  host.Input().AddScriptLines({"QC_DRAW", "_.LOCALNAME"});
  host.RunUntilIdle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"B", "B"}));

  EXPECT_EQ(s->removeGroup("G2"), Acad::eOk);
  EXPECT_EQ(s->removeGroup("G2"), Acad::eKeyNotFound);
  host.Input().AddScriptLines({"QC_DRAW"});
  host.RunUntilIdle();
  EXPECT_EQ(g_log.back(), "A") << "the earlier command shows again";
  EXPECT_EQ(s->removeCmd("G1", "QC_DRAW"), Acad::eOk);
  EXPECT_EQ(s->lookupGlobalCmd("QC_DRAW"), nullptr);
}

TEST_F(CommandTest, ACommandsOwnerModuleTakesItsCommandsAlong) {
  int app1 = 0, app2 = 0;
  AcEdCommandStack& s = host.Commands();
  s.setRegisteringApp(&app1);
  s.addCommand("M1", "ONE", "ONE", 0, CmdA);
  s.addCommand("M1", "TWO", "TWO", 0, CmdA);
  s.setRegisteringApp(&app2);
  s.addCommand("M2", "THREE", "THREE", 0, CmdB);
  s.setRegisteringApp(nullptr);
  EXPECT_EQ(s.lookupGlobalCmd("ONE")->commandApp(), &app1);
  EXPECT_EQ(s.removeCommandsOfApp(&app1), 2);
  EXPECT_EQ(s.lookupGlobalCmd("TWO"), nullptr);
  EXPECT_NE(s.lookupGlobalCmd("THREE"), nullptr);
}

TEST_F(CommandTest, TransparentCommandsRunInsideAPromptOthersAreRefused) {
  host.Commands().addCommand("G", "ASK", "ASK", 0, CmdAsk);
  host.Commands().addCommand("G", "TP", "TP", ACRX_CMD_TRANSPARENT, CmdA);
  host.Commands().addCommand("G", "MODALONLY", "MODALONLY", 0, CmdB);
  host.Input().AddScriptLines({"ASK", "'TP", "'MODALONLY", "answer"});
  host.RunUntilIdle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"A", "ask:answer"}));
  EXPECT_NE(host.Output().find("may not be invoked transparently"), std::string::npos);
  // The prompt is shown again after the transparent command.
  const std::string& out = host.Output();
  const auto first = out.find("Value: ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(out.find("Value: ", first + 1), std::string::npos);
  EXPECT_EQ(host.Failures(), 0);
}

TEST_F(CommandTest, SentTextRunsWhenTheHostNextReadsNotDuringTheCall) {
  static Host* h = nullptr;
  h = &host;
  host.Commands().addCommand("G", "SENDER", "SENDER", 0, [] {
    h->SendString("\x1b" "A\n");
    g_log.push_back("sender-returns");
  });
  host.Commands().addCommand("G", "A", "A", 0, CmdA);
  host.Input().AddScriptLines({"SENDER", "B"});
  host.Commands().addCommand("G", "B", "B", 0, CmdB);
  host.RunUntilIdle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"sender-returns", "A", "B"}));
}

// Keys a command's own code sends start a command after it, not an answer to the prompt
// that follows in it; keys sent while it waits at a prompt (a click in a plug-in's
// window) answer that prompt.
TEST_F(CommandTest, KeysSentByACommandsCodeWaitForItToEnd) {
  static Host* h = nullptr;
  h = &host;
  host.Commands().addCommand("G", "SENDER", "SENDER", 0, [] {
    h->SendKeysFromCode("\x1b" "A\n");
    CmdAsk();
  });
  host.Commands().addCommand("G", "A", "A", 0, CmdA);
  host.Commands().addCommand("G", "B", "B", 0, CmdB);
  host.Commands().addCommand("G", "ASK", "ASK", 0, CmdAsk);
  host.Input().AddScriptLines({"SENDER", "typed", "B"});
  host.RunUntilIdle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"ask:typed", "A", "B"}));
  EXPECT_EQ(host.Failures(), 0);

  g_log.clear();
  host.SetInputWaiter([] {
    static bool once = false;
    if (once) return false;
    once = true;
    h->SendKeysFromCode("clicked\n");
    return true;
  });
  host.Input().AddScriptLines({"ASK"});
  host.RunUntilIdle();
  host.SetInputWaiter(nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"ask:clicked"}));
}

// Esc at a prompt says so and ends the line: the next command starts a line of its own.
TEST_F(CommandTest, EscAtAPromptIsSaidAndEndsTheLine) {
  host.Commands().addCommand("G", "ASK", "ASK", 0, CmdAsk);
  host.Commands().addCommand("G", "A", "A", 0, CmdA);
  host.SendString("ASK\n\x1b" "A\n");
  host.RunUntilIdle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"ask:cancel", "A"}));
  EXPECT_NE(host.Output().find("Value: *Cancel*\nA\n"), std::string::npos) << host.Output();
}

TEST_F(CommandTest, CommandListsRunNowAndNeverReadTheScript) {
  host.Commands().addCommand("G", "UNDO", "UNDO", 0, CmdUndoLike);
  host.Commands().addCommand("G", "ASK", "ASK", 0, CmdAsk);
  static int st1 = 0, st2 = 0, st3 = 0;
  host.Commands().addCommand("G", "CALLER", "CALLER", 0, [] {
    st1 = acedCommandS(RTSTR, "_.UNDO", RTSTR, "BE", RTNONE);
    st2 = acedCommandS(RTSTR, "_.ASK", RTNONE);  // asks beyond the list: cancelled
    char name[] = "NOSUCH";
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = name;
    st3 = acedCmdS(&rb);
  });
  host.Input().AddScriptLines({"CALLER", "A"});
  host.Commands().addCommand("G", "A", "A", 0, CmdA);
  host.RunUntilIdle();
  EXPECT_EQ(st1, RTNORM);
  EXPECT_EQ(st2, RTCAN);
  EXPECT_EQ(st3, RTERROR);
  EXPECT_EQ(g_log, (std::vector<std::string>{"undo:BEgin", "ask:cancel", "A"}))
      << "the script's next line was not taken by the listed command";
}

TEST_F(CommandTest, EnterAtTheCommandPromptRepeatsTheLastCommand) {
  host.Commands().addCommand("G", "A", "A", 0, CmdA);
  host.Commands().addCommand("G", "ASK", "ASK", 0, CmdAsk);
  host.Commands().addCommand("G", "B", "B", ACRX_CMD_TRANSPARENT, CmdB);
  // Enter before any command does nothing; inside a command it answers the prompt.
  host.Input().AddScriptLines({"", "A", "", "ASK", "'B", "", "", "x"});
  host.RunUntilIdle();
  // The second Enter at the prompt repeats ASK, not the transparent B run inside it.
  EXPECT_EQ(g_log, (std::vector<std::string>{"A", "A", "B", "ask:", "ask:x"}));
  EXPECT_EQ(host.Failures(), 0);
}

TEST_F(CommandTest, UnknownCommandsAndRefusedLoadsStopTheRun) {
  host.Commands().addCommand("G", "A", "A", 0, CmdA);
  host.Input().AddScriptLines({"A", "NOSUCHCMD", "A"});
  host.RunUntilIdle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"A"}));
  EXPECT_EQ(host.Failures(), 1);
  ASSERT_FALSE(host.Messages().empty());
  EXPECT_EQ(host.Messages().back(), "Unknown command \"NOSUCHCMD\".");
  EXPECT_TRUE(host.Input().Empty());
  // The failure ended that run only: what is typed afterwards runs whole.
  host.Input().AddScriptLines({"A", "A"});
  host.RunUntilIdle();
  EXPECT_EQ(g_log, (std::vector<std::string>{"A", "A", "A"}));

  struct Case {
    std::string line, kind;
  };
  const Case cases[] = {
      {"(load \"/opt/q/sys/x.lsp\")", "LISP"},
      {"(command \"netload\" \"/opt/q/a.dll\")", ".NET assembly"},
  };
  for (const Case& c : cases) {
    Host h;
    h.Input().AddScriptLines({c.line, "QUIT"});
    h.RunUntilIdle();
    ASSERT_EQ(h.RefusedLoads().size(), 1u) << c.line;
    EXPECT_EQ(h.RefusedLoads()[0], c.kind + ": " + c.line);
    EXPECT_EQ(h.Failures(), 1);
    EXPECT_FALSE(h.QuitRequested()) << "nothing after the refusal ran";
  }
  Host h;
  h.Input().AddScriptLines({"NETLOAD", "\"/opt/q/my lib.dll\""});
  h.RunUntilIdle();
  ASSERT_EQ(h.RefusedLoads().size(), 1u);
  EXPECT_EQ(h.RefusedLoads()[0], ".NET assembly: /opt/q/my lib.dll");
}

}  // namespace
