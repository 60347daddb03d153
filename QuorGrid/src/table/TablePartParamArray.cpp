// Table parts and part lists: records, the part list file, and paging a table.
#include "QuorGrid/TablePartParamArray.h"

#include <algorithm>
#include <cmath>

#include "QuorView/RecordList.h"
#include "TableArchive.h"
#include "TableFile.h"

// Keeps pieces of a table as a list, stores that list as a file, and cuts a long table into pages
// that repeat its title rows. SpliteTable2Array first makes sure the source has a complete grid,
// then builds each page with AppendRows, once for the title rows and once for a slice of the body.
// AppendRows depends on that complete grid, because it indexes row heights by row number. A file
// load fills a separate list and swaps it in only on success.
CTablePartParam& CTablePartParam::operator=(const CTableParam& table) {
  *this = CTablePartParam(table);
  return *this;
}

int CTablePartParam::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    if (!CTableParam::ESerialize(ar, 0)) return 0;
    ar << int32_t{0} << static_cast<int32_t>(m_nOriginRow) << static_cast<int32_t>(m_nOriginCol)
       << static_cast<int32_t>(m_bWholeGrid);
    quorview::WriteArchiveText(ar, m_sPartName);
    ar << m_dValue1 << m_dValue2 << static_cast<int32_t>(m_nGridRows) << static_cast<int32_t>(m_nGridCols);
    return 1;
  }
  // The table record comes first, and a refusal there stops the read, since the archive is then
  // not at the start of the part's own fields.
  if (!CTableParam::ESerialize(ar, 0)) return 0;
  int32_t schema = 0, row = 0, col = 0, whole = 0, rows = 0, cols = 0;
  ar >> schema;
  if (schema != 0) return 0;
  ar >> row >> col >> whole;
  m_nOriginRow = row;
  m_nOriginCol = col;
  m_bWholeGrid = whole;
  m_sPartName = quorview::ReadArchiveText(ar);
  ar >> m_dValue1 >> m_dValue2 >> rows >> cols;
  m_nGridRows = rows;
  m_nGridCols = cols;
  return 1;
}

bool TablePartParamArray::operator==(const TablePartParamArray& other) const {
  if (GetSize() != other.GetSize()) return false;
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i) != other.GetAt(i)) return false;
  return true;
}

int TablePartParamArray::ESerialize(plat::CArchive& ar) {
  // The minimum size lets a stored count be checked against the bytes left, so it must not exceed
  // the smallest part record.
  return quorview::SerializeRecordList(ar, data_, CTablePartParam::kArchiveRecordMinBytes,
                                       quorview::RecordListEmpty::BeforeCount);
}

int TablePartParamArray::SaveFile(const std::string& sPath) {
  return quorgrid::SaveRecordFile(sPath, quorgrid::kPartListKind,
                                  [this](plat::CArchive& ar) { return ESerialize(ar); });
}

int TablePartParamArray::ReadFile(const std::string& sPath) {
  TablePartParamArray loaded;
  const int ok = quorgrid::LoadRecordFile(
      sPath, {quorgrid::kPartListKind},
      [&loaded](plat::CArchive& ar, const quorgrid::FileKind&) { return loaded.ESerialize(ar); });
  // Swapping moves the loaded parts in without copying their tables; on failure the present list
  // is untouched.
  if (ok) data_.swap(loaded.data_);
  return ok;
}

void TablePartParamArray::GetAllName(std::vector<std::string>& names) const {
  names.clear();
  for (const CTablePartParam& part : *this) names.push_back(part.m_sPartName);
}

// Returns a copy of the first part with that name, so changes to it do not reach the list. No
// match gives a default part, and an empty name matches the first unnamed part.
CTablePartParam TablePartParamArray::GetItemByName(const std::string& sName) const {
  for (const CTablePartParam& part : *this)
    if (part.m_sPartName == sName) return part;
  return CTablePartParam();
}

namespace {

// True when every row, cell and size the declared counts promise is there.
bool IsRegular(const CTableParam& t) {
  // The height and width lists are compared too, because AppendRows reads a height for each row
  // and copies the widths whole.
  if (t.GetSize() != t.m_nRow || static_cast<int>(t.m_aRowHeight.size()) != t.m_nRow ||
      static_cast<int>(t.m_aColWidth.size()) != t.m_nCol)
    return false;
  for (const RowCell& row : t)
    if (row.GetSize() != t.m_nCol) return false;
  return true;
}

// Appends rows r0..r1 of src (all columns) below dst, with the merges inside them
// moved down by the rows dst had.
void AppendRows(CTableParam& dst, const CTableParam& src, int r0, int r1) {
  const int before = dst.GetSize();
  const int cols = src.m_nCol;
  // Columns are taken over on the first append only; later appends to the same dst must come from
  // a source with the same columns.
  if (before == 0) {
    dst.m_nCol = cols;
    dst.m_aColWidth = src.m_aColWidth;
  }
  for (int r = r0; r <= r1; ++r) {
    dst.m_aRowHeight.push_back(src.m_aRowHeight[static_cast<std::size_t>(r)]);
    dst.Add(src.GetAt(r));
  }
  dst.m_nRow = dst.GetSize();
  if (cols <= 0) return;
  // Sub numbers rows from r0, and before moves them below the rows already there. With 2 title
  // rows and a slice 10..14, a merge in row 12 gets place 2, then 4.
  for (sUnion u : src.m_aHorUnion.Sub(r0, r1, 0, cols - 1)) {
    u.m_nPlace += before;
    dst.m_aHorUnion.Add(u);
  }
  // Vertical merges have the column as place and rows as span, so the page edge clips them: 8..11
  // in the slice 10..14 becomes 0..1, then 2..3 below two title rows. A remainder of one row is
  // dropped.
  for (sUnion u : src.m_aVerUnion.Sub(0, cols - 1, r0, r1)) {
    u.m_nStart += before;
    u.m_nEnd += before;
    dst.m_aVerUnion.Add(u);
  }
}

}  // namespace

int TablePartParamArray::SpliteTable2Array(const CTableParam& table, int nRowsPerPart, int nTitleRows) {
  Reset();
  // A part must hold more than its title rows, or paging would never advance.
  if (nTitleRows < 0 || nRowsPerPart <= nTitleRows) return 0;
  // A table of any shape is paged as ReviseParam completes it.
  CTableParam revised;
  const CTableParam* src = &table;
  if (!IsRegular(table)) {
    // ReviseParam works on a copy, so the caller's table stays unchanged; a regular table is paged
    // directly, without the copy.
    revised = table;
    revised.ReviseParam();
    src = &revised;
  }
  const int rows = src->GetSize();
  if (rows <= nTitleRows) return 0;
  // Each page advances by its body rows only. With 23 rows, 10 per part and 2 title rows, step is
  // 8 and 21 / 8 = 2.625 rounds up to 3 parts.
  const int step = nRowsPerPart - nTitleRows;
  const double exact = static_cast<double>(rows - nTitleRows) / step;
  int parts = static_cast<int>(exact);
  if (exact - parts > 1e-5) ++parts;
  data_.reserve(static_cast<std::size_t>(parts));
  for (int k = 0; k < parts; ++k) {
    CTablePartParam part;
    if (nTitleRows > 0) AppendRows(part, *src, 0, nTitleRows - 1);
    // In that example the slices are rows 2..9, 10..17 and 18..22; the last would run to 25 and is
    // cut at the final row.
    AppendRows(part, *src, nTitleRows + k * step, std::min(nRowsPerPart - 1 + k * step, rows - 1));
    data_.push_back(std::move(part));
  }
  return GetSize();
}
