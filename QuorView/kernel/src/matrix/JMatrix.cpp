/*
 * Builds, combines, inverts and applies a 4x4 double matrix to points and vectors, and stores
 * single matrices and arrays of them in archives. A point is a row vector against the upper 3x3
 * block, and Transform then adds the offsets found in both column 3 and row 3; the builders here
 * put theirs in column 3. In A * B the block of B acts before that of A, and the constructor from
 * parts, the angle-vector rotation and the warp are all written for that order. The getters for
 * move, rotation and scale each run a full decompose, so a caller needing several parts does
 * better to call it once.
 */
#include "QuorView/JMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "MatrixText.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JQuat.h"
#include "QuorView/JVector.h"
#include "QuorView/JVectorTriple.h"
#include "platform/Archive.h"
#include "core/ListArchive.h"

namespace {

// Out-of-range indexes snap to the nearest end instead of failing, so GetValue(9, -2) reads
// m[3][0].
int Clamp03(int i) { return std::clamp(i, 0, 3); }

// Determinant of the upper-left 3x3 block.
double Det3(const double m[4][4]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

}  // namespace

// ---- construction and access ----

JMatrix::JMatrix() { Identity(); }

JMatrix::JMatrix(const JMatrix& other) { std::memcpy(m, other.m, sizeof(m)); }

// values must point to 16 doubles in row order; null gives the identity.
JMatrix::JMatrix(const double* const values) {
  if (values) {
    std::memcpy(m, values, sizeof(m));
  } else {
    Identity();
  }
}

JMatrix::JMatrix(JVector& T, JQuat& R, JVector& S, JQuat& SO) {
  // decompose's parts undone in the point transform's order: the stretch (S along the
  // axes SO turns to), then the rotation R, then the move T.
  JMatrix aso, asoBack, as, ar, at;
  aso.setRotate(SO);
  asoBack.setRotate(SO.conj());
  as.Scaling(S);
  ar.setRotate(R);
  // The other four factors have no offset, so as the last right-hand factor T lands in column 3
  // unchanged. As the first factor it would be run through the combined block instead.
  at.Translation(T);
  *this = (((ar * aso) * as) * asoBack) * at;
}

JMatrix& JMatrix::operator=(const JMatrix& other) {
  // memcpy must not get overlapping ranges, hence the self test.
  if (this != &other) std::memcpy(m, other.m, sizeof(m));
  return *this;
}

// Clears m[3][3] too. Identity puts the 1 back, while Cross and Dot leave it at 0.
JMatrix& JMatrix::Init() {
  for (auto& row : m)
    for (double& v : row) v = 0.0;
  return *this;
}

JMatrix& JMatrix::Identity() {
  Init();
  m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0;
  return *this;
}

// Replaces the 3x3 block alone; offsets already in column 3 and row 3 stay in force.
JMatrix& JMatrix::set(double a00, double a01, double a02, double a10, double a11, double a12,
                      double a20, double a21, double a22) {
  m[0][0] = a00, m[0][1] = a01, m[0][2] = a02;
  m[1][0] = a10, m[1][1] = a11, m[1][2] = a12;
  m[2][0] = a20, m[2][1] = a21, m[2][2] = a22;
  return *this;
}

JMatrix& JMatrix::set(double a00, double a01, double a02, double a03, double a10, double a11,
                      double a12, double a13, double a20, double a21, double a22, double a23,
                      double a30, double a31, double a32, double a33) {
  const double v[16] = {a00, a01, a02, a03, a10, a11, a12, a13,
                        a20, a21, a22, a23, a30, a31, a32, a33};
  std::memcpy(m, v, sizeof(m));
  return *this;
}

// m[r][3] keeps its value. With r = 3 the vector becomes an offset that Transform adds to points.
JMatrix& JMatrix::SetRow(int r, const JVector& v) {
  r = Clamp03(r);
  m[r][0] = v.x;
  m[r][1] = v.y;
  m[r][2] = v.z;
  return *this;
}

double JMatrix::GetValue(int r, int c) const { return m[Clamp03(r)][Clamp03(c)]; }

JMatrix JMatrix::SwapRC() const {
  JMatrix t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t.m[r][c] = m[c][r];
  return t;
}

// Appends four rows to whatever the list already holds, each ending in a comma and a space.
void JMatrix::GetStringArray(std::vector<std::string>& rows) const {
  for (const auto& row : m) {
    std::string text;
    for (double v : row) text += quorview::NumText(v) + ", ";
    rows.push_back(text);
  }
}

std::string JMatrix::GetDataToString(const std::string& sep) const {
  const std::string s = sep.empty() ? std::string(",") : sep;
  std::string text;
  for (const auto& row : m)
    for (double v : row) text += quorview::FixedText(quorview_matrix::Finite(v), 12) + s;
  // Trailing characters that belong to the separator go, as a right trim by a set.
  while (!text.empty() && s.find(text.back()) != std::string::npos) text.pop_back();
  return text;
}

// Fills row by row, so the part at index 6 lands in m[1][2]. With fewer than 16 parts the
// remaining entries keep their old values, parts beyond 16 are ignored, and the result is 1 either
// way.
int JMatrix::SetDataByString(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  CStringOpr::SpliteStrToAry(text, sep.empty() ? std::string(",") : sep, parts);
  const std::size_t n = std::min<std::size_t>(parts.size(), 16);
  for (std::size_t i = 0; i < n; ++i) m[i / 4][i % 4] = quorview_matrix::ReadNumber(parts[i]);
  return 1;
}

// A record is a 32-bit version word of 0 followed by 16 doubles in row order. Any other version
// returns 0 before a double is read, with the matrix unchanged.
int JMatrix::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{0};
    for (const auto& row : m)
      for (double v : row) ar << quorview_matrix::Finite(v);
    return 1;
  }
  int32_t version = 0;
  ar >> version;
  if (version != 0) return 0;
  // Loaded into a local first, so a read that throws partway leaves m whole.
  double v[4][4];
  for (auto& row : v)
    for (double& e : row) ar >> e;
  std::memcpy(m, v, sizeof(m));
  return 1;
}

