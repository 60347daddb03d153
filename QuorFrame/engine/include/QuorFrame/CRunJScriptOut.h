#pragma once
// The collector of one script run: the output drawing database, output table, text,
// run-time window description, named calculation objects and the Office instances the
// run drives. The caller constructs one from the script, hands it to the Lua host and
// reads it afterwards; after a good run the host calls ShowReusltData to present the
// results by the kind of the action that ran. One object per run, one thread.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "QuorFrame/JScript.h"
#include "QuorFrame/JScriptArray.h"
#include "QuorFrame/OfficeApp.h"
#include "QuorFrame/QuorFrameExport.h"
#include "QuorGrid/CJTableArray.h"
#include "QuorGrid/CTableParam.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CIntArray.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JsonVar.h"

class CProgressCtrl;
class CStatusBar;
class CRegWnd;

class QUORFRAME_EXPORT CRunJScriptOut {
 public:
  // One calculation object: the deleter that came with it destroys it, and its type
  // (when stored through the typed AddCalc) is checked when it is looked up as one.
  struct CalcEntry {
    void* p = nullptr;
    void (*del)(void*) = nullptr;
    const std::type_info* type = nullptr;
  };

  CRunJScriptOut();
  explicit CRunJScriptOut(const JScript& script);
  // Copies follow operator=: calculation objects and Office instances stay behind.
  CRunJScriptOut(const CRunJScriptOut& other);
  ~CRunJScriptOut();

  void init();
  void Reset();
  CRunJScriptOut& operator=(const JScript& script);
  CRunJScriptOut& operator=(const CRunJScriptOut& other);
  // Reads the script copy from the file; 1 on success.
  int ReadFile(const std::string& sPath, int nFlag);
  // Output database layers, text styles and dimension style for the script.
  void initDbByJScript();

  // The run-time window registered under m_sWndName, or null; its kind through pType.
  CRegWnd* FindWnd(int* pType = nullptr);
  // Presents the results by the current action's kind; 0 when the action index is
  // out of range, else 1.
  int ShowReusltData();

  // ---- calculation objects ----
  int HasCalc(const std::string& sKey) const;
  // keepExisting set and the key present: nothing changes, 0 (the caller keeps
  // pObject). Otherwise the old object is destroyed and the key takes pObject, 1.
  int AddCalc(const std::string& sKey, void* pObject, void (*pDeleter)(void*), int bKeepExisting,
              const std::type_info* pType = nullptr);
  template <class T>
  int AddCalc(const std::string& sKey, T* pObject, int bKeepExisting) {
    return AddCalc(sKey, static_cast<void*>(pObject), &DeleteAs<T>, bKeepExisting, &typeid(T));
  }
  void* GetCalc(const std::string& sKey) const;
  // The object under the key when it was stored as a T; null when none is kept or it
  // is of another (or an unknown) type, so a key never leads to a wrong cast.
  template <class T>
  T* GetCalcAs(const std::string& sKey) const {
    auto it = m_mapCalc.find(sKey);
    if (it == m_mapCalc.end() || !it->second.type || *it->second.type != typeid(T)) return nullptr;
    return static_cast<T*>(it->second.p);
  }
  int DelCalc(const std::string& sKey, int bByPrefix);
  int DelAllCalc();

  // ---- Office holders (new references; may be empty) ----
  WordAppPtr GetWordApp();
  ExcelAppPtr GetExcelApp();
  ExcelBookPtr GetExcelBook();

  // ---- members, in the collector's order ----
  std::unordered_map<std::string, CalcEntry> m_mapCalc;
  JScript m_script;
  // The message of the last run: what it printed when it succeeded, its error when not.
  std::string m_sError;
  int m_nErrorLine = -1;
  // What the last run printed, also when it failed or was cancelled.
  std::string m_sPrinted;
  std::vector<std::string> m_saChunk;
  JDatabase m_db;
  int m_nReturn = 1;
  std::vector<std::string> m_saDialog;
  BillRecord m_billDlgStyle;
  BillRecord m_billRunState;
  std::string m_sScriptFile;
  // 0 show the Office application, 1 capture into the collector, 2 present nothing.
  int m_nOutMode = 0;
  CProgressCtrl* m_pProgress = nullptr;  // not owned
  CStatusBar* m_pStatus = nullptr;       // not owned
  int m_bNoOutput = 1;
  std::string m_sWndName;
  CIntArray m_aErasedIds;
  WordAppPtr m_wordApp;
  WordDocPtr m_wordDoc;
  std::string m_sText;
  std::vector<uint8_t> m_baResult;
  ExcelAppPtr m_excelApp;
  ExcelBookPtr m_excelBook;
  int m_bOwnExcel = 0;
  // The run was told that echo output needs a window.
  int m_bEchoWarned = 0;
  std::vector<std::string> m_saBooks;
  CTableParam m_table;
  CJTableArray m_titles;
  JScriptArray m_scripts;
  JsonVarArray m_jsonVars;

 private:
  template <class T>
  static void DeleteAs(void* p) {
    delete static_cast<T*>(p);
  }
  void ShowWordResult();
  void ShowExcelResult();
  void CaptureExcelSheet();
  void ReleaseOffice();
};
