/*
 * Keeps the state that cells share whatever their content: type, merge data, picture and an
 * optional formula record. The record and the picture are allocated on first use, and the plain
 * getters return default values while they are missing. Work that reaches beyond the cell, such as
 * recalculating, redrawing or messaging the parent, is passed to the grid and skipped when the
 * cell has none. Setters that alter the look raise m_bImageChanged.
 */
#include "QuorGrid/grid/CGridCellBase.h"

#include "QuorGrid/grid/CGridModel.h"

const plat::CRuntimeClass CGridCellBase::classCGridCellBase = {"CGridCellBase", 0xFFFF, nullptr,
                                                               PLAT_RUNTIME_CLASS(plat::CObject)};
const plat::CRuntimeClass* CGridCellBase::GetRuntimeClass() const { return &classCGridCellBase; }

CGridCellBase::CGridCellBase() { CGridCellBase::Reset(); }

CGridCellBase::~CGridCellBase() = default;

void CGridCellBase::Reset() {
  m_bHide = false;
  m_nState = 0;
  m_MergeRange.Set();
  m_bMergeWithOthers = false;
  m_MergeCellID = CCellID(-1, -1);
  m_bImageChanged = true;
  m_nLastRow = -1;
  m_nLastCol = -1;
  m_bPictureCached = false;
  m_bSecondFlag = false;
  m_nType = 0;
  m_pPreImage.reset();
  m_nImageColor = 1;
  m_nImageWOrB = 0;
  // The record's font survives a reset (as CellParam::Reset keeps it).
  if (m_pFormula) m_pFormula->Reset();
}

void CGridCellBase::SetType(int nType) {
  // GRIDCELL_RICH is refused outright, and the cell keeps the type it had.
  if (nType == GRIDCELL_RICH) return;
  m_nType = nType;
  if (nType == 0) {
    if (m_pFormula && !m_pFormula->m_sFormula.empty()) {
      // Back to plain text: the formula becomes the cell's text and is emptied in the record.
      // Working on a copy keeps the record's other fields, and SetFormula then recalculates.
      CellParam record = *m_pFormula;
      SetText(record.m_sFormula);
      record.m_sFormula.clear();
      SetFormula(record, 1);
    }
  } else if (nType == 6) {
    if (CGridModel* grid = GetGrid()) grid->NoteFormulaCell();
    CellParam record = GetFormula();
    // A cell turned into a formula cell takes its present text as the formula, unless the record
    // already holds one.
    if (record.m_sFormula.empty()) {
      record.m_sFormula = GetText();
      SetFormula(record, 1);
    }
  }
}

// An existing object is overwritten rather than replaced, so a pointer from GetPreImagePtr stays
// good until Reset frees the picture.
void CGridCellBase::SetPreImage(const ImageSetup& image) {
  if (!m_pPreImage)
    m_pPreImage = std::make_unique<ImageSetup>(image);
  else
    *m_pPreImage = image;
  m_bImageChanged = true;
}

ImageSetup CGridCellBase::GetPreImage() const { return m_pPreImage ? *m_pPreImage : ImageSetup(); }

ImageSetup* CGridCellBase::GetPreImagePtr() {
  if (!m_pPreImage) m_pPreImage = std::make_unique<ImageSetup>();
  return m_pPreImage.get();
}

// With nMode nonzero the list of using cells survives and the grid recalculates and redraws. With
// 0 the record is taken over whole, its m_aID included, and nothing is recalculated, which is what
// operator= needs.
void CGridCellBase::SetFormula(const CellParam& param, int nMode) {
  if (!m_pFormula) {
    m_pFormula = std::make_unique<CellParam>(param);
  } else if (nMode) {
    // The cells that use this one are the grid's bookkeeping, not the caller's: a
    // record from outside must not make the grid forget them.
    const CellIDArray users = m_pFormula->m_aID;
    *m_pFormula = param;
    for (const CCellID& id : users) m_pFormula->AddID(id);
  } else {
    *m_pFormula = param;
  }
  if (nMode && GetGrid()) {
    FlashFormula(0);
    GetGrid()->InvalidateGrid();
  }
}

