#pragma once
// The run frame window: folder trees of scripts on the left, the script's parameter
// dialog on the right, the drawing preview in the middle, and the commands that set a
// script's picture and make image menus of script folders. Registered in the window
// registry as "CFrameParam" and its number; the CAD plug-in derives its own run frame
// from it and overrides the virtual operations.
#include <QMainWindow>
#include <QPointer>
#include <string>

#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorFrame/ui/CViewParams.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorStd/CWndRegistry.h"

class QAction;
class QDockWidget;
class QProgressBar;
class QStatusBar;
class QToolBar;
class CDlgScriptWindow;
class CJTabView;
class CViewDirTree;
class CWndSliderView;
class JScript;

class QUORFRAMEUI_EXPORT CFrameParamWnd : public QMainWindow,
                                          public CParamFrameHost,
                                          public CViewParamsFrame,
                                          public CRegWnd {
 public:
  // Command ids, as the toolbars' buttons carry them.
  enum : int {
    kOpen = 43017,
    kExplorer = 43015,
    kReflash = 43016,
    kOpenLabel = 43068,
    kNewLabel = 43027,
    kDelLabel = 43028,
    kSetLabel = 43029,
    kEdit = 43018,
    kTree = 43019,
    kPropBar = 43088,
    kShowPreview = 43086,
    kImgIm = 43033,
    kImgNull = 43035,
    kWizard = 43031,
    kImgEx = 43034,
    kAddMenu = 43049,
    kBatchAddMenu = 43053,
    kDirAddMenu = 43055,
    kMniMenu = 43054,
    kWeb = 43039,
    kHelp = 43022,
  };
  enum : int { kDockRight = 59421, kDockBottom = 59422, kDockTop = 59419, kDockLeft = 59420 };

  // Makes a frame (make: the derived frame's maker; null makes this class).
  using Maker = CFrameParamWnd* (*)(QWidget* parent);

  // With frame set: restores that frame and does nothing else. Otherwise opens a new
  // frame on file ("LASTFILE": the file the last frame was closed on) under the lowest
  // free number. When its window cannot be built, frame is null and nothing is
  // registered.
  static void CreateFrame(CFrameParamWnd*& frame, QWidget* parent, const std::string& file,
                          Maker make = nullptr);
  // Builds the window and applies the stored settings: 1, or 0 when the window could
  // not be built (frame is then null; the object is gone) or the dialog refused the
  // script (the window stays).
  static int LoadInitFrame(CFrameParamWnd*& frame, QWidget* parent, const std::string& file);

  explicit CFrameParamWnd(QWidget* parent = nullptr);
  ~CFrameParamWnd() override;

  void SetTitle(const std::string& file) override;
  int SetEditScript(JScript& script, const std::string& file, int temporary);
  // Loads a script file into the dialog: nothing for a missing file, a message for one
  // that is not a script or an image menu.
  void LoadFile(const std::string& file);
  void LoadFile(JScript& script, const std::string& file);
  CDlgScriptParam* GetDialog() const;
  CViewDirTree* GetViewLeft() const;
  std::string GetCurSelectFilePath() const;
  // Runs the dialog's current action for real.
  void RunScript();
  // A folder tree under a new (bNew) or the active label; its index.
  int SetLeftView(const std::string& title, const std::string& startPath, int bNew);
  void InitLabel();
  void SaveSliderState();
  void OpenScriptStore();
  QAction* Command(int id) const;

  // ---- what the parameter dialog and derived frames call ----
  void OnRunScriptPre() override {}
  int OnDrawimage(CRunJScriptOut& out) override;
  virtual void EditScriptByFrameScript();
  virtual void OnCloseFrame();
  CViewDrawBase* GetNewViewDrawBase() override;
  virtual void ShowPreview(int bShow, const std::string& which);
  virtual void AdditionalScript() {}
  int NewDlgScriptWindow(JScript& script, CRunJScriptOut& out) override;
  int SaveScriptFile(int bCheck) override;
  virtual void OnImportPreview();
  virtual int EnableImportPreview() { return 1; }
  virtual void OnWizardPreview();

  CJTabView* GetTabView() override { return m_pTabView; }
  void ShowFrame(bool show) override { setVisible(show); }
  // The script window that took the dialog's place, while it is open: the frame stays
  // hidden meanwhile. When it closes the frame comes back, or closes with it when the
  // frame was opened for that script alone (a program start, an image menu's card).
  QWidget* StandInWindow() const { return m_pStandIn.data(); }
  void SetClosesWithStandIn(bool closes) { m_bClosesWithStandIn = closes; }
  void OnSetupDeclined(int code) override;
  std::string GetWndName() const override { return m_sWndKey; }
  void OnHelpInfo() override;

  // ---- what the parameter view calls ----
  bool GetTreeState(CParamViewRules::TreeState& state) override;
  void ShowMinimized() override { showMinimized(); }

  bool HasWindow() const override { return !m_bDestroyed; }
  void DestroyWindow() override;

  // ---- commands ----
  void OnScriptparamOpen();
  void OnScriptparamExplorer();
  void OnScriptparamReflash();
  void OnNewLabel();
  void OnDelLabel();
  void OnSetLabel();
  void OnScriptparamImgnull();
  void OnScriptparamWizard();
  void OnScriptparamAddmenu();
  void OnScriptparamBatchaddmenu();
  void OnScriptparamDiraddmenu();

  CWndSliderView* m_pSliderView = nullptr;
  QStatusBar* m_wndStatusBar = nullptr;
  QProgressBar* m_wndProgress = nullptr;
  // Hosts the parameter dialog and loads what the folder trees' double clicks name.
  CViewParams* m_pViewParams = nullptr;
  QDockWidget* m_barFiles = nullptr;
  QDockWidget* m_barParams = nullptr;
  CJTabView* m_pTabView = nullptr;
  QToolBar* m_wndToolBarTools = nullptr;
  QToolBar* m_wndToolBarFile = nullptr;
  int m_bShowPreview = 1;
  std::string m_sWndKey;

 protected:
  // Builds bars, panes, the preview and the dialog; false when a part is missing.
  virtual bool OnCreate();
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildCommands();
  void UpdateCommands();
  void RefillAfterPicture();
  std::string SettFile() const;
  // The dialog holds the temporary copy it was last given with SetEditScript; a script
  // loaded since (from a tree, Open) is a real file again.
  bool HoldsTemporary() const;
  void NoteShownFile();

  void OnStandInGone();

  bool m_bDestroyed = false;
  QPointer<QWidget> m_pStandIn;
  bool m_bClosesWithStandIn = false;
  // The temporary copy bound last, "" for none.
  std::string m_sTemporaryFile;
};
