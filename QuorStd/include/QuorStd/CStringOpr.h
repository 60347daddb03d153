#pragma once
// The base library's utility family: static helpers for number text, string lists,
// character classes, dates, colours, encodings, files and folders, the clipboard,
// fonts, zip archives and text files. Texts are UTF-8; character positions and
// lengths count code points.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorStd/QuorStdExport.h"

class QUORSTD_EXPORT CStringOpr {
 public:
  CStringOpr() = default;
  CStringOpr(const CStringOpr&) {}
  CStringOpr& operator=(const CStringOpr&) { return *this; }
  virtual ~CStringOpr();

  // ---- number text, string lists, character classes, number bases, encodings ----

  // ---- dates, colours, pinyin, splitting by character class ----

  // ---- file and folder queries, copying and deleting, clipboard, version, temp, shell ----

  // ---- font files, zip archives ----

  // ---- text files as string lists ----

  // ---- paths ----

  // ---- settings ----
};
