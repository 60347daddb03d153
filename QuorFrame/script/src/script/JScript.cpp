// The script document: construction, reset, copies, comparison, action selection and
// the document commands.
#include "QuorFrame/JScript.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "ScriptArchive.h"
#include "platform/Entropy.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace {

void SplitFirst(const std::string& text, const std::string& sep, std::string& head, std::string& rest) {
  const std::size_t at = text.find(sep);
  if (at == std::string::npos) {
    head = text;
    rest.clear();
  } else {
    head = text.substr(0, at);
    rest = text.substr(at + sep.size());
  }
}

bool ParseIndex(const std::string& text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return false;
  value = static_cast<int>(v);
  return true;
}

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find('\n', start);
    if (at == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// The canonical form of a path, following links of the parts that exist.
fs::path Canonical(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
  if (ec) return fs::path(path).lexically_normal();
  return p;
}

bool IsInside(const fs::path& folder, const fs::path& path) {
  auto f = folder.begin();
  auto p = path.begin();
  for (; f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == path.end() || *f != *p) return false;
  }
  return p != path.end();
}

}  // namespace

JScript::JScript()
    : m_bPacked(0),
      m_nSaveStamp(static_cast<int>(plat::RandomU64() % 32768u) / 100),
      m_nCurAction(-1),
      m_bPreviewRun(0),
      m_nRun2(0),
      m_nRun3(0),
      m_nRun4(0),
      m_nRun5(0),
      m_nOption(0),
      m_d1(0.0),
      m_d2(1.0),
      m_nRun6(0),
      m_nContainerWord(1),
      m_nRun7(0),
      m_nRun8(1),
      m_nInstanceTag(static_cast<int>(plat::RandomU64() % 100u)),
      m_nFileHash(0) {
  Reset();
  m_nContainerWord = 1;
}

JScript::JScript(const JScript& other) : JScript() { *this = other; }

JScript::~JScript() { Reset(); }

JScript& JScript::operator=(const JScript& other) {
  if (this == &other) return *this;
  Reset();
  m_nSaveStamp = other.m_nSaveStamp;
  m_sGUID = other.m_sGUID;
  m_actions = other.m_actions;
  m_variables = other.m_variables;
  m_fonts = other.m_fonts;
  m_layers = other.m_layers;
  m_table = other.m_table;
  m_asTexts = other.m_asTexts;
  m_nCurAction = other.m_nCurAction;
  m_callScripts2 = other.m_callScripts2;
  m_bPreviewRun = other.m_bPreviewRun;
  m_bFromDrawing = other.m_bFromDrawing;
  m_sDrawingFolder = other.m_sDrawingFolder;
  m_sOriginDrawing = other.m_sOriginDrawing;
  m_nRun2 = other.m_nRun2;
  m_nRun3 = other.m_nRun3;
  m_nRun4 = other.m_nRun4;
  m_nRun5 = other.m_nRun5;
  m_callScripts = other.m_callScripts;
  m_ptRun = other.m_ptRun;
  m_nOption = other.m_nOption;
  m_sText1 = other.m_sText1;
  m_sText2 = other.m_sText2;
  m_sText3 = other.m_sText3;
  m_sText4 = other.m_sText4;
  m_sText5 = other.m_sText5;
  m_preview = other.m_preview;
  m_mat = other.m_mat;
  m_pt1 = other.m_pt1;
  m_bill = other.m_bill;
  m_pt2 = other.m_pt2;
  m_d1 = other.m_d1;
  m_d2 = other.m_d2;
  m_asRunLines1 = other.m_asRunLines1;
  m_asRunLines2 = other.m_asRunLines2;
  m_sFilePath = other.m_sFilePath;
  m_nRun6 = other.m_nRun6;
  m_mapMessages = other.m_mapMessages;
  m_asRelatedDialogs = other.m_asRelatedDialogs;
  m_nRun7 = other.m_nRun7;
  m_nRun8 = other.m_nRun8;
  m_nInstanceTag = other.m_nInstanceTag;
  m_nFileHash = other.m_nFileHash;
  return *this;
}

int JScript::operator==(const JScript& other) const {
  return m_actions == other.m_actions && m_variables == other.m_variables && m_fonts == other.m_fonts &&
                 m_layers == other.m_layers && m_table == other.m_table &&
                 m_callScripts == other.m_callScripts && m_callScripts2 == other.m_callScripts2 &&
                 m_sText1 == other.m_sText1 && m_sText2 == other.m_sText2 && m_sText3 == other.m_sText3 &&
                 m_sText4 == other.m_sText4 && m_sText5 == other.m_sText5
             ? 1
             : 0;
}

void JScript::Reset() {
  m_actions.Reset();
  m_variables.Reset();
  m_fonts.Reset();
  m_layers.Reset();
  m_asTexts.clear();
  m_nCurAction = -1;
  m_table.ResetParam(1);
  m_bPreviewRun = 0;
  m_nRun2 = m_nRun3 = m_nRun4 = m_nRun5 = 0;
  m_nOption = 0;
  m_sFilePath.clear();
  m_asRunLines1.clear();
  m_asRunLines2.clear();
  m_sText1.clear();
  m_sText2.clear();
  m_sText3.clear();
  m_sText4.clear();
  m_sText5.clear();
  m_bPacked = 0;
  m_preview.Reset();
  m_mat = JMatrix();
  m_pt1 = JPoint3d(0, 0, 0);
  m_pt2 = JPoint3d(0, 0, 1);
  m_d1 = 0.0;
  m_d2 = 1.0;
  m_bill.clear();
  m_nRun6 = 0;
  m_nRun7 = 0;
  m_nRun8 = 1;
  if (m_sGUID.empty()) m_sGUID = CStringOpr::GetGUID();
  m_ptRun = JPoint3d();
}

