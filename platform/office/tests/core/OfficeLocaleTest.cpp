// Workbook numbers are read and written in the "C" form under a decimal-comma locale.
#include <gtest/gtest.h>

#include "QuorLocaleTest.h"
#include "QuorTestUtil.h"
#include "platform/OfficeExcel.h"

using namespace plat::office;

namespace {

// Adds nothing to the base fixture, and only gives the tests below a suite name of their own.
class OfficeCommaLocale : public quortest::CommaLocaleTest {};

TEST_F(OfficeCommaLocale, SizesAndValuesRoundTrip) {
  const std::string path = quortest::FreshDir("comma") + "/c.xlsx";
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Add();
  Range c = wb.ActiveSheet().Cells();
  // Each number here has a fraction, because a whole number would look the same under either
  // decimal sign. Written with a comma, 2.75 would become "2,75"; read by a parser expecting a
  // comma, "2.75" would stop at the point and give 2.
  c.Item(1, 1).SetValue(2.75);
  c.Item(1, 1).SetRowHeight(15.75);
  c.Item(1, 1).SetColumnWidth(12.5);
  c.Item(1, 1).GetFont().SetSize(10.5);
  EXPECT_EQ(c.Item(1, 1).Text(), "2.75");
  ASSERT_TRUE(wb.SaveAs(path));
  Workbook back = app.GetWorkbooks().Open(path);
  ASSERT_TRUE(back.IsAttached()) << app.LastError();
  Range b = back.ActiveSheet().Cells();
  EXPECT_DOUBLE_EQ(b.Item(1, 1).Value().num, 2.75);
  EXPECT_DOUBLE_EQ(b.Item(1, 1).RowHeight(), 15.75);
  EXPECT_DOUBLE_EQ(b.Item(1, 1).ColumnWidth(), 12.5);
  EXPECT_DOUBLE_EQ(b.Item(1, 1).GetFont().Size(), 10.5);
}

}  // namespace
