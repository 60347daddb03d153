// Incremental Delaunay insertion that replays the textbook procedure's list operations
// over the faces that actually change.
#include "QuorView/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

namespace quor::terrain {

namespace {

// Below this difference in y an edge counts as horizontal. Its perpendicular bisector is then
// vertical and has no slope, so CircleOf must not divide by that difference.
constexpr double kEps = 0.000001;
// Points closer than this in plan are one point.
constexpr double kSamePoint = 0.00001;

// The circle part of the test, so that a face's circle can be kept and compared later
// with exactly the arithmetic the test itself uses.
bool CircleOf(double x1, double y1, double x2, double y2, double x3, double y3, double& xc,
              double& yc, double& rsqr) {
  // Catches only three points on a horizontal line. Other points in a line pass through and can
  // make m1 - m2 zero below, giving infinite or undefined values that NewFace sorts out.
  if (std::fabs(y1 - y2) < kEps && std::fabs(y2 - y3) < kEps) return false;
  double m1, m2, mx1, mx2, my1, my2;
  // The centre's x is the middle of the horizontal edge, and the other bisector gives y. For
  // (0,0), (4,0), (4,2) the centre is (2,1) and the squared radius 5.
  if (std::fabs(y2 - y1) < kEps) {
    m2 = -(x3 - x2) / (y3 - y2);
    mx2 = (x2 + x3) / 2.0;
    my2 = (y2 + y3) / 2.0;
    xc = (x2 + x1) / 2.0;
    yc = m2 * (xc - mx2) + my2;
  } else if (std::fabs(y3 - y2) < kEps) {
    m1 = -(x2 - x1) / (y2 - y1);
    mx1 = (x1 + x2) / 2.0;
    my1 = (y1 + y2) / 2.0;
    xc = (x3 + x2) / 2.0;
    yc = m1 * (xc - mx1) + my1;
  } else {
    m1 = -(x2 - x1) / (y2 - y1);
    m2 = -(x3 - x2) / (y3 - y2);
    mx1 = (x1 + x2) / 2.0;
    mx2 = (x2 + x3) / 2.0;
    my1 = (y1 + y2) / 2.0;
    my2 = (y2 + y3) / 2.0;
    xc = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
    yc = m1 * (xc - mx1) + my1;
  }
  const double dx = x2 - xc;
  const double dy = y2 - yc;
  rsqr = dx * dx + dy * dy;
  return true;
}

inline bool InsideCircle(double xp, double yp, double xc, double yc, double rsqr) {
  const double dx = xp - xc;
  const double dy = yp - yc;
  const double drsqr = dx * dx + dy * dy;
  // A point exactly on the circle counts as inside, and an undefined radius makes the comparison
  // false.
  return drsqr <= rsqr;
}

// Positive when p lies left of the direction a to b: a (0,0), b (1,0), p (0,1) gives 1. Faces here
// run clockwise, so a positive value for one of their edges means the point is outside that edge.
inline double Orient(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Kind of a face's circle: a finite circle compared per point, or a circle that the
// arithmetic leaves infinite or undefined, whose answer is the same for every point.
enum : uint8_t { kFinite = 0, kNever = 1, kAlways = 2 };

// Inserts points one at a time, replacing the faces whose circles hold the point by a fan around
// it. A face has an id, under which its data is stored and which is reused after removal, and a
// slot, its place in the output order. Vertices count from 1, with the enclosing frame at n + 1 to
// n + 3, so the coordinate array must hold n + 3 pairs.
class Mesher {
 public:
  Mesher(const double* xy, int n) : xy_(xy), n_(n) {}

  int Run(std::vector<Tri>& out, const Progress& progress) {
    const int nv = n_ + 3;
    vface_.assign(static_cast<size_t>(nv), -1);
    SetupGrid();
    // Slot 0 is a placeholder that holds no face, so slots and output records both count from 1.
    slot_.assign(1, -1);
    const int first = NewFace(n_ + 1, n_ + 2, n_ + 3);
    Place(first);
    lastFace_ = first;
    for (int i = 1; i <= n_; ++i) {
      // Stopping early still goes through the clean-up below, so the caller gets a mesh of the
      // points inserted so far.
      if (progress && !progress(i)) break;
      // A point on top of one already placed would only add faces without area.
      if (NearInserted(X(i), Y(i))) continue;
      AddInserted(i);
      Insert(i);
    }
    // Records in slot order, then the frame faces removed as the procedure does.
    out.assign(slot_.size(), Tri());
    for (size_t s = 1; s < slot_.size(); ++s) {
      const int f = slot_[s];
      out[s] = Tri{p_[3 * f], p_[3 * f + 1], p_[3 * f + 2]};
    }
    int count = static_cast<int>(slot_.size()) - 1;
    for (int j = 1; j <= count;) {
      const Tri& t = out[static_cast<size_t>(j)];
      if (t.p1 > n_ || t.p2 > n_ || t.p3 > n_) {
        // The last record fills the gap and j stays put, because the moved record may touch the
        // frame as well. The vector is not shortened; only records 1 to the returned count belong
        // to the mesh.
        out[static_cast<size_t>(j)] = out[static_cast<size_t>(count)];
        --count;
      } else {
        ++j;
      }
    }
    return count;
  }

 private:
  double X(int v) const { return xy_[2 * (v - 1)]; }
  double Y(int v) const { return xy_[2 * (v - 1) + 1]; }

  int NewFace(int a, int b, int c) {
    int f;
    if (!free_.empty()) {
      f = free_.back();
      free_.pop_back();
    } else {
      f = static_cast<int>(alive_.size());
      alive_.push_back(0);
      p_.resize(p_.size() + 3);
      nb_.resize(nb_.size() + 3);
      circ_.resize(circ_.size() + 3);
      kind_.push_back(kFinite);
      pos_.push_back(0);
      mark_.push_back(0);
    }
    alive_[f] = 1;
    p_[3 * f] = a;
    p_[3 * f + 1] = b;
    p_[3 * f + 2] = c;
    // Index k stands for the edge from corner k to the next corner, and -1 means no neighbour.
    // Insert sets the links once the face exists.
    nb_[3 * f] = nb_[3 * f + 1] = nb_[3 * f + 2] = -1;
    double xc = 0, yc = 0, r2 = 0;
    if (!CircleOf(X(a), Y(a), X(b), Y(b), X(c), Y(c), xc, yc, r2)) {
      kind_[f] = kNever;
    } else if (std::isfinite(xc) && std::isfinite(yc) && std::isfinite(r2)) {
      kind_[f] = kFinite;
    } else {
      // Infinite or undefined circles answer alike for every finite point.
      kind_[f] = InsideCircle(X(a), Y(a), xc, yc, r2) ? kAlways : kNever;
      if (kind_[f] == kAlways) always_.push_back(f);
    }
    circ_[3 * f] = xc;
    circ_[3 * f + 1] = yc;
    circ_[3 * f + 2] = r2;
    // Only a hint for starting walks. The face noted here may be removed later, so StartFace
    // checks that it is alive.
    vface_[a - 1] = vface_[b - 1] = vface_[c - 1] = f;
    return f;
  }

  void Place(int f) {
    slot_.push_back(f);
    pos_[f] = static_cast<int>(slot_.size()) - 1;
  }

  static int64_t SameCell(double v) {
    const double c = std::floor(v / kSamePoint);
    return c > -4e18 && c < 4e18 ? static_cast<int64_t>(c) : 0;
  }
  static uint64_t SameKey(int64_t ix, int64_t iy) {
    uint64_t h = static_cast<uint64_t>(ix) * 0x9E3779B97F4A7C15ull;
    return h ^ (static_cast<uint64_t>(iy) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2));
  }
  // The cell size equals the distance limit, so a point within reach lies in the same or an
  // adjacent cell. The distance is tested again because unrelated cells can share a key.
  bool NearInserted(double x, double y) const {
    const int64_t cx = SameCell(x), cy = SameCell(y);
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        auto it = sameHead_.find(SameKey(cx + dx, cy + dy));
        if (it == sameHead_.end()) continue;
        for (int v = it->second; v > 0; v = sameNext_[static_cast<size_t>(v - 1)])
          if (std::hypot(X(v) - x, Y(v) - y) < kSamePoint) return true;
      }
    return false;
  }
  void AddInserted(int v) {
    if (sameNext_.empty()) sameNext_.assign(static_cast<size_t>(n_), 0);
    // A new key starts with head 0, which ends the chain since vertices count from 1. If 4 and
    // then 9 share a key, the head is 9, its next is 4, and the next of 4 is 0.
    int& head = sameHead_[SameKey(SameCell(X(v)), SameCell(Y(v)))];
    sameNext_[static_cast<size_t>(v - 1)] = head;
    head = v;
  }

