#pragma once
// Writes a document as RTF: one font table and one colour table built from the runs,
// non-ASCII text as \u escapes, pictures as hex, table cells with single borders. The
// output depends only on the document, so files compare byte for byte.
#include <string>

#include "QuorRtf/RtfDocument.h"

namespace qrtf {

class QUORRTF_EXPORT RtfWriter {
 public:
  static std::string Write(const RtfDocument& doc);
};

}  // namespace qrtf
