#pragma once
// Entities made from plain values. Create forms build an entity in no database (the
// caller's); Add forms append it to the current space of the drawing (the working one
// for a null database) and close it. Degenerate input gives null without a message.
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/adsdef.h"

class QUORCADSTD_EXPORT CAcEntAdd {
 public:
  CAcEntAdd() = default;
  virtual ~CAcEntAdd();

  // With close 0 the entity stays open for write for the caller. A space that does not
  // open leaves the entity the caller's and gives the null id.
  static AcDbObjectId AddEntity(AcDbEntity* entity, AcDbDatabase* db, int close);
  // One id per entity in order; a failed append leaves the null id in its place.
  static AcArray<AcDbObjectId> AddEntity(AcArray<void*>& entities, AcDbDatabase* db, int close);
  static AcArray<AcDbObjectId> AddEntity(std::vector<AcDbEntity*>& entities, AcDbDatabase* db, int close);
  // Closes the entities of the list, last first.
  static void closeEntity(AcArray<void*>& objects);

  static AcDbLine* CreateLine(AcGePoint3d start, AcGePoint3d end, AcDbObjectId layer, const resbuf* xdata,
                              double ltScale);
  static AcDbLine* CreateLine(AcGePoint3d start, double length, double angle, AcDbObjectId layer,
                              const resbuf* xdata, double ltScale);
  static AcDbObjectId AddLine(AcGePoint3d start, AcGePoint3d end, AcDbObjectId layer, const resbuf* xdata,
                              AcDbDatabase* db, double ltScale);
  static AcDbObjectId AddLine(AcGePoint3d start, double length, double angle, AcDbObjectId layer,
                              const resbuf* xdata, AcDbDatabase* db, double ltScale);
  static AcDbCircle* CreateCircle(AcGePoint3d centre, double radius, AcDbObjectId layer, const resbuf* xdata);
  static AcDbObjectId AddCircle(AcGePoint3d centre, double radius, AcDbObjectId layer, const resbuf* xdata,
                                AcDbDatabase* db);
  static AcDbObjectId AddArc(AcGePoint3d centre, double radius, double startAngle, double endAngle,
                             AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db);
  // The points give directions from the centre only.
  static AcDbObjectId AddArc(AcGePoint3d centre, double radius, AcGePoint3d start, AcGePoint3d end,
                             AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db);
  static AcDbPoint* CreatePoint(AcGePoint3d position, AcDbObjectId layer, const resbuf* xdata);
  static AcDbObjectId AddPoint(AcGePoint3d position, AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db);
  // The line type record, loaded from the host's ISO line-type file when the drawing lacks it.
  static AcDbObjectId AddLineType(AcDbDatabase* db, const char* name);

  // ---- polylines, outlines, rings and hatches (all in the XY plane at elevation 0) ----
  // Bulge i belongs to the segment from vertex i; missing bulges are 0.
  static AcDbPolyline* CreatePolyLine(AcArray<AcGePoint3d> points, std::vector<double>& bulges, int closed,
                                      double width, AcDbObjectId layer, const resbuf* xdata, double ltScale);
  static AcDbPolyline* CreatePolyLine(AcArray<AcGePoint3d> points, int closed, double width, AcDbObjectId layer,
                                      const resbuf* xdata, double ltScale);
  static AcDbObjectId AddPolyLine(AcArray<AcGePoint3d> points, std::vector<double>& bulges, int closed,
                                  double width, AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db,
                                  double ltScale);
  static AcDbObjectId AddPolyLine(AcArray<AcGePoint3d> points, int closed, double width, AcDbObjectId layer,
                                  const resbuf* xdata, AcDbDatabase* db, double ltScale);
  // A plain open outline in the working drawing, for temporary use.
  static void DrawPolyline(AcArray<AcGePoint3d> points, AcDbObjectId& id);
  static void DrawPolyline(AcArray<AcGePoint3d> points, AcArray<double> bulges, AcDbObjectId& id);
  // A closed regular polygon; fewer than three corners make none.
  static AcDbObjectId AddPolygon(AcGePoint3d centre, int count, double radius, double startAngle,
                                 AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db);
  // Four lines: top, left, right, bottom.
  static AcArray<AcDbObjectId> AddRect(AcGePoint3d centre, double width, double height, double angle,
                                       AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db);
  // A circle drawn with a pen of the width: two half-circle segments.
  AcDbPolyline* CreateCirLoop(AcGePoint3d centre, double radius, double width, AcDbObjectId layer,
                              const resbuf* xdata, double angle, int unused, double ltScale);
  static AcDbObjectId AddCirLoop(AcGePoint3d centre, double radius, double width, AcDbObjectId layer,
                                 const resbuf* xdata, AcDbDatabase* db, double angle, int unused, double ltScale);
  // A hatch over the closed outline; an empty pattern name fills solid.
  static AcDbObjectId AddHatch(AcArray<AcGePoint3d> outline, std::string pattern, double scale, double angle,
                               AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db);
  static AcDbObjectId AddHatch(AcArray<AcGePoint3d> outline, std::vector<double> bulges, std::string pattern,
                               double scale, double angle, AcDbObjectId layer, const resbuf* xdata,
                               AcDbDatabase* db);

  // The end of every Add form: layer, append (left open), extended data, close.
  static AcDbObjectId Finish(AcDbEntity* entity, AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db);
};
