// Terrain functions with the drawing as a source: the elevation points and faces the user
// drew. The terrain work itself stays the frame library's.
#include "QuorCADStd/AcJScript.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CElevationPoint.h"
#include "QuorFrame/CRunJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/CTriangle.h"
#include "QuorView/JBoundingBox.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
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

void AcJScript::DEMFace() {
  const std::string name = ParamText(0);
  if (!name.empty()) {
    CRunJImage::DEMFace();
    return;
  }
  std::string layer = ParamText(1);
  const double number = ParamNumber(2);
  const int mode = ParamInt(3);
  CTriangle* dem = CRunJImage::GetDEM("");
  if (layer.empty()) layer = CElevationPoint(STDGlobeInfo()->GetSettFile(), "CDlgSetting").GetFaceLayer();
  int count = 0;
  JBoundingBox box;
  if (dem) {
    if (number > 0.00001) dem->m_dMaxEdgeLen = number;
    if (mode != 0) {
      // Grid lines of an earlier call would widen this call's box.
      CIntArray old = dem->m_dbResult.findID("方格网线", "", 0);
      dem->m_dbResult.m_ImageArray.RemoveId(old);
    }
    count = CElevationPoint::GetAllFace(layer, *dem, nullptr, mode == 0 ? 1 : 0);
    if (mode == 0) {
      dem->m_sLayerFace = layer;
      auto* face = dynamic_cast<JSolid*>(dem->GetResultImage(0, "SOLID", nullptr, nullptr));
      auto* read = dynamic_cast<JSolid*>(dem->GetResultImage(9, "SOLID", nullptr, nullptr));
      if (face && read) {
        face->m_Faces = read->m_Faces;
        face->m_sLayer = layer;
        box = face->GetBox();
      }
    } else {
      // By the lines' vertices: the grid lines carry the no-width mark -1, which the
      // polyline's own box takes for a width of 1.
      for (int id : dem->m_dbResult.findID("方格网线", "", 0)) {
        JImage* line = dem->m_dbResult.OpenId(id);
        if (auto* pl = dynamic_cast<JPolyLine*>(line))
          for (int k = 0; k < pl->m_Points.GetSize(); ++k) box.AddBox(pl->m_Points[k]);
        else if (line)
          box.AddBox(line->GetBox());
      }
    }
  }
  // The plan rectangle exactly as the faces span it: widening a flat side would report
  // ground that is not there.
  const JPoint3d lo(box.XMin(), box.YMin(), 0), hi(box.XMax(), box.YMax(), 0);
  STDGlobeInfo()->SetResult(NumberText(count));
  STDGlobeInfo()->AddResult(lo.GetDataToString(",", 0, std::string()));
  STDGlobeInfo()->AddResult(hi.GetDataToString(",", 0, std::string()));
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

void AcJScript::Triangle() {
  // Without a point list the drawing's elevation points are the set.
  if (!ParamText(0).empty()) {
    CRunJImage::Triangle();
    return;
  }
  JPoint3dArray points = DrawnElevations();
  CRunJImage::Triangle(points);
}

void AcJScript::JContour() {
  if (!ParamText(0).empty()) {
    CRunJImage::JContour();
    return;
  }
  JPoint3dArray points = DrawnElevations();
  CRunJImage::JContour(points);
}
