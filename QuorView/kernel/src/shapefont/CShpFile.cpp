/*
 * Loads a shape font from its binary or its text form into one table of CShape objects keyed by
 * number, and writes that table back as text. Both readers resolve the path and read the whole
 * file before ReleaseData, so a file that cannot be found or read leaves the loaded font
 * untouched. The binary path picks a layout by its signature and walks the bytes through Reader;
 * the text path goes line by line and hands each shape's collected definition to
 * CShape::ReadSpecByteText. The font type and encoding set on the way decide how later numbers and
 * operands are read, so headings must be handled before the shapes that follow them.
 */
#include "QuorView/CShpFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "QuorStd/CSTDGlobeInfo.h"
#include "ShapeNumbers.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace {

// Far above any real font (a full 16-bit big font is a few megabytes); refuses to pull
// an arbitrary large file into memory.
constexpr std::uintmax_t kMaxFontFileSize = 256u * 1024u * 1024u;

bool ReadFontFile(const std::string& sPath, std::string& data) {
  std::error_code ec;
  // The error_code overload reports a failure through ec instead of throwing.
  const std::uintmax_t size = std::filesystem::file_size(sPath, ec);
  if (ec || size > kMaxFontFileSize) return false;
  return plat::ReadWholeFile(sPath, data);
}

std::string ShapeNameText(const unsigned char* p, std::size_t n) {
  return plat::GbkToUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

std::string RemoveBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

// Searching backwards from position 0 can match only at the very start, so the rest of the line is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// With the flag set, "020" reads as hexadecimal 32 while "20" stays decimal 20. Values outside the
// int range are clamped by ToInt.
int ReadNumber(const std::string& s, bool hexWhenLeadingZero) {
  if (hexWhenLeadingZero && !s.empty() && s[0] == '0')
    return shapefont::ToInt(shapefont::HexValue(s));
  return shapefont::ToInt(shapefont::DecimalValue(s));
}

}  // namespace

// Bounds-checked walk over the bytes of a binary font file.
struct CShpFile::Reader {
  // Borrowed from the string that ReadShxFile holds, so a Reader must not outlive that call.
  const unsigned char* data;
  std::size_t size;
  // Kept at or below size by every move; otherwise the unsigned subtraction in Left() would wrap
  // to a huge count.
  std::size_t pos = 0;
  // Set when one record is bad but reading can go on. ReadShxFile then returns 0, although the
  // shapes that were read stay in the table.
  bool damaged = false;

  std::size_t Left() const { return size - pos; }
  bool Skip(std::size_t n) {
    if (n > Left()) return false;
    pos += n;
    return true;
  }
  // Low byte first: the bytes 34 12 give 0x1234. On failure neither v nor pos changes.
  bool U16(int& v) {
    if (Left() < 2) return false;
    v = data[pos] | (data[pos + 1] << 8);
    pos += 2;
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (Left() < 4) return false;
    // Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more would
    // not fit a signed int after moving 24 bits.
    v = static_cast<std::uint32_t>(data[pos]) | (static_cast<std::uint32_t>(data[pos + 1]) << 8) |
        (static_cast<std::uint32_t>(data[pos + 2]) << 16) |
        (static_cast<std::uint32_t>(data[pos + 3]) << 24);
    pos += 4;
    return true;
  }
};

namespace {

// Splits a stored record (name, zero byte, bytes) into its name and where the bytes
// start. False when the record holds no zero byte.
bool SplitRecord(const unsigned char* p, std::size_t n, std::size_t& nameLen) {
  // For the bytes 41 00 02 the name length is 1 and the definition starts at index 2. A true
  // result means nameLen is less than n, which the callers rely on when they subtract it from the
  // record length.
  for (std::size_t k = 0; k < n; ++k)
    if (p[k] == 0) {
      nameLen = k;
      return true;
    }
  return false;
}

std::string NumberName(int nNumber, bool unifont) {
  char buf[32];
  std::snprintf(buf, sizeof buf, unifont ? "*%d" : "*0%X", nNumber);
  return buf;
}

signed char Signed(unsigned char b) { return static_cast<signed char>(b); }

}  // namespace

