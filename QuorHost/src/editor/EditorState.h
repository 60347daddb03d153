#pragma once
// What the editor keeps between input calls of one host: the selection sets handed out
// and the sets "previous" and "pickfirst" stand for.
#include <cstdint>
#include <map>
#include <vector>

#include "cadhost/AcDbObjectId.h"

namespace cadhost {

struct EditorState {
  std::map<int64_t, std::vector<AcDbObjectId>> sets;
  int64_t nextSet = 1;
  std::vector<AcDbObjectId> previous;
  std::vector<AcDbObjectId> pickfirst;
};

// Selection-set names carry this mark in their second word (entity names never do).
constexpr int64_t kSelectionSetMark = 0x5353;

}  // namespace cadhost