// The tolerance is absolute and covers offsets as well as the block. Writing the test as a negated
// <= makes a NaN entry unequal even to itself. Equality does not chain: 0 matches 0.8e-5 and that
// matches 1.6e-5, but 0 does not match 1.6e-5.
bool JMatrix::operator==(const JMatrix& other) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(std::fabs(m[r][c] - other.m[r][c]) <= 1e-5)) return false;
  return true;
}

bool JMatrix::operator!=(const JMatrix& other) const { return !(*this == other); }

// ---- builders ----

JMatrix& JMatrix::Translation(double x, double y, double z) {
  Identity();
  m[0][3] = x;
  m[1][3] = y;
  m[2][3] = z;
  return *this;
}

JMatrix& JMatrix::Translation(const JVector& v) { return Translation(v.x, v.y, v.z); }

JMatrix& JMatrix::Translation(const JPoint3d& p) { return Translation(p.x, p.y, p.z); }

JMatrix& JMatrix::Translation(const JPoint3d& from, const JPoint3d& to) {
  return Translation(to.x - from.x, to.y - from.y, to.z - from.z);
}

JMatrix& JMatrix::Scaling(double sx, double sy, double sz) {
  Identity();
  // A zero factor means "leave this axis alone": Scaling(2, 2, 0) keeps z as it is rather than
  // flattening it.
  if (sx != 0.0) m[0][0] = sx;
  if (sy != 0.0) m[1][1] = sy;
  if (sz != 0.0) m[2][2] = sz;
  return *this;
}

JMatrix& JMatrix::Scaling(const JVector& s) { return Scaling(s.x, s.y, s.z); }

// Holds base still in x and y only. With base.x = 10 and sx = 2 the block sends 10 to 20, so
// m[0][3] becomes -10; z still scales about 0.
JMatrix& JMatrix::Scaling(const JPoint3d& base, const JVector& s) {
  Scaling(s);
  JPoint3d q(base);
  Transform(q);
  m[0][3] = -(q.x - base.x);
  m[1][3] = -(q.y - base.y);
  return *this;
}

