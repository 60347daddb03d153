// Insert commands of a source-library frame into the script of the frame it serves.
#include "QuorFrame/CScriptSrcLib.h"

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CScriptCodeCmd.h"
#include "QuorFrame/IScriptEditHost.h"
#include "QuorFrame/IScriptEditorFrame.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/UiHooks.h"

const char* CScriptSrcLib::Question(int command) {
  switch (command) {
    case kInsertAll:
      return "插入所有脚本及变量？";
    case kInsertAllPages:
      return "插入全部分页所有脚本？";
    case kInsertPage:
      return "插入当前页脚本？";
    case kInsertSelVars:
      return "插入选择的变量？";
    case kInsertAllVars:
      return "插入全部变量？";
    default:
      return nullptr;
  }
}

int CScriptSrcLib::CaretLine(int startCol, int endLine) { return endLine + (startCol > 0 ? 1 : 0); }

void CScriptSrcLib::InsertAllPages(JScript& target, const JScript& lib) {
  target.m_actions.Append(lib.m_actions);
}

void CScriptSrcLib::InsertAllVariables(JScript& target, const JScript& lib) {
  for (JVariable v : lib.m_variables) target.m_variables.Add(v);
}

void CScriptSrcLib::InsertAll(JScript& target, const JScript& lib) {
  InsertAllPages(target, lib);
  InsertAllVariables(target, lib);
  target.m_fonts.insert(target.m_fonts.end(), lib.m_fonts.begin(), lib.m_fonts.end());
  target.m_layers.insert(target.m_layers.end(), lib.m_layers.begin(), lib.m_layers.end());
}

int CScriptSrcLib::InsertPage(JScript& target, int d, const JScript& lib, int s, int caretLine) {
  if (s < 0 || s >= lib.m_actions.GetSize()) return 0;
  const JAction& page = lib.m_actions[s];
  if (d < 0 || d >= target.m_actions.GetSize() || target.m_actions[d].m_nKind != page.m_nKind ||
      caretLine < 0) {
    target.m_actions.Add(page);
    return 1;
  }
  InsertLines(target, d, page.m_asCode, caretLine);
  return 1;
}

int CScriptSrcLib::InsertLines(JScript& target, int d, const std::vector<std::string>& lines,
                               int caretLine) {
  if (d < 0 || d >= target.m_actions.GetSize() || caretLine < 0) return 0;
  std::vector<std::string>& code = target.m_actions[d].m_asCode;
  const auto at = caretLine < static_cast<int>(code.size()) ? code.begin() + caretLine : code.end();
  code.insert(at, lines.begin(), lines.end());
  return 1;
}

void CScriptSrcLib::InsertVariables(JScript& target, const JVariableArray& vars, int selectedRow) {
  JVariableArray& list = target.m_variables;
  const int at = selectedRow - 1;
  if (selectedRow > 0 && at < list.GetSize()) {
    int i = at;
    for (JVariable v : vars) list.InsertAt(i++, v);
  } else {
    for (JVariable v : vars) list.Add(v);
  }
}

int CScriptSrcLib::Open(const std::string& frameKey) {
  return STDGlobeInfo()->RunFunction("QC_OpenFrameScriptLib", frameKey, "", "", "", "", "") ? 1 : 0;
}

IScriptEditHost* CScriptSrcLib::FindTarget(const std::string& key) {
  if (key.empty()) return nullptr;
  return dynamic_cast<IScriptEditHost*>(CFrameGlobeInfo::FrameScript(key));
}

int CScriptSrcLib::Run(int command, IScriptEditHost& lib, IScriptEditHost* target) {
  if (!target || target == &lib) return 0;
  if (command == kInsertSelText && !lib.HasCodeView()) return 0;
  if (command == kInsertSelVars && !lib.HasVariableView()) return 0;
  if (const char* question = Question(command)) {
    if (plat::Ui().MessageBox(question, kCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) !=
        plat::IDYES)
      return 0;
  }
  std::string selected;
  if (command == kInsertSelText) {
    selected = lib.SelectedText();
    if (selected.empty()) {
      plat::Ui().MessageBox(kNoSelectionText, kCaption, plat::MB_OK);
      return 0;
    }
  }
  lib.ReadViews(1);
  JVariableArray picked;
  if (command == kInsertSelVars && !lib.SelectVariables(picked)) return 0;
  target->ReadViews(1);
  JScript& dst = target->EditScript();
  const JScript& src = lib.EditScript();
  int changed = 1;
  switch (command) {
    case kInsertAll:
      InsertAll(dst, src);
      break;
    case kInsertAllPages:
      InsertAllPages(dst, src);
      break;
    case kInsertAllVars:
      InsertAllVariables(dst, src);
      break;
    case kInsertPage:
      changed = InsertPage(dst, target->CurrentPage(), src, lib.CurrentPage(),
                           target->HasCodeView() ? target->CaretLine() : -1);
      break;
    case kInsertSelText:
      changed = InsertLines(dst, target->CurrentPage(), CScriptCodeCmd::SplitLines(selected),
                            target->HasCodeView() ? target->CaretLine() : -1);
      break;
    case kInsertSelVars:
      InsertVariables(dst, picked, target->SelectedVariableRow());
      break;
    default:
      return 0;
  }
  target->ShowScript(1);
  return changed;
}