  bool Bad(int f, double px, double py) const {
    switch (kind_[f]) {
      case kNever:
        return false;
      case kAlways:
        return true;
      default:
        return InsideCircle(px, py, circ_[3 * f], circ_[3 * f + 1], circ_[3 * f + 2]);
    }
  }

  bool NearCircle(int f, double px, double py) const {
    if (kind_[f] != kFinite) return false;
    const double dx = px - circ_[3 * f], dy = py - circ_[3 * f + 1];
    const double r2 = circ_[3 * f + 2];
    return dx * dx + dy * dy <= r2 * (1 + 1e-7);
  }

  // A coarse grid of the last point inserted per cell, to start walks nearby.
  void SetupGrid() {
    if (n_ <= 0) return;
    double x0 = X(1), x1 = X(1), y0 = Y(1), y1 = Y(1);
    for (int v = 2; v <= n_; ++v) {
      x0 = std::min(x0, X(v));
      x1 = std::max(x1, X(v));
      y0 = std::min(y0, Y(v));
      y1 = std::max(y1, Y(v));
    }
    // Aims at about two points per cell. For 1000 points over a square that is 500 cells, giving a
    // grid of 22 by 22.
    const double cells = std::max(1.0, n_ / 2.0);
    const double w = std::max(x1 - x0, 1e-300), h = std::max(y1 - y0, 1e-300);
    int gx = static_cast<int>(std::sqrt(cells * w / h));
    gx = std::clamp(gx, 1, 1 << 12);
    int gy = static_cast<int>(cells / gx);
    gy = std::clamp(gy, 1, 1 << 12);
    gx_ = gx;
    gy_ = gy;
    gx0_ = x0;
    gy0_ = y0;
    gsx_ = gx / w;
    gsy_ = gy / h;
    grid_.assign(static_cast<size_t>(gx) * gy, -1);
  }

