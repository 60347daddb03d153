/*
 * Checks that text is measured from the glyphs of its font, not from a count of characters. One
 * test measures bare strings through MeasureTextLine and compares the boxes with each other; the
 * other builds a drawing with its own text style and expects MeasureText on an entity to agree
 * with MeasureTextLine given the same face and height.
 */
#include <gtest/gtest.h>

#include <string>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/CadHost.h"
#include "cadhost/TextMetrics.h"

namespace {

using cadhost::TextBox;

TEST(TextMetricsTest, WidthsFollowTheGlyphsOfTheFace) {
  TextBox narrow, wide, tall, squeezed;
  ASSERT_TRUE(cadhost::MeasureTextLine("IIII", "DejaVu Sans", "", "", 2.5, 1.0, narrow));
  ASSERT_TRUE(cadhost::MeasureTextLine("WWWW", "DejaVu Sans", "", "", 2.5, 1.0, wide));
  // Both strings have four characters, so only glyph widths can bring the ratio above 2.5.
  EXPECT_GT(wide.Width(), 2.5 * narrow.Width()) << "a count of characters would make them equal";
  // Exact scaling with the height and the width factor.
  ASSERT_TRUE(cadhost::MeasureTextLine("WWWW", "DejaVu Sans", "", "", 5.0, 1.0, tall));
  EXPECT_NEAR(tall.Width(), 2 * wide.Width(), 1e-9 * tall.Width());
  EXPECT_NEAR(tall.Height(), 2 * wide.Height(), 1e-9 * tall.Height());
  ASSERT_TRUE(cadhost::MeasureTextLine("WWWW", "DejaVu Sans", "", "", 2.5, 0.5, squeezed));
  // Halving the width factor is held to 2% of the full width, far looser than the relative 1e-9
  // for doubling the height.
  EXPECT_NEAR(squeezed.Width(), 0.5 * wide.Width(), 0.02 * wide.Width());
  // Capitals stand at the baseline and are as tall as the text height.
  EXPECT_NEAR(wide.bottom, 0, 0.1 * 2.5);
  EXPECT_NEAR(wide.Height(), 2.5, 0.1 * 2.5);

  TextBox none;
  // Empty text and a zero height both return false, so callers must check the result before using
  // the box.
  EXPECT_FALSE(cadhost::MeasureTextLine("", "DejaVu Sans", "", "", 2.5, 1.0, none));
  EXPECT_FALSE(cadhost::MeasureTextLine("W", "DejaVu Sans", "", "", 0, 1.0, none));
}

TEST(TextMetricsTest, ATextEntityIsMeasuredInItsStylesFaceAtSiteCoordinates) {
  cadhost::Host host;
  ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbTextStyleTable* table = nullptr;
  ASSERT_EQ(db->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbTextStyleTableRecord;
  rec->setName("Sans");
  rec->setFont("DejaVu Sans", false, false, 0, 0);
  AcDbObjectId styleId;
  // add fills styleId, which ties the text below to this style.
  ASSERT_EQ(table->add(styleId, rec), Acad::eOk);
  rec->close();
  table->close();

  // With coordinates this large, a width taken as a difference of absolute positions would lose
  // low digits, and the comparison below allows only a few units in the last place.
  AcDbText text(AcGePoint3d(500123.25, 4000456.5, 0), "Plot 12 WWW", styleId, 3.0, 0);
  TextBox box, direct;
  ASSERT_TRUE(cadhost::MeasureText(&text, box));
  ASSERT_TRUE(cadhost::MeasureTextLine("Plot 12 WWW", "DejaVu Sans", "", "", 3.0, 1.0, direct));
  EXPECT_DOUBLE_EQ(box.Width(), direct.Width()) << "the entity's position plays no part";
  // The 11 characters must exceed 18 units, about 1.64 each at height 3, so two equally wrong
  // narrow boxes fail too.
  EXPECT_GT(box.Width(), 3.0 * 6) << box.Width();
}

}  // namespace