CShpFile::~CShpFile() { ReleaseData(); }

void CShpFile::ReleaseData() {
  m_mapShapes.clear();
  m_pRanges.clear();
  m_nFontType = kNormalFont;
  m_nShapeCount = 0;
  m_nRangeCount = 0;
  m_sFontName.clear();
  m_nAbove = 0;
  m_nBelow = 0;
  m_nModes = 0;
  // A value other than 0 makes ReadSpecByteText take one operand after code 7 instead of two, so
  // this default holds for text fonts that state no encoding.
  m_nEncoding = 2;
  m_nEmbed = 0;
}

// pShape must not be null and must already carry its number. A second shape with the same number
// replaces and destroys the first, so pointers obtained earlier from FindShape or GetAllShape
// become invalid.
void CShpFile::AddShape(std::unique_ptr<CShape> pShape) {
  const int number = pShape->m_nNumber;
  m_mapShapes[number] = std::move(pShape);
}

CShape* CShpFile::FindShape(int nNumber) const {
  auto it = m_mapShapes.find(nNumber);
  return it == m_mapShapes.end() ? nullptr : it->second.get();
}

// Appends to whatever the arrays already hold and then sorts the whole by number, so both should
// come in with equal lengths for the pairing by index to hold. The font keeps ownership of the
// shapes.
void CShpFile::GetAllShape(std::vector<CShape*>& aryShape, CIntArray& aryNumber) const {
  for (const auto& [number, pShape] : m_mapShapes) {
    aryShape.push_back(pShape.get());
    aryNumber.push_back(number);
  }
  const std::size_t n = std::min(aryShape.size(), aryNumber.size());
  std::vector<std::pair<int, CShape*>> pairs;
  pairs.reserve(n);
  for (std::size_t k = 0; k < n; ++k) pairs.emplace_back(aryNumber[k], aryShape[k]);
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t k = 0; k < n; ++k) {
    aryNumber[k] = pairs[k].first;
    aryShape[k] = pairs[k].second;
  }
}

int CShpFile::ReadShxFile(const std::string& sPath) {
  std::string found;
  if (!CSTDGlobeInfo::FindFilePath(sPath, found)) return 0;
  std::string data;
  if (!ReadFontFile(found, data)) return 0;
  ReleaseData();

  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  // Positions past the end read as 0, so a very short file simply fails the signature tests below.
  auto at = [&](std::size_t k) -> unsigned char { return k < data.size() ? bytes[k] : 0; };
  Reader rd{bytes, data.size()};
  if (at(21) == 0x0D && at(22) == 0x0A && at(23) == 0x1A) {
    m_nFontType = kNormalFont;
    return ReadShxFontFile(rd) && !rd.damaged ? 1 : 0;
  }
  if (at(22) == 0x0D && at(23) == 0x0A && at(24) == 0x1A) {
    // Big fonts and unifonts have their signature at the same place, so the wording of the heading
    // tells them apart, in either letter case.
    const std::string head = plat::AsciiLower(std::string_view(data).substr(0, 25));
    m_nFontType = head.find("unifont") != std::string::npos ? kUniFont : kBigFont;
    const bool ok = m_nFontType == kUniFont ? ReadShxUniFontFile(rd) : ReadShxBigFontFile(rd);
    return ok && !rd.damaged ? 1 : 0;
  }
  return 1;
}

// One stored record: the name, its zero byte and the definition. Shape 0 carries the
// font information. False for a record that cannot be split.
bool CShpFile::TakeBinaryRecord(int number, const unsigned char* p, std::size_t length, int offset) {
  std::size_t nameLen = 0;
  if (!SplitRecord(p, length, nameLen)) return false;
  // Cannot wrap, because SplitRecord found the zero byte inside the record. A 6-byte record named
  // "A" leaves 6 - 1 - 1 = 4 definition bytes.
  const std::size_t defLen = length - nameLen - 1;
  if (number == 0) {
    if (defLen < 3) return false;
    m_sFontName = ShapeNameText(p, nameLen);
    m_nAbove = Signed(p[nameLen + 1]);
    m_nBelow = Signed(p[nameLen + 2]);
    m_nModes = Signed(p[nameLen + 3]);
    return true;
  }
  auto pShape = std::make_unique<CShape>();
  pShape->m_nNumber = number;
  pShape->m_nDefLength = static_cast<int>(defLen);
  pShape->m_nOffset = offset;
  pShape->m_sName = nameLen ? ShapeNameText(p, nameLen) : NumberName(number, false);
  pShape->ReadSpecByteBinary(p + nameLen + 1, static_cast<int>(defLen));
  AddShape(std::move(pShape));
  return true;
}

