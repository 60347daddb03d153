// Planar regions into triangles and boundary contours, on GLU's tessellator (which
// needs no OpenGL context): odd winding, so every inner contour cuts a hole.
#include "QuorView/JTessellator.h"

#include <GL/glu.h>

#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JCurve.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"

namespace {

// Turns closed outlines, curves or the faces of a solid into triangles and boundary loops. The
// entity forms of Tess collect point loops through AddLoops and pass them to the loop form, which
// cleans them, settles a plane normal and runs GLU twice: once for triangles, once for outlines.
// The callbacks write into the TessState given to gluTessBeginPolygon, and the results are copied
// from there into m_Faces and m_Contours. GetContour later makes polylines from the stored
// contours, so it has something to give only after a Tess call.
struct TessVertex {
  GLdouble xyz[3];
};

// What one GLU pass hands back through its callbacks.
struct TessState {
  // GLU and the lists below keep pointers into this store until the results are read. A deque
  // leaves its elements in place on push_back, whereas a vector could move them and leave those
  // pointers dangling.
  std::deque<TessVertex> store;  // stable addresses for GLU
  bool boundary = false;
  bool failed = false;
  std::vector<const TessVertex*> corners;  // triangles, three corners each
  std::vector<const TessVertex*> loop;
  std::vector<std::vector<const TessVertex*>> loops;
};

TessState* State(void* data) { return static_cast<TessState*>(data); }

void OnBegin(GLenum, void* data) { State(data)->loop.clear(); }

void OnVertex(void* vertex, void* data) {
  TessState* st = State(data);
  const auto* v = static_cast<const TessVertex*>(vertex);
  if (st->boundary)
    st->loop.push_back(v);
  else
    st->corners.push_back(v);
}

void OnEnd(void* data) {
  TessState* st = State(data);
  // A loop of fewer than three vertices encloses nothing and is dropped.
  if (st->boundary && st->loop.size() >= 3) st->loops.push_back(st->loop);
}

// Registered only so that GLU hands out separate triangles, never fans or strips.
void OnEdgeFlag(GLboolean, void*) {}

// GLU calls this where contours cross or vertices merge and a new vertex is needed. The blend
// weights are ignored because a vertex here carries only its position. The pointer handed back in
// out is what OnVertex receives later.
void OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
  TessState* st = State(data);
  st->store.push_back({{coords[0], coords[1], coords[2]}});
  *out = &st->store.back();
}

// A single reported error makes RunPass return false for the whole pass, whatever was collected
// before it.
void OnError(GLenum, void* data) { State(data)->failed = true; }

template <typename F>
_GLUfuncptr Callback(F* f) {
  // GLU takes every callback through one pointer type; void(*)() converts to and
  // from any function pointer type.
  return reinterpret_cast<_GLUfuncptr>(reinterpret_cast<void (*)()>(f));
}

// Runs one tessellation over the loops. Use a fresh TessState for each pass, since failed, corners
// and loops are not reset here, and keep it alive while its corners or loops are read.
bool RunPass(const std::vector<JPoint3dArray>& loops, const JVector& n, bool boundary,
             TessState& st) {
  GLUtesselator* t = gluNewTess();
  if (!t) return false;
  st.boundary = boundary;
  gluTessCallback(t, GLU_TESS_BEGIN_DATA, Callback(&OnBegin));
  gluTessCallback(t, GLU_TESS_VERTEX_DATA, Callback(&OnVertex));
  gluTessCallback(t, GLU_TESS_END_DATA, Callback(&OnEnd));
  gluTessCallback(t, GLU_TESS_COMBINE_DATA, Callback(&OnCombine));
  gluTessCallback(t, GLU_TESS_ERROR_DATA, Callback(&OnError));
  if (!boundary) gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, Callback(&OnEdgeFlag));
  // A point is inside when an odd number of contours surrounds it, whichever way they are drawn. A
  // 4 by 4 square within a 10 by 10 one leaves 84 units of area even if both run the same way.
  gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessProperty(t, GLU_TESS_BOUNDARY_ONLY, boundary ? GL_TRUE : GL_FALSE);
  gluTessNormal(t, n.x, n.y, n.z);
  gluTessBeginPolygon(t, &st);
  for (const JPoint3dArray& loop : loops) {
    gluTessBeginContour(t);
    for (int i = 0; i < loop.GetSize(); ++i) {
      st.store.push_back({{loop[i].x, loop[i].y, loop[i].z}});
      // The first pointer gives GLU the position, the second is the handle it returns to OnVertex.
      // Both must stay valid until gluTessEndPolygon.
      gluTessVertex(t, st.store.back().xyz, &st.store.back());
    }
    gluTessEndContour(t);
  }
  gluTessEndPolygon(t);
  gluDeleteTess(t);
  return !st.failed;
}

