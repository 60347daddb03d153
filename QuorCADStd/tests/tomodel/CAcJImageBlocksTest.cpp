// Block references read into the model: the model entities must lie where the format's
// peer reader puts the same references' entities (ezdxf's virtual entities of each
// insert), at the origin and at survey coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "UiRecorder.h"
#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbText.h"

namespace {

using cadstdtest::AddBlock;
using cadstdtest::Append;
using cadstdtest::kPi;
using cadstdtest::WorkingDrawing;

struct Insert {
  const char* what;
  const char* block;
  double rotation;
  AcGeScale3d scale;
};

// The definition every case inserts: one of each kind the reader places by angles,
// radii and heights, and a line coloured by block.
void DefinePart(AcDbDatabase* db) {
  const AcDbObjectId part = AddBlock(db, "Part", AcGePoint3d(1, 1, 0));
  Append(part, new AcDbLine(AcGePoint3d(1, 1, 0), AcGePoint3d(5, 2, 0)));
  Append(part, new AcDbArc(AcGePoint3d(2, 3, 0), 1.5, kPi / 6, kPi * 0.9));
  Append(part, new AcDbCircle(AcGePoint3d(-2, 1, 0), AcGeVector3d::kZAxis, 0.75));
  auto* text = new AcDbText(AcGePoint3d(1, 2, 0), "Gate", AcDbObjectId::kNull, 0.5, kPi / 6);
  text->setWidthFactor(0.8);
  Append(part, text);
  auto* pl = new AcDbPolyline;
  pl->addVertexAt(0, AcGePoint2d(0, 0), 0.4);
  pl->addVertexAt(1, AcGePoint2d(3, 0), 0);
  pl->addVertexAt(2, AcGePoint2d(3, 2), -0.7);
  pl->addVertexAt(3, AcGePoint2d(0, 2), 0);
  Append(part, pl);
  Append(part, new AcDbRotatedDimension(kPi / 6, AcGePoint3d(0, 4, 0), AcGePoint3d(3, 5, 0), AcGePoint3d(1, 7, 0)));
  auto* byBlock = new AcDbLine(AcGePoint3d(0, -1, 0), AcGePoint3d(2, -1, 0));
  byBlock->setColorIndex(0);
  Append(part, byBlock);
  // A reference inside a reference: both transforms reach its entities.
  const AcDbObjectId outer = AddBlock(db, "Outer");
  auto* inner = new AcDbBlockReference(AcGePoint3d(4, 0, 0), part);
  inner->setRotation(kPi / 3);
  inner->setScaleFactors(AcGeScale3d(0.5, 0.5, 0.5));
  inner->setColorIndex(0);
  Append(outer, inner);
}

struct Peer {
  std::vector<std::vector<double>> rows;
  std::vector<std::string> kinds;
};

Peer ReadPeer(const std::string& file) {
  std::string out;
  EXPECT_EQ(quortest::RunPython(R"(
import sys, math, ezdxf
from ezdxf.math import bulge_to_arc, Vec3
doc = ezdxf.readfile(sys.argv[1])
def p(*v): print(' '.join(repr(float(x)) for x in v))
def walk(e):
    t = e.dxftype()
    if t == 'INSERT':
        for v in e.virtual_entities():
            walk(v)
        return
    print(t, end=' ')
    if t == 'LINE':
        p(*e.dxf.start, *e.dxf.end)
    elif t == 'ARC':
        ocs = e.ocs()
        s, m, en = list(e.vertices([e.dxf.start_angle, (e.dxf.start_angle + ((e.dxf.end_angle - e.dxf.start_angle) % 360) / 2), e.dxf.end_angle]))
        p(*ocs.to_wcs(e.dxf.center), e.dxf.radius, *s, *m, *en)
    elif t == 'CIRCLE':
        p(*e.ocs().to_wcs(e.dxf.center), e.dxf.radius)
    elif t == 'ELLIPSE':
        p(*e.dxf.center, *e.dxf.major_axis, e.dxf.ratio, e.dxf.start_param, e.dxf.end_param, *e.dxf.extrusion)
    elif t == 'TEXT':
        # The baseline's direction in the world (a mirror flips the text's own plane).
        d = e.ocs().to_wcs(Vec3.from_deg_angle(e.dxf.rotation))
        p(*e.ocs().to_wcs(e.dxf.insert), math.degrees(math.atan2(d.y, d.x)), e.dxf.height, e.dxf.width)
    elif t == 'DIMENSION':
        p(*e.dxf.defpoint2, *e.dxf.defpoint3, *e.dxf.defpoint)
    elif t == 'LWPOLYLINE':
        ocs = e.ocs()
        pts = list(e.get_points('xyb'))
        vals = [len(pts)]
        for i, (x, y, b) in enumerate(pts):
            w = ocs.to_wcs(Vec3(x, y, e.dxf.elevation))
            vals += [w.x, w.y]
            q = pts[(i + 1) % len(pts)]
            if abs(b) > 1e-12 and (i + 1 < len(pts) or e.closed):
                c, a0, a1, r = bulge_to_arc((x, y), (q[0], q[1]), b)
                mid = (a0 + a1) / 2
                mw = ocs.to_wcs(Vec3(c.x + r * math.cos(mid), c.y + r * math.sin(mid), e.dxf.elevation))
                vals += [1, mw.x, mw.y]
            else:
                vals += [0, 0, 0]
        p(*vals)
    else:
        print()
for e in doc.modelspace():
    walk(e)
)",
                                {file}, out),
            0)
      << out;
  Peer peer;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string kind;
    ls >> kind;
    std::vector<double> v;
    double x;
    while (ls >> x) v.push_back(x);
    peer.kinds.push_back(kind);
    peer.rows.push_back(v);
  }
  return peer;
}

