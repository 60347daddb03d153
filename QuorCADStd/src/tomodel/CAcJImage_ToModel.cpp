// One drawing entity as model entities, as it lies in the drawing.
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/CAcDocLock.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JArc.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JLine.h"
#include "QuorView/JPlatformOwner.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "ToModelParts.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBody.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcDbSubentId.h"
#include "cadhost/AcDbSurface.h"
#include "cadhost/AcDbText.h"
#include "platform/Folders.h"

namespace {


// The triangles of a host mesh body as faces of the solid (a new one when null).
JSolid* MeshBodyInto(const AcDbMeshBody* body, JSolid* into) {
  const auto& v = body->cadhostVertices();
  const auto& t = body->cadhostTriangles();
  // Fewer than three indices make no triangle, so the caller gets back what it passed in. With a
  // null into that is null, and no empty solid is made.
  if (t.size() < 3) return into;
  if (!into) into = new JSolid;
  // Indices are taken in threes and an incomplete tail is left out: with 7 indices the loop runs
  // at 0 and 3 and stops at 6, because 8 is not below 7.
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const int a = t[i], b = t[i + 1], c = t[i + 2];
    const int n = static_cast<int>(v.size());
    // A triangle that points outside the vertex list is passed over by itself; the rest of the
    // mesh is still taken. The test must come before v is indexed below.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    JPoint3dArray pts;
    pts.Add(tomodel::ToJ(v[a]));
    pts.Add(tomodel::ToJ(v[b]));
    pts.Add(tomodel::ToJ(v[c]));
    into->Add3PtFace(pts);
    // The box grows by the same corners as the face just added, so a triangle passed over above
    // does not enlarge it.
    into->m_Box.AddBox(tomodel::ToJ(v[a]));
    into->m_Box.AddBox(tomodel::ToJ(v[b]));
    into->m_Box.AddBox(tomodel::ToJ(v[c]));
  }
  return into;
}

}  // namespace

// The offset is added after the map and is not itself transformed: under a scale of 2, a start at
// x = 3 with an offset of 1 lands at 7, not 8. A null line gives null.
JLine* CAcJImage::Ac2JImage(AcDbLine* line, AcGeMatrix3d m, AcGeVector3d offset, std::string handle) {
  if (!line) return nullptr;
  auto* out = new JLine(tomodel::ToJ(m * line->startPoint() + offset), tomodel::ToJ(m * line->endPoint() + offset), "");
  out->m_nColor = CAcEntOpr::GetColorIndex(line);
  out->m_sLayer = line->layer();
  out->m_sHandle = handle;
  return out;
}