JPoint3d ToPoint(const TessVertex* v) { return JPoint3d(v->xyz[0], v->xyz[1], v->xyz[2]); }

JVector Cross(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c) {
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  return JVector(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx, 0);
}

double Dot(const JVector& a, const JVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Twice the vector area of a loop (Newell): its direction is the loop's plane normal,
// counter-clockwise about it.
JVector LoopArea(const JPoint3dArray& loop) {
  double x = 0, y = 0, z = 0;
  const int n = loop.GetSize();
  for (int i = 0; i < n; ++i) {
    const JPoint3d& p = loop[i];
    const JPoint3d& q = loop[(i + 1) % n];
    x += (p.y - q.y) * (p.z + q.z);
    y += (p.z - q.z) * (p.x + q.x);
    z += (p.x - q.x) * (p.y + q.y);
  }
  return JVector(x, y, z, 0);
}

// A loop GLU can take: finite points, no repeats in a row, not closed by a repeat.
JPoint3dArray CleanLoop(const JPoint3dArray& pts) {
  JPoint3dArray out;
  for (int i = 0; i < pts.GetSize(); ++i) {
    const JPoint3d& p = pts[i];
    // Bad points are skipped before the repeat test, so A, NaN, A comes down to a single A.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
    if (out.GetSize() > 0 && out.last() == p) continue;
    out.Add(JPoint3d(p.x, p.y, p.z));
  }
  while (out.GetSize() > 1 && out.last() == out.first()) out.RemoveAt(out.GetSize() - 1);
  // An empty result is the sign for the caller to skip this loop.
  if (out.GetSize() < 3) out.RemoveAll();
  return out;
}

// A solid gives one loop per face and a curve gives its smoothed points; other entities add
// nothing.
void AddLoops(JImage* e, double smooth, double smoothLen, std::vector<JPoint3dArray>& loops) {
  if (!e) return;
  if (e->IsA() == JSolid::desc()) {
    auto* solid = dynamic_cast<JSolid*>(e);
    if (!solid) return;
    for (int f = 0; f < solid->m_Faces.GetSize(); ++f)
      loops.push_back(solid->m_Faces[f].m_aVertex.GetPoint(0));
    return;
  }
  if (e->IsC() != JCurve::desc()) return;
  auto* curve = dynamic_cast<JCurve*>(e);
  if (curve) loops.push_back(curve->GetSmoothPoint(smooth, smoothLen));
}

}  // namespace

JTessellator::JTessellator() : m_Normal(0, 0, 1, 0) {}

JTessellator::JTessellator(double smooth, double smoothLen) : JTessellator() {
  m_dSmooth = smooth;
  m_dSmoothLen = smoothLen;
}

JTessellator::~JTessellator() = default;

int JTessellator::Tess(JImage* entity, JVector normal) {
  std::vector<JPoint3dArray> loops;
  AddLoops(entity, m_dSmooth, m_dSmoothLen, loops);
  return Tess(loops, normal);
}

// The outlines are pooled into one region, so one of them can cut a hole in another.
int JTessellator::Tess(JImagePtrArray& outlines, JVector normal) {
  std::vector<JPoint3dArray> loops;
  for (int i = 0; i < outlines.GetSize(); ++i)
    AddLoops(outlines[i], m_dSmooth, m_dSmoothLen, loops);
  return Tess(loops, normal);
}

