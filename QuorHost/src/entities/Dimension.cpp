/*
 * Implements the dimension entities as a shared base plus the kinds that supply their own
 * geometry. The base formats the text, builds arrowheads, draws, explodes, transforms and files.
 * It learns about the concrete kind through a type number from 0 to 5, a five-slot point array and
 * the lines, measurement and defaultTextPosition methods. The line array is flat: two consecutive
 * points make one segment, and for the linear and radial kinds the first segment is the dimension
 * line or leader on which text and arrowheads are placed. Each binary writer and its reader must
 * keep the same field order.
 */
#include <cstdio>
#include <memory>
#include "Geom.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDimension, AcDbEntity)
ACRX_DXF_DEFINE_MEMBERS(AcDbRotatedDimension, AcDbDimension, 0, 0, 0, DIMENSION, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbAlignedDimension, AcDbDimension, 0, 0, 0, DIMENSION, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbRadialDimension, AcDbDimension, 0, 0, 0, DIMENSION, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbDiametricDimension, AcDbDimension, 0, 0, 0, DIMENSION, "")
ACRX_DXF_DEFINE_MEMBERS(AcDb3PointAngularDimension, AcDbDimension, 0, 0, 0, DIMENSION, "")
ACRX_DXF_DEFINE_MEMBERS(AcDb2LineAngularDimension, AcDbDimension, 0, 0, 0, DIMENSION, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

namespace {
// Gives null when the id is null, its object is not loaded or the object is another type. Callers
// then use fixed defaults, so a dimension without a usable style still gets text and arrowheads.
// The pointer is borrowed: it was not opened here and must not be closed or deleted.
AcDbDimStyleTableRecord* styleOf(AcDbObjectId id) {
  AcDbStub* s = id.stub();
  return s && s->object ? AcDbDimStyleTableRecord::cast(s->object) : nullptr;
}
// Indexed directly by the type number, so the order must match the cases of cadhostNewDimension: 2
// is the two-line angular kind, 4 the radial one.
const char* kSubclass[] = {"AcDbRotatedDimension", "AcDbAlignedDimension", "AcDb2LineAngularDimension",
                           "AcDbDiametricDimension", "AcDbRadialDimension", "AcDb3PointAngularDimension"};
}  // namespace

// ---- common ----

Acad::ErrorStatus AcDbDimension::setDimensionStyle(AcDbObjectId id) { CHECK_WRITE m_style = id; return Acad::eOk; }
// Stores the style only after the id has passed each test, so a failed call leaves the previous
// style in place. setDimensionStyle stores its id without these tests.
Acad::ErrorStatus AcDbDimension::setDimstyleData(AcDbObjectId id) {
  // The macro declares a local and may return, so it can stand once per scope. Placed first, it
  // reports a missing write-open before any complaint about the argument.
  CHECK_WRITE
  if (id.isNull()) return Acad::eNullObjectId;
  const AcDbStub* s = id.stub();
  // A stub can exist without its object in memory, and the erased and type tests below need the
  // object.
  if (!s || !s->object) return Acad::eUnknownHandle;
  if (s->object->isErased()) return Acad::eWasErased;
  if (!AcDbDimStyleTableRecord::cast(s->object)) return Acad::eWrongObjectType;
  // A resident dimension takes only its own database's styles.
  if (database() && s->db != database()) return Acad::eWrongDatabase;
  m_style = id;
  return Acad::eOk;
}
// A null pointer counts as empty text, which formattedText takes as a request for the bare
// measurement.
Acad::ErrorStatus AcDbDimension::setDimensionText(const ACHAR* t) { CHECK_WRITE m_text = t ? t : ""; return Acad::eOk; }
Acad::ErrorStatus AcDbDimension::setTextPosition(const AcGePoint3d& p) {
  CHECK_WRITE
  m_textPos = p;
  // Readers of the text position take defaultTextPosition() while this flag is set, so without
  // clearing it the stored point would have no effect.
  m_defaultTextPos = false;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setTextRotation(double a) { CHECK_WRITE m_textRotation = a; return Acad::eOk; }
// Keeps the stored normal at unit length and refuses a zero vector, which has no direction. The
// angular kinds build their in-plane axes from this normal.
Acad::ErrorStatus AcDbDimension::setNormal(const AcGeVector3d& n) {
  CHECK_WRITE
  if (n.isZeroLength()) return Acad::eInvalidInput;
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::setElevation(double e) { CHECK_WRITE m_elevation = e; return Acad::eOk; }

// Turns the measurement into display text, then lets m_text override it. Empty m_text gives the
// value alone, text holding "<>" gets the value in place of the first such mark, and other text
// replaces the value entirely. With a value of "12.50", "<> typ" becomes "12.50 typ".
std::string AcDbDimension::formattedText() const {
  double v = 0;
  measurement(v);
  AcDbDimStyleTableRecord* st = styleOf(m_style);
  // Types 2 and 5 measure in radians and are shown in degrees; the others are lengths and take the
  // style's linear factor.
  bool angular = cadhostDimType() == 2 || cadhostDimType() == 5;
  char buf[64];
  if (angular) {
    // Four percent signs in the format leave two in the result, giving the CAD control code for
    // the degree sign: pi / 2 with no decimals becomes "90%%d".
    std::snprintf(buf, sizeof buf, "%.*f%%%%d", st ? st->dimadec() : 0, v * 180 / M_PI);
  } else {
    double f = st ? st->dimlfac() : 1.0;
    std::snprintf(buf, sizeof buf, "%.*f", st ? st->dimdec() : 2, v * f);
  }
  std::string value = buf;
  // This is plain concatenation, not a printf format, so both percent signs stay and form the
  // control code for the diameter sign.
  if (cadhostDimType() == 3) value = "%%c" + value;
  if (cadhostDimType() == 4) value = "R" + value;
  if (m_text.empty()) return value;
  std::string t = m_text;
  size_t at = t.find("<>");
  if (at != std::string::npos) t.replace(at, 2, value);
  return t;
}
// The style's text height is multiplied by its overall scale, as the gap and arrow size are, so
// the parts grow together.
double AcDbDimension::textHeight() const {
  AcDbDimStyleTableRecord* st = styleOf(m_style);
  return st ? st->dimtxt() * st->dimscale() : 2.5;
}
Acad::ErrorStatus AcDbDimension::subSetDatabaseDefaults(AcDbDatabase* db) {
  // Fills in the database's current style only where none was set, so a style chosen earlier is
  // kept.
  if (db && m_style.isNull()) m_style = db->dimstyle();
  return Acad::eOk;
}
// Moves the defining points through the shared array: each kind fills its slots, the base
// transforms all five, and the kind takes back the slots it uses. Lines, arrowheads and text need
// no transform of their own, as they are rebuilt from these points.
Acad::ErrorStatus AcDbDimension::subTransformBy(const AcGeMatrix3d& m) {
  AcGePoint3d pts[5];
  cadhostPoints(pts);
  for (AcGePoint3d& p : pts) p = m * p;
  cadhostSetPoints(pts);
  m_textPos = m * m_textPos;
  // The rotation is carried as a direction vector and turned back into an angle, which handles
  // turning and mirroring alike. A rotation of 0 under a quarter turn about Z becomes (0, 1, 0),
  // so atan2 gives pi / 2.
  AcGeVector3d dir(std::cos(cadhostRotation()), std::sin(cadhostRotation()), 0);
  dir.transformBy(m);
  cadhostSetRotation(std::atan2(dir.y, dir.x));
  // The leader is a length, not a point, so it takes the matrix's scale factor.
  cadhostSetLeader(cadhostLeader() * m.scale());
  m_normal.transformBy(m).normalize();
  return Acad::eOk;
}
// Unites the boxes of the lines, the text and the arrowheads. The text and arrowheads are
// temporary entities built for this call and freed before it returns.
Acad::ErrorStatus AcDbDimension::subGetGeomExtents(AcDbExtents& e) const {
  AcGePoint3dArray pairs;
  lines(pairs);
  e = AcDbExtents();
  for (const AcGePoint3d& p : pairs) e.addPoint(p);
  std::unique_ptr<AcDbText> t(cadhostTextEntity());
  AcGePoint3dArray box;
  // When the text yields no box, its alignment point stands in, so the place of the text still
  // counts.
  if (!t->textStringConst()[0] || t->getBoundingPoints(box) != Acad::eOk) box.append(t->alignmentPoint());
  for (const AcGePoint3d& p : box) e.addPoint(p);
  AcDbVoidPtrArray arrows;
  cadhostArrows(arrows);
  for (void* a : arrows) {
    AcDbExtents ae;
    if (static_cast<AcDbEntity*>(a)->getGeomExtents(ae) == Acad::eOk) e.addExt(ae);
    // Outside the test above on purpose: cadhostArrows hands over ownership, so the arrowhead must
    // be freed even when it gave no extents.
    delete static_cast<AcDbEntity*>(a);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::subGetGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const {
  AcGePoint3d p[5];
  cadhostPoints(p);
  for (const AcGePoint3d& q : p) pts.append(q);
  pts.append(m_defaultTextPos ? defaultTextPosition() : m_textPos);
  return Acad::eOk;
}
// Builds a new text entity placed for the kind of dimension; the caller owns it. Linear kinds
// follow the dimension line, radial and diametric kinds sit beside the leader's end, and angular
// kinds stay centred on the text position.
AcDbText* AcDbDimension::cadhostTextEntity() const {
  AcDbDimStyleTableRecord* st = styleOf(m_style);
  const AcGePoint3d at = m_defaultTextPos ? defaultTextPosition() : m_textPos;
  const double scale = st ? st->dimscale() : 1.0, gap = (st ? st->dimgap() : 0.625) * scale;
  // The text style comes from the dimension style, then from the database's current text style. It
  // stays null if neither supplies one.
  AcDbObjectId textStyle = st ? st->dimtxsty() : AcDbObjectId::kNull;
  if (textStyle.isNull() && database()) textStyle = database()->textstyle();
  const int kind = cadhostDimType();
  AcGePoint3dArray pairs;
  lines(pairs);
  double angle = m_textRotation;
  AcDb::TextHorzMode horz = AcDb::kTextMid;
  AcDb::TextVertMode vert = AcDb::kTextBase;
  AcGePoint3d anchor = at;
  if ((kind == 0 || kind == 1) && pairs.length() >= 2) {
    const AcGeVector3d along = pairs[1] - pairs[0];
    // A text rotation of exactly 0 counts as not set, so the text then follows the dimension line.
    // An explicit rotation is kept as it is.
    if (m_textRotation == 0 && !along.isZeroLength()) {
      angle = std::atan2(along.y, along.x);
      // Read from below or from the right, never upside down.
      if (angle > M_PI / 2 + 1e-9) angle -= M_PI;
      else if (angle <= -M_PI / 2 + 1e-9) angle += M_PI;
    }
    // With no style the text goes above the line, the same as for a nonzero dimtad. With dimtad 0
    // it stays middle-aligned on the text position itself.
    if (!st || st->dimtad() != 0) {
      // Above the line, a gap clear of it.
      horz = AcDb::kTextCenter, vert = AcDb::kTextBottom;
      // (-sin, cos) is the reading direction turned a quarter turn to the left, so the shift goes
      // towards the top of the text. At angle 0 it is (0, gap); at 90 degrees it is (-gap, 0). The
      // angle must already have been turned upright, or the text would land on the other side.
      anchor = at + AcGeVector3d(-std::sin(angle), std::cos(angle), 0) * gap;
    }
  } else if ((kind == 3 || kind == 4) && pairs.length() >= 2) {
    // Beside the leader's end, on the side it points to.
    const AcGeVector3d lead = pairs[1] - pairs[0];
    // A leader pointing right gets left-justified text shifted by +gap, and one pointing left gets
    // right-justified text shifted by -gap. Either way the text grows away from the leader. A
    // vertical leader counts as pointing right.
    const bool right = lead.x >= 0;
    horz = right ? AcDb::kTextLeft : AcDb::kTextRight, vert = AcDb::kTextVertMid;
    anchor = at + AcGeVector3d(std::cos(angle), std::sin(angle), 0) * (right ? gap : -gap);
  }
  auto* t = new AcDbText(at, formattedText().c_str(), textStyle, textHeight(), angle);
  t->setPropertiesFrom(this);
  t->setNormal(m_normal);
  t->setHorizontalMode(horz);
  t->setVerticalMode(vert);
  t->setAlignmentPoint(anchor);
  // Comes last because it derives the text's insertion point from the alignment point, the
  // justification modes, the normal and the style set before it.
  t->adjustAlignment(database());
  return t;
}
// Closed filled arrowheads at the ends of the dimension line or at the leader's chord
// point; angular dimensions draw none.
void AcDbDimension::cadhostArrows(AcDbVoidPtrArray& out) const {
  // The solids appended to out belong to the caller. Without a style the size is 2.5.
  AcDbDimStyleTableRecord* st = styleOf(m_style);
  const double size = (st ? st->dimasz() : 2.5) * (st ? st->dimscale() : 1.0);
  // Written as a negated comparison so that a NaN size is turned away along with zero and negative
  // ones.
  if (!(size > 0)) return;
  auto arrow = [&](const AcGePoint3d& tip, const AcGeVector3d& toward) {
    if (toward.isZeroLength()) return;
    // The arrowhead is a triangle one size long and a third of a size wide, lying in the
    // dimension's plane. With size 3, tip (10, 0), direction +X and normal +Z, the base centre is
    // (7, 0) and the corners are (7, 0.5) and (7, -0.5).
    const AcGeVector3d d = toward.normal(), side = m_normal.crossProduct(d).normal() * (size / 6);
    const AcGePoint3d base = tip - d * size;
    auto* s = new AcDbSolid(tip, base + side, base - side);
    s->setPropertiesFrom(this);
    out.append(s);
  };
  AcGePoint3d p[5];
  cadhostPoints(p);
  switch (cadhostDimType()) {
    case 0: case 1: {
      AcGePoint3dArray pairs;
      lines(pairs);
      // Coincident ends give no direction to point in, so nothing is drawn.
      if (pairs.length() < 2 || pairs[0].isEqualTo(pairs[1])) return;
      // Each arrow points away from the other end, so its body lies back along the dimension line.
      arrow(pairs[0], pairs[0] - pairs[1]);
      arrow(pairs[1], pairs[1] - pairs[0]);
      break;
    }
    case 4: arrow(p[3], p[3] - p[0]); break;  // radius: at the circle, pointing out
    // For the diametric kind slots 0 and 3 are the two points on the circle, so each gets an
    // outward arrow. The radial kind has its centre in slot 0 and gets one arrow.
    case 3: arrow(p[3], p[3] - p[0]), arrow(p[0], p[0] - p[3]); break;
    default: break;
  }
}
// Lines, arrowheads and the text, as a block of the dimension's graphics would hold them.
Acad::ErrorStatus AcDbDimension::subExplode(AcDbVoidPtrArray& out) const {
  // The new entities appended to out pass to the caller, which must free them or add them to a
  // database.
  AcGePoint3dArray pairs;
  lines(pairs);
  // Steps by pairs; an empty array, as two parallel lines give in the two-line angular kind,
  // simply adds no lines.
  for (int i = 0; i + 1 < pairs.length(); i += 2) {
    auto* l = new AcDbLine(pairs[i], pairs[i + 1]);
    l->setPropertiesFrom(this);
    out.append(l);
  }
  cadhostArrows(out);
  out.append(cadhostTextEntity());
  return Acad::eOk;
}
// Lines go straight to the geometry sink, while arrowheads and text are built as entities, asked
// to draw themselves and freed at once. The graphics are thus rebuilt from the current points and
// style on each call.
bool AcDbDimension::subWorldDraw(AcGiWorldDraw* d) {
  AcGePoint3dArray pairs;
  lines(pairs);
  for (int i = 0; i + 1 < pairs.length(); i += 2) {
    AcGePoint3d seg[2] = {pairs[i], pairs[i + 1]};
    d->geometry().polyline(2, seg);
  }
  AcDbVoidPtrArray parts;
  cadhostArrows(parts);
  parts.append(cadhostTextEntity());
  for (void* p : parts) {
    static_cast<AcDbEntity*>(p)->worldDraw(d);
    delete static_cast<AcDbEntity*>(p);
  }
  return true;
}

// The kinds call this before writing their own points, so the common fields come first in the
// record. A field added here must be added at the same place in dwgInFields, or the fields after
// it are read from the wrong data.
Acad::ErrorStatus AcDbDimension::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writeHardPointerId(m_style);
  f->writeString(m_text);
  f->writePoint3d(m_textPos);
  f->writeBool(m_defaultTextPos);
  f->writeDouble(m_textRotation);
  f->writeDouble(m_elevation);
  f->writeVector3d(m_normal);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbDimension::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  f->readHardPointerId(&m_style);
  f->readString(m_text);
  f->readPoint3d(&m_textPos);
  f->readBool(&m_defaultTextPos);
  f->readDouble(&m_textRotation);
  f->readDouble(&m_elevation);
  f->readVector3d(&m_normal);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbDimension::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  AcGePoint3d p[5];
  cadhostPoints(p);
  f->writeString(100, "AcDbDimension");
  f->writePoint3d(10, p[0]);
  f->writePoint3d(11, m_defaultTextPos ? defaultTextPosition() : m_textPos);
  // The low bits carry the type and 128 marks text moved from its default place. A radial
  // dimension with moved text writes 4 | 128 = 132.
  f->writeInt16(70, static_cast<int16_t>(cadhostDimType() | (m_defaultTextPos ? 0 : 128)));
  f->writeString(1, m_text);
  // Stored angles are radians and DXF angles are degrees. The group is left out when zero.
  if (m_textRotation != 0) f->writeDouble(53, m_textRotation * 180 / M_PI);
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector3d(210, m_normal);
  AcDbDimStyleTableRecord* st = styleOf(m_style);
  f->writeString(3, st ? st->name() : std::string("Standard"));
  int type = cadhostDimType();
  // Both linear kinds share the aligned subclass section. The rotated kind then adds its angle and
  // its own subclass marker, which is why kSubclass is not used for types 0 and 1.
  if (type == 1 || type == 0) {
    f->writeString(100, "AcDbAlignedDimension");
    f->writePoint3d(13, p[1]);
    f->writePoint3d(14, p[2]);
    if (type == 0) {
      f->writeDouble(50, cadhostRotation() * 180 / M_PI);
      f->writeString(100, "AcDbRotatedDimension");
    }
    return f->filerStatus();
  }
  f->writeString(100, kSubclass[type]);
  // Slot meaning depends on the kind: slot 3 is the vertex for type 5 but the start of the second
  // line for type 2, which also needs slot 4 for its arc point.
  if (type == 2 || type == 5) {
    f->writePoint3d(13, p[1]);
    f->writePoint3d(14, p[2]);
    f->writePoint3d(15, p[3]);
    if (type == 2) f->writePoint3d(16, p[4]);
  } else {
    f->writePoint3d(15, p[3]);
    f->writeDouble(40, cadhostLeader());
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbDimension::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  AcGePoint3d p[5];
  // Starts from the current points so that a slot whose group is absent keeps its value.
  cadhostPoints(p);
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 10: p[0] = g.point; break;
      case 13: p[1] = g.point; break;
      case 14: p[2] = g.point; break;
      case 15: p[3] = g.point; break;
      case 16: p[4] = g.point; break;
      case 11: m_textPos = g.point; break;
      // Reverses the flag written by dxfOutFields: 132 has bit 128 set, so the stored text point
      // is used, while 4 leaves the text at its default place.
      case 70: m_defaultTextPos = !(g.integer & 128); break;
      case 1: m_text = g.text; break;
      case 53: m_textRotation = g.real * M_PI / 180; break;
      case 50: cadhostSetRotation(g.real * M_PI / 180); break;
      case 40: cadhostSetLeader(g.real); break;
      case 210: m_normal = g.point.asVector().normal(); break;
      // DXF refers to the style by name, so it can be looked up only when the filer has a
      // database. The table is opened for read and must be closed again.
      case 3: {
        AcDbDimStyleTable* t = nullptr;
        if (f->database() && f->database()->getDimStyleTable(t, AcDb::kForRead) == Acad::eOk) {
          t->getAt(g.text.c_str(), m_style);
          t->close();
        }
        break;
      }
      default: break;
    }
  }
  // The points are handed over in one go after the loop, since the kind reads its whole set of
  // slots at once and the groups arrive one by one.
  cadhostSetPoints(p);
  return Acad::eOk;
}

// The class a DIMENSION's type group (70, low bits) stands for.
AcDbDimension* cadhostNewDimension(int type) {
  // The mask drops the flag bits: 132 & 7 is 4, a radial dimension. Types 6 and 7 give null, so
  // the caller must test the result; otherwise it owns the new object.
  switch (type & 7) {
    case 0: return new AcDbRotatedDimension;
    case 1: return new AcDbAlignedDimension;
    case 2: return new AcDb2LineAngularDimension;
    case 3: return new AcDbDiametricDimension;
    case 4: return new AcDbRadialDimension;
    case 5: return new AcDb3PointAngularDimension;
    default: return nullptr;
  }
}

// ---- rotated ----

AcDbRotatedDimension::AcDbRotatedDimension(double rotation, const AcGePoint3d& x1, const AcGePoint3d& x2,
                                           const AcGePoint3d& dimLine, const ACHAR* text, AcDbObjectId style)
    : m_x1(x1), m_x2(x2), m_dimLine(dimLine), m_rotation(rotation) {
  m_text = text ? text : "";
  m_style = style;
}
Acad::ErrorStatus AcDbRotatedDimension::setXLine1Point(const AcGePoint3d& p) { CHECK_WRITE m_x1 = p; return Acad::eOk; }
Acad::ErrorStatus AcDbRotatedDimension::setXLine2Point(const AcGePoint3d& p) { CHECK_WRITE m_x2 = p; return Acad::eOk; }
Acad::ErrorStatus AcDbRotatedDimension::setDimLinePoint(const AcGePoint3d& p) { CHECK_WRITE m_dimLine = p; return Acad::eOk; }
Acad::ErrorStatus AcDbRotatedDimension::setRotation(double a) { CHECK_WRITE m_rotation = a; return Acad::eOk; }
// Unit vector in the XY plane; both the measurement and the projection in lines() rely on its
// length being 1.
AcGeVector3d AcDbRotatedDimension::axis() const { return AcGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0); }
Acad::ErrorStatus AcDbRotatedDimension::measurement(double& v) const {
  // Measures the distance along the axis only. Points (0, 0) and (3, 4) give 3 at rotation 0 and 4
  // at 90 degrees. The absolute value makes the order of the points irrelevant.
  v = std::fabs((m_x2 - m_x1).dotProduct(axis()));
  return Acad::eOk;
}
void AcDbRotatedDimension::cadhostPoints(AcGePoint3d* p) const { p[0] = m_dimLine, p[1] = m_x1, p[2] = m_x2; }
void AcDbRotatedDimension::cadhostSetPoints(const AcGePoint3d* p) { m_dimLine = p[0], m_x1 = p[1], m_x2 = p[2]; }
void AcDbRotatedDimension::lines(AcGePoint3dArray& pairs) const {
  // Dimension line through the dimension line point along the axis; extension lines
  // from the measured points square onto it.
  AcGeVector3d a = axis();
  // Drops a point square onto the dimension line. With the line through (0, 10) at rotation 0, (1,
  // 0) lands on (1, 10) and (4, 2) on (4, 10).
  auto onLine = [&](const AcGePoint3d& q) { return m_dimLine + a * (q - m_dimLine).dotProduct(a); };
  AcGePoint3d d1 = onLine(m_x1), d2 = onLine(m_x2);
  // The dimension line must be the first pair, because the arrowheads, the text angle and the
  // default text position read pairs 0 and 1.
  pairs.append(d1), pairs.append(d2);
  pairs.append(m_x1), pairs.append(d1);
  pairs.append(m_x2), pairs.append(d2);
}
AcGePoint3d AcDbRotatedDimension::defaultTextPosition() const {
  AcGePoint3dArray pairs;
  lines(pairs);
  return pairs[0] + (pairs[1] - pairs[0]) * 0.5;
}
Acad::ErrorStatus AcDbRotatedDimension::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbDimension::dwgOutFields(f);
  f->writePoint3d(m_x1), f->writePoint3d(m_x2), f->writePoint3d(m_dimLine);
  f->writeDouble(m_rotation);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbRotatedDimension::dwgInFields(AcDbDwgFiler* f) {
  AcDbDimension::dwgInFields(f);
  f->readPoint3d(&m_x1), f->readPoint3d(&m_x2), f->readPoint3d(&m_dimLine);
  f->readDouble(&m_rotation);
  return f->filerStatus();
}

// ---- aligned ----

AcDbAlignedDimension::AcDbAlignedDimension(const AcGePoint3d& x1, const AcGePoint3d& x2, const AcGePoint3d& dimLine,
                                           const ACHAR* text, AcDbObjectId style)
    : AcDbRotatedDimension(0, x1, x2, dimLine, text, style) {}
Acad::ErrorStatus AcDbAlignedDimension::setOblique(double a) { CHECK_WRITE m_oblique = a; return Acad::eOk; }
Acad::ErrorStatus AcDbAlignedDimension::measurement(double& v) const {
  // The true distance between the points, whatever the rotation: (0, 0) and (3, 4) give 5.
  v = m_x1.distanceTo(m_x2);
  return Acad::eOk;
}
// Takes its direction from the measured points rather than from the stored rotation, so the
// dimension line stays parallel to them as they move.
void AcDbAlignedDimension::lines(AcGePoint3dArray& pairs) const {
  AcGeVector3d a = m_x2 - m_x1;
  // Coincident points have no direction, so X is used to keep the projection below defined.
  if (a.isZeroLength()) a = AcGeVector3d::kXAxis;
  a.normalize();
  auto onLine = [&](const AcGePoint3d& q) { return m_dimLine + a * (q - m_dimLine).dotProduct(a); };
  AcGePoint3d d1 = onLine(m_x1), d2 = onLine(m_x2);
  pairs.append(d1), pairs.append(d2);
  pairs.append(m_x1), pairs.append(d1);
  pairs.append(m_x2), pairs.append(d2);
}
AcGePoint3d AcDbAlignedDimension::defaultTextPosition() const {
  AcGePoint3dArray pairs;
  lines(pairs);
  return pairs[0] + (pairs[1] - pairs[0]) * 0.5;
}

// ---- radial and diametric ----

AcDbRadialDimension::AcDbRadialDimension(const AcGePoint3d& c, const AcGePoint3d& chord, double leader,
                                         const ACHAR* text, AcDbObjectId style)
    : m_center(c), m_chord(chord), m_leader(leader) {
  m_text = text ? text : "";
  m_style = style;
}
Acad::ErrorStatus AcDbRadialDimension::setCenter(const AcGePoint3d& p) { CHECK_WRITE m_center = p; return Acad::eOk; }
Acad::ErrorStatus AcDbRadialDimension::setChordPoint(const AcGePoint3d& p) { CHECK_WRITE m_chord = p; return Acad::eOk; }
Acad::ErrorStatus AcDbRadialDimension::setLeaderLength(double l) { CHECK_WRITE m_leader = l; return Acad::eOk; }
Acad::ErrorStatus AcDbRadialDimension::measurement(double& v) const {
  v = m_center.distanceTo(m_chord);
  return Acad::eOk;
}
// Fills only slots 0 and 3, which go out as DXF groups 10 and 15, and leaves the others as the
// caller had them.
void AcDbRadialDimension::cadhostPoints(AcGePoint3d* p) const { p[0] = m_center, p[3] = m_chord; }
void AcDbRadialDimension::cadhostSetPoints(const AcGePoint3d* p) { m_center = p[0], m_chord = p[3]; }
void AcDbRadialDimension::lines(AcGePoint3dArray& pairs) const {
  AcGeVector3d d = m_chord - m_center;
  // The line runs from the centre through the chord point and on by the leader length. Centre (0,
  // 0), chord (5, 0) and leader 2 end at (7, 0). With both points equal there is no direction, so
  // it ends at the chord point.
  AcGePoint3d end = d.isZeroLength() ? m_chord : m_chord + d.normal() * m_leader;
  pairs.append(m_center), pairs.append(end);
}
AcGePoint3d AcDbRadialDimension::defaultTextPosition() const {
  AcGeVector3d d = m_chord - m_center;
  // Must give the same point as the leader's end in lines(), since the text is set beside that
  // end.
  return d.isZeroLength() ? m_chord : m_chord + d.normal() * m_leader;
}
Acad::ErrorStatus AcDbRadialDimension::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbDimension::dwgOutFields(f);
  f->writePoint3d(m_center), f->writePoint3d(m_chord), f->writeDouble(m_leader);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbRadialDimension::dwgInFields(AcDbDwgFiler* f) {
  AcDbDimension::dwgInFields(f);
  f->readPoint3d(&m_center), f->readPoint3d(&m_chord), f->readDouble(&m_leader);
  return f->filerStatus();
}
AcDbDiametricDimension::AcDbDiametricDimension(const AcGePoint3d& chord, const AcGePoint3d& far, double leader,
                                               const ACHAR* text, AcDbObjectId style)
    : m_chord(chord), m_far(far), m_leader(leader) {
  m_text = text ? text : "";
  m_style = style;
}
Acad::ErrorStatus AcDbDiametricDimension::setChordPoint(const AcGePoint3d& p) { CHECK_WRITE m_chord = p; return Acad::eOk; }
Acad::ErrorStatus AcDbDiametricDimension::setFarChordPoint(const AcGePoint3d& p) { CHECK_WRITE m_far = p; return Acad::eOk; }
Acad::ErrorStatus AcDbDiametricDimension::setLeaderLength(double l) { CHECK_WRITE m_leader = l; return Acad::eOk; }
Acad::ErrorStatus AcDbDiametricDimension::measurement(double& v) const {
  v = m_chord.distanceTo(m_far);
  return Acad::eOk;
}
// The far point takes slot 0, where the radial kind keeps its centre, so the shared arrowhead and
// DXF code serves both.
void AcDbDiametricDimension::cadhostPoints(AcGePoint3d* p) const { p[0] = m_far, p[3] = m_chord; }
void AcDbDiametricDimension::cadhostSetPoints(const AcGePoint3d* p) { m_far = p[0], m_chord = p[3]; }
void AcDbDiametricDimension::lines(AcGePoint3dArray& pairs) const {
  AcGeVector3d d = m_chord - m_far;
  // The line crosses the circle and runs on past the chord point. Far (-5, 0), chord (5, 0) and
  // leader 2 measure 10 and end at (7, 0).
  AcGePoint3d end = d.isZeroLength() ? m_chord : m_chord + d.normal() * m_leader;
  pairs.append(m_far), pairs.append(end);
}
AcGePoint3d AcDbDiametricDimension::defaultTextPosition() const {
  AcGeVector3d d = m_chord - m_far;
  return d.isZeroLength() ? m_chord : m_chord + d.normal() * m_leader;
}
Acad::ErrorStatus AcDbDiametricDimension::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbDimension::dwgOutFields(f);
  f->writePoint3d(m_chord), f->writePoint3d(m_far), f->writeDouble(m_leader);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbDiametricDimension::dwgInFields(AcDbDwgFiler* f) {
  AcDbDimension::dwgInFields(f);
  f->readPoint3d(&m_chord), f->readPoint3d(&m_far), f->readDouble(&m_leader);
  return f->filerStatus();
}

// ---- angular ----

namespace {
// The arc of an angle at c from direction a to b (counter-clockwise about n) through
// the radius of the arc point, as short chords.
void angleArc(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& a, const AcGeVector3d& b,
              const AcGePoint3d& arcPoint, AcGePoint3dArray& pairs) {
  double r = c.distanceTo(arcPoint);
  // A zero radius or direction leaves the angle undefined, so no chords are added.
  if (r <= 0 || a.isZeroLength() || b.isZeroLength()) return;
  // u and v are perpendicular unit axes in the plane, with u along a, so atan2 of b's components
  // is the angle from a to b.
  AcGeVector3d u = a.normal(), v = n.crossProduct(u).normal();
  double sweep = cadgeom::normalizeAngle(std::atan2(b.dotProduct(v), b.dotProduct(u)));
  const int steps = 24;
  // Each chord starts where the last one ended and both points are stored, to keep the pair
  // layout. A 90 degree sweep gives 24 chords of 3.75 degrees.
  for (int i = 0; i < steps; ++i) {
    double t0 = sweep * i / steps, t1 = sweep * (i + 1) / steps;
    pairs.append(c + u * (r * std::cos(t0)) + v * (r * std::sin(t0)));
    pairs.append(c + u * (r * std::cos(t1)) + v * (r * std::sin(t1)));
  }
}
double angleBetween(const AcGeVector3d& a, const AcGeVector3d& b, const AcGeVector3d& n) {
  if (a.isZeroLength() || b.isZeroLength()) return 0;
  AcGeVector3d u = a.normal(), v = n.crossProduct(u).normal();
  double s = cadgeom::normalizeAngle(std::atan2(b.dotProduct(v), b.dotProduct(u)));
  // Folds a reflex angle back, so 270 degrees is reported as 90 and the order of a and b does not
  // matter.
  return s > M_PI ? 2 * M_PI - s : s;
}
}  // namespace

AcDb3PointAngularDimension::AcDb3PointAngularDimension(const AcGePoint3d& c, const AcGePoint3d& x1,
                                                       const AcGePoint3d& x2, const AcGePoint3d& arc,
                                                       const ACHAR* text, AcDbObjectId style)
    : m_center(c), m_x1(x1), m_x2(x2), m_arc(arc) {
  m_text = text ? text : "";
  m_style = style;
}
Acad::ErrorStatus AcDb3PointAngularDimension::setCenterPoint(const AcGePoint3d& p) { CHECK_WRITE m_center = p; return Acad::eOk; }
Acad::ErrorStatus AcDb3PointAngularDimension::setXLine1Point(const AcGePoint3d& p) { CHECK_WRITE m_x1 = p; return Acad::eOk; }
Acad::ErrorStatus AcDb3PointAngularDimension::setXLine2Point(const AcGePoint3d& p) { CHECK_WRITE m_x2 = p; return Acad::eOk; }
Acad::ErrorStatus AcDb3PointAngularDimension::setArcPoint(const AcGePoint3d& p) { CHECK_WRITE m_arc = p; return Acad::eOk; }
Acad::ErrorStatus AcDb3PointAngularDimension::measurement(double& v) const {
  v = angleBetween(m_x1 - m_center, m_x2 - m_center, m_normal);
  return Acad::eOk;
}
void AcDb3PointAngularDimension::cadhostPoints(AcGePoint3d* p) const {
  // The arc point goes to slot 0 and the vertex to slot 3. cadhostSetPoints must undo exactly this
  // layout, as transforming and DXF reading rely on the round trip.
  p[0] = m_arc, p[1] = m_x1, p[2] = m_x2, p[3] = m_center;
}
void AcDb3PointAngularDimension::cadhostSetPoints(const AcGePoint3d* p) {
  m_arc = p[0], m_x1 = p[1], m_x2 = p[2], m_center = p[3];
}
void AcDb3PointAngularDimension::lines(AcGePoint3dArray& pairs) const {
  pairs.append(m_center), pairs.append(m_x1);
  pairs.append(m_center), pairs.append(m_x2);
  AcGeVector3d a = m_x1 - m_center, b = m_x2 - m_center;
  // If the turn from a to b exceeds half a circle, the rays are swapped so that the arc spans the
  // smaller angle, the one measurement() reports.
  if (cadgeom::normalizeAngle(std::atan2(b.dotProduct(m_normal.crossProduct(a.normal())), b.dotProduct(a.normal()))) > M_PI)
    std::swap(a, b);
  angleArc(m_center, m_normal, a, b, m_arc, pairs);
}
AcGePoint3d AcDb3PointAngularDimension::defaultTextPosition() const { return m_arc; }
Acad::ErrorStatus AcDb3PointAngularDimension::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbDimension::dwgOutFields(f);
  f->writePoint3d(m_center), f->writePoint3d(m_x1), f->writePoint3d(m_x2), f->writePoint3d(m_arc);
  return f->filerStatus();
}
Acad::ErrorStatus AcDb3PointAngularDimension::dwgInFields(AcDbDwgFiler* f) {
  AcDbDimension::dwgInFields(f);
  f->readPoint3d(&m_center), f->readPoint3d(&m_x1), f->readPoint3d(&m_x2), f->readPoint3d(&m_arc);
  return f->filerStatus();
}

AcDb2LineAngularDimension::AcDb2LineAngularDimension(const AcGePoint3d& s1, const AcGePoint3d& e1,
                                                     const AcGePoint3d& s2, const AcGePoint3d& e2,
                                                     const AcGePoint3d& arc, const ACHAR* text, AcDbObjectId style)
    : m_s1(s1), m_e1(e1), m_s2(s2), m_e2(e2), m_arc(arc) {
  m_text = text ? text : "";
  m_style = style;
}
Acad::ErrorStatus AcDb2LineAngularDimension::setArcPoint(const AcGePoint3d& p) { CHECK_WRITE m_arc = p; return Acad::eOk; }
// Intersects the two lines as if they were endless, so the vertex may lie beyond the drawn ends.
// Line (0, 0)-(2, 0) and line (5, -1)-(5, 1) give t = 10 * 4 / 16 = 2.5 and the vertex (5, 0).
bool AcDb2LineAngularDimension::vertex(AcGePoint3d& p) const {
  AcGeVector3d d1 = m_e1 - m_s1, d2 = m_e2 - m_s2, w = m_s1 - m_s2;
  AcGeVector3d n = d1.crossProduct(d2);
  double nn = n.lengthSqrd();
  // nn equals the squared lengths times the squared sine of the angle, so the test is free of
  // drawing scale and trips at a sine of about 1e-12. A zero-length line also fails it, which
  // keeps the division below from being by zero.
  if (nn <= 1e-24 * d1.lengthSqrd() * d2.lengthSqrd()) return false;
  double t = d2.crossProduct(w).dotProduct(n) / nn;
  p = m_s1 + d1 * t;
  return true;
}
Acad::ErrorStatus AcDb2LineAngularDimension::measurement(double& v) const {
  v = angleBetween(m_e1 - m_s1, m_e2 - m_s2, m_normal);
  return Acad::eOk;
}
void AcDb2LineAngularDimension::cadhostPoints(AcGePoint3d* p) const {
  // The end of the second line sits in slot 0, out of sequence, because that slot is written as
  // DXF group 10.
  p[1] = m_s1, p[2] = m_e1, p[3] = m_s2, p[0] = m_e2, p[4] = m_arc;
}
void AcDb2LineAngularDimension::cadhostSetPoints(const AcGePoint3d* p) {
  m_s1 = p[1], m_e1 = p[2], m_s2 = p[3], m_e2 = p[0], m_arc = p[4];
}
void AcDb2LineAngularDimension::lines(AcGePoint3dArray& pairs) const {
  AcGePoint3d c;
  // Parallel lines have no vertex, so no arc is drawn, though the text is still placed at the arc
  // point.
  if (!vertex(c)) return;
  AcGeVector3d a = m_e1 - m_s1, b = m_e2 - m_s2;
  if (cadgeom::normalizeAngle(std::atan2(b.dotProduct(m_normal.crossProduct(a.normal())), b.dotProduct(a.normal()))) > M_PI)
    std::swap(a, b);
  angleArc(c, m_normal, a, b, m_arc, pairs);
}
AcGePoint3d AcDb2LineAngularDimension::defaultTextPosition() const { return m_arc; }
Acad::ErrorStatus AcDb2LineAngularDimension::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbDimension::dwgOutFields(f);
  f->writePoint3d(m_s1), f->writePoint3d(m_e1), f->writePoint3d(m_s2), f->writePoint3d(m_e2), f->writePoint3d(m_arc);
  return f->filerStatus();
}
Acad::ErrorStatus AcDb2LineAngularDimension::dwgInFields(AcDbDwgFiler* f) {
  AcDbDimension::dwgInFields(f);
  f->readPoint3d(&m_s1), f->readPoint3d(&m_e1), f->readPoint3d(&m_s2), f->readPoint3d(&m_e2), f->readPoint3d(&m_arc);
  return f->filerStatus();
}
