// The script entity as the host sees it: registration, filing and the host operations.
// Running the script is in AcDbJScript3D_Run.cpp.
#include "QuorCADStd/AcDbJScript3D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/DrawingScripts.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcRxClass.h"
#include "cadhost/acedads.h"

namespace {

// The class record lives in a function's static, so it exists at first use whatever the start-up
// order. It is handed out by reference because registration, lookup and removal all write to it.
AcRxClass*& JScript3DSlot() {
  static AcRxClass* cls = nullptr;
  return cls;
}

// Called through the class record when an entity is rebuilt by class name, as ReadList does;
// dwgInFields then fills the blank object.
AcRxObject* CreateJScript3D() { return new AcDbJScript3D(); }

const char kTempSuffix[] = ".~~tmp";

// The layout is a 16-bit count, then for each entity its class name and its own fields; ReadList
// depends on this order. Failures are left in the filer's status, which the caller checks.
void WriteList(AcDbDwgFiler* filer, const AcArray<void*>& list) {
  if (CAcOpr::writeCount16(filer, static_cast<size_t>(list.length())) != Acad::eOk) return;
  for (int i = 0; i < list.length(); ++i) {
    auto* e = static_cast<AcDbEntity*>(list[i]);
    // An entity of a class nobody registered has no name to be read back by.
    if (!e->isA()) {
      filer->setError(Acad::eFilerError, "a kept entity's class is not registered");
      return;
    }
    filer->writeString(e->isA()->name());
    e->dwgOutFields(filer);
  }
}

// Kept entities may be script entities keeping others in turn. Their nesting is bounded
// as the host bounds blocks in blocks, so that a drawing nested without end is refused
// instead of exhausting the stack.
thread_local int t_listDepth = 0;

// Counts one level for as long as it lives. ReadList returns from many places, and the destructor
// lowers the count on each of them.
struct ListLevel {
  ListLevel() { ++t_listDepth; }
  ~ListLevel() { --t_listDepth; }
};

// Reads one kept list. A class the host does not know leaves no way to skip its fields:
// the whole entity is then kept as read (eMakeMeProxy), so nothing of it is lost.
Acad::ErrorStatus ReadList(AcDbDwgFiler* filer, AcArray<void*>& list, bool* degenerate) {
  // Reading a kept script entity runs its dwgInFields, which comes back here one level deeper. The
  // refusal comes before the level is counted, so the depth stays balanced.
  if (t_listDepth >= AcDbBlockTableRecord::kCadhostMaxNesting) {
    filer->setError(Acad::eFilerError, "its kept entities are nested deeper than %d levels",
                    AcDbBlockTableRecord::kCadhostMaxNesting);
    return filer->filerStatus();
  }
  const ListLevel level;
  uint16_t count = 0;
  if (filer->readUInt16(&count) != Acad::eOk) return filer->filerStatus();
  // A class name is at least its 4-byte length.
  if (filer->remaining() < static_cast<uint64_t>(count) * 4) {
    filer->setFilerStatus(Acad::eEndOfFile);
    return filer->filerStatus();
  }
  for (uint16_t i = 0; i < count; ++i) {
    std::string name;
    if (filer->readString(name) != Acad::eOk) return filer->filerStatus();
    AcRxClass* cls = acrxFindClass(name.c_str());
    if (!cls || !cls->isDerivedFrom(AcDbEntity::desc())) return Acad::eMakeMeProxy;
    AcRxObject* made = cls->create();
    AcDbEntity* e = made ? AcDbEntity::cast(made) : nullptr;
    if (!e) {
      delete made;
      return Acad::eMakeMeProxy;
    }
    // The entity is ours until it is appended, so a failure deletes it here. Entities read before
    // it stay in the list for the caller to clear.
    const Acad::ErrorStatus es = e->dwgInFields(filer);
    if (es != Acad::eOk) {
      delete e;
      // The proxy answer goes up unchanged, so that the outer entity too is kept as read;
      // otherwise the filer's own status tells more than the entity's.
      return es == Acad::eMakeMeProxy            ? es
             : filer->filerStatus() != Acad::eOk ? filer->filerStatus()
                                                 : es;
    }
    // A line whose ends coincide or a polyline without vertices marks the list as degenerate, and
    // dwgInFields then asks for a redraw. The caller passes null where this does not matter.
    if (degenerate) {
      if (auto* line = AcDbLine::cast(e))
        *degenerate = *degenerate || line->startPoint() == line->endPoint();
      if (auto* pl = AcDbPolyline::cast(e)) *degenerate = *degenerate || pl->numVerts() == 0;
    }
    list.append(e);
  }
  return filer->filerStatus();
}

}  // namespace

