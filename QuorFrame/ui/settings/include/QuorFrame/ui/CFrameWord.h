#pragma once
// The word-processor frame: rich-text views as tabs, with a menu bar, a file tool bar
// (with the size box), a format tool bar (with an edit box), a ruler, a status bar and
// a third tool bar. Closing hides it; CreateFrame shows it again.
#include <string>
#include <vector>

#include "QuorCtrl/frame/CTabSDIFrameWnd.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CMainToolBar;
class CRulerBar;
class CViewWord;
class QAction;
class QCloseEvent;
class QLabel;
class QStatusBar;
class QToolBar;

class QUORFRAMEUI_EXPORT CFrameWord : public CTabSDIFrameWnd {
 public:
  static constexpr const char* kPlaceKey = "FrameWord";
  static constexpr const char* kBarStateKey = "WORD.BarState";
  static constexpr const char* kTitle = "Quordoc";
  enum : int {
    kTabCtrlId = 0x7551,
    kMenuBarId = 0xE806,
    kFileBarId = 0xE807,
    kFormatBarId = 0xE808,
    kRulerBarId = 0xE809,
    kThirdBarId = 0xE80B,
    kStatusBarId = 0xE801,
  };

  explicit CFrameWord(QWidget* parent = nullptr);
  ~CFrameWord() override;

  // With frame null: makes the frame into it and loads it; otherwise restores it.
  static void CreateFrame(CFrameWord*& frame, QWidget* parent);
  // Loads and shows the frame (made when frame is null). 0 without a window session.
  static int LoadInitFrame(CFrameWord*& frame, QWidget* parent);
  // A rich-text view as a new tab (and the current one); null when it cannot be added.
  CViewWord* AddNewView(const std::string& name, const std::string& tip);
  // The view of the current tab, or null.
  CViewWord* ActiveWordView() const;
  // The menu item of a command id, or null.
  QAction* MenuCommand(int id) const;

  // The two buttons of the third tool bar; nothing to do yet.
  virtual void OnEditFile3() {}
  virtual void OnEditFile() {}

  QToolBar* m_wndMenuBar = nullptr;
  CMainToolBar* m_wndToolBarFile = nullptr;
  CMainToolBar* m_wndToolBarEdit = nullptr;
  CRulerBar* m_wndRulerBar = nullptr;
  QStatusBar* m_wndStatusBar = nullptr;
  CMainToolBar* m_wndToolBar3 = nullptr;
  // The status panes after the message pane ("NUM", "SCRL" at first).
  std::vector<QLabel*> m_aStatusPanes;

 protected:
  int OnCreate();
  void closeEvent(QCloseEvent* e) override;

 private:
  bool LoadFrame(QWidget* parent);
  // A command from the menu or a bar: the frame's own, else the current view's.
  void RunCommand(int id, CMainToolBar* from);
  bool m_bHasWindow = false;
  CFrameWord** m_ppSlot = nullptr;
};
