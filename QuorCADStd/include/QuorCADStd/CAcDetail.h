#pragma once
// Ready-made annotation symbols drawn from a few points and one size: axis-code bubbles,
// elevation marks, break lines, paired end marks, leaders and drawing titles. Static
// members only.
//
// Angles are radians in the XY plane, counter-clockwise from X. Texts take the height,
// width factor and record id of the text style given. Layer ids and extended data are
// set as given (the data stays the caller's). A null database is the working one; the
// entities go to its current space. Results are the ids in the order the entities are
// made; an append that fails leaves the null id in its place.
#include <string>
#include <vector>

#include "QuorCADStd/CAcTextStyle.h"
#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/adsdef.h"

class QUORCADSTD_EXPORT CAcDetail {
 public:
  CAcDetail() = default;
  virtual ~CAcDetail();

  // ---- axis codes ----
  // A circle of radius r1 (and a second of r2 when it differs) with the code in the
  // middle, as a reference of the attributed block "QRAxisCode_<r1>_<r2>_<height>",
  // turned by the angle about the position. The block is made once per drawing and
  // reused as it is. The reference's id, or null.
  static AcDbObjectId DrawAxisCode(AcDbDatabase* db, AcGePoint3d position, double angle, double r1,
                                   double r2, std::string code, CAcTextStyle style,
                                   AcDbObjectId lineLayer, AcDbObjectId textLayer,
                                   const resbuf* xdata);
  static AcDbObjectId DrawAxisCode(AcDbDatabase* db, AcGePoint3d position, double angle, double r1,
                                   double r2, int code, CAcTextStyle style, AcDbObjectId lineLayer,
                                   AcDbObjectId textLayer, const resbuf* xdata);

  // ---- elevation marks ----
  // A leader p1 to 3s past p2, a triangle with its apex on p2 (left of p1→p2 for a
  // non-zero side, else right) and the text on a shoulder past the triangle; the text
  // is turned to read upright. Ids: leader, text, the two legs, the shoulder.
  static AcArray<AcDbObjectId> DrawElevation(AcDbDatabase* db, AcGePoint3d p1, AcGePoint3d p2,
                                             std::string text, int side, double s,
                                             CAcTextStyle style, AcDbObjectId lineLayer,
                                             AcDbObjectId textLayer, const resbuf* xdata);
  // The same entities in no database, the text first (it carries no extended data);
  // zero-length lines are left out. The caller appends or deletes them.
  static AcArray<void*> DrawElevation(AcGePoint3d p1, AcGePoint3d p2, std::string text, int side,
                                      double s, CAcTextStyle style, AcDbObjectId lineLayer,
                                      AcDbObjectId textLayer, const resbuf* xdata);

  // ---- break lines and end marks ----
  // p1 to p2 extended 3s at both ends, with a zigzag 4s high in its middle.
  static AcDbObjectId DrawBreakLine(AcDbDatabase* db, AcGePoint3d p1, AcGePoint3d p2, double s,
                                    AcDbObjectId layer, const resbuf* xdata);
  // Thick strokes at both ends of p1-p2 (mode non-zero: with side strokes towards p3)
  // and the text at each. Ids: both marks, both labels.
  static AcArray<AcDbObjectId> DrawPDLine(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3, int mode,
                                          std::string text, double k, CAcTextStyle style,
                                          AcDbObjectId layer, const resbuf* xdata,
                                          AcDbDatabase* db);
  static AcArray<AcDbObjectId> DrawPDLine(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3, int mode,
                                          int number, double k, CAcTextStyle style,
                                          AcDbObjectId layer, const resbuf* xdata,
                                          AcDbDatabase* db);
  // The same for the line p1-p2-p3 bent at p2, marks on its left (side non-zero) or
  // right. Ids: the bend mark, both end marks, the labels at p1, p2 and p3.
  static AcArray<AcDbObjectId> DrawPD3Line(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3, int mode,
                                           int side, std::string text, double k, CAcTextStyle style,
                                           AcDbObjectId layer, const resbuf* xdata,
                                           AcDbDatabase* db);
  static AcArray<AcDbObjectId> DrawPD3Line(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3, int mode,
                                           int side, int number, double k, CAcTextStyle style,
                                           AcDbObjectId layer, const resbuf* xdata,
                                           AcDbDatabase* db);

  // ---- leaders and titles ----
  // Lines tip→bend→shelf end (the first three points; fewer draw nothing), then the
  // upper lines above and the lower lines below the shelf, reading left to right.
  // Empty strings and null lists draw nothing.
  static AcArray<AcDbObjectId> DrawLeader(AcArray<AcGePoint3d> points,
                                          const std::vector<std::string>* upper,
                                          const std::vector<std::string>* lower, CAcTextStyle style,
                                          AcDbObjectId textLayer, AcDbObjectId lineLayer,
                                          const resbuf* xdata, AcDbDatabase* db);
  static AcArray<AcDbObjectId> DrawLeader(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3,
                                          const std::vector<std::string>* upper,
                                          const std::vector<std::string>* lower, CAcTextStyle style,
                                          AcDbObjectId textLayer, AcDbObjectId lineLayer,
                                          const resbuf* xdata, AcDbDatabase* db);
  static AcArray<AcDbObjectId> DrawLeader(AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3,
                                          std::string upper, std::string lower, CAcTextStyle style,
                                          AcDbObjectId textLayer, AcDbObjectId lineLayer,
                                          const resbuf* xdata, AcDbDatabase* db);
  // The shelf runs from p2 along the angle, as long as the wider text plus one height.
  static AcArray<AcDbObjectId> DrawLeader(AcGePoint3d p1, AcGePoint3d p2, double shelfAngle,
                                          std::string upper, std::string lower, CAcTextStyle style,
                                          AcDbObjectId textLayer, AcDbObjectId lineLayer,
                                          const resbuf* xdata, AcDbDatabase* db);
  // A title centred over the position on a thick underline (and a thin second one when
  // asked), a side text to its right and a lower text centred under it; sizes are
  // multiples of k. The double after the position is not read.
  static AcArray<AcDbObjectId> DrawGraphicsName(AcGePoint3d position, double unused,
                                                std::string title, std::string sideText,
                                                std::string lowerText, int secondLine,
                                                AcDbObjectId thickLayer, AcDbObjectId thinLayer,
                                                AcDbObjectId textLayer, AcDbObjectId textStyle,
                                                double k, AcDbDatabase* db);
  // The text's lines ("\r\n" between them) with an underline, beside the box of the
  // entities: left, right or middle (place 0, 2, other) and above, below or middle.
  // Ids: the lines, then the underline; nothing when the entities have no extents.
  // The second string is not read.
  static AcArray<AcDbObjectId> AddGraphName(std::string text, std::string unused, double gap,
                                            AcArray<AcDbObjectId>& entities, int horizontalPlace,
                                            int verticalPlace, CAcTextStyle style,
                                            AcDbObjectId layer, AcDbDatabase* db);
};
