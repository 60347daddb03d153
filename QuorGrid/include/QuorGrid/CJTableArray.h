#pragma once
// A list of tables with title templates.
#include "QuorGrid/CTableTitleParam.h"
#include "QuorGrid/QuorGridExport.h"
#include "platform/CArray.h"

class QUORGRID_EXPORT CJTableArray : public plat::CArray<CTableTitleParam> {
 public:
  CJTableArray() = default;
  CJTableArray(const CJTableArray&) = default;
  CJTableArray& operator=(const CJTableArray&) = default;
  ~CJTableArray() override = default;

  void Reset() { RemoveAll(); }
};
