/*
 * Describes a linked block of worksheet cells by path, sheet and row and column bounds, and stores
 * it either as separated text or in a binary archive. Reset marks every number as unset with -1.
 * Both ways of loading set m_bFromData, and both leave the object unchanged when the tag or schema
 * is not the expected one.
 */
#include "QuorGrid/CLinkExcelInfo.h"

#include <cstdlib>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/ArchiveText.h"
#include "platform/Archive.h"
#include "platform/NumText.h"

namespace {
// The leading decimal digits of a text (with a sign), 0 when there are none, as the
// standard wide-text conversion reads them; values beyond int are clamped.
}  // namespace

CLinkExcelInfo::~CLinkExcelInfo() = default;

void CLinkExcelInfo::Reset() {
  m_sPath.clear();
  m_nSheet = -1;
  for (int& v : m_nExtra) v = -1;
  m_nRow1 = m_nRow2 = m_nCol1 = m_nCol2 = -1;
  m_bFromData = 0;
}

// A bound of -1 means no range. Equal bounds are valid, so a single cell counts.
int CLinkExcelInfo::IsSelectRange() const {
  if (m_nRow1 == -1 || m_nRow2 == -1 || m_nCol1 == -1 || m_nCol2 == -1) return 0;
  return m_nRow1 <= m_nRow2 && m_nCol1 <= m_nCol2 ? 1 : 0;
}

std::string CLinkExcelInfo::SaveString() const {
  return plat::CFormat("%s%s%s%s%d%s%d%s%d%s%d%s%d", kTag, kSeparator, m_sPath.c_str(), kSeparator, m_nSheet,
                       kSeparator, m_nRow1, kSeparator, m_nRow2, kSeparator, m_nCol1, kSeparator, m_nCol2);
}

int CLinkExcelInfo::LoadStringW(const std::string& text) {
  std::vector<std::string> parts;
  if (!CStringOpr::SpliteStrToAry(text, kSeparator, parts) || parts.empty()) return 0;
  if (parts[0] != kTag) return 0;
  // The order must match the fields SaveString writes after the path. The four extra numbers are
  // read when present, but SaveString does not write them.
  int* numbers[] = {&m_nSheet, &m_nRow1, &m_nRow2, &m_nCol1, &m_nCol2,
                    &m_nExtra[0], &m_nExtra[1], &m_nExtra[2], &m_nExtra[3]};
  if (parts.size() > 1) m_sPath = parts[1];
  // parts[2] goes to m_nSheet, and the limit of 9 is the size of numbers. Fields absent from a
  // short text keep their earlier values.
  for (size_t i = 2; i < parts.size() && i - 2 < 9; ++i) *numbers[i - 2] = plat::CLeadingInt(parts[i]);
  m_bFromData = 1;
  return 1;
}

int CLinkExcelInfo::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(0);
    quorview::WriteArchiveText(ar, m_sPath);
    ar << static_cast<int32_t>(m_nSheet) << static_cast<int32_t>(m_nRow1) << static_cast<int32_t>(m_nRow2)
       << static_cast<int32_t>(m_nCol1) << static_cast<int32_t>(m_nCol2);
    return 1;
  }
  int32_t schema = 0;
  ar >> schema;
  if (schema != 0) return 0;
  // Read whole before anything changes.
  std::string path = quorview::ReadArchiveText(ar);
  // Read into locals so that an exception halfway leaves the members as they were.
  int32_t v[5];
  for (int32_t& x : v) ar >> x;
  m_sPath = path;
  m_nSheet = v[0], m_nRow1 = v[1], m_nRow2 = v[2], m_nCol1 = v[3], m_nCol2 = v[4];
  m_bFromData = 1;
  return 1;
}