JMatrix& JMatrix::Scaling(const JPoint3d& base, double sx, double sy, double sz) {
  return Scaling(base, JVector(sx, sy, sz, 0));
}

JMatrix& JMatrix::Scaling(const JPoint3d& base, const JPoint3d& s) {
  return Scaling(base, JVector(s.x, s.y, s.z, 0));
}

// With row vectors a positive angle turns +X towards -Y: at a quarter turn (1, 0) goes to (0, -1).
// In setRotate a quaternion with positive z and w turns the other way, so a sign cannot be carried
// from one to the other.
JMatrix& JMatrix::Rotating(double a) {
  Identity();
  const double c = std::cos(a), s = std::sin(a);
  m[0][0] = c;
  m[0][1] = -s;
  m[1][0] = s;
  m[1][1] = c;
  return *this;
}

JMatrix& JMatrix::Rotating(const JVector& axis, double a) {
  // setRotate writes the 3x3 block only, so the old offsets have to be cleared here.
  Identity();
  JQuat q;
  q.makeRotate(a, axis);
  return setRotate(q);
}

JMatrix& JMatrix::Rotating(const JVector& from, const JVector& to) {
  Identity();
  JQuat q;
  q.makeRotate(from, to);
  return setRotate(q);
}

// Starts from the current contents rather than from the identity, so repeated calls accumulate.
// Through the block a point meets the Z turn first, then Y, then X, then what was there before.
// Note that angles.y drives the X axis and angles.x the Y axis.
JMatrix& JMatrix::Rotating(const JVector& angles) {
  JMatrix rx, ry, rz;
  rx.Rotating(JVector(1, 0, 0, 0), -angles.y);
  ry.Rotating(JVector(0, 1, 0, 0), angles.x);
  rz.Rotating(JVector(0, 0, 1, 0), -angles.z);
  *this = ((*this * rx) * ry) * rz;
  return *this;
}

namespace {
// Moves the matrix so that c keeps its plan position; m[2][3] is left alone.
void KeepInPlan(JMatrix& mat, const JPoint3d& c) {
  // From zero offsets, a plan quarter turn takes c = (1, 0) to (0, -1); the offsets become 1 and
  // 1, and c lands on (1, 0) again.
  JPoint3d q(c);
  mat.Transform(q);
  mat.m[0][3] = -(q.x - c.x);
  mat.m[1][3] = -(q.y - c.y);
}
}  // namespace

JMatrix& JMatrix::Rotating(const JPoint3d& c, double a) {
  Rotating(a);
  KeepInPlan(*this, c);
  return *this;
}

JMatrix& JMatrix::Rotating(const JPoint3d& c, double a, const JVector& axis) {
  Rotating(axis, a);
  KeepInPlan(*this, c);
  return *this;
}

JMatrix& JMatrix::Rotating(const JPoint3d& c, const JVector& angles) {
  Rotating(angles);
  KeepInPlan(*this, c);
  return *this;
}

JMatrix& JMatrix::setRotate(const JQuat& q) {
  const double x = q.x(), y = q.y(), z = q.z(), w = q.w();
  const double len2 = q.length2();
  if (!(std::fabs(len2) > std::numeric_limits<double>::min())) {
    // A zero (or NaN) quaternion gives no rotation block at all.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] = 0.0;
    return *this;
  }
  // Dividing by the squared length does the work of normalizing, without a square root.
  const double k = (len2 != 1.0) ? 2.0 / len2 : 2.0;
  const double x2 = k * x, y2 = k * y, z2 = k * z;
  const double xx = x * x2, xy = x * y2, xz = x * z2;
  const double yy = y * y2, yz = y * z2, zz = z * z2;
  const double wx = w * x2, wy = w * y2, wz = w * z2;
  // For (0, 0, 0.707, 0.707) zz and wz are both 1, so m[0][0] = 0 and m[0][1] = 1, and (1, 0, 0)
  // goes to (0, 1, 0).
  m[0][0] = 1.0 - (yy + zz);
  m[1][0] = xy - wz;
  m[2][0] = xz + wy;
  m[0][1] = xy + wz;
  m[1][1] = 1.0 - (xx + zz);
  m[2][1] = yz - wx;
  m[0][2] = xz - wy;
  m[1][2] = yz + wx;
  m[2][2] = 1.0 - (xx + yy);
  return *this;
}

