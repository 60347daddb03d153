/*
 * Reads and writes editor settings in an INI file. The accessors ask File() for the name on every
 * call, so a change made by SetFile or a new application name takes effect at the next access.
 */
#include "QuorCtrl/editor/CEditorProfile.h"

#include <QCoreApplication>

#include "platform/NumText.h"
#include "platform/Profile.h"

namespace {
// A function-local static is built on first use, so it is ready even if called while other statics
// are being initialised.
std::string& FileOverride() {
  static std::string file;
  return file;
}
}  // namespace

// An override is returned exactly as set, without the name check or the added ".ini". Otherwise an
// application name "Editor" gives "Editor.ini", while "a/b" gives the fallback name.
std::string CEditorProfile::File() {
  if (!FileOverride().empty()) return FileOverride();
  std::string name;
  if (QCoreApplication::instance()) name = QCoreApplication::applicationName().toStdString();
  // A name that could leave the settings folder is not a profile name.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
    name = "Quorvid";
  return name + ".ini";
}

// An empty name drops the override and returns to the name derived from the application.
void CEditorProfile::SetFile(const std::string& sFile) { FileOverride() = sFile; }

int CEditorProfile::GetProfileInt(const std::string& section, const std::string& key, int nDefault) {
  return static_cast<int>(plat::GetPrivateProfileInt(section.c_str(), key.c_str(), nDefault, File().c_str()));
}

std::string CEditorProfile::GetProfileString(const std::string& section, const std::string& key,
                                             const std::string& sDefault) {
  std::string value;
  if (!plat::ReadProfileString(File(), section, key, value)) return sDefault;
  return value;
}

bool CEditorProfile::WriteProfileInt(const std::string& section, const std::string& key, int nValue) {
  return plat::WritePrivateProfileString(section.c_str(), key.c_str(), plat::CFormat("%d", nValue).c_str(),
                                         File().c_str()) != 0;
}

bool CEditorProfile::WriteProfileString(const std::string& section, const std::string& key,
                                        const std::string& sValue) {
  return plat::WritePrivateProfileString(section.c_str(), key.c_str(), sValue.c_str(), File().c_str()) != 0;
}
