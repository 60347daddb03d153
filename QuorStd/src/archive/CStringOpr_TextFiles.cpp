// Small line-oriented text files as string lists.
#include <sys/stat.h>

#include <cstdio>

#include "QuorStd/CStdioFileEx.h"
#include "QuorStd/CStringOpr.h"
#include "core/StdText.h"
#include "platform/ArchiveFile.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

using quorstd_detail::IsRegularFile;

}  // namespace

int CStringOpr::LoadTextFile(std::vector<std::string>& lines, const std::string& path,
                             const std::string& locale) {
  // The locale only chose the code page of the wide build; the encoding is detected.
  (void)locale;
  std::string resolved = plat::CFile::ResolvePath(path);
  if (!IsRegularFile(resolved)) return 0;
  CStdioFileEx file;
  if (!file.Open(resolved, plat::CFile::modeRead | plat::CFile::typeText)) return 0;
  lines.clear();
  try {
    std::string line;
    while (file.ReadString(line)) lines.push_back(line);
  } catch (const plat::CException&) {
    plat::Ui().MessageBox("Unable to load Dwg list", "", plat::MB_OK);
    return 0;
  }
  return 1;
}

int CStringOpr::LoadTextFile(std::string& text, const std::string& path) {
  std::vector<std::string> lines;
  if (!LoadTextFile(lines, path, "chs")) return 0;
  text.clear();
  for (const std::string& l : lines) text += l;  // empty lines add nothing
  return 1;
}

int CStringOpr::SaveTextFile(const std::vector<std::string>& lines, const std::string& path) {
  plat::CAtomicFile file;
  if (!file.Open(path, plat::CFile::modeCreate | plat::CFile::modeWrite)) {
    char msg[4096];
    std::snprintf(msg, sizeof msg, "Could not open file %s.\n", path.c_str());
    plat::Ui().MessageBox(msg, "", plat::MB_OK);
    return 0;
  }
  std::string content;
  for (const std::string& l : lines) content += l + "\r\n";
  try {
    file.Write(content.data(), content.size());
    file.Close();
  } catch (const plat::CException&) {
    plat::Ui().MessageBox("Unable to save Dwg list", "", plat::MB_OK);
    return 0;
  }
  return 1;
}

int CStringOpr::SaveTextFile(const std::string& text, const std::string& path) {
  return SaveTextFile(std::vector<std::string>{text}, path);
}

int CStringOpr::ReplaceInFile(const std::string& path, const std::string& find,
                              const std::string& replacement) {
  // An empty pattern would match everywhere; refuse it rather than rewrite.
  if (find.empty()) return 0;
  std::string resolved = plat::CFile::ResolvePath(path);
  std::string data;
  if (!IsRegularFile(resolved) || !plat::ReadWholeFile(resolved, data)) return 0;
  std::string out;
  out.reserve(data.size());
  std::size_t from = 0;
  for (std::size_t at = data.find(find); at != std::string::npos; at = data.find(find, from)) {
    out.append(data, from, at - from);
    out += replacement;
    from = at + find.size();
  }
  out.append(data, from, std::string::npos);
  // Written beside the file and renamed over it, so a failure leaves the file whole.
  return plat::WriteFileAtomic(resolved, out) ? 1 : 0;
}

int CStringOpr::IsRtf(const std::string& text) {
  if (plat::CodePointCount(text) <= 5) return 0;
  return plat::EqualsNoCase(std::string_view(text).substr(0, 5), "{\\rtf") ? 1 : 0;
}
