// Frames, editors, image menus and the store window opened from a script or a menu.
// The windows belong to the window session, reached by registered name; without one
// these functions open nothing.
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/FrameOpeners.h"
#include "QuorFrame/IScriptEditorFrame.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"
#include "qcfunc/QcFuncUtil.h"
#include "qcfunc/ScriptDocUtil.h"
#include "qcfunc/ScriptWindowRun.h"

using qcfunc::Param;

namespace {

constexpr const char* kNoWindowFile = "该文件不存在窗口！请确定为Quorcode(*.qcf)文件！";

std::string Extension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  return path.substr(dot);
}

void Open(const char* name, const std::vector<std::string>& params, void* object = nullptr) {
  STDGlobeInfo()->RunFunction(name, params, object, 1);
}

// A relative path names a file beside the running script; with no script running it
// stays as given.
std::string BesideScript(const std::string& path) {
  const std::string abs = qcfunc::AbsoluteToScript(path);
  return abs.empty() ? path : abs;
}

void OpenImageMenu(const std::string& file) {
  if (file.empty() || !CStringOpr::FindFile(file)) return;
  // The dialog reads the menu itself and reports a file it cannot read.
  Open(FrameOpeners::kOpenMniMenu, {file});
}

}  // namespace

void CRunJImage::OpenFrameParam() {
  const std::string file = BesideScript(qcfunc::ButtonFile(Param(0)));
  const std::string values = Param(1);
  if (file.empty() || !CStringOpr::FindFile(file)) return;
  const std::string ext = Extension(file);
  // An image menu is opened as the image menu it is, not read as a script.
  if (plat::CompareNoCase(ext, ".mni") == 0) {
    OpenImageMenu(file);
    return;
  }
  if (plat::CompareNoCase(ext, ".qcf") != 0) {
    plat::Ui().MessageBox(kNoWindowFile, "", plat::MB_OK);
    return;
  }
  JScript script;
  script.ReadFile(file, 0);
  script.m_sFilePath = file;
  CLuaScript::InitVar(script.m_variables, values);
  const int opened = qcfunc::OpenScriptWindowOrRefuse(script, nullptr, 0);
  if (opened != 0) return;
  FrameParamOpenRequest req;
  req.pScript = &script;
  req.sFile = file;
  Open(FrameOpeners::kOpenParam, {file}, &req);
}

void CRunJImage::OpenFrameScript() { Open(FrameOpeners::kOpenScript, {BesideScript(Param(0))}); }

void CRunJImage::OpenFrameScriptLib() { Open(FrameOpeners::kOpenScriptLib, {Param(0)}); }

void CRunJImage::OpenFrameScriptOpenFile() {
  const std::string key = Param(0);
  const std::string file = Param(1);
  if (file.empty() || !CStringOpr::FindFile(file)) return;
  IScriptEditorFrame* frame = CFrameGlobeInfo::FrameScript(key);
  if (!frame) return;
  Open(FrameOpeners::kScriptOpenFile, {file}, frame);
}

void CRunJImage::OpenMniMenu() { OpenImageMenu(qcfunc::ButtonFile(Param(0))); }

void CRunJImage::OpenQcStore() { Open(FrameOpeners::kOpenQcStore, {}); }
