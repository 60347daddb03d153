/*
 * Runs the small frameless window that offers counting options after a fill-handle drop, with a
 * preview grid whose columns stand for the parts of each group in the fill. FillGrid rebuilds the
 * preview from the CGridFill of the target grid and notes in m_aGroupStart where each group
 * begins. A click on a part button or an ended edit comes back through OnGridNotify; WriteToGrid
 * then copies the preview's state into the fill, writes the cells and refreshes the sample values.
 * FillGrid has to run before WriteToGrid or UpdatePreviews, since both find their columns through
 * m_aGroupStart. Once the grid link is null, GetFill gives null and the handlers do nothing.
 */
#include "QuorGrid/ui/CDlgNumOpr.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>

#include "QuorGrid/grid/CGridFill.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorStd/CStringOpr.h"
#include "platform/NumText.h"

namespace {

// The parent owns the button. With Qt::TabFocus a mouse click does not pull the keyboard focus
// onto it.
QPushButton* MakeButton(QWidget* parent, const char* text, const char* name, const QRect& rect) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(rect);
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

}  // namespace

// The order matters: the font is set before the first MapDialogRect, which measures it, the frame
// exists before the preview takes its geometry, and ModifyDialog comes last because it reads the
// frame and the buttons.
CDlgNumOpr::CDlgNumOpr(CGridCtrl* pGrid)
    : QDialog(pGrid, Qt::Tool | Qt::FramelessWindowHint), m_pGrid(pGrid) {
  setObjectName(QStringLiteral("CDlgNumOpr"));
  setModal(false);
  setFont(QFont(QStringLiteral("Tahoma"), 9));
  setAttribute(Qt::WA_DeleteOnClose, false);

  // The hidden frame places the preview grid and gives the expanded size.
  m_pFrame = new QFrame(this);
  m_pFrame->setFrameShape(QFrame::Box);
  m_pFrame->setGeometry(MapDialogRect(0, 17, 289, 112));
  m_pFrame->hide();

  // Kept from the form the dialog grew from: never shown, and a click on any of them
  // writes the fill again and collapses the dialog.
  static const char* const kRadios[] = {"复制单元格", "序号方式填充", "仅填充格式", "不带格式填充",
                                        "不带格式以序号方式填充"};
  static const int kRadioY[] = {9, 27, 45, 63, 85};
  auto* group = new QGroupBox(this);
  group->setGeometry(MapDialogRect(97, 0, 64, 104));
  group->hide();
  for (int i = 0; i < 5; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(kRadios[i]), this);
    radio->setGeometry(MapDialogRect(102, kRadioY[i], 54, i == 4 ? 18 : 10));
    radio->hide();
    connect(radio, &QRadioButton::clicked, this, [this] {
      WriteToGrid();
      OnButtonMin();
    });
    m_aRadios.push_back(radio);
  }

  m_pBtnMax = MakeButton(this, "->>", "expand", MapDialogRect(0, 0, 18, 11));
  m_pBtnMin = MakeButton(this, "最小", "minimise", MapDialogRect(1, 1, 21, 14));
  m_pBtnCancel = MakeButton(this, "取消", "cancel", MapDialogRect(118, 1, 21, 14));
  m_pBtnClose = MakeButton(this, "关闭", "close", MapDialogRect(267, 1, 21, 14));
  connect(m_pBtnMax, &QPushButton::clicked, this, [this] { OnButtonMax(); });
  connect(m_pBtnMin, &QPushButton::clicked, this, [this] { OnButtonMin(); });
  connect(m_pBtnCancel, &QPushButton::clicked, this, [this] { OnButtonCancel(); });
  connect(m_pBtnClose, &QPushButton::clicked, this, [this] { OnButtonClose(); });

  m_pPreview = new CGridCtrl(0, 0, 0, 0, this);
  m_pPreview->setObjectName(QStringLiteral("preview"));
  m_pPreview->setGeometry(m_pFrame->geometry());
  m_pPreview->SetDlgCtrlID(IDC_PREVIEW);
  // As owner the dialog receives the preview's clicks and ended edits in OnGridNotify.
  m_pPreview->SetOwner(this);
  m_pPreview->ResetSelectedRange();
  m_pPreview->EnableSelection(false);
  m_pPreview->EnableTitleTips(true);
  m_pPreview->SetDoubleBuffering(true);
  m_pPreview->SetFont(font());
  m_BtnDataBase.SetGrid(m_pPreview);
  ModifyDialog();
}