AcRxClass* AcDbJScript3D::desc() {
  AcRxClass*& cls = JScript3DSlot();
  // Falls back on the registry by name while the slot is empty, and remembers what it finds.
  if (!cls) cls = acrxFindClass("AcDbJScript3D");
  return cls;
}

AcRxClass* AcDbJScript3D::isA() const { return desc(); }

void AcDbJScript3D::rxInit() {
  JScript3DSlot() = newAcRxClass("AcDbJScript3D", "AcDbPlan3D", 31, 125, 0x37F, &CreateJScript3D,
                                 "QuorvidQuorcode", "\"Quorvid软件https://www.quorvid.com\"");
}

void AcDbJScript3D::rxUninit() {
  // Looked up by name, not taken from the slot, so a class already unregistered is not deleted
  // twice. The slot is cleared because its record is gone.
  if (AcRxClass* cls = acrxFindClass("AcDbJScript3D")) deleteAcRxClass(cls);
  JScript3DSlot() = nullptr;
}

AcDbJScript3D::AcDbJScript3D() { m_script.Reset(); }

AcDbJScript3D::~AcDbJScript3D() {
  ClearKept(m_aPlan);
  ClearKept(m_a3D);
}

// The lists own their entities through bare pointers. Emptying the list after the deletes keeps a
// second call, or the destructor, from freeing them again.
void AcDbJScript3D::ClearKept(AcArray<void*>& list) {
  for (int i = 0; i < list.length(); ++i) delete static_cast<AcDbEntity*>(list[i]);
  list.removeAll();
}

// Takes ownership of the entities in both lists. They must not include entities already kept here,
// since those are deleted before the new pointers are stored.
void AcDbJScript3D::SetKeptEntities(const AcArray<void*>& plan, const AcArray<void*>& threeD) {
  ClearKept(m_aPlan);
  ClearKept(m_a3D);
  m_aPlan = plan;
  m_a3D = threeD;
}

JScript AcDbJScript3D::GetScript() const {
  assertReadEnabled();
  return m_script;
}

// Gives the live script, where GetScript gives a copy. Changes made through it do not ask for a
// redraw as SetScript does.
JScript* AcDbJScript3D::GetScriptPtr() {
  assertReadEnabled();
  return &m_script;
}

void AcDbJScript3D::SetScript(const JScript& script) {
  assertWriteEnabled();
  m_script = script;
  std::string& path = m_script.m_sFilePath;
  // The size of the array counts its closing zero, hence the minus one: six characters go, and
  // "door.~~tmp" becomes "door".
  const size_t n = sizeof kTempSuffix - 1;
  if (path.size() >= n && path.compare(path.size() - n, n, kTempSuffix) == 0)
    path.erase(path.size() - n);
  // Made just once, so replacing the script keeps the entity's identifier.
  if (m_sUniqueID.empty()) m_sUniqueID = CStringOpr::GetGUID();
  // A script a drawing's own script hands over is still the drawing's.
  m_bGiven = !CLuaRestricted::IsOn();
  m_bReDraw = 1;
}

AcGePoint3d AcDbJScript3D::GetCenter() const {
  assertReadEnabled();
  return m_ptCenter;
}

// Asks for no redraw: the kept entities lie about the script's origin and are moved to the centre
// when shown, so they stay as they are.
void AcDbJScript3D::SetCenter(const AcGePoint3d& centre) {
  assertWriteEnabled();
  m_ptCenter = centre;
}

AcGePoint3d AcDbJScript3D::GetAlign() const {
  assertReadEnabled();
  return m_ptAlign;
}

void AcDbJScript3D::SetAlign(const AcGePoint3d& align) {
  assertWriteEnabled();
  m_ptAlign = align;
}

