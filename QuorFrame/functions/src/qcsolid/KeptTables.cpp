// Tables a run keeps by name, and removal of any object the run keeps. The collector
// stores each object with its type, so a key of another kind never reads as a table.
#include <memory>
#include <string>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorGrid/CTableParam.h"
#include "qcfunc/QcFuncUtil.h"

namespace {

std::string TableKey(const std::string& name) { return "TableData_" + name; }

}  // namespace

void CRunJImage::SetTableData() {
  CRunningScript* rs = RunningScript();
  CRunJScriptOut* out = rs->m_pOut;
  if (!out) {
    qcfunc::Answer("0");
    return;
  }
  const std::string key = TableKey(qcfunc::Param(0));
  const std::string text = qcfunc::Param(1);
  const std::string row = qcfunc::Param(2), col = qcfunc::Param(3);

  CTableParam* table = out->GetCalcAs<CTableParam>(key);
  bool created = false;
  if (!table) {
    // A key held by an object of another kind is replaced, never read as a table.
    auto made = std::make_unique<CTableParam>();
    table = made.get();
    out->AddCalc(key, made.release(), 0);
    created = true;
  }

  if (row.empty() && col.empty()) {
    JScript* script = rs->m_pCurScript;
    const int i = created && script ? script->m_variables.FindVariableByName(text) : -1;
    if (i < 0) {
      qcfunc::Answer("0");
      return;
    }
    const JVariable& var = script->m_variables.GetAt(i);
    *table = var.m_pVarArray ? var.m_pVarArray->m_sets : var.m_table;
    qcfunc::Answer("1");
    return;
  }
  const int r = qcfunc::ReadInt(row), c = qcfunc::ReadInt(col);
  qcfunc::Answer(r >= 0 && c >= 0 && table->SetItem(r, c, text) ? "1" : "0");
}

void CRunJImage::GetTableData() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  const CTableParam* table = out ? out->GetCalcAs<CTableParam>(TableKey(qcfunc::Param(0))) : nullptr;
  const int r = qcfunc::ReadInt(qcfunc::Param(1)), c = qcfunc::ReadInt(qcfunc::Param(2));
  qcfunc::Answer(table && r >= 0 && c >= 0 ? table->GetItem(r, c).m_sText : std::string());
}

void CRunJImage::DelCalc() {
  CRunJScriptOut* out = RunningScript()->m_pOut;
  // The collector destroys the object through the type it was stored with.
  const int removed = out ? out->DelCalc(qcfunc::Param(1) + qcfunc::Param(0), 0) : 0;
  qcfunc::Answer(removed ? "1" : "0");
}
