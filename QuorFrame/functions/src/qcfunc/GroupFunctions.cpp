// Variable groups, predefined values and default-value sets of a script, read and
// written by position. Positions come from scripts: every one is checked before it
// reaches a list or a table, since the tables grow on write and take no negative index.
#include <string>
#include <vector>

#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorGrid/CTableParam.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "qcfunc/QcFuncUtil.h"
#include "qcfunc/ScriptDocUtil.h"

using qcfunc::Answer;
using qcfunc::Num;
using qcfunc::Param;
using qcfunc::ReadInt;

namespace {

constexpr const char* kOptionSep = "=||=";
// Rows of the set table before the first set.
constexpr int kSetHeaderRows = 2;
// Most predefined values a setter grows a variable's list to: each is a whole variable,
// so a position from a script must not reach for millions of them.
constexpr int kMaxPredefined = 65536;

// What parameter 1 addresses.
struct NameForm {
  enum Kind { kByPosition, kSets, kVariable } kind = kByPosition;
  std::string name;
  bool options = false;  // "name,default": the option list of a table cell

  explicit NameForm(const std::string& text) {
    if (text.empty()) return;
    if (plat::CompareNoCase(text, "DefaultValue") == 0) {
      kind = kSets;
      return;
    }
    kind = kVariable;
    const std::size_t comma = text.find(',');
    name = text.substr(0, comma);
    if (comma != std::string::npos) {
      std::string option = text.substr(comma + 1);
      const std::size_t a = option.find_first_not_of(' ');
      const std::size_t b = option.find_last_not_of(' ');
      option = a == std::string::npos ? std::string() : option.substr(a, b - a + 1);
      options = plat::CompareNoCase(option, "default") == 0;
    }
  }
};

bool IsGroup(const JVariable& var) { return var.m_nType == 2; }
bool IsCustomGroup(const JVariable& var) { return var.m_nType == 2 && var.m_nStat == 2; }

const sCellText* CellOf(const CTableParam& table, int row, int col) {
  if (row < 0 || col < 0 || row >= table.GetSize() || col >= table[row].GetSize()) return nullptr;
  return &table[row][col];
}

std::string CellText(const CTableParam& table, int row, int col) {
  const sCellText* cell = CellOf(table, row, col);
  return cell ? cell->m_sText : std::string();
}

JVariable* FindVariable(JScript* script, const std::string& name) {
  if (!script) return nullptr;
  const int i = script->m_variables.FindVariableByName(name);
  return i < 0 ? nullptr : &script->m_variables.ElementAt(i);
}

std::string GroupCell(const JVariable& var, int row, int col, bool options) {
  if (!var.m_pVarArray) return std::string();
  const sCellText* cell = CellOf(var.m_pVarArray->m_sets, std::max(row, 0), std::max(col, 0));
  if (!cell) return std::string();
  return options ? CStringOpr::MergeAryToStr(cell->m_aOption, kOptionSep, 1) : cell->m_sText;
}

}  // namespace

void CRunJImage::GroupLength() {
  JScript* script = qcfunc::ScriptOfKey(Param(0));
  const NameForm form(Param(1));
  const int mode = ReadInt(Param(2));
  int count = 0;
  if (script) {
    if (form.kind == NameForm::kByPosition) {
      count = script->m_variables.GetSize();
    } else if (form.kind == NameForm::kSets) {
      count = std::max(script->m_variables.m_sets.GetSize() - kSetHeaderRows, 0);
    } else if (const JVariable* var = FindVariable(script, form.name)) {
      if (!IsGroup(*var)) {
        std::vector<std::string> values;
        var->GetDefaultValue(values);
        count = static_cast<int>(values.size());
      } else if (var->m_pVarArray) {
        const JVariableArray& sub = *var->m_pVarArray;
        if (IsCustomGroup(*var))
          count = sub.GetSize();
        else
          count = mode == 0 ? sub.m_sets.GetSize() : sub.m_sets.GetMaxCol();
      }
    }
  }
  Answer(Num(count));
}

