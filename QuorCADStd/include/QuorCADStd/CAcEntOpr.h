#pragma once
// Operations on drawing entities: static members only, no state between calls.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcRxClass.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbEllipse.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbSpline.h"
#include "cadhost/AcGeCircArc3d.h"
#include "cadhost/AcGeEllipArc3d.h"
#include "cadhost/AcGeLineSeg3d.h"
#include "cadhost/AcGeNurbCurve3d.h"

class QUORCADSTD_EXPORT CAcEntOpr {
 public:
  CAcEntOpr() = default;
  virtual ~CAcEntOpr();

  // Matrix transforms. The pointer form expects the entity open for write and leaves it
  // open; the id form opens and closes it. 1 when the transform was applied.
  static int Transform(AcDbEntity* entity, AcGeMatrix3d matrix);
  static int Transform(AcDbObjectId id, AcGeMatrix3d matrix);
  static void Transform(AcArray<void*>& entities, AcGeMatrix3d matrix);
  static void Transform(AcArray<AcDbObjectId>& ids, AcGeMatrix3d matrix);

  // Clearing erases database-resident entities (undoable; cancelling brings them back).
  // Deleting destroys entities the caller owns that are in no database.
  static Acad::ErrorStatus ClearEntity(AcDbObjectId id);
  // eOk when every id was cleared (and for an empty list), else the first failure.
  static Acad::ErrorStatus ClearEntity(AcArray<AcDbObjectId> ids);
  static void CancelClearEntity(AcDbObjectId id);
  static void CancelClearEntity(AcArray<AcDbObjectId> ids);
  static void ClearNullEntity(AcArray<AcDbObjectId>& ids);
  static void RemoveErasedEntity(AcArray<AcDbObjectId>& ids);
  static int IsErasedEntity(AcDbObjectId id);
  static void DeleteEntity(AcArray<void*>& entities);
  static void DeleteEntity(std::vector<AcDbEntity*>& entities);
  static void DeleteEntity(AcDbEntity* entity);
  static void RemoveNullPtr(AcArray<void*>& entities);

  // ---- colours and copied properties ----
  // A suite colour number as a host colour: 0 to 256 are indexes, above that true colours.
  static AcCmColor AcColor(int colour);
  // The entity's colour index, its layer's when it is by layer.
  static int GetColorIndex(AcDbEntity* entity);
  static int SetColorIndex(AcDbEntity* entity, int colour);
  static int SetColorIndex(AcArray<void*>& entities, int colour);
  // Colour, layer, line type and its scale, visibility (target open for write).
  static void SetAcDbEntityProp(AcDbEntity* target, const AcDbEntity* source);
  static void SetAcDbTextProp(AcDbText* target, const AcDbText* source);
  static void SetAcDbAttributeProp(AcDbAttribute* target, const AcDbAttribute* source);
  static void SetLineTypeScale(AcArray<void*>& entities, double scale);

  // The line type record of that name in the drawing (which must be given), or null.
  static AcDbObjectId GetLineId(AcDbDatabase* db, const char* name);

  // ---- copies ----
  // Deep-clones the entity into the owner (a block record of the working drawing); the
  // clone's id goes to clone, which stays as it was when nothing was cloned.
  static void CloneEntity(AcDbObjectId source, AcDbObjectId owner, AcDbObjectId& clone);

  // ---- curves, polylines, vertices and groups (added below this line) ----
  // Drawing curves as free-standing geometry curves the caller deletes; null when there is
  // nothing to convert. A polyline with a degenerate segment converts to null.
  static AcGeLineSeg3d* LineDb2GE(AcDbLine* line);
  static AcGeCircArc3d* ArcDb2Ge(AcDbArc* arc);
  static AcGeCircArc3d* CircleDb2Ge(AcDbCircle* circle);
  static AcGeEllipArc3d* EllipseDb2Ge(AcDbEllipse* ellipse);
  static AcGeNurbCurve3d* SplineDb2Ge(AcDbSpline* spline);
  static AcGeCurve3d* ConvertPolylineToGeCurve3d(AcDbPolyline* pline);
  static AcGeCurve3d* ConvertDbCurveToGeCurve(AcDbCurve* curve);
  static AcGeCurve3d* ConvertDbCurveToGeCurve(AcDbObjectId id);

