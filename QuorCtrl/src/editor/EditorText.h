#pragma once
// Character classes the script editor shares between buffer and views. Bytes of
// multibyte characters are neither word characters nor white space.
#include <cstdint>

#include <QPoint>

#include "platform/Encoding.h"

namespace editortext {

inline bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Display cells of a code point other than a tab: two for wide (CJK) characters, one
// for everything else (a combining mark keeps a cell of its own, so every character
// can hold the caret).
inline int CellsOf(char32_t cp) {
  if (cp < 0x80) return 1;
  const int w = plat::DisplayWidth(cp);
  return w < 1 ? 1 : w;
}

inline bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

inline bool IsSpaceByte(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Text positions (x the byte in the line, y the line) in reading order.
inline bool Before(const QPoint& a, const QPoint& b) { return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x()); }

}  // namespace editortext
