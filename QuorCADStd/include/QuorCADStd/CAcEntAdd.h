#pragma once
// Entities made from plain values. Create forms build an entity in no database (the
// caller's); Add forms append it to the current space of the drawing (the working one
// for a null database) and close it. Degenerate input gives null without a message.
#include <string>
#include <vector>

#include "QuorCADStd/CAcTextStyle.h"
#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbArc.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbMaterial.h"
#include "cadhost/AcDbRasterImage.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/adsdef.h"

struct JMaterial;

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

  // ---- texts ----
  // The point is both position and alignment point. Only the empty text is refused.
  static AcDbText* CreateText(AcGePoint3d point, std::string text, double rotation, CAcTextStyle style,
                              AcDb::TextHorzMode horz, AcDb::TextVertMode vert, AcDbObjectId layer,
                              const resbuf* xdata);
  static AcDbText* CreateText(AcGePoint3d point, std::string text, CAcTextStyle style, AcDb::TextHorzMode horz,
                              AcDb::TextVertMode vert, AcDbObjectId layer, const resbuf* xdata);
  // Aligned inside the drawing, then turned about the point.
  static AcDbObjectId AddText(AcGePoint3d point, std::string text, double rotation, CAcTextStyle style,
                              AcDb::TextHorzMode horz, AcDb::TextVertMode vert, AcDbObjectId layer,
                              const resbuf* xdata, AcDbDatabase* db);
  static AcDbObjectId AddText(AcGePoint3d point, std::string text, CAcTextStyle style, AcDb::TextHorzMode horz,
                              AcDb::TextVertMode vert, AcDbObjectId layer, const resbuf* xdata,
                              AcDbDatabase* db);
  // Attached at its middle centre; formatting codes in the text take effect.
  static AcDbObjectId AddMText(AcGePoint3d point, std::string text, CAcTextStyle style, AcDbObjectId layer,
                               const resbuf* xdata, AcDbDatabase* db);

  // ---- dimensions: layer, then dimension style, then extended data ----
  // Coincident extension line points make no aligned or rotated dimension.
  static AcDbAlignedDimension* CreateAlignedDimension(const AcGePoint3d& xLine1, const AcGePoint3d& xLine2,
                                                      const AcGePoint3d& dimLine, const ACHAR* text,
                                                      AcDbObjectId layer, AcDbObjectId style,
                                                      const resbuf* xdata);
  static AcDbObjectId AddAlignedDimension(const AcGePoint3d& xLine1, const AcGePoint3d& xLine2,
                                          const AcGePoint3d& dimLine, const ACHAR* text, AcDbObjectId layer,
                                          AcDbObjectId style, const resbuf* xdata, AcDbDatabase* db);
  static AcDbRotatedDimension* CreateRotateDimension(double rotation, const AcGePoint3d& xLine1,
                                                     const AcGePoint3d& xLine2, const AcGePoint3d& dimLine,
                                                     const ACHAR* text, AcDbObjectId layer, AcDbObjectId style,
                                                     const resbuf* xdata);
  static AcDbObjectId AddRotateDimension(double rotation, const AcGePoint3d& xLine1, const AcGePoint3d& xLine2,
                                         const AcGePoint3d& dimLine, const ACHAR* text, AcDbObjectId layer,
                                         AcDbObjectId style, const resbuf* xdata, AcDbDatabase* db);
  // The rotation is the direction from the first extension line point to the second.
  static AcDbRotatedDimension* CreateRotateDimension(const AcGePoint3d& xLine1, const AcGePoint3d& xLine2,
                                                     const AcGePoint3d& dimLine, const ACHAR* text,
                                                     AcDbObjectId layer, AcDbObjectId style,
                                                     const resbuf* xdata);
  static AcDbObjectId AddRotateDimension(const AcGePoint3d& xLine1, const AcGePoint3d& xLine2,
                                         const AcGePoint3d& dimLine, const ACHAR* text, AcDbObjectId layer,
                                         AcDbObjectId style, const resbuf* xdata, AcDbDatabase* db);
  static AcDb2LineAngularDimension* CreateAngleDimension(const AcGePoint3d& line1Start, const AcGePoint3d& line1End,
                                                         const AcGePoint3d& line2Start, const AcGePoint3d& line2End,
                                                         const AcGePoint3d& arcPoint, std::string text,
                                                         AcDbObjectId layer, AcDbObjectId style,
                                                         const resbuf* xdata);
  static AcDbObjectId AddAngleDimension(const AcGePoint3d& line1Start, const AcGePoint3d& line1End,
                                        const AcGePoint3d& line2Start, const AcGePoint3d& line2End,
                                        const AcGePoint3d& arcPoint, std::string text, AcDbObjectId layer,
                                        AcDbObjectId style, const resbuf* xdata, AcDbDatabase* db);
  static AcDb3PointAngularDimension* CreateAngleDimension(const AcGePoint3d& centre, const AcGePoint3d& line1Point,
                                                          const AcGePoint3d& line2Point, const AcGePoint3d& arcPoint,
                                                          std::string text, AcDbObjectId layer, AcDbObjectId style,
                                                          const resbuf* xdata);
  static AcDbObjectId AddAngleDimension(const AcGePoint3d& centre, const AcGePoint3d& line1Point,
                                        const AcGePoint3d& line2Point, const AcGePoint3d& arcPoint,
                                        std::string text, AcDbObjectId layer, AcDbObjectId style,
                                        const resbuf* xdata, AcDbDatabase* db);
  static AcDbRadialDimension* CreateRadialDimension(const AcGePoint3d& centre, const AcGePoint3d& chordPoint,
                                                    double leaderLength, std::string text, AcDbObjectId layer,
                                                    AcDbObjectId style, const resbuf* xdata);
  static AcDbObjectId AddRadialDimension(const AcGePoint3d& centre, const AcGePoint3d& chordPoint,
                                         double leaderLength, std::string text, AcDbObjectId layer,
                                         AcDbObjectId style, const resbuf* xdata, AcDbDatabase* db);
  // The far chord point is the chord point mirrored through the centre.
  static AcDbDiametricDimension* CreateDiametricDimension(const AcGePoint3d& centre, const AcGePoint3d& chordPoint,
                                                          double leaderLength, std::string text,
                                                          AcDbObjectId layer, AcDbObjectId style,
                                                          const resbuf* xdata);
  static AcDbObjectId AddDiametricDimension(const AcGePoint3d& centre, const AcGePoint3d& chordPoint,
                                            double leaderLength, std::string text, AcDbObjectId layer,
                                            AcDbObjectId style, const resbuf* xdata, AcDbDatabase* db);

  // ---- raster images and clip boundaries ----
  // A new definition filed in the image dictionary under name, or name followed by 1, 2,
  // ... when taken. For a saved drawing the image is copied beside it (an equal file
  // there is used as it is; another file of that name is never overwritten).
  static Acad::ErrorStatus createAcDbRasterImageDef(AcDbObjectId& id, std::string name, std::string file,
                                                    AcDbDatabase* db);
  // Stretched over the bounding rectangle of the points.
  static AcDbEntity* CreateRasterImage(AcDbObjectId definition, AcArray<AcGePoint2d>& points, AcDbObjectId layer,
                                       const resbuf* xdata);
  static AcDbObjectId AddRasterImage(AcDbObjectId definition, AcArray<AcGePoint2d>& points, AcDbObjectId layer,
                                     const resbuf* xdata, AcDbDatabase* db);
  // Clips the reference to the polygon (world coordinates), without depth clipping.
  static void AddClipBound(AcDbObjectId reference, AcArray<AcGePoint3d> polygon);

  // ---- groups, anonymous blocks and reduced copies (working drawing) ----
  // Null ids are removed from the list first; an empty list makes no group.
  static AcDbObjectId AddGroup(AcArray<AcDbObjectId>& ids, AcDbDatabase* db, std::string name);
  // Clones of the entities, the middle of the corners at the block origin, in a new
  // anonymous block; its reference at the point with scales (x, y, x), clipped when asked.
  static AcDbObjectId MakeNonameBlkNew(AcArray<AcDbObjectId> ids, AcGePoint3d corner1, AcGePoint3d corner2,
                                       AcGePoint3d insertion, double xScale, double yScale, int clip,
                                       AcArray<AcGePoint3d> clipPolygon);
  // What the drawing shows inside the outline, clipped to it, with its lower-left corner
  // at the target, turned and scaled about the middle of the placed region.
  static AcDbObjectId ReduceGraph(AcArray<AcGePoint3d> outline, AcGePoint3d target, double rotation, double scale);

  // ---- materials ----
  // Diffuse colour and, with an image texture, a diffuse image map.
  static AcDbMaterial* CreateMaterial(JMaterial& material, AcDbDatabase* db);
  // 1 when the material dictionary opened (the material filed under its name), else 0.
  static int AddMaterial(JMaterial& material, AcDbDatabase* db);

  // The end of every Add form: layer, append (left open), extended data, close.
  static AcDbObjectId Finish(AcDbEntity* entity, AcDbObjectId layer, const resbuf* xdata, AcDbDatabase* db);
};
