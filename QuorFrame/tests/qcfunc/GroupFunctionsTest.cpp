#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QcFuncTestRun.h"
#include "QuorTestUtil.h"

namespace {

using qctest::ScriptRun;

// A script file with a number variable with predefined values, a custom group, a table
// group and two default-value sets, beside the running script. (The choices of a table
// cell live in memory only: the file form does not keep them.)
class GroupFunctions : public ScriptRun {
 protected:
  void SetUp() override {
    ScriptRun::SetUp();
    dir = quortest::FreshDir("qc_groups");
    lib = dir + "/lib.qcf";
    JScript s = qctest::Script(lib, {"print('lib')"});
    JVariable n(0, "5", "n", "count");
    std::vector<std::string> choices{"1", "2", "3"};
    n.SetDefaultValue(choices);
    s.m_variables.Add(n);
    quortest::AddVariable(s, 1, "t", "text");
    JVariable cg(2, "", "cg", "custom");
    cg.m_nStat = 2;
    JVariable m1(1, "a", "m1", ""), m2(1, "b", "m2", "");
    cg.GetVarArrayPtr()->Add(m1);
    cg.GetVarArrayPtr()->Add(m2);
    s.m_variables.Add(cg);
    JVariable tg(2, "", "tg", "table");
    CTableParam& table = tg.GetVarArrayPtr()->m_sets;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 2; ++c)
        table.GetItemPtr(r, c)->m_sText = std::to_string(r) + std::to_string(c);
    table.m_aRowHeight = {3.0, 3.0, 3.0};
    s.m_variables.Add(tg);
    CTableParam& sets = s.m_variables.m_sets;
    sets.GetItemPtr(0, 0)->m_sText = "header0";
    sets.GetItemPtr(1, 0)->m_sText = "header1";
    sets.GetItemPtr(2, 0)->m_sText = "first";
    sets.GetItemPtr(2, 3)->m_sText = "cgValue";
    sets.GetItemPtr(3, 0)->m_sText = "second";
    ASSERT_EQ(s.SaveFile(lib, 0), 1);
  }

  // Runs the calls (Lua expressions) from a script in dir and returns what they
  // answered, one line each.
  std::string Answers(const std::vector<std::string>& calls) {
    JScript s = Main(calls);
    return Run(s);
  }
  JScript Main(const std::vector<std::string>& calls) {
    std::vector<std::string> code{quortest::kQcPrelude};
    for (const std::string& c : calls) code.push_back("print(" + c + ")");
    return qctest::Script(dir + "/main.qcf", code);
  }

  static JScript Reread(const std::string& path) {
    JScript s;
    EXPECT_EQ(s.ReadFile(path, 0), 1);
    return s;
  }

  std::string dir, lib;
};

