// Arcs and texts whose extrusion leans out of the plan, read from a drawing ezdxf wrote,
// are drawn on the 2-D device and rendered in 3-D in their own plane: every point drawn
// is where ezdxf's transform of the same entity (the arbitrary-axis rule) puts it, seen
// in plan for the device. At the origin and at survey coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../text/TextFonts.h"
#include "DxfTestSupport.h"
#include "QuorView/JArc.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseDxf.h"
#include "QuorView/JRecordRenderer.h"
#include "QuorView/JText.h"
#include "platform/DrawDevice.h"

namespace {

using dxftest::Peer;
using Call = JRecordRenderer::Call;

std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// For each extrusion an arc from 30 to 250 degrees (OCS), a circle, a text turned by 30
// degrees and two multi-line texts turned as much by angle and by direction, placed by
// their world points; then what ezdxf makes of them: the curve's centre,
// its OCS axes, sweep and points along it, the text's insertion point and its baseline and
// up directions.
const char* kMakeTilted = R"PY(
import ezdxf
from ezdxf.math import OCS, Vec3
ox, oy = float(sys.argv[2]), float(sys.argv[3])
normals = [(0, 0, 1), (0, 0, -1), (1, 1, 1), (0, -1, 0), (0.6, 0, 0.8), (-0.3, 0.4, -0.866)]
doc = ezdxf.new("R2010")
msp = doc.modelspace()
for i, n in enumerate(normals):
    ocs = OCS(n)
    c = Vec3(ox + 20 * i, oy + 3, 5 + i)
    msp.add_arc(ocs.from_wcs(c), 3, 30, 250, dxfattribs={"extrusion": n})
    msp.add_circle(ocs.from_wcs(c + (0, 0, 2)), 2, dxfattribs={"extrusion": n})
    msp.add_text("HELLO", dxfattribs={"extrusion": n, "insert": ocs.from_wcs(c + (0, 10, 0)),
                                      "height": 2, "rotation": 30})
    # Multi-line texts turned by their angle and by their direction.
    at = c + (0, 20, 0)
    msp.add_mtext("HELLO", dxfattribs={"extrusion": n, "insert": at, "char_height": 2, "rotation": 30,
                                       "attachment_point": 7})
    msp.add_mtext("HELLO", dxfattribs={"extrusion": n, "insert": at + (0, 10, 0), "char_height": 2,
                                       "text_direction": ocs.to_wcs(Vec3.from_deg_angle(30)),
                                       "attachment_point": 7})
doc.saveas(sys.argv[1])
for i, e in enumerate(msp):
    ocs = e.ocs()
    if e.dxftype() in ("ARC", "CIRCLE"):
        c = ocs.to_wcs(e.dxf.center)
        a0, a1 = (e.dxf.start_angle, e.dxf.end_angle) if e.dxftype() == "ARC" else (0, 360)
        print("ARC", *c, *ocs.ux, *ocs.uy, *ocs.uz, e.dxf.radius, a0, a1)
        step = (a1 - a0) / 400
        for p in e.vertices([a0 + k * step for k in range(401)]):
            print("P", *p)
    elif e.dxftype() == "TEXT":
        p = ocs.to_wcs(e.dxf.insert)
        u = ocs.to_wcs(Vec3.from_deg_angle(e.dxf.rotation))
        v = ocs.to_wcs(Vec3.from_deg_angle(e.dxf.rotation + 90))
        print("TEXT", *p, *u, *v, *ocs.uz, e.dxf.height)
    else:
        ucs = e.ucs()
        print("TEXT", *ucs.origin, *ucs.ux, *ucs.uy, *ucs.uz, e.dxf.char_height)
)PY";

// The angles of the arcs and texts a drawing holds, in their own OCS.
const char* kListAngles = R"PY(
import ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    if e.dxftype() == "ARC":
        print("ARC %.6f %.6f" % (e.dxf.start_angle % 360, e.dxf.end_angle % 360))
    elif e.dxftype() == "TEXT":
        print("TEXT %.6f" % ((e.dxf.rotation % 360 + 360) % 360))
)PY";

struct V {
  double x = 0, y = 0, z = 0;
};
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct PeerArc {
  V c, ax, ay, n;
  double r = 0, from = 0, to = 0;  // degrees
  std::vector<V> pts;  // along the arc, start to end
};
struct PeerText {
  V at, u, v, n;
  double h = 0;
};

