/*
 * Implements cells that hold up to four small controls beside an optional text. Text, format, font
 * and editor window are reached through a shared CBtnDataBase, addressed by m_nRow and m_nCol, so
 * Draw and Edit store the position before anything else. CalcDrawCtlRects is the one layout behind
 * text placement and hit testing. A mouse point becomes a control index in RelPointInCtl and a
 * state change in ClickedCellCtl, while m_sLastCtlClicked links a press to its release and later
 * tells which button's command to read. The combo variant adds a list or text editor opened from
 * its arrow.
 */
#include "QuorGrid/grid/cells/CGridBtnCell.h"

#include <chrono>
#include <thread>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridGraphics.h"
#include "QuorGrid/grid/GridText.h"
#include "QuorGrid/grid/cells/CGridTreeBtnCell.h"
#include "QuorGrid/grid/cells/CellEditorFactory.h"
#include "grid/cells/CellAlign.h"

PLAT_IMPLEMENT_SERIAL(CGridBtnCell, CGridBtnCellBase, 0xFFFF)
PLAT_IMPLEMENT_SERIAL(CGridBtnCellCombo, CGridBtnCell, 0xFFFF)

const plat::CRuntimeClass CGridBtnCellBase::classCGridBtnCellBase = {"CGridBtnCellBase", 0xFFFF, nullptr,
                                                                     PLAT_RUNTIME_CLASS(CGridCellBase)};
const plat::CRuntimeClass* CGridBtnCellBase::GetRuntimeClass() const { return &classCGridBtnCellBase; }

namespace {
// A click on a button cell chose the command of the control it released.
bool ReadButtonCommand(const CGridCellBase* pCell, std::string* pCommand) {
  const CGridBtnCellBase* cell = dynamic_cast<const CGridBtnCellBase*>(pCell);
  // A tree cell contains a button part instead of being one, so the clicked control is looked up
  // in that part.
  if (const auto* tree = dynamic_cast<const CGridTreeBtnCell*>(pCell)) cell = &tree->BtnPart();
  if (!cell || !pCommand) return false;
  const int i = cell->GetLastCtlClicked();
  // The index is checked against both the control count and the command array, because the two can
  // differ in length.
  if (i < 0 || i >= cell->GetDrawCtlNbr() || i >= static_cast<int>(cell->m_aryButtons.size())) return false;
  *pCommand = cell->m_aryButtons[static_cast<size_t>(i)];
  return true;
}

// The constructor installs the reader during static initialisation, so CGridModel can fetch a
// button's command through a function pointer.
struct RegisterButtonReader {
  RegisterButtonReader() { CGridModel::SetButtonCommandReader(&ReadButtonCommand); }
};
const RegisterButtonReader registerButtonReader;

using gridcells::EditAlign;
constexpr int kVK_SPACE = 0x20;
constexpr int kVK_LBUTTON = 0x01;
}  // namespace

// ---- shared button data ----

CBtnDataBase::CBtnDataBase() = default;
CBtnDataBase::~CBtnDataBase() = default;

// Row and column are ignored: one font serves all cells that share this object. A null font drops
// it, and GetFont then falls back to the grid's default cell.
void CBtnDataBase::SetFont(int, int, const LOGFONTW* plf) {
  if (!plf) {
    m_plfFont.reset();
    return;
  }
  m_plfFont = std::make_unique<LOGFONTW>(*plf);
}

// Links both ways, so that the grid can find the shared data and GetFont can find the grid's
// default cell.
void CBtnDataBase::SetGrid(CGridModel* pGrid) {
  m_pGrid = pGrid;
  if (pGrid) pGrid->m_pBtnDataBase = this;
}

const LOGFONTW* CBtnDataBase::GetFont(int, int) const {
  if (m_plfFont) return m_plfFont.get();
  const CGridCellBase* def = m_pGrid ? m_pGrid->GetDefaultCell(false, false) : nullptr;
  return def ? def->GetFont() : nullptr;
}

QFont* CBtnDataBase::GetFontObject(int nRow, int nCol) const {
  const LOGFONTW* lf = GetFont(nRow, nCol);
  if (!lf) return nullptr;
  return GridGraphics::Get().SharedFont(GridGraphics::FontUser::Button, *lf);
}

// ---- base ----

