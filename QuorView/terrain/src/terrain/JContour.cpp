// Contour lines.
#include "QuorView/JContour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "QuorView/CTriangle3.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/NumText.h"

namespace {
// This is both the cell side of the end index and the distance at which ends count as meeting. Two
// ends closer than this on both axes lie in the same or adjoining cells, so Candidates needs only
// the nine cells around a point.
constexpr double kEndTol = 0.0001;
constexpr double kSameZ = 0.00001;
}  // namespace

Line_two::Line_two() = default;
Line_two::~Line_two() = default;

JContour::JContour() = default;
JContour::JContour(const JContour& other) { *this = other; }
// The cached m_lines is not copied but marked stale, so the copy builds its own when Lines is
// called.
JContour& JContour::operator=(const JContour& other) {
  if (this == &other) return *this;
  m_dMinZ = other.m_dMinZ;
  m_dMaxZ = other.m_dMaxZ;
  m_dInterval = other.m_dInterval;
  m_nLineMode = other.m_nLineMode;
  m_nLabel = other.m_nLabel;
  m_dTextHeight = other.m_dTextHeight;
  m_aLines = other.m_aLines;
  m_ends = other.m_ends;
  m_edgesAtLevel = other.m_edgesAtLevel;
  m_bLinesDirty = true;
  return *this;
}
JContour::~JContour() = default;

// 0.00025 falls in cell 2 and -0.00005 in cell -1. The negated range test also catches NaN; such
// values share cell 0, since casting them would be undefined.
int64_t JContour::CellOf(double v) {
  const double c = std::floor(v / kEndTol);
  if (!(c > -4e18 && c < 4e18)) return 0;
  return static_cast<int64_t>(c);
}

// Different cells may hash to one key. That costs only extra candidates, because callers compare
// the real coordinates before they use one.
uint64_t JContour::Key(int64_t ix, int64_t iy) {
  uint64_t h = static_cast<uint64_t>(ix) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(iy) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
  return h;
}

void JContour::Reg(int line, int end) {
  const Line& l = m_aLines[static_cast<size_t>(line)];
  const Pt& p = end == 1 ? l.c1.back() : l.c2.back();
  m_ends[Key(CellOf(p.x), CellOf(p.y))].push_back(line * 2 + end - 1);
}

void JContour::Unreg(int line, int end) {
  const Line& l = m_aLines[static_cast<size_t>(line)];
  const Pt& p = end == 1 ? l.c1.back() : l.c2.back();
  auto it = m_ends.find(Key(CellOf(p.x), CellOf(p.y)));
  if (it == m_ends.end()) return;
  auto& v = it->second;
  auto pos = std::find(v.begin(), v.end(), line * 2 + end - 1);
  if (pos != v.end()) v.erase(pos);
  if (v.empty()) m_ends.erase(it);
}

void JContour::Candidates(double x, double y, std::vector<int>& out) const {
  const int64_t cx = CellOf(x), cy = CellOf(y);
  for (int64_t dx = -1; dx <= 1; ++dx)
    for (int64_t dy = -1; dy <= 1; ++dy) {
      auto it = m_ends.find(Key(cx + dx, cy + dy));
      if (it == m_ends.end()) continue;
      for (int e : it->second) out.push_back(e / 2);
    }
}

void JContour::AppendPt(std::vector<Pt>& chain, double x, double y) {
  if (!chain.empty()) {
    const Pt& l = chain.back();
    if (std::fabs(l.x - x) <= 0.000001 && std::fabs(l.y - y) <= 0.000001) return;
  }
  chain.push_back(Pt{x, y});
}

void JContour::AddLine1Piont(JPoint3d pt, int line) {
  Unreg(line, 1);
  AppendPt(m_aLines[static_cast<size_t>(line)].c1, pt.x, pt.y);
  Reg(line, 1);
  m_bLinesDirty = true;
}

void JContour::AddLine2Piont(JPoint3d pt, int line) {
  Unreg(line, 2);
  AppendPt(m_aLines[static_cast<size_t>(line)].c2, pt.x, pt.y);
  Reg(line, 2);
  m_bLinesDirty = true;
}

