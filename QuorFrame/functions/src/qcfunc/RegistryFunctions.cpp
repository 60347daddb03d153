// Registry values for scripts: list sub-keys, read, write and delete values in the
// suite's registry store. A key path names its root first; an unknown root, or one this
// store does not keep, is refused rather than taken as another root.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CReg.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/Registry.h"
#include "qcfunc/QcFuncUtil.h"

using qcfunc::Answer;
using qcfunc::Num;
using qcfunc::Param;
using qcfunc::ReadInt;

namespace {

struct Root {
  const char* longName;
  const char* shortName;
  plat::HKEY key;  // null: a root this store does not keep
};

const Root kRoots[] = {
    {"HKEY_LOCAL_MACHINE", "LOCAL_MACHINE", plat::HKEY_LOCAL_MACHINE},
    {"HKEY_CLASSES_ROOT", "CLASSES_ROOT", plat::HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", "CURRENT_USER", plat::HKEY_CURRENT_USER},
    {"HKEY_USERS", "USERS", plat::HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", "CURRENT_CONFIG", plat::HKEY_CURRENT_CONFIG},
    {"HKEY_DYN_DATA", "DYN_DATA", nullptr},
    {"HKEY_PERFORMANCE_DATA", "PERFORMANCE_DATA", nullptr},
    {"HKEY_PERFORMANCE_TEXT", "PERFORMANCE_TEXT", nullptr},
    {"HKEY_PERFORMANCE_NLSTEXT", "PERFORMANCE_NLSTEXT", nullptr},
};

// Root and sub-key of a key path; 0 for an empty path, one that begins with the
// separator, and one whose first component is no root this store keeps. A path of one
// component is a key of that name below HKEY_LOCAL_MACHINE.
int GetRegRootKey(const std::string& path, plat::HKEY& root, std::string& subKey) {
  if (path.empty()) return 0;
  std::string p = path;
  for (char& c : p)
    if (c == '/') c = '\\';
  std::string rest;
  const std::string rootName = CStringOpr::SpliteString(p, "\\", &rest);
  if (rootName.empty()) return 0;
  const bool single = rest.empty();
  for (const Root& r : kRoots) {
    if (plat::CompareNoCase(rootName, r.longName) == 0 ||
        plat::CompareNoCase(rootName, r.shortName) == 0) {
      if (!r.key) return 0;
      root = r.key;
      subKey = single ? rootName : rest;
      return 1;
    }
  }
  if (!single) return 0;
  root = plat::HKEY_LOCAL_MACHINE;
  subKey = rootName;
  return 1;
}

// The status a refused key path answers where the answer is a status number.
constexpr std::int32_t kRegistryRefused = plat::ERROR_BAD_PATHNAME;

}  // namespace

void CRunJImage::regEnum() {
  plat::HKEY root = nullptr;
  std::string sub;
  // The store keeps the user's settings: not the drawing's to read.
  if (!GetRegRootKey(Param(0), root, sub) ||
      CLuaRestricted::RefuseRead("QC_regEnum", plat::RegistryFilePath())) {
    Answer("");
    return;
  }
  std::vector<std::string> names;
  CReg::enumKeyName(root, sub, names, ReadInt(Param(1)) == 1);
  Answer(CStringOpr::MergeAryToStr(names, "=|=", 0));
}

void CRunJImage::regRead() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  plat::HKEY root = nullptr;
  std::string sub;
  std::string value;
  std::uint32_t type = 0;
  if (GetRegRootKey(Param(0), root, sub) &&
      !CLuaRestricted::RefuseRead("QC_regRead", plat::RegistryFilePath()))
    CReg::QueryValueEx(root, sub, Param(1), value, ReadInt(Param(2)) == 1, &type);
  globe->SetResult(value);
  globe->AddResult(Num(type));
}

void CRunJImage::regWrite() {
  plat::HKEY root = nullptr;
  std::string sub;
  // The store is a file of the user's settings, the host's trusted folders among them.
  if (!GetRegRootKey(Param(0), root, sub) ||
      CLuaRestricted::RefuseWrite("QC_regWrite", plat::RegistryFilePath())) {
    Answer(Num(kRegistryRefused));
    return;
  }
  const std::string name = Param(1);
  const std::string value = Param(2);
  const int view64 = ReadInt(Param(3)) == 1;
  const std::string type = Param(4);
  std::int32_t status = 0;
  if (type == "string" || ReadInt(type) == 1)
    status = CReg::SetValue(root, sub, value, name, view64);
  else
    status = CReg::SetValue(root, sub, static_cast<std::int32_t>(ReadInt(value)), name, view64);
  Answer(Num(status));
}

void CRunJImage::regDel() {
  plat::HKEY root = nullptr;
  std::string sub;
  if (!GetRegRootKey(Param(0), root, sub) ||
      CLuaRestricted::RefuseWrite("QC_regDel", plat::RegistryFilePath())) {
    Answer(Num(kRegistryRefused));
    return;
  }
  // Deleting never creates the key; a missing key or value answers "not found".
  plat::HKEY key = nullptr;
  std::int32_t status = plat::RegOpenKeyEx(root, sub.c_str(), 0, plat::KEY_ALL_ACCESS, &key);
  if (status == plat::ERROR_SUCCESS) {
    status = plat::RegDeleteValue(key, Param(1).c_str());
    plat::RegCloseKey(key);
  }
  Answer(Num(status));
}
