#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "QuorCADStd/CAcEntOpr.h"
#include "cadhost/AcDbBlockTableRecord.h"

// Joining walks the pieces in list order as the passes always have, but finds the next
// piece to join through a grid of end points (cells of the tolerance), and keeps the
// growing chain as a double-ended list with a direction flag, so that a join costs the
// size of the piece joined, not of the chain or of the list.

namespace {

struct Piece {
  AcGePoint3d start, end;
  bool alive = false;
};

struct CellKey {
  int64_t x, y, z;
  bool operator==(const CellKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct CellHash {
  std::size_t operator()(const CellKey& k) const {
    uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
  }
};

class EndGrid {
 public:
  explicit EndGrid(double tol) : m_tol(tol), m_cell(tol > 0 ? tol : 1.0) {}
  void Add(int piece, const AcGePoint3d& p) { m_cells[Key(p)].push_back(piece); }
  // Pieces with an end in reach of p (each may come more than once).
  template <class F>
  void Near(const AcGePoint3d& p, F&& visit) const {
    const CellKey c = Key(p);
    const int reach = m_tol > 0 ? 1 : 0;
    for (int dx = -reach; dx <= reach; ++dx)
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dz = -reach; dz <= reach; ++dz) {
          auto it = m_cells.find(CellKey{c.x + dx, c.y + dy, c.z + dz});
          if (it == m_cells.end()) continue;
          for (int piece : it->second) visit(piece);
        }
  }

 private:
  CellKey Key(const AcGePoint3d& p) const {
    return CellKey{static_cast<int64_t>(std::floor(p.x / m_cell)), static_cast<int64_t>(std::floor(p.y / m_cell)),
                   static_cast<int64_t>(std::floor(p.z / m_cell))};
  }
  double m_tol, m_cell;
  std::unordered_map<CellKey, std::vector<int>, CellHash> m_cells;
};

bool Meets(const AcGePoint3d& a, const AcGePoint3d& b, double tol) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz <= tol * tol;
}

// The four end tests in their fixed order: 0 start-start, 1 start-end, 2 end-start,
// 3 end-end; -1 when the ends do not meet.
int JoinCase(const AcGePoint3d& sA, const AcGePoint3d& eA, const Piece& b, double tol) {
  if (Meets(sA, b.start, tol)) return 0;
  if (Meets(sA, b.end, tol)) return 1;
  if (Meets(eA, b.start, tol)) return 2;
  if (Meets(eA, b.end, tol)) return 3;
  return -1;
}

// The first live piece after the cursor (in list order) that meets an end of the chain.
int NextJoin(const EndGrid& grid, const std::vector<Piece>& pieces, const AcGePoint3d& sA, const AcGePoint3d& eA,
             int cursor, double tol, int& how) {
  int best = -1;
  auto visit = [&](int j) {
    if (j <= cursor || !pieces[j].alive || (best >= 0 && j >= best)) return;
    if (JoinCase(sA, eA, pieces[j], tol) >= 0) best = j;
  };
  grid.Near(sA, visit);
  grid.Near(eA, visit);
  if (best >= 0) how = JoinCase(sA, eA, pieces[best], tol);
  return best;
}

struct Vert {
  AcGePoint2d pt;
  double bulge;
};

std::vector<Vert> ReadVertices(const AcDbPolyline* p) {
  std::vector<Vert> v(p->numVerts());
  for (unsigned int i = 0; i < p->numVerts(); ++i) {
    p->getPointAt(i, v[i].pt);
    p->getBulgeAt(i, v[i].bulge);
  }
  return v;
}

// The vertex order reversed: each segment keeps its curvature (bulge negated, moved to the
// vertex that now begins it); the last vertex takes the negated closing bulge.
std::vector<Vert> Reversed(const std::vector<Vert>& v) {
  const std::size_t n = v.size();
  std::vector<Vert> r(n);
  for (std::size_t k = 0; k < n; ++k) {
    r[k].pt = v[n - 1 - k].pt;
    r[k].bulge = k + 1 < n ? -v[n - 2 - k].bulge : -v[n - 1].bulge;
  }
  return r;
}

void WriteVertices(AcDbPolyline* p, const std::vector<Vert>& v) {
  for (unsigned int k = 0; k < v.size() && k < p->numVerts(); ++k) {
    p->setPointAt(k, v[k].pt);
    p->setBulgeAt(k, v[k].bulge);
  }
}

// The growing chain: points in a double-ended list read backwards while reversed,
// segment bulges beside them (as stored, negated when read backwards) and the bulge of
// the last vertex as it reads.
class Chain {
 public:
  explicit Chain(const AcDbPolyline* p) : m_elev(p->elevation()), m_normal(p->normal()) {
    std::vector<Vert> v = ReadVertices(p);
    for (std::size_t i = 0; i < v.size(); ++i) {
      m_pts.push_back(v[i].pt);
      if (i + 1 < v.size()) m_seg.push_back(v[i].bulge);
    }
    m_tail = v.empty() ? 0 : v.back().bulge;
    m_closed = p->isClosed();
  }
  std::size_t Size() const { return m_pts.size(); }
  void Reverse() {
    m_reversed = !m_reversed;
    m_tail = -m_tail;
  }
  AcGePoint2d At(std::size_t k) const { return m_reversed ? m_pts[m_pts.size() - 1 - k] : m_pts[k]; }
  double SegAt(std::size_t k) const { return m_reversed ? -m_seg[m_seg.size() - 1 - k] : m_seg[k]; }
  void PushBack(const AcGePoint2d& p, double segBulge) {
    if (m_reversed) {
      m_pts.push_front(p);
      m_seg.push_front(-segBulge);
    } else {
      m_pts.push_back(p);
      m_seg.push_back(segBulge);
    }
  }
  void PopBack() {
    if (m_pts.empty()) return;
    const double last = m_seg.empty() ? m_tail : SegAt(m_seg.size() - 1);
    if (m_reversed) {
      m_pts.pop_front();
      if (!m_seg.empty()) m_seg.pop_front();
    } else {
      m_pts.pop_back();
      if (!m_seg.empty()) m_seg.pop_back();
    }
    m_tail = last;
  }
  void Append(const std::vector<Vert>& b) {
    if (b.empty() || m_pts.empty()) return;
    // B's first vertex lies on our last one, which takes its bulge.
    for (std::size_t k = 1; k < b.size(); ++k) PushBack(b[k].pt, b[k - 1].bulge);
    m_tail = b.back().bulge;
  }
  AcGePoint3d World(const AcGePoint2d& p) const {
    return AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(p.x, p.y, m_elev);
  }
  AcGePoint3d StartPoint() const { return World(At(0)); }
  AcGePoint3d EndPoint() const { return World(m_closed ? At(0) : At(Size() - 1)); }
  // The closing test: first and last vertex closer than tol in plan.
  void CloseIfMet(double tol) {
    if (Size() < 2) return;
    const AcGePoint2d a = At(0), b = At(Size() - 1);
    const double dx = a.x - b.x, dy = a.y - b.y;
    if (dx * dx + dy * dy < tol * tol) {
      PopBack();
      m_closed = true;
    }
  }
  // Writes the chain into the head polyline; widths stay at their indexes, vertices
  // added by joins take the default widths.
  void Write(AcDbPolyline* p) const {
    const std::size_t n = Size();
    for (std::size_t k = 0; k < n; ++k) {
      const double bulge = k + 1 < n ? SegAt(k) : m_tail;
      const unsigned int u = static_cast<unsigned int>(k);
      if (k < p->numVerts()) {
        p->setPointAt(u, At(k));
        p->setBulgeAt(u, bulge);
      } else {
        p->addVertexAt(u, At(k), bulge, -1.0, -1.0, 0);
      }
    }
    while (p->numVerts() > n) p->removeVertexAt(p->numVerts() - 1);
    if (m_closed && !p->isClosed()) p->setClosed(true);
  }
  bool Changed() const { return m_changed; }
  void MarkChanged() { m_changed = true; }

