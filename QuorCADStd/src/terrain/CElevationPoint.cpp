/*
 * Gathers elevation points from a drawing and estimates the elevation at any plan position from
 * them. Collect reads the settings, picks block references, points or contour vertices, and passes
 * each position to Add, which stores plan and height in two parallel arrays. FindNearElevation
 * builds a spatial index from those arrays on first use and averages the neighbours by inverse
 * distance. GetAllElevation replaces the whole collection and drops the index, so the two cannot
 * disagree.
 */
#include "QuorCADStd/CElevationPoint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorStd/CDataFile.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbSymbolTable.h"
#include "platform/UiHooks.h"

const char* const CElevationPoint::kTooFewText = "高程点太少或者在当前图形上没有找到高程点数据";

// The distinct plan positions in the suite's point index (a plan octree), each with the
// elevation of the first point held there; built once per collection.
struct CElevationPoint::Index {
  // plan[i] and z[i] describe the same position, so z may grow only when plan accepts a point.
  JPoint3dArray plan;
  std::vector<double> z;
  // The bounds mean something only once z holds at least one entry.
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
  // non-ASCII names can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

AcDbDatabase* ElevationDb(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

// Only ids are gathered, so the block table and model space are closed again before any entity is
// opened. Any failure gives an empty list.
AcArray<AcDbObjectId> ModelSpaceIds(AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids;
  db = ElevationDb(db);
  if (!db) return ids;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return ids;
  AcDbBlockTableRecord* rec = nullptr;
  const Acad::ErrorStatus es = table->getAt(ACDB_MODEL_SPACE, rec, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk || !rec) return ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (rec->newIterator(it) == Acad::eOk && it) {
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) == Acad::eOk) ids.append(id);
    }
    delete it;
  }
  rec->close();
  return ids;
}

}  // namespace

CElevationPoint::CElevationPoint(std::string settingsFile, std::string section)
    : m_settingsFile(std::move(settingsFile)), m_section(std::move(section)) {}

CElevationPoint::~CElevationPoint() = default;

std::string CElevationPoint::GetFaceLayer() const {
  return CDataFile(m_settingsFile).GetData(m_section, "m_sLayerFace", std::string("原始地形"));
}

void CElevationPoint::Add(const AcGePoint3d& p) {
  m_elevations.append(p.z);
  m_points.append(AcGePoint3d(p.x, p.y, 0));
}

// Dot type 1 takes block references whose name matches regardless of ASCII case; any other type
// takes point entities. Contour lines are switched on separately and may add to either. An empty
// layer setting accepts every layer, and layer names are compared exactly.
void CElevationPoint::Collect(AcArray<AcDbObjectId>& ids) {
  const CDataFile settings(m_settingsFile);
  const int dots = settings.GetData(m_section, "m_bChkDot", 1);
  const int dotType = settings.GetData(m_section, "m_nDotType", 1);
  const std::string blockName = Lower(settings.GetData(m_section, "m_sDotBlockName", std::string("GC200")));
  const std::string dotLayer = settings.GetData(m_section, "m_sDotLayer", std::string());
  const int lines = settings.GetData(m_section, "m_bChkLine", 0);
  const std::string lineLayer = settings.GetData(m_section, "m_sLineLayer", std::string());
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;
    if (dots && dotType == 1) {
      if (auto* ref = AcDbBlockReference::cast(e)) {
        if (Lower(CAcBlockOpr::GetBlockName(ref)) == blockName) Add(ref->position());
      }
    } else if (dots) {
      if (auto* pt = AcDbPoint::cast(e)) {
        if (dotLayer.empty() || dotLayer == e->layer()) Add(pt->position());
      }
    }
    // Decided while the entity is open, because its class and layer are needed; the vertices are
    // then fetched by id after it is closed.
    const bool contour = lines && AcDb2dPolyline::cast(e) && (lineLayer.empty() || lineLayer == e->layer());
    e->close();
    if (contour) {
      const AcGePoint3dArray pts = CAcEntOpr::Get2DPlineVertexPt(ids[i], 20.0);
      for (int k = 0; k < pts.length(); ++k) Add(pts[k]);
    }
  }
}

int CElevationPoint::GetAllElevation(AcArray<AcDbObjectId>& ids) {
  m_points.setLogicalLength(0);
  m_elevations.setLogicalLength(0);
  m_index.reset();
  Collect(ids);
  return m_points.length();
}

int CElevationPoint::GetAllElevation(AcDbDatabase* db) {
  AcArray<AcDbObjectId> ids = ModelSpaceIds(db);
  return GetAllElevation(ids);
}

// Works on a copy, so filling in elevations leaves the stored points flat at z 0.
AcGePoint3dArray CElevationPoint::GetPoint(int withElevation) const {
  AcGePoint3dArray out = m_points;
  if (withElevation)
    for (int i = 0; i < out.length() && i < m_elevations.length(); ++i) out[i].z = m_elevations[i];
  return out;
}

