// Merging curves end to end into polylines.
//
// The merge is the classic scan: the first polyline still waiting takes, in list order,
// every later one that meets one of its free ends, and scans again while it grows. The
// scan is kept exactly (which piece joins, which way round, in which order), but the
// waiting pieces are found through a hash of their end points, and a growing polyline
// is kept as a list of pieces with their directions, so turning it round costs nothing
// and its vertices are written once when it is complete.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "point/PointMath.h"
#include "polyedit/PolyEditCommon.h"

namespace {

using quorview::Dist2;

using quorview::FinitePoint;

// Free ends of the open polylines, in cells at least twice the tolerance wide: two ends
// that meet lie in the same or neighbouring cells. Ends that cannot be placed in a cell
// (a coordinate not finite) are kept aside and looked at by every search.
class EndIndex {
 public:
  EndIndex(const std::vector<std::unique_ptr<JPolyLine>>& work, double tolerance, double tol2)
      : tol2_(tol2) {
    double scale = 0;
    for (const auto& pl : work) {
      if (pl->m_bClosed) continue;
      for (const JPoint3d* p : {&pl->m_Points[0], &pl->m_Points[pl->m_Points.GetSize() - 1]})
        if (FinitePoint(*p)) scale = std::max({scale, std::fabs(p->x), std::fabs(p->y), std::fabs(p->z)});
    }
    // Any width of at least twice the tolerance finds every meeting end; the floor keeps
    // cell numbers small whatever the tolerance.
    cell_ = std::max({2 * std::fabs(tolerance), scale * 0x1p-40, 1e-150});
    std::vector<Entry> entries;
    for (int i = 0; i < static_cast<int>(work.size()); ++i) {
      const JPolyLine& pl = *work[static_cast<std::size_t>(i)];
      if (pl.m_bClosed) continue;
      const JPoint3d* ends[2] = {&pl.m_Points[0], &pl.m_Points[pl.m_Points.GetSize() - 1]};
      for (const JPoint3d* p : ends) {
        Entry e{{0, 0, 0}, i, {p->x, p->y, p->z}};
        if (!Place(*p, e.cell)) {
          aside_.push_back(e);
          continue;
        }
        entries.push_back(e);
      }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      if (a.cell[0] != b.cell[0]) return a.cell[0] < b.cell[0];
      if (a.cell[1] != b.cell[1]) return a.cell[1] < b.cell[1];
      if (a.cell[2] != b.cell[2]) return a.cell[2] < b.cell[2];
      return a.poly < b.poly;
    });
    entries_ = std::move(entries);
    std::size_t cap = 16;
    while (cap < 2 * entries_.size()) cap *= 2;
    slots_.assign(cap, Slot{});
    mask_ = cap - 1;
    for (std::size_t k = 0; k < entries_.size();) {
      std::size_t e = k + 1;
      while (e < entries_.size() && SameCell(entries_[e].cell, entries_[k].cell)) ++e;
      std::size_t h = Hash(entries_[k].cell) & mask_;
      while (slots_[h].end != 0) h = (h + 1) & mask_;
      slots_[h] = Slot{static_cast<uint32_t>(k), static_cast<uint32_t>(e)};
      k = e;
    }
  }

  // The first polyline after position `after` that still waits and has an end meeting
  // p or q; -1 when there is none.
  int FirstMeeting(const JPoint3d& p, const JPoint3d& q, int after, const std::vector<char>& waiting) const {
    if (std::isnan(tol2_)) return -1;
    int best = std::numeric_limits<int>::max();
    for (const JPoint3d* pt : {&p, &q}) Search(*pt, after, waiting, best);
    return best == std::numeric_limits<int>::max() ? -1 : best;
  }

 private:
  struct Entry {
    int64_t cell[3];
    int poly;
    double at[3];
  };
  struct Slot {
    uint32_t begin = 0, end = 0;  // a range of entries_; end 0 marks a free slot
  };