TEST_F(GroupFunctions, ReadersAnswerEveryNameForm) {
  struct Case {
    const char* call;
    const char* answer;
  } cases[] = {
      {"qc('GroupLength', 'lib.qcf', '', 0)", "4"},
      {"qc('GroupLength', 'lib.qcf', 'defaultvalue', 0)", "2"},
      {"qc('GroupLength', 'lib.qcf', 'cg', 0)", "2"},
      {"qc('GroupLength', 'lib.qcf', 'tg', 0)", "3"},
      {"qc('GroupLength', 'lib.qcf', 'tg', 1)", "2"},
      {"qc('GroupLength', 'lib.qcf', 'n', 0)", "3"},
      {"qc('GroupLength', 'lib.qcf', 't', 0)", "0"},
      {"qc('GroupLength', 'lib.qcf', 'nothing', 0)", "0"},
      {"qc('GroupLength', 'missing.qcf', '', 0)", "0"},
      {"qc('GroupDouble', 'lib.qcf', '', 2, 0)", "cg"},
      {"qc('GroupDouble', 'lib.qcf', '', 0, 1)", "5"},
      {"qc('GroupDouble', 'lib.qcf', '', 0, 2)", "count"},
      {"qc('GroupDouble', 'lib.qcf', '', 0, 3)", ""},
      {"qc('GroupDouble', 'lib.qcf', '', 4, 0)", ""},
      {"qc('GroupDouble', 'lib.qcf', 'DefaultValue', 0, 0)", "first"},
      {"qc('GroupDouble', 'lib.qcf', 'DefaultValue', 0, 3)", "cgValue"},
      {"qc('GroupDouble', 'lib.qcf', 'DefaultValue', 1, 0)", "second"},
      {"qc('GroupDouble', 'lib.qcf', 'DefaultValue', 2, 0)", ""},
      {"qc('GroupDouble', 'lib.qcf', 'cg', 1, 0)", "b"},
      {"qc('GroupDouble', 'lib.qcf', 'cg', 2, 0)", ""},
      {"qc('GroupDouble', 'lib.qcf', 'cg', -1, 0)", ""},
      {"qc('GroupDouble', 'lib.qcf', 'tg', 2, 1)", "21"},
      {"qc('GroupDouble', 'lib.qcf', 'tg', -5, -1)", "00"},
      {"qc('GroupDouble', 'lib.qcf', 'tg', 9, 0)", ""},
      {"qc('GroupDouble', 'lib.qcf', 'n', 1, 0)", "2"},
      {"qc('GroupDouble', 'lib.qcf', 'n', -1, 0)", "5"},
      {"qc('GroupDouble', 'lib.qcf', 'n', 3, 0)", "5"},
      {"qc('GroupString', 'lib.qcf', 't', 0, 0)", "text"},
  };
  const std::string before = quortest::ReadFile(lib);
  std::vector<std::string> calls;
  std::string expected;
  for (const Case& c : cases) {
    calls.push_back(c.call);
    expected += std::string(expected.empty() ? "" : "\n") + c.answer;
  }
  EXPECT_EQ(Answers(calls), expected);
  // Reading never writes.
  EXPECT_EQ(quortest::ReadFile(lib), before);
}

TEST_F(GroupFunctions, SetBelowTwoRowsOfSetsCountsNone) {
  JScript s = Reread(lib);
  s.m_variables.m_sets.SetSize(1);
  ASSERT_EQ(s.SaveFile(lib, 0), 1);
  EXPECT_EQ(Answers({"qc('GroupLength', 'lib.qcf', 'DefaultValue', 0)"}), "0");
}

TEST_F(GroupFunctions, EveryChangeReachesTheFileAtOnce) {
  EXPECT_EQ(Answers({"qc('SetGroupDouble', 'lib.qcf', 'cg', 0, 0, 'A')",
                     "qc('SetGroupDouble', 'lib.qcf', 'cg', 1, 0, 'B')",
                     "qc('SetGroupString', 'lib.qcf', 'tg', 7, 2, 'far')",
                     "qc('SetGroupDouble', 'lib.qcf', 'tg,default', 0, 0, 'a=||==||=b')",
                     "qc('GroupDouble', 'lib.qcf', 'tg, Default', 0, 0)",
                     "qc('SetGroupDouble', 'lib.qcf', 'DefaultValue', 1, 2, 'v')",
                     "qc('SetGroupDouble', 'lib.qcf', 'n', -1, 0, '9')",
                     "qc('SetGroupDouble', 'lib.qcf', 't', 2, 0, 'p2')",
                     "qc('SetGroupDouble', 'lib.qcf', '', 1, 0, 'renamed')",
                     "qc('GroupDouble', 'lib.qcf', 'renamed', -1, 0)",
                     "qc('GroupLength', 'lib.qcf', 'renamed', 0)"}),
            "1\n1\n1\n1\na=||==||=b\n0\n1\n1\n1\ntext\n3");
  const JScript s = Reread(lib);
  const JVariableArray& vars = s.m_variables;
  const JVariableArray& members = *vars[2].m_pVarArray;
  EXPECT_EQ(members[0].GetValue(), "A");
  EXPECT_EQ(members[1].GetValue(), "B");
  const CTableParam& table = vars[3].m_pVarArray->m_sets;
  EXPECT_EQ(table.GetSize(), 8);
  EXPECT_EQ(table.GetMaxCol(), 3);
  EXPECT_EQ(table[7][2].m_sText, "far");
  EXPECT_EQ(table[0][0].m_sText, "00");
  EXPECT_EQ(vars.m_sets[3][2].m_sText, "v");
  EXPECT_EQ(vars[0].GetValue(), "9");
  std::vector<std::string> predefined;
  vars[1].GetDefaultValue(predefined);
  EXPECT_EQ(predefined, (std::vector<std::string>{"", "", "p2"}));
  EXPECT_EQ(vars[1].m_sName, "renamed");
}

