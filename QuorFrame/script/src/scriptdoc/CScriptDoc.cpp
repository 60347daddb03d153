#include "QuorFrame/CScriptDoc.h"

#include <cstdio>
#include <filesystem>

#include "QuorFrame/JAction.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/UiHooks.h"

namespace {

std::string Formatted(const char* format, const std::string& a) {
  const int n = std::snprintf(nullptr, 0, format, a.c_str());
  std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::snprintf(out.data(), out.size() + 1, format, a.c_str());
  return out;
}

std::string LowerExt(const std::string& path) {
  std::string ext = CStringOpr::getExt(path);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (!ext.empty() && ext[0] != '.') ext.insert(ext.begin(), '.');
  return ext;
}

bool ChooseFile(bool open, const std::string& initial, std::string& chosen) {
  plat::FileDialogRequest req;
  req.open = open;
  req.defaultExt = "qcf";
  req.filter = CScriptDoc::kFilter;
  req.initialPath = initial.empty() ? std::string("*.qcf") : initial;
  std::vector<std::string> files;
  if (!plat::Ui().FileDialog(req, files) || files.empty() || files[0].empty()) return false;
  chosen = files[0];
  return true;
}

void ResetToNew(JScript& script) {
  script.Reset();
  script.m_actions.Add(JAction());
  script.m_nCurAction = 0;
}

}  // namespace

IScriptDocViews::~IScriptDocViews() = default;

int CScriptDoc::FileKindOf(const std::string& path) {
  const std::string ext = LowerExt(path);
  if (ext == ".qcf") return kQcfFile;
  for (const char* text : {".txt", ".lua", ".cpp", ".c", ".h", ".cxx", ".mni"})
    if (ext == text) return kTextFile;
  return kOtherFile;
}

std::string CScriptDoc::PageLabel(int i, const std::string& name) {
  return std::to_string(i) + "." + name;
}

std::vector<std::string> CScriptDoc::TextFormLines(const JScript& script) {
  std::vector<std::string> lines;
  for (int i = 0; i < script.m_actions.GetSize(); ++i) {
    if (i > 0) lines.insert(lines.end(), 3, std::string());
    const auto& code = script.m_actions[i].m_asCode;
    lines.insert(lines.end(), code.begin(), code.end());
  }
  return lines;
}

bool CScriptDoc::TextFormLoses(const JScript& script) {
  if (script.m_actions.GetSize() > 1) return true;
  if (script.m_actions.GetSize() == 1) {
    const JAction& a = script.m_actions[0];
    const JAction plain;
    if (a.m_sName != plain.m_sName || a.m_nKind != plain.m_nKind) return true;
  }
  return script.m_variables.GetSize() > 0 || !script.m_layers.empty() || !script.m_fonts.empty();
}

int CScriptDoc::MergePages(JScript& script, const std::vector<Page>& pages, int activePage,
                           int bCode) {
  int changed = 0;
  const int n = std::min(static_cast<int>(pages.size()), script.m_actions.GetSize());
  for (int i = 0; i < n; ++i) {
    JAction& action = script.m_actions[i];
    if (pages[i].modified) changed = 1;
    if (bCode) action.m_asCode = pages[i].lines;
    // Shared functions and background actions are not run on their own, so showing
    // their page does not make them the action F5 runs.
    if (i == activePage && action.m_nKind != JAction::kPublic &&
        action.m_nKind != JAction::kBackground) {
      if (script.m_nCurAction != i) changed = 1;
      script.m_nCurAction = i;
    }
  }
  return changed;
}

void CScriptDoc::SetModified(int bModified) {
  m_bModified = bModified ? 1 : 0;
  if (!bModified && m_pViews) m_pViews->ClearViewsModified();
}

std::string CScriptDoc::WindowText(const std::string& caption) const {
  if (!m_bSaveToFile && !m_sTitleSuffix.empty()) return caption + " - " + m_sTitleSuffix;
  return caption;
}

void CScriptDoc::SetCaption(const std::string& caption) {
  m_sCaption = caption;
  if (m_pViews) m_pViews->ShowWindowText(WindowText(caption));
}

int CScriptDoc::SaveNoSaveCancel() {
  if (!m_bModified) return 1;
  // Without a person the edits are kept: the answer is Cancel.
  const int answer = plat::Ui().Question(
      kAskSave, kCaption, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION, plat::IDCANCEL);
  if (answer == plat::IDYES) {
    // A save that did not go through keeps the document open.
    if (!ScriptSave()) return 0;
  } else if (answer == plat::IDNO) {
    SetModified(0);
    if (m_pViews) m_pViews->ReflashImageMenu(0);
  } else {
    return 0;
  }
  return 1;
}

int CScriptDoc::ReadFile(const std::string& path) {
  JScript read;
  int ok = 0;
  switch (FileKindOf(path)) {
    case kQcfFile:
      ok = read.ReadFile(path, 0);
      break;
    case kTextFile: {
      std::vector<std::string> lines;
      if (CStringOpr::LoadTextFile(lines, path, "chs")) {
        ResetToNew(read);
        read.m_actions[0].m_asCode = std::move(lines);
        ok = 1;
      } else {
        plat::Ui().MessageBox(Formatted("无法读取文件：%s", path), kCaption,
                              plat::MB_OK | plat::MB_ICONERROR);
      }
      break;
    }
    default:
      plat::Ui().MessageBox(Formatted("不能在脚本编辑器中打开此类文件：%s", path), kCaption,
                            plat::MB_OK | plat::MB_ICONWARNING);
      break;
  }
  if (ok) m_script = read;
  return ok ? 1 : 0;
}