  // Curves as lightweight polylines: lines, arcs and circles exactly, other curves sampled
  // every step along them. A step <= 0 converts nothing; a step so small that a curve
  // would take more than kMaxSampledVertices vertices is raised to fit.
  static constexpr int kMaxSampledVertices = 100000;
  static AcDbPolyline* ConverToPline(AcDbCurve* curve, double step);
  static AcDbObjectId ConverToPline(AcDbObjectId id, int erase, double step);
  static AcArray<AcDbObjectId> ConverToPline(AcArray<AcDbObjectId>& ids, int erase, double step);
  static int ConverToPline(AcArray<void*>& entities, double step);
  static AcDbPolyline* Db2DPlineToPline(AcDb2dPolyline* pline, double step);

  // Joining polylines whose ends meet within tol; a chain whose ends meet is closed.
  static int Reverse(AcDbPolyline* pline);
  static AcArray<AcDbObjectId> MergePline(AcArray<AcDbObjectId> ids, double tol, int erase);
  static void MergePline(AcArray<void*>& entities, double tol);
  static AcArray<AcDbObjectId> MergerCurve(AcArray<AcDbObjectId> ids, double flag);
  // One polyline for a 2-D polyline, built in the source's own block record.
  static AcDbObjectId Db2DPlineToPline(AcDbObjectId id);

  // Cutting a polyline at points into free-standing pieces appended to pieces; the
  // points are put in order along the polyline.
  static int SplitPline(AcArray<void*>& pieces, AcDbPolyline* pline, AcGePoint3dArray& points);
  // 0 (nothing appended) for an empty point list, else 1.
  static int BreakPline(AcArray<void*>& pieces, AcDbPolyline* pline, AcGePoint3dArray& points);

  // Vertex lists of line-like curves; a closed one ends with its first point again.
  static int GetLinePoints(AcDbLine* line, AcGePoint3dArray& points);
  static int GetPolylinePoints(AcDbPolyline* pline, AcGePoint3dArray& points);
  static int Get2dPolylinePoints(AcDb2dPolyline* pline, AcGePoint3dArray& points);
  static int Get3dPolylinePoints(AcDb3dPolyline* pline, AcGePoint3dArray& points);
  static int GetXLinePointArray(AcDbEntity* entity, AcGePoint3dArray& points);
  static int GetXLinePointArray(AcDbObjectId id, AcGePoint3dArray& points);
  static AcGePoint3dArray GetXLinePointArray(AcDbEntity* entity);
  static AcGePoint3dArray GetXLinePointArray(AcDbObjectId id);
  static AcGePoint3dArray Get2DPlineVertexPt(AcDbObjectId id, double spacing);
  static int Set2dPolylineWidth(AcDb2dPolyline* pline, double width);
  static int SetCurveLinewidth(AcDbCurve* curve, double& width);

  // Named groups.
  static AcDbObjectId GetGroupId(AcDbObjectId entity);
  static int GetGroupId(AcArray<AcDbObjectId>& ids, AcDbObjectId entity);
  static AcDbObjectId GetGroupId(std::string name, AcDbDatabase* db);
  static AcArray<AcDbObjectId> GetAllGroup(AcDbDatabase* db);
  static AcArray<AcDbObjectId> GroupMembers(AcDbObjectId group);
  static int GetGroupIdArray(AcArray<AcDbObjectId>& ids, AcDbObjectId group);
  static std::string GetGroupName(AcDbObjectId group);
  static int GetGroupName(std::vector<std::string>& names, AcDbObjectId entity);
  static int GetGroup(AcArray<AcDbObjectId>& ids, AcDbObjectId entity, AcDbDatabase* db, std::string name);
  static int GetGroup(AcDbObjectId& group, AcDbObjectId entity, AcDbDatabase* db, std::string name);
  static AcDbObjectId CreateGroup(AcArray<AcDbObjectId> ids, std::string name);
  static int AddItemToGroup(std::string name, AcArray<AcDbObjectId> ids);
  static int AddItemToGroup(std::string name, AcDbObjectId entity);
  static int AddItemToGroup(AcDbObjectId group, AcDbObjectId entity);
  static int AddItemToGroup(AcDbObjectId group, AcArray<AcDbObjectId> ids);
  static int RemoveItemFromGroup(AcDbObjectId group, AcDbObjectId entity);
  static int RemoveItemFromGroup(std::string name, AcDbObjectId entity);
  static int RemoveItemFromGroup(AcDbObjectId group, AcArray<AcDbObjectId> ids);
  static int RemoveItemFromGroup(std::string name, AcArray<AcDbObjectId> ids);
  static Acad::ErrorStatus DelGroup(AcDbObjectId entity);
  static int ExplodeGroup(AcDbObjectId group);
  static int ExplodeGroup(std::string name, AcDbDatabase* db);
  static int GroupRename(std::string oldName, std::string newName, AcDbDatabase* db);