 private:
  std::deque<AcGePoint2d> m_pts;
  std::deque<double> m_seg;
  double m_tail = 0;
  bool m_reversed = false, m_closed = false, m_changed = false;
  double m_elev;
  AcGeVector3d m_normal;
};

// Joins B (vertices as read) onto the chain by the end case; B's list is turned round
// where the case turns B.
void JoinInto(Chain& chain, std::vector<Vert>& b, int how) {
  if (how == 0 || how == 1) chain.Reverse();
  if (how == 1 || how == 3) b = Reversed(b);
  chain.Append(b);
  chain.MarkChanged();
}

}  // namespace

int CAcEntOpr::Reverse(AcDbPolyline* pline) {
  if (!pline) return 0;
  WriteVertices(pline, Reversed(ReadVertices(pline)));
  return 1;
}

AcArray<AcDbObjectId> CAcEntOpr::MergePline(AcArray<AcDbObjectId> ids, double tol, int erase) {
  AcArray<AcDbObjectId> result;
  if (ids.length() == 1) return ids;
  const int n = ids.length();
  std::vector<Piece> pieces(static_cast<std::size_t>(n));
  EndGrid grid(tol);
  for (int i = 0; i < n; ++i) {
    AcDbPolyline* p = nullptr;
    if (acdbOpenObject(p, ids[i], AcDb::kForRead) != Acad::eOk || !p) continue;
    Piece& piece = pieces[static_cast<std::size_t>(i)];
    piece.alive = p->getStartPoint(piece.start) == Acad::eOk && p->getEndPoint(piece.end) == Acad::eOk &&
                  p->numVerts() > 0;
    p->close();
    if (!piece.alive) continue;
    grid.Add(i, piece.start);
    grid.Add(i, piece.end);
  }
  for (int head = 0; head < n; ++head) {
    if (!pieces[static_cast<std::size_t>(head)].alive) continue;
    pieces[static_cast<std::size_t>(head)].alive = false;
    AcDbPolyline* a = nullptr;
    if (acdbOpenObject(a, ids[head], AcDb::kForWrite) != Acad::eOk || !a) continue;
    Chain chain(a);
    for (;;) {
      bool merged = false;
      int cursor = head, how = -1;
      for (;;) {
        const int j = NextJoin(grid, pieces, chain.StartPoint(), chain.EndPoint(), cursor, tol, how);
        if (j < 0) break;
        cursor = j;
        AcDbPolyline* b = nullptr;
        if (acdbOpenObject(b, ids[j], AcDb::kForWrite) != Acad::eOk || !b) continue;
        std::vector<Vert> bv = ReadVertices(b);
        JoinInto(chain, bv, how);
        if (how == 1 || how == 3) WriteVertices(b, bv);
        if (erase) b->erase(true);
        b->close();
        pieces[static_cast<std::size_t>(j)].alive = false;
        merged = true;
      }
      chain.CloseIfMet(tol);
      if (!merged) break;
    }
    chain.Write(a);
    a->close();
    result.append(ids[head]);
  }
  return result;
}

