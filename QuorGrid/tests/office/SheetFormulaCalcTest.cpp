// Workbook formulas computed with the grid's formula engine: results a file does not hold
// (formulas saved without one, as openpyxl leaves them) come in computed when a sheet is
// read into a table, results a change made stale read back computed, and what the engine
// cannot compute is named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "QuorGrid/CTableOffice.h"
#include "QuorGrid/CTableParam.h"
#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "QuorWorkbookFixture.h"
#include "UiRecorder.h"
#include "platform/OfficeCommon.h"
#include "platform/OfficeExcel.h"

using namespace plat::office;

namespace {

TEST(SheetFormulaCalc, SpreadsheetFunctionsMeanWhatTheSpreadsheetMeans) {
  ASSERT_EQ(GetFormulaCalculator(), &CTableOffice::CalcSheetExpression) << "the library installs its engine";
  struct Case {
    const char* expression;
    double value;
  };
  const double pi = std::acos(-1.0);
  const Case cases[] = {
      {"(((2)^(3))^(2))", 64},  // the spreadsheet raises from left to right
      {"((-(2))^(2))", 4},      // and a sign binds closer than the power
      {"(((1)+(2))*(3))", 9},
      {"((7)/(2))", 3.5},
      {"SUM((1),(2),(3.5))", 6.5},
      {"SUM()", 0},  // an area without numbers
      {"((SUM((30)))+(1))", 31},  // one number: an area of one cell
      {"MAX((-4))", -4},
      {"MIN((2.5))", 2.5},
      {"AVERAGE((6))", 6},
      {"MAX((-4),(-2))", -2},
      {"MIN()", 0},
      {"AVERAGE((1),(2),(6))", 3},
      {"INT((-2.5))", -3},  // down, not toward zero
      {"INT((2.5))", 2},
      {"ATAN2((1),(0))", 0},  // (x, y): the point (1, 0) lies at angle 0
      {"ATAN2((0),(1))", pi / 2},
      {"LOG((1000))", 3},
      {"LOG((8),(2))", 3},
      {"LOG10((0.01))", -2},
      {"LN((1))", 0},
      {"POWER((2),(10))", 1024},
      {"PI()", pi},
      {"SQRT(SUM((9),(16)))", 5},
      {"ABS((-(1e+20)))", 1e20},
      {"((SIN((0)))+(COS((0))))", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    double v = -1;
    std::string why;
    ASSERT_TRUE(CTableOffice::CalcSheetExpression(c.expression, v, why)) << why;
    EXPECT_NEAR(v, c.value, 1e-12 * std::max(1.0, std::fabs(c.value)));
  }
  struct Refused {
    const char* expression;
    const char* why;
  };
  const Refused refused[] = {
      {"ROUND((2.5),(0))", "函数 ROUND"},  // the engine has no rounding to digits
      {"((1)+(MOD((5),(3))))", "函数 MOD"},
      {"((1)/(0))", "除数为零"},
      {"AVERAGE()", "函数 AVERAGE 没有数值可平均"},
      {"POWER((2))", "函数 POWER 的参数个数不对"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.expression);
    double v = -1;
    std::string why;
    EXPECT_FALSE(CTableOffice::CalcSheetExpression(r.expression, v, why));
    EXPECT_EQ(why, r.why);
  }
  double v = 0;
  std::string why;
  EXPECT_FALSE(CTableOffice::CalcSheetExpression("SQRT((-1))", v, why));
  EXPECT_FALSE(why.empty());
  // The total of a long column.
  std::string column = "SUM(";
  for (int i = 1; i <= 100000; ++i) column += (i > 1 ? ",(" : "(") + std::to_string(i) + ".5)";
  ASSERT_TRUE(CTableOffice::CalcSheetExpression(column + ")", v, why)) << why;
  EXPECT_EQ(v, 100000.0 * 100001 / 2 + 50000);
}

class SheetFormulas : public ::testing::Test {
 protected:
  void SetUp() override { SetShowMode(ShowMode::Never); }
  void TearDown() override { SetShowMode(ShowMode::Auto); }
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

// A survey sheet as openpyxl writes it: the totals are formulas without results. The
// last two rows use what the engine cannot compute.
std::vector<quortest::FixtureSheet> SurveySheets() {
  return {
      {"测量",
       {{"A1", "点", "", true}, {"B1", "高程", "", true}, {"C1", "两倍", "", true},
        {"A2", "P1", "", true}, {"B2", "48.905"}, {"C2", "", "B2*2"},
        {"A3", "P2", "", true}, {"B3", "60.5"}, {"C3", "", "B3*2"},
        {"A4", "最高点", "", true}, {"B4", "", "MAX(B2:B3)"}, {"C4", "", "SUM(C2:C3)/2-汇总!A1"},
        {"A5", "取整", "", true}, {"B5", "", "ROUND(B4,0)"}, {"C5", "", "B5+1"}}},
      {"汇总", {{"A1", "0.5"}}},
  };
}

TEST_F(SheetFormulas, ImportComputesResultsTheFileDoesNotHoldAndNamesTheOthers) {
  const std::string dir = quortest::FreshDir("sheetcalc");
  const std::string path = dir + "/survey.xlsx";
  std::string out;
  ASSERT_TRUE(quortest::MakeWorkbook(path, SurveySheets(), out)) << out;
  CTableParam t;
  ASSERT_EQ(CTableOffice::ReadExcelFile(t, path, 1), 1);
  ASSERT_EQ(t.m_nRow, 5);
  ASSERT_EQ(t.m_nCol, 3);
  auto text = [&](int r, int c) { return t.GetItemPtr(r, c)->m_sText; };
  EXPECT_EQ(text(1, 2), "97.81");
  EXPECT_EQ(text(2, 2), "121");
  EXPECT_EQ(text(3, 1), "60.5");
  EXPECT_EQ(text(3, 2), "108.905");
  EXPECT_EQ(text(4, 1), "");  // no result, and none computed
  EXPECT_EQ(text(4, 2), "");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            "以下公式单元格的结果无法计算，读到的是工作簿中保存的值（可能已过期或为空）：\n"
            "测量!B5（函数 ROUND）\n测量!C5（引用的 测量!B5 无法计算）");
}

TEST_F(SheetFormulas, ResultsReadBackComputedAfterTheirInputsChange) {
  const std::string dir = quortest::FreshDir("sheetcalcchange");
  const std::string path = dir + "/cached.xlsx";
  std::string out;
  // Saved by a spreadsheet: every formula with its result.
  ASSERT_TRUE(quortest::MakeWorkbook(path,
                                     {{"汇总",
                                       {{"A1", "97.81", "数据!A1*2"},
                                        {"A2", "97.81", "'数据'!A1*2"},
                                        {"A3", "49", "ROUND(数据!A1,0)"},
                                        {"A4", "146.715", "A1+数据!A1"},
                                        {"A5", "7", "数据!B1"}}},
                                      {"数据", {{"A1", "48.905"}, {"B1", "7"}}}},
                                     out))
      << out;
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Open(path);
  ASSERT_TRUE(wb.IsAttached()) << app.LastError();
  Range sum = wb.GetWorksheets().Item("汇总").Cells();
  Range data = wb.GetWorksheets().Item("数据").Cells();
  // Nothing changed: the results the file holds, nothing said.
  EXPECT_EQ(sum.Item(1, 1).Value().num, 97.81);
  EXPECT_EQ(sum.Item(3, 1).Value().num, 49);
  EXPECT_TRUE(ui.messages.empty());

  data.Item(1, 1).SetValue(60.5);
  EXPECT_EQ(sum.Item(1, 1).Value().num, 121);
  EXPECT_EQ(sum.Item(2, 1).Text(), "121");
  EXPECT_EQ(sum.Item(4, 1).Value().num, 181.5);
  EXPECT_EQ(sum.Item(5, 1).Value().num, 7);  // reads nothing that changed
  EXPECT_TRUE(ui.messages.empty());
  // ROUND is not the engine's: the value held, and a word about it.
  EXPECT_EQ(sum.Item(3, 1).Value().num, 49);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text,
            "以下公式单元格的结果无法计算，读到的是工作簿中保存的值（可能已过期或为空）：\n汇总!A3（函数 ROUND）");
  EXPECT_EQ(app.LastError(), ui.messages[0].text);
  sum.Item(3, 1).Value();
  EXPECT_EQ(ui.messages.size(), 1u) << "said once until the next change";

  // Changed again, and a formula of its own: computed from what the cells hold now.
  data.Item(1, 1).SetValue(10.0);
  sum.Item(5, 1).SetFormula("=数据!A1+数据!B1");
  EXPECT_EQ(sum.Item(1, 1).Value().num, 20);
  EXPECT_EQ(sum.Item(5, 1).Value().num, 17);
  app.Quit();
}


// Areas and cells of other sheets named inside the functions, quoted or not, in either
// script and with a space, down to an area of one cell or one number: after their inputs
// change they read back computed, and LibreOffice, reading the book saved, agrees.
TEST_F(SheetFormulas, OtherSheetsAreasInsideFunctionsRecompute) {
  struct Case {
    const char* formula;
    const char* cached;  // what the book was saved with
    double now;          // after the changes below
  };
  const Case cases[] = {
      {"SUM(数据!A1:A1)+1", "6", 31},
      {"SUM('数据'!A1:A1)+1", "6", 31},
      {"SUM(Data!A1:A1)+1", "3", 8.5},
      {"SUM('高 程'!A1:A1)+1", "2.5", -1},
      {"SUM('高 程'!A1:B2)", "3.5", 0},  // two numbers, an empty cell and a text
      {"MAX(data!$A$1:$A$1)", "2", 7.5},
      {"MIN('Data'!A1:A1)*2", "4", 15},
      {"AVERAGE(数据!A1:A3)", "5", 30},  // the text and the empty cell are no numbers
      {"SUM(数据!A1)+SUM(B1:B1)", "9", 40},
  };
  std::vector<quortest::FixtureCell> summary;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string row = std::to_string(i + 1);
    summary.emplace_back("A" + row, cases[i].cached, cases[i].formula);
    if (i == 0) summary.emplace_back("B1", "4");
  }
  const std::string dir = quortest::FreshDir("sheetcalcareas");
  const std::string path = dir + "/areas.xlsx", saved = dir + "/changed.xlsx";
  std::string out;
  ASSERT_TRUE(quortest::MakeWorkbook(path,
                                     {{"汇总", summary},
                                      {"数据", {{"A1", "5"}, {"A2", "米", "", true}}},
                                      {"Data", {{"A1", "2"}}},
                                      {"高 程", {{"A1", "1.5"}, {"B1", "2"}, {"B2", "x", "", true}}}},
                                     out))
      << out;
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Open(path);
  ASSERT_TRUE(wb.IsAttached()) << app.LastError();
  Worksheets sheets = wb.GetWorksheets();
  Range sum = sheets.Item("汇总").Cells();
  EXPECT_EQ(sum.Item(1, 1).Value().num, 6);
  sheets.Item("数据").Cells().Item(1, 1).SetValue(30.0);
  sheets.Item("Data").Cells().Item(1, 1).SetValue(7.5);
  sheets.Item("高 程").Cells().Item(1, 1).SetValue(-2.0);
  sum.Item(1, 2).SetValue(10.0);
  std::vector<double> mine;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].formula);
    const Variant v = sum.Item(static_cast<int>(i) + 1, 1).Value();
    EXPECT_EQ(v.type, Variant::Number);
    EXPECT_NEAR(v.num, cases[i].now, 1e-12);
    mine.push_back(v.num);
  }
  EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
  ASSERT_TRUE(wb.SaveAs(saved)) << app.LastError();
  app.Quit();

  const std::string soffice = FindOfficeConverter();
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/setup installs it";
  const quortest::ProgramResult r = quortest::RunArgv(
      {soffice, "-env:UserInstallation=file://" + dir + "/profile", "--headless", "--norestore", "--convert-to",
       "csv", "--outdir", dir + "/csv", saved});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The summary sheet (the first) as LibreOffice computes it: column A, B1 beside A1.
  std::istringstream csv(quortest::ReadFile(dir + "/csv/changed.csv"));
  std::string line;
  for (size_t i = 0; i < mine.size(); ++i) {
    SCOPED_TRACE(cases[i].formula);
    ASSERT_TRUE(std::getline(csv, line));
    const std::string a = line.substr(0, line.find(','));
    char* end = nullptr;
    const double theirs = std::strtod(a.c_str(), &end);
    ASSERT_TRUE(!a.empty() && *end == '\0') << line;
    EXPECT_NEAR(mine[i], theirs, 1e-12 * std::max(1.0, std::fabs(theirs)));
  }
}

}  // namespace
