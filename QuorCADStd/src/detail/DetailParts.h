#pragma once
// What the symbol operations share: the target drawing, moved points, measured texts,
// the append-and-finish step and the stroked polylines.
#include <initializer_list>

#include "QuorCADStd/CAcGeo3D.h"
#include "QuorCADStd/CAcTextStyle.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbPolyline.h"
#include "cadhost/AcDbText.h"
#include "cadhost/adsdef.h"

namespace cadstd_detail {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTol = 1e-05;

inline AcDbDatabase* Target(AcDbDatabase* db) {
  return db ? db : acdbHostApplicationServices()->workingDatabase();
}

inline AcGePoint3d Moved(AcGePoint3d p, double distance, double angle) {
  CAcGeo3D::MovePtTo(p, distance, angle);
  return p;
}

// Readers turn a text by more than a right angle upside down.
inline bool ReadsUpsideDown(double angle) { return angle > kPi / 2 && angle < 3 * kPi / 2; }

// The X extent of the text's box as it stands now; 0 when it has none.
double TextWidth(const AcDbText* text);

// A left-aligned text on its baseline with the style's record, height and width
// factor, in no database yet.
AcDbText* NewText(AcDbDatabase* db, AcGePoint3d position, const std::string& text,
                  AcDbObjectId styleId, double height, double widthFactor);

// Appends the entity to the current space (the layer already set), sets the extended
// data and closes it. A failed append deletes it and gives the null id.
AcDbObjectId AppendFinished(AcDbEntity* entity, const resbuf* xdata, AcDbDatabase* db);

// An open polyline through the points at elevation 0; a negative width leaves the
// host's default vertex widths.
AcDbPolyline* Stroke(std::initializer_list<AcGePoint3d> points, double width, AcDbObjectId layer);

}  // namespace cadstd_detail
