// Terrain model: cut and fill slopes. A pass walks the queued faces of the third result
// solid against their level-ground heights, stores volumes, splits the faces the graded
// surface crosses and collects the daylight line; CreateSlopeEnt turns that line into
// polylines paired with the border stretch each one belongs to.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/ViewGlobeInfo.h"

namespace {

constexpr double kOnSurface = 0.00001;  // a corner this close to its level ground lies on it
constexpr double kShortSpan = 0.01;
constexpr double kDaylightJoin = 0.5;
constexpr double kBorderReach = 100.0;
constexpr double kStretchJoin = 0.00001;

bool On(double z, double g) { return std::fabs(z - g) < kOnSurface; }
// Corners on both sides of the graded surface, not just on it.
bool Across(double d0, double d1, double d2) {
  const bool above = d0 >= kOnSurface || d1 >= kOnSurface || d2 >= kOnSurface;
  const bool below = d0 <= -kOnSurface || d1 <= -kOnSurface || d2 <= -kOnSurface;
  return above && below;
}

double PlanDist(const JPoint3d& a, const JPoint3d& b) { return CGeometry3D::GetLength(a, b, 0); }

JSolid* SlopeSolid(CTriangle& m) {
  return dynamic_cast<JSolid*>(m.GetResultImage(2, "SOLID", nullptr, nullptr));
}

// Appends the three pieces to the third result solid, queues them with their
// three-value rows (a piece is never split again) and answers their face numbers.
void AddPieces(CTriangle& m, JSolid* solid, CIntArray& pieces, const JVertex (&f)[3][3],
               const double (&rows)[3][3], int fill) {
  CIntArray& queue = fill ? m.m_aFillFace : m.m_aCutFace;
  CDoubleArray2D& table = fill ? m.m_aFillGround : m.m_aCutGround;
  std::map<int, int>& map = fill ? m.m_mapFillGround : m.m_mapCutGround;
  for (int k = 0; k < 3; ++k) {
    const int n = solid->AddFace(JFace3d(JVertexArray(f[k][0], f[k][1], f[k][2], 1)));
    pieces.push_back(n);
    queue.push_back(n);
    table.push_back(CDoubleArray{rows[k][0], rows[k][1], rows[k][2]});
    map[n] = static_cast<int>(table.size()) - 1;
  }
}

// The pieces of a split face that lie on the far side of this pass's graded surface go
// to the other pass's queue, when the face is queued there too: otherwise the other pass,
// which no longer sees the split face, would never grade that part of it. Their rows are
// the other pass's row of the face, interpolated at the pieces' corners, and keep its six
// values, so that the other pass can split them in turn.
void HandOver(CTriangle& m, JSolid* solid, int face, const JPoint3d (&k)[3], const CIntArray& made,
              int fill) {
  std::map<int, int>& otherMap = fill ? m.m_mapCutGround : m.m_mapFillGround;
  CDoubleArray2D& otherRows = fill ? m.m_aCutGround : m.m_aFillGround;
  const auto it = otherMap.find(face);
  if (it == otherMap.end() || it->second < 0 || it->second >= static_cast<int>(otherRows.size())) return;
  const CDoubleArray row = otherRows[static_cast<size_t>(it->second)];  // the table grows below
  if (row.size() < 6) return;  // a piece of the other pass: never split again
  // Plan weights relative to the first corner, so that survey coordinates keep their digits.
  const double ax = k[1].x - k[0].x, ay = k[1].y - k[0].y, bx = k[2].x - k[0].x, by = k[2].y - k[0].y;
  const double det = ax * by - bx * ay;
  if (!(std::fabs(det) > 0)) return;
  const std::map<int, int>& ownMap = fill ? m.m_mapFillGround : m.m_mapCutGround;
  const CDoubleArray2D& ownRows = fill ? m.m_aFillGround : m.m_aCutGround;
  CIntArray& otherQueue = fill ? m.m_aCutFace : m.m_aFillFace;
  for (int n : made) {
    const auto own = ownMap.find(n);
    if (own == ownMap.end() || n < 0 || n >= solid->m_Faces.GetSize()) continue;
    const CDoubleArray& g = ownRows[static_cast<size_t>(own->second)];
    const JFace3d& piece = solid->m_Faces[n];
    if (g.size() < 3 || piece.m_aVertex.GetSize() < 3) continue;
    JPoint3d p[3];
    double zs = 0, gs = 0;
    for (int c = 0; c < 3; ++c) {
      p[c] = piece.m_aVertex[c].m_ptPos;
      zs += p[c].z;
      gs += g[static_cast<size_t>(c)];
    }
    // The cut pass hands on what lies below its surface, the fill pass what lies above.
    if (fill ? !(zs > gs) : !(zs < gs)) continue;
    // A piece folded onto a line (a crossing at a corner) holds nothing to grade.
    if (PlanDist(p[0], p[1]) < kOnSurface || PlanDist(p[1], p[2]) < kOnSurface ||
        PlanDist(p[2], p[0]) < kOnSurface)
      continue;
    CDoubleArray r;
    for (int c = 0; c < 3; ++c) {
      const double px = p[c].x - k[0].x, py = p[c].y - k[0].y;
      const double w1 = (px * by - bx * py) / det, w2 = (ax * py - px * ay) / det, w0 = 1 - w1 - w2;
      for (int v = 0; v < 2; ++v)
        r.push_back(w0 * row[static_cast<size_t>(v)] + w1 * row[static_cast<size_t>(2 + v)] +
                    w2 * row[static_cast<size_t>(4 + v)]);
    }
    otherQueue.push_back(n);
    otherRows.push_back(r);
    otherMap[n] = static_cast<int>(otherRows.size()) - 1;
  }
}

void StoreVolume(JSolid* solid, int face, double v) {
  if (face < 0 || face >= solid->m_Faces.GetSize()) return;
  JFace3d& f = solid->m_Faces[face];
  if (f.m_aVertex.GetSize() > 0) f.m_aVertex[0].m_ptTexture.z = v;
}

}  // namespace