// Tolerance relative to the size measured, whatever the distance from the origin.
void Near(double got, double want, double size, const std::string& what) {
  EXPECT_NEAR(got, want, 1e-7 * std::max(1.0, size)) << what;
}
void NearPt(const JPoint3d& p, double x, double y, double size, const std::string& what) {
  Near(p.x, x, size, what + " x");
  Near(p.y, y, size, what + " y");
}
double AngleDiff(double a, double b) {
  double d = std::fmod(a - b, 2 * kPi);
  if (d < -kPi) d += 2 * kPi;
  if (d > kPi) d -= 2 * kPi;
  return d;
}

// A point of a model polyline lies on the peer's ellipse.
void OnEllipse(const JPoint3d& p, const std::vector<double>& el, const std::string& what) {
  const AcGeVector3d c(el[0], el[1], el[2]), major(el[3], el[4], el[5]), n(el[9], el[10], el[11]);
  const AcGeVector3d minor = n.crossProduct(major).normal() * (major.length() * el[6]);
  const AcGeVector3d d = AcGeVector3d(p.x, p.y, p.z) - c;
  const double u = d.dotProduct(major) / major.lengthSqrd(), v = d.dotProduct(minor) / minor.lengthSqrd();
  EXPECT_NEAR(u * u + v * v, 1.0, 1e-6) << what;
}


AcGeVector3d EllipsePoint(const std::vector<double>& r, double t) {
  const AcGeVector3d c(r[0], r[1], r[2]), major(r[3], r[4], r[5]), n(r[9], r[10], r[11]);
  const AcGeVector3d minor = n.crossProduct(major).normal() * (major.length() * r[6]);
  return c + major * std::cos(t) + minor * std::sin(t);
}

