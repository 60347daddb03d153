// Polyline explosion into lines and arcs, width outlines and fills.
#include <cmath>
#include <string>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JArc.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JMaterial.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JTessellator.h"

namespace {

// Hands every entity of list over to db; the list is left empty without deleting.
void MoveIntoDatabase(JImageArray& list, JDatabase& db) {
  for (int i = 0; i < list.GetSize(); ++i)
    if (list[i]) db.AddImgToDb(list[i]);
  list.JImagePtrArray::Reset();
}

}  // namespace

JImageArray JPolyLine::explodeSegments(int arcs, std::vector<int>* segments) const {
  JImageArray out;
  if (segments) segments->clear();
  const JPoint3dArray points = arcs ? m_Points : GetSmoothPoint(24.0, 1.0);
  const int n = points.GetSize();
  for (int i = 0; i < n; ++i) {
    const JPoint3d& p1 = points[i];
    JPoint3d p2;
    if (i + 1 < n)
      p2 = points[i + 1];
    else if ((m_bClosed || m_bFill) && points[0] != points[n - 1])
      p2 = points[0];
    else
      break;
    if ((p1 - p2).length2() < 1e-5) continue;

    const double bulge = arcs ? getBulgeAt(i) : 0.0;
    JImage* piece = nullptr;
    if (std::fabs(bulge) > 1e-10) {
      JPoint3d centre;
      double radius = 0, start = 0, end = 0;
      const int dir = CGeometry3D::PolyToArc(m_Normal, p1, p2, bulge, centre, radius, start, end);
      auto* arc = new JArc(centre, radius, start, end, dir, std::string());
      arc->m_Normal = m_Normal;
      arc->m_nColor = m_nColor;
      arc->m_sLayer = m_sLayer;
      arc->GetRect();
      piece = arc;
    } else {
      auto* line = new JLine(p1, p2, std::string());
      line->m_nColor = m_nColor;
      line->m_sLayer = m_sLayer;
      piece = line;
    }
    out.Add(piece);
    if (segments) segments->push_back(i);
  }
  return out;
}

JImageArray JPolyLine::explode(int arcs) const { return explodeSegments(arcs, nullptr); }

namespace {

// The constant width a polyline is drawn with: a width of 0 or below (the -1 of a
// "by layer" line weight) is no width.
double ConstantWidth(double w) { return std::isfinite(w) && w > 0 ? w : 0.0; }

}  // namespace

JImageArray JPolyLine::widthOutline() {
  CDoubleArray starts = m_StartWidths, ends = m_EndWidths;
  auto* left = new JPolyLine(*this);
  auto* right = new JPolyLine(*this);
  left->Offset(starts, ends, 0.5, ConstantWidth(m_dWidth));
  right->Offset(starts, ends, -0.5, ConstantWidth(m_dWidth));
  left->setWidth(0.0);
  right->setWidth(0.0);
  const bool open = !isClosed() && left->isValid() && right->isValid();
  // An end of width 0 needs no cap: both sides already meet there, and a cap of no
  // length would come out of the merge as an outline of its own.
  auto addCap = [](JImageArray& list, const JPoint3d& from, const JPoint3d& to) {
    if ((from - to).length2() > 1e-10) list.Add(new JLine(from, to, std::string()));
  };
  JImageArray outline;
  outline.Add(left);
  if (open) addCap(outline, left->getPointEnd(), right->getPointEnd());
  outline.Add(right);
  if (open) addCap(outline, right->getPointStart(), left->getPointStart());
  MergePline(outline, 1e-5, 0);
  outline.SetColor(m_nColor);
  return outline;
}

bool JPolyLine::isThin() const {
  return m_StartWidths.isZero() && m_EndWidths.isZero() && ConstantWidth(m_dWidth) < 1e-10;
}