void CAcEntOpr::MergePline(AcArray<void*>& entities, double tol) {
  const int n = entities.length();
  if (n == 1) return;
  std::vector<Piece> pieces(static_cast<std::size_t>(n));
  std::vector<AcDbPolyline*> plines(static_cast<std::size_t>(n), nullptr);
  EndGrid grid(tol);
  for (int i = 0; i < n; ++i) {
    auto* p = entities[i] ? AcDbPolyline::cast(static_cast<AcDbObject*>(entities[i])) : nullptr;
    if (!p || p->numVerts() == 0) continue;
    Piece& piece = pieces[static_cast<std::size_t>(i)];
    piece.alive = p->getStartPoint(piece.start) == Acad::eOk && p->getEndPoint(piece.end) == Acad::eOk;
    if (!piece.alive) continue;
    plines[static_cast<std::size_t>(i)] = p;
    grid.Add(i, piece.start);
    grid.Add(i, piece.end);
  }
  std::vector<bool> gone(static_cast<std::size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    if (!pieces[static_cast<std::size_t>(i)].alive) continue;
    pieces[static_cast<std::size_t>(i)].alive = false;
    AcDbPolyline* a = plines[static_cast<std::size_t>(i)];
    Chain chain(a);
    // One pass: pieces before a join are not tried again once the chain has grown.
    int cursor = i, how = -1;
    for (;;) {
      const int j = NextJoin(grid, pieces, chain.StartPoint(), chain.EndPoint(), cursor, tol, how);
      if (j < 0) break;
      cursor = j;
      std::vector<Vert> bv = ReadVertices(plines[static_cast<std::size_t>(j)]);
      JoinInto(chain, bv, how);
      pieces[static_cast<std::size_t>(j)].alive = false;
      gone[static_cast<std::size_t>(j)] = true;
    }
    // A chain that came back to its start is a ring, whether it grew or came so.
    chain.CloseIfMet(tol);
    chain.Write(a);
  }
  AcArray<void*> kept;
  for (int i = 0; i < n; ++i) {
    if (gone[static_cast<std::size_t>(i)])
      delete plines[static_cast<std::size_t>(i)];
    else
      kept.append(entities[i]);
  }
  entities = kept;
}

