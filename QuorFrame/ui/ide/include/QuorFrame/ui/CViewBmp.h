#pragma once
// The drawing list of the drawing library: the drawings of one folder as thumbnails,
// icons, a list or a table, with the library's file commands (choose, delete, rename,
// cut, copy, paste, select all, invert). The drawing chosen is left in two strings
// shared by every list, which the caller reads once the library window has hidden
// itself. Thumbnails come from the drawings' own previews through a cache of their own
// and are read after the list is shown, a few at a time.
#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "QuorFrame/CDwgFileOps.h"
#include "QuorFrame/CDwgThumbnail.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CFrameLib;
class QListView;
class QMenu;
class QStackedWidget;
class QStandardItemModel;
class QTreeView;

class QUORFRAMEUI_EXPORT CViewBmp : public QWidget {
  Q_OBJECT

 public:
  // List styles, as the two low style bits of a list give them.
  enum { LVS_ICON = 0, LVS_REPORT = 1, LVS_SMALLICON = 2, LVS_LIST = 3 };
  enum Command {
    ID_INSERT = 32901,
    ID_REPLACE = 32902,
    ID_RENAME = 32898,
    ID_DELETE = 32889,
    ID_CUT = 32905,
    ID_COPY = 32908,
    ID_PASTE = 32910,
    ID_PROPERTIES = 32912,
    ID_SELECT_ALL = 32938,
    ID_INVERT = 32941,
  };
  static constexpr const char* kCaption = "Quorvid软件";
  // Thumbnails read in one pass of the event loop.
  static constexpr int kThumbBatch = 24;

  // The chosen drawing, shared by every list: the full path after a selection change,
  // a choose, a copy or a cut; the folder with a trailing separator after a delete or
  // a paste. The file name with its extension.
  static std::string m_strPathCurDwg;
  static std::string m_strFileCurDwg;

  explicit CViewBmp(QWidget* parent = nullptr);
  ~CViewBmp() override;

  // Refills the list from the library tree's current folder.
  void FormatList();
  // Refills the list from a folder, or from the folder of a drawing with that drawing
  // selected.
  void FormatList(const std::string& path);
  // The folder the list shows.
  const std::string& GetFolder() const { return m_sFolder; }

  // Adds a packed bitmap (header, colour table, rows) to the image list, yellow as the
  // mask colour; its index, or -1 (with a message) when the bitmap is damaged.
  int AddBmp(const uint8_t* dib, size_t size);
  // Adds a picture, black as the mask colour.
  int AddBmp(const QPixmap& bitmap);
  // Adds an 8-bit indexed bitmap in the thumbnail colours, yellow as the mask colour.
  // The buffer is taken and freed. -1 (with a message, nothing added) when damaged.
  int AddWmf(std::vector<uint8_t> dib);
  int GetImageCount() const { return static_cast<int>(m_images.size()); }
  QPixmap GetImage(int index) const;
  // Empties the image list; with a size, later images are made at that size.
  void ResetImageList(const QSize& size);
  QSize GetImageSize() const { return m_imageSize; }

  int GetViewStyle() const { return m_nStyle; }
  void SetViewStyle(int style);
  // Report columns: appended with a width; removed by index.
  void InsertColumn(const std::string& title, int width);
  void DeleteColumn(int index);
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  std::string GetColumnTitle(int index) const;
  // Lines the icons up on the grid (the icon styles only).
  void Arrange();

  int GetItemCount() const;
  std::string GetItemText(int row, int column = 0) const;
  int GetItemImage(int row) const;
  bool IsSelected(int row) const;
  void SetSelected(int row, bool bSelected);
  // The first selected item in list order, or -1.
  int GetFirstSelected() const;

  // Reads up to max waiting thumbnails (all with -1); the number still waiting.
  int LoadThumbnails(int max = -1);
  int PendingThumbnails() const { return static_cast<int>(m_pending.size()); }

  // The commands; false for an id that is not the list's.
  bool OnCmdMsg(int id);
  void OnInsert();
  void OnDel();
  void OnCut();
  void OnCopy();
  void OnPaste();
  void OnSelectAll();
  void OnInvertSelection();
  // Starts editing the first selected item's name.
  void OnRename();
  // Renames the item's file; false (with a message, the label kept) when refused.
  bool RenameItem(int row, const std::string& newName);
  // The context menu of the list.
  QMenu* MakeContextMenu(QWidget* parent);

  QListView* GetListView() const { return m_pList; }
  QTreeView* GetReportView() const { return m_pReport; }
  QWidget* GetActiveView() const;

  CFrameLib* m_pFrame = nullptr;
  bool m_bThumbnail = true;
  std::string m_sCopySrc;
  std::string m_sCutSrc;
  std::string m_sPasteTarget;
  CDwgThumbCache m_cache;

 private:
  void OnItemchanged();
  void ApplyStyle();
  void SetItemImage(int row, int image);
  std::string CurrentFolder() const;
  std::string SelectedName() const;
  void ScheduleThumbnails();
  int AddImage(QImage img, QRgb mask);

  QStackedWidget* m_pStack = nullptr;
  QListView* m_pList = nullptr;
  QTreeView* m_pReport = nullptr;
  QStandardItemModel* m_pModel = nullptr;
  std::vector<QPixmap> m_images;
  QSize m_imageSize{CDwgThumbnail::kWidth, CDwgThumbnail::kHeight};
  std::vector<std::pair<std::string, int>> m_columns;
  std::vector<int> m_pending;  // rows whose thumbnail is still the placeholder
  std::string m_sFolder;
  int m_nStyle = LVS_ICON;
  unsigned m_nGeneration = 0;
  bool m_bTimerQueued = false;
  bool m_bFilling = false;
};
