#pragma once
// The suite's named system variables: switches, shortcut keys and scales that persist
// between runs, kept in one section of the CAD configuration file so that the programs,
// the frame library and the CAD plug-ins share them. Some have built-in defaults used
// while the file holds no value. The drawing-settings classes derive from this class;
// every value operation is class-wide and goes to the file each time (nothing cached).
//
// Results are 1 unless said; a stored value that is not a number leaves the default in
// place and gives 0.
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CJSysVar {
 public:
  CJSysVar() = default;
  CJSysVar(const CJSysVar&) = default;
  CJSysVar& operator=(const CJSysVar&) = default;
  virtual ~CJSysVar();

  // The user's CAD configuration file (CSTDGlobeInfo::GetCfgsFile), which starts as a
  // copy of the one shipped in the install tree when there is one.
  static std::string GetSettingFile();

  // The built-in default replaces value when the name has one; otherwise value stays.
  static int GetDefaultVar(const std::string& sName, int& nValue);
  static int GetDefaultVar(const std::string& sName, double& dValue);
  static int GetDefaultVar(const std::string& sName, std::string& sValue);
  static int GetDefaultVar(const std::string& sName, std::vector<std::string>& aryValue);

  // value := built-in default (else the value passed in), then the stored value.
  static int GetVar(const std::string& sName, int& nValue);
  static int GetVar(const std::string& sName, double& dValue);
  static int GetVar(const std::string& sName, std::string& sValue);
  // The int value, starting from 0.
  static int GetVar(const std::string& sName);
  // Stored as NAME = count and NAME0, NAME1, ... A missing count leaves the list;
  // otherwise it is replaced by the stored items.
  static int GetVar(const std::string& sName, std::vector<std::string>& aryValue);

  // 0 when the file cannot be written or the name or text would break its lines.
  static int SetVar(const std::string& sName, int nValue);
  // Doubles are stored exactly (the shortest text that reads back as the same value).
  static int SetVar(const std::string& sName, double dValue);
  static int SetVar(const std::string& sName, const std::string& sValue);
  static int SetVar(const std::string& sName, const char* sValue);
  // Items of an earlier, longer list stay in the file beyond the new count, unread.
  static int SetVar(const std::string& sName, const std::vector<std::string>& aryValue);
};
