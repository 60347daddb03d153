/*
 * Treats two JDouble values as equal when they differ by less than 0.00001.
 */
#include "QuorStd/JDouble.h"

#include <cmath>

bool JDouble::operator==(const JDouble& other) const {
  return std::fabs(m_dValue - other.m_dValue) < 0.00001;
}
