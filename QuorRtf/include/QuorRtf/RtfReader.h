#pragma once
// Reads RTF into a document. Control words it does not know are ignored and groups it
// does not know as destinations are skipped. Hostile input fails cleanly: nesting is
// bounded, numbers are range-checked, binary and hex data are checked against what
// remains, and unbalanced braces are reported.
#include <string>
#include <string_view>

#include "QuorRtf/RtfDocument.h"

namespace qrtf {

class QUORRTF_EXPORT RtfReader {
 public:
  static constexpr int kMaxDepth = 256;
  // Fills doc (replacing what it held). False with a one-line reason in error (when
  // given) for input that is not RTF or is broken; doc then holds what was read so far.
  static bool Read(std::string_view rtf, RtfDocument& doc, std::string* error = nullptr);
};

}  // namespace qrtf
