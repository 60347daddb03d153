#include <sstream>
#include "Geom.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbMText, AcDbEntity, 0, 0, 0, MTEXT, "")

#define CHECK_WRITE                             \
  Acad::ErrorStatus es_ = assertWriteEnabled(); \
  if (es_ != Acad::eOk) return es_;

using namespace cadgeom;

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& p) { CHECK_WRITE m_location = p; return Acad::eOk; }
Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& n) {
  CHECK_WRITE
  if (n.isZeroLength()) return Acad::eInvalidInput;
  m_normal = n.normal();
  return Acad::eOk;
}
AcGeVector3d AcDbMText::direction() const {
  return planeX(m_normal) * std::cos(m_rotation) + planeY(m_normal) * std::sin(m_rotation);
}
Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& d) {
  CHECK_WRITE
  double x = d.dotProduct(planeX(m_normal)), y = d.dotProduct(planeY(m_normal));
  if (x == 0 && y == 0) return Acad::eInvalidInput;
  m_rotation = std::atan2(y, x);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setRotation(double a) { CHECK_WRITE m_rotation = a; return Acad::eOk; }
Acad::ErrorStatus AcDbMText::setTextHeight(double h) {
  CHECK_WRITE
  if (!(h > 0)) return Acad::eInvalidInput;
  m_height = h;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setWidth(double w) {
  CHECK_WRITE
  if (w < 0) return Acad::eNegativeValueNotAllowed;
  m_width = w;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint a) {
  CHECK_WRITE
  if (a < kTopLeft || a > kBottomRight) return Acad::eInvalidInput;
  m_attachment = a;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection d) { CHECK_WRITE m_flow = d; return Acad::eOk; }
Acad::ErrorStatus AcDbMText::setLineSpacingFactor(double f) {
  CHECK_WRITE
  if (f < 0.25 || f > 4) return Acad::eInvalidInput;
  m_spacing = f;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId id) { CHECK_WRITE m_style = id; return Acad::eOk; }
int AcDbMText::setContents(const ACHAR* t) {
  if (assertWriteEnabled() != Acad::eOk) return 0;
  m_contents = t ? t : "";
  return static_cast<int>(m_contents.size());
}

// Format codes: \P new paragraph, \~ hard space, \\ \{ \} escapes, {...} groups, and
// codes with an argument up to ';' (\f, \H, \C, \W, \Q, \T, \A, \p) or a single one
// (\L \l \O \o \K \k).
std::string AcDbMText::text() const {
  std::string out;
  const std::string& s = m_contents;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      continue;
    }
    char k = s[++i];
    switch (k) {
      case 'P': out += '\n'; break;
      case '~': out += ' '; break;
      case '\\': case '{': case '}': out += k; break;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
      case 'S': {  // stacked text a^b: both parts, a slash between
        size_t end = s.find(';', i);
        std::string part = s.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        for (char& ch : part)
          if (ch == '^' || ch == '#') ch = '/';
        out += part;
        i = end == std::string::npos ? s.size() : end;
        break;
      }
      default: {
        size_t end = s.find(';', i);
        i = end == std::string::npos ? s.size() : end;
        break;
      }
    }
  }
  return out;
}

namespace {
std::vector<std::string> lines(const std::string& t) {
  std::vector<std::string> out;
  std::string l;
  std::istringstream in(t);
  while (std::getline(in, l)) out.push_back(l);
  if (out.empty()) out.push_back("");
  return out;
}
// A character's advance as a share of the height (the host's text metrics come later
// from the display's fonts; this keeps boxes of plain text about right).
const double kAdvance = 0.6;
}  // namespace