double Ellipse(const JPoint3d& p, const std::vector<double>& el) {
  const AcGeVector3d c(el[0], el[1], el[2]), major(el[3], el[4], el[5]), n(el[9], el[10], el[11]);
  const AcGeVector3d minor = n.crossProduct(major).normal() * (major.length() * el[6]);
  const AcGeVector3d d = AcGeVector3d(p.x, p.y, p.z) - c;
  const double u = d.dotProduct(major) / major.lengthSqrd(), v = d.dotProduct(minor) / minor.lengthSqrd();
  return u * u + v * v - 1;
}

// A bulged polyline under an uneven scale: the peer gives its segments as lines and
// elliptical arcs, the model one polyline of points along them. The pieces that start
// at its first vertex are its own; each model point must lie on one of them and every
// piece must end at model points. The count of pieces taken.
int CoverPolyline(const JPolyLine* pl, const std::vector<std::string>& kinds,
                  const std::vector<std::vector<double>>& rows, std::size_t j, const std::string& what) {
  auto isVertex = [&](double x, double y) {
    for (int i = 0; i < pl->m_Points.GetSize(); ++i)
      if (std::hypot(pl->m_Points[i].x - x, pl->m_Points[i].y - y) < 1e-6 * 10) return true;
    return false;
  };
  std::vector<std::size_t> mine;
  for (std::size_t k = j; k < kinds.size(); ++k) {
    const auto& r = rows[k];
    double sx, sy, ex, ey;
    if (kinds[k] == "LINE") {
      sx = r[0], sy = r[1], ex = r[3], ey = r[4];
    } else if (kinds[k] == "ELLIPSE") {
      const AcGeVector3d s = EllipsePoint(r, r[7]), e = EllipsePoint(r, r[8]);
      sx = s.x, sy = s.y, ex = e.x, ey = e.y;
    } else {
      break;
    }
    if (!isVertex(sx, sy) || !isVertex(ex, ey)) break;
    mine.push_back(k);
  }
  EXPECT_GE(mine.size(), 2u) << what;
  for (int i = 0; i < pl->m_Points.GetSize(); ++i) {
    const JPoint3d p = pl->m_Points[i];
    bool on = false;
    for (std::size_t k : mine) {
      const auto& r = rows[k];
      if (kinds[k] == "ELLIPSE") {
        on = on || std::abs(Ellipse(p, r)) < 1e-6;
      } else {
        const double dx = r[3] - r[0], dy = r[4] - r[1], len = std::hypot(dx, dy);
        const double t = ((p.x - r[0]) * dx + (p.y - r[1]) * dy) / (len * len);
        const double off = std::abs((p.x - r[0]) * dy - (p.y - r[1]) * dx) / len;
        on = on || (t > -1e-9 && t < 1 + 1e-9 && off < 1e-6 * 10);
      }
    }
    EXPECT_TRUE(on) << what << " point " << i << " lies on none of the peer's pieces";
  }
  return static_cast<int>(mine.size());
}

