// Shoemake's affine polar decomposition (Graphics Gems IV, "Polar Matrix
// Decomposition"), in double precision. The algorithm works on column vectors; this
// matrix applies its 3x3 block to row vectors, so it is handed the transposed block.
#include <cmath>

#include "QuorView/JMatrix.h"
#include "QuorView/JQuat.h"
#include "QuorView/JVector.h"

namespace {

// W is the index of the fourth row and column, and in Snuggle also the mark for three equal scale
// factors.
enum { X = 0, Y = 1, Z = 2, W = 3 };
using HMatrix = double[4][4];

// Carries any four numbers: besides rotations it holds the move and the scale factors, whose w
// decompose uses as a divisor unless it is 0.
struct Quat {
  double x, y, z, w;
};

// u and k belong together: when Snuggle reorders k, the turn it returns has to be multiplied into
// u, or the factors sit on the wrong axes.
struct AffineParts {
  Quat t;    // translation
  Quat q;    // essential rotation
  Quat u;    // stretch rotation
  Quat k;    // stretch factors
  double f;  // sign of the determinant
};

const HMatrix kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// With n = 3 the fourth row and column of c keep their old values.
void MatCopy(HMatrix c, const HMatrix a, int n) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) c[i][j] = a[i][j];
}

// at and a must be different arrays, because entries are written while others are still to be
// read.
void MatTranspose(HMatrix at, const HMatrix a, int n) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) at[i][j] = a[j][i];
}

// QtFromMatrix uses mat[W][W] under its roots, so a 3x3 result has to be padded before it goes
// there.
void MatPad(HMatrix a) {
  a[W][X] = a[X][W] = a[W][Y] = a[Y][W] = a[W][Z] = a[Z][W] = 0;
  a[W][W] = 1;
}

// ab must not be a or b, since it is filled while both are still being read.
void MatMult(const HMatrix a, const HMatrix b, HMatrix ab) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ab[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

double VDot(const double* va, const double* vb) { return va[0] * vb[0] + va[1] * vb[1] + va[2] * vb[2]; }

// v must not share storage with va or vb; v[0] is written before the other components are
// computed.
void VCross(const double* va, const double* vb, double* v) {
  v[0] = va[1] * vb[2] - va[2] * vb[1];
  v[1] = va[2] * vb[0] - va[0] * vb[2];
  v[2] = va[0] * vb[1] - va[1] * vb[0];
}

// Transpose of the inverse times the determinant.
void AdjointTranspose(const HMatrix m, HMatrix madjt) {
  // Each row is the cross product of the other two rows of m, so row 0 of m dotted with row 0 of
  // madjt is the determinant. PolarDecomp gets it that way.
  VCross(m[1], m[2], madjt[0]);
  VCross(m[2], m[0], madjt[1]);
  VCross(m[0], m[1], madjt[2]);
}

Quat QtMake(double x, double y, double z, double w) { return Quat{x, y, z, w}; }

Quat QtConj(Quat q) { return Quat{-q.x, -q.y, -q.z, q.w}; }

// qL * qR: rotating by qR first, then by qL.
Quat QtMul(Quat ql, Quat qr) {
  Quat qq;
  qq.w = ql.w * qr.w - ql.x * qr.x - ql.y * qr.y - ql.z * qr.z;
  qq.x = ql.w * qr.x + ql.x * qr.w + ql.y * qr.z - ql.z * qr.y;
  qq.y = ql.w * qr.y + ql.y * qr.w + ql.z * qr.x - ql.x * qr.z;
  qq.z = ql.w * qr.z + ql.z * qr.w + ql.x * qr.y - ql.y * qr.x;
  return qq;
}

Quat QtScale(Quat q, double w) { return Quat{q.x * w, q.y * w, q.z * w, q.w * w}; }

// For a rotation the root in either branch is at least 1, so 0.5 / s stays bounded: a trace of 0
// or more means w is at least one half, and otherwise the largest of x, y and z exceeds one half.
// A half turn about X has diagonal (1, -1, -1) and trace -1, giving s = 2, x = 1 and w = 0.
Quat QtFromMatrix(const HMatrix mat) {
  Quat qu{0, 0, 0, 1};
  const double tr = mat[X][X] + mat[Y][Y] + mat[Z][Z];
  if (tr >= 0.0) {
    double s = std::sqrt(tr + mat[W][W]);
    qu.w = s * 0.5;
    s = 0.5 / s;
    qu.x = (mat[Z][Y] - mat[Y][Z]) * s;
    qu.y = (mat[X][Z] - mat[Z][X]) * s;
    qu.z = (mat[Y][X] - mat[X][Y]) * s;
  } else {
    int h = X;
    if (mat[Y][Y] > mat[X][X]) h = Y;
    if (mat[Z][Z] > mat[h][h]) h = Z;
    // (I, J, K) cycles through the axes starting at h.
    const int I = h, J = (h + 1) % 3, K = (h + 2) % 3;
    double q[3];
    double s = std::sqrt((mat[I][I] - (mat[J][J] + mat[K][K])) + mat[W][W]);
    q[I] = s * 0.5;
    s = 0.5 / s;
    q[J] = (mat[I][J] + mat[J][I]) * s;
    q[K] = (mat[K][I] + mat[I][K]) * s;
    qu.w = (mat[K][J] - mat[J][K]) * s;
    qu.x = q[0], qu.y = q[1], qu.z = q[2];
  }
  if (mat[W][W] != 1.0) qu = QtScale(qu, 1 / std::sqrt(mat[W][W]));
  return qu;
}

// tpose selects the largest column sum, otherwise the largest row sum is taken.
double MatNorm(const HMatrix m, bool tpose) {
  double max = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double sum = tpose ? std::fabs(m[0][i]) + std::fabs(m[1][i]) + std::fabs(m[2][i])
                             : std::fabs(m[i][0]) + std::fabs(m[i][1]) + std::fabs(m[i][2]);
    if (max < sum) max = sum;
  }
  return max;
}

