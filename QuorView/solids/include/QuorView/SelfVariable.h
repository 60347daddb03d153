#pragma once
// One parameter of a formula curve or surface: its name, range, open or closed ends
// and subdivision (a step length or a count of steps); SelfVarVector lists them.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT SelfVariable {
 public:
  enum : int32_t { kNoStep = 0, kStepLength = 1, kStepCount = 2 };

  SelfVariable() = default;
  SelfVariable(double low, double high, double step);
  SelfVariable(double low, double high, int count);

  void SetStepLength(double step);
  void SetSize(int count);
  bool HasStepLength() const { return m_stepKind == kStepLength; }
  bool HasSize() const { return m_stepKind == kStepCount; }
  // One slot holds either; the other reads 0.
  double GetStepLength() const { return m_step; }
  int GetSize() const { return m_count; }

  double GetLow() const { return m_low; }
  double GetHigh() const { return m_high; }
  const std::string& GetName() const { return m_name; }
  bool IsLowClosed() const { return m_lowClosed; }
  bool IsHighClosed() const { return m_highClosed; }
  void SetLow(double v) { m_low = v; }
  void SetHigh(double v) { m_high = v; }
  void SetClosed(bool low, bool high) { m_lowClosed = low; m_highClosed = high; }
  // Cut to 33 characters.
  void SetName(const std::string& name);

  // Letter case counts here, unlike the variable library's look-ups.
  bool IsSameNameWith(const SelfVariable& other) const { return m_name == other.m_name; }
  // "t: [0, 1]"
  std::string FormatToString() const;

 private:
  std::string m_name;
  double m_low = 0.0;
  double m_high = 0.0;
  bool m_lowClosed = false;
  bool m_highClosed = false;
  int32_t m_stepKind = kNoStep;
  double m_step = 0.0;
  int32_t m_count = 0;
};

using SelfVarVector = std::vector<SelfVariable>;
