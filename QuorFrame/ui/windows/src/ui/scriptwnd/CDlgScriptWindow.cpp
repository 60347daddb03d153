#include "QuorFrame/ui/CDlgScriptWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <memory>

#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CFrameParam.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/ScriptWndDesc.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndInput.h"
#include "QuorFrame/ui/CScWndPreview.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorFrame/ui/ScriptPaneFactory.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "platform/Encoding.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"
#include "core/FrameText.h"

const char* const CDlgScriptWindow::kRunningText = "正在运行，请按 ESC 停止后或稍后退出！";

namespace {

using frametext::NoCase;

QRect ToQRect(const JRect& r) {
  return QRect(static_cast<int>(r.left), static_cast<int>(r.top),
               static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top));
}

JRect FromQRect(const QRect& q) {
  JRect r;
  r.left = q.x();
  r.top = q.y();
  r.right = q.x() + q.width();
  r.bottom = q.y() + q.height();
  return r;
}

}  // namespace

CDlgScriptWindow::CDlgScriptWindow(unsigned nIDTemplate, QWidget* pParent)
    : CDlgScriptWnd(nIDTemplate, pParent) {
  m_bShowSizeGrip = 0;
  m_szMinClient = QSize(100, 100);
  m_sSettFile = FrameGlobeInfo()->GetSettFile();
}

CDlgScriptWindow::~CDlgScriptWindow() {
  // Deleted by its owner without having been closed: the window still ends as one.
  if (m_bCreated && !m_bDestroyed) {
    m_bDestroyed = 1;
    if (!m_sWndName.empty() && STDGlobeInfo()->WndLookUp(m_sWndName, std::string()) == this)
      STDGlobeInfo()->WndRemoveKey(m_sWndName, std::string(), 0);
  }
}

// ---------------------------------------------------------------- opening

int CDlgScriptWindow::InitDlg(CDlgScriptWindow* pWnd, JScript& script, CRunJScriptOut& out,
                              QWidget* pParent, int bDock, int bShow) {
  if (!pWnd) return 0;
  pWnd->m_Script = out.m_script;
  pWnd->m_ScriptSrc = script;
  pWnd->SetDlg(out.m_saDialog, 0);
  pWnd->m_billStyle = out.m_billDlgStyle;
  int result = 1;
  if (bDock == 1 && pParent) {
    // The view is the reference of the window's own rectangle while it is built.
    pWnd->m_pViewDialog = pParent;
    pWnd->Create(kTemplateWindow, pParent, 1);
    pWnd->setGeometry(pParent->rect());
    result = 0;
  } else {
    pWnd->Create(kTemplateWindow, pParent, 0);
    pWnd->m_sWndName = "QR_QC_" + CStringOpr::GetGUID();
  }
  if (bShow) {
    pWnd->show();
  } else {
    pWnd->hide();
    pWnd->m_sWndName.clear();
  }
  return result;
}

void CDlgScriptWindow::SetDlg(const std::vector<std::string>& arDlg, int nDlgID) {
  m_arDlg = arDlg;
  m_nDlgID = nDlgID;
}

int CDlgScriptWindow::OnInitDialog() {
  if (m_arDlg.empty()) m_arDlg = ScriptWndDesc::DefaultDescription();
  SetTitle(CStringOpr::getNameExtWithoutPath(m_Script.m_sFilePath), m_Script.m_sFilePath);
  AddWnd();
  // A faulty description still opens what it can; its author hears what was left out.
  if (m_nDlgID == 0) {
    const std::vector<std::string> problems = ScriptWndDesc::Problems(m_arDlg);
    if (!problems.empty()) {
      std::string text = "脚本窗口描述有误：";
      for (const std::string& p : problems) text += "\n" + p;
      plat::Ui().MessageBox(text, m_sTitle, plat::MB_OK | plat::MB_ICONWARNING);
    }
  }
  CDlgScriptWnd::OnInitDialog();
  SetWndStyle();
  return 1;
}

