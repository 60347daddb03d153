#pragma once
// What a group entity (second type name "GROUP") offers to the functions that write to a
// group and its members: its direct members, owned by the group.
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class JImage;

class QUORFRAME_EXPORT EntityGroupMembers {
 public:
  virtual ~EntityGroupMembers();
  virtual std::vector<JImage*> GroupMembers() = 0;
};
