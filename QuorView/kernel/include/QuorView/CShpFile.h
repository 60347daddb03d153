#pragma once
// A loaded shape-font file: normal shape font, big font or unifont, read from the binary
// SHX forms or the SHP text form, written in the SHP text form, its shapes by number.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuorStd/CIntArray.h"
#include "QuorView/CShape.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT CShpFile {
 public:
  enum { kNormalFont = 0, kBigFont = 1, kUniFont = 2 };

  CShpFile() = default;
  CShpFile(const CShpFile&) = delete;
  CShpFile& operator=(const CShpFile&) = delete;
  virtual ~CShpFile();

  // Binary SHX file of any kind. 0 when the file cannot be found or read (the font is
  // then unchanged), and 0 when it is damaged: the entries that could be read stay
  // loaded, bad ones are skipped. A file of no known kind leaves the font empty and gives 1.
  int ReadShxFile(const std::string& sPath);
  // SHP text file. 0 when the file cannot be found or read (font unchanged), or when a
  // declaration or font-information line is malformed (font left empty).
  int ReadShpFile(const std::string& sPath);
  // Writes the font in the SHP text form, replacing the file only when all is written.
  int WriteShpFile(const std::string& sPath) const;

  CShape* FindShape(int nNumber) const;
  // Appends every shape and its number, then sorts both arrays together by number.
  void GetAllShape(std::vector<CShape*>& aryShape, CIntArray& aryNumber) const;
  void ReleaseData();

  int m_nFontType = kNormalFont;
  int m_nShapeCount = 0;
  int m_nRangeCount = 0;
  std::vector<int> m_pRanges;  // first and last escape code of each range
  std::string m_sFontName;
  int m_nAbove = 0;
  int m_nBelow = 0;
  int m_nModes = 0;
  int m_nEncoding = 2;
  int m_nEmbed = 0;
  std::map<int, std::unique_ptr<CShape>> m_mapShapes;

 private:
  struct Reader;
  bool ReadShxFontFile(Reader& rd);
  bool ReadShxBigFontFile(Reader& rd);
  bool ReadShxUniFontFile(Reader& rd);
  void AddShape(std::unique_ptr<CShape> pShape);
  bool TakeBinaryRecord(int number, const unsigned char* p, std::size_t length, int offset);
};