void CScriptDoc::SetFilePath(const std::string& path) {
  if (m_sFilePath.find(".~~tmp") != std::string::npos) {
    if (plat::Ui().Question(kAskDeleteTemp, kCaption, plat::MB_YESNO, plat::IDNO) == plat::IDYES) {
      std::error_code ec;
      std::filesystem::remove(m_sFilePath, ec);
    }
    m_bModified = 0;
  }
  if (!CStringOpr::FindFile(path) || path == m_sFilePath) return;
  ReadViewsIntoDocument();
  if (!SaveNoSaveCancel()) return;
  if (ReadFile(path)) {
    if (m_pViews) m_pViews->AddRecentFile(path);
    m_sFilePath = path;
    m_script.m_variables.SetDefaultValueByName("");
    ShowDocument();
    SetCaption(FileCaption(path));
  } else {
    m_sFilePath.clear();
    ResetToNew(m_script);
    ShowDocument();
    SetCaption(m_sFrameTitle);
  }
  SetModified(0);
}

void CScriptDoc::SetEditScript(const JScript& script, const std::string& path) {
  ReadViewsIntoDocument();
  if (!SaveNoSaveCancel()) return;
  if (!path.empty()) {
    m_sFilePath = path;
    SetCaption(FileCaption(path));
  }
  m_script = script;
  ShowDocument();
  SetModified(0);
}

void CScriptDoc::OnScriptNew() {
  ReadViewsIntoDocument();
  if (!SaveNoSaveCancel()) return;
  m_sFilePath.clear();
  ResetToNew(m_script);
  ShowDocument();
  SetCaption(m_sFrameTitle);
  SetModified(0);
}

void CScriptDoc::OnScriptOpen() {
  ReadViewsIntoDocument();
  if (!SaveNoSaveCancel()) return;
  std::string path;
  if (!ChooseFile(true, m_sDlgPath, path)) return;
  SetFilePath(path);
  SetModified(0);
}

int CScriptDoc::WriteFile() {
  if (m_sFilePath.empty()) return ScriptSaveAs();
  m_script.m_sFilePath = m_sFilePath;
  int ok = 0;
  if (FileKindOf(m_sFilePath) == kQcfFile) {
    // Another window may have saved the file since this one read it: the person chooses
    // between its version, this one or neither, as every other save of a script asks.
    const int saved = m_script.SaveFile(m_sFilePath, 1);
    if (saved == JScript::kSaveCancelled) return 0;
    if (saved == JScript::kSaveReloaded) {
      m_script.m_sFilePath = m_sFilePath;
      ShowDocument(true);
      if (m_pViews) m_pViews->ClearViewsModified();
      return 1;
    }
    ok = saved != 0;
  } else {
    ok = CStringOpr::SaveTextFile(TextFormLines(m_script), m_sFilePath);
  }
  if (!ok) {
    // The file on disk is untouched (written beside it and renamed); the edits stay
    // marked as unsaved.
    plat::Ui().MessageBox(Formatted(kSaveFailed, m_sFilePath), kCaption,
                          plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  return 1;
}

int CScriptDoc::ScriptSave() {
  ReadViewsIntoDocument();
  if (m_bSaveToFile) {
    const int saved = m_pViews ? m_pViews->SaveScriptFile(0) : WriteFile();
    if (!saved) return 0;
  } else if (!m_sSaveFunction.empty()) {
    STDGlobeInfo()->RunFunction(m_sSaveFunction, std::vector<std::string>{}, m_pSaveObject, 1);
  }
  if (m_pViews) m_pViews->AddRecentFile(m_sFilePath);
  SetModified(0);
  if (m_pViews) m_pViews->ReflashImageMenu(0);
  return 1;
}

int CScriptDoc::ScriptSaveAs() {
  std::string path;
  if (!ChooseFile(false, m_sDlgPath, path)) return 0;
  if (FileKindOf(path) != kQcfFile && TextFormLoses(m_script) &&
      plat::Ui().Question(Formatted(kTextFormLoses, path), kCaption,
                          plat::MB_YESNO | plat::MB_ICONWARNING, plat::IDNO) != plat::IDYES)
    return 0;
  const std::string previous = m_sFilePath;
  m_sFilePath = path;
  if (!ScriptSave()) {
    // Nothing was written there: the document still belongs to its old file.
    m_sFilePath = previous;
    return 0;
  }
  SetCaption(FileCaption(m_sFilePath));
  return 1;
}

int CScriptDoc::OnScriptCompile() {
  std::string path;
  if (!ChooseFile(false, m_sCompilePath, path)) return 0;
  m_sCompilePath = path;
  ReadViewsIntoDocument();
  if (!m_script.SaveEncryptFile(path)) {
    plat::Ui().MessageBox(Formatted("文件写入失败：\n%s", path), kCaption,
                          plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  return 1;
}

void CScriptDoc::OnScriptPrint() {
  ReadViewsIntoDocument();
  std::string text;
  m_script.SaveString(text, 0, 0);
  m_script.Reset();
  m_script.ReadString(text, 0, 0);
  ShowDocument();
}
