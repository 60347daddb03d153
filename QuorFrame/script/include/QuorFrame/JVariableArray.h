#pragma once
// The ordered variables of a script, also used as a variable's sub-list (group members,
// group table, choice list). Its set table holds the named default-value sets: cell 0
// the set's name, cell i + 1 the value text of variable i.
#include <string>
#include <vector>

#include "QuorFrame/JVariable.h"
#include "QuorFrame/QuorFrameExport.h"
#include "QuorGrid/CTableParam.h"
#include "QuorStd/CIntArray.h"
#include "QuorView/JArray.h"
#include "QuorView/JPoint3dArray.h"

namespace plat {
class CArchive;
}

class QUORFRAME_EXPORT JVariableArray : public JArray<JVariable, JVariable&> {
 public:
  std::string m_sListText;
  CTableParam m_sets;
  int m_bDefaultFile;
  std::string m_sDefaultFile;
  int m_nListOption;
  CIntArray m_aListInts;
  CIntArray m_aRunInts;  // run-time, not stored

  JVariableArray();
  JVariableArray(const JVariableArray& other);
  ~JVariableArray() override;
  JVariableArray& operator=(const JVariableArray& other);
  void CopyVariable(const JVariableArray& other);
  void CopyVisible(const JVariableArray& other);

  void Reset();
  int IsSame(const JVariableArray& other, int compareSets) const;
  int operator==(const JVariableArray& other) const;
  int operator!=(const JVariableArray& other) const;
  // 1 on success, 0 on failure.
  int ESerialize(plat::CArchive& ar, int newFormat);
  // Reading at a nesting depth (a variable's sub-list is read one level deeper).
  int ESerialize(plat::CArchive& ar, int newFormat, int depth);

  // Look-ups (-1, null, an empty list or an empty variable when missing).
  int ValidPos(int i) const;
  JVariable GetVariable(int i) const;
  int FindVariableByName(const std::string& name) const;
  int FindVariableByInfo(const std::string& info) const;
  CIntArray FindVariableByName(const std::vector<std::string>& names, int mode) const;
  JVariableArray GetVariableByName(const std::vector<std::string>& names, int mode) const;
  int FindVariableByValue(const std::string& value, int cust) const;
  int GetVariableLastType(int type, int stat, int cust) const;
  JVariable* GetVariableByID(int id);
  int FindPosByRow(int row) const;
  JVariable* AnalysisByName(const std::string& path);

  // Default-value sets and choice lists.
  void GetDefaultValue(std::vector<std::string>& list, int type, int stat) const;
  void SetDefaultValue(std::vector<std::string>& list, int type, int stat);
  void AddDefaultValueByName(const std::string& name);
  void SetDefaultValueByName(const std::string& name);
  void SetDefaultValueByName(int row);
  void DelDefaultValueByName(const std::string& name);
  // The default-value file holds the set table as a table file. Load replaces the sets
  // with the file's; 1 on success, 0 (sets unchanged, the user told) on failure.
  int LoadDefaultFile(const std::string& path);
  int SaveDefaultFile(const std::string& path);
  // The default-value file as a path: a relative name is taken from the folder of the
  // script file the list belongs to (the current folder when there is none).
  std::string DefaultFilePath(const std::string& scriptFile) const;
  // While it lives, lists read from an archive find a relative default-value file
  // beside this script file.
  class QUORFRAME_EXPORT ReadScope {
   public:
    explicit ReadScope(const std::string& scriptFile);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

   private:
    std::string m_sSaved;
  };

  // Point variables.
  int GetPointVarCount() const;
  int FindPointVar(int mode, int start) const;
  int GetPointVar(int mode, CIntArray& vars, CIntArray& items, int limit) const;
  void SetPointVarValue(JPoint3dArray& points);
  void SetPointVarValue(JPoint3dArray& points, int index);

  // The query and command language.
  std::string GetValue(const std::string& query) const;
  int SetValue(const std::string& path, const std::string& value, int addMissing);
  int SetValue(const std::string& name, JVariable& source, int addMissing);
  void SetValue(JVariableArray& source, int addMissing);

  // Lua text of every variable (custom group members included), and the reverse.
  void Var2Scr(std::vector<std::string>& lines, int withValue, const std::string& prefix) const;
  int AnalyseScr2Var(const std::vector<std::string>& lines);
};
