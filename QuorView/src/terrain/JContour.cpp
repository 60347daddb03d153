// Contour lines.
#include "QuorView/JContour.h"

#include <algorithm>
#include <cmath>

#include "QuorView/CTriangle3.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JText.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/NumText.h"

namespace {
// Tolerance for joining line ends and also the cell size of the end index. Two ends closer than
// this per axis differ by at most one cell, which is why a search of the 3 by 3 neighbouring cells
// in Candidates finds them.
constexpr double kEndTol = 0.0001;
constexpr double kSameZ = 0.00001;
}  // namespace

Line_two::Line_two() = default;
Line_two::~Line_two() = default;

JContour::JContour() = default;
JContour::JContour(const JContour& other) { *this = other; }
// The chains and the end index are copied together because m_ends stores indices into m_aLines.
// The cached m_lines is not copied; marking it dirty makes Lines() rebuild it.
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
  m_bLinesDirty = true;
  return *this;
}
JContour::~JContour() = default;

int64_t JContour::CellOf(double v) {
  const double c = std::floor(v / kEndTol);
  // Written as a negated range test so that NaN also ends up in cell 0, since converting such a
  // value to an integer would be undefined. Normal values round down: 0.00025 lies in cell 2 and
  // -0.00005 in cell -1.
  if (!(c > -4e18 && c < 4e18)) return 0;
  return static_cast<int64_t>(c);
}

// Different cells may hash to one key, so a bucket can hold ends from elsewhere. Callers must
// compare real coordinates before trusting a candidate.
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

// Appends to out without clearing it, so AddLineMain can gather the surroundings of two points in
// one list. A line can appear more than once.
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

// Returns the points where the edge crosses multiples of m_dInterval, lowest first. Working from
// the lower end whatever the argument order gives two triangles sharing an edge the same points.
// Heights 12 to 31 with interval 5 give rise 3.8 and k = 3, so the first point lies 0.6 of a step
// up at 15, followed by 20, 25 and 30.
JPoint3dArray JContour::abc_IsoLine(JPoint3d a, JPoint3d b) {
  JPoint3dArray out;
  if (std::fabs(m_dMinZ - m_dMaxZ) < 0.0001) return out;
  if (!(m_dInterval > 0) || !std::isfinite(m_dInterval)) return out;
  const JPoint3d lower = b.z >= a.z ? a : b;
  const JPoint3d upper = b.z >= a.z ? b : a;
  const double rise = std::fabs((upper.z - lower.z) / m_dInterval);
  if (!(rise > 0) || !std::isfinite(rise)) return out;
  const JPoint3d step = (upper - lower) * (1.0 / rise);
  double k = std::floor(lower.z / m_dInterval) + 1;
  while (k * m_dInterval <= lower.z) ++k;
  while ((k - 1) * m_dInterval > lower.z) --k;
  // The range excludes the lower end and includes the upper. With interval 10 and corners at 5, 10
  // and 15, level 10 is found on edges 5-10 and 5-15 but not on 10-15, which leaves exactly one
  // segment.
  if (!(k * m_dInterval <= upper.z)) return out;
  JPoint3d p = lower + step * ((k * m_dInterval - lower.z) / m_dInterval);
  for (; k * m_dInterval <= upper.z; ++k) {
    out.Add(JPoint3d(p.x, p.y, p.z));
    p = p + step;
  }
  return out;
}

// A level that cuts the triangle normally crosses two of its edges, so the three loops pair the
// edges two at a time by height and pass each match on as a segment. Flat edges yield no
// crossings.
void JContour::AddTriangle(JPoint3d p1, JPoint3d p2, JPoint3d p3) {
  auto cross = [&](const JPoint3d& a, const JPoint3d& b) {
    if (std::fabs(a.z - b.z) <= kSameZ) return JPoint3dArray();
    return abc_IsoLine(a, b);
  };
  const JPoint3dArray e12 = cross(p1, p2), e23 = cross(p2, p3), e31 = cross(p3, p1);
  auto same = [](const JPoint3d& a, const JPoint3d& b) { return std::fabs(a.z - b.z) < kSameZ; };
  for (int i = 0; i < e12.GetSize(); ++i)
    for (int j = 0; j < e23.GetSize(); ++j)
      if (same(e12[i], e23[j])) AddLineMain(e12[i], e23[j]);
  for (int i = 0; i < e31.GetSize(); ++i)
    for (int j = 0; j < e23.GetSize(); ++j)
      if (same(e31[i], e23[j])) AddLineMain(e23[j], e31[i]);
  for (int i = 0; i < e31.GetSize(); ++i)
    for (int j = 0; j < e12.GetSize(); ++j)
      if (same(e31[i], e12[j])) AddLineMain(e12[j], e31[i]);
}

