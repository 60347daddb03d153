#include "QuorCtrl/cad/CAcSysFileOpr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

CAcSysFileOpr::~CAcSysFileOpr() = default;

namespace {

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The first line of a font file, at most 256 bytes of it. False when the file cannot
// be read or holds nothing at all.
bool ReadHeaderLine(const fs::path& file, std::string& line) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  char buf[256];
  in.read(buf, sizeof buf);
  const std::streamsize got = in.gcount();
  if (got <= 0) return false;
  line.assign(buf, static_cast<size_t>(got));
  const size_t end = line.find_first_of("\r\n");
  if (end != std::string::npos) line.resize(end);
  return true;
}

std::string AliasLine(const std::string& alias, const std::string& command) {
  return alias + ",\t*" + command;
}

}  // namespace

int CAcSysFileOpr::EnumerateShxFonts(std::vector<std::string>& normal,
                                     std::vector<std::string>& big, const std::string& folder,
                                     int* pnUnreadable) {
  normal.clear();
  big.clear();
  if (pnUnreadable) *pnUnreadable = 0;
  std::string dir = folder.empty() ? STDGlobeInfo()->GetShxsPath() : folder;
  std::replace(dir.begin(), dir.end(), '\\', '/');
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= 4) continue;
    const std::string upper = UpperAscii(name);
    if (upper.compare(upper.size() - 4, 4, ".SHX") != 0) continue;
    names.push_back(name);
  }
  // The directory gives no order of its own; name order keeps the lists stable.
  std::sort(names.begin(), names.end());
  int unreadable = 0;
  for (const std::string& name : names) {
    std::string header;
    if (!ReadHeaderLine(fs::path(dir) / name, header)) {
      // No font the host could load: listing it (as a big font the user may pick)
      // would only move the failure into the drawing.
      ++unreadable;
      continue;
    }
    (header.find("bigfont") != std::string::npos ? big : normal).push_back(name);
  }
  if (pnUnreadable) *pnUnreadable = unreadable;
  return 1;
}

int CAcSysFileOpr::ReadLineTypeFile(JLayerArray& list, const std::string& path) {
  JLayer continuous;
  continuous.LineType = "Continuous";
  continuous.LineView = std::string(39, '_');
  list.push_back(continuous);

  std::vector<std::string> lines;
  if (!CStringOpr::LoadTextFile(lines, path, "chs")) return 0;
  for (const std::string& line : lines) {
    // Comment lines may well hold "*" before ",": they are no line types.
    if (!line.empty() && line[0] == ';') continue;
    const size_t star = line.find('*');
    const size_t comma = line.find(',');
    if (star == std::string::npos || comma == std::string::npos || star > comma) continue;
    JLayer rec;
    rec.LineType = line.substr(star + 1, comma - star - 1);
    rec.LineView = line.substr(comma + 1);
    list.push_back(rec);
  }
  return 1;
}

int CAcSysFileOpr::GetCmdAndSimCmd(const std::string& line, std::string& command,
                                   std::string& alias) {
  const size_t comma = line.find(',');
  if (comma == std::string::npos) return 0;
  alias = line.substr(0, comma);
  const size_t star = line.find('*');
  if (star == std::string::npos) return 0;
  command = line.substr(star + 1);
  return 1;
}

int CAcSysFileOpr::IsValidSimCmdString(const std::string& line) {
  if (line.find(';') != std::string::npos) return 0;
  if (line.find('*') == std::string::npos) return 0;
  if (std::count(line.begin(), line.end(), ',') != 1) return 0;
  return line[0] == ',' ? 0 : 1;
}

int CAcSysFileOpr::IsValidSimCmdString(const CJButtonParam& record) {
  return IsValidSimCmdString(AliasLine(record.m_sCommand, record.m_sInfo));
}

int CAcSysFileOpr::LoadPgpFile(JButtonArray& list, const std::string& path) {
  list.Reset();
  std::vector<std::string> lines;
  if (!CStringOpr::LoadTextFile(lines, path, "chs")) return 0;
  for (const std::string& line : lines) {
    CJButtonParam rec;
    if (IsValidSimCmdString(line))
      GetCmdAndSimCmd(line, rec.m_sCommand, rec.m_sInfo);
    else
      rec.m_sCommand = line;
    rec.m_sFile = line;
    list.push_back(rec);
  }
  return 1;
}

int CAcSysFileOpr::SavePgpFile(JButtonArray& list, const std::string& path) {
  std::vector<std::string> lines;
  lines.reserve(list.size());
  for (const CJButtonParam& rec : list) {
    if (rec.m_sInfo.empty()) {
      lines.push_back(rec.m_sCommand);
      continue;
    }
    // A line read from the file whose alias and command are still what it parses to
    // goes back as it was: the written form (one tab; "*X,Y" lines) would differ.
    std::string cmd, alias;
    if (!rec.m_sFile.empty() && IsValidSimCmdString(rec.m_sFile) &&
        GetCmdAndSimCmd(rec.m_sFile, cmd, alias) && cmd == rec.m_sCommand &&
        alias == rec.m_sInfo)
      lines.push_back(rec.m_sFile);
    else
      lines.push_back(AliasLine(rec.m_sInfo, rec.m_sCommand));
  }
  // The host reads this file at start-up: keep the previous one beside it, and never
  // leave it half-written.
  std::error_code ec;
  if (fs::exists(path, ec)) {
    std::string old;
    if (!plat::ReadWholeFile(path, old) || !plat::WriteFileAtomic(path + ".bak", old)) return 0;
  }
  return CStringOpr::SaveTextFile(lines, path) ? 1 : 0;
}
