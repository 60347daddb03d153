#include "QuorStd/JArxFileArray.h"

#include <cstdio>
#include <functional>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStdioFileEx.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/QuorStdModule.h"
#include "platform/ArchiveFile.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

constexpr const char* kDefaultSoftName = "QuorCAD";

enum class ReadResult { kNotOpened, kFailed, kDone };

// Feeds every line of the list to onLine until it returns false. A read error is
// reported here, once, for every reader of the list.
ReadResult ReadLines(const std::string& path,
                     const std::function<bool(const std::string&)>& onLine) {
  CStdioFileEx file;
  if (path.empty() || !file.Open(path, plat::CFile::modeRead | plat::CFile::typeText))
    return ReadResult::kNotOpened;
  try {
    std::string line;
    while (file.ReadString(line))
      if (!onLine(line)) break;
  } catch (const plat::CException&) {
    file.Abort();
    plat::Ui().MessageBox("Unable to load arx list", "", plat::MB_OK);
    return ReadResult::kFailed;
  }
  file.Close();
  return ReadResult::kDone;
}

std::string Folder(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A line of the written file must read back as the same entry's key and label.
bool Writable(const JArxFile& e) {
  if (e.m_sName.empty() || e.m_sName.find('=') != std::string::npos) return false;
  return e.m_sName.find_first_of("\r\n") == std::string::npos &&
         e.m_sInfo.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

JArxFileArray::~JArxFileArray() = default;

int JArxFileArray::LoadIni() { return LoadIni(STDGlobeInfo()->GetRxFileToRead()); }

int JArxFileArray::LoadIni(const std::string& path) {
  // The list is only emptied once the file is open, so a missing file keeps it.
  bool cleared = false;
  ReadResult r = ReadLines(path, [&](const std::string& line) {
    if (!cleared) {
      clear();
      cleared = true;
    }
    JArxFile entry;
    if (JArxFile::ParseLine(line, entry)) push_back(entry);
    return true;
  });
  if (r == ReadResult::kNotOpened) return 0;
  if (!cleared) clear();  // an empty file
  return r == ReadResult::kDone ? 1 : 0;
}

int JArxFileArray::SaveIni() const { return SaveIni(STDGlobeInfo()->GetRxFilePath()); }

int JArxFileArray::SaveIni(const std::string& path) const {
  std::string content;
  for (std::size_t i = 0; i < size(); ++i) {
    const JArxFile& e = (*this)[i];
    if (!Writable(e)) {
      std::string msg = "Unable to save arx list: entry " + std::to_string(i + 1) + " (" +
                        e.m_sName + ") cannot be written as one line.";
      plat::Ui().MessageBox(msg, "", plat::MB_OK);
      return 0;
    }
    char flag[16];
    std::snprintf(flag, sizeof flag, "%d", static_cast<int>(e.m_nFlag));
    content += e.m_sName + "=" + flag + "," + e.m_sInfo + "\r\n";
  }

  std::string target = plat::CFile::ResolvePath(path);
  std::string dir = Folder(target);
  if (!dir.empty()) plat::MakeDirs(dir);
  plat::CAtomicFile file;
  if (target.empty() || !file.Open(target, plat::CFile::modeCreate | plat::CFile::modeWrite)) {
    char msg[4200];
    std::snprintf(msg, sizeof msg, "Could not open file %s.\n", path.c_str());
    plat::Ui().MessageBox(msg, "", plat::MB_OK);
    return 0;
  }
  try {
    file.Write(content.data(), content.size());
    file.Close();
  } catch (const plat::CException&) {
    // The old list stays whole: the new one only replaces it when complete.
    file.Abort();
    plat::Ui().MessageBox("Unable to save arx list", "", plat::MB_OK);
    return 0;
  }
  return 1;
}

int JArxFileArray::hasFile(const std::string& sFile) const {
  for (std::size_t i = 0; i < size(); ++i) {
    std::vector<std::string> names;
    CStringOpr::SpliteStrToAry((*this)[i].m_sName, ",", names);
    if (CStringOpr::FindArs(names, sFile, 0) >= 0) return static_cast<int>(i);
  }
  return -1;
}

int JArxFileArray::GetRealPosByView(int nView) const {
  if (nView < 0) return -1;
  int shown = 0;
  for (std::size_t i = 0; i < size(); ++i) {
    if (!(*this)[i].IsView()) continue;
    if (shown++ == nView) return static_cast<int>(i);
  }
  return -1;
}

std::string JArxFileArray::GetSoftName() const {
  for (const JArxFile& e : *this)
    if (e.m_nFlag == 100) return e.m_sName;
  return std::string();
}

std::string JArxFileArray::GetLoadArxName() const {
  for (const JArxFile& e : *this)
    if (e.m_nFlag == 101) return e.m_sName;
  return std::string();
}

int JArxFileArray::ReadModuleNames(std::vector<std::string>& names) {
  return ReadModuleNames(STDGlobeInfo()->GetRxFileToRead(), names);
}

int JArxFileArray::ReadModuleNames(const std::string& path, std::vector<std::string>& names) {
  std::string folder = GetModuleFolder();
  std::vector<std::string> refused;
  ReadResult r = ReadLines(path, [&](const std::string& line) {
    JArxFile entry;
    if (!JArxFile::ParseLine(line, entry) || !entry.IsLoad()) return true;
    std::vector<std::string> pieces;
    CStringOpr::SpliteStrToAry(entry.m_sName, ",", pieces);
    for (const std::string& name : pieces) {
      // Empty pieces stay as the list's readers have always passed them on; they name
      // no file and load nothing.
      if (name.empty() || !GetModulePath(folder, name).empty())
        names.push_back(name);
      else
        refused.push_back(name);
    }
    return true;
  });
  if (!refused.empty()) {
    std::string msg = "Modules outside the module folder " + folder +
                      " are not loaded: " + CStringOpr::MergeAryToStr(refused, ", ", 1);
    plat::Ui().MessageBox(msg, "", plat::MB_OK);
  }
  return r == ReadResult::kDone ? 1 : 0;
}

std::string JArxFileArray::ReadSoftName(int nFlag) {
  return ReadSoftName(STDGlobeInfo()->GetRxFileToRead(), nFlag);
}

std::string JArxFileArray::ReadSoftName(const std::string& path, int nFlag) {
  std::string name = kDefaultSoftName;
  ReadLines(path, [&](const std::string& line) {
    JArxFile entry;
    if (!JArxFile::ParseLine(line, entry) || entry.m_nFlag != nFlag) return true;
    name = entry.m_sName;
    return false;
  });
  return name;
}

std::string JArxFileArray::GetModuleFolder() {
  std::string lib = QuorStdModule::LibraryFile();
  return Folder(lib) + "/";
}

std::string JArxFileArray::GetModulePath(const std::string& sName) {
  return GetModulePath(GetModuleFolder(), sName);
}

std::string JArxFileArray::GetModulePath(const std::string& sFolder, const std::string& sName) {
  std::string name = sName;
  for (char& c : name)
    if (c == '\\') c = '/';
  // Absolute and drive forms ("C:x" is relative to a drive's own folder) never stay
  // inside the folder; neither does a climb.
  if (name.empty() || name[0] == '/' || (name.size() >= 2 && name[1] == ':')) return std::string();
  std::string rel;
  std::size_t i = 0;
  while (i <= name.size()) {
    std::size_t j = name.find('/', i);
    if (j == std::string::npos) j = name.size();
    std::string part = name.substr(i, j - i);
    if (part == "..") return std::string();
    if (!part.empty() && part != ".") rel += (rel.empty() ? "" : "/") + part;
    i = j + 1;
  }
  if (rel.empty()) return std::string();
  std::string folder = sFolder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + rel;
}
