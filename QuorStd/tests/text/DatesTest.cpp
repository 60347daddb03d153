#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "QuorStd/CStringOpr.h"
#include "platform/Entropy.h"

using plat::OleDateTime;
using plat::SystemTime;

namespace {

SystemTime Stamp(int y, int mo, int d, int h, int mi, int s, int ms) {
  SystemTime t;
  t.wYear = static_cast<uint16_t>(y);
  t.wMonth = static_cast<uint16_t>(mo);
  t.wDay = static_cast<uint16_t>(d);
  t.wHour = static_cast<uint16_t>(h);
  t.wMinute = static_cast<uint16_t>(mi);
  t.wSecond = static_cast<uint16_t>(s);
  t.wMilliseconds = static_cast<uint16_t>(ms);
  return t;
}

// Fixes the clock at a local wall time for the life of the object.
class FixedLocalClock {
 public:
  FixedLocalClock(int y, int mo, int d, int h) {
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_isdst = -1;
    plat::FixClock(std::chrono::system_clock::from_time_t(std::mktime(&local)));
  }
  ~FixedLocalClock() { plat::UnfixClock(); }
};

}  // namespace

TEST(Time2TimeTest, CalendarSpansKeepHoursAndDates) {
  struct Case {
    SystemTime later, earlier;
    uint32_t ms;
  };
  const Case cases[] = {
      {Stamp(2024, 7, 5, 10, 0, 1, 500), Stamp(2024, 7, 5, 10, 0, 0, 250), 1250},
      // across the top of an hour: minutes alone would go negative
      {Stamp(2024, 7, 5, 10, 5, 0, 0), Stamp(2024, 7, 5, 9, 59, 0, 0), 6 * 60000},
      {Stamp(2024, 3, 1, 0, 0, 0, 100), Stamp(2024, 2, 29, 23, 59, 59, 900), 200},
      {Stamp(2025, 1, 1, 0, 0, 0, 0), Stamp(2024, 12, 31, 23, 59, 58, 0), 2000},
      // earlier given first: no time has passed, not four billion milliseconds
      {Stamp(2024, 7, 5, 10, 0, 0, 0), Stamp(2024, 7, 5, 10, 0, 0, 3), 0},
      {Stamp(2024, 7, 5, 10, 0, 0, 0), Stamp(2024, 1, 1, 0, 0, 0, 0), 0xFFFFFFFFu},
      // records with only the clock fields filled
      {Stamp(0, 0, 0, 1, 0, 0, 0), Stamp(0, 0, 0, 0, 59, 59, 999), 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CStringOpr::Time2Time(c.later, c.earlier), c.ms)
        << c.later.wHour << ":" << c.later.wMinute << " - " << c.earlier.wHour << ":"
        << c.earlier.wMinute;
}

TEST(Time2TimeTest, ClockReadingsUseTheirMonotonicStamps) {
  // The wall clock stepped back an hour between the readings; 5 ms really passed.
  SystemTime a = Stamp(2024, 7, 5, 10, 30, 0, 0);
  SystemTime b = Stamp(2024, 7, 5, 9, 30, 0, 5);
  a.steadyNs = 1'000'000'000;
  b.steadyNs = 1'005'000'000;
  EXPECT_EQ(CStringOpr::Time2Time(b, a), 5u);

  const SystemTime first = plat::GetLocalTime();
  const SystemTime second = plat::GetLocalTime();
  EXPECT_GE(second.steadyNs, first.steadyNs);
  EXPECT_EQ(CStringOpr::Time2Time(first, second), 0u);
}

TEST(GetCurDataTest, WritesTodayFromTheClock) {
  {
    FixedLocalClock clock(2024, 7, 5, 12);
    EXPECT_EQ(CStringOpr::GetCurData(0), "202475");
    EXPECT_EQ(CStringOpr::GetCurData(1), "20240705");
  }
  {
    FixedLocalClock clock(2023, 12, 25, 12);
    EXPECT_EQ(CStringOpr::GetCurData(0), "20231225");
    EXPECT_EQ(CStringOpr::GetCurData(1), "20231225");
  }
}

TEST(GetDateAddTimeTest, TakesTheFirstTwoBlankSeparatedPieces) {
  struct Case {
    const char* text;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {"2024-07-05 12:00:00", "2024-07-05", "12:00:00"},
      {"", "old date", "old time"},
      {"2024-07-05", "2024-07-05", "old time"},
      {"a b c", "a", "b"},
      {" 12:00", "", "12:00"},
  };
  for (const Case& c : cases) {
    std::string date = "old date", time = "old time";
    EXPECT_EQ(CStringOpr::GetDateAddTime(c.text, date, time), 1);
    EXPECT_EQ(date, c.date) << c.text;
    EXPECT_EQ(time, c.time) << c.text;
  }
}

TEST(DateTextTest, ReadsAndWritesEachKind) {
  struct Case {
    int kind;
    const char* text;
    int read;
    const char* written;
  };
  const Case cases[] = {
      {0, "10:30:05", 1, "10:30:05"},
      {0, "7:05", 1, "07:05:00"},
      {0, "", 1, "00:00:00"},
      {1, "2024-7-5", 1, "2024-07-05"},
      {1, "", 0, ""},  // the assumed "2009:09:01" is no date
      {2, "2024-07-05 23:59:59", 1, "2024-07-05 23:59:59"},
      {2, "", 0, ""},
      {5, "2024/07/05 01:02:03", 1, "2024-07-05 01:02:03"},
      {0, "noon", 0, ""},
  };
  for (const Case& c : cases) {
    OleDateTime value;
    EXPECT_EQ(CStringOpr::CString2Time(value, c.text, c.kind), c.read) << c.text;
    std::string out = "left over";
    EXPECT_EQ(CStringOpr::Time2CString(out, value, c.kind), c.read) << c.text;
    EXPECT_EQ(out, c.written) << c.text;
  }
}

TEST(DateTextTest, FormatDateTimeUsesTheGivenCodes) {
  const OleDateTime t(2024, 7, 5, 9, 8, 7);
  EXPECT_EQ(CStringOpr::FormatDateTime(t, "%d/%m/%Y %Hh%M"), "05/07/2024 09h08");
  OleDateTime bad(2023, 2, 29, 0, 0, 0);
  EXPECT_EQ(CStringOpr::FormatDateTime(bad, "%Y"), "Invalid DateTime");
}

TEST(TimeAddTimeTest, AddsAndSubtractsClockTimes) {
  struct Case {
    const char* first;
    const char* second;
    int add, kind;
    const char* result;
  };
  const Case cases[] = {
      {"10:30:00", "01:45:30", 1, 0, "12:15:30"},
      {"10:30:00", "01:45:30", 0, 0, "08:44:30"},
      {"10:30:00", "", 1, 0, "10:30:00"},
      {"", "", 0, 0, "00:00:00"},
      {"23:30:00", "01:00:00", 1, 0, "00:30:00"},
      {"23:30:00", "01:00:00", 1, 2, "1899-12-31 00:30:00"},
      {"01:00:00", "02:00:00", 0, 0, "23:00:00"},
      {"01:00:00", "02:00:00", 0, 2, "1899-12-29 23:00:00"},
      {"junk", "01:00:00", 1, 0, ""},
      {"01:00:00", "junk", 1, 0, ""},
  };
  for (const Case& c : cases) {
    std::string result = "left over";
    EXPECT_EQ(CStringOpr::TimeAddTime(result, c.first, c.second, c.add, c.kind), 1);
    EXPECT_EQ(result, c.result) << c.first << (c.add ? " + " : " - ") << c.second;
  }
}
