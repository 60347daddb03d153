// Entity picks and selection sets: which entities of the current space a pick point, a
// window, a crossing window, a window or crossing polygon or a fence takes, filtered by
// DXF groups; with group selection on, a member taken brings its group along.
#include <strings.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbGroup.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"
#include "editor/EditorState.h"
#include "editor/EditorUtil.h"

using cadhost::Host;
using cadhost::InputQueue;

namespace cadhost {

// ---- text patterns ----

namespace {

// The bytes of the UTF-8 character at s (a stray byte counts as one character).
std::size_t CharBytes(const char* s) {
  const unsigned char c = static_cast<unsigned char>(*s);
  // The lead byte gives the length: 道 starts with 0xE9, at least 0xE0 but below 0xF0, so three
  // bytes are wanted.
  const std::size_t want = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  // Counting from one lets the callers advance even on a stray byte. The terminator is no
  // continuation byte, so a character cut short ends the count before the text is overrun.
  std::size_t n = 1;
  while (n < want && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return n;
}

// "?" and "*" count characters, not bytes, so that 道路? finds 道路中.
bool MatchOne(const char* p, const char* s) {
  for (; *p; ++p, ++s) {
    switch (*p) {
      case '*':
        // Tries the rest of the pattern at each character start, from nothing taken up to the end
        // of the text: for "a*c" on "abc" the rest "c" fails at "bc" and matches at "c". The loop
        // is left by a return, so it does not run into the next case.
        for (const char* t = s;; t += CharBytes(t)) {
          if (MatchOne(p + 1, t)) return true;
          if (!*t) return false;
        }
      case '?':
        if (!*s) return false;
        // The loop's own step adds the last byte: a three-byte character moves s by two here and
        // by one there.
        s += CharBytes(s) - 1;
        break;
      case '#':
        if (!(*s >= '0' && *s <= '9')) return false;
        break;
      case '@':
        if (!((*s >= 'a' && *s <= 'z') || (*s >= 'A' && *s <= 'Z'))) return false;
        break;
      case '`':
        // The character after a backquote goes to the plain comparison, so "`*" finds a star; a
        // backquote that ends the pattern matches nothing.
        ++p;
        if (!*p) return false;
        [[fallthrough]];
      default:
        // Letters match in either case. At the end of the text its terminator differs from the
        // pattern character, which stops the walk there.
        if (std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*s)))
          return false;
    }
  }
  // The whole text must be used up: "AB" does not find "ABC".
  return *s == '\0';
}

}  // namespace

// The first alternative that holds decides. "A*,~B*" accepts "C1" through its second part: "B*"
// fails on it and the ~ turns that into a match. An empty pattern matches only empty text.
bool WildcardMatch(const std::string& pattern, const std::string& text) {
  // Comma-separated alternatives; a leading ~ negates one.
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = start;
    while (comma < pattern.size() && pattern[comma] != ',') {
      // Steps over an escaped character, so that "`," does not end the alternative; the backquote
      // stays in the piece for MatchOne to read.
      if (pattern[comma] == '`' && comma + 1 < pattern.size()) ++comma;
      ++comma;
    }
    std::string alt = pattern.substr(start, comma - start);
    bool negate = false;
    if (!alt.empty() && alt[0] == '~') {
      negate = true;
      alt = alt.substr(1);
    }
    if (MatchOne(alt.c_str(), text.c_str()) != negate) return true;
    if (comma >= pattern.size()) return false;
    start = comma + 1;
  }
}

}  // namespace cadhost

