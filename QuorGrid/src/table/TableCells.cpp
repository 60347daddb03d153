// Cell addresses, merges, border lines, the title block and cell parameters.
#include <algorithm>
#include <cstdio>

#include "QuorGrid/CCellID.h"
#include "QuorGrid/CTableLine.h"
#include "QuorGrid/CTableTitle.h"
#include "QuorGrid/CellParam.h"
#include "QuorGrid/CellParamArray.h"
#include "QuorGrid/sUnion.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/RecordList.h"
#include "TableArchive.h"

// ---- CCellID ----

std::string CCellID::Get(const std::string& sSep) const {
  return std::to_string(row) + sSep + std::to_string(col);
}

// Takes the first two numbers and ignores further ones. A text with one number changes row and
// leaves col alone, and a text with none changes nothing.
void CCellID::Set(const std::string& sText, const std::string& sSep) {
  CIntArray values;
  values.SetDataByString(sText, sSep);
  if (values.size() > 0) row = values[0];
  if (values.size() > 1) col = values[1];
}

int CCellID::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{0} << static_cast<int32_t>(row) << static_cast<int32_t>(col);
    return 1;
  }
  int32_t schema = 0, r = 0, c = 0;
  ar >> schema;
  if (schema != 0) return 0;
  ar >> r >> c;
  row = r;
  col = c;
  return 1;
}

// ---- CellIDArray ----

std::string CellIDArray::Get(const std::string& sSep) const {
  std::string out;
  // With ";" as separator the addresses (1,2) and (3,4) give "1,2;3,4". The comma inside each
  // address is fixed, so sSep has to differ from it for Set to split the text again.
  for (int i = 0; i < GetSize(); ++i) {
    if (i) out += sSep;
    out += GetAt(i).Get(",");
  }
  return out;
}

void CellIDArray::Set(const std::string& sText, const std::string& sSep) {
  RemoveAll();
  std::vector<std::string> pieces;
  CStringOpr::SpliteStrToAry(sText, sSep, pieces);
  for (const std::string& piece : pieces) {
    CCellID id;
    id.Set(piece, ",");
    // Add, not AddID: addresses repeated in the text stay repeated in the list.
    Add(id);
  }
}

void CellIDArray::AddID(const CCellID& id) {
  if (!HasID(id)) Add(id);
}

void CellIDArray::AppendID(const CellIDArray& other) {
  if (&other == this) return;  // every address is already here
  // Going through AddID also drops repeats within other itself, and the present order is kept with
  // new addresses at the end.
  for (const CCellID& id : other) AddID(id);
}

void CellIDArray::DelID(const CCellID& id) {
  // Removes the first match only; a list filled by Set can hold the same address again.
  auto it = std::find(begin(), end(), id);
  if (it != end()) data_.erase(it);
}

int CellIDArray::HasID(const CCellID& id) const {
  return std::find(begin(), end(), id) != end() ? 1 : 0;
}

int CellIDArray::ESerialize(plat::CArchive& ar) {
  // The minimum is the three 32-bit values CCellID::ESerialize writes, so a change to that record
  // must be matched in kMinCellIDBytes.
  return quorview::SerializeRecordList(ar, data_, quorgrid::kMinCellIDBytes,
                                       quorview::RecordListEmpty::AfterCount);
}

// ---- sUnion / UnionArray ----

void sUnion::ReviseParam() {
  // Only negative values are raised to 0; start and end are not put in order.
  m_nPlace = std::max(m_nPlace, 0);
  m_nStart = std::max(m_nStart, 0);
  m_nEnd = std::max(m_nEnd, 0);
}

int sUnion::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{0} << static_cast<int32_t>(m_nPlace) << static_cast<int32_t>(m_nStart)
       << static_cast<int32_t>(m_nEnd);
    return 1;
  }
  int32_t schema = 0, p = 0, s = 0, e = 0;
  ar >> schema;
  if (schema != 0) return 0;
  ar >> p >> s >> e;
  m_nPlace = p;
  m_nStart = s;
  m_nEnd = e;
  return 1;
}

void UnionArray::AddPlace(int n) {
  for (sUnion& u : *this) u.m_nPlace += n;
}

void UnionArray::AddSt2Ed(int n) {
  for (sUnion& u : *this) {
    u.m_nStart += n;
    u.m_nEnd += n;
  }
}

void UnionArray::DelPlace(int n) {
  // Erasing comes before shifting. The other way round, a merge at place n + 1 would move to n and
  // be erased too. Deleting place 3 from 2, 3, 4 leaves 2, 3.
  std::erase_if(data_, [n](const sUnion& u) { return u.m_nPlace == n; });
  for (sUnion& u : *this)
    if (u.m_nPlace > n) --u.m_nPlace;
}

void UnionArray::DelSt2Ed(int n) {
  // Both ends are inclusive, hence the different comparisons: a merge that starts at n keeps its
  // start, while one that ends at n loses its last cell. Deleting 3 turns 2..5 into 2..4, and 4..6
  // into 3..5.
  for (sUnion& u : *this) {
    if (u.m_nStart > n) --u.m_nStart;
    if (u.m_nEnd >= n) --u.m_nEnd;
  }
  // A merge of 3..4 becomes 3..3 when 3 is deleted, and a single cell is no merge.
  std::erase_if(data_, [](const sUnion& u) { return u.m_nStart == u.m_nEnd; });
}