// Finds the multiples k0 to k1 of the interval within the height span. With interval 5, lo 10 and
// hi 20 it gives 3 and 4, the levels 15 and 20. With lo 11 and hi 14 it gives 3 and 2, an empty
// range, and returns false.
bool JContour::LevelRange(double lo, double hi, int64_t& k0, int64_t& k1) const {
  if (std::fabs(m_dMinZ - m_dMaxZ) < 0.0001) return false;
  if (!(m_dInterval > 0) || !std::isfinite(m_dInterval)) return false;
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return false;
  // The levels L with lo < L <= hi: a vertex exactly at a level counts as above it, so
  // every edge meets a level at most once and every face twice or not at all.
  const double f0 = std::floor(lo / m_dInterval), f1 = std::floor(hi / m_dInterval);
  if (!(std::fabs(f0) < 4e15) || !(std::fabs(f1) < 4e15)) return false;
  // The divisions may round across a level; the products decide.
  k0 = static_cast<int64_t>(f0) + 1;
  while (static_cast<double>(k0) * m_dInterval <= lo) ++k0;
  while (static_cast<double>(k0 - 1) * m_dInterval > lo) --k0;
  k1 = static_cast<int64_t>(f1);
  while (static_cast<double>(k1 + 1) * m_dInterval <= hi) ++k1;
  while (static_cast<double>(k1) * m_dInterval > hi) --k1;
  return k1 >= k0;
}

// Callers pass lower.z < level <= upper.z, so the divisor is positive. Working from the lower end,
// whatever the face's corner order, gives two faces that share an edge the same rounded point.
JPoint3d JContour::EdgeCrossing(const JPoint3d& lower, const JPoint3d& upper, double level) {
  // At the upper end itself the vertex is the crossing, with no rounding, so the faces
  // around it meet there exactly.
  if (upper.z == level) return JPoint3d(upper.x, upper.y, level);
  const double t = (level - lower.z) / (upper.z - lower.z);
  return JPoint3d(lower.x + (upper.x - lower.x) * t, lower.y + (upper.y - lower.y) * t, level);
}

void JContour::AddTriangle(JPoint3d p1, JPoint3d p2, JPoint3d p3) {
  const JPoint3d* v[3] = {&p1, &p2, &p3};
  double lo = p1.z, hi = p1.z;
  for (const JPoint3d* p : v) lo = std::min(lo, p->z), hi = std::max(hi, p->z);
  int64_t k0 = 0, k1 = -1;
  if (!LevelRange(lo, hi, k0, k1)) return;
  // Segments go out by the pair of edges they join (p1-p2 with p2-p3, then p2-p3 with
  // p3-p1, then p1-p2 with p3-p1), level by level within each pair.
  std::vector<std::pair<JPoint3d, JPoint3d>> pairs[3];
  for (int64_t k = k0; k <= k1; ++k) {
    // Multiplied afresh instead of summed up, so that each face gets the identical number for
    // level k.
    const double level = static_cast<double>(k) * m_dInterval;
    JPoint3d x[3];
    int at[3] = {0, 0, 0};
    int n = 0;
    for (int i = 0; i < 3 && n < 3; ++i) {
      const JPoint3d& a = *v[i];
      const JPoint3d& b = *v[(i + 1) % 3];
      // An edge crosses when just one end is at or above the level. Heights 10, 8, 12 at level 10:
      // p1-p2 crosses at p1 itself, p2-p3 halfway, and p3-p1 not at all, which leaves two
      // crossings.
      if ((a.z >= level) == (b.z >= level)) continue;
      const JPoint3d& lower = a.z < b.z ? a : b;
      const JPoint3d& upper = a.z < b.z ? b : a;
      at[n] = i;
      x[n++] = EdgeCrossing(lower, upper, level);
    }
    if (n != 2) continue;
    // A vertex at the level with both others below: the two crossings are that vertex.
    if (x[0].x == x[1].x && x[0].y == x[1].y) continue;
    // Both crossings at vertices at the level: the segment is an edge of the face. The
    // face on its other side gives it too when that side lies below as well (a ridge
    // at the level); it is one line.
    if (IsVertex(x[0], *v[0], *v[1], *v[2]) && IsVertex(x[1], *v[0], *v[1], *v[2])) {
      // The third corner of such a face lies below the level; with it above, no edge would change
      // side.
      if (!m_edgesAtLevel.insert(EdgeKey(x[0], x[1])).second) continue;
    }
    const int pair = at[0] == 0 && at[1] == 1 ? 0 : at[0] == 1 ? 1 : 2;
    pairs[pair].emplace_back(x[0], x[1]);
  }
  for (const auto& list : pairs)
    for (const auto& seg : list) AddLineMain(seg.first, seg.second);
}

bool JContour::IsVertex(const JPoint3d& x, const JPoint3d& a, const JPoint3d& b,
                        const JPoint3d& c) {
  for (const JPoint3d* p : {&a, &b, &c})
    if (p->x == x.x && p->y == x.y && p->z == x.z) return true;
  return false;
}

// Puts the end with the smaller x first, then the smaller y, so both directions of an edge give
// one key: (5,1)-(2,3) and (2,3)-(5,1) both become 2, 3, 5, 1.
std::array<double, 4> JContour::EdgeKey(const JPoint3d& a, const JPoint3d& b) {
  const bool swap = b.x < a.x || (b.x == a.x && b.y < a.y);
  return swap ? std::array<double, 4>{b.x, b.y, a.x, a.y}
              : std::array<double, 4>{a.x, a.y, b.x, b.y};
}