AcArray<AcDbObjectId> CAcEntOpr::MergerCurve(AcArray<AcDbObjectId> ids, double flag) {
  // The flag truncated toward zero decides the erase; anything of size 1 or more erases
  // (a cast of NaN or of a huge value would be undefined).
  const int erase = std::fabs(flag) >= 1 ? 1 : 0;
  AcArray<AcDbObjectId> plines = ConverToPline(ids, erase, 0.05);
  return MergePline(plines, 1e-5, 1);
}

AcDbObjectId CAcEntOpr::Db2DPlineToPline(AcDbObjectId id) {
  AcDb2dPolyline* source = nullptr;
  if (acdbOpenObject(source, id, AcDb::kForRead) != Acad::eOk || !source) return AcDbObjectId::kNull;
  // The pieces go where the source lives, not always to model space.
  const AcDbObjectId owner = source->ownerId();
  AcDbVoidPtrArray parts;
  const Acad::ErrorStatus es = source->explode(parts);
  source->close();
  if (es != Acad::eOk) return AcDbObjectId::kNull;
  AcDbBlockTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, owner, AcDb::kForWrite) != Acad::eOk || !rec) {
    for (int i = 0; i < parts.length(); ++i) delete static_cast<AcDbObject*>(parts[i]);
    return AcDbObjectId::kNull;
  }
  AcArray<AcDbObjectId> pieceIds;
  for (int i = 0; i < parts.length(); ++i) {
    auto* e = static_cast<AcDbEntity*>(parts[i]);
    AcDbObjectId pid;
    if (rec->appendAcDbEntity(pid, e) == Acad::eOk) {
      e->close();
      pieceIds.append(pid);
    } else {
      delete e;
    }
  }
  rec->close();
  AcArray<AcDbObjectId> plines;
  for (int i = 0; i < pieceIds.length(); ++i) plines.append(ConverToPline(pieceIds[i], 1, 0.05));
  ClearEntity(pieceIds);
  AcArray<AcDbObjectId> joined = MergePline(plines, 1e-5, 1);
  return joined.length() == 1 ? joined[0] : AcDbObjectId::kNull;
}