void Compare(JImage* got, const std::string& kind, const std::vector<double>& r, const std::string& what) {
  const double size = 10;
  if (kind == "LINE") {
    auto* l = dynamic_cast<JLine*>(got);
    ASSERT_TRUE(l) << what << " is " << got->IsA();
    NearPt(l->m_StartPoint, r[0], r[1], size, what + " start");
    NearPt(l->m_EndPoint, r[3], r[4], size, what + " end");
  } else if (kind == "ARC") {
    auto* a = dynamic_cast<JArc*>(got);
    ASSERT_TRUE(a) << what << " is " << got->IsA();
    NearPt(a->m_ptCenter, r[0], r[1], size, what + " centre");
    Near(a->m_dRadius, r[3], size, what + " radius");
    // Counter-clockwise from start to end through the middle: the peer's three points,
    // in its order or the reverse (a mirrored arc runs the other way round).
    double sweep = a->m_dEndAngle - a->m_dStartAngle;
    while (sweep <= 0) sweep += 2 * kPi;
    const double t[3] = {a->m_dStartAngle, a->m_dStartAngle + sweep / 2, a->m_dEndAngle};
    const bool reversed = std::hypot(a->m_ptCenter.x + a->m_dRadius * std::cos(t[0]) - r[4],
                                     a->m_ptCenter.y + a->m_dRadius * std::sin(t[0]) - r[5]) > 1e-6 * size;
    for (int i = 0; i < 3; ++i) {
      const int k = reversed ? 2 - i : i;
      NearPt(JPoint3d(a->m_ptCenter.x + a->m_dRadius * std::cos(t[i]), a->m_ptCenter.y + a->m_dRadius * std::sin(t[i]), 0),
             r[4 + 3 * k], r[5 + 3 * k], size, what + " arc point " + std::to_string(i));
    }
  } else if (kind == "CIRCLE") {
    auto* c = dynamic_cast<JCircle*>(got);
    ASSERT_TRUE(c) << what << " is " << got->IsA();
    NearPt(c->m_ptCenter, r[0], r[1], size, what + " centre");
    Near(c->m_dRadius, r[3], size, what + " radius");
  } else if (kind == "ELLIPSE") {
    // A circle or arc under an uneven scale: its points, on the peer's ellipse.
    auto* pl = dynamic_cast<JPolyLine*>(got);
    ASSERT_TRUE(pl) << what << " is " << got->IsA();
    ASSERT_GE(pl->m_Points.GetSize(), 32) << what;
    for (int i = 0; i < pl->m_Points.GetSize(); ++i) OnEllipse(pl->m_Points[i], r, what + " point " + std::to_string(i));
    const bool full = std::abs(std::abs(r[8] - r[7]) - 2 * kPi) < 1e-9;
    EXPECT_EQ(pl->m_bClosed, full ? 1 : 0) << what;
    if (!full) {
      const AcGeVector3d c(r[0], r[1], r[2]), major(r[3], r[4], r[5]), n(r[9], r[10], r[11]);
      const AcGeVector3d minor = n.crossProduct(major).normal() * (major.length() * r[6]);
      const AcGeVector3d s = c + major * std::cos(r[7]) + minor * std::sin(r[7]);
      const AcGeVector3d e = c + major * std::cos(r[8]) + minor * std::sin(r[8]);
      const JPoint3d a = pl->m_Points[0], b = pl->m_Points[pl->m_Points.GetSize() - 1];
      // The peer may run the ellipse the other way round.
      const bool same = std::hypot(a.x - s.x, a.y - s.y) < 1e-6 * size;
      NearPt(same ? a : b, s.x, s.y, size, what + " start");
      NearPt(same ? b : a, e.x, e.y, size, what + " end");
    }
  } else if (kind == "TEXT") {
    auto* t = dynamic_cast<JText*>(got);
    ASSERT_TRUE(t) << what << " is " << got->IsA();
    NearPt(t->m_InsertPoint, r[0], r[1], size, what + " position");
    EXPECT_NEAR(AngleDiff(t->m_dAngle, r[3] * kPi / 180), 0, 1e-9) << what << " rotation";
    Near(t->m_dHeight, r[4], 1, what + " height");
    Near(t->m_dWidthFactor, r[5], 1, what + " width factor");
  } else if (kind == "DIMENSION") {
    auto* dim = dynamic_cast<JDimLinear*>(got);
    ASSERT_TRUE(dim) << what << " is " << got->IsA();
    NearPt(dim->m_pt1, r[0], r[1], size, what + " first point");
    NearPt(dim->m_pt2, r[3], r[4], size, what + " second point");
    // The peer's dimension-line point is where the line meets the second extension line;
    // ours is the point the line was placed through: both on the same line.
    const double dx = std::cos(dim->m_dAngle), dy = std::sin(dim->m_dAngle);
    Near((r[6] - dim->m_ptDim.x) * dy - (r[7] - dim->m_ptDim.y) * dx, 0, size, what + " dimension line");
  } else if (kind == "LWPOLYLINE") {
    auto* pl = dynamic_cast<JPolyLine*>(got);
    ASSERT_TRUE(pl) << what << " is " << got->IsA();
    const int n = static_cast<int>(r[0]);
    ASSERT_EQ(pl->m_Points.GetSize(), n) << what;
    for (int i = 0; i < n; ++i) {
      const double* v = &r[1 + 5 * i];
      NearPt(pl->m_Points[i], v[0], v[1], size, what + " vertex " + std::to_string(i));
      const JPoint3d a = pl->m_Points[i], b = pl->m_Points[(i + 1) % n];
      const double bulge = i < static_cast<int>(pl->m_Bulges.size()) ? pl->m_Bulges[i] : 0;
      EXPECT_EQ(std::abs(bulge) > 1e-12, v[2] != 0) << what << " bulge " << i;
      if (v[2] == 0) continue;
      // The middle of a bulged segment: the chord's middle moved right of the chord by
      // bulge · half the chord.
      const double cx = b.x - a.x, cy = b.y - a.y, chord = std::hypot(cx, cy);
      const JPoint3d mid((a.x + b.x) / 2 + cy / chord * bulge * chord / 2,
                         (a.y + b.y) / 2 - cx / chord * bulge * chord / 2, 0);
      NearPt(mid, v[3], v[4], size, what + " arc middle " + std::to_string(i));
    }
  }
}

