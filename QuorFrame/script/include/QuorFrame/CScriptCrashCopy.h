#pragma once
// The copy of an editor's script written before a run and removed when the run returns.
// Each process and frame has its own file, and the copy carries the path of the file
// it was edited from, so frames and programs never take or delete each other's copy.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class JScript;

class QUORFRAME_EXPORT CScriptCrashCopy {
 public:
  static constexpr const char* kAskOpen = "系统发现异常退出保存的文件，是否打开？";
  static constexpr const char* kAskDelete = "是否删除异常退出保存的文件？";
  // Shared name of older versions; still offered when found.
  static constexpr const char* kLegacyName = "AutoSaveScript.qcf";

  // The copy of this process for a frame key ("CFrameScript=|=0") in the local folder.
  static std::string PathFor(const std::string& frameKey);
  // Writes the copy atomically. 1 when written.
  static int Write(const JScript& script, const std::string& filePath, const std::string& frameKey);
  static void Remove(const std::string& frameKey);
  // Copies left by processes that are gone (and the older shared copy), oldest first.
  static std::vector<std::string> FindLeftovers();
  // Reads a copy: the script and the file it was edited from. 0 when unreadable.
  static int Read(const std::string& copy, JScript& script, std::string& filePath);
};
