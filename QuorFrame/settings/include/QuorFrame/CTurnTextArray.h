#pragma once
// A dictionary: its entries in file order, and the dictionary file ("V" header, version
// 10, a head text naming the kind, the entry count, then each entry's stored fields as
// wide archive strings). Kinds: 0 common words (field 1), 1 word pairs (fields 1-2),
// 2 replacements (fields 1-6); -1 none.
#include <string>
#include <vector>

#include "QuorFrame/CTurnText.h"
#include "QuorFrame/QuorFrameExport.h"

class QUORFRAME_EXPORT CTurnTextArray : public std::vector<CTurnText> {
 public:
  static constexpr int kFileVersion = 10;
  static constexpr int kHeaderSize = 40;
  // Most entries a file may hold: an empty text takes one byte in the file but a whole
  // entry in memory, so the file's size alone does not bound what reading it costs.
  static constexpr int kMaxEntries = 1 << 20;
  // An entry takes sizeof(CTurnText) in memory however short its texts: beyond this
  // many entries a file may cost at most kMaxBytesPerFileByte for each of its bytes, so
  // a file of empty entries (one byte each) is refused rather than read at 190 times
  // its size.
  static constexpr int kFreeEntries = 1 << 16;
  static constexpr int kMaxBytesPerFileByte = 100;

  CTurnTextArray() = default;
  CTurnTextArray(const CTurnTextArray&) = default;
  CTurnTextArray& operator=(const CTurnTextArray&) = default;

  void Reset();
  // Same entries in the same order; the tag takes no part.
  int operator==(const CTurnTextArray& other) const;
  int operator!=(const CTurnTextArray& other) const { return *this == other ? 0 : 1; }

  // The head text of a kind; empty for any other kind.
  static std::string GetFileHeadString(int kind);
  // The kind whose head text equals head exactly, else -1.
  static int GetFileType(const std::string& head);
  // How many fields a file of the kind stores per entry (0 for no kind).
  static int FieldCount(int kind);

  // Reads a dictionary file: 1 with the list replaced and kind set to the file's kind.
  // 0 for a missing or unreadable path, a wrong header, an older version, a head of no
  // known kind (kind becomes -1), more than kMaxEntries entries, entries that would
  // take more memory than kMaxBytesPerFileByte times the file's size, or a damaged or
  // truncated file; the list is then left
  // as it was. error, when given, receives why a file that exists could not be read.
  int ReadFile(const std::string& path, int& kind, std::string* error = nullptr);
  // Writes the list as a file of the kind (a kind outside 0..2 writes an empty head and
  // no fields), replacing path only once the whole file is written. 1 when written,
  // 0 (the old file kept) otherwise.
  int SaveFile(const std::string& path, int kind) const;
  // The file's bytes.
  std::string SaveBytes(int kind) const;

  std::string m_sTag;
};