// Earlier results are cleared first, so a return of 0 leaves no faces or contours behind. The
// return value is the number of triangles.
int JTessellator::Tess(const std::vector<JPoint3dArray>& input, JVector normal) {
  m_Faces.RemoveAll();
  m_Contours.clear();

  std::vector<JPoint3dArray> loops;
  JVector largest(0, 0, 0, 0);
  double extent = 0;
  for (const JPoint3dArray& pts : input) {
    JPoint3dArray loop = CleanLoop(pts);
    if (loop.GetSize() == 0) continue;
    const JVector area = LoopArea(loop);
    // The loop with the largest area stands for the plane of the region, being the least affected
    // by rounding.
    if (area.length() > largest.length()) largest = area;
    for (int i = 0; i < loop.GetSize(); ++i)
      extent = std::max({extent, std::fabs(loop[i].x), std::fabs(loop[i].y), std::fabs(loop[i].z)});
    loops.push_back(std::move(loop));
  }
  if (loops.empty()) return 0;

  JVector n(normal.x, normal.y, normal.z, 0);
  const bool given = std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z) &&
                     n.length() >= 1e-10;
  if (given) n.Normalize();
  // Seen edge-on (or no normal at all): the loops' own plane decides.
  const double areaTol = 1e-12 * std::max(1.0, extent * extent);
  // The dot product is twice the area seen along n. A wall standing in the xz plane gives 0
  // against (0, 0, 1), so its own normal is taken instead. The tolerance grows with the square of
  // the coordinates: at an extent of 1000 it is 1e-6.
  if (!given || std::fabs(Dot(n, largest)) <= areaTol) {
    if (!(largest.length() > areaTol)) return 0;
    n = largest;
    n.Normalize();
  }
  m_Normal = n;

  TessState fill;
  if (!RunPass(loops, n, false, fill)) return 0;
  for (std::size_t k = 0; k + 2 < fill.corners.size(); k += 3) {
    const JPoint3d a = ToPoint(fill.corners[k]);
    JPoint3d b = ToPoint(fill.corners[k + 1]);
    JPoint3d c = ToPoint(fill.corners[k + 2]);
    const double turn = Dot(Cross(a, b, c), n);
    if (turn == 0) continue;  // a sliver with no area
    // Corners must run counter-clockwise about n. For (0,0), (0,1), (1,0) and n = +z the turn is
    // -1, so the last two are exchanged.
    if (turn < 0) std::swap(b, c);
    JVertexArray verts;
    for (const JPoint3d& p : {a, b, c}) verts.Add(JVertex(p, JPoint3d(n.x, n.y, n.z)));
    m_Faces.Add(JFace3d(verts));
  }

  TessState edge;
  // If the outline pass fails, the triangles are kept and m_Contours stays empty; the return value
  // does not show it.
  if (RunPass(loops, n, true, edge)) {
    for (const auto& loop : edge.loops) {
      JPoint3dArray pts;
      for (const TessVertex* v : loop) pts.Add(ToPoint(v));
      m_Contours.push_back(pts);
    }
  }
  return m_Faces.GetSize();
}

int JTessellator::GetContour(JImageArray& out, JImage* model) {
  int added = 0;
  for (const JPoint3dArray& loop : m_Contours) {
    auto* pl = new JPolyLine();
    if (model) {
      // Only the JImage part of the model is copied. The identity and the cached extents are then
      // replaced, because they belong to the model and not to the new outline.
      pl->JImage::operator=(*model);
      pl->m_sGUID = CStringOpr::GetGUID();
      pl->m_nId = -1;
      pl->m_Box.clear();
      pl->m_Rect.clear();
      pl->ResetPlatform();
    }
    pl->m_Normal = JPoint3d(m_Normal.x, m_Normal.y, m_Normal.z);
    pl->m_Points = loop;
    // One zero bulge per point: the contour consists of straight segments.
    pl->m_Bulges.assign(static_cast<std::size_t>(loop.GetSize()), 0.0);
    pl->m_bClosed = 1;
    out.Add(pl);
    ++added;
  }
  return added;
}
