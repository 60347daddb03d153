// Planar regions into triangles and boundary contours, on GLU's tessellator (which
// needs no OpenGL context): odd winding, so every inner contour cuts a hole.
#include "QuorView/JTessellator.h"


#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <utility>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorView/JCurve.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "solid/GluTess.h"

namespace {

struct TessVertex {
  GLdouble xyz[3];
};

// What one GLU pass hands back through its callbacks.
struct TessState {
  // The pointers in corners, loop and loops all aim into this store, so they are good only while
  // this TessState lives. A vector here would move its elements as it grew and leave them
  // dangling.
  std::deque<TessVertex> store;  // stable addresses for GLU
  bool boundary = false;
  // Set by OnError and not cleared in between, so one error anywhere in the pass makes RunPass
  // return false.
  bool failed = false;
  std::vector<const TessVertex*> corners;  // triangles, three corners each
  std::vector<const TessVertex*> loop;
  std::vector<std::vector<const TessVertex*>> loops;
};

TessState* State(void* data) { return static_cast<TessState*>(data); }

void OnBegin(GLenum, void* data) { State(data)->loop.clear(); }

// The fill pass can append corners without looking at the primitive type, because the edge flag
// callback makes GLU send plain triangles: each run of three is one triangle.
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
  // An outline of fewer than three corners encloses nothing and is dropped here.
  if (st->boundary && st->loop.size() >= 3) st->loops.push_back(st->loop);
}

// Registered only so that GLU hands out separate triangles, never fans or strips.
void OnEdgeFlag(GLboolean, void*) {}

// GLU calls this where contours cross or vertices merge. The neighbours and their weights go
// unused because a vertex carries nothing but its position. Without this callback, input that
// crosses itself ends in an error.
void OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
  TessState* st = State(data);
  st->store.push_back({{coords[0], coords[1], coords[2]}});
  *out = &st->store.back();
}

void OnError(GLenum, void* data) { State(data)->failed = true; }

template <typename F>
_GLUfuncptr Callback(F* f) {
  // GLU takes every callback through one pointer type; void(*)() converts to and
  // from any function pointer type.
  return reinterpret_cast<_GLUfuncptr>(reinterpret_cast<void (*)()>(f));
}

// Runs the loops through GLU once. The state is filled but not emptied here, so each pass needs a
// fresh one. False means that GLU was not available or reported an error; true can still come with
// no triangles.
bool RunPass(const std::vector<JPoint3dArray>& loops, const JVector& n, bool boundary,
             TessState& st) {
  const quor::glu::Tessellator* glu = quor::glu::Tess();
  if (!glu) return false;
  GLUtesselator* t = glu->NewTess();
  if (!t) return false;
  st.boundary = boundary;
  glu->TessCallback(t, GLU_TESS_BEGIN_DATA, Callback(&OnBegin));
  glu->TessCallback(t, GLU_TESS_VERTEX_DATA, Callback(&OnVertex));
  glu->TessCallback(t, GLU_TESS_END_DATA, Callback(&OnEnd));
  glu->TessCallback(t, GLU_TESS_COMBINE_DATA, Callback(&OnCombine));
  glu->TessCallback(t, GLU_TESS_ERROR_DATA, Callback(&OnError));
  if (!boundary) glu->TessCallback(t, GLU_TESS_EDGE_FLAG_DATA, Callback(&OnEdgeFlag));
  glu->TessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  glu->TessProperty(t, GLU_TESS_BOUNDARY_ONLY, boundary ? GL_TRUE : GL_FALSE);
  // With the normal given, GLU does not fit one of its own, so the fill and boundary passes
  // project the loops the same way.
  glu->TessNormal(t, n.x, n.y, n.z);
  glu->TessBeginPolygon(t, &st);
  for (const JPoint3dArray& loop : loops) {
    glu->TessBeginContour(t);
    for (int i = 0; i < loop.GetSize(); ++i) {
      st.store.push_back({{loop[i].x, loop[i].y, loop[i].z}});
      // The same vertex serves as coordinates and as the data handed back, which is why the
      // callbacks can cast their pointer to TessVertex.
      glu->TessVertex(t, st.store.back().xyz, &st.store.back());
    }
    glu->TessEndContour(t);
  }
  // The triangles or outlines arrive through the callbacks during this call, so the state must not
  // be read before it.
  glu->TessEndPolygon(t);
  glu->DeleteTess(t);
  return !st.failed;
}

