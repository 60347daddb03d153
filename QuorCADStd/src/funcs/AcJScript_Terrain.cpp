// Terrain functions with the drawing as a source: the elevation points and faces the user
// drew. The terrain work itself stays the frame library's.
#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CElevationPoint.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JRect.h"

namespace {

// The elevation points drawn in the working drawing, each at its elevation.
JPoint3dArray DrawnElevations() {
  CElevationPoint settings(STDGlobeInfo()->GetSettFile(), "CDlgSetting");
  settings.GetAllElevation(static_cast<AcDbDatabase*>(nullptr));
  AcGePoint3dArray found = settings.GetPoint(1);
  return CAcGeo3D::PointAcGe2J(found);
}

JPoint3d DemPoint(int i) {
  JPoint3d p;
  p.SetDataByString(AcJScript::ParamText(i), ",");
  return p;
}

}  // namespace

void AcJScript::DEMCutPt() { CRunJImage::DEMCutPt(); }

void AcJScript::DEMSplit() { CRunJImage::DEMSplit(); }

void AcJScript::DEMDraw() {
  std::string layer = ParamText(1);
  if (layer.empty()) {
    CElevationPoint settings(STDGlobeInfo()->GetSettFile(), "CDlgSetting");
    layer = settings.GetFaceLayer();
  }
  if (CTriangle* dem = CRunJImage::GetDEM(ParamText(0))) dem->m_sLayerFace = layer;
  CRunJImage::DEMDraw();
}

void AcJScript::DEMPoint() {
  if (ParamText(0).empty()) {
    JPoint3dArray points = DrawnElevations();
    const JRect r(DemPoint(2), DemPoint(3), 1);
    if (r.Width() > 0.0001 && r.Height() > 0.0001) {
      JPoint3dArray polygon(JPoint3d(r.left, r.top, 0), JPoint3d(r.right, r.top, 0), JPoint3d(r.right, r.bottom, 0),
                            JPoint3d(r.left, r.bottom, 0));
      polygon.RotateArray(JPoint3d((r.left + r.right) / 2, (r.top + r.bottom) / 2, 0), ParamNumber(4));
      for (int i = points.GetSize() - 1; i >= 0; --i)
        if (!CGeometry3D::PtInRegion(polygon, points[i], 0.001)) points.RemoveAt(i);
    }
    if (CTriangle* dem = CRunJImage::GetDEM("")) dem->init(points);
  }
  CRunJImage::DEMPoint();
}

void AcJScript::Elevation() {
  const std::string name = ParamText(0);
  const JRect r(DemPoint(4), DemPoint(5), 1);
  JPoint3dArray points;
  if (!CRunJImage::HasTriangleCalc(name)) {
    if (name.empty()) {
      points = DrawnElevations();
      if (r.Width() > 0.0001 && r.Height() > 0.0001)
        for (int i = points.GetSize() - 1; i >= 0; --i)
          if (!r.PtInRect(points[i])) points.RemoveAt(i);
    } else {
      CRunJImage::GetParam0Points(points, 0, 0);
    }
  }
  CRunJImage::Elevation(points);
}
