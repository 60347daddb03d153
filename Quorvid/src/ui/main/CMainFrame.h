#pragma once
// Quorvid's main window: one tab per open script with the script's own run-time window,
// the project bar on the left, window placement, bar layout and recent files kept
// between starts.
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "QuorCtrl/frame/JTabMDIFrameWnd.h"
#include "QuorFrame/JScript.h"

class QDockWidget;
class QMenu;
class CWndSliderView;
class CViewDirTree;

class CFrameLib;
class CFrameWord;

namespace quorvid {

class CMainFrame;

// The caption of the program's windows and messages.
inline constexpr const char* kCaption = "Quorvid";

// A script document: the script, the file it came from (empty for a new one) and its
// tab title.
struct CQuorvidDoc {
  JScript script;
  std::string path;
  std::string title;
  std::string openPath;
  std::string savedText;  // the script as last read or saved, to tell a change
};

// The view of one document: hosts the script's run-time window.
class CQuorvidView : public QWidget {
 public:
  CQuorvidView(CQuorvidDoc* doc, QWidget* parent);
  ~CQuorvidView() override;
  CQuorvidDoc* Doc() const { return m_doc; }
  // Opens the script's window in the view; a script that describes none gets a window
  // for a moment-added window action, and its actions are restored afterwards.
  bool OpenWindow();
  bool OpenWindowTrusted();
  // The script with the values the window shows now.
  JScript CurrentScript() const;
  QWidget* ScriptWindow() const;

 private:
  CQuorvidDoc* m_doc;
};

// The project bar's frame: a slider of directory tabs, stored in section "ProjFrame".
class CProjFrame : public QWidget {
 public:
  CProjFrame(CMainFrame* main, QWidget* parent);
  ~CProjFrame() override;
  CWndSliderView* Slider() const { return m_slider; }
  int AddDirView(const std::string& title, const std::string& startPath, bool newTab);
  CViewDirTree* ActiveDirView() const;
  void SaveProjState() const;
  void LoadProjState();
  void OnNewTab();     // "新开"
  void OnLocate();     // "定位"
  void OnDelete();     // "删除"
  void OnSelect();     // "选择"
  void OpenCurrentFile(int viewOnly);
  // The command group: the first tab, a pane of one command tree per tool-bar group.
  CWndSliderView* CmdGroup() const { return m_cmdGroup; }
  // Builds it again from the tool-bar files as they are now, keeping the active group.
  void RebuildCmdGroup();
  int m_bQuickLook = 0;
  int m_bInsert = 1;

 protected:
  bool event(QEvent* e) override;

 private:
  void BuildBars();
  void CreateCmdGroup(bool atCreation);
  void FillCmdGroup(bool atCreation);
  CMainFrame* m_main;
  CWndSliderView* m_slider = nullptr;
  CWndSliderView* m_cmdGroup = nullptr;
};

class CMainFrame : public JTabMDIFrameWnd {
 public:
  explicit CMainFrame(QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Opens a script file in a new tab; null (with a message) when it cannot be read.
  CQuorvidView* OpenDocumentFile(const std::string& path);
  CQuorvidView* NewDocument();
  // Saves the document of the view; an empty path asks for one. False when not saved.
  bool SaveDocument(CQuorvidView* view, std::string path = std::string());
  bool SaveDocumentAs(CQuorvidView* view);
  // Closes the view's document; a modified one is asked about first. False when kept.
  bool CloseDocument(CQuorvidView* view);
  CQuorvidView* CurrentView() const;
  std::vector<CQuorvidView*> Views() const;
  bool IsModified(CQuorvidView* view) const;

  // Placement and bar layout to and from the frame settings file.
  void SaveLayout();
  void LoadLayout();

  const std::vector<std::string>& RecentFiles() const { return m_recent; }
  void AddRecentFile(const std::string& path);
  static std::string RecentFileStore();

  QDockWidget* ProjBar() const { return m_projBar; }
  CProjFrame* ProjFrame() const { return m_projFrame; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  // Files dropped on the window open as documents.
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  // A document window closed by its own close button or the tab strip's goes through
  // CloseDocument, so a changed document is asked about and its tab goes with it.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildMenus();
  void UpdateRecentMenu();
  void LoadRecentFiles();
  void SaveRecentFiles() const;
  void OnOpen();
  // Names each tab (and document window) after its file; files of one name from different
  // folders also carry the folder that tells them apart. The tip gives the whole path.
  void LabelTabs();

  std::vector<CQuorvidDoc*> m_docs;
  std::vector<std::string> m_recent;
  QMenu* m_recentMenu = nullptr;
  QDockWidget* m_projBar = nullptr;
  CProjFrame* m_projFrame = nullptr;
  bool m_layoutSaved = false;
  // The document and drawing-library windows opened from the menu (each clears its
  // pointer when it goes).
  CFrameWord* m_pFrameWord = nullptr;
  CFrameLib* m_pFrameLib = nullptr;
};

// The about box.
void ShowAbout(QWidget* parent);
// The help file with the desktop's viewer, or the help folder when there is none.
void ShowHelp();

// The one main frame of the process (null before and after).
CMainFrame* MainFrame();

}  // namespace quorvid
