/*
 * Pins the two-way mapping between numeric codes of a JVariable and their display texts, and the
 * rule that hides variables from the parameter dialog. GetType, GetStat and GetCust turn a code
 * into a text and can fill a list of texts on the way; their overloads taking a text return the
 * code, or -1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"

namespace {

// One row serves both directions: code to text, and text back to code.
struct NameCase {
  int type;
  int code;
  const char* name;
};

TEST(VariableCodes, StatNamesByTypeAndCode) {
  const NameCase cases[] = {
      {0, -1, "小数"},     {0, 0, "整数"},        {0, -2, "是/否"},    {0, 1, "1位小数"},
      {0, 10, "10位小数"}, {0, 11, "小数"},       {0, -3, "小数"},     {1, 1, "3D点"},
      {1, 3, "颜色"},      {1, 4, "文字"},        {2, 2, "自定义"},    {2, 3, "3D点"},
      {3, 1, "文字"},      {4, 5, "Quorcode文件"}, {5, 2, "是否可用"}, {6, 0, ""},
      {7, -2, "小数"},     {7, 2, "是/否"},  // no position mapping beyond the known types
  };
  // A number code from 1 to 10 gives that many decimals, while 11 and -3 fall back to the general
  // text. Unknown type 7 uses the code as a position in the number list, so 2 gives the third
  // entry.
  for (const NameCase& c : cases)
    EXPECT_EQ(JVariable::GetStat(c.type, c.code, nullptr), c.name) << c.type << "," << c.code;
}

TEST(VariableCodes, StatListsHaveTheirLengthsAndOrder) {
  std::vector<std::string> names;
  JVariable::GetStat(0, 5, &names);
  ASSERT_EQ(names.size(), 13u);
  EXPECT_EQ(names[2], "是/否");
  EXPECT_EQ(names[12], "10位小数");
  // Old entries show that a type without texts empties the list instead of leaving it as it was.
  names.assign(3, "stale");
  EXPECT_EQ(JVariable::GetStat(6, 0, &names), "");
  EXPECT_TRUE(names.empty());
  JVariable::GetType(0, &names);
  EXPECT_EQ(names, (std::vector<std::string>{"数字", "文字", "组", "表格", "文件", "组名"}));
  EXPECT_EQ(JVariable::GetType(6, nullptr), "数字");
}

TEST(VariableCodes, NamesBackToCodes) {
  const NameCase cases[] = {
      {0, 0, "整数"}, {0, -2, "是/否"}, {0, 3, "3位小数"}, {0, -1, "小数"}, {0, 10, "10位小数"},
      {1, 3, "颜色"}, {4, 4, "文件夹"}, {0, -1, "没有"},   {1, -1, "整数"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(JVariable::GetStat(c.type, c.name), c.code) << c.name;
  EXPECT_EQ(JVariable::GetType("组名"), 5);
  EXPECT_EQ(JVariable::GetType("数"), -1);
}

TEST(VariableCodes, CustNamesByType) {
  const NameCase cases[] = {
      {5, 1, "正常字体"}, {3, 3, "绘制拖动"}, {2, 4, "夹点拖动"}, {1, 7, "夹点拖动"}, {0, 5, "拾取文字"},
      {0, 6, "用户输入"}, {4, 3, "用户路径"}, {6, 1, "不显示"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(JVariable::GetCust(c.type, c.code, nullptr), c.name) << c.type << "," << c.code;
    // Number code 6 only falls back to a default text, so that text cannot lead back to 6.
    if (c.code != 6 || c.type != 0) {
      EXPECT_EQ(JVariable::GetCust(c.type, c.name), c.code);
    }
  }
  EXPECT_EQ(JVariable::GetCust(0, "夹点拖动"), -1);
}

TEST(VariableCodes, HiddenInParameterDialog) {
  struct Case {
    int type, stat, cust, memory, hidden;
  } cases[] = {
      {0, -1, 0, 5, 1},  // memory variable
      {0, -1, 1, 0, 1},  // not shown
      {0, -1, 2, 0, 0},  {4, 0, 0, 0, 1},  // internal file
      {4, 0, 2, 0, 1},   // fixed path
      {4, 0, 1, 0, 0},   {1, 1, 6, 0, 1},  // dragged point
      {1, 1, 0, 0, 0},   {2, 3, 3, 0, 1},  {1, 0, 6, 0, 0},
  };
  // Cust code 1 hides a number, but a file variable with the same code stays visible.
  for (const Case& c : cases) {
    JVariable v;
    v.m_nType = c.type;
    v.m_nStat = c.stat;
    v.m_nCust = c.cust;
    v.m_nMemory = c.memory;
    EXPECT_EQ(v.IsHiddenInParam(), c.hidden) << c.type << "," << c.stat << "," << c.cust;
  }
}

}  // namespace
