// Number text of the base library under a comma-decimal process locale, with a Qt
// application object alive: every form still writes and reads a decimal point.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "QuorLocaleAppTest.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CDoubleArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/CTokenizer.h"
#include "QuorTestUtil.h"

namespace {

class BaseNumberText : public quortest::CommaLocaleAppTest {};

TEST_F(BaseNumberText, WrittenTextsUseAPoint) {
  CDoubleArray values{1.5, -2.25, 0.0000001};
  double rounded = 1.23456;
  CStringOpr::FormatDouble(rounded, 2, 1);
  const struct {
    const char* what;
    std::string got;
    const char* expected;
  } cases[] = {
      {"TrimZero decimals", CStringOpr::TrimZero(1.5, 2, 2), "1.50"},
      {"TrimZero trimmed", CStringOpr::TrimZero(1.5, -1, 1), "1.5"},
      {"TrimZero format", CStringOpr::TrimZero(0.125, "%.4f"), "0.125"},
      {"FormatString", CStringOpr::FormatString(2.5, 7, 2, 1), "0002.50"},
      {"FormatString %g", CStringOpr::FormatString(0.75, 1, -1, 0), "0.75"},
      {"FormatDouble", CStringOpr::TrimZero(rounded, -1, 1), "1.23"},
      {"CDoubleArray", values.GetDataToString(","), "1.5,-2.25,0"},
      {"CDoubleArray other separator", values.GetDataToString(";"), "1.5;-2.25;0"},
      {"IncreaseStr", CStringOpr::IncreaseStr("Pile 3.5", 0.5, 0), "Pile 4"},
      {"IncreaseStr fraction", CStringOpr::IncreaseStr("A1", 0.25, 0), "A1.25"},
      {"PreBackString", CStringOpr::PreBackString("1.5", 1), "2.5"},
      {"PreBackString exponent", CStringOpr::PreBackString("1234567", 1), "1.23457e+06"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_EQ(rounded, 1.23);
}

TEST_F(BaseNumberText, ReadTextsTakeAPoint) {
  CTokenizer tok("1.5,2.25,-0.5", ",");
  EXPECT_EQ(tok.NextDouble(), 1.5);
  EXPECT_EQ(tok.NextFloat(), 2.25f);
  EXPECT_EQ(tok.NextDouble(), -0.5);

  CDoubleArray back;
  EXPECT_EQ(back.SetDataByString("0.5;3.75;-1e-3", ";"), 1);
  EXPECT_EQ(std::vector<double>(back.begin(), back.end()), (std::vector<double>{0.5, 3.75, -0.001}));
}

TEST_F(BaseNumberText, SettingsFileNumbersUseAPoint) {
  const std::string path = quortest::FreshDir("locale") + "/n.ini";
  quortest::WriteFile(path, "[S]\r\nstored=0.125\r\n");
  CDataFile df(path);
  EXPECT_EQ(df.GetData("S", "stored", 9.0), 0.125);
  ASSERT_TRUE(df.SetData("S", "written", 2.5));
  EXPECT_NE(quortest::ReadFile(path).find("written=2.5\r\n"), std::string::npos);
  EXPECT_EQ(df.GetData("S", "written", 9.0), 2.5);
}

// Lua and other C library users read numbers in the process locale: the library's
// start-up puts the numeric category back that the application object changed.
TEST_F(BaseNumberText, LibraryStartPutsTheNumericLocaleBack) {
  CSTDGlobeInfo info;
  info.Init();
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

}  // namespace
