#pragma once
// The script entity: keeps a script, its variables, a placement and the entities of the
// script's last run (one list for plan views, one for 3-D views) in the drawing, and
// shows those kept entities where it stands. A drawing opens without running anything;
// the script runs again when its variables change, and only where the host's trust rule
// allows a script kept in that drawing to run.
#include <string>
#include <vector>

#include "QuorCADStd/AcDbPlan3D.h"
#include "QuorFrame/JScript.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcGePoint3d.h"

class CRunJScriptOut;

class QUORCADSTD_EXPORT AcDbJScript3D : public AcDbPlan3D {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  static AcDbJScript3D* cast(const AcRxObject* p) {
    return p && desc() && p->isKindOf(desc()) ? (AcDbJScript3D*)(p) : nullptr;
  }
  static void rxInit();
  static void rxUninit();
  // The filed form this build writes.
  static constexpr int kVersion = 2;

  AcDbJScript3D();
  ~AcDbJScript3D() override;

  JScript GetScript() const;
  JScript* GetScriptPtr();
  // Gives the entity a script (the editor's ".~~tmp" copy keeps its own path), a GUID
  // when it has none, and asks for a rebuild. A script given this way is the user's own
  // and runs; one read from a file runs only where the trust rule allows.
  void SetScript(const JScript& script);
  AcGePoint3d GetCenter() const;
  void SetCenter(const AcGePoint3d& centre);
  AcGePoint3d GetAlign() const;
  void SetAlign(const AcGePoint3d& align);
  int GetReDraw() const { return m_bReDraw; }
  void SetReDraw(int redraw) { m_bReDraw = redraw; }
  void AlignToCenter() {}
  void AlignToCenter(AcGeVector3d) {}
  // The kept entities, in the script's own coordinates.
  const AcArray<void*>& PlanEntities() const { return m_aPlan; }
  const AcArray<void*>& Entities3D() const { return m_a3D; }
  // Replaces the kept lists; the entity takes the entities over.
  void SetKeptEntities(const AcArray<void*>& plan, const AcArray<void*>& threeD);
  // Why the last run did not give new entities ("" after a good run).
  const std::string& LastRunError() const { return m_sLastError; }

  // ---- running the kept script ----
  // Rebuilds the kept lists when the redraw flag is set or both are empty; 1 when the
  // script ran.
  int ReDraw(int forDrawing);
  // Runs the script and replaces the kept lists; 1 on a good run. A run that is refused
  // or fails keeps the lists it had (the error marker only stands in for nothing at all).
  int ExecuteScript(int forDrawing);
  int ExecuteScript(std::vector<std::string>& lines, int forDrawing);
  // Runs the script and draws its output into the entity's drawing.
  int ExecuteScriptDb();
  int ExecuteScriptDb(std::vector<std::string>& lines);
  // The entities to show (run 0: copies of the kept ones) or to explode (run 1: a fresh
  // run), moved to the centre; the caller owns them.
  AcArray<void*> ExplodeEntity(int run, AcGePoint3d* base, AcGiWorldDraw* draw, int* viewKind);
  AcArray<void*> Create2dEntity(CRunJScriptOut& out, std::vector<std::string>& lines,
                                AcGePoint3d* base, int forDrawing);
  AcArray<void*> Create2dEntity(CRunJScriptOut& out, AcGePoint3d* base, int forDrawing);
  AcArray<void*> Create3dEntity(CRunJScriptOut& out, std::vector<std::string>& lines,
                                AcGePoint3d* base, int forDrawing);
  AcArray<void*> Create3dEntity(CRunJScriptOut& out, AcGePoint3d* base, int forDrawing);
  // One run into the collector; 1 on success. Refused (0) where the trust rule forbids.
  int ExecuteScript2D(CRunJScriptOut& out, int databaseRun, std::vector<std::string>& lines);
  int ExecuteScript3D(CRunJScriptOut& out, int databaseRun, std::vector<std::string>& lines);
  // Whether the kept script may run now (asked once per drawing and script). A draw
  // never asks: it runs a drawing's script only from a trusted folder.
  int MayRun() const;
  int MayRunWithoutAsking() const;
  // The code of the script, without its variable values: what trust is given to.
  std::string CodeText() const;
  // The drawing the script was copied from, kept with the entity, when that drawing was
  // not trusted ("" for a script of this drawing). It keeps that drawing's trust until
  // the person confirms the script here.
  std::string Origin() const;
  // The origin a copy of this script carries into another drawing (through the model,
  // JScript::m_sOriginDrawing): "" when it may run wherever the person's own may.
  std::string OriginOfCopy() const;
  // Made again from a script that came from origin: the script is not the person's,
  // and keeps that drawing's trust.
  void KeepOrigin(const std::string& origin);

  // ---- host operations ----
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  bool subWorldDraw(AcGiWorldDraw* draw) override;
  Acad::ErrorStatus subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                 bool primary) const override;
  Acad::ErrorStatus subWblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                   bool primary) const override;
  void subList() const override;
  Acad::ErrorStatus subGetOsnapPoints(int osnapMode, intptr_t gsMarker, const AcGePoint3d& pick,
                                      const AcGePoint3d& last, const AcGeMatrix3d& view,
                                      AcGePoint3dArray& points,
                                      AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                     AcDbIntArray& geomIds) const override;
  Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices,
                                        const AcGeVector3d& offset) override;
  Acad::ErrorStatus subMoveStretchPointsAt(const AcDbIntArray& indices,
                                           const AcGeVector3d& offset) override;
  Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus subIntersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                     AcGePoint3dArray& points, intptr_t thisGsMarker,
                                     intptr_t otherGsMarker) const override;
  Acad::ErrorStatus subIntersectWith(const AcDbEntity* other, AcDb::Intersect type,
                                     const AcGePlane& plane, AcGePoint3dArray& points,
                                     intptr_t thisGsMarker, intptr_t otherGsMarker) const override;

 private:
  // The kept script run with the custom-entity flags of a plan (threeD 0) or 3-D run.
  int ExecuteScriptIn(CRunJScriptOut& out, int databaseRun, std::vector<std::string>& lines, int threeD);
  void ClearKept(AcArray<void*>& list);
  void PutErrorMarker();
  // Runs a message handler of the script ("list"); 1 when it ran.
  int RunHandler(const std::string& handler) const;
  // The grips of the point variables: (variable, -1) for a point, (variable, row) for
  // each row of a point table, in variable order.
  void PointGrips(std::vector<std::pair<int, int>>& grips) const;

  AcArray<void*> m_aPlan;
  AcArray<void*> m_a3D;
  AcGePoint3d m_ptCenter;
  JScript m_script;
  AcGePoint3d m_ptAlign;
  int m_bReDraw = 0;
  // Set for a script given in this session (and its copies); never filed.
  bool m_bGiven = false;
  mutable std::string m_sLastError;
  // Set while a draw pass rebuilds: no question is asked in the middle of drawing.
  bool m_bDrawing = false;
  // The origin a copy takes once it has read its source's fields.
  bool m_bCopyOrigin = false;
  std::string m_sCopyOrigin;
  void TakeCopyOrigin(const AcDbJScript3D& source);
  void SetOrigin(const std::string& origin, AcDbDatabase* db);
};