// Vertex by vertex; a map that keeps shapes keeps the bulges (turned for a mirror) and
// scales the widths, any other map gets the arcs as points, since a stretched arc is no
// longer one.
JPolyLine* CAcJImage::Ac2JImage(AcDbPolyline* pline, AcGeMatrix3d m, AcGeVector3d offset, std::string handle) {
  (void)offset;
  if (!pline) return nullptr;
  const tomodel::PlanMap map(m);
  auto* out = new JPolyLine;
  const unsigned n = pline->numVerts();
  const bool closed = pline->isClosed();
  // Looks for at least one real arc. A bulge belongs to the segment that leaves its vertex, so on
  // an open polyline the last vertex's bulge shapes nothing and is not counted.
  bool bulged = false;
  for (unsigned i = 0; i < n; ++i) {
    double b = 0;
    if (pline->getBulgeAt(i, b) == Acad::eOk && std::abs(b) > 1e-12 && (i + 1 < n || closed)) bulged = true;
  }
  double constant = 0;
  if (pline->getConstantWidth(constant) != Acad::eOk) constant = 0;
  // Without arcs this branch serves any map, even an uneven one, because straight segments stay
  // straight. With arcs it needs a conformal map.
  if (!bulged || map.conformal) {
    for (unsigned i = 0; i < n; ++i) {
      AcGePoint3d p;
      pline->getPointAt(i, p);
      double b = 0, w0 = 0, w1 = 0;
      if (pline->getBulgeAt(i, b) != Acad::eOk) b = 0;
      pline->getWidthsAt(i, w0, w1);
      out->m_Points.Add(tomodel::ToJ(m * p));
      // A bulge is the tangent of a quarter of the arc's angle, so scaling leaves its size alone
      // and a mirror flips its sign: a counter-clockwise half circle, bulge 1, becomes -1.
      out->m_Bulges.push_back(map.mirror ? -b : b);
      out->m_StartWidths.push_back(w0 * map.scale);
      out->m_EndWidths.push_back(w1 * map.scale);
    }
    out->m_dWidth = constant * map.scale;
  } else {
    // Arcs are cut into points in the polyline's own coordinates and each point is mapped
    // afterwards, so the points lie on the stretched curve. Mapping the ends first and applying
    // the bulge to them would give a circular arc instead.
    JPoint3dArray pts;
    for (unsigned i = 0; i < n; ++i) {
      AcGePoint3d p, q;
      pline->getPointAt(i, p);
      // The start point is put in once, here. Each segment then appends the points after its
      // start, so neighbouring segments do not repeat the vertex they share.
      if (i == 0) pts.Add(tomodel::ToJ(m * p));
      if (i + 1 == n && !closed) break;
      // The remainder wraps the last vertex of a closed polyline to the first: with 4 vertices,
      // segment 3 runs from vertex 3 to vertex 0. An open one has already left the loop above.
      pline->getPointAt((i + 1) % n, q);
      double b = 0;
      if (pline->getBulgeAt(i, b) != Acad::eOk) b = 0;
      JPoint3dArray seg;
      tomodel::AppendBulgeSegment(seg, p, q, b);
      for (int k = 0; k < seg.GetSize(); ++k) pts.Add(tomodel::ToJ(m * AcGePoint3d(seg[k].x, seg[k].y, seg[k].z)));
    }
    // The closing segment came back to the first point, which the closed flag implies.
    if (closed && pts.GetSize() > 1) pts.RemoveAt(pts.GetSize() - 1);
    // The bulge and width lists run parallel to the points, so every point gets an entry in each,
    // here zero.
    for (int k = 0; k < pts.GetSize(); ++k) {
      out->m_Points.Add(pts[k]);
      out->m_Bulges.push_back(0);
      out->m_StartWidths.push_back(0);
      out->m_EndWidths.push_back(0);
    }
  }
  out->setClosed(closed ? 1 : 0);
  out->m_nColor = CAcEntOpr::GetColorIndex(pline);
  out->m_sHandle = handle;
  out->m_sLayer = pline->layer();
  out->GetRect();
  return out;
}

// Adds the faces to into when one is given, so several bodies can be gathered in one solid, whose
// colour is then that of the last body added. A null or empty body gives null even when into was
// passed, so the caller must keep its own pointer to into.
JSolid* CAcJImage::Ac2JImage(AcDb3dSolid* solid, JSolid* into) {
  if (!solid || solid->isNull()) return nullptr;
  JSolid* out = MeshBodyInto(solid, into);
  if (out) out->m_nColor = CAcEntOpr::GetColorIndex(solid);
  return out;
}

JSolid* CAcJImage::Ac2JImage(AcDbSurface* surface, JSolid* into) {
  if (!surface || surface->isNull()) return nullptr;
  JSolid* out = MeshBodyInto(surface, into);
  if (out) out->m_nColor = CAcEntOpr::GetColorIndex(surface);
  return out;
}

JSolid* CAcJImage::Ac2JImage(AcDbFace* face, JSolid* into) {
  if (!face) return nullptr;
  AcGePoint3d p[4];
  for (uint16_t i = 0; i < 4; ++i) face->getVertexAt(i, p[i]);
  JSolid* out = into ? into : new JSolid;
  JPoint3dArray pts;
  pts.Add(tomodel::ToJ(p[0]));
  pts.Add(tomodel::ToJ(p[1]));
  pts.Add(tomodel::ToJ(p[2]));
  // A three-sided face repeats a corner as its fourth vertex. When p[3] lies within 1e-5 of p[2]
  // or p[0], as with (1,1,0) given twice, a triangle is added, not a quad with an edge of no
  // length.
  if (p[3].distanceTo(p[2]) < 1e-5 || p[3].distanceTo(p[0]) < 1e-5) {
    out->Add3PtFace(pts);
  } else {
    pts.Add(tomodel::ToJ(p[3]));
    out->Add4PtFace(pts);
  }
  for (int i = 0; i < pts.GetSize(); ++i) out->m_Box.AddBox(pts[i]);
  return out;
}

