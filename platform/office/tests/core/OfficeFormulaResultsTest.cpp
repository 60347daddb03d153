// Formula results the workbook does not hold: what the layer reads of the spreadsheet
// grammar and hands a calculator (here one that records the expression and answers with
// its own small arithmetic), how cells without numbers count, loops, long chains, and
// what a read says when nothing can compute a result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "UiRecorder.h"
#include "platform/OfficeExcel.h"

namespace {

namespace office = plat::office;

std::vector<std::string> g_seen;
double g_answer = 0;

bool Recording(const std::string& expression, double& result, std::string& why) {
  g_seen.push_back(expression);
  if (expression.find("NOPE(") != std::string::npos) {
    why = "函数 NOPE";
    return false;
  }
  result = g_answer;
  return true;
}

// A calculator that adds: every number of the expression summed, enough for a chain.
bool Adding(const std::string& expression, double& result, std::string&) {
  result = 0;
  for (size_t i = 0; i < expression.size();) {
    char* end = nullptr;
    if (expression[i] == '(' && i + 1 < expression.size() &&
        (std::isdigit(static_cast<unsigned char>(expression[i + 1])) || expression[i + 1] == '-')) {
      result += std::strtod(expression.c_str() + i + 1, &end);
      i = static_cast<size_t>(end - expression.c_str());
    } else {
      ++i;
    }
  }
  return true;
}

class FormulaResults : public ::testing::Test {
 protected:
  void SetUp() override {
    before = office::GetFormulaCalculator();
    office::SetShowMode(office::ShowMode::Never);
    app = office::Application::Create();
    book = app.GetWorkbooks().Add();
    data = book.ActiveSheet();
    data.SetName("数据");
    other = book.GetWorksheets().Add();
    other.SetName("O'Brien 2");
    g_seen.clear();
  }
  void TearDown() override {
    app.Quit();
    office::SetFormulaCalculator(before);
    office::SetShowMode(office::ShowMode::Auto);
  }
  office::Range Cell(office::Worksheet& s, const char* a) { return s.GetRange(a); }

  office::FormulaCalculator before = nullptr;
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
  office::Application app;
  office::Workbook book;
  office::Worksheet data, other;
};

TEST_F(FormulaResults, TheCalculatorGetsNumbersAndEveryOperationInBrackets) {
  office::SetFormulaCalculator(&Recording);
  g_answer = 7;
  Cell(data, "A1").SetValue(2.0);
  Cell(data, "A2").SetValue(-1.5);
  Cell(data, "A3").SetValue(std::string("text"));
  // A4 stays empty.
  Cell(other, "B2").SetValue(10.0);
  struct Case {
    const char* formula;
    const char* expression;
  };
  const Case cases[] = {
      {"=-A1^2", "((-(2))^(2))"},  // the sign binds closer than the power
      {"=2^3^2", "(((2)^(3))^(2))"},
      {"=1+2*3-4/5", "(((1)+((2)*(3)))-((4)/(5)))"},
      {"=(1+2)*3", "((((1)+(2)))*(3))"},
      {"=50%*A1", "(((50)/(100))*(2))"},
      {"= A1 * 'O''Brien 2'!$B$2 ", "((2)*(10))"},
      {"=A4*2", "((0)*(2))"},  // an empty cell in an operation is 0
      {"=SUM(A1:A4)", "SUM((2),(-1.5))"},  // an area gives its numbers only
      {"=MIN(A4,5)", "MIN((5))"},          // and so does a cell named bare
      {"=MIN(A4+0,5)", "MIN(((0)+(0)),(5))"},
      {"=sum(A1:A4, 1.5E+3)*2", "(SUM((2),(-1.5),(1500))*(2))"},
      {"=AVERAGE(数据!A:A)", "AVERAGE((2),(-1.5))"},
      {"=PI()", "PI()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    g_seen.clear();
    office::Range f = Cell(data, "C1");
    f.SetFormula(c.formula);
    EXPECT_EQ(f.Value().num, 7);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0], c.expression);
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(FormulaResults, WhatCannotBeComputedIsNamedOnceAChange) {
  office::SetFormulaCalculator(&Recording);
  g_answer = 1;
  Cell(data, "A1").SetValue(std::string("text"));
  Cell(data, "A2").SetValue(office::Variant::MakeBool(true));
  struct Case {
    const char* cell;
    const char* formula;
  };
  const Case cases[] = {
      {"B1", "=A1*2"},                    // a text in an operation
      {"B2", "=A2+1"},                    // a logical value
      {"B3", "=A1&\"x\""},                // joining texts
      {"B4", "=IF(A1>1,1,0)"},            // a comparison
      {"B5", "=Rate*2"},                  // a defined name
      {"B6", "=无此表!A1"},               // a sheet the book lacks
      {"B7", "=B8+1"},                    // a loop of two
      {"B8", "=B7+1"},
      {"B9", "=B9"},                      // and of one
      {"B10", "=NOPE(1)"},                // a function the calculator refuses
      {"B11", "=B10*2"},                  // reads what cannot be computed
      {"B12", "=A1:A2*2"},                // an area in an operation
  };
  for (const Case& c : cases) Cell(data, c.cell).SetFormula(c.formula);
  EXPECT_EQ(Cell(data, "B1").Value().type, office::Variant::Empty);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            "以下公式单元格的结果无法计算，读到的是工作簿中保存的值（可能已过期或为空）：\n"
            "数据!B1（文本参与运算）\n数据!B2（逻辑值参与运算）\n数据!B3（文本连接运算）\n"
            "数据!B4（比较运算）\n数据!B5（名称 Rate）\n数据!B6（工作表 无此表 不存在）\n"
            "数据!B7（引用的 数据!B8 无法计算）\n数据!B8（循环引用）\n数据!B9（循环引用）\n"
            "数据!B10（函数 NOPE）\n数据!B11（引用的 数据!B10 无法计算）\n数据!B12（区域只能作为函数的参数）");
  EXPECT_EQ(ui.messages[0].caption, "Quorvid");
  EXPECT_EQ(app.LastError(), ui.messages[0].text);
  for (const Case& c : cases) Cell(data, c.cell).Text();
  EXPECT_EQ(ui.messages.size(), 1u);
  // A change: said again when read.
  Cell(data, "A3").SetValue(1.0);
  Cell(data, "B9").Value();
  EXPECT_EQ(ui.messages.size(), 2u);

  // Without a calculator nothing is computed, and the read says so.
  office::SetFormulaCalculator(nullptr);
  Cell(data, "C1").SetFormula("=1+1");
  EXPECT_EQ(Cell(data, "C1").Value().type, office::Variant::Empty);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_NE(ui.messages[2].text.find("数据!C1（没有可用的公式计算器）"), std::string::npos) << ui.messages[2].text;
}

TEST_F(FormulaResults, LongChainsInBothDirectionsAreComputed) {
  office::SetFormulaCalculator(&Adding);
  constexpr int kRows = 100000;
  office::Range cells = data.Cells();
  // Column A: each row adds 1 to the row above; column B: each adds 1 to the row below.
  cells.Item(1, 1).SetValue(1.0);
  cells.Item(kRows, 2).SetValue(1.0);
  for (int r = 2; r <= kRows; ++r) cells.Item(r, 1).SetFormula("=A" + std::to_string(r - 1) + "+1");
  for (int r = kRows - 1; r >= 1; --r) cells.Item(r, 2).SetFormula("=B" + std::to_string(r + 1) + "+1");
  EXPECT_EQ(cells.Item(kRows, 1).Value().num, kRows);
  EXPECT_EQ(cells.Item(1, 2).Value().num, kRows);
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
