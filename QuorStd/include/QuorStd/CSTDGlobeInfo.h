#pragma once
// The one settings object of the process, reached through STDGlobeInfo(): where the
// suite is installed and where each kind of file lives, the settings files, the
// "suite is running" marker, the module slots of the libraries, and the function and
// window registries through which the deliverables reach one another.
//
// Folders come in two kinds. Those the suite only reads (Sys, Help, Library, Support
// and most of its sub-folders) lie in the install tree, which is read-only. Those the
// suite writes (Location with the settings files, Language, Menu, QcStore, Download)
// lie under the per-user folders with the same layout; GetShippedPath() gives the
// install-tree twin of such a path, where shipped defaults are found.
//
// Paths use "/" and folder texts end in "/". Everything runs on the user-interface
// thread, as the registries do.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QuorStd/BillRecord.h"
#include "QuorStd/CFunctionRegistry.h"
#include "QuorStd/CLanguage.h"
#include "QuorStd/CWndRegistry.h"
#include "QuorStd/QuorStdExport.h"
#include "platform/NamedMutex.h"

// A square ARGB picture standing in for an icon handle.
struct QUORSTD_EXPORT CStdIcon {
  int nSize = 0;
  std::vector<std::uint32_t> aryArgb;  // nSize * nSize pixels, rows top to bottom
};
using CStdIconPtr = std::shared_ptr<const CStdIcon>;

class QUORSTD_EXPORT CSTDGlobeInfo {
 public:
  static constexpr const char* kMutexName = "QuorvidForAutoCAD";
  static constexpr const char* kFindFileName = "QRSTD_PLATFORM_FUNCTION_FINDFILE";
  static constexpr const char* kRunCommandName = "PLATFORM_RUN_ACCMD";

  CSTDGlobeInfo();
  CSTDGlobeInfo(const CSTDGlobeInfo&) = delete;
  CSTDGlobeInfo& operator=(const CSTDGlobeInfo&) = delete;
  virtual ~CSTDGlobeInfo();

  // ---- public state the libraries read and write directly ----
  std::string m_sSoftName = "QuorCAD";
  CStdIconPtr m_hCompanyIcon;
  double m_dTrueTypeScale = 1.0;
  CFunctionRegistry m_funcRegistry;
  CWndRegistry m_wndRegistry;
  void* m_hResSave = nullptr;
  void* m_hInstStd = nullptr;
  void* m_hInstView = nullptr;
  void* m_hInstCtrl = nullptr;
  void* m_hInstGrid = nullptr;
  void* m_hInstFrame = nullptr;
  std::string m_sModuleFile;
  std::string m_sRootPath;    // install root, trailing "/"
  std::string m_sModulePath;  // folder of the library file, trailing "/"
  CLanguage m_language;
  std::vector<std::string> m_aryShxFont;
  std::vector<std::string> m_aryBigFont;
  std::vector<std::string> m_aryFontName;
  std::string m_sSelectFolder;
  std::vector<std::string> m_arySelectFile;
  BillRecord m_billSupportPath;
  std::unique_ptr<plat::NamedMutex> m_hMutex;
  int m_bNoWindow = 0;

  // ---- start-up and shut-down ----
  // Locale, module and root paths, language folder, running marker, built-in
  // functions, support paths and the TrueType scale. STDGlobeInfo() runs it once.
  void Init();
  // Destroys every live registered window and releases the running marker.
  void Close();
  // Sets m_sModuleFile and derives m_sModulePath and m_sRootPath from it.
  void SetModuleFile(const std::string& sFile);

  // ---- folders (created on the way; returned even when that fails) ----
  std::string GetSysPath() const;
  std::string GetHelpPath() const;
  std::string GetScriptHelpPath() const;
  std::string GetLDrawsPath() const;
  std::string GetLibsPath() const;
  std::string GetFramesPath() const;
  std::string GetLBlockPath() const;
  std::string GetLDictsPath() const;
  std::string GetLDictCommPath() const;
  std::string GetLDictReplPath() const;
  std::string GetLDictTranPath() const;
  std::string GetLOtherPath() const;
  std::string GetLScripPath() const;
  std::string GetLSettsPath() const;
  std::string GetLTablePath() const;
  std::string GetSuppPath() const;
  std::string GetFontPath() const;
  std::string GetLangPath() const;  // per-user
  std::string GetLocaPath() const;  // per-user
  std::string GetMenuPath() const;  // per-user
  std::string GetMenuICONPath() const;
  std::string GetSampPath() const;
  std::string GetQcStore() const;  // per-user
  std::string GetScriPath() const;
  std::string GetSysLuaPath() const;
  std::string GetShxsPath() const;

  // ---- settings files in the location folder ----
  // A user copy that does not exist yet starts as a copy of the shipped default, when
  // the install tree has one; otherwise the file is not created.
  std::string GetSettFile() const;
  std::string GetCfgsFile() const;
  std::string GetDefaultCfgsFile() const;

