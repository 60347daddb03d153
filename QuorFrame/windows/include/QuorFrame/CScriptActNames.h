#pragma once
// Names the action dialog offers for each kind of action: the name a new action of the
// kind gets and the suggestions its name list shows.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CScriptActNames {
 public:
  // "" for a kind outside 0..6.
  static std::string DefaultName(int kind);
  static std::vector<std::string> Suggestions(int kind);
  // True for "" and for any default or suggested name of any kind.
  static bool IsOfferedName(const std::string& name);
};
