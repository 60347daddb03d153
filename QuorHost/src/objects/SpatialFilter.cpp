/*
 * Holds the clip boundary of a block reference and files it under that reference. The boundary is
 * a polygon, or two opposite corners of a rectangle, with a normal, an elevation and front and
 * back depths, where a huge distance stands for no depth clipping. The manager functions reach a
 * filter through the reference's extension dictionary, then a filter dictionary inside it, then a
 * key for the filter's class. addFilter() creates the levels that are missing, while the other
 * functions only look them up.
 */
#include <cmath>
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbSpatialFilter.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbFilter, AcDbObject)
ACRX_DXF_DEFINE_MEMBERS(AcDbSpatialFilter, AcDbFilter, 0, 0, 0, SPATIAL_FILTER, "")

namespace {
const char* kFilterDict = "ACAD_FILTER";
// Beyond these distances there is no depth clipping.
bool clips(double d) { return std::fabs(d) < 1e299; }

// Null, or a class outside the spatial filter family, has no key, which getFilter() and
// removeFilter() report as eInvalidInput.
const char* keyOf(const AcRxClass* cls) {
  return cls && cls->isDerivedFrom(AcDbSpatialFilter::desc()) ? "SPATIAL" : nullptr;
}

// The reference's filter dictionary; null when it has none.
AcDbObjectId filterDictionary(const AcDbBlockReference* ref) {
  // Hands back an id, not an open dictionary, so that callers can choose their mode: read to look
  // up or count, write to remove.
  AcDbObjectId id;
  AcDbDictionary* x = nullptr;
  if (acdbOpenObject(x, ref->extensionDictionary(), AcDb::kForRead) != Acad::eOk) return id;
  x->getAt(kFilterDict, id);
  x->close();
  return id;
}
}  // namespace

Acad::ErrorStatus AcDbSpatialFilter::setDefinition(const AcGePoint2dArray& points, const AcGeVector3d& normal,
                                                   double elevation, double frontClip, double backClip,
                                                   bool enabled) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // All checks come before the first assignment, so a refused call keeps the old definition. Equal
  // front and back depths are accepted.
  if (points.length() < 2 || normal.isZeroLength() || backClip > frontClip) return Acad::eInvalidInput;
  // Two points are opposite corners, and sharing an x or a y would leave no area: (0,0) with (5,0)
  // is refused.
  if (points.length() == 2 && (points[0].x == points[1].x || points[0].y == points[1].y)) return Acad::eInvalidInput;
  m_points = points;
  m_normal = normal.normal();
  m_elevation = elevation, m_front = frontClip, m_back = backClip;
  m_enabled = enabled;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSpatialFilter::getDefinition(AcGePoint2dArray& points, AcGeVector3d& normal, double& elevation,
                                                   double& frontClip, double& backClip, bool& enabled) const {
  points = m_points, normal = m_normal, elevation = m_elevation;
  frontClip = m_front, backClip = m_back, enabled = m_enabled;
  return Acad::eOk;
}

// Corners (0,0) and (4,2) become (0,0), (4,0), (4,2), (0,2). The stored points stay as given, so
// getDefinition() still returns two.
void AcDbSpatialFilter::getBoundary(AcGePoint2dArray& polygon) const {
  polygon.removeAll();
  if (m_points.length() == 2) {
    const AcGePoint2d &a = m_points[0], &b = m_points[1];
    polygon.append(a);
    polygon.append(AcGePoint2d(b.x, a.y));
    polygon.append(b);
    polygon.append(AcGePoint2d(a.x, b.y));
    return;
  }
  polygon = m_points;
}

Acad::ErrorStatus AcDbSpatialFilter::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeUInt32(static_cast<uint32_t>(m_points.length()));
  for (const AcGePoint2d& p : m_points) {
    f->writeDouble(p.x);
    f->writeDouble(p.y);
  }
  f->writeVector3d(m_normal);
  f->writeDouble(m_elevation);
  f->writeDouble(m_front);
  f->writeDouble(m_back);
  f->writeBool(m_enabled);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbSpatialFilter::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  uint32_t n = 0;
  if (f->readCount(&n, 16) != Acad::eOk) return f->filerStatus();
  // The old points are dropped only after the count has been read, and the fields then follow in
  // the order dwgOutFields() wrote them.
  m_points.removeAll();
  for (uint32_t i = 0; i < n; ++i) {
    AcGePoint2d p;
    f->readDouble(&p.x);
    f->readDouble(&p.y);
    m_points.append(p);
  }
  f->readVector3d(&m_normal);
  f->readDouble(&m_elevation);
  f->readDouble(&m_front);
  f->readDouble(&m_back);
  f->readBool(&m_enabled);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbSpatialFilter::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbFilter");
  f->writeString(100, "AcDbSpatialFilter");
  f->writeInt16(70, static_cast<int16_t>(m_points.length()));
  for (const AcGePoint2d& p : m_points) f->writePoint2d(10, p);
  f->writeVector3d(210, m_normal);
  f->writePoint3d(11, AcGePoint3d(0, 0, m_elevation));
  f->writeInt16(71, m_enabled ? 1 : 0);
  // Each flag says whether a distance follows it. A depth of 1e300 writes flag 0 and no distance,
  // and dxfInFields() then keeps its own starting value.
  f->writeInt16(72, clips(m_front) ? 1 : 0);
  if (clips(m_front)) f->writeDouble(40, m_front);
  f->writeInt16(73, clips(m_back) ? 1 : 0);
  if (clips(m_back)) f->writeDouble(41, m_back);
  // The block's transforms (the boundary is kept in block coordinates): identity.
  for (int k = 0; k < 2; ++k)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) f->writeDouble(40, r == c ? 1.0 : 0.0);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbSpatialFilter::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  // Group 10 appends, so points from an earlier definition must go first.
  m_points.removeAll();
  // Group 40 also carries the matrix values that follow. Without frontRead, a front depth of 5
  // would be overwritten by each of them and end as the last one written, 0.
  bool front = false, back = false, frontRead = false;
  // Both values lie past the limit in clips(), so a file without distances gives a filter without
  // depth clipping.
  m_front = 1e300, m_back = -1e300;
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 10: m_points.append(AcGePoint2d(g.point.x, g.point.y)); break;
      case 210: m_normal = g.point.asVector().normal(); break;
      case 11: m_elevation = g.point.z; break;
      case 71: m_enabled = g.integer != 0; break;
      case 72: front = g.integer != 0; break;
      case 73: back = g.integer != 0; break;
      case 40:
        // The first 40 after the front flag is its distance; the rest are matrix values.
        if (front && !frontRead) m_front = g.real, frontRead = true;
        break;
      case 41: if (back) m_back = g.real; break;
      default: break;
    }
  }
  return Acad::eOk;
}

