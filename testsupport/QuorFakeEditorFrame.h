#pragma once
// An editor frame that records nothing: it only has to be a registered window that is
// not a script window.
#include <string>

#include "QuorFrame/IScriptEditorFrame.h"

namespace qctest {

class FakeEditor : public IScriptEditorFrame {
 public:
  void SetVarArray(const JVariableArray&) override {}
  void RefreshVariables(int) override {}
  void SetAutoName(const std::string&) override {}
  bool HasWindow() const override { return true; }
  void DestroyWindow() override {}
};

}  // namespace qctest
