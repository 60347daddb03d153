/*
 * Checks the recording device: that entries keep the state of their own moment, that lines chain,
 * and that text is measured by characters with the fixed width rule.
 */
#include <gtest/gtest.h>

#include "platform/DrawDevice.h"

using plat::CRecordDC;
using plat::DrawOp;

TEST(RecordDC, RecordsPrimitivesWithTheStateTheyWereDrawnIn) {
  CRecordDC dc;
  plat::DrawPen red{0x0000FF, 2, plat::PenStyle::Dash};
  plat::DrawPen old = dc.SelectPen(red);
  EXPECT_EQ(old, plat::DrawPen{});
  dc.MoveTo(1, 2);
  dc.LineTo(3, 4);
  dc.LineTo(5, 6);  // continues from the last point
  dc.SelectPen(old);
  dc.SetTextAlign(plat::TA_CENTER | plat::TA_BOTTOM);
  dc.TextOut(7, 8, "ab");

  auto lines = dc.OfKind(DrawOp::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->pen, red);
  // The second line starts where the first ended, with no MoveTo between them.
  EXPECT_DOUBLE_EQ(lines[1]->pts[0].x, 3);
  EXPECT_DOUBLE_EQ(lines[1]->pts[1].y, 6);
  auto texts = dc.OfKind(DrawOp::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->align, plat::TA_CENTER | plat::TA_BOTTOM);
  // The old pen was selected again before the text was drawn.
  EXPECT_EQ(texts[0]->pen, plat::DrawPen{});
}

TEST(RecordDC, TextExtentCountsCodePointsNotBytes) {
  CRecordDC dc;
  plat::DrawFont f;
  f.height = -10;
  dc.SelectFont(f);
  plat::DrawSize ascii = dc.GetTextExtent("ab");
  plat::DrawSize han = dc.GetTextExtent("\xE4\xB8\xAD\xE6\x96\x87");  // two characters, six bytes
  // Two characters at half of height 10.
  EXPECT_DOUBLE_EQ(ascii.cx, 10);
  EXPECT_DOUBLE_EQ(han.cx, ascii.cx);
  EXPECT_DOUBLE_EQ(han.cy, 10);
  f.width = 3;
  dc.SelectFont(f);
  // An explicit width replaces the half-height rule: 3 × 3.
  EXPECT_DOUBLE_EQ(dc.GetTextExtent("abc").cx, 9);
}
