#include <cstdint>

#include "QuorStd/CDoubleArray.h"
#include "platform/Archive.h"

int CDoubleArray::ESerialize(plat::CArchive& ar) {
  int32_t nVersion = 0;
  if (ar.IsStoring()) {
    ar << nVersion << static_cast<int32_t>(size());
    for (double d : *this) ar << d;
    return 1;
  }
  ar >> nVersion;
  if (nVersion != 0) return 0;
  int32_t nCount = 0;
  ar >> nCount;
  // A negative count reads as a huge one and is refused like any count past the end.
  ar.CheckCount(static_cast<uint64_t>(static_cast<int64_t>(nCount)), sizeof(double));
  CDoubleArray aryRead;
  aryRead.resize(static_cast<size_t>(nCount));
  for (double& d : aryRead) ar >> d;
  swap(aryRead);
  return 1;
}
