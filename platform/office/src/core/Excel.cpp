// The spreadsheet objects over their in-memory workbook data: ranges.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "ExcelCalc.h"
#include "ExcelData.h"
#include "ExcelObjects.h"
#include "OfficeShow.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/OfficeExcel.h"

namespace fs = std::filesystem;

namespace plat::office {

using namespace xl;

// The limit is worked out on the first call and kept, so later calls cost nothing. With 8 GiB of
// memory, 8589934592 / 512 gives 16777216 cells, unless one full sheet holds fewer.
long long MaxBookCells() {
  // Half a kilobyte of memory for every cell read: its text, style and the grid's copy.
  static const long long cells = [] {
    // sysconf answers -1 when it does not know a value; memory then counts as 0 and the clamp
    // lifts the result to 4000000.
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    const long long memory = pages > 0 && pageSize > 0 ? static_cast<long long>(pages) * pageSize : 0;
    const long long full = static_cast<long long>(kMaxSheetRows) * kMaxSheetCols;
    // std::clamp needs its lower bound not to exceed the upper one, so the two sheet limits must
    // multiply to at least 4000000.
    return std::clamp<long long>(memory / 512, 4000000, full);
  }();
  return cells;
}

// ---------------------------------------------------------------- Range

std::string Range::Address() const {
  if (!sheet_) return std::string();
  // Rows 2 to 5 of columns 3 to 4 give "$C$2:$D$5"; a single cell gives just "$C$2".
  std::string a = CFormat("$%s$%d", XlsxColumnName(c1_).c_str(), r1_);
  if (r1_ != r2_ || c1_ != c2_) a += CFormat(":$%s$%d", XlsxColumnName(c2_).c_str(), r2_);
  return a;
}

// Positions count from 1 at the top-left cell and may lie outside the range: from B2, Item(1, 1)
// is B2 itself and Item(3, 1) is B4, whatever the range's size. A position off the sheet gives an
// unattached range.
Range Range::Item(int row, int col) const {
  Range r;
  if (!sheet_) return r;
  int rr = r1_ + row - 1, cc = c1_ + col - 1;
  if (!ValidCell(rr, cc)) return r;
  r.sheet_ = sheet_;
  r.r1_ = r.r2_ = rr;
  r.c1_ = r.c2_ = cc;
  return r;
}

Range Range::Resize(int rows, int cols) const {
  Range r;
  if (!sheet_ || rows < 1 || cols < 1) return r;
  // The sums are made in 64 bits, so a huge count is caught by the limits below instead of
  // overflowing an int. From row 10, 5 rows end at 10 + 5 - 1 = 14.
  long long r2 = static_cast<long long>(r1_) + rows - 1, c2 = static_cast<long long>(c1_) + cols - 1;
  if (r2 > kMaxSheetRows || c2 > kMaxSheetCols) return r;
  r = *this;
  r.r2_ = static_cast<int>(r2);
  r.c2_ = static_cast<int>(c2);
  return r;
}

Worksheet Range::Parent() const {
  Worksheet w;
  if (!sheet_) return w;
  w.sheet_ = sheet_;
  // The sheet does not keep its book alive; if the book is gone, the worksheet returned has a
  // sheet but a null book.
  w.book_ = sheet_->book.lock();
  return w;
}

// Reads the top-left cell only, however large the range, and takes the value ShowCell gives for it
// instead of the stored one. A cell without an entry reads as an empty Variant.
Variant Range::Value() const {
  if (!sheet_) return Variant();
  const xl::CellData* cell = sheet_->Find(r1_, c1_);
  if (!cell) return Variant();
  const ShownValue v = ShowCell(sheet_, r1_, c1_, *cell);
  switch (v.kind) {
    case Variant::Number: return Variant::MakeNumber(v.num);
    case Variant::Bool: return Variant::MakeBool(v.num != 0);
    case Variant::String: return Variant::MakeString(*v.str);
    case Variant::Error: return Variant::MakeError(*v.str);
    default: return Variant();
  }
}

// Unlike Value and Text, this reads the stored content without going through ShowCell. Formulas
// are kept without their "=", which SetFormula strips and this puts back.
std::string Range::Formula() const {
  if (!sheet_) return std::string();
  const xl::CellData* cell = sheet_->Find(r1_, c1_);
  if (!cell) return std::string();
  if (!cell->Formula().empty()) return "=" + cell->Formula();
  switch (cell->kind) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads as 0.3.
    case Variant::Number: return CFormat("%.15g", cell->num);
    case Variant::Bool: return cell->num != 0 ? "TRUE" : "FALSE";
    case Variant::String:
    case Variant::Error: return cell->Str();
    default: return std::string();
  }
}

