#pragma once
// A list of title templates stored in one file.
#include <string>

#include "QuorGrid/CTableTitleParam.h"
#include "QuorGrid/QuorGridExport.h"
#include "QuorView/JArray.h"

class QUORGRID_EXPORT CJTableArray : public JArray<CTableTitleParam> {
 public:
  CJTableArray() = default;
  CJTableArray(const CJTableArray&) = default;
  CJTableArray& operator=(const CJTableArray&) = default;
  ~CJTableArray() override = default;

  // Title list file: header 'X' 18 18 18 18 18, version 10, the list's archive form.
  int SaveFile(const std::string& sPath);
  // Reads a title list, or one template or table file as a list of one. 1 when the
  // whole file was read; 0, with the list unchanged, otherwise.
  int ReadFile(const std::string& sPath);
};
