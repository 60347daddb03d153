// The save pane's value sets and the files they are kept in.
#include "QuorFrame/CScValueSetCore.h"

#include <algorithm>
#include <cstdio>

#include "QuorFrame/CScriptParamCore.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorGrid/CTableParam.h"
#include "QuorStd/CStringOpr.h"
#include "platform/UiHooks.h"

CScValueSetCore::Host::~Host() = default;
CScValueSetCore::CScValueSetCore() = default;
CScValueSetCore::~CScValueSetCore() = default;

// Null without a host as well as without a script, so a non-null result also proves that m_pHost
// can be used.
JScript* CScValueSetCore::Script() const { return m_pHost ? m_pHost->SetsScript() : nullptr; }

std::vector<std::string> CScValueSetCore::SetNames() const {
  std::vector<std::string> names;
  if (JScript* s = Script()) s->m_variables.GetDefaultValue(names, 2, 2);
  return names;
}

std::string CScValueSetCore::CleanName(const std::string& text) {
  return CScriptParamCore::CleanSetName(text);
}

// The bound file a script names is written only where it holds a table of sets already
// or nothing yet: a script from elsewhere cannot have another file overwritten. A
// relative name lies beside the script, where it was read from.
static int SaveBoundFile(JScript& script) {
  JVariableArray& vars = script.m_variables;
  const std::string path = vars.DefaultFilePath(script.m_sFilePath);
  CTableParam probe;
  // A missing file passes, because there is nothing to lose; an existing one must load as a table
  // first. The probe is only a test and its content is dropped.
  if (CStringOpr::FindFile(path) && !probe.LoadFile(path)) {
    plat::Ui().MessageBox("默认值文件不是值集表格，未写入: " + path, CScValueSetCore::kCaption,
                          plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  return vars.SaveDefaultFile(path);
}

// Lists the bound file first, then the script, in the order in which WriteSets saves them.
std::vector<std::string> CScValueSetCore::FilesToWrite() const {
  std::vector<std::string> files;
  JScript* s = Script();
  if (!s) return files;
  const JVariableArray& vars = s->m_variables;
  if (vars.m_bDefaultFile && !vars.m_sDefaultFile.empty())
    files.push_back(vars.DefaultFilePath(s->m_sFilePath));
  if (m_pHost->SavesToFile() && !s->m_sFilePath.empty()) files.push_back(s->m_sFilePath);
  return files;
}

int CScValueSetCore::WriteSets() {
  JScript* s = Script();
  if (!s) return 0;
  int ok = 1;
  JVariableArray& vars = s->m_variables;
  // Bound sets live in their own file: the script's record is not where they are read.
  if (vars.m_bDefaultFile && !vars.m_sDefaultFile.empty()) ok = SaveBoundFile(*s) && ok;
  if (m_pHost->SavesToFile()) ok = (m_pHost->SaveScript() != 0) && ok;
  // The mark stays set even after a good save, so the next TableEdited call writes again,
  // cancelled or not.
  m_pHost->SetsChanged() = 1;
  return ok;
}

// The pane's values are collected before the overwrite question, so they are in the script even
// when the user declines. The result tells that the set was stored in memory; the result of
// WriteSets is not passed on.
int CScValueSetCore::StoreSet(const std::string& comboText, std::string* stored) {
  JScript* s = Script();
  if (!s) return 0;
  const std::string name = CleanName(comboText);
  m_pHost->CollectValues();
  const std::vector<std::string> names = SetNames();
  if (std::find(names.begin(), names.end(), name) != names.end() &&
      plat::Ui().Question("此默认值已经存在，覆盖吗？", kCaption,
                          plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDNO) != plat::IDYES)
    return 0;
  s->m_variables.AddDefaultValueByName(name);
  if (stored) *stored = name;
  WriteSets();
  return 1;
}

// After a deletion the smallest remaining name is applied and reported through applied. If no set
// is left, applied stays empty and the shown values are not touched.
int CScValueSetCore::DeleteSet(const std::string& name, std::string* applied) {
  JScript* s = Script();
  if (applied) applied->clear();
  if (!s) return 0;
  if (name == kOrigSet) {
    plat::Ui().MessageBox("该类型不能删除！", std::string(), plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  std::vector<std::string> names = SetNames();
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    plat::Ui().MessageBox("该类型不存在！", std::string(), plat::MB_OK | plat::MB_ICONWARNING);
    // An unknown name deletes nothing, yet the sets are still written out.
    WriteSets();
    return 0;
  }
  char text[1024];
  std::snprintf(text, sizeof text, "确定删除[%s]类型吗？", name.c_str());
  if (plat::Ui().Question(text, std::string(), plat::MB_YESNO | plat::MB_ICONQUESTION,
                          plat::IDNO) != plat::IDYES)
    return 0;
  s->m_variables.DelDefaultValueByName(name);
  names = SetNames();
  if (!names.empty()) {
    // The combo sorts its names: its first item is the smallest.
    const std::string first = *std::min_element(names.begin(), names.end());
    ApplySet(name, first);
    if (applied) *applied = first;
  }
  WriteSets();
  return 1;
}

// Values typed in the pane are collected before the switch, because ShowValues then shows those of
// the new set. When either side is the history set, this collecting is skipped.
int CScValueSetCore::ApplySet(const std::string& oldText, const std::string& newText) {
  JScript* s = Script();
  if (!s) return 0;
  if (oldText != kHistorySet && newText != kHistorySet) m_pHost->CollectValues();
  s->m_variables.SetDefaultValueByName(newText);
  m_pHost->ShowValues();
  return 1;
}

// A cancelled edit is still saved if an earlier step, such as WriteSets, left the changed mark
// set. Without that mark it returns 0 and writes nothing.
int CScValueSetCore::TableEdited(bool ok, const JVariableArray* edited, int autoPreview) {
  JScript* s = Script();
  if (!s) return 0;
  if (ok && edited) {
    // The whole array is replaced before the bound file is looked up, so a binding changed in the
    // table already decides where the sets go.
    s->m_variables = *edited;
    s->m_nOption = autoPreview ? 1 : 0;
    m_pHost->SetsChanged() = 1;
  }
  if (!m_pHost->SetsChanged()) return 0;
  int written = 1;
  JVariableArray& vars = s->m_variables;
  if (vars.m_bDefaultFile && !vars.m_sDefaultFile.empty()) written = SaveBoundFile(*s);
  // Unlike WriteSets, this saves the script without asking SavesToFile.
  written = (m_pHost->SaveScript() != 0) && written;
  m_pHost->SetsChanged() = 0;
  return written;
}
