#include "LoadQuorCAD/CLoadGlobeInfo.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcadApplication.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

namespace loadquorcad {

namespace {

std::string NoTrailingSlash(std::string s) {
  while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
  return s;
}

bool SameFolder(const std::string& a, const std::string& b) {
  return ::strcasecmp(NoTrailingSlash(a).c_str(), NoTrailingSlash(b).c_str()) == 0;
}

bool IsFolder(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The preferences of the host's application object, reached as a plug-in reaches them.
IAcadPreferencesFiles* Files(IAcadApplication*& app) {
  plat::IDispatch* disp = acedGetAcadWinApp()->GetIDispatch(true);
  app = nullptr;
  if (!disp) return nullptr;
  disp->QueryInterface(IAcadApplication::kIid, reinterpret_cast<void**>(&app));
  disp->Release();
  return app ? app->Preferences()->Files() : nullptr;
}

std::string ReadText(plat::HKEY root, const std::string& key, const char* name) {
  plat::HKEY k = nullptr;
  if (plat::RegOpenKeyEx(root, key.c_str(), 0, plat::KEY_READ, &k) != plat::ERROR_SUCCESS) return std::string();
  std::uint32_t type = 0, size = 0;
  std::string value;
  if (plat::RegQueryValueEx(k, name, &type, nullptr, &size) == plat::ERROR_SUCCESS && size > 0) {
    std::string data(size, '\0');
    if (plat::RegQueryValueEx(k, name, &type, data.data(), &size) == plat::ERROR_SUCCESS) {
      if (type == plat::REG_SZ || type == plat::REG_EXPAND_SZ) {
        value.assign(data.c_str());
      } else if (type == plat::REG_DWORD && size == 4) {
        std::uint32_t v = 0;
        std::memcpy(&v, data.data(), 4);
        value = std::to_string(v);
      }
    }
  }
  plat::RegCloseKey(k);
  return value;
}

}  // namespace

std::vector<std::string> GetSupportPath() {
  std::vector<std::string> out;
  IAcadApplication* app = nullptr;
  IAcadPreferencesFiles* files = Files(app);
  if (!files) return out;
  const std::string text = files->SupportPath();
  app->Release();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

void SetSupportPath(const std::vector<std::string>& folders) {
  IAcadApplication* app = nullptr;
  IAcadPreferencesFiles* files = Files(app);
  if (!files) return;
  std::string text;
  for (const std::string& f : folders) text += (text.empty() ? "" : ";") + f;
  files->SetSupportPath(text);
  app->Release();
}

void AddSupportPath(const std::vector<std::string>& folders, std::vector<std::string>& added) {
  std::vector<std::string> path = GetSupportPath();
  bool changed = false;
  for (const std::string& f : folders) {
    bool there = false;
    for (const std::string& p : path) there = there || SameFolder(p, f);
    if (there) continue;
    path.push_back(f);
    added.push_back(f);
    changed = true;
  }
  if (changed) SetSupportPath(path);
}

std::string ReadProfileSwitch(const std::string& valueName) {
  const ACHAR* root = acdbHostApplicationServices()->getUserRegistryProductRootKey();
  if (!root) return std::string();
  const std::string profiles = std::string(root) + "\\Profiles";
  const std::string profile = ReadText(plat::HKEY_CURRENT_USER, profiles, nullptr);
  if (profile.empty()) return std::string();
  return ReadText(plat::HKEY_CURRENT_USER, profiles + "\\" + profile, valueName.c_str());
}

}  // namespace loadquorcad

CLoadGlobeInfo::~CLoadGlobeInfo() = default;

CLoadGlobeInfo* LoadGlobeInfo() {
  static CLoadGlobeInfo info;
  return &info;
}

std::string CLoadGlobeInfo::GetArxListFile() const {
  const std::string user = plat::ConfigDir() + "/Acad.rx";
  struct stat st;
  if (::stat(user.c_str(), &st) == 0) return user;
  return m_sRootPath + "Acad.rx";
}

void CLoadGlobeInfo::Init(const std::string& loaderFile) {
  std::string file = loaderFile;
  for (char& c : file)
    if (c == '\\') c = '/';
  const std::size_t slash = file.find_last_of('/');
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  m_sArxName = dot == std::string::npos ? name : name.substr(0, dot);
  // The module file of "LoadQuorCAD.arx" may be "libLoadQuorCAD.so".
  if (m_sArxName.rfind("lib", 0) == 0 && name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0)
    m_sArxName.erase(0, 3);
  m_sArxPath = slash == std::string::npos ? "./" : file.substr(0, slash + 1);
  const std::string folder = m_sArxPath.substr(0, m_sArxPath.size() - 1);
  const std::size_t up = folder.find_last_of('/');
  m_sRootPath = up == std::string::npos ? "./" : folder.substr(0, up + 1);

  std::ifstream in(m_sRootPath + "SupportPath.ini");
  std::vector<std::string> kept;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    for (char& c : line)
      if (c == '\\') c = '/';
    std::string dir = line[0] == '/' ? line : m_sRootPath + line;
    dir = loadquorcad::NoTrailingSlash(dir);
    if (loadquorcad::IsFolder(dir)) kept.push_back(dir);
  }
  if (!kept.empty()) loadquorcad::AddSupportPath(kept, m_aAddedPaths);
}

void CLoadGlobeInfo::Close() {
  if (m_aAddedPaths.empty()) return;
  std::vector<std::string> path = loadquorcad::GetSupportPath();
  for (const std::string& added : m_aAddedPaths)
    for (auto it = path.begin(); it != path.end(); ++it)
      if (loadquorcad::SameFolder(*it, added)) {
        path.erase(it);
        break;
      }
  loadquorcad::SetSupportPath(path);
  m_aAddedPaths.clear();
}
