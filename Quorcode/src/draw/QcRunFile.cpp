// QC_RUN and QC_RUN_LAST: a script file (and a text script) run and placed.
#include <malloc.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "QuorCADStd/DrawingScriptRun.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorStd/CStringOpr.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/QcDraw.h"
#include "Quorcode/QcScriptFields.h"
#include "shell/QcCommands.h"

namespace qc {

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Absolute(const std::string& path, const std::string& folder) {
  if (path.empty()) return path;
  if (path[0] == '/') return path;
  return folder + path;
}

int ReadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  std::string line;
  lines.clear();
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return in.bad() ? 0 : 1;
}

}  // namespace

int SaveScriptOver(JScript& script, const std::string& path) {
  // The script writer goes through a temporary file in the same folder and a rename, so a
  // failed write leaves the user's file whole.
  const std::string keep = script.m_sFilePath;
  const int ok = script.SaveFile(path, 0);
  script.m_sFilePath = keep;
  return ok ? 1 : 0;
}

void RunScriptFile(int askFiles) {
  CQcGlobeInfo& g = *QcGlobeInfo();
  const std::string runDir = qccmd::RunFolder();
  std::string qcfEntry = g.ReadIni("QC_RUN", "sQcfFile");
  std::string txtEntry = g.ReadIni("QC_RUN", "sTxtFile");
  if (askFiles) {
    qccmd::Print("\n请输入脚本文件路径，可为相对路径[当前运行路径为]" + runDir + ":");
    qcfEntry =
        qccmd::AskRemembered("\nQuorvidQuorcodeQCF文件路径<\"" + qcfEntry + "\">:", qcfEntry);
    g.WriteIni("QC_RUN", "sQcfFile", qcfEntry);
    txtEntry = qccmd::AskRemembered("\n文本脚本TXT文件<\"" + txtEntry + "\">:", txtEntry);
    g.WriteIni("QC_RUN", "sTxtFile", txtEntry);
  }
  const std::string qcf = Absolute(qcfEntry, runDir);
  JScript script;
  // A script file that is missing or does not read is said, not run as an empty script.
  if (!Exists(qcf)) {
    qccmd::Print("找不到文件" + qcf + "!");
    return;
  }
  if (!script.ReadFile(qcf, 0)) {
    qccmd::Print("无法打开文件" + qcf + "!");
    return;
  }
  const JScript asRead = script;
  const std::string txt = Absolute(txtEntry, runDir);
  std::vector<std::string> extra;
  bool txtUnreadable = false;
  if (!txtEntry.empty() && Exists(txt)) {
    if (!ReadLines(txt, extra)) {
      extra.clear();
      txtUnreadable = true;
    }
  } else if (!txtEntry.empty()) {
    extra.push_back(txtEntry);
  }
  script.m_asRunLines1 = extra;
  CRunJScriptOut out(script);
  const JAction act = out.m_script.GetAction(-1);
  if (act.m_bGrips == 0) {
    AddOnlyACADScript(out.m_script.m_asRunLines1);
    RunFlag(out.m_script) = 0;
    bool ran = false;
    {
      // The window paints meanwhile, and Esc stops a run that does not end.
      const cadstdcustom::DrawingScriptRun responsive;
      ran = CLuaScript::ExecuteScript(out.m_script, out);
    }
    if (!ran) {
      std::string msg = "\n运行失败，请修改QuorvidQuorcode源代码文件！\n" + qcfEntry;
      if (!txtUnreadable && !txtEntry.empty()) msg += "\n" + txtEntry;
      if (!out.m_sError.empty()) msg += "\n" + out.m_sError;
      qccmd::Print(msg);
      return;
    }
  }
  // The run is done with once placed: its entities go as they are drawn, so a large
  // output is not held twice.
  if (act.m_nKind == 0) DrawScriptOutput(out, AcArray<AcDbObjectId>(), 0, nullptr, true);
  // The run's model and Lua state are gone: the pages they leave free go back to the
  // system, so the host does not keep a large run's memory for the rest of the session.
  malloc_trim(0);
  if (out.m_script.m_variables != asRead.m_variables) {
    JScript save = asRead;
    save.m_variables = out.m_script.m_variables;
    if (!SaveScriptOver(save, qcf)) qccmd::Print("\n无法保存文件" + qcf + "!");
  }
}

}  // namespace qc
