/*
 * Shows a script's output in a tab view whose pages are drawings, rich text, tables, web pages or
 * pictures. SetVariable turns the variable text into the descriptions in m_recView, and
 * CreateViews makes a view for them, recorded in m_aMade at the same index. SetStyle and GetStyle
 * then serve the running script: the item's value names the key, its name gives the address of a
 * view or cell, and its info carries the argument or takes the answer. Table commands change the
 * view's CTableParam first and the grid after it, so the two stay in step.
 */
#include "QuorFrame/ui/CScWndPreview.h"

#include <QApplication>
#include <QPointer>

#include <QFileInfo>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>

#include "QuorCtrl/frame/CJTabView.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/CScPreviewDesc.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"
#include "QuorFrame/ui/CViewDraw.h"
#include "QuorFrame/ui/CViewImage.h"
#include "QuorFrame/ui/CViewPicture.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorFrame/ui/CViewWord.h"
#include "QuorFrame/ui/ScriptPaneFactory.h"
#include "QuorGrid/CCellID.h"
#include "QuorGrid/grid/CCellRange.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JMaterial.h"
#include "QuorView/ui/CGLView.h"

namespace {

using Desc = CScPreviewDesc;

ScriptPaneRegistrar s_viewPane("view", [](CDlgScriptWindow* w) -> CDlgScriptWnd* {
  return new CScWndPreview(w);
});

// A file a script names: the path (a variable's data goes to a temporary file first),
// or empty when there is no such file. *pTemp tells the caller to delete it afterwards.
std::string NamedFile(CDlgScriptWnd& pane, const std::string& arg, bool* pTemp) {
  // A copy, since LoadVariFile may put the name of a temporary file in its place.
  std::string path = arg;
  *pTemp = pane.LoadVariFile(path) != 0;
  if (path.empty() || !QFileInfo(QString::fromStdString(path)).isFile()) return std::string();
  return path;
}

// Callers do this after the file has been read. A file the script named itself is not temporary
// and stays on disk.
void DropTemp(const std::string& path, bool temp) {
  if (temp && !path.empty()) std::remove(path.c_str());
}

// Appends at the end with the format the last toggle left at the caret, so that an
// attribute switched on covers what follows.
void AppendAtCaret(CRichEditBaseCtrl& rich, const std::string& text) {
  QTextCursor c = rich.textCursor();
  // Moving a text cursor drops the format set for the next input, so a caret already at the end is
  // left alone.
  if (c.hasSelection() || !c.atEnd()) c.movePosition(QTextCursor::End);
  c.insertText(QString::fromStdString(text));
  rich.setTextCursor(c);
}

CRunJScriptOut* CurrentRun() {
  CRunningScript* run = RunningScript();
  // Null when no script is running, so callers must test it before using the run's drawing.
  return run && run->IsRunning() ? run->m_pOut : nullptr;
}

}  // namespace

CScWndPreview::CScWndPreview(CDlgScriptWindow* pParent) : CDlgScriptWnd(pParent) {
  m_szMinClient = QSize(30, 30);
}

CScWndPreview::~CScWndPreview() = default;

void CScWndPreview::SetOption() {
  if (m_sOption.empty()) m_sOption = Desc::kDefaultOption;
}

void CScWndPreview::SetVariable() {
  const JScript* script = m_pScriptWindow ? &m_pScriptWindow->m_Script : nullptr;
  Desc::BuildDescriptions(m_sVariable, script, m_recView);
  // Before OnInitDialog there is no tab view, and only the descriptions are stored; OnInitDialog
  // makes the views from them. Later calls rebuild all pages.
  if (m_pTabView) {
    DropViews();
    CreateViews();
  }
}

int CScWndPreview::OnInitDialog() {
  CDlgScriptWnd::OnInitDialog();
  SetControlInfo(kTabViewId, kSizeX | kSizeY);
  m_pTabView = new CJTabView(this);
  m_pTabView->OnCreate();
  SetDlgCtrlID(m_pTabView, kTabViewId);
  m_pTabView->setGeometry(rect());
  m_pTabView->show();
  // Comes last because CreateViews uses m_pTabView without testing it.
  CreateViews();
  return 1;
}

