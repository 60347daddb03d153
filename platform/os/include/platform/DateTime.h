#pragma once
// Calendar values of the suite's Windows form: the system-time record (a broken-down
// local time) and the OLE date-time (days since 30 December 1899 as a double, the
// fraction being the time of day, with a status). Clock readings come from plat::Now().
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/PlatformExport.h"

namespace plat {

struct SystemTime {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;  // 0 Sunday
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
  // Monotonic stamp (steady clock, ns) when the record was read from the clock, else 0;
  // lets spans between two readings ignore wall-clock steps.
  int64_t steadyNs = 0;
};

// The current local time, with its monotonic stamp.
PLATFORM_EXPORT SystemTime GetLocalTime();

// A length of time in days (may be negative).
class PLATFORM_EXPORT OleDateTimeSpan {
 public:
  OleDateTimeSpan() = default;
  explicit OleDateTimeSpan(double days) : m_span(days) {}
  OleDateTimeSpan(long days, int hours, int minutes, int seconds);

  double m_span = 0;
};

class PLATFORM_EXPORT OleDateTime {
 public:
  enum Status { valid = 0, invalid = 1, null = 2, error = 3 };

  OleDateTime() = default;
  explicit OleDateTime(double date);
  OleDateTime(int year, int month, int day, int hour, int minute, int second);
  explicit OleDateTime(const SystemTime& st);

  // The current local time (whole seconds).
  static OleDateTime GetCurrentTime();

  // Sets the value; a field out of range makes the value invalid and returns false.
  bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
  // Reads "Y-M-D", "Y/M/D", "H:M", "H:M:S" or a date, blanks and a time. A time alone
  // lies on 30 December 1899; a date alone at midnight. Years run from 100 to 9999.
  // On failure the value becomes invalid and false is returned.
  bool ParseDateTime(std::string_view text);
  // strftime codes; an invalid value gives "Invalid DateTime", a null value "".
  std::string Format(std::string_view format) const;

  Status GetStatus() const { return m_status; }
  void SetStatus(Status s) { m_status = s; }

  // Broken-down fields (rounded to the second); -1 when the value is not valid.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 Sunday .. 7 Saturday

  OleDateTime operator+(const OleDateTimeSpan& span) const;
  OleDateTime operator-(const OleDateTimeSpan& span) const;
  OleDateTime& operator+=(const OleDateTimeSpan& span) { return *this = *this + span; }
  OleDateTime& operator-=(const OleDateTimeSpan& span) { return *this = *this - span; }
  OleDateTimeSpan operator-(const OleDateTime& other) const;
  bool operator==(const OleDateTime& other) const {
    return m_status == other.m_status && m_dt == other.m_dt;
  }

  double m_dt = 0;
  Status m_status = valid;
};

}  // namespace plat