// For a pure rotation the terms in t are four times the squares of w, x, y and z. Taking the
// largest keeps the division away from zero. The identity gives t = {4, 0, 0, 0}, s = 0.25 and w =
// 1. No scale is removed from the block first; GetRot gets that from decompose.
JQuat JMatrix::getRotate() const {
  const double t[4] = {1.0 + m[0][0] + m[1][1] + m[2][2], 1.0 + m[0][0] - m[1][1] - m[2][2],
                       1.0 - m[0][0] + m[1][1] - m[2][2], 1.0 - m[0][0] - m[1][1] + m[2][2]};
  int j = 0;
  for (int i = 1; i < 4; ++i)
    if (t[i] > t[j]) j = i;
  double x = 0, y = 0, z = 0, w = 0;
  switch (j) {
    case 0:
      x = m[1][2] - m[2][1], y = m[2][0] - m[0][2], z = m[0][1] - m[1][0], w = t[0];
      break;
    case 1:
      x = t[1], y = m[0][1] + m[1][0], z = m[2][0] + m[0][2], w = m[1][2] - m[2][1];
      break;
    case 2:
      x = m[0][1] + m[1][0], y = t[2], z = m[1][2] + m[2][1], w = m[2][0] - m[0][2];
      break;
    default:
      x = m[2][0] + m[0][2], y = m[1][2] + m[2][1], z = t[3], w = m[0][1] - m[1][0];
      break;
  }
  // The four trace terms sum to 4, so t[j] >= 1 for any finite block.
  const double s = std::sqrt(0.25 / t[j]);
  return JQuat(x * s, y * s, z * s, w * s);
}

// The block found carries the two plan edges of from onto those of to; z is ignored. With the
// edges as rows of a and b it is the inverse of a times b in textbook order, written b * ainv
// here. Returns 0 with this matrix untouched when the from points lie in line or nearly so.
int JMatrix::WarpVectors(const JVectorTriple& from, const JVectorTriple& to) {
  const JVector& f0 = from.vectors[0];
  const JVector& t0 = to.vectors[0];
  const JVector u1 = from.vectors[1] - f0, u2 = from.vectors[2] - f0;
  const JVector d1 = to.vectors[1] - t0, d2 = to.vectors[2] - t0;
  JMatrix a, b;
  a.m[0][0] = u1.x, a.m[0][1] = u1.y, a.m[1][0] = u2.x, a.m[1][1] = u2.y;
  b.m[0][0] = d1.x, b.m[0][1] = d1.y, b.m[1][0] = d2.x, b.m[1][1] = d2.y;
  double det = 0.0;
  // a keeps the identity's 1 in m[2][2], so det is the plan determinant. Inverse sets it to
  // exactly 0 for nearly singular input too, which is why the exact test below is enough.
  const JMatrix ainv = a.Inverse(&det);
  if (det == 0.0) return 0;
  // Composed exactly as stored drawings and scripts expect. Under the kept product
  // order the two translations only add their offsets, so the warp is exact when the
  // frames differ by a move or both first points are the origin.
  JMatrix c = b * ainv;
  JMatrix toOrigin, toTarget;
  toOrigin.Translation(-f0.x, -f0.y, -f0.z);
  toTarget.Translation(t0.x, t0.y, t0.z);
  c = c * toOrigin;
  c = toTarget * c;
  *this = c;
  return 1;
}

// ---- measures ----

