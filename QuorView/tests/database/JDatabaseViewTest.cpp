#include <gtest/gtest.h>

#include <memory>

#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JText.h"

TEST(JDatabaseView, ByLayerColourResolvedAndRemembered) {
  JDatabase db;
  db.m_LayerArray.push_back(JLayer("WALL", "墙", 3));
  JLine line(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "WALL");
  line.m_nColor = 256;
  std::unique_ptr<JImage> shown(db.ViewForDatabase(&line, 0));
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown.get(), &line);
  EXPECT_EQ(shown->m_nColor, 3);
  EXPECT_EQ(line.m_nColor, 256);  // the original is untouched
  EXPECT_EQ(shown->m_Bill.GetValue("ColorIndex"), "256");

  // Prepared again after the layer changed colour: still by layer.
  db.m_LayerArray[0].Color = 4;
  db.JImageForDatabase(shown.get(), 0);
  EXPECT_EQ(shown->m_nColor, 4);
  EXPECT_EQ(shown->m_Bill.GetValue("ColorIndex"), "256");

  // A fixed colour, or a layer missing from the table, stays.
  JLine fixed(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "WALL");
  fixed.m_nColor = 1;
  db.JImageForDatabase(&fixed, 0);
  EXPECT_EQ(fixed.m_nColor, 1);
  JLine lost(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "NONE");
  lost.m_nColor = 256;
  db.JImageForDatabase(&lost, 0);
  EXPECT_EQ(lost.m_nColor, 256);
  EXPECT_EQ(db.ViewForDatabase(static_cast<JImage*>(nullptr), 0), nullptr);
}

TEST(JDatabaseView, TextTakesItsStyleAndScale) {
  JDatabase db;
  db.m_FontArray.push_back(JFont("S1", "Standard", "txt.shx", "hztxt.shx", 2.5, 0.8));
  JDimScale scale(1, 100, 1);
  scale.m_sSymbol = "S1";
  db.m_DimScaleArray.Add(scale);
  JText text(JPoint3d(0, 0, 0), "a", 1, 1, "S1", 1, 1);
  text.m_dHeight = 0;  // read from a file: no height of its own
  text.m_dWidthFactor = 0;
  db.JImageForDatabase(&text, 0);
  EXPECT_DOUBLE_EQ(text.m_dHeight, 250);
  EXPECT_DOUBLE_EQ(text.m_dWidthFactor, 0.8);
  EXPECT_EQ(text.m_Font.TextTag, "S1");

  // A height of its own is kept.
  JText own(JPoint3d(0, 0, 0), "a", 1, 1, "S1", 3, 1);
  db.JImageForDatabase(&own, 0);
  EXPECT_DOUBLE_EQ(own.m_dHeight, 3);
}

TEST(JDatabaseView, ExportUsesLayerNamesAndKeepsTheSymbol) {
  JDatabase db;
  db.m_LayerArray.push_back(JLayer("WALL", "墙", 3));
  JImageArray in;
  in.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "WALL"));
  JImageArray out;
  db.ViewForDatabase(out, in, 1);
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_EQ(out[0]->m_sLayer, "墙");
  EXPECT_EQ(out[0]->m_Bill.GetValue("LayerSymbol"), "WALL");
  EXPECT_EQ(in[0]->m_sLayer, "WALL");
  // Prepared a second time the symbol in the bill still finds the layer.
  db.ViewForDatabase(out, 1);
  EXPECT_EQ(out[0]->m_sLayer, "墙");

  // A layer the table does not hold keeps its name (it named no symbol to replace).
  JImageArray other;
  other.Add(new JLine(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), "Fence"));
  JImageArray prepared;
  db.ViewForDatabase(prepared, other, 1);
  ASSERT_EQ(prepared.GetSize(), 1);
  EXPECT_EQ(prepared[0]->m_sLayer, "Fence");
}
