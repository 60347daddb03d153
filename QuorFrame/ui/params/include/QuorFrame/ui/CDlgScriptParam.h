#pragma once
// The script parameter dialog: a script's variables in a grid and its actions as rows
// of tab buttons. Its three static members are the one place where every variable grid
// of the suite (this dialog, the run windows' input pane, the editor's variable view,
// the default-value editor) builds a value cell, reads it back and answers a click on
// one of the cell's buttons.
#include <QDialog>
#include <QPointer>
#include <string>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/CScriptParamCore.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorStd/CWndRegistry.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class CBtnTabCtrl;
class CJTabView;
class CQRHyperLink;
class CViewDrawBase;

class CGridCtrl;
class CBtnDataBase;
class JVariable;
class JVariableArray;
class JScript;

// The run frame that embeds the dialog, with the preview tab view its runs show in.
class QUORFRAMEUI_EXPORT CParamFrameHost : public IParamRunFrame {
 public:
  ~CParamFrameHost() override;
  virtual CJTabView* GetTabView() = 0;
  // A new drawing view for the tab view (the frame's kind of drawing view).
  virtual CViewDrawBase* GetNewViewDrawBase() = 0;
  // The dialog's script button and F4: true when the frame opened its own editor.
  virtual bool EditInFrame() { return false; }
};