double JMatrix::Determinant() const {
  // Expands along row 0 of the whole 4x4, so column 3 and row 3 count here, unlike in the
  // determinant Inverse reports.
  double det = 0.0;
  for (int c = 0; c < 4; ++c) {
    // Minor of m[0][c] over rows 1..3 and the other three columns.
    int cols[3], k = 0;
    for (int j = 0; j < 4; ++j)
      if (j != c) cols[k++] = j;
    const double minor = m[1][cols[0]] * (m[2][cols[1]] * m[3][cols[2]] - m[2][cols[2]] * m[3][cols[1]]) -
                         m[1][cols[1]] * (m[2][cols[0]] * m[3][cols[2]] - m[2][cols[2]] * m[3][cols[0]]) +
                         m[1][cols[2]] * (m[2][cols[0]] * m[3][cols[1]] - m[2][cols[1]] * m[3][cols[0]]);
    det += ((c % 2) ? -1.0 : 1.0) * m[0][c] * minor;
  }
  return det;
}

// The tests are exact, so the slightest tilt or z scale yields 0. A 0 can therefore mean a
// collapsed plan block or a matrix that is not purely a plan transform.
double JMatrix::Determinant2D() const {
  if (m[2][0] == 0.0 && m[2][1] == 0.0 && m[2][2] == 1.0 && m[0][2] == 0.0 && m[1][2] == 0.0)
    return m[0][0] * m[1][1] - m[1][0] * m[0][1];
  return 0.0;
}

// A singular block gives back the identity, so the only sign of failure is *pDet being exactly 0.
// pDet may be null; m[3][3] plays no part.
JMatrix JMatrix::Inverse(double* pDet) const {
  JMatrix result;
  const double det = Det3(m);
  // Singular relative to the matrix's own scale: |det| against the product of the
  // column lengths (Hadamard's bound), so tiny uniform scales still invert.
  double bound = 1.0;
  for (int c = 0; c < 3; ++c)
    bound *= std::sqrt(m[0][c] * m[0][c] + m[1][c] * m[1][c] + m[2][c] * m[2][c]);
  // A uniform scale of 1e-6 has det and bound both at 1e-18, a ratio of 1, and inverts. NaN and
  // infinity count as singular.
  const bool singular = !std::isfinite(det) || !std::isfinite(bound) || bound == 0.0 ||
                        std::fabs(det) <= 1e-12 * bound;
  if (pDet) *pDet = singular ? 0.0 : det;
  if (singular) return result;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // Cofactor C(c, r) / det.
      const int i = c, j = r;
      // Stepping the indexes cyclically builds in the cofactor's sign, so no alternating factor is
      // needed.
      const double cof = m[(i + 1) % 3][(j + 1) % 3] * m[(i + 2) % 3][(j + 2) % 3] -
                         m[(i + 1) % 3][(j + 2) % 3] * m[(i + 2) % 3][(j + 1) % 3];
      result.m[r][c] = cof / det;
    }
  // The translation the point transform applies, undone after the inverse block.
  const double t[3] = {m[0][3] + m[3][0], m[1][3] + m[3][1], m[2][3] + m[3][2]};
  for (int c = 0; c < 3; ++c)
    result.m[c][3] = -(t[0] * result.m[0][c] + t[1] * result.m[1][c] + t[2] * result.m[2][c]);
  return result;
}

// Transform multiplies from the left, so a vector w comes out as w x v, not v x w.
JMatrix& JMatrix::Cross(const JVector& v) {
  Init();
  m[0][1] = -v.z;
  m[0][2] = v.y;
  m[1][0] = v.z;
  m[1][2] = -v.x;
  m[2][0] = -v.y;
  m[2][1] = v.x;
  return *this;
}

// Transform takes a vector w to v times (w . v), which is the projection onto v when v has length
// 1.
JMatrix& JMatrix::Dot(const JVector& v) {
  Init();
  const double e[3] = {v.x, v.y, v.z};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[r][c] = e[r] * e[c];
  return *this;
}

// decompose reads the move from column 3 only; an offset held in row 3 does not show up here.
JVector JMatrix::GetTran() const {
  JVector t, s;
  JQuat r, so;
  decompose(t, r, s, so);
  t.w = 0;
  return t;
}