double AcDbMText::actualHeight() const {
  size_t n = lines(text()).size();
  return m_height * (1 + (n - 1) * 1.6667 * m_spacing);
}
double AcDbMText::actualWidth() const {
  size_t widest = 0;
  for (const std::string& l : lines(text())) {
    size_t chars = 0;
    for (unsigned char c : l) chars += (c & 0xC0) != 0x80;
    widest = std::max(widest, chars);
  }
  double w = widest * m_height * kAdvance;
  return m_width > 0 ? std::min(w, m_width) : w;
}
void AcDbMText::layout(AcGePoint3d& topLeft, AcGeVector3d& x, AcGeVector3d& y) const {
  x = direction();
  y = m_normal.crossProduct(x).normal();
  double w = m_width > 0 ? m_width : actualWidth(), h = actualHeight();
  int col = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
  topLeft = m_location - x * (w * col / 2.0) + y * (h * row / 2.0);
}
Acad::ErrorStatus AcDbMText::subTransformBy(const AcGeMatrix3d& m) {
  AcGeVector3d dir = direction();
  dir.transformBy(m);
  m_location = m * m_location;
  AcGeVector3d u = planeX(m_normal), v = planeY(m_normal);
  u.transformBy(m);
  v.transformBy(m);
  AcGeVector3d n = u.crossProduct(v);
  if (n.isZeroLength()) return Acad::eDegenerateGeometry;
  m_normal = n.normal();
  double s = m.scale();
  m_height *= s;
  m_width *= s;
  m_rotation = std::atan2(dir.dotProduct(planeY(m_normal)), dir.dotProduct(planeX(m_normal)));
  return Acad::eOk;
}
// One text per line, placed top to bottom.
Acad::ErrorStatus AcDbMText::subExplode(AcDbVoidPtrArray& out) const {
  AcGePoint3d topLeft;
  AcGeVector3d x, y;
  layout(topLeft, x, y);
  std::vector<std::string> ls = lines(text());
  for (size_t i = 0; i < ls.size(); ++i) {
    AcGePoint3d base = topLeft - y * (m_height * (1 + i * 1.6667 * m_spacing));
    auto* t = new AcDbText(base, ls[i].c_str(), m_style, m_height, m_rotation);
    t->setPropertiesFrom(this);
    t->setNormal(m_normal);
    out.append(t);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::subGetGeomExtents(AcDbExtents& e) const {
  AcGePoint3d topLeft;
  AcGeVector3d x, y;
  layout(topLeft, x, y);
  double w = actualWidth(), h = actualHeight();
  e = AcDbExtents();
  e.addPoint(topLeft);
  e.addPoint(topLeft + x * w);
  e.addPoint(topLeft - y * h);
  e.addPoint(topLeft + x * w - y * h);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::subGetGripPoints(AcGePoint3dArray& p, AcDbIntArray&, AcDbIntArray&) const {
  p.append(m_location);
  return Acad::eOk;
}
bool AcDbMText::subWorldDraw(AcGiWorldDraw* d) {
  AcGePoint3d topLeft;
  AcGeVector3d x, y;
  layout(topLeft, x, y);
  std::vector<std::string> ls = lines(text());
  for (size_t i = 0; i < ls.size(); ++i) {
    AcGePoint3d base = topLeft - y * (m_height * (1 + i * 1.6667 * m_spacing));
    d->geometry().text(base, m_normal, x, m_height, 1.0, 0.0, ls[i].c_str());
  }
  return true;
}
Acad::ErrorStatus AcDbMText::subSetDatabaseDefaults(AcDbDatabase* db) {
  if (db && m_style.isNull()) m_style = db->textstyle();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writePoint3d(m_location);
  f->writeVector3d(m_normal);
  f->writeDouble(m_rotation);
  f->writeDouble(m_height);
  f->writeDouble(m_width);
  f->writeDouble(m_spacing);
  f->writeInt16(static_cast<int16_t>(m_attachment));
  f->writeInt16(static_cast<int16_t>(m_flow));
  f->writeHardPointerId(m_style);
  f->writeString(m_contents);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbMText::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  f->readPoint3d(&m_location);
  f->readVector3d(&m_normal);
  f->readDouble(&m_rotation);
  f->readDouble(&m_height);
  f->readDouble(&m_width);
  f->readDouble(&m_spacing);
  int16_t a = 1, fl = 1;
  f->readInt16(&a);
  f->readInt16(&fl);
  m_attachment = static_cast<AttachmentPoint>(std::clamp<int>(a, 1, 9));
  m_flow = static_cast<FlowDirection>(fl);
  f->readHardPointerId(&m_style);
  f->readString(m_contents);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbMText::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  f->writeString(100, "AcDbMText");
  f->writePoint3d(10, m_location);
  f->writeDouble(40, m_height);
  f->writeDouble(41, m_width);
  f->writeInt16(71, static_cast<int16_t>(m_attachment));
  f->writeInt16(72, static_cast<int16_t>(m_flow));
  // Long contents go in pieces of 250 bytes (group 3), the last in group 1; a piece
  // never ends inside a UTF-8 character.
  size_t pos = 0;
  while (m_contents.size() - pos > 250) {
    size_t n = 250;
    while (n > 0 && (static_cast<unsigned char>(m_contents[pos + n]) & 0xC0) == 0x80) --n;
    f->writeString(3, m_contents.substr(pos, n));
    pos += n;
  }
  f->writeString(1, m_contents.substr(pos));
  AcDbStub* s = m_style.stub();
  auto* rec = s && s->object ? AcDbSymbolTableRecord::cast(s->object) : nullptr;
  if (rec) f->writeString(7, rec->name());
  if (m_normal != AcGeVector3d::kZAxis) f->writeVector3d(210, m_normal);
  f->writeVector3d(11, direction());
  f->writeDouble(44, m_spacing);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbMText::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  std::string head, last;
  bool dirGiven = false;
  AcGeVector3d dir;
  double rot = 0;
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 10: m_location = g.point; break;
      case 40: m_height = g.real; break;
      case 41: m_width = g.real; break;
      case 71: m_attachment = static_cast<AttachmentPoint>(std::clamp<int64_t>(g.integer, 1, 9)); break;
      case 72: m_flow = static_cast<FlowDirection>(g.integer); break;
      case 3: head += g.text; break;
      case 1: last = g.text; break;
      case 44: m_spacing = g.real; break;
      case 50: rot = g.real * M_PI / 180; break;
      case 11: dir = g.point.asVector(), dirGiven = true; break;
      case 210: m_normal = g.point.asVector().normal(); break;
      case 7: {
        AcDbTextStyleTable* t = nullptr;
        if (f->database() && f->database()->getTextStyleTable(t, AcDb::kForRead) == Acad::eOk) {
          t->getAt(g.text.c_str(), m_style);
          t->close();
        }
        break;
      }
      default: break;
    }
  }
  m_contents = head + last;
  if (dirGiven && !dir.isZeroLength())
    m_rotation = std::atan2(dir.dotProduct(planeY(m_normal)), dir.dotProduct(planeX(m_normal)));
  else
    m_rotation = rot;
  return Acad::eOk;
}
