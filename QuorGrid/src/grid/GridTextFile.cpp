// Grid texts to and from separated text files; column widths and row heights kept in
// the library's settings file. The files are the text-file part's; the grid gathers
// and applies.
#include <algorithm>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/CGridTextFile.h"

int CGridModel::Save(const std::string& path, const std::string& sep) {
  return CGridTextFile::Write(path, sep, m_nRows, m_nCols, [this](int r, int c) { return GetItemText(r, c, 1); })
             ? 1
             : 0;
}

int CGridModel::Load(const std::string& path, const std::string& sep) {
  if (m_bVirtualMode) return 0;
  // Everything is parsed before the grid is touched.
  CTableParam texts;
  if (!CGridTextFile::Read(path, sep, texts)) return 0;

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
  CGridTextFile::SizeStore store;
  if (bCol) {
    std::vector<int> widths;
    for (int c = 0; c < m_nCols; ++c) widths.push_back(GetColumnWidth(c, true));
    store.Store(name, true, widths);
  }
  if (bRow) {
    std::vector<int> heights;
    for (int r = 0; r < m_nRows; ++r) heights.push_back(GetRowHeight(r, true));
    store.Store(name, false, heights);
  }
}

void CGridModel::LoadRowColumSize(const std::string& name, int bCol, int bRow) {
  CGridTextFile::SizeStore store;
  std::vector<int> sizes;
  if (bCol) {
    if (!store.Read(name, true, sizes)) return;
    for (int i = 0; i < static_cast<int>(sizes.size()) && i < m_nCols; ++i)
      if (sizes[i] >= 0) SetColumnWidth(i, sizes[i]);
  }
  if (bRow) {
    if (!store.Read(name, false, sizes)) return;
    for (int i = 0; i < static_cast<int>(sizes.size()) && i < m_nRows; ++i)
      if (sizes[i] >= 0) SetRowHeight(i, sizes[i]);
  }
  InvalidateGrid();
}

void CGridModel::ClearSaveRowColumSize(const std::string& name, int bCol, int bRow) {
  CGridTextFile::SizeStore store;
  if (bCol) store.Forget(name, true);
  if (bRow) store.Forget(name, false);
}
