// The file opener: each kind of file the suite knows goes to the window that suits it;
// other documents go to the desktop's opener, never anything that would run. And the
// look-up of an open script editor frame.
#include <cstdio>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/FrameOpeners.h"
#include "QuorFrame/IScriptWindow.h"
#include "QuorFrame/IScriptEditorFrame.h"
#include "QuorGrid/CTableParam.h"
#include "QuorStd/CJButtonParam.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "frameset/FrameCommands.h"
#include "platform/Encoding.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"

namespace {

bool IsOneOf(const std::string& ext, std::initializer_list<const char*> list) {
  for (const char* e : list)
    if (ext == e) return true;
  return false;
}

// Document types the desktop may open without asking: they show data, they run nothing.
bool IsDocument(const std::string& ext) {
  return IsOneOf(ext, {".txt", ".csv",  ".pdf", ".rtf",  ".xls", ".xlsx", ".doc", ".docx",
                       ".ppt", ".pptx", ".odt", ".ods",  ".odp", ".png",  ".jpg", ".jpeg",
                       ".bmp", ".gif",  ".tif", ".tiff", ".svg", ".dwg",  ".htm", ".html"});
}

// Hands the path to the desktop opener: documents at once, programs, launchers and
// scripts never, anything else once the person agreed (a run without a window
// declines). 1 when the opener took it.
int OpenWithDesktop(const std::string& path, const std::string& ext) {
  if (plat::IsRunnableFile(path) || IsOneOf(ext, {".desktop", ".sh", ".py", ".pl", ".exe", ".bat",
                                                  ".cmd", ".com", ".js", ".vbs", ".jar"})) {
    plat::Ui().MessageBox("不能打开程序、启动器或脚本文件：" + path, "Quorvid软件",
                          plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  if (!IsDocument(ext)) {
    const std::string ask = "“" + path + "”不是已知的文档类型，确定要交给系统打开吗？";
    if (plat::Ui().Question(ask, "Quorvid软件",
                            plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2,
                            plat::IDNO) != plat::IDYES)
      return 0;
  }
  return plat::OpenWithDesktop(path) ? 1 : 0;
}

// Runs a window function of the window library; 1 when it ran and took the file.
int RunWindow(const char* name, const std::vector<std::string>& params, void* object) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  if (!globe->HasFunction(name)) return 0;
  globe->SetResult(std::string());
  if (!globe->RunFunction(name, params, object)) return 0;
  return globe->GetResult(0) == "1" ? 1 : 0;
}

}  // namespace

int CFrameGlobeInfo::OpenXFile(const std::string& path, int mode, int shell) {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  const std::string ext = plat::AsciiLower(CStringOpr::getExt(path));

  if (IsOneOf(ext, {".qcf", ".lua", ".cpp", ".c", ".h", ".cxx"})) {
    // The script functions are always there; what opens is the window session's frame.
    if (mode == 1 || ext != ".qcf") {
      if (!globe->HasFunction(FrameOpeners::kOpenScript)) return 0;
      return globe->RunFunction("QC_OpenFrameScript", path, "", "", "", "", "") ? 1 : 0;
    }
    if (!globe->HasFunction(FrameOpeners::kOpenParam) && !globe->HasFunction(IScriptWindow::kOpenName))
      return 0;
    CJButtonParam button;
    button.m_sName = path;
    return globe->RunFunction("QC_OpenFrameParam", button.GetString("|"), "", "", "", "", "") ? 1
                                                                                              : 0;
  }
  if (ext == ".qsf") {
    // An unreadable table still opens, empty, as the user asked for a window.
    CTableParam table;
    table.LoadFile(path);
    return RunWindow(quorframe::kOpenTableFrame, {path}, &table);
  }
  if (ext == ".jif" || ext == ".dxf") {
    JDatabase db;
    if (ext == ".dxf")
      JDatabaseDxf::ReadDxf(db, path);
    else
      db.ReadFile(path, std::string(), 0);
    const std::string title = db.m_sName + " " + db.m_sGUID;
    return RunWindow(quorframe::kOpenImageFrame, {path, title}, &db);
  }
  if (ext == ".mni") return RunWindow(quorframe::kOpenImageMenu, {path}, nullptr);
  // Text files and office documents are shown by the desktop (as the office layer shows
  // a workbook); anything else only when the caller allows it.
  if (IsOneOf(ext, {".txt", ".xls", ".xlsx", ".doc", ".docx"}) || shell)
    return OpenWithDesktop(path, ext);
  return 0;
}

IScriptEditorFrame* CFrameGlobeInfo::FrameScript(const std::string& key) {
  std::string second;
  const std::string first = CStringOpr::SpliteString(key, CWndRegistry::kSeparator, &second);
  return dynamic_cast<IScriptEditorFrame*>(STDGlobeInfo()->WndLookUp(first, second));
}
