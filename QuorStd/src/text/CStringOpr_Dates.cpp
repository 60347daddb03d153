#include <cmath>
#include <cstdio>
#include <limits>

#include "QuorStd/CStringOpr.h"
#include "text/TextSplit.h"

namespace {

const char* FormOfKind(int kind) {
  if (kind == 0) return "%H:%M:%S";
  if (kind == 1) return "%Y-%m-%d";
  return "%Y-%m-%d %H:%M:%S";
}

const char* EmptyTextOfKind(int kind) {
  if (kind == 0) return "00:00:00";
  if (kind == 1) return "2009:09:01";
  return "0000:00:00 00:00:00";
}

// Days since 1970-01-01; tolerant of records whose date fields were never filled, since
// only the difference of two records is used.
int64_t CivilDays(int64_t y, int m, int d) {
  if (m < 1) m = 1;
  if (m > 12) m = 12;
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t CalendarMs(const plat::SystemTime& t) {
  const int64_t days = CivilDays(t.wYear, t.wMonth, t.wDay);
  return ((days * 24 + t.wHour) * 60 + t.wMinute) * 60000 + t.wSecond * 1000 + t.wMilliseconds;
}

}  // namespace

uint32_t CStringOpr::Time2Time(const plat::SystemTime& later, const plat::SystemTime& earlier) {
  int64_t ms;
  if (later.steadyNs > 0 && earlier.steadyNs > 0)
    ms = (later.steadyNs - earlier.steadyNs) / 1000000;
  else
    ms = CalendarMs(later) - CalendarMs(earlier);
  if (ms <= 0) return 0;
  if (ms > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(ms);
}

std::string CStringOpr::GetCurData(int pad) {
  const plat::SystemTime now = plat::GetLocalTime();
  const char* form = pad ? "%d%02d%02d" : "%d%d%d";
  char buf[32];
  std::snprintf(buf, sizeof buf, form, now.wYear, now.wMonth, now.wDay);
  return buf;
}

int CStringOpr::GetDateAddTime(const std::string& text, std::string& date, std::string& time) {
  const std::vector<std::string> pieces = quortext::SplitKeepEmpty(text, " ");
  if (pieces.size() > 0) date = pieces[0];
  if (pieces.size() > 1) time = pieces[1];
  return 1;
}

int CStringOpr::CString2Time(plat::OleDateTime& value, const std::string& text, int kind) {
  const std::string& source = text.empty() ? std::string(EmptyTextOfKind(kind)) : text;
  return value.ParseDateTime(source) && value.GetStatus() == plat::OleDateTime::valid ? 1 : 0;
}

int CStringOpr::Time2CString(std::string& text, const plat::OleDateTime& value, int kind) {
  text.clear();
  if (value.GetStatus() != plat::OleDateTime::valid) return 0;
  text = value.Format(FormOfKind(kind));
  return 1;
}

std::string CStringOpr::FormatDateTime(const plat::OleDateTime& value, const std::string& format) {
  return value.Format(format);
}

int CStringOpr::TimeAddTime(std::string& result, const std::string& first,
                            const std::string& second, int add, int kind) {
  plat::OleDateTime a, b;
  CString2Time(a, first, 0);
  CString2Time(b, second, 0);
  // An unreadable second time gives no result rather than a sum with garbage fields.
  if (b.GetStatus() != plat::OleDateTime::valid) a.SetStatus(plat::OleDateTime::invalid);
  if (a.GetStatus() == plat::OleDateTime::valid) {
    const plat::OleDateTimeSpan span(0, b.GetHour(), b.GetMinute(), b.GetSecond());
    a = add ? a + span : a - span;
  }
  Time2CString(result, a, kind);
  return 1;
}