CDlgNumOpr::~CDlgNumOpr() {
  // The preview's button cells point at the button data: the preview goes first. An
  // editor still open in it ends while it goes, and that end must change nothing.
  m_bRebuilding = true;
  // With no grid, GetFill returns null, so a handler that still runs finds nothing to write to.
  m_pGrid = nullptr;
  m_pPreview->SetOwner(nullptr);
  delete m_pPreview;
  m_pPreview = nullptr;
}

// Null without a grid or without a fill. Callers test the result, except FillGridPreGroup, which
// relies on the test in FillGrid.
CGridFill* CDlgNumOpr::GetFill() const { return m_pGrid ? m_pGrid->GetFill() : nullptr; }

CCellRange CDlgNumOpr::GetSelectRange() const {
  const CGridFill* fill = GetFill();
  return fill ? fill->GetSelectRange() : CCellRange();
}

QRect CDlgNumOpr::MapDialogRect(int x, int y, int w, int h) const {
  // Dialog units: a quarter of the average character width, an eighth of its height.
  const QFontMetrics fm(font());
  const int width =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The 52 letters are averaged with rounding: a width of 364 gives 364 / 26 = 14 and (14 + 1) / 2
  // = 7 pixels. The lower bound of 1 keeps a degenerate font from collapsing the layout.
  const int baseX = std::max(1, (width / 26 + 1) / 2), baseY = std::max(1, fm.height());
  // Adding half the divisor rounds to the nearest pixel: with baseX 7, 18 units give (126 + 2) / 4
  // = 32.
  auto mx = [&](int v) { return (v * baseX + 2) / 4; };
  auto my = [&](int v) { return (v * baseY + 4) / 8; };
  return QRect(mx(x), my(y), mx(w), my(h));
}

// QRect::right() is the last pixel inside, hence the extra 1 in the size: a button 32 wide at x 0
// has right() 31 and gives a window 35 wide. Cancel, close and the preview are not hidden when
// collapsed; they simply lie outside the small window.
void CDlgNumOpr::ModifyDialog() {
  QRect r;
  if (m_bExpanded) {
    r = m_pFrame->geometry();
    m_pBtnMax->hide();
    m_pBtnMin->show();
  } else {
    r = m_pBtnMax->geometry();
    m_pBtnMax->show();
    m_pBtnMin->hide();
  }
  // The top-left corner stays; the bottom-right lies 3 pixels past the rectangle.
  setFixedSize(r.right() + 1 + 3, r.bottom() + 1 + 3);
}

void CDlgNumOpr::OnButtonMax() {
  m_bExpanded = true;
  ModifyDialog();
}

void CDlgNumOpr::OnButtonMin() {
  m_bExpanded = false;
  ModifyDialog();
}

void CDlgNumOpr::OnButtonCancel() {
  // The fill is restored while the grid link still stands, because CloseDlgNumOper cuts it.
  if (CGridFill* fill = GetFill()) fill->Restore();
  if (m_pGrid) {
    m_pGrid->InvalidateGrid();
    // This sets m_pGrid to null and deletes the dialog later, not at once, so the click handler
    // can still return through it.
    m_pGrid->CloseDlgNumOper();
  }
}

void CDlgNumOpr::OnButtonClose() {
  if (m_pGrid) m_pGrid->CloseDlgNumOper();
}

void CDlgNumOpr::FillGrid() {
  CGridFill* fill = GetFill();
  if (!m_pGrid || !fill) return;
  // Removing cells can end an open editor; the flag makes OnGridNotify ignore what the rebuild
  // itself raises.
  m_bRebuilding = true;
  m_pPreview->DeleteAllItems();
  m_pPreview->SetRowCount(8);
  m_pPreview->SetColumnCount(1);
  m_pPreview->SetFixedRowCount(1);
  m_pPreview->SetFixedColumnCount(1);
  m_pPreview->SetColumnWidth(0, 20);
  m_pPreview->SetItemText(ROW_STEP, 0, "X");
  m_pPreview->SetItemText(ROW_FIRST, 0, "1");
  m_pPreview->SetItemText(ROW_SECOND, 0, "2");
  m_pPreview->SetItemText(ROW_LAST, 0, "n");
  m_aGroupStart.clear();
  // Column 0 holds the row captions. Groups with 2 and 1 kept parts start at columns 1 and 3, so
  // m_aGroupStart becomes {1, 3} and the preview has 4 columns.
  int nCol = 1;
  for (int k = 0; k < fill->GetGroupCount(); ++k) FillGridPreGroup(k, nCol);
  m_bRebuilding = false;
  m_pPreview->InvalidateGrid();
}

