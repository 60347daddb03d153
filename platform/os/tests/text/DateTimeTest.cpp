/*
 * Tests the OLE date type and the local time read from a clock that can be fixed. A date is stored
 * as a double, m_dt, counting days from 1899-12-30, with the time of day as the fraction. Most
 * tests build a value from fields, text, a serial number or arithmetic and read it back through
 * ExpectFields, while bad input must show up in the status.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "platform/Entropy.h"

using plat::OleDateTime;
using plat::OleDateTimeSpan;

namespace {

void ExpectFields(const OleDateTime& t, int y, int mo, int d, int h, int mi, int s) {
  EXPECT_EQ(t.GetYear(), y);
  EXPECT_EQ(t.GetMonth(), mo);
  EXPECT_EQ(t.GetDay(), d);
  EXPECT_EQ(t.GetHour(), h);
  EXPECT_EQ(t.GetMinute(), mi);
  EXPECT_EQ(t.GetSecond(), s);
}

}  // namespace

TEST(OleDateTimeTest, SerialValuesFollowTheOleCalendar) {
  struct Case {
    int y, mo, d, h, mi, s;
    double dt;
  };
  // Before day 0 the fraction still counts forward from midnight, whatever the sign: -1.25 is day
  // -1 at 06:00 and -1.75 is the same day at 18:00. The first and last dates of the range, years
  // 100 and 9999, are here too.
  const Case cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0},      {1900, 1, 1, 0, 0, 0, 2.0},
      {2000, 1, 1, 12, 0, 0, 36526.5},   {1899, 12, 29, 6, 0, 0, -1.25},
      {1899, 12, 29, 18, 0, 0, -1.75},   {100, 1, 1, 0, 0, 0, -657434.0},
      {9999, 12, 31, 0, 0, 0, 2958465.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    OleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    ASSERT_EQ(t.GetStatus(), OleDateTime::valid);
    EXPECT_DOUBLE_EQ(t.m_dt, c.dt);
    // and back from the stored value
    ExpectFields(OleDateTime(c.dt), c.y, c.mo, c.d, c.h, c.mi, c.s);
  }
}

TEST(OleDateTimeTest, FieldsOutOfRangeGiveAnInvalidValue) {
  const int bad[][6] = {{2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
                        {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {99, 12, 31, 0, 0, 0},
                        {10000, 1, 1, 0, 0, 0}};
  for (const auto& b : bad) {
    OleDateTime t(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(t.GetStatus(), OleDateTime::invalid) << b[0] << "-" << b[1] << "-" << b[2];
    EXPECT_EQ(t.GetYear(), -1);
  }
  EXPECT_TRUE(OleDateTime(2024, 2, 29, 23, 59, 59).GetStatus() == OleDateTime::valid);
  // 3e6 lies beyond 2958465, the serial number of 9999-12-31.
  EXPECT_EQ(OleDateTime(3e6).GetStatus(), OleDateTime::invalid);
}

TEST(OleDateTimeTest, ParsesDatesTimesAndBoth) {
  OleDateTime t;
  ASSERT_TRUE(t.ParseDateTime("2024-07-05 12:34:56"));
  ExpectFields(t, 2024, 7, 5, 12, 34, 56);
  ASSERT_TRUE(t.ParseDateTime("  2024/7/5\t08:05 "));
  ExpectFields(t, 2024, 7, 5, 8, 5, 0);
  ASSERT_TRUE(t.ParseDateTime("2024-07-05"));
  ExpectFields(t, 2024, 7, 5, 0, 0, 0);
  ASSERT_TRUE(t.ParseDateTime("10:30:15"));
  // A time without a date falls on day 0, so m_dt is just the fraction: 37815 / 86400 for
  // 10:30:15.
  ExpectFields(t, 1899, 12, 30, 10, 30, 15);
  EXPECT_DOUBLE_EQ(t.m_dt, (10 * 3600 + 30 * 60 + 15) / 86400.0);

  for (const char* text : {"", "   ", "2009:09:01", "0000:00:00 00:00:00", "2024-07-05 25:00:00",
                           "2024-07-05T10:00", "abc", "2024-07", "2024-07/05", "10:30 2024-07-05",
                           "2024-02-30", "1:2:3:4", "2024-07-05 10:00 x"}) {
    // Starts out valid, so the invalid status seen below must come from the failed parse.
    OleDateTime u(2000, 1, 1, 0, 0, 0);
    EXPECT_FALSE(u.ParseDateTime(text)) << '"' << text << '"';
    EXPECT_EQ(u.GetStatus(), OleDateTime::invalid) << '"' << text << '"';
  }
}

TEST(OleDateTimeTest, FormatsWithStrftimeCodes) {
  const OleDateTime t(2024, 7, 5, 9, 8, 7);
  EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "2024-07-05 09:08:07");
  // Day 187 counts the leap day: 182 days up to the end of June 2024, plus 5.
  EXPECT_EQ(t.Format("%A %j"), "Friday 187");  // C locale names
  // Counted from Sunday as 1, so Friday is 6; wDayOfWeek in SystemTime counts from 0 and gives 5
  // for the same day.
  EXPECT_EQ(t.GetDayOfWeek(), 6);
  EXPECT_EQ(t.Format(""), "");
  OleDateTime bad;
  bad.SetStatus(OleDateTime::invalid);
  EXPECT_EQ(bad.Format("%Y"), "Invalid DateTime");
  OleDateTime none;
  none.SetStatus(OleDateTime::null);
  EXPECT_EQ(none.Format("%Y"), "");
}

TEST(OleDateTimeTest, ArithmeticRunsAcrossDaysAndBeforeDayZero) {
  OleDateTime t(2024, 12, 31, 23, 30, 0);
  ExpectFields(t + OleDateTimeSpan(0, 1, 0, 0), 2025, 1, 1, 0, 30, 0);
  ExpectFields(t - OleDateTimeSpan(366, 0, 0, 0), 2023, 12, 31, 23, 30, 0);  // 2024 is leap

  // Crossing day 0 backwards: the OLE encoding changes form, the clock must not.
  OleDateTime early(1899, 12, 30, 1, 0, 0);
  // 01:00 on day 0 less two hours is -1/24 on a straight line, but it is stored as day -1 with a
  // fraction of 23/24, about -1.9583.
  OleDateTime before = early - OleDateTimeSpan(0, 2, 0, 0);
  ExpectFields(before, 1899, 12, 29, 23, 0, 0);
  EXPECT_NEAR(before.m_dt, -1 - 23.0 / 24, 1e-9);
  // Subtracting the stored doubles directly would give 2 days instead of 2 hours, so both must be
  // put on a straight time line first.
  EXPECT_NEAR((early - before).m_span, 2.0 / 24, 1e-9);

  OleDateTime last(9999, 12, 31, 12, 0, 0);
  // A result past the last date turns invalid, and an operand that is already invalid makes the
  // result invalid too.
  EXPECT_EQ((last + OleDateTimeSpan(1.0)).GetStatus(), OleDateTime::invalid);
  OleDateTime invalid(2023, 2, 29, 0, 0, 0);
  EXPECT_EQ((invalid + OleDateTimeSpan(1.0)).GetStatus(), OleDateTime::invalid);
}

TEST(OleDateTimeTest, LocalTimeComesFromTheFixedClock) {
  std::tm local{};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 6;
  local.tm_mday = 5;
  local.tm_hour = 13;
  local.tm_min = 14;
  local.tm_sec = 15;
  // -1 lets mktime work out whether daylight saving applies. As the fields are read as local time,
  // the expected values do not depend on the machine's time zone.
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local)) +
                    std::chrono::milliseconds(678);
  plat::FixClock(when);
  const plat::SystemTime st = plat::GetLocalTime();
  const OleDateTime now = OleDateTime::GetCurrentTime();
  // Both readings are taken while the clock is fixed, and it is released before the checks so that
  // later tests see the real clock.
  plat::UnfixClock();

  EXPECT_EQ(st.wYear, 2024);
  EXPECT_EQ(st.wMonth, 7);
  EXPECT_EQ(st.wDay, 5);
  EXPECT_EQ(st.wDayOfWeek, 5);  // Friday
  EXPECT_EQ(st.wHour, 13);
  EXPECT_EQ(st.wMinute, 14);
  EXPECT_EQ(st.wSecond, 15);
  EXPECT_EQ(st.wMilliseconds, 678);
  EXPECT_GT(st.steadyNs, 0);
  ExpectFields(now, 2024, 7, 5, 13, 14, 15);
  ExpectFields(OleDateTime(st), 2024, 7, 5, 13, 14, 15);
}