void ReadPeer(const std::string& out, std::vector<PeerArc>& arcs, std::vector<PeerText>& texts) {
  std::istringstream in(out);
  std::string word;
  while (in >> word) {
    if (word == "ARC") {
      PeerArc a;
      in >> a.c.x >> a.c.y >> a.c.z >> a.ax.x >> a.ax.y >> a.ax.z >> a.ay.x >> a.ay.y >> a.ay.z >> a.n.x >>
          a.n.y >> a.n.z >> a.r >> a.from >> a.to;
      arcs.push_back(a);
    } else if (word == "P") {
      V p;
      in >> p.x >> p.y >> p.z;
      arcs.back().pts.push_back(p);
    } else if (word == "TEXT") {
      PeerText t;
      in >> t.at.x >> t.at.y >> t.at.z >> t.u.x >> t.u.y >> t.u.z >> t.v.x >> t.v.y >> t.v.z >> t.n.x >>
          t.n.y >> t.n.z >> t.h;
      texts.push_back(t);
    }
  }
}

// Plan distance from q to the plan projection of the polyline pts.
double PlanDistance(V q, const std::vector<V>& pts) {
  double best = 1e300;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const double ux = pts[i + 1].x - pts[i].x, uy = pts[i + 1].y - pts[i].y;
    const double wx = q.x - pts[i].x, wy = q.y - pts[i].y;
    const double uu = ux * ux + uy * uy;
    const double t = uu > 0 ? std::clamp((wx * ux + wy * uy) / uu, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(wx - t * ux, wy - t * uy));
  }
  return best;
}

// The world points of what an entity rendered into its own list (vertices are sent in
// thousandths, relative to the render origin).
std::vector<V> Rendered(const JRecordRenderer& r, int list, const JPoint3d& origin) {
  std::vector<V> out;
  const auto* calls = r.ListCalls(list);
  if (!calls) return out;
  for (const Call& c : *calls) {
    EXPECT_TRUE(c.kind != Call::MultMatrix && c.kind != Call::Translate && c.kind != Call::Rotate &&
                c.kind != Call::Scale)
        << "vertices are read as sent";
    if (c.kind == Call::Vertex)
      out.push_back({c.v[0] / 1000 + origin.x, c.v[1] / 1000 + origin.y, c.v[2] / 1000 + origin.z});
  }
  return out;
}

// The plan points of what an entity drew on the device (arcs sampled finely), with
// whether it wrote a device-font text.
std::vector<V> Drawn(const plat::CRecordDC& dc, const JPoint3d& origin, double scale, bool* wroteText = nullptr) {
  std::vector<V> out;
  auto add = [&](double x, double y) { out.push_back({x / scale + origin.x, y / scale + origin.y, 0}); };
  for (const plat::DrawOp& op : dc.ops) {
    switch (op.kind) {
      case plat::DrawOp::Arc:
        for (int k = 0; k <= 720; ++k) {
          const double t = op.start + op.sweep * k / 720;
          add(op.cx + op.r * std::cos(t), op.cy + op.r * std::sin(t));
        }
        break;
      case plat::DrawOp::Line:
      case plat::DrawOp::Polyline:
      case plat::DrawOp::Polygon:
        for (const plat::DrawPoint& p : op.pts) add(p.x, p.y);
        break;
      case plat::DrawOp::PolyPolygon:
        for (const auto& ring : op.rings)
          for (const plat::DrawPoint& p : ring) add(p.x, p.y);
        break;
      case plat::DrawOp::Text:
        if (wroteText) *wroteText = true;
        break;
      default:
        break;
    }
  }
  return out;
}

// Where a plan point lies in the text's plane as ezdxf places it: (along the baseline, up)
// for a plane that shows in plan; for an upright plane the plan shows only the horizontal
// direction, and "up" is then the plan distance from that line.
void InTextPlane(const PeerText& t, V q, double& along, double& up, bool& upright) {
  const V d = q - t.at;
  upright = std::fabs(t.n.z) < 0.2;
  if (!upright) {
    const double det = t.u.x * t.v.y - t.u.y * t.v.x;
    along = (d.x * t.v.y - d.y * t.v.x) / det;
    up = (t.u.x * d.y - t.u.y * d.x) / det;
    return;
  }
  const double hx = -t.n.y, hy = t.n.x, hl = std::hypot(hx, hy);
  along = (d.x * hx + d.y * hy) / hl;
  up = (-d.x * hy + d.y * hx) / hl;
}

