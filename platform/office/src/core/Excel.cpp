// The spreadsheet objects over their in-memory workbook data.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "ExcelData.h"
#include "OfficeShow.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/OfficeExcel.h"

namespace fs = std::filesystem;

namespace plat::office {
namespace xl {

std::string StyleData::Key() const {
  return CFormat("%s|%.6g|%d%d%d%d|%ld|%d|%s|%ld|%ld|%d|%ld,%ld,%ld,%ld", font.name.c_str(), font.size,
                 font.bold, font.italic, font.underline, font.strike, font.color, font.vert,
                 numFmt.c_str(), hAlign, vAlign, wrap ? 1 : 0, border[0], border[1], border[2],
                 border[3]) + "|" + fill;
}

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
  s->styles = styles;
  s->name = sheetName;
  sheets.push_back(s);
  return s;
}

}  // namespace xl

using namespace xl;

namespace {

std::mutex g_rotMutex;
// The instance that runs for the user; it runs until it quits, whoever holds it.
std::shared_ptr<AppData> g_running;

void Register(const std::shared_ptr<AppData>& app) {
  std::lock_guard<std::mutex> lock(g_rotMutex);
  g_running = app;
}
void Unregister(const std::shared_ptr<AppData>& app) {
  std::lock_guard<std::mutex> lock(g_rotMutex);
  if (g_running == app) g_running.reset();
}

bool ValidCell(int r, int c) { return r >= 1 && r <= kMaxSheetRows && c >= 1 && c <= kMaxSheetCols; }

std::vector<uint32_t> CodePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + static_cast<size_t>(n) > s.size()) n = 1;
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(n);
  }
  return out;
}

// Byte offsets of each code point and the end.
std::vector<size_t> CharOffsets(const std::string& s) {
  std::vector<size_t> off;
  for (size_t i = 0; i < s.size();) {
    off.push_back(i);
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    i += std::min(n, s.size() - i);
  }
  off.push_back(s.size());
  return off;
}

void SetDirty(const std::shared_ptr<SheetData>& s) {
  if (auto b = s->book.lock()) b->saved = false;
}

// Applies f to the style of every cell of the rectangle.
template <class F>
void EditStyles(const std::shared_ptr<SheetData>& s, int r1, int c1, int r2, int c2, F f) {
  if (!s) return;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) {
      CellData& cell = s->At(r, c);
      StyleData st = s->styles->styles[static_cast<size_t>(cell.style)];
      f(st, cell);
      cell.style = s->styles->Intern(st);
    }
  SetDirty(s);
}

}  // namespace

// ---------------------------------------------------------------- Font

std::string Font::Name() const { return sheet_ ? sheet_->StyleOf(r1_, c1_).font.name : std::string(); }
double Font::Size() const { return sheet_ ? sheet_->StyleOf(r1_, c1_).font.size : 0; }
bool Font::Bold() const { return sheet_ && sheet_->StyleOf(r1_, c1_).font.bold; }
bool Font::Italic() const { return sheet_ && sheet_->StyleOf(r1_, c1_).font.italic; }
bool Font::Underline() const { return sheet_ && sheet_->StyleOf(r1_, c1_).font.underline; }
long Font::Color() const { return sheet_ ? sheet_->StyleOf(r1_, c1_).font.color : 0; }