CGridBtnCellBase::CGridBtnCellBase() { CGridBtnCellBase::Reset(); }
CGridBtnCellBase::~CGridBtnCellBase() = default;

// Each constructor calls Reset under its own class name, because a virtual call during
// construction would not reach a derived class. A derived Reset therefore calls its base first and
// then clears its own fields. The link to the shared data is not touched here.
void CGridBtnCellBase::Reset() {
  CGridCellBase::Reset();
  m_bEditing = false;
  m_sNbrDrawCtls = 0;
  m_sLastCtlClicked = -1;
  m_nRow = m_nCol = -1;
  m_crFgClr = 0;
  m_crBkClr = 0xFFFFFF;
}

CGridCellBase& CGridBtnCellBase::operator=(const CGridCellBase& cell) {
  if (this != &cell) CGridCellBase::operator=(cell);
  return *this;
}

// The setters from here on forward to the shared data together with this cell's position. Without
// shared data the value is dropped, and the getters below answer with neutral defaults such as an
// empty text or image -1.
void CGridBtnCellBase::SetText(const std::string& s) {
  if (m_pBtnDataBase) m_pBtnDataBase->SetText(m_nRow, m_nCol, s);
}
void CGridBtnCellBase::SetImage(int n) {
  if (m_pBtnDataBase) m_pBtnDataBase->SetImage(m_nRow, m_nCol, n);
}
void CGridBtnCellBase::SetData(LPARAM l) {
  if (m_pBtnDataBase) m_pBtnDataBase->SetData(m_nRow, m_nCol, l);
}
void CGridBtnCellBase::SetFormat(uint32_t n) {
  if (m_pBtnDataBase) m_pBtnDataBase->SetFormat(m_nRow, m_nCol, n);
}
void CGridBtnCellBase::SetFont(const LOGFONTW* plf) {
  if (m_pBtnDataBase) m_pBtnDataBase->SetFont(m_nRow, m_nCol, plf);
}
void CGridBtnCellBase::SetMargin(uint32_t n) {
  if (m_pBtnDataBase) m_pBtnDataBase->SetMargin(m_nRow, m_nCol, n);
}
void CGridBtnCellBase::SetGrid(CGridModel* pGrid) {
  if (m_pBtnDataBase) m_pBtnDataBase->SetGrid(pGrid);
}
void CGridBtnCellBase::SetEditWnd(CCellEditor* w) {
  if (m_pBtnDataBase) m_pBtnDataBase->SetEditWnd(w);
}
std::string CGridBtnCellBase::GetText() const { return m_pBtnDataBase ? m_pBtnDataBase->GetText(m_nRow, m_nCol) : std::string(); }
int CGridBtnCellBase::GetImage() const { return m_pBtnDataBase ? m_pBtnDataBase->GetImage(m_nRow, m_nCol) : -1; }
LPARAM CGridBtnCellBase::GetData() const { return m_pBtnDataBase ? m_pBtnDataBase->GetData(m_nRow, m_nCol) : 0; }
uint32_t CGridBtnCellBase::GetFormat() const { return m_pBtnDataBase ? m_pBtnDataBase->GetFormat(m_nRow, m_nCol) : 0; }
// The text colour is the one getter here that falls back to a field of the cell itself.
COLORREF CGridBtnCellBase::GetTextClr() const {
  return m_pBtnDataBase ? m_pBtnDataBase->GetTextClr(m_nRow, m_nCol) : m_crFgClr;
}
const LOGFONTW* CGridBtnCellBase::GetFont() const {
  return m_pBtnDataBase ? m_pBtnDataBase->GetFont(m_nRow, m_nCol) : nullptr;
}
QFont* CGridBtnCellBase::GetFontObject() const {
  return m_pBtnDataBase ? m_pBtnDataBase->GetFontObject(m_nRow, m_nCol) : nullptr;
}
CGridModel* CGridBtnCellBase::GetGrid() const { return m_pBtnDataBase ? m_pBtnDataBase->GetGrid() : nullptr; }
CCellEditor* CGridBtnCellBase::GetEditWnd() const { return m_pBtnDataBase ? m_pBtnDataBase->GetEditWnd() : nullptr; }
uint32_t CGridBtnCellBase::GetMargin() const { return m_pBtnDataBase ? m_pBtnDataBase->GetMargin(m_nRow, m_nCol) : 0; }
bool CGridBtnCellBase::IsDefaultFont() const { return m_pBtnDataBase ? m_pBtnDataBase->IsDefaultFont() : true; }