double NormInf(const HMatrix m) { return MatNorm(m, false); }
double NormOne(const HMatrix m) { return MatNorm(m, true); }

// Column of the largest absolute entry, or -1 for the zero matrix.
int FindMaxCol(const HMatrix m) {
  double max = 0.0;
  int col = -1;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double a = std::fabs(m[i][j]);
      // The strict test keeps the first of equal entries and never picks a NaN.
      if (a > max) max = a, col = j;
    }
  return col;
}

// Householder vector that zeroes all components of v but the last.
void MakeReflector(const double* v, double* u) {
  // v must not be zero. u gets squared length 2, so the reflection is v - u(u . v) with no extra
  // factor of 2. Giving s the sign of v2 avoids cancellation: v = (0, 3, 4) gives u along (0, 3,
  // 9) and is reflected to (0, 0, -5). v is read in full before u is written, so both may be the
  // same array.
  double s = std::sqrt(VDot(v, v));
  const double v0 = v[0], v1 = v[1], v2 = v[2];
  u[0] = v0;
  u[1] = v1;
  u[2] = v2 + ((v2 < 0.0) ? -s : s);
  s = std::sqrt(2.0 / VDot(u, u));
  u[0] *= s;
  u[1] *= s;
  u[2] *= s;
}

// Multiplies by the reflection from the left. A reflection is its own inverse, so applying the
// same u to the solved factor takes it back to the original axes.
void ReflectCols(HMatrix m, const double* u) {
  for (int i = 0; i < 3; ++i) {
    const double s = u[0] * m[0][i] + u[1] * m[1][i] + u[2] * m[2][i];
    for (int j = 0; j < 3; ++j) m[j][i] -= u[j] * s;
  }
}

// The same reflection applied from the right, one row at a time.
void ReflectRows(HMatrix m, const double* u) {
  for (int i = 0; i < 3; ++i) {
    const double s = VDot(u, m[i]);
    for (int j = 0; j < 3; ++j) m[i][j] -= u[j] * s;
  }
}

