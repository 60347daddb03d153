// The product key under which the host keeps its registry settings, and the current
// profile published below it.
#include <string>

#include "cadhost/AcDbDatabase.h"
#include "cadhost/HostProfile.h"
#include "platform/Registry.h"

namespace cadhost {

namespace {

std::string& Profile() {
  static std::string name = DefaultProfileName();
  return name;
}

// The profile and registry file last published, so that asking for the key writes
// the registry once, not on every call.
std::string& Published() {
  static std::string key;
  return key;
}

}  // namespace

const char* ProductRegistryKey() { return "Software\\Quorvid\\QuorHost\\R24.1"; }

const char* DefaultProfileName() { return "<<Unnamed Profile>>"; }

void SetCurrentProfile(const std::string& name) {
  Profile() = name.empty() ? DefaultProfileName() : name;
  PublishCurrentProfile();
}

std::string CurrentProfile() { return Profile(); }

void PublishCurrentProfile() {
  const std::string mark = plat::RegistryFilePath() + "\n" + Profile();
  if (Published() == mark) return;
  const std::string profiles = std::string(ProductRegistryKey()) + "\\Profiles";
  plat::HKEY key = nullptr;
  if (plat::RegCreateKeyEx(plat::HKEY_CURRENT_USER, (profiles + "\\" + Profile()).c_str(), 0, plat::KEY_ALL_ACCESS,
                           &key) != plat::ERROR_SUCCESS)
    return;
  plat::RegCloseKey(key);
  if (plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, profiles.c_str(), 0, plat::KEY_ALL_ACCESS, &key) !=
      plat::ERROR_SUCCESS)
    return;
  const std::string& name = Profile();
  if (plat::RegSetValueEx(key, nullptr, plat::REG_SZ, name.c_str(), static_cast<std::uint32_t>(name.size() + 1)) ==
      plat::ERROR_SUCCESS)
    Published() = mark;
  plat::RegCloseKey(key);
}

}  // namespace cadhost

const ACHAR* AcDbHostApplicationServices::getUserRegistryProductRootKey() const {
  cadhost::PublishCurrentProfile();
  return cadhost::ProductRegistryKey();
}

const ACHAR* AcDbHostApplicationServices::getMachineRegistryProductRootKey() const {
  return cadhost::ProductRegistryKey();
}
