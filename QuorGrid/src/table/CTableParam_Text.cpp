// Text forms of a table (cell texts joined by separators, as a string or a text file)
// and of one merge range (settings file and XML document).
#include <cstdint>
#include <string_view>

#include "QuorGrid/CTableParam.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CXMLFile.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace {

// A cell text goes in double quotes when it holds a separator (a line break in a
// file) or starts with a quote; quotes inside are doubled. Any other text is written
// as it is, so tables without such texts keep their plain form.
bool NeedsQuotes(const std::string& text, const std::vector<std::string>& seps) {
  if (!text.empty() && text.front() == '"') return true;
  for (const std::string& sep : seps)
    if (!sep.empty() && text.find(sep) != std::string::npos) return true;
  return false;
}

void AppendCell(std::string& out, const std::string& text, const std::vector<std::string>& seps) {
  if (!NeedsQuotes(text, seps)) {
    out += text;
    return;
  }
  out += '"';
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

std::string Join(const CTableParam& table, const std::string& rowSep, const std::string& cellSep,
                 std::vector<std::string> seps) {
  std::string out;
  for (int r = 0; r < table.GetSize(); ++r) {
    if (r) out += rowSep;
    const RowCell& row = table.GetAt(r);
    for (int c = 0; c < row.GetSize(); ++c) {
      if (c) out += cellSep;
      AppendCell(out, row[c].m_sText, seps);
    }
  }
  return out;
}

// Length of the first row separator at pos, or 0.
std::size_t RowSepAt(std::string_view text, std::size_t pos, const std::vector<std::string>& rowSeps) {
  for (const std::string& sep : rowSeps)
    if (!sep.empty() && text.substr(pos, sep.size()) == sep) return sep.size();
  return 0;
}

bool StartsWith(std::string_view text, std::size_t pos, const std::string& sep) {
  return !sep.empty() && text.substr(pos, sep.size()) == sep;
}

// Splits text into rows and cells. A cell is read unquoted only when it has the form
// AppendCell (or any CSV writer) gives: in quotes, the closing quote followed by a
// separator or the end, and a text inside that needed them (it holds a separator or a
// doubled quote, or starts with a quote).
// Any other cell runs to the next separator as it is, so texts of older writers, which
// quoted nothing, read as before ("abc" keeps its quotes).
// A text that would make more rows, columns or cells than a table may hold splits into
// nothing and clears ok.
std::vector<std::vector<std::string>> Split(std::string_view text, const std::vector<std::string>& rowSeps,
                                            const std::string& cellSep, const std::vector<std::string>& quoteSeps,
                                            bool& ok) {
  ok = true;
  std::vector<std::vector<std::string>> rows;
  if (text.empty()) return rows;
  rows.emplace_back();
  std::size_t pos = 0;
  int64_t cells = 0;
  for (;;) {
    if (++cells > CTableParam::kMaxRecordCells || rows.back().size() >= static_cast<std::size_t>(CTableParam::kMaxCols) ||
        rows.size() > static_cast<std::size_t>(CTableParam::kMaxRows)) {
      ok = false;
      return {};
    }
    std::string cell;
    bool quoted = false;
    std::size_t end = pos;
    if (pos < text.size() && text[pos] == '"') {
      std::size_t j = pos + 1;
      std::string inner;
      bool doubled = false;
      while (j < text.size()) {
        if (text[j] != '"') {
          inner += text[j++];
          continue;
        }
        if (j + 1 < text.size() && text[j + 1] == '"') {
          inner += '"';
          doubled = true;
          j += 2;
          continue;
        }
        break;  // the closing quote
      }
      // Doubled quotes inside mark a quoted cell as well: no older writer doubled them.
      if (j < text.size() && (doubled || NeedsQuotes(inner, quoteSeps)) &&
          (j + 1 == text.size() || StartsWith(text, j + 1, cellSep) || RowSepAt(text, j + 1, rowSeps))) {
        quoted = true;
        cell.swap(inner);
        end = j + 1;
      }
    }
    if (!quoted) {
      end = pos;
      while (end < text.size() && !StartsWith(text, end, cellSep) && !RowSepAt(text, end, rowSeps)) ++end;
      cell.assign(text.substr(pos, end - pos));
    }
    rows.back().push_back(std::move(cell));
    if (end >= text.size()) break;
    if (StartsWith(text, end, cellSep)) {
      pos = end + cellSep.size();
    } else {
      pos = end + RowSepAt(text, end, rowSeps);
      rows.emplace_back();
    }
  }
  return rows;
}

void Fill(CTableParam& table, const std::vector<std::vector<std::string>>& rows) {
  for (const auto& texts : rows) {
    RowCell row;
    row.Vector().reserve(texts.size());
    for (const std::string& text : texts) row.Vector().emplace_back(text);
    table.Vector().push_back(std::move(row));
  }
  table.ReviseItemRC();
}

// Text of a file: UTF-16 with a byte-order mark, UTF-8 (with or without one), else
// code page 936.
std::string DecodeFile(const std::string& bytes) {
  auto starts = [&](std::initializer_list<unsigned char> bom) {
    if (bytes.size() < bom.size()) return false;
    std::size_t i = 0;
    for (unsigned char b : bom)
      if (static_cast<unsigned char>(bytes[i++]) != b) return false;
    return true;
  };
  if (starts({0xEF, 0xBB, 0xBF})) return bytes.substr(3);
  if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) {
    const bool little = static_cast<unsigned char>(bytes[0]) == 0xFF;
    std::u16string wide;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
      const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
      wide.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    return plat::Utf16ToUtf8(wide);
  }
  return plat::MultibyteToUtf8(bytes);
}