namespace {

using cadhost::WildcardMatch;

// ---- filters ----

struct FilterNode {
  // A leaf compares one DXF group, using text for groups 0, 6 and 8 and number for 62 and 67; the
  // other kinds combine kids. A fresh node is an And, which makes the root join a plain list of
  // groups.
  enum Op { Leaf, And, Or, Xor, Not } op = And;
  int code = 0;
  std::string text;
  int number = 0;
  std::vector<FilterNode> kids;
};

// Reads groups into parent up to closer, or to the end of the list when closer is null. The cursor
// rb is shared with the recursive calls, so the outer call goes on behind the closing group. For
// <OR, LINE, ARC, OR> and then a group 62, the root gets an Or node with two leaves followed by a
// colour leaf.
bool ParseFilterSeq(const resbuf*& rb, FilterNode& parent, const char* closer, std::string& error) {
  while (rb) {
    if (rb->restype == -4) {
      const std::string op = rb->resval.rstring ? rb->resval.rstring : "";
      // The expected closer is tested before the openers, so one of another kind, such as AND>
      // inside <OR, ends in the error for unsupported operators.
      if (closer && ::strcasecmp(op.c_str(), closer) == 0) {
        rb = rb->rbnext;
        return true;
      }
      FilterNode n;
      const char* close = nullptr;
      if (::strcasecmp(op.c_str(), "<AND") == 0) {
        n.op = FilterNode::And;
        close = "AND>";
      } else if (::strcasecmp(op.c_str(), "<OR") == 0) {
        n.op = FilterNode::Or;
        close = "OR>";
      } else if (::strcasecmp(op.c_str(), "<XOR") == 0) {
        n.op = FilterNode::Xor;
        close = "XOR>";
      } else if (::strcasecmp(op.c_str(), "<NOT") == 0) {
        n.op = FilterNode::Not;
        close = "NOT>";
      } else {
        error = "filter operator \"" + op + "\" is not supported";
        return false;
      }
      rb = rb->rbnext;
      if (!ParseFilterSeq(rb, n, close, error)) return false;
      parent.kids.push_back(std::move(n));
      continue;
    }
    FilterNode leaf;
    leaf.op = FilterNode::Leaf;
    // The type group may come as RTDXF0 or as 0; both become 0, the one code Eval looks for.
    leaf.code = rb->restype == RTDXF0 ? 0 : rb->restype;
    switch (leaf.code) {
      case 0:
      case 6:
      case 8:
        leaf.text = rb->resval.rstring ? rb->resval.rstring : "";
        break;
      case 62:
      case 67:
        leaf.number = rb->resval.rint;
        break;
      default:
        // A group that Eval has no test for refuses the whole filter, since skipping it would
        // silently change what is selected.
        error = "filter group " + std::to_string(rb->restype) + " is not supported";
        return false;
    }
    parent.kids.push_back(std::move(leaf));
    rb = rb->rbnext;
  }
  // The list ran out inside an open operator. At the top level closer is null and running out is
  // the normal end.
  if (closer) {
    error = std::string("filter group not closed with \"") + closer + "\"";
    return false;
  }
  return true;
}

// Tests one open entity against the tree. An And or Not without kids holds and an Or without kids
// does not, so an empty filter list lets every entity through.
bool Eval(const FilterNode& n, const AcDbEntity* e, AcDbObjectId spaceId, AcDbDatabase* db) {
  switch (n.op) {
    case FilterNode::Leaf:
      switch (n.code) {
        case 0:
          return e->isA() && WildcardMatch(n.text, e->isA()->dxfName());
        case 8:
          return WildcardMatch(n.text, e->layer());
        case 6:
          return WildcardMatch(n.text, e->linetype());
        case 62:
          return e->colorIndex() == n.number;
        case 67:
          // Looks at the space being searched rather than at the entity, so the answer is the same
          // for the whole search: a nonzero 67 holds when that space is not model space.
          return (n.number != 0) == (db && spaceId != db->modelSpaceId());
        default:
          return false;
      }
    case FilterNode::And:
      for (const auto& k : n.kids)
        if (!Eval(k, e, spaceId, db)) return false;
      return true;
    case FilterNode::Or:
      for (const auto& k : n.kids)
        if (Eval(k, e, spaceId, db)) return true;
      return false;
    case FilterNode::Xor: {
      int hits = 0;
      for (const auto& k : n.kids) hits += Eval(k, e, spaceId, db) ? 1 : 0;
      // Exactly one operand may hold, however many there are: three true ones give 3 hits and the
      // node is false.
      return hits == 1;
    }
    case FilterNode::Not:
      for (const auto& k : n.kids)
        if (Eval(k, e, spaceId, db)) return false;
      return true;
  }
  return false;
}

// ---- geometry of a test in display coordinates ----

struct Rect {
  // Contains and the overlap tests need x0 <= x1 and y0 <= y1, so whoever fills a Rect sorts the
  // corners first. The edges count as inside.
  double x0, y0, x1, y1;
  bool Contains(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct P2 {
  double x, y;
};

// Twice the signed area of triangle abc: positive when c lies to the left of the line from a to b,
// negative to the right, zero on it. With a (0,0), b (1,0) and c (0,1) it is 1.
double Cross(P2 a, P2 b, P2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// True when the segments cross or merely touch. The first test wants the ends of each segment
// strictly on opposite sides of the other; shared ends and overlaps on one line have a zero
// product and are left to the second test.
bool SegmentsCross(P2 a, P2 b, P2 c, P2 d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  // A zero product puts r on the line through p and q, and the range checks then keep it between
  // the two ends.
  auto on = [](P2 p, P2 q, P2 r, double cr) {
    return cr == 0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  return on(c, d, a, d1) || on(c, d, b, d2) || on(a, b, c, d3) || on(a, b, d, d4);
}

// An end inside settles it, which also covers a segment lying wholly within; otherwise the segment
// has to cross or touch one of the four sides.
bool SegmentTouchesRect(P2 a, P2 b, const Rect& r) {
  if (r.Contains(a.x, a.y) || r.Contains(b.x, b.y)) return true;
  const P2 c[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
  for (int i = 0; i < 4; ++i)
    if (SegmentsCross(a, b, c[i], c[(i + 1) % 4])) return true;
  return false;
}

// Drops the display depth, so the hit tests work in the plane of the view.
P2 ToDisplay(const AcGePoint3d& w) {
  ads_point in = {w.x, w.y, w.z}, out;
  cadhost::WorldToDisplay(in, out);
  return {out[0], out[1]};
}

// The entity's outline in display coordinates: sample points of a curve, else the
// corners of its extents.
bool Outline(const AcDbEntity* e, std::vector<P2>& pts, bool& isPath) {
  // isPath tells the caller how to read pts: true means consecutive points along a curve, false
  // means box corners in no useful order, from which Bounds has to make the sides.
  pts.clear();
  isPath = false;
  if (const AcDbCurve* c = AcDbCurve::cast(e)) {
    AcGePoint3dArray s;
    // A curve that yields no samples falls through to its extents.
    if (c->getSamplePoints(32, s) == Acad::eOk && s.length() > 0) {
      for (int i = 0; i < s.length(); ++i) pts.push_back(ToDisplay(s[i]));
      isPath = true;
      return true;
    }
  }
  AcDbExtents ext;
  // With neither samples nor extents there is nothing to measure, and Hits reports no hit.
  if (e->getGeomExtents(ext) != Acad::eOk) return false;
  const AcGePoint3d a = ext.minPoint(), b = ext.maxPoint();
  // The three low bits of i choose minimum or maximum for x, y and z: i = 5 gives (b.x, a.y, b.z).
  // Two opposite corners would not be enough, because in a turned view other corners can lie
  // further out.
  for (int i = 0; i < 8; ++i)
    pts.push_back(ToDisplay(AcGePoint3d(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z)));
  return true;
}

struct Bounds {
  // Starts inside out, so the first point added sets both ends of both ranges.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void Add(P2 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
};

enum class Test { Window, Crossing, Fence, Point, WindowPolygon, CrossingPolygon };

// What to test against, in display coordinates. Window and Crossing use rect, Fence and the two
// polygon tests use fence, and Point uses point with aperture.
struct Region {
  Test test;
  Rect rect{0, 0, 0, 0};
  std::vector<P2> fence;  // the fence, or the polygon's corners (closed implicitly)
  P2 point{0, 0};
  double aperture = 0;
};

// Inside the polygon or on its boundary (even-odd rule, so a concave outline works).
bool InPolygon(P2 p, const std::vector<P2>& poly) {
  bool in = false;
  const std::size_t n = poly.size();
  // j trails i by one and starts at the last corner, so the closing side is tested without
  // repeating the first corner in the list.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const P2 a = poly[j], b = poly[i];
    const double cr = Cross(a, b, p);
    // The boundary is settled here first, because the count below is not exact for a point lying
    // on a side.
    if (cr == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
        p.y <= std::max(a.y, b.y))
      return true;
    // Counts the sides met by a ray going right from p. In the square (0,0) to (10,10), the point
    // (5,5) meets only the side at x = 10, so in flips once and stays true. The first half skips
    // horizontal sides, so the division is never by zero, and it counts a corner on the ray for
    // one side of a passing outline, not for both.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
  }
  return in;
}

// The segment passes from one side of a polygon edge to the other (touching is not
// crossing: a piece may end on the boundary and still lie inside).
bool CrossesPolygon(P2 a, P2 b, const std::vector<P2>& poly) {
  const std::size_t n = poly.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const P2 c = poly[j], d = poly[i];
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    // Unlike SegmentsCross this has no touching case: TouchesPolygon wants contact to count, while
    // the window polygon must still accept a piece that ends on its boundary.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  }
  return false;
}

bool TouchesPolygon(P2 a, P2 b, const std::vector<P2>& poly) {
  // An end inside covers pieces lying wholly within the polygon; the loop below finds those that
  // pass through with both ends outside.
  if (InPolygon(a, poly) || InPolygon(b, poly)) return true;
  const std::size_t n = poly.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    if (SegmentsCross(a, b, poly[j], poly[i])) return true;
  return false;
}

// The outline as segments: a path's own, or the four sides of a box.
std::vector<std::pair<P2, P2>> Segments(const std::vector<P2>& pts, bool path) {
  std::vector<std::pair<P2, P2>> out;
  if (path) {
    // A path of one sample becomes a segment of no length, so the polygon tests still get
    // something to look at.
    if (pts.size() == 1) out.push_back({pts[0], pts[0]});
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) out.push_back({pts[i], pts[i + 1]});
    return out;
  }
  Bounds b;
  for (P2 p : pts) b.Add(p);
  const P2 c[4] = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
  for (int i = 0; i < 4; ++i) out.push_back({c[i], c[(i + 1) % 4]});
  return out;
}

// Distance from p to the nearest point of the segment, not of the endless line, which is why t is
// held between 0 and 1. For p (5,3), a (0,0) and b (10,0), t is 50 / 100 = 0.5 and the distance 3.
// When a equals b, t stays 0 and the distance is to a.
double DistToSegment(P2 p, P2 a, P2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
  return std::sqrt(qx * qx + qy * qy);
}

// Decides whether an open entity is taken by the region. The extents give cheap answers for
// rectangles and polygons; what they leave open goes to the outline, where a path is tested piece
// by piece and a box by its area.
bool Hits(const AcDbEntity* e, const Region& r) {
  // A quick answer from the extents when they decide it.
  AcDbExtents ext;
  if (r.test == Test::WindowPolygon || r.test == Test::CrossingPolygon) {
    if (e->getGeomExtents(ext) == Acad::eOk) {
      Bounds b, pb;
      const AcGePoint3d a = ext.minPoint(), c = ext.maxPoint();
      for (int i = 0; i < 8; ++i) b.Add(ToDisplay(AcGePoint3d(i & 1 ? c.x : a.x, i & 2 ? c.y : a.y, i & 4 ? c.z : a.z)));
      for (P2 p : r.fence) pb.Add(p);
      // When the boxes around the entity and the polygon are apart, neither polygon test can
      // succeed.
      if (b.x1 < pb.x0 || b.x0 > pb.x1 || b.y1 < pb.y0 || b.y0 > pb.y1) return false;
    }
  }
  if (r.test == Test::Window || r.test == Test::Crossing) {
    if (e->getGeomExtents(ext) == Acad::eOk) {
      Bounds b;
      const AcGePoint3d a = ext.minPoint(), c = ext.maxPoint();
      for (int i = 0; i < 8; ++i) b.Add(ToDisplay(AcGePoint3d(i & 1 ? c.x : a.x, i & 2 ? c.y : a.y, i & 4 ? c.z : a.z)));
      // Extents inside the rectangle put the entity inside too, which satisfies a window and a
      // crossing alike.
      if (b.x0 >= r.rect.x0 && b.x1 <= r.rect.x1 && b.y0 >= r.rect.y0 && b.y1 <= r.rect.y1) return true;
      // Extents apart from the rectangle rule out both. A partial overlap falls through, since the
      // curve itself may still miss the rectangle.
      if (b.x1 < r.rect.x0 || b.x0 > r.rect.x1 || b.y1 < r.rect.y0 || b.y0 > r.rect.y1) return false;
    }
  }
  std::vector<P2> pts;
  bool path = false;
  if (!Outline(e, pts, path)) return false;
  switch (r.test) {
    case Test::WindowPolygon:
      // Wholly inside: every piece inside and none leaving through the boundary (a
      // concave outline's notch passes between two inside points).
      for (const auto& [a, b] : Segments(pts, path))
        if (!InPolygon(a, r.fence) || !InPolygon(b, r.fence) || CrossesPolygon(a, b, r.fence)) return false;
      return true;
    case Test::CrossingPolygon: {
      for (const auto& [a, b] : Segments(pts, path))
        if (TouchesPolygon(a, b, r.fence)) return true;
      // A path is just its line: a closed curve drawn around the polygon without touching it is
      // not taken.
      if (path) return false;
      // A box around the whole polygon takes it too.
      Bounds b;
      for (P2 p : pts) b.Add(p);
      const Rect box{b.x0, b.y0, b.x1, b.y1};
      // No side of the box touched the polygon, so the polygon lies wholly inside the box or
      // wholly outside it, and one corner tells which. PolygonRegion's minimum of three corners
      // keeps fence[0] valid.
      return box.Contains(r.fence[0].x, r.fence[0].y);
    }
    case Test::Window:
      // The rectangle has no notches, so when both ends of a piece are inside, the straight piece
      // between them is as well; checking the points is enough.
      for (P2 p : pts)
        if (!r.rect.Contains(p.x, p.y)) return false;
      return true;
    case Test::Crossing:
      if (path) {
        // One sample makes no segment for the loop below, so it is checked as a point.
        if (pts.size() == 1) return r.rect.Contains(pts[0].x, pts[0].y);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
          if (SegmentTouchesRect(pts[i], pts[i + 1], r.rect)) return true;
        return false;
      } else {
        Bounds b;
        for (P2 p : pts) b.Add(p);
        // A box counts as filled, so overlap is enough, even when the rectangle lies wholly inside
        // the box.
        return !(b.x1 < r.rect.x0 || b.x0 > r.rect.x1 || b.y1 < r.rect.y0 || b.y0 > r.rect.y1);
      }
    case Test::Fence:
      if (path) {
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
          for (std::size_t j = 0; j + 1 < r.fence.size(); ++j)
            if (SegmentsCross(pts[i], pts[i + 1], r.fence[j], r.fence[j + 1])) return true;
        return false;
      } else {
        // An entity without a path is met by its box: a fence line that passes through the box or
        // ends in it takes the entity.
        Bounds b;
        for (P2 p : pts) b.Add(p);
        const Rect box{b.x0, b.y0, b.x1, b.y1};
        for (std::size_t j = 0; j + 1 < r.fence.size(); ++j)
          if (SegmentTouchesRect(r.fence[j], r.fence[j + 1], box)) return true;
        return false;
      }
    case Test::Point:
      if (path) {
        // Passing the point as both ends gives the plain distance to it.
        if (pts.size() == 1) return DistToSegment(r.point, pts[0], pts[0]) <= r.aperture;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
          if (DistToSegment(r.point, pts[i], pts[i + 1]) <= r.aperture) return true;
        return false;
      } else {
        Bounds b;
        for (P2 p : pts) b.Add(p);
        // The box is grown by the aperture on each side, and a pick anywhere within it counts, not
        // just one near an edge.
        return r.point.x >= b.x0 - r.aperture && r.point.x <= b.x1 + r.aperture && r.point.y >= b.y0 - r.aperture &&
               r.point.y <= b.y1 + r.aperture;
      }
  }
  return false;
}

AcDbDatabase* WorkingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// Every entity of the current space that the region takes and the filter lets through, in
// drawing order.
bool Collect(const Region* r, const FilterNode* filter, std::vector<AcDbObjectId>& out, bool topmostOnly = false) {
  // False means that the space could not be read; a search that finds nothing still returns true
  // with out unchanged. Found ids are appended to out, except with topmostOnly.
  AcDbDatabase* db = WorkingDb();
  if (!db) return false;
  const AcDbObjectId space = db->currentSpaceId();
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, space, AcDb::kForRead) != Acad::eOk) return false;
  // The list is held locally so that the block record is closed again before its entities are
  // opened one after another.
  const std::vector<AcDbObjectId> ids = rec->entityIds();
  rec->close();
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;  // erased or busy: passed over
    // A null region or filter sets no limit, so with both null each entity that opens is taken.
    const bool take = (!r || Hits(e, *r)) && (!filter || Eval(*filter, e, space, db));
    e->close();
    if (take) {
      // Later entities in drawing order lie on top, so dropping the earlier hit leaves the topmost
      // one. This also clears whatever the caller had in out.
      if (topmostOnly) out.clear();
      out.push_back(id);
    }
  }
  return true;
}

double Aperture() {
  Host& h = Host::Current();
  cadhost::SysVarValue size, screen;
  h.Vars().Get("VIEWSIZE", size);
  h.Vars().Get("SCREENSIZE", screen);
  // Height of one pixel in display units: a view 100 high on a screen of 1000 pixels gives 0.1,
  // and a PICKBOX of 3 then reaches 0.3 around the pick. Without a screen height one unit per
  // pixel is used.
  const double px = screen.point[1] > 0 ? size.real / screen.point[1] : 1.0;
  // At least one pixel, because a PICKBOX of 0 would demand an exact hit.
  return std::max(1, h.Vars().GetShort("PICKBOX", 3)) * px;
}

Region PointRegion(const ads_point ucs) {
  Region r;
  r.test = Test::Point;
  ads_point w, d;
  cadhost::UcsToWorld(ucs, w);
  cadhost::WorldToDisplay(w, d);
  r.point = {d[0], d[1]};
  r.aperture = Aperture();
  return r;
}

// The corners may come in either order. They are sorted after the conversion to display, since a
// turned UCS can change which of them is left or lower.
Region RectRegion(Test t, const ads_point a, const ads_point b) {
  ads_point wa, wb, da, db;
  cadhost::UcsToWorld(a, wa);
  cadhost::UcsToWorld(b, wb);
  cadhost::WorldToDisplay(wa, da);
  cadhost::WorldToDisplay(wb, db);
  Region r;
  r.test = t;
  r.rect = {std::min(da[0], db[0]), std::min(da[1], db[1]), std::max(da[0], db[0]), std::max(da[1], db[1])};
  return r;
}

// A polygon's corners in display coordinates; a last corner repeating the first (an
// outline closed back on itself) is dropped.
bool PolygonRegion(Test t, const std::vector<std::array<double, 3>>& ucs, Region& r) {
  r.test = t;
  r.fence.clear();
  for (const auto& c : ucs) {
    ads_point in = {c[0], c[1], c[2]}, w, d;
    cadhost::UcsToWorld(in, w);
    cadhost::WorldToDisplay(w, d);
    const P2 p{d[0], d[1]};
    // A corner given twice in a row would make a side of no length and count towards the three
    // needed.
    if (!r.fence.empty() && p.x == r.fence.back().x && p.y == r.fence.back().y) continue;
    r.fence.push_back(p);
  }
  if (r.fence.size() > 1 && r.fence.back().x == r.fence.front().x && r.fence.back().y == r.fence.front().y)
    r.fence.pop_back();
  // The count is taken after repeats are dropped: three clicks on two places are refused. On false
  // r must not go to Hits.
  return r.fence.size() >= 3;
}

// With the group bit of PICKSTYLE set, an entity taken by a pick, an outline or as the
// last one brings
// the other members of each selectable group it is in (those of the current space that
// pass the filter), after it in the group's order.
void AddGroups(std::vector<AcDbObjectId>& ids, const FilterNode* filter) {
  // Tests one bit, so PICKSTYLE 1 and 3 go on while 0 and 2 leave ids as they are.
  if (!(Host::Current().Vars().GetShort("PICKSTYLE", 1) & 1)) return;
  AcDbDatabase* db = WorkingDb();
  if (!db) return;
  const AcDbObjectId space = db->currentSpaceId();
  std::vector<AcDbObjectId> out;
  std::unordered_set<AcDbObjectId> seen;  // a window takes hundreds of thousands
  out.reserve(ids.size());
  auto add = [&](AcDbObjectId id) {
    if (seen.insert(id).second) out.push_back(id);
  };
  for (const AcDbObjectId& id : ids) {
    // Added before it is opened, so an entity that cannot be opened now keeps its place in the
    // selection.
    add(id);
    std::vector<AcDbObjectId> groups;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    // The reactor ids are taken while the entity is open, and the entity is closed before groups
    // and members are opened, as it is itself among those members.
    groups = e->cadhostReactors();
    e->close();
    for (const AcDbObjectId& gid : groups) {
      AcDbGroup* g = nullptr;
      // Reactors that do not open as a group are passed over.
      if (acdbOpenObject(g, gid, AcDb::kForRead) != Acad::eOk) continue;
      AcDbObjectIdArray members;
      // For a group that is not selectable the member list stays empty and the loop below does
      // nothing.
      if (g->isSelectable()) g->allEntityIds(members);
      g->close();
      // Goes one step: the outer loop runs over ids, not over what is added here. With groups {a,
      // b} and {b, c}, picking a brings b but not c.
      for (int i = 0; i < members.length(); ++i) {
        AcDbEntity* m = nullptr;
        if (acdbOpenObject(m, members[i], AcDb::kForRead) != Acad::eOk) continue;
        // Group membership does not override the filter, and members in another space or inside a
        // block are left out.
        const bool take = m->ownerId() == space && (!filter || Eval(*filter, m, space, db));
        m->close();
        if (take) add(members[i]);
      }
    }
  }
  ids = std::move(out);
}

cadhost::EditorState& State() { return Host::Current().Editor(); }

// Stores the ids under a fresh number and writes the set's name to ss. The counter goes on after a
// set is freed, so a stale name does not come to mean a newer set.
void NewSet(std::vector<AcDbObjectId> ids, ads_name ss) {
  cadhost::EditorState& st = State();
  const int64_t n = st.nextSet++;
  st.sets[n] = cadhost::SelectionSet(std::move(ids));
  ss[0] = n;
  ss[1] = cadhost::kSelectionSetMark;
}

// Null for a name without the selection-set mark or for a freed set. The pointer goes into the map
// and holds until that set is erased; adding other sets does not move it.
cadhost::SelectionSet* SetOf(const ads_name ss) {
  if (!ss || ss[1] != cadhost::kSelectionSetMark) return nullptr;
  auto it = State().sets.find(ss[0]);
  return it == State().sets.end() ? nullptr : &it->second;
}

bool IsEntityName(const ads_name n) { return n && n[1] != cadhost::kSelectionSetMark && n[0] != 0; }

// Keeps the first place of a repeated id, so the set follows the order in which entities were
// chosen.
void AddUnique(std::vector<AcDbObjectId>& v, AcDbObjectId id) {
  if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}

// Last in the current space's drawing order among the entities that can be opened; a null id when
// there are none.
AcDbObjectId LastEntity() {
  std::vector<AcDbObjectId> all;
  Collect(nullptr, nullptr, all);
  return all.empty() ? AcDbObjectId() : all.back();
}

// Asks for entities: picks, windows (left to right), crossings (right to left), W, C,
// WP, CP, F, P, L, ALL, until Enter.
int AskSelection(const FilterNode* filter, std::vector<AcDbObjectId>& out, bool single) {
  Host& h = Host::Current();
  const char* prompt = "\nSelect objects: ";
  h.Prompt(prompt);
  double last[3];
  auto askPoint = [&](const char* p, ads_point pt) { return acedGetPoint(nullptr, p, pt); };
  for (;;) {
    InputQueue::Item it = h.ReadAnswer(false);
    // Leaves at once with RTCAN. acedSSGet then returns before it makes a set, so what was
    // gathered so far is dropped and "previous" stays as it was.
    if (it.kind == InputQueue::Kind::Cancel) return RTCAN;
    if (it.kind == InputQueue::Kind::Move) continue;
    if (it.kind == InputQueue::Kind::Name) {
      AcDbObjectId id;
      if (acdbGetObjectId(id, it.name) == Acad::eOk) AddUnique(out, id);
      if (single) return RTNORM;
      continue;
    }
    ads_point p;
    bool havePoint = false;
    if (it.kind == InputQueue::Kind::Pick) {
      cadhost::WorldToUcs(it.point, p);
      havePoint = true;
    } else {
      // Enter gives empty text, and so does an input queue that has run dry; both finish the
      // selection with what has been gathered.
      if (it.text.empty()) return RTNORM;
      // Needed by the "@" forms, which are offsets: "@5,0" after the point (10,10) means (15,10).
      cadhost::LastPointUcs(last);
      if (cadhost::ParsePointText(it.text, last, p)) {
        havePoint = true;
      } else {
        std::string kw = it.text;
        for (char& c : kw) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A leading underscore is allowed, so "_W" and "W" are the same option.
        if (!kw.empty() && kw[0] == '_') kw = kw.substr(1);
        std::vector<AcDbObjectId> got;
        if (kw == "W" || kw == "WINDOW" || kw == "C" || kw == "CROSSING") {
          ads_point a, b;
          if (askPoint("\nSpecify first corner: ", a) != RTNORM) return RTCAN;
          if (askPoint("\nSpecify opposite corner: ", b) != RTNORM) return RTCAN;
          // The first letter tells window from crossing, for the short and the long spelling
          // alike.
          const Region r = RectRegion(kw[0] == 'W' ? Test::Window : Test::Crossing, a, b);
          Collect(&r, filter, got);
          AddGroups(got, filter);
        } else if (kw == "WP" || kw == "WPOLYGON" || kw == "CP" || kw == "CPOLYGON") {
          std::vector<std::array<double, 3>> corners;
          ads_point a;
          const char* ask = "\nFirst polygon point: ";
          // Whatever ends the point prompt ends the polygon too. With fewer than three distinct
          // corners nothing is collected and the user reads "0 found".
          while (askPoint(ask, a) == RTNORM) {
            corners.push_back({a[0], a[1], a[2]});
            ask = "\nSpecify endpoint of line: ";
          }
          Region r;
          if (PolygonRegion(kw[0] == 'W' ? Test::WindowPolygon : Test::CrossingPolygon, corners, r)) {
            Collect(&r, filter, got);
            AddGroups(got, filter);
          }
        } else if (kw == "F" || kw == "FENCE") {
          Region r;
          r.test = Test::Fence;
          ads_point a;
          while (askPoint("\nSpecify fence point: ", a) == RTNORM) {
            ads_point w, d;
            cadhost::UcsToWorld(a, w);
            cadhost::WorldToDisplay(w, d);
            r.fence.push_back({d[0], d[1]});
          }
          if (r.fence.size() >= 2) {
            Collect(&r, filter, got);
            AddGroups(got, filter);
          }
        } else if (kw == "P" || kw == "PREVIOUS") {
          got = State().previous;
        } else if (kw == "L" || kw == "LAST") {
          const AcDbObjectId id = LastEntity();
          if (!id.isNull()) got.push_back(id);
          AddGroups(got, filter);
        } else if (kw == "ALL") {
          Collect(nullptr, filter, got);
        } else {
          h.Print("\n*Invalid selection*\nExpects a point or Window/Last/Crossing/Fence/WPolygon/CPolygon/ALL/Previous");
          h.Prompt(prompt);
          continue;
        }
        // Answers add up until Enter. The count printed next is of this answer's hits, including
        // entities that were already selected.
        for (const auto& id : got) AddUnique(out, id);
        h.Print("\n" + std::to_string(got.size()) + " found");
        if (single) return RTNORM;
        h.Prompt(prompt);
        continue;
      }
    }
    if (havePoint) {
      std::vector<AcDbObjectId> got;
      const Region r = PointRegion(p);
      // A pick takes just the topmost entity under it, and AddGroups may widen that further down.
      Collect(&r, filter, got, true);
      if (got.empty()) {
        // Nothing under the pick: it is the first corner of a window or crossing.
        ads_point b;
        // The pick already given serves as first corner, so just the opposite one is asked for.
        if (acedGetCorner(p, "\nSpecify opposite corner: ", b) != RTNORM) return RTCAN;
        ads_point wa, wb, da, db;
        cadhost::UcsToWorld(p, wa);
        cadhost::UcsToWorld(b, wb);
        cadhost::WorldToDisplay(wa, da);
        cadhost::WorldToDisplay(wb, db);
        // Left and right are judged on the display, not in the UCS, which may be turned. A second
        // corner straight above or below the first counts as a window.
        const Region rr = RectRegion(db[0] >= da[0] ? Test::Window : Test::Crossing, p, b);
        Collect(&rr, filter, got);
      }
      AddGroups(got, filter);
      for (const auto& id : got) AddUnique(out, id);
      h.Print("\n" + std::to_string(got.size()) + " found");
      // One answer is enough in single mode, even an empty one; acedSSGet turns an empty result
      // into RTERROR.
      if (single) return RTNORM;
      h.Prompt(prompt);
    }
  }
}

}  // namespace

