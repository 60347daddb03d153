/*
 * Draws a drawing's entities in plan view onto a device context and keeps the view that maps world
 * to device coordinates. DrawingDisplay opens each entity for read and hands it a PlanDraw,
 * through which the entity's worldDraw sends its colours and geometry back. PlanDraw applies the
 * current model transform, drops z, converts through the view and draws with the pen it selected
 * last. Begin has to run before each worldDraw, as it sets the pen and layer for that entity.
 * Dragged objects and the rubber band go through the same view, drawn by DrawDrag.
 */
#include "QuorDxf/DxfOcs.h"
#include "cadhost/DrawingDisplay.h"
#include "cadhost/AcDbSortentsTable.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "QuorStd/ColorIndexTable.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcGiTextStyle.h"
#include "cadhost/AcGiWorldDraw.h"
#include "cadhost/DragGraphics.h"
#include "cadhost/GraphicsModified.h"
#include "cadhost/TextMetrics.h"

namespace cadhost {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Texts lower than this on the screen are drawn as their box.
constexpr double kGlyphPixels = 3.0;

// The colour an entity draws in: its own, or its layer's for "by layer"; by-block and
// the foreground colour draw black on the white background.
// The layer last looked up, per drawing pass: most entities in a row share their layer.
struct LayerColour {
  // Means something only once known is set; otherwise a fresh cache would seem to match an entity
  // whose layer id is null.
  AcDbObjectId id;
  int code = 7;
  bool known = false;
};

// The result has red in the low byte and blue in the third: red 255, green 128, blue 0 gives
// 0x000080FF. The palette in AcCmColor packs them the other way round, so its values cannot be
// passed on as they are.
std::uint32_t DeviceColour(int16_t, const AcCmColor& color, AcDbObjectId layerId, LayerColour& last) {
  if (color.isByColor())
    return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
  int code = color.colorIndex();
  if (color.isByLayer() || code == 256) {
    if (!last.known || last.id != layerId) {
      // Set before the layer is opened, so a layer that cannot be opened draws in the foreground
      // colour. That outcome is cached too, and the open is not tried again for each entity in a
      // row on that layer.
      last.code = 7;
      AcDbLayerTableRecord* layer = nullptr;
      if (acdbOpenObject(layer, layerId, AcDb::kForRead) == Acad::eOk) {
        last.code = std::abs(static_cast<int>(layer->color().colorIndex()));
        layer->close();
      }
      last.id = layerId;
      last.known = true;
    }
    code = last.code;
  }
  if (code <= 0 || code > 255) code = 7;  // by block and odd values draw in the foreground colour
  // Mode 1: the foreground colour is black, on the white background of the view.
  const int rgb = GetRGBByIndex(code, 1);
  return rgb < 0 ? 0 : static_cast<std::uint32_t>(rgb);
}

// One object plays all three roles an entity talks to while drawing: the draw context, the
// geometry and the traits. It holds references to the view and the device context, so it must not
// outlive either; the callers below keep it on the stack for one pass or one entity.
class PlanDraw : public AcGiWorldDraw, public AcGiWorldGeometry, public AcGiSubEntityTraits {
 public:
  PlanDraw(const DrawingDisplay& view, plat::CDC& dc, AcDbDatabase* db, bool dragging = false)
      : view_(view), dc_(dc), db_(db), dragging_(dragging) {}

  // Clearing the stack drops transforms the entity before may have left pushed, which would
  // otherwise move this one.
  void Begin(const AcDbEntity* e) {
    color_ = static_cast<uint16_t>(e->colorIndex());
    layer_ = e->layerId();
    SetPen(DeviceColour(e->colorIndex(), e->color(), e->layerId(), layerColour_));
    stack_.clear();
  }

  // ---- AcGiWorldDraw ----
  AcGiWorldGeometry& geometry() const override { return const_cast<PlanDraw&>(*this); }
  // The interface's accessors are const but hand out objects that are written to, hence the cast.
  AcGiSubEntityTraits& subEntityTraits() const override { return const_cast<PlanDraw&>(*this); }
  AcGiRegenType regenType() const override { return kAcGiStandardDisplay; }
  bool regenAbort() const override { return false; }
  bool isDragging() const override { return dragging_; }
  AcDbDatabase* database() const override { return db_; }
  // Arcs are drawn to a chord deviation of about a quarter pixel.
  double deviation() const override { return 0.25 / std::max(view_.Scale(), 1e-300); }

