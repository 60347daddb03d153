/*
 * Turns strings, blobs, handles and points into the plain integer, double and byte calls of the
 * binary filer, keeps such bytes in memory, and serves DXF groups from a list. Variable-length
 * readers go through readCount, which checks a stored length against the bytes left before memory
 * is sized from it. The memory filer appends at the end of its buffer, reads from a separate
 * position, and holds its first failed read in m_status. The group filer walks m_groups by index,
 * and its writes go to a sink or onto that list. WriteGroups and ReadGroups must stay mirror
 * images.
 */
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbDxfFiler.h"
#include "cadhost/AcDbObject.h"
#include "db/GroupFiling.h"

namespace {
// A filer's error text from its printf form.
std::string FormatError(const ACHAR* format, va_list ap) {
  char buf[1024];
  // Text past 1023 characters is cut off, and a null format gives an empty message.
  std::vsnprintf(buf, sizeof buf, format ? format : "", ap);
  return buf;
}
}  // namespace

// ---- binary filer items ----

void AcDbDwgFiler::setError(Acad::ErrorStatus es, const ACHAR* format, ...) {
  m_status = es;
  va_list ap;
  va_start(ap, format);
  m_error = FormatError(format, ap);
  va_end(ap);
}

// Reads a count and refuses one the stream cannot hold, given the least size of an item. A count
// of 1000 at 3 bytes each needs 3000 bytes, so with 200 remaining it becomes 0 and the filer is
// put at eEndOfFile. The product is taken in 64 bits because a large 32-bit count would wrap and
// slip through. A minItemBytes of 0 turns the check off.
Acad::ErrorStatus AcDbDwgFiler::readCount(uint32_t* count, uint32_t minItemBytes) {
  Acad::ErrorStatus es = readUInt32(count);
  if (es != Acad::eOk) return es;
  if (minItemBytes && static_cast<uint64_t>(*count) * minItemBytes > remaining()) {
    *count = 0;
    setFilerStatus(Acad::eEndOfFile);
    return Acad::eEndOfFile;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDwgFiler::readString(std::string& out) {
  uint32_t n = 0;
  out.clear();
  Acad::ErrorStatus es = readCount(&n, 1);
  if (es != Acad::eOk) return es;
  // readCount has already bounded n by the bytes left, so a damaged length cannot ask for
  // gigabytes here.
  out.resize(n);
  return n ? readBytes(out.data(), n) : Acad::eOk;
}

// The text comes from acutNewString, so the caller frees it with acutDelString. It ends at the
// first zero byte in the stored string, which the std::string form would keep.
Acad::ErrorStatus AcDbDwgFiler::readString(ACHAR** out) {
  std::string s;
  Acad::ErrorStatus es = readString(s);
  *out = es == Acad::eOk ? acutNewString(s.c_str()) : nullptr;
  return es;
}

Acad::ErrorStatus AcDbDwgFiler::writeString(const std::string& text) {
  writeUInt32(static_cast<uint32_t>(text.size()));
  return writeBytes(text.data(), text.size());
}

// Null is stored as an empty string and reads back as one, so the difference between the two is
// lost.
Acad::ErrorStatus AcDbDwgFiler::writeString(const ACHAR* text) { return writeString(std::string(text ? text : "")); }

Acad::ErrorStatus AcDbDwgFiler::readBinary(std::vector<unsigned char>& out) {
  uint32_t n = 0;
  out.clear();
  Acad::ErrorStatus es = readCount(&n, 1);
  if (es != Acad::eOk) return es;
  out.resize(n);
  return n ? readBytes(out.data(), n) : Acad::eOk;
}

Acad::ErrorStatus AcDbDwgFiler::writeBinary(const std::vector<unsigned char>& data) {
  writeUInt32(static_cast<uint32_t>(data.size()));
  return writeBytes(data.data(), data.size());
}

Acad::ErrorStatus AcDbDwgFiler::readBChunk(ads_binary* out) {
  std::vector<unsigned char> d;
  Acad::ErrorStatus es = readBinary(d);
  // A chunk's length is a short: a longer one cannot be handed out whole.
  if (d.size() > 32767) {
    // Clearing the data here makes the chunk below come out empty instead of with a length that
    // wrapped: 40000 as a short would be negative.
    d.clear();
    setFilerStatus(Acad::eBufferTooSmall);
    es = Acad::eBufferTooSmall;
  }
  out->clen = static_cast<short>(d.size());
  // A buffer is allocated even for an empty chunk or a failed read, so the caller has one to free
  // whatever status comes back.
  out->buf = static_cast<char*>(std::malloc(d.empty() ? 1 : d.size()));
  if (!d.empty()) std::memcpy(out->buf, d.data(), d.size());
  return es;
}

Acad::ErrorStatus AcDbDwgFiler::writeBChunk(const ads_binary& chunk) {
  // A negative clen counts as zero, so the stored length and the bytes after it agree.
  writeUInt32(chunk.clen > 0 ? chunk.clen : 0);
  return writeBytes(chunk.buf, chunk.clen > 0 ? chunk.clen : 0);
}

Acad::ErrorStatus AcDbDwgFiler::readAcDbHandle(AcDbHandle* h) {
  // Starting from zero gives a null handle when the read fails before setting v.
  uint64_t v = 0;
  Acad::ErrorStatus es = readUInt64(&v);
  *h = AcDbHandle(v);
  return es;
}
Acad::ErrorStatus AcDbDwgFiler::writeAcDbHandle(const AcDbHandle& h) { return writeUInt64(h.value()); }

Acad::ErrorStatus AcDbDwgFiler::readBool(bool* v) {
  uint8_t b = 0;
  Acad::ErrorStatus es = readUInt8(&b);
  *v = b != 0;
  return es;
}

Acad::ErrorStatus AcDbDwgFiler::readPoint2d(AcGePoint2d* p) {
  // The first result is dropped on purpose: with a status that sticks, as in AcDbMemoryDwgFiler,
  // the last read reports an earlier failure too. The other point, vector and scale readers rely
  // on the same thing.
  readDouble(&p->x);
  return readDouble(&p->y);
}
Acad::ErrorStatus AcDbDwgFiler::writePoint2d(const AcGePoint2d& p) {
  writeDouble(p.x);
  return writeDouble(p.y);
}
Acad::ErrorStatus AcDbDwgFiler::readPoint3d(AcGePoint3d* p) {
  readDouble(&p->x);
  readDouble(&p->y);
  return readDouble(&p->z);
}
Acad::ErrorStatus AcDbDwgFiler::writePoint3d(const AcGePoint3d& p) {
  writeDouble(p.x);
  writeDouble(p.y);
  return writeDouble(p.z);
}
Acad::ErrorStatus AcDbDwgFiler::readVector2d(AcGeVector2d* v) {
  readDouble(&v->x);
  return readDouble(&v->y);
}
Acad::ErrorStatus AcDbDwgFiler::writeVector2d(const AcGeVector2d& v) {
  writeDouble(v.x);
  return writeDouble(v.y);
}
Acad::ErrorStatus AcDbDwgFiler::readVector3d(AcGeVector3d* v) {
  readDouble(&v->x);
  readDouble(&v->y);
  return readDouble(&v->z);
}
Acad::ErrorStatus AcDbDwgFiler::writeVector3d(const AcGeVector3d& v) {
  writeDouble(v.x);
  writeDouble(v.y);
  return writeDouble(v.z);
}
Acad::ErrorStatus AcDbDwgFiler::readScale3d(AcGeScale3d* s) {
  readDouble(&s->sx);
  readDouble(&s->sy);
  return readDouble(&s->sz);
}
Acad::ErrorStatus AcDbDwgFiler::writeScale3d(const AcGeScale3d& s) {
  writeDouble(s.sx);
  writeDouble(s.sy);
  return writeDouble(s.sz);
}

// ---- in-memory binary filer ----

AcDbMemoryDwgFiler::AcDbMemoryDwgFiler(AcDbDatabase* db, AcDb::FilerType type) : m_db(db), m_type(type) {}
AcDbMemoryDwgFiler::AcDbMemoryDwgFiler(AcDbDatabase* db, AcDb::FilerType type, std::vector<unsigned char> data)
    : m_db(db), m_type(type), m_data(std::move(data)) {}

Acad::ErrorStatus AcDbMemoryDwgFiler::readBytes(void* out, uint64_t n) {
  // After a failure nothing more is read and out is left untouched, which is why callers such as
  // readBool and readId give their locals a value first.
  if (m_status != Acad::eOk) return m_status;
  // Comparing with what is left avoids adding n to m_pos, which could wrap. With 10 bytes held and
  // m_pos at 6, a request for 8 exceeds the 4 left: out gets 8 zero bytes and m_pos stays at 6.
  if (n > m_data.size() - m_pos) {
    std::memset(out, 0, n);
    m_status = Acad::eEndOfFile;
    return m_status;
  }
  std::memcpy(out, m_data.data() + m_pos, n);
  m_pos += n;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbMemoryDwgFiler::writeBytes(const void* in, uint64_t n) {
  const auto* p = static_cast<const unsigned char*>(in);
  // Writing ignores m_pos, so a filer can be filled and then read from its beginning. The bytes
  // are added even when an earlier error is what gets returned.
  m_data.insert(m_data.end(), p, p + n);
  return m_status;
}

Acad::ErrorStatus AcDbMemoryDwgFiler::readId(AcDbObjectId* id) {
  uint64_t v = 0;
  Acad::ErrorStatus es = readUInt64(&v);
  *id = AcDbObjectId::kNull;
  // Zero stands for the null id in both forms that writeId stores, so it needs no lookup.
  if (es != Acad::eOk || v == 0) return es;
  // A file filer stores handles, which are looked up in m_db; without a database the id stays
  // null. Every other filer type stores the stub's address itself, so those bytes mean something
  // only in this process and while the stub exists.
  if (m_type == AcDb::kFileFiler) {
    if (m_db) m_db->getAcDbObjectId(*id, true, AcDbHandle(v));
  } else {
    *id = AcDbObjectId(reinterpret_cast<AcDbStub*>(static_cast<uintptr_t>(v)));
  }
  return es;
}

Acad::ErrorStatus AcDbMemoryDwgFiler::writeId(const AcDbObjectId& id) {
  if (m_type == AcDb::kFileFiler) return writeUInt64(id.isNull() ? 0 : id.handle().value());
  return writeUInt64(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(id.stub())));
}

// ---- group filer ----

AcDbDxfFiler::AcDbDxfFiler(AcDbDatabase* db, std::vector<AcDbDxfGroup> groups) : m_db(db), m_groups(std::move(groups)) {}

void AcDbDxfFiler::setError(Acad::ErrorStatus es, const ACHAR* format, ...) {
  m_status = es;
  va_list ap;
  va_start(ap, format);
  m_error = FormatError(format, ap);
  va_end(ap);
}

Acad::ErrorStatus AcDbDxfFiler::readItem(AcDbDxfGroup& out) {
  // Running out of groups is reported to the caller but not kept in m_status, so a loop that reads
  // to the end leaves the filer in good standing.
  if (m_pos >= m_groups.size()) return Acad::eEndOfFile;
  out = m_groups[m_pos++];
  return Acad::eOk;
}

// The group code decides which member of resval is filled. Strings and binary buffers are fresh
// allocations that the caller owns and can release with acutRelRb. A code of no known kind still
// succeeds, with restype set and the value left as it was.
Acad::ErrorStatus AcDbDxfFiler::readItem(resbuf* rb) {
  AcDbDxfGroup g;
  Acad::ErrorStatus es = readItem(g);
  if (es != Acad::eOk) return es;
  rb->restype = static_cast<short>(g.code);
  switch (acdbGroupCodeToType(g.code)) {
    case RTSTR: rb->resval.rstring = acutNewString(g.text.c_str()); break;
    case RTREAL: rb->resval.rreal = g.real; break;
    case RT3DPOINT:
      rb->resval.rpoint[0] = g.point.x;
      rb->resval.rpoint[1] = g.point.y;
      rb->resval.rpoint[2] = g.point.z;
      break;
    case RTSHORT: rb->resval.rint = static_cast<short>(g.integer); break;
    case RTLONG: rb->resval.rlong = static_cast<int32_t>(g.integer); break;
    case RTINT64: rb->resval.mnInt64 = g.integer; break;
    case RTENAME: acdbGetAdsName(rb->resval.rlname, g.id); break;
    case RTDXF0:
      rb->resval.rbinary.clen = static_cast<short>(g.binary.size());
      // The extra byte keeps the request above zero for an empty chunk.
      rb->resval.rbinary.buf = static_cast<char*>(std::malloc(g.binary.size() + 1));
      if (!g.binary.empty()) std::memcpy(rb->resval.rbinary.buf, g.binary.data(), g.binary.size());
      break;
    default: break;
  }
  return Acad::eOk;
}

// Meant to follow a successful readItem. At the end of the list readItem consumes nothing, so
// stepping back then would hand out the last group a second time.
void AcDbDxfFiler::pushBackItem() {
  if (m_pos > 0) --m_pos;
}

// Consumes the group 100 marker only when its text matches. On a mismatch the position is
// unchanged, so the caller can try another class name or read the group normally.
bool AcDbDxfFiler::atSubclassData(const ACHAR* name) {
  if (m_pos < m_groups.size() && m_groups[m_pos].code == 100 && m_groups[m_pos].text == name) {
    ++m_pos;
    return true;
  }
  return false;
}

bool AcDbDxfFiler::atExtendedData() const { return m_pos < m_groups.size() && m_groups[m_pos].code == 1001; }

Acad::ErrorStatus AcDbDxfFiler::writeItem(const AcDbDxfGroup& g) {
  // With a sink set, groups go straight to it and m_groups does not grow, so they cannot be read
  // back from this filer.
  if (m_sink) m_sink(m_sinkContext, g);
  else m_groups.push_back(g);
  return m_status;
}

Acad::ErrorStatus AcDbDxfFiler::writeItem(const resbuf& rb) {
  AcDbDxfGroup g;
  g.code = rb.restype;
  switch (acdbGroupCodeToType(rb.restype)) {
    case RTSTR: g.text = rb.resval.rstring ? rb.resval.rstring : ""; break;
    case RTREAL: g.real = rb.resval.rreal; break;
    case RT3DPOINT: g.point = AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); break;
    case RTSHORT: g.integer = rb.resval.rint; break;
    case RTLONG: g.integer = rb.resval.rlong; break;
    case RTINT64: g.integer = rb.resval.mnInt64; break;
    case RTENAME: acdbGetObjectId(g.id, rb.resval.rlname); break;
    case RTDXF0:
      if (rb.resval.rbinary.clen > 0)
        g.binary.assign(rb.resval.rbinary.buf, rb.resval.rbinary.buf + rb.resval.rbinary.clen);
      break;
    // Refused before anything is written. The extended-data marker -3 ends up here, since its type
    // is RTNONE.
    default: return Acad::eInvalidResBuf;
  }
  return writeItem(g);
}

Acad::ErrorStatus AcDbDxfFiler::writeString(int code, const std::string& text) {
  AcDbDxfGroup g;
  g.code = code;
  g.text = text;
  return writeItem(g);
}
Acad::ErrorStatus AcDbDxfFiler::writeDouble(int code, double v) {
  AcDbDxfGroup g;
  g.code = code;
  g.real = v;
  return writeItem(g);
}
Acad::ErrorStatus AcDbDxfFiler::writeInt(int code, int64_t v) {
  AcDbDxfGroup g;
  g.code = code;
  g.integer = v;
  return writeItem(g);
}
Acad::ErrorStatus AcDbDxfFiler::writePoint3d(int code, const AcGePoint3d& p) {
  AcDbDxfGroup g;
  g.code = code;
  g.point = p;
  return writeItem(g);
}
Acad::ErrorStatus AcDbDxfFiler::writePoint2d(int code, const AcGePoint2d& p) {
  AcDbDxfGroup g;
  g.code = code;
  // The z of 0 is only filler; twoD records that the point was given with two coordinates, and
  // WriteGroups carries that flag along.
  g.point = AcGePoint3d(p.x, p.y, 0);
  g.twoD = true;
  return writeItem(g);
}
Acad::ErrorStatus AcDbDxfFiler::writeObjectId(int code, const AcDbObjectId& id) {
  AcDbDxfGroup g;
  g.code = code;
  g.id = id;
  return writeItem(g);
}
Acad::ErrorStatus AcDbDxfFiler::writeBinaryChunk(int code, const std::vector<unsigned char>& data) {
  AcDbDxfGroup g;
  g.code = code;
  g.binary = data;
  return writeItem(g);
}

// ---- kept groups ----

namespace cadhost {

// The value's layout is not stored but follows from the code through acdbGroupCodeToType, here and
// in ReadGroups. Moving a code to another type there therefore changes what both expect in the
// stream.
void WriteGroups(AcDbDwgFiler* f, const std::vector<AcDbDxfGroup>& gs) {
  f->writeUInt32(static_cast<uint32_t>(gs.size()));
  for (const AcDbDxfGroup& g : gs) {
    f->writeInt16(static_cast<int16_t>(g.code));
    switch (acdbGroupCodeToType(g.code)) {
      case RTREAL: f->writeDouble(g.real); break;
      case RT3DPOINT:
        f->writePoint3d(g.point);
        f->writeBool(g.twoD);
        break;
      case RTSHORT: case RTLONG: case RTINT64: f->writeInt64(g.integer); break;
      case RTDXF0: f->writeBinary(g.binary); break;
      case RTENAME:
        // A reference keeps both its id and its text, so both must be read back in this order.
        f->writeSoftPointerId(g.id);
        f->writeString(g.text);
        break;
      // Codes without a known type, such as 103, also travel as text.
      default: f->writeString(g.text); break;
    }
  }
}

Acad::ErrorStatus ReadGroups(AcDbDwgFiler* f, std::vector<AcDbDxfGroup>& gs) {
  gs.clear();
  uint32_t n = 0;
  // A group takes at least its code and one byte.
  if (f->readCount(&n, 3) != Acad::eOk) return f->filerStatus();
  // Stops at the first failure, but the group being read at that moment is still added. The list
  // is complete only when the returned status is eOk.
  for (uint32_t i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
    AcDbDxfGroup g;
    int16_t code = 0;
    f->readInt16(&code);
    g.code = code;
    switch (acdbGroupCodeToType(g.code)) {
      case RTREAL: f->readDouble(&g.real); break;
      case RT3DPOINT:
        f->readPoint3d(&g.point);
        f->readBool(&g.twoD);
        break;
      case RTSHORT: case RTLONG: case RTINT64: f->readInt64(&g.integer); break;
      case RTDXF0: f->readBinary(g.binary); break;
      case RTENAME:
        f->readSoftPointerId(&g.id);
        f->readString(g.text);
        break;
      default: f->readString(g.text); break;
    }
    gs.push_back(std::move(g));
  }
  return f->filerStatus();
}

}  // namespace cadhost
