#pragma once
// A list of whole scripts with a file of its own (header 'h', bodies without previews).
#include <string>

#include "QuorFrame/JScript.h"
#include "QuorFrame/QuorFrameExport.h"
#include "platform/CArray.h"

class QUORFRAME_EXPORT JScriptArray : public plat::CArray<JScript, JScript&> {
 public:
  std::string m_sTag;

  JScriptArray();
  JScriptArray(const JScriptArray& other);
  JScriptArray& operator=(const JScriptArray& other);
  ~JScriptArray() override;

  // Version 0, tag, count, bodies in mode 2. Reading refuses another version, empties
  // the list and stops with 0 at the first script that fails.
  int ESerialize(plat::CArchive& ar);
  // Writes the list file (atomically). 1 on success.
  int SaveFile(const std::string& path);
  // Reads the list file, also inside a ZIP wrapping. 0 when missing or not a list file.
  int ReadFile(const std::string& path);
};
