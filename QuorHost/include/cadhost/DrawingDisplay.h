#pragma once
// The host's 2-D display of a drawing: the entities of the current space draw
// themselves (worldDraw) through the suite's drawing device, seen from above, in a view
// given by its centre (world coordinates) and its scale. Coordinates are taken relative
// to the view centre before they are scaled, so survey coordinates keep their precision.
#include "cadhost/CadHostExport.h"
#include <vector>

#include "cadhost/AcDbObjectId.h"
#include "platform/DrawDevice.h"

class AcDbDatabase;
class AcDbEntity;
class AcGeMatrix3d;

namespace cadhost {

struct DragGraphics;

class CADHOST_EXPORT DrawingDisplay {
 public:
  // The device area drawn into (pixels).
  void SetDeviceSize(double width, double height);
  // The view: the world point at the centre of the device and the device units per
  // drawing unit.
  void SetView(double centerX, double centerY, double scale);
  double CenterX() const { return cx_; }
  double CenterY() const { return cy_; }
  double Scale() const { return scale_; }
  // Fits the extents of the current space into the device with a margin; false when the
  // drawing has no extents (then the view is unchanged).
  bool ZoomExtents(AcDbDatabase* db);

  // Fills the background white and draws every visible entity of the current space.
  void Draw(AcDbDatabase* db, plat::CDC& dc) const;
  // Draws the listed entities that are visible, in the list's order, over what the
  // device holds (no background).
  void DrawEntities(const std::vector<AcDbObjectId>& ids, plat::CDC& dc) const;
  // One entity (open for read, or in no drawing), moved by xform when given.
  void DrawEntity(AcDbEntity* entity, plat::CDC& dc, const AcGeMatrix3d* xform = nullptr) const;
  // What a command shows while the pointer moves (DragGraphics.h), over what the device
  // holds; the rubber band runs to the pointer (device x, y) when one is given.
  void DrawDrag(const DragGraphics& graphics, const double* pointer, plat::CDC& dc) const;

  // Device <-> world (the plan of world X and Y).
  void ToDevice(double x, double y, double& dx, double& dy) const;
  void ToWorld(double dx, double dy, double& x, double& y) const;

 private:
  double width_ = 800, height_ = 600;
  double cx_ = 0, cy_ = 0, scale_ = 1;
};

}  // namespace cadhost