// Reads the filter, gathers ids by the chosen mode, then stores them as a new set named in ss and
// as "previous". Sets stay in the host's table until acedSSFree. Points and polygon corners are in
// the current UCS.
int acedSSGet(const ACHAR* mode, const void* pt1, const void* pt2, const resbuf* filterList, ads_name ss) {
  if (!ss) return RTERROR;
  Host& h = Host::Current();
  FilterNode filter;
  const FilterNode* f = nullptr;
  if (filterList) {
    std::string error;
    const resbuf* rb = filterList;
    // rb is a local cursor, so the caller's list is left as it came. No closer is passed, as the
    // top level ends with the list.
    if (!ParseFilterSeq(rb, filter, nullptr, error)) {
      h.Message("Selection filter refused: " + error + ".");
      return RTERROR;
    }
    f = &filter;
  }
  if (!WorkingDb()) return RTERROR;
  std::vector<AcDbObjectId> ids;
  std::string m = mode ? mode : "";
  for (char& c : m) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!m.empty() && m[0] == '_') m = m.substr(1);
  // Without a mode, or with ":S" or ":E", the user is asked; ":S" alone stops after one answer.
  if (m.empty() || m == ":S" || m == ":E") {
    const int st = AskSelection(f, ids, m == ":S");
    if (st != RTNORM) return st;
  } else if (m == "W" || m == "C") {
    if (!pt1 || !pt2) return RTERROR;
    const Region r = RectRegion(m == "W" ? Test::Window : Test::Crossing, static_cast<const double*>(pt1),
                                static_cast<const double*>(pt2));
    Collect(&r, f, ids);
    AddGroups(ids, f);
  } else if (m == "WP" || m == "CP") {
    // The corners come as a chain of point buffers, in the current UCS.
    std::vector<std::array<double, 3>> corners;
    for (const resbuf* rb = static_cast<const resbuf*>(pt1); rb; rb = rb->rbnext)
      if (rb->restype == RTPOINT || rb->restype == RT3DPOINT)
        corners.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]});
    Region r;
    if (!PolygonRegion(m == "WP" ? Test::WindowPolygon : Test::CrossingPolygon, corners, r)) {
      h.Message("Selection polygon needs three corners.");
      return RTERROR;
    }
    Collect(&r, f, ids);
    AddGroups(ids, f);
  } else if (m == "F") {
    Region r;
    r.test = Test::Fence;
    for (const resbuf* rb = static_cast<const resbuf*>(pt1); rb; rb = rb->rbnext) {
      if (rb->restype != RTPOINT && rb->restype != RT3DPOINT) continue;
      ads_point w, d;
      cadhost::UcsToWorld(rb->resval.rpoint, w);
      cadhost::WorldToDisplay(w, d);
      r.fence.push_back({d[0], d[1]});
    }
    if (r.fence.size() < 2) return RTERROR;
    Collect(&r, f, ids);
    AddGroups(ids, f);
  } else if (m == "P") {
    // Entities may have gone since the list was kept, so those no longer resident are left out.
    for (const auto& id : State().previous)
      if (id.isResident()) ids.push_back(id);
  } else if (m == "L") {
    const AcDbObjectId id = LastEntity();
    if (!id.isNull()) ids.push_back(id);
    AddGroups(ids, f);
  } else if (m == "X" || m == "A") {
    Collect(nullptr, f, ids);
  } else if (m == "I") {
    for (const auto& id : State().pickfirst)
      if (id.isResident()) ids.push_back(id);
  } else {
    h.Message("Selection mode \"" + m + "\" is not supported.");
    return RTERROR;
  }
  // Finding nothing is an error return: ss is not written and "previous" keeps the last selection
  // that found something.
  if (ids.empty()) return RTERROR;
  // Copied before the move below, which empties ids.
  State().previous = ids;
  NewSet(std::move(ids), ss);
  return RTNORM;
}

