#pragma once
// Where texts cross between the multibyte base library, Lua and the wide libraries.
// Every library of this port keeps UTF-8 in std::string, so both directions hand back
// a copy of the text; they stay so that callers need no build-dependent code.
#include <string>

#include "QuorStd/QuorStdExport.h"

QUORSTD_EXPORT std::string CharToWChar(const std::string& text);
QUORSTD_EXPORT std::string WCharToChar(const std::string& text);