  void Cell(double x, double y, int& cx, int& cy) const {
    const double fx = (x - gx0_) * gsx_, fy = (y - gy0_) * gsy_;
    // Clamping comes before the conversion, so points beyond the box, or on its upper border, fall
    // into the outermost cells.
    cx = std::isfinite(fx) ? static_cast<int>(std::clamp(fx, 0.0, gx_ - 1.0)) : 0;
    cy = std::isfinite(fy) ? static_cast<int>(std::clamp(fy, 0.0, gy_ - 1.0)) : 0;
  }

  int StartFace(double px, double py) const {
    if (!grid_.empty()) {
      int cx, cy;
      Cell(px, py, cx, cy);
      for (int r = 0; r <= 6; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
          const int yy = cy + dy;
          if (yy < 0 || yy >= gy_) continue;
          // Visits just the rim of the square at distance r, as the inside was covered by smaller
          // r. For r = 2 the rows -2 and 2 are read in full, and the rows between only at columns
          // -2 and 2.
          const int step = (dy == -r || dy == r) ? 1 : 2 * r;
          for (int dx = -r; dx <= r; dx += std::max(step, 1)) {
            const int xx = cx + dx;
            if (xx < 0 || xx >= gx_) continue;
            const int v = grid_[static_cast<size_t>(yy) * gx_ + xx];
            if (v > 0) {
              const int f = vface_[v - 1];
              if (f >= 0 && alive_[f]) return f;
            }
          }
        }
      }
    }
    return lastFace_;
  }

  // Walks towards the point; the face that holds it, or -1.
  int Locate(double px, double py) const {
    int f = StartFace(px, py);
    if (f < 0 || !alive_[f]) return -1;
    // Rounding could send the walk round in circles, so its steps are bounded: 10000 slots allow
    // 1400. Giving up returns -1, and Insert then tests all faces.
    const int limit = 1000 + 4 * static_cast<int>(std::sqrt(static_cast<double>(slot_.size())));
    for (int step = 0; step < limit; ++step) {
      bool moved = false;
      for (int t = 0; t < 3; ++t) {
        // The first edge tested changes with each step, so the walk does not keep favouring the
        // same edge.
        const int k = (step + t) % 3;
        const int a = p_[3 * f + k], b = p_[3 * f + (k + 1) % 3];
        if (Orient(X(a), Y(a), X(b), Y(b), px, py) > 0) {
          const int g = nb_[3 * f + k];
          if (g < 0 || !alive_[g]) return -1;
          f = g;
          moved = true;
          break;
        }
      }
      if (!moved) return f;
    }
    return -1;
  }

  struct Edge {
    int u, v, outer;
    bool live;
  };

