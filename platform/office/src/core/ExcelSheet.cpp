// Worksheets and their pictures.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "ExcelData.h"
#include "ExcelObjects.h"
#include "FormulaText.h"
#include "OfficeShow.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/OfficeExcel.h"

namespace fs = std::filesystem;

namespace plat::office {

using namespace xl;

// ---------------------------------------------------------------- Pictures

double Picture::Top() const { return pic_ ? pic_->top : 0; }
double Picture::Left() const { return pic_ ? pic_->left : 0; }
double Picture::Width() const { return pic_ ? pic_->width : 0; }
double Picture::Height() const { return pic_ ? pic_->height : 0; }
// A value out of range is ignored without notice: positions may be zero but not negative, while
// width and height must be above zero.
void Picture::SetTop(double pt) { if (pic_ && pt >= 0) pic_->top = pt; }
void Picture::SetLeft(double pt) { if (pic_ && pt >= 0) pic_->left = pt; }
void Picture::SetWidth(double pt) { if (pic_ && pt > 0) pic_->width = pt; }
void Picture::SetHeight(double pt) { if (pic_ && pt > 0) pic_->height = pt; }
void Picture::BringToFront() {
  if (!pic_ || !sheet_) return;
  auto& v = sheet_->pictures;
  // The last picture in the vector is the front one. Erasing the entry does not destroy the
  // picture, as pic_ still holds it, but the index of each picture that stood behind it in the
  // vector drops by one.
  auto it = std::find(v.begin(), v.end(), pic_);
  if (it != v.end()) {
    v.erase(it);
    v.push_back(pic_);
  }
}
const std::vector<uint8_t>& Picture::Bytes() const {
  // The method returns a reference, so a picture without data needs an empty vector that outlives
  // the call.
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
  // An empty kind stands for a missing sheet or for bytes not recognised as an image. The returned
  // picture is then unattached and the sheet stays unchanged.
  if (kind.empty()) return p;
  auto pic = std::make_shared<PictureData>();
  pic->bytes = bytes;
  pic->kind = kind;
  // A one-cell range at the first corner of the selection turns row and column into the position
  // of the new picture. Its size comes from the image itself.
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
  // Positions count from 1, so 0 is free to mean unattached or no longer in the book.
  if (!sheet_ || !book_) return 0;
  for (size_t i = 0; i < book_->sheets.size(); ++i)
    if (book_->sheets[i] == sheet_) return static_cast<int>(i) + 1;
  return 0;
}
std::string Worksheet::Name() const { return sheet_ ? sheet_->name : std::string(); }
bool Worksheet::SetName(const std::string& name) {
  // The length is checked in bytes: 31 * 4 is 124, room for 31 characters of the longest UTF-8
  // form.
  if (!sheet_ || name.empty() || name.size() > 31 * 4 || name.find_first_of(":\\/?*[]") != std::string::npos)
    return false;
  if (book_)
    for (auto& s : book_->sheets)
      if (s != sheet_ && xl::SheetKey(s->name) == xl::SheetKey(name)) return false;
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
    // Rows start at 1, so r1 of 0 marks that nothing has been taken yet. A cell at B3 and a merge
    // over C5:D6 grow the area to B3:D6.
    if (r1 == 0) {
      r1 = a1, c1 = b1, r2 = a2, c2 = b2;
      return;
    }
    r1 = std::min(r1, a1), c1 = std::min(c1, b1), r2 = std::max(r2, a2), c2 = std::max(c2, b2);
  };
  for (auto it = sheet_->cells.begin(); it != sheet_->cells.end(); ++it) {
    // A cell with no value still counts when it has a formula or a style other than 0.
    if (it->kind == Variant::Empty && it->Formula().empty() && it->style == 0) continue;
    take(it.Row(), it.Col(), it.Row(), it.Col());
  }
  for (const MergeData& m : sheet_->merges) take(m.r1, m.c1, m.r2, m.c2);
  // A sheet with nothing in it reports A1, so the result is a valid range.
  if (r1 == 0) r1 = c1 = r2 = c2 = 1;
  r.r1_ = r1, r.c1_ = c1, r.r2_ = r2, r.c2_ = c2;
  return r;
}
Range Worksheet::GetRange(const Range& a, const Range& b) const {
  Range r;
  // Ranges of another sheet give an unattached range. Otherwise the result is the smallest
  // rectangle around both, in whichever order they come.
  if (!sheet_ || a.sheet_ != sheet_ || b.sheet_ != sheet_) return r;
  r.sheet_ = sheet_;
  r.r1_ = std::min(a.r1_, b.r1_), r.c1_ = std::min(a.c1_, b.c1_);
  r.r2_ = std::max(a.r2_, b.r2_), r.c2_ = std::max(a.c2_, b.c2_);
  return r;
}

namespace {
bool ParseCellRef(const std::string& s, size_t& i, int& row, int& col) {
  // Reads one cell such as "$AB$12" from i: A is 1, then 1 * 26 + 2 makes column 28, and the row
  // is 12. The limits on letters and digits keep both numbers within an int. i moves even when the
  // reading fails, but row and col are set only on success.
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
  // A single cell is its own opposite corner. After a colon a second cell must follow and end the
  // text, and "C3:A1" is sorted to A1:C3 below.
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
  // Index counts from 1 and active from 0. A sheet no longer in the book leaves the active one
  // alone.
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
  // The book does not own the application, so app_ may be empty here.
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
    if (xl::SheetKey(book_->sheets[static_cast<size_t>(i - 1)]->name) == xl::SheetKey(name)) return Item(i);
  return Worksheet();
}
Worksheet Worksheets::Add() {
  if (!book_) return Worksheet();
  int n = Count() + 1;
  std::string name;
  // The first try is one above the number of sheets, then n rises until the name is free. With
  // three sheets, one of them named "Sheet4", the new one becomes "Sheet5".
  for (;; ++n) {
    name = CFormat("Sheet%d", n);
    if (!Item(name).IsAttached()) break;
  }
  auto s = book_->AddSheet(name);
  // SetDirty finds the workbook through this link, so later edits of the sheet depend on it. The
  // return below takes the last sheet as the new one, which relies on AddSheet appending.
  s->book = book_;
  book_->saved = false;
  ++book_->edits;
  return Item(Count());
}

}  // namespace plat::office