int JScript::Reload(const JScript& other) {
  const JVariableArray oldVars = m_variables;
  const int cur = m_nCurAction;
  const std::string guid = m_sGUID;
  *this = other;
  for (int i = 0; i < oldVars.GetSize(); ++i) {
    const int at = m_variables.FindVariableByName(oldVars.GetAt(i).m_sName);
    if (at < 0) continue;
    JVariable kept = oldVars.GetAt(i);
    m_variables.SetAt(at, kept);
  }
  m_nCurAction = cur;
  m_sGUID = guid;
  return 1;
}

void JScript::CloseRelateDialog() {
  for (const std::string& entry : m_asRelatedDialogs) {
    std::string first, second;
    SplitFirst(entry, "=|=", first, second);
    STDGlobeInfo()->WndDestroy(first, second);
  }
}

bool JScript::IsValidAct(int i) const {
  if (i == -1) i = m_nCurAction;
  return i >= 0 && i < m_actions.GetSize() && m_actions.GetAt(i).m_nKind != JAction::kPublic;
}

bool JScript::IsValidPublic(int i) {
  if (i == -1) i = m_nCurAction;
  return i >= 0 && i < m_actions.GetSize() && m_actions.GetAt(i).m_nKind == JAction::kPublic;
}

JAction JScript::GetAction(int i) const {
  if (!IsValidAct(i)) return JAction();
  return m_actions.GetAt(i == -1 ? m_nCurAction : i);
}

JAction JScript::GetPublic(int i) const { return GetAction(i); }

void JScript::SetCurrentAction(int i) {
  if (IsValidAct(i)) m_nCurAction = i;
}

void JScript::SetCurrentAction(const std::string& name) {
  const int i = m_actions.FindByName(name, -1);
  // -1 would mean "the current one" to IsValidAct: a missing name changes nothing.
  if (i >= 0) SetCurrentAction(i);
}

int JScript::HasAct(int kind) const {
  for (int i = 0; i < m_actions.GetSize(); ++i)
    if (m_actions.GetAt(i).m_nKind == kind) return i;
  return -1;
}

int JScript::IsNeedFilePath() const {
  for (const CallJScriptArray* list : {&m_callScripts, &m_callScripts2})
    for (int i = 0; i < list->GetSize(); ++i)
      if (list->GetAt(i).IsNeedFilePath()) return 1;
  return 0;
}

int JScript::GetSupportFile(std::vector<std::string>& files) const {
  int added = 0;
  for (int i = 0; i < m_variables.GetSize(); ++i) {
    const JVariable& v = m_variables.GetAt(i);
    if (v.m_nType != 4 || (v.m_nStat != 2 && v.m_nStat != 3)) continue;
    files.push_back(CStringOpr::GetAbsolutePath(v.m_sValue, m_sFilePath));
    ++added;
  }
  return added;
}

int JScript::havePreview() const {
  return m_preview.Database().m_ImageArray.GetSize() > 0 || !m_preview.m_arImage.empty() ? 1 : 0;
}

int JScript::delPreview() {
  m_preview.Database().m_ImageArray.Reset();
  m_preview.m_arImage.clear();
  return 1;
}

std::string JScript::GetValue(const std::string& key) {
  std::string head, rest;
  SplitFirst(key, ",", head, rest);
  using quorscript::EqualNoCase;
  if (EqualNoCase(head, "file")) return m_sFilePath;
  if (EqualNoCase(head, "acts")) return std::to_string(m_actions.GetSize());
  // "act" with an action number; other names that begin with "act" stay variable names.
  if (head.size() > 3 && EqualNoCase(head.substr(0, 3), "act") && AllDigits(head.substr(3))) {
    const int n = std::atoi(head.c_str() + 3) - 1;
    if (n >= 0 && n < m_actions.GetSize()) return m_actions.GetAt(n).m_sName;
    return JAction().m_sName;
  }
  if (EqualNoCase(head, "script")) {
    int i = -1;
    if (ParseIndex(rest, i) && i >= 0 && i < m_actions.GetSize()) {
      const std::vector<std::string>& code = m_actions.GetAt(i).m_asCode;
      std::string text;
      for (std::size_t k = 0; k < code.size(); ++k) {
        if (k) text += '\n';
        text += code[k];
      }
      return text;
    }
  }
  return m_variables.GetValue(key);
}

int JScript::SetValue(const std::string& key, const std::string& value) {
  std::string head, rest;
  SplitFirst(key, ",", head, rest);
  using quorscript::EqualNoCase;
  if (EqualNoCase(head, "script")) {
    int i = -1;
    if (ParseIndex(rest, i) && i >= 0 && i < m_actions.GetSize()) m_actions.GetAt(i).m_asCode = SplitLines(value);
    return -1;
  }
  if (EqualNoCase(head, "file")) {
    // The command language reaches here from scripts and drawings: the document may
    // only be written over its own file or into its own folder.
    bool allowed = false;
    if (!m_sFilePath.empty() && !value.empty()) {
      const fs::path own = Canonical(m_sFilePath);
      const fs::path target = Canonical(value);
      allowed = target == own || IsInside(own.parent_path(), target);
    }
    if (!allowed) {
      plat::Ui().Diagnostic("脚本文件只能保存到脚本自身所在的文件夹: " + value);
      return -1;
    }
    SaveFile(value, 0);
    return -1;
  }
  // The variable list takes the whole key: a name, optionally followed by its own path.
  return m_variables.SetValue(key, value, 1);
}