  static bool SameCell(const int64_t a[3], const int64_t b[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

  static std::size_t Hash(const int64_t c[3]) {
    uint64_t h = static_cast<uint64_t>(c[0]) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(c[1]) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(c[2]) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    // Mixed down to the low bits the table uses: cells in a row must not cluster.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }

  bool Place(const JPoint3d& p, int64_t cell[3]) const {
    const double c[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a) {
      const double u = c[a] / cell_;
      if (!(std::fabs(u) < 0x1p52)) return false;
      cell[a] = static_cast<int64_t>(std::floor(u));
    }
    return true;
  }

  bool Meets(const JPoint3d& p, const double at[3]) const {
    const double dx = p.x - at[0], dy = p.y - at[1], dz = p.z - at[2];
    return dx * dx + dy * dy + dz * dz <= tol2_;
  }

  void Consider(const JPoint3d& p, const Entry& e, int after, const std::vector<char>& waiting, int& best) const {
    if (e.poly > after && e.poly < best && waiting[static_cast<std::size_t>(e.poly)] && Meets(p, e.at)) best = e.poly;
  }

  void Search(const JPoint3d& p, int after, const std::vector<char>& waiting, int& best) const {
    for (const Entry& e : aside_) Consider(p, e, after, waiting, best);
    const double c[3] = {p.x, p.y, p.z};
    int64_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
      const double u = c[a] / cell_;
      if (!(std::fabs(u) < 0x1p52)) {
        // Not in any cell: only a look at every end is sure.
        for (const Entry& e : entries_) Consider(p, e, after, waiting, best);
        return;
      }
      // Meeting ends lie within half a cell; the margin covers the rounding of u.
      const double margin = 1e-3 + std::fabs(u) * 0x1p-48;
      lo[a] = static_cast<int64_t>(std::floor(u - 0.5 - margin));
      hi[a] = static_cast<int64_t>(std::floor(u + 0.5 + margin));
    }
    int64_t cell[3];
    for (cell[0] = lo[0]; cell[0] <= hi[0]; ++cell[0])
      for (cell[1] = lo[1]; cell[1] <= hi[1]; ++cell[1])
        for (cell[2] = lo[2]; cell[2] <= hi[2]; ++cell[2]) {
          std::size_t h = Hash(cell) & mask_;
          for (; slots_[h].end != 0; h = (h + 1) & mask_) {
            const Slot& s = slots_[h];
            if (!SameCell(entries_[s.begin].cell, cell)) continue;
            // Entries of a cell run by polyline position.
            auto first = std::upper_bound(entries_.begin() + s.begin, entries_.begin() + s.end, after,
                                          [](int v, const Entry& e) { return v < e.poly; });
            for (auto it = first; it != entries_.begin() + s.end && it->poly < best; ++it)
              Consider(p, *it, after, waiting, best);
            break;
          }
        }
  }

  double tol2_;
  double cell_ = 1;
  std::vector<Entry> entries_;
  std::vector<Entry> aside_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

// A polyline being merged: its pieces in stored order, each read forwards or backwards,
// and whether the whole is read backwards. Where two pieces meet, the vertex of the piece
// that was there first is kept.
class Chain {
 public:
  explicit Chain(JPolyLine* first)
      : start_(first->getPointStart()), end_(first->getPointEnd()), tail_(first) {
    pieces_.push_back(Piece{first, false, Drop::None});
    count_ = first->m_Points.GetSize();
  }

  const JPoint3d& Start() const { return start_; }
  const JPoint3d& End() const { return end_; }
  int VertexCount() const { return count_; }
  bool Grown() const { return pieces_.size() > 1; }

  void Reverse() {
    backwards_ = !backwards_;
    tailNegated_ = !tailNegated_;
    std::swap(start_, end_);
  }

  // Appends b after the end, read backwards when `reversed`; b's first vertex (as read)
  // lies where the chain ends and is not copied.
  void Append(JPolyLine* b, bool reversed) {
    const int n = b->m_Points.GetSize();
    end_ = reversed ? b->m_Points[0] : b->m_Points[n - 1];
    count_ += n - 1;
    tail_ = b;
    tailNegated_ = reversed;
    if (!backwards_)
      pieces_.push_back(Piece{b, reversed, Drop::First});
    else
      pieces_.push_front(Piece{b, !reversed, Drop::Last});
  }

  // Writes the vertices and bulges into the first piece: each bulge read backwards is
  // negated; the last vertex's bulge is that of the last piece appended, negated at
  // every turn since.
  void WriteInto(JPolyLine& out) const {
    JPoint3dArray pts;
    pts.Reserve(count_);
    CDoubleArray bulges;
    bulges.reserve(static_cast<std::size_t>(count_));
    for (const Piece& pc : pieces_) {
      const JPolyLine& pl = *pc.poly;
      const int n = pl.m_Points.GetSize();
      const int from = pc.drop == Drop::First ? 1 : 0;
      const int to = pc.drop == Drop::Last ? n - 1 : n;
      for (int k = from; k < to; ++k) pts.Add(pl.m_Points[pc.reversed ? n - 1 - k : k]);
      for (int j = 0; j + 1 < n; ++j)
        bulges.push_back(pc.reversed ? -pl.getBulgeAt(n - 2 - j) : pl.getBulgeAt(j));
    }
    if (backwards_) {
      std::reverse(pts.begin(), pts.end());
      std::reverse(bulges.begin(), bulges.end());
      for (double& b : bulges) b = -b;
    }
    const double tail = tail_->getBulgeAt(tail_->m_Points.GetSize() - 1);
    bulges.push_back(tailNegated_ ? -tail : tail);
    out.m_Points = std::move(pts);
    out.m_Bulges = std::move(bulges);
  }

 private:
  enum class Drop { None, First, Last };
  struct Piece {
    JPolyLine* poly;
    bool reversed;
    Drop drop;
  };
  std::deque<Piece> pieces_;
  bool backwards_ = false;
  JPoint3d start_, end_;
  const JPolyLine* tail_;
  bool tailNegated_ = false;
  int count_ = 0;
};

using quorpolyedit::GeometryChanged;

}  // namespace

void JPolyLine::MergePline(JImageArray& list, double tolerance, int keepErased) {
  const double tol2 = tolerance * tolerance;
  auto meet = [tol2](const JPoint3d& p, const JPoint3d& q) { return Dist2(p, q) <= tol2; };

  std::vector<JImage*> kept;
  std::vector<JImage*> curves;
  std::vector<std::unique_ptr<JPolyLine>> work;
  for (int i = 0; i < list.GetSize(); ++i) {
    JImage* e = list[i];
    if (!e) continue;
    if (e->IsC() != JCurve::desc()) {
      kept.push_back(e);
      continue;
    }
    curves.push_back(e);
    auto pl = std::make_unique<JPolyLine>(e);
    if (pl->isValid()) work.push_back(std::move(pl));
  }
  // The curves are replaced by their merged polylines; everything else stays.
  list.RemoveAll();
  list.m_Rect.clear();
  list.m_Box.clear();
  for (JImage* e : curves) delete e;
  for (JImage* e : kept) list.Add(e);

  const EndIndex ends(work, tolerance, tol2);
  const int count = static_cast<int>(work.size());
  std::vector<char> waiting(static_cast<std::size_t>(count), 1);
  std::vector<std::unique_ptr<JPolyLine>> joinedIn;
  for (int ai = 0; ai < count; ++ai) {
    if (!waiting[static_cast<std::size_t>(ai)]) continue;
    waiting[static_cast<std::size_t>(ai)] = 0;
    JPolyLine* a = work[static_cast<std::size_t>(ai)].get();
    Chain chain(a);
    for (;;) {
      bool joined = false;
      // A closed polyline has no free end to join at.
      if (!a->m_bClosed) {
        // Later pieces in list order, each met by the ends the chain has when it is
        // reached.
        for (int after = ai;;) {
          const int bi = ends.FirstMeeting(chain.Start(), chain.End(), after, waiting);
          if (bi < 0) break;
          JPolyLine* b = work[static_cast<std::size_t>(bi)].get();
          const JPoint3d bs = b->getPointStart(), be = b->getPointEnd();
          bool reverseB = false;
          if (meet(chain.Start(), bs)) {
            chain.Reverse();
          } else if (meet(chain.Start(), be)) {
            chain.Reverse();
            reverseB = true;
          } else if (meet(chain.End(), be)) {
            reverseB = !meet(chain.End(), bs);
          }
          if (keepErased) {
            // The joined piece is returned as it was appended, marked erased.
            if (reverseB) b->reverse();
            chain.Append(b, false);
            b->erase(1);
            joinedIn.push_back(std::move(work[static_cast<std::size_t>(bi)]));
          } else {
            chain.Append(b, reverseB);
          }
          waiting[static_cast<std::size_t>(bi)] = 0;
          after = bi;
          joined = true;
        }
      }
      bool closedNow = false;
      const int n = chain.VertexCount();
      if (!a->m_bClosed && n > 2 && meet(chain.Start(), chain.End())) {
        if (chain.Grown()) chain.WriteInto(*a);
        a->removeVertexAt(n - 1);
        a->setClosed(1);
        closedNow = true;
      }
      if (!joined || closedNow || a->m_bClosed) {
        if (chain.Grown() && !closedNow) chain.WriteInto(*a);
        GeometryChanged(*a);
        list.Add(work[static_cast<std::size_t>(ai)].release());
        break;
      }
    }
  }
  for (auto& b : joinedIn) list.Add(b.release());
}