namespace {
// The vertical positions of the characters start..start+count-1 (1-based) of a cell.
Variant VertOf(const SheetData& s, int r, int c, int start, int count, int which) {
  const CellData* cell = s.Find(r, c);
  const FontData& base = s.StyleOf(r, c).font;
  if (!cell || !cell->Runs()) return Variant::MakeBool(base.vert == which);
  bool any = false, all = true;
  int pos = 1;
  const int end = count < 0 ? 1 << 30 : start + count - 1;
  for (const RunData& run : *cell->Runs()) {
    int n = static_cast<int>(CodePoints(run.text).size());
    int a = std::max(pos, start), b = std::min(pos + n - 1, end);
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
  CellData& cell = s->At(r, c);
  const FontData base = s->styles->styles[static_cast<size_t>(cell.style)].font;
  std::vector<RunData> runs;
  if (cell.Runs())
    runs = *cell.Runs();
  else
    runs.push_back({cell.kind == Variant::String ? cell.Str() : std::string(), base});
  std::vector<RunData> out;
  int pos = 1;
  const int end = count < 0 ? 1 << 30 : start + count - 1;
  for (const RunData& run : runs) {
    std::vector<size_t> off = CharOffsets(run.text);
    int n = static_cast<int>(off.size()) - 1;
    int a = std::max(pos, start), b = std::min(pos + n - 1, end);
    if (a > b) {
      out.push_back(run);
    } else {
      size_t ia = off[static_cast<size_t>(a - pos)], ib = off[static_cast<size_t>(b - pos + 1)];
      if (ia > 0) out.push_back({run.text.substr(0, ia), run.font});
      RunData mid{run.text.substr(ia, ib - ia), run.font};
      f(mid.font);
      out.push_back(mid);
      if (ib < run.text.size()) out.push_back({run.text.substr(ib), run.font});
    }
    pos += n;
  }
  // Neighbours of one font become one run again.
  std::vector<RunData> merged;
  for (RunData& run : out) {
    if (run.text.empty()) continue;
    if (!merged.empty() && merged.back().font == run.font)
      merged.back().text += run.text;
    else
      merged.push_back(run);
  }
  if (merged.size() <= 1) {
    cell.SetRuns(nullptr);
    if (!merged.empty()) {
      StyleData st = s->styles->styles[static_cast<size_t>(cell.style)];
      st.font = merged[0].font;
      cell.style = s->styles->Intern(st);
    }
  } else {
    cell.SetRuns(std::make_shared<std::vector<RunData>>(std::move(merged)));
  }
  SetDirty(s);
}
}  // namespace

#define QUOR_FONT_SETTER(Method, Type, field)                                            \
  void Font::Method(Type v) {                                                           \
    if (!sheet_) return;                                                                \
    if (charCount_ >= 0 || charStart_ > 0) {                                            \
      EditCharFonts(sheet_, r1_, c1_, charStart_ > 0 ? charStart_ : 1, charCount_,      \
                    [&](FontData& f) { f.field = v; });                                 \
      return;                                                                           \
    }                                                                                   \
    EditStyles(sheet_, r1_, c1_, r2_, c2_, [&](StyleData& st, CellData& cell) {         \
      st.font.field = v;                                                                \
      /* Runs may be shared with the other cells of a shared string: changed on a copy. */ \
      if (cell.Runs()) {                                                                \
        auto runs = std::make_shared<std::vector<RunData>>(*cell.Runs());               \
        for (RunData& run : *runs) run.font.field = v;                                  \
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
  const CellData* cell = sheet_->Find(row_, col_);
  if (!cell || cell->kind != Variant::String) return 0;
  int n = static_cast<int>(CodePoints(cell->Str()).size());
  int avail = std::max(0, n - start_ + 1);
  return count_ < 0 ? avail : std::min(avail, count_);
}

std::string Characters::Text() const {
  if (!sheet_) return std::string();
  const CellData* cell = sheet_->Find(row_, col_);
  if (!cell || cell->kind != Variant::String) return std::string();
  std::vector<size_t> off = CharOffsets(cell->Str());
  int n = static_cast<int>(off.size()) - 1;
  int a = std::max(1, start_), b = count_ < 0 ? n : std::min(n, start_ + count_ - 1);
  if (a > b) return std::string();
  return cell->Str().substr(off[static_cast<size_t>(a - 1)], off[static_cast<size_t>(b)] - off[static_cast<size_t>(a - 1)]);
}

Font Characters::GetFont() const {
  Font f;
  if (!sheet_) return f;
  f.sheet_ = sheet_;
  f.r1_ = f.r2_ = row_;
  f.c1_ = f.c2_ = col_;
  f.charStart_ = start_;
  f.charCount_ = count_;
  return f;
}

// ---------------------------------------------------------------- Borders

void Borders::SetLineStyle(long style) {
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
        case xlInsideVertical: e[2] = c < c2_; e[0] = c > c1_; break;
        case xlInsideHorizontal: e[3] = r < r2_; e[1] = r > r1_; break;
        default: break;
      }
      if (!(e[0] || e[1] || e[2] || e[3])) continue;
      CellData& cell = sheet_->At(r, c);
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
  int k = 0;
  if (edge_ == xlEdgeTop) k = 1;
  if (edge_ == xlEdgeRight) k = 2;
  if (edge_ == xlEdgeBottom) k = 3;
  return st.border[k] ? xlContinuous : xlLineStyleNone;
}

// ---------------------------------------------------------------- Range

std::string Range::Address() const {
  if (!sheet_) return std::string();
  std::string a = CFormat("$%s$%d", XlsxColumnName(c1_).c_str(), r1_);
  if (r1_ != r2_ || c1_ != c2_) a += CFormat(":$%s$%d", XlsxColumnName(c2_).c_str(), r2_);
  return a;
}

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
  w.book_ = sheet_->book.lock();
  return w;
}

Variant Range::Value() const {
  if (!sheet_) return Variant();
  const CellData* cell = sheet_->Find(r1_, c1_);
  if (!cell) return Variant();
  switch (cell->kind) {
    case Variant::Number: return Variant::MakeNumber(cell->num);
    case Variant::Bool: return Variant::MakeBool(cell->num != 0);
    case Variant::String: return Variant::MakeString(cell->Str());
    case Variant::Error: return Variant::MakeError(cell->Str());
    default: return Variant();
  }
}

std::string Range::Formula() const {
  if (!sheet_) return std::string();
  const CellData* cell = sheet_->Find(r1_, c1_);
  if (!cell) return std::string();
  if (!cell->Formula().empty()) return "=" + cell->Formula();
  switch (cell->kind) {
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
  const CellData* cell = sheet_->Find(r1_, c1_);
  if (!cell) return std::string();
  switch (cell->kind) {
    case Variant::Number: {
      auto book = sheet_->book.lock();
      return FormatNumber(cell->num, sheet_->StyleOf(r1_, c1_).numFmt, book && book->date1904);
    }
    case Variant::Bool: return cell->num != 0 ? "TRUE" : "FALSE";
    case Variant::String:
    case Variant::Error: return cell->Str();
    default: return std::string();
  }
}

void Range::SetValue(const Variant& v) {
  if (!sheet_) return;
  for (int r = r1_; r <= r2_; ++r)
    for (int c = c1_; c <= c2_; ++c) {
      CellData& cell = sheet_->At(r, c);
      cell.ClearContent();
      cell.kind = v.type == Variant::Null ? Variant::Empty : v.type;
      cell.num = v.num;
      cell.SetStr((v.type == Variant::String || v.type == Variant::Error) ? v.str : std::string());
      if (cell.kind == Variant::String && cell.Str().empty()) cell.kind = Variant::Empty;
    }
  SetDirty(sheet_);
}

void Range::SetFormula(const std::string& f) {
  if (!sheet_) return;
  if (f.size() > 1 && f[0] == '=') {
    for (int r = r1_; r <= r2_; ++r)
      for (int c = c1_; c <= c2_; ++c) {
        CellData& cell = sheet_->At(r, c);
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
  if (f == "TRUE" || f == "FALSE") return SetValue(Variant::MakeBool(f == "TRUE"));
  char* end = nullptr;
  double d = f.empty() ? 0 : CStrtod(f.c_str(), &end);
  if (!f.empty() && end && *end == '\0' && f.find_first_not_of(" \t") == 0 &&
      f.find_first_of("xXpPnNiI") == std::string::npos && std::isfinite(d))
    return SetValue(Variant::MakeNumber(d));
  SetValue(Variant::MakeString(f));
}

void Range::SetNumberFormat(const std::string& fmt) {
  EditStyles(sheet_, r1_, c1_, r2_, c2_, [&](StyleData& st, CellData&) { st.numFmt = fmt.empty() ? "General" : fmt; });
}

void Range::ClearContents() {
  if (!sheet_) return;
  for (int r = r1_; r <= r2_; ++r)
    for (int c = c1_; c <= c2_; ++c)
      if (CellData* cell = sheet_->Find(r, c)) {
        const double num = cell->num;
        cell->ClearContent();
        cell->num = num;
      }
  SetDirty(sheet_);
}

Variant Range::MergeCells() const {
  if (!sheet_) return Variant();
  long long total = static_cast<long long>(r2_ - r1_ + 1) * (c2_ - c1_ + 1);
  long long covered = 0;
  if (total == 1) return Variant::MakeBool(sheet_->MergeAt(r1_, c1_) >= 0);
  for (const MergeData& m : sheet_->merges) {
    if (!m.Intersects(r1_, c1_, r2_, c2_)) continue;
    covered += static_cast<long long>(std::min(m.r2, r2_) - std::max(m.r1, r1_) + 1) *
               (std::min(m.c2, c2_) - std::max(m.c1, c1_) + 1);
  }
  if (covered == 0) return Variant::MakeBool(false);
  if (covered == total) return Variant::MakeBool(true);
  return Variant::MakeNull();
}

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
    while (grown) {
      grown = false;
      for (const MergeData& m : sheet_->merges)
        if (m.Intersects(a1, b1, a2, b2) && (m.r1 < a1 || m.c1 < b1 || m.r2 > a2 || m.c2 > b2)) {
          a1 = std::min(a1, m.r1), b1 = std::min(b1, m.c1), a2 = std::max(a2, m.r2), b2 = std::max(b2, m.c2);
          grown = true;
        }
    }
    auto& ms = sheet_->merges;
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
  if (across)
    for (int r = r1_; r <= r2_; ++r) mergeRect(r, c1_, r, c2_);
  else
    mergeRect(r1_, c1_, r2_, c2_);
  sheet_->MergesChanged();
  SetDirty(sheet_);
}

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
  EditStyles(sheet_, r1_, c1_, r2_, c2_, [&](StyleData& st, CellData&) { st.hAlign = a; });
}
void Range::SetVerticalAlignment(long a) {
  EditStyles(sheet_, r1_, c1_, r2_, c2_, [&](StyleData& st, CellData&) { st.vAlign = a; });
}
bool Range::WrapText() const { return sheet_ && sheet_->StyleOf(r1_, c1_).wrap; }
void Range::SetWrapText(bool on) {
  EditStyles(sheet_, r1_, c1_, r2_, c2_, [&](StyleData& st, CellData&) { st.wrap = on; });
}

double Range::RowHeight() const { return sheet_ ? sheet_->RowHeightOf(r1_) : 0; }
double Range::ColumnWidth() const { return sheet_ ? sheet_->ColumnWidthOf(c1_) : 0; }
void Range::SetRowHeight(double points) {
  if (!sheet_ || !(points >= 0) || points > 409) return;
  for (int r = r1_; r <= r2_; ++r) sheet_->rowHeight[r] = points;
  SetDirty(sheet_);
}
void Range::SetColumnWidth(double chars) {
  if (!sheet_ || !(chars >= 0) || chars > 255) return;
  for (int c = c1_; c <= c2_; ++c) sheet_->colWidth[c] = chars;
  SetDirty(sheet_);
}

double Range::Top() const {
  if (!sheet_) return 0;
  double t = 0;
  for (int r = 1; r < r1_; ++r) t += sheet_->RowHeightOf(r);
  return t;
}
double Range::Left() const {
  if (!sheet_) return 0;
  double l = 0;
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
  sheet_->selR1 = r1_, sheet_->selC1 = c1_, sheet_->selR2 = r2_, sheet_->selC2 = c2_;
  Parent().Activate();
}

// ---------------------------------------------------------------- Pictures

double Picture::Top() const { return pic_ ? pic_->top : 0; }
double Picture::Left() const { return pic_ ? pic_->left : 0; }
double Picture::Width() const { return pic_ ? pic_->width : 0; }
double Picture::Height() const { return pic_ ? pic_->height : 0; }
void Picture::SetTop(double pt) { if (pic_ && pt >= 0) pic_->top = pt; }
void Picture::SetLeft(double pt) { if (pic_ && pt >= 0) pic_->left = pt; }
void Picture::SetWidth(double pt) { if (pic_ && pt > 0) pic_->width = pt; }
void Picture::SetHeight(double pt) { if (pic_ && pt > 0) pic_->height = pt; }
void Picture::BringToFront() {
  if (!pic_ || !sheet_) return;
  auto& v = sheet_->pictures;
  auto it = std::find(v.begin(), v.end(), pic_);
  if (it != v.end()) {
    v.erase(it);
    v.push_back(pic_);
  }
}
const std::vector<uint8_t>& Picture::Bytes() const {
  static const std::vector<uint8_t> none;
  return pic_ ? pic_->bytes : none;
}
std::string Picture::Kind() const { return pic_ ? pic_->kind : std::string(); }

int Pictures::Count() const { return sheet_ ? static_cast<int>(sheet_->pictures.size()) : 0; }
Picture Pictures::Item(int index) const {
  Picture p;
  if (!sheet_ || index < 1 || index > Count()) return p;
  p.sheet_ = sheet_;
  p.pic_ = sheet_->pictures[static_cast<size_t>(index - 1)];
  return p;
}

Picture Pictures::Insert(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string data;
  if (!sheet_ || !ReadWholeFile(path, data)) return Picture();
  bytes.assign(data.begin(), data.end());
  return InsertBytes(bytes);
}

Picture Pictures::InsertBytes(const std::vector<uint8_t>& bytes) {
  Picture p;
  double w = 0, h = 0;
  std::string kind = sheet_ ? ImageKindAndSize(bytes, w, h) : std::string();
  if (kind.empty()) return p;
  auto pic = std::make_shared<PictureData>();
  pic->bytes = bytes;
  pic->kind = kind;
  Range at;
  at.sheet_ = sheet_;
  at.r1_ = at.r2_ = sheet_->selR1;
  at.c1_ = at.c2_ = sheet_->selC1;
  pic->top = at.Top();
  pic->left = at.Left();
  pic->width = w;
  pic->height = h;
  sheet_->pictures.push_back(pic);
  SetDirty(sheet_);
  p.sheet_ = sheet_;
  p.pic_ = pic;
  return p;
}

// ---------------------------------------------------------------- Worksheet(s)

int Worksheet::Index() const {
  if (!sheet_ || !book_) return 0;
  for (size_t i = 0; i < book_->sheets.size(); ++i)
    if (book_->sheets[i] == sheet_) return static_cast<int>(i) + 1;
  return 0;
}
std::string Worksheet::Name() const { return sheet_ ? sheet_->name : std::string(); }
bool Worksheet::SetName(const std::string& name) {
  if (!sheet_ || name.empty() || name.size() > 31 * 4 || name.find_first_of(":\\/?*[]") != std::string::npos)
    return false;
  if (book_)
    for (auto& s : book_->sheets)
      if (s != sheet_ && SamePath(s->name, name)) return false;
  sheet_->name = name;
  SetDirty(sheet_);
  return true;
}
Range Worksheet::Cells() const {
  Range r;
  if (!sheet_) return r;
  r.sheet_ = sheet_;
  r.r1_ = r.c1_ = 1;
  r.r2_ = kMaxSheetRows;
  r.c2_ = kMaxSheetCols;
  return r;
}
Range Worksheet::UsedRange() const {
  Range r;
  if (!sheet_) return r;
  r.sheet_ = sheet_;
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  auto take = [&](int a1, int b1, int a2, int b2) {
    if (r1 == 0) {
      r1 = a1, c1 = b1, r2 = a2, c2 = b2;
      return;
    }
    r1 = std::min(r1, a1), c1 = std::min(c1, b1), r2 = std::max(r2, a2), c2 = std::max(c2, b2);
  };
  for (auto it = sheet_->cells.begin(); it != sheet_->cells.end(); ++it) {
    if (it->kind == Variant::Empty && it->Formula().empty() && it->style == 0) continue;
    take(it.Row(), it.Col(), it.Row(), it.Col());
  }
  for (const MergeData& m : sheet_->merges) take(m.r1, m.c1, m.r2, m.c2);
  if (r1 == 0) r1 = c1 = r2 = c2 = 1;
  r.r1_ = r1, r.c1_ = c1, r.r2_ = r2, r.c2_ = c2;
  return r;
}
Range Worksheet::GetRange(const Range& a, const Range& b) const {
  Range r;
  if (!sheet_ || a.sheet_ != sheet_ || b.sheet_ != sheet_) return r;
  r.sheet_ = sheet_;
  r.r1_ = std::min(a.r1_, b.r1_), r.c1_ = std::min(a.c1_, b.c1_);
  r.r2_ = std::max(a.r2_, b.r2_), r.c2_ = std::max(a.c2_, b.c2_);
  return r;
}

namespace {
bool ParseCellRef(const std::string& s, size_t& i, int& row, int& col) {
  if (i < s.size() && s[i] == '$') ++i;
  long long c = 0;
  size_t start = i;
  while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])) && i - start < 3)
    c = c * 26 + (std::toupper(static_cast<unsigned char>(s[i++])) - 'A' + 1);
  if (i == start) return false;
  if (i < s.size() && s[i] == '$') ++i;
  long long r = 0;
  start = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < 8) r = r * 10 + (s[i++] - '0');
  if (i == start) return false;
  if (!ValidCell(static_cast<int>(r), static_cast<int>(c))) return false;
  row = static_cast<int>(r);
  col = static_cast<int>(c);
  return true;
}
}  // namespace

