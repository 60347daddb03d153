/*
 * Finds and measures picture files for an image definition, and places such a picture in the
 * drawing as an entity. load() runs search, decoder check and header parsing in turn and stores
 * its results only when they have passed. The entity holds a hard pointer to its definition plus
 * an origin and two edge vectors, from which its corners, extents, grips and frame are derived. In
 * memory and in DWG the edges span the whole picture, while DXF keeps them per pixel, so the DXF
 * reader and writer convert by the pixel size.
 */
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>
#include "QuorView/ImageLimits.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbRasterImage.h"
#include "cadhost/AcGiWorldDraw.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbRasterImageDef, AcDbObject, 0, 0, 0, IMAGEDEF, "")
ACRX_DXF_DEFINE_MEMBERS(AcDbRasterImage, AcDbEntity, 0, 0, 0, IMAGE, "")

namespace {
const char* kImageDict = "ACAD_IMAGE_DICT";

// Widening to uint32_t before the shift keeps a top byte of 0x80 or more out of an int's sign bit.
// Bytes 00 00 02 80 give 640.
uint32_t be32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }
uint32_t le32(const uint8_t* p) { return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]; }

// Pixel size from the picture's header (the decoder has already accepted the file).
bool headerSize(const std::vector<uint8_t>& b, int& w, int& h) {
  // Every format test checks the length first, so its fixed offsets lie inside the buffer. w and h
  // are set only on the paths that return true.
  size_t n = b.size();
  // A PNG has an 8-byte signature, then the length and type of its IHDR chunk, so the width starts
  // at byte 16 and the height at 20, both big-endian.
  if (n >= 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
    w = static_cast<int>(be32(&b[16])), h = static_cast<int>(be32(&b[20]));
    return true;
  }
  // GIF sizes are 16-bit, low byte first: 80 02 is 0x0280, or 640.
  if (n >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
    w = b[6] | (b[7] << 8), h = b[8] | (b[9] << 8);
    return true;
  }
  if (n >= 26 && b[0] == 'B' && b[1] == 'M') {
    w = static_cast<int>(le32(&b[18]));
    // A BMP with its rows stored top-down has a negative height; only the magnitude is the size,
    // so -480 gives 480.
    h = std::abs(static_cast<int32_t>(le32(&b[22])));
    return true;
  }
  // Walks the JPEG segments after the two-byte start marker. The loop condition keeps b[i + 8],
  // the furthest byte read, inside the buffer.
  if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    size_t i = 2;
    while (i + 9 < n) {
      if (b[i] != 0xFF) return false;
      uint8_t m = b[i + 1];
      size_t len = (size_t{b[i + 2]} << 8) | b[i + 3];
      // Start-of-frame markers carry the size; C4, C8 and CC are not frames.
      if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
        // A frame segment has one precision byte after its length, then the height before the
        // width.
        h = (b[i + 5] << 8) | b[i + 6], w = (b[i + 7] << 8) | b[i + 8];
        return true;
      }
      // The length counts its own two bytes but not the two marker bytes. A first segment of
      // length 16 at i = 2 leads to i = 20.
      i += 2 + len;
    }
  }
  return false;
}

// Keeps the trailing separator so that a base name can be appended directly. A bare file name
// gives an empty folder.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string baseOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

// ---- definition ----

Acad::ErrorStatus AcDbRasterImageDef::setSourceFileName(const ACHAR* path) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (!path || !*path) return Acad::eInvalidInput;
  // Without the unsigned cast, bytes of 0x80 and up would be negative where char is signed, and a
  // name with accented letters would be refused as holding control characters.
  for (const ACHAR* c = path; *c; ++c)
    if (static_cast<unsigned char>(*c) < 0x20) return Acad::eInvalidInput;
  m_source = path;
  // A new name makes the file found earlier stale. Width and height keep their old values until
  // the next load().
  m_active.clear();
  m_loaded = false;
  return Acad::eOk;
}