void CDlgNumOpr::FillGridPreGroup(int nGroup, int& nCol) {
  const CGridFill::Group& g = GetFill()->GetGroup(nGroup);
  // A group without kept parts still takes one column, so that its label and text have a place.
  const int n = std::max(1, static_cast<int>(g.kept.size()));
  m_pPreview->SetColumnCount(nCol + n);
  m_aGroupStart.push_back(nCol);
  // These rows hold one value for the whole group; the step and part rows stay split, one cell for
  // each part.
  for (int r : {ROW_LABEL, ROW_TEXT, ROW_FIRST, ROW_SECOND, ROW_DOTS, ROW_LAST})
    if (n > 1) m_pPreview->MergeCells(r, nCol, r, nCol + n - 1);
  // ROW_TEXT and ROW_STEP are left out because OnEndInPlaceEdit acts on edits in those two rows.
  for (int r : {ROW_LABEL, ROW_PARTS, ROW_FIRST, ROW_SECOND, ROW_DOTS, ROW_LAST})
    m_pPreview->SetItemState(r, nCol, m_pPreview->GetItemState(r, nCol) | GVS_READONLY);
  m_pPreview->SetItemText(ROW_LABEL, nCol, g.label);
  m_pPreview->SetItemText(ROW_TEXT, nCol, g.text);
  for (int j = 0; j < n && j < static_cast<int>(g.kept.size()); ++j) {
    const int c = nCol + j;
    m_pPreview->SetColumnWidth(c, 80 / n);
    m_pPreview->SetItemText(ROW_STEP, c,
                            CStringOpr::TrimZero(g.steps[static_cast<size_t>(j)], -1, 1));
    // A part with index -1 gets no button, and WriteToGrid later takes a missing button as not
    // counting.
    if (g.keptIndex[static_cast<size_t>(j)] == -1) continue;
    if (!m_pPreview->SetCellType(ROW_PARTS, c, GRIDCELL_BUTTON)) continue;
    auto* btn = dynamic_cast<CGridBtnCellBase*>(m_pPreview->GetCell(ROW_PARTS, c));
    if (!btn) continue;
    btn->SetBtnDataBase(&m_BtnDataBase);
    btn->SetCoords(ROW_PARTS, c);
    // The pressed look of the button is the stored choice: WriteToGrid reads DFCS_CHECKED back as
    // the counting flag.
    const uint32_t state =
        DFCS_BUTTONPUSH | (g.counting[static_cast<size_t>(j)] ? DFCS_CHECKED : 0);
    btn->SetupBtns(0, DFC_BUTTON, state, CGridBtnCellBase::CTL_ALIGN_CENTER, 0, 0,
                   g.kept[static_cast<size_t>(j)]);
  }
  nCol += n;
}

void CDlgNumOpr::UpdatePreviews() {
  CGridFill* fill = GetFill();
  if (!fill) return;
  // The fill and the preview may disagree on the number of groups until the next FillGrid, so only
  // the common ones are touched.
  const int groups = std::min(fill->GetGroupCount(), static_cast<int>(m_aGroupStart.size()));
  for (int k = 0; k < groups; ++k) {
    const int s = m_aGroupStart[static_cast<size_t>(k)];
    const int e = k + 1 < static_cast<int>(m_aGroupStart.size())
                      ? m_aGroupStart[static_cast<size_t>(k + 1)]
                      : m_pPreview->GetColumnCount();
    // The columns of one group share its width evenly.
    int sum = 0;
    bool same = true;
    for (int c = s; c < e; ++c) {
      sum += m_pPreview->GetColumnWidth(c);
      same = same && m_pPreview->GetColumnWidth(c) == m_pPreview->GetColumnWidth(s);
    }
    // Widths of 20, 40 and 30 all become 90 / 3 = 30.
    if (!same && e > s)
      for (int c = s; c < e; ++c) m_pPreview->SetColumnWidth(c, sum / (e - s));
    const std::vector<std::string> previews = fill->GetPreviews(k);
    for (int i = 0; i < 4 && i < static_cast<int>(previews.size()); ++i)
      m_pPreview->SetItemText(ROW_FIRST + i, s, previews[static_cast<size_t>(i)]);
  }
  m_pPreview->InvalidateGrid();
}

