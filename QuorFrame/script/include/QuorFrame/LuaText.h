#pragma once
// The one writer of Lua string literals that everything building Lua source from data
// goes through, and the writer of numbers. Text only: the script document writes its
// variables with them, below the Lua host.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

// A double-quoted Lua string literal holding exactly the bytes of the text: "\\", "\"",
// "\n", "\r" are escaped by name, every other control byte (and DEL) as \ddd with three
// digits, so the literal can be pasted anywhere in a chunk and stays one line of data.
QUORFRAME_EXPORT std::string LuaQuote(const std::string& text);

// A number as Lua source: integers in decimal, other values in the shortest form that
// reads back to the same double (the "C" locale), NaN as (0/0) and the infinities as
// (1/0) and (-1/0).
QUORFRAME_EXPORT std::string LuaNumber(double value);
QUORFRAME_EXPORT std::string LuaNumber(long long value);
