#pragma once
// The data behind the spreadsheet handles of OfficeExcel.h.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "OfficePackage.h"
#include "platform/OfficeExcel.h"

namespace plat::office::xl {

struct FontData {
  std::string name = "Calibri";
  double size = 11;
  bool bold = false, italic = false, underline = false, strike = false;
  long color = 0;  // 0x00BBGGRR
  int vert = 0;    // 0 baseline, 1 superscript, 2 subscript
  bool operator==(const FontData& o) const {
    return name == o.name && size == o.size && bold == o.bold && italic == o.italic &&
           underline == o.underline && strike == o.strike && color == o.color && vert == o.vert;
  }
  bool operator!=(const FontData& o) const { return !(*this == o); }
};

struct StyleData {
  FontData font;
  std::string numFmt = "General";
  long hAlign = xlGeneral;
  long vAlign = xlBottom;
  bool wrap = false;
  long border[4] = {0, 0, 0, 0};  // left, top, right, bottom: 0 none, else a weight
  std::string fill;  // the <fill> element read from a file, kept as it was; empty for none
  std::string Key() const;
};

// The cell formats of one workbook, each kept once.
struct StyleTable {
  std::vector<StyleData> styles{StyleData()};
  std::unordered_map<std::string, int> index{{StyleData().Key(), 0}};
  int Intern(const StyleData& s);
};

struct RunData {
  std::string text;
  FontData font;
};

inline uint64_t CellKey(int r, int c) { return (static_cast<uint64_t>(r) << 16) | static_cast<uint64_t>(c); }
inline int KeyRow(uint64_t k) { return static_cast<int>(k >> 16); }
inline int KeyCol(uint64_t k) { return static_cast<int>(k & 0xFFFF); }

// The texts of a cell, shared between the cells that hold the same (the cells of one
// shared string) and copied when one of them changes.
struct CellText {
  std::string str;      // String text, Error code
  std::string formula;  // without the leading "="
  std::shared_ptr<std::vector<RunData>> runs;  // rich text: runs whose texts make str
  std::atomic<uint32_t> refs{0};
};

// A counted reference to a CellText: one pointer, so that a cell stays small.
class TextRef {
 public:
  TextRef() = default;
  explicit TextRef(CellText* t) : t_(t) { Hold(); }
  TextRef(const TextRef& o) : t_(o.t_) { Hold(); }
  TextRef(TextRef&& o) noexcept : t_(o.t_) { o.t_ = nullptr; }
  TextRef& operator=(TextRef o) noexcept {
    std::swap(t_, o.t_);
    return *this;
  }
  ~TextRef() { Drop(); }
  const CellText* get() const { return t_; }
  explicit operator bool() const { return t_ != nullptr; }
  // The text for changing, copied first when other cells share it.
  CellText& Own() {
    if (!t_) {
      *this = TextRef(new CellText);
    } else if (t_->refs.load(std::memory_order_acquire) > 1) {
      auto* c = new CellText;
      c->str = t_->str, c->formula = t_->formula, c->runs = t_->runs;
      *this = TextRef(c);
    }
    return *t_;
  }