constexpr const char* kPlace = "m_nPlace";
constexpr const char* kStart = "m_nStart";
constexpr const char* kEnd = "m_nEnd";

}  // namespace

int CTableParam::SaveString(std::string& sOut, const std::string& sRowSep,
                            const std::string& sCellSep) const {
  sOut = Join(*this, sRowSep, sCellSep, {sRowSep, sCellSep});
  return 1;
}

int CTableParam::LoadString(const std::string& sText, const std::string& sRowSep,
                            const std::string& sCellSep) {
  ResetParam(1);
  bool ok = true;
  Fill(*this, Split(sText, {sRowSep}, sCellSep, {sRowSep, sCellSep}, ok));
  return ok ? 1 : 0;
}

int CTableParam::SaveTxtFile(const std::string& sPath, const std::string& sSep) const {
  std::string text = Join(*this, "\r\n", sSep, {"\n", sSep});
  if (GetSize()) text += "\r\n";
  // A first text whose bytes start like a byte-order mark (U+FEFF, or bytes FF FE or
  // FE FF) would read back as one and be dropped or taken for UTF-16: a UTF-8 mark in
  // front keeps it as it is.
  if (text.starts_with("\xEF\xBB\xBF") || text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
    text.insert(0, "\xEF\xBB\xBF");
  return plat::WriteFileAtomic(sPath, text) ? 1 : 0;
}

int CTableParam::LoadTxtFile(const std::string& sPath, const std::string& sSep) {
  ResetParam(1);
  std::string bytes;
  if (sPath.empty() || !plat::ReadWholeFile(sPath, bytes)) return 1;
  std::string text = DecodeFile(bytes);
  // The line end after the last row ends it; it starts no row of its own.
  if (text.ends_with("\r\n"))
    text.resize(text.size() - 2);
  else if (text.ends_with('\n'))
    text.pop_back();
  bool ok = true;
  Fill(*this, Split(text, {"\r\n", "\n"}, sSep, {"\n", sSep}, ok));
  return ok ? 1 : 0;
}

// ---- sUnion ----

void sUnion::SaveAllData(const std::string& sSection, const std::string& sKeyPrefix,
                         const std::string& sFile) const {
  CDataFile file(sFile);
  file.SetData(sSection, sKeyPrefix + kPlace, m_nPlace);
  file.SetData(sSection, sKeyPrefix + kStart, m_nStart);
  file.SetData(sSection, sKeyPrefix + kEnd, m_nEnd);
}

void sUnion::LoadAllData(const std::string& sSection, const std::string& sKeyPrefix,
                         const std::string& sFile) {
  CDataFile file(sFile);
  m_nPlace = file.GetData(sSection, sKeyPrefix + kPlace, m_nPlace);
  m_nStart = file.GetData(sSection, sKeyPrefix + kStart, m_nStart);
  m_nEnd = file.GetData(sSection, sKeyPrefix + kEnd, m_nEnd);
}

void sUnion::SaveAllDataToXML(const std::string& sFirst, const std::string& sNode, CXMLFile xml) const {
  xml.SetData(sFirst, sNode + kPlace, m_nPlace);
  xml.SetData(sFirst, sNode + kStart, m_nStart);
  xml.SetData(sFirst, sNode + kEnd, m_nEnd);
}

void sUnion::LoadAllDataToXML(const std::string& sFirst, const std::string& sNode, CXMLFile xml) {
  m_nPlace = xml.GetData(sFirst, sNode + kPlace, m_nPlace);
  m_nStart = xml.GetData(sFirst, sNode + kStart, m_nStart);
  m_nEnd = xml.GetData(sFirst, sNode + kEnd, m_nEnd);
}