// ---- filing ----

Acad::ErrorStatus AcDbJScript3D::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  // The base's own part is not written for this class: the identifier is written here.
  Acad::ErrorStatus es = AcDbCurve::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  // From here the order is version, identifier, centre, align, path, script, plan list, 3D list.
  // dwgInFields reads the same order, so a change here needs a new version number and a branch
  // there.
  filer->writeUInt16(kVersion);
  // A missing identifier is made up for the stream alone; this method is const and the member
  // stays empty.
  filer->writeString(m_sUniqueID.empty() ? CStringOpr::GetGUID() : m_sUniqueID);
  filer->writePoint3d(m_ptCenter);
  filer->writePoint3d(m_ptAlign);
  filer->writeString(m_script.m_sFilePath);
  CAcOpr::writeItem(filer, m_script);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  WriteList(filer, m_aPlan);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  WriteList(filer, m_a3D);
  return filer->filerStatus();
}

// Reads everything of its own into locals and touches the members after the last read has
// succeeded, so a failure midway leaves the script, points and kept entities as they were.
Acad::ErrorStatus AcDbJScript3D::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  Acad::ErrorStatus es = AcDbCurve::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  uint16_t version = 0;
  if (filer->readUInt16(&version) != Acad::eOk) return filer->filerStatus();
  // A newer layout cannot be read in part, so the host is told to keep the entity as a proxy.
  if (version > kVersion || version < 1) return Acad::eMakeMeProxy;
  std::string guid, path;
  AcGePoint3d centre, align = m_ptAlign;
  filer->readString(guid);
  filer->readPoint3d(&centre);
  // Version 1 has no align point; the one the entity already has is kept.
  if (version >= 2) filer->readPoint3d(&align);
  filer->readString(path);
  JScript script;
  CAcOpr::readItem(filer, script);
  if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
  AcArray<void*> plan, threeD;
  bool degenerate = false;
  es = ReadList(filer, plan, &degenerate);
  if (es == Acad::eOk) es = ReadList(filer, threeD, nullptr);
  if (es != Acad::eOk) {
    // ReadList leaves behind what it read before failing, and nothing else owns those entities
    // yet.
    ClearKept(plan);
    ClearKept(threeD);
    return es;
  }
  // A copy is filled by the id translation from its source's stream: it keeps the
  // identifier it was given, or gets a fresh one, never the source's.
  if (filer->filerType() != AcDb::kIdXlateFiler)
    m_sUniqueID = guid;
  else if (m_sUniqueID.empty())
    m_sUniqueID = CStringOpr::GetGUID();
  m_ptCenter = centre;
  m_ptAlign = align;
  m_script = script;
  m_script.m_sFilePath = path;
  // The old entities are freed first, then the members take over the pointers; the local arrays do
  // not delete them when they go.
  ClearKept(m_aPlan);
  ClearKept(m_a3D);
  m_aPlan = plan;
  m_a3D = threeD;
  if (degenerate) m_bReDraw = 1;
  // A script read from a file is the drawing's, not the user's: the trust rule decides.
  if (filer->filerType() == AcDb::kFileFiler) m_bGiven = false;
  // A copy has taken its source's extended data: its origin is put back over it.
  if (m_bCopyOrigin) {
    // Dropped before use, so the origin is put back for this one filling and a later read keeps
    // what its own stream brings.
    m_bCopyOrigin = false;
    SetOrigin(m_sCopyOrigin, filer->database());
  }
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbJScript3D::dxfOutFields(AcDbDxfFiler* filer) const {
  assertReadEnabled();
  Acad::ErrorStatus es = AcDbCurve::dxfOutFields(filer);
  if (es != Acad::eOk) return es;
  filer->writeString(100, "AcDbJScript3D");
  // This class adds its marker and version to DXF; the script and the kept entities go through
  // dwgOutFields.
  filer->writeInt16(70, kVersion);
  return filer->filerStatus();
}

Acad::ErrorStatus AcDbJScript3D::dxfInFields(AcDbDxfFiler* filer) {
  assertWriteEnabled();
  Acad::ErrorStatus es = AcDbCurve::dxfInFields(filer);
  if (es != Acad::eOk) return es;
  return ReadDxfVersion(filer, "AcDbJScript3D", kVersion);
}

