#pragma once
// Argument readers and answer writers shared by the script functions of the library.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

namespace qcfunc {

// Parameter i of the registry call in progress ("" beyond the list).
QUORFRAME_EXPORT std::string Param(int i);
// Leading decimal integer, clamped to 32 bits; 0 when there is none.
QUORFRAME_EXPORT int ReadInt(const std::string& text);
// Leading decimal number in the "C" form; 0 when there is none.
QUORFRAME_EXPORT double ReadNum(const std::string& text);
// A number as the functions answer it: fixed, at most six decimals, no trailing zeros.
std::string Num(double value);
// Answers one text as result 0.
QUORFRAME_EXPORT void Answer(const std::string& text);

// A path made absolute against the running script's file ("\" read as "/"); an absolute
// path unchanged; empty when a relative path has no script to be taken from.
QUORFRAME_EXPORT std::string AbsoluteToScript(const std::string& path);
// The absolute path when the text names an existing file (relative to the running
// script), else empty.
std::string ScriptFile(const std::string& text);

}  // namespace qcfunc
