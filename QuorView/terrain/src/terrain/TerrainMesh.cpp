// Incremental Delaunay insertion that replays the textbook procedure's list operations
// over the faces that actually change.
#include "QuorView/TerrainMesh.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "core/GeomPredicates.h"
#include "core/HugePages.h"

namespace quor::terrain {

namespace {

// Points closer than this in plan are one point.
constexpr double kSamePoint = 0.00001;

template <class T>
using BigVector = std::vector<T, quorview::HugePageAllocator<T>>;

// A growable array whose push and pop stay inline in the insertion's loops, which run
// a hundred times a point on the rows of a grid.
template <class T, class Alloc = std::allocator<T>>
class Stack {
 public:
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  void clear() { n_ = 0; }
  T* begin() { return d_; }
  T* end() { return d_ + n_; }
  const T* begin() const { return d_; }
  const T* end() const { return d_ + n_; }
  T& operator[](size_t i) { return d_[i]; }
  const T& operator[](size_t i) const { return d_[i]; }
  T& back() { return d_[n_ - 1]; }
  [[gnu::always_inline]] void push_back(const T& x) {
    if (n_ == cap_) Grow(2 * cap_);
    d_[n_++] = x;
  }
  // For loops whose count is bounded: room made beforehand with Room.
  [[gnu::always_inline]] void push_unchecked(const T& x) { d_[n_++] = x; }
  void pop_back() { --n_; }
  // For loops that keep the count in a local: stores through the array could alias
  // the count, which would then be written and read again at every step.
  void resize_unchecked(size_t n) { n_ = n; }
  void reserve(size_t n) {
    if (cap_ < n) Grow(n);
  }
  // Room for k more.
  void Room(size_t k) {
    if (cap_ - n_ < k) Grow(std::max(2 * cap_, n_ + k));
  }

 private:
  [[gnu::noinline]] void Grow(size_t n) {
    v_.resize(std::max<size_t>(16, n));
    d_ = v_.data();
    cap_ = v_.size();
  }
  std::vector<T, Alloc> v_;
  T* d_ = nullptr;
  size_t n_ = 0, cap_ = 0;
};

class Mesher {
 public:
  Mesher(const double* xy, int n) : n_(n) {
    // A copy of the plan positions (and the frame) on large pages.
    own_.assign(xy, xy + 2 * (static_cast<size_t>(std::max(n, 0)) + 3));
    xy_ = own_.data();
  }

  // The face count, or -1 when the points cannot be triangulated exactly (coordinates
  // out of the predicates' range) or an insertion found the mesh inconsistent.
  int Run(std::vector<Tri>& out, const Progress& progress,
          std::vector<std::pair<int, int>>* outline) {
    out.assign(1, Tri());
    if (outline) outline->clear();
    // The frame is made from the points' extent, so it stays within a safe range too.
    for (int v = 1; v <= n_; ++v)
      if (!quorview::InPredicateRange(X(v)) || !quorview::InPredicateRange(Y(v))) return -1;
    const int fa = n_ + 1, fb = n_ + 2, fc = n_ + 3;
    // A frame without area: no points, or all at one plan position.
    if (!(Orient(fa, fb, X(fc), Y(fc)) < 0)) return 0;
    for (int v = 1; v <= n_; ++v)
      if (!(Orient(fa, fb, X(v), Y(v)) < 0 && Orient(fb, fc, X(v), Y(v)) < 0 &&
            Orient(fc, fa, X(v), Y(v)) < 0))
        return -1;
    const int nv = n_ + 3;
    vface_.assign(static_cast<size_t>(nv), -1);
    start_.clear();
    SetupGrid();
    // A triangulation of nv points has fewer than 2 nv faces; a cavity's faces are
    // reused before new records are made.
    F_.reserve(2 * static_cast<size_t>(nv) + 64);
    slot_.reserve(2 * static_cast<size_t>(nv) + 64);
    slot_.clear();
    slot_.push_back(-1);
    slotTri_.reserve(2 * static_cast<size_t>(nv) + 64);
    slotTri_.clear();
    slotTri_.push_back(Tri());
    const int first = NewFace(fa, fb, fc);
    vface_[fb - 1] = vface_[fc - 1] = first;
    Place(first);
    lastFace_ = first;
    for (int i = 1; i <= n_; ++i) {
      if (progress && !progress(i)) break;
      // Points that fall into the cavity of the one before (rows of a grid, lines of a
      // survey) start there; walks run ahead only while they do not.
      if (seeded_)
        walk_[static_cast<size_t>(i + kWalks) & kRingMask].face = -1;
      else
        Ahead(i);
      Insert(i, walk_[static_cast<size_t>(i) & kRingMask].face);
      if (failed_) return -1;
    }
    if (outline) Outline(*outline);
    // Records in slot order, then the frame faces removed as the procedure does.
    out.assign(slotTri_.begin(), slotTri_.end());
    int count = static_cast<int>(slot_.size()) - 1;
    for (int j = 1; j <= count;) {
      const Tri& t = out[static_cast<size_t>(j)];
      if (t.p1 > n_ || t.p2 > n_ || t.p3 > n_) {
        out[static_cast<size_t>(j)] = out[static_cast<size_t>(count)];
        --count;
      } else {
        ++j;
      }
    }
    return count;
  }