void CScWndPreview::DropViews() {
  if (m_pTabView) {
    // Must come before DeleteAllView, while the recorded pointers still lead to live views. The
    // records are cleared afterwards so that GetView hands out none of the deleted ones.
    for (const Made& m : m_aMade)
      if (auto* table = dynamic_cast<CViewTable*>(m.view)) table->ForgetEdits();
    m_pTabView->DeleteAllView();
  }
  m_aMade.clear();
}

void CScWndPreview::CreateViews() {
  // One record per description, including those that get no view, so an index from FindView fits
  // both arrays.
  m_aMade.assign(static_cast<std::size_t>(m_recView.GetSize()), Made());
  m_pTabView->ShowTabCtrl(m_recView.GetSize() > 1);
  int nextId = kFirstViewId;
  const QRect rc = rect();
  for (int i = 0; i < m_recView.GetSize(); ++i) {
    BillItem& d = m_recView[static_cast<std::size_t>(i)];
    Desc::CompleteDescription(d);
    const uint16_t id = static_cast<uint16_t>(nextId);
    QWidget* view = nullptr;
    switch (Desc::ViewKindOf(d.m_sName)) {
      case Desc::kView2D:
        view = CreateViewDraw2D(d, id, rc);
        break;
      case Desc::kView3D:
        view = CreateViewDraw3D(d, id, rc);
        break;
      case Desc::kViewWord:
        view = CreateViewWord(d, id, rc);
        break;
      case Desc::kViewTable:
        view = CreateViewTable(d, id, rc);
        break;
      case Desc::kViewWeb:
        view = CreateViewBrowser(d, id, rc);
        break;
      case Desc::kViewPicture:
        view = CreateViewPicture(d, id, rc);
        break;
      default:
        break;
    }
    if (!view) continue;
    // Ids are used up only by views that were made: if the second of three descriptions gives
    // none, the third gets kFirstViewId + 1.
    ++nextId;
    m_aMade[static_cast<std::size_t>(i)].view = view;
    // The creator has just appended its tab, so it is the last one. Tab and description numbers
    // can differ: if the second of three descriptions gives no view, the third has index 2 but tab
    // 1.
    m_aMade[static_cast<std::size_t>(i)].tab =
        m_pTabView->m_wndTabCtrl ? m_pTabView->m_wndTabCtrl->GetItemCount() - 1 : -1;
    auto* draw = dynamic_cast<CViewDrawBase*>(view);
    // A schematic drawing view of type "img" starts with the preview stored in the script, so it
    // has content before any run.
    if (draw && Desc::SchematicFlag(d) && m_pScriptWindow && (Desc::IsType(d, "img"))) {
      ImageSetup& preview = m_pScriptWindow->m_Script.m_preview;
      JDatabase copy = preview.Database();
      draw->SetImages(copy, 1);
      JRect rcView = preview.m_rcView;
      draw->SetImagesRect(rcView);
      if (CQuor3DCtrl* ctrl = draw->Get3DCtrl()) {
        if (CGLView* gl = ctrl->m_pGLView) {
          gl->SetCamera(preview.m_Camera);
          // A camera never stored with the item looks at the origin, far from a drawing
          // at site coordinates: such a camera only gives the direction, then the view
          // fits the drawing.
          const JRect& rv = preview.m_rcView;
          // For a rectangle from 5000 to 5100 by 3000 to 3050, a target at 0,0 lies outside and
          // the view is fitted, while 5050,3020 keeps the stored camera. A rectangle without real
          // width or height is fitted as well.
          if (!rv.PtInRect(preview.m_Camera.m_ptTarget) || rv.Width() < 1e-5 || rv.Height() < 1e-5)
            gl->FitAll();
          gl->Refresh();
        }
      }
    }
  }
  if (!m_recView.IsEmpty()) m_pTabView->SetCurView(0);
}

QWidget* CScWndPreview::AddTab(BillItem& d, QWidget* view) {
  // Creators call this once per view, since CreateViews takes the last tab as that of the view it
  // gets back.
  m_pTabView->AddView(d.m_sValue, view, d.m_sInfo);
  return view;
}