int CTriangle::IntersectSection(JPoint3d& p1, JPoint3d& p2, JPoint3d& q1, JPoint3d& q2,
                                JPoint3d& out) {
  JPoint3d P1 = p1, P2 = p2, Q1 = q1, Q2 = q2;
  // The graded line may be given from the other end.
  if (PlanDist(p1, q2) < kShortSpan) std::swap(Q1, Q2);
  if (std::fabs(P1.z - Q1.z) < kOnSurface && std::fabs(P2.z - Q2.z) < kOnSurface) return 2;
  // The vertical section through the edge: distance along it, height.
  const double L = PlanDist(P1, P2);
  const JPoint3d A1(0, P1.z, 0), A2(L, P2.z, 0), B1(0, Q1.z, 0), B2(L, Q2.z, 0);
  JPoint3d x;
  if (CGeometry3D::GetLineIntersect(A1, A2, B1, B2, x) != 1) {
    // An end on the graded surface is where the edge meets it, even where the section
    // misses that crossing by rounding: lines that run nearly parallel into the end, or
    // meet a hair beyond it.
    if (std::fabs(P2.z - Q2.z) < kOnSurface) {
      out = p2;
      return 1;
    }
    if (std::fabs(P1.z - Q1.z) < kOnSurface) {
      out = p1;
      return 1;
    }
    return 0;
  }
  const double len = (p2 - p1).length();
  if (!(len > 0)) return 0;
  const double t = std::hypot(x.x - A1.x, x.y - A1.y);
  out = p1 + (p2 - p1) * (t / len);
  return 1;
}

JLine* CTriangle::CalRampBorder1p(CIntArray& pieces, JVertex a, JVertex b, JVertex c, double ga,
                                  double gb, double gc, int fill) {
  const JPoint3d A(a.m_ptPos.x, a.m_ptPos.y, ga), B(b.m_ptPos.x, b.m_ptPos.y, gb),
      C(c.m_ptPos.x, c.m_ptPos.y, gc);
  if (On(b.m_ptPos.z, gb) && On(c.m_ptPos.z, gc)) return new JLine(B, C, "");
  JPoint3d X1, X2, Ac = A, Bc = B, Cc = C;
  const int r1 = IntersectSection(a.m_ptPos, b.m_ptPos, Ac, Bc, X1);
  if (r1 == 2) return new JLine(A, B, "");
  if (r1 == 0) return nullptr;
  const int r2 = IntersectSection(a.m_ptPos, c.m_ptPos, Ac, Cc, X2);
  if (r2 == 2) return new JLine(A, C, "");
  if (r2 == 0) return nullptr;
  JSolid* solid = SlopeSolid(*this);
  if (!solid) return nullptr;
  const JVertex V1 = CalcTexture(a, b, c, X1), V2 = CalcTexture(a, b, c, X2);
  const JVertex f[3][3] = {{a, V1, V2}, {V1, b, c}, {V1, V2, c}};
  const double rows[3][3] = {{ga, X1.z, X2.z}, {X1.z, gb, gc}, {X1.z, X2.z, gc}};
  const int first = solid->m_Faces.GetSize();
  AddPieces(*this, solid, pieces, f, rows, fill);
  if (fill) {
    StoreVolume(solid, first + 1, -std::fabs(CalVol(X1, b.m_ptPos, c.m_ptPos, X1.z, gb, gc)));
    StoreVolume(solid, first + 2, -std::fabs(CalVol(X1, X2, c.m_ptPos, X1.z, X2.z, gc)));
  } else {
    StoreVolume(solid, first, std::fabs(CalVol(a.m_ptPos, X1, X2, ga, X1.z, X2.z)));
  }
  if ((X2 - X1).length() < kShortSpan) return nullptr;
  return new JLine(X1, X2, "");
}