// Nothing is changed when an argument is refused. A width of zero or less means automatic. Setting
// up control 2 on an empty cell raises the count to 3, with controls 0 and 1 left at their reset
// values.
bool CGridBtnCellBase::SetupBtns(int iCtl, uint32_t nType, uint32_t nState, CTL_ALIGN eAlign, int iWidth,
                                 int bIsMbrRadioGrp, const std::string& szText) {
  if (iCtl < 0 || iCtl >= GetDrawCtlNbrMax() || eAlign > CTL_ALIGN_RIGHT) return false;
  // A centred control takes the whole cell, so it is accepted only as the first one.
  if (eAlign == CTL_ALIGN_CENTER && iCtl != 0) return false;
  if (iCtl >= m_sNbrDrawCtls) m_sNbrDrawCtls = static_cast<short>(iCtl + 1);
  SetDrawCtlAlign(iCtl, eAlign);
  SetDrawCtlWidth(iCtl, iWidth);
  SetDrawCtlType(iCtl, nType);
  SetDrawCtlState(iCtl, nState);
  SetDrawCtlBtnText(iCtl, szText);
  SetDrawCtlIsMbrRadioGrp(iCtl, bIsMbrRadioGrp);
  return true;
}

// Lays out left controls, then the text, then right controls. pRects must have room for
// GetDrawCtlNbrMax() elements; the text rectangle goes to index n, right behind the controls in
// use, and only if the array is longer than that.
bool CGridBtnCellBase::CalcDrawCtlRects(QRect* pRects, int nRectElements, const QRect& cellRect) const {
  const int nMax = GetDrawCtlNbrMax();
  const int n = GetDrawCtlNbr();
  if (nRectElements < nMax || n <= 0) return false;
  // Edges: the cell with its left and top moved in by one; R and B exclusive ends.
  const int L = cellRect.left() + 1, T = cellRect.top() + 1, R = cellRect.right() + 1, B = cellRect.bottom() + 1;
  const int height = B - T;
  const int margin = static_cast<int>(GetMargin());
  QRect* textRect = nRectElements > n ? &pRects[n] : nullptr;

  int fixed = 0, autos = 0, spinSecond = -1;
  for (int i = 0; i < n; ++i) {
    // One centred control overrides the rest: each control gets the full cell and no room is left
    // for text.
    if (GetDrawCtlAlign(i) == CTL_ALIGN_CENTER) {
      for (int k = 0; k < n; ++k) pRects[k] = QRect(QPoint(L, T), QPoint(R - 1, B - 1));
      if (textRect) *textRect = QRect();
      return true;
    }
    // An up arrow directly followed by a down arrow forms a spin pair that shares one slot. The
    // second arrow is left out of the width sums and of the placing, and gets its half of the slot
    // at the end.
    if (spinSecond < 0 && i + 1 < n && GetDrawCtlType(i) == DFC_SCROLL && (GetDrawCtlState(i) & 0xF) == DFCS_SCROLLUP &&
        GetDrawCtlType(i + 1) == DFC_SCROLL && (GetDrawCtlState(i + 1) & DFCS_SCROLLDOWN)) {
      spinSecond = i + 1;
    }
    if (i == spinSecond) continue;
    if (GetDrawCtlWidth(i) > 0)
      fixed += GetDrawCtlWidth(i);
    else
      ++autos;
  }
  // Take a cell 100 wide and 20 high with margin 0, an automatic check box on the left and a 30
  // wide button on the right. 70 remain for one automatic control, the check box is cut to 20, and
  // the text gets 20 to 70.
  int remaining = R - L - fixed;
  int share = autos > 0 ? remaining / autos : 0;
  std::vector<int> widths(static_cast<size_t>(n), 0);
  int autosLeft = autos;
  int used = 0;
  for (int i = 0; i < n; ++i) {
    if (i == spinSecond) continue;
    int w;
    if (GetDrawCtlWidth(i) > 0) {
      w = GetDrawCtlWidth(i);
    } else {
      const bool push = GetDrawCtlType(i) == DFC_BUTTON && (GetDrawCtlState(i) & DFCS_BUTTONPUSH);
      // An automatic control that is no push button needs only a square, and what it gives up is
      // shared among those after it, so order matters. In a cell 100 wide and 20 high, a check box
      // before a push button takes 20 and the button 80. With the button first, it keeps its share
      // of 50, the box takes 20, and 30 are left for text.
      if (!push && height < share) {
        w = height;
        remaining -= w;
        --autosLeft;
        if (autosLeft > 0) share = remaining / autosLeft;
        widths[static_cast<size_t>(i)] = w;
        used += w;
        continue;
      }
      w = share;
      if (!push) {
        remaining -= w;
        --autosLeft;
      } else {
        remaining -= w;
        --autosLeft;
      }
    }
    widths[static_cast<size_t>(i)] = w;
    used += w;
  }
  // A remainder narrower than the margin is treated as no text at all.
  const int textWidth = (R - L - used) >= margin ? (R - L - used) : 0;

  int x = L;
  // Clamping cuts controls off at the cell edge when they are wider than the cell together. r is
  // an exclusive end, hence r - 1 for QRect, and a control pushed out completely gets an empty
  // rectangle.
  auto place = [&](int i) {
    const int w = widths[static_cast<size_t>(i)];
    const int l = std::clamp(x, L, R), r = std::clamp(x + w, L, R);
    pRects[i] = QRect(QPoint(l, T), QPoint(r - 1, B - 1));
    x += w;
  };
  for (int i = 0; i < n; ++i)
    if (i != spinSecond && GetDrawCtlAlign(i) == CTL_ALIGN_LEFT) place(i);
  if (textRect) {
    if (textWidth > 0) {
      const int l = std::clamp(x + margin, L, R), r = std::clamp(x + textWidth, L, R);
      *textRect = r > l ? QRect(QPoint(l, T), QPoint(r - 1, B - 1)) : QRect();
    } else {
      *textRect = QRect();
    }
  }
  x += textWidth + (textWidth > 0 ? margin : 0);
  for (int i = 0; i < n; ++i)
    if (i != spinSecond && GetDrawCtlAlign(i) == CTL_ALIGN_RIGHT) place(i);
  if (spinSecond > 0) {
    QRect& first = pRects[spinSecond - 1];
    QRect& second = pRects[spinSecond];
    // The odd pixel goes to the lower arrow: with T 0 and height 21, the upper one covers 0 to 9
    // and the lower one 10 to 20.
    const int mid = T + height / 2;
    second = QRect(QPoint(first.left(), mid), QPoint(first.right(), B - 1));
    first.setBottom(mid - 1);
  }
  return true;
}

