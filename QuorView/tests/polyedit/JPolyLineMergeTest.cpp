// Merging through the hash of end points gives what the plain scan gives: the same
// polylines in the same order, the same vertices and bulges bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorViewTestGeom.h"
#include "platform/NumText.h"

namespace {

using quortest::viewgeom::P;

// The plain scan, as merging has always worked: quadratic and more, but obviously so.
void ReferenceMerge(JImageArray& list, double tolerance, int keepErased) {
  const double tol2 = tolerance * tolerance;
  auto meet = [tol2](const JPoint3d& p, const JPoint3d& q) {
    const double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return dx * dx + dy * dy + dz * dz <= tol2;
  };
  auto append = [](JPolyLine& a, const JPolyLine& b) {
    const int na = a.m_Points.GetSize();
    a.m_Bulges.resize(static_cast<std::size_t>(na), 0.0);
    a.m_Bulges[static_cast<std::size_t>(na - 1)] = b.getBulgeAt(0);
    for (int k = 1; k < b.m_Points.GetSize(); ++k) {
      a.m_Points.Add(b.m_Points[k]);
      a.m_Bulges.push_back(b.getBulgeAt(k));
    }
  };
  std::vector<JImage*> kept, curves;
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
  list.RemoveAll();
  for (JImage* e : curves) delete e;
  for (JImage* e : kept) list.Add(e);
  std::vector<std::unique_ptr<JPolyLine>> joinedIn;
  while (!work.empty()) {
    JPolyLine* a = work.front().get();
    bool joined = false;
    if (!a->m_bClosed) {
      for (std::size_t j = 1; j < work.size();) {
        JPolyLine* b = work[j].get();
        if (b->m_bClosed) {
          ++j;
          continue;
        }
        const JPoint3d as = a->getPointStart(), ae = a->getPointEnd();
        const JPoint3d bs = b->getPointStart(), be = b->getPointEnd();
        if (meet(as, bs)) {
          a->reverse();
        } else if (meet(as, be)) {
          a->reverse();
          b->reverse();
        } else if (meet(ae, bs)) {
        } else if (meet(ae, be)) {
          b->reverse();
        } else {
          ++j;
          continue;
        }
        append(*a, *b);
        if (keepErased) {
          b->erase(1);
          joinedIn.push_back(std::move(work[j]));
        }
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
      }
    }
    bool closedNow = false;
    const int n = a->m_Points.GetSize();
    if (!a->m_bClosed && n > 2 && meet(a->m_Points[0], a->m_Points[n - 1])) {
      a->removeVertexAt(n - 1);
      a->setClosed(1);
      closedNow = true;
    }
    if (!joined || closedNow || a->m_bClosed) {
      list.Add(work.front().release());
      work.erase(work.begin());
    }
  }
  for (auto& b : joinedIn) list.Add(b.release());
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Both lists hold the same entities: polylines with bitwise equal vertices, bulges
// (signed zeros included), closed and erased flags, in the same order.
void ExpectSameLists(JImageArray& want, JImageArray& got, const std::string& what) {
  ASSERT_EQ(want.GetSize(), got.GetSize()) << what;
  for (int i = 0; i < want.GetSize(); ++i) {
    SCOPED_TRACE(what + ", entity " + std::to_string(i));
    auto* a = dynamic_cast<JPolyLine*>(want[i]);
    auto* b = dynamic_cast<JPolyLine*>(got[i]);
    ASSERT_EQ(a == nullptr, b == nullptr);
    ASSERT_EQ(want[i]->m_sLayer, got[i]->m_sLayer);
    ASSERT_EQ(want[i]->m_bErase, got[i]->m_bErase);
    if (!a) continue;
    ASSERT_EQ(a->m_bClosed, b->m_bClosed);
    ASSERT_EQ(a->m_Points.GetSize(), b->m_Points.GetSize());
    for (int k = 0; k < a->m_Points.GetSize(); ++k) {
      const JPoint3d &p = a->m_Points[k], &q = b->m_Points[k];
      ASSERT_TRUE(SameBits(p.x, q.x) && SameBits(p.y, q.y) && SameBits(p.z, q.z)) << "vertex " << k;
    }
    ASSERT_EQ(a->m_Bulges.size(), b->m_Bulges.size());
    for (std::size_t k = 0; k < a->m_Bulges.size(); ++k)
      ASSERT_TRUE(SameBits(a->m_Bulges[k], b->m_Bulges[k])) << "bulge " << k << ": " << a->m_Bulges[k] << " / "
                                                            << b->m_Bulges[k];
  }
}

using Fixture = std::function<void(JImageArray&)>;

void ExpectAsReference(const Fixture& make, double tolerance, const std::string& what) {
  for (int keepErased : {0, 1}) {
    JImageArray want, got;
    make(want);
    make(got);
    ReferenceMerge(want, tolerance, keepErased);
    JPolyLine::MergePline(got, tolerance, keepErased);
    ExpectSameLists(want, got, what + (keepErased ? " keeping the joined" : ""));
  }
}

// Pieces of random walks, shuffled and turned: every piece has a layer naming it, so a
// result that joins other pieces or starts from another piece shows.
Fixture Walks(unsigned seed, int pieces, bool arcs) {
  return [=](JImageArray& list) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> step(-1, 1), coin(0, 5);
    std::uniform_real_distribution<double> bulge(-0.8, 0.8);
    struct Piece {
      std::vector<JPoint3d> pts;
      std::vector<double> bulges;
    };
    std::vector<Piece> all;
    for (int w = 0; static_cast<int>(all.size()) < pieces; ++w) {
      // Walks on a small lattice cross themselves and each other: ends are shared by
      // three or four pieces, which decides between the candidates by list order.
      JPoint3d p = P(w % 4, w / 4 % 3, 0);
      for (int k = 0; k < 30 && static_cast<int>(all.size()) < pieces; ++k) {
        Piece pc;
        pc.pts.push_back(p);
        const int len = coin(rng) == 0 ? 3 : 1;
        for (int v = 0; v < len; ++v) {
          do {
            p = P(p.x + step(rng), p.y + step(rng), 0);
          } while (p == pc.pts.back());
          pc.pts.push_back(p);
        }
        if (arcs) {
          const int nb = static_cast<int>(pc.pts.size()) + coin(rng) % 3 - 1;  // missing or extra entries
          for (int b = 0; b < nb; ++b) pc.bulges.push_back(coin(rng) < 2 ? 0.0 : bulge(rng));
        }
        all.push_back(pc);
      }
    }
    std::shuffle(all.begin(), all.end(), rng);
    int id = 0;
    for (Piece& pc : all) {
      if (coin(rng) < 3) std::reverse(pc.pts.begin(), pc.pts.end());
      JImage* e;
      if (pc.pts.size() == 2 && pc.bulges.empty()) {
        e = new JLine(pc.pts[0], pc.pts[1], "");
      } else {
        auto* pl = new JPolyLine();
        for (const JPoint3d& q : pc.pts) pl->m_Points.Add(q);
        pl->m_Bulges.assign(pc.bulges.begin(), pc.bulges.end());
        e = pl;
      }
      e->m_sLayer = "piece " + std::to_string(id++);
      list.Add(e);
    }
  };
}

TEST(PolylineMerge, SameResultAsThePlainScanOnWalks) {
  struct Case {
    unsigned seed;
    int pieces;
    bool arcs;
  };
  for (const Case& c : {Case{1, 300, false}, Case{2, 300, true}, Case{3, 120, true}, Case{4, 400, false}}) {
    const std::string what = "seed " + std::to_string(c.seed);
    for (double tol : {1e-9, 0.0, -1e-9}) ExpectAsReference(Walks(c.seed, c.pieces, c.arcs), tol, what);
  }
}

// Ends moved off the lattice by amounts around the tolerance: pieces that meet only
// just, at exactly the tolerance (inclusive), or just not; ends near cell boundaries
// of any grid built on the tolerance.
TEST(PolylineMerge, SameResultAsThePlainScanAtTheTolerance) {
  const double tol = 0.25;  // offsets below are exact in binary, so distances are too
  const double offsets[] = {0, 0.25, -0.25, 0.125, 0.2500000000000001, -0.26, 0.24999999, 0.5, 0.375};
  auto make = [&](unsigned seed) {
    return [=](JImageArray& list) {
      std::mt19937 rng(seed);
      std::uniform_int_distribution<int> pick(0, 8), grid(0, 6), coin(0, 3);
      for (int i = 0; i < 300; ++i) {
        auto jitter = [&](double v) { return v + (coin(rng) == 0 ? offsets[pick(rng)] : 0.0); };
        const JPoint3d a = P(jitter(grid(rng) * 3.0), jitter(grid(rng) * 3.0), coin(rng) == 0 ? jitter(0) : 0);
        const JPoint3d b = P(jitter(grid(rng) * 3.0), jitter(grid(rng) * 3.0), 0);
        if (a == b) continue;
        auto* e = new JLine(a, b, "");
        e->m_sLayer = std::to_string(i);
        list.Add(e);
      }
    };
  };
  for (unsigned seed : {5u, 6u, 7u}) {
    ExpectAsReference(make(seed), tol, "seed " + std::to_string(seed));
    ExpectAsReference(make(seed), -tol, "negative tolerance, seed " + std::to_string(seed));
  }
}

// Rings that close, closed polylines that never join, entities that are not curves,
// pieces that do not convert, and coordinates or tolerances that are not numbers.
TEST(PolylineMerge, SameResultAsThePlainScanOnOddInput) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  auto mixed = [&](JImageArray& list) {
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> grid(0, 3), coin(0, 9);
    for (int i = 0; i < 200; ++i) {
      JImage* e = nullptr;
      const int kind = coin(rng);
      if (kind == 0) {
        auto* pl = new JPolyLine();
        for (int k = 0; k < 4; ++k) pl->m_Points.Add(P(grid(rng), grid(rng), 0));
        pl->m_bClosed = 1;
        pl->m_Bulges = {0.5, 0, -0.5};
        e = pl;
      } else if (kind == 1) {
        e = new JSolid(P(0, 0), P(1, 0), P(0, 1));
      } else if (kind == 2) {
        auto* pl = new JPolyLine();  // a single vertex: dropped
        pl->m_Points.Add(P(grid(rng), 0, 0));
        e = pl;
      } else if (kind == 3) {
        const double odd[] = {nan, inf, -inf};
        e = new JLine(P(odd[i % 3], 1, 0), P(grid(rng), grid(rng), 0), "");
      } else {
        e = new JLine(P(grid(rng), grid(rng), 0), P(grid(rng), grid(rng), 0), "");
      }
      e->m_sLayer = std::to_string(i);
      list.Add(e);
    }
  };
  for (double tol : {1e-6, 0.0, 1.5, nan, inf, 1e200, 1e-170}) ExpectAsReference(mixed, tol, plat::CFormat("tolerance %g", tol));
}

}  // namespace
