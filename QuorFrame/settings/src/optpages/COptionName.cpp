#include "QuorFrame/COptionName.h"

#include <cstring>

#include "QuorGrid/grid/CGridModel.h"

const char* COptionName::Forbidden() { return "<>/\\\":?*|,=`"; }

std::string COptionName::Message() { return std::string("包含非法字符 ") + Forbidden(); }

std::string COptionName::Clean(const std::string& sName, int* pRemoved) {
  std::string out;
  out.reserve(sName.size());
  int removed = 0;
  // All forbidden characters are ASCII, so a byte test never splits a UTF-8 character.
  for (char c : sName) {
    if (c != '\0' && std::strchr(Forbidden(), c))
      ++removed;
    else
      out += c;
  }
  if (pRemoved) *pRemoved = removed;
  return out;
}

std::string COptionName::Check(CGridModel* pGrid, int nRow, int nCol, const std::string& sName) {
  int removed = 0;
  std::string out = Clean(sName, &removed);
  if (removed > 0 && pGrid) pGrid->ShowToolTipMessage(nRow, nCol, Message());
  return out;
}