 private:
  // Two faces per cache line: a cavity search touches all of a face at once.
  struct alignas(32) FaceRec {
    int32_t p[3] = {0, 0, 0};
    int32_t nb[3] = {-1, -1, -1};
    // The insertion that last looked at the face (above four bits); for a face taken
    // out, bit 3 and, below it, which of its edges stay (the face across stays).
    uint32_t mark = 0;
    int32_t pos = -1;  // slot of a live face; -1 once taken out
  };
  struct Level {
    int gx = 0, gy = 0;
    double sx = 0, sy = 0;
    BigVector<int> cell;  // last point placed in the cell, 0 for none
  };
  // Point numbers are at least 1: taken unsigned they widen for free.
  double X(int v) const { return xy_[2 * size_t{static_cast<uint32_t>(v)} - 2]; }
  double Y(int v) const { return xy_[2 * size_t{static_cast<uint32_t>(v)} - 1]; }
  [[gnu::always_inline]] double Orient(int a, int b, double px, double py) const {
    return quorview::Orient2d(X(a), Y(a), X(b), Y(b), px, py);
  }
  bool Alive(int f) const { return F_[f].pos >= 0; }
  bool Real(const int32_t* p) const { return p[0] <= n_ && p[1] <= n_ && p[2] <= n_; }

  // The outline of the faces without a frame vertex: their edges that face a frame
  // face. Only frame faces are looked at across, and they are few.
  void Outline(std::vector<std::pair<int, int>>& edges) const {
    for (const FaceRec& r : F_) {
      if (r.pos < 0 || Real(r.p)) continue;
      for (int k = 0; k < 3; ++k) {
        const int a = r.p[k], b = r.p[(k + 1) % 3], g = r.nb[k];
        if (a > n_ || b > n_ || g < 0 || !Alive(g) || !Real(F_[g].p)) continue;
        edges.emplace_back(b, a);
      }
    }
  }

  int NewFace(int a, int b, int c) {
    int f;
    if (!free_.empty()) {
      f = free_.back();
      free_.pop_back();
    } else {
      f = static_cast<int>(F_.size());
      F_.emplace_back();
    }
    FaceRec& rec = F_[f];
    rec.p[0] = a;
    rec.p[1] = b;
    rec.p[2] = c;
    rec.nb[0] = rec.nb[1] = rec.nb[2] = -1;
    // Each corner of a cavity's outline starts one new face, so the faces made for an
    // insertion renew every corner's entry with one write each.
    vface_[a - 1] = f;
    return f;
  }

  // Each slot keeps a copy of its face's corners, so the result is read in slot order
  // without a visit to every face record.
  void Place(int f) {
    // A mesh of nv points never has more live faces than the room reserved.
    slot_.push_unchecked(f);
    const int32_t* p = F_[f].p;
    slotTri_.push_unchecked(Tri{p[0], p[1], p[2]});
    F_[f].pos = static_cast<int>(slot_.size()) - 1;
  }

  // Strictly inside the face's circle; a point on the circle is outside, so points on
  // one circle keep the faces made first. Faces run clockwise, where inside is negative.
  bool Bad(int f, double px, double py) const {
    const FaceRec& r = F_[f];
    return quorview::InCircle(X(r.p[0]), Y(r.p[0]), X(r.p[1]), Y(r.p[1]), X(r.p[2]), Y(r.p[2]),
                              px, py) < 0;
  }

  // Bad for two faces at once.
  void Bad2(int f, int g, double px, double py, bool& bf, bool& bg) const {
    const int32_t* p = F_[f].p;
    const int32_t* q = F_[g].p;
    const double ax[2] = {X(p[0]), X(q[0])}, ay[2] = {Y(p[0]), Y(q[0])};
    const double bx[2] = {X(p[1]), X(q[1])}, by[2] = {Y(p[1]), Y(q[1])};
    const double cx[2] = {X(p[2]), X(q[2])}, cy[2] = {Y(p[2]), Y(q[2])};
    double in[2];
    quorview::InCircle2(ax, ay, bx, by, cx, cy, px, py, in);
    bf = in[0] < 0;
    bg = in[1] < 0;
  }

