#pragma once
// Tab-separated text files of the default-value editor. Written in code page 936, as
// Windows installations write and read them; read with the suite's rule (a UTF-8 or
// UTF-16 byte-order mark honoured, valid UTF-8 as UTF-8, anything else code page 936),
// so files from either kind of installation read back whole.
#include <string>

#include "QuorFrame/QuorFrameExport.h"

class CTableParam;

class QUORFRAME_EXPORT CDefVarTextFile {
 public:
  // The bytes of the file: one line per row ended by "\r\n", cells joined by a tab; a
  // cell holding a tab or a line break, or starting with a quote, goes in quotes. Code
  // page 936 when it holds every text and its bytes cannot be mistaken for UTF-8;
  // otherwise UTF-8 behind a byte-order mark, so that no text is lost.
  static std::string Encode(const CTableParam& table);
  // 1 when written (atomically); 0 and a message through the message hook when not.
  static int Save(const std::string& path, const CTableParam& table);
  // 1 with the file's rows in table; 0 (table empty) when it cannot be read or is
  // larger than a table may hold.
  static int Load(const std::string& path, CTableParam& table);
};