JPoint3d ToPoint(const TessVertex* v) { return JPoint3d(v->xyz[0], v->xyz[1], v->xyz[2]); }

// The cross product of the edges from a to b and from a to c, twice the triangle's area in length.
// For (0,0,0), (2,0,0), (0,1,0) it is (0,0,2), for an area of 1.
JVector Cross(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c) {
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  return JVector(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx, 0);
}

double Dot(const JVector& a, const JVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Twice the vector area of a loop (Newell): its direction is the loop's plane normal,
// counter-clockwise about it.
JVector LoopArea(const JPoint3dArray& loop) {
  // The unit square (0,0), (1,0), (1,1), (0,1) gets its whole sum from the edge (1,1) to (0,1): z
  // = (1-0)*(1+1) = 2, twice its area and positive for counter-clockwise.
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
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
    // The comparison is with the last point kept, so repeats with a non-finite point between them
    // also merge. A, A, B, C, A ends as A, B, C.
    if (out.GetSize() > 0 && out.last() == p) continue;
    out.Add(JPoint3d(p.x, p.y, p.z));
  }
  while (out.GetSize() > 1 && out.last() == out.first()) out.RemoveAt(out.GetSize() - 1);
  // An empty result is the sign for Tess to skip the loop.
  if (out.GetSize() < 3) out.RemoveAll();
  return out;
}

void AddLoops(JImage* e, double smooth, double smoothLen, std::vector<JPoint3dArray>& loops) {
  if (!e) return;
  if (e->IsA() == JSolid::desc()) {
    auto* solid = dynamic_cast<JSolid*>(e);
    if (!solid) return;
    // Every face becomes a contour of its own. Under odd winding, a region covered by two faces in
    // projection therefore drops out.
    for (int f = 0; f < solid->m_Faces.GetSize(); ++f)
      loops.push_back(solid->m_Faces[f].m_aVertex.GetPoint(0));
    return;
  }
  if (e->IsC() != JCurve::desc()) return;
  auto* curve = dynamic_cast<JCurve*>(e);
  if (curve) loops.push_back(curve->GetSmoothPoint(smooth, smoothLen));
}


// ---- GLU's own answer, recorded as older callers read it ----

// One vertex of the recorded pass: coordinates first, so the record is GLU's
// coordinate array, then its number in creation order.
struct RawVertex {
  GLdouble xyz[3];
  int index;
};

struct RawState {
  std::deque<RawVertex> vertices;
  std::vector<std::array<int, 3>> triangles;
  GLenum type = 0;
  // Corners waiting for their triangle to be completed; -1 marks an empty place.
  int first = -1, second = -1;
  bool odd = false;

  RawVertex* Push(double x, double y, double z) {
    // The number is the size before the push, so it equals the vertex's position in the deque,
    // starting at 0.
    vertices.push_back({{x, y, z}, static_cast<int>(vertices.size())});
    return &vertices.back();
  }
};

RawState* Raw(void* data) { return static_cast<RawState*>(data); }

void OnRawBegin(GLenum type, void* data) {
  RawState* st = Raw(data);
  // Each primitive starts with no waiting corners, otherwise its first triangle would join up with
  // the one before.
  st->first = st->second = -1;
  st->odd = false;
  st->type = type;
  if (type != GL_TRIANGLES && type != GL_TRIANGLE_STRIP && type != GL_TRIANGLE_FAN)
    std::fprintf(stderr, "ERROR, can't handle %d\n", static_cast<int>(type));
}

