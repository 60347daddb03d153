#pragma once
// The names typed into the layer and text-style grids become CAD table names and
// settings keys: characters that either cannot hold are taken out, and the grid tells
// the user which ones are not allowed.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class CGridModel;

class QUORFRAME_EXPORT COptionName {
 public:
  // The twelve characters a name may not hold, in the order the message lists them.
  static const char* Forbidden();
  // "包含非法字符 " followed by the forbidden characters.
  static std::string Message();
  // The name without any forbidden character; *pRemoved (when given) counts the
  // characters taken out.
  static std::string Clean(const std::string& sName, int* pRemoved = nullptr);
  // Clean, and when anything was taken out the grid shows Message() at (nRow, nCol).
  static std::string Check(CGridModel* pGrid, int nRow, int nCol, const std::string& sName);
};
