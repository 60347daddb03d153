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

// The current UCS belongs to the working drawing (its paper space's while a layout
// works in paper space, else model space's), so each document keeps its own and the
// drawing's own settings reach the conversions. False when no drawing is open: the host
// keeps one of its own then.
bool DrawingUcs(double origin[3], double xAxis[3], double yAxis[3]);
bool SetDrawingUcs(const double origin[3], const double xAxis[3], const double yAxis[3]);

// Selection-set names carry this mark in their second word (entity names never do).
constexpr int64_t kSelectionSetMark = 0x5353;

}  // namespace cadhost