UnionArray UnionArray::UnMerge(int p1, int p2, int s, int e) const {
  UnionArray out;
  for (const sUnion& u : *this) {
    // Merges that do not touch the rectangle are kept whole; the bounds are inclusive, so sharing
    // one cell already counts as touching.
    if (u.m_nPlace < p1 || u.m_nPlace > p2 || u.m_nEnd < s || u.m_nStart > e) {
      out.Add(u);
      continue;
    }
    // What sticks out on either side survives if it has at least two cells. Cutting 3..5 out of
    // 1..8 leaves 1..2 and 6..8; out of 2..8 it leaves only 6..8, as the lone cell 2 is dropped.
    if (u.m_nStart < s - 1) out.Add(sUnion(u.m_nPlace, u.m_nStart, s - 1));
    if (e + 1 < u.m_nEnd) out.Add(sUnion(u.m_nPlace, e + 1, u.m_nEnd));
  }
  return out;
}

UnionArray UnionArray::Merge(int p1, int p2, int s, int e) {
  // Clearing the rectangle first keeps the new merges from overlapping old ones. A block becomes
  // one merge per place: places 2 to 3 with span 1..4 give two entries.
  UnionArray merged = UnMerge(p1, p2, s, e);
  for (int p = p1; p <= p2; ++p) merged.Add(sUnion(p, s, e));
  *this = merged;
  return merged;
}

UnionArray UnionArray::Sub(int p1, int p2, int s0, int e0) const {
  UnionArray out;
  for (const sUnion& u : *this) {
    if (u.m_nPlace < p1 || u.m_nPlace > p2) continue;
    // The result is relative to the corner p1, s0 and clipped to the window. For places 2 to 5 and
    // span 1..4, a merge at place 3 over 0..3 becomes place 1 over 0..2.
    sUnion r(u.m_nPlace - p1, std::max(u.m_nStart - s0, 0), std::max(u.m_nEnd - s0, 0));
    if (r.m_nEnd > e0 - s0) r.m_nEnd = e0 - s0;
    // Drops merges clipped to one cell as well as those wholly outside: 6..8 against 1..4 gives
    // start 5 and end 3.
    if (r.m_nStart < r.m_nEnd) out.Add(r);
  }
  return out;
}

int UnionArray::ESerialize(plat::CArchive& ar) {
  return quorview::SerializeRecordList(ar, data_, quorgrid::kMinUnionBytes,
                                       quorview::RecordListEmpty::AfterCount);
}

// ---- CTableLine / CTableTitle ----

int CTableLine::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{0} << static_cast<int32_t>(m_nStyle) << static_cast<int32_t>(m_nColor) << m_dWidth
       << static_cast<int32_t>(m_nFlag);
    return 1;
  }
  int32_t schema = 0, a = 0, b = 0, d = 0;
  double w = 0.0;
  ar >> schema;
  // The fields are assigned only after the schema is accepted, so a refused record leaves the line
  // as it was.
  if (schema != 0) return 0;
  ar >> a >> b >> w >> d;
  m_nStyle = a;
  m_nColor = b;
  m_dWidth = w;
  m_nFlag = d;
  return 1;
}

void CTableTitle::Reset(int bFlag) {
  m_nFixedRow = 0;
  m_nFixedCol = 0;
  m_sRowTitle = bFlag ? "0" : "";
  m_sColTitle = m_sRowTitle;
}

// ---- CellParam / CellParamArray ----

void CellParam::Reset() {
  m_sFormula.clear();
  m_nData1 = -1;
  m_nData2 = -1;
  m_aID.Reset();
  m_aUsedID.Reset();
  for (CTableLine& line : m_Line) line.Reset();
  m_Bill.Reset();
}

int CellParam::ESerialize(plat::CArchive& ar) {
  // The guard puts the archive's previous string form back on every return below, including the
  // refusals.
  quorgrid::WideStrings wide(ar);
  if (ar.IsStoring()) {
    ar << int32_t{1};
    quorview::WriteArchiveText(ar, m_sFormula);
    ar << static_cast<int32_t>(m_nData1) << static_cast<int32_t>(m_nData2);
    m_aID.ESerialize(ar);
    m_aUsedID.ESerialize(ar);
    m_Font.ESerialize(ar);
    for (CTableLine& line : m_Line) line.ESerialize(ar);
    m_Bill.ESerialize(ar);
    return 1;
  }
  int32_t schema = 0, d1 = 0, d2 = 0;
  ar >> schema;
  if (schema < 0 || schema > 1) return 0;
  m_sFormula = quorview::ReadArchiveText(ar);
  ar >> d1 >> d2;
  m_nData1 = d1;
  m_nData2 = d2;
  // The nested records follow each other without lengths, so after a refusal the position of the
  // next one is unknown and reading has to stop.
  if (!m_aID.ESerialize(ar) || !m_aUsedID.ESerialize(ar)) return 0;
  // A schema 0 record ends here; font, lines and bill keep what the object already held.
  if (schema == 0) return 1;
  if (!m_Font.ESerialize(ar)) return 0;
  for (CTableLine& line : m_Line)
    if (!line.ESerialize(ar)) return 0;
  return m_Bill.ESerialize(ar) ? 1 : 0;
}

int CellParamArray::ESerialize(plat::CArchive& ar) {
  // The minimum must stay that of the shorter schema 0 record, or lists of old records could be
  // refused as too long for the bytes left.
  return quorview::SerializeRecordList(ar, data_, quorgrid::kMinCellParamBytes,
                                       quorview::RecordListEmpty::AfterCount);
}
