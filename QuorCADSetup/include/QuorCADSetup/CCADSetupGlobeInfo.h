#pragma once
// QuorCADSetup's settings: where the suite is installed, the load list, the names the
// loader is registered under, and the CAD host's releases and profiles found in the
// suite's registry store. That store is a file of the user's, machine part included, so
// registering never needs more rights than the user has. The suite's product key and the
// application entries go to its machine part, where the suite's programs read them; the
// per-profile switches and trusted folders to the user part, where the host keeps its
// profiles.
#include <functional>
#include <string>
#include <vector>

#include "QuorStd/JArxFileArray.h"

struct JAcadProfile {
  std::string m_sName;
  int m_bLoad = 1;  // the suite loads in this profile
};

class JAcadProduct {
 public:
  std::string m_sRelease;  // release key under the host root, e.g. R24.1
  std::string m_sProduct;  // product key below the release; empty on this host
  int m_nHostKind = 0;
  int m_nPlatform = 1;  // this host is 64-bit only
  std::vector<JAcadProfile> m_aProfiles;
  std::string m_sProfile;  // profile to start (the default product only)
  std::string m_sAcadLocation, m_sProductName, m_sLanguage;

  static std::string HostRootKey();
  std::string ProductKey() const;
  std::string ApplicationKey(const std::string& appName) const;
  std::string ProfilesKey() const;
  int GetGeneration() const;
  std::string GetDisplayName() const;
  bool SameProduct(const JAcadProduct& o) const {
    return m_sRelease == o.m_sRelease && m_sProduct == o.m_sProduct && m_nPlatform == o.m_nPlatform;
  }
};

class JAcadProductArray : public std::vector<JAcadProduct> {
 public:
  virtual ~JAcadProductArray();
  JAcadProduct m_default;
  int m_bInstallFonts = 0;
};

class CCADSetupGlobeInfo {
 public:
  CCADSetupGlobeInfo();
  virtual ~CCADSetupGlobeInfo();

  // Fills the settings for a program in installFolder (the folder of the loader
  // module); an empty text means the running program's folder.
  void Init(const std::string& installFolder = std::string());
  void Scan();
  void ReadDefault();
  bool SaveDefault();

  // Writes the loader's entry into every release, the per-profile switches, the
  // trusted plug-in folders and the suite's product values. Refuses with a message and
  // changes nothing when a value it must rewrite cannot be read. True when written.
  bool RegisterProduct();
  // Removes the suite's product values, every application entry whose loader lies in
  // this install folder, the switches and the suite's trusted folders.
  bool UnregisterProduct();

  std::string GetRegKey() const { return "Software\\Quorvid\\" + m_sAppName; }
  std::string LoaderPath() const { return m_sInstallPath + m_sLoaderFile; }
  // The folders the host is told to trust: the loader's folder and the shared plug-in
  // folder "Sys" beside it when it exists; nothing above them.
  std::vector<std::string> TrustedFolders(const std::string& installPath) const;
  // The load list the loader and the host read: the user's copy, which is the one written
  // (a read-only install cannot take changes). Until it exists the install's own list is
  // read.
  std::string GetArxListFile() const;
  std::string GetShippedArxListFile() const { return GetRootPath() + "Acad.rx"; }
  std::string ArxListFileToRead() const;
  // Makes the user's copy from the install's list when there is none yet (for editing
  // it by hand); false when it cannot be written.
  bool EnsureUserArxList() const;
  std::string GetScriptProgram() const { return m_sInstallPath + "QuorScript"; }
  // The install's folders (the root is the folder above the programs); the support
  // folders are made when asked for.
  std::string GetRootPath() const;
  std::string GetSupportPath() const;
  std::string GetShxFontPath() const;
  std::string GetFontPath() const;
  std::string GetMenuPath() const;
  std::string GetHelpFile() const { return GetRootPath() + "Help/Quorvid.chm"; }
  // Where the host's text engine finds the user's shape fonts first.
  static std::string HostShapeFontFolder();
  // Copies the package's shape fonts for the host and its TrueType faces into the
  // user's font folder, each only when no file of its name is there. False (with a
  // message) when a font could not be copied.
  bool InstallFonts();
  std::string GetHostProgram() const { return m_sInstallPath + "QuorHost"; }
  bool HasScriptProgram() const;

  // The registry switches of the script file types.
  int GetOpenScript() const;
  bool IsQcfAssociated() const;
  bool IsMniAssociated() const;
  bool IsRunOutside() const;
  void ApplySwitches(int removeQcf, int mode, int removeMni, int runOutside);

  // A name of the load list that may become a registry key or a file name.
  static bool IsSafeName(const std::string& name);

  std::string m_sInstallPath;  // ends with "/"
  std::string m_sOldInstallPath;
  std::string m_sAppName = "QuorCAD";
  std::string m_sLoaderFile = "LoadQuorCAD.so";
  std::string m_sProfileValue = "LoadQuorCAD";
  int m_bAppNameChanged = 0;
  int m_bLoaderKept = 1;
  JArxFileArray m_aArxFiles;
  // The list file holds lines the list could not take (or could not be read whole):
  // writing it back would lose them, so the dialog leaves it alone.
  bool m_bListDamaged = false;
  JAcadProductArray m_aProducts;
  // The last refusal or failure, as told to the person.
  std::string m_sError;
};

CCADSetupGlobeInfo& CADSetupGlobeInfo();

// Starting other programs; tests replace it to see the argument vectors.
using SetupStarter = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
SetupStarter& CADSetupStarter();
