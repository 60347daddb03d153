// One table cell: its value semantics, markup in the option list and archive record.
#include "QuorGrid/sCellText.h"

#include <algorithm>
#include <cmath>

#include "QuorGrid/RowCell.h"
#include "QuorGrid/CTableParam.h"
#include "QuorStd/CStringOpr.h"
#include "TableArchive.h"

namespace {
// The tolerance is absolute: text heights 3.0 and 3.000004 count as equal, 3.0 and 3.00002 do not.
// Near-equality does not carry over from cell to cell, so operator== is no basis for sorting or
// hashing.
constexpr double kTolerance = 1e-5;
constexpr const char* kButtonMark = "<button=";
}  // namespace

sCellText::sCellText() { Reset(); }

// The fields are listed by hand here, in operator=, in Reset and in ESerialize; a new one has to
// be added to each, or copies and reloaded cells lose it.
sCellText::sCellText(const sCellText& other) : ImageSetup(other) {
  m_sText = other.m_sText;
  m_dTextHeight = other.m_dTextHeight;
  m_nType = other.m_nType;
  m_aOption = other.m_aOption;
  m_Param = other.m_Param;
}

sCellText::sCellText(const std::string& sText) {
  // Reset clears m_sText too, so it has to run before the text is stored.
  Reset();
  m_sText = sText;
}

sCellText& sCellText::operator=(const sCellText& other) {
  if (this == &other) return *this;
  ImageSetup::operator=(other);
  m_sText = other.m_sText;
  m_dTextHeight = other.m_dTextHeight;
  m_nType = other.m_nType;
  m_aOption = other.m_aOption;
  m_Param = other.m_Param;
  return *this;
}

sCellText::~sCellText() = default;

bool sCellText::operator==(const sCellText& o) const {
  return m_bColor == o.m_bColor && m_bBlack == o.m_bBlack && m_sText == o.m_sText &&
         m_nType == o.m_nType && m_sImgName == o.m_sImgName && m_sDwgName == o.m_sDwgName &&
         std::fabs(m_dTextHeight - o.m_dTextHeight) < kTolerance &&
         std::fabs(m_dScale - o.m_dScale) < kTolerance && m_aOption == o.m_aOption;
}

void sCellText::Reset() {
  ImageSetup::Reset();
  m_sText.clear();
  m_dTextHeight = 3.0;
  m_nType = 0;
  m_Param.Reset();
  m_aOption.clear();
}

// Gives 1 for exactly the two options "0" and "1" in either order, 2 for a single option that
// begins with kButtonMark, and 0 for the rest; a lone "1" gives 0.
int sCellText::IsCheckBoxButton() const {
  if (m_aOption.size() == 2 && ((m_aOption[0] == "0" && m_aOption[1] == "1") ||
                                (m_aOption[0] == "1" && m_aOption[1] == "0")))
    return 1;
  if (m_aOption.size() == 1 && m_aOption[0].rfind(kButtonMark, 0) == 0) return 2;
  return 0;
}

JButtonArray sCellText::GetButtonArray(const std::string& sText) {
  std::string text = sText;
  while (!text.empty() && text.back() == '>') text.pop_back();
  const std::size_t at = text.find(kButtonMark);
  // The 8 is the length of kButtonMark and must change with it. Text without the mark gives an
  // empty list.
  std::string list = at == std::string::npos ? std::string() : text.substr(at + 8);
  JButtonArray buttons;
  buttons.GetArrayByCString(list);
  return buttons;
}

std::string sCellText::GetButtonString(const JButtonArray& buttons) {
  return std::string(kButtonMark) + buttons.GetArrayString() + ">";
}