  // ---- look-up, selection, copies and transforms, draw order, exploding (added below this line) ----
  // Radians, counter-clockwise about the Z axis through the base point.
  static void RotateEntity(AcDbEntity* entity, AcGePoint3d base, double angle);

  // Look-up. Class names are run-time class names ("AcDbLine"); derived classes count.
  // Every entity of the model space.
  static AcArray<AcDbObjectId> GetAllEntId(AcDbDatabase* db);
  static AcArray<AcDbObjectId> GetEntByClass(AcArray<AcDbObjectId>& ids, std::string className);
  static AcArray<AcDbObjectId> GetEntByClass(AcArray<AcDbObjectId> ids, AcRxClass* cls);
  // Every entity of every block record (definitions, model and paper spaces).
  static AcArray<AcDbObjectId> GetEntByClass(std::string className, AcDbDatabase* db);
  // Names joined by commas, each a DXF name or a class name, case ignored; "" takes all.
  static AcArray<AcDbObjectId> GetEntByDxfName(AcArray<AcDbObjectId>& ids, std::string names);
  // The first extended-data text under the application equals value ("*": is not
  // empty). With remove non-zero the matches leave the input list.
  static AcArray<AcDbObjectId> GetEntByXData(AcArray<AcDbObjectId>& ids, std::string app, std::string value,
                                             int remove);
  static AcArray<void*> GetEntByXData(AcArray<void*>& entities, std::string app, std::string value, int remove);
  // Every pair must hold (an empty value: any data of the application; an empty
  // application: no test), and one of the classes when any is given.
  static AcArray<AcDbObjectId> GetEntIds(AcArray<AcDbObjectId>& ids, const std::vector<std::string>& apps,
                                         const std::vector<std::string>& values,
                                         const std::vector<std::string>& classNames);
  static AcArray<AcDbObjectId> GetEntIds(AcArray<AcDbObjectId>& ids, std::string app, std::string value,
                                         std::string className);
  // The same over the model space of the database, which must be given.
  static AcArray<AcDbObjectId> GetEntIds(const std::vector<std::string>& apps, const std::vector<std::string>& values,
                                         const std::vector<std::string>& classNames, AcDbDatabase* db);
  static AcArray<AcDbObjectId> GetEntIds(const std::vector<std::string>& apps, const std::vector<std::string>& values,
                                         std::string className, AcDbDatabase* db);
  static AcArray<AcDbObjectId> GetEntIds(std::string app, std::string value, std::string className,
                                         AcDbDatabase* db);
  // The current space's entities of exactly that class (any with ""); their number.
  static int LoadAllEntity(AcArray<AcDbObjectId>* ids, std::string className, AcDbDatabase* db);
  static int IsType(AcDbObjectId id, AcRxClass* cls);

  // Selection and picks, from the user or the drawing; found ids are appended.
  static int GetSelId(std::string prompt, AcDbObjectId& id, AcGePoint3d* pickPoint);
  static int GetSelIdArray(AcArray<AcDbObjectId>& ids, std::string filter);
  // A window (crossing non-zero: a crossing) by two world corners. With keep non-zero
  // and a place (an ads_name) the set stays open and is the caller's to free.
  static void GetSelIdArray(AcArray<AcDbObjectId>& ids, AcGePoint3d first, AcGePoint3d second, std::string filter,
                            int crossing, int keep, int64_t* set);
  // Entities crossing the square of half side tolerance*sqrt(2)/2 round the point.
  static AcDbObjectId GetObjectId(AcGePoint3d point, double tolerance);
  static AcDbObjectId GetObjectId(AcGePoint3d point, std::string className, double tolerance);
  static int GetObjectId(AcGePoint3d point, AcArray<AcDbObjectId>& ids, double tolerance);
  static int GetObjectId(AcGePoint3d point, std::string className, AcArray<AcDbObjectId>& ids, double tolerance);

