/*
 * Converts between OLE serial dates, calendar fields and text. Calendar fields, system times and
 * parsed text all enter through SetDateTime, which checks the ranges; the getters and Format go
 * back through Breakdown. Because the stored form runs unevenly before day 0, sums, differences
 * and range checks are done on the linear form and converted back for storage. A status travels
 * with each date, and the getters answer -1 unless it is valid.
 */
#include "platform/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "core/OsText.h"
#include "platform/Entropy.h"

namespace plat {
namespace {

// Days from 1899-12-30 (day 0 of the OLE calendar) to 1970-01-01.
constexpr int64_t kUnixEpochSerial = 25569;
// Serial days of 0100-01-01 and 9999-12-31, the range an OLE date may hold.
constexpr int64_t kMinSerial = -657434;
constexpr int64_t kMaxSerial = 2958465;

// Days since 1970-01-01 in the Gregorian calendar. Years are counted from March, so a leap day
// comes last and month lengths follow one formula; 400-year eras of 146097 days keep the rest
// non-negative. For 2000-03-01 the era is 5 and the day in it 0, giving 730485 - 719468 = 11017.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March becomes month 0 and February month 11. The -3 wraps as an unsigned value, but the sum
  // wraps back into 0 to 9 because m is at least 3 there.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil over the same March-based years: 11017 gives era 5, day 0, and so
// 2000-03-01. January and February belong to the next civil year, hence the final (m <= 2).
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The three terms take out the leap days before dividing. On the last day of an era, 146096,
  // they leave 145999, which gives year 399; a plain division by 365 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Needs m in 1 to 12, since it indexes the table directly.
int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Before day 0 an OLE date counts whole days backwards but the fraction still runs
// forwards from midnight (-1.25 is 29 Dec 1899 06:00); the linear form is plain days.
double ToLinear(double dt) {
  if (dt >= 0) return dt;
  // For -1.25 the whole day is -1 and the result -0.75, a quarter day after -1. Values between -1
  // and 0 mirror the positive ones: -0.5 and 0.5 both give 0.5.
  const double day = std::trunc(dt);
  return 2 * day - dt;
}

double FromLinear(double l) {
  if (l >= 0) return l;
  // floor, not trunc, finds the day here: -0.75 belongs to day -1 with 0.25 elapsed, and is stored
  // as -1.25.
  const double day = std::floor(l);
  return day - (l - day);
}

// The upper bound is the day after the last one, exclusive, so every time on 9999-12-31 still
// passes.
bool LinearInRange(double l) {
  return l >= static_cast<double>(kMinSerial) && l < static_cast<double>(kMaxSerial + 1);
}

struct Fields {
  int year, month, day, hour, minute, second, wday, yday;
};

Fields Breakdown(double dt) {
  // Rounding to whole seconds first absorbs the error of fractions a double cannot hold exactly,
  // and lets 23:59:59.7 carry into the next day rather than give a second of 60.
  const int64_t total = std::llround(ToLinear(dt) * 86400.0);
  int64_t days = total / 86400;
  int64_t secs = total % 86400;
  // Division truncates towards zero, so times before day 0 need a borrow: -0.75 is -64800 s, which
  // becomes day -1 and 21600 s, or 06:00.
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  Fields f{};
  const int64_t unixDays = days - kUnixEpochSerial;
  CivilFromDays(unixDays, f.year, f.month, f.day);
  f.hour = static_cast<int>(secs / 3600);
  f.minute = static_cast<int>(secs / 60 % 60);
  f.second = static_cast<int>(secs % 60);
  // Adding 7 keeps the sum positive before 1970: day -1 gives 10 % 7 = 3, a Wednesday.
  f.wday = static_cast<int>(((unixDays % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  f.yday = static_cast<int>(unixDays - DaysFromCivil(f.year, 1, 1));
  return f;
}

// Reads 1 to maxDigits decimal digits at text[pos].
bool ReadNumber(std::string_view text, std::size_t& pos, std::size_t maxDigits, int& value) {
  // Stops after maxDigits and leaves further digits unread, so "20245-01-01" reads 2024 and then
  // fails in ParseDate, where 5 is no separator.
  std::size_t start = pos;
  value = 0;
  while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
    value = value * 10 + (text[pos++] - '0');
  return pos > start;
}

// Checks the form only: both separators must match and nothing may follow. 2024-02-31 passes here
// and is turned down by SetDateTime.
bool ParseDate(std::string_view t, int& y, int& m, int& d) {
  std::size_t pos = 0;
  if (!ReadNumber(t, pos, 4, y) || pos >= t.size()) return false;
  const char sep = t[pos];
  if (sep != '-' && sep != '/') return false;
  ++pos;
  if (!ReadNumber(t, pos, 2, m) || pos >= t.size() || t[pos] != sep) return false;
  ++pos;
  if (!ReadNumber(t, pos, 2, d) || pos != t.size()) return false;
  return true;
}

// Seconds may be left out and count as 0. Ranges are left to SetDateTime, so 25:00 passes here.
bool ParseTime(std::string_view t, int& h, int& m, int& s) {
  std::size_t pos = 0;
  s = 0;
  if (!ReadNumber(t, pos, 2, h) || pos >= t.size() || t[pos] != ':') return false;
  ++pos;
  if (!ReadNumber(t, pos, 2, m)) return false;
  if (pos == t.size()) return true;
  if (t[pos] != ':') return false;
  ++pos;
  return ReadNumber(t, pos, 2, s) && pos == t.size();
}

using detail::IsBlank;

}  // namespace

SystemTime GetLocalTime() {
  using namespace std::chrono;
  const auto now = plat::Now();
  const auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch()).count();
  int64_t secs = sinceEpoch / 1000;
  int64_t ms = sinceEpoch % 1000;
  // Before 1970 the remainder is negative: -1 ms becomes second -1 and 999 ms.
  if (ms < 0) {
    ms += 1000;
    --secs;
  }
  const std::time_t tt = static_cast<std::time_t>(secs);
  std::tm tm{};
  localtime_r(&tt, &tm);
  SystemTime st;
  st.wYear = static_cast<uint16_t>(tm.tm_year + 1900);
  st.wMonth = static_cast<uint16_t>(tm.tm_mon + 1);
  st.wDayOfWeek = static_cast<uint16_t>(tm.tm_wday);
  st.wDay = static_cast<uint16_t>(tm.tm_mday);
  st.wHour = static_cast<uint16_t>(tm.tm_hour);
  st.wMinute = static_cast<uint16_t>(tm.tm_min);
  st.wSecond = static_cast<uint16_t>(tm.tm_sec);
  st.wMilliseconds = static_cast<uint16_t>(ms);
  const int64_t steady = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
  st.steadyNs = steady > 0 ? steady : 1;
  return st;
}

// Parts need not be in their usual ranges: 36 hours make a span of 1.5 days.
OleDateTimeSpan::OleDateTimeSpan(long days, int hours, int minutes, int seconds)
    : m_span(static_cast<double>(days) +
             (static_cast<double>(hours) * 3600 + minutes * 60.0 + seconds) / 86400.0) {}

// A value out of range stays in m_dt and only the status tells; SetDateTime resets m_dt to 0
// instead.
OleDateTime::OleDateTime(double date) : m_dt(date) {
  m_status = std::isfinite(date) && LinearInRange(ToLinear(date)) ? valid : invalid;
}

OleDateTime::OleDateTime(int year, int month, int day, int hour, int minute, int second) {
  SetDateTime(year, month, day, hour, minute, second);
}

OleDateTime::OleDateTime(const SystemTime& st) {
  SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

OleDateTime OleDateTime::GetCurrentTime() {
  const SystemTime st = GetLocalTime();
  return OleDateTime(st);
}

bool OleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  // The month is tested before DaysInMonth is called, which relies on it.
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    m_dt = 0;
    m_status = invalid;
    return false;
  }
  const double serial = static_cast<double>(
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
      kUnixEpochSerial);
  // The time is added on the linear form. 1899-12-29 06:00 is -1 + 0.25 = -0.75 here and is stored
  // as -1.25.
  const double linear = serial + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  m_dt = FromLinear(linear);
  m_status = valid;
  return true;
}

bool OleDateTime::ParseDateTime(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && !IsBlank(text[pos])) ++pos;
    if (pos > start) words.push_back(text.substr(start, pos - start));
  }
  // The defaults are day 0 at midnight, so a lone "06:00" gives the serial 0.25 and a lone date
  // gets 00:00:00.
  int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
  bool ok = false;
  if (words.size() == 1) {
    ok = words[0].find(':') != std::string_view::npos ? ParseTime(words[0], h, mi, s)
                                                      : ParseDate(words[0], y, mo, d);
  } else if (words.size() == 2) {
    ok = ParseDate(words[0], y, mo, d) && ParseTime(words[1], h, mi, s);
  }
  if (ok && SetDateTime(y, mo, d, h, mi, s)) return true;
  m_dt = 0;
  m_status = invalid;
  return false;
}