CIntArray CDlgScriptWindow::AddWnd() {
  CIntArray ids;
  for (const int i : ScriptWndDesc::LinesOfWindow(m_arDlg, m_nDlgID)) {
    uint16_t id = static_cast<uint16_t>(i);
    CDlgScriptWnd* pane = AddWnd(m_arDlg[static_cast<size_t>(i)], &id);
    if (id != kNoPane) ids.push_back(id);
    if (pane && pane != this) pane->m_nParentId = m_nDlgID;
  }
  const ScriptWndDesc::WindowOptions opt = ScriptWndDesc::ParseWindowOptions(m_sOption);
  if (opt.bSave) {
    m_bRememberSize = 1;
    LoadWindowPlace();
  }
  return ids;
}

CDlgScriptWnd* CDlgScriptWindow::AddWnd(const std::string& sLine, uint16_t* pID) {
  const std::vector<std::string> f = ScriptWndDesc::SplitLine(sLine);
  if (f.empty()) return nullptr;
  const int index = pID ? *pID : -1;
  auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
  const ScriptWndDesc::Kind* kind = ScriptWndDesc::FindKind(f[0]);
  if (!kind) {
    if (pID) *pID = kNoPane;
    return nullptr;
  }
  if (NoCase(f[0], "window")) {
    std::string rectText = field(1);
    if (rectText.empty()) rectText = kind->sRect;
    JRect rc;
    int resizable = 1;
    GetWindowRect(rc, resizable, rectText);
    const ScriptWndDesc::Frame frame;
    const int fx = resizable ? frame.nSizingX : frame.nFixedX;
    const int fy = resizable ? frame.nSizingY : frame.nFixedY;
    const int allowX = 2 * fx + 6 + 2 * frame.nBorderX;
    const int allowY = 2 * fy + 6 + 2 * frame.nBorderY + frame.nCaption;
    // Qt sizes the client area; the frame allowance is the window manager's.
    if (isWindow()) {
      move(static_cast<int>(rc.left), static_cast<int>(rc.top));
      resize(std::max(1, static_cast<int>(rc.Width()) - allowX),
             std::max(1, static_cast<int>(rc.Height()) - allowY));
    }
    if (!resizable) {
      m_bShowSizeGrip = 0;
      if (isWindow()) {
        setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
        setFixedSize(size());
      }
    }
    m_sVariable = field(2);
    m_sOption = field(3);
    m_nWndId = index;
    SetVariable();
    SetOption();
    if (pID) *pID = kNoPane;
    return this;
  }
  CDlgScriptWnd* pane = ScriptPaneFactory::Create(f[0], this);
  if (!pane) {
    if (pID) *pID = kNoPane;
    return nullptr;
  }
  pane->m_sVariable = field(2);
  pane->m_sOption = field(3);
  pane->m_nWndId = index;
  std::string rectText = field(1);
  if (rectText.empty()) rectText = kind->sRect;
  JRect rc;
  uint16_t flags = kind->nFlags;
  const uint16_t id = AddWnd(pane, rc, flags, rectText);
  if (pID) *pID = id;
  return pane;
}

uint16_t CDlgScriptWindow::AddWnd(CDlgScriptWnd* pWnd, JRect& rect, uint16_t& nFlags,
                                  const std::string& sRect) {
  pWnd->m_pScriptWindow = this;
  m_arWnd.push_back(pWnd);
  pWnd->SetVariable();
  pWnd->Create(pWnd->GetIDD(), this, 1);
  const uint16_t id = static_cast<uint16_t>(kFirstPaneId - 1 + static_cast<int>(m_arWnd.size()));
  SetDlgCtrlID(pWnd, id);
  pWnd->m_aPosition.clear();
  for (int v : ScriptWndDesc::RectNumbers(sRect)) pWnd->m_aPosition.push_back(v);
  rect = FromQRect(QRect(QPoint(0, 0), pWnd->size()));
  GetWndRect(rect, nFlags, sRect);
  SetControlInfo(id, nFlags);
  pWnd->setGeometry(ToQRect(rect));
  pWnd->SetOption();
  pWnd->UpdateViewFromData();
  pWnd->show();
  return id;
}

