#include <cstdint>

#include "QuorStd/CIntArray.h"
#include "platform/Archive.h"

int CIntArray::ESerialize(plat::CArchive& ar) {
  int32_t nVersion = 0;
  if (ar.IsStoring()) {
    ar << nVersion << static_cast<int32_t>(size());
    for (int n : *this) ar << static_cast<int32_t>(n);
    return 1;
  }
  ar >> nVersion;
  if (nVersion != 0) return 0;
  int32_t nCount = 0;
  ar >> nCount;
  // A negative count reads as a huge one and is refused like any count past the end.
  ar.CheckCount(static_cast<uint64_t>(static_cast<int64_t>(nCount)), sizeof(int32_t));
  CIntArray aryRead;
  aryRead.resize(static_cast<size_t>(nCount));
  for (int& n : aryRead) {
    int32_t v = 0;
    ar >> v;
    n = v;
  }
  swap(aryRead);
  return 1;
}