CViewDrawBase* CScWndPreview::CreateViewDraw2D(BillItem& d, uint16_t nID, QRect rc) {
  CViewDrawBase* base = m_pScriptWindow ? m_pScriptWindow->GetNewViewDrawBase() : new CViewDraw;
  if (!base) return nullptr;
  // The view comes without this pane as its parent, whether the window supplied it or it was made
  // here.
  base->setParent(this);
  SetDlgCtrlID(base, nID);
  base->setGeometry(rc);
  // The window may supply another kind of drawing view; the CViewDraw settings are then skipped,
  // but the tab is still added.
  auto* draw = dynamic_cast<CViewDraw*>(base);
  if (draw) {
    draw->m_bEditEntities = 0;
    draw->m_bUseTools = 1;
    draw->Init();
  }
  AddTab(d, base);
  base->OnActivateView(true);  // the mouse tools answer inside the pane
  if (draw) {
    // Init and the activation above run with tools on and editing off; the description's own flags
    // take over only now, so setting them earlier would change how the view starts.
    draw->m_bEditEntities = Desc::EditFlag(d) ? 1 : 0;
    draw->m_bUseTools = Desc::PickFlag(d) ? 1 : 0;
  }
  return base;
}

CViewImage* CScWndPreview::CreateViewDraw3D(BillItem& d, uint16_t nID, QRect rc) {
  auto* view = new CViewImage(this);
  view->m_bAutoDelete = 0;  // the tab view owns it
  SetDlgCtrlID(view, nID);
  view->setGeometry(rc);
  // A hidden view hears of its size only when shown; the control fills it now, so a
  // drawing handed over before then is fitted to the view's size.
  view->m_3DCtrl.setGeometry(view->rect());
  AddTab(d, view);
  return view;
}

CViewWord* CScWndPreview::CreateViewWord(BillItem& d, uint16_t nID, QRect rc) {
  auto* view = new CViewWord(this);
  SetDlgCtrlID(view, nID);
  view->setGeometry(rc);
  AddTab(d, view);
  return view;
}

CViewTable* CScWndPreview::CreateViewTable(BillItem& d, uint16_t nID, QRect rc) {
  auto* view = new CViewTable(this);
  SetDlgCtrlID(view, nID);
  view->setGeometry(rc);
  view->UpdateViewFromData(view->m_Table);  // makes its grid: an empty table shows
  AddTab(d, view);
  return view;
}

namespace {
CScWndPreview::WebViewHooks& WebHooks() {
  // Built on first use and shared by all preview panes.
  static CScWndPreview::WebViewHooks hooks;
  return hooks;
}
}  // namespace

// Panes that already have their views are not touched; they use a new create hook when SetVariable
// next rebuilds them.
void CScWndPreview::SetWebViewHooks(const WebViewHooks& hooks) { WebHooks() = hooks; }

QWidget* CScWndPreview::CreateViewBrowser(BillItem& d, uint16_t nID, QRect rc) {
  // Without a create hook the description gets no tab, and web commands sent to it find no view.
  if (!WebHooks().create) return nullptr;
  QWidget* view = WebHooks().create(this);
  SetDlgCtrlID(view, nID);
  view->setGeometry(rc);
  AddTab(d, view);
  return view;
}

CViewPicture* CScWndPreview::CreateViewPicture(BillItem& d, uint16_t nID, QRect rc) {
  auto* view = new CViewPicture(this);
  SetDlgCtrlID(view, nID);
  view->setGeometry(rc);
  AddTab(d, view);
  return view;
}

int CScWndPreview::IsType(const BillItem& d, const std::string& sKind) const {
  return Desc::IsType(d, sKind);
}

int CScWndPreview::FindView(int nPos, const std::string& sKind) const {
  return Desc::FindView(m_recView, nPos, sKind);
}

QWidget* CScWndPreview::GetView(int nDesc) const {
  // Results of FindView are passed straight in, so this range test also covers a search that found
  // nothing: a negative index gives null.
  return nDesc >= 0 && nDesc < static_cast<int>(m_aMade.size())
             ? m_aMade[static_cast<std::size_t>(nDesc)].view
             : nullptr;
}

int CScWndPreview::GetViewTab(int nDesc) const {
  return nDesc >= 0 && nDesc < static_cast<int>(m_aMade.size())
             ? m_aMade[static_cast<std::size_t>(nDesc)].tab
             : -1;
}

