#pragma once
// Names the user types for new files and folders in the browsers, and the titles and
// folders the browsers derive from paths. A typed name is one component: it never
// reaches outside the folder it is created in.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CBrowseNames {
 public:
  // Empty when name may be created in a folder; otherwise the message to show (empty or
  // blank name, a path separator, "." or "..", control characters).
  static std::string CheckNewName(const std::string& name);
  // The name offered for a new file with this extension ("模型1" for ".qcf", ...).
  static std::string DefaultNewName(const std::string& ext);
  // A path in folder for name + ext that nothing uses yet (numbered when taken); empty
  // when the name is refused (error gets the message) or no free name is left.
  static std::string NewPath(const std::string& folder, const std::string& name,
                             const std::string& ext, std::string* error = nullptr);

  // 1 when path ends with one of the extensions (letter case ignored).
  static int IsFile(const std::string& path, const std::vector<std::string>& exts);
  // The folder of a current path: the path cut before its last separator when it names
  // a file of the extensions, else the path itself.
  static std::string CurrentFolder(const std::string& curFile, const std::vector<std::string>& exts);
  // The last component of a path (trailing separators ignored); empty for "/" or "".
  static std::string LastComponent(const std::string& path);
};
