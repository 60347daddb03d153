/*
 * Stores a line of text and works out where its glyphs stand, from its points, justification,
 * rotation, plane and measured ink box. The placement is computed in one routine, which drawing,
 * bounding points and the derived left end of the baseline share, so they agree with each other.
 * Measuring is costly, so its result is kept until the text, the fonts or the size change. The DXF
 * methods hold the points in the text's own plane and the angles in degrees, while the members are
 * in world coordinates and radians.
 */
#include <cmath>
#include "Geom.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGiWorldDraw.h"
#include "cadhost/TextMetrics.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbText, AcDbEntity, 0, 0, 0, TEXT, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

AcDbText::AcDbText(const AcGePoint3d& p, const ACHAR* text, AcDbObjectId style, double height, double rotation)
    : m_position(p), m_alignment(p), m_text(text ? text : ""), m_style(style), m_height(height), m_rotation(rotation) {}

// CHECK_WRITE returns from the setter when the object is not open for writing, so the member is
// assigned only after it.
Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& p) { CHECK_WRITE m_position = p; return Acad::eOk; }
Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& p) { CHECK_WRITE m_alignment = p; return Acad::eOk; }
// A null pointer is stored as an empty text.
Acad::ErrorStatus AcDbText::setTextString(const ACHAR* t) { CHECK_WRITE m_text = t ? t : ""; return Acad::eOk; }
Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId id) { CHECK_WRITE m_style = id; return Acad::eOk; }
// The test is written as a negation so that NaN is refused along with zero and negative heights.
Acad::ErrorStatus AcDbText::setHeight(double h) {
  CHECK_WRITE
  if (!(h > 0)) return Acad::eInvalidInput;
  m_height = h;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setWidthFactor(double w) {
  CHECK_WRITE
  if (!(w > 0)) return Acad::eInvalidInput;
  m_widthFactor = w;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setRotation(double r) { CHECK_WRITE m_rotation = r; return Acad::eOk; }
Acad::ErrorStatus AcDbText::setOblique(double a) { CHECK_WRITE m_oblique = a; return Acad::eOk; }
Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode m) { CHECK_WRITE m_horz = m; return Acad::eOk; }
Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode m) { CHECK_WRITE m_vert = m; return Acad::eOk; }
// The normal is stored at unit length.
Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& n) { CHECK_WRITE m_normal = n.normal(); return Acad::eOk; }
Acad::ErrorStatus AcDbText::setThickness(double t) { CHECK_WRITE m_thickness = t; return Acad::eOk; }
// Mirroring in X is bit 2 and in Y bit 4 of the same number, and the other bits stay: 6 with X
// switched off leaves 4.
Acad::ErrorStatus AcDbText::setMirroredInX(bool m) {
  CHECK_WRITE
  m_generation = m ? (m_generation | 2) : (m_generation & ~2);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setMirroredInY(bool m) {
  CHECK_WRITE
  m_generation = m ? (m_generation | 4) : (m_generation & ~4);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::subSetDatabaseDefaults(AcDbDatabase* db) {
  // A style from another database would be meaningless in this one, so it is replaced by the
  // current style, as a missing one is.
  if (db && (m_style.isNull() || m_style.database() != db)) m_style = db->textstyle();
  if (m_height <= 0) m_height = 2.5;
  return Acad::eOk;
}

// Gives the origin, the axes, the box and the final size of the text. Without measuring, the box
// stays zero, so callers may ask for that only when the origin does not depend on it.
AcDbText::Placement AcDbText::place(bool measure) const {
  Placement p;
  p.height = m_height;
  p.widthFactor = m_widthFactor;
  cadhost::TextBox box;
  if (measure) {
    std::string typeface, file, big;
    cadhost::TextFonts(this, typeface, file, big);
    // The key is a hash over everything the box depends on. Rotation, slant and the points are
    // left out because the box lies in the text's own axes, so moving or turning a text needs no
    // new measuring.
    uint64_t key = 1469598103934665603ull;
    auto mix = [&key](const void* data, size_t n) {
      for (size_t i = 0; i < n; ++i) key = (key ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
    };
    const std::string* const parts[] = {&m_text, &typeface, &file, &big};
    for (const std::string* s : parts) {
      mix(s->data(), s->size());
      // A zero byte ends each string, so that "ab" followed by "c" does not hash like "a" followed
      // by "bc".
      mix("\0", 1);
    }
    mix(&m_height, sizeof m_height);
    mix(&m_widthFactor, sizeof m_widthFactor);
    // A failed measurement is remembered too, so a missing font is not looked for at every call.
    if (!m_measured || m_measuredKey != key) {
      m_measuredOk = cadhost::MeasureTextLine(m_text, typeface, file, big, m_height, m_widthFactor, box);
      m_measuredBox[0] = box.left, m_measuredBox[1] = box.bottom, m_measuredBox[2] = box.right, m_measuredBox[3] = box.top;
      m_measuredKey = key;
      m_measured = true;
    }
    box.left = m_measuredBox[0], box.bottom = m_measuredBox[1], box.right = m_measuredBox[2], box.top = m_measuredBox[3];
    if (!m_measuredOk) {
      // No font to measure with: code points times height times the width factor.
      size_t chars = 0;
      // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. Four characters
      // of height 2.5 and width factor 0.8 make a box 8 wide and 2.5 high.
      for (unsigned char c : m_text)
        if ((c & 0xC0) != 0x80) ++chars;
      box.left = 0, box.right = chars * m_height * m_widthFactor, box.bottom = 0, box.top = m_height;
    }
  }
  const AcGeVector3d ax = cadgeom::planeX(m_normal), ay = cadgeom::planeY(m_normal);
  double angle = m_rotation;
  if (m_horz == AcDb::kTextAlign || m_horz == AcDb::kTextFit) {
    // Between the two points: aligned texts grow in height, fitted ones in width.
    const AcGeVector3d d = m_alignment - m_position;
    // Only the parts within the text's plane count; an offset along the normal changes neither the
    // length nor the angle.
    const double dx = d.dotProduct(ax), dy = d.dotProduct(ay), dist = std::hypot(dx, dy);
    // With both points in one place, or no width to stretch, the text keeps its own rotation and
    // size.
    if (dist > 0 && box.right > 0) {
      angle = std::atan2(dy, dx);
      // For a box reaching to 10 and points 25 apart the factor is 2.5. An aligned text of height
      // 2 grows to 5; a fitted one keeps its height and has its width factor multiplied by 2.5.
      const double f = dist / box.right;
      box.left *= f, box.right *= f;
      if (m_horz == AcDb::kTextAlign) p.height *= f, box.bottom *= f, box.top *= f;
      else p.widthFactor *= f;
    }
  }
  p.x = ax * std::cos(angle) + ay * std::sin(angle);
  p.y = m_normal.crossProduct(p.x).normal();
  // Backwards and upside-down texts lay their ink out along the mirrored axes.
  if (isMirroredInX()) p.x = -p.x;
  if (isMirroredInY()) p.y = -p.y;
  p.left = box.left, p.right = box.right, p.bottom = box.bottom, p.top = box.top;
  // These texts start at their first point, so nothing is derived from the alignment point.
  if (isDefaultAlignment() || m_horz == AcDb::kTextAlign || m_horz == AcDb::kTextFit) {
    p.origin = m_position;
    return p;
  }
  // The point of the box that sits on the alignment point: middle heights are those of
  // the text height (capitals), bottom the lowest ink.
  double u = 0, v = 0;
  // The middle of the ink is used, not half its right edge: a box from 0.2 to 10.2 is centred at
  // 5.2.
  if (m_horz == AcDb::kTextCenter || m_horz == AcDb::kTextMid) u = (box.left + box.right) / 2;
  else if (m_horz == AcDb::kTextRight) u = box.right;
  // The horizontal middle mode fixes the height as well, so it goes before the vertical modes.
  if (m_horz == AcDb::kTextMid || m_vert == AcDb::kTextVertMid) v = p.height / 2;
  else if (m_vert == AcDb::kTextBottom) v = box.bottom;
  else if (m_vert == AcDb::kTextTop) v = p.height;
  // The step back runs along the already mirrored axes, so a mirrored text is also justified on
  // its alignment point.
  p.origin = m_alignment - p.x * u - p.y * v;
  return p;
}

Acad::ErrorStatus AcDbText::getBoundingPoints(AcGePoint3dArray& pts) const {
  const Placement p = placement();
  const double slant = std::tan(m_oblique);
  // The slant moves a point along the base line in proportion to its height: at 45 degrees, a
  // corner 2 up shifts by 2.
  auto corner = [&](double u, double v) { return p.origin + p.x * (u + v * slant) + p.y * v; };
  pts.append(corner(p.left, p.bottom));
  pts.append(corner(p.right, p.bottom));
  // The order is lower left, lower right, upper left, upper right, which is not a walk round the
  // outline.
  pts.append(corner(p.left, p.top));
  pts.append(corner(p.right, p.top));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::adjustAlignment(const AcDbDatabase*) {
  CHECK_WRITE
  if (isDefaultAlignment() || m_horz == AcDb::kTextAlign || m_horz == AcDb::kTextFit) return Acad::eOk;
  m_position = justifiedOrigin();
  return Acad::eOk;
}

AcGePoint3d AcDbText::justifiedOrigin() const {
  // Left, top and middle justifications sit on the alignment point without the glyphs:
  // measuring each such text is most of placing many of them.
  const bool alongBox = m_horz == AcDb::kTextCenter || m_horz == AcDb::kTextMid || m_horz == AcDb::kTextRight;
  // The middle mode is left out because place() then uses half the text height, whatever the
  // vertical mode says.
  const bool belowBox = m_vert == AcDb::kTextBottom && m_horz != AcDb::kTextMid;
  return place(alongBox || belowBox).origin;
}

// The text's base line, up direction and slant, taken through the matrix in the text's
// own plane: the base line gives the new rotation (in the plane the text lands in) and,
// with the up direction's part across it, the height and the width factor; what the
// matrix leans the up direction by becomes the oblique angle. A text scaled 2 across and
// 1 up keeps its height and doubles its width factor; a mirror turns its plane over.
Acad::ErrorStatus AcDbText::subTransformBy(const AcGeMatrix3d& m) {
  const AcGeVector3d ax = cadgeom::planeX(m_normal), ay = cadgeom::planeY(m_normal);
  const AcGeVector3d ux = ax * std::cos(m_rotation) + ay * std::sin(m_rotation);
  const AcGeVector3d uy = m_normal.crossProduct(ux).normal();
  // The slanted up direction is carried along apart from the upright one, since the matrix can
  // lean both and only the slanted one gives the new oblique angle.
  AcGeVector3d tx = ux, ty = uy, ts = uy + ux * std::tan(m_oblique);
  tx.transformBy(m);
  ty.transformBy(m);
  ts.transformBy(m);
  // Both points move before the test for flattening, so a text that keeps its shape still lands in
  // the right place.
  m_position = m * m_position;
  m_alignment = m * m_alignment;
  const AcGeVector3d n = tx.crossProduct(ty);
  const double base = tx.length();
  // The cross product is compared with the lengths it came from, so the test does not depend on
  // the scale. The negations also catch NaN.
  if (!(base > 0) || !(n.length() > 1e-12 * base * ty.length())) {
    // Flattened onto a line or a point: the text keeps its shape where it lands.
    return Acad::eOk;
  }
  m_normal = n.normal();
  const AcGeVector3d bx = tx / base, by = m_normal.crossProduct(bx);
  // Only the part across the base line counts as height. A scale of 3 in all directions gives base
  // 3 and up 3: the height triples and the width factor stays.
  const double up = ty.dotProduct(by);
  m_height *= up;
  m_widthFactor *= base / up;
  // A shear that moves points along the base line by half their height gives 0.5 over 1 for an
  // upright text, an angle of about 26.6 degrees.
  m_oblique = std::atan(ts.dotProduct(bx) / ts.dotProduct(by));
  // The rotation is measured from the new plane's own X axis, so it has to wait until m_normal is
  // replaced.
  const AcGeVector3d nx = cadgeom::planeX(m_normal), ny = cadgeom::planeY(m_normal);
  m_rotation = std::atan2(tx.dotProduct(ny), tx.dotProduct(nx));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::subGetGeomExtents(AcDbExtents& e) const {
  AcGePoint3dArray pts;
  getBoundingPoints(pts);
  e = AcDbExtents();
  // Four corners are enough, since the slanted and turned box is their convex hull.
  for (const AcGePoint3d& p : pts) e.addPoint(p);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::subGetGripPoints(AcGePoint3dArray& p, AcDbIntArray&, AcDbIntArray&) const {
  p.append(m_position);
  // The alignment point has no effect under the default alignment, so it then gets no grip.
  if (!isDefaultAlignment()) p.append(m_alignment);
  return Acad::eOk;
}

bool AcDbText::subWorldDraw(AcGiWorldDraw* d) {
  const Placement p = placement();
  // The glyphs stand on p.y: one mirrored axis turns the plane over.
  const AcGeVector3d up = isMirroredInX() != isMirroredInY() ? -m_normal : m_normal;
  // In the style's font: the glyphs stand where placement() measured them.
  const AcGiTextStyle style = cadhost::DrawingTextStyle(m_style, p.height, p.widthFactor, m_oblique);
  // The length of -1 has the text drawn up to its terminating zero.
  d->geometry().text(p.origin, up, p.x, m_text.c_str(), -1, false, style);
  return true;
}

Acad::ErrorStatus AcDbText::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  // The values carry no tags, so dwgInFields() has to read them in exactly this order.
  f->writePoint3d(m_position), f->writePoint3d(m_alignment), f->writeString(m_text);
  f->writeHardPointerId(m_style);
  f->writeDouble(m_height), f->writeDouble(m_widthFactor), f->writeDouble(m_rotation);
  f->writeDouble(m_oblique), f->writeDouble(m_thickness);
  f->writeInt16(static_cast<int16_t>(m_horz)), f->writeInt16(static_cast<int16_t>(m_vert));
  f->writeVector3d(m_normal), f->writeInt16(static_cast<int16_t>(m_generation));
  return f->filerStatus();
}

Acad::ErrorStatus AcDbText::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  f->readPoint3d(&m_position), f->readPoint3d(&m_alignment), f->readString(m_text);
  f->readHardPointerId(&m_style);
  f->readDouble(&m_height), f->readDouble(&m_widthFactor), f->readDouble(&m_rotation);
  f->readDouble(&m_oblique), f->readDouble(&m_thickness);
  // The modes and the generation flags are stored in 16 bits, so they are read into locals of that
  // width and converted afterwards.
  int16_t h = 0, v = 0, g = 0;
  f->readInt16(&h), f->readInt16(&v);
  f->readVector3d(&m_normal), f->readInt16(&g);
  m_horz = static_cast<AcDb::TextHorzMode>(h), m_vert = static_cast<AcDb::TextVertMode>(v), m_generation = g;
  return f->filerStatus();
}

// Writes the groups shared by texts. The closing subclass marker is left out when the argument is
// null.
void AcDbText::dxfOutText(AcDbDxfFiler* f, const char* subclass) const {
  f->writeString(100, "AcDbText");
  if (m_thickness != 0) f->writeDouble(39, m_thickness);
  // Readers that do not justify texts themselves draw from group 10: the left end of the
  // baseline where the justification puts it, adjusted or not.
  const bool justified = !isDefaultAlignment() && m_horz != AcDb::kTextAlign && m_horz != AcDb::kTextFit;
  // Points in the text's plane, as the file keeps them.
  const bool flat = m_normal == AcGeVector3d::kZAxis;
  const AcGeMatrix3d toOcs = flat ? AcGeMatrix3d() : AcGeMatrix3d::worldToPlane(m_normal);
  f->writePoint3d(10, toOcs * (justified ? justifiedOrigin() : m_position));
  f->writeDouble(40, m_height);
  f->writeString(1, m_text);
  // Angles are radians in memory and degrees in the file, so a quarter turn is written as 90.
  // Values at their default are not written.
  if (m_rotation != 0) f->writeDouble(50, m_rotation * 180 / M_PI);
  if (m_widthFactor != 1) f->writeDouble(41, m_widthFactor);
  if (m_oblique != 0) f->writeDouble(51, m_oblique * 180 / M_PI);
  AcDbStub* s = m_style.stub();
  // The style goes out by name, so group 7 is left out when the id leads to no loaded table
  // record.
  if (s && s->object)
    if (auto* r = AcDbSymbolTableRecord::cast(s->object)) f->writeString(7, r->name());
  if (m_generation) f->writeInt16(71, static_cast<int16_t>(m_generation));
  if (m_horz != AcDb::kTextLeft) f->writeInt16(72, static_cast<int16_t>(m_horz));
  if (!isDefaultAlignment()) f->writePoint3d(11, toOcs * m_alignment);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector3d(210, m_normal);
  if (subclass) f->writeString(100, subclass);
}

// Takes one group and returns true if it belongs to the text, so a caller can handle the others
// itself.
bool AcDbText::dxfInTextGroup(const AcDbDxfGroup& g, AcDbDatabase* db) {
  switch (g.code) {
    case 7: {
      AcDbTextStyleTable* t = nullptr;
      if (!db || db->getTextStyleTable(t, AcDb::kForRead) != Acad::eOk) return false;
      AcDbObjectId id;
      // A name the table does not know leaves the style as it was, and the group still counts as
      // taken.
      if (t->getAt(g.text.c_str(), id) == Acad::eOk) m_style = id;
      t->close();
      return true;
    }
    case 10: m_position = g.point; return true;
    case 11: m_alignment = g.point; return true;
    case 40: m_height = g.real; return true;
    case 1: m_text = g.text; return true;
    case 50: m_rotation = g.real * M_PI / 180; return true;
    case 41: m_widthFactor = g.real; return true;
    case 51: m_oblique = g.real * M_PI / 180; return true;
    case 39: m_thickness = g.real; return true;
    case 71: m_generation = static_cast<int>(g.integer); return true;
    case 72: m_horz = static_cast<AcDb::TextHorzMode>(g.integer); return true;
    case 73: m_vert = static_cast<AcDb::TextVertMode>(g.integer); return true;
    case 210: m_normal = g.point.asVector(); return true;
    default: return false;
  }
}

Acad::ErrorStatus AcDbText::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  // The marker is repeated as the closing subclass, so that the vertical mode follows in a second
  // section of the same name.
  dxfOutText(f, "AcDbText");
  if (m_vert != AcDb::kTextBase) f->writeInt16(73, static_cast<int16_t>(m_vert));
  return f->filerStatus();
}

Acad::ErrorStatus AcDbText::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  bool alignGiven = false;
  while (f->readItem(g) == Acad::eOk) {
    if (g.code == 11) alignGiven = true;
    dxfInTextGroup(g, f->database());
  }
  // The points can be converted only after the loop, because the normal they depend on may come
  // after them in the file.
  cadhostTextFromOcs();
  // Without group 11 the alignment point would otherwise keep an unrelated value; it takes the
  // position, which is in world coordinates by now.
  if (!alignGiven) m_alignment = m_position;
  return Acad::eOk;
}

void AcDbText::cadhostTextFromOcs() {
  // For the Z axis, dxfOutText() writes the points unconverted, so nothing is to be undone; a zero
  // normal defines no plane to convert from.
  if (m_normal == AcGeVector3d::kZAxis || m_normal.isZeroLength()) return;
  const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(m_normal);
  m_position = toWorld * m_position;
  m_alignment = toWorld * m_alignment;
}