Range Worksheet::GetRange(const std::string& address) const {
  Range r;
  if (!sheet_) return r;
  size_t i = 0;
  int a, b, c, d;
  if (!ParseCellRef(address, i, a, b)) return r;
  c = a, d = b;
  if (i < address.size()) {
    if (address[i] != ':') return r;
    ++i;
    if (!ParseCellRef(address, i, c, d) || i != address.size()) return r;
  }
  r.sheet_ = sheet_;
  r.r1_ = std::min(a, c), r.c1_ = std::min(b, d), r.r2_ = std::max(a, c), r.c2_ = std::max(b, d);
  return r;
}
Pictures Worksheet::GetPictures() const {
  Pictures p;
  p.sheet_ = sheet_;
  return p;
}
void Worksheet::Activate() const {
  if (!sheet_ || !book_) return;
  int i = Index();
  if (i > 0) book_->active = i - 1;
}
Range Worksheet::Selection() const {
  Range r;
  if (!sheet_) return r;
  r.sheet_ = sheet_;
  r.r1_ = sheet_->selR1, r.c1_ = sheet_->selC1, r.r2_ = sheet_->selR2, r.c2_ = sheet_->selC2;
  return r;
}
Workbook Worksheet::Parent() const {
  Workbook w;
  if (!book_) return w;
  w.book_ = book_;
  w.app_ = book_->app.lock();
  return w;
}