  // Grids of the last point placed per plan cell, finest first, each level four times
  // coarser a side, to start walks nearby: the finest has about one cell for two points,
  // the coarser ones answer while it is still mostly empty. Each point keeps a live face
  // of its own (vface_), since every corner of a replaced face gets a new face.
  void SetupGrid() {
    if (n_ <= 0) return;
    double x0 = X(1), x1 = X(1), y0 = Y(1), y1 = Y(1);
    for (int v = 2; v <= n_; ++v) {
      x0 = std::min(x0, X(v));
      x1 = std::max(x1, X(v));
      y0 = std::min(y0, Y(v));
      y1 = std::max(y1, Y(v));
    }
    const double cells = std::max(1.0, n_ / 2.0);
    const double w = std::max(x1 - x0, 1e-300), h = std::max(y1 - y0, 1e-300);
    int gx = static_cast<int>(std::sqrt(cells * w / h));
    gx = std::clamp(gx, 1, 1 << 12);
    int gy = static_cast<int>(cells / gx);
    gy = std::clamp(gy, 1, 1 << 12);
    levels_.clear();
    for (;;) {
      Level l;
      l.gx = gx;
      l.gy = gy;
      l.sx = gx / w;
      l.sy = gy / h;
      l.cell.assign(static_cast<size_t>(gx) * gy, 0);
      levels_.push_back(std::move(l));
      if (gx <= 4 && gy <= 4) break;
      gx = std::max(1, gx / 4);
      gy = std::max(1, gy / 4);
    }
    gx0_ = x0;
    gy0_ = y0;
  }

  size_t CellOf(const Level& l, double x, double y) const {
    const double fx = (x - gx0_) * l.sx, fy = (y - gy0_) * l.sy;
    const int cx = std::isfinite(fx) ? static_cast<int>(std::clamp(fx, 0.0, l.gx - 1.0)) : 0;
    const int cy = std::isfinite(fy) ? static_cast<int>(std::clamp(fy, 0.0, l.gy - 1.0)) : 0;
    return static_cast<size_t>(cy) * l.gx + cx;
  }

  // Random point orders jump across memory, so the walks of the coming points run
  // ahead, interleaved, one step per insertion: each step asks for the records and
  // corners the next one reads, and the loads of several walks overlap the current
  // insertion instead of following one another. Before its walk a point's cell, the
  // cell's last point's face and that face are asked for in turn. A walk that ends
  // asks for the ring its cavity spreads to. All of it only picks where the real walk
  // starts: the mesh may change meanwhile, and a face found dead is left.
  struct Walk {
    int face = -1;
    bool done = false;
  };
  static constexpr int kWalks = 6;
  static constexpr size_t kRingMask = 7;  // a ring of 8 covers kWalks + 1 points

  void Corners(const FaceRec& r) const {
    for (int k = 0; k < 3; ++k) __builtin_prefetch(&xy_[2 * size_t{static_cast<uint32_t>(r.p[k])} - 2]);
  }
  void Neighbours(const FaceRec& r) const {
    for (int k = 0; k < 3; ++k)
      if (r.nb[k] >= 0) __builtin_prefetch(&F_[static_cast<size_t>(r.nb[k])]);
  }

  void Ahead(int i) {
    if (levels_.empty()) return;
    const Level& l = levels_[0];
    auto last = [&](int j) { return l.cell[CellOf(l, X(j), Y(j))]; };
    const int j0 = i + kWalks;
    if (j0 + 3 <= n_) __builtin_prefetch(&l.cell[CellOf(l, X(j0 + 3), Y(j0 + 3))]);
    if (j0 + 2 <= n_) {
      const int v = last(j0 + 2);
      if (v > 0) __builtin_prefetch(&vface_[static_cast<size_t>(v) - 1]);
    }
    if (j0 + 1 <= n_) {
      const int v = last(j0 + 1);
      const int f = v > 0 ? vface_[static_cast<size_t>(v) - 1] : -1;
      if (f >= 0) __builtin_prefetch(&F_[static_cast<size_t>(f)]);
    }
    if (j0 <= n_) {
      Walk& w = walk_[static_cast<size_t>(j0) & kRingMask];
      w.face = StartFace(X(j0), Y(j0));
      w.done = false;
      if (w.face >= 0) {
        Corners(F_[static_cast<size_t>(w.face)]);
        Neighbours(F_[static_cast<size_t>(w.face)]);
      }
    }
    for (int j = i + 1; j < j0 && j <= n_; ++j)
      Step(walk_[static_cast<size_t>(j) & kRingMask], X(j), Y(j));
  }

  void Step(Walk& w, double px, double py) const {
    if (w.done || w.face < 0) return;
    if (!Alive(w.face)) {
      w.face = -1;
      return;
    }
    const FaceRec& r = F_[static_cast<size_t>(w.face)];
    for (int k = 0; k < 3; ++k) {
      if (!(Orient(r.p[k], r.p[(k + 1) % 3], px, py) > 0)) continue;
      const int g = r.nb[k];
      if (g < 0 || !Alive(g)) {
        w.face = -1;
        return;
      }
      w.face = g;
      Corners(F_[static_cast<size_t>(g)]);
      Neighbours(F_[static_cast<size_t>(g)]);
      return;
    }
    w.done = true;
    for (int k = 0; k < 3; ++k) {
      if (r.nb[k] < 0) continue;
      const FaceRec& h = F_[static_cast<size_t>(r.nb[k])];
      Corners(h);
      Neighbours(h);
    }
  }