int acedSSFree(const ads_name ss) {
  // Frees the set alone; its entities and the "previous" list are untouched. A second call with
  // the same name returns RTERROR.
  if (!SetOf(ss)) return RTERROR;
  State().sets.erase(ss[0]);
  return RTNORM;
}

int acedSSLength(const ads_name ss, int32_t* length) {
  const auto* s = SetOf(ss);
  if (!s || !length) return RTERROR;
  *length = static_cast<int32_t>(s->ids.size());
  return RTNORM;
}

int acedSSName(const ads_name ss, int32_t index, ads_name entity) {
  const auto* s = SetOf(ss);
  // Indexes run from 0 to the length less one; a caller stepping through a set can stop at the
  // first RTERROR.
  if (!s || !entity || index < 0 || static_cast<std::size_t>(index) >= s->ids.size()) return RTERROR;
  acdbGetAdsName(entity, s->ids[index]);
  return RTNORM;
}

// Without an entity it makes a new set, empty or a copy of ss. With an entity and no ss it makes a
// set of one. With both it adds to ss itself and returns the same name, and an entity already in
// the set still gives RTNORM.
int acedSSAdd(const ads_name entity, const ads_name ss, ads_name result) {
  if (!result) return RTERROR;
  cadhost::SelectionSet* existing = ss ? SetOf(ss) : nullptr;
  if (ss && !existing) return RTERROR;
  if (!entity) {
    NewSet(existing ? existing->ids : std::vector<AcDbObjectId>{}, result);
    return RTNORM;
  }
  if (!IsEntityName(entity)) return RTERROR;
  AcDbObjectId id;
  if (acdbGetObjectId(id, entity) != Acad::eOk) return RTERROR;
  if (!existing) {
    NewSet({id}, result);
    return RTNORM;
  }
  existing->Add(id);
  result[0] = ss[0];
  result[1] = ss[1];
  return RTNORM;
}

