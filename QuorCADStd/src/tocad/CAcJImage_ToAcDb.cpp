// One model entity as drawing entities: the rules both families of the model-to-drawing
// conversion share.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/CAcBlockOpr.h"
#include "QuorCADStd/CAcDimOpr.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcJImage.h"
#include "QuorCADStd/CAcLayerOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CAcTextOpr.h"
#include "QuorFrame/JQcGroup.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JArc.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JLine.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorView/JVector.h"
#include "ToCadParts.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbHatch.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcDbTransactionManager.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

namespace tocad {
namespace one {
constexpr double kTol = 1e-5;

AcGePoint3d Ac(const JPoint3d& p) { return CAcGeo3D::PointJ2AcGe(p); }

// A model curve or text in a leaning plane: the model turns +Z onto its normal by the
// shortest rotation, a drawing's plane takes its axes by the arbitrary-axis rule, so an
// angle is carried over as the world direction it names. A normal of no direction, or
// straight up, is the plan's own and is left to the entity's defaults.
bool Leans(const JPoint3d& n) {
  const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(len > 0) || !std::isfinite(len)) return false;
  return !(std::fabs(n.x) <= 1e-9 * len && std::fabs(n.y) <= 1e-9 * len && n.z > 0);
}

AcGeVector3d AcNormal(const JPoint3d& n) { return AcGeVector3d(n.x, n.y, n.z).normal(); }

// The angle of a world direction in the drawing plane of normal n.
double PlaneAngle(const AcGeVector3d& n, const AcGeVector3d& dir) {
  AcGeVector3d v = dir;
  v.transformBy(AcGeMatrix3d::worldToPlane(n));
  return std::atan2(v.y, v.x);
}

double Entry(const CDoubleArray& list, int i, double otherwise) {
  return i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : otherwise;
}

AcDbEntity* FromLine(JLine* line) {
  if (CAcGeo3D::GetLength(Ac(line->m_StartPoint), Ac(line->m_EndPoint), 1) <= kTol) return nullptr;
  auto* out = new AcDbLine(Ac(line->m_StartPoint), Ac(line->m_EndPoint));
  out->setLinetypeScale(line->m_dLineTypeScale, true);
  return out;
}

// The picture definition's name: "Img" and the file's name, cut to what a record takes.
std::string PictureName(const std::string& file) {
  std::string base;
  CStringOpr::getNameExtWithoutPath(file, base);
  std::string name = "Img" + base;
  const std::string drop = "|*\\/:;><?\",=`_-";
  name.erase(std::remove_if(name.begin(), name.end(),
                            [&](char c) { return drop.find(c) != std::string::npos; }),
             name.end());
  if (name.size() > 15) name.resize(15);
  return name;
}

AcDbEntity* FromPolyline(JPolyLine* pl, AcDbDatabase* db) {
  const int n = pl->m_Points.GetSize();
  // Into the plane's own coordinates, so that a planar polyline has one height. A
  // polyline in the plan (most of a drawing) is in them already: turning by the
  // identity changes nothing, so it is not done.
  const bool plan = pl->m_Normal.x == 0 && pl->m_Normal.y == 0 && pl->m_Normal.z > 0;
  JMatrix toPlane;
  if (!plan) toPlane.Rotating(JVector(pl->m_Normal), JVector(0, 0, 1, 0));
  JPoint3dArray flat;
  if (!plan) {
    flat = pl->m_Points;
    toPlane.Transform(flat);
  }
  const AcArray<AcGePoint3d> pts = CAcGeo3D::PointJ2AcGe(plan ? pl->m_Points : flat);
  // The host turns by the copied matrix the other way: back from the plane.
  const AcGeMatrix3d back = plan ? AcGeMatrix3d::kIdentity : CAcGeo3D::MatrixJ2AcGe(toPlane, 0);

  if (pl->m_bFill && pl->m_nEdge == 3) {
    AcArray<AcGePoint2d> outline = CAcGeo3D::PointJ2AcGePoint2d(pl->m_Points);
    AcDbObjectId def;
    if (CAcEntAdd::createAcDbRasterImageDef(def, PictureName(pl->m_sHatch), pl->m_sHatch, db) !=
        Acad::eOk)
      return nullptr;
    return CAcEntAdd::CreateRasterImage(def, outline, LayerId(pl->m_sLayer, db), nullptr);
  }
  if (pl->m_bFill) {
    if (n < 3) return nullptr;
    AcGePoint2dArray loop;
    AcGeDoubleArray bulges;
    for (int i = 0; i < n; ++i) loop.append(pts[i].convert2d());
    loop.append(pts[0].convert2d());
    for (int i = 0; i <= n && i < static_cast<int>(pl->m_Bulges.size()); ++i)
      bulges.append(pl->m_Bulges[static_cast<std::size_t>(i)]);
    // Made flat in the plane's coordinates at the polyline's own height, then turned back
    // like the polylines: it covers the polyline wherever its plane lies.
    auto* hatch = new AcDbHatch;
    hatch->setNormal(AcGeVector3d::kZAxis);
    hatch->setElevation(pts[0].z);
    hatch->setAssociative(true);
    hatch->appendLoop(0, loop, bulges);
    hatch->setPatternAngle(pl->GetPatternAngle());
    hatch->setPatternScale(pl->GetPatternScale());
    hatch->setPatternSpace(pl->GetPatternScale());
    const std::string pattern = pl->m_sHatch.empty() ? "SOLID" : pl->m_sHatch;
    hatch->setPattern(AcDbHatch::kPreDefined, pattern.c_str());
    hatch->evaluateHatch(false);
    hatch->transformBy(back);
    return hatch;
  }
  if (n < 2) return nullptr;
  // Planar when every vertex has the same height in the plane's coordinates.
  bool planar = true;
  for (int i = 1; i < n && planar; ++i) planar = std::fabs(pts[i].z - pts[0].z) <= kTol;
  if (!planar) {
    auto* poly = new AcDb3dPolyline(AcDb::k3dSimplePoly, pts, pl->m_bClosed != 0);
    poly->setLinetypeScale(pl->m_dLineTypeScale, true);
    poly->transformBy(back);
    return poly;
  }
  auto* poly = new AcDbPolyline(static_cast<unsigned>(n));
  const int starts = static_cast<int>(pl->m_StartWidths.size()),
            ends = static_cast<int>(pl->m_EndWidths.size());
  for (int i = 0; i < n; ++i) {
    const double start = i < starts ? pl->m_StartWidths[static_cast<std::size_t>(i)] : pl->m_dWidth;
    const double end = i < starts
                           ? (i < ends ? pl->m_EndWidths[static_cast<std::size_t>(i)] : start)
                           : pl->m_dWidth;
    poly->addVertexAt(static_cast<unsigned>(i), pts[i].convert2d(), Entry(pl->m_Bulges, i, 0),
                      start, end);
  }
  poly->setClosed(pl->m_bClosed != 0);
  poly->setLinetypeScale(pl->m_dLineTypeScale, true);
  if (plan) {
    // The plan's own elevation, which the turn would have kept.
    poly->setElevation(pts[0].z);
    return poly;
  }
  poly->transformBy(back);
  AcGePoint3d first;
  poly->getPointAt(0, first);
  poly->transformBy(AcGeMatrix3d::translation(Ac(pl->m_Points[0]) - first));
  return poly;
}

AcDbEntity* FromText(JText* text, AcDbDatabase* db) {
  if (text->m_dHeight <= 0 || text->m_sText.empty()) return nullptr;
  JFont font = text->GetFont();
  if (text->Is3D() && !font.IsShx()) {
    AcArray<void*> solids = CAcJImage::CreateText3DSolid(text, 0);
    if (solids.length() == 1) return static_cast<AcDbEntity*>(solids[0]);
    CAcEntOpr::DeleteEntity(solids);
    return nullptr;
  }
  auto* out = new AcDbText;
  out->setDatabaseDefaults(db);
  out->setTextString(text->m_sText.c_str());
  out->setPosition(Ac(text->m_InsertPoint));
  const AcDbObjectId style = TextStyleId(font.StyleName, db);
  if (!style.isNull()) out->setTextStyle(style);
  out->setHeight(text->m_dHeight);
  out->setWidthFactor(text->m_dWidthFactor);
  out->setHorizontalMode(static_cast<AcDb::TextHorzMode>(text->m_nHorzAlign));
  out->setVerticalMode(static_cast<AcDb::TextVertMode>(3 - text->m_nVertAlign));
  out->setAlignmentPoint(Ac(text->m_InsertPoint));
  double rotation = text->m_dAngle;
  if (Leans(text->m_Normal)) {
    JMatrix turn;
    turn.Rotating(JVector(0, 0, 1, 0), JVector(text->m_Normal));
    JVector along;
    turn.Transform(JVector(std::cos(rotation), std::sin(rotation), 0, 0), along);
    const AcGeVector3d n = AcNormal(text->m_Normal);
    out->setNormal(n);
    rotation = PlaneAngle(n, AcGeVector3d(along.x, along.y, along.z));
  }
  // The turn first: the justified position is worked out along the text's own baseline.
  out->setRotation(rotation);
  out->adjustAlignment(db);
  return out;
}

AcDbEntity* FromArc(JArc* arc) {
  if (std::fabs(arc->m_dStartAngle - arc->m_dEndAngle) <= kTol) return nullptr;
  double a = 0, b = 0;
  arc->GetClockwiseAngle(a, b);
  if (!Leans(arc->m_Normal)) return new AcDbArc(Ac(arc->m_ptCenter), arc->m_dRadius, a, b);
  // The sweep's ends as points, their angles read again in the drawing's plane.
  const AcGeVector3d n = AcNormal(arc->m_Normal);
  const AcGePoint3d centre = Ac(arc->m_ptCenter);
  return new AcDbArc(centre, n, arc->m_dRadius, PlaneAngle(n, Ac(arc->getPoint(a)) - centre),
                     PlaneAngle(n, Ac(arc->getPoint(b)) - centre));
}

AcDbEntity* FromCircle(JCircle* circle) {
  if (circle->m_dRadius <= kTol) return nullptr;
  return new AcDbCircle(Ac(circle->m_ptCenter),
                        CAcGeo3D::PointJ2AcGeVector3d(circle->m_ptCircleNormal), circle->m_dRadius);
}

AcDbEntity* FromDimension(JDimLinear* d, AcDbDatabase* db) {
  const AcGePoint3d first = Ac(d->m_pt1), second = Ac(d->m_pt2), third = Ac(d->m_ptDim),
                    centre = Ac(d->m_pt3), chord = Ac(d->m_pt4);
  const std::string text = d->m_sText;
  AcDbDimension* dim = nullptr;
  switch (d->m_nKind) {
    case JDimLinear::Rotated:
    case JDimLinear::Aligned: {
      // The measured points must be apart, whichever family draws it.
      if (CAcGeo3D::GetLength(first, second, 1) <= kTol) return nullptr;
      if (d->m_nKind == JDimLinear::Rotated)
        dim = new AcDbRotatedDimension(d->m_dAngle, first, second, third);
      else
        dim = new AcDbAlignedDimension(first, second, third);
      dim->setDatabaseDefaults(db);
      if (!text.empty()) dim->setDimensionText(text.c_str());
      break;
    }
    case JDimLinear::Radius:
      dim = CAcEntAdd::CreateRadialDimension(centre, chord, d->m_dLeaderLength, text,
                                             AcDbObjectId::kNull, AcDbObjectId::kNull, nullptr);
      break;
    case JDimLinear::Diameter:
      dim = CAcEntAdd::CreateDiametricDimension(centre, chord, d->m_dLeaderLength, text,
                                                AcDbObjectId::kNull, AcDbObjectId::kNull, nullptr);
      break;
    case JDimLinear::Angular:
      if (d->m_nTwoLines == 0)
        dim = CAcEntAdd::CreateAngleDimension(centre, second, chord, third, text,
                                              AcDbObjectId::kNull, AcDbObjectId::kNull, nullptr);
      else
        dim = CAcEntAdd::CreateAngleDimension(first, second, centre, chord, third, text,
                                              AcDbObjectId::kNull, AcDbObjectId::kNull, nullptr);
      break;
    case JDimLinear::DotMark:
      return CAcEntAdd::CreatePoint(first, AcDbObjectId::kNull, nullptr);
    default:
      return nullptr;
  }
  if (!dim) return nullptr;
  // A style the drawing lacks leaves the drawing's current one: the dimension is kept.
  const AcDbObjectId style = CAcDimOpr::GetDimStyleId(d->m_scale.GetDimStyleName().c_str(), db);
  if (!style.isNull()) dim->setDimensionStyle(style);
  return dim;
}

AcDbEntity* FromScriptInstance(JQcGroup* group) {
  auto* out = new AcDbJScript3D;
  JScript script = group->m_script;
  script.m_bill.SetData(group->m_Bill);
  script.m_nCurAction = group->m_nAction;
  out->SetScript(script);
  out->KeepOrigin(script.m_sOriginDrawing);
  out->SetCenter(Ac(group->m_ptCenter));
  out->SetAlign(Ac(group->m_ptPos));
  // Where the model's own placement puts the instance: the same motion, not the copied
  // entries (those would turn it the other way about another point).
  out->transformBy(CAcGeo3D::TransformJ2AcGe(group->m_matTransform));
  return out;
}

AcDbEntity* FromBlock(JBlock* block, AcDbDatabase* db) {
  const AcDbObjectId record = CAcBlockOpr::getBlockId(block->m_sBlockName, db);
  if (record.isNull()) return nullptr;
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  if (doc && doc->transactionManager()) doc->transactionManager()->queueForGraphicsFlush();
  auto* ref = new AcDbBlockReference;
  ref->setBlockTableRecord(record);
  ref->setScaleFactors(AcGeScale3d(block->m_ptScale.x, block->m_ptScale.y, block->m_ptScale.z));
  ref->setPosition(Ac(block->m_ptInsert));
  ref->setRotation(block->m_dAngle);
  if (doc && doc->transactionManager()) doc->transactionManager()->flushGraphics();
  return ref;
}

std::vector<AcDbEntity*> Explode(AcDbEntity* whole) {
  std::vector<AcDbEntity*> pieces;
  AcDbVoidPtrArray parts;
  if (whole->explode(parts) == Acad::eOk)
    for (int i = 0; i < parts.length(); ++i)
      if (parts[i]) pieces.push_back(static_cast<AcDbEntity*>(parts[i]));
  return pieces;
}

bool IsFaceKind(const std::string& kind) {
  std::string k = kind;
  std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
  return k == "face";
}
}  // namespace one