// Answers the ids that the new entities received in target, and an empty list for null arguments
// or a kind not handled below. A body can give many ids, since its parts come back through this
// same method.
CIntArray CAcJImage::AcDbEntityToJImage(JDatabase* target, AcDbEntity* e, int keepWhole) {
  CIntArray ids;
  if (!target || !e) return ids;
  const AcGeMatrix3d I;
  const int colour = CAcEntOpr::GetColorIndex(e);
  // Passes over null, so a converter that found no geometry adds no id. The flag is false for
  // entities that must not have their colour overwritten here.
  auto add = [&](JImage* made, bool coloured = true) {
    if (!made) return;
    if (coloured) made->m_nColor = colour;
    ids.push_back(target->AddImgToDb(made));
  };
  if (auto* l = AcDbLine::cast(e)) {
    add(new JLine(tomodel::ToJ(l->startPoint()), tomodel::ToJ(l->endPoint()), ""));
  } else if (AcDbSpline::cast(e) || AcDbEllipse::cast(e)) {
    add(tomodel::PolylineOf(tomodel::SampleCurve(AcDbCurve::cast(e), I), 0));
  } else if (auto* p2 = AcDb2dPolyline::cast(e)) {
    AcGePoint3dArray pts;
    p2->getStretchPoints(pts);
    JPoint3dArray jp;
    for (int i = 0; i < pts.length(); ++i) jp.Add(tomodel::ToJ(pts[i]));
    JPolyLine* pl = tomodel::PolylineOf(jp, p2->isClosed() ? 1 : 0);
    pl->m_dWidth = p2->defaultStartWidth();
    add(pl);
  } else if (auto* p3 = AcDb3dPolyline::cast(e)) {
    AcGePoint3dArray pts;
    p3->getStretchPoints(pts);
    JPoint3dArray jp;
    for (int i = 0; i < pts.length(); ++i) jp.Add(tomodel::ToJ(pts[i]));
    add(tomodel::PolylineOf(jp, p3->isClosed() ? 1 : 0));
  } else if (auto* lw = AcDbPolyline::cast(e)) {
    JPolyLine* pl = Ac2JImage(lw, I, AcGeVector3d(), "");
    pl->m_sLayer.clear();  // this converter carries no layer
    pl->m_sHandle.clear();
    add(pl);
  } else if (auto* a = AcDbArc::cast(e)) {
    add(new JArc(tomodel::ToJ(a->center()), a->radius(), a->startAngle(), a->endAngle(), 0, ""));
  } else if (auto* c = AcDbCircle::cast(e)) {
    add(new JCircle(tomodel::ToJ(c->center()), c->radius(), ""));
  } else if (auto* t = AcDbText::cast(e)) {
    JText* jt = tomodel::TextOf(t, I);
    tomodel::TakeTextStyle(jt, t, e->database());
    add(jt);
  } else if (auto* r = AcDbRegion::cast(e)) {
    // A region without triangles comes back as null, which add passes over.
    add(MeshBodyInto(r, nullptr));
  } else if (auto* s = AcDbSurface::cast(e)) {
    add(Ac2JImage(s, nullptr), false);
  } else if (auto* b = AcDbBody::cast(e)) {
    // The parts drawn under each selection marker: faces where there are faces, else
    // edges or vertices.
    const AcDb::SubentType order[] = {AcDb::kFaceSubentType, AcDb::kNullSubentType, AcDb::kEdgeSubentType,
                                      AcDb::kVertexSubentType};
    // Markers are tried one after another, and for each the first type that yields paths wins, so
    // a marker with faces is not converted a second time as edges.
    for (intptr_t m = 0; m <= 1000; ++m) {
      int count = 0;
      AcDbFullSubentPath* paths = nullptr;
      Acad::ErrorStatus found = Acad::eInvalidInput;
      for (const AcDb::SubentType type : order) {
        found = b->getSubentPathsAtGsMarker(type, m, AcGePoint3d::kOrigin, AcGeMatrix3d(), count, paths);
        if (count > 0 && paths) break;
        // Frees an array that came with a count of zero before the next type is tried; deleting
        // null does nothing.
        delete[] paths;
        paths = nullptr;
        count = 0;
      }
      // A marker without parts is skipped and does not end the search, so gaps in the numbering do
      // no harm.
      if (count == 0) continue;
      for (int i = 0; i < count; ++i) {
        AcDbEntity* part = b->subentPtr(paths[i]);
        if (!part) continue;
        // The part gets the body's layer and colour before the recursive call, because that call
        // reads the colour from the part. The part is deleted once its model entities are made.
        part->setLayer(b->layerId());
        part->setColorIndex(b->colorIndex());
        CIntArray more = AcDbEntityToJImage(target, part, 0);
        ids.insert(ids.end(), more.begin(), more.end());
        delete part;
      }
      delete[] paths;
      if (found != Acad::eOk) break;
    }
  } else if (auto* f = AcDbFace::cast(e)) {
    add(Ac2JImage(f, nullptr), false);
  } else if (auto* so = AcDb3dSolid::cast(e)) {
    add(Ac2JImage(so, nullptr), false);
  } else if (auto* sd = AcDbSolid::cast(e)) {
    AcGePoint3d q[4];
    for (uint16_t i = 0; i < 4; ++i) sd->getPointAt(i, q[i]);
    JPoint3dArray jp;
    // The host keeps the last two corners of a solid crosswise, so they are swapped to go round
    // the outline. Corners (0,0), (1,0), (0,1), (1,1) become (0,0), (1,0), (1,1), (0,1); in stored
    // order the outline would cross itself.
    for (int i : {0, 1, 3, 2}) jp.Add(tomodel::ToJ(q[i]));
    JPolyLine* pl = tomodel::PolylineOf(jp, 0);
    pl->m_bFill = 1;
    add(pl);
  } else if (auto* js = AcDbJScript3D::cast(e)) {
    // The script instance with its kept geometry (not a new run) as its members.
    auto* group = new JQcGroup;
    group->m_script = js->GetScript();
    // The drawing's code stays the drawing's, with the trust of where it came from.
    group->m_script.m_sOriginDrawing = js->OriginOfCopy();
    group->m_nColor = colour;
    // Read from the group's copy of the script, so it must follow the assignment of m_script.
    group->m_nAction = group->m_script.m_nCurAction;
    group->m_ptCenter = tomodel::ToJ(js->GetCenter());
    group->m_ptPos = tomodel::ToJ(js->GetAlign());
    if (!keepWhole) {
      AcArray<void*> pieces = js->ExplodeEntity(0, nullptr, nullptr, nullptr);
      // The pieces are converted into a database of their own, so that they become children of the
      // group and not separate entities with ids in this method's answer.
      JDatabase scratch;
      for (int i = 0; i < pieces.length(); ++i) {
        auto* piece = static_cast<AcDbEntity*>(pieces[i]);
        if (!piece) continue;
        // Must precede the conversion, which takes the colour from the piece.
        if (piece->colorIndex() == 257) piece->setColorIndex(256);
        AcDbEntityToJImage(&scratch, piece, 0);
      }
      CAcEntOpr::DeleteEntity(pieces);
      // The children are clones, so the group does not depend on entities held by the scratch
      // database, which ends with this block.
      for (JImage* m : scratch.m_ImageArray)
        if (m) group->m_aChildren.SetAtGrow(group->m_aChildren.GetSize(), m->clone());
      scratch.m_ImageArray.Reset();
      target->AddImgToDb(scratch);
    }
    add(group, false);
  }
  return ids;
}

