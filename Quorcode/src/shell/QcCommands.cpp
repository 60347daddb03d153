/*
 * Carries out the module's drawing commands and the functions that scripts and menu buttons call
 * to open scripts, editors and menus. The host starts the entries of kCommands; some of these,
 * like the functions, take their input from the parameters in STDGlobeInfo. Script files are read
 * into a JScript and handed to a window from CQcWnd::CreateOrShow, or run at once with the output
 * drawn by a further command. Scripts picked from the drawing open only if MayRunDrawnScript
 * agrees. Paths and base points are remembered in the ini file between calls.
 */
#include "shell/QcCommands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "QuorCADStd/CAcDb2JsCode.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorCADStd/CJsCode.h"
#include "QuorCADStd/DrawingScriptRun.h"
#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JImgMenuArray.h"
#include "QuorFrame/QcsArray.h"
#include "QuorFrame/QcsItem.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/CQcWnd.h"
#include "Quorcode/QcDraw.h"
#include "Quorcode/QcInput.h"
#include "Quorcode/QcPick.h"
#include "Quorcode/QcScriptFields.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/acedads.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

namespace qccmd {

namespace {

// Dereferences without a test, so MakeGlobeInfo must have run before a command can start, and the
// commands must be removed before DropGlobeInfo.
CQcGlobeInfo& G() { return *QcGlobeInfo(); }

constexpr const char* kNoWindow = "\n没有窗口，无法打开。";

void DwgSetting() {
  if (CADSTDGlobeInfo()) CADSTDGlobeInfo()->InitDwgSetting();
}

// True for regular files only: a folder or an empty path counts as missing.
bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Only a leading slash makes a path absolute; "a/b.qcf" with run folder "/work/" gives
// "/work/a/b.qcf". An empty path stays empty, so FileExists still rejects it instead of seeing the
// folder.
std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return RunFolder() + path;
}

std::string AgainstRunningScript(const std::string& path) {
  // While a script runs, relative paths are resolved by that script; otherwise they start at the
  // run folder.
  if (CRunningScript* r = RunningScript()) return r->GetAbsolutePath(path);
  return Absolute(path);
}

// Empty fields are kept because callers read them by position: "a||b" gives "a", "" and "b", and
// an empty text gives one empty field.
std::vector<std::string> ButtonFields(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    const size_t bar = text.find('|', at);
    out.push_back(text.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  return out;
}
// Buttons may carry fewer fields than a caller asks for; a field beyond the end reads as empty.
std::string Field(const std::vector<std::string>& f, size_t i) {
  return i < f.size() ? f[i] : std::string();
}

void Focus() { CAcOpr::EnableCAD(); }

// Opens a script file in a new run frame, or its docked window when it describes one.
void OpenInRunFrame(const std::string& path) {
  DwgSetting();
  JScript script;
  script.ReadFile(path, 0);
  if (G().OpenScriptWindow(script, 0)) return Focus();
  CQcWnd* frame = CQcWnd::CreateOrShow(CQcWnd::kFrmParam, "");
  if (!frame) return Print(kNoWindow);
  frame->SetEditScript(script, path);
  frame->ShowWindow(5);
  Focus();
}

// With a script given, path is only passed along with it; with null, the script is read from path.
void OpenInEditor(const std::string& path, const JScript* script) {
  DwgSetting();
  CQcWnd* editor = CQcWnd::CreateOrShow(CQcWnd::kFrmScript, "");
  if (!editor) return Print(kNoWindow);
  // The window may be one that is already open from an earlier edit. Its entities and base point
  // are cleared so they are not tied to the script opened now.
  editor->m_bEditFlag = 0;
  editor->m_aEditIds.removeAll();
  editor->m_ptEdit = JPoint3d();
  JScript s;
  if (script)
    s = *script;
  else
    s.ReadFile(path, 0);
  editor->SetEditScript(s, path);
  Focus();
}

// The drawn script opened for re-editing in the window that suits it; false when no
// window could take it.
bool OpenForEdit(JScript& script, const std::string& file, const AcArray<AcDbObjectId>& ids) {
  CRunJScriptOut out(script);
  AcArray<AcDbObjectId> related;
  // The key is derived from the drawn entities and serves as the window index, so editing the same
  // drawing again returns to its window.
  const std::string key = qc::GetScriptEntKey(ids, &related);
  std::vector<std::string> handles;
  CAcOpr::ObjectIdToHandleStrs(related, handles);
  std::string joined;
  for (size_t i = 0; i < handles.size(); ++i) joined += (i ? "," : "") + handles[i];
  // The handles, joined like "1A,1B", go into the output's copy of the script. A docked window is
  // given that copy below, while a run frame gets the script without them.
  out.m_script.m_variables.SetValue("handle", joined, 0);
  const CQcWnd::Kind kind =
      CRunJImage::IsScriptWindow(out) ? CQcWnd::kDlgScript : CQcWnd::kFrmParam;
  CQcWnd* w = CQcWnd::CreateOrShow(kind, key);
  if (!w) return false;
  w->SetEditScript(kind == CQcWnd::kDlgScript ? out.m_script : script, file);
  w->m_bEditFlag = 1;
  w->m_ptEdit = qc::InsertPoint(script);
  w->m_aEditIds = ids;
  w->m_nEditAction = script.m_nCurAction;
  w->ShowWindow(5);
  return true;
}

// The draw of a window's run, repeated while the window asks for continuous drawing.
void DrawFromWindow(bool editor) {
  // The key is read before SetParameter() resets the parameters. The exits for results 0 and 2 put
  // it back.
  const std::string key = STDGlobeInfo()->GetParameter(0);
  STDGlobeInfo()->SetParameter();
  CQcWnd* w = G().GetWndByKey(key);
  if (!w || !w->HasWindow()) return;
  const bool docked = key.rfind(CQcWnd::kDlgScriptClass, 0) == 0;
  // Blank or non-numeric text, or a number below 1, counts as one draw.
  int count = plat::CLeadingInt(w->m_bill.GetValueByName("ContinueDraw", 0, ""));
  if (count < 1) count = 1;
  // With a count of 1, the first pass draws and the second finds the count at 0 and shows the
  // window. With 2 or more, the second pass finds m_bRunAgain set and leaves the loop, so the
  // script is run again below. If the flag is already set on entry, nothing is drawn before that
  // run.
  for (;;) {
    if (count < 1) {
      w->ShowWindow(5);
      return;
    }
    --count;
    if (w->m_bRunAgain) break;
    w->ShowWindow(0);
    // Brings the edit fields up to date from the view before DrawWindowResult uses the window.
    w->UpdateEditFieldsFromView();
    // Only a docked window marked to stay open passes 0; run frames and editors pass 1.
    const int closeAfter = docked ? (w->m_bStayOpen ? 0 : 1) : 1;
    const int r = qc::DrawWindowResult(*w, closeAfter);
    // Result 0 ends the command without showing the window again, whereas 2 brings it back. Any
    // other result counts as drawn and goes round once more.
    if (r == 0) {
      STDGlobeInfo()->SetParameter(key, 0);
      if (!editor && !docked) G().m_bEditDone = 1;
      return;
    }
    if (r == 2) {
      STDGlobeInfo()->SetParameter(key, 0);
      w->ShowWindow(5);
      return;
    }
    if (!editor && !docked) G().m_bEditDone = 0;
    w->m_bRunAgain = 1;
  }
  w->RunScript();
  w->m_bRunAgain = 0;
}

struct Cmd {
  const char* name;
  void (*fn)();
};
// Both RegisterCommands and CommandNames read this table, so a command added here is registered
// and listed together.
const Cmd kCommands[] = {
    {"QC_DRAW", &Draw},
    {"QC_EDIT", &Edit},
    {"QC_SCRIPT", &Script},
    {"QC_SCRIPT_DRAW", &ScriptDraw},
    {"QC_DRAW_DRAW", &DrawDraw},
    {"QC_SCRIPT_EDIT", &ScriptEdit},
    {"QC_RUN", &Run},
    {"QC_RUN_LAST", &RunLast},
    {"QC_OPEN", &Open},
    {"QC_MODIFY", &Modify},
    {"QC_CODE", &Code},
    {"QC_MENU", &Menu},
    {"QC_MENU_DRAW", &MenuDraw},
    {"QC_INDEX", &Index},
    {"QCSTORE", &Store},
    {"QCS", &StoreSearch},
    {"QCF", &OpenFile},
};

}  // namespace

// The text goes through "%s" because paths and names may contain percent signs, which would
// otherwise be read as format codes.
void Print(const std::string& text) { acutPrintf("%s", text.c_str()); }

// The result ends in a slash so that relative paths can be appended: "/work" becomes "/work/" and
// the root stays "/". If the folder cannot be read, the root is used.
std::string RunFolder() {
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return "/";
  std::string s = buf;
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// A cancel returns an empty string, while plain Enter returns the remembered value. One pair of
// enclosing quotes is removed, so a path pasted in quotes works; a single quote character is left
// alone because two are needed for a pair.
std::string AskRemembered(const std::string& prompt, const std::string& remembered) {
  char buf[4096] = {0};
  const int rc = acedGetString(0, prompt.c_str(), buf, sizeof buf);
  if (rc != RTNORM) return "";
  std::string answer = buf;
  if (answer.size() >= 2 && answer.front() == '"' && answer.back() == '"')
    answer = answer.substr(1, answer.size() - 2);
  return answer.empty() ? remembered : answer;
}

void RegisterCommands() {
  for (const Cmd& c : kCommands)
    acedRegCmds->addCommand(CQcGlobeInfo::kCommandGroup, c.name, c.name, 3, c.fn);
}
// Removing the group takes out the whole table in one call, since every command was added under
// that group.
void RemoveCommands() { acedRegCmds->removeGroup(CQcGlobeInfo::kCommandGroup); }

void DrawDraw() { DrawFromWindow(false); }
void ScriptDraw() { DrawFromWindow(true); }

void MenuDraw() {
  // Draws what OpenRunScriptFunction stored in m_RunOut before it issued QC_MENU_DRAW, so that
  // function has to come first.
  qc::AddOnlyACADScript(G().m_RunOut.m_script.m_asRunLines1);
  qc::DrawScriptOutput(G().m_RunOut, AcArray<AcDbObjectId>(), 0);
}

void Run() { qc::RunScriptFile(1); }
void RunLast() { qc::RunScriptFile(0); }

void Draw() {
  DwgSetting();
  if (!CQcWnd::CreateOrShow(CQcWnd::kFrmParam, "")) Print(kNoWindow);
  Focus();
}

void Script() {
  DwgSetting();
  if (!CQcWnd::CreateOrShow(CQcWnd::kFrmScript, "")) Print(kNoWindow);
  Focus();
}

void Edit() {
  G().ShowScriptWindows(0);
  JScript script;
  std::string file;
  // The trust question comes second in the condition below, so it is put only for a script that
  // was actually picked. Whatever the outcome, the windows hidden above are shown again at the
  // end.
  AcArray<AcDbObjectId> ids;
  // A script kept in a drawing is someone else's code: it opens (and runs later) only
  // under the host's trust rule.
  if (qc::PickScriptEntity(script, file, ids) && qc::MayRunDrawnScript(script)) {
    if (!OpenForEdit(script, file, ids)) Print(kNoWindow);
    Focus();
  }
  G().ShowScriptWindows(5);
}

void ScriptEdit() {
  const std::string key = STDGlobeInfo()->GetParameter(0);
  STDGlobeInfo()->SetParameter();
  if (CQcWnd* w = G().GetWndByKey(key); w && w->HasWindow()) w->ShowWindow(0);
  JScript script;
  std::string file;
  AcArray<AcDbObjectId> ids;
  if (qc::PickScriptEntity(script, file, ids) && qc::MayRunDrawnScript(script)) {
    CQcWnd* editor = CQcWnd::CreateOrShow(CQcWnd::kFrmScript, "");
    if (!editor) {
      Print(kNoWindow);
    } else {
      editor->SetEditScript(script, file);
      editor->m_ptEdit = qc::InsertPoint(script);
      editor->m_aEditIds = ids;
      editor->m_bEditFlag = 1;
      editor->m_nEditAction = script.m_nCurAction;
      Focus();
    }
  }
  // Looks the window up again by key instead of keeping the earlier pointer, because it may have
  // been closed while the user was picking.
  if (CQcWnd* w = G().GetWndByKey(key); w && w->HasWindow()) w->ShowWindow(5);
}

namespace {
// QC_OPEN and QC_MODIFY: the path asked with the remembered one; "" when none exists.
std::string AskScriptPath(const char* section) {
  Print("\n请输入脚本文件路径，可为相对路径[当前运行路径为]" + RunFolder() + ":");
  // Each command has its own section, so QC_OPEN and QC_MODIFY remember separate files.
  std::string path = G().ReadIni(section, "sQcfFile");
  path = AskRemembered("\nQuorvidQuorcodeQCF文件路径<\"" + path + "\">:", path);
  G().WriteIni(section, "sQcfFile", path);
  // The ini file keeps the path as typed. It is made absolute only here, so a remembered relative
  // path follows the run folder of the moment.
  const std::string abs = Absolute(path);
  if (!FileExists(abs)) {
    Print("找不到文件" + abs + "!");
    return "";
  }
  return abs;
}
}  // namespace

void Open() {
  const std::string path = AskScriptPath("QC_OPEN");
  if (!path.empty()) OpenInRunFrame(path);
}

void Modify() {
  const std::string path = AskScriptPath("QC_MODIFY");
  if (!path.empty()) OpenInEditor(path, nullptr);
}

void OpenFile() {
  const std::string remembered = G().ReadIni("QC_OPEN", "sQcfFile");
  plat::FileDialogRequest req;
  // The dialog starts in the folder of the last file. It shares the entry of QC_OPEN, so a file
  // chosen here is also the next one offered there.
  req.initialPath = CStringOpr::getPath(remembered) + "*.qcf";
  req.defaultExt = "qcf";
  req.filter = "QuorvidQuorcode QuorScript 文件(*.qcf)|*.qcf||";
  std::vector<std::string> files;
  if (!plat::Ui().FileDialog(req, files) || files.empty()) return;
  const std::string chosen = files[0];
  G().WriteIni("QC_OPEN", "sQcfFile", chosen);
  if (!FileExists(chosen)) return Print("找不到文件" + chosen + "!");
  OpenInRunFrame(chosen);
}

void Code() {
  const std::string key = STDGlobeInfo()->GetParameter(0);
  STDGlobeInfo()->SetParameter();
  CQcWnd* w = G().GetWndByKey(key);
  if (w && w->HasWindow()) w->ShowWindow(0);
  // Both early exits go through this, so a window hidden for the selection comes back when the
  // user gives up.
  auto showAgain = [&] {
    if (w && w->HasWindow()) w->ShowWindow(5);
  };
  Print("\n请选择图形：");
  AcArray<AcDbObjectId> ids;
  if (CAcEntOpr::GetSelIdArray(ids, "") <= 0 || ids.length() == 0) {
    Print("\n未有生成代码！");
    return showAgain();
  }
  const std::string remembered = G().ReadIni("QC_CODE", "sPtBase", "0,0,0");
  // The remembered point is already in world coordinates, so on Enter it is used without
  // conversion. A newly picked point is converted before it is stored, which keeps the two alike.
  AcGePoint3d base = CAcGeo3D::GetAcGePoint3D(remembered);
  const std::string prompt = "\n请输入基准点<" + remembered + ">:";
  // With no flags set, Enter is allowed and returns RTNONE, which is how the remembered point is
  // accepted; other failures end the command.
  acedInitGet(0, nullptr);
  ads_point p;
  const int rc = acedGetPoint(nullptr, prompt.c_str(), p);
  if (rc == RTNORM) {
    // A base point is a point: the origin of the user system counts.
    base = qc::UcsPointToWcs(AcGePoint3d(p[0], p[1], p[2]));
  } else if (rc != RTNONE) {
    return showAgain();
  }
  G().WriteIni("QC_CODE", "sPtBase", CAcGeo3D::SetAcGePoint3D(base));
  CJsCode code;
  code.m_ptBase = base;
  CAcDb2JsCode::AcDb2JScriptCode(code, ids);
  JScript script;
  // Started from a window, the generated code is added to that window's script and keeps its path;
  // otherwise it goes into a new script with no path.
  if (w) script = w->GetScript();
  code.Add2JScript(script);
  DwgSetting();
  CQcWnd* editor = CQcWnd::CreateOrShow(CQcWnd::kFrmScript, "");
  if (!editor) {
    Print(kNoWindow);
  } else {
    editor->SetEditScript(script, w ? script.m_sFilePath : std::string());
  }
  Focus();
}

void Menu() {
  Print("\n请输入脚本菜单路径，可为相对路径[当前运行路径为]" + RunFolder() + ":");
  std::string path = G().ReadIni("QC_MENU", "MENUFILE");
  path = AskRemembered("\nQuorvidQuorcodeMNI菜单文件路径<\"" + path + "\">:", path);
  G().WriteIni("QC_MENU", "MENUFILE", path);
  const std::string abs = Absolute(path);
  if (!FileExists(abs)) return Print("找不到文件" + abs + "!");
  JImgMenuArray menu;
  if (!menu.LoadToolbarFile(abs, 0, 1)) return Print("无法打开文件" + abs + "!");
  const int pages = menu.GetSize();
  if (pages >= 1) {
    // A page outside the menu is asked again; Enter keeps the current page.
    for (;;) {
      // Pages are shown from 1 but stored from 0: typing 3 sets m_nCurGroup to 2, and the prompt
      // then shows page 3.
      const std::string prompt = "\n请选择分页，共" + std::to_string(pages) + "页<第" +
                                 std::to_string(menu.m_nCurGroup + 1) + "页>:";
      char buf[256] = {0};
      // A cancel here ends only the page question; the menu still opens on its current page.
      if (acedGetString(1, prompt.c_str(), buf, sizeof buf) != RTNORM) break;
      const std::string answer = CStringOpr::TrimSpace(buf, 0);
      if (answer.empty()) break;
      const int page = plat::CLeadingInt(answer);
      if (page >= 1 && page <= pages) {
        menu.m_nCurGroup = page - 1;
        menu.SaveToolbarPostion(abs);
        break;
      }
    }
  }
  // The menu window is reached by function name, so a false result is reported as no window
  // available.
  if (!STDGlobeInfo()->RunFunction("QC_ShowMniMenu", abs, std::to_string(menu.m_nCurGroup)))
    Print(kNoWindow);
  Focus();
}

// The frame library's index image menu: it asks for the folder, writes the menu there
// and opens it.
void Index() { CFrameParam::BulidMniMenu(); }

void Store() { STDGlobeInfo()->RunFunction("QC_OpenQcStore", "", "", "", "", "", ""); }

// Repeats until a package is opened, the user cancels, or the input is empty or matches nothing,
// in which case the store itself opens. The list is fetched anew for each answer.
void StoreSearch() {
  for (;;) {
    char buf[1024] = {0};
    if (acedGetString(0, "\n访问QuorvidQuorcode商店或[输ID运行(ID)/输名称运行(名称)/列出全部(?)]:",
                      buf, sizeof buf) != RTNORM)
      return;
    const std::string answer = buf;
    if (answer.empty()) return Store();
    QcsArray list;
    QcsArray::GetWebQcsList(list);
    if (answer == "?" || answer == "？") {
      Print("--------------------------------------------------------------");
      Print("\n搜索QuorvidQuorcode商店，共计 " + std::to_string(list.GetSize()) + " 个开始列出：");
      Print("\n\tID | 名称 | 更新日期");
      for (int i = 0; i < list.GetSize(); ++i) {
        Print("\n\t" + list[i].GetString());
        // Pauses after indexes 20, 40 and so on, so the first stretch has 21 rows and later ones
        // 20. The last row never pauses: 21 packages run through, 22 stop once.
        if (i != 0 && i % 20 == 0 && i != list.GetSize() - 1) {
          char more[16];
          if (acedGetString(0, "\n按 ENTER 键继续:", more, sizeof more) != RTNORM) return;
        }
      }
      Print("\n列表结束。");
      Print("\n--------------------------------------------------------------");
      continue;
    }
    // An exact ID wins; a name opens a package only when it names exactly one.
    std::string id;
    for (int i = 0; i < list.GetSize(); ++i)
      if (list[i].m_sID == answer) id = answer;
    if (id.empty()) {
      std::vector<std::string> named;
      for (int i = 0; i < list.GetSize(); ++i)
        if (list[i].m_sName.find(answer) != std::string::npos) named.push_back(list[i].m_sID);
      // The name test is a case-sensitive substring search. Several hits print their IDs and ask
      // again, and no hit leaves id empty, which leads to the store.
      if (named.size() == 1) {
        id = named[0];
      } else if (named.size() > 1) {
        Print("\n有" + std::to_string(named.size()) + "个名称包含\"" + answer + "\"，请输入ID：");
        for (const std::string& n : named) Print("\n\t" + n);
        continue;
      }
    }
    if (id.empty()) return Store();
    std::string next;
    QcsArray::DownQcStore(id, "", next, "open");
    return;
  }
}

void OpenRunScriptFunction() {
  // The fields count from 0: 1 is the path, 5 says whether to run at once, and 6 is the button
  // number that selects the action. "|a.qcf||||1|2" runs a.qcf directly with the action of button
  // 2.
  const std::vector<std::string> f = ButtonFields(STDGlobeInfo()->GetParameter(0));
  const std::string path = AgainstRunningScript(Field(f, 1));
  if (Field(f, 5) == "1") {
    JScript script;
    const bool read = FileExists(path) && script.ReadFile(path, 0);
    // Discards whatever a failed read may have left, so only a completely read script or a blank
    // one goes on.
    if (!read) script = JScript();
    script.SetCurrentAction(script.m_actions.GetActByButton(plat::CLeadingInt(Field(f, 6))));
    CRunJScriptOut out(script);
    // From here on the changes go to the copy inside out, because that copy is the one executed.
    qc::AddOnlyACADScript(out.m_script.m_asRunLines1);
    qc::RunFlag(out.m_script) = 0;
    bool ran = false;
    {
      // Lives only for the run, so it has ended before the message box below can appear.
      const cadstdcustom::DrawingScriptRun responsive;
      ran = CLuaScript::ExecuteScript(out.m_script, out);
    }
    if (!ran) {
      std::string msg = "\n运行失败，请修改QuorvidQuorcode源代码文件！";
      if (read) msg += "\n" + path;
      plat::Ui().MessageBox(msg, "QuorvidQuorcode", plat::MB_OK);
      return;
    }
    if (out.m_script.GetAction(-1).m_nKind == 0) {
      // QC_MENU_DRAW reads m_RunOut, so the output must be stored before the command is issued.
      // Only an action of kind 0 is drawn this way.
      G().m_RunOut = out;
      CAcOpr::ExecuteCommand("QC_MENU_DRAW");
    }
    return;
  }
  DwgSetting();
  JScript script;
  script.ReadFile(path, 0);
  if (G().OpenScriptWindow(script, 0)) return;
  CQcWnd* frame = CQcWnd::CreateOrShow(CQcWnd::kFrmParam, "");
  if (!frame) return Print(kNoWindow);
  // A missing file still brings up the frame, just without a script in it.
  if (FileExists(path)) {
    script.SetCurrentAction(script.m_actions.GetActByButton(plat::CLeadingInt(Field(f, 6))));
    frame->SetEditScript(script, path);
  }
  frame->ShowWindow(5);
  Focus();
}

void OpenFrameParamFunction() {
  const std::vector<std::string> f = ButtonFields(STDGlobeInfo()->GetParameter(0));
  const std::string values = STDGlobeInfo()->GetParameter(1);
  // The path is field 0 here, unlike the other button functions, which have it in field 1.
  const std::string path = AgainstRunningScript(Field(f, 0));
  DwgSetting();
  if (!FileExists(path)) return;
  JScript script;
  script.ReadFile(path, 0);
  // The passed values are set before any window receives the script, so both the docked window and
  // the run frame start with them.
  CLuaScript::InitVar(script.m_variables, values);
  if (G().OpenScriptWindow(script, 0)) return Focus();
  CQcWnd* frame = CQcWnd::CreateOrShow(CQcWnd::kFrmParam, "");
  if (!frame) return Print(kNoWindow);
  frame->SetEditScript(script, path);
  Focus();
}

void OpenFrameScriptFunction() {
  // The whole parameter is the path; it is not split into button fields.
  OpenInEditor(AgainstRunningScript(STDGlobeInfo()->GetParameter(0)), nullptr);
}

void OpenMniMenuFunction() {
  const std::vector<std::string> f = ButtonFields(STDGlobeInfo()->GetParameter(0));
  const std::string path = AgainstRunningScript(Field(f, 1));
  if (!FileExists(path)) return Print("找不到文件" + path + "!");
  JImgMenuArray menu;
  if (!menu.LoadToolbarFile(path, 0, 1)) return Print("无法打开文件" + path + "!");
  // Opens on the page stored with the menu file; unlike QC_MENU, it does not ask for one.
  if (!STDGlobeInfo()->RunFunction("QC_ShowMniMenu", path, std::to_string(menu.m_nCurGroup)))
    Print(kNoWindow);
  Focus();
}

}  // namespace qccmd

// Defined here because kCommands is visible only in this file. The list is built on the first call
// and shared afterwards.
const std::vector<std::string>& CQcGlobeInfo::CommandNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& c : qccmd::kCommands) v.push_back(c.name);
    return v;
  }();
  return names;
}