  // Finds the faces whose circles hold the point, takes them out of the slot list, cancels the
  // edges they share, and joins each remaining outline edge to the point. The order of slots and
  // edges decides the order of the output, so it must be kept when changing any step.
  void Insert(int i) {
    const double px = X(i), py = Y(i);
    ++stamp_;
    std::vector<int>& bad = badIds_;
    bad.clear();
    std::vector<int>& queue = queue_;
    queue.clear();
    auto consider = [&](int f) {
      // The stamp is unique to this insertion, so a face is tested once without clearing the marks
      // between points.
      if (f < 0 || !alive_[f] || mark_[f] == stamp_) return;
      mark_[f] = stamp_;
      if (Bad(f, px, py)) {
        bad.push_back(f);
        queue.push_back(f);
      } else if (NearCircle(f, px, py)) {
        // Rounding may leave a face whose circle runs through the point out while a
        // face beyond it is in: the search goes on through such faces.
        queue.push_back(f);
      }
    };
    const int seed = Locate(px, py);
    bool seeded = false;
    if (seed >= 0) {
      consider(seed);
      // Rounding can keep the located face itself out, so its neighbours get a chance before the
      // full scan.
      if (bad.empty())
        for (int k = 0; k < 3; ++k) consider(nb_[3 * seed + k]);
      seeded = !bad.empty();
    }
    if (!seeded) {
      // The walk found nothing usable: test every face, as the procedure does.
      for (size_t s = 1; s < slot_.size(); ++s) consider(slot_[s]);
    }
    for (int f : always_) consider(f);
    // The queue grows inside the loop, hence the index instead of an iterator, which growth could
    // invalidate.
    for (size_t q = 0; q < queue.size(); ++q) {
      const int f = queue[q];
      for (int k = 0; k < 3; ++k) consider(nb_[3 * f + k]);
    }
    {
      // Faces with a constant answer live at most until the next insertion.
      std::vector<int> keep;
      for (int f : always_)
        if (alive_[f] && mark_[f] != stamp_) keep.push_back(f);
      always_.swap(keep);
    }
    if (bad.empty()) return;

    // Replay the scan: the lowest bad slot is taken, the last face moves into it.
    std::vector<int>& bp = bpos_;
    bp.clear();
    for (int f : bad) bp.push_back(pos_[f]);
    std::sort(bp.begin(), bp.end());
    std::vector<Edge>& edges = edges_;
    edges.clear();
    size_t head = 0;
    while (head < bp.size()) {
      const int j = bp[head];
      const int f = slot_[static_cast<size_t>(j)];
      for (int k = 0; k < 3; ++k)
        edges.push_back(Edge{p_[3 * f + k], p_[3 * f + (k + 1) % 3], nb_[3 * f + k], true});
      const int last = static_cast<int>(slot_.size()) - 1;
      if (last == j) {
        slot_.pop_back();
        ++head;
        continue;
      }
      // If the last face is bad too, it moves into slot j and must be taken from there next, so
      // head stays. With 6 slots and bad slots 2 and 6, face 6 goes to slot 2, its edges are read
      // on the next round, and then the face in slot 5 fills slot 2.
      const bool lastBad = bp.back() == last && bp.size() > head + 1;
      const int moved = slot_[static_cast<size_t>(last)];
      slot_[static_cast<size_t>(j)] = moved;
      pos_[moved] = j;
      slot_.pop_back();
      if (lastBad)
        bp.pop_back();
      else
        ++head;
    }
    // Done before linking, so that new faces cannot be tied to a removed neighbour through an
    // edge's outer id.
    for (int f : bad) alive_[f] = 0;

    // Cancel reversed pairs: each live pair with the first later live reversed pair.
    const size_t m = edges.size();
    // An edge between two removed faces occurs once in each direction and cancels, which leaves
    // the outline of the hole. The map version has to choose the same pairs as the plain double
    // loop, which serves up to 48 edges, the edges of 16 faces.
    if (m <= 48) {
      for (size_t a = 0; a + 1 < m; ++a) {
        if (!edges[a].live) continue;
        for (size_t b = a + 1; b < m; ++b) {
          if (edges[b].live && edges[a].u == edges[b].v && edges[a].v == edges[b].u) {
            edges[a].live = edges[b].live = false;
            break;
          }
        }
      }
    } else {
      std::map<std::pair<int, int>, std::vector<size_t>> byDir;
      for (size_t b = 0; b < m; ++b) byDir[{edges[b].u, edges[b].v}].push_back(b);
      std::map<std::pair<int, int>, size_t> cursor;
      for (size_t a = 0; a + 1 < m; ++a) {
        if (!edges[a].live) continue;
        auto it = byDir.find({edges[a].v, edges[a].u});
        if (it == byDir.end()) continue;
        const std::vector<size_t>& list = it->second;
        size_t& c = cursor[{edges[a].v, edges[a].u}];
        // Entries passed over are dead or not after a, and stay so.
        while (c < list.size() && (list[c] <= a || !edges[list[c]].live)) ++c;
        if (c < list.size()) {
          edges[a].live = edges[list[c]].live = false;
          ++c;
        }
      }
    }

    // New faces in buffer order, then their links.
    std::vector<std::pair<int, int>>& made = made_;  // (first vertex, face)
    made.clear();
    for (const Edge& e : edges) {
      if (!e.live) continue;
      // Keeping the edge's direction keeps the face clockwise. Its edge 0 faces outwards, edge 1
      // runs from e.v to the new point and edge 2 from the point back to e.u.
      const int f = NewFace(e.u, e.v, i);
      Place(f);
      made.emplace_back(e.u, f);
      int g = e.outer;
      if (g >= 0 && alive_[g]) {
        nb_[3 * f] = g;
        // The outer neighbour holds the same edge in reverse, and its link still names the removed
        // face until it is replaced here.
        for (int k = 0; k < 3; ++k)
          if (p_[3 * g + k] == e.v && p_[3 * g + (k + 1) % 3] == e.u) nb_[3 * g + k] = f;
      }
    }
    std::vector<std::pair<int, int>> byFirst(made);
    std::sort(byFirst.begin(), byFirst.end());
    for (const auto& [u, f] : made) {
      const int v = p_[3 * f + 1];
      // The face starting at v is next in the fan, so edge 1 here is edge 2 there: (4, 7, i) and
      // (7, 9, i) share the edge between 7 and i. The -1 sorts before any face id.
      auto it = std::lower_bound(byFirst.begin(), byFirst.end(), std::make_pair(v, -1));
      if (it != byFirst.end() && it->first == v) {
        nb_[3 * f + 1] = it->second;
        nb_[3 * it->second + 2] = f;
      }
    }
    // Ids are released only after linking. If NewFace reused one earlier, an old outer id would
    // look alive while naming a different face.
    for (int f : bad) free_.push_back(f);
    if (!made.empty()) lastFace_ = made.back().second;
    if (!grid_.empty()) {
      int cx, cy;
      Cell(px, py, cx, cy);
      grid_[static_cast<size_t>(cy) * gx_ + cx] = i;
    }
  }

