#pragma once
// The parameter dialog without its windows: the bound script and its committed copy,
// the value sets, when a run saves, what a run hands the Lua host and what it takes
// back, the window-setup action of a bound script, and the layout arithmetic of the
// grid and the action rows. The window class derives from it and overrides the hooks
// through which a run reaches the grid, the preview views and the run frame; the
// headless defaults answer as a dialog without windows would.
#include <string>
#include <vector>

#include "QuorFrame/JScript.h"
#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/CIntArray.h"
#include "QuorGrid/grid/CGridOwner.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"

class CRunJScriptOut;
class CQuor3DCtrl;
class CTableParam;
class JDatabase;
class CGridModel;

// The run frame as the parameter dialog sees it (the frame window implements it).
class QUORFRAME_EXPORT IParamRunFrame {
 public:
  virtual ~IParamRunFrame();
  virtual void ShowFrame(bool show) = 0;
  // Takes a real run's result; 0 refuses it.
  virtual int OnDrawimage(CRunJScriptOut& out) = 0;
  // Opens a script window in place of the dialog; 0 when none could be opened.
  virtual int NewDlgScriptWindow(JScript& script, CRunJScriptOut& out) = 0;
  // The script's window-setup action declined the dialog (return code other than 1 and
  // no script window took its place): the frame decides what becomes of its window.
  virtual void OnSetupDeclined(int code) = 0;
  virtual int SaveScriptFile(int check) = 0;
  virtual std::string GetWndName() const = 0;
  virtual void OnRunScriptPre() {}
  // The help request of the embedded dialog reaches the frame first.
  virtual void OnHelpInfo() {}
};

class QUORFRAME_EXPORT CScriptParamCore : public CGridOwner {
 public:
  static constexpr const char* kOrigSet = "{原程序初始设定值}";
  static constexpr const char* kHistorySet = "{自动保存的历史值}";
  static constexpr const char* kCaption = "Quorvid软件";
  static constexpr int kMinWidth = 180;
  static constexpr int kMinHeight = 190;
  // Return codes of a window-setup action that hand over to a script window (0 is what
  // the suite's scripts return when they describe their window; 10 says so as well).
  static constexpr int kSetupScriptWindow = 10;
  static constexpr int kSetupWantsWindow = 0;

  CScriptParamCore();
  CScriptParamCore(const CScriptParamCore&) = delete;
  CScriptParamCore& operator=(const CScriptParamCore&) = delete;
  virtual ~CScriptParamCore();

  // ---- layout arithmetic ----
  // Action rows needed for count buttons, perRow to a row (1 for none).
  static int TabRowCount(int count, int perRow);
  struct TabLayout {
    bool changed = false;  // false: leave the rows and the grid as they are
    bool shown[3] = {false, false, false};
    int top[3] = {0, 0, 0};  // top of each shown row
    int gridBottom = 0;
  };
  // Rows of height h stacked upward from bottom (the lowest row's bottom).
  static TabLayout LayTabs(bool show, int count, int perRow, int bottom, int h);
  // Caption columns get 0.382 and value columns 0.618 of each pair's share of width.
  static std::vector<int> GridColumnWidths(int width, int columns);
  static void ClampSize(int& width, int& height);
  // The integer at the start of text, at least 1.
  static int ColumnsFromText(const std::string& text);

  // ---- the grid plan: where each variable's cells go ----
  enum CellKind { kSkipped = 0, kGroupRow = 1, kPair = 2, kSeparator = 3 };
  struct VarPlace {
    int kind = kSkipped;
    int row = -1, col = -1;  // value cell (group rows: column 0)
    bool enabled = true, hidden = false, inGroup = false;
    int rowInGroup = 0;
  };
  struct Filler {
    int row, firstCol;
  };
  struct GridPlan {
    int rows = 0, cols = 0;
    std::vector<VarPlace> vars;   // one per variable planned
    std::vector<Filler> fillers;  // read-only grey cells from firstCol to the row's end
    std::vector<int> hiddenRows;
  };
  static bool IsBareSeparator(const JVariable& v);
  // What a captioned heading of status 0 or 2 does to rows an earlier show/hide heading
  // hid: the dialog keeps them hidden until a show/hide heading or a bare separator
  // shows them; the input pane shows every group whose own heading does not hide it.
  enum HeadingRule { kHiddenUntilShown, kEachHeadingShows };
  // The dialog's plan: every variable, one place each.
  static GridPlan PlanGrid(const JVariableArray& vars, int columns);
  // The plan of the variables at the indexes of shown, one place per entry (an index
  // out of range gets none and is skipped).
  static GridPlan PlanGrid(const JVariableArray& vars, const CIntArray& shown, int columns,
                           HeadingRule rule);
  // Cell colours (COLORREF, 0x00BBGGRR).
  static unsigned CaptionColour(const VarPlace& p);
  static unsigned ValueColour(const VarPlace& p);
  static constexpr unsigned kGroupColour = 0xE1E1E1;
  static constexpr unsigned kGreyColour = 0xF0F0F0;

  // ---- the grid ----
  // Writes the variables' cells (index -1: all; else that variable's, the rows laid out
  // for all). One undo step. 0 without a grid.
  int FillGrid(int index);
  // Reads every shown variable's cell back into the script. 0 without a grid.
  int ReadGrid();
  // Captions of the action buttons, in order ("%s(&%s)" with the row's key letter while
  // letters last); each action of kinds 0 to 3 gets one.
  std::vector<std::string> ActionButtonCaptions() const;
  // Grid notifications: clicks on value cells run their pickers, the end of an edit
  // refills group rows and previews.
  LRESULT OnGridNotify(GV_NOTIFY& notify) override;
  int OnGridClick(int row, int col);
  int OnGridEndEdit(int row, int col);