// Called through the global info object: the database is its object, parameter 0 lists holder ids
// split by colons, as in "3:7", and the result lists the new ids the same way. Without a database
// the result is an empty string.
void CAcJImage::AcDbEntity2JImage() {
  auto* db = static_cast<JDatabase*>(STDGlobeInfo()->GetObject());
  if (!db) {
    STDGlobeInfo()->SetResult(std::string());
    return;
  }
  CIntArray wanted;
  wanted.SetDataByString(STDGlobeInfo()->GetParameter(0), ":");
  // Counted before any conversion. An empty list means the entities present now, so with 4 of them
  // ids 0 to 3 are visited, and entities added during the loop are not.
  const int count = db->m_ImageArray.GetSize();
  if (wanted.empty())
    for (int i = 0; i < count; ++i) wanted.push_back(i);
  CIntArray made;
  for (const int id : wanted) {
    // Ids come from scripts: one outside the list is passed over, not trusted.
    if (id < 0 || id >= db->m_ImageArray.GetSize()) continue;
    JImage* holder = db->m_ImageArray[id];
    if (!holder) continue;
    const std::string kind = holder->IsA();
    // A 3-D text gets the host solid of its outlines first, and is read back as it.
    if (kind == "TEXT") CoverText3DSolid(static_cast<JText*>(holder));
    // Checked after the text step above, which may have given the text its host solid. A holder
    // without a carried host entity is left as it is.
    if ((kind != "IMAGE" && kind != "TEXT") || holder->m_sPlatform != "AcDb" || !holder->m_pPlatform) continue;
    auto* carried = static_cast<AcDbEntity*>(holder->m_pPlatform);
    // A holder whose expansion flag is 0 keeps a script entity whole.
    CIntArray ids = AcDbEntityToJImage(db, carried, holder->m_nWork2 == 0 ? 1 : 0);
    // The carried entity is the holder's own: converted, it goes.
    holder = db->m_ImageArray[id];
    // Must come after the conversion, which reads the carried entity, and before the holder's
    // fields are copied below.
    quorview::DropPlatformObject(*holder);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
      JImage* e = db->OpenId(*it);
      if (!e) continue;
      const int colour = e->m_nColor;
      const std::string guid = e->m_sGUID;
      const JBoundingBox box = e->m_Box;
      const JRect rect = e->m_Rect;
      // Copies just the base part, so the new entity takes common fields such as the layer from
      // the holder while the geometry of its own class stays. The id, colour, GUID, box and
      // rectangle are overwritten too, which is why they are saved before and put back after.
      static_cast<JImage&>(*e) = *holder;
      e->m_nId = *it;
      e->m_nColor = colour;
      e->m_sGUID = guid;
      e->m_Box = box;
      e->m_Rect = rect;
      // The new entity is plain model geometry: it must not point to a host object or keep the
      // display list number copied from the holder.
      e->m_pPlatform = nullptr;
      e->m_nDisplayList = -1;
      db->UpdateId(e);
    }
    made.insert(made.end(), ids.begin(), ids.end());
  }
  STDGlobeInfo()->SetResult(made.GetDataToString(":", 0));
}