int acedSSDel(const ads_name entity, const ads_name ss) {
  auto* s = SetOf(ss);
  AcDbObjectId id;
  if (!s || !IsEntityName(entity) || acdbGetObjectId(id, entity) != Acad::eOk) return RTERROR;
  return s->Remove(id) ? RTNORM : RTERROR;
}

int acedSSMemb(const ads_name entity, const ads_name ss) {
  const auto* s = SetOf(ss);
  AcDbObjectId id;
  if (!s || !IsEntityName(entity) || acdbGetObjectId(id, entity) != Acad::eOk) return RTERROR;
  return s->Has(id) ? RTNORM : RTERROR;
}

int cadhostOpenSelectionSets() { return static_cast<int>(State().sets.size()); }

int acedEntSel(const ACHAR* prompt, ads_name entity, ads_point pickPoint) {
  if (!entity) return RTERROR;
  Host& h = Host::Current();
  for (;;) {
    ads_point p;
    h.initFlags = 0;
    const int st = acedGetPoint(nullptr, prompt ? prompt : "\nSelect object: ", p);
    if (st != RTNORM) return st;
    std::vector<AcDbObjectId> got;
    const Region r = PointRegion(p);
    Collect(&r, nullptr, got, true);
    // Handed back before the hit is checked, so the caller has the point even when nothing was
    // selected.
    if (pickPoint)
      for (int i = 0; i < 3; ++i) pickPoint[i] = p[i];
    if (got.empty()) {
      h.Print("\nNothing selected.");
      return RTERROR;
    }
    acdbGetAdsName(entity, got.back());
    return RTNORM;
  }
}

