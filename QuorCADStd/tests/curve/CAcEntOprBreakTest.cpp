#include <gtest/gtest.h>

#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntOpr.h"

namespace {

using cadstdtest::ExpectNear;

std::unique_ptr<AcDbPolyline> Make(std::initializer_list<AcGePoint2d> pts, bool closed = false,
                                   std::initializer_list<double> bulges = {}) {
  auto p = std::make_unique<AcDbPolyline>();
  auto b = bulges.begin();
  for (const AcGePoint2d& pt : pts) p->addVertexAt(p->numVerts(), pt, b != bulges.end() ? *b++ : 0.0);
  p->setClosed(closed);
  return p;
}

std::vector<AcGePoint3d> PointsOf(void* piece) {
  std::vector<AcGePoint3d> out;
  auto* p = AcDbPolyline::cast(static_cast<AcDbObject*>(piece));
  if (!p) return out;
  for (unsigned int i = 0; i < p->numVerts(); ++i) {
    AcGePoint3d pt;
    p->getPointAt(i, pt);
    out.push_back(pt);
  }
  return out;
}

void ExpectPiece(void* piece, std::vector<AcGePoint3d> want, const char* what) {
  const std::vector<AcGePoint3d> got = PointsOf(piece);
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], want[i], what);
}

// Pieces run from break to break through the vertices between, in order along the
// polyline whatever order the points came in; at survey coordinates too.
TEST(CAcEntOprBreak, PiecesRunFromBreakToBreak) {
  for (const double off : {0.0, 5e5}) {
    const double x = off, y = 8 * off;
    auto p = Make({{x, y}, {x + 10, y}, {x + 10, y + 10}});
    p->setConstantWidth(0.5);
    AcGePoint3dArray pts;
    pts.append(AcGePoint3d(x + 10, y + 5, 0));
    pts.append(AcGePoint3d(x + 5, y, 0));
    AcArray<void*> pieces;
    ASSERT_EQ(CAcEntOpr::BreakPline(pieces, p.get(), pts), 1);
    ASSERT_EQ(pieces.length(), 3);
    ExpectPiece(pieces[0], {{x, y, 0}, {x + 5, y, 0}}, "first");
    ExpectPiece(pieces[1], {{x + 5, y, 0}, {x + 10, y, 0}, {x + 10, y + 5, 0}}, "middle");
    ExpectPiece(pieces[2], {{x + 10, y + 5, 0}, {x + 10, y + 10, 0}}, "last");
    double w = 0;
    ASSERT_EQ(static_cast<AcDbPolyline*>(pieces[1])->getConstantWidth(w), Acad::eOk);
    EXPECT_DOUBLE_EQ(w, 0.5);
    ExpectNear(pts[0], AcGePoint3d(x + 5, y, 0), "points put in order");
    CAcEntOpr::DeleteEntity(pieces);
  }
}

// The last piece of a closed polyline ends on the vertex that closes it; an arc
// segment becomes its chord; no point means no piece.
TEST(CAcEntOprBreak, ClosedAndCurvedAndEmpty) {
  auto square = Make({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
  AcGePoint3dArray pts;
  pts.append(AcGePoint3d(4, 2, 0));
  AcArray<void*> pieces;
  ASSERT_EQ(CAcEntOpr::BreakPline(pieces, square.get(), pts), 1);
  ASSERT_EQ(pieces.length(), 2);
  ExpectPiece(pieces[1], {{4, 2, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}, "closing piece");
  CAcEntOpr::DeleteEntity(pieces);

  auto arc = Make({{0, 0}, {2, 0}, {4, 0}}, false, {1.0, 0.0});
  AcGePoint3dArray top;
  top.append(AcGePoint3d(1, -1, 0));
  ASSERT_EQ(CAcEntOpr::BreakPline(pieces, arc.get(), top), 1);
  ASSERT_EQ(pieces.length(), 2);
  auto* first = static_cast<AcDbPolyline*>(pieces[0]);
  EXPECT_TRUE(first->isOnlyLines());
  CAcEntOpr::DeleteEntity(pieces);

  AcGePoint3dArray none;
  EXPECT_EQ(CAcEntOpr::BreakPline(pieces, arc.get(), none), 0);
  EXPECT_EQ(pieces.length(), 0);
}

// The host cuts; a point at the start is dropped, and a closed polyline is first opened
// there (its closing segment kept as a last one).
TEST(CAcEntOprBreak, SplitDropsStartPointsAndOpensRings) {
  auto open = Make({{0, 0}, {10, 0}});
  AcGePoint3dArray pts;
  pts.append(AcGePoint3d(4, 0, 0));
  pts.append(AcGePoint3d(0, 0, 0));
  AcArray<void*> pieces;
  ASSERT_EQ(CAcEntOpr::SplitPline(pieces, open.get(), pts), 1);
  EXPECT_EQ(pts.length(), 1);
  ASSERT_EQ(pieces.length(), 2);
  ExpectPiece(pieces[0], {{0, 0, 0}, {4, 0, 0}}, "split first");
  ExpectPiece(pieces[1], {{4, 0, 0}, {10, 0, 0}}, "split second");
  CAcEntOpr::DeleteEntity(pieces);

  auto square = Make({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
  AcGePoint3dArray at;
  at.append(AcGePoint3d(0, 0, 0));
  at.append(AcGePoint3d(4, 4, 0));
  ASSERT_EQ(CAcEntOpr::SplitPline(pieces, square.get(), at), 1);
  EXPECT_FALSE(square->isClosed());
  EXPECT_EQ(square->numVerts(), 5u);
  ASSERT_EQ(pieces.length(), 2);
  ExpectPiece(pieces[1], {{4, 4, 0}, {0, 4, 0}, {0, 0, 0}}, "opened ring");
  CAcEntOpr::DeleteEntity(pieces);
}

}  // namespace
