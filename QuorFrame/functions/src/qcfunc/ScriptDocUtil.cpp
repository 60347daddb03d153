/*
 * Looks up a script document by its key, writes a changed one back to its file and takes the file
 * name out of a button text.
 */
#include "qcfunc/ScriptDocUtil.h"

#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorFrame/JScript.h"
#include "QuorStd/CJButtonParam.h"
#include "QuorStd/CStringOpr.h"
#include "qcfunc/QcFuncUtil.h"

namespace qcfunc {

JScript* ScriptOfKey(const std::string& key, int* loaded) {
  return CRunJImage::GetMemeryFile(key, loaded);
}

int SaveToKeyFile(const std::string& key, JScript& script) {
  if (key.empty()) return 0;
  const std::string file = AbsoluteToScript(key);
  if (file.empty() || !CStringOpr::FindFile(file)) return 0;
  // The check gets the same resolved path that SaveFile writes, so a relative key is judged by its
  // real target.
  if (CLuaRestricted::RefuseWrite("script file", file)) return 0;
  return script.SaveFile(file, 0) ? 1 : 0;
}

std::string ButtonFile(const std::string& button) {
  CJButtonParam fields;
  fields.SetString(button, "|");
  return fields.m_sName;
}

}  // namespace qcfunc
