#include "Quorsheet/CPickCADTable.h"

#include <gtest/gtest.h>

#include "../SheetTestUtil.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorFrame/CJDwgSet.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbPolyline.h"

namespace {

using sheettest::MakeTable;
using sheettest::WorkingDrawing;

// A 4 x 3 table with a 2 x 2 merged block, a merged first row, sizes of their own and
// texts aligned every way.
CTableParam Fixture() {
  CTableParam t = MakeTable(4, 3, 8.0, 20.0);
  t.m_aRowHeight = {12.0, 14.0, 9.0, 16.0};
  t.m_aColWidth = {25.0, 18.0, 30.0};
  t.m_aHorUnion.Add(sUnion(0, 0, 2));
  t.m_aHorUnion.Add(sUnion(1, 1, 2));
  t.m_aHorUnion.Add(sUnion(2, 1, 2));
  t.m_aVerUnion.Add(sUnion(1, 1, 2));
  t.m_aVerUnion.Add(sUnion(2, 1, 2));
  t.GetItemPtr(0, 0)->m_sText = "Schedule of works";
  sCellText* a = t.GetItemPtr(1, 0);
  a->HAlign() = 0;
  a->VAlign() = 0;
  sCellText* b = t.GetItemPtr(3, 2);
  b->HAlign() = 2;
  b->VAlign() = 2;
  b->m_sText = "top line\r\nbottom";
  t.GetItemPtr(1, 1)->m_sText = "block";
  t.GetItemPtr(3, 1)->m_sText = "";
  return t;
}

void ExpectSameTable(const CTableParam& got, const CTableParam& want) {
  ASSERT_EQ(got.m_nRow, want.m_nRow);
  ASSERT_EQ(got.m_nCol, want.m_nCol);
  for (int i = 0; i < want.m_nRow; ++i) EXPECT_NEAR(got.m_aRowHeight[i], want.m_aRowHeight[i], 1e-6) << "row " << i;
  for (int j = 0; j < want.m_nCol; ++j) EXPECT_NEAR(got.m_aColWidth[j], want.m_aColWidth[j], 1e-6) << "col " << j;
  ASSERT_EQ(got.m_aHorUnion.GetSize(), want.m_aHorUnion.GetSize());
  for (int k = 0; k < want.m_aHorUnion.GetSize(); ++k) EXPECT_EQ(got.m_aHorUnion[k], want.m_aHorUnion[k]) << k;
  ASSERT_EQ(got.m_aVerUnion.GetSize(), want.m_aVerUnion.GetSize());
  for (int k = 0; k < want.m_aVerUnion.GetSize(); ++k) EXPECT_EQ(got.m_aVerUnion[k], want.m_aVerUnion[k]) << k;
  for (int i = 0; i < want.m_nRow; ++i)
    for (int j = 0; j < want.m_nCol; ++j) {
      CCellID tl;
      if (want.IsMerge(CCellID(i, j), &tl) && (tl.row != i || tl.col != j)) {
        EXPECT_EQ(got.GetAt(i).GetAt(j).m_sText, "") << i << "," << j;
        continue;
      }
      const sCellText &g = got.GetAt(i).GetAt(j), &w = want.GetAt(i).GetAt(j);
      EXPECT_EQ(g.m_sText, w.m_sText) << i << "," << j;
      if (w.m_sText.empty()) continue;
      EXPECT_NEAR(g.m_dTextHeight, w.m_dTextHeight, 1e-6) << i << "," << j;
      EXPECT_EQ(g.HAlign(), w.HAlign()) << i << "," << j;
      EXPECT_EQ(g.VAlign(), w.VAlign()) << i << "," << j;
    }
}

// Drawn by the plug-in and read back: the same rows, columns, sizes, merges, texts and
// alignments; its corner; the selection is the whole table. At the origin and at survey
// coordinates, at plot scales 1 and 100.
TEST(CPickCADTable, ReadsBackWhatTheDrawerDrew) {
  for (const double scale : {1.0, 100.0})
    for (const AcGePoint3d base : {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.5, 4012345.25, 0)}) {
      CJDwgSet::SetPlotScale(scale);
      WorkingDrawing d;
      CTableParam t = Fixture();
      CDrawCADTable drawer;
      drawer.InitLayerAndScale(d.db());
      CTableParam drawn = t;
      AcArray<AcDbObjectId> ids = drawer.DrawTable(base, drawn, d.db(), 0, 0);
      CPickCADTable pick;
      CTableParam read;
      ASSERT_EQ(pick.PickTable(read, ids, d.db()), 1) << scale;
      ExpectSameTable(read, drawn);
      EXPECT_NEAR(pick.m_ptBase.x, base.x, 1e-6);
      EXPECT_NEAR(pick.m_ptBase.y, base.y, 1e-6);
      EXPECT_EQ(pick.m_bWholeTable, 1);
      // An empty cell has the default text height on paper, whatever the scale.
      EXPECT_DOUBLE_EQ(read.GetAt(3).GetAt(1).m_dTextHeight, 3.0);
      EXPECT_EQ(pick.m_aTextIds.length(), 7);
      CJDwgSet::SetPlotScale(1.0);
    }
}

