#pragma once
// One typed parameter of a script: its Lua name, the prompt and unit the parameter
// dialog shows, a three-level kind (type, stat and cust codes) and the value in the
// form its kind needs. Copied by value; the sub-list (group members, group table or
// choice list) is owned and copied deeply.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorGrid/CTableParam.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JRect.h"

namespace plat {
class CArchive;
}
class JVariableArray;

class QUORFRAME_EXPORT JVariable {
 public:
  // Smallest possible stored record (version, three empty texts, codes, number,
  // value text, memory flag, byte count, sub-list flag); bounds stored counts.
  static constexpr int kArchiveRecordMinBytes = 36;
  // Deepest sub-list nesting a stored record may have.
  static constexpr int kMaxNesting = 32;

  // A decoded picture of an internal file (null when width or height is 0).
  struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top first
    bool IsNull() const { return width <= 0 || height <= 0; }
  };

  int m_nCust;
  std::string m_sAux1;
  std::string m_sAux2;
  std::string m_sName;
  std::string m_sInfo;
  std::string m_sUnit;
  int m_nType;
  int m_nStat;
  double m_dValue;
  std::string m_sValue;
  std::vector<uint8_t> m_aData;
  std::string m_sAux3;
  std::string m_sAux4;
  std::string m_sAux5;
  CTableParam m_table;
  JImageArray m_images;
  JVariableArray* m_pVarArray;
  int m_nMemory;
  // Run-time fields of the windows: copied, never stored or compared.
  int m_nGridCol;
  int m_nGridRow;
  int m_nRun1;
  int m_nRun2;
  int m_nRun3;
  int m_nRun4;
  int m_nRun5;
  JRect m_rcRun;
  int m_nID;

  JVariable();
  JVariable(const JVariable& other);
  JVariable(int type, const std::string& value, const std::string& name, const std::string& info);
  ~JVariable();
  JVariable& operator=(const JVariable& other);
  int operator==(const JVariable& other) const;
  int operator!=(const JVariable& other) const;

  void Reset();
  // 1 on success, 0 on failure (version out of range, a failed part, nesting too deep).
  int ESerialize(plat::CArchive& ar, int newFormat);
  // Reading with an explicit nesting depth (sub-lists pass depth + 1).
  int ESerialize(plat::CArchive& ar, int newFormat, int depth);

  // Code tables with their display names. names (when given) is filled with the whole
  // list of the type; an unknown code gives the first name, an empty list "".
  static std::string GetType(int code, std::vector<std::string>* names);
  static std::string GetStat(int type, int stat, std::vector<std::string>* names);
  static std::string GetCust(int type, int cust, std::vector<std::string>* names);
  // Inverse look-ups: -1 for a name not in the list.
  static int GetType(const std::string& name);
  static int GetStat(int type, const std::string& name);
  static int GetCust(int type, const std::string& name);

  // Sub-list access.
  JVariableArray GetVarArray() const;
  JVariableArray* GetVarArrayPtr();
  void SetVarArray(JVariableArray& list);
  int IsHiddenInParam() const;

  // Values as text.
  std::string GetValue() const;
  void SetValue(const std::string& text);
  std::string GetViewInfo() const;
  void GetDefaultValue(std::vector<std::string>& list) const;
  void SetDefaultValue(std::vector<std::string>& list);
  // Reads the file into the internal data; the source path is reported through the
  // diagnostic hook. Missing files leave the data unchanged.
  void SaveDataFile(const std::string& path);
  // Writes the internal data to a file and returns its path ("" on failure or refusal).
  // With an empty path the file goes into the process's private temporary folder under
  // the base name of name; an existing file at a caller path is replaced only inside
  // that folder, anywhere else it is left alone and the refusal reported.
  std::string ReadDataFile(const std::string& name, const std::string& path);
  // Decodes the internal data as a picture; a null bitmap when it is not one.
  Bitmap ReadBitmapFile() const;
  // Office documents have no backend here: these report that to the user and return 0.
  int ReadExcelFile(const std::string& path);
  int ReadWordFile(const std::string& path);
  int SaveExcelFile(const std::string& path);
  int SaveWordFile(const std::string& path);

  // Group tables and point values.
  std::string GetGroupValue(const std::string& spec) const;
  void SetGroupValue(const std::string& value, const std::string& spec);
  void GetValue(JPoint3dArray& points, int column) const;
  void SetValue(JPoint3dArray& points, int column);
  int IsPointVar(int mode) const;
  static JPoint3d MovePtByProject(const std::string& projection, const JPoint3d& point);

  // Lua text: the assignment line of this variable ("" when it has none or when its
  // name or prefix is not a valid Lua name).
  std::string Var2Scr(int withValue, const std::string& prefix) const;
  // Reads one assignment line; 1 when it was one.
  int AnalyseScr2Var(const std::string& line);

  // True for [A-Za-z_][A-Za-z0-9_]* that is not a Lua keyword.
  static bool IsLuaName(const std::string& name);
};