bool CShpFile::ReadShxFontFile(Reader& rd) {
  int count = 0;
  if (!rd.Skip(28) || !rd.U16(count)) return false;
  // Checking the whole index first, at 4 bytes an entry, bounds the allocation and means the U16
  // calls in the loop cannot fail.
  if (static_cast<std::size_t>(count) * 4 > rd.Left()) return false;
  m_nShapeCount = count;
  std::vector<std::pair<int, int>> index(count);
  for (auto& [number, length] : index) {
    rd.U16(number);
    rd.U16(length);
  }
  for (const auto& [number, length] : index) {
    // Definitions follow one another, so one that runs past the end leaves no way to
    // find those after it.
    if (static_cast<std::size_t>(length) > rd.Left()) {
      rd.damaged = true;
      break;
    }
    const unsigned char* p = rd.data + rd.pos;
    // Moved on before the record is judged, so one that cannot be split is passed over and the
    // next still starts at the right byte.
    rd.pos += length;
    if (!TakeBinaryRecord(number, p, length, 0)) rd.damaged = true;
  }
  return true;
}

bool CShpFile::ReadShxBigFontFile(Reader& rd) {
  int count = 0, ranges = 0;
  if (!rd.Skip(27) || !rd.U16(count) || !rd.U16(ranges)) return false;
  if (static_cast<std::size_t>(ranges) * 4 > rd.Left()) return false;
  m_nShapeCount = count;
  m_nRangeCount = ranges;
  // Two values for each range, stored side by side.
  m_pRanges.resize(static_cast<std::size_t>(ranges) * 2);
  for (int& v : m_pRanges) rd.U16(v);
  if (static_cast<std::size_t>(count) * 8 > rd.Left()) return false;

  for (int k = 0; k < count; ++k) {
    int number = 0, length = 0;
    std::uint32_t offset = 0;
    rd.U16(number);
    rd.U16(length);
    rd.U32(offset);
    // An entry of zeros is an empty slot in the index, not damage.
    if (number == 0 && length == 0 && offset == 0) continue;
    // The offset is tested first so that size - offset cannot wrap. Offsets count from the start
    // of the file, so one bad entry does not hide the others and the loop goes on, unlike in
    // ReadShxFontFile.
    if (offset > rd.size || static_cast<std::size_t>(length) > rd.size - offset) {
      rd.damaged = true;
      continue;
    }
    const unsigned char* p = rd.data + offset;
    if (!TakeBinaryRecord(number, p, length, static_cast<int>(offset))) rd.damaged = true;
  }
  return true;
}