// ---- origin ----

std::string AcDbJScript3D::Origin() const {
  std::string origin;
  bool in = false;
  // Extended data is a flat run of groups in which a 1001 names an application and opens its
  // section, up to the next 1001. The 1000 texts in our section are the pieces SetOrigin cut,
  // joined again in order.
  for (const AcDbDxfGroup& g : cadhostXData()) {
    if (g.code == 1001) in = g.text == cadhost::kScriptOriginApp;
    else if (in && g.code == 1000) origin += g.text;
  }
  return origin;
}

void AcDbJScript3D::SetOrigin(const std::string& origin, AcDbDatabase* db) {
  // Copies the groups of other applications and leaves out our section with its 1001 heading. An
  // empty origin therefore removes the old one.
  std::vector<AcDbDxfGroup> kept;
  bool in = false;
  for (const AcDbDxfGroup& g : cadhostXData()) {
    if (g.code == 1001) in = g.text == cadhost::kScriptOriginApp;
    if (!in) kept.push_back(g);
  }
  if (!origin.empty()) {
    // The application name has to be registered in the drawing that holds the data. TakeCopyOrigin
    // passes no database; dwgInFields sets the origin again with one.
    if (db) CAcOpr::RegApp(cadhost::kScriptOriginApp, db);
    AcDbDxfGroup app;
    app.code = 1001;
    app.text = cadhost::kScriptOriginApp;
    kept.push_back(app);
    // A text group holds 255 bytes; a long path is split where no character is cut.
    for (size_t at = 0; at < origin.size();) {
      // 600 plain bytes give pieces of 250, 250 and 100. If a three-byte character starts at
      // offset 249, the byte at 250 is a continuation (10xxxxxx), so the piece ends at 249.
      // Stopping at one byte keeps the loop moving.
      size_t n = std::min<size_t>(250, origin.size() - at);
      while (n > 1 && at + n < origin.size() && (static_cast<unsigned char>(origin[at + n]) & 0xC0) == 0x80) --n;
      AcDbDxfGroup piece;
      piece.code = 1000;
      piece.text = origin.substr(at, n);
      kept.push_back(piece);
      at += n;
    }
  }
  cadhostSetXDataGroups(std::move(kept));
}

std::string AcDbJScript3D::OriginOfCopy() const {
  // The person's own script of this session brings no origin of its own.
  return m_bGiven ? Origin() : cadhost::ScriptOriginOfCopy(database(), Origin());
}

void AcDbJScript3D::KeepOrigin(const std::string& origin) {
  if (origin.empty()) return;
  m_bGiven = false;
  // An entity not yet in a drawing has no database, so the name is registered in the working one.
  AcDbDatabase* db = database() ? database() : acdbHostApplicationServices()->workingDatabase();
  SetOrigin(origin, db);
}

// Sets the origin now and also stores it: a copy filled later by id translation has its extended
// data overwritten, and dwgInFields then restores the stored one.
void AcDbJScript3D::TakeCopyOrigin(const AcDbJScript3D& source) {
  m_bGiven = source.m_bGiven;
  m_sCopyOrigin = source.OriginOfCopy();
  m_bCopyOrigin = true;
  SetOrigin(m_sCopyOrigin, nullptr);
}

Acad::ErrorStatus AcDbJScript3D::subDeepClone(AcDbObject* owner, AcDbObject*& clone,
                                              AcDbIdMapping& map, bool primary) const {
  Acad::ErrorStatus es = AcDbPlan3D::subDeepClone(owner, clone, map, primary);
  if (auto* copy = es == Acad::eOk ? AcDbJScript3D::cast(clone) : nullptr) copy->TakeCopyOrigin(*this);
  return es;
}

Acad::ErrorStatus AcDbJScript3D::subWblockClone(AcRxObject* owner, AcDbObject*& clone,
                                                AcDbIdMapping& map, bool primary) const {
  Acad::ErrorStatus es = AcDbPlan3D::subWblockClone(owner, clone, map, primary);
  if (auto* copy = es == Acad::eOk ? AcDbJScript3D::cast(clone) : nullptr) copy->TakeCopyOrigin(*this);
  return es;
}