  // A live face near the point: that of the last point placed in its cell, in the finest
  // grid that has one there.
  int StartFace(double px, double py) const {
    for (const Level& l : levels_) {
      const int v = l.cell[CellOf(l, px, py)];
      if (v <= 0) continue;
      const int f = vface_[static_cast<size_t>(v) - 1];
      if (f >= 0 && Alive(f)) return f;
    }
    return lastFace_;
  }

  // Walks towards the point; the face that holds it (on its border counts), or -1. On a
  // Delaunay mesh the walk cannot circle, so more steps than faces means the mesh is
  // broken.
  int Locate(double px, double py, int hint) const {
    int f = hint >= 0 && Alive(hint) ? hint : StartFace(px, py);
    if (f < 0 || !Alive(f)) return -1;
    const size_t limit = 3 * slot_.size() + 16;
    for (size_t step = 0; step < limit; ++step) {
      bool moved = false;
      for (int t = 0; t < 3; ++t) {
        const int k = static_cast<int>((step + t) % 3);
        const int a = F_[f].p[k], b = F_[f].p[(k + 1) % 3];
        if (Orient(a, b, px, py) > 0) {
          const int g = F_[f].nb[k];
          if (g < 0 || !Alive(g)) return -1;
          f = g;
          moved = true;
          // The next step or the cavity goes on across one of these.
          for (int m = 0; m < 3; ++m)
            if (F_[g].nb[m] >= 0) __builtin_prefetch(&F_[static_cast<size_t>(F_[g].nb[m])]);
          break;
        }
      }
      if (!moved) return f;
    }
    return -1;
  }

  struct Edge {
    int u, v, outer;
  };
  // Cavities of up to this many edges find their links by search.
  static constexpr size_t kScanEdges = 16;

  // The (slot, face) pairs of the faces of list below slot tail (all of them or all the
  // nBad bad faces), in slot order. Most bad slots lie near the end (the faces made lately), where marking
  // them in a window and reading the window in order beats sorting; the few before the
  // window are sorted.
  void SortedSlots(const Stack<int>& list, size_t nBad, Stack<uint64_t>& bp, int tail) {
    const size_t k = list.size();
    const int last = tail - 1;
    const int base = std::max(0, last + 1 - static_cast<int>(8 * nBad + 64));
    const size_t words = (static_cast<size_t>(last - base) >> 6) + 1;
    if (window_.size() < words) window_.resize(words);
    // Locals for the arrays and counts: the window's stores could alias the counts.
    const int* const bb = list.begin();
    const FaceRec* const F = F_.data();
    const int* const sl = slot_.begin();
    uint64_t* const win = window_.data();
    uint64_t* const out = bp.begin();
    size_t n = bp.size(), far = 0;
    for (size_t q = 0; q < k; ++q) {
      const int f = bb[q];
      const int s = F[f].pos;
      if (s > last) continue;
      if (s >= base) {
        const int o = s - base;
        win[static_cast<size_t>(o) >> 6] |= uint64_t{1} << (o & 63);
      } else {
        out[n++] = static_cast<uint64_t>(s) << 32 | static_cast<uint32_t>(f);
        ++far;
      }
    }
    if (far > 1) std::sort(out, out + n);
    for (size_t w = 0; w < words; ++w) {
      uint64_t bits = win[w];
      win[w] = 0;
      while (bits) {
        const int s = base + static_cast<int>(w * 64) + std::countr_zero(bits);
        bits &= bits - 1;
        out[n++] = static_cast<uint64_t>(s) << 32 | static_cast<uint32_t>(sl[static_cast<size_t>(s)]);
      }
    }
    bp.resize_unchecked(n);
  }

  // A stamp per insertion for the marks; when the stamps run out every mark is
  // cleared and they start again.
  void NextStamp() {
    if (++stamp_ < (1u << 28)) return;
    for (FaceRec& r : F_) r.mark = 0;
    stamp_ = 1;
  }