int Worksheets::Count() const { return book_ ? static_cast<int>(book_->sheets.size()) : 0; }
Worksheet Worksheets::Item(int index) const {
  Worksheet w;
  if (!book_ || index < 1 || index > Count()) return w;
  w.book_ = book_;
  w.sheet_ = book_->sheets[static_cast<size_t>(index - 1)];
  return w;
}
Worksheet Worksheets::Item(const std::string& name) const {
  if (!book_) return Worksheet();
  for (int i = 1; i <= Count(); ++i)
    if (SamePath(book_->sheets[static_cast<size_t>(i - 1)]->name, name)) return Item(i);
  return Worksheet();
}
Worksheet Worksheets::Add() {
  if (!book_) return Worksheet();
  int n = Count() + 1;
  std::string name;
  for (;; ++n) {
    name = CFormat("Sheet%d", n);
    if (!Item(name).IsAttached()) break;
  }
  auto s = book_->AddSheet(name);
  s->book = book_;
  book_->saved = false;
  return Item(Count());
}

// ---------------------------------------------------------------- Workbook(s)

std::string Workbook::FullName() const { return PackageFullName(book_.get()); }
std::string Workbook::Name() const { return PackageName(FullName()); }
bool Workbook::Saved() const { return book_ && book_->saved; }
void Workbook::Activate() const {
  if (app_) ActivatePackage(book_, app_.get(), app_->books);
}
Worksheets Workbook::GetWorksheets() const {
  Worksheets w;
  w.book_ = book_;
  return w;
}
Worksheet Workbook::ActiveSheet() const {
  if (!book_ || book_->sheets.empty()) return Worksheet();
  return GetWorksheets().Item(std::clamp(book_->active, 0, static_cast<int>(book_->sheets.size()) - 1) + 1);
}