bool CGridBtnCellBase::DrawBtnCell(QPainter* pDC, int, int, QRect* pRect, bool) {
  return GridGraphics::Get().DrawBtnCell(*this, pDC, pRect);
}

bool CGridBtnCellBase::Draw(QPainter* pDC, int nRow, int nCol, QRect rect, bool bEraseBkgnd) {
  // The position must be set before the base draws, since the getters look up text, font and
  // format by it. The controls are painted after the base, so they lie on top.
  m_nRow = nRow;
  m_nCol = nCol;
  const bool base = CGridCellBase::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  QRect r = rect;
  const bool btn = DrawBtnCell(pDC, nRow, nCol, &r, bEraseBkgnd);
  return base && btn;
}

bool CGridBtnCellBase::GetTextRect(QRect* pRect) {
  if (!pRect) return false;
  if (GetDrawCtlNbr() > 0) {
    // Four controls plus the text slot, which is the element at index GetDrawCtlNbr(). If the
    // layout fails, the base class works on the unchanged rectangle.
    QRect rects[5];
    if (CalcDrawCtlRects(rects, 5, *pRect)) {
      const int m = static_cast<int>(GetMargin());
      *pRect = rects[GetDrawCtlNbr()].adjusted(m, 0, -m, 0);
    }
  }
  return CGridCellBase::GetTextRect(pRect);
}

bool CGridBtnCellBase::GetTipTextRect(QRect* pRect) {
  if (!pRect) return false;
  if (HasCellText()) return GetTextRect(pRect);
  // With controls but no visible text the rectangle stays as passed in, so the tip with the button
  // labels belongs to the whole cell.
  if (GetDrawCtlNbr() > 0) return true;
  *pRect = QRect();
  return false;
}