  // Copies and transforms. Pointer lists returned hold entities in no database (the
  // caller's); id copies go to the source's own drawing.
  static AcArray<void*> CloneEntity(const AcArray<void*>& entities);
  static AcArray<void*> CopyEntity(const AcArray<void*>& entities, AcGePoint3d from, AcGePoint3d to);
  static AcArray<AcDbObjectId> CopyEntity(const AcArray<AcDbObjectId>& ids, AcGePoint3d from, AcGePoint3d to);
  static AcDbObjectId CopyEntity(AcDbObjectId id, AcGePoint3d from, AcGePoint3d to);
  static AcDbEntity* CopyEntity(const AcDbEntity* entity, AcGePoint3d from, AcGePoint3d to);
  // Mirrored copies about the vertical plane through the line first-second.
  static AcArray<void*> GetMirrorEntity(const AcArray<void*>& entities, AcGePoint3d first, AcGePoint3d second);
  static AcArray<AcDbObjectId> GetMirrorEntity(const AcArray<AcDbObjectId>& ids, AcGePoint3d first,
                                               AcGePoint3d second);
  static AcDbObjectId GetMirrorEntity(AcDbObjectId id, AcGePoint3d first, AcGePoint3d second);
  static AcDbEntity* GetMirrorEntity(AcDbEntity* entity, AcGePoint3d first, AcGePoint3d second);
  // Mirrored in place.
  static AcArray<void*> MirrorEntity(const AcArray<void*>& entities, AcGePoint3d first, AcGePoint3d second);
  static AcArray<AcDbObjectId> MirrorEntity(const AcArray<AcDbObjectId>& ids, AcGePoint3d first, AcGePoint3d second);
  static AcDbObjectId MirrorEntity(AcDbObjectId id, AcGePoint3d first, AcGePoint3d second);
  static AcDbEntity* MirrorEntity(AcDbEntity* entity, AcGePoint3d first, AcGePoint3d second);
  static void MoveEntity(const AcArray<void*>& entities, AcGePoint3d from, AcGePoint3d to);
  static void MoveEntity(const AcArray<AcDbObjectId>& ids, AcGePoint3d from, AcGePoint3d to);
  static void MoveEntity(AcDbEntity* entity, AcGePoint3d from, AcGePoint3d to);
  static void MoveEntity(AcDbObjectId id, AcGePoint3d from, AcGePoint3d to);
  // Radians, counter-clockwise about the Z axis through the base point.
  static void RotateEntity(AcArray<void*>& entities, AcGePoint3d base, double angle);
  static void RotateEntity(AcArray<AcDbObjectId>& ids, AcGePoint3d base, double angle);
  static void RotateEntity(AcDbObjectId id, AcGePoint3d base, double angle);
  static void ScaleEntity(AcArray<void*>& entities, AcGePoint3d base, double factor);
  static void ScaleEntity(AcArray<AcDbObjectId>& ids, AcGePoint3d base, double factor);
  static void ScaleEntity(AcDbEntity* entity, AcGePoint3d base, double factor);
  static void ScaleEntity(AcDbObjectId id, AcGePoint3d base, double factor);

  // Draw order. The table forms edit the space's sort table (the ids share the first
  // one's space); 1 when it was updated. The others run the host's command.
  static int MoveTop(AcArray<AcDbObjectId>& ids);
  static int MoveTop(AcDbObjectId id);
  static int MoveBottom(AcArray<AcDbObjectId>& ids);
  static int MoveBottom(AcDbObjectId id);
  static void SendEntsToTop(AcDbObjectId id);
  static void SendEntsToBottom(AcDbObjectId id);
  static int SetEntDrawOrder(AcDbObjectId id, int top);

  // Exploding. Explode breaks once into the model space of the source's drawing
  // (the source erased when asked); ExplodeIterate breaks until nothing breaks;
  // ExplodeEntity appends in-memory copies of the simple parts (lightweight polylines
  // and solid hatches kept whole).
  static AcArray<AcDbObjectId> Explode(AcArray<AcDbObjectId>& ids, int erase);
  static AcArray<AcDbObjectId> Explode(AcDbObjectId id, int erase);
  static AcArray<void*> ExplodeIterate(AcDbEntity* entity);
  static AcArray<AcDbObjectId> ExplodeIterate(AcDbObjectId id);
  static AcArray<AcDbObjectId> ExplodeIterate(AcArray<AcDbObjectId> ids);
  static int ExplodeEntity(AcArray<void*>& pieces, AcDbEntity* entity);
  static int ExplodeEntity(AcArray<void*>& pieces, AcDbDatabase* db);