  // ---- AcGiSubEntityTraits ----
  void setColor(uint16_t index) override {
    color_ = index;
    // The index goes through a colour object so that 256 and 0 are resolved as for an entity's own
    // colour; by layer uses the layer last set.
    AcCmColor c;
    c.setColorIndex(static_cast<int16_t>(index));
    SetPen(DeviceColour(static_cast<int16_t>(index), c, layer_, layerColour_));
  }
  void setTrueColor(const AcCmColor& c) override {
    SetPen(static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16));
  }
  void setLayer(AcDbObjectId id) override { layer_ = id; }
  void setLineType(AcDbObjectId) override {}
  void setLineWeight(int) override {}
  void setLineTypeScale(double) override {}
  void setFillType(AcGiFillType f) override { fill_ = f == kAcGiFillAlways; }
  uint16_t color() const override { return color_; }
  AcDbObjectId layerId() const override { return layer_; }

  // ---- AcGiWorldGeometry ----
  bool polyline(uint32_t n, const AcGePoint3d* pts, const AcGeVector3d*) override {
    if (n < 2) return false;
    std::vector<plat::DrawPoint> d;
    for (uint32_t i = 0; i < n; ++i) d.push_back(Dev(pts[i]));
    dc_.Polyline(d);
    return false;
  }
  bool polygon(uint32_t n, const AcGePoint3d* pts) override {
    if (n < 2) return false;
    std::vector<plat::DrawPoint> d;
    for (uint32_t i = 0; i < n; ++i) d.push_back(Dev(pts[i]));
    // A filled polygon takes its brush from the pen's colour and puts the old brush back. An
    // unfilled one is drawn as a line, so the first point is repeated to close it.
    if (fill_) {
      plat::DrawBrush b;
      b.hollow = false;
      b.color = dc_.GetPen().color;
      const plat::DrawBrush old = dc_.SelectBrush(b);
      dc_.Polygon(d);
      dc_.SelectBrush(old);
    } else {
      d.push_back(d.front());
      dc_.Polyline(d);
    }
    return false;
  }
  bool circle(const AcGePoint3d& c, double r, const AcGeVector3d& normal) override {
    // A full turn, so any start direction in the circle's plane would do; Perp supplies one.
    return circularArc(c, r, normal, Perp(normal), 2 * kPi, kAcGiArcSimple);
  }
  bool circularArc(const AcGePoint3d& c, double r, const AcGeVector3d& normal, const AcGeVector3d& start,
                   double sweep, AcGiArcType) override {
    // Sampled in the arc's own plane, then projected to the plan; an arc of a few pixels
    // needs few chords.
    const AcGeVector3d n = normal.normal();
    const AcGeVector3d u = start.normal();
    // The arc runs from u towards v, counter-clockwise seen from the tip of the normal. The start
    // direction must be square to the normal, or v comes out shorter than one and the arc is
    // flattened.
    const AcGeVector3d v = n.crossProduct(u);
    const double pixels = std::fabs(sweep) * r * view_.Scale();
    // About one chord for every three pixels of arc length. A full circle of radius 100 at scale 1
    // is 628 pixels long and gets 209 chords; one 6 pixels long gets the minimum of 4. The cap of
    // 720 bounds the work when zoomed far in.
    const int steps = std::clamp(static_cast<int>(pixels / 3), pixels < 12 ? 4 : 8, 720);
    std::vector<plat::DrawPoint> d;
    d.reserve(static_cast<std::size_t>(steps) + 1);
    // The chord's turn applied step by step; every 32nd point is computed afresh, so
    // rounding does not build up.
    const double da = sweep / steps, cd = std::cos(da), sd = std::sin(da);
    double ca = 1, sa = 0;
    for (int i = 0; i <= steps; ++i) {
      if (i % 32 == 0) {
        ca = std::cos(da * i);
        sa = std::sin(da * i);
      }
      d.push_back(Dev(c + u * (r * ca) + v * (r * sa)));
      // Held aside because the sine's update on the next line still needs the old cosine.
      const double nc = ca * cd - sa * sd;
      sa = sa * cd + ca * sd;
      ca = nc;
    }
    dc_.Polyline(d);
    return false;
  }
  bool text(const AcGePoint3d& pos, const AcGeVector3d& normal, const AcGeVector3d& dir, double height,
            double width, double oblique, const char* s) override {
    // No style given: the default shape font.
    const AcGiTextStyle style("txt.shx", "", height, width, oblique, 1, false, false, false, false, false);
    return text(pos, normal, dir, s, -1, false, style);
  }
  bool text(const AcGePoint3d& pos, const AcGeVector3d& normal, const AcGeVector3d& dir, const char* s, int length,
            bool, const AcGiTextStyle& style) override {
    std::string str = s ? s : "";
    // A negative length means the whole string; one beyond the end is ignored.
    if (length >= 0 && static_cast<std::size_t>(length) < str.size()) str.resize(static_cast<std::size_t>(length));
    const double height = style.textSize();
    // Written as !(height > 0) so that a NaN height is refused as well. A direction or normal of
    // zero length could not be normalised below.
    if (str.empty() || !(height > 0) || dir.length() == 0 || normal.length() == 0) return false;
    std::string face, shape, big;
    FontOfStyle(style, face, shape, big);
    const double factor = style.xScale() > 0 ? style.xScale() : 1.0;
    const double slant = std::tan(style.obliquingAngle());
    // The glyphs lie along the direction and stand up in the text's plane; the outlines
    // are those the text was measured by, so aligned texts sit where they were placed.
    const AcGeVector3d x = dir.normal(), y = normal.normal().crossProduct(x).normal();
    // Takes u and v in units of the text height and leans each point by its height above the
    // baseline. With height 10 and slant 0.5, the point (1, 1) lands 15 along x and 10 up y.
    auto at = [&](double u, double v) { return Dev(pos + x * ((u + v * slant) * height) + y * (v * height)); };
    const plat::DrawPoint o = Dev(pos), up = Dev(pos + y * height);
    // Measured between projected points, so model transforms and a tilted text plane count, not
    // just the nominal height.
    const double pixels = std::hypot(up.x - o.x, up.y - o.y);
    plat::DrawBrush b;
    b.hollow = false;
    b.color = dc_.GetPen().color;
    const plat::DrawBrush old = dc_.SelectBrush(b);
    if (pixels < kGlyphPixels) {
      // Too small to read: its box, as the extents measure it.
      TextBox box;
      // Measured at height 1.0 because at() multiplies by the real height.
      if (MeasureTextLine(str, face, shape, big, 1.0, factor, box))
        dc_.Polygon({at(box.left, box.bottom), at(box.right, box.bottom), at(box.right, box.top), at(box.left, box.top)});
      // This early way out has to restore the brush itself.
      dc_.SelectBrush(old);
      return false;
    }
    const std::shared_ptr<const TextOutline> outline = TextLineOutline(str, face, shape, big, factor);
    if (outline) {
      std::vector<std::vector<plat::DrawPoint>> rings;
      rings.reserve(outline->rings.size());
      for (const auto& ring : outline->rings) {
        std::vector<plat::DrawPoint> d;
        d.reserve(ring.size());
        for (const auto& q : ring) d.push_back(at(q[0], q[1]));
        rings.push_back(std::move(d));
      }
      // All rings go in one call so that the winding rule sees them together: an inner ring
      // running the opposite way leaves a hole, while overlapping rings of the same direction stay
      // filled.
      if (!rings.empty()) dc_.PolyPolygon(rings, plat::FILL_WINDING);
      // Strokes are open lines drawn with the pen alone.
      for (const auto& stroke : outline->strokes) {
        std::vector<plat::DrawPoint> d;
        d.reserve(stroke.size());
        for (const auto& q : stroke) d.push_back(at(q[0], q[1]));
        dc_.Polyline(d);
      }
    }
    dc_.SelectBrush(old);
    return false;
  }
  // Draws the triangles as outlines, reading three indices for each face. A face with an index out
  // of range is skipped whole and the rest still drawn.
  bool mesh(uint32_t vertexCount, const AcGePoint3d* v, uint32_t faceCount, const int32_t* idx) override {
    for (uint32_t f = 0; f < faceCount; ++f) {
      AcGePoint3d tri[4];
      bool ok = true;
      for (int k = 0; k < 3; ++k) {
        const int32_t i = idx[3 * f + k];
        if (i < 0 || static_cast<uint32_t>(i) >= vertexCount) ok = false;
        else tri[k] = v[i];
      }
      if (!ok) continue;
      tri[3] = tri[0];
      polyline(4, tri, nullptr);
    }
    return false;
  }
  void pushModelTransform(const AcGeMatrix3d& m) override {
    // The top of the stack is the product of everything pushed, so Dev applies a single matrix.
    // The new transform goes on the right: points pass through the innermost one first.
    stack_.push_back(stack_.empty() ? m : stack_.back() * m);
  }
  void popModelTransform() override {
    // A pop without a push is ignored.
    if (!stack_.empty()) stack_.pop_back();
  }