JLine* CTriangle::CalRampBorder2p(CIntArray& pieces, JVertex a, JVertex b, JVertex c, double ga,
                                  double gb, double gc, int fill) {
  const JPoint3d A(a.m_ptPos.x, a.m_ptPos.y, ga), B(b.m_ptPos.x, b.m_ptPos.y, gb),
      C(c.m_ptPos.x, c.m_ptPos.y, gc);
  if (On(a.m_ptPos.z, ga) && On(b.m_ptPos.z, gb)) return new JLine(A, B, "");
  JPoint3d X1, X2, Ac = A, Bc = B, Cc = C;
  const int r1 = IntersectSection(c.m_ptPos, a.m_ptPos, Cc, Ac, X1);
  if (r1 == 2) return new JLine(C, A, "");
  if (r1 == 0) return nullptr;
  const int r2 = IntersectSection(c.m_ptPos, b.m_ptPos, Cc, Bc, X2);
  if (r2 == 2) return new JLine(C, B, "");
  if (r2 == 0) return nullptr;
  JSolid* solid = SlopeSolid(*this);
  if (!solid) return nullptr;
  const JVertex V1 = CalcTexture(a, b, c, X1), V2 = CalcTexture(a, b, c, X2);
  const JVertex f[3][3] = {{c, V1, V2}, {V1, b, a}, {V1, V2, b}};
  const double rows[3][3] = {{gc, X1.z, X2.z}, {X1.z, gb, ga}, {X1.z, X2.z, gb}};
  const int first = solid->m_Faces.GetSize();
  AddPieces(*this, solid, pieces, f, rows, fill);
  if (fill) {
    StoreVolume(solid, first, -std::fabs(CalVol(c.m_ptPos, X1, X2, gc, X1.z, X2.z)));
  } else {
    StoreVolume(solid, first + 1, std::fabs(CalVol(X1, b.m_ptPos, a.m_ptPos, X1.z, gb, ga)));
    StoreVolume(solid, first + 2, std::fabs(CalVol(X1, X2, b.m_ptPos, X1.z, X2.z, gb)));
  }
  if ((X2 - X1).length() < kShortSpan) return nullptr;
  return new JLine(X1, X2, "");
}