// Orthogonal factor of a matrix of rank 1 or less.
void DoRank1(HMatrix m, HMatrix q) {
  double v1[3], v2[3];
  MatCopy(q, kIdentity, 4);
  const int col = FindMaxCol(m);
  if (col < 0) return;  // rank 0
  v1[0] = m[0][col], v1[1] = m[1][col], v1[2] = m[2][col];
  MakeReflector(v1, v1);
  ReflectCols(m, v1);
  v2[0] = m[2][0], v2[1] = m[2][1], v2[2] = m[2][2];
  MakeReflector(v2, v2);
  ReflectRows(m, v2);
  if (m[2][2] < 0.0) q[2][2] = -1.0;
  ReflectCols(q, v1);
  ReflectRows(q, v2);
}

// Orthogonal factor of a matrix of rank 2 or less, from its adjoint transpose.
void DoRank2(HMatrix m, HMatrix madjt, HMatrix q) {
  double v1[3], v2[3];
  // A nonzero column of madjt is at right angles to the columns of m. Reflecting it onto Z clears
  // the last row of m, and the second reflection clears the last column, which leaves a 2x2
  // problem.
  const int col = FindMaxCol(madjt);
  if (col < 0) {
    DoRank1(m, q);
    return;
  }
  v1[0] = madjt[0][col], v1[1] = madjt[1][col], v1[2] = madjt[2][col];
  MakeReflector(v1, v1);
  ReflectCols(m, v1);
  VCross(m[0], m[1], v2);
  MakeReflector(v2, v2);
  ReflectRows(m, v2);
  // The 2x2 block is copied out before q is written because PolarDecomp passes the same array as m
  // and q.
  const double w = m[0][0], x = m[0][1], y = m[1][0], z = m[1][1];
  double c, s, d;
  // A positive 2x2 determinant calls for a rotation, anything else for a reflection. With w = 3, z
  // = 1 and x = y = 0, c = 4 and s = 0 normalize to 1 and 0, the identity.
  if (w * z > x * y) {
    c = z + w, s = y - x, d = std::sqrt(c * c + s * s), c /= d, s /= d;
    q[0][0] = q[1][1] = c;
    q[0][1] = -(q[1][0] = s);
  } else {
    c = z - w, s = y + x, d = std::sqrt(c * c + s * s), c /= d, s /= d;
    q[0][0] = -(q[1][1] = c);
    q[0][1] = q[1][0] = s;
  }
  q[0][2] = q[2][0] = q[1][2] = q[2][1] = 0.0;
  q[2][2] = 1.0;
  ReflectCols(q, v1);
  ReflectRows(q, v2);
}

// M = Q S (Higham and Schreiber's iteration); returns the determinant.
double PolarDecomp(const HMatrix m, HMatrix q, HMatrix s) {
  constexpr double kTol = 1.0e-6;
  HMatrix mk, madjtk, ek;
  double det = 0.0, eOne = 0.0;
  // Iterating on the transpose means mk converges to Q transposed, so mk * m at the end is S
  // directly.
  MatTranspose(mk, m, 3);
  double mOne = NormOne(mk), mInf = NormInf(mk);
  do {
    AdjointTranspose(mk, madjtk);
    // Recomputed on each pass, so the value returned belongs to the last iterate. It keeps the
    // sign of the input's determinant, not its size, and callers can rely on the sign alone.
    det = VDot(mk[0], madjtk[0]);
    if (det == 0.0) {
      DoRank2(mk, madjtk, mk);
      break;
    }
    const double madjtOne = NormOne(madjtk), madjtInf = NormInf(madjtk);
    // gamma balances mk against its inverse transpose, so strong scales need few passes. For m =
    // 2I, det is 8 and the norms are 2 and 4, giving gamma = 0.5, g1 = 0.25 and g2 = 0.125; each
    // diagonal entry becomes 0.5 + 0.5 = 1 in one pass.
    const double gamma = std::sqrt(std::sqrt((madjtOne * madjtInf) / (mOne * mInf)) / std::fabs(det));
    const double g1 = gamma * 0.5;
    const double g2 = 0.5 / (gamma * det);
    // Keeps the old iterate so that ek can become the change made by this pass, which the loop
    // test measures.
    MatCopy(ek, mk, 3);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) mk[i][j] = g1 * mk[i][j] + g2 * madjtk[i][j];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) ek[i][j] -= mk[i][j];
    eOne = NormOne(ek);
    mOne = NormOne(mk);
    mInf = NormInf(mk);
  } while (eOne > (mOne * kTol));
  MatTranspose(q, mk, 3);
  MatPad(q);
  MatMult(mk, m, s);
  MatPad(s);
  // Rounding leaves s slightly uneven. SpectDecomp reads one entry of each mirrored pair, so the
  // two are averaged first.
  for (int i = 0; i < 3; ++i)
    for (int j = i; j < 3; ++j) s[i][j] = s[j][i] = 0.5 * (s[i][j] + s[j][i]);
  return det;
}