int CDlgScriptWindow::SearchDlgID(const std::vector<std::string>& arDlg, int nIndex) {
  return ScriptWndDesc::SearchDlgID(arDlg, nIndex);
}

void CDlgScriptWindow::GetWndRect(JRect& rect, uint16_t& nFlags, const std::string& sRect) {
  ScriptWndDesc::GetWndRect(rect, nFlags, sRect, FromQRect(QRect(QPoint(0, 0), size())));
}

void CDlgScriptWindow::GetWindowRect(JRect& rect, int& bResizable, const std::string& sRect) {
  QRect ref;
  if (m_pViewDialog) {
    ref = m_pViewDialog->rect();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    ref = QRect(QPoint(0, 0), screen->availableGeometry().size());
  } else {
    ref = CWndOpr::VirtualScreen().ToQRect();
  }
  ScriptWndDesc::GetWindowRect(rect, bResizable, sRect, FromQRect(ref), ScriptWndDesc::Frame());
  CWndRect wr(static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right),
              static_cast<int>(rect.bottom));
  CWndOpr::MoveRectInWindow(wr, 0);
  rect.left = wr.left;
  rect.top = wr.top;
  rect.right = wr.right;
  rect.bottom = wr.bottom;
}

int CDlgScriptWindow::IsWndType(CDlgScriptWnd* pWnd, const std::string& sKind) {
  if (sKind.empty()) return 1;
  if (!pWnd) return 0;
  if (NoCase(sKind, "view") || NoCase(sKind, "preview"))
    return dynamic_cast<CScWndPreview*>(pWnd) != nullptr;
  if (NoCase(sKind, "input") || NoCase(sKind, "edit"))
    return dynamic_cast<CScWndInput*>(pWnd) != nullptr;
  if (NoCase(sKind, "button") || NoCase(sKind, "toolbar"))
    return dynamic_cast<CScWndButton*>(pWnd) != nullptr;
  return 0;
}

CDlgScriptWnd* CDlgScriptWindow::GetWndPtr(int nID, const std::string& sKind, int* pPos) {
  const int start = pPos ? std::max(0, *pPos) : 0;
  const int n = static_cast<int>(m_arWnd.size());
  for (int i = start; i < n; ++i) {
    CDlgScriptWnd* pane = m_arWnd[static_cast<size_t>(i)];
    if (pane->m_nWndId != nID) continue;
    if (IsWndType(pane, sKind)) {
      if (pPos) *pPos = i;
      return pane;
    }
    break;
  }
  // A pane of the kind stands in for an id that names none of it.
  if (!sKind.empty()) {
    for (int i = start; i < n; ++i) {
      CDlgScriptWnd* pane = m_arWnd[static_cast<size_t>(i)];
      if (IsWndType(pane, sKind)) {
        if (pPos) *pPos = i;
        return pane;
      }
    }
  }
  if (pPos) *pPos = -1;
  return nullptr;
}

void CDlgScriptWindow::SetTitle(const std::string& sName, const std::string& sSubTitle) {
  if (m_sTitle.empty()) m_sTitle = windowTitle().toStdString();
  if (!sName.empty()) m_sTitle = sName;
  std::string caption = m_sTitle;
  if (!sSubTitle.empty()) caption += " —— " + sSubTitle;
  setWindowTitle(QString::fromStdString(caption));
}

void CDlgScriptWindow::SetWndStyle() {
  for (const BillItem& style : std::vector<BillItem>(m_billStyle)) {
    CDlgScriptWnd* pane = GetWndPtr(plat::CLeadingInt(style.m_sName), std::string());
    if (!pane) continue;
    BillItem item = style;
    pane->SetStyle(item);
  }
}

void CDlgScriptWindow::GetButtonHotKey(std::vector<std::string>& ary, int nPerRow, int nRows) {
  ScriptWndDesc::HotKeyLetters(ary, nPerRow, nRows);
}