// Lines drawn by hand: a closed polyline frame, borders in collinear pieces, corner
// pieces (L-shaped polylines), a border with a gap (a merge), a slanted polyline (no
// line; a picture when it lies in a cell) and a line sticking out (not the whole table).
TEST(CPickCADTable, ChainedLinesCornerPiecesGapsAndPictures) {
  for (const AcGePoint3d o : {AcGePoint3d(0, 0, 0), AcGePoint3d(500000.0, 4000000.0, 0)}) {
    WorkingDrawing d;
    AcArray<AcDbObjectId> ids;
    auto P = [&](double x, double y) { return AcGePoint3d(o.x + x, o.y + y, 0); };
    auto line = [&](double x1, double y1, double x2, double y2) {
      ids.append(CAcEntAdd::AddLine(P(x1, y1), P(x2, y2), AcDbObjectId::kNull, nullptr, d.db(), 1.0));
    };
    auto pline = [&](std::vector<AcGePoint3d> pts, int closed) {
      AcArray<AcGePoint3d> a;
      for (auto& p : pts) a.append(p);
      ids.append(CAcEntAdd::AddPolyLine(a, closed, 0.0, AcDbObjectId::kNull, nullptr, d.db(), 1.0));
    };
    // Frame 60 x 30: three columns of 20, three rows of 10.
    pline({P(0, 0), P(60, 0), P(60, -30), P(0, -30)}, 1);
    line(0, -10, 25, -10);  // the first inner border in two pieces
    line(25, -10, 60, -10);
    line(0, -20, 20, -20);  // no piece from 20 to 40: the middle cells of rows 1, 2 merge
    pline({P(40, -30), P(40, -20), P(60, -20)}, 0);  // a corner piece
    line(20, 0, 20, -30);
    line(40, 0, 40, -20);
    ids.append(CAcEntAdd::AddText(P(10, -5), "a", CAcTextStyle(2.5, 1.0, AcDbObjectId::kNull),
                                  AcDb::kTextCenter, AcDb::kTextVertMid, AcDbObjectId::kNull, nullptr, d.db()));
    auto* c = new AcDbCircle(P(50, -25), AcGeVector3d::kZAxis, 3.0);
    ids.append(CAcEntAdd::AddEntity(c, d.db(), 1));
    pline({P(2, -12), P(8, -18)}, 0);  // slanted: a picture in cell (1, 0)
    CPickCADTable pick;
    CTableParam read;
    ASSERT_EQ(pick.PickTable(read, ids, d.db()), 1);
    EXPECT_EQ(read.m_nRow, 3);
    EXPECT_EQ(read.m_nCol, 3);
    EXPECT_EQ(read.GetAt(0).GetAt(0).m_sText, "a");
    ASSERT_EQ(read.m_aVerUnion.GetSize(), 1);
    EXPECT_EQ(read.m_aVerUnion[0], sUnion(1, 1, 2));
    EXPECT_EQ(read.m_aHorUnion.GetSize(), 0);
    EXPECT_EQ(read.GetAt(2).GetAt(2).m_nType, 1) << "the circle";
    EXPECT_FALSE(read.GetAt(2).GetAt(2).m_arFile.empty());
    EXPECT_EQ(read.GetAt(1).GetAt(0).m_nType, 1) << "the slanted polyline";
    EXPECT_EQ(pick.m_aImageIds.length(), 2);
    EXPECT_EQ(pick.m_bWholeTable, 1);
    // A picture cell drawn again is a block reference in its cell.
    CDrawCADTable drawer;
    drawer.InitLayerAndScale(d.db());
    AcArray<AcDbObjectId> contents;
    drawer.DrawTable(P(100, 0), read, contents, d.db(), 0, 0);
    int refs = 0;
    for (int i = 0; i < contents.length(); ++i) {
      AcDbBlockReference* r = nullptr;
      if (acdbOpenObject(r, contents[i], AcDb::kForRead) == Acad::eOk && r) {
        ++refs;
        AcDbExtents ext;
        ASSERT_EQ(r->getGeomExtents(ext), Acad::eOk);
        const AcGePoint3d m = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) / 2;
        r->close();
        const bool inA = m.x > o.x + 100 && m.x < o.x + 120 && m.y < o.y - 10 && m.y > o.y - 20;
        const bool inB = m.x > o.x + 140 && m.x < o.x + 160 && m.y < o.y - 20 && m.y > o.y - 30;
        EXPECT_TRUE(inA || inB) << m.x - o.x << " " << m.y - o.y;
      }
    }
    EXPECT_EQ(refs, 2);

    line(60, -5, 70, -5);  // sticks out of the frame
    CTableParam again;
    ASSERT_EQ(pick.PickTable(again, ids, d.db()), 1);
    EXPECT_EQ(pick.m_bWholeTable, 0);
  }
}