// S = U K U^T for a symmetric positive semi-definite S (Jacobi, at most 20 sweeps).
Quat SpectDecomp(const HMatrix s, HMatrix u) {
  static const int nxt[] = {Y, Z, X};
  double diag[3], offd[3];  // offd is indexed by the omitted index
  MatCopy(u, kIdentity, 4);
  diag[X] = s[X][X], diag[Y] = s[Y][Y], diag[Z] = s[Z][Z];
  offd[X] = s[Y][Z], offd[Y] = s[Z][X], offd[Z] = s[X][Y];
  // Clearing one off-diagonal entry disturbs the other two, so the sweeps repeat until all three
  // are exactly 0 or the count runs out.
  for (int sweep = 20; sweep > 0; --sweep) {
    const double sm = std::fabs(offd[X]) + std::fabs(offd[Y]) + std::fabs(offd[Z]);
    if (sm == 0.0) break;
    for (int i = Z; i >= X; --i) {
      const int p = nxt[i], q = nxt[p];
      const double fabsOffDi = std::fabs(offd[i]);
      const double g = 100.0 * fabsOffDi;
      if (fabsOffDi > 0.0) {
        double t;
        const double h = diag[q] - diag[p];
        const double fabsh = std::fabs(h);
        // True when the entry is too small beside h to register. t is then simply the ratio, and
        // theta, whose square could overflow, is never formed.
        if (fabsh + g == fabsh) {
          t = offd[i] / h;
        } else {
          // Takes the smaller root, so a turn is at most 45 degrees. With diagonals 2 and 2 and an
          // off-diagonal of 1, theta = 0 and t = 1, and the diagonals become 1 and 3.
          const double theta = 0.5 * h / offd[i];
          t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
          if (theta < 0.0) t = -t;
        }
        const double c = 1.0 / std::sqrt(t * t + 1.0), sn = t * c;
        const double tau = sn / (c + 1.0);
        const double ta = t * offd[i];
        offd[i] = 0.0;
        diag[p] -= ta;
        diag[q] += ta;
        // The next line overwrites offd[q], but the one after still needs its old value.
        const double offdq = offd[q];
        offd[q] -= sn * (offd[p] + tau * offd[q]);
        offd[p] += sn * (offdq - tau * offd[p]);
        for (int j = Z; j >= X; --j) {
          const double a = u[j][p], b = u[j][q];
          u[j][p] -= sn * (b + tau * a);
          u[j][q] += sn * (a - tau * b);
        }
      }
    }
  }
  // The factors come out unsorted, in step with the columns of u. The w of 1 makes the division in
  // decompose have no effect.
  return Quat{diag[X], diag[Y], diag[Z], 1.0};
}

