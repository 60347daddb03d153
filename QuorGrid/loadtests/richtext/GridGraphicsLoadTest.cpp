// This program links the grid's core only: the graphics library comes in when the
// grid first needs it, and not before.
#include <gtest/gtest.h>

#include <string>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/cells/CGridCellRich.h"
#include "QuorGrid/grid/cells/CGridURLCell.h"
#include "platform/Modules.h"

namespace {

TEST(GridGraphicsOnDemand, AGridIsBuiltAndMeasuredWithoutItARichDocumentLoadsIt) {
  // A grid with its default cells, typed cells and text measured without an
  // application (a fixed 8 x 16 per character, margins 3) need no graphics.
  CGridModel grid(3, 3);
  grid.SetItemText(1, 1, "abc");
  EXPECT_EQ(grid.GetTextExtent(1, 1, "abc"), QSize(3 * 8 + 4 * 3, 16 + 2 * 3));
  grid.AutoSizeColumn(1);
  EXPECT_EQ(grid.GetColumnWidth(1), 3 * 8 + 4 * 3);
  CGridURLCell link;
  EXPECT_EQ(link.GetLinkColour(), 0xD77800u);
  CGridCellRich cell;
  cell.SetText("{\\rtf1 {\\b Bold} plain}");
  EXPECT_EQ(cell.GetPlainText(), "Bold plain");
  ASSERT_EQ(plat::GetModuleHandle("libQuorGridGui.so"), nullptr);

  QTextDocument* doc = cell.GetRichEdit();
  ASSERT_NE(doc, nullptr);
  EXPECT_NE(plat::GetModuleHandle("libQuorGridGui.so"), nullptr);
  EXPECT_EQ(cell.GetRichEdit(), doc);

  // RTF goes through the document and back, its bold run kept.
  CGridCellRich::SetRTF(doc, "{\\rtf1 {\\b Bold} plain}");
  const std::string rtf = CGridCellRich::GetRTF(doc);
  EXPECT_TRUE(CGridCellRich::IsRtf(rtf)) << rtf;
  const size_t bold = rtf.find("\\b ");
  ASSERT_NE(bold, std::string::npos) << rtf;
  EXPECT_LT(bold, rtf.find("Bold")) << rtf;
  EXPECT_NE(rtf.find("plain"), std::string::npos) << rtf;

  // Plain text stays plain.
  CGridCellRich::SetRTF(doc, "just text");
  EXPECT_NE(CGridCellRich::GetRTF(doc).find("just text"), std::string::npos);
}

}  // namespace