std::string OleDateTime::Format(std::string_view format) const {
  if (m_status == null) return std::string();
  if (m_status != valid) return "Invalid DateTime";
  if (format.empty()) return std::string();
  const Fields f = Breakdown(m_dt);
  std::tm tm{};
  tm.tm_year = f.year - 1900;
  tm.tm_mon = f.month - 1;
  tm.tm_mday = f.day;
  tm.tm_hour = f.hour;
  tm.tm_min = f.minute;
  tm.tm_sec = f.second;
  tm.tm_wday = f.wday;
  tm.tm_yday = f.yday;
  tm.tm_isdst = -1;
  const std::string fmt(format);
  // strftime returns 0 both when the buffer is too small and when the text is empty, so the size
  // grows before the result is taken as empty. An 8-character format tries 384, 3072, 24576 and
  // 196608 bytes.
  std::size_t size = 256 + fmt.size() * 16;
  for (int attempt = 0; attempt < 4; ++attempt, size *= 8) {
    std::string buf(size, '\0');
    const std::size_t n = std::strftime(buf.data(), buf.size(), fmt.c_str(), &tm);
    if (n > 0) {
      buf.resize(n);
      return buf;
    }
  }
  return std::string();  // the format gives an empty text
}

int OleDateTime::GetYear() const { return m_status == valid ? Breakdown(m_dt).year : -1; }
int OleDateTime::GetMonth() const { return m_status == valid ? Breakdown(m_dt).month : -1; }
int OleDateTime::GetDay() const { return m_status == valid ? Breakdown(m_dt).day : -1; }
int OleDateTime::GetHour() const { return m_status == valid ? Breakdown(m_dt).hour : -1; }
int OleDateTime::GetMinute() const { return m_status == valid ? Breakdown(m_dt).minute : -1; }
int OleDateTime::GetSecond() const { return m_status == valid ? Breakdown(m_dt).second : -1; }
// Counts from 1 for Sunday to 7 for Saturday.
int OleDateTime::GetDayOfWeek() const {
  return m_status == valid ? Breakdown(m_dt).wday + 1 : -1;
}

OleDateTime OleDateTime::operator+(const OleDateTimeSpan& span) const {
  if (m_status != valid) return *this;
  // Adding to the stored form would go wrong across day 0: -1.25 plus 1.5 days is -0.75 + 1.5 =
  // 0.75, not 0.25.
  const double l = ToLinear(m_dt) + span.m_span;
  OleDateTime r;
  if (!std::isfinite(l) || !LinearInRange(l)) {
    r.m_status = invalid;
    return r;
  }
  r.m_dt = FromLinear(l);
  return r;
}

OleDateTime OleDateTime::operator-(const OleDateTimeSpan& span) const {
  return *this + OleDateTimeSpan(-span.m_span);
}

OleDateTimeSpan OleDateTime::operator-(const OleDateTime& other) const {
  // Real elapsed days, negative when other is later: from -1.25 to 0.25 is 1 day, although the
  // stored values differ by 1.5.
  return OleDateTimeSpan(ToLinear(m_dt) - ToLinear(other.m_dt));
}

}  // namespace plat