// Each control adds its fixed width, else the width of its label, else the height of the base
// extent, as an unlabelled automatic control is drawn about square.
QSize CGridBtnCellBase::GetCellExtent(QPainter* pDC) const {
  QSize size = CGridCellBase::GetCellExtent(pDC);
  int add = 0;
  for (int i = 0; i < GetDrawCtlNbr(); ++i) {
    if (GetDrawCtlWidth(i) > 0) {
      add += GetDrawCtlWidth(i);
    } else if (!GetDrawCtlBtnText(i).empty()) {
      add += GridGraphics::Get().TextWidth(GetFontObject(), pDC, GetDrawCtlBtnText(i));
    } else {
      add += size.height();
    }
  }
  size.rwidth() += add + 4 * static_cast<int>(GetMargin());
  return size;
}

// Gives the cell's size placed at (0,0), so points compared with it must be relative to the cell's
// top left corner. If the grid cannot supply the rectangle, the last drawn size is used; false
// means that neither is known.
bool CGridBtnCellBase::CellRect(QRect* pRect) const {
  const CGridModel* grid = GetGrid();
  QRect r;
  if (grid && m_nRow >= 0 && grid->GetCellRect(m_nRow, m_nCol, &r)) {
    *pRect = QRect(0, 0, r.width(), r.height());
    return true;
  }
  if (!m_rcLastDrawn.isEmpty()) {
    *pRect = QRect(0, 0, m_rcLastDrawn.width(), m_rcLastDrawn.height());
    return true;
  }
  return false;
}

// True only if the text is not empty and the controls leave it some width. The cast is needed
// because GetTextRect is not const; it works on the local copy r.
bool CGridBtnCellBase::HasCellText() const {
  QRect cell;
  if (!CellRect(&cell)) return false;
  QRect r = cell;
  const_cast<CGridBtnCellBase*>(this)->GetTextRect(&r);
  return r.width() > 0 && !GetText().empty();
}

// The first control that holds the point wins, so with a centred layout, where the rectangles
// coincide, this is control 0. Returns -1 for a miss or when the cell has no known size.
int CGridBtnCellBase::RelPointInCtl(const QPoint& pt) const {
  QRect cell;
  if (GetDrawCtlNbr() <= 0 || !CellRect(&cell)) return -1;
  QRect rects[5];
  if (!CalcDrawCtlRects(rects, 5, cell)) return -1;
  for (int i = 0; i < GetDrawCtlNbr(); ++i)
    if (gridtext::RectHolds(rects[i], pt)) return i;
  return -1;
}

// A press only sets DFCS_PUSHED; a release or double click clears it and then applies the radio or
// check box rule. An inactive control is refused before m_sLastCtlClicked changes, so the earlier
// click stays on record.
bool CGridBtnCellBase::ClickedCellCtl(int nMsg, int iCtl) {
  if (iCtl < 0 || iCtl >= GetDrawCtlNbrMax()) return false;
  uint32_t state = GetDrawCtlState(iCtl);
  if (state & DFCS_INACTIVE) return false;
  m_sLastCtlClicked = static_cast<short>(iCtl);
  if (nMsg == kMsgDown) {
    state |= DFCS_PUSHED;
  } else if (nMsg == kMsgUp || nMsg == kMsgDbl) {
    state &= ~DFCS_PUSHED;
    if (GetDrawCtlType(iCtl) == DFC_BUTTON) {
      const bool radio = (state & DFCS_BUTTONRADIO) != 0;
      const bool member = GetDrawCtlIsMbrRadioGrp(iCtl) != 0;
      if (radio || member) {
        // All radio buttons and group members of the cell form one group. Of three push buttons
        // marked as members, releasing the second clears the other two and leaves it checked and
        // pushed, so that it shows as the chosen one.
        for (int i = 0; i < GetDrawCtlNbr(); ++i) {
          if (i == iCtl) continue;
          if ((GetDrawCtlState(i) & DFCS_BUTTONRADIO) || GetDrawCtlIsMbrRadioGrp(i))
            SetDrawCtlState(i, GetDrawCtlState(i) & ~(DFCS_PUSHED | DFCS_CHECKED));
        }
        state |= DFCS_CHECKED;
        if (member && !radio) state |= DFCS_PUSHED;
      } else if ((state & 0x1F) == DFCS_BUTTONCHECK) {
        state ^= DFCS_CHECKED;
      }
    }
  } else {
    return false;
  }
  SetDrawCtlState(iCtl, state);
  if (CGridModel* g = GetGrid()) g->RedrawCell(m_nRow, m_nCol);
  return true;
}