  // hint: a face to start the walk from, or -1.
  void Insert(int i, int hint) {
    const double px = X(i), py = Y(i);
    // The faces across the last cavity's outline are met again when the point takes
    // out the fan its neighbour made; they were made long ago and are asked for at once.
    // Any face whose circle holds the point will do to spread from, and the newest face
    // of the point before often is one: in the rows of a grid each point takes out the
    // fan its neighbour made, which a walk from elsewhere crosses face by face. Only when
    // it is not does the walk find the face that holds the point.
    int seed = lastFace_ >= 0 && Alive(lastFace_) && Bad(lastFace_, px, py) ? lastFace_ : -1;
    seeded_ = seed >= 0;
    if (seed < 0) {
      seed = Locate(px, py, hint);
      if (seed < 0) {
        failed_ = true;
        return;
      }
      // A point in its face but not strictly inside the face's circle is one of the
      // face's corners: nothing to add.
      if (!Bad(seed, px, py)) return;
    }
    // With exact tests the faces whose circle holds the point are connected: spread
    // from the one found. Each face's neighbours are fetched together and, on scattered
    // points, their corners asked for before the first circle test, so that the misses
    // overlap instead of queueing; a face taken out notes which of its edges stay.
    NextStamp();
    const uint32_t seen = stamp_ << 4, taken = seen | 8;
    Stack<int>& bad = badIds_;
    bad.clear();
    bad.push_back(seed);
    F_[seed].mark = taken;
    // The last insertion's new faces hold the last slots. A point seeded from them takes
    // out most of them (the rows of a grid); its bad faces before them are noted as they
    // are found. Scattered points have no such tail.
    const int tail = static_cast<int>(
        slot_.size() - (seeded_ ? std::min(made_.size(), slot_.size() - 1) : 0));
    Stack<int>& low = lowIds_;
    low.clear();
    if (seeded_ && F_[seed].pos < tail) low.push_back(seed);
    bool same = false;
    // Two copies of the loop: with and without the prefetches of scattered points.
    auto spread = [&](auto seededTag) {
      constexpr bool seeded = decltype(seededTag)::value;
      for (size_t q = 0; q < bad.size(); ++q) {
        const int f = bad[q];
        const FaceRec& r = F_[f];
        if (!seeded)
          for (int k = 0; k < 3; ++k)
            if (r.nb[k] >= 0) __builtin_prefetch(&F_[static_cast<size_t>(r.nb[k])]);
        // Each neighbour is left off (frame side, or met already: its edge stays unless it
        // was taken out) or becomes a candidate for the circle test.
        uint32_t keep = 0;
        int cand[3], ck[3], c = 0;
        for (int k = 0; k < 3; ++k) {
          const int g = r.nb[k];
          if (g < 0) {
            keep |= 1u << k;
            continue;
          }
          FaceRec& h = F_[g];
          const uint32_t m = h.mark;
          if ((m & ~15u) == seen) {
            if (!(m & 8)) keep |= 1u << k;
            continue;
          }
          if (h.pos < 0) continue;
          h.mark = seen;
          ck[c] = k;
          cand[c++] = g;
          if (!seeded)
            for (int e = 0; e < 3; ++e)
              __builtin_prefetch(&xy_[2 * size_t{static_cast<uint32_t>(h.p[e])} - 2]);
        }
        bool in[3] = {false, false, false};
        if (c >= 2) {
          Bad2(cand[0], cand[1], px, py, in[0], in[1]);
          if (c == 3) in[2] = Bad(cand[2], px, py);
        } else if (c == 1) {
          in[0] = Bad(cand[0], px, py);
        }
        for (int t = 0; t < c; ++t) {
          if (in[t]) {
            F_[cand[t]].mark = taken;
            bad.push_back(cand[t]);
            if (seeded && F_[cand[t]].pos < tail) low.push_back(cand[t]);
          } else {
            keep |= 1u << ck[t];
          }
        }
        F_[f].mark = taken | keep;
        // A point within kSamePoint of one placed already would only add faces without
        // area. The nearest placed point is a neighbour of the new one in the mesh it
        // would make, so it lies on the cavity's outline: each outline corner starts one
        // edge that stays, and only those corners need a look.
        for (int k = 0; k < 3; ++k) {
          const int v = F_[f].p[k];
          if (!(keep >> k & 1) || v > n_) continue;
          const double dx = X(v) - px, dy = Y(v) - py;
          // hypot is at least the larger of the two, so most corners need no call.
          if (std::fabs(dx) < kSamePoint && std::fabs(dy) < kSamePoint &&
              std::hypot(dx, dy) < kSamePoint)
            same = true;
        }
      }
    };
    if (seeded_)
      spread(std::true_type{});
    else
      spread(std::false_type{});
    if (same) return;

    // Replay the scan: the lowest bad slot is taken, the last face moves into it, and
    // while the last face is bad too it is taken there in turn. The bad slots before the
    // tail are sorted, each (slot, face) pair one integer with the slot in its high half;
    // the tail's slots are read in order.
    Stack<uint64_t>& bp = bpos_;
    bp.clear();
    bp.Room(bad.size());
    SortedSlots(seeded_ ? low : bad, bad.size(), bp, tail);
    Stack<Edge>& edges = edges_;
    edges.clear();
    edges.Room(3 * bad.size());
    {
      // The counts and arrays in locals; the replay makes no face and grows nothing.
      FaceRec* const F = F_.data();
      int* const sl = slot_.begin();
      Tri* const st = slotTri_.begin();
      const uint64_t* const bq = bp.begin();
      Edge* const ed = edges.begin();
      int ns = static_cast<int>(slot_.size());
      size_t nEd = 0;
      // A face not yet taken out lies in a slot below ns; taken ones are marked so.
      auto isBad = [&](int g) { return (F[g].mark & ~7u) == taken; };
      // Takes out face f of slot j and each bad face that the last slot then brings
      // into j.
      auto take = [&](int j, int f) {
        for (;;) {
          // Reversed pairs cancel. In a cavity of a proper mesh each directed pair occurs
          // once and its reverse, if any, belongs to the face across it; so a pair dies
          // exactly when that face was taken out too, as the pairwise scan would find:
          // only the edges that stay go into the buffer.
          FaceRec& r = F[f];
          const uint32_t keep = r.mark & 7;
          for (int k = 0; k < 3; ++k)
            if (keep >> k & 1) ed[nEd++] = Edge{r.p[k], r.p[(k + 1) % 3], r.nb[k]};
          r.pos = -1;
          const int last = --ns;
          if (last == j) return;
          const int moved = sl[last];
          if (isBad(moved)) {
            f = moved;
            continue;
          }
          sl[j] = moved;
          st[j] = st[last];
          F[moved].pos = j;
          return;
        }
      };
      for (size_t q = 0, nq = bp.size(); q < nq; ++q) {
        const int j = static_cast<int>(bq[q] >> 32);
        // Taken already as the last slot, and so are all after it.
        if (j >= ns) break;
        take(j, static_cast<int>(bq[q] & 0xFFFFFFFFu));
      }
      for (int j = tail; j < ns; ++j)
        if (isBad(sl[j])) take(j, sl[j]);
      slot_.resize_unchecked(static_cast<size_t>(ns));
      slotTri_.resize_unchecked(static_cast<size_t>(ns));
      edges.resize_unchecked(nEd);
    }

    // New faces in buffer order, then their links. The point sees every edge of a
    // proper cavity from inside, so each new face runs clockwise like the rest; anything
    // else means the mesh is broken (the run's faces are then dropped). Two edges at a
    // time.
    Stack<int>& made = made_;
    made.clear();
    const size_t ne = edges.size();
    made.Room(ne);
    // The corner table is made the first time a cavity needs it.
    if (ne > kScanEdges && start_.empty()) start_.assign(static_cast<size_t>(n_) + 4, Start());
    // The counts and arrays in locals, written back once. Records come from the free
    // list first; a new record may move them all, so their address is taken again then.
    FaceRec* F = F_.data();
    int* const fr = free_.begin();
    size_t nFree = free_.size();
    int* const sl = slot_.begin();
    Tri* const st = slotTri_.begin();
    size_t ns = slot_.size();
    int* const md = made.begin();
    int* const vf = vface_.data();
    const Edge* const ed = edges.begin();
    auto writeBack = [&](size_t nm) {
      free_.resize_unchecked(nFree);
      slot_.resize_unchecked(ns);
      slotTri_.resize_unchecked(ns);
      made.resize_unchecked(nm);
    };
    for (size_t k = 0; k < ne; ++k) {
      const Edge& e = ed[k];
      if ((k & 1) == 0) {
        const Edge& g = ed[k + 1 < ne ? k + 1 : k];
        const double ax[2] = {X(e.u), X(g.u)}, ay[2] = {Y(e.u), Y(g.u)};
        const double bx[2] = {X(e.v), X(g.v)}, by[2] = {Y(e.v), Y(g.v)};
        double o[2];
        quorview::Orient2d2(ax, ay, bx, by, px, py, o);
        if (!(o[0] < 0 && o[1] < 0)) {
          writeBack(k);
          failed_ = true;
          return;
        }
      }
      // As NewFace and Place do.
      int f;
      if (nFree > 0) {
        f = fr[--nFree];
      } else {
        f = static_cast<int>(F_.size());
        F_.emplace_back();
        F = F_.data();
      }
      FaceRec& rec = F[f];
      rec.p[0] = e.u;
      rec.p[1] = e.v;
      rec.p[2] = i;
      // The face across a kept edge stays, so it is live (or -1, the frame's outside).
      const int g = e.outer;
      rec.nb[0] = g;
      rec.nb[1] = rec.nb[2] = -1;
      vf[e.u - 1] = f;
      sl[ns] = f;
      st[ns] = Tri{e.u, e.v, i};
      rec.pos = static_cast<int>(ns);
      ++ns;
      md[k] = f;
      // On a large cavity each corner notes the lowest numbered new face that starts
      // at it.
      if (ne > kScanEdges) {
        Start& s0 = start_[static_cast<size_t>(e.u)];
        if (s0.stamp != i) {
          s0.stamp = i;
          s0.face = f;
        } else if (f < s0.face) {
          s0.face = f;
        }
      }
      if (g >= 0) {
        // A face's corners differ, so one side at most runs (v, u).
        FaceRec& h = F[g];
        if (h.p[0] == e.v && h.p[1] == e.u)
          h.nb[0] = f;
        else if (h.p[1] == e.v && h.p[2] == e.u)
          h.nb[1] = f;
        else if (h.p[2] == e.v && h.p[0] == e.u)
          h.nb[2] = f;
      }
    }
    writeBack(ne);
    // Each new face's edge (v, i) meets the new face that starts at v (the lowest
    // numbered one when several do). A small cavity's edges are searched, which keeps
    // scattered points off the corner table.
    auto link = [&](size_t k, int first) {
      if (first < 0) return;
      const int f = md[k];
      F[f].nb[1] = first;
      F[first].nb[2] = f;
    };
    if (ne > kScanEdges) {
      const Start* const s0 = start_.data();
      for (size_t k = 0; k < ne; ++k) {
        const Start& s = s0[static_cast<size_t>(ed[k].v)];
        link(k, s.stamp == i ? s.face : -1);
      }
    } else {
      for (size_t k = 0; k < ne; ++k) {
        const int v = ed[k].v;
        int first = -1;
        for (size_t m = 0; m < ne; ++m)
          if (ed[m].u == v && (first < 0 || md[m] < first)) first = md[m];
        link(k, first);
      }
    }
    free_.Room(bad.size());
    for (int f : bad) free_.push_unchecked(f);
    if (!made.empty()) {
      lastFace_ = made.back();
      vface_[i - 1] = lastFace_;
    }
    for (Level& l : levels_) l.cell[CellOf(l, px, py)] = i;
  }