  // ---- value sets ----
  std::vector<std::string> SetNames() const;
  static std::string CleanSetName(const std::string& text);
  std::string HistorySetName();
  // Stores the values as a set (asks before replacing one); 1 when stored.
  int StoreValueSet(const std::string& comboText);
  // 1 when deleted; "{原程序初始设定值}" and unknown names are refused with a message.
  int DeleteValueSet(const std::string& name);
  // Applies the chosen set; the values being left become the history set first.
  int ApplyValueSet(const std::string& oldText, const std::string& newText);
  void SetAutoPreview(int on);

  // ---- binding ----
  // Reads the file and binds it (edit state 0). 0 when it cannot be read.
  int SetEditScript(const std::string& path, const std::string& title, int force,
                    bool forbidDialog);
  // Binds a script; forbidDialog keeps its window-setup action from running. 1 when bound
  // (or already bound), 0 when aborted or a script window took the dialog's place.
  int SetEditScript(const JScript& script, const std::string& path, int editState,
                    const std::string& title, int force, bool forbidDialog);
  // Whether code of the bound script may run without the user asking for it: scripts from
  // the install tree or the configured trusted folders may; others only after the person
  // said yes once (headless: no).
  bool MayAutoRun();
  static bool IsTrustedPath(const std::string& path);

  // ---- running and saving ----
  // One run of the current action. explicitRun: the user asked for it (a button, a key,
  // the frame's run command), which saves a file-bound script first; automatic previews
  // never save. Not 0 when the run succeeded.
  int OnRunScript(int preview, int fit, bool explicitRun = true);
  int OnButtonRunScript(int button);
  // The automatic preview after a full fill, a picker or an edit, when allowed.
  int AutoPreview(int fit);
  int SaveScript(int check);
  int SaveNoSaveCancel();
  // OK: commit; an embedded dialog saves. Cancel: back to the committed script.
  virtual void OnOK();
  virtual void OnCancel();

  // The download page of the CAD plug-in on the configured host: https only, no
  // credentials; empty (and a message) when the configured host is not acceptable.
  static std::string DownloadAddress(const std::string& host);
  static std::string ConfiguredDownloadHost();

  // ---- the dialog's public state ----
  std::string m_sWndKey, m_sRunWndName, m_sScriptFunc, m_sOKFunc, m_sEditParam;
  std::string m_sPreviewFunc, m_sDrawFunc;
  CRunJScriptOut* m_pRunOut = nullptr;
  int m_bAutoPre = 1;
  int m_bReplaceEdited = 0;
  int m_bNoAutoRun = 0;
  int m_nBtnPerRow = 3;
  int m_nBtnCount = 0;
  IParamRunFrame* m_pFrame = nullptr;
  int m_bShowTabs = 1;
  int m_nShowPreview = -1, m_nShowScriptBtn = -1, m_nShowOKCancel = -1;
  int m_bPopup = 0;
  int m_nEditState = 0;
  int m_nHistorySlot = 0;
  int m_nCurCols = 1;
  JScript m_script;
  JScript m_scriptOrig;
  int m_bFileBound = 1;
  JScript* m_pExtScript = nullptr;
  std::string m_sFile;
  std::string m_sValueName;
  int m_bSetsChanged = 0;
  std::string m_sTitle;
  CGridModel* m_pGrid = nullptr;  // the grid the dialog shows; not owned
  CBtnDataBase m_btnData;

 protected:
  // ---- hooks of the window side (headless defaults) ----
  // Grid to script (UpdateDataFromView); the default keeps the script's values.
  virtual int ReadBack(int followView);
  // Script to grid (UpdateViewFromData).
  virtual int Refill(int keepButtons, int index);
  // The script window that replaces a pop-up dialog without a frame; 0 when none.
  virtual int OpenScriptWindow(CRunJScriptOut& out);
  // The dialog's own window goes (a pop-up declined by its window-setup action).
  virtual void DestroySelf() {}
  virtual void ShowReplaceCheck() {}
  // Preview views: whether a run of this dialog has shown its result (the fit decision),
  // the 3-D control of view v to empty before a drawing preview, and the three results.
  virtual bool HasDrawPreview() const { return false; }
  virtual CQuor3DCtrl* Prepare3D(int view) {
    (void)view;
    return nullptr;
  }
  virtual void ClearDrawPreview() {}
  virtual void ShowFrameView(int view) { (void)view; }
  virtual void TakeFrameActiveView() {}
  virtual void ShowDrawPreview(JDatabase& db, int fit) {
    (void)db;
    (void)fit;
  }
  virtual void ShowWordPreview(const std::vector<unsigned char>& rtf) { (void)rtf; }
  virtual void ShowTablePreview(CTableParam& table) { (void)table; }
  virtual void AfterRunFocus(bool preview) { (void)preview; }
  virtual int FrameCurrentView() const { return -1; }
  virtual int FrameViewCount() const { return 0; }
  virtual void ShowFrameViewByButton(int button) { (void)button; }
  virtual void EndDialog(int ok) { (void)ok; }
  // Full fill: the action rows and the frame's preview views are rebuilt.
  virtual void RebuildButtons(const std::vector<std::string>& captions) { (void)captions; }
  virtual void InitDefaultCombo() {}
  // The picker behind a value cell's button (a window); 1 when it set a new value.
  virtual int RunCellPicker(int row, int col, int index, int* setsChanged);
  virtual void AfterGridPreview() {}

  // Stores the auto-preview choice and the history set, as every read-back does.
  void ReadBackCommon();

 private:
  int RunSetupAction(int editState, bool& replaced);
  std::string m_sConsentFile;  // the untrusted file the person allowed to run
  int m_nConsent = -1;         // -1 not asked, 0 no, 1 yes
};