bool CShpFile::ReadShxUniFontFile(Reader& rd) {
  int count = 0, infoLen = 0, unused = 0;
  if (!rd.Skip(25) || !rd.U16(count) || !rd.U16(unused) || !rd.U16(infoLen)) return false;
  if (static_cast<std::size_t>(infoLen) > rd.Left()) return false;
  m_nShapeCount = count;
  const unsigned char* info = rd.data + rd.pos;
  // Stepped over even if the information proves unusable, so the shapes are still read and the
  // defaults from ReleaseData stay in force.
  rd.pos += infoLen;
  std::size_t nameLen = 0;
  // Five bytes must follow the name: above, below, modes, encoding and embed.
  if (!SplitRecord(info, infoLen, nameLen) || infoLen - nameLen - 1 < 5) {
    rd.damaged = true;
  } else {
    m_sFontName = ShapeNameText(info, nameLen);
    m_nAbove = Signed(info[nameLen + 1]);
    m_nBelow = Signed(info[nameLen + 2]);
    m_nModes = Signed(info[nameLen + 3]);
    m_nEncoding = Signed(info[nameLen + 4]);
    m_nEmbed = Signed(info[nameLen + 5]);
  }

  for (int k = 0; k < count; ++k) {
    int number = 0, length = 0;
    // Each record carries its own number and length in front of it, so a bad length loses the
    // position of everything after it and ends the loop.
    if (!rd.U16(number) || !rd.U16(length) || static_cast<std::size_t>(length) > rd.Left()) {
      rd.damaged = true;
      break;
    }
    const unsigned char* p = rd.data + rd.pos;
    rd.pos += length;
    if (!SplitRecord(p, length, nameLen)) {
      rd.damaged = true;
      continue;
    }
    // A record numbered 0 keeps the stored layout of its kind: its bytes start after the
    // first byte whatever name it holds.
    const std::size_t skip = number == 0 ? 1 : nameLen + 1;
    const std::size_t defLen = length - skip;
    auto pShape = std::make_unique<CShape>();
    pShape->m_nNumber = number;
    pShape->m_nDefLength = static_cast<int>(defLen);
    pShape->m_sName = nameLen ? ShapeNameText(p, nameLen) : NumberName(number, true);
    pShape->ReadSpecByteBinary(p + skip, static_cast<int>(defLen));
    AddShape(std::move(pShape));
  }
  return true;
}

int CShpFile::ReadShpFile(const std::string& sPath) {
  std::string found;
  if (!CSTDGlobeInfo::FindFilePath(sPath, found)) return 0;
  std::string raw;
  if (!ReadFontFile(found, raw)) return 0;
  ReleaseData();

  // The text is code page 936 as the suite writes it; UTF-8 (with or without its mark)
  // and UTF-16 with a mark are read too.
  std::string text;
  if (raw.size() >= 2 && static_cast<unsigned char>(raw[0]) == 0xFF &&
      static_cast<unsigned char>(raw[1]) == 0xFE) {
    plat::ConvertEncoding(std::string_view(raw).substr(2), "UTF-16LE", "UTF-8", text, true);
  } else if (raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    text = raw.substr(3);
  } else {
    text = plat::MultibyteToUtf8(raw);
  }

  // Points into m_mapShapes, which owns the shape. Each heading finishes the current shape before
  // AddShape could replace it.
  CShape* pCurrent = nullptr;
  std::string collected;
  bool infoNext = false;
  // Does nothing but clear the text when no shape is open, so every heading can call it.
  auto finishShape = [&]() {
    if (pCurrent) pCurrent->ReadSpecByteText(collected, m_nEncoding);
    collected.clear();
  };
  // A malformed heading empties the font, so no half-read text font is left behind.
  auto fail = [&]() {
    ReleaseData();
    return 0;
  };

  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // A semicolon starts a remark that runs to the end of the line.
    const std::size_t semi = line.find(';');
    if (semi != std::string::npos) line.erase(semi);
    line = TrimRight(line);
    if (line.find_first_not_of(" \t") == std::string::npos) continue;

    if (line[0] == '*') {
      finishShape();
      if (StartsWith(line, "*BIGFONT")) {
        // A declaration ends the shape before it, so lines after it never join that
        // shape's definition.
        pCurrent = nullptr;
        std::vector<std::string> fields;
        CShape::SplitString(RemoveBlanks(line.substr(8)), ',', fields);
        if (fields.size() < 2) return fail();
        const int shapes = ReadNumber(fields[0], false);
        const int ranges = ReadNumber(fields[1], false);
        // The negative test comes first because the cast would turn a negative count into a huge
        // one. "*BIGFONT 120,1,0A1,0FE" has 1 range, needs 2 + 2 = 4 fields and stores 161 and
        // 254.
        if (ranges < 0 || fields.size() < 2 + 2 * static_cast<std::size_t>(ranges)) return fail();
        m_nShapeCount = shapes;
        m_nRangeCount = ranges;
        m_pRanges.clear();
        for (int k = 0; k < 2 * ranges; ++k) m_pRanges.push_back(ReadNumber(fields[2 + k], true));
        m_nFontType = kBigFont;
      } else if (StartsWith(line, "*0,4,")) {
        pCurrent = nullptr;
        m_sFontName = line.substr(5);
        infoNext = true;
      } else if (StartsWith(line, "*UNIFONT,6,")) {
        pCurrent = nullptr;
        m_sFontName = line.substr(11);
        infoNext = true;
        m_nFontType = kUniFont;
      } else {
        pCurrent = nullptr;
        std::vector<std::string> fields;
        CShape::SplitString(RemoveBlanks(line), ',', fields);
        // A heading with fewer than two fields opens no shape, and since pCurrent is null the
        // lines below it are dropped.
        if (fields.size() >= 2) {
          const std::string numberText = fields[0].substr(1);
          auto pShape = std::make_unique<CShape>();
          // In a normal font "*65" and "*041" both mean 65. The other kinds read hexadecimal with
          // or without the leading 0, so "*41" is 65 there.
          pShape->m_nNumber = m_nFontType == kNormalFont
                                  ? ReadNumber(numberText, true)
                                  : shapefont::ToInt(shapefont::HexValue(numberText));
          pShape->m_nDefLength = ReadNumber(fields[1], false);
          if (fields.size() > 2) pShape->m_sName = fields[2];
          pCurrent = pShape.get();
          AddShape(std::move(pShape));
        }
      }
      continue;
    }

    if (infoNext) {
      infoNext = false;
      std::vector<std::string> fields;
      CShape::SplitString(RemoveBlanks(line), ',', fields);
      if (fields.size() < 3) return fail();
      m_nAbove = ReadNumber(fields[0], false);
      m_nBelow = ReadNumber(fields[1], false);
      m_nModes = ReadNumber(fields[2], false);
      // "15,5,2,0" has four fields and keeps the default encoding; "15,5,2,0,0,0" sets encoding
      // and embed to 0.
      if (fields.size() > 4) {
        m_nEncoding = ReadNumber(fields[3], false);
        m_nEmbed = ReadNumber(fields[4], false);
      }
      continue;
    }
    // Lines are joined with nothing between them, so a continued line must end in a comma or two
    // numbers would run together.
    if (pCurrent) collected += line;
  }
  // The last shape has no heading after it to close it.
  finishShape();
  return 1;
}