  BigVector<double> own_;
  const double* xy_;
  int n_;
  BigVector<FaceRec> F_;
  BigVector<int> vface_;
  Stack<int, quorview::HugePageAllocator<int>> slot_;
  Stack<Tri, quorview::HugePageAllocator<Tri>> slotTri_;
  Stack<int> free_;
  uint32_t stamp_ = 0;
  int lastFace_ = -1;
  bool failed_ = false;
  bool seeded_ = false;
  std::vector<Level> levels_;
  double gx0_ = 0, gy0_ = 0;
  Stack<int> badIds_, lowIds_;
  Walk walk_[kRingMask + 1];
  Stack<uint64_t> bpos_;
  std::vector<uint64_t> window_;
  Stack<Edge> edges_;
  Stack<int> made_;
  // Per corner: the insertion that last started a new face at it, and the lowest such
  // face.
  struct Start {
    int stamp = 0, face = -1;
  };
  BigVector<Start> start_;
};

}  // namespace

bool InCircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3,
              double y3, double& xc, double& yc, double& r) {
  const double o = quorview::Orient2d(x1, y1, x2, y2, x3, y3);
  if (o == 0) return false;
  // Centre from the sides at the first point, which keeps survey offsets out of the
  // products.
  const double bx = x2 - x1, by = y2 - y1, cx = x3 - x1, cy = y3 - y1;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double den = 2 * (bx * cy - by * cx);
  const double ux = (cy * b2 - by * c2) / den, uy = (bx * c2 - cx * b2) / den;
  xc = x1 + ux;
  yc = y1 + uy;
  r = std::hypot(ux, uy);
  const double in = quorview::InCircle(x1, y1, x2, y2, x3, y3, xp, yp);
  return o > 0 ? in >= 0 : in <= 0;
}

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

