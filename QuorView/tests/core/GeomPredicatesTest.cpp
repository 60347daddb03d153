#include "../../kernel/src/core/GeomPredicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using quorview::InCircle;
using quorview::Orient2d;

int Sign(double v) { return (v > 0) - (v < 0); }
int Sign(__int128 v) { return (v > 0) - (v < 0); }

struct Origin {
  double x, y;
};
// The origin, a site in a projected grid, and a zone-prefixed easting.
const Origin kOrigins[] = {{0, 0}, {500000, 4000000}, {39500000, 4000000}};

// One unit in the last place of a northing near 4 000 000 (2^-31); the cases below move
// points by it in y only, where it is exact at every origin above.
const double kTick = std::ldexp(1.0, -31);

// Points on a circle of radius 7 and of radius 5 (the 3-4-5 triangle) about each
// origin, and the fourth point on it or one tick off, with the sign the true
// determinant has.
TEST(GeomPredicates, CoCircularAndOneTickOffAtEveryOrigin) {
  struct Row {
    const char* what;
    double a[2], b[2], c[2], d[2];
    int sign;
  };
  const Row rows[] = {
      {"radius 7, on", {7, 0}, {0, 7}, {-7, 0}, {0, -7}, 0},
      {"radius 7, inside", {7, 0}, {0, 7}, {-7, 0}, {0, -7 + kTick}, 1},
      {"radius 7, outside", {7, 0}, {0, 7}, {-7, 0}, {0, -7 - kTick}, -1},
      {"radius 7 clockwise, inside", {-7, 0}, {0, 7}, {7, 0}, {0, -7 + kTick}, -1},
      {"radius 5, on", {3, 4}, {-4, 3}, {-5, 0}, {4, -3}, 0},
      {"radius 5, inside", {3, 4}, {-4, 3}, {-5, 0}, {4, -3 + kTick}, 1},
      {"radius 5, outside", {3, 4}, {-4, 3}, {-5, 0}, {4, -3 - kTick}, -1},
      {"radius 5 clockwise, outside", {-4, 3}, {3, 4}, {-5, 0}, {4, -3 - kTick}, 1},
  };
  for (const Origin& o : kOrigins) {
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << r.what << " about " << o.x << ", " << o.y);
      const double v = InCircle(o.x + r.a[0], o.y + r.a[1], o.x + r.b[0], o.y + r.b[1],
                                o.x + r.c[0], o.y + r.c[1], o.x + r.d[0], o.y + r.d[1]);
      EXPECT_EQ(Sign(v), r.sign);
    }
  }
}

TEST(GeomPredicates, CollinearAndOneTickOffAtEveryOrigin) {
  struct Row {
    const char* what;
    double a[2], b[2], c[2];
    int sign;
  };
  const Row rows[] = {
      {"on the line", {-3, -1}, {0, 0}, {6, 2}, 0},
      {"left of it", {-3, -1}, {0, 0}, {6, 2 + kTick}, 1},
      {"right of it", {-3, -1}, {0, 0}, {6, 2 - kTick}, -1},
      {"left, reversed", {6, 2 + kTick}, {0, 0}, {-3, -1}, -1},
      {"repeated point", {1, 1}, {1, 1}, {5, -2}, 0},
  };
  for (const Origin& o : kOrigins) {
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << r.what << " about " << o.x << ", " << o.y);
      EXPECT_EQ(Sign(Orient2d(o.x + r.a[0], o.y + r.a[1], o.x + r.b[0], o.y + r.b[1], o.x + r.c[0],
                              o.y + r.c[1])),
                r.sign);
    }
  }
}

