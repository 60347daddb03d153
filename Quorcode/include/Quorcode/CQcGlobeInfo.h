#pragma once
// The script plug-in's settings object: one lives while the module is loaded. It owns
// the settings file "Quorcode.ini", the functions the plug-in adds to the suite's
// registry and the look-ups of its windows.
#include <map>
#include <string>
#include <vector>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorStd/CLanguage.h"
#include "Quorcode/QuorcodeExport.h"

class CQcWnd;
class JScript;

class QUORCODE_EXPORT CQcGlobeInfo {
 public:
  static constexpr const char* kCommandGroup = "QR_QUORCODE";
  // The registry names, in registration order.
  static const std::vector<std::string>& FunctionNames();
  // The command names, in registration order.
  static const std::vector<std::string>& CommandNames();

  CQcGlobeInfo();
  virtual ~CQcGlobeInfo();

  void Init(const std::string& modulePath);
  // Destroys every window of the three classes and takes the functions out.
  void Close();
  std::string GetIniPath() const;
  std::string ReadIni(const std::string& section, const std::string& key,
                      const std::string& def = "") const;
  void WriteIni(const std::string& section, const std::string& key, const std::string& value) const;

  static CQcWnd* GetWnd(const std::string& className, const std::string& index);
  CQcWnd* GetFrmParam(const std::string& index) const;
  CQcWnd* GetDlgScript(const std::string& index) const;
  CQcWnd* GetWndByKey(const std::string& key) const;
  // Every live window of the class, whatever its index.
  static int GetWndArray(std::vector<CQcWnd*>& list, const std::string& className);
  int GetFrmParamArray(std::vector<CQcWnd*>& list) const;
  int GetFrmScriptArray(std::vector<CQcWnd*>& list) const;
  // The open script editor frame whose script file is the path (case ignored).
  CQcWnd* FindFrmScript(const std::string& path) const;
  // Opens the script in a docked script window when it describes one; 0 otherwise.
  int OpenScriptWindow(const JScript& script, int flag);

  // Hides (0) or shows (5) the run frames and editor frames around input in the drawing.
  void ShowScriptWindows(int command) const;

  std::string m_sDataPath;
  std::string m_sAppPath;
  CLanguage m_Language;
  CRunJScriptOut m_RunOut;
  int m_bEditDone = 0;

 private:
  std::map<std::string, void (*)()> m_previous;
};

QUORCODE_EXPORT CQcGlobeInfo* QcGlobeInfo();