// Reads the working drawing afresh, replacing any earlier collection. Three points are the
// minimum, the same number FindNearElevation requires.
int CElevationPoint::IsValid() {
  GetAllElevation(static_cast<AcDbDatabase*>(nullptr));
  if (m_points.length() >= 3) return 1;
  plat::Ui().MessageBox(kTooFewText, "", plat::MB_OK);
  return 0;
}

// An empty selection means the whole model space.
int CElevationPoint::IsValid(AcArray<AcDbObjectId> ids) {
  if (ids.isEmpty()) return IsValid();
  GetAllElevation(ids);
  if (m_points.length() >= 3) return 1;
  plat::Ui().MessageBox(kTooFewText, "", plat::MB_OK);
  return 0;
}

void CElevationPoint::BuildIndex() {
  m_index = std::make_unique<Index>();
  Index& ix = *m_index;
  ix.plan.SetTreeIs3D(0);
  for (int i = 0; i < m_points.length(); ++i) {
    const AcGePoint3d& p = m_points[i];
    int at = -1;
    // A position held twice counts once, with the elevation held first.
    if (ix.plan.AddPoint8(JPoint3d(p.x, p.y, 0), at, 1e-10) < 0) continue;
    ix.z.push_back(m_elevations[i]);
    if (ix.z.size() == 1) {
      ix.minX = ix.maxX = p.x;
      ix.minY = ix.maxY = p.y;
    } else {
      ix.minX = std::min(ix.minX, p.x), ix.maxX = std::max(ix.maxX, p.x);
      ix.minY = std::min(ix.minY, p.y), ix.maxY = std::max(ix.maxY, p.y);
    }
  }
}

// Returns NaN when there is no answer: fewer than three distinct positions, a radius that is not
// positive, or a position that is not finite. An empty collection is first filled from the working
// drawing.
double CElevationPoint::FindNearElevation(AcGePoint3d point, double radius) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  point.z = 0;
  if (m_points.isEmpty()) GetAllElevation(static_cast<AcDbDatabase*>(nullptr));
  // Written as a negation so that a NaN radius is rejected too.
  if (m_points.length() != m_elevations.length() || !(radius > 0) || !std::isfinite(point.x) ||
      !std::isfinite(point.y))
    return none;
  if (!m_index) BuildIndex();
  Index& ix = *m_index;
  if (ix.z.size() < 3) return none;
  const JPoint3d q(point.x, point.y, 0);
  auto within = [&](double r) { return ix.plan.FindNearPoint8(q, r, std::numeric_limits<int>::max()); };
  // Beyond the farthest corner of the data every position is in reach.
  const double farX = std::max(std::fabs(point.x - ix.minX), std::fabs(point.x - ix.maxX));
  const double farY = std::max(std::fabs(point.y - ix.minY), std::fabs(point.y - ix.maxY));
  // The tiny factor and the added radius keep rounding from leaving out the farthest point.
  const double reachAll = std::hypot(farX, farY) * (1 + 1e-12) + radius;
  CIntArray found = within(radius);
  if (found.size() < 3) {
    // The third nearest distance decides how far the widening in steps of the radius
    // goes; it is found by doubling, then the step is computed rather than walked.
    double r = radius;
    while (found.size() < 3 && r < reachAll) {
      r = std::min(r * 2, reachAll);
      found = within(r);
    }
    if (found.size() < 3) return none;
    std::vector<double> d;
    d.reserve(found.size());
    for (int idx : found) d.push_back(std::hypot(ix.plan[idx].x - q.x, ix.plan[idx].y - q.y));
    std::nth_element(d.begin(), d.begin() + 2, d.end());
    // Picks the smallest whole multiple of the radius beyond the third nearest distance. With
    // radius 10 and that distance 23, doubling stops at 40, k becomes 3 and the final search uses
    // 30.
    double k = std::floor(d[2] / radius) + 1;
    found = within(k * radius);
    // Covers rounding at the edge of the circle; at least three positions are known to exist, so
    // widening ends.
    while (found.size() < 3) {
      k += 1;
      found = within(k * radius);
    }
  }
  // Index order makes the sum, and the choice between several very close points, independent of
  // the order in which the tree returns them.
  std::sort(found.begin(), found.end());
  double num = 0, den = 0;
  for (int idx : found) {
    const double dist = std::hypot(ix.plan[idx].x - q.x, ix.plan[idx].y - q.y);
    // A point this close gives its own elevation, which also keeps the divisions below away from
    // zero.
    if (dist < 0.01) return ix.z[static_cast<std::size_t>(idx)];
    num += ix.z[static_cast<std::size_t>(idx)] / dist;
    den += 1 / dist;
  }
  // Elevations 100, 104 and 108 at distances 10, 20 and 20 give 20.6 / 0.2 = 103, nearer to the
  // closest point's value than the plain mean of 104.
  return num / den;
}
