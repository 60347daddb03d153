/*
 * Gives a vector of doubles tolerant comparison, searching, duplicate removal, sorting and
 * conversion to and from separated text. The tolerant methods share Near, and sorting in both
 * directions shares Less. Writing text first looks for a spelling of each number that does not
 * collide with the separator, then joins the fields and reports those that had to be altered.
 * Reading text replaces the whole content.
 */
#include "QuorStd/CDoubleArray.h"

#include <algorithm>
#include <cmath>

#include "arrays/NumberText.h"
#include "arrays/SeparatedText.h"

namespace {

// The comparison is strict, so a tolerance of 0 matches nothing, not even equal values, and NaN is
// near no value.
bool Near(double a, double b, double dTol) { return std::fabs(a - b) < dTol; }

// Ascending order with NaN after every number, so sorting stays well defined.
bool Less(double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); }

// "-12.25" as "-1225e-2": digits without the point, which the number readers take as
// the same value. Empty for a text without a point.
std::string ExponentText(const std::string& sText) {
  std::size_t nPoint = sText.find('.');
  if (nPoint == std::string::npos) return std::string();
  std::size_t nSign = !sText.empty() && sText[0] == '-' ? 1 : 0;
  std::string sDigits = sText.substr(nSign, nPoint - nSign) + sText.substr(nPoint + 1);
  std::size_t nLead = sDigits.find_first_not_of('0');
  // Leading zeros go, but one digit must remain for zero. For "0.05" the digits "005" shrink to
  // "5", and the two places after the point give "5e-2".
  sDigits.erase(0, nLead == std::string::npos ? sDigits.size() - 1 : nLead);
  return sText.substr(0, nSign) + sDigits + plat::CFormat("e-%zu", sText.size() - nPoint - 1);
}

}  // namespace

CDoubleArray::~CDoubleArray() = default;

bool CDoubleArray::operator==(const CDoubleArray& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < size(); ++i) {
    if (!Near((*this)[i], other[i], 0.00001)) return false;
  }
  return true;
}

CDoubleArray& CDoubleArray::operator=(double dValue) {
  std::fill(begin(), end(), dValue);
  return *this;
}

// An empty array counts as zero.
int CDoubleArray::isZero() const {
  for (double d : *this) {
    if (std::fabs(d) > 0.000001) return 0;
  }
  return 1;
}

double CDoubleArray::GetValue(int nPos) const {
  if (nPos < 0 || nPos >= static_cast<int>(size())) return 0.0;
  return (*this)[nPos];
}

int CDoubleArray::SetValue(int nPos, double dValue) {
  if (nPos < 0) return 0;
  // Growing fills the gap with the new value too: setting position 3 of {1} to 7 gives {1, 7, 7,
  // 7}.
  if (nPos >= static_cast<int>(size())) resize(static_cast<size_t>(nPos) + 1, dValue);
  (*this)[nPos] = dValue;
  return 1;
}

double CDoubleArray::GetSum(int nCount) const {
  const int nAll = static_cast<int>(size());
  // A negative count, or one past the end, means the whole array.
  if (nCount < 0 || nCount >= nAll) nCount = nAll;
  double dSum = 0.0;
  for (int i = 0; i < nCount; ++i) dSum += (*this)[i];
  return dSum;
}

double CDoubleArray::GetMax() const {
  // An empty array gives 0.0, which a caller can't tell from a real maximum of 0 without checking
  // the size.
  if (empty()) return 0.0;
  double dMax = front();
  for (double d : *this) {
    if (d > dMax) dMax = d;
  }
  return dMax;
}

double CDoubleArray::GetMin() const {
  if (empty()) return 0.0;
  double dMin = front();
  for (double d : *this) {
    if (d < dMin) dMin = d;
  }
  return dMin;
}

int CDoubleArray::Find(double dValue, int nStart, double dTol) const {
  for (int i = std::max(nStart, 0); i < static_cast<int>(size()); ++i) {
    if (Near((*this)[i], dValue, dTol)) return i;
  }
  return -1;
}

int CDoubleArray::RemoveSame(double dTol) {
  int nRemoved = 0;
  // Going backwards keeps the indexes still to be visited valid after an erase, and the earliest
  // of several near values survives. With tolerance 0.5, {1.0, 1.4, 1.8} loses 1.8 to 1.4, then
  // 1.4 to 1.0, leaving {1.0}.
  for (int i = static_cast<int>(size()) - 1; i >= 1; --i) {
    const double d = (*this)[i];
    if (std::any_of(begin(), begin() + i, [&](double e) { return Near(e, d, dTol); })) {
      erase(begin() + i);
      ++nRemoved;
    }
  }
  return nRemoved;
}

int CDoubleArray::RemoveContinueSame(double dTol) {
  int nRemoved = 0;
  for (int i = static_cast<int>(size()) - 1; i >= 1; --i) {
    // Only direct neighbours are compared, so {1, 1, 2, 1} with a small tolerance becomes {1, 2,
    // 1}.
    if (Near((*this)[i], (*this)[i - 1], dTol)) {
      erase(begin() + i);
      ++nRemoved;
    }
  }
  return nRemoved;
}

void CDoubleArray::Sort(int bAscending) {
  if (bAscending) {
    std::stable_sort(begin(), end(), Less);
  } else {
    // Swapping the arguments reverses the whole order, so NaN comes first when descending.
    std::stable_sort(begin(), end(), [](double a, double b) { return Less(b, a); });
  }
}

void CDoubleArray::reverse() { std::reverse(begin(), end()); }

std::string CDoubleArray::GetDataToString(const std::string& sSep) const {
  return GetDataToString(sSep, nullptr);
}

std::string CDoubleArray::GetDataToString(const std::string& sSep, int* pnLost) const {
  std::vector<std::string> aryField;
  aryField.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) {
    std::string sText = quorstd_detail::StandardNumberText((*this)[i]);
    // FitField edits the string it is given, so the test runs on a copy.
    std::string sProbe = sText;
    // With "." as separator, 12.25 would be split, so it is written as "1225e-2". If that form
    // collides as well, the plain text stays and JoinFitted strips the separator and counts the
    // loss.
    if (quorstd_detail::FitField(sProbe, sSep, i + 1 == size())) {
      // The same number with an exponent instead of the decimal point.
      std::string sAlt = ExponentText(sText);
      sProbe = sAlt;
      if (!sAlt.empty() && !quorstd_detail::FitField(sProbe, sSep, i + 1 == size())) sText = sAlt;
    }
    aryField.push_back(std::move(sText));
  }
  std::vector<std::string> aryLost;
  std::string sText = quorstd_detail::JoinFitted(aryField, sSep, &aryLost);
  quorstd_detail::ReportUnheld("CDoubleArray text", sSep, aryLost);
  if (pnLost) *pnLost = static_cast<int>(aryLost.size());
  return sText;
}

int CDoubleArray::SetDataByString(const std::string& sText, const std::string& sSep) {
  clear();
  for (const std::string& s : quorstd_detail::SplitKeepEmpty(sText, sSep)) {
    push_back(quorstd_detail::LeadingDouble(s));
  }
  return 1;
}
