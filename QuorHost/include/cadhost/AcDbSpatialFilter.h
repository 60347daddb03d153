#pragma once
// Clip boundaries of block references: a filter object kept in the reference's
// extension dictionary ("ACAD_FILTER", then the filter's key), attached and found
// through AcDbIndexFilterManager.
#include "cadhost/AcArray.h"
#include "cadhost/AcDbObject.h"
#include "cadhost/AcGePoint2d.h"
#include "cadhost/AcGeVector3d.h"

class AcDbBlockReference;

class CADHOST_EXPORT AcDbFilter : public AcDbObject {
  ACRX_DECLARE_MEMBERS(AcDbFilter)
 public:
  // The key the filter is kept under in the "ACAD_FILTER" dictionary.
  virtual const ACHAR* filterKey() const = 0;
};

class CADHOST_EXPORT AcDbSpatialFilter : public AcDbFilter {
  ACRX_DECLARE_MEMBERS(AcDbSpatialFilter)
 public:
  const ACHAR* filterKey() const override { return "SPATIAL"; }
  // A polygon in the block's coordinates (two points: the corners of a rectangle) on
  // the plane of the normal at the elevation, clipped in depth between the front and
  // back distances. eInvalidInput for fewer than two points, a zero normal or a back
  // distance in front of the front one.
  Acad::ErrorStatus setDefinition(const AcGePoint2dArray& points, const AcGeVector3d& normal, double elevation,
                                  double frontClip, double backClip, bool enabled);
  Acad::ErrorStatus getDefinition(AcGePoint2dArray& points, AcGeVector3d& normal, double& elevation,
                                  double& frontClip, double& backClip, bool& enabled) const;
  bool isEnabled() const { return m_enabled; }
  // The boundary as a closed polygon (a rectangle's four corners for two points).
  void getBoundary(AcGePoint2dArray& polygon) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint2dArray m_points;
  AcGeVector3d m_normal = AcGeVector3d::kZAxis;
  double m_elevation = 0, m_front = 0, m_back = 0;
  bool m_enabled = true;
};

namespace AcDbIndexFilterManager {
// Attaches the filter to the reference (open for write), replacing one of the same key.
// A filter in no database joins the reference's and stays open for write for the caller.
CADHOST_EXPORT Acad::ErrorStatus addFilter(AcDbBlockReference* reference, AcDbFilter* filter);
CADHOST_EXPORT Acad::ErrorStatus removeFilter(AcDbBlockReference* reference, const AcRxClass* filterClass);
CADHOST_EXPORT Acad::ErrorStatus getFilter(const AcDbBlockReference* reference, const AcRxClass* filterClass,
                                           AcDb::OpenMode mode, AcDbFilter*& filter);
CADHOST_EXPORT int numFilters(const AcDbBlockReference* reference);
}  // namespace AcDbIndexFilterManager