  // ---- colours, extents, intersections, containment (added below this line) ----
  // Recolours in place: the entity's own colour; with a database given, also its
  // attributes and, for a block reference, the entities of its definition (set by block,
  // so each reference shows the colour it was given). The ids recoloured; nothing is
  // exploded or erased.
  static AcArray<AcDbObjectId> SetColor(AcDbObjectId id, int colour, AcDbDatabase* db);
  static AcArray<AcDbObjectId> SetColor(const AcArray<AcDbObjectId>& ids, int colour, AcDbDatabase* db);

  // World boxes: block references by their best fit, texts the host cannot measure by
  // their string's size. 1 when a box was found.
  static int GetGeomExtents(AcDbEntity* entity, AcDbExtents& box);
  static int GetGeomExtents(AcDbObjectId id, AcDbExtents& box);
  static int GetGeomExtents(AcDbObjectId id, AcGePoint3d& low, AcGePoint3d& high);
  static AcDbExtents GetGeomExtents(AcDbEntity* entity);
  static AcDbExtents GetGeomExtents(AcDbObjectId id);
  static AcDbExtents GetGeomExtents(const AcArray<void*>& entities);
  static AcDbExtents GetGeomExtents(const AcArray<AcDbObjectId>& ids);
  // The box argument is left as it was when no entity has one.
  static int GetGeomExtents(AcArray<AcDbObjectId>& ids, AcDbExtents& box);
  // An entity name (set flag 0) or a selection set's members; Z from the first box.
  static int GetGeomExtents(const ads_name name, int isSet, AcGePoint3d& low, AcGePoint3d& high);

  // Points where two entities meet, appended to points: the host's own intersection,
  // else the plan pieces of two curves at one height (within tol), else touching ends.
  // 1 when new points were added.
  static int GetIntersectionPointsOf(AcDbEntity* a, AcDbEntity* b, AcArray<AcGePoint3d>& points, double tol);
  static int GetIntersectionPointsOf(AcDbObjectId a, AcDbObjectId b, AcArray<AcGePoint3d>& points, double tol);
  // The parts of a block reference against another entity (never another reference).
  static int GetIntersectionPointsFromBlockEntities(AcDbEntity* block, AcDbEntity* other,
                                                    AcArray<AcGePoint3d>& points, double tol);
  // Crossings of the plan images of two curves; the curves are left as they were.
  static AcArray<AcGePoint3d> ProjectedIntersection(AcDbObjectId a, AcDbObjectId b);

  // Containment in plan, the boundary counting as inside. Regions through the host's
  // boundary representation; closed curves exactly on their lines and arcs.
  static int PtInBrep(class AcDbRegion* region, const AcGePoint3d& point);
  static int PtInBrep(class AcDbRegion* region, AcArray<AcGePoint3d>& points);
  static int PtInCurve(AcDbEntity* curve, const AcGePoint3d& point);
  static int PtInCurve(AcDbObjectId id, const AcGePoint3d& point);
  // 1 when the whole inner curve lies in the outer curve's area.
  static int CurveInCurve(AcDbEntity* outer, AcDbEntity* inner);
  static int CurveInCurve(AcDbObjectId outer, AcDbObjectId inner);
  // For each point the nearest point on the curve (not extended); the points themselves
  // for a null curve.
  static AcArray<AcGePoint3d> GetClosestPoint(class AcDbCurve* curve, AcArray<AcGePoint3d>& points);
  static AcArray<AcGePoint3d> GetClosestPoint(AcDbObjectId id, AcArray<AcGePoint3d>& points);
  // -1 when there is no curve or no nearest point.
  static double GetDistanceTo(class AcDbCurve* curve, const AcGePoint3d& point);
  static double GetDistanceTo(AcDbObjectId id, const AcGePoint3d& point);

  // ---- host-side geometry helpers ----
  // Appends the characteristic points of a plane curve: a segment's ends, a full circle's
  // centre, start and end, a spline's control points; other kinds add nothing.
  static void displayGeCurve2d(AcArray<AcGePoint2d>& points, const class AcGeCurve2d* curve, int unused);
};