  // ---- other names ----
  std::string GetHelpFile(int n) const;
  // Opens help file n (see GetHelpFile); when it is not installed the person is told so,
  // or, with folderWhenMissing, the help folder opens if it holds any file. True when a
  // viewer was started.
  bool ShowHelpFile(int n, bool folderWhenMissing = false) const;
  std::string GetQuorKey() const;
  // The load list: the user's copy, where the configuration programs write it, and the
  // list to read, which is that copy once it exists and the install's own list until
  // then (reading makes no copy, so a newer install's list reaches a user who never
  // changed it).
  std::string GetRxFilePath() const;
  std::string GetRxFileToRead() const;
  std::string GetDownload() const;
  void SetDownload(const std::string& sFolder) const;
  // n = -1: the cached standard-size icon; otherwise a new n-by-n icon.
  CStdIconPtr GetCompanyIcon(int n);
  static void ValidDivisor(double& dValue);

  // Per-user roots (trailing "/"): settings, and data such as downloads.
  std::string GetUserConfigRoot() const;
  std::string GetUserDataRoot() const;
  // The install-tree twin of a path under a per-user root; "" for any other path.
  std::string GetShippedPath(const std::string& sUserPath) const;

  // ---- support paths, load list and file search (defined with the system variables) ----
  void InitSupportPath();
  int GetAllArxFile(std::vector<std::string>& aryFile);
  std::string GetSoftName(int n);
  std::string GetSoftName();
  std::string GetQuorBaseKey();
  static int FindFilePath(const std::string& sPath, std::string& sFound);
  static void findfile();

  // ---- file associations (defined in src/net beside the desktop entries) ----
  static int RegisterFileRelation(const std::string& sExt, const std::string& sProgram,
                                  const std::string& sType, const std::string& sIcon,
                                  const std::string& sDescription);
  void SetRegFileType(const std::string& sProgram, const std::string& sExt, int bRemove,
                      int nIconIndex);

  // ---- command-line runner ----
  static void RunPlatformCommand();
  static int RunFunctionLine(const std::string& sLine, const std::string& sSep, int nStep);

  // ---- window registry ----
  std::string WndGetKey(const std::string& sFirst, const std::string& sSecond, int bUnique = 0) {
    return m_wndRegistry.WndGetKey(sFirst, sSecond, bUnique);
  }
  void WndSetAt(const std::string& sKey, CRegWnd* pWnd) { m_wndRegistry.WndSetAt(sKey, pWnd); }
  void WndSetAt(const std::string& sFirst, const std::string& sSecond, CRegWnd* pWnd) {
    m_wndRegistry.WndSetAt(sFirst, sSecond, pWnd);
  }
  CRegWnd* WndLookUp(const std::string& sFirst, const std::string& sSecond) const {
    return m_wndRegistry.WndLookUp(sFirst, sSecond);
  }
  int WndLookUp(std::vector<CRegWnd*>& aryWnd, const std::string& sFirst,
                const std::string& sSecond) const {
    return m_wndRegistry.WndLookUp(aryWnd, sFirst, sSecond);
  }
  void WndDestroy(const std::string& sFirst, const std::string& sSecond) {
    m_wndRegistry.WndDestroy(sFirst, sSecond);
  }
  void WndRemoveKey(const std::string& sFirst, const std::string& sSecond, int bDelete = 0) {
    m_wndRegistry.WndRemoveKey(sFirst, sSecond, bDelete);
  }
  void WndBatchDestroy(const std::string& sPrefix) { m_wndRegistry.WndBatchDestroy(sPrefix); }