int CTriangle::CalRampLine2(JFace3dArray&, CIntArray& pieces, CIntArray& splitFaces,
                            JImageArray& lines, int fill) {
  CIntArray& queue = fill ? m_aFillFace : m_aCutFace;
  JSolid* solid = SlopeSolid(*this);
  if (!solid) return 1;
  CViewGlobeInfo* ui = ViewGlobeInfo();
  const int total = static_cast<int>(queue.size());
  ui->ProgressRange(0, total, fill ? "正在计算填方放坡..." : "正在计算挖方放坡...", nullptr);
  // About a hundred reports per pass, however long the queue.
  const int every = std::max(1, total / 100);
  for (size_t i = 0; i < queue.size(); ++i) {
    if (i % static_cast<size_t>(every) == 0) {
      ui->ProgressShow(static_cast<int>(i) + 1, std::string());
      if (ui->ProgressCancelled()) break;
    }
    const int f = queue[i];
    if (m_aSkipFace.FindSort(f) >= 0) continue;
    // A number the solid does not hold, or a face that is no triangle, has nothing to
    // split; a face split already (by the pass of another border) stays as it was.
    if (f < 0 || f >= solid->m_Faces.GetSize() || solid->m_Faces[f].m_aVertex.GetSize() < 3) continue;
    if (splitFaces.FindSort(f) >= 0) continue;
    const JVertex k0 = solid->m_Faces[f].m_aVertex[0], k1 = solid->m_Faces[f].m_aVertex[1],
                  k2 = solid->m_Faces[f].m_aVertex[2];
    const double z0 = k0.m_ptPos.z, z1 = k1.m_ptPos.z, z2 = k2.m_ptPos.z;
    JPoint3d h0, h1, h2;
    if (!GetLevelGroundH(h0, h1, h2, f, fill)) continue;
    const double g0 = h0.z, g1 = h1.z, g2 = h2.z;
    CIntArray made;
    if (On(z0, g0) && On(z1, g1)) {
      lines.Add(new JLine(k0.m_ptPos, k1.m_ptPos, ""));
    } else if (On(z0, g0) && On(z2, g2)) {
      lines.Add(new JLine(k2.m_ptPos, k0.m_ptPos, ""));
    } else if (On(z2, g2) && On(z1, g1)) {
      lines.Add(new JLine(k1.m_ptPos, k2.m_ptPos, ""));
    } else if (!Across(z0 - g0, z1 - g1, z2 - g2)) {
      // Touching the graded surface at one corner only: split there, the face would
      // come out as itself and two pieces folded onto that corner.
    } else {
      JLine* line = nullptr;
      bool matched = true;
      if (z0 >= g0 && z1 <= g1 && z2 <= g2)
        line = CalRampBorder1p(made, k0, k1, k2, g0, g1, g2, fill);
      else if (z0 <= g0 && z1 >= g1 && z2 <= g2)
        line = CalRampBorder1p(made, k1, k0, k2, g1, g0, g2, fill);
      else if (z0 <= g0 && z1 <= g1 && z2 >= g2)
        line = CalRampBorder1p(made, k2, k0, k1, g2, g0, g1, fill);
      else if (z0 >= g0 && z1 >= g1 && z2 <= g2)
        line = CalRampBorder2p(made, k0, k1, k2, g0, g1, g2, fill);
      else if (z0 >= g0 && z1 <= g1 && z2 >= g2)
        line = CalRampBorder2p(made, k0, k2, k1, g0, g2, g1, fill);
      else if (z0 <= g0 && z1 >= g1 && z2 >= g2)
        line = CalRampBorder2p(made, k1, k2, k0, g1, g2, g0, fill);
      else
        matched = false;
      if (matched) lines.Add(line);
    }
    if (!made.empty()) {
      splitFaces.AddFindSort(f);
      const JPoint3d corners[3] = {k0.m_ptPos, k1.m_ptPos, k2.m_ptPos};
      HandOver(*this, solid, f, corners, made, fill);
    } else {
      // Also a face that meets the graded surface only along an edge holds earthwork
      // on its third corner's side.
      const double zs = z0 + z1 + z2, gs = g0 + g1 + g2;
      if (fill && zs < gs)
        StoreVolume(solid, f, -std::fabs(CalVol(k0.m_ptPos, k1.m_ptPos, k2.m_ptPos, g0, g1, g2)));
      else if (!fill && zs > gs)
        StoreVolume(solid, f, std::fabs(CalVol(k0.m_ptPos, k1.m_ptPos, k2.m_ptPos, g0, g1, g2)));
    }
    pieces.insert(pieces.end(), made.begin(), made.end());
  }
  lines.RemoveNULL();
  ui->ProgressKill();
  return 1;
}

namespace {

// Parameter of a plan point along the border.
double ParamOf(JPolyLine* border, const JPoint3d& p, JPoint3d* at = nullptr) {
  JPoint3d q;
  double t = 0;
  border->getParamAtPoint(p.get2d(), q, t);
  if (at) *at = q;
  return t;
}

JPolyLine* AsPolyline(JImage* e) { return dynamic_cast<JPolyLine*>(e); }

bool Runs(JPolyLine* s, const JPoint3d& from, const JPoint3d& to) {
  return PlanDist(s->getPointStart(), from) <= kStretchJoin &&
         PlanDist(s->getPointEnd(), to) <= kStretchJoin;
}

}  // namespace

