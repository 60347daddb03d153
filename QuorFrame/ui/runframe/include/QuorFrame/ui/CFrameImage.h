#pragma once
// The stand-alone window in which the suite shows a drawing: a tabbed frame with a menu
// bar, a tool bar, a status bar and one tab per view ("模型", "布局1", "布局2" at first).
// One frame exists per title: asking again for an open title brings that frame back.
#include <string>

#include "QuorFrame/ui/CRegTabFrame.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CMainToolBar;
class CViewDraw;
class CViewImage;
class QStatusBar;

class QUORFRAMEUI_EXPORT CFrameImage : public CRegTabFrame {
 public:
  static constexpr const char* kClassKey = "CFrameImage";
  static constexpr const char* kPlaceKey = "FrameImage";
  static constexpr const char* kBarStateKey = "IMAGE.BarState";
  static constexpr const char* kTitleFormat = "Quorsketch - %s";
  enum {
    IDR_MENU = 237,
    IDR_TOOLBAR = 1067,
    kTabCtrlId = 30033,
    kMenuBarId = 59392,
    kToolBarId = 59398,
    kStatusBarId = 59393,
    ID_FILE_CLOSE = 57602,
    ID_INSERT_LINE = 32870,
  };

  explicit CFrameImage(QWidget* parent = nullptr);

  // The frame of sTitle: an open one is restored; otherwise a new one is made, filled
  // with the default tabs, shown and registered. pFrame is null when no window could
  // be made (a run without a window); nothing is then registered or kept.
  static void CreateFrame(CFrameImage*& pFrame, QWidget* pParent, const std::string& sTitle);
  // Makes the frame's window (and the object when pFrame is null) and fills the default
  // tabs. 1 when the window exists; 0 leaves the frame without a window.
  static int LoadInitFrame(CFrameImage*& pFrame, QWidget* pParent);

  // A 3-D drawing view as a new tab; null when it cannot be made.
  CViewImage* AddNewView(const std::string& sName, const std::string& sTip);
  // The same with a 2-D drawing view.
  CViewDraw* AddNewView2D(const std::string& sName, const std::string& sTip);

  // Enables the menu's commands by what the shown view can do now.
  void UpdateMenuCommands();

  std::string m_sKey;
  // The title the frame was asked for (the second part of its registry key).
  std::string m_sTitle;
  CMainToolBar* m_wndToolBar = nullptr;
  QStatusBar* m_wndStatusBar = nullptr;

 protected:
  int OnCreate() override;

 private:
  // A new view as a tab; deleted again when it cannot be added.
  template <class View>
  View* AddTabView(View* view, const std::string& sName, const std::string& sTip);
  void RunMenuCommand(int id);
};