// The way into a holder: wraps a copy of a drawing entity so that it can be converted later. Makes
// the holder when entity is null, otherwise reuses it. When the id cannot be opened it answers 0
// and leaves entity untouched.
int CAcJImage::AddAcDb2JImage(AcDbObjectId id, JImage*& entity) {
  AcDbEntity* e = nullptr;
  if (id.isNull() || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk || !e) return 0;
  if (!entity) entity = new JImage;
  // A reused holder gives up its earlier host object before it is handed another.
  quorview::DropPlatformObject(*entity);
  entity->m_sLayer = e->layer();
  entity->m_nColor = e->colorIndex();
  entity->m_sPlatform = "AcDb";
  entity->m_sPlatformText.clear();
  // A clone is carried because e itself belongs to the drawing and is closed below.
  quorview::CarryPlatformObject(*entity, AcDbEntity::cast(e->clone()));
  entity->m_sPlatformHandle = tomodel::HandleText(e);
  entity->m_sPlatformData = e->isA()->name();
  AcDbObjectId definition;
  // The definition's id and the database are taken while e is still open; neither may be read from
  // it after the close.
  if (auto* ref = AcDbBlockReference::cast(e)) definition = ref->blockTableRecord();
  AcDbDatabase* source = e->database();
  e->close();
  // Emptied first, so a reused holder does not keep the bytes of an earlier block. They stay empty
  // for an entity that is no block reference and when the export fails, and the answer is still 1.
  entity->m_PlatformBytes.clear();
  if (!definition.isNull() && source) {
    const CAcDocLock lock;
    // The referenced definition alone, not the space that holds the reference.
    AcDbDatabase* out = nullptr;
    if (source->wblock(out, definition) == Acad::eOk && out) {
      // The definition goes through a temporary file, whose bytes are then read into the holder.
      // The stream closes at the end of its block, before the file is removed, since Windows does
      // not remove a file that is held open.
      const std::string file = plat::UniqueTempPath("block", ".dxf");
      if (out->saveAs(file.c_str(), false) == Acad::eOk) {
        std::ifstream in(file, std::ios::binary);
        entity->m_PlatformBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      std::remove(file.c_str());
    }
    // Outside the test, so a database handed back along with an error is freed as well.
    delete out;
  }
  return 1;
}