// ---------------------------------------------------------------- pane interface

int CDlgScriptWindow::UpdateViewFromData() {
  for (CDlgScriptWnd* pane : std::vector<CDlgScriptWnd*>(m_arWnd)) pane->UpdateViewFromData();
  SetWndStyle();
  return 1;
}

int CDlgScriptWindow::UpdateDataFromView() {
  m_Script.m_variables.m_aRunInts.clear();
  for (CDlgScriptWnd* pane : std::vector<CDlgScriptWnd*>(m_arWnd)) pane->UpdateDataFromView();
  AdditionalScript();
  return 1;
}

void CDlgScriptWindow::SetVariable() {
  const std::string title = ScriptWndDesc::VariableTitle(m_sVariable);
  if (title.empty()) return;
  SetTitle(title, std::string());
  m_sDlgName = ScriptWndDesc::EventKey(title, m_nDlgID);
}

void CDlgScriptWindow::SetOption() {
  const ScriptWndDesc::WindowOptions opt = ScriptWndDesc::ParseWindowOptions(m_sOption);
  if (opt.bClear) {
    ClearSaveWindowPlace();
    m_bRememberSize = 0;
  }
  if (!opt.sTitle.empty()) {
    SetTitle(opt.sTitle, std::string());
    m_sDlgName = ScriptWndDesc::EventKey(opt.sTitle, m_nDlgID);
  }
  if (!opt.sOnDestroy.empty()) SetWndWinMsgMap(GetWndMsgMap(kDestroyEvent), opt.sOnDestroy);
}

void CDlgScriptWindow::SetPosition(const std::string& sRect) {
  JRect rc = FromQRect(geometry());
  uint16_t flags = 0;
  GetWndRect(rc, flags, sRect);
  if (m_pScriptWindow) m_pScriptWindow->SetControlInfo(static_cast<uint16_t>(m_nDlgID), flags);
  setGeometry(ToQRect(rc));
}

bool CDlgScriptWindow::PreTranslateMessage(QKeyEvent* pMsg) {
  if (pMsg->key() == Qt::Key_Escape && !IsCellEditorKey(pMsg)) return true;
  return CDlgScriptWnd::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------- IScriptWindow

bool CDlgScriptWindow::SetPaneStyle(int pane, BillItem& item) {
  if (pane == m_nWndId) {
    SetStyle(item);
    return true;
  }
  CDlgScriptWnd* wnd = GetWndPtr(pane, std::string());
  if (!wnd) return false;
  wnd->SetStyle(item);
  return true;
}

bool CDlgScriptWindow::GetPaneStyle(int pane, BillItem& item) {
  if (pane == m_nWndId) {
    GetStyle(item);
    return true;
  }
  CDlgScriptWnd* wnd = GetWndPtr(pane, std::string());
  if (!wnd) return false;
  wnd->GetStyle(item);
  return true;
}

void CDlgScriptWindow::Repaint() { update(); }

void CDlgScriptWindow::SetVarArray(const JVariableArray& vars) { m_Script.m_variables = vars; }

void CDlgScriptWindow::RefreshVariables(int) { UpdateViewFromData(); }

void CDlgScriptWindow::SetAutoName(const std::string& name) {
  if (!name.empty()) SetTitle(name, std::string());
}

bool CDlgScriptWindow::HasWindow() const { return m_bCreated && !m_bDestroyed; }

void CDlgScriptWindow::DestroyWindow() {
  if (m_bDestroyed) return;
  // A script closing the window of its own run: the run stops as cancelled, and the
  // object outlives the run's frames (deletion waits for the event loop).
  if (IsRunning()) {
    RunningScript()->m_bCancelled = 1;
    RunningScript()->Stop();
  }
  QDialog::done(QDialog::Rejected);
  EndWindow(QDialog::Rejected);
}

// ---------------------------------------------------------------- painting, size, closing

void CDlgScriptWindow::paintEvent(QPaintEvent* e) {
  CDlgScriptWnd::paintEvent(e);
  QPainter dc(this);
  CDlgScriptWindow* owner = m_pScriptWindow;
  m_pScriptWindow = this;
  DrawWnd(dc);
  m_pScriptWindow = owner;
  for (CDlgScriptWnd* pane : m_arWnd) {
    if (pane->DrawWnd(dc)) {
      pane->hide();
      continue;
    }
    const std::string id = std::to_string(pane->m_nWndId);
    for (const BillItem& it : pane->m_billStyle)
      if (it.m_sName == id && it.m_sValue == "Visible" && plat::CLeadingInt(it.m_sInfo) > 0) {
        pane->show();
        break;
      }
  }
}

void CDlgScriptWindow::OnSize(int nType, int cx, int cy) {
  CDlgScriptWnd::OnSize(nType, std::max(cx, 100), std::max(cy, 50));
}

void CDlgScriptWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  CDlgScriptWnd::keyPressEvent(e);
}

