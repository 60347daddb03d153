// Fonts, characters and borders of cell ranges.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "ExcelData.h"
#include "ExcelObjects.h"
#include "OfficeShow.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/OfficeExcel.h"

namespace fs = std::filesystem;

namespace plat::office {

using namespace xl;

// ---------------------------------------------------------------- Font

std::string Font::Name() const { return sheet_ ? sheet_->StyleOf(r1_, c1_).font.name : std::string(); }
// The plain getters read the style of the top left cell alone, even for a larger range, and ignore
// the fonts of character runs. Without a sheet they give zero, false or an empty name.
double Font::Size() const { return sheet_ ? sheet_->StyleOf(r1_, c1_).font.size : 0; }
bool Font::Bold() const { return sheet_ && sheet_->StyleOf(r1_, c1_).font.bold; }
bool Font::Italic() const { return sheet_ && sheet_->StyleOf(r1_, c1_).font.italic; }
bool Font::Underline() const { return sheet_ && sheet_->StyleOf(r1_, c1_).font.underline; }
long Font::Color() const { return sheet_ ? sheet_->StyleOf(r1_, c1_).font.color : 0; }

namespace {
// The vertical positions of the characters start..start+count-1 (1-based) of a cell.
Variant VertOf(const SheetData& s, int r, int c, int start, int count, int which) {
  const xl::CellData* cell = s.Find(r, c);
  const FontData& base = s.StyleOf(r, c).font;
  // Without runs one font covers the whole text, so the cell's style answers whatever start and
  // count are. which is 1 for superscript and 2 for subscript.
  if (!cell || !cell->Runs()) return Variant::MakeBool(base.vert == which);
  bool any = false, all = true;
  int pos = 1;
  // A negative count means up to the end of the text, so end becomes a far bound that the min
  // below cuts back to each run.
  const int end = count < 0 ? 1 << 30 : start + count - 1;
  for (const xl::RunData& run : *cell->Runs()) {
    int n = static_cast<int>(CodePoints(run.text).size());
    int a = std::max(pos, start), b = std::min(pos + n - 1, end);
    // With the runs "ab" plain and "c" superscript, start 2 and count 2 give end 3. The first run
    // overlaps at 2 and is off, the second at 3 and is on, so the answer is null. If no run
    // overlaps, any stays false and so does the answer.
    if (a <= b) {
      bool on = run.font.vert == which;
      any = any || on;
      all = all && on;
    }
    pos += n;
  }
  if (any && !all) return Variant::MakeNull();
  return Variant::MakeBool(any && all);
}
}  // namespace

Variant Font::Superscript() const {
  if (!sheet_) return Variant();
  // Several cells are compared over their whole texts, so a character selection plays no part
  // here. The first cell that differs from the top left one ends the search with null.
  if (r1_ != r2_ || c1_ != c2_) {
    Variant first = VertOf(*sheet_, r1_, c1_, 1, -1, 1);
    for (int r = r1_; r <= r2_; ++r)
      for (int c = c1_; c <= c2_; ++c)
        if (!(VertOf(*sheet_, r, c, 1, -1, 1) == first)) return Variant::MakeNull();
    return first;
  }
  return VertOf(*sheet_, r1_, c1_, charStart_ > 0 ? charStart_ : 1, charCount_, 1);
}
Variant Font::Subscript() const {
  if (!sheet_) return Variant();
  return VertOf(*sheet_, r1_, c1_, charStart_ > 0 ? charStart_ : 1, charCount_, 2);
}

namespace {
// Applies f to the font of the characters of a cell, splitting its runs where needed.
template <class F>
void EditCharFonts(const std::shared_ptr<SheetData>& s, int r, int c, int start, int count, F f) {
  xl::CellData& cell = s->At(r, c);
  const FontData base = s->styles->styles[static_cast<size_t>(cell.style)].font;
  std::vector<xl::RunData> runs;
  // A cell without runs is handled as one run in the cell's own font. Existing runs are copied,
  // because the stored vector may be shared with other cells.
  if (cell.Runs())
    runs = *cell.Runs();
  else
    runs.push_back({cell.kind == Variant::String ? cell.Str() : std::string(), base});
  std::vector<xl::RunData> out;
  int pos = 1;
  const int end = count < 0 ? 1 << 30 : start + count - 1;
  for (const xl::RunData& run : runs) {
    std::vector<size_t> off = CharOffsets(run.text);
    int n = static_cast<int>(off.size()) - 1;
    int a = std::max(pos, start), b = std::min(pos + n - 1, end);
    if (a > b) {
      out.push_back(run);
    } else {
      // Positions count characters while offsets count bytes; off has one extra entry for the end,
      // so b may be the last character. For one run "abcd" with start 2 and count 2, a is 2 and b
      // is 3, giving ia 1 and ib 3: the run splits into "a", "bc" and "d", and f changes only
      // "bc".
      size_t ia = off[static_cast<size_t>(a - pos)], ib = off[static_cast<size_t>(b - pos + 1)];
      if (ia > 0) out.push_back({run.text.substr(0, ia), run.font});
      xl::RunData mid{run.text.substr(ia, ib - ia), run.font};
      f(mid.font);
      out.push_back(mid);
      if (ib < run.text.size()) out.push_back({run.text.substr(ib), run.font});
    }
    pos += n;
  }
  // Neighbours of one font become one run again.
  std::vector<xl::RunData> merged;
  for (xl::RunData& run : out) {
    if (run.text.empty()) continue;
    if (!merged.empty() && merged.back().font == run.font)
      merged.back().text += run.text;
    else
      merged.push_back(run);
  }
  // A single remaining font needs no runs. It moves into the cell's style, where the plain getters
  // see it.
  if (merged.size() <= 1) {
    cell.SetRuns(nullptr);
    if (!merged.empty()) {
      // The style is edited on a copy and interned again, since other cells may hold the same
      // index into the table.
      StyleData st = s->styles->styles[static_cast<size_t>(cell.style)];
      st.font = merged[0].font;
      cell.style = s->styles->Intern(st);
    }
  } else {
    cell.SetRuns(std::make_shared<std::vector<xl::RunData>>(std::move(merged)));
  }
  SetDirty(s);
}
}  // namespace

// Each setter has two ways. A font with a character selection edits only those characters of the
// top left cell; otherwise the whole rectangle changes. The second way must write both the style
// and the runs, because runs carry their own fonts and would keep the old value.
#define QUOR_FONT_SETTER(Method, Type, field)                                            \
  void Font::Method(Type v) {                                                           \
    if (!sheet_) return;                                                                \
    if (charCount_ >= 0 || charStart_ > 0) {                                            \
      EditCharFonts(sheet_, r1_, c1_, charStart_ > 0 ? charStart_ : 1, charCount_,      \
                    [&](FontData& f) { f.field = v; });                                 \
      return;                                                                           \
    }                                                                                   \
    EditStyles(sheet_, r1_, c1_, r2_, c2_, [&](StyleData& st, xl::CellData& cell) {     \
      st.font.field = v;                                                                \
      /* Runs may be shared with the other cells of a shared string: changed on a copy. */ \
      if (cell.Runs()) {                                                                \
        auto runs = std::make_shared<std::vector<xl::RunData>>(*cell.Runs());           \
        for (xl::RunData& run : *runs) run.font.field = v;                              \
        cell.SetRuns(std::move(runs));                                                  \
      }                                                                                 \
    });                                                                                 \
  }
QUOR_FONT_SETTER(SetName, const std::string&, name)
QUOR_FONT_SETTER(SetSize, double, size)
QUOR_FONT_SETTER(SetBold, bool, bold)
QUOR_FONT_SETTER(SetItalic, bool, italic)
QUOR_FONT_SETTER(SetUnderline, bool, underline)
QUOR_FONT_SETTER(SetColor, long, color)
#undef QUOR_FONT_SETTER

void Font::SetSuperscript(bool on) {
  if (!sheet_) return;
  for (int r = r1_; r <= r2_; ++r)
    for (int c = c1_; c <= c2_; ++c)
      EditCharFonts(sheet_, r, c, charStart_ > 0 ? charStart_ : 1, charCount_, [&](FontData& f) {
        // Superscript and subscript share one field, so switching one on replaces the other.
        // Switching superscript off clears only the value 1 and leaves subscript characters as
        // they are.
        if (on)
          f.vert = 1;
        else if (f.vert == 1)
          f.vert = 0;
      });
}
void Font::SetSubscript(bool on) {
  if (!sheet_) return;
  for (int r = r1_; r <= r2_; ++r)
    for (int c = c1_; c <= c2_; ++c)
      EditCharFonts(sheet_, r, c, charStart_ > 0 ? charStart_ : 1, charCount_, [&](FontData& f) {
        if (on)
          f.vert = 2;
        else if (f.vert == 2)
          f.vert = 0;
      });
}

// ---------------------------------------------------------------- Characters

int Characters::Count() const {
  if (!sheet_) return 0;
  const xl::CellData* cell = sheet_->Find(row_, col_);
  if (!cell || cell->kind != Variant::String) return 0;
  int n = static_cast<int>(CodePoints(cell->Str()).size());
  // For "hello" and start 4, two characters are available, so a count of 5 gives 2. A start past
  // the end gives 0.
  int avail = std::max(0, n - start_ + 1);
  return count_ < 0 ? avail : std::min(avail, count_);
}

std::string Characters::Text() const {
  if (!sheet_) return std::string();
  const xl::CellData* cell = sheet_->Find(row_, col_);
  if (!cell || cell->kind != Variant::String) return std::string();
  std::vector<size_t> off = CharOffsets(cell->Str());
  int n = static_cast<int>(off.size()) - 1;
  int a = std::max(1, start_), b = count_ < 0 ? n : std::min(n, start_ + count_ - 1);
  if (a > b) return std::string();
  // off[b] is the byte just after character b. In "aéb" the offsets are 0, 1, 3, 4, so start 2 and
  // count 1 take bytes 1 to 3, the whole two-byte letter.
  return cell->Str().substr(off[static_cast<size_t>(a - 1)], off[static_cast<size_t>(b)] - off[static_cast<size_t>(a - 1)]);
}

Font Characters::GetFont() const {
  Font f;
  if (!sheet_) return f;
  f.sheet_ = sheet_;
  f.r1_ = f.r2_ = row_;
  f.c1_ = f.c2_ = col_;
  // The selection travels with the font, which makes its setters split the cell's runs instead of
  // restyling the cell.
  f.charStart_ = start_;
  f.charCount_ = count_;
  return f;
}

// ---------------------------------------------------------------- Borders

void Borders::SetLineStyle(long style) {
  // Only a weight is stored per edge, with 0 for no line. Any other style becomes xlThin and
  // replaces an earlier weight, so a different weight has to be set after the line style.
  SetWeight(style == xlLineStyleNone ? 0L : static_cast<long>(xlThin));
}

void Borders::SetWeight(long weight) {
  if (!sheet_) return;
  // Edges: 0 left, 1 top, 2 right, 3 bottom of each cell.
  for (int r = r1_; r <= r2_; ++r)
    for (int c = c1_; c <= c2_; ++c) {
      bool e[4] = {false, false, false, false};
      switch (edge_) {
        case 0: e[0] = e[1] = e[2] = e[3] = true; break;
        case xlEdgeLeft: e[0] = c == c1_; break;
        case xlEdgeTop: e[1] = r == r1_; break;
        case xlEdgeRight: e[2] = c == c2_; break;
        case xlEdgeBottom: e[3] = r == r2_; break;
        // An inside line is stored in both cells that touch it. For columns 2 to 4, column 2 gets
        // its right edge, column 3 both and column 4 its left; a single column gets none.
        case xlInsideVertical: e[2] = c < c2_; e[0] = c > c1_; break;
        case xlInsideHorizontal: e[3] = r < r2_; e[1] = r > r1_; break;
        default: break;
      }
      // Cells without a chosen edge are passed over before At, so their styles are not touched.
      if (!(e[0] || e[1] || e[2] || e[3])) continue;
      xl::CellData& cell = sheet_->At(r, c);
      StyleData st = sheet_->styles->styles[static_cast<size_t>(cell.style)];
      for (int k = 0; k < 4; ++k)
        if (e[k]) st.border[k] = weight;
      cell.style = sheet_->styles->Intern(st);
    }
  SetDirty(sheet_);
}

long Borders::LineStyle() const {
  if (!sheet_) return xlLineStyleNone;
  const StyleData& st = sheet_->StyleOf(r1_, c1_);
  // Only the top left cell is read, and any nonzero weight counts as xlContinuous.
  int k = 0;
  if (edge_ == xlEdgeTop) k = 1;
  if (edge_ == xlEdgeRight) k = 2;
  if (edge_ == xlEdgeBottom) k = 3;
  return st.border[k] ? xlContinuous : xlLineStyleNone;
}

}  // namespace plat::office
