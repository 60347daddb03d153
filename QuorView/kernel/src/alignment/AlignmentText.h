#pragma once
// Field texts of the alignment elements. A value that is not a finite number is
// written and read as 0, so a broken element never hands "nan" on to a script or file.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JPoint3d.h"
#include "core/NumberText.h"
#include "platform/NumText.h"

namespace quorview_alignment {

inline double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

inline std::string NumText(double v) { return quorview::NumText(v); }

inline std::string PointText(const JPoint3d& p) {
  return JPoint3d(Finite(p.x), Finite(p.y), Finite(p.z)).GetDataToString(",", 1, std::string());
}

inline std::string JoinFields(const std::vector<std::string>& fields, const std::string& sep) {
  return CStringOpr::MergeAryToStr(fields, sep, 1);
}

// Reads fields in order while pieces remain; fields past the last piece keep their values.
class FieldReader {
 public:
  FieldReader(const std::string& text, const std::string& sep) {
    CStringOpr::SpliteStrToAry(text, sep, parts_);
  }
  void Num(double& v) {
    if (next_ < parts_.size()) v = Finite(plat::CStrtod(parts_[next_++].c_str(), nullptr));
  }
  void Int(int& v) {
    if (next_ >= parts_.size()) return;
    const long n = std::strtol(parts_[next_++].c_str(), nullptr, 10);
    v = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
  }
  void Point(JPoint3d& p) {
    if (next_ >= parts_.size()) return;
    p.SetDataByString(parts_[next_++], ",");
    p.x = Finite(p.x);
    p.y = Finite(p.y);
    p.z = Finite(p.z);
  }
  void Text(std::string& s) {
    if (next_ < parts_.size()) s = parts_[next_++];
  }

 private:
  std::vector<std::string> parts_;
  size_t next_ = 0;
};

}  // namespace quorview_alignment