namespace AcDbIndexFilterManager {

// The reference must be in a database and open for write, as it may be given an extension
// dictionary here. A filter not yet in a database is accepted; one from another database is
// refused.
Acad::ErrorStatus addFilter(AcDbBlockReference* ref, AcDbFilter* filter) {
  if (!ref || !filter) return Acad::eNullObjectPointer;
  if (!ref->database()) return Acad::eNotInDatabase;
  if (!ref->isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (filter->database() && filter->database() != ref->database()) return Acad::eWrongDatabase;
  // An erased extension dictionary counts as none and is created anew.
  if (ref->extensionDictionary().isNull() || ref->extensionDictionary().isErased()) {
    Acad::ErrorStatus es = ref->createExtensionDictionary();
    if (es != Acad::eOk) return es;
  }
  AcDbDictionary* x = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(x, ref->extensionDictionary(), AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  AcDbObjectId fdId;
  if (x->getAt(kFilterDict, fdId) != Acad::eOk) {
    auto* fd = new AcDbDictionary;
    es = x->setAt(kFilterDict, fd, fdId);
    // After a failed setAt() the new dictionary is still owned here and must be deleted, and x
    // must be closed before returning. On success it is only closed.
    if (es != Acad::eOk) {
      delete fd;
      x->close();
      return es;
    }
    fd->close();
  }
  x->close();
  AcDbDictionary* fd = nullptr;
  // Opening by id lets a dictionary just created and one found earlier take the same path.
  es = acdbOpenObject(fd, fdId, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  AcDbObjectId id;
  // On failure the filter is not deleted here, so it stays with the caller.
  es = fd->setAt(filter->filterKey(), filter, id);
  fd->close();
  return es;
}

// On eOk the filter is open in the given mode and the caller must close it; on failure it is null.
// A reference without a filter dictionary gives eKeyNotFound.
Acad::ErrorStatus getFilter(const AcDbBlockReference* ref, const AcRxClass* cls, AcDb::OpenMode mode,
                            AcDbFilter*& filter) {
  filter = nullptr;
  const char* key = keyOf(cls);
  if (!ref || !key) return Acad::eInvalidInput;
  AcDbDictionary* fd = nullptr;
  if (acdbOpenObject(fd, filterDictionary(ref), AcDb::kForRead) != Acad::eOk) return Acad::eKeyNotFound;
  AcDbObject* obj = nullptr;
  Acad::ErrorStatus es = fd->getAt(key, obj, mode);
  fd->close();
  if (es != Acad::eOk) return es;
  filter = AcDbFilter::cast(obj);
  if (!filter) {
    // The object is open but will not be handed over, so nobody else could close it.
    obj->close();
    return Acad::eNotThatKindOfClass;
  }
  return Acad::eOk;
}

Acad::ErrorStatus removeFilter(AcDbBlockReference* ref, const AcRxClass* cls) {
  const char* key = keyOf(cls);
  if (!ref || !key) return Acad::eInvalidInput;
  AcDbDictionary* fd = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(fd, filterDictionary(ref), AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  AcDbObjectId id;
  es = fd->remove(key, id);
  fd->close();
  if (es != Acad::eOk) return es;
  AcDbObject* obj = nullptr;
  // The entry is already out of the dictionary at this point, so the result is eOk even if the
  // object cannot be opened for erasing.
  if (acdbOpenObject(obj, id, AcDb::kForWrite) == Acad::eOk) {
    obj->erase();
    obj->close();
  }
  return Acad::eOk;
}

// Counts every entry of the filter dictionary, whatever its class. A null reference or a missing
// dictionary gives 0.
int numFilters(const AcDbBlockReference* ref) {
  AcDbDictionary* fd = nullptr;
  if (!ref || acdbOpenObject(fd, filterDictionary(ref), AcDb::kForRead) != Acad::eOk) return 0;
  int n = static_cast<int>(fd->numEntries());
  fd->close();
  return n;
}

}  // namespace AcDbIndexFilterManager