std::string Range::NumberFormat() const { return sheet_ ? sheet_->StyleOf(r1_, c1_).numFmt : std::string(); }

std::string Range::Text() const {
  if (!sheet_) return std::string();
  const xl::CellData* cell = sheet_->Find(r1_, c1_);
  if (!cell) return std::string();
  const ShownValue v = ShowCell(sheet_, r1_, c1_, *cell);
  switch (v.kind) {
    case Variant::Number: {
      // The same serial number means another day in a 1904-based book, so the flag has to reach
      // the formatter. Without a book the flag is false.
      auto book = sheet_->book.lock();
      return FormatNumber(v.num, sheet_->StyleOf(r1_, c1_).numFmt, book && book->date1904);
    }
    case Variant::Bool: return v.num != 0 ? "TRUE" : "FALSE";
    case Variant::String:
    case Variant::Error: return *v.str;
    default: return std::string();
  }
}

void Range::SetValue(const Variant& v) {
  if (!sheet_) return;
  for (int r = r1_; r <= r2_; ++r)
    for (int c = c1_; c <= c2_; ++c) {
      xl::CellData& cell = sheet_->At(r, c);
      cell.ClearContent();
      // Null is the answer for mixed ranges, not a cell's content, so it is stored as Empty.
      cell.kind = v.type == Variant::Null ? Variant::Empty : v.type;
      cell.num = v.num;
      cell.SetStr((v.type == Variant::String || v.type == Variant::Error) ? v.str : std::string());
      // Writing "" leaves an empty cell, not a cell with empty text. The test reads the stored
      // text, so it must follow SetStr.
      if (cell.kind == Variant::String && cell.Str().empty()) cell.kind = Variant::Empty;
    }
  SetDirty(sheet_);
}

// Interprets the input as typed into a cell, trying formula, marked text, truth value, number and
// plain text in that order. "=A1+1" is stored as "A1+1", while a lone "=" is too short for a
// formula and ends up as text.
void Range::SetFormula(const std::string& f) {
  if (!sheet_) return;
  if (f.size() > 1 && f[0] == '=') {
    for (int r = r1_; r <= r2_; ++r)
      for (int c = c1_; c <= c2_; ++c) {
        xl::CellData& cell = sheet_->At(r, c);
        // The number is carried across the clear, so num keeps its former value when the formula
        // is set.
        const double num = cell.num;
        cell.ClearContent();
        cell.num = num;
        cell.SetFormula(f.substr(1));
      }
    SetDirty(sheet_);
    return;
  }
  // A leading apostrophe marks what follows as text and is not part of it.
  if (!f.empty() && f[0] == '\'') return SetValue(Variant::MakeString(f.substr(1)));
  // Only the exact upper-case words become truth values; "true" stays text.
  if (f == "TRUE" || f == "FALSE") return SetValue(Variant::MakeBool(f == "TRUE"));
  char* end = nullptr;
  double d = f.empty() ? 0 : CStrtod(f.c_str(), &end);
  // The whole text must be a finite number with no blank before or after it. The excluded letters
  // keep out hexadecimal, "nan" and "inf", which strtod would accept: "1e3" becomes 1000, "0x1F"
  // stays text, and so does "1e999", which overflows.
  if (!f.empty() && end && *end == '\0' && f.find_first_not_of(" \t") == 0 &&
      f.find_first_of("xXpPnNiI") == std::string::npos && std::isfinite(d))
    return SetValue(Variant::MakeNumber(d));
  SetValue(Variant::MakeString(f));
}

void Range::SetNumberFormat(const std::string& fmt) {
  EditStyles(sheet_, r1_, c1_, r2_, c2_, [&](StyleData& st, xl::CellData&) { st.numFmt = fmt.empty() ? "General" : fmt; });
}

void Range::ClearContents() {
  if (!sheet_) return;
  for (int r = r1_; r <= r2_; ++r)
    for (int c = c1_; c <= c2_; ++c)
      if (xl::CellData* cell = sheet_->Find(r, c)) {
        const double num = cell->num;
        cell->ClearContent();
        cell->num = num;
      }
  SetDirty(sheet_);
}

