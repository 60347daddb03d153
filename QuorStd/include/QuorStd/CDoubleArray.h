#pragma once
// The suite's value list of doubles: tolerant comparison and search, sums and
// extremes, duplicate removal and the separated text form.
#include <initializer_list>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

namespace plat {
class CArchive;
}

class QUORSTD_EXPORT CDoubleArray : public std::vector<double> {
 public:
  CDoubleArray() = default;
  CDoubleArray(std::initializer_list<double> values) : std::vector<double>(values) {}
  CDoubleArray(const CDoubleArray&) = default;
  CDoubleArray(CDoubleArray&&) noexcept = default;
  CDoubleArray& operator=(const CDoubleArray&) = default;
  CDoubleArray& operator=(CDoubleArray&&) noexcept = default;
  virtual ~CDoubleArray();

  void Reset() { clear(); }
  // Same length and every pair closer than 0.00001.
  bool operator==(const CDoubleArray& other) const;
  bool operator!=(const CDoubleArray& other) const { return !(*this == other); }
  // Sets every element; the length stays.
  CDoubleArray& operator=(double dValue);
  // 1 when no element's magnitude exceeds 0.000001.
  int isZero() const;

  double first() const { return empty() ? 0.0 : front(); }
  double last() const { return empty() ? 0.0 : back(); }
  double GetValue(int nPos) const;
  // Grows the array with copies of the value until the position exists.
  int SetValue(int nPos, double dValue);
  // Sum of the first nCount elements; all of them when nCount is negative or too large.
  double GetSum(int nCount = -1) const;
  double GetMax() const;
  double GetMin() const;

  // First position at or after nStart whose element is closer than dTol to the value.
  int Find(double dValue, int nStart, double dTol) const;
  // Removes every element closer than dTol to an earlier one.
  int RemoveSame(double dTol);
  // Removes every element closer than dTol to the one before it.
  int RemoveContinueSame(double dTol);
  void Sort(int bAscending = 1);
  void reverse();

  // Elements as the suite's number text (six decimals, trailing zeros dropped) joined
  // by the separator. A number whose text holds the separator is written in an equal
  // form without it where there is one ("15e-1" for 1.5 with "."), else without the
  // separator's characters: *pnLost (when given) counts those, and the diagnostic hook
  // names them. An empty separator joins the texts as they are.
  virtual std::string GetDataToString(const std::string& sSep = ",") const;
  std::string GetDataToString(const std::string& sSep, int* pnLost) const;
  // Replaces the elements by the separated parts read as numbers (0 for no number).
  virtual int SetDataByString(const std::string& sText, const std::string& sSep = ",");

  // Archive form: version 0, count, elements. 0 for another version, array unchanged.
  int ESerialize(plat::CArchive& ar);
};
