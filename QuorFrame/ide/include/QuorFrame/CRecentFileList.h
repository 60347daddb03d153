#pragma once
// The editor's recent-file list: the six script files last opened or saved, newest
// first, stored in a section of the frame settings file under "RecentFile". Several
// frames may be open at once; saving merges with what the others stored meanwhile.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CRecentFileList {
 public:
  static constexpr int kMaxFiles = 6;
  static constexpr int kFirstId = 43043;  // command id of entry 0; entry i is kFirstId + i
  static constexpr const char* kKey = "RecentFile";
  static constexpr const char* kEmptyText = "无";

  // Replaces the list by the one stored in section (as stored, missing files too).
  void Load(const std::string& settFile, const std::string& section);
  // Stores the list: the files this list took in since it was loaded first, then the
  // stored list (other frames' entries), then the rest of this list; existing files
  // only, no path twice (letter case ignored), at most six. Non-zero when written.
  int Save(const std::string& settFile, const std::string& section) const;

  // Puts a file at the top; an entry equal to it (letter case ignored) and entries
  // whose files are gone leave the list.
  void Add(const std::string& path);
  // Entry pos: 1 and its path when the file exists (the caller opens it, which adds it
  // again); else the entry leaves the list and 0 comes back.
  int Choose(int pos, std::string& path);

  const std::vector<std::string>& Files() const { return m_files; }
  // What the menu shows: the entries, or the one text "无".
  std::vector<std::string> MenuTexts() const;

 private:
  std::vector<std::string> m_files;
  std::vector<std::string> m_added;  // taken in by Add since Load, newest first
};