int Triangulate(const double* xy, int n, std::vector<Tri>& faces, const Progress& progress,
                std::vector<std::pair<int, int>>* outline) {
  if (n < 0) n = 0;
  Mesher m(xy, n);
  return m.Run(faces, progress, outline);
}

namespace {

// The pockets are filled as ears, in whatever shape the outline gives. Their inner
// edges are flipped until each is locally Delaunay, so the fill is the Delaunay
// triangulation of each pocket, as the faces lost with the frame were; the edges along
// the kept faces and the outline stay.
void FlipPockets(const double* xy, std::vector<Tri>& faces, int first, int count) {
  if (count - first < 2) return;
  auto X = [&](int v) { return xy[2 * (v - 1)]; };
  auto Y = [&](int v) { return xy[2 * (v - 1) + 1]; };
  auto key = [](int u, int v) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(u)) << 32) | static_cast<uint32_t>(v);
  };
  std::unordered_map<uint64_t, int> owner;  // directed edge of a pocket face -> face
  auto corners = [&](int f, int c[3]) {
    const Tri& t = faces[static_cast<size_t>(f)];
    c[0] = t.p1;
    c[1] = t.p2;
    c[2] = t.p3;
  };
  auto enter = [&](int f) {
    int c[3];
    corners(f, c);
    for (int k = 0; k < 3; ++k) owner[key(c[k], c[(k + 1) % 3])] = f;
  };
  auto leave = [&](int f) {
    int c[3];
    corners(f, c);
    for (int k = 0; k < 3; ++k) owner.erase(key(c[k], c[(k + 1) % 3]));
  };
  std::vector<int> work;
  for (int f = first + 1; f <= count; ++f) {
    enter(f);
    work.push_back(f);
  }
  while (!work.empty()) {
    const int f = work.back();
    work.pop_back();
    int c[3];
    corners(f, c);
    for (int k = 0; k < 3; ++k) {
      const int u = c[k], v = c[(k + 1) % 3], w = c[(k + 2) % 3];
      const auto it = owner.find(key(v, u));
      if (it == owner.end()) continue;
      const int g = it->second;
      int d[3];
      corners(g, d);
      const int z = d[0] != u && d[0] != v ? d[0] : d[1] != u && d[1] != v ? d[1] : d[2];
      // Clockwise faces: inside the circle is negative.
      if (!(quorview::InCircle(X(u), Y(u), X(v), Y(v), X(w), Y(w), X(z), Y(z)) < 0)) continue;
      leave(f);
      leave(g);
      faces[static_cast<size_t>(f)] = Tri{u, z, w};
      faces[static_cast<size_t>(g)] = Tri{v, w, z};
      enter(f);
      enter(g);
      work.push_back(f);
      work.push_back(g);
      break;
    }
  }
}

}  // namespace

