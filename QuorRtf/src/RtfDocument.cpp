/*
 * Appends blocks to a document and flattens paragraphs and tables to plain text, both through
 * RtfParagraph::Text.
 */
#include "QuorRtf/RtfDocument.h"

namespace qrtf {

std::string RtfParagraph::Text() const {
  std::string text;
  for (const RtfRun& run : runs)
    if (!run.isPicture) text += run.text;
  return text;
}

// The reference, like AddTable's, points into blocks: adding another block may reallocate the
// vector and leave it dangling.
RtfParagraph& RtfDocument::AddParagraph() {
  blocks.emplace_back();
  return blocks.back().paragraph;
}

RtfTable& RtfDocument::AddTable() {
  blocks.emplace_back();
  blocks.back().isTable = true;
  return blocks.back().table;
}

std::string RtfDocument::PlainText() const {
  std::string text;
  // A flag rather than text.empty() decides the separator, so a leading empty paragraph keeps its
  // line: "" then "a" gives "\na".
  bool first = true;
  auto line = [&](const std::string& s) {
    if (!first) text += '\n';
    first = false;
    text += s;
  };
  for (const RtfBlock& block : blocks) {
    if (!block.isTable) {
      line(block.paragraph.Text());
      continue;
    }
    for (const RtfRow& row : block.table.rows) {
      std::string rowText;
      for (std::size_t c = 0; c < row.cells.size(); ++c) {
        if (c) rowText += '\t';
        for (std::size_t p = 0; p < row.cells[c].paragraphs.size(); ++p) {
          // Paragraphs of one cell are joined by a space, as tab already parts cells.
          if (p) rowText += ' ';
          rowText += row.cells[c].paragraphs[p].Text();
        }
      }
      line(rowText);
    }
  }
  return text;
}

}  // namespace qrtf