int CTriangle::CreateSlopeEnt(JImageArray& out, JImageArray&, JPolyLine* border,
                              JPolyLine* border3d, JFace3dArray&, JImageArray& lines, int) {
  if (!border) return -1;
  // A daylight line that stops short of the border is carried to it at the border's own
  // height, which the plan border does not hold.
  auto onBorder = [&](JPoint3d p) {
    double t = 0;
    JPoint3d q, r;
    if (border3d && border->getParamAtPoint(p.get2d(), q, t) && border3d->getPointAtParam(t, r))
      p.z = r.z;
    return p;
  };
  JImageArray W;
  for (int i = 0; i < lines.GetSize(); ++i) {
    auto* c = dynamic_cast<JCurve*>(lines[i]);
    if (!c) continue;
    JPoint3d s, e;
    c->getPointStart(s);
    c->getPointEnd(e);
    JPoint3dArray two;
    two.Add(s);
    two.Add(e);
    auto* pl = new JPolyLine(two, 0, 0.0, "", 1.0);  // a line: no width
    pl->m_Bulges = CDoubleArray{0.0, 0.0};
    W.Add(pl);
  }
  // Pieces of neighbouring faces meet exactly; joined only within the wide tolerance,
  // pieces shorter than it meet several others at once, and a chain of two of them can
  // close on itself as a ring. The exact joins come first, the wide one bridges gaps.
  JPolyLine::MergePline(W, kStretchJoin, 0);
  JPolyLine::MergePline(W, kDaylightJoin, 0);

  int answer = -1;
  for (int i = 0; i < W.GetSize();) {
    JPolyLine* wi = AsPolyline(W[i]);
    if (!wi) {
      ++i;
      continue;
    }
    if (border->isClosed() && wi->isClosed()) {
      if (CGeometry3D::Area(wi->m_Points) * CGeometry3D::Area(border->m_Points) < 0) wi->reverse();
      out.Add(wi->clone());
      out.Add(border->clone());
      return 0;
    }
    std::unique_ptr<JPolyLine> c(static_cast<JPolyLine*>(wi->clone()));
    JPoint3d S = c->getPointStart(), E = c->getPointEnd();
    JPoint3d PS, PE;
    double dS = 0, dE = 0;
    const int iS = isPtOnBorder(border, S.get2d(), PS, dS, 0);
    const int iE = isPtOnBorder(border, E.get2d(), PE, dE, 0);
    if (dS > kStretchJoin && dS < kBorderReach) c->addVertexAt(0, onBorder(PS), 0);
    if (dE > kStretchJoin && dE < kBorderReach) c->addVertexAt(-1, onBorder(PE), 0);
    if (c->numVerts() < 3 || (dS > kBorderReach && dE > kBorderReach) || (iS == -1 && iE == -1)) {
      delete W[i];
      W.RemoveAt(i);
      continue;
    }
    S = c->getPointStart();
    E = c->getPointEnd();
    const double tS = ParamOf(border, S, &PS), tE = ParamOf(border, E, &PE);
    const int nv = c->numVerts();
    // Where the polyline leaves the border, and a sample from its middle.
    double t = tS;
    for (int k = 1; std::fabs(t - tS) < kOnSurface && k < nv; ++k) t = ParamOf(border, c->getPointAt(k));
    if (std::fabs(tE - tS) < kOnSurface || (std::fabs(t - tS) < kOnSurface && std::fabs(t - tE) < kOnSurface)) {
      ++i;
      continue;
    }
    double t2 = tS;
    for (int k = nv / 3; k >= 0 && std::fabs(t2 - tS) < kOnSurface; --k) t2 = ParamOf(border, c->getPointAt(k));
    bool reversed = false;
    if (tE > tS) {
      reversed = t2 > tE || t2 < tS;
    } else if (tE < tS) {
      reversed = tE < t2 && t2 < tS;
    }
    if (reversed) c->reverse();

    JImageArray stretches;
    JPoint3dArray cuts;
    cuts.Add(PS.get2d());
    cuts.Add(PE.get2d());
    border->BreakPline(stretches, cuts);
    // On a closed border a middle sample outside tS..tE on either side means the
    // slope runs across the border's first vertex.
    const bool across = (tS < tE && (t2 < tS || t2 > tE)) || (tS > tE && (t2 > tS || t2 < tE));
    if (border->isClosed() && stretches.GetSize() >= 2 && across) {
      for (int k = 0; k < stretches.GetSize(); ++k) {
        JPolyLine* s = AsPolyline(stretches[k]);
        if (s && (reversed ? Runs(s, S, E) : Runs(s, E, S))) {
          delete stretches[k];
          stretches.RemoveAt(k);
          break;
        }
      }
      JPolyLine::MergePline(stretches, kStretchJoin, 0);
      if (stretches.GetSize() > 0 && stretches[0]) {
        out.Add(c.release());
        out.Add(stretches[0]->clone());
        answer = 1;
      }
    } else {
      for (int k = 0; k < stretches.GetSize(); ++k) {
        JPolyLine* s = AsPolyline(stretches[k]);
        if (s && (reversed ? Runs(s, E, S) : Runs(s, S, E))) {
          out.Add(c.release());
          out.Add(s->clone());
          answer = 1;
          break;
        }
      }
    }
    ++i;
  }
  if (W.GetSize() > 0 && out.GetSize() == 0) {
    for (int i = 0; i < W.GetSize(); ++i) {
      if (!W[i]) continue;
      out.Add(W[i]->clone());
      out.Add(border->clone());
    }
    answer = 0;
  }
  return answer;
}