QWidget* CScWndPreview::FindViewWidget(int nPos, const std::string& sKind) const {
  return GetView(FindView(nPos, sKind));
}

void CScWndPreview::ShowViewTab(int nPos, const std::string& sKind) {
  const int tab = GetViewTab(FindView(nPos, sKind));
  if (!m_pTabView || tab < 0 || m_pTabView->GetCurView() == tab) return;
  // The keyboard stays where the person was typing: a run started by an edited cell
  // must not end that cell's edit by taking the focus.
  QPointer<QWidget> typing = QApplication::focusWidget();
  // The focus widget is held in a QPointer, which turns null if the switch destroys it; the focus
  // is then left where it went.
  m_pTabView->SetCurView(tab);
  if (typing && QApplication::focusWidget() != typing) typing->setFocus();
}

// ---- settings ----

void CScWndPreview::SetStyle(BillItem& item) {
  // Keys this pane does not know go to the base class. The others are sorted by the kind of view
  // they address, and a command whose view does not exist is dropped silently.
  const Desc::Key key = Desc::SetKey(item.m_sValue);
  if (key == Desc::kKeyNone) {
    CDlgScriptWnd::SetStyle(item);
    return;
  }
  const Desc::Address at = Desc::ParseAddress(item.m_sName);
  if (key == Desc::kFix && !Desc::FixAddressesTable(m_recView, at)) {
    // The painting flag of pictures and backgrounds: kept where painting reads it.
    CDlgScriptWnd::SetStyle(item);
    return;
  }
  if (key == Desc::kTab) {
    if (m_pTabView) m_pTabView->SetCurView(Desc::LeadingInt(item.m_sInfo));
    return;
  }
  const int desc = FindView(at.position, Desc::KeyViewKind(key));
  QWidget* view = GetView(desc);
  if (!view) return;
  // The kind is taken from the same description CreateViews used to make the view, which is what
  // makes the static casts below valid.
  switch (Desc::ViewKindOf(m_recView[static_cast<std::size_t>(desc)].m_sName)) {
    case Desc::kView2D:
    case Desc::kView3D:
      SetDrawStyle(key, item, view);
      break;
    case Desc::kViewWord:
      SetWordStyle(key, item, static_cast<CViewWord*>(view));
      break;
    case Desc::kViewTable:
      SetTableStyle(key, item, static_cast<CViewTable*>(view));
      break;
    case Desc::kViewWeb:
      if (WebHooks().setUrl) WebHooks().setUrl(view, item.m_sInfo);
      break;
    case Desc::kViewPicture: {
      auto* pic = static_cast<CViewPicture*>(view);
      const QImage img = LoadImageFile(item.m_sInfo);
      // An image that cannot be loaded empties the picture, so the previous one does not stay on
      // screen.
      if (img.isNull()) {
        pic->m_hBitmap = QImage();
        pic->m_stcPicture.clear();
        break;
      }
      // Looked up when the image is loaded, so a Fix that arrives later does not change this call.
      // The sense is reversed: a nonzero Fix passes 0 to InitBitmap, zero passes 1.
      const std::string fix = m_billStyle.GetInfoByNameValue(item.m_sName, "Fix", 0, "");
      pic->InitBitmap(img, Desc::LeadingInt(fix) != 0 ? 0 : 1);
      break;
    }
    default:
      break;
  }
}

