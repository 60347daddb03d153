#pragma once
// The directory tree of the browsers: the folders and the files of chosen extensions
// below a start folder (the desktop when none is set), read lazily as folders open.
// Hosts fill its public members to say what to show and whom to notify on a double
// click or a selection change; the view creates files and folders, opens the desktop's
// file browser, refreshes branches and keeps its start folder and current file in the
// frame settings file under its host's key.
#include <QEvent>
#include <QPointer>
#include <QTreeView>
#include <functional>
#include <string>
#include <vector>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class CDirTreeModel;
class QLabel;
class QMenu;

class QUORFRAMEUI_EXPORT CViewDirTree : public QTreeView {
 public:
  enum : int {
    IDC_TREE = 50102,
    IDC_LINK = 50103,
    ID_DIR_SHELLOPEN = 33008,
    ID_DIR_REFLASH = 33009,
    ID_NEW_QCF = 43070,
    ID_NEW_LUA = 43077,
    ID_NEW_MNI = 43076,
    ID_NEW_TXT = 43075,
    ID_DIR_NEWDIR = 43071,
    ID_DIR_SETPATH = 33024,
    ID_DIR_RESETPATH = 33025,
    ID_LIB_NEW = 32886,
    ID_LIB_DEL = 32889,
    ID_LIB_DEL2 = 32952,
    // The owner's command that carries out "show only this folder" and "reset".
    ID_OWNER_SETPATH = 43029,
  };

  // The command a tree posts to its owner window (in place of a posted WM_COMMAND).
  class CommandEvent : public QEvent {
   public:
    explicit CommandEvent(int id) : QEvent(Type()), m_nID(id) {}
    static QEvent::Type Type();
    int m_nID;
  };

  explicit CViewDirTree(QWidget* parent = nullptr);
  ~CViewDirTree() override;
  // The factory hosts hand to their pane containers (CWndSliderView::CreateView).
  static QWidget* CreateObject(QWidget* parent) { return new CViewDirTree(parent); }

  void SetFileExt(const std::string& ext);
  void SetFileExt(const std::vector<std::string>& exts);
  const std::vector<std::string>& GetFileExt() const { return m_arFileExt; }
  // 1 when path ends with one of the filter extensions.
  int IsFile(const std::string& path) const;
  // The current folder: the current file's folder when it is a file of the filter,
  // else the current path itself.
  std::string GetCurSelPath() const;
  // Shows the items of path (the desktop for an empty or missing path); the start
  // folder is left as it is.
  void SetRootPath(const std::string& path);
  // The folder whose items are shown ("" for the desktop).
  const std::string& GetRootPath() const { return m_sRootPath; }
  // Fills the tree from the start folder and opens it down to the current file.
  void FillTree();
  // Expands the tree down to a path; false when the path is not below the root.
  bool PopulateTree(const std::string& path);
  // Expands to the path and selects it (a selection change follows).
  bool SelectPath(const std::string& path);
  // The path of an item ("" for none or a note row).
  std::string PathOf(const QModelIndex& index) const;
  QModelIndex IndexOfPath(const std::string& path);
  void AddLinkedView(QWidget* view);
  // File items show their extensions (the default) or only their names.
  void SetShowExt(bool show);
  // Hosts decide whether items carry check boxes.
  void SetCheckBoxes(bool on);
  // The message of the last folder that could not be read.
  std::string LastReadError() const;
  // The desktop folder an empty start folder stands for.
  static std::string DesktopPath();

  void SetVisitWebText(const std::string& text);
  QLabel* GetLink() const { return m_linkVisitWeb; }
  bool IsLinkShown() const;

  // Reads this host's start folder and current file (see m_sHostKey); 1 when stored.
  int LoadSettings();
  int SaveSettings() const;

  // Commands (the context menu's and the hosts').
  bool OnCommand(int id);
  void BuildContextMenu(QMenu& menu);
  void OnItemexpanding();
  void OnSelchanged();
  void OnDirReflash();
  void OnDirReflash(const QModelIndex& item);
  void OnDirShellopen();
  void OnDirSetpath();
  void OnDirResetpath();
  // The path of the new file, or "" when nothing was made.
  std::string OnMenuNew(const std::string& ext);
  std::string OnDirNewdir();
  void OnNew();
  void OnDel();
  void OnStaticWebsite();

  std::string m_sStartPath;  // "" is the desktop
  std::string m_sCurFile;
  int m_bFilled = 1;  // hosts' own flag while they refill
  QPointer<QWidget> m_pOwnerWnd;
  std::vector<QPointer<QWidget>> m_arLinkedViews;
  std::vector<std::string> m_arDblClkFunc, m_arDblClkParam, m_arSelFunc, m_arSelParam;
  int m_bReselected = 0;
  std::string m_sVisitWebText;
  std::function<void()> m_pfnVisitWeb;
  // The settings section of this tree is "LeftView.<m_sHostKey>"; a tree without a key
  // stores nothing, as it has no section of its own.
  std::string m_sHostKey;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Notify(const std::vector<std::string>& funcs, const std::vector<std::string>& params);
  void UpdateLink();
  bool LinkWanted() const;
  std::string TargetFolder() const;
  void ReselectAndExpand();
  bool Ask(const std::string& text) const;

  CDirTreeModel* m_model = nullptr;
  QLabel* m_linkVisitWeb = nullptr;
  std::vector<std::string> m_arFileExt;
  std::string m_sRootPath;
  bool m_bTreeFilled = false;
};