int sCellText::ESerialize(plat::CArchive& ar, int mode) {
  quorgrid::WideStrings wide(ar);
  if (ar.IsStoring()) {
    ar << int32_t{1};
    quorview::WriteArchiveText(ar, m_sText);
    // A non-zero mode stops after the text, so such a record must be read back with a non-zero
    // mode too, or the reader runs on into the next record.
    if (mode != 0) return 1;
    ar << m_dTextHeight << static_cast<int32_t>(m_nType) << m_dScale;
    m_Param.ESerialize(ar);
    quorgrid::WriteTextList(ar, m_aOption);
    return ImageSetup::ESerialize(ar, 0);
  }
  int32_t schema = 0;
  ar >> schema;
  if (schema == 1) {
    m_sText = quorview::ReadArchiveText(ar);
    if (mode != 0) return 1;
    int32_t type = 0;
    ar >> m_dTextHeight >> type >> m_dScale;
    m_nType = type;
    // A failure from here on returns 0 with the earlier fields already overwritten, so the caller
    // cannot go on using the old cell.
    if (!m_Param.ESerialize(ar)) return 0;
    quorgrid::ReadTextList(ar, m_aOption);
    return ImageSetup::ESerialize(ar, 0) ? 1 : 0;
  }
  if (schema != 0) return 0;
  // Cells written before the display settings had their own record.
  int32_t hAlign = 0, vAlign = 0;
  ar >> hAlign >> vAlign;
  // In schema 0 these two flags lead the record and the image fields come before the options,
  // where schema 1 ends with ImageSetup::ESerialize.
  m_bColor = hAlign;
  m_bBlack = vAlign;
  m_sText = quorview::ReadArchiveText(ar);
  if (mode != 0) return 1;
  int32_t type = 0;
  ar >> m_dTextHeight >> type >> m_dScale;
  m_nType = type;
  m_sImgName = quorview::ReadArchiveText(ar);
  m_sDwgName = quorview::ReadArchiveText(ar);
  if (!m_Param.ESerialize(ar)) return 0;
  if (!m_rcView.ESerialize(ar)) return 0;
  if (!ReadEntityList(ar)) return 0;
  quorgrid::ReadTextList(ar, m_aOption);
  return CStringOpr::ESerialize(ar, m_arImage) ? 1 : 0;
}

// ---- RowCell ----

int RowCell::FindType(int nType) const {
  for (int i = 0; i < GetSize(); ++i)
    if (GetAt(i).m_nType == nType) return i;
  return -1;
}

sCellText* RowCell::GetItemPtr(int nCol) {
  if (nCol < 0 || nCol >= CTableParam::kMaxCols) return nullptr;
  // Asking past the end grows the row: with 3 cells, nCol 5 makes 6. Growth may move the cells, so
  // a pointer must not be kept across a later call.
  if (nCol >= GetSize()) SetSize(nCol + 1);
  return &ElementAt(nCol);
}

sCellText RowCell::GetItem(int nCol) {
  // The result is a copy, yet the row still grows as in GetItemPtr; a column out of range gives a
  // fresh cell.
  sCellText* cell = GetItemPtr(nCol);
  return cell ? *cell : sCellText();
}

int RowCell::ESerialize(plat::CArchive& ar, int mode) {
  if (ar.IsStoring()) {
    ar << int32_t{0} << static_cast<int32_t>(GetSize());
    for (sCellText& cell : *this)
      if (!cell.ESerialize(ar, mode)) return 0;
    return 1;
  }
  int32_t schema = 0;
  ar >> schema;
  if (schema != 0) return 0;
  int32_t n = quorgrid::ReadCheckedCount(ar, quorgrid::kMinCellBytes);
  // Tested before RemoveAll, so a row with too many columns is refused while the present cells are
  // intact.
  if (n > CTableParam::kMaxCols) return 0;
  RemoveAll();
  // Cells have no cheap move, so growth would copy them; a row of a real table fits
  // in this, and a count no bytes back is never reserved in full.
  data_.reserve(static_cast<std::size_t>(std::min<int32_t>(n, 4096)));
  for (int32_t i = 0; i < n; ++i) {
    // Read in place: a cell is large and has no cheap move.
    data_.emplace_back();
    if (!data_.back().ESerialize(ar, mode)) {
      // The half-read cell is dropped; those read before it stay in the row.
      data_.pop_back();
      return 0;
    }
  }
  return 1;
}
