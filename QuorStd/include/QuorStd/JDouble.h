#pragma once
// A double with an attached text, compared with a fixed tolerance of 0.00001.
#include <string>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT JDouble {
 public:
  JDouble(double dValue = 0.0) : m_dValue(dValue) {}

  void Reset() {
    m_dValue = 0.0;
    m_sTag.clear();
  }
  // The tags are not compared.
  bool operator==(const JDouble& other) const;
  bool operator!=(const JDouble& other) const { return !(*this == other); }

  double m_dValue = 0.0;
  std::string m_sTag;
};