 private:
  void Hold() {
    if (t_) t_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void Drop() {
    if (t_ && t_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete t_;
    t_ = nullptr;
  }
  CellText* t_ = nullptr;
};

// A cell: 24 bytes, as a sheet may hold millions; numbers need no text at all.
struct CellData {
  double num = 0;
  int style = 0;
  Variant::Type kind : 8 = Variant::Empty;
  unsigned col : 16 = 0;  // its column, kept by the sheet's cell map
  TextRef text;

  const std::string& Str() const { return text ? text.get()->str : Empty(); }
  const std::string& Formula() const { return text ? text.get()->formula : Empty(); }
  const std::shared_ptr<std::vector<RunData>>& Runs() const {
    static const std::shared_ptr<std::vector<RunData>> none;
    return text ? text.get()->runs : none;
  }
  void SetStr(std::string s) {
    if (s.empty() && !text) return;
    text.Own().str = std::move(s);
    Tidy();
  }
  void SetFormula(std::string f) {
    if (f.empty() && !text) return;
    text.Own().formula = std::move(f);
    Tidy();
  }
  void SetRuns(std::shared_ptr<std::vector<RunData>> r) {
    if (!r && !text) return;
    text.Own().runs = std::move(r);
    Tidy();
  }
  // Drops the value and formula (the style stays).
  void ClearContent() {
    kind = Variant::Empty;
    num = 0;
    text = TextRef();
  }

 private:
  static const std::string& Empty() {
    static const std::string e;
    return e;
  }
  void Tidy() {
    const CellText* t = text.get();
    if (t && t->str.empty() && t->formula.empty() && !t->runs) text = TextRef();
  }
};

static_assert(sizeof(CellData) <= 24, "a cell grows the memory of every sheet read");

// The cells of a sheet in row and column order: each row a vector of its cells, so a
// cell costs its 24 bytes and a row one small map node.
class CellMap {
  using Row = std::vector<CellData>;
  using Rows = std::map<int, Row>;

  template <class RowsT, class CellT>
  class Iter {
   public:
    Iter() = default;
    using RowIt = decltype(std::declval<RowsT&>().begin());
    Iter(RowsT* rows, RowIt r, size_t i) : rows_(rows), r_(r), i_(i) { Settle(); }
    int Row() const { return r_->first; }
    int Col() const { return static_cast<int>(r_->second[i_].col); }
    uint64_t Key() const { return CellKey(Row(), Col()); }
    CellT& operator*() const { return r_->second[i_]; }
    CellT* operator->() const { return &r_->second[i_]; }
    Iter& operator++() {
      ++i_;
      Settle();
      return *this;
    }
    bool operator==(const Iter& o) const { return r_ == o.r_ && i_ == o.i_; }
    bool operator!=(const Iter& o) const { return !(*this == o); }

   private:
    void Settle() {
      while (r_ != rows_->end() && i_ >= r_->second.size()) ++r_, i_ = 0;
    }
    RowsT* rows_ = nullptr;
    RowIt r_{};
    size_t i_ = 0;
  };

 public:
  using iterator = Iter<Rows, CellData>;
  using const_iterator = Iter<const Rows, const CellData>;

  iterator begin() { return iterator(&rows_, rows_.begin(), 0); }
  iterator end() { return iterator(&rows_, rows_.end(), 0); }
  const_iterator begin() const { return const_iterator(&rows_, rows_.begin(), 0); }
  const_iterator end() const { return const_iterator(&rows_, rows_.end(), 0); }
  // The first cell at (r, c) or after it in row and column order.
  iterator LowerBound(int r, int c) {
    auto it = rows_.lower_bound(r);
    if (it == rows_.end() || it->first != r) return iterator(&rows_, it, 0);
    return iterator(&rows_, it, Pos(it->second, c));
  }
  const_iterator LowerBound(int r, int c) const {
    auto it = rows_.lower_bound(r);
    if (it == rows_.end() || it->first != r) return const_iterator(&rows_, it, 0);
    return const_iterator(&rows_, it, Pos(it->second, c));
  }
  CellData* Find(int r, int c) {
    auto it = rows_.find(r);
    if (it == rows_.end()) return nullptr;
    size_t i = Pos(it->second, c);
    return i < it->second.size() && static_cast<int>(it->second[i].col) == c ? &it->second[i] : nullptr;
  }
  const CellData* Find(int r, int c) const { return const_cast<CellMap*>(this)->Find(r, c); }
  // The cell at (r, c), made empty when missing. The reference lasts until another cell
  // of the row is made.
  CellData& At(int r, int c) {
    Row& row = rows_[r];
    if (!row.empty() && static_cast<int>(row.back().col) < c) return Add(row, row.end(), c);
    auto i = row.begin() + static_cast<std::ptrdiff_t>(Pos(row, c));
    if (i != row.end() && static_cast<int>(i->col) == c) return *i;
    return Add(row, i, c);
  }
  // Sets the cell at (r, c) to cell.
  void Put(int r, int c, CellData&& cell) {
    CellData& d = At(r, c);
    cell.col = d.col;
    d = std::move(cell);
  }
  size_t RowCount() const { return rows_.size(); }
  // Gives back what the rows' vectors reserved beyond their cells (after reading).
  void Fit() {
    for (auto& [r, row] : rows_) row.shrink_to_fit();
  }

 private:
  static size_t Pos(const Row& row, int c) {
    return static_cast<size_t>(std::lower_bound(row.begin(), row.end(), c, [](const CellData& a, int col) {
                                 return static_cast<int>(a.col) < col;
                               }) - row.begin());
  }
  static CellData& Add(Row& row, Row::iterator at, int c) {
    auto i = row.emplace(at);
    i->col = static_cast<unsigned>(c) & 0xFFFFu;
    return *i;
  }
  Rows rows_;
};

struct MergeData {
  int r1, c1, r2, c2;
  bool Contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
  bool Intersects(int a1, int b1, int a2, int b2) const {
    return !(a2 < r1 || a1 > r2 || b2 < c1 || b1 > c2);
  }
};

struct PictureData {
  std::vector<uint8_t> bytes;
  std::string kind;  // png, jpeg, gif, bmp, emf, wmf
  double top = 0, left = 0, width = 0, height = 0;  // points
};


// What a row read holds beyond its number and size, written back with it: its other
// attributes as their raw markup (outline level, collapsed, customFormat, dyDescent...),
// its size attributes as read and any child elements other than cells. Rows mostly hold
// the same: each different markup is kept once.
struct RowMarkup {
  std::string attrs;
  std::string spans;      // kept while the row's cells stay inside them
  std::string sizeAttrs;  // ht, customHeight, hidden as read
  std::string tail;
  bool Empty() const { return attrs.empty() && spans.empty() && sizeAttrs.empty() && tail.empty(); }
  bool operator<(const RowMarkup& o) const {
    return std::tie(attrs, spans, sizeAttrs, tail) < std::tie(o.attrs, o.spans, o.sizeAttrs, o.tail);
  }
};
struct RowExtra {
  int row = 0;
  int style = -1;  // the book's style of the row, -1 for none
  std::shared_ptr<const RowMarkup> markup;
};
// The rows read with extras, in row order.
class RowExtras {
 public:
  void Add(int row, int style, std::shared_ptr<const RowMarkup> markup) {
    if (!rows_.empty() && rows_.back().row >= row) sorted_ = false;
    rows_.push_back({row, style, std::move(markup)});
  }
  // Orders rows read out of order; of a row read twice the last stays.
  void Finish() {
    if (sorted_) return;
    std::stable_sort(rows_.begin(), rows_.end(), [](const RowExtra& a, const RowExtra& b) { return a.row < b.row; });
    std::vector<RowExtra> out;
    for (RowExtra& e : rows_) {
      if (!out.empty() && out.back().row == e.row) out.pop_back();
      out.push_back(std::move(e));
    }
    rows_ = std::move(out);
    sorted_ = true;
  }
  const RowExtra* Find(int row) const {
    auto it = std::lower_bound(rows_.begin(), rows_.end(), row, [](const RowExtra& a, int r) { return a.row < r; });
    return it != rows_.end() && it->row == row ? &*it : nullptr;
  }
  const std::vector<RowExtra>& Rows() const { return rows_; }

 private:
  std::vector<RowExtra> rows_;
  bool sorted_ = true;
};

// What a cell read holds beyond the model: other attributes (ph, cm, vm...), those of its
// formula element (array formulas), and child elements other than f, v and is. What
// belongs to its content is dropped once the content changes.
struct CellExtra {
  std::string attrs;         // kept always (ph, unknown ones)
  std::string contentAttrs;  // cm, vm: with the content as read only
  std::string formulaAttrs;
  std::string tail;
  uint64_t content = 0;  // ContentHash of the cell as read
};
uint64_t ContentHash(const CellData& cell);

struct BookData;

struct SheetData {
  std::weak_ptr<BookData> book;
  std::shared_ptr<StyleTable> styles;
  std::string name;
  CellMap cells;
  std::map<int, double> colWidth;   // characters
  std::map<int, double> rowHeight;  // points, rows of a height of their own
  double defColWidth = 8.43;
  double defRowHeight = 15;
  std::vector<MergeData> merges;
  std::vector<std::shared_ptr<PictureData>> pictures;
  std::string sourcePart;  // its worksheet part in the file read, empty for a new sheet
  // Sizes as read: while they stay, the part's own column and format records are kept.
  std::map<int, double> readColWidth;
  std::map<int, double> readRowHeight;
  RowExtras rowExtra;
  std::unordered_map<uint64_t, CellExtra> cellExtra;
  // (cell key, ContentHash) of every cell as read, in key order, kept while the book
  // read holds formulas: what changed since tells which cached results went stale.
  std::vector<std::pair<uint64_t, uint64_t>> readContent;
  // readContent is that record (a sheet read without a cell has an empty one).
  bool contentKept = false;
  double readDefColWidth = 8.43, readDefRowHeight = 15;
  int selR1 = 1, selC1 = 1, selR2 = 1, selC2 = 1;

  // Merged area holding a cell: index into merges, or -1.
  int MergeAt(int r, int c);
  void MergesChanged() { mergeIndexValid = false; }
  const StyleData& StyleOf(int r, int c) const;
  CellData* Find(int r, int c);
  const CellData* Find(int r, int c) const;
  CellData& At(int r, int c) { return cells.At(r, c); }
  double RowHeightOf(int r) const;
  double ColumnWidthOf(int c) const;

 private:
  bool mergeIndexValid = false;
  std::unordered_map<uint64_t, int> mergeIndex;
};

struct AppData;
struct FormulaResults;

struct BookData : PackageData {
  std::weak_ptr<AppData> app;
  std::shared_ptr<StyleTable> styles = std::make_shared<StyleTable>();
  std::string sourcePath;  // the file read (a converted copy for legacy files)
  // The parts of the package read and its workbook part: what this layer does not model
  // (fills kept aside, charts, comments, validation, names, panes, hidden sheets...) is
  // written back from them unchanged.
  std::shared_ptr<const std::map<std::string, std::string>> source;
  std::string sourceWorkbook;
  bool date1904 = false;  // dates count from 1904-01-01
  std::vector<std::shared_ptr<SheetData>> sheets;
  int active = 0;
  // Counts the changes made to it, so that results computed for one state are not taken
  // for another.
  uint64_t edits = 0;
  // Results of formulas computed since the last change (ExcelCalc.cpp).
  std::shared_ptr<FormulaResults> results;

  std::shared_ptr<SheetData> AddSheet(const std::string& name);
};

struct AppData : PackageApp {
  std::vector<std::shared_ptr<BookData>> books;
  bool visible = false, userControl = false, quit = false;
  int newCount = 0;
};

// Workbook files.
// Reads a .xlsx/.xlsm package into book (sheets, cells, styles, merges, sizes,
// pictures). False with why filled when it is no workbook this layer reads.
bool ReadXlsx(const std::string& path, BookData& book, std::string& why);
// Formula cells whose cached results a change since the book was read has made stale:
// those changed themselves and those reading a changed cell, directly or through other
// stale formulas; by sheet index, cell keys. Empty for a book not read from a file.
std::vector<std::unordered_set<uint64_t>> StaleFormulas(const BookData& book);
// Writes book as a .xlsx package to path (atomically).
bool WriteXlsx(const std::string& path, const BookData& book, std::string& why);

// Kind of an image file from its first bytes ("png", "jpeg", "gif", "bmp", "emf",
// "wmf"), "" when none; pixel size when it can be read (0 otherwise).
std::string ImageKind(const std::vector<uint8_t>& bytes, int* width = nullptr, int* height = nullptr);
// Kind of an image file as ImageKind, and the size it is shown at when nothing else is
// asked for, in points: raster pictures at 96 pixels an inch, metafiles as their header
// states (the placeable header's box, the EMF frame), 72 × 72 when it cannot be told.
std::string ImageKindAndSize(const std::vector<uint8_t>& bytes, double& widthPt, double& heightPt);

}  // namespace plat::office::xl