int CGridCellBase::FlashFormula(int bFromText) {
  CGridModel* grid = GetGrid();
  return grid ? grid->FlashFormula(this, bFromText) : 0;
}

CellParam CGridCellBase::GetFormula() const { return m_pFormula ? *m_pFormula : CellParam(); }

CellParam* CGridCellBase::GetFormulaPtr() {
  if (!m_pFormula) m_pFormula = std::make_unique<CellParam>();
  return m_pFormula.get();
}

void CGridCellBase::SetTextHeight(double dHeight) { GetFormulaPtr()->m_Font.Height = dHeight; }

// Reading the height must not allocate a record, so a cell without one reports the height of a
// fresh CellParam; SetTextHeight does create it.
double CGridCellBase::GetTextHeight() const {
  return m_pFormula ? m_pFormula->m_Font.Height : CellParam().m_Font.Height;
}

CGridCellBase* CGridCellBase::GetDefaultCell() const {
  CGridModel* grid = GetGrid();
  if (!grid) return nullptr;
  return grid->GetDefaultCell(IsFixedRow() != 0, IsFixedCol() != 0);
}

CGridCellBase& CGridCellBase::operator=(const CGridCellBase& cell) {
  if (this == &cell) return *this;
  // The grid comes first because later setters may look it up through GetGrid.
  SetGrid(cell.GetGrid());
  SetText(cell.GetPlainText());
  SetImage(cell.GetImage());
  SetData(cell.GetData());
  SetState(cell.GetState());
  SetFormat(cell.GetFormat());
  SetTextClr(cell.GetTextClr());
  SetBackClr(cell.GetBackClr());
  // A font that is only the default is passed as null, so the copy keeps following the default
  // cell. The margin is set after the font because CGridDefaultCell::SetFont works out a margin of
  // its own.
  SetFont(cell.IsDefaultFont() ? nullptr : cell.GetFont());
  SetMargin(cell.GetMargin());
  // A copy carries the record; recalculation is the business of whoever places it.
  if (cell.HasFormula())
    SetFormula(cell.GetFormula(), 0);
  else
    m_pFormula.reset();
  SetMergeCellID(cell.GetMergeCellID());
  SetMergeRange(cell.GetMergeRange());
  SetImageColor(cell.GetImageColor());
  SetImageWOrB(cell.GetImageWOrB());
  Show(cell.IsShow());
  return *this;
}

bool CGridCellBase::Edit(int, int, const QRect&, const QPoint&, uint32_t, uint32_t) { return false; }

bool CGridCellBase::ValidateEdit(const std::string&) { return true; }

int CGridCellBase::OnSetCursor() const {
  // The fixed row is tested first, so a cell in both a fixed row and a fixed column yields 5003.
  if (IsFixedRow()) return 5003;
  if (IsFixedCol()) return 5000;
  if (GetEditWnd()) return 0;
  return 5001;
}

void CGridCellBase::SetMergeCellID(const CCellID& cell) {
  m_MergeCellID = cell;
  // Row -1 is the mark for "belongs to no merged cell".
  m_bMergeWithOthers = cell.row != -1;
  m_bImageChanged = true;
}

bool CGridCellBase::IsMerged() const {
  // The product is taken in 64 bits; a range of 2 rows by 3 columns gives 6 and counts as merged,
  // a single cell gives 1 and does not.
  return static_cast<long long>(m_MergeRange.GetMaxRow() - m_MergeRange.GetMinRow() + 1) *
             (m_MergeRange.GetMaxCol() - m_MergeRange.GetMinCol() + 1) >
         1;
}

void CGridCellBase::UnMerge() {
  m_MergeRange.Set();
  m_bMergeWithOthers = false;
  m_MergeCellID = CCellID(-1, -1);
  m_bHide = false;
  m_bImageChanged = true;
}

void CGridCellBase::SetMergeRange(const CCellRange& range) {
  m_MergeRange = range;
  m_bImageChanged = true;
  if (IsMerged() && GetGrid()) GetGrid()->NoteMergeHead(range.GetTopLeft());
}

LRESULT CGridCellBase::SendMessageToParent(int nRow, int nCol, int nMessage) const {
  CGridModel* grid = GetGrid();
  return grid ? grid->SendMessageToParent(nRow, nCol, nMessage) : 0;
}
