#pragma once
// A folder tree of the drawing library: folders and drawings (".dwg") below the
// library's root, or below the desktop when it has none. Choosing a folder or a drawing
// refills the library's drawing list; a drawing is also shown in the preview. Carries
// the folder commands of the library's menus. Folders are read when they are opened, so
// a large or looping tree costs nothing until it is browsed.
#include <QWidget>
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class CFrameLib;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class QUORFRAMEUI_EXPORT CViewLibLeft : public QWidget {
 public:
  static constexpr int kTreeId = 50102;
  static constexpr const char* kSection = "ViewLibLeft";
  enum Command {
    ID_NEW_FOLDER = 32886,
    ID_DEL_FOLDER = 32889,
    ID_DEL_FOLDER2 = 32952,
    ID_ADD_FILE = 32895,
    ID_ADD_BLOCK = 32896,
    ID_LOCAL_LIB = 32891,
    ID_OTHER_LIB = 32893,
  };

  // `label` names the tree's own settings section ("ViewLibLeft.<label>"), so trees
  // side by side keep their own roots; without one the tree uses "ViewLibLeft".
  explicit CViewLibLeft(QWidget* parent = nullptr, const std::string& label = std::string());
  // Writes the root and the current item to the frame settings file.
  ~CViewLibLeft() override;
  static std::string SectionOf(const std::string& label);

  // The current folder: the selected path, or the folder of a selected drawing.
  std::string GetCurSelPath() const;
  // Lists the root again: the desktop when m_sStartPath is empty, else its items.
  void FillRoot();
  // Opens the tree down to a path below the root and selects it; false when it is not
  // there.
  bool PopulateTree(const std::string& path);
  QTreeWidgetItem* ItemOfPath(const std::string& path) const;
  static std::string PathOf(const QTreeWidgetItem* item);
  // The folder shown as the desktop.
  static std::string DesktopPath();

  bool OnCmdMsg(int id);
  void OnNew();
  void OnDel();
  void OnAddFile();
  void OnAddBlk();
  QMenu* MakeContextMenu(QWidget* parent);
  QTreeWidget* GetTreeCtrl() const { return m_wndTree; }

  QTreeWidget* m_wndTree = nullptr;
  std::string m_sStartPath;
  std::string m_sCurrentDwg;
  CFrameLib* m_pFrame = nullptr;
  const std::string m_sSection;

 private:
  void OnSelchanged(QTreeWidgetItem* item);
  QTreeWidgetItem* AddEntry(QTreeWidgetItem* parent, const std::string& path, bool folder);
  void FillChildren(QTreeWidgetItem* item);
  void Refresh(QTreeWidgetItem* item);
};