namespace {

// What a nested pick found: the innermost entity, the transform from the block it lies
// in to world coordinates, and the block references around it, innermost first.
struct NestedHit {
  AcDbObjectId entity;
  AcGeMatrix3d xform;
  std::vector<AcDbObjectId> refs;
};

// Hit test of an entity kept in block coordinates: a copy in world coordinates is tested.
bool HitsIn(const AcDbEntity* e, const AcGeMatrix3d& toWorld, const Region& r) {
  // In world coordinates already, so the copy is spared.
  if (toWorld.isEqualTo(AcGeMatrix3d::kIdentity)) return Hits(e, r);
  // The drawing's own entity must not move, so a clone is transformed and freed on return. An
  // entity that cannot be cloned or transformed counts as not hit.
  std::unique_ptr<AcDbEntity> copy(AcDbEntity::cast(e->clone()));
  if (!copy || copy->transformBy(toWorld) != Acad::eOk) return false;
  return Hits(copy.get(), r);
}

// Goes into the picked block reference: its attributes are on top of its block's
// entities, the topmost entity of the block that the pick takes is the answer, and a
// block reference there is gone into in turn. Nesting is bounded.
void Descend(AcDbObjectId refId, const Region& r, int depth, NestedHit& hit) {
  AcDbBlockReference* ref = nullptr;
  // On entry hit already names this reference, so returning here leaves the reference itself as
  // the answer.
  if (depth > 64 || acdbOpenObject(ref, refId, AcDb::kForRead) != Acad::eOk) return;
  const AcGeMatrix3d outer = hit.xform;
  // Works from right to left: block to the reference's space first, then on to world. For a block
  // at (2,0) inside one at (10,0), both unturned, the block's origin lands at (12,0).
  const AcGeMatrix3d inner = outer * ref->blockTransform();
  const AcDbObjectId block = ref->blockTableRecord();
  std::unique_ptr<AcDbObjectIterator> atts(ref->attributeIterator());
  ref->close();
  AcDbObjectId attHit;
  for (; atts && !atts->done(); atts->step()) {
    AcDbEntity* a = nullptr;
    if (acdbOpenObject(a, atts->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    const AcDbAttribute* att = AcDbAttribute::cast(a);
    // Tested with outer, as attributes are not stored in block coordinates. A later hit replaces
    // an earlier one.
    if (att && !att->isInvisible() && HitsIn(a, outer, r)) attHit = a->objectId();
    a->close();
  }
  if (!attHit.isNull()) {
    // An attribute lies in the reference's own space, as a plain pick would see it.
    hit.entity = attHit;
    return;
  }
  // Inserted in front to keep the innermost first: for B inside A the list is A, then B, A.
  hit.refs.insert(hit.refs.begin(), refId);
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, block, AcDb::kForRead) != Acad::eOk) return;
  const std::vector<AcDbObjectId> ids = rec->entityIds();
  rec->close();
  AcDbObjectId top;
  bool topIsRef = false;
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    // Attribute definitions are skipped because the reference shows its attributes in their place.
    // Later hits overwrite earlier ones, which leaves the topmost.
    if (e->visibility() == AcDb::kVisible && !AcDbAttributeDefinition::cast(e) && HitsIn(e, inner, r)) {
      top = id;
      topIsRef = AcDbBlockReference::cast(e) != nullptr;
    }
    e->close();
  }
  // hit.entity and hit.xform have not been changed yet, so taking the reference off the list again
  // restores what the caller passed in.
  if (top.isNull()) {
    // Inside the reference's extents but on none of its pieces: the reference itself.
    hit.refs.erase(hit.refs.begin());
    return;
  }
  // Set before going deeper: the nested call reads hit.xform as its outer transform, and if it
  // finds nothing this reference stays the answer.
  hit.entity = top;
  hit.xform = inner;
  if (topIsRef) Descend(top, r, depth + 1, hit);
}

