/*
 * Gives a vector of ints wrapping arithmetic, linear and binary search, sorted insertion,
 * duplicate removal and conversion to and from separated text. FindSort and AddFindSort work
 * together: the search leaves a hint where it stopped, and the insertion walks from there to the
 * exact place. Both need the array already sorted in the direction passed as bAscending. Text
 * output can fold runs of consecutive numbers into ranges.
 */
#include "QuorStd/CIntArray.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "arrays/NumberText.h"
#include "arrays/SeparatedText.h"
#include "platform/NumText.h"

namespace {

// Element arithmetic wraps at 32 bits instead of overflowing.
int WrapAdd(int a, int64_t b) {
  // The sum is formed in 64 bits and cut to the low 32, so 2147483647 plus 1 gives -2147483648.
  return static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(a) + b));
}

std::string IntText(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", n);
  return buf;
}

}  // namespace

CIntArray::CIntArray(int nValue) { push_back(nValue); }

CIntArray::CIntArray(const std::vector<std::string>& aryText) {
  reserve(aryText.size());
  // An empty text becomes -1 here, while SetDataByString passes empty pieces to CLeadingInt like
  // the others.
  for (const std::string& s : aryText) push_back(s.empty() ? -1 : plat::CLeadingInt(s));
}

CIntArray::CIntArray(const std::string& sText, const std::string& sSep)
    : CIntArray(quorstd_detail::SplitKeepEmpty(sText, sSep)) {}

CIntArray::~CIntArray() = default;

bool CIntArray::operator==(const CIntArray& other) const {
  // The casts select the vector comparison; without them this operator would call itself without
  // end.
  return static_cast<const std::vector<int>&>(*this) == static_cast<const std::vector<int>&>(other);
}

CIntArray& CIntArray::operator=(int nValue) {
  std::fill(begin(), end(), nValue);
  return *this;
}

CIntArray& CIntArray::operator+=(int nValue) {
  for (int& n : *this) n = WrapAdd(n, nValue);
  return *this;
}

int CIntArray::SetValue(int nPos, int nValue) {
  if (nPos < 0) return 0;
  // Positions between the old end and nPos receive nValue as well.
  if (nPos >= Count()) resize(static_cast<size_t>(nPos) + 1, nValue);
  (*this)[nPos] = nValue;
  return 1;
}

void CIntArray::Fill(int nCount, int nStart, int nStep) {
  if (nCount <= 0) return;
  reserve(size() + nCount);
  // Values are appended, not overwritten: a count of 3, start 10 and step -2 add 10, 8, 6. The
  // product is taken in 64 bits so it can't overflow before wrapping.
  for (int i = 0; i < nCount; ++i) push_back(WrapAdd(nStart, static_cast<int64_t>(i) * nStep));
}

int CIntArray::Find(int nValue, int nStart) const {
  for (int i = std::max(nStart, 0); i < Count(); ++i) {
    if ((*this)[i] == nValue) return i;
  }
  return -1;
}

// Binary search in which -1 for nFrom or nTo means the first or last element. With equal elements
// it returns whichever one it probes first.
int CIntArray::FindSort(int nValue, int nFrom, int nTo, int bAscending, int* pHint) const {
  if (nFrom == -1) nFrom = 0;
  if (nTo == -1) nTo = Count() - 1;
  // Positions outside the array are the caller's fault; keep the search inside it.
  nFrom = std::max(nFrom, 0);
  nTo = std::min(nTo, Count() - 1);
  int nMid = -1;
  while (nFrom <= nTo) {
    nMid = nFrom + (nTo - nFrom) / 2;
    const int nAt = (*this)[nMid];
    if (nAt == nValue) return nMid;
    if (bAscending ? nAt > nValue : nAt < nValue) {
      nTo = nMid - 1;
    } else {
      nFrom = nMid + 1;
    }
  }
  // Set only on a miss: the last position probed, or -1 if the range was empty. Searching {10, 20,
  // 30} ascending for 25 probes 1, then 2, and leaves 2.
  if (pHint) *pHint = nMid;
  return -1;
}