void JContour::AddTriangle(CTriangle3& tri) {
  CViewGlobeInfo* ui = ViewGlobeInfo();
  const int n = tri.m_nTriangle;
  ui->ProgressRange(0, n, "正在计算等高线...", nullptr);
  const int every = std::max(100, n / 100);
  for (int i = 1; i <= n; ++i) {
    if (i % every == 0) {
      ui->ProgressShow(i, n, std::string());
      if (ui->ProgressCancelled()) break;
    }
    AddTriangle(tri.Corner(i, 0), tri.Corner(i, 1), tri.Corner(i, 2));
  }
  ui->ProgressKill();
}

// Extends an open line that ends at p or q by the segment's other point, lets AddLineMain2 join a
// second line found there, then closes the line if its ends meet. For a ring A, B, C, segment AB
// starts c1 = {B} and c2 = {A}; BC and CA grow c1 to {B, C, A}, whose end meets A.
void JContour::AddLineMain(JPoint3d p, JPoint3d q) {
  if (std::fabs(p.z - q.z) > kSameZ) return;
  auto near = [](const Pt& e, const JPoint3d& x) {
    return std::fabs(e.x - x.x) < kEndTol && std::fabs(e.y - x.y) < kEndTol;
  };
  std::vector<int> cand;
  Candidates(p.x, p.y, cand);
  Candidates(q.x, q.y, cand);
  int best = -1, bestCase = 0;
  for (int id : cand) {
    // The lowest line number wins, so the result does not depend on the order of entries in the
    // hash buckets.
    if (best >= 0 && id >= best) continue;
    const Line& l = m_aLines[static_cast<size_t>(id)];
    // Contours of different levels can share a plan position on a vertical face, so the level must
    // agree as well.
    if (l.removed || l.closed || !(std::fabs(l.level - p.z) < kEndTol)) continue;
    int c = 0;
    if (near(l.c1.back(), p))
      c = 1;
    else if (near(l.c1.back(), q))
      c = 2;
    else if (near(l.c2.back(), p))
      c = 3;
    else if (near(l.c2.back(), q))
      c = 4;
    if (c) best = id, bestCase = c;
  }
  if (best < 0) {
    AddIsoLine(p, q);
    return;
  }
  int line = best;
  switch (bestCase) {
    case 1:
      AddLine1Piont(JPoint3d(q.x, q.y, 0), best);
      line = AddLineMain2(q, best, 1);
      break;
    case 2:
      AddLine1Piont(JPoint3d(p.x, p.y, 0), best);
      line = AddLineMain2(p, best, 1);
      break;
    case 3:
      AddLine2Piont(JPoint3d(q.x, q.y, 0), best);
      line = AddLineMain2(q, best, 2);
      break;
    default:
      AddLine2Piont(JPoint3d(p.x, p.y, 0), best);
      line = AddLineMain2(p, best, 2);
      break;
  }
  Line& l = m_aLines[static_cast<size_t>(line)];
  const Pt& a = l.c1.back();
  const Pt& b = l.c2.back();
  if (std::hypot(a.x - b.x, a.y - b.y) < kEndTol) {
    Unreg(line, 1);
    Unreg(line, 2);
    l.closed = 1;
  }
}

