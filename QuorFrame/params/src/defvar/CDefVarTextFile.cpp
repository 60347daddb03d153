// Text files of the default-value editor: code page 936 out, the suite's rule in.
#include "QuorFrame/CDefVarTextFile.h"

#include <cstdio>
#include <filesystem>

#include "QuorGrid/CTableParam.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

// Quotes exactly where the table's text reader looks for them, so every cell reads
// back as it was written.
bool NeedsQuotes(const std::string& text) {
  return (!text.empty() && text.front() == '"') || text.find('\t') != std::string::npos ||
         text.find('\n') != std::string::npos;
}

void AppendCell(std::string& out, const std::string& text) {
  if (!NeedsQuotes(text)) {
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

}  // namespace

std::string CDefVarTextFile::Encode(const CTableParam& table) {
  std::string text;
  for (int r = 0; r < table.GetSize(); ++r) {
    const RowCell& row = table.GetAt(r);
    for (int c = 0; c < row.GetSize(); ++c) {
      if (c) text += '\t';
      AppendCell(text, row[c].m_sText);
    }
    text += "\r\n";
  }
  bool ok = false;
  std::string gbk = plat::Utf8ToGbk(text, &ok);
  // Code page 936 bytes that also form valid UTF-8 would be read as UTF-8 by every
  // reader of the suite; such a file, and one with texts 936 cannot hold, is UTF-8.
  if (ok && (plat::IsAscii(gbk) || !plat::IsValidUtf8(gbk))) return gbk;
  return "\xEF\xBB\xBF" + text;
}

int CDefVarTextFile::Save(const std::string& path, const CTableParam& table) {
  if (!path.empty() && plat::WriteFileAtomic(path, Encode(table))) return 1;
  char msg[1024];
  std::snprintf(msg, sizeof msg, "Could not open file %s.\n", path.c_str());
  plat::Ui().MessageBox(msg, "Quorvid软件", plat::MB_OK | plat::MB_ICONWARNING);
  return 0;
}

int CDefVarTextFile::Load(const std::string& path, CTableParam& table) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    table.ResetParam(1);
    return 0;
  }
  return table.LoadTxtFile(path, "\t");
}
