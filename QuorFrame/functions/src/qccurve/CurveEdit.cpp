// New curves derived from curves of the run's output (offsets, pieces, joined
// polylines), vertices thinned in place, curves as point lists, faces of solids as
// filled outlines, and ids of the output's entities by kind.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>

#include "QuorFrame/CRunJImage.h"
#include "QuorView/JCurve.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "qccurve/CurveArgs.h"
#include "core/FrameText.h"

using namespace qccurve;

namespace {

// A polyline copy of a curve: a clone of a polyline, a converted line, arc or circle.
std::unique_ptr<JPolyLine> PolylineOf(JCurve* c) {
  if (c->IsA() == "POLYLINE")
    return std::unique_ptr<JPolyLine>(static_cast<JPolyLine*>(c->clone()));
  return std::make_unique<JPolyLine>(c);
}

std::string TrimCurveArg(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

void CRunJImage::CurveOffset() {
  const std::vector<int> ids = PIds(0);
  const double dist = PNum(1);
  JDatabase* db = OutDb();
  CIntArray added;
  for (int id : ids) {
    JCurve* c = Curve(id);
    if (!c || !db) continue;
    std::unique_ptr<JPolyLine> pl = PolylineOf(c);
    // A failed offset would leave an unmoved copy on top of the original.
    if (!pl->isValid() || !pl->Offset(dist)) continue;
    added.push_back(db->AddImgToDb(pl.release()));
  }
  Set(IdsText(added));
}

void CRunJImage::CurveBreak() {
  const int id = PInt(0);
  JPoint3dArray points = PPoints(1);
  JCurve* c = Curve(id);
  JDatabase* db = OutDb();
  CIntArray added;
  if (c && db) {
    std::unique_ptr<JPolyLine> own;
    JPolyLine* pl = nullptr;
    if (c->IsA() == "POLYLINE") {
      pl = static_cast<JPolyLine*>(c);
    } else {
      own = std::make_unique<JPolyLine>(c);
      pl = own.get();
    }
    JImageArray pieces;
    pl->BreakPline(pieces, points);
    for (int i = 0; i < pieces.GetSize(); ++i)
      if (pieces[i]) added.push_back(db->AddImgToDb(pieces[i]->clone()));
  }
  Set(IdsText(added));
}

void CRunJImage::CurveMerge() {
  const std::vector<int> ids = PIds(0);
  double tol = PNum(1);
  if (std::fabs(tol) < 1e-10) tol = 1e-5;
  JDatabase* db = OutDb();
  CIntArray added;
  if (db) {
    JImageArray list;
    for (int id : ids) {
      JImage* e = Entity(id);
      // Only curves take part; other kinds would stay in the list unjoined.
      if (e && e->IsC() == "CURVE") list.Add(e->clone());
    }
    if (list.GetSize() > 0) JPolyLine::MergePline(list, tol, 0);
    for (int i = 0; i < list.GetSize(); ++i)
      if (list[i] && list[i]->IsA() == "POLYLINE")
        added.push_back(db->AddImgToDb(list[i]->clone()));
  }
  Set(IdsText(added));
}

void CRunJImage::CurveMergePoint() {
  const std::vector<int> ids = PIds(0);
  const double tol = PNum(1);
  int removed = 0;
  for (int id : ids) {
    JImage* e = Entity(id);
    if (!e || e->IsA() != "POLYLINE") continue;
    auto* pl = static_cast<JPolyLine*>(e);
    const int before = pl->m_Points.GetSize();
    pl->MergeSmoothPoint(tol);
    removed += before - pl->m_Points.GetSize();
  }
  Set(Num(removed));
}

void CRunJImage::CurveSmooth() {
  const int id = PInt(0);
  const double seg = PNum(1), maxLen = PNum(2);
  JCurve* c = Curve(id);
  if (!c) {
    Set("");
    return;
  }
  JPoint3dArray pts = c->GetSmoothPoint(seg, maxLen);
  pts.RemoveContinueSamePoint(0);
  Set(PointsText(pts));
}

void CRunJImage::CurveProjection() {
  const int id = PInt(0);
  const JPoint3d base = PPoint(1);
  const double angle = PNum(2), seg = PNum(3), maxLen = PNum(4);
  JCurve* c = Curve(id);
  if (!c) {
    Set("");
    return;
  }
  JPoint3dArray pts = c->GetSmoothPoint(seg, maxLen);
  const double k = std::tan(angle);
  for (int i = 0; i < pts.GetSize(); ++i) pts[i].z += k * (pts[i].x - base.x);
  Set(PointsText(pts));
}

void CRunJImage::CurveSortByDist() {
  const int id = PInt(0);
  JPoint3dArray points = PPoints(1);
  JPoint3dArray refs = PPoints(2);
  if (refs.GetSize() == 0) refs = points;
  JCurve* c = Curve(id);
  if (c) {
    // Each reference keys the point at its position: extra references have nothing to
    // key, and points without one keep the key of their own position.
    while (refs.GetSize() > points.GetSize()) refs.RemoveAt(refs.GetSize() - 1);
    for (int i = refs.GetSize(); i < points.GetSize(); ++i) refs.Add(points[i]);
    c->SortPointByDist(points, refs);
  }
  Set(PointsText(points));
}

void CRunJImage::Face2Hatch() {
  const std::vector<int> ids = PIds(0);
  JDatabase* db = OutDb();
  CIntArray added;
  if (db) {
    JImageArray solids;
    for (int id : ids) {
      JImage* e = Entity(id);
      if (e && e->IsA() == "SOLID") solids.Add(e->clone());
    }
    for (int s = 0; s < solids.GetSize(); ++s) {
      auto* solid = static_cast<JSolid*>(solids[s]);
      for (int f = 0; f < solid->m_Faces.GetSize(); ++f) {
        const JFace3d& face = solid->m_Faces[f];
        if (face.m_aVertex.GetSize() == 0) continue;
        auto* pl = new JPolyLine();
        static_cast<JImage&>(*pl) = static_cast<const JImage&>(*solid);
        for (int v = 0; v < face.m_aVertex.GetSize(); ++v)
          pl->addVertexAt(face.m_aVertex[v].GetPoint(0), 0.0);
        pl->m_bFill = 1;
        pl->m_sHatch.clear();
        // A filled outline is a ring: fill and hatch readers expect it closed.
        pl->setClosed(1);
        added.push_back(db->AddImgToDb(pl));
      }
    }
  }
  Set(IdsText(added));
}

void CRunJImage::SelectDb() {
  const std::string filter = P(0);
  std::set<std::string> kinds;
  bool all = TrimCurveArg(filter).empty();
  bool erased = false;
  std::stringstream in(filter);
  for (std::string w; std::getline(in, w, ',');) {
    w = frametext::CLower(TrimCurveArg(w));
    if (w == "all")
      all = true;
    else if (w == "erase")
      erased = true;
    else if (!w.empty())
      kinds.insert(w);
  }
  std::set<int> found;
  JDatabase* db = OutDb();
  if (db) {
    JImageArray& list = db->m_ImageArray;
    for (int i = 0; i < list.GetSize(); ++i) {
      JImage* e = list[i];
      if (!e) continue;
      if (e->m_bErase && !erased) continue;
      if (all || kinds.count(frametext::CLower(e->IsA()))) found.insert(e->m_nId >= 0 ? e->m_nId : i);
    }
  }
  CIntArray ids;
  for (int id : found) ids.push_back(id);
  Set(IdsText(ids));
}
