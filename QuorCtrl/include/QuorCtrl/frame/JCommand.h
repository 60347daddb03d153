#pragma once
// A command object a tool bar hands its commands to.
#include <cstdint>
#include <string>

#include "QuorCtrl/QuorCtrlExport.h"

class QUORCTRL_EXPORT JCommand {
 public:
  virtual ~JCommand();
  virtual int Execute() = 0;
  virtual int Unexecute() = 0;
  // A command id of the tool bar: true when this object handled it.
  virtual bool OnCommand(uint32_t /*nID*/) { return false; }
  virtual std::string GetName() const = 0;
};
