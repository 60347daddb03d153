#pragma once
// One shape of a shape font: its number, its name and its definition bytes.
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT CShape {
 public:
  CShape() = default;
  CShape(const CShape&) = default;
  // Copies the shape pointed to; a null pointer gives an empty shape.
  explicit CShape(const CShape* pShape);
  CShape& operator=(const CShape&) = default;
  ~CShape();

  void ReleaseData();

  // -1 for an empty text (parts untouched); otherwise the number of pieces cut at every
  // separator, empty pieces included.
  static int SplitString(const std::string& sText, char cSep, std::vector<std::string>& aryParts);

  // Replaces the definition bytes with those of a definition written in the text form
  // (comma-separated bytes, a three-character piece with a leading 0 being hexadecimal).
  void ReadSpecByteText(const std::string& sText, int nEncoding);
  void ReadSpecByteBinary(const unsigned char* pBytes, int nCount);

  // The header line of the text form ("*0<hex number>,<length>[,<name>]\n").
  std::string WriteShpString() const;
  // Appends the header line and the definition bytes in the text form.
  void WriteShpFile(std::string& sOut) const;

  int m_nNumber = 0;
  int m_nDefLength = 0;
  std::string m_sName;
  int m_nByteCount = 0;
  std::vector<unsigned char> m_pBytes;
  int m_nOffset = 0;
};