void JContour::AddTriangle(CTriangle3& tri) {
  CViewGlobeInfo* ui = ViewGlobeInfo();
  const int n = tri.m_nTriangle;
  ui->ProgressRange(0, n, "正在计算等高线...", nullptr);
  // Limits reports to about a hundred: 50000 triangles give one every 500. Cancelling takes effect
  // at these same steps and keeps the lines built so far.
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

// Adds one segment. It extends an open line of the same level whose tip touches p or q, lets
// AddLineMain2 join the new tip to another line, and then checks whether the result has become a
// ring. Without a touching line the segment starts its own.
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
    // Taking the lowest line index makes the choice independent of bucket order, and it skips
    // repeated candidates too.
    if (best >= 0 && id >= best) continue;
    const Line& l = m_aLines[static_cast<size_t>(id)];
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
  // The join may have emptied the line that was extended, so the surviving index has to be used
  // here; back() on the emptied chains would be undefined.
  Line& l = m_aLines[static_cast<size_t>(line)];
  const Pt& a = l.c1.back();
  const Pt& b = l.c2.back();
  if (std::hypot(a.x - b.x, a.y - b.y) < kEndTol) {
    // A ring must accept no more segments, so both of its tips leave the index before it is
    // flagged closed.
    Unreg(line, 1);
    Unreg(line, 2);
    l.closed = 1;
  }
}

// Looks for another open line with a tip at pt and merges the two, returning the index of the
// survivor, or the given line when nothing touches.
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
  // The line with fewer points is moved into the longer one, which keeps copying low; on a tie the
  // given line receives.
  if (nGiven < nOther) recv = other, recvEnd = otherEnd, mover = line, moverEnd = end;
  Unreg(mover, 1);
  Unreg(mover, 2);
  Unreg(recv, recvEnd);
  Line& m = m_aLines[static_cast<size_t>(mover)];
  Line& r = m_aLines[static_cast<size_t>(recv)];
  std::vector<Pt>& chain = recvEnd == 1 ? r.c1 : r.c2;
  const std::vector<Pt>& atP = moverEnd == 1 ? m.c1 : m.c2;
  const std::vector<Pt>& far = moverEnd == 1 ? m.c2 : m.c1;
  // Copies from the touching tip back to the mover's start, then out along its other chain. With
  // c1 = a, b and c2 = c, d joined at b, the order is b, a, c, d, and AppendPt drops b if it
  // repeats the receiver's tip.
  for (auto it = atP.rbegin(); it != atP.rend(); ++it) AppendPt(chain, it->x, it->y);
  for (const Pt& q : far) AppendPt(chain, q.x, q.y);
  // The emptied line keeps its place in m_aLines, because erasing it would shift the indices held
  // in m_ends.
  m.removed = true;
  m.c1.clear();
  m.c2.clear();
  Reg(recv, recvEnd);
  m_bLinesDirty = true;
  return recv;
}

// Both chains start with one point and grow outwards, so the whole line reads as c2 backwards
// followed by c1. Neither chain of a line in use may be empty, as its tip is read with back().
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

// Rebuilds the cached copy on the first call after a change, so this const method can write to
// m_lines. The four arrays run in parallel, and heights are held in m_aLevel while the points have
// z 0.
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
    // Starts one past the last height, so a line that matches no height takes the colour after the
    // regular ones, if colours has it. For level 20, interval 5 and heights 10, 22, 30 the index
    // is 1, as 22 lies in 20 up to but excluding 25.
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
    // Labels do not depend on the line mode: modes 1 and 2 drop the polyline but still get their
    // text, placed at the tip of c1.
    if (m_nLabel == 1 && !l.c1.empty() && !l.c2.empty()) {
      const Pt& e = l.c1.back();
      out.Add(new JText(JPoint3d(e.x, e.y, l.level), plat::CFormat("%.0f", l.level), 1, 1,
                        std::string(), m_dTextHeight, 1.0));
    }
  }
  return out;
}