// Answers true when merged areas cover the whole range, false when they cover none of it, and Null
// in between. For A1:B2 with only A1:B1 merged, 2 of 4 cells are covered, so the answer is Null.
Variant Range::MergeCells() const {
  if (!sheet_) return Variant();
  long long total = static_cast<long long>(r2_ - r1_ + 1) * (c2_ - c1_ + 1);
  long long covered = 0;
  if (total == 1) return Variant::MakeBool(sheet_->MergeAt(r1_, c1_) >= 0);
  for (const MergeData& m : sheet_->merges) {
    if (!m.Intersects(r1_, c1_, r2_, c2_)) continue;
    // Adds the size of the overlap. The sum counts a cell once only while merged areas are
    // disjoint, which Merge keeps up by erasing those it touches.
    covered += static_cast<long long>(std::min(m.r2, r2_) - std::max(m.r1, r1_) + 1) *
               (std::min(m.c2, c2_) - std::max(m.c1, c1_) + 1);
  }
  if (covered == 0) return Variant::MakeBool(false);
  if (covered == total) return Variant::MakeBool(true);
  return Variant::MakeNull();
}

// Looks at the top-left cell only: the merged area holding it, or that cell alone when there is
// none.
Range Range::MergeArea() const {
  Range r;
  if (!sheet_) return r;
  r = Item(1, 1);
  int m = sheet_->MergeAt(r1_, c1_);
  if (m >= 0) {
    const MergeData& md = sheet_->merges[static_cast<size_t>(m)];
    r.r1_ = md.r1;
    r.c1_ = md.c1;
    r.r2_ = md.r2;
    r.c2_ = md.c2;
  }
  return r;
}

void Range::Merge(bool across) {
  if (!sheet_) return;
  auto mergeRect = [&](int a1, int b1, int a2, int b2) {
    // Areas it touches are taken in whole.
    bool grown = true;
    // Growing can reach a further area, so the list is scanned until a pass changes nothing.
    // Merging A1:B2 beside a merged B2:C3 grows to A1:C3, which may then touch another.
    while (grown) {
      grown = false;
      for (const MergeData& m : sheet_->merges)
        if (m.Intersects(a1, b1, a2, b2) && (m.r1 < a1 || m.c1 < b1 || m.r2 > a2 || m.c2 > b2)) {
          a1 = std::min(a1, m.r1), b1 = std::min(b1, m.c1), a2 = std::max(a2, m.r2), b2 = std::max(b2, m.c2);
          grown = true;
        }
    }
    auto& ms = sheet_->merges;
    // After the growth, the areas touched lie wholly inside the rectangle, so erasing them loses
    // nothing outside it and the new one overlaps no other.
    ms.erase(std::remove_if(ms.begin(), ms.end(), [&](const MergeData& m) { return m.Intersects(a1, b1, a2, b2); }),
             ms.end());
    if (a1 == a2 && b1 == b2) return;
    ms.push_back({a1, b1, a2, b2});
    // Only the top-left value survives.
    for (auto it = sheet_->cells.LowerBound(a1, 0); it != sheet_->cells.end() && it.Row() <= a2; ++it) {
      int c = it.Col();
      if (c < b1 || c > b2 || (it.Row() == a1 && c == b1)) continue;
      it->ClearContent();
    }
  };
  // Across merges row by row: A1:C2 becomes A1:C1 and A2:C2. An older area spanning several rows
  // still pulls those rows together.
  if (across)
    for (int r = r1_; r <= r2_; ++r) mergeRect(r, c1_, r, c2_);
  else
    mergeRect(r1_, c1_, r2_, c2_);
  sheet_->MergesChanged();
  SetDirty(sheet_);
}

// An area that touches the range at all is removed whole, including its part outside the range.
void Range::UnMerge() {
  if (!sheet_) return;
  auto& ms = sheet_->merges;
  ms.erase(std::remove_if(ms.begin(), ms.end(), [&](const MergeData& m) { return m.Intersects(r1_, c1_, r2_, c2_); }),
           ms.end());
  sheet_->MergesChanged();
  SetDirty(sheet_);
}

Font Range::GetFont() const {
  Font f;
  if (!sheet_) return f;
  f.sheet_ = sheet_;
  f.r1_ = r1_, f.c1_ = c1_, f.r2_ = r2_, f.c2_ = c2_;
  return f;
}

Characters Range::GetCharacters(int start, int length) const {
  Characters ch;
  if (!sheet_) return ch;
  ch.sheet_ = sheet_;
  ch.row_ = r1_;
  ch.col_ = c1_;
  // Characters count from 1, so a smaller start is raised to 1; the length is passed on unchecked.
  ch.start_ = std::max(1, start);
  ch.count_ = length;
  return ch;
}

Borders Range::GetBorders(long edge) const {
  Borders b;
  if (!sheet_) return b;
  b.sheet_ = sheet_;
  b.r1_ = r1_, b.c1_ = c1_, b.r2_ = r2_, b.c2_ = c2_;
  b.edge_ = edge;
  return b;
}

