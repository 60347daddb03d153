// The editor's recent-file list and its stored form.
#include "QuorFrame/CRecentFileList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "QuorStd/CDataFile.h"
#include "platform/ArchiveFile.h"
#include "platform/Encoding.h"

namespace {

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(plat::CFile::ResolvePath(path), ec);
}

bool Holds(const std::vector<std::string>& list, const std::string& path) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& s) { return plat::EqualsNoCase(s, path); });
}

// Appends the existing files of from that out lacks, while out has room.
void Collect(std::vector<std::string>& out, const std::vector<std::string>& from) {
  for (const std::string& path : from) {
    if (static_cast<int>(out.size()) >= CRecentFileList::kMaxFiles) return;
    if (Exists(path) && !Holds(out, path)) out.push_back(path);
  }
}

}  // namespace

void CRecentFileList::Load(const std::string& settFile, const std::string& section) {
  m_files.clear();
  m_added.clear();
  std::vector<std::string> stored;
  CDataFile(settFile).GetData(section, kKey, stored);
  for (const std::string& path : stored) {
    if (static_cast<int>(m_files.size()) >= kMaxFiles) break;
    if (!path.empty() && !Holds(m_files, path)) m_files.push_back(path);
  }
}

int CRecentFileList::Save(const std::string& settFile, const std::string& section) const {
  const CDataFile file(settFile);
  std::vector<std::string> stored;
  file.GetData(section, kKey, stored);
  // Another frame may have stored its files since this one loaded: this frame's new
  // files lead, the stored list follows, and what this frame only carried comes last.
  std::vector<std::string> mine;
  for (const std::string& path : m_files)
    if (Holds(m_added, path)) mine.push_back(path);
  std::vector<std::string> merged;
  Collect(merged, mine);
  Collect(merged, stored);
  Collect(merged, m_files);
  return file.SetData(section, kKey, merged);
}

void CRecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  std::vector<std::string> list{path};
  Collect(list, m_files);
  m_files = std::move(list);
  m_added.erase(std::remove_if(m_added.begin(), m_added.end(),
                               [&](const std::string& s) { return plat::EqualsNoCase(s, path); }),
                m_added.end());
  m_added.insert(m_added.begin(), path);
}

int CRecentFileList::Choose(int pos, std::string& path) {
  if (pos < 0 || pos >= static_cast<int>(m_files.size())) return 0;
  if (Exists(m_files[static_cast<std::size_t>(pos)])) {
    path = m_files[static_cast<std::size_t>(pos)];
    return 1;
  }
  m_files.erase(m_files.begin() + pos);
  return 0;
}

std::vector<std::string> CRecentFileList::MenuTexts() const {
  if (m_files.empty()) return {kEmptyText};
  return m_files;
}