  // Not owned; the coordinates must stay valid and unchanged while Run works.
  const double* xy_;
  int n_;
  // p_ and nb_ hold three entries per face id, while pos_ holds one. slot_ maps a slot to an id
  // and pos_ maps it back for placed faces, so a move in the list must update both.
  std::vector<int> p_, nb_, pos_, slot_, free_, vface_, always_, grid_;
  std::vector<double> circ_;
  std::vector<uint8_t> kind_, alive_;
  std::vector<uint32_t> mark_;
  uint32_t stamp_ = 0;
  int lastFace_ = -1;
  int gx_ = 0, gy_ = 0;
  double gx0_ = 0, gy0_ = 0, gsx_ = 0, gsy_ = 0;
  // Working buffers of Insert, kept as members so their memory is reused from point to point.
  std::vector<int> badIds_, queue_, bpos_;
  std::vector<Edge> edges_;
  std::vector<std::pair<int, int>> made_;
  std::unordered_map<uint64_t, int> sameHead_;
  std::vector<int> sameNext_;
};

}  // namespace

// False means either that the point is outside or that no circle could be formed; in the second
// case xc, yc and r are left untouched. r is the radius, not its square.
bool InCircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3,
              double y3, double& xc, double& yc, double& r) {
  double cx = 0, cy = 0, rsqr = 0;
  if (!CircleOf(x1, y1, x2, y2, x3, y3, cx, cy, rsqr)) return false;
  xc = cx;
  yc = cy;
  r = std::sqrt(rsqr);
  return InsideCircle(xp, yp, cx, cy, rsqr);
}