void OnRawVertex(void* vertex, void* data) {
  RawState* st = Raw(data);
  const int v = static_cast<const RawVertex*>(vertex)->index;
  switch (st->type) {
    case GL_TRIANGLES:
      if (st->first < 0) {
        st->first = v;
      } else if (st->second < 0) {
        st->second = v;
      } else {
        st->triangles.push_back({st->first, st->second, v});
        st->first = st->second = -1;
      }
      break;
    case GL_TRIANGLE_STRIP:
      if (st->first < 0) {
        st->first = v;
      } else if (st->second < 0) {
        st->second = v;
      } else {
        // Every second triangle of a strip runs the other way, so its first two corners are
        // swapped to keep one turning sense. Vertices 0 to 4 give (0,1,2), (2,1,3), (2,3,4).
        if (st->odd)
          st->triangles.push_back({st->second, st->first, v});
        else
          st->triangles.push_back({st->first, st->second, v});
        st->odd = !st->odd;
        st->first = st->second;
        st->second = v;
      }
      break;
    case GL_TRIANGLE_FAN:
      if (st->first < 0) {
        st->first = v;
      } else if (st->second < 0) {
        st->second = v;
      } else {
        // The first corner stays as the hub and only the second moves on: vertices 0 to 3 give
        // (0,1,2), (0,2,3).
        st->triangles.push_back({st->first, st->second, v});
        st->second = v;
      }
      break;
    default:
      break;  // outline loops and the like are not triangles
  }
}

void OnRawCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
  *out = Raw(data)->Push(coords[0], coords[1], coords[2]);
}

}  // namespace

// Fills m_aPoint and m_aFace from the member settings, apart from m_Faces and m_Contours. No edge
// flag callback is registered, so strips and fans can arrive and OnRawVertex has to split them.
void JTessellator::GluPass(JImagePtrArray& outlines, const JVector& normal) {
  const quor::glu::Tessellator* glu = quor::glu::Tess();
  if (!glu) return;
  GLUtesselator* t = glu->NewTess();
  if (!t) return;
  RawState st;
  glu->TessProperty(t, GLU_TESS_WINDING_RULE, m_dWindingRule);
  glu->TessCallback(t, GLU_TESS_VERTEX_DATA, Callback(&OnRawVertex));
  glu->TessCallback(t, GLU_TESS_BEGIN_DATA, Callback(&OnRawBegin));
  glu->TessCallback(t, GLU_TESS_COMBINE_DATA, Callback(&OnRawCombine));
  glu->TessNormal(t, normal.x, normal.y, normal.z);
  glu->TessProperty(t, GLU_TESS_BOUNDARY_ONLY, m_nBoundaryOnly);
  glu->TessBeginPolygon(t, &st);
  for (int i = 0; i < outlines.GetSize(); ++i) {
    JImage* e = outlines[i];
    if (!e || e->IsA() != JPolyLine::desc()) continue;
    auto* pl = dynamic_cast<JPolyLine*>(e);
    if (!pl) continue;
    const JPoint3dArray pts = pl->GetSmoothPoint(m_dCirSmooth, m_dCirMaxLen);
    glu->TessBeginContour(t);
    for (int k = 0; k < pts.GetSize(); ++k) {
      // Numbers run on across all the outlines, and vertices made by OnRawCombine take the next
      // free ones.
      RawVertex* v = st.Push(pts[k].x, pts[k].y, pts[k].z);
      glu->TessVertex(t, v->xyz, v);
    }
    glu->TessEndContour(t);
  }
  glu->TessEndPolygon(t);
  glu->DeleteTess(t);

  for (const RawVertex& v : st.vertices) m_aPoint.setPoint(v.index, JPoint3d(v.xyz[0], v.xyz[1], v.xyz[2]));
  const int n = m_aPoint.GetSize();
  // Faces are added last triangle first; the corner order within each triangle is kept.
  for (auto it = st.triangles.rbegin(); it != st.triangles.rend(); ++it) {
    const auto& tri = *it;
    if (tri[0] < 0 || tri[1] < 0 || tri[2] < 0 || tri[0] >= n || tri[1] >= n || tri[2] >= n) continue;
    m_aFace.Add(JFace3d(JVertexArray(m_aPoint[tri[0]], m_aPoint[tri[1]], m_aPoint[tri[2]])));
  }
}