using namespace one;

AcDbDatabase* OrWorking(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

namespace {
// The layers a drawing pass has found so far, by name (a pass cycles through a few).
struct KnownLayers {
  LayerIdMemo* memo = nullptr;
  AcDbDatabase* db = nullptr;
  std::unordered_map<std::string, AcDbObjectId> ids;
};
KnownLayers& Known() {
  static KnownLayers known;
  return known;
}
}  // namespace

LayerIdMemo::LayerIdMemo() : m_outer(Known().memo) {
  Known().memo = this;
  Known().ids.clear();
}
LayerIdMemo::~LayerIdMemo() {
  Known().memo = m_outer;
  Known().ids.clear();
}

AcDbObjectId LayerId(const std::string& name, AcDbDatabase* db) {
  if (name.empty()) return AcDbObjectId::kNull;
  db = OrWorking(db);
  KnownLayers& known = Known();
  if (known.memo) {
    if (known.db != db) {
      known.ids.clear();
      known.db = db;
    }
    const auto it = known.ids.find(name);
    if (it != known.ids.end()) return it->second;
  }
  const AcDbObjectId id = CAcLayerOpr::GetLayerId(name.c_str(), db);
  // Only a layer found is kept: a block the pass inserts may bring a missing one in.
  if (known.memo && !id.isNull()) known.ids.emplace(name, id);
  return id;
}

AcDbObjectId TextStyleId(const std::string& name, AcDbDatabase* db) {
  if (name.empty()) return AcDbObjectId::kNull;
  return CAcTextOpr::GetTextStyleId(name.c_str(), OrWorking(db));
}

std::vector<AcDbEntity*> PiecesOfDrawingBytes(const std::vector<unsigned char>& bytes,
                                              AcDbDatabase* db) {
  std::vector<AcDbEntity*> pieces;
  if (bytes.empty()) return pieces;
  // A name of its own in the process's private folder: nothing shared, nothing raced.
  const std::string file = plat::UniqueTempPath("QcTmp", ".dxf");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::remove(file.c_str());
      return pieces;
    }
  }
  const AcDbObjectId record = CAcBlockOpr::InsertBlockByDwgFile(file, "", db, 1);
  std::remove(file.c_str());
  if (record.isNull()) return pieces;
  AcDbBlockReference ref(AcGePoint3d::kOrigin, record);
  return Explode(&ref);
}


