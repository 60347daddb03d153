#pragma once
// Entities made from plain values. Create forms build an entity in no database (the
// caller's); Add forms append it to the current space of the drawing (the working one
// for a null database) and close it. Degenerate input gives null without a message.
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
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

  // The end of every Add form: layer, append (left open), extended data, close.
  static AcDbObjectId Finish(AcDbEntity* entity, AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db);
};