// ---- drawing and the other host operations ----

bool AcDbJScript3D::subWorldDraw(AcGiWorldDraw* draw) {
  m_bDrawing = true;
  ReDraw(1);
  m_bDrawing = false;
  // Tested before the copies are made, so leaving here has nothing to free.
  if (draw->regenAbort()) return true;
  // The call also fills in m_nViewKind, by which subGetGeomExtents later chooses between the plan
  // and the 3D list.
  AcArray<void*> copies = ExplodeEntity(0, nullptr, draw, &m_nViewKind);
  if (copies.isEmpty()) return false;
  AcGiSubEntityTraits& traits = draw->subEntityTraits();
  // Entities that only carry a tool tip's text are drawn when tool tips are switched on.
  const bool tips = CADSTDGlobeInfo()->GetAttViewTip() == 1;
  for (int i = 0; i < copies.length(); ++i) {
    auto* e = static_cast<AcDbEntity*>(copies[i]);
    if (!tips && !CAcOpr::GetXdata(e, "TOOLTIP").empty()) continue;
    // The copy draws in this entity's context, so its layer, linetype and colour are set before
    // worldDraw; without that it would show with the traits of the one before.
    if (!e->layerId().isNull()) traits.setLayer(e->layerId());
    if (!e->linetypeId().isNull()) {
      traits.setLineType(e->linetypeId());
      traits.setLineWeight(e->lineWeight());
    }
    traits.setLineTypeScale(e->linetypeScale());
    traits.setColor(static_cast<uint16_t>(e->colorIndex()));
    e->worldDraw(draw);
  }
  // Frees the copies skipped as tool tips as well as those drawn.
  CAcEntOpr::DeleteEntity(copies);
  return true;
}

void AcDbJScript3D::subList() const {
  AcDbCurve::subList();
  std::string handler;
  // A script with a "list" handler prints its own listing; the centre and the variables follow if
  // there is none or it does not succeed.
  if (m_script.m_mapMessages.Lookup("list", handler) && RunHandler(handler)) return;
  acutPrintf("\n\t\t\t\t\t\t\t\t中心点 %.3f, %.3f, %.3f", m_ptCenter.x, m_ptCenter.y, m_ptCenter.z);
  for (int i = 0; i < m_script.m_variables.GetSize(); ++i) {
    const JVariable& v = m_script.m_variables[i];
    acutPrintf("\n\t\t\t\t\t\t\t\t%s %s", v.GetViewInfo().c_str(), v.GetValue().c_str());
  }
}

Acad::ErrorStatus AcDbJScript3D::subGetOsnapPoints(int osnapMode, intptr_t gsMarker,
                                                   const AcGePoint3d& pick, const AcGePoint3d& last,
                                                   const AcGeMatrix3d& view,
                                                   AcGePoint3dArray& points,
                                                   AcDbIntArray& geomIds) const {
  points.append(m_ptCenter);
  // The copies are made for this query and freed below. With no place given for the view kind, the
  // one found by the last draw is not handed over for change.
  AcArray<void*> copies =
      const_cast<AcDbJScript3D*>(this)->ExplodeEntity(0, nullptr, nullptr, nullptr);
  for (int i = 0; i < copies.length(); ++i)
    static_cast<AcDbEntity*>(copies[i])->getOsnapPoints(osnapMode, gsMarker, pick, last, view,
                                                        points, geomIds);
  CAcEntOpr::DeleteEntity(copies);
  return Acad::eOk;
}