void Finish(AcDbEntity* result, JImage* entity, AcDbDatabase* db, bool carried) {
  if (!carried || entity->m_nColor != 256) CAcEntOpr::SetColorIndex(result, entity->m_nColor);
  const AcDbObjectId layer = LayerId(entity->m_sLayer, db);
  if (!layer.isNull()) result->setLayer(layer, true, false);
  for (const BillItem& item : entity->m_Bill) {
    if (!plat::EqualsNoCase(item.m_sInfo, "XDATA")) continue;
    // The name must be known to the drawing the entity goes to, not only the working one.
    CAcOpr::RegApp(item.m_sName, db);
    CAcOpr::SetXdata(result, item.m_sName, item.m_sValue);
  }
}

void Convert(JImage* entity, AcDbDatabase* db, std::vector<Made>& out, int explode) {
  if (!entity) return;
  Convert(entity, entity->IsA(), db, out, explode);
}

void Convert(JImage* entity, std::string_view type, AcDbDatabase* db, std::vector<Made>& out, int explode) {
  if (!entity) return;
  db = OrWorking(db);
  // The entity's own results, finished as they are made.
  const auto own = [&](AcDbEntity* e) {
    if (!e) return;
    Finish(e, entity, db);
    out.push_back({e, false});
  };
  if (type == "IMAGE") {
    if (entity->m_sPlatform != "AcDb") return;
    if (entity->m_sPlatformData == "DEFBLOCK" && !entity->m_PlatformBytes.empty()) {
      std::vector<AcDbEntity*> pieces = PiecesOfDrawingBytes(entity->m_PlatformBytes, db);
      if (!pieces.empty()) {
        for (AcDbEntity* p : pieces) out.push_back({p, true});
        return;
      }
    }
    if (!entity->m_pPlatform) return;
    auto* copy = static_cast<AcDbEntity*>(static_cast<AcDbEntity*>(entity->m_pPlatform)->clone());
    if (!copy) return;
    // Ids of the drawing it came from mean nothing here; its layer is kept by name when
    // this drawing has one of that name.
    const std::string ownLayer = copy->layer();
    copy->setDatabaseDefaults(db);
    const AcDbObjectId same = LayerId(ownLayer, db);
    if (!same.isNull()) copy->setLayer(same, true, false);
    Finish(copy, entity, db, true);
    out.push_back({copy, false});
  } else if (type == "BLOCK") {
    auto* block = static_cast<JBlock*>(entity);
    AcDbEntity* ref = FromBlock(block, db);
    if (ref && explode && block->m_nExtra) {
      for (AcDbEntity* p : Explode(ref)) out.push_back({p, true});
      delete ref;
      return;
    }
    own(ref);
  } else if (type == "DEFBLOCK") {
    // A definition read from a drawing file (the extra text); the extended-data text
    // names the block of that drawing to take. It defines a block and gives no entity.
    auto* def = static_cast<JBlockTable*>(entity);
    if (!def->m_sExtra.empty())
      CAcBlockOpr::InsertBlockByDwgFile(def->m_sExtra, def->m_sXData, def->m_sBlockName, db,
                                        def->m_nCurrent == 1 ? 1 : 0);
  } else if (type == "LINE") {
    own(FromLine(static_cast<JLine*>(entity)));
  } else if (type == "POLYLINE") {
    own(FromPolyline(static_cast<JPolyLine*>(entity), db));
  } else if (type == "TEXT") {
    own(FromText(static_cast<JText*>(entity), db));
  } else if (type == "ARC") {
    own(FromArc(static_cast<JArc*>(entity)));
  } else if (type == "CIRCLE") {
    own(FromCircle(static_cast<JCircle*>(entity)));
  } else if (type == "DIM") {
    own(FromDimension(static_cast<JDimLinear*>(entity), db));
  } else if (type == "POINT") {
    own(new AcDbPoint(Ac(static_cast<JPoint*>(entity)->m_ptPosition)));
  } else if (type == "QcGroup") {
    own(FromScriptInstance(static_cast<JQcGroup*>(entity)));
  } else if (type == "SOLID") {
    auto* solid = static_cast<JSolid*>(entity);
    AcArray<void*> made = IsFaceKind(solid->m_sName) ? CAcJImage::JSolid2AcFace(solid, db)
                                                     : CAcJImage::JSolid2AcSolid(solid, db);
    for (int i = 0; i < made.length(); ++i) own(static_cast<AcDbEntity*>(made[i]));
  }
}

}  // namespace tocad

void CAcJImage::CreateJImage2AcDb(JImage* entity, AcDbEntity*& result, AcDbDatabase* db) {
  result = nullptr;
  std::vector<tocad::Made> made;
  tocad::Convert(entity, db, made, 0);
  if (made.size() == 1) {
    result = made[0].entity;
    return;
  }
  for (tocad::Made& m : made) delete m.entity;
}
