#pragma once
// Runs small scripts against a run whose output the test fills first (Seed); the printed
// lines, leading empty ones too, are kept for the checks.
#include "QuorScriptRun.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImage.h"

namespace qcentitytest {

class EntityRun : public quortest::ScriptRunBase {
 protected:
  bool KeepsLeadingBlankLines() const override { return true; }
};

}  // namespace qcentitytest
