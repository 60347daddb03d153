// Action commands of the script editor on its document, and the called-file look-up.
#include "QuorFrame/CScriptActionCmd.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "QuorFrame/IScriptEditHost.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/ArchiveFile.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"

std::vector<std::string> CScriptActionCmd::PositionList(const JScript& script, bool forNew) {
  std::vector<std::string> list;
  if (forNew) list.emplace_back(kNewPosition);
  for (int i = 0; i < script.m_actions.GetSize(); ++i) {
    char head[32];
    std::snprintf(head, sizeof head, "%d-", i);
    list.push_back(head + script.m_actions[i].m_sName);
  }
  return list;
}

int CScriptActionCmd::NewAction(JScript& script, const JAction& action, int chosen) {
  const int p = chosen - 1;
  if (p >= 0 && p < script.m_actions.GetSize()) {
    script.m_actions.InsertAt(p, action);
    script.m_nCurAction = p;
  } else {
    script.m_nCurAction = script.m_actions.Add(action);
  }
  return script.m_nCurAction;
}

JAction CScriptActionCmd::EditStart(const JScript& script, int page) {
  if (page >= 0 && page < script.m_actions.GetSize()) return script.m_actions[page];
  return JAction();
}

int CScriptActionCmd::EditAction(JScript& script, int page, const JAction& action, int chosen) {
  const int count = script.m_actions.GetSize();
  JAction edited(action);
  // The dialog was filled before the code pages were read; the page's code now is
  // what the user sees and must survive the edit.
  if (page >= 0 && page < count) edited.m_asCode = script.m_actions[page].m_asCode;
  if (page >= 0 && page < count && chosen == page) {
    script.m_actions[page] = edited;
    script.m_nCurAction = page;
    return 0;
  }
  if (page >= 0 && page < count && chosen >= 0 && chosen < count) {
    if (page < chosen) {
      script.m_actions.RemoveAt(page);
      script.m_actions.InsertAt(chosen, edited);
    } else {
      script.m_actions.InsertAt(chosen, edited);
      script.m_actions.RemoveAt(page + 1);
    }
    script.m_nCurAction = chosen;
    return 1;
  }
  script.m_nCurAction = script.m_actions.Add(edited);
  return 1;
}

int CScriptActionCmd::DeleteAction(JScript& script, int page) {
  int removed = 0;
  if (page >= 0 && page < script.m_actions.GetSize()) {
    script.m_actions.RemoveAt(page);
    removed = 1;
    if (script.m_nCurAction > page) --script.m_nCurAction;
  }
  // An index past the end would run a default, empty action at the next F5.
  const int count = script.m_actions.GetSize();
  if (script.m_nCurAction >= count) script.m_nCurAction = count - 1;
  return removed;
}

int CScriptActionCmd::Delete(IScriptEditHost& host) {
  if (plat::Ui().MessageBox(kDeleteQuestion, kCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) !=
      plat::IDYES)
    return 0;
  host.ReadViews(1);
  const int removed = DeleteAction(host.EditScript(), host.CurrentPage());
  host.ShowScript(1);
  host.SetModified(1);
  return removed;
}

void CScriptActionCmd::ApplyValueSets(JScript& script, const JVariableArray& edited,
                                      bool autoPreview) {
  script.m_variables = edited;
  script.m_nOption = autoPreview ? 1 : 0;
}

bool CScriptActionCmd::IsCallableFile(const std::string& path) {
  const std::string ext = plat::AsciiLower(CStringOpr::getExt(path));
  if (ext != ".lua" && ext != ".qcf") return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(plat::CFile::ResolvePath(path), ec);
}

std::vector<std::string> CScriptActionCmd::CalledFiles(const std::string& line,
                                                       const std::string& openFile) {
  std::vector<std::string> files;
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = line.find('"', pos);
    if (open == std::string::npos) break;
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) break;
    pos = close + 1;
    std::string name = line.substr(open + 1, close - open - 1);
    if (name.empty()) continue;
    std::string single;
    for (std::size_t i = 0; i < name.size(); ++i) {
      single += name[i];
      if (name[i] == '\\' && i + 1 < name.size() && name[i + 1] == '\\') ++i;
    }
    const std::string path = CStringOpr::GetAbsolutePath(single, openFile);
    // Only what the command is for: a quoted executable or document on a downloaded
    // script's line must not reach the desktop's opener.
    for (const std::string& candidate : {path, path + ".lua", path + ".qcf"}) {
      if (IsCallableFile(candidate)) {
        files.push_back(plat::CFile::ResolvePath(candidate));
        break;
      }
    }
  }
  return files;
}

int CScriptActionCmd::OpenCalledFiles(const std::string& line, const std::string& openFile) {
  int opened = 0;
  for (const std::string& path : CalledFiles(line, openFile)) {
    STDGlobeInfo()->RunFunction("QR_OPEN_X_FILE", path, "1", "", "", "", "");
    ++opened;
  }
  return opened;
}