namespace {
void Fail(const std::shared_ptr<AppData>& app, const std::string& why) {
  if (app) app->Fail(why);
}

const PackageFormat& WorkbookFormat() {
  static const PackageFormat f{"workbook", "book", ".xlsx", ".xls", {".xlsx", ".xlsm", ""}, ".xlsx or .xls"};
  return f;
}

PackageWriter XlsxWriter(const std::shared_ptr<BookData>& book) {
  return [book](const std::string& path, std::string& why) { return WriteXlsx(path, *book, why); };
}
}  // namespace

bool Workbook::SaveAs(const std::string& path) {
  return book_ && SavePackageAs(*book_, app_.get(), path, WorkbookFormat(), XlsxWriter(book_));
}

bool Workbook::Save() { return book_ && SavePackage(*book_, app_.get(), WorkbookFormat(), XlsxWriter(book_)); }

bool Workbook::Close(bool saveChanges, const std::string& fileName) {
  return ClosePackage(book_, app_.get(), app_ ? &app_->books : nullptr, saveChanges, fileName, WorkbookFormat(),
                      XlsxWriter(book_));
}

int Workbooks::Count() const { return app_ ? static_cast<int>(app_->books.size()) : 0; }
Workbook Workbooks::Item(int index) const {
  Workbook w;
  if (!app_ || index < 1 || index > Count()) return w;
  w.app_ = app_;
  w.book_ = app_->books[static_cast<size_t>(index - 1)];
  return w;
}