void CDlgNumOpr::WriteToGrid() {
  CGridFill* fill = GetFill();
  if (!m_pGrid || !fill) return;
  // The part buttons and steps of the preview decide what counts and by how much.
  const int groups = std::min(fill->GetGroupCount(), static_cast<int>(m_aGroupStart.size()));
  for (int k = 0; k < groups; ++k) {
    const int s = m_aGroupStart[static_cast<size_t>(k)];
    const CGridFill::Group& g = fill->GetGroup(k);
    for (int j = 0; j < static_cast<int>(g.kept.size()); ++j) {
      const auto* btn =
          dynamic_cast<const CGridBtnCellBase*>(m_pPreview->GetCell(ROW_PARTS, s + j));
      fill->SetCounting(k, j, btn && (btn->GetDrawCtlState(0) & DFCS_CHECKED));
      fill->SetStep(k, j, plat::CAtof(m_pPreview->GetItemText(ROW_STEP, s + j).c_str()));
    }
  }
  // The flags and steps must be in the fill before it writes, and the previews are read only after
  // that.
  fill->WriteToGrid();
  UpdatePreviews();
  ScrollTargetToSource();
  m_pGrid->InvalidateGrid();
}

void CDlgNumOpr::ScrollTargetToSource() {
  const CGridFill* fill = GetFill();
  if (!m_pGrid || !fill || !m_pGrid->IsValid(fill->GetFirstSource())) return;
  m_pGrid->EnsureVisible(fill->GetFirstSource());
  m_pGrid->Refresh();
}

LRESULT CDlgNumOpr::OnGridNotify(GV_NOTIFY& notify) {
  if (m_bRebuilding || notify.hdr.hwndFrom != m_pPreview) return 0;
  if (notify.hdr.code == NM_CLICK)
    OnGridClick(notify.iRow, notify.iColumn);
  else if (notify.hdr.code == LVN_ENDLABELEDITW)
    OnEndInPlaceEdit(notify.iRow, notify.iColumn);
  return 0;
}

void CDlgNumOpr::OnGridClick(int nRow, int nCol) {
  if (nRow < 0) return;
  if (nRow != ROW_PARTS || nRow < m_pPreview->GetFixedRowCount() || nCol < 1 ||
      nCol >= m_pPreview->GetColumnCount())
    return;
  auto* btn = dynamic_cast<CGridBtnCellBase*>(m_pPreview->GetCell(nRow, nCol));
  if (!btn) return;
  const bool in = (btn->GetDrawCtlState(0) & DFCS_CHECKED) != 0;
  // The button flips first, because WriteToGrid takes the new choice from the button itself.
  btn->SetDrawCtlState(0, in ? DFCS_BUTTONPUSH : DFCS_BUTTONPUSH | DFCS_CHECKED);
  WriteToGrid();
}

void CDlgNumOpr::OnEndInPlaceEdit(int nRow, int nCol) {
  if (nRow == ROW_STEP) {
    WriteToGrid();
    return;
  }
  if (nRow != ROW_TEXT) return;
  CGridFill* fill = GetFill();
  if (!fill) return;
  const std::string text = m_pPreview->GetItemText(ROW_TEXT, nCol, 0);
  bool changed = false;
  // The text row is merged over the group, so the edited column is the group's first one and
  // identifies it.
  for (int k = 0; k < static_cast<int>(m_aGroupStart.size()); ++k) {
    if (m_aGroupStart[static_cast<size_t>(k)] != nCol) continue;
    fill->SetSourceText(k, text);
    changed = true;
  }
  if (!changed) return;
  // The preview is rebuilt once its own edit has ended.
  QTimer::singleShot(0, this, [this] {
    // The rebuild must come first: WriteToGrid would otherwise read the old buttons and steps into
    // the changed groups. With the dialog as context object, the call is dropped if the dialog has
    // been destroyed by then.
    FillGrid();
    WriteToGrid();
  });
}

void CDlgNumOpr::mousePressEvent(QMouseEvent* event) {
  // Any free spot of the face drags the dialog.
  if (event->button() == Qt::LeftButton)
    m_DragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
  QDialog::mousePressEvent(event);
}

void CDlgNumOpr::mouseMoveEvent(QMouseEvent* event) {
  // The pointer keeps its place on the face: a press at (510, 305) on a window at (500, 300)
  // stores (10, 5), and moving to (530, 305) puts the window at (520, 300).
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - m_DragOffset);
  QDialog::mouseMoveEvent(event);
}
