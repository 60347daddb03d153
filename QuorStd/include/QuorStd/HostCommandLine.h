#pragma once
// What a line handed to the CAD host's command line may hold. The frame core and the
// window library both pass lines to the host; the rule is one.
#include <string>

#include "QuorStd/QuorStdExport.h"

namespace quorhost {

// 1 when the host reads sCommand as the one command it means: not empty, no control
// character, and every '"' opening a field after a blank (or at the start) and closing
// it before a blank or the end. Otherwise 0, with the reason in *pWhy when given.
QUORSTD_EXPORT int IsValidHostCommand(const std::string& sCommand, std::string* pWhy = nullptr);

// 1 when sPath can stand in a quoted field: not empty, no '"', no control character.
QUORSTD_EXPORT int IsValidCommandPath(const std::string& sPath);

}  // namespace quorhost
