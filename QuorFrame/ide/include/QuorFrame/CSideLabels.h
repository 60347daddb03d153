#pragma once
// The labels of the editor's folder pane: each a title and a folder tree rooted at a
// start folder with its current file. The set and the active label are kept in the
// frame settings file; a defaults file and three built-in labels fill a first start.
#include <string>
#include <vector>

#include "QuorFrame/QuorFrameExport.h"

struct QUORFRAME_EXPORT CSideLabel {
  std::string title;
  std::string startPath;  // empty: the desktop
  std::string curFile;
  bool operator==(const CSideLabel&) const = default;
};

class QUORFRAME_EXPORT CSideLabels {
 public:
  static constexpr const char* kSection = "FrameScript";
  static constexpr const char* kCountKey = "LEFTVIEW_COUNT";
  static constexpr const char* kCurKey = "LEFTVIEW_CurView";
  static constexpr const char* kDefaultsFile = "FrameDefault.ini";
  // More labels than this in a file are taken as damage, not read.
  static constexpr int kMaxLabels = 256;

  // "LEFTVIEWSTATE_<i>_" + field.
  static std::string Key(int index, const std::string& field);
  // Reads the labels of section; stored paths are taken relative to installRoot. active
  // gets the stored index (default 0). Returns the number of labels read.
  static int Load(const std::string& file, const std::string& section,
                  const std::string& installRoot, std::vector<CSideLabel>& labels, int& active);
  // Writes count, active index and every label; keys of labels beyond the count stay.
  static int Save(const std::string& file, const std::string& section,
                  const std::vector<CSideLabel>& labels, int active);

  // "网络", "用户", "例子" on the download, user script and sample folders.
  static std::vector<CSideLabel> BuiltIn();
  // The defaults file in the local settings folder.
  static std::string DefaultsPath();
  // The labels a pane starts with: the stored ones, else those of the defaults file,
  // else the built-in ones; active is clamped into the list (0 when out of range).
  static std::vector<CSideLabel> Initial(const std::string& settFile, const std::string& section,
                                         int& active);

  // Titles of a label made on a folder: New label uses "新建图库" for a path without a
  // last component, Set label the path itself, Open label the picked item itself (or
  // "新建目录" when it has no folder part).
  static std::string TitleForNew(const std::string& path);
  static std::string TitleForSet(const std::string& path);
  static std::string TitleForOpen(const std::string& path);

  // The editor's "浏览文件夹" on its script file: enabled while the file's folder
  // exists; shows the file's folder with the desktop's file browser. 1 when shown.
  static int CanExploreFile(const std::string& filePath);
  static int ExploreFile(const std::string& filePath);
};
