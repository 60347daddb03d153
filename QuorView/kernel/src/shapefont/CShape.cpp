#include "QuorView/CShape.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "ShapeNumbers.h"

CShape::CShape(const CShape* pShape) {
  if (pShape) *this = *pShape;
}

CShape::~CShape() { ReleaseData(); }

void CShape::ReleaseData() {
  m_pBytes.clear();
  m_pBytes.shrink_to_fit();
  m_nByteCount = 0;
}

int CShape::SplitString(const std::string& sText, char cSep, std::vector<std::string>& aryParts) {
  if (sText.empty()) return -1;
  aryParts.clear();
  std::size_t start = 0;
  for (;;) {
    std::size_t pos = sText.find(cSep, start);
    if (pos == std::string::npos) {
      aryParts.push_back(sText.substr(start));
      break;
    }
    aryParts.push_back(sText.substr(start, pos - start));
    start = pos + 1;
  }
  return static_cast<int>(aryParts.size());
}

namespace {

// A piece of the definition text that is a byte of its own in hexadecimal ("041").
bool IsHexPiece(const std::string& s) { return s.size() == 3 && s[0] == '0'; }

// An operand the table reads as decimal. A leading 0 still marks hexadecimal, as it does
// everywhere else in the text form, so that "7,020" calls shape 0x20.
unsigned char DecimalOperand(const std::string& s) {
  if (IsHexPiece(s)) return static_cast<unsigned char>(shapefont::HexValue(s) & 0xFF);
  return static_cast<unsigned char>(shapefont::DecimalValue(s) & 0xFF);
}

// An operand the table reads as hexadecimal. The arc codes write a clockwise octant
// code as "-0SC"; the sign is the high bit of the byte.
unsigned char HexOperand(const std::string& s) {
  if (!s.empty() && s[0] == '-')
    return static_cast<unsigned char>(0x80 | (shapefont::HexValue(s.substr(1)) & 0x7F));
  return static_cast<unsigned char>(shapefont::HexValue(s) & 0xFF);
}

}  // namespace

void CShape::ReadSpecByteText(const std::string& sText, int nEncoding) {
  std::string clean;
  clean.reserve(sText.size());
  for (char c : sText)
    if (c != ' ' && c != '\t' && c != '(' && c != ')' && c != '\r' && c != '\n') clean += c;
  std::vector<std::string> pieces;
  ReleaseData();
  if (SplitString(clean, ',', pieces) < 0) return;
  m_pBytes.reserve(pieces.size());

  std::size_t i = 0;
  const std::size_t n = pieces.size();
  auto dec = [&]() { m_pBytes.push_back(DecimalOperand(pieces[i++])); };
  auto hex = [&]() { m_pBytes.push_back(HexOperand(pieces[i++])); };
  while (i < n) {
    const std::string& piece = pieces[i++];
    if (IsHexPiece(piece)) {
      m_pBytes.push_back(static_cast<unsigned char>(shapefont::HexValue(piece) & 0xFF));
      continue;
    }
    const unsigned char code = static_cast<unsigned char>(shapefont::DecimalValue(piece) & 0xFF);
    m_pBytes.push_back(code);
    switch (code) {
      case 3:
      case 4:
        if (i < n) dec();
        break;
      case 7:
        if (nEncoding == 0) {
          for (int k = 0; k < 2 && i < n; ++k) hex();
        } else if (i < n) {
          dec();
        }
        break;
      case 8:
        for (int k = 0; k < 2 && i < n; ++k) dec();
        break;
      case 9:
      case 13:
        // Runs of displacements (code 13 adds a bulge to each) up to the (0,0) pair.
        while (i < n) {
          const bool zeroX = DecimalOperand(pieces[i]) == 0;
          dec();
          if (i >= n) break;
          const bool zeroY = DecimalOperand(pieces[i]) == 0;
          dec();
          if (zeroX && zeroY) break;
          if (code == 13 && i < n) dec();
        }
        break;
      case 10:
        if (i < n) dec();
        if (i < n) hex();
        break;
      case 11:
        for (int k = 0; k < 4 && i < n; ++k) dec();
        if (i < n) hex();
        break;
      case 12:
        for (int k = 0; k < 3 && i < n; ++k) dec();
        break;
      default:
        break;
    }
  }
  m_nByteCount = static_cast<int>(m_pBytes.size());
}

void CShape::ReadSpecByteBinary(const unsigned char* pBytes, int nCount) {
  ReleaseData();
  if (!pBytes || nCount <= 0) return;
  m_pBytes.assign(pBytes, pBytes + nCount);
  m_nByteCount = nCount;
}

std::string CShape::WriteShpString() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "*0%X,%d", static_cast<unsigned>(m_nNumber), m_nDefLength);
  std::string s = buf;
  if (!m_sName.empty() && m_sName[0] != '*') s += "," + m_sName;
  s += "\n";
  return s;
}

void CShape::WriteShpFile(std::string& sOut) const {
  sOut += WriteShpString();
  // Every byte in the three-character hexadecimal form, so that none is taken as a code
  // with operands when read back; a continued line ends with a comma.
  const int count = static_cast<int>(m_pBytes.size());
  for (int k = 0; k < count; ++k) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0%02X", m_pBytes[k]);
    sOut += buf;
    if (k + 1 < count) sOut += (k % 16 == 15) ? ",\n" : ",";
  }
  if (count > 0) sOut += "\n";
  sOut += "\n\n";
}