int CShpFile::WriteShpFile(const std::string& sPath) const {
  std::string out;
  char buf[128];
  if (m_nFontType == kBigFont) {
    std::snprintf(buf, sizeof buf, "*BIGFONT %d,%d", m_nShapeCount, m_nRangeCount);
    out += buf;
    for (std::size_t k = 0; k + 1 < m_pRanges.size(); k += 2) {
      // The 0 in front makes ReadNumber take the limits back as hexadecimal.
      std::snprintf(buf, sizeof buf, ",0%X,0%X", static_cast<unsigned>(m_pRanges[k]),
                    static_cast<unsigned>(m_pRanges[k + 1]));
      out += buf;
    }
    out += "\n";
  } else if (m_nFontType == kNormalFont) {
    out += ";;AutoCAD形文件\n\n";
  }
  if (m_nFontType == kUniFont) {
    out += "*UNIFONT,6," + m_sFontName + "\n";
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d,0\n\n", m_nAbove, m_nBelow, m_nModes,
                  m_nEncoding, m_nEmbed);
  } else {
    // Normal fonts carry their font information too: without it the font has no height.
    out += "*0,4," + m_sFontName + "\n";
    std::snprintf(buf, sizeof buf, "%d,%d,%d,0\n\n", m_nAbove, m_nBelow, m_nModes);
  }
  // Adds the information line that either branch left in buf. Font names go straight to out, so
  // their length is not bound by the buffer.
  out += buf;
  for (const auto& entry : m_mapShapes) entry.second->WriteShpFile(out);

  // Code page 936 as the format expects; a name it cannot hold keeps the whole file in
  // UTF-8, which the reader also takes, rather than turning into question marks.
  if (plat::CanEncodeGbk(out)) out = plat::Utf8ToGbk(out);
  return plat::WriteFileAtomic(sPath, out) ? 1 : 0;
}