namespace {
// Gives the shared setting as a number, or Null as soon as two cells differ.
template <class G>
Variant Uniform(const std::shared_ptr<SheetData>& s, int r1, int c1, int r2, int c2, G get) {
  long first = get(s->StyleOf(r1, c1));
  // Cells without an entry share the default format; look only at those that have one.
  long long total = static_cast<long long>(r2 - r1 + 1) * (c2 - c1 + 1), seen = 0;
  for (int r = r1; r <= r2; ++r)
    for (auto it = s->cells.LowerBound(r, c1); it != s->cells.end() && it.Row() == r && it.Col() <= c2; ++it) {
      ++seen;
      if (get(s->styles->styles[static_cast<size_t>(it->style)]) != first) return Variant::MakeNull();
    }
  // Fewer entries than cells means some cells have the default format, style 0. With one entry in
  // A1:A3, seen is 1 of 3, so style 0 must match as well.
  if (seen < total && get(s->styles->styles[0]) != first) return Variant::MakeNull();
  return Variant::MakeNumber(static_cast<double>(first));
}
}  // namespace

Variant Range::HorizontalAlignment() const {
  if (!sheet_) return Variant();
  return Uniform(sheet_, r1_, c1_, r2_, c2_, [](const StyleData& st) { return st.hAlign; });
}
Variant Range::VerticalAlignment() const {
  if (!sheet_) return Variant();
  return Uniform(sheet_, r1_, c1_, r2_, c2_, [](const StyleData& st) { return st.vAlign; });
}
void Range::SetHorizontalAlignment(long a) {
  EditStyles(sheet_, r1_, c1_, r2_, c2_, [&](StyleData& st, xl::CellData&) { st.hAlign = a; });
}
void Range::SetVerticalAlignment(long a) {
  EditStyles(sheet_, r1_, c1_, r2_, c2_, [&](StyleData& st, xl::CellData&) { st.vAlign = a; });
}
// Tells the top-left cell's setting even when the range is mixed, unlike the alignments, which
// answer Null.
bool Range::WrapText() const { return sheet_ && sheet_->StyleOf(r1_, c1_).wrap; }
void Range::SetWrapText(bool on) {
  EditStyles(sheet_, r1_, c1_, r2_, c2_, [&](StyleData& st, xl::CellData&) { st.wrap = on; });
}

double Range::RowHeight() const { return sheet_ ? sheet_->RowHeightOf(r1_) : 0; }
double Range::ColumnWidth() const { return sheet_ ? sheet_->ColumnWidthOf(c1_) : 0; }
void Range::SetRowHeight(double points) {
  // Written as !(points >= 0) so that NaN is refused too; a plain points < 0 would let it through.
  // A refused height changes nothing.
  if (!sheet_ || !(points >= 0) || points > 409) return;
  for (int r = r1_; r <= r2_; ++r) sheet_->rowHeight[r] = points;
  SetDirty(sheet_);
}
void Range::SetColumnWidth(double chars) {
  if (!sheet_ || !(chars >= 0) || chars > 255) return;
  for (int c = c1_; c <= c2_; ++c) sheet_->colWidth[c] = chars;
  SetDirty(sheet_);
}

// Adds up the heights of the rows above, so row 1 gives 0 and the cost grows with the row number.
double Range::Top() const {
  if (!sheet_) return 0;
  double t = 0;
  for (int r = 1; r < r1_; ++r) t += sheet_->RowHeightOf(r);
  return t;
}
double Range::Left() const {
  if (!sheet_) return 0;
  double l = 0;
  // Column widths are kept in characters, so each is converted to points before it is added.
  for (int c = 1; c < c1_; ++c) l += ColumnWidthToPoints(sheet_->ColumnWidthOf(c));
  return l;
}
double Range::Width() const {
  if (!sheet_) return 0;
  double w = 0;
  for (int c = c1_; c <= c2_; ++c) w += ColumnWidthToPoints(sheet_->ColumnWidthOf(c));
  return w;
}
double Range::Height() const {
  if (!sheet_) return 0;
  double h = 0;
  for (int r = r1_; r <= r2_; ++r) h += sheet_->RowHeightOf(r);
  return h;
}

void Range::Activate() const {
  if (!sheet_) return;
  // The selection is stored on the sheet before the sheet is activated, so it is in place when the
  // sheet comes to the front.
  sheet_->selR1 = r1_, sheet_->selC1 = c1_, sheet_->selR2 = r2_, sheet_->selC2 = c2_;
  Parent().Activate();
}

}  // namespace plat::office
