#pragma once
// The popup "最近的文件(&R)" of the editor frame's File menu, built from its recent-file
// list: one item per entry (command ids from 43043, the entry's position as the
// action's data), or the single item "无" when the list is empty.
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CRecentFileList;
class QAction;
class QMenu;

class QUORFRAMEUI_EXPORT CRecentFileMenu {
 public:
  static constexpr const char* kTitle = "最近的文件(&R)";
  static constexpr const char* kIdProperty = "commandId";
  // Replaces the menu's items by the list's.
  static void Fill(QMenu* menu, const CRecentFileList& list);
  // The entry position an item of the menu stands for; -1 for the "无" item.
  static int Position(const QAction* action);
};
