#pragma once
// Checks that a settings file chosen for the option pages (the standard configuration
// file, a file to load, the default configuration file) is a section/key file before
// any page reads it: a damaged file would otherwise load as a mix of its readable keys
// and the pages' old values.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT COptionFileCheck {
 public:
  // 1 when every line is blank, a comment, a "[section]" header or "key=value" text in
  // one of the suite's encodings. Otherwise 0, with the 1-based number of the first bad
  // line in nLine (0 when the file as a whole cannot be read, or is larger than any
  // settings file: 16 MB, of which no more is read) and a message naming the file and
  // the line in sMessage.
  static int Check(const std::string& sFile, int& nLine, std::string& sMessage);
};
