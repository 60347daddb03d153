#pragma once
// The start folder and current file a directory tree keeps in the frame settings file.
// Each host has a section of its own ("LeftView.<host>"), so the editor frame, the run
// frame and the project tabs no longer overwrite one another's folder; a host without
// a section yet reads the shared "LeftView" that older versions wrote.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CDirTreeSettings {
 public:
  static constexpr const char* kSection = "LeftView";
  static constexpr const char* kStartKey = "m_sStartPath";
  static constexpr const char* kCurKey = "m_sCurFile";

  // "LeftView" for an empty host, else "LeftView.<host>".
  static std::string Section(const std::string& host);
  // Reads the host's values; 1 when its section (or the shared one) held a start folder.
  static int Load(const std::string& settFile, const std::string& host, std::string& startPath,
                  std::string& curFile);
  // Writes the host's values; 1 on success.
  static int Save(const std::string& settFile, const std::string& host,
                  const std::string& startPath, const std::string& curFile);
};