// Results stay in locals until the end, so a failed load leaves the active path, size and loaded
// flag as they were.
Acad::ErrorStatus AcDbRasterImageDef::load() {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  if (m_source.empty()) return Acad::eInvalidInput;
  // The file as named, then beside the drawing, then on the support path.
  std::string found;
  AcDbHostApplicationServices* svc = acdbHostApplicationServices();
  if (svc->findFile(found, m_source.c_str(), database()) != Acad::eOk) {
    AcDbDatabase* db = database();
    // Only the base name is joined to the drawing's folder: C:\pics\logo.png named in /jobs/a.dwg
    // is tried as /jobs/logo.png. A drawing without a file name skips this step.
    std::string beside = db && *db->filename() ? folderOf(db->filename()) + baseOf(m_source) : std::string();
    if (beside.empty() || svc->findFile(found, beside.c_str(), db) != Acad::eOk) return Acad::eFileNotFound;
  }
  std::ifstream in(found, std::ios::binary);
  if (!in) return Acad::eFileNotFound;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0, h = 0;
  // The order matters: the header is parsed only for bytes the decoder accepts, and the limit
  // check needs the w and h that headerSize() fills in.
  if (!quor::image::DecodesAsPicture(bytes.data(), bytes.size()) || !headerSize(bytes, w, h) ||
      !quor::image::FitsReadLimit(w, h))
    return Acad::eInvalidInput;
  m_active = found;
  m_width = w, m_height = h;
  m_loaded = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImageDef::unload() {
  Acad::ErrorStatus es = assertWriteEnabled();
  // Only the flag falls; the path and the size stay stored.
  if (es == Acad::eOk) m_loaded = false;
  return es;
}

AcDbObjectId AcDbRasterImageDef::imageDictionary(AcDbDatabase* db) {
  AcDbObjectId id;
  AcDbDictionary* nod = nullptr;
  if (!db || db->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return id;
  nod->getAt(kImageDict, id);
  nod->close();
  return id;
}

// Can be called repeatedly: an existing dictionary is returned with eOk. The lookup copes with a
// null database, so that test can follow it.
Acad::ErrorStatus AcDbRasterImageDef::createImageDictionary(AcDbDatabase* db, AcDbObjectId& dictId) {
  dictId = imageDictionary(db);
  if (!dictId.isNull()) return Acad::eOk;
  if (!db) return Acad::eNoDatabase;
  AcDbDictionary* nod = nullptr;
  Acad::ErrorStatus es = db->getNamedObjectsDictionary(nod, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  auto* dict = new AcDbDictionary;
  es = nod->setAt(kImageDict, dict, dictId);
  // Once setAt() succeeds the new dictionary belongs to its parent and is only closed; after a
  // failure it is still owned here and must be deleted.
  if (es == Acad::eOk) dict->close();
  else delete dict;
  nod->close();
  return es;
}

// dwgInFields() reads these fields back in the same order and types, so a change here needs the
// same change there.
Acad::ErrorStatus AcDbRasterImageDef::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeString(m_source);
  f->writeString(m_active);
  f->writeDouble(m_width);
  f->writeDouble(m_height);
  f->writeBool(m_loaded);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbRasterImageDef::dwgInFields(AcDbDwgFiler* f) {
  AcDbObject::dwgInFields(f);
  f->readString(m_source);
  f->readString(m_active);
  f->readDouble(&m_width);
  f->readDouble(&m_height);
  f->readBool(&m_loaded);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbRasterImageDef::dxfOutFields(AcDbDxfFiler* f) const {
  f->writeString(100, "AcDbRasterImageDef");
  f->writeInt32(90, 0);
  f->writeString(1, m_source);
  f->writePoint2d(10, AcGePoint2d(m_width, m_height));
  f->writePoint2d(11, AcGePoint2d(1, 1));
  f->writeInt16(280, m_loaded ? 1 : 0);
  f->writeInt16(281, 0);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbRasterImageDef::dxfInFields(AcDbDxfFiler* f) {
  AcDbDxfGroup g;
  while (f->readItem(g) == Acad::eOk) {
    // Taking the size from group 10 makes it known before load() has found the picture.
    if (g.code == 1) m_source = g.text;
    else if (g.code == 10) m_width = g.point.x, m_height = g.point.y;
  }
  // A read drawing has its pictures found again by load().
  m_loaded = false;
  return Acad::eOk;
}

// ---- image ----

Acad::ErrorStatus AcDbRasterImage::setImageDefId(AcDbObjectId id) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // The null test must come before the stub is dereferenced. The database test applies only once
  // the image is in a database, so a new image can be given its definition first.
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbStub* s = id.stub();
  if (s->gone || !s->object || !AcDbRasterImageDef::cast(s->object)) return Acad::eNotThatKindOfClass;
  if (database() && id.database() != database()) return Acad::eWrongDatabase;
  m_def = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::setOrientation(const AcGePoint3d& origin, const AcGeVector3d& u,
                                                  const AcGeVector3d& v) {
  Acad::ErrorStatus es = assertWriteEnabled();
  if (es != Acad::eOk) return es;
  // The cross product grows with both lengths, so the limit scales with the square of the longer
  // edge. Perpendicular edges of 1000 give 1e6 against a limit of 1e-6.
  double scale = std::max(u.length(), v.length());
  if (u.isZeroLength() || v.isZeroLength() || u.crossProduct(v).length() <= 1e-12 * scale * scale)
    return Acad::eInvalidInput;
  m_origin = origin, m_u = u, m_v = v;
  return Acad::eOk;
}

void AcDbRasterImage::getOrientation(AcGePoint3d& origin, AcGeVector3d& u, AcGeVector3d& v) const {
  origin = m_origin, u = m_u, v = m_v;
}

// The corners run round the frame in order without repeating the first; subWorldDraw() appends the
// origin to close it.
void AcDbRasterImage::getVertices(AcGePoint3dArray& c) const {
  c.removeAll();
  c.append(m_origin);
  c.append(m_origin + m_u);
  c.append(m_origin + m_u + m_v);
  c.append(m_origin + m_v);
}

// A missing definition or a size that is not positive gives 1 by 1, so dxfOutFields() can divide
// by the result.
AcGeVector2d AcDbRasterImage::imageSize() const {
  AcDbStub* s = m_def.stub();
  auto* def = s && !s->gone && s->object ? AcDbRasterImageDef::cast(s->object) : nullptr;
  AcGeVector2d size = def ? def->size() : AcGeVector2d(0, 0);
  return size.x > 0 && size.y > 0 ? size : AcGeVector2d(1, 1);
}

Acad::ErrorStatus AcDbRasterImage::subTransformBy(const AcGeMatrix3d& m) {
  AcGePoint3d o = m * m_origin;
  // Edge end points are transformed, not the vectors, so that a translation cancels out in the
  // subtraction: a move by (5,0,0) shifts the origin and leaves both edges unchanged.
  AcGePoint3d pu = m * (m_origin + m_u), pv = m * (m_origin + m_v);
  m_origin = o, m_u = pu - o, m_v = pv - o;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::subGetGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  AcGePoint3dArray c;
  getVertices(c);
  for (const AcGePoint3d& p : c) e.addPoint(p);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbRasterImage::subGetGripPoints(AcGePoint3dArray& p, AcDbIntArray&, AcDbIntArray&) const {
  AcGePoint3dArray c;
  getVertices(c);
  p.append(c);
  return Acad::eOk;
}

// The display shows the picture's frame.
bool AcDbRasterImage::subWorldDraw(AcGiWorldDraw* d) {
  AcGePoint3dArray c;
  getVertices(c);
  c.append(m_origin);
  d->geometry().polyline(static_cast<uint32_t>(c.length()), c.asArrayPtr());
  return true;
}

Acad::ErrorStatus AcDbRasterImage::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  f->writeHardPointerId(m_def);
  f->writePoint3d(m_origin);
  f->writeVector3d(m_u);
  f->writeVector3d(m_v);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbRasterImage::dwgInFields(AcDbDwgFiler* f) {
  AcDbEntity::dwgInFields(f);
  f->readHardPointerId(&m_def);
  f->readPoint3d(&m_origin);
  f->readVector3d(&m_u);
  f->readVector3d(&m_v);
  return f->filerStatus();
}

// The file keeps the edges of one pixel and the size in pixels.
Acad::ErrorStatus AcDbRasterImage::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbEntity::dxfOutFields(f);
  AcGeVector2d size = imageSize();
  f->writeString(100, "AcDbRasterImage");
  f->writeInt32(90, 0);
  f->writePoint3d(10, m_origin);
  // A 640-pixel-wide picture with the edge (6.4,0,0) writes (0.01,0,0); dxfInFields() multiplies
  // it back.
  f->writeVector3d(11, m_u / size.x);
  f->writeVector3d(12, m_v / size.y);
  f->writePoint2d(13, AcGePoint2d(size.x, size.y));
  f->writeObjectId(340, m_def);
  f->writeInt16(70, 1);
  f->writeInt16(280, 0);
  f->writeInt16(281, 50);
  f->writeInt16(282, 50);
  f->writeInt16(283, 0);
  f->writeInt16(71, 1);
  f->writeInt32(91, 2);
  // Pixel centres lie on whole numbers, so the full frame runs from -0.5 to half a pixel past the
  // last centre: 639.5 for 640 pixels.
  f->writePoint2d(14, AcGePoint2d(-0.5, -0.5));
  f->writePoint2d(14, AcGePoint2d(size.x - 0.5, size.y - 0.5));
  return f->filerStatus();
}

Acad::ErrorStatus AcDbRasterImage::dxfInFields(AcDbDxfFiler* f) {
  AcDbEntity::dxfInFields(f);
  AcDbDxfGroup g;
  // The pixel edges are collected first and scaled after the loop, because the size in group 13 is
  // written after groups 11 and 12.
  AcGeVector3d pu = m_u, pv = m_v;
  double w = 1, h = 1;
  while (f->readItem(g) == Acad::eOk) {
    switch (g.code) {
      case 10: m_origin = g.point; break;
      case 11: pu = g.point.asVector(); break;
      case 12: pv = g.point.asVector(); break;
      case 13: w = g.point.x, h = g.point.y; break;
      case 340: m_def = g.id; break;
      default: break;
    }
  }
  // Written as a negated comparison so that NaN is caught along with zero and negative sizes.
  if (!(w > 0) || !(h > 0)) w = h = 1;
  m_u = pu * w, m_v = pv * h;
  return Acad::eOk;
}