bool CGridBtnCellBase::ProcessCtlClick(int nMsg, const QPoint& pt) {
  const int i = RelPointInCtl(pt);
  if (i < 0) {
    // A press beside the controls forgets the last one, so the release that follows in OnClick
    // changes nothing.
    m_sLastCtlClicked = -1;
    return false;
  }
  return ClickedCellCtl(nMsg, i);
}

void CGridBtnCellBase::OnClickDown(const QPoint& pt) { ProcessCtlClick(kMsgDown, pt); }
void CGridBtnCellBase::OnDblClick(const QPoint& pt) { ProcessCtlClick(kMsgDbl, pt); }
void CGridBtnCellBase::OnClick(const QPoint&) {
  // The release goes to the pressed control wherever it happens.
  if (m_sLastCtlClicked >= 0) ClickedCellCtl(kMsgUp, m_sLastCtlClicked);
}

// Returns the control whose label has c behind its '&', ignoring case, or -1. A double '&&' is a
// literal sign and is skipped, and only the first marker of a label counts: "A && &Save" answers
// to s.
int CGridBtnCellBase::HotKeyBtnMatch(char c) const {
  const int key = std::tolower(static_cast<unsigned char>(c));
  for (int i = 0; i < GetDrawCtlNbr(); ++i) {
    const std::string t = GetDrawCtlBtnText(i);
    for (size_t k = 0; k + 1 < t.size(); ++k) {
      if (t[k] != '&') continue;
      if (t[k + 1] == '&') {
        ++k;
        continue;
      }
      if (std::tolower(static_cast<unsigned char>(t[k + 1])) == key) return i;
      break;
    }
  }
  return -1;
}

// The calling thread waits between press and release. The parent is told last, so that it finds
// the control in its final state.
void CGridBtnCellBase::PressControl(int iCtl) {
  ClickedCellCtl(kMsgDown, iCtl);
  // The press stays visible for a moment, as a keyboard press of a real button does.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ClickedCellCtl(kMsgUp, iCtl);
  SendMessageToParent(m_nRow, m_nCol, NM_CLICK);
}

// False means that a control consumed the click or key. The order of the checks matters: space
// presses the first control before text editing is considered, and visible text comes before hot
// keys, so hot keys work only in cells that show no text.
bool CGridBtnCellBase::Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID, uint32_t nChar) {
  m_nRow = nRow;
  m_nCol = nCol;
  QRect cell;
  if (RelPointInCtl(point) >= 0) {
    ClickedCellCtl(kMsgUp, RelPointInCtl(point));
    SendMessageToParent(nRow, nCol, NM_CLICK);
    return false;
  }
  if (nChar == kVK_SPACE && GetDrawCtlNbr() > 0 && (GetDrawCtlAlign(0) == CTL_ALIGN_LEFT || GetDrawCtlNbr() == 1)) {
    PressControl(0);
    return false;
  }
  if (HasCellText()) {
    m_bEditing = true;
    if (m_pBtnDataBase) {
      if (CCellEditorFactory* f = CCellEditorFactory::Get(); f && GetGrid())
        m_pBtnDataBase->SetEditWnd(f->OpenText(GetGrid(), nRow, nCol, rect, nID, GetText(), nChar, false, EditAlign(GetFormat())));
    }
    return true;
  }
  if (nChar >= 0x20 && nChar < 0x80) {
    const int i = HotKeyBtnMatch(static_cast<char>(nChar));
    if (i >= 0) {
      PressControl(i);
      return false;
    }
  }
  return true;
}

void CGridBtnCellBase::EndEdit() {
  // With an editor open only its End is called here, and m_bEditing is left for OnEndEdit to
  // clear.
  if (m_pBtnDataBase && m_pBtnDataBase->GetEditWnd()) {
    m_pBtnDataBase->GetEditWnd()->End();
  } else {
    m_bEditing = false;
  }
}

