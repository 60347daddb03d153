/*
 * Checks cell bounds, reads UTF-8 text by character, marks workbooks as changed and restyles
 * rectangles of cells. EditStyles calls SetDirty itself once its loop is done; code that changes
 * cells directly through At has to call it afterwards.
 */
#pragma once
// Small helpers the spreadsheet objects share over their workbook data.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ExcelData.h"

namespace plat::office::xl {

inline bool ValidCell(int r, int c) { return r >= 1 && r <= kMaxSheetRows && c >= 1 && c <= kMaxSheetCols; }

inline std::vector<uint32_t> CodePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length, and a byte that fits no pattern counts as one character. For
    // C3 A9, C3 >> 5 is 6, so n is 2 and the result is (3 << 6) | 0x29, or E9.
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
inline std::vector<size_t> CharOffsets(const std::string& s) {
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

inline void SetDirty(const std::shared_ptr<SheetData>& s) {
  // The sheet does not keep its book alive; once the book is gone there is nothing to mark.
  if (auto b = s->book.lock()) b->saved = false, ++b->edits;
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

}  // namespace plat::office::xl
