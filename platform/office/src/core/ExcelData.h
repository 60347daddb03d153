#pragma once
// The data behind the spreadsheet handles of OfficeExcel.h.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

// Laid out without padding: a sheet may hold millions.
struct CellData {
  Variant::Type kind = Variant::Empty;
  int style = 0;
  double num = 0;
  std::string str;      // String text, Error code
  std::string formula;  // without the leading "="
  std::shared_ptr<std::vector<RunData>> runs;  // rich text: runs whose texts make str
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

inline uint64_t CellKey(int r, int c) { return (static_cast<uint64_t>(r) << 16) | static_cast<uint64_t>(c); }
inline int KeyRow(uint64_t k) { return static_cast<int>(k >> 16); }
inline int KeyCol(uint64_t k) { return static_cast<int>(k & 0xFFFF); }

// What a row read holds beyond its number and size, written back with it: its other
// attributes as their raw markup (outline level, collapsed, customFormat, dyDescent...),
// its style mapped into the book's table, its size attributes as read and any child
// elements other than cells.
struct RowExtra {
  std::string attrs;
  std::string spans;      // kept while the row's cells stay inside them
  int style = -1;         // the book's style of the row, -1 for none
  std::string sizeAttrs;  // ht, customHeight, hidden as read
  std::string tail;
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
  std::map<uint64_t, CellData> cells;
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
  std::map<int, RowExtra> rowExtra;
  std::unordered_map<uint64_t, CellExtra> cellExtra;
  double readDefColWidth = 8.43, readDefRowHeight = 15;
  int selR1 = 1, selC1 = 1, selR2 = 1, selC2 = 1;

  // Merged area holding a cell: index into merges, or -1.
  int MergeAt(int r, int c);
  void MergesChanged() { mergeIndexValid = false; }
  const StyleData& StyleOf(int r, int c) const;
  CellData* Find(int r, int c);
  const CellData* Find(int r, int c) const;
  CellData& At(int r, int c) { return cells[CellKey(r, c)]; }
  double RowHeightOf(int r) const;
  double ColumnWidthOf(int c) const;

 private:
  bool mergeIndexValid = false;
  std::unordered_map<uint64_t, int> mergeIndex;
};

struct AppData;

struct BookData {
  std::weak_ptr<AppData> app;
  std::shared_ptr<StyleTable> styles = std::make_shared<StyleTable>();
  std::string fullName;  // empty until it has a file
  std::string newName;   // "Book1" for a new one
  std::string sourcePath;  // the file read (a converted copy for legacy files)
  // The parts of the package read and its workbook part: what this layer does not model
  // (fills kept aside, charts, comments, validation, names, panes, hidden sheets...) is
  // written back from them unchanged.
  std::shared_ptr<const std::map<std::string, std::string>> source;
  std::string sourceWorkbook;
  bool saved = true;
  bool closed = false;
  bool date1904 = false;  // dates count from 1904-01-01
  std::vector<std::shared_ptr<SheetData>> sheets;
  int active = 0;

  std::shared_ptr<SheetData> AddSheet(const std::string& name);
};

struct AppData {
  std::vector<std::shared_ptr<BookData>> books;
  int active = -1;
  bool visible = false, userControl = false, quit = false;
  std::string lastError;
  int newCount = 0;
};

// Workbook files.
// Reads a .xlsx/.xlsm package into book (sheets, cells, styles, merges, sizes,
// pictures). False with why filled when it is no workbook this layer reads.
bool ReadXlsx(const std::string& path, BookData& book, std::string& why);
// Writes book as a .xlsx package to path (atomically).
bool WriteXlsx(const std::string& path, const BookData& book, std::string& why);

// Kind of an image file from its first bytes ("png", "jpeg", "gif", "bmp", "emf",
// "wmf"), "" when none; pixel size when it can be read (0 otherwise).
std::string ImageKind(const std::vector<uint8_t>& bytes, int* width = nullptr, int* height = nullptr);

}  // namespace plat::office::xl
