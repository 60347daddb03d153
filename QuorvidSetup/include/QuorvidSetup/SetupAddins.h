#pragma once
// The suite's add-in switches for the building and plant design hosts. Those hosts do
// not run on this system: each switch is kept as a setting (and the dialog says so);
// where the person names a host's add-in folder or configuration file in the settings,
// applying the switch also writes there.
#include <string>
#include <vector>

struct JHostProduct {
  std::string m_sVersion;
  int m_nHostKind = 0;         // 0 Revit, 1 MicroStation
  std::string m_sProductName;  // shown in the list
  std::string m_sAddinPath;    // Revit: add-ins folder; MicroStation: "Personal.ucf"
  int m_bLoad = 1;
  std::string GetDisplayName() const;
};

class JHostProductArray : public std::vector<JHostProduct> {
 public:
  virtual ~JHostProductArray();
  // The two switches from the settings file (section "Addins": Revit, MicroStation,
  // RevitAddinsFolder, RevitVersion, PersonalUcf).
  void Scan();
  void SetAllLoad(int on);
  // Stores the switches and brings configured files in line; false with why when a
  // file could not be written (it is then as it was).
  bool Apply(const std::string& installFolder, std::string& why) const;
};

// Text made safe inside XML character data and attribute values.
std::string XmlEscape(const std::string& text);
// Copies the manifest template to target with every "{InstallPath}" replaced by the
// escaped folder; written through a temporary file. False when it cannot be read or
// written (target then as it was).
bool CopyAddinTemplate(const std::string& templ, const std::string& target, const std::string& folder);
// Adds, rewrites or removes the application line in a configuration file. Every other
// byte of the file stays as it was (line ends, encoding, a missing final line end); the
// file is replaced through a temporary file, so a failed write leaves it whole.
bool EditPersonalUcf(const std::string& file, const std::string& applicationPath, bool remove);
bool IsPersonalUcfOn(const std::string& file);

// Running processes whose program file name is exactly name.
std::vector<int> FindProcesses(const std::string& name);