// Each reference of the table placed once, then the whole model space read; every model
// entity compared with the peer's entity at the same place in the order.
TEST(CAcJImageBlocks, ReferencesReadWhereThePeerPlacesTheirEntities) {
  const Insert cases[] = {
      {"turned 90", "Part", kPi / 2, AcGeScale3d(1, 1, 1)},
      {"doubled", "Part", 0, AcGeScale3d(2, 2, 2)},
      {"stretched along x, turned 30", "Part", kPi / 6, AcGeScale3d(2, 1, 1)},
      {"stretched along y", "Part", 0, AcGeScale3d(1, 3, 1)},
      {"mirrored", "Part", 0, AcGeScale3d(-1, 1, 1)},
      {"mirrored and turned", "Part", kPi / 4, AcGeScale3d(1, -1.5, 1)},
      {"nested", "Outer", kPi / 4, AcGeScale3d(1.5, 1.5, 1.5)},
  };
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    DefinePart(d.db());
    AcArray<AcDbObjectId> refs;
    std::vector<std::string> names;
    for (const Insert& c : cases) {
      AcDbObjectId block;
      AcDbBlockTable* table = nullptr;
      ASSERT_EQ(d.db()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
      ASSERT_EQ(table->getAt(c.block, block), Acad::eOk);
      table->close();
      auto* ref = new AcDbBlockReference(AcGePoint3d(10, -20, 0) + site, block);
      ref->setRotation(c.rotation);
      ref->setScaleFactors(c.scale);
      ref->setColorIndex(3);
      refs.append(Append(d.db()->modelSpaceId(), ref));
    }
    JImageArray got;
    ASSERT_EQ(CAcJImage::getArrayAndImage(got, refs, d.db(), 0, 0, 0), 1);

    const std::string file = quortest::FreshDir("toblocks") + "/refs.dxf";
    ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
    const Peer peer = ReadPeer(file);
    std::string kinds, ours;
    for (const std::string& k : peer.kinds) kinds += k + " ";
    for (JImage* e : got) ours += e->IsA() + " ";
    std::size_t j = 0;
    for (int i = 0; i < got.GetSize(); ++i) {
      ASSERT_LT(j, peer.kinds.size()) << kinds << "\n" << ours;
      const std::string what = "entity " + std::to_string(i) + " (" + peer.kinds[j] + ") at " +
                               (site.x == 0 ? "the origin" : "survey coordinates");
      auto* pl = dynamic_cast<JPolyLine*>(got[i]);
      bool allOn = pl && peer.kinds[j] == "ELLIPSE";
      for (int k = 0; allOn && k < pl->m_Points.GetSize(); ++k) allOn = std::abs(Ellipse(pl->m_Points[k], peer.rows[j])) < 1e-6;
      if (pl && !allOn && (peer.kinds[j] == "LINE" || peer.kinds[j] == "ELLIPSE")) {
        j += CoverPolyline(pl, peer.kinds, peer.rows, j, what);
        continue;
      }
      Compare(got[i], peer.kinds[j], peer.rows[j], what);
      ++j;
    }
    EXPECT_EQ(j, peer.kinds.size()) << kinds << "\n" << ours;
    // Every piece carries its top-level reference's handle; by-block pieces take the
    // colour of the reference that holds them (the outer one through a by-block inner).
    const int perPart = 7;
    ASSERT_EQ(got.GetSize(), perPart * static_cast<int>(std::size(cases)));
    for (int c = 0; c < static_cast<int>(std::size(cases)); ++c) {
      AcDbEntity* ref = nullptr;
      ASSERT_EQ(acdbOpenObject(ref, refs[c], AcDb::kForRead), Acad::eOk);
      char handle[33];
      ref->handle().getIntoAsciiBuffer(handle, sizeof handle);
      ref->close();
      for (int k = 0; k < perPart; ++k) {
        JImage* e = got[c * perPart + k];
        EXPECT_EQ(e->m_sHandle, handle) << cases[c].what << " piece " << k;
        EXPECT_EQ(e->m_nColor, k == perPart - 1 ? 3 : 7) << cases[c].what << " piece " << k;
      }
    }
  }
}