// With given set, pickPoint is input and the user is not asked; otherwise the point is asked for
// and written back when pickPoint is not null.
int NestedPick(const ACHAR* prompt, ads_name entity, ads_point pickPoint, bool given, NestedHit& hit) {
  if (!entity) return RTERROR;
  ads_point p;
  if (given) {
    if (!pickPoint) return RTERROR;
    for (int i = 0; i < 3; ++i) p[i] = pickPoint[i];
  } else {
    Host& h = Host::Current();
    h.initFlags = 0;
    const int st = acedGetPoint(nullptr, prompt ? prompt : "\nSelect object: ", p);
    if (st != RTNORM) return st;
    if (pickPoint)
      for (int i = 0; i < 3; ++i) pickPoint[i] = p[i];
  }
  std::vector<AcDbObjectId> got;
  const Region r = PointRegion(p);
  Collect(&r, nullptr, got, true);
  if (got.empty()) {
    if (!given) Host::Current().Print("\nNothing selected.");
    return RTERROR;
  }
  // The starting state Descend relies on: the entity in the current space, no references around
  // it, and an identity transform.
  hit.entity = got.back();
  hit.xform = AcGeMatrix3d::kIdentity;
  AcDbEntity* e = nullptr;
  bool isRef = false;
  if (acdbOpenObject(e, hit.entity, AcDb::kForRead) == Acad::eOk) {
    isRef = AcDbBlockReference::cast(e) != nullptr;
    e->close();
  }
  if (isRef) Descend(hit.entity, r, 0, hit);
  acdbGetAdsName(entity, hit.entity);
  return RTNORM;
}