 private:
  // The x axis of the plane the normal n stands on (the arbitrary-axis rule).
  static AcGeVector3d Perp(const AcGeVector3d& n) {
    // A shortcut for normals pointing straight up, of any length; one pointing straight down takes
    // the general rule.
    if (n.x == 0 && n.y == 0 && n.z > 0) return AcGeVector3d(1, 0, 0);  // most circles lie in plan
    const double v[3] = {n.x, n.y, n.z};
    double ax[3], ay[3], az[3];
    dxfcodec::OcsAxes(v, ax, ay, az);
    return AcGeVector3d(ax[0], ax[1], ax[2]);
  }
  plat::DrawPoint Dev(const AcGePoint3d& in) const {
    // Transformed in three dimensions first, since a rotation can turn z into x or y; only then is
    // z dropped.
    const AcGePoint3d p = stack_.empty() ? in : stack_.back() * in;
    plat::DrawPoint d;
    view_.ToDevice(p.x, p.y, d.x, d.y);
    return d;
  }
  // Only the colour is set, the rest keeping the pen's defaults. Fills and text read their colour
  // back from this pen, so it must be selected before they draw.
  void SetPen(std::uint32_t rgb) {
    plat::DrawPen pen;
    pen.color = rgb;
    dc_.SelectPen(pen);
  }