// A block of the one member and its reference at (100, 50) from site, turned a quarter
// and doubled: a point (x, y) of the block lies at (100 - 2y, 50 + 2x) from site.
AcArray<AcDbObjectId> TurnedReference(WorkingDrawing& d, AcDbEntity* member, const AcGeVector3d& site) {
  const AcDbObjectId b = AddBlock(d.db(), "Dims");
  Append(b, member);
  auto* ref = new AcDbBlockReference(AcGePoint3d(100, 50, 0) + site, b);
  ref->setRotation(kPi / 2);
  ref->setScaleFactors(AcGeScale3d(2, 2, 2));
  AcArray<AcDbObjectId> ids;
  ids.append(Append(d.db()->modelSpaceId(), ref));
  return ids;
}

// Kept whole, a dimension's points follow the reference; taken apart it gives pieces.
TEST(CAcJImageBlocks, DimensionsInABlockFollowTheReference) {
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    AcArray<AcDbObjectId> ids = TurnedReference(
        d,
        new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(2, 1, 0), "",
                                 AcDbObjectId::kNull),
        site);

    JImageArray whole;
    ASSERT_EQ(CAcJImage::getArrayAndImage(whole, ids, d.db(), 0, 0, 0), 1);
    ASSERT_EQ(whole.GetSize(), 1);
    auto* dim = dynamic_cast<JDimLinear*>(whole[0]);
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->m_nKind, JDimLinear::Rotated);
    NearPt(dim->m_pt1, 100 + site.x, 50 + site.y, 1, "first point");
    NearPt(dim->m_pt2, 100 + site.x, 58 + site.y, 1, "second point");
    NearPt(dim->m_ptDim, 98 + site.x, 54 + site.y, 1, "dimension line point");
    EXPECT_NEAR(AngleDiff(dim->m_dAngle, kPi / 2), 0, 1e-12);

    JImageArray pieces;
    ASSERT_EQ(CAcJImage::getArrayAndImage(pieces, ids, d.db(), 0, 0, 1), 1);
    EXPECT_GT(pieces.GetSize(), 1);
    int texts = 0;
    for (JImage* e : pieces) texts += dynamic_cast<JText*>(e) != nullptr;
    EXPECT_EQ(texts, 1);
  }
}