void CScWndPreview::SetDrawStyle(int key, BillItem& item, QWidget* view) {
  auto* base = static_cast<CViewDrawBase*>(view);
  auto* draw = dynamic_cast<CViewDraw*>(view);
  CQuor3DCtrl* ctrl = base->Get3DCtrl();
  // With a GL view the commands below work on its database. Without one they use the CViewDraw, or
  // in some cases the base class when the window supplied another kind of view.
  CGLView* gl = ctrl ? ctrl->m_pGLView : nullptr;
  const std::string& arg = item.m_sInfo;
  switch (key) {
    case Desc::kJif: {
      bool temp = false;
      const std::string path = NamedFile(*this, arg, &temp);
      if (path.empty()) return;
      if (gl) {
        gl->m_database.ReadFile(path, "", 0);
        gl->Refresh();
      } else {
        // Read into a local database first, so a file that fails to load adds nothing to the
        // drawing.
        JDatabase db;
        if (db.ReadFile(path, "", 0)) {
          if (draw) {
            draw->Add(db);
            draw->update();
          } else {
            base->SetImages(db, 0);
          }
        }
      }
      DropTemp(path, temp);
      return;
    }
    case Desc::kImg: {
      const Desc::ImgOp op = Desc::ImgOperation(arg);
      if (op == Desc::kImgReset) {
        if (gl) {
          gl->m_database.m_ImageArray.Reset();
          gl->Refresh();
        } else if (draw) {
          draw->Reset();
          draw->update();
        }
      } else if (op == Desc::kImgFitAll) {
        if (gl) {
          gl->FitAll();
        } else if (draw) {
          draw->Init();
          draw->update();
        }
      } else {
        JImageArray list;
        LoadImageArray(arg, list);
        // When the argument yields no images, the drawing of the current run is used instead. It
        // replaces the GL view's whole database but is added to a 2D drawing. The empty list still
        // passes through the branch below, which repaints.
        if (list.GetSize() == 0) {
          if (CRunJScriptOut* out = CurrentRun()) {
            if (gl) {
              gl->m_database = out->m_db;
            } else if (draw) {
              draw->Add(out->m_db);
            }
          }
        }
        if (gl) {
          gl->m_database.AddImgToDb(list);
          gl->Refresh();
        } else if (draw) {
          draw->Add(list);
          draw->update();
        }
      }
      return;
    }
    case Desc::kZoom: {
      JBoundingBox box;
      box.SetDataByString(arg);
      // A box that does not parse to a valid one leaves the view where it is.
      if (!box.isValid(0.0)) return;
      if (gl) {
        gl->ZoomWindow(box);
        if (ctrl) ctrl->update();
      } else {
        JRect rc = box.GetRect();
        base->SetImagesRect(rc);
        base->update();
      }
      return;
    }
    case Desc::kViewColor:
      if (gl) {
        gl->m_nBackMode = Desc::LeadingInt(arg);
        gl->Refresh();
      } else if (draw) {
        draw->m_nViewColor = Desc::LeadingInt(arg);
        draw->update();
      }
      return;
    case Desc::kEnableRotate:
    case Desc::kEnablePan:
    case Desc::kEnableZoom:
      if (ctrl) {
        // Zero and negative numbers switch off. The nested conditional picks the member to assign,
        // so one statement serves three keys.
        const int on = Desc::LeadingInt(arg) > 0 ? 1 : 0;
        (key == Desc::kEnableRotate ? ctrl->m_bRotate
         : key == Desc::kEnablePan  ? ctrl->m_bPan
                                    : ctrl->m_bZoom) = on;
      }
      return;
    case Desc::kVisibleButton:
    case Desc::kVisibleBall:
    case Desc::kVisibleTools:
      if (gl) {
        const int on = Desc::LeadingInt(arg) > 0 ? 1 : 0;
        // The two tests overlap on purpose of the key: VisibleButton sets the buttons, VisibleBall
        // the navigation, and VisibleTools passes both tests and sets both.
        if (key != Desc::kVisibleBall) gl->m_bShowButtons = on;
        if (key != Desc::kVisibleButton) gl->m_bShowNavigation = on;
        gl->Refresh();
      }
      return;
    default:
      return;
  }
}