void CGridBtnCellBase::OnEndEdit() {
  m_bEditing = false;
  // Forgets the editor, so that a later EndEdit does not call into one that has finished.
  if (m_pBtnDataBase) m_pBtnDataBase->SetEditWnd(nullptr);
}

// Without visible text the tip is built from the labels, joined by spaces: "&Open" and "A && B"
// give "Open A & B". Labels that are empty after cleaning are passed over, and the result is cut
// at 255 bytes.
std::string CGridBtnCellBase::GetTipText() const {
  if (HasCellText()) return GetText();
  if (GetDrawCtlNbr() <= 0) return std::string();
  std::string tip;
  for (int i = 0; i < GetDrawCtlNbr(); ++i) {
    std::string t = GetDrawCtlBtnText(i);
    std::string clean;
    for (size_t k = 0; k < t.size(); ++k) {
      if (t[k] == '&') {
        if (k + 1 < t.size() && t[k + 1] == '&') clean += '&', ++k;
        continue;
      }
      clean += t[k];
    }
    if (clean.empty()) continue;
    if (!tip.empty()) tip += ' ';
    tip += clean;
  }
  if (tip.size() > 255) tip.resize(255);
  return tip;
}

// ---- button cell ----

CGridBtnCell::CGridBtnCell() { CGridBtnCell::Reset(); }
CGridBtnCell::~CGridBtnCell() = default;

// The base call has already set the control count to 0; clearing the four slots as well keeps old
// settings from showing when SetupBtns raises the count past them.
void CGridBtnCell::Reset() {
  CGridBtnCellBase::Reset();
  m_strText.clear();
  m_nFormat = 0x8026;
  for (int i = 0; i < 4; ++i) {
    m_Ctl[i] = Ctl();
    m_sBtnText[i].clear();
  }
}

CGridCellBase& CGridBtnCell::operator=(const CGridCellBase& cell) {
  if (this != &cell) CGridCellBase::operator=(cell);
  return *this;
}

// This and the following accessors cover slots 0 to 3. Any other index reads a fixed default, and
// a write to it is ignored.
uint32_t CGridBtnCell::GetDrawCtlType(int i) const { return i >= 0 && i < 4 ? m_Ctl[i].ucType : 0; }
void CGridBtnCell::SetDrawCtlType(int i, uint32_t n) {
  if (i >= 0 && i < 4) m_Ctl[i].ucType = static_cast<uint8_t>(n);
}
uint32_t CGridBtnCell::GetDrawCtlState(int i) const { return i >= 0 && i < 4 ? m_Ctl[i].sState : 0; }
void CGridBtnCell::SetDrawCtlState(int i, uint32_t n) {
  if (i >= 0 && i < 4) m_Ctl[i].sState = n;
}
int CGridBtnCell::GetDrawCtlWidth(int i) const { return i >= 0 && i < 4 ? m_Ctl[i].iWidth : -1; }
void CGridBtnCell::SetDrawCtlWidth(int i, int n) {
  if (i >= 0 && i < 4) m_Ctl[i].iWidth = n;
}
// One byte holds two values, the radio group flag in bit 0 and the alignment above it. Alignment 2
// with the flag set is stored as 5, which reads back as 5 >> 1 = 2 and 5 & 1 = 1. Each setter
// keeps the other's bits.
int CGridBtnCell::GetDrawCtlAlign(int i) const { return i >= 0 && i < 4 ? m_Ctl[i].ucIsMbrRadioGrp_Align >> 1 : 3; }
void CGridBtnCell::SetDrawCtlAlign(int i, CTL_ALIGN e) {
  if (i >= 0 && i < 4)
    m_Ctl[i].ucIsMbrRadioGrp_Align = static_cast<uint8_t>((m_Ctl[i].ucIsMbrRadioGrp_Align & 1) | (static_cast<int>(e) << 1));
}
std::string CGridBtnCell::GetDrawCtlBtnText(int i) const { return i >= 0 && i < 4 ? m_sBtnText[i] : std::string(); }
void CGridBtnCell::SetDrawCtlBtnText(int i, const std::string& s) {
  if (i >= 0 && i < 4) m_sBtnText[i] = s;
}
int CGridBtnCell::GetDrawCtlIsMbrRadioGrp(int i) const { return i >= 0 && i < 4 ? (m_Ctl[i].ucIsMbrRadioGrp_Align & 1) : 0; }
void CGridBtnCell::SetDrawCtlIsMbrRadioGrp(int i, int b) {
  if (i >= 0 && i < 4) m_Ctl[i].ucIsMbrRadioGrp_Align = static_cast<uint8_t>((m_Ctl[i].ucIsMbrRadioGrp_Align & ~1) | (b ? 1 : 0));
}