void CDlgScriptWindow::reject() {
  if (IsRunning()) return;
  QDialog::reject();
}

void CDlgScriptWindow::closeEvent(QCloseEvent* e) {
  CRegWnd* running = RunningScript()->FindWnd();
  if (IsRunning() || (running && running == static_cast<CRegWnd*>(this))) {
    plat::Ui().MessageBox(kRunningText, windowTitle().toStdString(), plat::MB_OK);
    e->ignore();
    return;
  }
  // A docked window belongs to its view and a hidden one to the owner that shows it
  // again; any other window that is closed ends.
  const bool ends = isWindow() && !m_pViewDialog && isVisible();
  e->accept();
  QDialog::done(QDialog::Rejected);
  if (ends || !m_sWndName.empty() || isModal()) EndWindow(QDialog::Rejected);
}

void CDlgScriptWindow::OnDestroy() { CDlgScriptWnd::OnDestroy(); }

void CDlgScriptWindow::EndWindow(int) {
  if (m_bDestroyed || m_bEnding) return;
  m_bEnding = 1;
  QPointer<CDlgScriptWindow> self(this);
  if (HasRunWinScript(GetWndMsgMap(kDestroyEvent))) OnRunWinScript(GetWndMsgMap(kDestroyEvent), 1);
  if (!self) return;
  m_bDestroyed = 1;
  if (m_bRememberSize) SaveWindowPlace();
  OnCloseFrame();
  hide();
  if (!m_sWndName.empty()) {
    std::string rest;
    const std::string first = CStringOpr::SpliteString(m_sWndName, CWndRegistry::kSeparator, &rest);
    m_sWndName.clear();
    // Only the registry's own window is deleted here; a window its caller never
    // registered is its caller's to delete. Out of the registry without its delete:
    // this object is still on the stack here.
    if (STDGlobeInfo()->WndLookUp(first, rest) == this) {
      STDGlobeInfo()->WndRemoveKey(first, rest, 0);
      deleteLater();
    }
  }
}

void CDlgScriptWindow::OnOK() {
  UpdateDataFromView();
  QDialog::done(QDialog::Accepted);
}

void CDlgScriptWindow::OnCancel() { QDialog::done(QDialog::Rejected); }

// ---------------------------------------------------------------- virtual slots

void CDlgScriptWindow::OnRunScriptPre() {}
void CDlgScriptWindow::OnEditimage() {}
void CDlgScriptWindow::OnCloseFrame() {}
int CDlgScriptWindow::OnDrawimage(CRunJScriptOut& out) {
  CFrameParam::RunScriptOutExeMethods(out);
  return 1;
}
void CDlgScriptWindow::EditScriptByFrameScript() {}
CViewDrawBase* CDlgScriptWindow::GetNewViewDrawBase() { return new CViewDraw(); }
void CDlgScriptWindow::AdditionalScript() {}
int CDlgScriptWindow::SaveScriptFile(int bCheck) {
  const int saved = m_Script.SaveFile(m_Script.m_sFilePath, bCheck);
  return saved == JScript::kSaveCancelled ? 0 : saved;
}