TEST(CPickCADTable, LinesThatMakeNoTableLeaveTheTable) {
  WorkingDrawing d;
  AcArray<AcDbObjectId> ids;
  ids.append(CAcEntAdd::AddLine(AcGePoint3d(0, 0, 0), AcGePoint3d(50, 0, 0), AcDbObjectId::kNull, nullptr, d.db(), 1));
  ids.append(CAcEntAdd::AddLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, -20, 0), AcDbObjectId::kNull, nullptr, d.db(), 1));
  ids.append(CAcEntAdd::AddLine(AcGePoint3d(50, 0, 0), AcGePoint3d(50, -20, 0), AcDbObjectId::kNull, nullptr, d.db(), 1));
  CPickCADTable pick;
  CTableParam t = MakeTable(1, 1, 5, 5);
  EXPECT_EQ(pick.PickTable(t, ids, d.db()), 0) << "one row border only";
  EXPECT_EQ(t.m_nRow, 1);
  EXPECT_EQ(t.GetAt(0).GetAt(0).m_sText, "0,0");
  // Outer columns that do not line up.
  ids.append(CAcEntAdd::AddLine(AcGePoint3d(10, -20, 0), AcGePoint3d(50, -20, 0), AcDbObjectId::kNull, nullptr, d.db(), 1));
  ids.append(CAcEntAdd::AddLine(AcGePoint3d(10, -10, 0), AcGePoint3d(10, -20, 0), AcDbObjectId::kNull, nullptr, d.db(), 1));
  EXPECT_EQ(pick.PickTable(t, ids, d.db()), 0);
  EXPECT_EQ(t.m_nRow, 1);
}

}  // namespace
