// Grid texts to and from separated text files; column widths and row heights kept in
// the library's settings file.
#include <algorithm>
#include <cmath>

#include "QuorGrid/CTableGlobeInfo.h"
#include "QuorGrid/grid/CGridModel.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CDoubleArray.h"
#include "platform/Folders.h"
#include "platform/UiHooks.h"

namespace {

constexpr const char* kSizeSection = "TABLESIZE";

void Report(const char* text) { plat::Ui().MessageBox(text, "Quorvid", plat::MB_OK | plat::MB_ICONERROR); }

}  // namespace

int CGridModel::Save(const std::string& path, const std::string& sep) {
  // The table's text form does the quoting, so the file reads back with Load or as a
  // table text file alike.
  CTableParam texts;
  texts.Vector().reserve(static_cast<size_t>(std::max(m_nRows, 0)));
  for (int r = 0; r < m_nRows; ++r) {
    RowCell row;
    row.Vector().reserve(static_cast<size_t>(std::max(m_nCols, 0)));
    for (int c = 0; c < m_nCols; ++c) row.Vector().emplace_back(GetItemText(r, c, 1));
    texts.Vector().push_back(std::move(row));
  }
  if (path.empty() || sep.empty() || !texts.SaveTxtFile(path, sep)) {
    Report("Unable to save grid list");
    return 0;
  }
  return 1;
}

int CGridModel::Load(const std::string& path, const std::string& sep) {
  if (m_bVirtualMode) return 0;
  std::string bytes;
  if (path.empty() || sep.empty() || !plat::ReadWholeFile(path, bytes)) {
    Report("Unable to load grid data");
    return 0;
  }
  // Everything is parsed before the grid is touched.
  CTableParam texts;
  texts.LoadTxtFile(path, sep);

  DeleteAllItems();
  if (texts.GetSize() > 0) {
    for (const sCellText& heading : texts[0]) InsertColumn(heading.m_sText, DT_CENTER | DT_VCENTER, -1);
    for (int r = 1; r < texts.GetSize(); ++r) {
      const RowCell& line = texts[r];
      const std::string first = line.GetSize() > 0 ? line[0].m_sText : std::string();
      const int row = InsertRow(first, -1);
      if (row < 0) continue;
      for (int c = 1; c < line.GetSize() && c < m_nCols; ++c) SetItemText(row, c, line[c].m_sText);
    }
  }
  AutoSizeColumns(static_cast<uint32_t>(m_nAutoSizeColumnStyle));
  return 1;
}

void CGridModel::SaveRowColumSize(const std::string& name, int bCol, int bRow) {
  CDataFile file(TableGlobeInfo()->GetSettFile());
  if (bCol) {
    CDoubleArray widths;
    for (int c = 0; c < m_nCols; ++c) widths.push_back(GetColumnWidth(c, true));
    file.SetData(kSizeSection, name + "_COL", widths.GetDataToString(":"));
  }
  if (bRow) {
    CDoubleArray heights;
    for (int r = 0; r < m_nRows; ++r) heights.push_back(GetRowHeight(r, true));
    file.SetData(kSizeSection, name + "_ROW", heights.GetDataToString(":"));
  }
}

namespace {

// A stored size as pixels; a damaged value (not a number, negative, huge) gives -1.
int StoredPixels(double d) {
  if (!std::isfinite(d) || d < 0.0 || d > 1.0e6) return -1;
  return static_cast<int>(d);
}

}  // namespace

void CGridModel::LoadRowColumSize(const std::string& name, int bCol, int bRow) {
  CDataFile file(TableGlobeInfo()->GetSettFile());
  if (bCol) {
    const std::string text = file.GetData(kSizeSection, name + "_COL", "");
    if (text.empty()) return;
    CDoubleArray widths;
    widths.SetDataByString(text, ":");
    for (int i = 0; i < static_cast<int>(widths.size()) && i < m_nCols; ++i) {
      const int px = StoredPixels(widths[i]);
      if (px >= 0) SetColumnWidth(i, px);
    }
  }
  if (bRow) {
    const std::string text = file.GetData(kSizeSection, name + "_ROW", "");
    if (text.empty()) return;
    CDoubleArray heights;
    heights.SetDataByString(text, ":");
    for (int i = 0; i < static_cast<int>(heights.size()) && i < m_nRows; ++i) {
      const int px = StoredPixels(heights[i]);
      if (px >= 0) SetRowHeight(i, px);
    }
  }
  InvalidateGrid();
}

void CGridModel::ClearSaveRowColumSize(const std::string& name, int bCol, int bRow) {
  CDataFile file(TableGlobeInfo()->GetSettFile());
  if (bCol) file.delKeyParam(kSizeSection, name + "_COL");
  if (bRow) file.delKeyParam(kSizeSection, name + "_ROW");
}
