// Drawing with a loaded shape font into line entities.
#include "QuorView/CShpDraw.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "QuorView/CShpFile.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "ShxEngine.h"

namespace {

// Indexed by a four-bit direction code, counterclockwise from +X in steps of one entry. The ends
// lie on a square, not a circle, so a diagonal step is longer than a level one: code 2 with length
// 3 moves (3, 3).
const double kDir[16][2] = {{1, 0},  {1, 0.5},  {1, 1},   {0.5, 1},   {0, 1},  {-0.5, 1},
                            {-1, 1}, {-1, 0.5}, {-1, 0},  {-1, -0.5}, {-1, -1}, {-0.5, -1},
                            {0, -1}, {0.5, -1}, {1, -1},  {1, -0.5}};

// Hands f copies of each line's start and then its end, and stores them back through the setters.
// Entries that are null or not lines are skipped and stay where they are.
template <class F>
void ForEachLine(JImageArray& list, F f) {
  for (int i = 0; i < list.GetSize(); ++i) {
    JImage* e = list[i];
    if (!e || e->IsA() != "LINE") continue;
    if (JLine* line = dynamic_cast<JLine*>(e)) {
      JPoint3d s = line->m_StartPoint, t = line->m_EndPoint;
      f(s);
      f(t);
      line->setPointStart(s);
      line->setPointEnd(t);
    }
  }
}

}  // namespace

tagShpExtents CShpDraw::Draw(const CShpFile& font, const CShape* pShape, JPoint3d pt, double dScale,
                             JImageArray& aryOut, int bYUp) {
  std::vector<shxdraw::Seg> segs;
  shxdraw::Budget budget = shxdraw::Budget::ForCharacters(1);
  const shxdraw::Extents e =
      shxdraw::DrawShape(font, pShape, pt.x, pt.y, dScale, bYUp, -1, segs, budget);
  // A shape cut short by the budget is reported, yet the segments made so far are still added
  // below.
  if (budget.cut) shxdraw::ReportCut(&font, "shape " + std::to_string(pShape->m_nNumber));
  shxdraw::AppendLines(segs, pt.z, aryOut);
  tagShpExtents out;
  out.minPt = JPoint3d(e.minX, e.minY, pt.z);
  out.maxPt = JPoint3d(e.maxX, e.maxY, pt.z);
  return out;
}

void CShpDraw::DrawShxText(const CShpFile* pNormal, const CShpFile* pBig, const std::string& sText,
                           JPoint3d ptInsert, double dHeight, double dWidthFactor, double dAngle,
                           int nHorzAlign, int nVertAlign, JImageArray& aryOut, int bYUp) {
  std::vector<shxdraw::Seg> segs;
  shxdraw::LayoutText(pNormal, pBig, sText, ptInsert.x, ptInsert.y, dHeight, dWidthFactor, dAngle,
                      nHorzAlign, nVertAlign, bYUp, segs);
  shxdraw::AppendLines(segs, ptInsert.z, aryOut);
}

// The high four bits of nVector are the length and the low four the direction: 0x24 at scale 1
// moves 2 along +Y, or along -Y when bYUp is 0. With the pen up only the position advances.
JPoint3d CShpDraw::DrawSimple(JPoint3d pos, int nVector, double dScale, int bPen, JImageArray& aryOut,
                              int bYUp) {
  const int length = (nVector >> 4) & 15, dir = nVector & 15;
  JPoint3d next(pos.x + length * kDir[dir][0] * dScale,
                pos.y + (bYUp ? 1 : -1) * length * kDir[dir][1] * dScale, pos.z);
  if (bPen) aryOut.Add(new JLine(pos, next, std::string()));
  return next;
}

void CShpDraw::TransformShxText(JImageArray& aryLines, JPoint3d ptBase, double dWidthFactor,
                                double dAngle, int nHorzAlign, int nVertAlign, int bYUp) {
  bool any = false;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  ForEachLine(aryLines, [&](JPoint3d& p) {
    // The first point seeds the box, so the initial zeros never widen it.
    if (!any) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      any = true;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  });
  // Offsets from the base to the box centre. For x from 0 to 10 and base 0, cx is 5: centring
  // gives -5 to 5, and right alignment, moving by 2 * cx, gives -10 to 0.
  const double cx = (minX + maxX) / 2 - ptBase.x, cy = (minY + maxY) / 2 - ptBase.y;
  const double kPi = 3.14159265358979323846;
  if (nVertAlign == 0) MoveShape(aryLines, 2 * cy, 3 * kPi / 2);
  if (nVertAlign == 1) MoveShape(aryLines, cy, 3 * kPi / 2);
  if (nHorzAlign == 1) MoveShape(aryLines, cx, kPi);
  if (nHorzAlign == 2) MoveShape(aryLines, 2 * cx, kPi);
  // Scaling and turning come after the moves, which assume unturned lines; both pivot on ptBase,
  // so the alignment holds.
  ScaleShape(aryLines, ptBase, dWidthFactor, 1.0);
  // With Y pointing down the same rotation would appear reversed, hence the negated angle.
  RotateShape(aryLines, ptBase, bYUp ? dAngle : -dAngle);
}

void CShpDraw::MoveShape(JImageArray& aryLines, double dDistance, double dDirection) {
  const double dx = std::cos(dDirection) * dDistance, dy = std::sin(dDirection) * dDistance;
  ForEachLine(aryLines, [&](JPoint3d& p) {
    p.x += dx;
    p.y += dy;
  });
}

void CShpDraw::ScaleShape(JImageArray& aryLines, JPoint3d ptBase, double dFactorX, double dFactorY) {
  ForEachLine(aryLines, [&](JPoint3d& p) {
    p.x = ptBase.x + (p.x - ptBase.x) * dFactorX;
    p.y = ptBase.y + (p.y - ptBase.y) * dFactorY;
  });
}

void CShpDraw::RotateShape(JImageArray& aryLines, JPoint3d ptBase, double dAngle) {
  const double c = std::cos(dAngle), s = std::sin(dAngle);
  ForEachLine(aryLines, [&](JPoint3d& p) {
    const double u = p.x - ptBase.x, v = p.y - ptBase.y;
    // Z is taken from the base point, whereas moving and scaling keep each point's own.
    p = JPoint3d(ptBase.x + u * c - v * s, ptBase.y + u * s + v * c, ptBase.z);
  });
}