void CScWndPreview::SetWordStyle(int key, BillItem& item, CViewWord* view) {
  CRichEditBaseCtrl& rich = view->GetRichEditCtrl();
  const std::string& arg = item.m_sInfo;
  // With text, the attribute is switched, the text appended and the attribute switched back. With
  // an empty argument it is switched once and stays so for text appended later. As these are
  // toggles, bold text results only if bold was off before.
  auto toggled = [&](void (CRichEditBaseCtrl::*toggle)()) {
    (rich.*toggle)();
    if (arg.empty()) return;
    AppendAtCaret(rich, arg);
    (rich.*toggle)();
  };
  switch (key) {
    case Desc::kRtf: {
      bool temp = false;
      const std::string path = NamedFile(*this, arg, &temp);
      if (path.empty()) return;
      rich.LoadRTF(path);
      DropTemp(path, temp);
      return;
    }
    case Desc::kTxt:
      AppendAtCaret(rich, arg);
      return;
    case Desc::kBold:
      toggled(&CRichEditBaseCtrl::SetBold);
      return;
    case Desc::kItalic:
      toggled(&CRichEditBaseCtrl::SetItalic);
      return;
    case Desc::kUnderline:
      toggled(&CRichEditBaseCtrl::SetUnderlined);
      return;
    case Desc::kStrikeout:
      toggled(&CRichEditBaseCtrl::SetStrikeout);
      return;
    case Desc::kFont:
      rich.SetFontName(arg);
      return;
    case Desc::kFontSize:
      rich.SetFontSize(Desc::LeadingInt(arg));
      return;
    case Desc::kColor: {
      JGLColor c;
      // "255,128,0" has components above 1 and is scaled down, while "1,0.5,0" is used as it
      // stands. "1,0,0" therefore means full red, not the darkest step of the 0..255 scale.
      c.SetDataByString(arg, ",");
      // Scripts write 0..255 or 0..1 components.
      if (c.m_fRed > 1 || c.m_fGreen > 1 || c.m_fBlue > 1) c = c.to_1();
      rich.SetColour(c.GetColorRef());
      return;
    }
    case Desc::kTxtAlign:
      switch (Desc::LeadingInt(arg)) {
        case 0:
          rich.SetLeft();
          break;
        case 1:
          rich.SetCenter();
          break;
        case 2:
          rich.SetRight();
          break;
        case 3:
          rich.SetJustify();
          break;
        case 4:
          rich.SetBullet();
          break;
        default:
          break;
      }
      return;
    default:
      return;
  }
}