// Builds the chain in the order of refs, innermost first. tail points at the link to fill next, so
// the first node needs no special case. No references gives null; otherwise the caller owns the
// chain.
resbuf* RefList(const std::vector<AcDbObjectId>& refs) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const AcDbObjectId& id : refs) {
    *tail = acutNewRb(RTENAME);
    acdbGetAdsName((*tail)->resval.rlname, id);
    tail = &(*tail)->rbnext;
  }
  return head;
}

}  // namespace

int acedNEntSelP(const ACHAR* prompt, ads_name entity, ads_point pickPoint, int pickFlag, ads_matrix xform,
                 resbuf** refstk) {
  // Cleared before anything can fail, so on an error return the caller finds null and not a stray
  // pointer.
  if (refstk) *refstk = nullptr;
  NestedHit hit;
  const int st = NestedPick(prompt, entity, pickPoint, pickFlag != 0, hit);
  if (st != RTNORM) return st;
  // Copied as it stands, with the translation in the last column: an unturned block whose origin
  // lies at (10,20,0) gives xform[0][3] = 10 and xform[1][3] = 20.
  if (xform)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) xform[i][j] = hit.xform(i, j);
  if (refstk) *refstk = RefList(hit.refs);
  return RTNORM;
}

int acedNEntSel(const ACHAR* prompt, ads_name entity, ads_point pickPoint, ads_point xform[4], resbuf** refstk) {
  if (refstk) *refstk = nullptr;
  NestedHit hit;
  // This variant has no pick flag, so the point is asked for and pickPoint serves as output.
  const int st = NestedPick(prompt, entity, pickPoint, false, hit);
  if (st != RTNORM) return st;
  // Rows: the block's X, Y and Z axes in world coordinates, then its origin.
  if (xform)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) xform[i][j] = hit.xform(j, i);
  if (refstk) *refstk = RefList(hit.refs);
  return RTNORM;
}