namespace {

AcGePoint3d VarPoint(const JVariable& v) {
  JPoint3d p;
  p.SetDataByString(v.GetValue(), ",");
  return AcGePoint3d(p.x, p.y, p.z);
}

std::string PointText(const AcGePoint3d& p) {
  return CStringOpr::TrimZero(p.x, -1, 1) + "," + CStringOpr::TrimZero(p.y, -1, 1) + "," +
         CStringOpr::TrimZero(p.z, -1, 1);
}

// The point of a grip: a point variable (row -1) or a row of a point table; false when
// the row is gone.
bool GripPoint(const JVariable& v, int row, AcGePoint3d& p) {
  if (row < 0) {
    p = VarPoint(v);
    return true;
  }
  JPoint3dArray rows;
  v.GetValue(rows, 0);
  if (row >= rows.GetSize()) return false;
  p = AcGePoint3d(rows[row].x, rows[row].y, rows[row].z);
  return true;
}

void SetGripPoint(JVariable& v, int row, const AcGePoint3d& p) {
  if (row < 0) {
    v.SetValue(PointText(p));
    return;
  }
  // The table is stored as one value, so it is read whole, one row is replaced and the whole is
  // written back.
  JPoint3dArray rows;
  v.GetValue(rows, 0);
  if (row >= rows.GetSize()) return;
  rows[row] = JPoint3d(p.x, p.y, p.z);
  v.SetValue(rows, 0);
}

}  // namespace

void AcDbJScript3D::PointGrips(std::vector<std::pair<int, int>>& grips) const {
  CIntArray vars, rows;
  // Gives pairs of variable and row. subMoveGripPointsAt looks up the index of a dragged grip in
  // this same order, so both must use this list.
  m_script.m_variables.GetPointVar(1, vars, rows, -1);
  for (size_t i = 0; i < vars.size() && i < rows.size(); ++i) grips.push_back({vars[i], rows[i]});
}

