// The workbook data behind the spreadsheet objects: style keys and tables, sheet
// lookups and sizes.
#include <algorithm>
#include <cmath>

#include "ExcelData.h"
#include "platform/NumText.h"

namespace plat::office {
namespace xl {

// Intern treats styles with equal keys as one, so a field added to StyleData or FontData must be
// printed here too, or styles differing only in it would merge.
std::string StyleData::Key() const {
  return CFormat("%s|%.6g|%d%d%d%d|%ld|%d|%s|%ld|%ld|%d|%ld,%ld,%ld,%ld", font.name.c_str(), font.size,
                 font.bold, font.italic, font.underline, font.strike, font.color, font.vert,
                 numFmt.c_str(), hAlign, vAlign, wrap ? 1 : 0, border[0], border[1], border[2],
                 border[3]) + "|" + fill;
}

// The id is the position in styles, which cells store, so entries are only appended; id 0 is the
// default style the table starts with.
int StyleTable::Intern(const StyleData& s) {
  std::string k = s.Key();
  auto it = index.find(k);
  if (it != index.end()) return it->second;
  styles.push_back(s);
  int id = static_cast<int>(styles.size()) - 1;
  index.emplace(std::move(k), id);
  return id;
}

int SheetData::MergeAt(int r, int c) {
  if (merges.empty()) return -1;
  // Built on the first lookup after MergesChanged, which must follow a change to merges; where
  // areas overlap, the later one wins.
  if (!mergeIndexValid) {
    mergeIndex.clear();
    for (size_t i = 0; i < merges.size(); ++i) {
      const MergeData& m = merges[i];
      for (int rr = m.r1; rr <= m.r2; ++rr)
        for (int cc = m.c1; cc <= m.c2; ++cc) mergeIndex[CellKey(rr, cc)] = static_cast<int>(i);
    }
    mergeIndexValid = true;
  }
  auto it = mergeIndex.find(CellKey(r, c));
  return it == mergeIndex.end() ? -1 : it->second;
}

// A missing cell or an id outside the table gets style 0.
const StyleData& SheetData::StyleOf(int r, int c) const {
  const CellData* cell = Find(r, c);
  int id = cell ? cell->style : 0;
  if (id < 0 || id >= static_cast<int>(styles->styles.size())) id = 0;
  return styles->styles[id];
}

CellData* SheetData::Find(int r, int c) { return cells.Find(r, c); }
const CellData* SheetData::Find(int r, int c) const { return cells.Find(r, c); }

double SheetData::RowHeightOf(int r) const {
  auto it = rowHeight.find(r);
  if (it != rowHeight.end()) return it->second;
  // Rows without a height of their own fit their largest font, as Excel does.
  double h = defRowHeight;
  for (auto c = cells.LowerBound(r, 0); c != cells.end() && c.Row() == r; ++c) {
    double size = styles->styles[static_cast<size_t>(c->style)].font.size;
    if (c->Runs())
      for (const RunData& run : *c->Runs()) size = std::max(size, run.font.size);
    // Rounds up to a multiple of 0.75 points: size 11 gives 14.4375, so 20 steps, 15. Size 12
    // gives exactly 21 steps, and the 1e-9 keeps floating-point error from making it 22.
    double fit = std::ceil(size * 1.3125 / 0.75 - 1e-9) * 0.75;
    h = std::max(h, fit);
  }
  return h;
}

double SheetData::ColumnWidthOf(int c) const {
  auto it = colWidth.find(c);
  return it != colWidth.end() ? it->second : defColWidth;
}

std::shared_ptr<SheetData> BookData::AddSheet(const std::string& sheetName) {
  auto s = std::make_shared<SheetData>();
  // Sharing the book's table lets a style id mean the same on every sheet.
  s->styles = styles;
  s->name = sheetName;
  sheets.push_back(s);
  return s;
}

}  // namespace xl

}  // namespace plat::office
