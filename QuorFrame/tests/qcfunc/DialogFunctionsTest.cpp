#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QcFuncTestRun.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"

namespace {

using qctest::ScriptRun;

class DialogFunctions : public ScriptRun {
 protected:
  // A script file whose window action describes a window, sets b and c and asks for
  // its window (return code 0); without asking, a description alone opens nothing.
  static std::string WindowScript(const std::string& dir, bool withWindow = true, bool asks = true) {
    JScript s = qctest::Script("", {"print('main of window script')"});
    std::vector<std::string> layout{"JCallFunction('Dialog', 'window text', 'n')", "JSetVar('b', 'from window')"};
    if (asks) layout.push_back("returnOK(0)");
    if (withWindow) s.m_actions.Add(quortest::MakeAction("layout", layout, JAction::kWindowLayout));
    quortest::AddVariable(s, 1, "b", "b0");
    quortest::AddVariable(s, 1, "c", "cw");
    const std::string path = dir + (!withWindow ? "/nowin.qcf" : asks ? "/win.qcf" : "/noask.qcf");
    s.m_sFilePath = path;
    EXPECT_EQ(s.SaveFile(path, 0), 1);
    return path;
  }
  JScript Caller(const std::string& dir, const std::string& call) {
    JScript s = qctest::Script(dir + "/main.qcf",
                               {"print(JCallFunction('DoModalDlg', " + call + ", 's'))",
                                "print(JCallFunction('MsgMap', 'after_1=|=onAfter', 's'))",
                                "print('still running')"});
    quortest::AddVariable(s, 1, "a", "a0");
    quortest::AddVariable(s, 1, "c", "c0");
    return s;
  }
};

TEST_F(DialogFunctions, DescriptionsStylesAndEventMapWithoutAWindow) {
  JScript script = qctest::Script(
      "", {"print(JCallFunction('Dialog', 'one', 's'))", "print(JCallFunction('Dialog', 'two', 's'))",
           "print(JCallFunction('Dialog', '', 's'))", "print(JCallFunction('Dialog', 'three', 's'))",
           "print(JCallFunction('DialogStyle', '3=||=font=||=bold', 's'))",
           "print(JCallFunction('DialogStyle', '', 's'))",
           "print(JCallFunction('DialogStyle', '4=||=color', 's'))",
           "print(JCallFunction('DialogGetStyle', '7=||=k=||=given', 's'))",
           "print('[' .. JCallFunction('DialogGetStyle', '7', 's') .. ']')",
           "print(JCallFunction('MsgMap', 'click_3=|=onClick', 's'))",
           "print(JCallFunction('MsgMap', 'gone_1=|=x', 's'))",
           "print(JCallFunction('MsgMap', 'gone_1', 's'))",
           "print(JCallFunction('MsgMap', 'absent_9', 's'))",
           "print(JCallFunction('DoModalSubDlg', '0', 's'))"});
  EXPECT_EQ(Run(script), "0\n1\n-1\n0\n0\n0\n0\ngiven\n[]\n1\n1\n1\n1\n0");
  ASSERT_EQ(out.m_saDialog.size(), 1u);
  EXPECT_EQ(out.m_saDialog[0], "three");
  ASSERT_EQ(out.m_billDlgStyle.size(), 1u);
  EXPECT_EQ(out.m_billDlgStyle[0].m_sName, "4");
  EXPECT_EQ(out.m_billDlgStyle[0].m_sValue, "color");
  std::string handler;
  EXPECT_TRUE(script.m_mapMessages.Lookup("click_3", handler));
  EXPECT_EQ(handler, "onClick");
  EXPECT_EQ(script.m_mapMessages.GetCount(), 1);
}

TEST_F(DialogFunctions, ModalWindowOfAnotherScriptCopiesChosenValuesOnOk) {
  const std::string dir = quortest::FreshDir("qc_modal");
  WindowScript(dir);
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  ui.messageAnswers = {plat::IDOK};
  JScript caller = Caller(dir, "'win.qcf=|=a=b||c|||ignored=x'");
  EXPECT_EQ(Run(caller), "1\n1\nstill running");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "window text");
  EXPECT_EQ(ui.messages[0].style & 0xF, plat::MB_OKCANCEL);
  EXPECT_EQ(caller.m_variables.GetValue("a"), "from window");
  EXPECT_EQ(caller.m_variables.GetValue("c"), "cw");
  // The calling run stayed usable after the nested run: its event map took the entry.
  std::string handler;
  EXPECT_TRUE(caller.m_mapMessages.Lookup("after_1", handler));
}

TEST_F(DialogFunctions, ModalWindowCancelledOrWithoutCopyBackPartChangesNothing) {
  const std::string dir = quortest::FreshDir("qc_modal_cancel");
  WindowScript(dir);
  WindowScript(dir, false);
  WindowScript(dir, true, false);
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  struct Case {
    std::string call;
    int answer;
    std::string printed;
  } cases[] = {
      {"'win.qcf=|=a=b|||'", plat::IDCANCEL, "0\n1\nstill running"},
      {"'win.qcf=|=a=b'", plat::IDOK, "1\n1\nstill running"},  // no "|||": nothing copied
      {"'nowin.qcf=|=a=b|||'", plat::IDOK, "0\n1\nstill running"},
      {"'noask.qcf=|=a=b|||'", plat::IDOK, "0\n1\nstill running"},
      {"'missing.qcf=|=a=b|||'", plat::IDOK, "0\n1\nstill running"},
  };
  for (const Case& c : cases) {
    ui.messageAnswers = {c.answer};
    JScript caller = Caller(dir, c.call);
    EXPECT_EQ(Run(caller), c.printed) << c.call;
    EXPECT_EQ(caller.m_variables.GetValue("a"), "a0") << c.call;
  }
}

TEST_F(DialogFunctions, HeadlessRunTakesTheDefaultButtonAndNeverBlocks) {
  const std::string dir = quortest::FreshDir("qc_modal_headless");
  WindowScript(dir);
  plat::UiRecorder ui;  // no answers queued: the headless default
  plat::ScopedUiHost host(&ui);
  JScript caller = Caller(dir, "'win.qcf=|=a=b|||'");
  EXPECT_EQ(Run(caller), "1\n1\nstill running");
  EXPECT_EQ(caller.m_variables.GetValue("a"), "from window");
}

}  // namespace
