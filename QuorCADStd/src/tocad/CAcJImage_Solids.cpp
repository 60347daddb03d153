// Mesh solids and 3-D texts of the model as host faces, meshes and solids.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPlatformOwner.h"
#include "QuorView/JQuat.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorView/JVector.h"
#include "QuorView/MeshTriangles.h"
#include "ToCadParts.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbCurve.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSubDMesh.h"
#include "cadhost/AcDbSurface.h"
#include "cadhost/acedads.h"

namespace {
AcGePoint3d TcSolidPt(const JPoint3d& p) { return CAcGeo3D::PointJ2AcGe(p); }

void TcOnSolidLayer(AcDbEntity* e, JSolid* solid, AcDbDatabase* db) {
  const AcDbObjectId layer = tocad::LayerId(solid->m_sLayer, db);
  if (!layer.isNull()) e->setLayer(layer, true, false);
}

double TcAreaOf(const AcDbRegion* r) {
  double a = 0;
  r->getArea(a);
  return a;
}
}  // namespace

AcArray<void*> CAcJImage::JSolid2AcFace(JSolid* solid, AcDbDatabase* db) {
  AcArray<void*> out;
  if (!solid) return out;
  auto add = [&](AcDbFace* face) {
    TcOnSolidLayer(face, solid, db);
    out.append(face);
  };
  std::vector<quor::CornerTriangle> tris;
  for (int f = 0; f < solid->m_Faces.GetSize(); ++f) {
    const JVertexArray& v = solid->m_Faces[f].m_aVertex;
    if (v.GetSize() == 3) {
      add(new AcDbFace(TcSolidPt(v[0].m_ptPos), TcSolidPt(v[1].m_ptPos), TcSolidPt(v[2].m_ptPos), true,
                       true, true, true));
    } else if (v.GetSize() == 4) {
      add(new AcDbFace(TcSolidPt(v[0].m_ptPos), TcSolidPt(v[1].m_ptPos), TcSolidPt(v[2].m_ptPos),
                       TcSolidPt(v[3].m_ptPos), true, true, true, true));
    } else {
      // A larger face as the triangles every mesh export cuts it into.
      tris.clear();
      quor::FaceTriangles(v, tris);
      for (const quor::CornerTriangle& t : tris)
        add(new AcDbFace(TcSolidPt(v[t[0]].m_ptPos), TcSolidPt(v[t[1]].m_ptPos), TcSolidPt(v[t[2]].m_ptPos),
                         true, true, true, true));
    }
  }
  return out;
}

AcArray<void*> CAcJImage::JSolid2AcSolid(JSolid* solid, AcDbDatabase*) {
  AcArray<void*> out;
  if (!solid) return out;
  AcGePoint3dArray positions, textures;
  AcGeVector3dArray normals;
  AcArray<int32_t> faces;
  auto corner = [&](const JVertex& v) {
    faces.append(positions.length());
    positions.append(TcSolidPt(v.m_ptPos));
    normals.append(CAcGeo3D::PointJ2AcGeVector3d(v.m_ptNormal));
    textures.append(TcSolidPt(v.m_ptTexture));
  };
  std::vector<quor::CornerTriangle> tris;
  for (int f = 0; f < solid->m_Faces.GetSize(); ++f) {
    const JVertexArray& v = solid->m_Faces[f].m_aVertex;
    if (v.GetSize() == 3 || v.GetSize() == 4) {
      faces.append(v.GetSize());
      for (int i = 0; i < v.GetSize(); ++i) corner(v[i]);
      continue;
    }
    // A larger face is one polygon (or a list of triangles): cut as every mesh export
    // cuts it, so the drawing holds the faces the suite's files hold.
    tris.clear();
    quor::FaceTriangles(v, tris);
    for (const quor::CornerTriangle& t : tris) {
      faces.append(3);
      for (int k : t) corner(v[k]);
    }
  }
  if (positions.isEmpty()) {
    // An empty mesh would be an entity nothing can show or select.
    if (solid->m_sLayer.empty()) acutPrintf("\n实体没有可绘制的面，未绘制。");
    else acutPrintf("\n图层[%s]上的实体没有可绘制的面，未绘制。", solid->m_sLayer.c_str());
    return out;
  }
  auto* mesh = new AcDbSubDMesh;
  mesh->setSubDMesh(positions, faces, 0);
  mesh->setVertexNormalArray(normals);
  mesh->setVertexTextureArray(textures);
  AcDbEntity* result = mesh;
  AcDb3dSolid* closed = nullptr;
  AcDbSurface* surface = nullptr;
  if (mesh->convertToSolid(false, false, closed) == Acad::eOk && closed) {
    delete mesh;
    result = closed;
  } else if (mesh->convertToSurface(false, false, surface) == Acad::eOk && surface) {
    delete mesh;
    surface->setUIsolineDensity(0);
    surface->setVIsolineDensity(0);
    result = surface;
  }
  TcOnSolidLayer(result, solid, nullptr);
  out.append(result);
  return out;
}