// ---- combo button cell ----

CGridBtnCellCombo::CGridBtnCellCombo() { CGridBtnCellCombo::Reset(); }
CGridBtnCellCombo::~CGridBtnCellCombo() = default;

void CGridBtnCellCombo::Reset() {
  CGridBtnCell::Reset();
  m_dwComboStyle = 1;
  m_Strings.clear();
}

bool CGridBtnCellCombo::Edit(int nRow, int nCol, const QRect& rect, const QPoint& point, uint32_t nID, uint32_t nChar) {
  m_nRow = nRow;
  m_nCol = nCol;
  const int ctl = RelPointInCtl(point);
  // The low bit is set for DFCS_SCROLLDOWN (1) and DFCS_SCROLLCOMBOBOX (5) but not for an up arrow
  // (0), so either of the first two opens the editor.
  const bool onArrow = ctl >= 0 && GetDrawCtlType(ctl) == DFC_SCROLL && (GetDrawCtlState(ctl) & 1);
  // Editing starts from the arrow or from a point outside the controls. A click on any other
  // control, or a cell without visible text, takes the plain button path at the end.
  if (HasCellText() && (ctl < 0 || onArrow)) {
    m_bEditing = true;
    CCellEditorFactory* f = CCellEditorFactory::Get();
    if (f && GetGrid() && m_pBtnDataBase) {
      // A cell with no strings to offer gets an ordinary text editor instead of a list.
      if (!m_Strings.empty()) {
        CListEditorArgs args;
        args.nRow = nRow;
        args.nCol = nCol;
        args.rect = rect;
        args.nID = nID;
        args.dwStyle = m_dwComboStyle;
        args.items = m_Strings;
        args.initText = GetText();
        args.nFirstChar = nChar;
        args.crFore = GetTextClr();
        args.crBack = GetBackClr();
        m_pBtnDataBase->SetEditWnd(f->OpenList(GetGrid(), args));
      } else {
        m_pBtnDataBase->SetEditWnd(f->OpenText(GetGrid(), nRow, nCol, rect, nID, GetText(), nChar, false, EditAlign(GetFormat())));
      }
    }
    return true;
  }
  return CGridBtnCell::Edit(nRow, nCol, rect, point, nID, nChar);
}

void CGridBtnCellCombo::OnClick(const QPoint& pt) {
  const int ctl = RelPointInCtl(pt);
  if (ctl >= 0 && GetDrawCtlType(ctl) == DFC_SCROLL && (GetDrawCtlState(ctl) & 1)) {
    CGridModel* grid = GetGrid();
    // The parent can refuse the edit with a negative answer.
    if (!grid || SendMessageToParent(m_nRow, m_nCol, LVN_BEGINLABELEDITW) < 0) return;
    QRect r;
    grid->GetCellRect(m_nRow, m_nCol, &r);
    // pt is passed on so that Edit finds the same arrow under it and opens the editor.
    Edit(m_nRow, m_nCol, r, pt, 8, kVK_LBUTTON);
    return;
  }
  CGridBtnCell::OnClick(pt);
}

void CGridBtnCellCombo::EndEdit() { CGridBtnCell::EndEdit(); }

void CGridBtnCellCombo::OnEndEdit() {
  CGridBtnCell::OnEndEdit();
  // Releasing the arrow opens the editor without going through the base OnClick, which would have
  // cleared DFCS_PUSHED. The arrow is therefore raised here once editing is over, and push buttons
  // along with it.
  for (int i = 0; i < GetDrawCtlNbr(); ++i) {
    const bool arrow = GetDrawCtlType(i) == DFC_SCROLL && (GetDrawCtlState(i) & 1);
    const bool push = GetDrawCtlType(i) == DFC_BUTTON && (GetDrawCtlState(i) & DFCS_BUTTONPUSH);
    if (arrow || push) SetDrawCtlState(i, GetDrawCtlState(i) & ~DFCS_PUSHED);
  }
}
