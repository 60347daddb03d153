#pragma once
// One folder's entries as the directory tree lists them: sub-folders first, then the
// files of the wanted extensions, each sorted by name. Reading never follows a linked
// folder back into one of the folders above it, and a folder that cannot be read gives
// a message instead of entries.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CDirListing {
 public:
  enum : int { kFiles = 1, kHidden = 2 };

  struct Entry {
    std::string name;
    std::string path;
    bool isDir = false;
    bool isLink = false;
    // A linked folder that leads back to the listed folder or one above it: shown, but
    // never opened, so the tree cannot grow without end.
    bool isLoop = false;
  };

  // Lists folder. flags: kFiles adds files (all files when exts is empty, else those
  // ending with one of exts), kHidden adds names starting with ".". ancestors are the
  // real (canonical) paths of the folders the tree has opened above this one. False and
  // error set when the folder cannot be read.
  static bool List(const std::string& folder, const std::vector<std::string>& exts, int flags,
                   const std::vector<std::string>& ancestors, std::vector<Entry>& out,
                   std::string& error);
  // The real path of a folder (links resolved), or the path itself when it cannot be
  // resolved.
  static std::string RealPath(const std::string& path);
};