Acad::ErrorStatus AcDbJScript3D::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray&,
                                                  AcDbIntArray&) const {
  points.removeAll();
  std::vector<std::pair<int, int>> grips;
  PointGrips(grips);
  // Point variables are held relative to the align point, which is shown at the centre. With
  // centre (10,5) and align (2,1) the shift is (8,4), and the point (3,3) has its grip at (11,7).
  // Heights are not shifted.
  const AcGeVector3d shift(m_ptCenter.x - m_ptAlign.x, m_ptCenter.y - m_ptAlign.y, 0);
  for (const auto& g : grips) {
    AcGePoint3d p;
    if (GripPoint(m_script.m_variables[g.first], g.second, p)) points.append(p + shift);
  }
  // The centre comes after the point grips, the place where subMoveGripPointsAt expects it.
  if (m_script.IsValidAct(-1) && m_script.GetAction(-1).m_bDragLast) points.append(m_ptCenter);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbJScript3D::subMoveGripPointsAt(const AcDbIntArray& indices,
                                                     const AcGeVector3d& offset) {
  // Returns before write access is asked for, so a drag of next to nothing neither changes the
  // entity nor runs the script.
  if (offset.length() < 1e-5 || indices.isEmpty()) return Acad::eOk;
  assertWriteEnabled();
  std::vector<std::pair<int, int>> grips;
  PointGrips(grips);
  for (int k = 0; k < indices.length(); ++k) {
    const int g = indices[k];
    // The centre's index lies one past this list; it is passed over here and handled after the
    // loop.
    if (g < 0 || g >= static_cast<int>(grips.size())) continue;
    JVariable& v = m_script.m_variables[grips[static_cast<size_t>(g)].first];
    const int row = grips[static_cast<size_t>(g)].second;
    AcGePoint3d p;
    // Read afresh for each grip, since the redraw for the grip before may have changed the
    // variables.
    if (!GripPoint(v, row, p)) continue;
    // The variable's projection takes the drag in the drawing's plan into the plane or
    // along the line its point belongs to (an elevation, a slope line). The shift to the
    // grip's place and back cancels out.
    const JPoint3d d =
        JVariable::MovePtByProject(v.m_sUnit, JPoint3d(offset.x, offset.y, offset.z));
    SetGripPoint(v, row, p + AcGeVector3d(d.x, d.y, d.z));
    m_bReDraw = 1;
    const int before = m_script.m_nRun4;
    // Tells the run which grip was dragged, counted from one, so grip 0 gives 1. The old value
    // returns afterwards, so later runs do not take themselves for a drag.
    m_script.m_nRun4 = g + 1;
    ReDraw(1);
    m_script.m_nRun4 = before;
  }
  const int centreGrip = static_cast<int>(grips.size());
  if (m_script.IsValidAct(-1) && m_script.GetAction(-1).m_bDragLast && indices.contains(centreGrip))
    m_ptCenter += offset;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbJScript3D::subMoveStretchPointsAt(const AcDbIntArray& indices,
                                                        const AcGeVector3d& offset) {
  AcDbCurve::subMoveStretchPointsAt(indices, offset);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbJScript3D::subTransformBy(const AcGeMatrix3d& m) {
  assertWriteEnabled();
  std::string handler;
  if (!MayRun()) {
    // The script may not run: the entity moves as it is shown.
    m_ptCenter.transformBy(m);
  } else if (m_script.m_mapMessages.Lookup("transformby", handler)) {
    // The host's matrix entry by entry, as the script's matrix text reads it.
    JMatrix jm;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) jm.m[r][c] = m(r, c);
    // For a handler named onMove this makes two lines, the matrix as a local and onMove(mat). A
    // Lua local is seen just in its own chunk, so both go into one call.
    std::vector<std::string> lines = {"local mat = matrix(\"" + jm.GetDataToString(",") + "\")",
                                      handler + "(mat)"};
    ExecuteScript(lines, 0);
  } else {
    std::vector<std::pair<int, int>> grips;
    PointGrips(grips);
    // The points move and the centre is left alone. The grip adds the centre's shift to its point,
    // so moving both by 5 would carry it 10.
    if (!grips.empty()) {
      bool moved = false;
      for (const auto& g : grips) {
        JVariable& v = m_script.m_variables[g.first];
        AcGePoint3d before;
        if (!GripPoint(v, g.second, before)) continue;
        AcGePoint3d after = before;
        after.transformBy(m);
        // A point the matrix leaves in place is not rewritten, and if none moves the script does
        // not run.
        if (after.distanceTo(before) > 1e-5) {
          SetGripPoint(v, g.second, after);
          moved = true;
        }
      }
      if (moved) {
        m_bReDraw = 1;
        // Once for all points together, unlike a grip drag, which redraws for each.
        ReDraw(1);
      }
    } else {
      m_ptCenter.transformBy(m);
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbJScript3D::subExplode(AcDbVoidPtrArray& entities) const {
  // The first argument is 1 here, where the calls for drawing and snapping pass 0. The entities go
  // to the caller and are not freed.
  AcArray<void*> fresh =
      const_cast<AcDbJScript3D*>(this)->ExplodeEntity(1, nullptr, nullptr, nullptr);
  entities.append(fresh);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbJScript3D::subGetGeomExtents(AcDbExtents& extents) const {
  // Where the kept entities are shown: moved from the script's origin to the centre.
  extents = CAcEntOpr::GetGeomExtents(m_nViewKind ? m_a3D : m_aPlan);
  // With nothing kept there is no box; adding the centre to an unset one would give a false place.
  if (!extents.isValid()) return Acad::eInvalidExtents;
  const AcGeVector3d to = m_ptCenter.asVector();
  // A kept box from (-1,-1) to (1,1) with its centre at (10,5) is reported as (9,4) to (11,6).
  extents = AcDbExtents(extents.minPoint() + to, extents.maxPoint() + to);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbJScript3D::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                  AcGePoint3dArray& points, intptr_t thisGsMarker,
                                                  intptr_t otherGsMarker) const {
  // Stays eOk when no plan entity is kept. This form tries at most the first 30 and gathers their
  // points in one list.
  Acad::ErrorStatus es = Acad::eOk;
  for (int i = 0; i < m_aPlan.length() && i < 30; ++i)
    es = static_cast<AcDbEntity*>(m_aPlan[i])
             ->intersectWith(other, type, points, thisGsMarker, otherGsMarker);
  return es;
}

Acad::ErrorStatus AcDbJScript3D::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                                  const AcGePlane& plane, AcGePoint3dArray& points,
                                                  intptr_t thisGsMarker,
                                                  intptr_t otherGsMarker) const {
  Acad::ErrorStatus es = Acad::eOk;
  // Unlike the form without a plane, this one goes through the whole plan list.
  for (int i = 0; i < m_aPlan.length(); ++i)
    es = static_cast<AcDbEntity*>(m_aPlan[i])
             ->intersectWith(other, type, plane, points, thisGsMarker, otherGsMarker);
  return es;
}
