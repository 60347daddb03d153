/*
 * Holds a range with its two limits, divided by either a step length or a step count: setting one
 * zeroes the other.
 */
#include "QuorView/SelfVariable.h"

#include "platform/Encoding.h"
#include "platform/NumText.h"

SelfVariable::SelfVariable(double low, double high, double step) : m_low(low), m_high(high) {
  SetStepLength(step);
}

SelfVariable::SelfVariable(double low, double high, int count) : m_low(low), m_high(high) {
  SetSize(count);
}

void SelfVariable::SetStepLength(double step) {
  m_stepKind = kStepLength;
  m_step = step;
  m_count = 0;
}

void SelfVariable::SetSize(int count) {
  m_stepKind = kStepCount;
  m_count = count;
  m_step = 0.0;
}

void SelfVariable::SetName(const std::string& name) {
  // Counted in code points, not bytes, so the cut cannot split a multi-byte character.
  m_name = plat::CodePointCount(name) > 33 ? plat::Utf8Substr(name, 0, 33) : name;
}

std::string SelfVariable::FormatToString() const {
  // %g keeps six significant digits: a limit of 1234567 prints as 1.23457e+06.
  return plat::CFormat("%s: %c%g, %g%c", m_name.c_str(), m_lowClosed ? '[' : '(', m_low, m_high,
                       m_highClosed ? ']' : ')');
}