Workbook Workbooks::Open(const std::string& path, int /*updateLinks*/, bool /*readOnly*/) {
  Workbook w;
  if (!app_ || app_->quit) return w;
  const std::string full = OpenablePath(path, "workbook", app_.get());
  if (full.empty()) return w;
  // A workbook that is open already is activated, not read again.
  if (const int i = FindOpenPackage(app_->books, full); i >= 0) {
    Item(i + 1).Activate();
    return Item(i + 1);
  }
  auto book = std::make_shared<BookData>();
  book->app = app_;
  std::string why, readFrom = full;
  std::string ext = LowerExt(full);
  const std::string head = FileHead(full);
  const bool legacy = IsLegacyCompoundFile(head);
  std::error_code ec;
  std::string converted;
  if (legacy || ext == ".xls") {
    if (!legacy && head.compare(0, 2, "PK") == 0) {
      // An .xlsx under an old name: read as it is.
    } else if (!ConvertWithLibreOffice(full, "xlsx", converted, why)) {
      Fail(app_, "cannot open \"" + path + "\": " + why);
      return w;
    } else {
      readFrom = converted;
    }
  }
  bool ok = ReadXlsx(readFrom, *book, why);
  if (!converted.empty()) fs::remove(converted, ec);
  if (!ok) {
    Fail(app_, "cannot open \"" + path + "\": " + why);
    return w;
  }
  for (auto& s : book->sheets) s->book = book;
  if (book->sheets.empty()) {
    Fail(app_, "cannot open \"" + path + "\": it holds no worksheet");
    return w;
  }
  book->fullName = full;
  book->sourcePath = full;
  book->saved = true;
  app_->books.push_back(book);
  app_->active = static_cast<int>(app_->books.size()) - 1;
  w.app_ = app_;
  w.book_ = book;
  return w;
}