JQuat JMatrix::GetRot() const {
  JVector t, s;
  JQuat r, so;
  decompose(t, r, s, so);
  return r;
}

JVector JMatrix::GetScale() const {
  JVector t, s;
  JQuat r, so;
  decompose(t, r, s, so);
  // decompose leaves S.w unwritten.
  s.w = 0;
  return s;
}

JQuat JMatrix::GetSo() const {
  JVector t, s;
  JQuat r, so;
  decompose(t, r, s, so);
  return so;
}

// ---- applying and combining ----

int JMatrix::Transform(const JPoint3d& p, JPoint3d& out) const {
  // Inputs are copied before out is written, so p and out may be the same point, as the
  // one-argument overload needs.
  const double x = p.x, y = p.y, z = p.z;
  double r[3];
  for (int c = 0; c < 3; ++c) r[c] = x * m[0][c] + y * m[1][c] + z * m[2][c] + m[c][3] + m[3][c];
  out.x = r[0];
  out.y = r[1];
  out.z = r[2];
  return 1;
}

int JMatrix::Transform(JPoint3d& p) const { return Transform(p, p); }

// Directions take no offset, and out.w is left as it was.
int JMatrix::Transform(const JVector& v, JVector& out) const {
  const double x = v.x, y = v.y, z = v.z;
  double r[3];
  for (int c = 0; c < 3; ++c) r[c] = x * m[0][c] + y * m[1][c] + z * m[2][c];
  out.x = r[0];
  out.y = r[1];
  out.z = r[2];
  return 1;
}

int JMatrix::Transform(double& d) const {
  // A length laid along X: the translation cancels between its two ends.
  const double len = std::fabs(d) * std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1] + m[0][2] * m[0][2]);
  // The sign survives: under Scaling(3, 1, 1) a length of -2 becomes -6.
  d = d < 0 ? -len : len;
  return 1;
}

JPoint3d JMatrix::operator*(const JPoint3d& p) const {
  JPoint3d out;
  Transform(p, out);
  return out;
}

// Unlike Transform on a vector, this adds row 3. Column 3, where Translation puts its offset, has
// no effect.
JVector JMatrix::operator*(const JVector& v) const {
  JVector out(0, 0, 0, 0);
  out.x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
  out.y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
  out.z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2];
  out.w = 0.0;
  return out;
}

// In textbook order this is B times this matrix. A quarter-turn Rotating times Scaling(2, 1, 1)
// takes (1, 0) to (2, 0) and then to (0, -2); with the factors exchanged the result is (0, -1).
JMatrix JMatrix::operator*(const JMatrix& B) const {
  JMatrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += B.m[i][k] * m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

// B acts before what the matrix already did. The return value is a copy, so chained changes to it
// do not reach this matrix.
JMatrix JMatrix::operator*=(const JMatrix& B) {
  *this = *this * B;
  return *this;
}

JMatrix JMatrix::operator*(const double& k) const {
  JMatrix r(*this);
  for (auto& row : r.m)
    for (double& v : row) v *= k;
  return r;
}

JMatrix JMatrix::operator+(const JMatrix& B) const {
  JMatrix r(*this);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] += B.m[i][j];
  return r;
}

// ---- JMatrixArray ----

JMatrixArray::JMatrixArray() = default;

JMatrixArray::JMatrixArray(const JMatrixArray& other) : plat::CArray<JMatrix, JMatrix&>(other) {}

JMatrixArray::~JMatrixArray() { Reset(); }

JMatrixArray& JMatrixArray::operator=(const JMatrixArray& other) {
  if (this != &other) Copy(other);
  return *this;
}

void JMatrixArray::Reset() { RemoveAll(); }

// The 132 bytes passed below restate what JMatrix::ESerialize writes, so a change to that record
// has to be made in both places.
int JMatrixArray::ESerialize(plat::CArchive& ar) {
  // Each matrix record is a version word and 16 doubles.
  return quorview::SerializeList<JMatrix>(
      ar, *this, {4 + 16 * 8, INT32_MAX, quorview::ListReset::BeforeCount});
}