  const DrawingDisplay& view_;
  plat::CDC& dc_;
  AcDbDatabase* db_;
  bool dragging_ = false;
  // Lives as long as this object, so a layer recoloured between two passes is read again.
  LayerColour layerColour_;
  uint16_t color_ = 256;
  AcDbObjectId layer_;
  bool fill_ = false;
  std::vector<AcGeMatrix3d> stack_;
};

}  // namespace

void DrawingDisplay::SetDeviceSize(double w, double h) {
  // At least one pixel each way, which keeps the scale worked out in ZoomExtents above zero.
  width_ = std::max(1.0, w);
  height_ = std::max(1.0, h);
}

void DrawingDisplay::SetView(double x, double y, double s) {
  cx_ = x;
  cy_ = y;
  // A scale that is zero, negative, infinite or NaN is ignored and the old one kept, as ToWorld
  // divides by it. The centre moves in either case.
  if (s > 0 && std::isfinite(s)) scale_ = s;
}

// World y grows upwards and device y downwards, hence the minus. On an 800 by 600 device centred
// on (10, 5) at scale 20, the point (15, 10) lands at (500, 200).
void DrawingDisplay::ToDevice(double x, double y, double& dx, double& dy) const {
  dx = width_ / 2 + (x - cx_) * scale_;
  dy = height_ / 2 - (y - cy_) * scale_;
}

// The exact reverse of ToDevice: (500, 200) in that view gives (15, 10) again.
void DrawingDisplay::ToWorld(double dx, double dy, double& x, double& y) const {
  x = cx_ + (dx - width_ / 2) / scale_;
  y = cy_ - (dy - height_ / 2) / scale_;
}