int CompleteHull(const double* xy, std::vector<Tri>& faces, int count) {
  if (count < 1) return count;
  // Directed edges of the faces grouped by their first vertex; an edge whose reverse
  // no face holds is on the outline.
  int maxV = 0;
  for (int f = 1; f <= count; ++f) {
    const Tri& t = faces[static_cast<size_t>(f)];
    maxV = std::max({maxV, t.p1, t.p2, t.p3});
  }
  const size_t nv = static_cast<size_t>(maxV) + 1;
  std::vector<int> start(nv + 1, 0), to(3 * static_cast<size_t>(count));
  for (int f = 1; f <= count; ++f) {
    const Tri& t = faces[static_cast<size_t>(f)];
    ++start[static_cast<size_t>(t.p1) + 1];
    ++start[static_cast<size_t>(t.p2) + 1];
    ++start[static_cast<size_t>(t.p3) + 1];
  }
  for (size_t v = 0; v < nv; ++v) start[v + 1] += start[v];
  {
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int f = 1; f <= count; ++f) {
      const Tri& t = faces[static_cast<size_t>(f)];
      to[static_cast<size_t>(fill[static_cast<size_t>(t.p1)]++)] = t.p2;
      to[static_cast<size_t>(fill[static_cast<size_t>(t.p2)]++)] = t.p3;
      to[static_cast<size_t>(fill[static_cast<size_t>(t.p3)]++)] = t.p1;
    }
  }
  auto has = [&](int u, int v) {
    for (int k = start[static_cast<size_t>(u)]; k < start[static_cast<size_t>(u) + 1]; ++k)
      if (to[static_cast<size_t>(k)] == v) return true;
    return false;
  };
  std::vector<std::pair<int, int>> outline;
  for (int u = 1; u <= maxV; ++u) {
    for (int k = start[static_cast<size_t>(u)]; k < start[static_cast<size_t>(u) + 1]; ++k) {
      const int v = to[static_cast<size_t>(k)];
      if (v >= 1 && !has(v, u)) outline.emplace_back(u, v);
    }
  }
  return CompleteHull(xy, faces, count, outline);
}

int CompleteHull(const double* xy, std::vector<Tri>& faces, int count,
                 const std::vector<std::pair<int, int>>& outline) {
  if (count < 1 || outline.size() < 3) return count;
  const int filled = count;
  auto X = [&](int v) { return xy[2 * (v - 1)]; };
  auto Y = [&](int v) { return xy[2 * (v - 1) + 1]; };
  std::unordered_map<int, int> nextOf;
  nextOf.reserve(2 * outline.size());
  int start0 = 0;
  for (const auto& [u, v] : outline) {
    // Two outline edges leaving one point (the same edge twice included): the outline
    // is not one simple ring.
    if (!nextOf.emplace(u, v).second) return count;
    // The ring starts at its lowest-leftmost vertex, which lies on the convex outline.
    if (start0 == 0 || X(u) < X(start0) || (X(u) == X(start0) && Y(u) < Y(start0))) start0 = u;
  }
  std::vector<int> ring;
  int v = start0;
  do {
    ring.push_back(v);
    const auto it = nextOf.find(v);
    if (it == nextOf.end() || ring.size() > outline.size()) return count;
    v = it->second;
  } while (v != start0);
  if (ring.size() != outline.size()) return count;  // several rings
  ring.push_back(start0);
  // The outline runs clockwise; every left turn is a pocket filled by one face.
  std::vector<int> stack;
  for (int w : ring) {
    while (stack.size() >= 2) {
      const int a = stack[stack.size() - 2], b = stack.back();
      if (quorview::Orient2d(X(a), Y(a), X(b), Y(b), X(w), Y(w)) > 0) {
        faces.resize(std::max(faces.size(), static_cast<size_t>(count) + 2));
        faces[static_cast<size_t>(++count)] = Tri{a, w, b};
        stack.pop_back();
      } else {
        break;
      }
    }
    stack.push_back(w);
  }
  FlipPockets(xy, faces, filled, count);
  return count;
}

}  // namespace quor::terrain