Workbook Workbooks::Add() {
  Workbook w;
  if (!app_ || app_->quit) return w;
  auto book = std::make_shared<BookData>();
  book->app = app_;
  book->newName = CFormat("Book%d", ++app_->newCount);
  book->AddSheet("Sheet1")->book = book;
  book->saved = true;
  app_->books.push_back(book);
  app_->active = static_cast<int>(app_->books.size()) - 1;
  w.app_ = app_;
  w.book_ = book;
  return w;
}

void Workbooks::Close() {
  if (!app_) return;
  while (Count() > 0) Item(1).Close(false);
}

Range Window::RangeSelection() const {
  if (!app_) return Range();
  Application a;
  a.app_ = app_;
  return a.ActiveSheet().Selection();
}

// ---------------------------------------------------------------- Application

Application Application::Create() {
  Application a;
  a.app_ = std::make_shared<AppData>();
  return a;
}

Application Application::GetActive() {
  Application a;
  std::lock_guard<std::mutex> lock(g_rotMutex);
  if (g_running && !g_running->quit) a.app_ = g_running;
  return a;
}

Workbooks Application::GetWorkbooks() const {
  Workbooks w;
  if (app_ && !app_->quit) w.app_ = app_;
  return w;
}
Workbook Application::ActiveWorkbook() const {
  if (!app_ || app_->active < 0 || app_->active >= static_cast<int>(app_->books.size())) return Workbook();
  return GetWorkbooks().Item(app_->active + 1);
}
Worksheet Application::ActiveSheet() const { return ActiveWorkbook().ActiveSheet(); }
Window Application::ActiveWindow() const {
  Window w;
  if (ActiveWorkbook().IsAttached()) w.app_ = app_;
  return w;
}
bool Application::Visible() const { return app_ && app_->visible; }
bool Application::UserControl() const { return app_ && app_->userControl; }

void Application::SetVisible(bool on) {
  if (!app_ || app_->quit) return;
  app_->visible = on;
  if (on) Register(app_);
  if (!on) return;
  for (auto& book : app_->books) {
    Workbook w;
    w.app_ = app_;
    w.book_ = book;
    ShowPackage(book->fullName, book->newName, book->saved, "workbook", ".xlsx",
                [&w](const std::string& path) { return w.SaveAs(path) ? w.FullName() : std::string(); });
  }
}

void Application::SetUserControl(bool on) {
  if (!app_ || app_->quit) return;
  app_->userControl = on;
  if (on) Register(app_);
}

void Application::Quit() {
  if (!app_) return;
  GetWorkbooks().Close();
  app_->quit = true;
  app_->visible = false;
  Unregister(app_);
}

std::string Application::LastError() const { return app_ ? app_->lastError : std::string(); }

}  // namespace plat::office
