// The table record and the table file.
#include <cstring>
#include <exception>
#include <utility>

#include "QuorGrid/CTableParam.h"
#include "QuorStd/CStringOpr.h"
#include "TableArchive.h"
#include "platform/ArchiveFile.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {
constexpr int kSchema = 1;
constexpr int kFileVersion = 10;
constexpr std::size_t kHeaderBytes = 40;
constexpr char kTableKind = 'P';
}  // namespace

int CTableParam::ESerialize(plat::CArchive& ar, int mode) {
  if (ar.IsStoring()) {
    ar << int32_t{kSchema} << static_cast<int32_t>(GetSize());
    for (RowCell& row : *this)
      if (!row.ESerialize(ar, mode)) return 0;
    ar << static_cast<int32_t>(m_nRow) << static_cast<int32_t>(m_nCol);
    if (mode == 0) {
      quorview::WriteArchiveText(ar, m_sName);
      ar << static_cast<int32_t>(m_nData);
      m_ptData.ESerialize(ar);
      m_rcData.ESerialize(ar);
    }
    m_aRowHeight.ESerialize(ar);
    m_aColWidth.ESerialize(ar);
    m_aHorUnion.ESerialize(ar);
    m_aVerUnion.ESerialize(ar);
    CStringOpr::ESerialize(ar, m_aData);
    return 1;
  }

  int32_t schema = 0;
  ar >> schema;
  if (schema < 0 || schema > kSchema) return 0;
  int32_t nRows = quorgrid::ReadCheckedCount(ar, quorgrid::kMinRowBytes);
  if (nRows > kMaxRows) return 0;
  RemoveAll();
  int64_t cells = 0;
  for (int32_t r = 0; r < nRows; ++r) {
    RowCell row;
    if (!row.ESerialize(ar, mode)) return 0;  // the rows read so far stay
    cells += row.GetSize();
    if (cells > kMaxRecordCells) return 0;
    Vector().push_back(std::move(row));
  }
  int32_t declaredRows = 0, declaredCols = 0;
  ar >> declaredRows >> declaredCols;
  // Declared counts size the table later (ReviseParam): refuse what no table can be,
  // and a size whose cells together would exceed what a table record may bring.
  if (declaredRows < 0 || declaredRows > kMaxRows || declaredCols < 0 || declaredCols > kMaxCols)
    return 0;
  if (int64_t{declaredRows} * declaredCols > kMaxRecordCells) return 0;
  m_nRow = declaredRows;
  m_nCol = declaredCols;
  if (mode == 0) {
    m_sName = quorview::ReadArchiveText(ar);
    if (schema == 1) {
      int32_t n = 0;
      ar >> n;
      m_nData = n;
      if (!m_ptData.ESerialize(ar) || !m_rcData.ESerialize(ar)) return 0;
    }
  }
  if (!m_aRowHeight.ESerialize(ar) || !m_aColWidth.ESerialize(ar)) return 0;
  if (!m_aHorUnion.ESerialize(ar) || !m_aVerUnion.ESerialize(ar)) return 0;
  return CStringOpr::ESerialize(ar, m_aData) ? 1 : 0;
}

int CTableParam::SaveFile(const std::string& sPath) {
  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    char header[kHeaderBytes] = {};
    header[0] = kTableKind;
    std::memset(header + 1, 0x18, 5);
    ar.Write(header, sizeof header);
    ar << int32_t{kFileVersion};
    if (!ESerialize(ar, 0)) {
      ar.Abort();
      return 0;
    }
    ar.Close();
  }
  return plat::WriteFileAtomic(sPath, file.ToString()) ? 1 : 0;
}

int CTableParam::LoadFile(const std::string& sPath) {
  if (sPath.empty() || !CStringOpr::FindFile(sPath)) return 0;
  std::string bytes;
  if (!plat::ReadWholeFile(sPath, bytes)) return 0;
  if (bytes.empty() || bytes[0] != kTableKind) return 0;
  plat::CMemFile file(bytes.data(), bytes.size());
  plat::CArchive ar(&file, plat::CArchive::load);
  try {
    char header[kHeaderBytes];
    ar.ReadExact(header, sizeof header);
    int32_t version = 0;
    ar >> version;
    if (version < kFileVersion) return 1;  // an older file: nothing of it is read
    if (ESerialize(ar, 0)) return 1;
    plat::Ui().MessageBox("The table file " + sPath + " holds a table this version cannot read.", "",
                          plat::MB_OK | plat::MB_ICONERROR);
  } catch (const std::exception& e) {
    plat::Ui().MessageBox(std::string(e.what()) + "\n" + sPath, "", plat::MB_OK | plat::MB_ICONERROR);
  }
  return 0;
}