namespace {

}  // namespace

JTessellator::JTessellator() : m_Normal(0, 0, 1, 0) {}

// These two values shape the curves for m_Faces and m_Contours; GluPass reads m_dCirSmooth and
// m_dCirMaxLen instead.
JTessellator::JTessellator(double smooth, double smoothLen) : JTessellator() {
  m_dSmooth = smooth;
  m_dSmoothLen = smoothLen;
}

JTessellator::~JTessellator() = default;

int JTessellator::Tess(JImage* entity, JVector normal) {
  JImagePtrArray one;
  one.Add(entity);
  return Tess(one, normal);
}

int JTessellator::Tess(JImagePtrArray& outlines, JVector normal) {
  // The recorded pass takes the caller's normal as it is and has no effect on the count returned
  // below.
  GluPass(outlines, normal);
  std::vector<JPoint3dArray> loops;
  for (int i = 0; i < outlines.GetSize(); ++i)
    AddLoops(outlines[i], m_dSmooth, m_dSmoothLen, loops);
  return Tess(loops, normal);
}

// Cleans the loops, settles one normal, then fills and outlines the region in two separate passes.
// Returns the number of faces, or 0 with faces and contours empty; m_Normal changes only once a
// usable normal is found.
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
    // The loop with the largest area stands for the plane of them all; on a tie the first one
    // stays.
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
  // The dot product is twice the loop's area as seen along n. A loop in the xz plane with normal
  // (0,0,1) gives 0, so its own normal takes over. The tolerance grows with the square of the
  // coordinates: an extent of 1000 gives 1e-6.
  if (!given || std::fabs(Dot(n, largest)) <= areaTol) {
    // Loops whose points all lie in a line end here. The negated test also turns away a length
    // that is not a number.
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
    // Makes every face counter-clockwise about n. With n = (0,0,1), the corners (0,0,0), (0,1,0),
    // (1,0,0) give -1, and swapping the last two gives +1.
    if (turn < 0) std::swap(b, c);
    JVertexArray verts;
    for (const JPoint3d& p : {a, b, c}) verts.Add(JVertex(p, JPoint3d(n.x, n.y, n.z)));
    m_Faces.Add(JFace3d(verts));
  }

  TessState edge;
  // If this pass fails the faces are still good and are still counted; only the contours stay
  // empty.
  if (RunPass(loops, n, true, edge)) {
    for (const auto& loop : edge.loops) {
      JPoint3dArray pts;
      for (const TessVertex* v : loop) pts.Add(ToPoint(v));
      m_Contours.push_back(pts);
    }
  }
  return m_Faces.GetSize();
}

// Turns the contours of the last Tess into closed polylines and returns how many were added to
// out. Without a model they keep the constructor's attributes.
int JTessellator::GetContour(JImageArray& out, JImage* model) {
  int added = 0;
  for (const JPoint3dArray& loop : m_Contours) {
    auto* pl = new JPolyLine();
    if (model) {
      // The qualified call copies only the JImage part of the model. The lines after it replace
      // what must not be shared, the identity and the cached extents, which belong to the model's
      // own geometry.
      pl->JImage::operator=(*model);
      pl->m_sGUID = CStringOpr::GetGUID();
      pl->m_nId = -1;
      pl->m_Box.clear();
      pl->m_Rect.clear();
      pl->ResetPlatform();
    }
    pl->m_Normal = JPoint3d(m_Normal.x, m_Normal.y, m_Normal.z);
    pl->m_Points = loop;
    // One zero bulge for each point, so every segment is straight.
    pl->m_Bulges.assign(static_cast<std::size_t>(loop.GetSize()), 0.0);
    pl->m_bClosed = 1;
    out.Add(pl);
    ++added;
  }
  return added;
}