TEST_F(GroupFunctions, NegativeAndFarPositionsChangeNothing) {
  const std::string before = quortest::ReadFile(lib);
  EXPECT_EQ(Answers({"qc('SetGroupDouble', 'lib.qcf', 'cg', -1, 0, 'X')",
                     "qc('SetGroupDouble', 'lib.qcf', 'DefaultValue', -1, 0, 'X')",
                     "qc('SetGroupDouble', 'lib.qcf', 'DefaultValue', -2, 0, 'X')",
                     "qc('SetGroupDouble', 'lib.qcf', 'DefaultValue', -3, 0, 'X')",
                     "qc('SetGroupDouble', 'lib.qcf', 'DefaultValue', 0, -1, 'X')",
                     "qc('SetGroupDouble', 'lib.qcf', 'n', -2, 0, 'X')",
                     "qc('SetGroupDouble', 'lib.qcf', '', -1, 0, 'X')",
                     "qc('SetGroupDouble', 'lib.qcf', 'nothing', 0, 0, 'X')",
                     "qc('SetGroupLength', 'lib.qcf', 'tg', 0, -4)",
                     "qc('SetGroupDouble', 'lib.qcf', 'tg', 2000000, 0, 'X')",
                     "qc('SetGroupDouble', 'lib.qcf', 't', 65536, 0, 'X')",
                     "qc('GroupDouble', 'lib.qcf', 'DefaultValue', -2, 0)"}),
            "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\nheader0");
  EXPECT_EQ(quortest::ReadFile(lib), before);
}

TEST_F(GroupFunctions, TableSizeChangesOnlyForTableGroups) {
  const std::string before = quortest::ReadFile(lib);
  EXPECT_EQ(Answers({"qc('SetGroupLength', 'lib.qcf', 'cg', 0, 5)",
                     "qc('SetGroupLength', 'lib.qcf', 'n', 0, 5)",
                     "qc('SetGroupLength', 'lib.qcf', 't', 1, 5)",
                     "qc('SetGroupLength', 'lib.qcf', '', 0, 5)"}),
            "0\n0\n0\n0");
  EXPECT_EQ(quortest::ReadFile(lib), before);

  EXPECT_EQ(Answers({"qc('SetGroupLength', 'lib.qcf', 'tg', 0, 5)",
                     "qc('SetGroupLength', 'lib.qcf', 'tg', 1, 1)"}),
            "0\n0");
  const JScript s = Reread(lib);
  const CTableParam& table = s.m_variables[3].m_pVarArray->m_sets;
  EXPECT_EQ(table.GetSize(), 5);
  EXPECT_EQ(table.GetMaxCol(), 1);
  EXPECT_EQ(table[2][0].m_sText, "20");
  ASSERT_EQ(table.m_aRowHeight.size(), 5u);
  for (double h : table.m_aRowHeight) EXPECT_EQ(h, CTableParam::kDefaultRowHeight);
}

TEST_F(GroupFunctions, TheRunningScriptChangesInMemoryOnly) {
  JScript main = Main({"qc('SetGroupDouble', '', 'h', -1, 0, 'new')",
                       "qc('GroupDouble', '', 'h', -1, 0)", "qc('GroupLength', '', '', 0)"});
  quortest::AddVariable(main, 1, "h", "old");
  EXPECT_EQ(Run(main), "1\nnew\n1");
  EXPECT_EQ(main.m_variables.GetValue("h"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir + "/main.qcf"));
}

}  // namespace
