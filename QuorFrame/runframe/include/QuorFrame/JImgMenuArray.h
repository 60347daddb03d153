#pragma once
// An image menu: its groups in order, with the name its window shows and the group shown
// last, and its ".mni" file.
#include <string>
#include <vector>

#include "QuorFrame/JImgMenuItem.h"
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT JImgMenuArray : public std::vector<JImgMenuItem> {
 public:
  // Files larger than this are refused as damaged rather than read whole.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  static constexpr const char* kOpenFailText = "Could not open file %s.\n";
  static constexpr const char* kLoadFailText = "Unable to load Quorvid Menu File!";
  // Most groups, buttons of a group and buttons of a menu a file may give: far above
  // any real menu (a group shows at most 100 x 100 cells), and a bound on what a
  // hostile file costs (a line of two bytes would otherwise be a whole button). A file
  // beyond them is read up to them, and the reader says so.
  static constexpr std::size_t kMaxGroups = 1000;
  static constexpr std::size_t kMaxGroupButtons = 2000;
  static constexpr std::size_t kMaxButtons = 10000;
  static constexpr const char* kTooManyText =
      "Menu file %s holds more than a menu may: only its first %d groups, %d buttons of a "
      "group and %d buttons in all were read.";
  // What the writer says when a menu holds more than the reader would read back.
  static constexpr const char* kCutText =
      "Menu file %s was written with what a menu may hold, its first %d groups, %d buttons "
      "of a group and %d buttons in all: %d buttons and %d whole groups beyond them were left "
      "out.";

  JImgMenuArray() = default;
  JImgMenuArray(const JImgMenuArray&) = default;
  // Copies the groups only; file path, name and current group stay.
  JImgMenuArray& operator=(const JImgMenuArray& other);
  bool operator==(const JImgMenuArray& other) const;
  bool operator!=(const JImgMenuArray& other) const { return !(*this == other); }

  int GetSize() const { return static_cast<int>(size()); }
  // Removes the groups; file path, name and current group stay.
  void Reset() { clear(); }
  // Index of the first group named name, ignoring case; -1 when none.
  int FindItem(const std::string& name) const;

  // Reads a menu file (code page 936, UTF-8 or UTF-16 with a byte-order mark). With
  // bResolve the buttons' paths become absolute against the file's folder and their
  // parameters are split off; with bPreview the groups' pictures are made too. 1 when
  // at least one group was read. A file that cannot be opened or is damaged is reported
  // and changes nothing on disk; an empty file receives the default content. Groups and
  // buttons beyond the bounds above are left out and reported.
  int LoadToolbarFile(const std::string& path, int bResolve, int bPreview);
  // The same from lines held in memory (an edited menu not yet saved); path names the
  // file they stand for, so relative paths resolve as they would from it. Nothing is
  // read or written.
  int LoadToolbarLines(const std::vector<std::string>& lines, const std::string& path,
                       int bResolve, int bPreview);
  // The file's text: header, comment block, then each group line with its buttons, up
  // to the bounds above (what a reader reads back).
  std::string ToText() const;
  // Writes the menu (code page 936, CR LF lines; UTF-8 when a text cannot be held in
  // that code page, so nothing is lost), atomically. Groups and buttons beyond the
  // bounds are left out and the writer says how many. 1 written, 0 not.
  int SaveToolbarFile(const std::string& path) const;
  // Writes the current group and each group's current button into the existing file,
  // leaving every other line and every line end byte for byte as it was (its encoding
  // too). Writes nothing when the file cannot be read or nothing changed. 1 when the
  // file holds the position afterwards.
  int SaveToolbarPostion(const std::string& path) const;
  // Pictures of every group (JImgMenuItem::GetAllPreview).
  void GetAllPreview(int reread);

  // The lines of a new menu file: "DefaultMni.mni" of the location folder when it has
  // any, else the built-in example.
  static void GetDefaultContent(std::vector<std::string>& lines);

  std::string m_sFilePath;
  std::string m_sMenuName;
  int m_nCurGroup = 0;
};