// Returns the position of the inserted value, or -1 if it was already there, with its position in
// pFound. On an insertion pFound is not written.
int CIntArray::AddFindSort(int nValue, int* pFound, int bAscending) {
  int nHint = -1;
  const int nAt = FindSort(nValue, -1, -1, bAscending, &nHint);
  if (nAt >= 0) {
    if (pFound) *pFound = nAt;
    return -1;
  }
  int nPlace = 0;
  // The search covers the whole array, so no hint means that the array is empty.
  if (nHint < 0) {
    nPlace = Count();
  } else {
    // The search ended next to the place; step down past elements that must follow.
    auto before = [&](int nElem) { return bAscending ? nElem < nValue : nElem > nValue; };
    int p = nHint;
    if (before((*this)[p])) {
      nPlace = p + 1;
    } else {
      // Place 0 stands unless an earlier element belongs before the value. For 25 in {10, 20, 30}
      // the hint is 2, the walk stops at 20, and the place is 2.
      nPlace = 0;
      while (p > 0) {
        --p;
        if (before((*this)[p])) {
          nPlace = p + 1;
          break;
        }
      }
    }
  }
  if (nPlace >= Count()) {
    push_back(nValue);
    return Count() - 1;
  }
  insert(begin() + nPlace, nValue);
  return nPlace;
}

CIntArray CIntArray::AddFindSort(const CIntArray& aryValue, CIntArray& aryFound, int bAscending) {
  // aryFound gains one entry for each input value, aryPlace one only for each insertion. Places
  // are those at the moment of insertion and later ones may shift them: adding {5, 3} ascending to
  // an empty array gives places {0, 0}.
  CIntArray aryPlace;
  // A copy, so that adding an array to itself reads the values it started with.
  const CIntArray aryIn(aryValue);
  for (int nValue : aryIn) {
    int nFound = -1;
    const int nPlace = AddFindSort(nValue, &nFound, bAscending);
    if (nPlace >= 0) {
      aryFound.push_back(-1);
      aryPlace.push_back(nPlace);
    } else {
      aryFound.push_back(nFound);
    }
  }
  return aryPlace;
}

int CIntArray::Remove(int nValue, int bFirstOnly) {
  if (bFirstOnly) {
    auto it = std::find(begin(), end(), nValue);
    if (it == end()) return 0;
    erase(it);
    return 1;
  }
  const auto nBefore = size();
  erase(std::remove(begin(), end(), nValue), end());
  return static_cast<int>(nBefore - size());
}

int CIntArray::RemoveSame() {
  int nRemoved = 0;
  // Runs from the back so that the first occurrence stays and erasing doesn't disturb the indexes
  // still to come.
  for (int i = Count() - 1; i >= 1; --i) {
    if (std::find(begin(), begin() + i, (*this)[i]) != begin() + i) {
      erase(begin() + i);
      ++nRemoved;
    }
  }
  return nRemoved;
}

void CIntArray::Sort(int bAscending) {
  // Equal elements keep their order, as the exchange sort the suite used did.
  if (bAscending) {
    std::stable_sort(begin(), end());
  } else {
    std::stable_sort(begin(), end(), [](int a, int b) { return a > b; });
  }
}

void CIntArray::reverse() { std::reverse(begin(), end()); }

std::string CIntArray::GetDataToString(const std::string& sSep, int bRanges) const {
  return GetDataToString(sSep, bRanges, nullptr);
}

std::string CIntArray::GetDataToString(const std::string& sSep, int bRanges, int* pnLost) const {
  std::vector<std::string> aryField;
  for (int i = 0; i < Count();) {
    int j = i;
    if (bRanges) {
      // Extends j to the end of a run rising by 1, so {1, 2, 3, 7} with a comma gives "1~3,7".
      // Comparing in 64 bits keeps the largest int from overflowing.
      while (j + 1 < Count() &&
             static_cast<int64_t>((*this)[j + 1]) == static_cast<int64_t>((*this)[j]) + 1) {
        ++j;
      }
    }
    std::string sRange = IntText((*this)[i]) + "~" + IntText((*this)[j]);
    // A range is used only if the separator leaves it whole; with "~" as separator the numbers are
    // written singly. The test may alter sRange, hence the text is built again below.
    if (j > i && !quorstd_detail::FitField(sRange, sSep, j + 1 == Count())) {
      aryField.push_back(IntText((*this)[i]) + "~" + IntText((*this)[j]));
    } else {
      for (int k = i; k <= j; ++k) aryField.push_back(IntText((*this)[k]));
    }
    i = j + 1;
  }
  std::vector<std::string> aryLost;
  std::string sText = quorstd_detail::JoinFitted(aryField, sSep, &aryLost);
  quorstd_detail::ReportUnheld("CIntArray text", sSep, aryLost);
  if (pnLost) *pnLost = static_cast<int>(aryLost.size());
  return sText;
}

int CIntArray::SetDataByString(const std::string& sText, const std::string& sSep) {
  clear();
  for (const std::string& s : quorstd_detail::SplitKeepEmpty(sText, sSep)) {
    // One element for each piece: a range such as 1~3 is a single piece and is not expanded.
    push_back(plat::CLeadingInt(s));
  }
  return 1;
}
