#pragma once
// The copy of an edited script written before a preview run and deleted after it; one
// left behind means the program ended during a run. Each process and editor frame has
// a copy of its own ("AutoSaveScript-<pid>-<frame>.qcf" in the local settings folder),
// and the copy carries the path of the file it was edited from, so no two runs clobber
// each other's copy and a recovered copy is never paired with another frame's path.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class JScript;

class QUORFRAME_EXPORT CScriptCrashCopy {
 public:
  // frameKey names the editor frame inside the process (its window key).
  explicit CScriptCrashCopy(const std::string& frameKey);
  ~CScriptCrashCopy();
  CScriptCrashCopy(const CScriptCrashCopy&) = delete;
  CScriptCrashCopy& operator=(const CScriptCrashCopy&) = delete;

  const std::string& Path() const { return m_sPath; }
  // Writes the script and the path it was edited from; false when it could not be
  // written (the run goes on without a copy).
  bool Write(JScript& script, const std::string& sourcePath);
  // Removes this frame's copy (nothing when there is none).
  void Remove();

  // Copies left by processes that are no longer running, oldest first.
  static std::vector<std::string> FindLeftovers();
  // Reads a copy: the script and the path it was edited from. False for a damaged copy.
  static bool Read(const std::string& copyPath, JScript& script, std::string& sourcePath);

 private:
  std::string m_sPath;
};
