#pragma once
// The suite's value list of 32-bit integers: search, sorted insertion, sorting and the
// separated text form in which lists travel between modules and into settings.
#include <initializer_list>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

namespace plat {
class CArchive;
}

class QUORSTD_EXPORT CIntArray : public std::vector<int> {
 public:
  CIntArray() = default;
  explicit CIntArray(int nValue);
  // An empty text gives -1, any other its leading integer.
  explicit CIntArray(const std::vector<std::string>& aryText);
  CIntArray(const std::string& sText, const std::string& sSep);
  CIntArray(std::initializer_list<int> values) : std::vector<int>(values) {}
  CIntArray(const CIntArray&) = default;
  CIntArray(CIntArray&&) noexcept = default;
  CIntArray& operator=(const CIntArray&) = default;
  CIntArray& operator=(CIntArray&&) noexcept = default;
  virtual ~CIntArray();

  void Reset() { clear(); }
  bool operator==(const CIntArray& other) const;
  bool operator!=(const CIntArray& other) const { return !(*this == other); }
  // Sets every element; the length stays.
  CIntArray& operator=(int nValue);
  // Adds the value to every element.
  CIntArray& operator+=(int nValue);

  int first() const { return empty() ? 0 : front(); }
  int last() const { return empty() ? 0 : back(); }
  int isValid(int nPos) const { return nPos >= 0 && nPos < Count() ? 1 : 0; }
  int GetValue(int nPos) const { return isValid(nPos) ? (*this)[nPos] : 0; }
  // Grows the array with copies of the value until the position exists.
  int SetValue(int nPos, int nValue);
  void Fill(int nCount, int nStart, int nStep);

  int Find(int nValue, int nStart = 0) const;
  // Binary search of a sorted array in [nFrom, nTo] (-1: the whole array). Not found:
  // -1, and *pHint gets the last position examined (-1 for an empty range).
  int FindSort(int nValue, int nFrom = -1, int nTo = -1, int bAscending = 1,
               int* pHint = nullptr) const;
  // Inserts the value in sorted place unless present; returns the new position, or -1
  // with *pFound set to the existing one.
  int AddFindSort(int nValue, int* pFound = nullptr, int bAscending = 1);
  // Each value in turn: found positions (-1 for an insertion) go to aryFound, the
  // insertion positions are returned.
  CIntArray AddFindSort(const CIntArray& aryValue, CIntArray& aryFound, int bAscending = 1);
  int Remove(int nValue, int bFirstOnly = 0);
  int RemoveSame();
  void Sort(int bAscending = 1);
  void reverse();

  // Elements joined by the separator; with bRanges runs of consecutive values are
  // written "first~last" (a run whose text would hold the separator as its values one
  // by one). A number whose text holds the separator is written without the
  // separator's characters: *pnLost (when given) counts those, and the diagnostic hook
  // names them. An empty separator joins the texts as they are.
  virtual std::string GetDataToString(const std::string& sSep = ",", int bRanges = 0) const;
  std::string GetDataToString(const std::string& sSep, int bRanges, int* pnLost) const;
  // Replaces the elements by the leading integers of the separated parts (0 for a
  // part that is empty or no number). Ranges are not expanded.
  virtual int SetDataByString(const std::string& sText, const std::string& sSep = ",");

  // Archive form: version 0, count, elements. 0 for another version, array unchanged.
  int ESerialize(plat::CArchive& ar);

 private:
  int Count() const { return static_cast<int>(size()); }
};