int JPolyLine::explodeWidth(JDatabase& db, int withFill) {
  if (isThin()) {
    if (m_bFill && withFill) {
      JTessellator tess(m_dSmooth, m_dSmoothLen);
      if (tess.Tess(this, JVector(m_Normal)) > 0) {
        auto* solid = new JSolid(tess.m_Faces);
        solid->m_nColor = m_nColor;
        if (m_nEdge == 3) {
          solid->m_Faces.ResetTextureCrood(0.0, 0.0, 1.0);
          JMaterial material;
          material.m_sName = "TEMP_IMAGE_" + std::to_string(m_nId);
          // The second texture slot carries the fill image.
          material.m_saTexture = {std::string(), m_sHatch};
          db.m_MaterialArray.AddByName(material);
          solid->m_sMaterial = material.m_sName;
        }
        db.AddImgToDb(solid);
      }
    }
    JImageArray pieces = explode(1);
    MoveIntoDatabase(pieces, db);
  } else if (isValid()) {
    JImageArray outline = widthOutline();
    if (m_nEdge != 2 && withFill) {
      JTessellator tess(m_dSmooth, m_dSmoothLen);
      if (tess.Tess(outline, JVector(m_Normal)) > 0) {
        auto* solid = new JSolid(tess.m_Faces);
        solid->m_nColor = m_nColor;
        db.AddImgToDb(solid);
      }
    }
    if (m_nEdge != 1) MoveIntoDatabase(outline, db);
  }
  m_Box = db.m_ImageArray.GetBox();
  // An empty box has no plan extent (its rectangle would be a speck at the origin).
  m_Rect = m_Box.isValid(0.0) ? m_Box.GetRect() : JRect();
  return 1;
}

// The same pieces as explode(1), measured in place: lines need no entity, and no
// database is set up for pieces that are thrown away.
JBoundingBox JPolyLine::centreLineBox() const {
  JBoundingBox box;
  box.clear();
  const JPoint3dArray& points = m_Points;
  const int n = points.GetSize();
  for (int i = 0; i < n; ++i) {
    const JPoint3d& p1 = points[i];
    const JPoint3d* p2 = nullptr;
    if (i + 1 < n)
      p2 = &points[i + 1];
    else if ((m_bClosed || m_bFill) && points[0] != points[n - 1])
      p2 = &points[0];
    else
      break;
    // Every segment adds its ends, however short (small text and fine survey detail
    // have millimetre segments); a bulge on a chord of no length makes no arc.
    const double bulge = getBulgeAt(i);
    if (std::fabs(bulge) > 1e-10 && (p1 - *p2).length2() > 0) {
      JPoint3d centre;
      double radius = 0, start = 0, end = 0;
      const int dir = CGeometry3D::PolyToArc(m_Normal, p1, *p2, bulge, centre, radius, start, end);
      JArc arc(centre, radius, start, end, dir, std::string());
      arc.m_Normal = m_Normal;
      box.AddBox(arc.GetBox());
    } else {
      JBoundingBox b;
      b.clear();
      b.AddBox(p1);
      b.AddBox(*p2);
      box.AddBox(b);
    }
  }
  return box;
}

// What explodeWidth(db, 0) leaves in m_Box and m_Rect.
void JPolyLine::measureExtent() {
  const bool thin = m_StartWidths.isZero() && m_EndWidths.isZero() && ConstantWidth(m_dWidth) < 1e-10;
  JBoundingBox box;
  box.clear();
  if (thin) {
    box = centreLineBox();
  } else if (isValid() && m_nEdge != 1) {
    JImageArray outline = widthOutline();
    for (int i = 0; i < outline.GetSize(); ++i)
      if (outline[i]) box.AddBox(outline[i]->GetBox());
  }
  m_Box = box;
  m_Rect = m_Box.isValid(0.0) ? m_Box.GetRect() : JRect();
}

JImageArray JPolyLine::explode() {
  JDatabase temp;
  explodeWidth(temp, 1);
  JImageArray out(std::move(temp.m_ImageArray));
  // The temporary database goes away with this call.
  for (int i = 0; i < out.GetSize(); ++i)
    if (out[i]) out[i]->SetDatabase(nullptr);
  return out;
}

JVector JPolyLine::GetVector(JPoint3dArray points, int i) const {
  const JVector normal(m_Normal);
  const int n = points.GetSize();
  JPoint3d p0, p1, p2;
  if (i == 1 && m_Points.GetSize() > 2) {
    if (!m_bClosed && !m_bFill) {
      if (n < 3) return normal;
      p0 = points[0], p1 = points[1], p2 = points[2];
    } else {
      if (n < 2) return normal;
      p0 = points[n - 1], p1 = points[0], p2 = points[1];
    }
  } else if (i < 2 || i >= n) {
    return normal;
  } else {
    p0 = points[i - 2], p1 = points[i - 1], p2 = points[i];
  }
  const JVector v(p0, p1, p2);
  return v.isValid() ? v : normal;
}
