#include "Quorsheet/CPickCADTable.h"

#include <gtest/gtest.h>

#include "../SheetTestUtil.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorFrame/CJDwgSet.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/CadHost.h"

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

// The alignments a drawn text carries come back as they were, in rows so low that the
// gaps round the text cannot tell them apart; a hand-written text placed by its left
// baseline is judged by where it sits in its cell.
TEST(CPickCADTable, AlignmentsComeFromTheTextsThemselves) {
  for (const double scale : {1.0, 100.0})
    for (const AcGePoint3d base : {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.5, 4012345.25, 0)}) {
      SCOPED_TRACE(testing::Message() << scale << " " << base.x);
      CJDwgSet::SetPlotScale(scale);
      WorkingDrawing d;
      CTableParam t = MakeTable(3, 3, 5.0, 30.0);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          sCellText* c = t.GetItemPtr(i, j);
          c->HAlign() = j;
          c->VAlign() = i;
          c->m_dTextHeight = 3.0;
          c->m_sText = "Ab" + std::to_string(i) + std::to_string(j);
        }
      CDrawCADTable drawer;
      drawer.InitLayerAndScale(d.db());
      CTableParam drawn = t;
      AcArray<AcDbObjectId> ids = drawer.DrawTable(base, drawn, d.db(), 0, 0);
      CPickCADTable pick;
      CTableParam read;
      ASSERT_EQ(pick.PickTable(read, ids, d.db()), 1);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          EXPECT_EQ(read.GetAt(i).GetAt(j).HAlign(), j) << i << "," << j;
          EXPECT_EQ(read.GetAt(i).GetAt(j).VAlign(), i) << i << "," << j;
        }
      CJDwgSet::SetPlotScale(1.0);
    }
  // Hand-written: left baseline texts near the top left and the bottom right of 40 x 20
  // cells.
  WorkingDrawing d;
  AcArray<AcDbObjectId> ids;
  const AcGePoint3d o(500000.0, 4000000.0, 0);
  auto line = [&](double x1, double y1, double x2, double y2) {
    ids.append(CAcEntAdd::AddLine(o + AcGeVector3d(x1, y1, 0), o + AcGeVector3d(x2, y2, 0), AcDbObjectId::kNull,
                                  nullptr, d.db(), 1.0));
  };
  for (double y : {0.0, -20.0}) line(0, y, 80, y);
  for (double x : {0.0, 40.0, 80.0}) line(x, 0, x, -20);
  auto text = [&](double x, double y, const char* s) {
    ids.append(CAcEntAdd::AddText(o + AcGeVector3d(x, y, 0), s, CAcTextStyle(2.5, 1.0, AcDbObjectId::kNull),
                                  AcDb::kTextLeft, AcDb::kTextBase, AcDbObjectId::kNull, nullptr, d.db()));
  };
  text(1, -4, "x");
  text(76, -19, "y");
  CPickCADTable pick;
  CTableParam read;
  ASSERT_EQ(pick.PickTable(read, ids, d.db()), 1);
  EXPECT_EQ(read.GetAt(0).GetAt(0).HAlign(), 0);
  EXPECT_EQ(read.GetAt(0).GetAt(0).VAlign(), 0);
  EXPECT_EQ(read.GetAt(0).GetAt(1).HAlign(), 2);
  EXPECT_EQ(read.GetAt(0).GetAt(1).VAlign(), 2);
}

// A frame open at any corner or along any side is no table: the message, 0, and the
// caller's table as it was. Closed, the same lines are one.
TEST(CPickCADTable, AnOpenFrameIsNoTable) {
  // 60 x 30: borders at x 0, 20, 40, 60 and y 0, -10, -20, -30. Each case cuts the
  // frame: a corner (both lines stop 5 short of it) or a side's middle piece.
  struct Case {
    const char* name;
    double topFrom, topTo, bottomFrom, bottomTo;  // x extents of the top and bottom lines
    double leftFrom, leftTo, rightFrom, rightTo;  // y extents of the left and right lines
    int gap;  // 0 none; 1 top, 2 bottom, 3 left, 4 right: the side's middle piece missing
    int want;
  };
  const Case cases[] = {
      {"closed", 0, 60, 0, 60, 0, -30, 0, -30, 0, 1},
      {"upper left", 5, 60, 0, 60, -5, -30, 0, -30, 0, 0},
      {"upper right", 0, 55, 0, 60, 0, -30, -5, -30, 0, 0},
      {"lower left", 0, 60, 5, 60, 0, -25, 0, -30, 0, 0},
      {"lower right", 0, 60, 0, 55, 0, -30, 0, -25, 0, 0},
      {"top side", 0, 60, 0, 60, 0, -30, 0, -30, 1, 0},
      {"bottom side", 0, 60, 0, 60, 0, -30, 0, -30, 2, 0},
      {"left side", 0, 60, 0, 60, 0, -30, 0, -30, 3, 0},
      {"right side", 0, 60, 0, 60, 0, -30, 0, -30, 4, 0},
  };
  for (const AcGePoint3d o : {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.5, 4012345.25, 0)})
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << k.name << " at " << o.x);
      WorkingDrawing d;
      AcArray<AcDbObjectId> ids;
      auto line = [&](double x1, double y1, double x2, double y2) {
        ids.append(CAcEntAdd::AddLine(o + AcGeVector3d(x1, y1, 0), o + AcGeVector3d(x2, y2, 0),
                                      AcDbObjectId::kNull, nullptr, d.db(), 1.0));
      };
      // A side, whole or without its middle piece.
      auto side = [&](bool horizontal, double at, double from, double to, bool cut) {
        auto piece = [&](double a, double b) { horizontal ? line(a, at, b, at) : line(at, a, at, b); };
        if (!cut) return piece(from, to);
        const double third = (to - from) / 3;
        piece(from, from + third);
        piece(to - third, to);
      };
      side(true, 0, k.topFrom, k.topTo, k.gap == 1);
      side(true, -30, k.bottomFrom, k.bottomTo, k.gap == 2);
      side(false, 0, k.leftFrom, k.leftTo, k.gap == 3);
      side(false, 60, k.rightFrom, k.rightTo, k.gap == 4);
      for (double y : {-10.0, -20.0}) line(0, y, 60, y);
      for (double x : {20.0, 40.0}) line(x, 0, x, -30);
      ids.append(CAcEntAdd::AddText(o + AcGeVector3d(30, -15, 0), "m", CAcTextStyle(2.5, 1.0, AcDbObjectId::kNull),
                                    AcDb::kTextCenter, AcDb::kTextVertMid, AcDbObjectId::kNull, nullptr, d.db()));
      CPickCADTable pick;
      CTableParam t = MakeTable(1, 1, 5, 5);
      cadhost::Host::Current().ClearOutput();
      EXPECT_EQ(pick.PickTable(t, ids, d.db()), k.want);
      const std::string printed = cadhost::Host::Current().Output();
      if (k.want) {
        EXPECT_EQ(t.m_nRow, 3);
        EXPECT_EQ(t.m_nCol, 3);
        EXPECT_EQ(t.GetAt(1).GetAt(1).m_sText, "m");
        EXPECT_EQ(t.m_aHorUnion.GetSize() + t.m_aVerUnion.GetSize(), 0);
      } else {
        EXPECT_EQ(t.m_nRow, 1);
        EXPECT_EQ(t.GetAt(0).GetAt(0).m_sText, "0,0");
        EXPECT_NE(printed.find(CPickCADTable::kNotATable), std::string::npos) << printed;
      }
    }
}

}  // namespace
