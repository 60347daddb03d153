// Adaptive exact predicates. A value is carried as an expansion: doubles that do not
// overlap, smallest magnitude first, whose exact sum is the value; its sign is the sign
// of its largest component. The error-free steps (two-sum, two-product by splitting)
// need each operation rounded once, so this file is built without contracting
// multiplies and adds into fused operations.
#include "GeomPredicates.h"

#include <cmath>

namespace quorview {

namespace {

constexpr double kSplitter = 134217729.0;  // 2^27 + 1

inline void TwoSum(double a, double b, double& x, double& y) {
  x = a + b;
  const double bv = x - a;
  const double av = x - bv;
  y = (a - av) + (b - bv);
}

inline void TwoDiff(double a, double b, double& x, double& y) {
  x = a - b;
  const double bv = a - x;
  const double av = x + bv;
  y = (a - av) + (bv - b);
}

inline void Split(double a, double& hi, double& lo) {
  const double c = kSplitter * a;
  const double big = c - a;
  hi = c - big;
  lo = a - hi;
}

inline void TwoProduct(double a, double b, double& x, double& y) {
  x = a * b;
  double ahi, alo, bhi, blo;
  Split(a, ahi, alo);
  Split(b, bhi, blo);
  const double e1 = x - ahi * bhi;
  const double e2 = e1 - alo * bhi;
  const double e3 = e2 - ahi * blo;
  y = alo * blo - e3;
}

// a - b as an expansion of one or two components.
inline int Diff(double a, double b, double* h) {
  double x, y;
  TwoDiff(a, b, x, y);
  if (y == 0) {
    h[0] = x;
    return 1;
  }
  h[0] = y;
  h[1] = x;
  return 2;
}

// e + f; h must not overlap e or f. Components are merged by magnitude and carried
// through a chain of exact sums; zero components are dropped.
int Sum(const double* e, int en, const double* f, int fn, double* h) {
  int i = 0, j = 0, hn = 0;
  auto next = [&]() {
    if (j >= fn || (i < en && std::fabs(e[i]) < std::fabs(f[j]))) return e[i++];
    return f[j++];
  };
  double q = next();
  while (i < en || j < fn) {
    double x, y;
    TwoSum(q, next(), x, y);
    if (y != 0) h[hn++] = y;
    q = x;
  }
  if (q != 0 || hn == 0) h[hn++] = q;
  return hn;
}

// e * b; h needs room for 2 * en components.
int Scale(const double* e, int en, double b, double* h) {
  int hn = 0;
  double q, hh;
  TwoProduct(e[0], b, q, hh);
  if (hh != 0) h[hn++] = hh;
  for (int i = 1; i < en; ++i) {
    double p1, p0, sum;
    TwoProduct(e[i], b, p1, p0);
    TwoSum(q, p0, sum, hh);
    if (hh != 0) h[hn++] = hh;
    TwoSum(p1, sum, q, hh);
    if (hh != 0) h[hn++] = hh;
  }
  if (q != 0 || hn == 0) h[hn++] = q;
  return hn;
}

// Room for the largest value built here: three products of two 16-component factors.
constexpr int kMulMax = 2 * 16 * 16;

// e * f by partial products; h needs room for 2 * en * fn components.
int Mul(const double* e, int en, const double* f, int fn, double* h) {
  double acc[2][kMulMax];
  double part[2 * 16];
  int an = Scale(e, en, f[0], acc[0]);
  int cur = 0;
  for (int j = 1; j < fn; ++j) {
    const int pn = Scale(e, en, f[j], part);
    an = Sum(acc[cur], an, part, pn, acc[1 - cur]);
    cur = 1 - cur;
  }
  for (int k = 0; k < an; ++k) h[k] = acc[cur][k];
  return an;
}

inline void Negate(double* e, int en) {
  for (int k = 0; k < en; ++k) e[k] = -e[k];
}

// u * w - v * z, each factor an expansion of at most two components.
int CrossDiff(const double* u, int un, const double* w, int wn, const double* v, int vn,
              const double* z, int zn, double* h) {
  double p[8], q[8];
  const int pn = Mul(u, un, w, wn, p);
  const int qn = Mul(v, vn, z, zn, q);
  Negate(q, qn);
  return Sum(p, pn, q, qn, h);
}

}  // namespace

namespace detail {

double Orient2dExact(double ax, double ay, double bx, double by, double cx, double cy) {
  double acx[2], acy[2], bcx[2], bcy[2];
  const int n1 = Diff(ax, cx, acx), n2 = Diff(ay, cy, acy);
  const int n3 = Diff(bx, cx, bcx), n4 = Diff(by, cy, bcy);
  double det[16];
  const int dn = CrossDiff(acx, n1, bcy, n4, acy, n2, bcx, n3, det);
  return det[dn - 1];
}

double InCircleExact(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                     double dy) {
  double adx[2], ady[2], bdx[2], bdy[2], cdx[2], cdy[2];
  const int nax = Diff(ax, dx, adx), nay = Diff(ay, dy, ady);
  const int nbx = Diff(bx, dx, bdx), nby = Diff(by, dy, bdy);
  const int ncx = Diff(cx, dx, cdx), ncy = Diff(cy, dy, cdy);

  // lift of one point times the cross of the other two
  auto term = [](const double* px, int pxn, const double* py, int pyn, const double* ux, int uxn,
                 const double* uy, int uyn, const double* vx, int vxn, const double* vy, int vyn,
                 double* out) {
    double xx[8], yy[8], lift[16], cross[16];
    const int xn = Mul(px, pxn, px, pxn, xx);
    const int yn = Mul(py, pyn, py, pyn, yy);
    const int ln = Sum(xx, xn, yy, yn, lift);
    const int cn = CrossDiff(ux, uxn, vy, vyn, vx, vxn, uy, uyn, cross);
    return Mul(lift, ln, cross, cn, out);
  };
  double ta[kMulMax], tb[kMulMax], tc[kMulMax];
  const int an = term(adx, nax, ady, nay, bdx, nbx, bdy, nby, cdx, ncx, cdy, ncy, ta);
  const int bn = term(bdx, nbx, bdy, nby, cdx, ncx, cdy, ncy, adx, nax, ady, nay, tb);
  const int cn = term(cdx, ncx, cdy, ncy, adx, nax, ady, nay, bdx, nbx, bdy, nby, tc);
  double ab[2 * kMulMax], det[3 * kMulMax];
  const int abn = Sum(ta, an, tb, bn, ab);
  const int dn = Sum(ab, abn, tc, cn, det);
  return det[dn - 1];
}

}  // namespace detail

bool InPredicateRange(double v) {
  const double a = std::fabs(v);
  return v == 0 || (a >= 0x1p-100 && a <= 0x1p100);
}

}  // namespace quorview