// The axis permutation p (turning freely where scale factors repeat) that gives q p
// the smallest angle; permutes k to go with q p.
Quat Snuggle(Quat q, Quat* k) {
  constexpr double kSqrtHalf = 0.7071067811865475244;
  auto sgn = [](bool n, double v) { return n ? -v : v; };
  auto swap = [](double* a, int i, int j) {
    a[3] = a[i];
    a[i] = a[j];
    a[j] = a[3];
  };
  auto cycle = [](double* a, bool p) {
    // (1, 2, 3) becomes (2, 3, 1) when p is set and (3, 1, 2) when it is not.
    if (p) {
      a[3] = a[0], a[0] = a[1], a[1] = a[2], a[2] = a[3];
    } else {
      a[3] = a[2], a[2] = a[1], a[1] = a[0], a[0] = a[3];
    }
  };
  Quat p{0, 0, 0, 1};
  // The fourth slot is scratch space for swap and cycle.
  double ka[4];
  int turn = -1;
  ka[X] = k->x, ka[Y] = k->y, ka[Z] = k->z;
  // turn names the axis whose factor differs from an equal pair; W means all three agree and -1
  // that no two do. The comparison is exact, so factors apart by one rounding step count as
  // distinct.
  if (ka[X] == ka[Y]) {
    turn = (ka[X] == ka[Z]) ? W : Z;
  } else {
    if (ka[X] == ka[Z])
      turn = Y;
    else if (ka[Y] == ka[Z])
      turn = X;
  }
  if (turn >= 0) {
    Quat qtoz, qp;
    bool neg[3];
    int win;
    double mag[3];
    const Quat qxtoz = {0, kSqrtHalf, 0, kSqrtHalf};
    const Quat qytoz = {kSqrtHalf, 0, 0, kSqrtHalf};
    const Quat qppmm = {0.5, 0.5, -0.5, -0.5};
    const Quat qpppp = {0.5, 0.5, 0.5, 0.5};
    const Quat qmpmm = {-0.5, 0.5, -0.5, -0.5};
    const Quat qpppm = {0.5, 0.5, 0.5, -0.5};
    const Quat q0001 = {0.0, 0.0, 0.0, 1.0};
    const Quat q1000 = {1.0, 0.0, 0.0, 0.0};
    switch (turn) {
      default:
        // With three equal factors any axes will do, so the conjugate cancels q and a uniform
        // scale ends with the identity as its stretch rotation.
        return QtConj(q);
      case X:
        // Brings the odd axis to Z so the steps below handle one case; ka is swapped to match.
        q = QtMul(q, qtoz = qxtoz);
        swap(ka, X, Z);
        break;
      case Y:
        q = QtMul(q, qtoz = qytoz);
        swap(ka, Y, Z);
        break;
      case Z:
        qtoz = q0001;
        break;
    }
    q = QtConj(q);
    // Each mag is half the cosine between the odd axis and a coordinate axis. The sign moves to
    // neg, since an axis serves equally well in either direction.
    mag[0] = q.z * q.z + q.w * q.w - 0.5;
    mag[1] = q.x * q.z - q.y * q.w;
    mag[2] = q.y * q.z + q.x * q.w;
    for (int i = 0; i < 3; ++i)
      if ((neg[i] = (mag[i] < 0.0))) mag[i] = -mag[i];
    if (mag[0] > mag[1])
      win = (mag[0] > mag[2]) ? 0 : 2;
    else
      win = (mag[1] > mag[2]) ? 1 : 2;
    switch (win) {
      case 0:
        p = neg[0] ? q1000 : q0001;
        break;
      case 1:
        p = neg[1] ? qppmm : qpppp;
        cycle(ka, false);
        break;
      default:
        p = neg[2] ? qmpmm : qpppm;
        cycle(ka, true);
        break;
    }
    qp = QtMul(q, p);
    // mag[win] is not negative here, so t is at least 0.707 and can be divided by. The factor
    // built from it removes the leftover turn about Z, which the equal pair leaves free.
    const double t = std::sqrt(mag[win] + 0.5);
    p = QtMul(p, QtMake(0.0, 0.0, -qp.z / t, qp.w / t));
    p = QtMul(qtoz, QtConj(p));
  } else {
    double qa[4], pa[4];
    int lo, hi;
    bool neg[4];
    bool par = false;
    qa[0] = q.x, qa[1] = q.y, qa[2] = q.z, qa[3] = q.w;
    for (int i = 0; i < 4; ++i) {
      pa[i] = 0.0;
      if ((neg[i] = (qa[i] < 0.0))) qa[i] = -qa[i];
      par ^= neg[i];
    }
    // The two largest components, indexes in hi and lo.
    lo = (qa[0] > qa[1]) ? 0 : 1;
    hi = (qa[2] > qa[3]) ? 2 : 3;
    if (qa[lo] > qa[hi]) {
      // An index ^ 1 is the other member of its pair. If both of the first pair beat hi, they are
      // the two largest; otherwise hi and lo trade places so that hi names the largest.
      if (qa[lo ^ 1] > qa[hi]) {
        hi = lo;
        lo ^= 1;
      } else {
        hi ^= lo;
        lo ^= hi;
        hi ^= lo;
      }
    } else {
      if (qa[hi ^ 1] > qa[lo]) lo = hi ^ 1;
    }
    // These are the dot products of q with the nearest axis permutation of each kind: four
    // components of 0.5, two of 0.707 or a single 1. The largest leaves the smallest angle. A
    // quarter turn about Z, (0, 0, 0.707, 0.707), gives all = 0.707, two = 1 and big = 0.707, so
    // two wins.
    const double all = (qa[0] + qa[1] + qa[2] + qa[3]) * 0.5;
    const double two = (qa[hi] + qa[lo]) * kSqrtHalf;
    const double big = qa[hi];
    if (all > two) {
      if (all > big) {
        for (int i = 0; i < 4; ++i) pa[i] = sgn(neg[i], 0.5);
        // A third of a turn moves all three factors round; the parity of the negative signs gives
        // the direction.
        cycle(ka, par);
      } else {
        // Identity or a half turn about an axis: axes at most change sign, so ka keeps its order.
        pa[hi] = sgn(neg[hi], 1.0);
      }
    } else {
      if (two > big) {
        pa[hi] = sgn(neg[hi], kSqrtHalf);
        pa[lo] = sgn(neg[lo], kSqrtHalf);
        if (lo > hi) {
          hi ^= lo;
          lo ^= hi;
          hi ^= lo;
        }
        // Paired with W this is a quarter turn about axis lo, which trades the other two axes: lo
        // = 2 leads to hi = 0 and lo = 1, so the X and Y factors are swapped.
        if (hi == W) {
          static const int next[] = {1, 2, 0};
          hi = next[lo];
          lo = 3 - hi - lo;
        }
        swap(ka, hi, lo);
      } else {
        pa[hi] = sgn(neg[hi], 1.0);
      }
    }
    // The conjugate of the chosen permutation, so that q p is what remains of q after it.
    p.x = -pa[0], p.y = -pa[1], p.z = -pa[2], p.w = pa[3];
  }
  k->x = ka[X], k->y = ka[Y], k->z = ka[Z];
  return p;
}

