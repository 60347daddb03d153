#pragma once
// An image menu: its groups in order, with the name its window shows and the group shown
// last, and its ".mni" file.
#include <string>
#include <vector>

#include "QuorFrame/JImgMenuItem.h"
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT JImgMenuArray : public std::vector<JImgMenuItem> {
 public:
  // The file's text: header, comment block, then each group line with its buttons.
  std::string ToText() const;
  // Writes the menu (code page 936, CR LF lines; UTF-8 when a text cannot be held in
  // that code page, so nothing is lost), atomically. 1 written, 0 not.
  int SaveToolbarFile(const std::string& path) const;

  std::string m_sFilePath;
  std::string m_sMenuName;
  int m_nCurGroup = 0;
};
