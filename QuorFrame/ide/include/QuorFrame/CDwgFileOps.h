#pragma once
// The file side of the drawing library: the drawings of a folder, the texts the list
// shows for them, and the renames, copies, moves and removals its commands make. Names
// typed by the user never leave the folder shown; a copy never lands on its own source
// and never leaves a half-written drawing behind.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

struct QUORFRAME_EXPORT DwgFileEntry {
  std::string name;  // with its extension
  std::string path;  // the folder and the name
  uint64_t size = 0;
  std::time_t mtime = 0;
};

// The drawing of the last copy or cut, waiting for a paste; only the last one counts.
struct QUORFRAME_EXPORT DwgClipboard {
  std::string copySrc;
  std::string cutSrc;
};

class QUORFRAME_EXPORT CDwgFileOps {
 public:
  static constexpr const char* kExt = ".dwg";
  static constexpr const char* kNewFolderName = "新建图库";

  enum Result { kOk = 0, kBadName, kExists, kSameFile, kMissing, kCancelled, kFailed };

  // A file or folder name that stays in its folder: not empty, no separator, not "."
  // or "..", no control characters.
  static bool IsValidName(const std::string& name);
  // The path names a drawing: its extension is ".dwg" (any case) and it is no folder.
  static bool IsDwgFile(const std::string& path);
  // The folder of a drawing path; any other path as it stands.
  static std::string FolderOf(const std::string& path);
  static std::string Join(const std::string& folder, const std::string& name);
  static std::string FileNameOf(const std::string& path);

  // The drawings of a folder, sorted by name without regard to case. False, with the
  // reason, when the folder cannot be read.
  static bool ListFolder(const std::string& folder, std::vector<DwgFileEntry>& out,
                         std::string* err = nullptr);
  // "%dKB" of whole thousands of bytes.
  static std::string SizeText(uint64_t bytes);
  // "%Y-%m-%d %H:%M" in local time.
  static std::string TimeText(std::time_t t);

  // Renames a file of the folder. A new name that is taken is refused (never replaced).
  static int Rename(const std::string& folder, const std::string& oldName,
                    const std::string& newName, std::string* err = nullptr);
  static int Remove(const std::string& path, std::string* err = nullptr);
  // Copies src over dst through a temporary file beside dst. Refuses dst when it is src
  // itself (under any name) and, without bOverwrite, when it exists.
  static int Copy(const std::string& src, const std::string& dst, bool bOverwrite,
                  std::string* err = nullptr);
  // Pastes the clipboard's drawing into the folder: onto the selected drawing when a name
  // is given, else under the source's own name. An existing target is replaced only when
  // confirmOverwrite says so. A cut source is removed after its copy and the cut emptied;
  // a cut onto itself leaves the file in place. target receives the path pasted to.
  static int Paste(DwgClipboard& clip, const std::string& folder, const std::string& selectedName,
                   const std::function<bool(const std::string& target)>& confirmOverwrite,
                   std::string* target = nullptr, std::string* err = nullptr);
  // A folder named name in parent; an existing one is refused.
  static int NewFolder(const std::string& parent, const std::string& name,
                       std::string* err = nullptr);
  // Removes a folder only when it is empty.
  static int RemoveEmptyFolder(const std::string& folder, std::string* err = nullptr);
};