AcDb3dSolid* CAcJImage::CreateText3DSolid(JText* text, JImageArray& contours) {
  if (!text) return nullptr;
  std::vector<AcDbRegion*> rings;
  for (int i = 0; i < contours.GetSize(); ++i) {
    JImage* contour = contours.GetAt(i);
    if (!contour || contour->IsA() != "POLYLINE") continue;
    AcDbEntity* made = nullptr;
    CreateJImage2AcDb(contour, made, nullptr);
    if (!made) continue;
    // Glyph outlines come as rings that end where they start, without the closed flag.
    if (auto* pl = AcDbPolyline::cast(made); pl && !pl->isClosed() && pl->numVerts() > 2) {
      AcGePoint3d first, last;
      pl->getPointAt(0, first);
      pl->getPointAt(pl->numVerts() - 1, last);
      if (first == last) {
        pl->removeVertexAt(pl->numVerts() - 1);
        pl->setClosed(true);
      }
    }
    if (made->isKindOf(AcDbCurve::desc())) {
      AcDbVoidPtrArray curves, regions;
      curves.append(made);
      if (AcDbRegion::createFromCurves(curves, regions) == Acad::eOk)
        for (int r = 0; r < regions.length(); ++r)
          rings.push_back(static_cast<AcDbRegion*>(regions[r]));
    }
    delete made;
  }
  // Largest first, so that an outline is found before the holes inside it, whatever
  // order the font gives its rings in.
  std::stable_sort(rings.begin(), rings.end(), [](const AcDbRegion* a, const AcDbRegion* b) {
    return TcAreaOf(a) > TcAreaOf(b);
  });
  std::vector<AcDbRegion*> found;
  for (AcDbRegion* region : rings) {
    // A ring that takes area off a region found before is one of its holes.
    bool hole = false;
    for (AcDbRegion* outer : found) {
      auto* cut = static_cast<AcDbRegion*>(region->clone());
      const double before = TcAreaOf(outer);
      outer->booleanOper(AcDb::kBoolSubtract, cut);
      delete cut;
      if (std::fabs(before - TcAreaOf(outer)) > 1e-5) {
        hole = true;
        break;
      }
    }
    if (hole)
      delete region;
    else
      found.push_back(region);
  }
  AcDb3dSolid* result = nullptr;
  for (AcDbRegion* region : found) {
    auto* piece = new AcDb3dSolid;
    piece->extrude(region, text->GetDepth(), 0);
    if (!result) {
      result = piece;
    } else {
      result->booleanOper(AcDb::kBoolUnite, piece);
      delete piece;
    }
    delete region;
  }
  return result;
}

AcArray<void*> CAcJImage::CreateText3DSolid(JText* text, int perCharacter) {
  AcArray<void*> out;
  if (!text || !text->Is3D()) return out;
  JFont font = text->GetFont();
  font.ValidShxFileExist();
  if (font.IsShx()) return out;
  JImageArray contours;
  text->TrueTypeContour(contours);
  JText::TransformTextContour(&contours, JPoint3d(0, 0, 0), text->m_dHeight, text->m_dWidthFactor,
                              0, text->m_nHorzAlign, text->m_nVertAlign, 1);
  contours.SetColor(text->m_nColor);
  if (!perCharacter) {
    if (AcDb3dSolid* s = CreateText3DSolid(text, contours)) out.append(s);
  } else {
    // Runs of contours of one character (they carry the same extended-data text).
    int start = 0;
    while (start < contours.GetSize()) {
      int end = start + 1;
      const std::string key =
          contours.GetAt(start) ? contours.GetAt(start)->m_sXData : std::string();
      while (end < contours.GetSize() && contours.GetAt(end) &&
             contours.GetAt(end)->m_sXData == key)
        ++end;
      JImageArray run;
      for (int i = start; i < end; ++i)
        if (contours.GetAt(i)) run.Add(contours.GetAt(i)->clone());
      if (AcDb3dSolid* s = CreateText3DSolid(text, run)) out.append(s);
      start = end;
    }
  }
  // Lay the solids into place as the model lays its own 3-D text: +Z onto the normal,
  // the three angles, then to the insertion point. Each matrix goes over as the same
  // motion; copied entries would turn the angles the other way.
  JMatrix toNormal, turn, move;
  toNormal.Rotating(JVector(0, 0, 1, 0), JVector(text->m_Normal));
  JQuat q;
  q.makeRotate(text->m_AlignPoint.x, JVector(1, 0, 0, 0), text->m_AlignPoint.y, JVector(0, 1, 0, 0),
               text->m_AlignPoint.z, JVector(0, 0, 1, 0));
  turn.setRotate(q);
  move.Translation(JPoint3d(0, 0, 0), text->m_InsertPoint);
  for (int i = 0; i < out.length(); ++i) {
    auto* s = static_cast<AcDbEntity*>(out[i]);
    s->transformBy(CAcGeo3D::TransformJ2AcGe(toNormal));
    s->transformBy(CAcGeo3D::TransformJ2AcGe(turn));
    s->transformBy(CAcGeo3D::TransformJ2AcGe(move));
  }
  return out;
}

void CAcJImage::CoverText3DSolid(JText* text) {
  if (!text || !text->Is3D() || text->GetFont().IsShx()) return;
  AcArray<void*> solids = CreateText3DSolid(text, 0);
  if (solids.length() != 1) {
    CAcEntOpr::DeleteEntity(solids);
    return;
  }
  auto* solid = static_cast<AcDbEntity*>(solids[0]);
  AcDbExtents ext;
  solid->getGeomExtents(ext);
  text->m_Rect = CAcGeo3D::Ac2J(ext);
  quorview::DropPlatformObject(*text);
  text->m_sPlatform = "AcDb";
  text->m_sPlatformData = "Text3D";
  quorview::CarryPlatformObject(*text, solid);
}
