/*
 * Keeps a table of named entries, each a bare variable, a number or a text, which formula code
 * consults when it meets a name. Lookups here ignore case and run from the end of the table, so
 * the entry added last wins. Adding a name with a value takes two steps: the name goes in as a
 * bare variable, then SetValueOf finds it and changes its type. One process-wide table is handed
 * out by pointer.
 */
#include "QuorView/CVariableLib.h"

#include "QuorView/CFormulaLibFile.h"
#include "QuorView/SelfVariable.h"
#include "platform/Encoding.h"

namespace {

// Cuts by code points and not bytes, so a multi-byte UTF-8 character is never split.
std::string CutName(const std::string& name) {
  if (plat::CodePointCount(name) <= static_cast<std::size_t>(CVariableLib::kMaxName)) return name;
  return plat::Utf8Substr(name, 0, CVariableLib::kMaxName);
}

}  // namespace

// Any flag other than 0 leaves the table empty, without pi and e.
CVariableLib::CVariableLib(int flag) {
  if (flag == 0) SetDefaultMacro();
}

CVariableLib::~CVariableLib() = default;

void CVariableLib::SetDefaultMacro() {
  // Drops the caller's own entries too, so Initialize is a full reset and not a top-up.
  m_vars.clear();
  Add("pi", 3.141592653589793);
  Add("e", 2.718281828459045);
}

bool CVariableLib::Initialize() {
  SetDefaultMacro();
  return true;
}

void CVariableLib::UnInitialize() { m_vars.clear(); }

const CVariableLib::tagVAR* CVariableLib::FindNewest(const std::string& name) const {
  for (auto it = m_vars.rbegin(); it != m_vars.rend(); ++it)
    if (plat::EqualsNoCase(it->name, name)) return &*it;
  return nullptr;
}

CVariableLib::tagVAR* CVariableLib::FindNewest(const std::string& name) {
  return const_cast<tagVAR*>(static_cast<const CVariableLib*>(this)->FindNewest(name));
}

void CVariableLib::Add(const std::string& name) {
  if (IsValid(name)) return;
  tagVAR v;
  v.name = CutName(name);
  v.type = kVariable;
  m_vars.push_back(std::move(v));
}

void CVariableLib::Add(const std::string& name, double value) {
  Add(name);
  SetValueOf(name, value);
}

void CVariableLib::Add(const std::string& name, int value) {
  Add(name);
  SetValueOf(name, value);
}

void CVariableLib::Add(const std::string& name, const std::string& text) {
  Add(name);
  SetValueOf(name, text);
}

int CVariableLib::GetTypeOf(const std::string& name) const {
  const tagVAR* v = FindNewest(name);
  return v ? static_cast<int>(v->type) : static_cast<int>(kUnset);
}

int CVariableLib::HasValue(const std::string& name) const {
  const int t = GetTypeOf(name);
  return t == kFloat || t == kInteger ? 1 : 0;
}

// Passes over a match that holds no number and goes on to older ones, unlike GetTypeOf. A result
// of 0.0 can mean a stored zero or no number at all.
double CVariableLib::GetValueOf(const std::string& name) const {
  for (auto it = m_vars.rbegin(); it != m_vars.rend(); ++it) {
    if (!plat::EqualsNoCase(it->name, name)) continue;
    if (it->type == kFloat) return it->dValue;
    if (it->type == kInteger) return it->nValue;
  }
  return 0.0;
}

// Leaves text as it was when it returns 0.
int CVariableLib::GetValueOf(const std::string& name, std::string& text) const {
  for (auto it = m_vars.rbegin(); it != m_vars.rend(); ++it) {
    if (plat::EqualsNoCase(it->name, name) && it->type == kString) {
      text = it->text;
      return 1;
    }
  }
  return 0;
}

int CVariableLib::CountOfVariable() const {
  int n = 0;
  // SetValueOf changes an entry's type, so a variable given a value drops out of this count.
  for (const tagVAR& v : m_vars) n += v.type == kVariable ? 1 : 0;
  return n;
}

std::string CVariableLib::GetVariableName() const {
  for (auto it = m_vars.rbegin(); it != m_vars.rend(); ++it)
    if (it->type == kVariable) return it->name;
  return std::string();
}

// Overwrites the newest match whatever its type was; an unknown name returns 0 and is not added.
int CVariableLib::SetValueOf(const std::string& name, double value) {
  tagVAR* v = FindNewest(name);
  if (!v) return 0;
  v->Empty();
  v->dValue = value;
  v->type = kFloat;
  return 1;
}

int CVariableLib::SetValueOf(const std::string& name, int value) {
  tagVAR* v = FindNewest(name);
  if (!v) return 0;
  v->Empty();
  v->nValue = value;
  v->type = kInteger;
  return 1;
}

int CVariableLib::SetValueOf(const std::string& name, const std::string& text) {
  tagVAR* v = FindNewest(name);
  if (!v) return 0;
  v->Empty();
  v->text = text;
  v->type = kString;
  return 1;
}

int CVariableLib::ImportSelVariable(const std::string& text) {
  SelfVarVector ranges;
  // The bounds are read against this table, so "0 ~ 2*pi" finds its pi here.
  if (CFormulaLibFile::ExtractFieldRange(text, &ranges, this) <= 0) return 0;
  // Only the names are stored; the bounds are dropped.
  for (const SelfVariable& r : ranges) Add(r.GetName());
  return static_cast<int>(ranges.size());
}

namespace {
// Built during static initialization, so another file's static initializer can't count on it being
// ready.
CVariableLib g_variableLib(0);
}

extern "C" CVariableLib* variableLib_getPtr() { return &g_variableLib; }