// Every kind kept whole is read as its own kind, each of its points where the reference
// puts it (turned a quarter, doubled, at the site).
TEST(CAcJImageBlocks, EveryKindOfDimensionKeptWholeHasItsPointsWhereTheReferencePutsThem) {
  using P = AcGePoint3d;
  using Pt = JPoint3d JDimLinear::*;
  const struct Case {
    const char* what;
    AcDbDimension* (*make)();
    int kind, twoLines;
    double leader;
    std::vector<std::pair<Pt, P>> at;  // each point and where it lies in the block
  } cases[] = {
      {"aligned", []() -> AcDbDimension* { return new AcDbAlignedDimension(P(0, 0, 0), P(4, 0, 0), P(2, 1, 0)); },
       JDimLinear::Aligned, 0, 0, {{&JDimLinear::m_pt1, P(0, 0, 0)}, {&JDimLinear::m_pt2, P(4, 0, 0)},
                                   {&JDimLinear::m_ptDim, P(2, 1, 0)}}},
      {"radial", []() -> AcDbDimension* { return new AcDbRadialDimension(P(1, 1, 0), P(3, 1, 0), 0.5); },
       JDimLinear::Radius, 0, 1.0, {{&JDimLinear::m_pt3, P(1, 1, 0)}, {&JDimLinear::m_pt4, P(3, 1, 0)},
                                    {&JDimLinear::m_ptDim, P(3, 1, 0)}}},
      {"diametric", []() -> AcDbDimension* { return new AcDbDiametricDimension(P(3, 1, 0), P(-1, 1, 0), 0.5); },
       JDimLinear::Diameter, 0, 1.0, {{&JDimLinear::m_pt3, P(1, 1, 0)}, {&JDimLinear::m_pt4, P(3, 1, 0)},
                                      {&JDimLinear::m_ptDim, P(3, 1, 0)}}},
      {"angular by three points",
       []() -> AcDbDimension* { return new AcDb3PointAngularDimension(P(0, 0, 0), P(2, 0, 0), P(0, 2, 0), P(1, 1, 0)); },
       JDimLinear::Angular, 0, 0, {{&JDimLinear::m_pt3, P(0, 0, 0)}, {&JDimLinear::m_pt1, P(2, 0, 0)},
                                   {&JDimLinear::m_pt2, P(0, 2, 0)}, {&JDimLinear::m_ptDim, P(1, 1, 0)}}},
      {"angular between two lines",
       []() -> AcDbDimension* {
         return new AcDb2LineAngularDimension(P(0, 0, 0), P(2, 0, 0), P(0, 1, 0), P(2, 3, 0), P(3, 2, 0));
       },
       JDimLinear::Angular, 1, 0, {{&JDimLinear::m_pt1, P(0, 0, 0)}, {&JDimLinear::m_pt3, P(2, 0, 0)},
                                   {&JDimLinear::m_pt2, P(0, 1, 0)}, {&JDimLinear::m_pt4, P(2, 3, 0)},
                                   {&JDimLinear::m_ptDim, P(3, 2, 0)}}},
  };
  const AcGeVector3d site(512345.25, 4012345.75, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkingDrawing d;
    AcArray<AcDbObjectId> ids = TurnedReference(d, c.make(), site);
    JImageArray whole;
    ASSERT_EQ(CAcJImage::getArrayAndImage(whole, ids, d.db(), 0, 0, 0), 1);
    ASSERT_EQ(whole.GetSize(), 1);
    auto* dim = dynamic_cast<JDimLinear*>(whole[0]);
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->m_nKind, c.kind);
    EXPECT_EQ(dim->m_nTwoLines, c.twoLines);
    EXPECT_NEAR(dim->m_dLeaderLength, c.leader, 1e-9);
    for (const auto& [member, local] : c.at)
      NearPt(dim->*member, 100 - 2 * local.y + site.x, 50 + 2 * local.x + site.y, 1,
             "point at " + std::to_string(local.x) + "," + std::to_string(local.y));
  }
}

