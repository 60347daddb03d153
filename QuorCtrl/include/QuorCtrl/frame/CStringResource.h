#pragma once
// Texts of string resources by id (tips, titles): programs register theirs at start.
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT CStringResource {
 public:
  static void Set(unsigned id, const std::string& text);
  // Empty when the id has no text.
  static std::string Load(unsigned id);
};