void CScWndPreview::SetTableStyle(int key, BillItem& item, CViewTable* view) {
  // A reference to the view's own data: commands change it and then call refill to bring the grid
  // up to date.
  CTableParam& table = view->m_Table;
  CGridCtrl* grid = view->GetGrid();
  const std::string& arg = item.m_sInfo;
  const Desc::Address at = Desc::ParseAddress(item.m_sName);
  auto refill = [&] { view->UpdateViewFromData(table); };
  switch (key) {
    case Desc::kQsf: {
      bool temp = false;
      const std::string path = NamedFile(*this, arg, &temp);
      if (path.empty()) return;
      // Loaded apart from the view's table, so a file that cannot be read leaves the shown table
      // untouched.
      CTableParam loaded;
      if (loaded.LoadFile(path)) {
        table = loaded;
        refill();
        view->m_nTableSource = 1;
        // A temporary file is deleted below, so its path must not be kept as the table's file.
        if (!temp) view->m_sFilePath = path;
        view->MarkSaved();
      }
      DropTemp(path, temp);
      return;
    }
    case Desc::kRow:
    case Desc::kCol: {
      const int n = Desc::LeadingInt(arg);
      // A command changes one size and takes the other from the table, so the limits are checked
      // for the pair. The product is formed in long long, where it cannot overflow an int.
      const int rows = key == Desc::kRow ? n : table.m_nRow;
      const int cols = key == Desc::kCol ? n : table.m_nCol;
      // A count from a script never grows the table past what a table may hold.
      if (rows < 0 || cols < 0 || rows > CTableParam::kMaxRows || cols > CTableParam::kMaxCols ||
          static_cast<long long>(rows) * cols > CTableParam::kMaxRecordCells)
        return;
      table.m_nRow = rows;
      table.m_nCol = cols;
      table.ReviseParam();
      refill();
      return;
    }
    case Desc::kSel: {
      int r1, c1, r2, c2;
      Desc::ParseCellRange(arg, r1, c1, r2, c2);
      if (grid) grid->SetSelectedRange(CCellRange(r1, c1, r2, c2), false, true);
      return;
    }
    case Desc::kMerge:
    case Desc::kUnmerge: {
      int r1, c1, r2, c2;
      Desc::ParseCellRange(arg, r1, c1, r2, c2);
      // A range with a negative row or column is ignored rather than passed on to the table.
      if (r1 < 0 || c1 < 0 || r2 < 0 || c2 < 0) return;
      if (key == Desc::kMerge)
        table.Merge(CCellID(r1, c1), CCellID(r2, c2));
      else
        table.UnMerge(CCellID(r1, c1), CCellID(r2, c2));
      refill();
      return;
    }
    case Desc::kAutoSize: {
      const QRect client = view->rect();
      // QRect's right() is left + width - 1, so 1 is added back: a view 500 wide gives 0 to 500,
      // which the factor 0.2 turns into 0 to 100.
      double l = client.left(), t = client.top(), r = client.right() + 1, b = client.bottom() + 1;
      if (grid && grid->m_bNumberedHeader) {
        // The numbered header takes up the grid's first column and row, so the table gets only the
        // space beyond them.
        l += grid->GetColumnWidth(0);
        t += grid->GetRowHeight(0);
      }
      JRect rc(l, t, r, b);
      rc *= 0.2;
      rc -= 1.0;
      table.AutoSize(rc);
      refill();
      return;
    }
    case Desc::kFixExcel:
      // Set before the refill, so that the grid is filled again with the new header setting.
      if (grid) grid->m_bNumberedHeader = Desc::LeadingInt(arg) > 0;
      refill();
      return;
    case Desc::kFix: {
      CCellID id;
      id.Set(arg, ",");
      // A negative part leaves its count alone: row 1 with column -1 fixes one row and keeps the
      // fixed columns.
      if (grid && id.row >= 0) grid->SetFixedRowCount(id.row);
      if (grid && id.col >= 0) grid->SetFixedColumnCount(id.col);
      if (grid) grid->update();
      return;
    }
    case Desc::kSelCell:
      return;
    default:
      break;
  }
  if (!Desc::IsCellKey(static_cast<Desc::Key>(key))) return;
  sCellText probe;
  // The probe's content is not used; GetItem only tells whether the cell exists before a pointer
  // to it is taken.
  if (at.row < 0 || at.col < 0 || !table.GetItem(at.row, at.col, probe)) return;
  sCellText* cell = table.GetItemPtr(at.row, at.col);
  if (!cell) return;
  switch (key) {
    case Desc::kCell:
      // The type goes with the content: text sets 0, so a cell that held a picture shows the text.
      cell->m_nType = 0;
      cell->m_sText = arg;
      break;
    case Desc::kCellAlign:
      Desc::ParseCellAlign(arg, cell->HAlign(), cell->VAlign());
      break;
    case Desc::kCellTxtH:
      cell->m_dTextHeight = Desc::LeadingDouble(arg);
      break;
    case Desc::kCellImg: {
      cell->m_nType = 1;
      cell->m_arImage.clear();
      JImageArray list;
      LoadImageArray(arg, list);
      cell->Database().AddImgToDb(list);
      // Tests the cell's own images after the adding, not the list, so the run's drawing is taken
      // only when the cell has none.
      if (cell->Database().m_ImageArray.GetSize() == 0)
        if (CRunJScriptOut* out = CurrentRun()) cell->Database() = out->m_db;
      break;
    }
    case Desc::kCellJif:
    case Desc::kCellPic: {
      cell->m_nType = key == Desc::kCellJif ? 1 : 5;
      JVariable* var =
          m_pScriptWindow ? m_pScriptWindow->m_Script.m_variables.AnalysisByName(arg) : nullptr;
      // A variable of that name comes first; otherwise the argument is read as a file path, made
      // absolute through the running script.
      if (var) {
        cell->m_arImage = var->m_aData;
      } else {
        cell->m_arImage.clear();
        CStringOpr::ReadFileToByteArray(RunningScript()->GetAbsolutePath(arg), cell->m_arImage);
      }
      // The new content is the bytes in m_arImage, so images left from an earlier command are
      // removed.
      cell->Database().m_ImageArray.Reset();
      break;
    }
    default:
      break;
  }
  if (grid) {
    // Data and grid positions can differ, so the address is converted first. A cell with no valid
    // grid position keeps its new data without being drawn, and the other cells need no refill.
    const CCellID shown = grid->UpdateViewFromData(CCellID(at.row, at.col));
    if (grid->IsValid(shown)) grid->UpdateViewFromData(shown, *cell, 1);
    grid->update();
  }
}

