#pragma once
// The rich-text document that the RTF reader fills and the writer writes: paragraphs
// of formatted runs, tables of rows and cells, and embedded pictures kept as the bytes
// of their files. Plain data without Qt, so cores and windows share one model.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorRtf/QuorRtfExport.h"

namespace qrtf {

// Character format of one run. Sizes are in twips (1/20 point), as the rich-edit
// records carry them; RTF stores half-points, so a size converts by 10.
struct RtfCharFormat {
  std::string face;              // font face, UTF-8; empty: the reader's default
  int charset = 0;               // font character set (\fcharset), 134 = GB2312
  int pitchAndFamily = 0;        // family in the high nibble, pitch in the low bits
  int heightTwips = 240;         // 12 points
  bool autoColor = true;         // colour index 0 of the table
  std::uint32_t color = 0;       // red in the low byte, then green, then blue
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;           // \strike
  int offsetTwips = 0;           // vertical offset, positive raises (\up), negative lowers

  bool operator==(const RtfCharFormat&) const = default;
};

enum class RtfAlign { Left = 1, Right = 2, Center = 3, Justify = 4 };

enum class RtfPictType { Png, Jpeg, Wmf, Emf, Bmp };

struct RtfPicture {
  RtfPictType type = RtfPictType::Png;
  std::string data;     // the picture file's bytes
  int width = 0;        // \picw: pixels, or 0.01 mm for metafiles
  int height = 0;       // \pich
  int goalWidth = 0;    // \picwgoal: shown size in twips, 0 when not given
  int goalHeight = 0;   // \pichgoal

  bool operator==(const RtfPicture&) const = default;
};

// Text with one format, or one picture. Line breaks inside a paragraph are "\n",
// tabs "\t".
struct RtfRun {
  RtfCharFormat format;
  std::string text;
  bool isPicture = false;
  RtfPicture picture;

  bool operator==(const RtfRun&) const = default;
};

struct QUORRTF_EXPORT RtfParagraph {
  RtfAlign align = RtfAlign::Left;
  std::vector<int> tabs;  // tab stop positions in twips
  int leftIndent = 0;     // twips
  int rightIndent = 0;
  int firstIndent = 0;
  std::vector<RtfRun> runs;

  // The text of the runs, pictures left out.
  std::string Text() const;
  bool operator==(const RtfParagraph&) const = default;
};

struct RtfCell {
  int right = 0;  // right boundary in twips (\cellx)
  std::vector<RtfParagraph> paragraphs;

  bool operator==(const RtfCell&) const = default;
};

struct RtfRow {
  std::vector<RtfCell> cells;

  bool operator==(const RtfRow&) const = default;
};

struct RtfTable {
  std::vector<RtfRow> rows;

  bool operator==(const RtfTable&) const = default;
};

// A paragraph or a table at the top level of the document.
struct RtfBlock {
  bool isTable = false;
  RtfParagraph paragraph;
  RtfTable table;

  bool operator==(const RtfBlock&) const = default;
};

struct QUORRTF_EXPORT RtfDocument {
  std::vector<RtfBlock> blocks;

  RtfParagraph& AddParagraph();
  RtfTable& AddTable();
  // Paragraph texts joined by "\n"; a table's cells by "\t", its rows by "\n".
  std::string PlainText() const;
  bool operator==(const RtfDocument&) const = default;
};

}  // namespace qrtf