// How far a set of values strays outside [lo, hi]: 0 when it stays inside.
struct Stray {
  double worst = 0;
  void Keep(double v, double lo, double hi) { worst = std::max({worst, lo - v, v - hi}); }
};

class DxfOwnPlane : public texttest::TextFontTest {};

TEST_F(DxfOwnPlane, TiltedCurvesAndTextsAreDrawnAndRenderedWhereThePeerPlacesThem) {
  const struct {
    double x, y;
  } origins[] = {{0, 0}, {500000, 4000000}};
  for (const auto& o : origins) {
    SCOPED_TRACE("origin " + Num(o.x));
    const std::string path = dxftest::Scratch("tilted.dxf");
    std::vector<PeerArc> curves;
    std::vector<PeerText> texts;
    ReadPeer(Peer(kMakeTilted, {path, Num(o.x), Num(o.y)}), curves, texts);
    ASSERT_EQ(curves.size(), 12u);
    ASSERT_EQ(texts.size(), 18u);
    JDatabase db;
    ASSERT_EQ(JDatabaseDxf::ReadDxf(db, path), 1);
    ASSERT_EQ(db.m_ImageArray.GetSize(), 30);
    // Written back, the arcs and texts keep their angles in the file's terms.
    const std::string back = dxftest::Scratch("tilted-back.dxf");
    ASSERT_EQ(JDatabaseDxf::SaveDxf(db, back, CIntArray()), 1);
    std::string angles;
    for (int i = 0; i < 6; ++i) angles += "ARC 30.000000 250.000000\nTEXT 30.000000\nTEXT 30.000000\nTEXT 30.000000\n";
    EXPECT_EQ(Peer(kListAngles, {back}), angles);

    // The views draw relative to an origin near what they show.
    const JPoint3d origin(o.x, o.y, 0);
    const double scale = 1000;  // a device unit is a millimetre

    for (int i = 0; i < 12; ++i) {
      const PeerArc& want = curves[static_cast<std::size_t>(i)];
      JImage* e = db.OpenId(i / 2 * 5 + i % 2);
      ASSERT_NE(e, nullptr);
      SCOPED_TRACE(e->IsA() + " extrusion " + Num(want.n.x) + "," + Num(want.n.y) + "," + Num(want.n.z));
      ASSERT_EQ(e->IsA(), i % 2 ? "CIRCLE" : "ARC");

      // 3-D: every vertex on the peer's circle, in its plane, within the sweep; the
      // first and the last at the peer's ends.
      JRecordRenderer r;
      JRendererScope scope(&r);
      JBoundingBox box;
      e->m_nDisplayList = -1;
      e->Render(origin, box, 0, 0);
      const std::vector<V> pts = Rendered(r, e->m_nDisplayList, origin);
      ASSERT_GE(pts.size(), 2u);
      Stray radius, plane, sweep;
      for (const V& p : pts) {
        const V d = p - want.c;
        radius.Keep(std::sqrt(Dot(d, d)), want.r, want.r);
        plane.Keep(Dot(d, want.n), 0, 0);
        double deg = std::atan2(Dot(d, want.ay), Dot(d, want.ax)) * 180 / M_PI;
        if (deg < want.from - 1e-6) deg += 360;
        sweep.Keep(deg, want.from, want.to);
      }
      EXPECT_LE(radius.worst, 1e-9 * want.r) << "off the circle";
      EXPECT_LE(plane.worst, 1e-9 * want.r) << "out of the plane";
      EXPECT_LE(sweep.worst, 1e-6) << "outside the sweep (degrees)";
      if (i % 2 == 0) {
        for (const auto& [got, peer] : {std::pair{pts.front(), want.pts.front()}, std::pair{pts.back(), want.pts.back()}}) {
          const V d = got - peer;
          EXPECT_NEAR(std::sqrt(Dot(d, d)), 0, 1e-9 * want.r) << "an end of the arc";
        }
      }

      // 2-D: the drawing and the peer's curve seen in plan cover each other, within a
      // device unit and the pieces' chords.
      plat::CRecordDC dc;
      ASSERT_EQ(e->Draw(&dc, origin, scale, 0), 1);
      const std::vector<V> drawn = Drawn(dc, origin, scale);
      ASSERT_GE(drawn.size(), 2u);
      const double tol = 2 / scale + want.r * 1e-3;
      double off = 0, uncovered = 0;
      for (const V& q : drawn) off = std::max(off, PlanDistance(q, want.pts));
      for (const V& q : want.pts) uncovered = std::max(uncovered, PlanDistance(q, drawn));
      EXPECT_LE(off, tol) << "drawn off the curve";
      EXPECT_LE(uncovered, tol) << "part of the curve not drawn";
    }

    // Texts: the suite's default font and a shape font.
    InstallStrokeFont("tst.shx");
    for (int i = 0; i < 18; ++i) {
      const PeerText& want = texts[static_cast<std::size_t>(i)];
      auto* read = dynamic_cast<JText*>(db.OpenId(i / 3 * 5 + 2 + i % 3));
      ASSERT_NE(read, nullptr);
      for (int shape = 0; shape < 2; ++shape) {
        SCOPED_TRACE(std::string(i % 3 == 0 ? "TEXT" : i % 3 == 1 ? "MTEXT by angle" : "MTEXT by direction") +
                     (shape ? ", shape font" : ", TrueType") + ", extrusion " + Num(want.n.x) + "," +
                     Num(want.n.y) + "," + Num(want.n.z));
        JText t(*read);
        if (shape) {
          // The stroke font's "B" is a stroke half the height long along the baseline.
          t.m_Font = JFont("T", "S", "tst.shx", "");
          t.m_sText = "BBBB";
        }
        const double h = want.h;

        // 3-D: the outlines lie in the peer's plane, along its baseline and above it.
        JRecordRenderer r;
        JRendererScope scope(&r);
        JBoundingBox box;
        t.m_nDisplayList = -1;
        t.Render(origin, box, 0, 0);
        const std::vector<V> pts = Rendered(r, t.m_nDisplayList, origin);
        ASSERT_GT(pts.size(), 4u);
        Stray plane, along, up;
        double farthest = 0;
        for (const V& p : pts) {
          const V d = p - want.at;
          plane.Keep(Dot(d, want.n), 0, 0);
          along.Keep(Dot(d, want.u), -0.1 * h, 5 * h);
          up.Keep(Dot(d, want.v), -0.5 * h, 1.5 * h);
          farthest = std::max(farthest, Dot(d, want.u));
        }
        EXPECT_LE(plane.worst, 1e-6 * h) << "out of the text's plane";
        EXPECT_LE(along.worst, 0) << "off the peer's baseline";
        EXPECT_LE(up.worst, 0) << "below or above the peer's line of text";
        EXPECT_GT(farthest, 1.5 * h) << "the text runs along the peer's baseline";

        // 2-D: what is drawn is that plane seen in plan, not a text lying flat.
        plat::CRecordDC dc;
        t.m_Outlines.Reset();
        t.m_bOutlineDirty = 1;
        ASSERT_EQ(t.Draw(&dc, origin, scale, 0), 1);
        bool wroteText = false;
        const std::vector<V> drawn = Drawn(dc, origin, scale, &wroteText);
        if (want.n.z > 0.999999) {
          // Facing up: a device font may write it.
          EXPECT_TRUE(wroteText || !drawn.empty());
          continue;
        }
        EXPECT_FALSE(wroteText) << "written with a device font, which lies flat";
        ASSERT_FALSE(drawn.empty());
        const double slack = 2 / scale;
        Stray flatAlong, flatUp;
        double reach = 0;
        for (const V& q : drawn) {
          double a = 0, b = 0;
          bool upright = false;
          InTextPlane(want, q, a, b, upright);
          if (upright) {
            // An upright text shows as a line in plan.
            flatUp.Keep(b, -slack, slack);
            flatAlong.Keep(a, -5 * h, 5 * h);
          } else {
            flatAlong.Keep(a, -0.1 * h - slack, 5 * h + slack);
            flatUp.Keep(b, -0.5 * h - slack, 1.5 * h + slack);
          }
          reach = std::max(reach, std::fabs(a));
        }
        EXPECT_LE(flatAlong.worst, 0) << "drawn off the text's plane seen in plan";
        EXPECT_LE(flatUp.worst, 0) << "drawn off the text's plane seen in plan";
        EXPECT_GT(reach, 1.0 * h);
      }
    }
  }
}

}  // namespace
