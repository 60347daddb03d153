// Script functions that write stored tables to JSON files and read them back, and the
// geometric error of a tile box.
#include <algorithm>
#include <cmath>
#include <string>

#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorView/J3DFile.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JsonVar.h"
#include "qcfile/FileArgs.h"
#include "qcfunc/QcFuncUtil.h"

using qcfunc::Answer;
using qcfunc::Param;

namespace {

JsonVarArray* Stored() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  return out ? &out->m_jsonVars : nullptr;
}

}  // namespace

// Written as UTF-8 by the shared JSON writer. Whole numbers are written as integers,
// other numbers as the shortest text that reads back the same. A Lua list without gaps
// is a JSON array; any other table, also a list with gaps or one mixed with named
// members, is an object whose keys are the names and the indexes as text ("1"), so no
// member is lost (reading it back gives text keys).
void CRunJImage::table2json() {
  const std::string name = Param(0);
  const std::string path = qcfile::ScriptPath(Param(1));
  JsonVarArray* list = Stored();
  const int at = list ? list->FindVariableByName(name) : -1;
  if (at < 0 || path.empty() || CLuaRestricted::RefuseWrite("QC_table2json", path)) {
    Answer("");
    return;
  }
  JsonVar& var = (*list)[static_cast<size_t>(at)];
  if (!var.m_pChildren || var.m_pChildren->GetSize() == 0) {
    Answer("");
    return;
  }
  Answer(J3DFile::table2JsonValue(var, path));
}

// The file is read and parsed first; the stored table is replaced only on success.
void CRunJImage::json2table() {
  const std::string name = Param(0);
  const std::string path = qcfile::ScriptPath(Param(1));
  JsonVarArray* list = Stored();
  if (!list || path.empty()) {
    Answer("0");
    return;
  }
  JsonVar read;
  read.m_sName = name;
  read.m_nType = JsonVar::kTable;
  if (!J3DFile::JsonValue2table(read, path)) {
    Answer("0");
    return;
  }
  read.m_sName = name;
  const int at = list->FindVariableByName(name);
  if (at >= 0)
    (*list)[static_cast<size_t>(at)] = read;
  else
    list->Add(read);
  Answer("1");
}

void CRunJImage::calGeometricError() {
  const JPoint3d a(Param(0)), b(Param(1));
  const double e =
      std::max({std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(b.z - a.z)}) / 20.0;
  Answer(qcfunc::Num(e));
}