// ---- queries ----

void CScWndPreview::GetStyle(BillItem& item) {
  // Answers go into m_sInfo. When the addressed view does not exist, the item is returned
  // unchanged.
  const Desc::Key key = Desc::QueryKey(item.m_sValue);
  if (key == Desc::kKeyNone) {
    CDlgScriptWnd::GetStyle(item);
    return;
  }
  if (key == Desc::kTab) {
    if (m_pTabView) item.m_sInfo = Desc::IntText(m_pTabView->GetCurView());
    return;
  }
  const Desc::Address at = Desc::ParseAddress(item.m_sName);
  QWidget* view = FindViewWidget(at.position, Desc::KeyViewKind(key));
  if (!view) return;
  if (key == Desc::kZoom) {
    auto* base = static_cast<CViewDrawBase*>(view);
    CQuor3DCtrl* ctrl = base->Get3DCtrl();
    JBoundingBox box;
    // A GL view reports its visible box; a 2D drawing has none, so its image rectangle is turned
    // into a box of the same text form.
    if (ctrl && ctrl->m_pGLView) {
      ctrl->m_pGLView->GetViewBox(box);
    } else {
      const JRect rc = base->GetImagesRect();
      box = JBoundingBox(rc.minPoint(), rc.maxPoint());
    }
    item.m_sInfo = box.GetDataToString();
    return;
  }
  // The cast needs a table view, so keys that reach this point must be ones whose view kind is the
  // table.
  GetTableStyle(key, item, static_cast<CViewTable*>(view));
}

void CScWndPreview::GetTableStyle(int key, BillItem& item, CViewTable* view) {
  CTableParam& table = view->m_Table;
  CGridCtrl* grid = view->GetGrid();
  const Desc::Address at = Desc::ParseAddress(item.m_sName);
  auto rangeText = [](const CCellRange& r) {
    char buf[64];
    // Rows 1 to 3 and columns 2 to 5 give "1,2,3,5". Four ints of at most 11 characters, three
    // commas and the end mark need 48 bytes, so 64 are enough.
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", r.GetMinRow(), r.GetMinCol(), r.GetMaxRow(),
                  r.GetMaxCol());
    return std::string(buf);
  };
  switch (key) {
    case Desc::kRow:
      item.m_sInfo = Desc::IntText(table.m_nRow);
      return;
    case Desc::kCol:
      item.m_sInfo = Desc::IntText(table.m_nCol);
      return;
    case Desc::kSel:
      if (grid) item.m_sInfo = rangeText(grid->GetSelectedCellRange());
      return;
    case Desc::kSelCell:
      if (grid) {
        std::vector<CCellID> cells;
        grid->GetSelectCells(cells);
        CellIDArray ids;
        for (const CCellID& c : cells) ids.Add(c);
        item.m_sInfo = ids.Get(";");
      }
      return;
    case Desc::kMerge:
      // The merged block that holds the cell of the address.
      if (grid) {
        CCellRange range(at.row, at.col, at.row, at.col);
        grid->GetMergeCellBySelect(range);
        item.m_sInfo = rangeText(range);
      }
      return;
    case Desc::kFixExcel:
      if (grid) item.m_sInfo = Desc::IntText(grid->m_bNumberedHeader ? 1 : 0);
      return;
    case Desc::kCell:
    case Desc::kCellImg:
    case Desc::kCellJif:
    case Desc::kCellPic: {
      sCellText probe;
      if (at.row < 0 || at.col < 0 || !table.GetItem(at.row, at.col, probe)) return;
      sCellText* cell = table.GetItemPtr(at.row, at.col);
      if (grid) {
        const CCellID shown = grid->UpdateViewFromData(CCellID(at.row, at.col));
        // Pulls the grid's text into the table first, so the answer includes what the user has
        // typed and the stored cell is updated by the query.
        if (grid->IsValid(shown)) grid->UpdateDataFromView(shown, *cell);
      }
      // The picture keys also answer with the cell's text, not with image data.
      item.m_sInfo = cell->m_sText;
      return;
    }
    default:
      return;  // autosize, unmerge: the view is found, nothing is answered
  }
}