// Points on an integer lattice of step u about an origin, on or next to a common circle
// or line, against the determinants in 128-bit integers of the lattice numbers. The
// lattice numbers are large enough that the products need more than a double's 53 bits.
TEST(GeomPredicates, NearDegenerateLatticeCasesMatchIntegerArithmetic) {
  struct Scale {
    Origin o;
    double u;
  };
  // Centimetre-sized and kilometre-sized figures; every coordinate is exact.
  const Scale scales[] = {{{0, 0}, std::ldexp(1.0, -26)},
                          {{500000, 4000000}, std::ldexp(1.0, -26)},
                          {{39500000, 4000000}, std::ldexp(1.0, -26)},
                          {{39500000, 4000000}, std::ldexp(1.0, -14)}};
  // x^2 + y^2 = (5 * 13 * 17 * 29 * 37)^2 has 4 * 3^5 = 972 lattice points.
  const int64_t radius = 5 * 13 * 17 * 29 * 37;
  std::vector<std::pair<int64_t, int64_t>> ring;
  for (int64_t x = -radius; x <= radius; ++x) {
    const int64_t r2 = radius * radius - x * x;
    const int64_t y = static_cast<int64_t>(std::llround(std::sqrt(static_cast<double>(r2))));
    if (y * y != r2) continue;
    ring.emplace_back(x, y);
    if (y != 0) ring.emplace_back(x, -y);
  }
  ASSERT_EQ(ring.size(), 972u);

  std::mt19937_64 rng(11);
  auto shift = [&]() { return static_cast<int64_t>(rng() % (1u << 30)) - (1 << 29); };
  int zeros = 0, inside = 0, outside = 0, collinear = 0, left = 0, right = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    // Circle: three ring points and a fourth on the ring or one step off it, all moved
    // by one lattice vector.
    const int64_t sx = shift(), sy = shift();
    int64_t k[4][2];
    for (auto& p : k) {
      const auto& q = ring[rng() % ring.size()];
      p[0] = q.first + sx;
      p[1] = q.second + sy;
    }
    int nudge = static_cast<int>(rng() % 5);  // 0: on the ring
    if (nudge) k[3][nudge <= 2 ? 0 : 1] += nudge % 2 ? 1 : -1;
    // Line: a, b and a point a multiple of b - a along from a, or one step off.
    int64_t l[3][2];
    l[0][0] = shift();
    l[0][1] = shift();
    const int64_t vx = static_cast<int64_t>(rng() % (1u << 21)) - (1 << 20);
    const int64_t vy = static_cast<int64_t>(rng() % (1u << 21)) - (1 << 20);
    const int64_t m = static_cast<int64_t>(rng() % 7) - 3;
    l[1][0] = l[0][0] + vx;
    l[1][1] = l[0][1] + vy;
    l[2][0] = l[0][0] + m * vx;
    l[2][1] = l[0][1] + m * vy;
    nudge = static_cast<int>(rng() % 5);
    if (nudge) l[2][nudge <= 2 ? 0 : 1] += nudge % 2 ? 1 : -1;

    auto dx = [&](int i) { return static_cast<__int128>(k[i][0] - k[3][0]); };
    auto dy = [&](int i) { return static_cast<__int128>(k[i][1] - k[3][1]); };
    auto lift = [&](int i) { return dx(i) * dx(i) + dy(i) * dy(i); };
    const int circle = Sign(lift(0) * (dx(1) * dy(2) - dx(2) * dy(1)) +
                            lift(1) * (dx(2) * dy(0) - dx(0) * dy(2)) +
                            lift(2) * (dx(0) * dy(1) - dx(1) * dy(0)));
    const int side = Sign(static_cast<__int128>(l[1][0] - l[0][0]) * (l[2][1] - l[0][1]) -
                          static_cast<__int128>(l[1][1] - l[0][1]) * (l[2][0] - l[0][0]));
    zeros += circle == 0;
    inside += circle > 0;
    outside += circle < 0;
    collinear += side == 0;
    left += side > 0;
    right += side < 0;

    for (const Scale& s : scales) {
      auto at = [&](const int64_t* p, int axis) {
        return (axis ? s.o.y : s.o.x) + static_cast<double>(p[axis]) * s.u;
      };
      ASSERT_EQ(Sign(InCircle(at(k[0], 0), at(k[0], 1), at(k[1], 0), at(k[1], 1), at(k[2], 0),
                              at(k[2], 1), at(k[3], 0), at(k[3], 1))),
                circle)
          << "trial " << trial << " at " << s.o.x;
      ASSERT_EQ(Sign(Orient2d(at(l[0], 0), at(l[0], 1), at(l[1], 0), at(l[1], 1), at(l[2], 0),
                              at(l[2], 1))),
                side)
          << "trial " << trial << " at " << s.o.x;
    }
  }
  // The cases cover every answer, ties included.
  EXPECT_GT(zeros, 300);
  EXPECT_GT(inside, 300);
  EXPECT_GT(outside, 300);
  EXPECT_GT(collinear, 300);
  EXPECT_GT(left, 300);
  EXPECT_GT(right, 300);
}

TEST(GeomPredicates, RangeOfExactCoordinates) {
  EXPECT_TRUE(quorview::InPredicateRange(0.0));
  EXPECT_TRUE(quorview::InPredicateRange(-39500000.125));
  EXPECT_TRUE(quorview::InPredicateRange(1e-30));
  EXPECT_FALSE(quorview::InPredicateRange(1e-31));
  EXPECT_FALSE(quorview::InPredicateRange(1e31));
  EXPECT_FALSE(quorview::InPredicateRange(NAN));
  EXPECT_FALSE(quorview::InPredicateRange(-INFINITY));
}

}  // namespace