class QUORFRAMEUI_EXPORT CDlgScriptParam : public CResizingDialog,
                                           public CScriptParamCore,
                                           public CRegWnd {
 public:
  static constexpr unsigned kTemplate = 245;
  enum : int {
    kIdOK = 1,
    kIdCancel = 2,
    kIdCols = 2034,
    kIdColsLabel = 2035,
    kIdScript = 2036,
    kIdGroup = 2037,
    kIdAutoPre = 2038,
    kIdPreview = 2039,
    kIdSaveSet = 2040,
    kIdTab1 = 2041,
    kIdDelSet = 2042,
    kIdTab2 = 2043,
    kIdTab3 = 2044,
    kIdValueTable = 2045,
    kIdValueName = 2047,
    kIdReplace = 2048,
    kIdLink = 7008,
    kIdPlaceholder = 210,
    kIdGrid = 50333,
  };

  explicit CDlgScriptParam(QWidget* parent = nullptr);
  ~CDlgScriptParam() override;

  // The stand-alone dialog of a name ("DLG_Script_Param" when empty), made when create
  // is set; isNew receives 1 when it was made now.
  static CDlgScriptParam* OpenDlgDoNoModal(QWidget* parent, int create, const std::string& name,
                                           int* isNew = nullptr);
  static CDlgScriptParam* OpenDlgInFrame(QWidget* parent, const std::string& runWndName);

  // Fill and read-back (keep the action buttons when keepButtons is set; index -1: all).
  int UpdateViewFromData(int keepButtons, int index);
  int UpdateDataFromView(int followView);
  void InitDefaultCombo() override;
  void ShowHideBtn();
  void ShowTabAct(int show);
  void CalcGridColWidth();
  int GetColPreRowByCombo() const;
  void OnScriptparamCol(int n);
  virtual void EditScriptByFrameScript(void* frameScript);

  // Buttons and boxes, as their clicks do.
  void OnBtnPreview();
  void OnBtnInitPreview();
  void OnBtnValueadd();
  void OnBtnValuedel();
  void OnBnClickedBtnValuetable();
  void OnSelendokComboValuename();
  void OnCheckAutopreview();
  void OnBtnScript();
  void OnLinkDownload();
  // The help key: the run frame hears of it first, then the suite's help file opens.
  // Always handled.
  bool OnHelpInfo();
  void OnOK() override;
  void OnCancel() override;

  // Registered dialogs: the window registry closes them through these.
  bool HasWindow() const override { return !m_bDestroyed; }
  void DestroyWindow() override;

  CGridCtrl* Grid() const { return m_grid; }
  CBtnTabCtrl* TabRow(int i) const { return m_tabAct[i]; }
  QWidget* Control(int id) const { return GetDlgItem(id); }

  QPushButton* m_btnCancel = nullptr;
  QPushButton* m_btnOK = nullptr;
  QPushButton* m_btnPreview = nullptr;
  QPushButton* m_btnScript = nullptr;
  QPushButton* m_btnDelSet = nullptr;
  QPushButton* m_btnSaveSet = nullptr;
  QPushButton* m_btnValueTable = nullptr;
  CQRHyperLink* m_linkDownload = nullptr;
  QComboBox* m_comboValueName = nullptr;
  QGroupBox* m_groupEdit = nullptr;
  QComboBox* m_comboCols = nullptr;
  QPushButton* m_checkAutoPre = nullptr;
  QCheckBox* m_checkReplace = nullptr;
  CBtnTabCtrl* m_tabAct[3] = {nullptr, nullptr, nullptr};
  CGridCtrl* m_grid = nullptr;
  // The frame's views after the last good run; guarded, as a full fill deletes them.
  QPointer<QWidget> m_pViewDraw, m_pViewWord, m_pViewTable;
  // In the run frame: the file its folder pane last loaded into the dialog, and the
  // pane's selected path at that moment.
  std::string m_sCurFilePath;
  std::string m_sSelPath;

  // Builds the value cell at (row, col) from the variable and records the position in
  // the variable. 1, or 0 when the grid refused a cell kind or item type.
  static int ScriptParamUpdateViewFromData(CGridCtrl* grid, int row, int col, JVariable& var,
                                           CBtnDataBase* btnData);
  // Copies the value cell into the variable. 0 for a negative row or column, else 1.
  static int ScriptParamUpdateDataFromView(CGridCtrl* grid, int row, int col, JVariable& var,
                                           CBtnDataBase* btnData);
  // Answers a click on a button of the value cell of vars[index]: runs the picker or
  // editor the button stands for and writes the result into vars[index]. 1 when the
  // variable (or, for an export, a file) was written, else 0. setsChanged and script
  // may be null.
  static int ScriptParamOnGridClick(CGridCtrl* grid, int row, int col, int index,
                                    JVariableArray& vars, CBtnDataBase* btnData, int* setsChanged,
                                    JScript* script);
  // For a grid owner's end-of-edit notification: 1 when the text now in the value cell
  // is a value of the variable's kind. Otherwise 0, and the cell's editor opens again
  // with the typed text and the reason beside it, so nothing typed is lost silently;
  // the owner then refuses the edit (a negative answer puts the old text back).
  static int ScriptParamCheckEdit(CGridCtrl* grid, int row, int col, const JVariable& var);

 protected:
  int OnInitDialog() override;
  void OnDestroy() override;
  void OnSize(int nType, int cx, int cy) override;
  // The dialog's keys, looked at before the focused control sees them; true: swallowed.
  bool PreTranslateKey(QKeyEvent* e);
  void contextMenuEvent(QContextMenuEvent* e) override;
  void reject() override;
  void accept() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  int ReadBack(int followView) override;
  int Refill(int keepButtons, int index) override;
  LRESULT OnGridNotify(GV_NOTIFY& notify) override;
  int RunCellPicker(int row, int col, int index, int* setsChanged) override;
  void AfterGridPreview() override;
  void DestroySelf() override;
  void ShowReplaceCheck() override;
  void EndDialog(int ok) override;
  void RebuildButtons(const std::vector<std::string>& captions) override;
  bool HasDrawPreview() const override;
  CQuor3DCtrl* Prepare3D(int view) override;
  void ClearDrawPreview() override;
  void ShowFrameView(int view) override;
  void TakeFrameActiveView() override;
  void ShowDrawPreview(JDatabase& db, int fit) override;
  void ShowWordPreview(const std::vector<unsigned char>& bytes) override;
  void ShowTablePreview(CTableParam& table) override;
  void AfterRunFocus(bool preview) override;
  int FrameCurrentView() const override;
  int FrameViewCount() const override;
  void ShowFrameViewByButton(int button) override;

 private:
  void BuildControls();
  void SaveSettings();
  CParamFrameHost* Host() const;
  std::string SettingsSection() const;
  bool m_bBuilt = false;
  bool m_bDestroyed = false;
};