// A = T F R U K U^T.
void DecompAffine(const HMatrix a, AffineParts* parts) {
  HMatrix q, s, u;
  parts->t = QtMake(a[X][W], a[Y][W], a[Z][W], 0);
  const double det = PolarDecomp(a, q, s);
  // A quaternion cannot hold a mirror, so the sign goes to f and decompose multiplies it into all
  // three factors. A mirror in X, diagonal (-1, 1, 1), comes back as a half turn about X with
  // factors (-1, -1, -1).
  if (det < 0.0) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) q[i][j] = -q[i][j];
    parts->f = -1;
  } else {
    parts->f = 1;
  }
  parts->q = QtFromMatrix(q);
  parts->k = SpectDecomp(s, u);
  parts->u = QtFromMatrix(u);
  const Quat p = Snuggle(parts->u, &parts->k);
  parts->u = QtMul(parts->u, p);
}

}  // namespace

void JMatrix::decompose(JVector& T, JQuat& R, JVector& S, JQuat& SO) const {
  // The linear map as the algorithm reads it (column vectors): the transposed block.
  // Its rotation is then the one getRotate gives, in setRotate's sense.
  HMatrix a;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) a[i][j] = m[j][i];
    // The offset is taken from column 3 without transposing, and row 3 of m is not read at all.
    a[i][W] = m[i][W];
    a[W][i] = 0.0;
  }
  a[W][W] = 1.0;
  AffineParts parts;
  DecompAffine(a, &parts);
  const double tw = (parts.t.w != 0.0) ? 1.0 / parts.t.w : 1.0;
  T.x = parts.t.x * tw, T.y = parts.t.y * tw, T.z = parts.t.z * tw, T.w = parts.t.w * tw;
  R.set(parts.q.x, parts.q.y, parts.q.z, parts.q.w);
  double g = (parts.k.w != 0.0) ? 1.0 / parts.k.w : 1.0;
  g *= parts.f;
  S.x = parts.k.x * g;
  S.y = parts.k.y * g;
  S.z = parts.k.z * g;
  SO.set(parts.u.x, parts.u.y, parts.u.z, parts.u.w);
}
