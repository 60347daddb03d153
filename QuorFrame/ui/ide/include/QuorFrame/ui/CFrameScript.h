#pragma once
// The script editor: a tabbed frame with one code page per action of its script, a
// menu bar and tool bars built from a command table, a status bar with a progress bar,
// and three docking bars (output preview, debug information, quick parameters). Each
// frame is registered under "CFrameScript" (or "CFrameScriptLib") and its number.
// The document commands live in CScriptDoc; this class gives them their views.
#include <QKeySequence>
#include <functional>
#include <string>
#include <vector>

#include "QuorCtrl/frame/CTabSDIFrameWnd.h"
#include "QuorFrame/CScriptDoc.h"
#include "QuorFrame/CRecentFileList.h"
#include "QuorFrame/IEditRunSink.h"
#include "QuorFrame/IScriptEditHost.h"
#include "QuorFrame/IScriptEditorFrame.h"
#include "QuorFrame/ui/CViewVariable.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CJTabView;
class CMainToolBar;
class CViewDrawBase;
class CViewFont;
class CViewLayer;
class CScriptLabelPane;
class CViewOutput;
class CViewWatch;
class QAction;
class CViewScript;
class CViewTable;
class CViewVariable;
class CViewWord;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QStatusBar;
class QToolBar;

class QUORFRAMEUI_EXPORT CFrameScript : public CTabSDIFrameWnd,
                                        public IScriptEditorFrame,
                                        public IScriptDocViews,
                                        public IScriptEditHost,
                                        public CViewVariableFrame,
                                        public IEditRunFrame,
                                        public IEditRunVariables {
  Q_OBJECT
 public:
  static constexpr const char* kKind = "CFrameScript";
  static constexpr const char* kLibKind = "CFrameScriptLib";
  static constexpr const char* kSection = "FrameScript";
  static constexpr const char* kLibSection = "FrameScriptLibDirs";
  static constexpr const char* kTitle = "Quorcode编辑器";
  static constexpr const char* kRunRefused = "正在运行，请按 ESC 停止后或稍后退出！";
  static constexpr const char* kEmptyPage = "空";

  enum {
    kMenuBarId = 59398,
    kToolBarId = 59399,
    kPreviewBarId = 59400,
    kStatusBarId = 59393,
    kProgressId = 30386,
    kDebugBarId = 59681,
    kOutputBarId = 59682,
    kParamBarId = 59684,
    kTabCtrlId = 30033,
    kCodeViewId = 59648,
  };
  enum Command {
    ID_SCRIPT_NEW = 32909,
    ID_SCRIPT_OPEN = 32911,
    ID_SCRIPT_SAVE = 33006,
    ID_SCRIPT_SAVEAS = 32913,
    ID_SCRIPT_COMPILE = 43036,
    ID_SCRIPT_EXIT = 32968,
    ID_SCRIPT_UNDO = 32924,
    ID_SCRIPT_REDO = 32926,
    ID_SCRIPT_CUT = 32916,
    ID_SCRIPT_COPY = 32918,
    ID_SCRIPT_PASTE = 32920,
    ID_SCRIPT_CLEAR = 32922,
    ID_SCRIPT_SELECTALL = 32969,
    ID_SCRIPT_FIND = 32970,
    ID_SCRIPT_REPLACE = 32971,
    ID_SCRIPT_EXECUTE = 32832,
    ID_SCRIPT_REBUILD = 33010,
    ID_SCRIPT_DRAWIMAGE = 43023,
    ID_SCRIPT_EDITIMAGE = 32855,
    ID_SCRIPT_CODEIMAGE = 43038,
    ID_SCRIPT_VIEWWATCH = 32845,
    ID_SCRIPT_VIEWVAR = 33007,
    ID_SCRIPT_VIEWOUTPUT = 32842,
    ID_EDIT_TOGGLE_BOOKMARK = 33000,
    ID_EDIT_GOTO_NEXT_BOOKMARK = 33001,
    ID_EDIT_GOTO_PREV_BOOKMARK = 33002,
    ID_EDIT_CLEAR_ALL_BOOKMARKS = 33003,
    ID_SCRIPT_PRINT = 32928,
    ID_SCRIPT_HELP = 32930,
    ID_SCRIPT_EXPLORER = 43041,
    ID_SCRIPT_WEB = 43039,
    ID_BLOCK_COMMENT_BEGIN = 43201,  // keys only: Ctrl+[, Ctrl+], Ctrl+Shift+[ and ]
    ID_BLOCK_COMMENT_END = 43202,
    ID_BLOCK_UNCOMMENT_BEGIN = 43203,
    ID_BLOCK_UNCOMMENT_END = 43204,
  };
  // What OnRunScript is asked to do.
  enum RunMode { kRunExecute = 0, kRunRebuild = 1, kRunDrawImage = 2 };

  explicit CFrameScript(QWidget* parent = nullptr);
  ~CFrameScript() override;

  // A new frame when frame is null (registered under the smallest free number), else
  // the given frame restored. frame is null afterwards when no window could be made;
  // such a frame is never registered.
  static void CreateFrame(CFrameScript*& frame, QWidget* parent, int bLib,
                          const std::string& targetKey = std::string());
  // Makes the window (and the object when frame is null) and restores the placement.
  // 1 on success; on failure the object is deleted and frame cleared.
  static int LoadInitFrame(CFrameScript*& frame, QWidget* parent);
  // Before the window exists: library mode.
  void SetShowLibDirs();

  // ---- the document ----
  CScriptDoc& Doc() { return m_doc; }
  JScript& Script() { return m_doc.m_script; }
  const std::string& FilePath() const { return m_doc.m_sFilePath; }
  int IsModified() const { return m_doc.m_bModified; }
  void UpdateViewFromData(JScript& script, int bCode);
  void SetFilePath(const std::string& path) { m_doc.SetFilePath(path); }
  void SetEditScript(const JScript& script, const std::string& path) {
    m_doc.SetEditScript(script, path);
  }
  void SetModified(int b) override { m_doc.SetModified(b); }
  void SetModified() override { m_doc.SetModified(1); }
  int SaveNoSaveCancel() { return m_doc.SaveNoSaveCancel(); }
  int ScriptSave() { return m_doc.ScriptSave(); }
  int ScriptSaveAs() { return m_doc.ScriptSaveAs(); }

  // ---- pages ----
  CViewScript* AddNewView(const std::string& label, const std::string& tip);
  int PageCount() const;
  // The code page of action i (the shown one for -1); null when it has none.
  CViewScript* GetCodeView(int action) const;
  // The action whose page is shown, and showing an action's page.
  int GetCurAction() const;
  void SetCurAction(int action);
  virtual CViewScript* GetViewScript();

  // ---- the crash copy around a run ----
  int WriteCrashCopy();
  void RemoveCrashCopy();

  void SetPaneText(const std::string& text);

  // ---- commands: menus, tool bars and keys come from one table ----
  // Adds a command to the menu titled menu (made when missing). The shortcut is bound
  // here and nowhere else; a menu text's "\t…" part only labels a key a view handles.
  QAction* AddCommand(const std::string& menu, int id, const std::string& text,
                      std::function<void()> run, const QKeySequence& key = QKeySequence());
  // A command without a menu item: only a tool-bar button reaches it.
  QAction* AddToolCommand(int id, const std::string& text, std::function<void()> run);
  QAction* CommandAction(int id) const;
  void UpdateExplorerCommand();
  QMenu* Menu(const std::string& title) const;
  // F5, F7 and F8: the current action compiled and run into the frame's views, or run
  // for real. The run's result (CEditRun's codes); a run already going is left alone.
  virtual int OnRunScript(int mode);
  // Cancels the run this frame started (Esc while it runs).
  void CancelRun();

  // ---- virtual operations a derived frame overrides ----
  // The CAD host redraws the entity being edited ("QC_SCRIPT_EDIT"), or turns the
  // entities selected in its drawing into script source ("QC_CODE", F6).
  virtual void OnEditimage();
  virtual void OnCodeImage();
  virtual void OnCloseFrame();
  virtual void AdditionalScript() {}
  // The illustration commands: importing one is the run frame's; the editor has none.
  virtual void OnImportPreview() {}
  virtual int EnableImportPreview() { return 0; }
  virtual void OnWizardPreview();
  virtual CViewDrawBase* GetNewViewDrawBase();
  int SaveScriptFile(int check) override;
  void SetWindowTitle(const std::string& title) override;
  // Called before every run the frame starts (a host cancels its own pending input).
  virtual void OnRunScriptPre() {}

  // ---- IScriptDocViews ----
  void ShowScript(JScript& script, int bCode) override { UpdateViewFromData(script, bCode); }
  void ShowReloaded(JScript& script) override;
  void ReadViews(JScript& script, int bCode) override { UpdateDataFromView(script, bCode); }
  void ClearViewsModified() override;
  void ShowWindowText(const std::string& text) override { SetWindowTitle(text); }
  void AddRecentFile(const std::string& path) override;

  // ---- IScriptEditHost: what the action, code and source-library commands use ----
  JScript& EditScript() override { return m_doc.m_script; }
  void ReadViews(int withCode) override { UpdateDataFromView(m_doc.m_script, withCode); }
  void ShowScript(int withCode) override { UpdateViewFromData(m_doc.m_script, withCode); }
  int CurrentPage() override;
  bool HasCodeView() override;
  int CaretLine() override;
  std::string SelectedText() override;
  bool HasVariableView() override { return m_pViewVariable != nullptr; }
  int SelectVariables(JVariableArray& out) override;
  int SelectedVariableRow() override;

  // ---- CViewVariableFrame ----
  std::string GetFilePath() const override { return m_doc.m_sFilePath; }
  void UpdateDataFromView(JScript& script, int flag) override;

  // ---- IEditRunFrame / IEditRunVariables: where the editor's runs put their results ----
  void SetStatusText(int pane, const std::string& text) override;
  bool ShowDrawing(JDatabase& db, int bFitAll) override;
  bool ShowRichText(const std::string& rtf, bool load) override;
  bool ShowTable(const CTableParam& table) override;
  void ShowPage(int page) override;
  void BringToTop() override;
  CQuor3DCtrl* Run3DCtrl() override;
  int OnDrawimage(CRunJScriptOut& out) override;
  void ActivateFrame() override;
  bool PreviewImageMenu(const std::string& menuFile, const std::vector<std::string>& lines) override;
  void ReadVariables(JVariableArray& vars) override;
  void ShowVariables(const JVariableArray& vars) override;

  CRecentFileList m_recent;

  // ---- IScriptEditorFrame ----
  void SetVarArray(const JVariableArray& vars) override;
  void RefreshVariables(int row) override;
  void SetAutoName(const std::string&) override {}
  bool HasWindow() const override { return m_bHasWindow; }
  void DestroyWindow() override;

  std::string m_sWndKey;
  int m_bShowLibDirs = 0;
  std::string m_sTargetKey;
  std::string m_sSection = kSection;

  QToolBar* m_wndMenuBar = nullptr;
  QMenuBar* m_pMenus = nullptr;
  CMainToolBar* m_wndToolBar = nullptr;
  CMainToolBar* m_wndToolBarPreview = nullptr;
  QStatusBar* m_wndStatusBar = nullptr;
  QProgressBar* m_wndProgress = nullptr;
  QDockWidget* m_barDebug = nullptr;
  QDockWidget* m_barOutput = nullptr;
  QDockWidget* m_barParam = nullptr;
  CJTabView* m_pTabOutput = nullptr;
  CJTabView* m_pTabDebug = nullptr;
  CJTabView* m_pTabParam = nullptr;
  CViewDrawBase* m_pViewDraw = nullptr;
  CViewTable* m_pViewTable = nullptr;
  CViewWord* m_pViewWord = nullptr;
  // Run messages and print output.
  CViewOutput* m_pViewOutput = nullptr;
  CViewWatch* m_pViewWatch = nullptr;
  CViewVariable* m_pViewVariable = nullptr;
  CViewFont* m_pViewFont = nullptr;
  CViewLayer* m_pViewLayer = nullptr;
  QDockWidget* m_barFiles = nullptr;
  CScriptLabelPane* m_pLabelPane = nullptr;

 protected:
  int OnCreate();
  bool OnDeleteActiveView() override { return m_bRemovingPages; }
  void closeEvent(QCloseEvent* e) override;
  // A command key that reached the frame as a plain key press (the window was not the
  // active one by Qt's account, so no shortcut took it) still runs its command.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool LoadFrame(QWidget* parent);
  void BuildCommands();
  // The action, code, source-library and recent-file commands.
  void BuildEditCommands();
  void FillRecentMenu();
  // Library mode: the folder pane in the "文件管理器" bar, with the insert commands of a
  // source library on its label tool bar.
  void BuildLibPane();
  void BuildBars();
  void ChooseFirstDocument();
  void ToggleBar(QDockWidget* bar);
  void RunViewCommand(int viewCommand);
  // Inserts or removes the block-comment marks around the selection.
  void BlockComment(bool insert, bool opening);
  void SaveState();

  CScriptDoc m_doc;
  bool m_bHasWindow = false;
  bool m_bRegistered = false;
  bool m_bRemovingPages = false;
  // The code goes into the pages as an edit that undo takes back.
  bool m_bUndoableCode = false;
  QLabel* m_pPaneText = nullptr;
};

// Opens a new editor frame and shows it; 1 when it opened.
extern "C" QUORFRAMEUI_EXPORT int FrameOpenScript(void);