// Joins another open line of the same level that ends at pt and returns the number of the line
// that now holds all the points. The given line is passed over, because closing a ring is left to
// the caller.
int JContour::AddLineMain2(JPoint3d pt, int line, int end) {
  std::vector<int> cand;
  Candidates(pt.x, pt.y, cand);
  int other = -1, otherEnd = 0;
  for (int id : cand) {
    if (id == line || (other >= 0 && id >= other)) continue;
    const Line& l = m_aLines[static_cast<size_t>(id)];
    if (l.removed || l.closed || !(std::fabs(l.level - pt.z) < kEndTol)) continue;
    if (std::hypot(l.c1.back().x - pt.x, l.c1.back().y - pt.y) < kEndTol)
      other = id, otherEnd = 1;
    else if (std::hypot(l.c2.back().x - pt.x, l.c2.back().y - pt.y) < kEndTol)
      other = id, otherEnd = 2;
  }
  if (other < 0) return line;
  const Line& given = m_aLines[static_cast<size_t>(line)];
  const Line& oth = m_aLines[static_cast<size_t>(other)];
  const size_t nGiven = given.c1.size() + given.c2.size();
  const size_t nOther = oth.c1.size() + oth.c2.size();
  int recv = line, recvEnd = end, mover = other, moverEnd = otherEnd;
  if (nGiven < nOther) recv = other, recvEnd = otherEnd, mover = line, moverEnd = end;
  Unreg(mover, 1);
  Unreg(mover, 2);
  Unreg(recv, recvEnd);
  Line& m = m_aLines[static_cast<size_t>(mover)];
  Line& r = m_aLines[static_cast<size_t>(recv)];
  std::vector<Pt>& chain = recvEnd == 1 ? r.c1 : r.c2;
  const std::vector<Pt>& atP = moverEnd == 1 ? m.c1 : m.c2;
  const std::vector<Pt>& far = moverEnd == 1 ? m.c2 : m.c1;
  // The mover is read from the meeting point to its far end: backwards through the chain that
  // touches pt, then forwards through the other. With atP = {B, C} and far = {A}, C is dropped as
  // a repeat and B, A are added.
  for (auto it = atP.rbegin(); it != atP.rend(); ++it) AppendPt(chain, it->x, it->y);
  for (const Pt& q : far) AppendPt(chain, q.x, q.y);
  // The emptied record keeps its slot, because the end index refers to lines by number.
  m.removed = true;
  m.c1.clear();
  m.c2.clear();
  Reg(recv, recvEnd);
  m_bLinesDirty = true;
  return recv;
}

// A line is two chains growing apart from one segment; c2 reversed, then c1, reads it end to end.
// Both start with one point, which is why back() is valid on live lines.
void JContour::AddIsoLine(JPoint3d p, JPoint3d q) {
  if (std::fabs(p.z - q.z) > kSameZ) return;
  Line l;
  l.c1.push_back(Pt{q.x, q.y});
  l.c2.push_back(Pt{p.x, p.y});
  l.level = p.z;
  m_aLines.push_back(std::move(l));
  const int id = static_cast<int>(m_aLines.size()) - 1;
  Reg(id, 1);
  Reg(id, 2);
  m_bLinesDirty = true;
}

int JContour::LineCount() const {
  int n = 0;
  for (const Line& l : m_aLines) n += l.removed ? 0 : 1;
  return n;
}

// Rebuilds the cache only after a change. Removed lines are skipped, so positions in these
// parallel arrays are not m_aLines numbers.
const Line_two& JContour::Lines() const {
  if (!m_bLinesDirty) return m_lines;
  m_lines = Line_two();
  for (const Line& l : m_aLines) {
    if (l.removed) continue;
    JPoint3dArray a, b;
    for (const Pt& p : l.c1) a.Add(JPoint3d(p.x, p.y, 0));
    for (const Pt& p : l.c2) b.Add(JPoint3d(p.x, p.y, 0));
    m_lines.m_aLine1.Add(a);
    m_lines.m_aLine2.Add(b);
    m_lines.m_aLevel.push_back(l.level);
    m_lines.m_aClosed.push_back(l.closed);
  }
  m_bLinesDirty = false;
  return m_lines;
}

JImageArray JContour::Print_IsoLine(CIntArray colours, CIntArray heights) {
  JImageArray out;
  for (const Line& l : m_aLines) {
    if (l.removed) continue;
    auto* pl = new JPolyLine();
    for (auto it = l.c2.rbegin(); it != l.c2.rend(); ++it) pl->addVertexAt(JPoint3d(it->x, it->y, 0), 0.0);
    for (const Pt& p : l.c1) pl->addVertexAt(JPoint3d(p.x, p.y, 0), 0.0);
    pl->setElevation(l.level);
    if (pl->numVerts() > 0 && pl->getPointStart() == pl->getPointEnd()) pl->setClosed(1);
    // Picks the first height from the level up to, but not including, level plus interval. Level
    // 10, interval 5 and heights 5, 12, 15 choose index 1. Without a match the index is the number
    // of heights, so a colour listed after the others serves as the default.
    int c = static_cast<int>(heights.size());
    for (size_t h = 0; h < heights.size(); ++h) {
      if (l.level <= heights[h] && heights[h] < l.level + m_dInterval) {
        c = static_cast<int>(h);
        break;
      }
    }
    if (c >= 0 && c < static_cast<int>(colours.size())) pl->m_nColor = colours[static_cast<size_t>(c)];
    if (m_nLineMode != 1 && m_nLineMode != 2 && pl->numVerts() > 0)
      out.Add(pl);
    else
      delete pl;
    if (m_nLabel == 1 && !l.c1.empty() && !l.c2.empty()) {
      const Pt& e = l.c1.back();
      out.Add(new JText(JPoint3d(e.x, e.y, l.level), plat::CFormat("%.0f", l.level), 1, 1,
                        std::string(), m_dTextHeight, 1.0));
    }
  }
  return out;
}
