#pragma once
// One entry of a dictionary: a phrase, a word pair, or a replacement (the text shown,
// the text written to the CAD drawing, its fonts and a hint). Which fields a file
// keeps depends on the dictionary's kind (CTurnTextArray).
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CTurnText {
 public:
  CTurnText() = default;
  CTurnText(const CTurnText&) = default;
  CTurnText& operator=(const CTurnText&) = default;
  CTurnText(CTurnText&&) noexcept = default;
  CTurnText& operator=(CTurnText&&) noexcept = default;

  // All six fields, exact and case-sensitive.
  int operator==(const CTurnText& other) const;
  int operator!=(const CTurnText& other) const { return *this == other ? 0 : 1; }

  std::string m_sText;      // phrase / language A / text shown
  std::string m_sCadText;   // language B / text written to the drawing
  std::string m_sFontName;  // interface font
  std::string m_sShxFile;   // shape-font file
  std::string m_sBigFont;   // big-font file
  std::string m_sHint;
};