  // ---- function registry ----
  using Function = CFunctionRegistry::Function;
  using CalcDeleter = CFunctionRegistry::CalcDeleter;
  std::string AddFunction(const std::string& sName, Function pFunc, int bCheck = 0) {
    return m_funcRegistry.AddFunction(sName, pFunc, bCheck);
  }
  int AddCmd(const std::string& sCmd, const std::string& sFunction) {
    return m_funcRegistry.AddCmd(sCmd, sFunction);
  }
  int HasFunction(const std::string& sName) const { return m_funcRegistry.HasFunction(sName); }
  int DelFunction(const std::string& sName, int bPrefix = 0) {
    return m_funcRegistry.DelFunction(sName, bPrefix);
  }
  int DelFunction(const std::vector<std::string>& aryName, int bPrefix = 0) {
    return m_funcRegistry.DelFunction(aryName, bPrefix);
  }
  void GetAllFunction(std::vector<std::string>& aryName) const {
    m_funcRegistry.GetAllFunction(aryName);
  }
  void GetAllCmd(std::vector<std::pair<std::string, std::string>>& aryCmd) const {
    m_funcRegistry.GetAllCmd(aryCmd);
  }
  int DelCmd(const std::string& sCmd) { return m_funcRegistry.DelCmd(sCmd); }
  int RunFunction(const std::string& sName, const std::vector<std::string>& aryParam,
                  void* pObject = nullptr, int nDepth = 1) {
    return m_funcRegistry.RunFunction(sName, aryParam, pObject, nDepth);
  }
  int RunFunction(const std::string& sName, const std::string& s1 = std::string(),
                  const std::string& s2 = std::string(), const std::string& s3 = std::string(),
                  const std::string& s4 = std::string(), const std::string& s5 = std::string(),
                  const std::string& s6 = std::string()) {
    return m_funcRegistry.RunFunction(sName, s1, s2, s3, s4, s5, s6);
  }
  static std::string MergeFunParam(const std::string& sName, const std::string& sParam,
                                   const std::string& sSep = ">") {
    return CFunctionRegistry::MergeFunParam(sName, sParam, sSep);
  }
  static std::string MergeFunParam(const std::string& sName,
                                   const std::vector<std::string>& aryParam,
                                   const std::string& sSep = ">") {
    return CFunctionRegistry::MergeFunParam(sName, aryParam, sSep);
  }
  std::string GetRunFunction() const { return m_funcRegistry.GetRunFunction(); }
  Function FindFunction(const std::string& sName) const {
    return m_funcRegistry.FindFunction(sName);
  }
  unsigned long long GetFunctionGeneration() const { return m_funcRegistry.GetGeneration(); }
  int RunFound(Function pFunc, const std::string& sName, std::vector<std::string>& aryParam) {
    return m_funcRegistry.RunFound(pFunc, sName, aryParam);
  }

  std::string GetParameter(int nIndex) const { return m_funcRegistry.GetParameter(nIndex); }
  void GetParameter(std::vector<std::string>& aryParam) const {
    m_funcRegistry.GetParameter(aryParam);
  }
  int SetParameter() { return m_funcRegistry.SetParameter(); }
  int SetParameter(const std::string& sText, int nIndex = -1) {
    return m_funcRegistry.SetParameter(sText, nIndex);
  }
  int AddParameter(const std::string& sText, int nIndex = -1) {
    return m_funcRegistry.AddParameter(sText, nIndex);
  }

  int SetResult(const std::string& sText) { return m_funcRegistry.SetResult(sText); }
  int SetResult(const std::vector<std::string>& aryResult) {
    return m_funcRegistry.SetResult(aryResult);
  }
  int SetResult(const std::string& sText, int nIndex) {
    return m_funcRegistry.SetResult(sText, nIndex);
  }
  int AddResult(const std::string& sText) { return m_funcRegistry.AddResult(sText); }
  std::string GetResult(int nIndex) const { return m_funcRegistry.GetResult(nIndex); }
  const std::string& GetResultRef(int nIndex) const { return m_funcRegistry.GetResultRef(nIndex); }
  int GetResultCount() const { return m_funcRegistry.GetResultCount(); }

  void* GetObject() const { return m_funcRegistry.GetObject(); }
  void SetObject(void* pObject) { m_funcRegistry.SetObject(pObject); }
  int AddFunctionItem(void* pItem) { return m_funcRegistry.AddFunctionItem(pItem); }
  void* GetFunctionItem(int nIndex) const { return m_funcRegistry.GetFunctionItem(nIndex); }
  void RemoveFunctionItem() { m_funcRegistry.RemoveFunctionItem(); }
  int SetFunctionItem(void* pItem) { return m_funcRegistry.SetFunctionItem(pItem); }

  int AddCalc(const std::string& sName, void* pObject, CalcDeleter pDeleter, int bCheck = 0) {
    return m_funcRegistry.AddCalc(sName, pObject, pDeleter, bCheck);
  }
  template <class T>
  int AddCalc(const std::string& sName, T* pObject, int bCheck = 0) {
    return m_funcRegistry.AddCalc(sName, pObject, bCheck);
  }
  int HasCalc(const std::string& sName) const { return m_funcRegistry.HasCalc(sName); }
  void* GetCalc(const std::string& sName) const { return m_funcRegistry.GetCalc(sName); }
  int DelCalc(const std::string& sName, int bPrefix = 0) {
    return m_funcRegistry.DelCalc(sName, bPrefix);
  }
  int DelAllCalc() { return m_funcRegistry.DelAllCalc(); }

 private:
  // A folder below the install root or below a per-user root, created on the way.
  std::string InstallFolder(const std::string& sRel) const;
  std::string ConfigFolder(const std::string& sRel) const;
  std::string DataFolder(const std::string& sRel) const;
  std::string SettingsFile(const std::string& sName) const;

  bool m_bInitDone = false;
};

extern "C" {
// The one global object; the first call starts it up.
QUORSTD_EXPORT CSTDGlobeInfo* STDGlobeInfo();
// 1 when this 32-bit process runs on a 64-bit system.
QUORSTD_EXPORT int IsWow64();
// 1 when the machine's native processor architecture is x86-64 or Itanium.
QUORSTD_EXPORT int GetOSVerIs64Bit();
}