void CRunJImage::GroupDouble() {
  JScript* script = qcfunc::ScriptOfKey(Param(0));
  const NameForm form(Param(1));
  const int index = ReadInt(Param(2));
  const int column = ReadInt(Param(3));
  std::string text;
  if (script) {
    JVariableArray& vars = script->m_variables;
    if (form.kind == NameForm::kByPosition) {
      if (index >= 0 && index < vars.GetSize()) {
        const JVariable& var = vars[index];
        if (column == 0)
          text = var.m_sName;
        else if (column == 1)
          text = var.GetValue();
        else if (column == 2)
          text = var.m_sInfo;
      }
    } else if (form.kind == NameForm::kSets) {
      text = CellText(vars.m_sets, index + kSetHeaderRows, column);
    } else if (const JVariable* var = FindVariable(script, form.name)) {
      if (IsCustomGroup(*var)) {
        if (var->m_pVarArray && index >= 0 && index < var->m_pVarArray->GetSize())
          text = (*var->m_pVarArray)[index].GetValue();
      } else if (IsGroup(*var)) {
        text = GroupCell(*var, index, column, form.options);
      } else {
        std::vector<std::string> values;
        var->GetDefaultValue(values);
        text = index >= 0 && index < static_cast<int>(values.size())
                   ? values[static_cast<std::size_t>(index)]
                   : var->GetValue();
      }
    }
  }
  Answer(text);
}

void CRunJImage::SetGroupLength() {
  const std::string key = Param(0);
  JScript* script = qcfunc::ScriptOfKey(key);
  const NameForm form(Param(1));
  const int mode = ReadInt(Param(2));
  const int size = ReadInt(Param(3));
  JVariable* var = form.kind == NameForm::kVariable ? FindVariable(script, form.name) : nullptr;
  // A negative size is no size: it would empty the table.
  if (var && IsGroup(*var) && !IsCustomGroup(*var) && size >= 0) {
    CTableParam& table = var->GetVarArrayPtr()->m_sets;
    if (mode == 0)
      table.m_nRow = size;
    else
      table.m_nCol = size;
    table.m_aRowHeight.clear();
    table.m_aColWidth.clear();
    table.ReviseParam();
    qcfunc::SaveToKeyFile(key, *script);
  }
  Answer("0");
}

void CRunJImage::SetGroupDouble() {
  const std::string key = Param(0);
  JScript* script = qcfunc::ScriptOfKey(key);
  const NameForm form(Param(1));
  const int index = ReadInt(Param(2));
  const int column = ReadInt(Param(3));
  const std::string text = Param(4);
  if (!script) {
    Answer("0");
    return;
  }
  bool changed = false;
  JVariableArray& vars = script->m_variables;
  if (form.kind == NameForm::kByPosition) {
    if (index >= 0 && index < vars.GetSize()) {
      JVariable& var = vars.ElementAt(index);
      changed = true;
      if (column == 0)
        var.m_sName = text;
      else if (column == 1)
        var.SetValue(text);
      else if (column == 2)
        var.m_sInfo = text;
      else
        changed = false;
    }
  } else if (form.kind == NameForm::kSets) {
    // Sets start at row 2: the rows before them are not the script's to write here.
    if (index >= 0 && column >= 0) {
      if (sCellText* cell = vars.m_sets.GetItemPtr(index + kSetHeaderRows, column)) {
        cell->m_sText = text;
        changed = true;
      }
    }
  } else if (JVariable* var = FindVariable(script, form.name)) {
    if (IsCustomGroup(*var)) {
      JVariableArray& members = *var->GetVarArrayPtr();
      if (index >= 0 && index < members.GetSize()) {
        members.ElementAt(index).SetValue(text);
        changed = true;
      }
    } else if (IsGroup(*var)) {
      sCellText* cell =
          var->GetVarArrayPtr()->m_sets.GetItemPtr(std::max(index, 0), std::max(column, 0));
      if (cell) {
        if (form.options) {
          cell->m_aOption.clear();
          if (!text.empty()) CStringOpr::SpliteStrToAry(text, kOptionSep, cell->m_aOption);
        } else {
          cell->m_sText = text;
        }
        changed = true;
      }
    } else if (index == -1) {
      var->SetValue(text);
      changed = true;
    } else if (index >= 0 && index < kMaxPredefined) {
      // Predefined value index, the list growing with empty values to reach it: the
      // values the readers and the parameter dialog offer.
      std::vector<std::string> values;
      var->GetDefaultValue(values);
      if (static_cast<int>(values.size()) <= index)
        values.resize(static_cast<std::size_t>(index) + 1);
      values[static_cast<std::size_t>(index)] = text;
      var->SetDefaultValue(values);
      changed = true;
    }
  }
  // Every change reaches the file at once, so a later failure of the run loses nothing.
  if (changed) qcfunc::SaveToKeyFile(key, *script);
  Answer(changed && form.kind != NameForm::kSets ? "1" : "0");
}
