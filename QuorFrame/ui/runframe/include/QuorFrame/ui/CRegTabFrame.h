#pragma once
// A stand-alone tabbed frame of which one exists per name: the window registry keeps it
// under its class key and name from the moment its window exists, asking again for an
// open name brings that frame back, and closing or deleting it takes it out again. Its
// placement and bar state are saved when its window goes.
#include <string>

#include "QuorCtrl/frame/CTabSDIFrameWnd.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorStd/CWndRegistry.h"

class QAction;
class QCloseEvent;
class QMenuBar;
class QToolBar;

class QUORFRAMEUI_EXPORT CRegTabFrame : public CTabSDIFrameWnd, public CRegWnd {
 public:
  ~CRegTabFrame() override;

  // The menu item of a command id, or null.
  QAction* MenuCommand(int id) const;
  // Takes the frame out of the window registry (the object is not deleted there).
  virtual void OnCloseFrame();

  // CRegWnd
  bool HasWindow() const override { return m_bHasWindow; }
  void DestroyWindow() override { close(); }

  QToolBar* m_wndMenuBar = nullptr;

 protected:
  // The keys under which the registry, the placement and the bar state are kept.
  CRegTabFrame(const char* classKey, const char* placeKey, const char* barStateKey, int tabCtrlId,
               QWidget* parent);

  // The open frame of sName restored; else a new Frame, given to prepare, loaded by its
  // LoadInitFrame and registered. pFrame is null when no window could be made (a run
  // without a window); nothing is then registered or kept.
  template <class Frame, class Prepare>
  static void OpenFrame(Frame*& pFrame, QWidget* pParent, const std::string& sName,
                        Prepare prepare) {
    if (auto* found = dynamic_cast<Frame*>(Registered(Frame::kClassKey, sName))) {
      found->Restore();
      pFrame = found;
      return;
    }
    pFrame = nullptr;
    if (!WindowSession()) return;
    auto* frame = new Frame;
    prepare(*frame);
    // Registered only once the window exists, so that a failed load leaves nothing for
    // the next request to restore.
    if (!Frame::LoadInitFrame(frame, pParent)) {
      delete frame;
      return;
    }
    frame->Register(sName);
    pFrame = frame;
  }

  // Widgets can be made at all (else even constructing one would end the process).
  static bool WidgetApplication();
  // A window may be shown: a widget application that is not running without windows.
  static bool WindowSession();

  // The window: menu, bars, tab strip (OnCreate). False in a run without a window.
  bool LoadFrame(QWidget* pParent);
  // Bars and tab strip; -1 when a bar cannot be made.
  virtual int OnCreate() = 0;
  // The menu bar (a tool bar holding a QMenuBar, so that it docks like the others).
  QMenuBar* MakeMenuBar(int barId);

  // Saves the placement and the bar state, then leaves the registry.
  virtual void OnDestroy();
  void SavePlaceAndBars();
  void LeaveRegistry();
  void closeEvent(QCloseEvent* e) override;

 private:
  // The live window registered under classKey and sName, if any.
  static CRegWnd* Registered(const char* classKey, const std::string& sName);
  void Restore();
  void Register(const std::string& sName);

  const char* m_classKey;
  const char* m_placeKey;
  const char* m_barStateKey;
  std::string m_sRegName;
  bool m_bHasWindow = false;
  bool m_bRegistered = false;
};
