#pragma once
// The table editor's window: a tabbed frame whose tabs are table views, with a menu
// bar, four tool bars, a zoom box and a size box. One frame exists per name: asking
// again for an open name brings that frame back.
#include <string>

#include "QuorFrame/ui/CRegTabFrame.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CMainToolBar;
class CViewTable;
class QCloseEvent;
class QComboBox;
class QKeyEvent;
class QMenu;

class QUORFRAMEUI_EXPORT CFrameTable : public CRegTabFrame {
 public:
  static constexpr const char* kClassKey = "CFrameTable";
  static constexpr const char* kPlaceKey = "FrameTable";
  static constexpr const char* kBarStateKey = "TABLE.BarState";
  static constexpr const char* kTitleFormat = "Quorsheet - %s";
  static constexpr const char* kWebAddress = "https://www.quorvid.com";
  static constexpr const char* kUnsavedQuestion = "该表格还未保存，是否保存？";
  enum : int {
    IDR_MENU = 235,
    kTabCtrlId = 30033,
    kMenuBarId = 59398,
    ID_TABLE_NEW = 32932,
    ID_TABLE_OPEN = 32935,
    ID_TABLE_SAVEAS = 32973,
    ID_TABLE_SAVEALL = 33023,
    ID_TABLE_CLOSE = 32972,
    // Fourth-bar buttons whose drop-down arrows open the frame's menu.
    kDropDownFormat = 32907,
    kDropDownFunc = 32960,
    // The picture commands a frame inside a CAD host carries out; this frame has none.
    ID_IMAGE_EDIT = 32888,
    ID_IMAGE_DRAW = 32965,
  };

  explicit CFrameTable(QWidget* parent = nullptr);

  // The frame of sName: an open one is restored; otherwise a new one is made, loaded,
  // shown and registered. pFrame is null when no window could be made.
  static void CreateFrame(CFrameTable*& pFrame, QWidget* pParent, const std::string& sName);
  // Makes the frame's window (and the object when pFrame is null) with its first sheet.
  // 1 when the window exists.
  static int LoadInitFrame(CFrameTable*& pFrame, QWidget* pParent);

  // A table view as a new, current tab; null when it cannot be added.
  CViewTable* AddNewView(const std::string& sLabel, const std::string& sTitle);
  CViewTable* GetTableView(int nIndex) const;
  CViewTable* GetActiveTableView() const;
  int GetViewCount() const;

  // Asked before the active tab goes: FALSE keeps it, also when saving was cancelled.
  bool OnDeleteActiveView() override;
  // Saves every view with unsaved edits, asking for a path where a view has none.
  // Returns how many were saved.
  int OnTableSaveall();
  void OnTableNew();
  // Runs a menu or tool-bar command: the frame's own, else the active view's.
  void RunCommand(int id);
  void UpdateMenuCommands();
  // The help key: the active view's help. Always handled.
  bool OnHelpInfo();
  // Drawing the table into a host's drawing and editing it there: nothing here, and the
  // commands stay disabled unless a derived frame says it carries them out.
  virtual void OnDrawimage() {}
  virtual void OnEditimage() {}
  virtual bool HasImageCommand(int id) const {
    (void)id;
    return false;
  }
  std::string m_sName;
  CMainToolBar* m_wndToolBarFile = nullptr;
  CMainToolBar* m_wndToolBarEdit = nullptr;
  CMainToolBar* m_wndToolBarRich = nullptr;
  CMainToolBar* m_wndToolBarFunc = nullptr;
  // The menu's pop-ups behind the fourth bar's drop-down arrows.
  QMenu* m_menuDropDown = nullptr;

 protected:
  int OnCreate() override;
  // Also keeps the active view's zoom.
  void OnDestroy() override;
  // Every view with unsaved edits is offered for saving; a cancel keeps the frame open.
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // Asks about one view's unsaved edits: IDYES saved, IDNO dropped, IDCANCEL keep.
  int AskToSave(CViewTable* view);
};