// Writes a clockwise triangle around the points' bounding box: lower left, top, lower right. A box
// of 0 to 10 by 0 to 4 with factor 20 has d = 10 and centre (5,2), giving (-195,-8), (5,202) and
// (205,-8).
void FrameVertices(const double* xy, int n, double factor, double frame[6]) {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (int i = 0; i < n; ++i) {
    const double x = xy[2 * i], y = xy[2 * i + 1];
    if (i == 0) {
      xmin = xmax = x;
      ymin = ymax = y;
      continue;
    }
    if (x < xmin) xmin = x;
    if (x > xmax) xmax = x;
    if (y < ymin) ymin = y;
    if (y > ymax) ymax = y;
  }
  const double dx = xmax - xmin, dy = ymax - ymin;
  const double d = dx > dy ? dx : dy;
  const double xmid = (xmax + xmin) / 2.0, ymid = (ymax + ymin) / 2.0;
  frame[0] = xmid - factor * d;
  frame[1] = ymid - d;
  frame[2] = xmid;
  frame[3] = ymid + factor * d;
  frame[4] = xmid + factor * d;
  frame[5] = ymid - d;
}

// xy must hold the three frame vertices after the n points, in the clockwise order FrameVertices
// writes. Faces are stored from index 1, and the result is their count.
int Triangulate(const double* xy, int n, std::vector<Tri>& faces, const Progress& progress) {
  if (n < 0) n = 0;
  Mesher m(xy, n);
  return m.Run(faces, progress);
}

// Fills the hollows in the outline so that it becomes convex, and returns the new count. Faces
// must be clockwise and stored from index 1. An outline that is not a single ring leaves the faces
// as they were.
int CompleteHull(const double* xy, std::vector<Tri>& faces, int count) {
  if (count < 1) return count;
  auto X = [&](int v) { return xy[2 * (v - 1)]; };
  auto Y = [&](int v) { return xy[2 * (v - 1) + 1]; };
  // Directed edges of the faces; an edge whose reverse no face holds is on the outline.
  std::vector<uint64_t> dir;
  dir.reserve(3 * static_cast<size_t>(count));
  // Packs the start vertex into the high half and the end vertex into the low half, so one sorted
  // array serves both to find a reverse edge and to bring duplicates together.
  auto key = [](int u, int v) { return (static_cast<uint64_t>(static_cast<uint32_t>(u)) << 32) | static_cast<uint32_t>(v); };
  for (int f = 1; f <= count; ++f) {
    const Tri& t = faces[static_cast<size_t>(f)];
    dir.push_back(key(t.p1, t.p2));
    dir.push_back(key(t.p2, t.p3));
    dir.push_back(key(t.p3, t.p1));
  }
  std::sort(dir.begin(), dir.end());
  std::map<int, int> next;
  for (size_t i = 0; i < dir.size(); ++i) {
    const int u = static_cast<int>(dir[i] >> 32), v = static_cast<int>(dir[i] & 0xffffffffu);
    if (std::binary_search(dir.begin(), dir.end(), key(v, u))) continue;
    if ((i + 1 < dir.size() && dir[i + 1] == dir[i]) || next.count(u)) return count;  // not one simple ring
    next[u] = v;
  }
  if (next.size() < 3) return count;
  // The ring from its lowest-leftmost vertex, which lies on the convex outline.
  int start = next.begin()->first;
  for (const auto& [u, v] : next) {
    (void)v;
    if (X(u) < X(start) || (X(u) == X(start) && Y(u) < Y(start))) start = u;
  }
  std::vector<int> ring;
  int v = start;
  do {
    ring.push_back(v);
    auto it = next.find(v);
    // Besides a dead end, this stops a path that runs into a loop without returning to the start.
    if (it == next.end() || ring.size() > next.size()) return count;
    v = it->second;
  } while (v != start);
  if (ring.size() != next.size()) return count;  // several rings
  // Repeating the start lets the corner before it be tested as well.
  ring.push_back(start);
  // The outline runs clockwise; every left turn is a pocket filled by one face.
  std::vector<int> stack;
  for (int w : ring) {
    while (stack.size() >= 2) {
      const int a = stack[stack.size() - 2], b = stack.back();
      if (Orient(X(a), Y(a), X(b), Y(b), X(w), Y(w)) > 0) {
        faces.resize(std::max(faces.size(), static_cast<size_t>(count) + 2));
        // For a (0,2), b (1,1), w (2,2) the turn value is 2, so the hollow at b gets the clockwise
        // face a, w, b. Edge a to w replaces b on the outline, and the loop then tests the corner
        // at a, which may have become a hollow.
        faces[static_cast<size_t>(++count)] = Tri{a, w, b};
        stack.pop_back();
      } else {
        break;
      }
    }
    stack.push_back(w);
  }
  return count;
}

}  // namespace quor::terrain