// A solid hatch: an outer loop and its island become one filled outline; a loop apart
// is its own; arcs of the loops are kept as points along them.
TEST(CAcJImageBlocks, SolidHatchLoopsMergeWhereTheyMeet) {
  WorkingDrawing d;
  auto* h = new AcDbHatch;
  h->setPattern(AcDbHatch::kPreDefined, "SOLID");
  auto loop = [&](double x0, double y0, double size, double bulge) {
    AcGePoint2dArray v;
    AcGeDoubleArray b;
    v.append(AcGePoint2d(x0, y0));
    v.append(AcGePoint2d(x0 + size, y0));
    v.append(AcGePoint2d(x0 + size, y0 + size));
    v.append(AcGePoint2d(x0, y0 + size));
    for (int i = 0; i < 4; ++i) b.append(i == 1 ? bulge : 0);
    h->appendLoop(AcDbHatch::kPolyline, v, b);
  };
  loop(0, 0, 10, 0);
  loop(3, 3, 2, 0);
  loop(50, 0, 4, 1.0);  // a half circle on its right side
  AcArray<AcDbObjectId> ids;
  ids.append(Append(d.db()->modelSpaceId(), h));
  JImageArray got;
  ASSERT_EQ(CAcJImage::getArrayAndImage(got, ids, d.db(), 0, 0, 0), 1);
  ASSERT_EQ(got.GetSize(), 2);
  auto* outer = dynamic_cast<JPolyLine*>(got[0]);
  auto* apart = dynamic_cast<JPolyLine*>(got[1]);
  ASSERT_TRUE(outer && apart);
  EXPECT_EQ(outer->m_bFill, 1);
  ASSERT_EQ(outer->m_Points.GetSize(), 8) << "the outline followed by its island";
  NearPt(outer->m_Points[4], 3, 3, 1, "island start");
  // The half circle from (54, 0) to (54, 4) bulges out to x = 56.
  double far = 0;
  for (int i = 0; i < apart->m_Points.GetSize(); ++i) {
    far = std::max(far, apart->m_Points[i].x);
    const JPoint3d p = apart->m_Points[i];
    if (p.x > 54 + 1e-9) EXPECT_NEAR(std::hypot(p.x - 54, p.y - 2), 2, 1e-9) << i;
  }
  EXPECT_NEAR(far, 56, 1e-9);
}

// Every id is read, however many: nothing is cut off at a count.
TEST(CAcJImageBlocks, EveryIdOfALargeSelectionIsRead) {
  WorkingDrawing d;
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, d.db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcArray<AcDbObjectId> ids;
  for (int i = 0; i < 30050; ++i) {
    auto* l = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
    AcDbObjectId id;
    ASSERT_EQ(ms->appendAcDbEntity(id, l), Acad::eOk);
    l->close();
    ids.append(id);
  }
  ms->close();
  JImageArray got;
  ASSERT_EQ(CAcJImage::getArrayAndImage(got, ids, d.db(), 0, 0, 0), 1);
  EXPECT_EQ(got.GetSize(), 30050);

  // With a progress window the user may stop: what was read so far is kept.
  plat::UiRecorder rec;
  rec.cancelProgressAtStep = 100;
  plat::ScopedUiHost host(&rec);
  JImageArray some;
  ASSERT_EQ(CAcJImage::getArrayAndImage(some, ids, d.db(), 0, 1, 0), 1);
  EXPECT_EQ(some.GetSize(), 100);
  ASSERT_EQ(rec.progress.size(), 1u);
  EXPECT_EQ(rec.progress[0].title, "读取图纸");
  EXPECT_EQ(rec.progress[0].hint, "正在读取图纸...\n\n点击Cancel按钮或按Esc键停止读取！");
  EXPECT_EQ(rec.progress[0].total, 30050);
  EXPECT_TRUE(rec.progress[0].ended);
}

}  // namespace