// When this returns false the view is left as it was.
bool DrawingDisplay::ZoomExtents(AcDbDatabase* db) {
  if (!db) return false;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return false;
  // The ids are copied out so that the space can be closed before its entities are opened.
  const std::vector<AcDbObjectId> ids = space->entityIds();
  space->close();
  // Started inside out, so x0 stays above x1 if no entity yields extents, which is the test after
  // the loop.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents ext;
    if (e->getGeomExtents(ext) == Acad::eOk) {
      x0 = std::min(x0, ext.minPoint().x);
      y0 = std::min(y0, ext.minPoint().y);
      x1 = std::max(x1, ext.maxPoint().x);
      y1 = std::max(y1, ext.maxPoint().y);
    }
    e->close();
  }
  if (x0 > x1) return false;
  // A margin of a twentieth around the drawing; a single point gets a view of one unit.
  const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
  // The tighter direction decides, so the whole drawing fits. For 100 by 50 units on 800 by 600
  // pixels these are 800 / 110 = 7.27 and 600 / 55 = 10.9, and 7.27 is taken.
  double s = std::min(width_ / (w * 1.1), height_ / (h * 1.1));
  if (x1 - x0 < 1e-9 && y1 - y0 < 1e-9) s = std::min(width_, height_);
  SetView((x0 + x1) / 2, (y0 + y1) / 2, s);
  return true;
}

void DrawingDisplay::Draw(AcDbDatabase* db, plat::CDC& dc) const {
  // Comes before the database check, so having no drawing gives a blank view and not the previous
  // picture.
  dc.FillSolidRect(0, 0, width_, height_, 0xFFFFFF);
  if (!db) return;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  // Later entities paint over earlier ones, so the ids are taken in draw order and not merely as
  // stored.
  const std::vector<AcDbObjectId> ids = cadhostDrawOrder(space);
  space->close();
  // One object for the whole pass, so the layer colour it remembers serves runs of entities on the
  // same layer.
  PlanDraw draw(*this, dc, db);
  for (const AcDbObjectId& id : ids) {
    if (EntityHidden(id)) continue;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (e->visibility() == AcDb::kVisible) {
      draw.Begin(e);
      e->worldDraw(&draw);
    }
    e->close();
  }
}

// Paints over what is already there, in the order given and without clearing the background. Each
// entity gets its own PlanDraw because the ids may come from different databases.
void DrawingDisplay::DrawEntities(const std::vector<AcDbObjectId>& ids, plat::CDC& dc) const {
  for (const AcDbObjectId& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (e->visibility() == AcDb::kVisible) {
      PlanDraw draw(*this, dc, e->database());
      draw.Begin(e);
      e->worldDraw(&draw);
    }
    e->close();
  }
}

// The caller has the entity open and closes it; nothing is opened or closed here. The entity sees
// isDragging() as true and may draw itself accordingly.
void DrawingDisplay::DrawEntity(AcDbEntity* e, plat::CDC& dc, const AcGeMatrix3d* xform) const {
  if (!e) return;
  PlanDraw draw(*this, dc, e->database(), true);
  draw.Begin(e);
  // Has to follow Begin, which empties the transform stack.
  if (xform) draw.pushModelTransform(*xform);
  e->worldDraw(&draw);
}

// The pointer is in device coordinates already, while the band's base is in world coordinates and
// is converted. Without a pointer the objects are drawn but no band.
void DrawingDisplay::DrawDrag(const DragGraphics& g, const double* pointer, plat::CDC& dc) const {
  for (const AcDbObjectId& id : g.ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (e->visibility() == AcDb::kVisible) DrawEntity(e, dc, g.moved ? &g.xform : nullptr);
    e->close();
  }
  if (g.entity) DrawEntity(const_cast<AcDbEntity*>(g.entity), dc, nullptr);
  if (g.band == DragGraphics::Band::None || !pointer) return;
  plat::DrawPen pen;
  pen.color = 0x000000;
  const plat::DrawPen old = dc.SelectPen(pen);
  double bx = 0, by = 0;
  ToDevice(g.base.x, g.base.y, bx, by);
  const double px = pointer[0], py = pointer[1];
  // Any other band is a rectangle with the base and the pointer at opposite corners, its first
  // point repeated to close it.
  if (g.band == DragGraphics::Band::Line)
    dc.Polyline({{bx, by}, {px, py}});
  else
    dc.Polyline({{bx, by}, {px, by}, {px, py}, {bx, py}, {bx, by}});
  dc.SelectPen(old);
}

}  // namespace cadhost
