#pragma once
// The run-time script window: built from the description a script's window-layout
// action leaves in its run collector, one pane per line, and from then on the user's
// front end to the script: its buttons, keys and pane events run the script's actions
// and Lua lines, results go to its preview pane, it saves the script, opens nested
// windows modally and calls back into Lua when it closes. Derived windows (the CAD
// host's docked window) override the virtual slots below.
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "QuorFrame/IScriptWindow.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/ui/CDlgScriptWnd.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"
#include "QuorStd/BillItem.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CJButtonParam.h"
#include "QuorView/JRect.h"

class QCloseEvent;
class QKeyEvent;
class QPaintEvent;
class CRunJScriptOut;
class CViewDrawBase;

class QUORFRAMEUI_EXPORT CDlgScriptWindow : public CDlgScriptWnd, public IScriptWindow {
  Q_OBJECT

 public:
  // Control id of the first pane; pane i (in m_arWnd) has kFirstPaneId + i.
  static constexpr int kFirstPaneId = 52002;
  static constexpr uint16_t kNoPane = 0xFFFF;
  // The event the window's "close" option binds.
  static constexpr const char* kDestroyEvent = "JScWindow_OnDestroy";
  // Shown when the window of the run in progress is asked to close.
  static const char* const kRunningText;

  // Every caller passes template 1207; pParent is the owner (another script window for
  // a modal sub-window), not a container.
  explicit CDlgScriptWindow(unsigned nIDTemplate = kTemplateWindow, QWidget* pParent = nullptr);
  ~CDlgScriptWindow() override;

  // ---- opening and description ----
  // Opens an already constructed window from a run's collector. 1, or 0 when it was
  // docked into the parent.
  static int InitDlg(CDlgScriptWindow* pWnd, JScript& script, CRunJScriptOut& out, QWidget* pParent,
                     int bDock, int bShow);
  void SetDlg(const std::vector<std::string>& arDlg, int nDlgID);
  // Builds the panes of the window's own lines; the control ids made, in order.
  CIntArray AddWnd();
  // Builds what one line describes. *pID: the line index on entry, the control id
  // (kNoPane when no pane was made) on return. The window itself for a "window" line.
  CDlgScriptWnd* AddWnd(const std::string& sLine, uint16_t* pID);
  // Creates and places one pane; its control id.
  uint16_t AddWnd(CDlgScriptWnd* pWnd, JRect& rect, uint16_t& nFlags, const std::string& sRect);
  static int SearchDlgID(const std::vector<std::string>& arDlg, int nIndex);
  void GetWindowRect(JRect& rect, int& bResizable, const std::string& sRect);
  void GetWndRect(JRect& rect, uint16_t& nFlags, const std::string& sRect);
  static int IsWndType(CDlgScriptWnd* pWnd, const std::string& sKind);
  CDlgScriptWnd* GetWndPtr(int nID, const std::string& sKind, int* pPos = nullptr);
  void SetTitle(const std::string& sName, const std::string& sSubTitle);
  void SetWndStyle();
  // Keyboard-row letters: up to nRows rows (3) of nPerRow keys (10).
  static void GetButtonHotKey(std::vector<std::string>& ary, int nPerRow, int nRows);

  // ---- running ----
  int OnRunWinScript(CJButtonParam& button);
  int OnRunWinScript(const std::string& sKey, int bMakeKey);
  int HasRunWinScript(const std::string& sEvent);
  void SetWndWinMsgMap(const std::string& sEvent, const std::string& sButton);
  // Runs the current action once; 1 tells the caller to stop its command list.
  int RunScript(int nViewId, int nViewPos, int bZoom);
  void OnButtonRunScript(BillItem item);
  // "SC_WIN_GRIDCTRL_BUTTON_FUN": the registry's object slot holds the window.
  static int OnRunScript();
  int DoModalSubDlg(int nIndex) override;

  // ---- saving ----
  // A button's save; a derived window that keeps its script elsewhere saves it there.
  virtual int OnSaveScriptFile();
  int SaveScript(int bCheck);
  int SetEditScript(JScript& script, const std::string& sPath, int bEdit, const std::string& sName,
                    int bForce);
  int SaveNoSaveCancel() { return 1; }

  // ---- virtual slots ----
  virtual void OnRunScriptPre();
  virtual void OnEditimage();
  virtual void OnCloseFrame();
  virtual int OnDrawimage(CRunJScriptOut& out);
  virtual void EditScriptByFrameScript();
  virtual CViewDrawBase* GetNewViewDrawBase();
  virtual void AdditionalScript();
  virtual int SaveScriptFile(int bCheck);

  // ---- pane interface ----
  int UpdateViewFromData() override;
  int UpdateDataFromView() override;
  void SetOption() override;
  void SetVariable() override;
  void SetPosition(const std::string& sRect) override;
  bool PreTranslateMessage(QKeyEvent* pMsg) override;

  // ---- IScriptWindow / registry ----
  bool SetPaneStyle(int pane, BillItem& item) override;
  bool GetPaneStyle(int pane, BillItem& item) override;
  void Repaint() override;
  JScript* WindowScript() override { return &m_Script; }
  void SetVarArray(const JVariableArray& vars) override;
  void RefreshVariables(int row) override;
  void SetAutoName(const std::string& name) override;
  void OnShown(bool show) override { setVisible(show); }
  bool HasWindow() const override;
  void DestroyWindow() override;

  void OnOK();
  void OnCancel();
  // True while a RunScript of this window is under way.
  int IsRunning() const { return m_nRunDepth > 0; }

  // ---- fields, in the declared order ----
  std::string m_sWndName;
  QWidget* m_pViewDialog = nullptr;  // the view a docked window sits in
  std::string m_sTitle;
  std::vector<std::string> m_arDlg;
  int m_nDlgID = 0;
  std::vector<CDlgScriptWnd*> m_arWnd;
  JScript m_Script;
  JScript m_ScriptSrc;
  int m_bSaveFile = 1;
  JScript* m_pEditScript = nullptr;
  int m_bValueSetChanged = 0;
  int m_bZoomAll = 1;
  BillRecord m_billHotKey;
  BillItem m_itemLastRun;
  std::string m_sEditName;
  int m_bMarkCurAct = 0;
  int m_bEditScript = 0;

 protected:
  int OnInitDialog() override;
  void OnDestroy() override;
  void OnSize(int nType, int cx, int cy) override;
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void reject() override;

  // Ends the window: the destroy handler, the placement, OnCloseFrame, then the
  // registry entry (deletion deferred to the event loop).
  void EndWindow(int nResult);

  int m_nRunDepth = 0;
  int m_bDestroyed = 0;
  int m_bEnding = 0;  // the destroy handler is running
  int m_bClosePending = 0;
};
