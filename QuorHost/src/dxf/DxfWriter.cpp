// The drawing file: DXF in the drawing's own version (R2000 for older and new drawings,
// a later one where the drawing holds what R2000 lacks) with the database's handles,
// tables, blocks, entities, dictionaries and extended data. A plug-in class's object also carries its
// whole binary stream (group 310 chunks), so nothing of it depends on its DXF groups;
// proxies are written back with the groups they were read with.
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include "../db/DatabaseFiles.h"
#include "../db/RecordName.h"
#include "DxfNames.h"
#include "QuorDxf/DxfGroups.h"
#include "QuorDxf/DxfText.h"
#include "cadhost/AcDb2dPolyline.h"
#include "cadhost/AcDb3dSolid.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDictionary.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbProxyEntity.h"
#include "cadhost/AcDbSubDMesh.h"
#include "cadhost/AcDbSurface.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "platform/Encoding.h"
#include "platform/Folders.h"

bool isKindOfDim(const AcDbObject* obj);

namespace {
// R2013 (AC1027), the first that keeps bodies' binary modeler data.
constexpr int kVersionR2013 = 18;

// Why a file could not be written, in the words a user acts on.
std::string WriteFailure(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EFBIG: return "the file is larger than this file system or run allows";
    case EROFS: return "the file system is read-only";
    case EACCES:
    case EPERM: return "permission denied";
    default: return std::strerror(err);
  }
}
// The first plug-in object of the save that refused to be written (its filer's status),
// so that the save fails instead of writing a stream that does not read back.
thread_local std::string g_refusedObject;

using cadhostdb::recordName;
using cadhostdxf::isDimBlockName;
using cadhostdxf::kBinaryMarker;

// Codes of values that name records (layers, blocks, styles, line types, applications):
// a name written as escapes is a name no reader finds.
bool isNameCode(int code) {
  return code == 2 || code == 3 || code == 6 || code == 7 || code == 8 || code == 1001 || code == 1003;
}

// Files before R2007 are in one code page: the one the drawing was read with, else 1252,
// else 936, whichever holds all its texts; when none does, the first that holds its names
// (the other texts carry escapes for what the page lacks). Latin drawings stay in 1252.
// The page goes into the header, before the texts that decide it: a save writes in the
// page the texts so far allow. When a text rules that page out and every text before it
// was ASCII, only the header changes; after other texts the save begins again in the
// next page (at most once a page, for all texts and for names).
class PageChoice {
 public:
  explicit PageChoice(const std::string& readPage) {
    for (const std::string& p : {readPage, std::string("ANSI_1252"), std::string("ANSI_936")}) {
      bool known = p.empty();
      for (const std::string& q : m_pages) known = known || plat::AsciiLower(q) == plat::AsciiLower(p);
      if (!known) m_pages.push_back(p);
    }
    m_holdsAll.assign(m_pages.size(), true);
    m_holdsNames.assign(m_pages.size(), true);
  }
  const std::string& page() const {
    const size_t i = current();
    return i < m_pages.size() ? m_pages[i] : m_pages.front();
  }
  // False when the value rules out the page in use, which is dropped then.
  bool admits(int code, std::string_view v) {
    const size_t i = current();
    if (i >= m_pages.size()) return true;  // no page holds the names: the first it is
    const bool all = i == firstHolding(m_holdsAll);
    if (!all && !isNameCode(code)) return true;
    if (dxfcodec::CanEncodeText(v, m_pages[i])) return true;
    (all ? m_holdsAll : m_holdsNames)[i] = false;
    return false;
  }

 private:
  size_t firstHolding(const std::vector<bool>& holds) const {
    return static_cast<size_t>(std::find(holds.begin(), holds.end(), true) - holds.begin());
  }
  size_t current() const {
    const size_t all = firstHolding(m_holdsAll);
    return all < m_pages.size() ? all : firstHolding(m_holdsNames);
  }
  std::vector<std::string> m_pages;
  std::vector<bool> m_holdsAll, m_holdsNames;
};

// The text of the file as it is written: into a string kept whole, or into a file in
// pieces of kSpill bytes, so a large drawing's text is never held at once.
class Out {
 public:
  static constexpr size_t kSpill = size_t{1} << 20;
  // Texts go out in the code page given, or as UTF-8 when there is none.
  Out(AcDbDatabase* db, std::string page) : m_db(db), m_next(db->handseed().value()), m_page(std::move(page)) {}
  // The text goes to the file (fd >= 0) as it fills, or nowhere (fd < 0).
  Out(AcDbDatabase* db, std::string page, int fd) : Out(db, std::move(page)) {
    m_spillAt = kSpill;
    m_fd = fd;
    m_s.reserve(kSpill + 65536);
  }
  void str(int c, std::string_view v) {
    if (plat::IsAscii(v)) {
      dxfcodec::AppendGroup(m_s, c, v);
    } else {
      // Up to the first text that is not ASCII the file is the same in every page but
      // for its header.
      if (m_pages && !m_pages->admits(c, v)) {
        while (!m_pages->admits(c, v)) {
        }
        if (m_anyWide || !repage()) m_stale = true;
      }
      m_anyWide = true;
      if (m_page.empty()) dxfcodec::AppendGroup(m_s, c, v);
      else dxfcodec::AppendGroup(m_s, c, dxfcodec::EncodeText(v, m_page));
    }
    spill();
  }
  // The header is written (with that seed); from here on the texts written are weighed
  // for the page.
  void headerWritten(uint64_t seed, PageChoice* pages) {
    m_headerSeed = seed;
    m_headerSize = m_s.size();
    m_pages = pages;
  }
  // The pass is of no use any more: its page was ruled out, a write failed or an
  // object refused to be written (to a file).
  bool stopped() const { return m_stale || m_error != 0 || (m_spillAt != SIZE_MAX && !g_refusedObject.empty()); }
  bool stale() const { return m_stale; }
  // errno of a failed write, else 0.
  int error() const { return m_error; }
  // What is left in the buffer goes out; false when a write failed.
  bool finish() {
    flush();
    return m_error == 0;
  }
  void real(int c, double v) {
    dxfcodec::AppendReal(m_s, c, v);
    spill();
  }
  void integer(int c, int64_t v) { str(c, std::to_string(v)); }
  void handle(int c, AcDbHandle h) {
    char text[20];  // upper-case hex, as AcDbHandle::asString spells it
    dxfcodec::AppendGroup(m_s, c, std::string_view(text, dxfcodec::HandleText(h.value(), text)));
    spill();
  }
  void id(int c, AcDbObjectId i) {
    if (i.isNull() || i.isErased()) str(c, "0");
    else handle(c, i.handle());
  }
  AcDbHandle fresh() { return AcDbHandle(m_next++); }
  uint64_t nextHandle() const { return m_next; }
  void group(const AcDbDxfGroup& g) {
    int kind = acdbGroupCodeToType(g.code);
    if (g.code == -6) {  // a line type by id, written by name
      AcDbStub* s = g.id.stub();
      auto* r = s && s->object ? AcDbSymbolTableRecord::cast(s->object) : nullptr;
      str(6, r ? r->name() : std::string("Continuous"));
      return;
    }
    switch (kind) {
      case RTSTR: str(g.code, g.text); break;
      case RTREAL: real(g.code, g.real); break;
      case RT3DPOINT:
        real(g.code, g.point.x);
        real(g.code + 10, g.point.y);
        if (!g.twoD) real(g.code + 20, g.point.z);
        break;
      case RTSHORT: case RTLONG: case RTINT64: integer(g.code, g.integer); break;
      case RTENAME:
        if (!g.text.empty() && g.id.isNull()) str(g.code, g.text);
        else id(g.code, g.id);
        break;
      case RTDXF0: {
        static const char* hex = "0123456789ABCDEF";
        std::string h;
        for (unsigned char c : g.binary) h += hex[c >> 4], h += hex[c & 15];
        str(g.code, h);
        break;
      }
      default: str(g.code, g.text); break;
    }
  }
  void groups(const std::vector<AcDbDxfGroup>& gs) {
    for (const AcDbDxfGroup& g : gs) group(g);
  }
  std::string& text() { return m_s; }
  // Each dimension's graphics block made for this file: its name and record handle, and
  // the dimensions in the drawing's order, which the blocks are written in (the map's
  // order follows addresses and would change the file from run to run).
  std::unordered_map<const AcDbObject*, std::pair<std::string, AcDbHandle>> dimBlocks;
  std::vector<const AcDbObject*> dimOrder;
  // The DXF version written (the codec's number).
  int version = dxfcodec::kVersionR2000;
  // Entries a dictionary gets for objects this file adds (key, handle).
  std::unordered_map<const AcDbObject*, std::vector<std::pair<std::string, std::string>>> dictExtra;
  // What every layer points to: the plot style "Normal" and, from R2007 on, the
  // material "Global" (empty when the drawing has none to point to).
  std::string plotStyle, globalMaterial;
  // Room for a dimension's groups, kept between dimensions.
  std::vector<AcDbDxfGroup> spareGroups;

 private:
  void spill() {
    if (m_s.size() >= m_spillAt) flush();
  }
  void flush() {
    if (m_fd >= 0 && m_error == 0) {
      if (plat::WriteAllTo(m_fd, m_s.data(), m_s.size())) m_flushed += m_s.size();
      else m_error = errno ? errno : EIO;
    }
    m_s.clear();
  }
  bool repage();

  AcDbDatabase* m_db;
  uint64_t m_next;
  std::string m_page;
  std::string m_s;
  size_t m_spillAt = SIZE_MAX;
  int m_fd = -1;
  int m_error = 0;
  bool m_stale = false;
  PageChoice* m_pages = nullptr;
  bool m_anyWide = false;  // a text that is not ASCII was written
  uint64_t m_headerSeed = 0;
  size_t m_headerSize = 0;
  size_t m_flushed = 0;  // bytes in the file
};

AcDbObject* objectOf(AcDbObjectId id) {
  AcDbStub* s = id.stub();
  return s && !s->gone ? s->object : nullptr;
}

// Start of an object: type, handle, extension dictionary, owner.
void head(Out& o, const AcDbObject* obj, const std::string& dxfName, AcDbObjectId owner) {
  o.str(0, dxfName);
  o.handle(isKindOfDim(obj) ? 105 : 5, obj->handle());
  bool reactors = false;
  for (AcDbObjectId r : obj->cadhostReactors())
    if (!r.isNull() && !r.isErased()) {
      if (!reactors) o.str(102, "{ACAD_REACTORS");
      reactors = true;
      o.id(330, r);
    }
  if (reactors) o.str(102, "}");
  if (!obj->extensionDictionary().isNull() && !obj->extensionDictionary().isErased()) {
    o.str(102, "{ACAD_XDICTIONARY");
    o.id(360, obj->extensionDictionary());
    o.str(102, "}");
  }
  o.id(330, owner);
}
}  // namespace

// Dimension style records use group 105 for their handle.
bool isKindOfDim(const AcDbObject* obj) { return obj->isKindOf(AcDbDimStyleTableRecord::desc()); }

namespace {
// A layer record also points to the plot style and material every layer has.
void body(Out& o, AcDbDatabase* db, const AcDbObject* obj, bool layer = false) {
  Acad::ErrorStatus dxfStatus = Acad::eOk;
  auto dim = o.dimBlocks.find(obj);
  if (dim != o.dimBlocks.end()) {
    // The groups' room is handed from dimension to dimension.
    o.spareGroups.clear();
    AcDbDxfFiler f(db, std::move(o.spareGroups));
    dxfStatus = obj->dxfOutFields(&f);
    // The block name follows the dimension's subclass marker.
    auto& gs = f.groups();
    for (size_t i = 0; i < gs.size(); ++i)
      if (gs[i].code == 100 && gs[i].text == "AcDbDimension") {
        AcDbDxfGroup g;
        g.code = 2;
        g.text = dim->second.first;
        gs.insert(gs.begin() + static_cast<long>(i) + 1, g);
        break;
      }
    o.groups(f.groups());
    o.spareGroups = std::move(f.groups());
  } else {
    // Every other object's groups go into the text as the object writes them.
    AcDbDxfFiler f(db, [](void* out, const AcDbDxfGroup& g) { static_cast<Out*>(out)->group(g); }, &o);
    dxfStatus = obj->dxfOutFields(&f);
  }
  if (!o.dictExtra.empty()) {
    auto extra = o.dictExtra.find(obj);
    if (extra != o.dictExtra.end())
      for (const auto& [key, handle] : extra->second) {
        o.str(3, key);
        o.str(AcDbDictionary::cast(obj)->isTreatElementsAsHard() ? 360 : 350, handle);
      }
  }
  if (layer) {
    if (!o.plotStyle.empty()) o.str(390, o.plotStyle);
    if (!o.globalMaterial.empty()) o.str(347, o.globalMaterial);
  }
  AcRxClass* cls = obj->isA();
  if (cls && cls->isCustom()) {
    AcDbMemoryDwgFiler bin(db, AcDb::kFileFiler);
    const Acad::ErrorStatus es = obj->dwgOutFields(&bin);
    if (g_refusedObject.empty() && (es != Acad::eOk || dxfStatus != Acad::eOk))
      g_refusedObject = std::string(cls->name()) + " " + obj->handle().asString() + " (status " +
                        std::to_string(static_cast<int>(es != Acad::eOk ? es : dxfStatus)) + ")";
    const auto& data = bin.data();
    o.str(100, kBinaryMarker);
    o.integer(90, static_cast<int64_t>(data.size()));
    for (size_t i = 0; i < data.size(); i += 127) {
      AcDbDxfGroup g;
      g.code = 310;
      g.binary.assign(data.begin() + i, data.begin() + std::min(data.size(), i + 127));
      o.group(g);
    }
  }
  o.groups(obj->cadhostXData());
}

// An object whose class is not registered (its plug-in made it without registering the
// class) has no name in the file and no proxy to be: the save is refused.
bool Unregistered(const AcDbObject* obj) {
  if (obj->isA()) return false;
  if (g_refusedObject.empty())
    g_refusedObject = obj->handle().asString() + " (its class is not registered by the plug-in that made it)";
  return true;
}

void entity(Out& o, AcDbDatabase* db, AcDbEntity* e) {
  if (o.stopped()) return;
  if (auto* proxy = AcDbProxyEntity::cast(e)) {
    head(o, e, proxy->originalDxfName(), e->ownerId());
    o.groups(proxy->cadhostGroups());
    o.groups(e->cadhostXData());
    return;
  }
  if (Unregistered(e)) return;
  AcRxClass* cls = e->isA();
  head(o, e, cls->dxfName(), e->ownerId());
  body(o, db, e);
  if (auto* pl = dynamic_cast<AcDbVertexedPolyline*>(e)) {
    for (AcDbObjectId v : pl->cadhostVertexIds()) {
      AcDbObject* vo = objectOf(v);
      if (!vo || vo->isErased()) continue;
      head(o, vo, "VERTEX", e->objectId());
      body(o, db, vo);
    }
    o.str(0, "SEQEND");
    o.handle(5, o.fresh());
    o.id(330, e->objectId());
    o.str(100, "AcDbEntity");
    o.str(8, e->layer());
  }
  if (auto* ref = AcDbBlockReference::cast(e)) {
    bool any = false;
    for (AcDbObjectId a : ref->attributeIds()) {
      AcDbObject* ao = objectOf(a);
      if (!ao || ao->isErased()) continue;
      head(o, ao, "ATTRIB", e->objectId());
      body(o, db, ao);
      any = true;
    }
    if (any) {
      o.str(0, "SEQEND");
      o.handle(5, o.fresh());
      o.id(330, e->objectId());
      o.str(100, "AcDbEntity");
      o.str(8, e->layer());
    }
  }
}

template <class F>
void eachEntity(AcDbBlockTableRecord* btr, F f) {
  for (AcDbObjectId id : btr->entityIds()) {
    AcDbObject* obj = objectOf(id);
    auto* e = obj ? AcDbEntity::cast(obj) : nullptr;
    if (e && !e->isErased()) f(e);
  }
}

// The maintenance release written with each version (readers of a version take the
// release they know).
int maintenanceRelease(int version) {
  switch (version) {
    case 14: return 6;
    case 16: return 25;
    case 17: return 6;
    case 18: return 105;
    case 19: return 4;
    default: return 0;
  }
}

void writeHeader(Out& o, AcDbDatabase* db, uint64_t handseed, const std::string& codePage) {
  o.str(0, "SECTION");
  o.str(2, "HEADER");
  o.str(9, "$ACADVER");
  o.str(1, dxfcodec::VersionText(o.version));
  o.str(9, "$ACADMAINTVER");
  o.integer(o.version >= 19 ? 90 : 70, maintenanceRelease(o.version));
  o.str(9, "$DWGCODEPAGE");
  o.str(3, codePage);
  o.str(9, "$HANDSEED");
  o.handle(5, AcDbHandle(handseed));
  o.str(9, "$INSBASE");
  o.real(10, db->insbase().x), o.real(20, db->insbase().y), o.real(30, db->insbase().z);
  o.str(9, "$EXTMIN");
  o.real(10, db->extmin().x), o.real(20, db->extmin().y), o.real(30, db->extmin().z);
  o.str(9, "$EXTMAX");
  o.real(10, db->extmax().x), o.real(20, db->extmax().y), o.real(30, db->extmax().z);
  o.str(9, "$CLAYER");
  o.str(8, recordName(db->clayer()).empty() ? "0" : recordName(db->clayer()));
  o.str(9, "$TEXTSTYLE");
  o.str(7, recordName(db->textstyle()).empty() ? "Standard" : recordName(db->textstyle()));
  o.str(9, "$DIMSTYLE");
  o.str(2, recordName(db->dimstyle()).empty() ? "Standard" : recordName(db->dimstyle()));
  o.str(9, "$CELTYPE");
  o.str(6, recordName(db->celtype()).empty() ? "ByLayer" : recordName(db->celtype()));
  o.str(9, "$TILEMODE");
  o.integer(70, db->tilemode() ? 1 : 0);
  o.str(9, "$LTSCALE");
  o.real(40, db->ltscale());
  o.str(9, "$PDMODE");
  o.integer(70, db->pdmode());
  o.str(9, "$PDSIZE");
  o.real(40, db->pdsize());
  o.str(9, "$INSUNITS");
  o.integer(70, db->insunits());
  auto point = [&](const char* var, double x, double y, double z) {
    o.str(9, var);
    o.real(10, x), o.real(20, y), o.real(30, z);
  };
  o.str(9, "$ELEVATION");
  o.real(40, db->elevation());
  o.str(9, "$PELEVATION");
  o.real(40, db->pelevation());
  point("$UCSORG", db->ucsorg().x, db->ucsorg().y, db->ucsorg().z);
  point("$UCSXDIR", db->ucsxdir().x, db->ucsxdir().y, db->ucsxdir().z);
  point("$UCSYDIR", db->ucsydir().x, db->ucsydir().y, db->ucsydir().z);
  point("$PUCSORG", db->pucsorg().x, db->pucsorg().y, db->pucsorg().z);
  point("$PUCSXDIR", db->pucsxdir().x, db->pucsxdir().y, db->pucsxdir().z);
  point("$PUCSYDIR", db->pucsydir().x, db->pucsydir().y, db->pucsydir().z);
  o.str(0, "ENDSEC");
}

// Moves n bytes of a file from one offset to another (read through in, written through
// out), the far end first when they move on, so that no byte is overwritten before it is read.
bool moveBytesBetween(int in, int out, off_t from, off_t to, off_t n) {
  std::vector<char> buf(Out::kSpill);
  const off_t step = static_cast<off_t>(buf.size());
  for (off_t done = 0; done < n;) {
    const off_t k = std::min(step, n - done);
    const off_t at = to > from ? n - done - k : done;
    for (off_t got = 0; got < k;) {
      const ssize_t r = ::pread(in, buf.data() + got, static_cast<size_t>(k - got), from + at + got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        if (r == 0) errno = EIO;
        return false;
      }
      got += r;
    }
    for (off_t put = 0; put < k;) {
      const ssize_t w = ::pwrite(out, buf.data() + put, static_cast<size_t>(k - put), to + at + put);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      put += w;
    }
    done += k;
  }
  return true;
}

// The header in the page now chosen, in place of the one written, with what follows it
// moved to make room (in the file, or in the buffer while nothing went to the file).
bool Out::repage() {
  const std::string page = m_pages->page();
  Out head(m_db, m_page.empty() ? std::string() : page);
  head.version = version;
  writeHeader(head, m_db, m_headerSeed, page);
  const std::string& h = head.m_s;
  if (m_flushed == 0) {
    m_s.replace(0, m_headerSize, h);
  } else {
    // The file was opened for writing only; its bytes are read through a second opening
    // (without one the text is begun again).
    const int in = ::open(("/proc/self/fd/" + std::to_string(m_fd)).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const off_t from = static_cast<off_t>(m_headerSize), to = static_cast<off_t>(h.size());
    const off_t end = static_cast<off_t>(m_flushed) - from + to;
    const bool moved = from == to || moveBytesBetween(in, m_fd, from, to, static_cast<off_t>(m_flushed) - from);
    ::close(in);
    if (!moved || ::pwrite(m_fd, h.data(), h.size(), 0) != static_cast<ssize_t>(h.size()) ||
        (to < from && ::ftruncate(m_fd, end) != 0) || ::lseek(m_fd, end, SEEK_SET) != end) {
      m_error = errno ? errno : EIO;
      return true;
    }
    m_flushed = static_cast<size_t>(end);
  }
  m_headerSize = h.size();
  if (!m_page.empty()) m_page = page;
  return true;
}

// The version a save writes: the drawing's own (R2000 for older and new drawings), the
// one asked for when later, and at least the first that holds what the drawing has:
// true colours and transparency (R2004), surfaces (R2007), meshes (R2010).
int fileVersion(AcDbDatabase* db, int asked) {
  int v = std::max({db->cadhostFileVersion(), asked, dxfcodec::kVersionR2000});
  // What a class asks for, looked up once a class: the version its kind needs, and
  // whether its objects' colours decide too (entities, layers).
  struct Kind {
    const AcRxClass* cls = nullptr;
    int version = 0;
    bool entity = false, layer = false, body = false;
  } kind;
  std::unordered_map<const AcRxClass*, Kind> kinds;
  for (const AcDbStub& s : db->cadhostStubs()) {
    const AcDbObject* obj = s.object;
    if (!obj || obj->isErased()) continue;
    const AcRxClass* cls = obj->isA();
    if (cls != kind.cls) {
      auto [it, added] = kinds.try_emplace(cls);
      if (added) {
        Kind& k = it->second;
        k.cls = cls;
        k.version = obj->isKindOf(AcDbSubDMesh::desc())  ? dxfcodec::kVersionR2010
                    : obj->isKindOf(AcDbSurface::desc()) ? dxfcodec::kFirstUtf8Version
                                                         : 0;
        k.entity = obj->isKindOf(AcDbEntity::desc());
        k.layer = obj->isKindOf(AcDbLayerTableRecord::desc());
        k.body = dynamic_cast<const AcDbMeshBody*>(obj) != nullptr;
      }
      kind = it->second;
    }
    v = std::max(v, kind.version);
    if (kind.body && !static_cast<const AcDbMeshBody*>(obj)->cadhostKeptModelerBinary().empty())
      v = std::max(v, kVersionR2013);  // binary modeler data has its place from R2013 on
    if (kind.entity) {
      auto* e = static_cast<const AcDbEntity*>(obj);
      if (e->color().isByColor() || !e->transparency().isByLayer()) v = std::max(v, dxfcodec::kVersionR2004);
    } else if (kind.layer && static_cast<const AcDbLayerTableRecord*>(obj)->color().isByColor()) {
      v = std::max(v, dxfcodec::kVersionR2004);
    }
  }
  return std::min(v, dxfcodec::kNewestVersion);
}

// An object of the named-object dictionary, or null.
AcDbObject* namedObject(AcDbDatabase* db, const char* key) {
  AcDbObject* nodObj = objectOf(db->namedObjectsDictionaryId());
  auto* nod = nodObj ? AcDbDictionary::cast(nodObj) : nullptr;
  AcDbObjectId id;
  if (!nod || nod->getAt(key, id) != Acad::eOk) return nullptr;
  AcDbObject* obj = objectOf(id);
  return obj && !obj->isErased() ? obj : nullptr;
}

// The handle of a dictionary's entry, whether the host knows the dictionary's class or
// keeps it as read; empty when there is none.
std::string entryHandle(const AcDbObject* dict, const char* key) {
  if (auto* d = AcDbDictionary::cast(dict)) {
    AcDbObjectId id;
    return d->getAt(key, id) == Acad::eOk && !id.isErased() ? id.handle().asString() : std::string();
  }
  auto* p = AcDbProxyObject::cast(dict);
  if (!p) return {};
  const std::vector<AcDbDxfGroup>& gs = p->cadhostGroups();
  for (size_t i = 0; i + 1 < gs.size(); ++i)
    if (gs[i].code == 3 && gs[i].text == key && (gs[i + 1].code == 350 || gs[i + 1].code == 360))
      return gs[i + 1].id.isNull() ? gs[i + 1].text : gs[i + 1].id.handle().asString();
  return {};
}

// Objects a version's readers want and the drawing lacks, written into the file only:
// the plot style dictionary with "Normal" every layer names, and from R2007 on the
// materials "ByBlock", "ByLayer" and "Global".
struct AddedObjects {
  struct Object {
    std::string type, handle, owner;
    std::vector<std::pair<std::string, std::string>> entries;  // a dictionary's
    std::string name;                                          // a material's
  };
  std::vector<Object> objects;
  std::vector<std::string> classes;  // DXF names of the classes they need
};

AddedObjects addMissingObjects(Out& o, AcDbDatabase* db) {
  AddedObjects added;
  AcDbObject* nod = objectOf(db->namedObjectsDictionaryId());
  if (!nod || !AcDbDictionary::cast(nod)) return added;
  const std::string nodHandle = nod->handle().asString();
  if (AcDbObject* styles = namedObject(db, "ACAD_PLOTSTYLENAME")) {
    o.plotStyle = entryHandle(styles, "Normal");
  } else {
    const std::string dict = o.fresh().asString(), normal = o.fresh().asString();
    added.objects.push_back({"ACDBDICTIONARYWDFLT", dict, nodHandle, {{"Normal", normal}}, {}});
    added.objects.push_back({"ACDBPLACEHOLDER", normal, dict, {}, {}});
    added.classes = {"ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER"};
    o.dictExtra[nod].push_back({"ACAD_PLOTSTYLENAME", dict});
    o.plotStyle = normal;
  }
  if (o.version < dxfcodec::kFirstUtf8Version) return added;
  AcDbObject* materials = namedObject(db, "ACAD_MATERIAL");
  if (materials && !AcDbDictionary::cast(materials)) return added;  // kept as read: left as it is
  std::string dict;
  size_t made = added.objects.size();  // the dictionary made here, if any
  if (!materials) {
    dict = o.fresh().asString();
    added.objects.push_back({"DICTIONARY", dict, nodHandle, {}, {}});
    o.dictExtra[nod].push_back({"ACAD_MATERIAL", dict});
  } else {
    dict = materials->handle().asString();
  }
  for (const std::string name : {"ByBlock", "ByLayer", "Global"}) {
    std::string handle = materials ? entryHandle(materials, name.c_str()) : std::string();
    if (handle.empty()) {
      handle = o.fresh().asString();
      added.objects.push_back({"MATERIAL", handle, dict, {}, name});
      if (materials) o.dictExtra[materials].push_back({name, handle});
      else added.objects[made].entries.push_back({name, handle});
      if (std::find(added.classes.begin(), added.classes.end(), "MATERIAL") == added.classes.end())
        added.classes.push_back("MATERIAL");
    }
    if (name == "Global") o.globalMaterial = handle;
  }
  return added;
}

// The schemas a data section needs for bodies' modeler data, when the drawing kept no
// section of its own (its head, then the schema records).
const char* const kAcDsSchemas[] = {
    "70", "2", "71", "2",
    "0", "ACDSSCHEMA", "90", "0", "1", "AcDb3DSolid_ASM_Data", "2", "AcDbDs::ID", "280", "10", "91", "8",
    "2", "ASM_Data", "280", "15", "91", "0", "101", "ACDSRECORD", "95", "0", "90", "2", "2",
    "AcDbDs::TreatedAsObjectData", "280", "1", "291", "1", "101", "ACDSRECORD", "95", "0", "90", "3", "2",
    "AcDbDs::Legacy", "280", "1", "291", "1", "101", "ACDSRECORD", "1", "AcDbDs::ID", "90", "4", "2",
    "AcDs:Indexable", "280", "1", "291", "1", "101", "ACDSRECORD", "1", "AcDbDs::ID", "90", "5", "2",
    "AcDbDs::HandleAttribute", "280", "7", "282", "1",
    "0", "ACDSSCHEMA", "90", "1", "1", "AcDbDs::TreatedAsObjectDataSchema", "2", "AcDbDs::TreatedAsObjectData",
    "280", "1", "91", "0",
    "0", "ACDSSCHEMA", "90", "2", "1", "AcDbDs::LegacySchema", "2", "AcDbDs::Legacy", "280", "1", "91", "0",
    "0", "ACDSSCHEMA", "90", "3", "1", "AcDbDs::IndexedPropertySchema", "2", "AcDs:Indexable", "280", "1",
    "91", "0",
    "0", "ACDSSCHEMA", "90", "4", "1", "AcDbDs::HandleAttributeSchema", "2", "AcDbDs::HandleAttribute", "280",
    "7", "91", "1", "284", "1"};

// The ACDSDATA section: what the drawing kept of its own, then one record for each
// body's binary modeler data, naming the body by its handle now.
void writeAcDsData(Out& o, AcDbDatabase* db) {
  std::vector<const AcDbMeshBody*> bodies;
  for (const AcDbStub& s : db->cadhostStubs()) {
    auto* b = s.object && !s.object->isErased() ? dynamic_cast<const AcDbMeshBody*>(s.object) : nullptr;
    if (b && b->isNull() && !b->cadhostKeptModelerBinary().empty()) bodies.push_back(b);
  }
  const std::vector<AcDbDxfGroup>& kept = db->cadhostKeptAcDsData();
  if (kept.empty() && bodies.empty()) return;
  o.str(0, "SECTION");
  o.str(2, "ACDSDATA");
  if (!kept.empty()) {
    o.groups(kept);
  } else {
    for (size_t i = 0; i + 1 < std::size(kAcDsSchemas); i += 2) o.str(std::atoi(kAcDsSchemas[i]), kAcDsSchemas[i + 1]);
  }
  for (const AcDbMeshBody* b : bodies) {
    const std::vector<unsigned char>& data = b->cadhostKeptModelerBinary();
    o.str(0, "ACDSRECORD");
    o.integer(90, 1);
    o.str(2, "AcDbDs::ID");
    o.integer(280, 10);
    o.handle(320, b->handle());
    o.str(2, "ASM_Data");
    o.integer(280, 15);
    o.integer(94, static_cast<int64_t>(data.size()));
    for (size_t i = 0; i < data.size(); i += 127) {
      AcDbDxfGroup g;
      g.code = 310;
      g.binary.assign(data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(std::min(data.size(), i + 127)));
      o.group(g);
    }
  }
  o.str(0, "ENDSEC");
}

// The handles the file itself takes past the drawing's own (block begins and ends,
// sequence ends, the dimensions' pictures), counted as the text below takes them, so
// that the header can give the seed before the rest is written.
uint64_t fileHandles(const Out& o, AcDbDatabase* db) {
  uint64_t n = 0;
  // What an object's type says of the sequence end written after it, found once a type.
  struct Kind {
    const std::type_info* type;
    bool entity, vertexed, reference;
  };
  std::vector<Kind> kinds;
  auto kindOf = [&kinds](const AcDbObject* obj) {
    const std::type_info* type = &typeid(*obj);
    for (const Kind& k : kinds)
      if (k.type == type) return k;
    auto* e = AcDbEntity::cast(obj);
    const bool written = e && !AcDbProxyEntity::cast(e) && e->isA();  // as entity() writes it
    kinds.push_back({type, e != nullptr, written && dynamic_cast<const AcDbVertexedPolyline*>(e) != nullptr,
                     written && AcDbBlockReference::cast(e) != nullptr});
    return kinds.back();
  };
  auto sequenceEnds = [&](AcDbBlockTableRecord* btr) {
    for (AcDbObjectId id : btr->entityIds()) {
      AcDbObject* obj = objectOf(id);
      if (!obj) continue;
      const Kind k = kindOf(obj);
      if (!k.entity || obj->isErased()) continue;
      if (k.vertexed) ++n;
      if (k.reference)
        for (AcDbObjectId a : static_cast<AcDbBlockReference*>(obj)->attributeIds())
          if (AcDbObject* ao = objectOf(a); ao && !ao->isErased()) {
            ++n;
            break;
          }
    }
  };
  AcDbObject* bto = objectOf(db->blockTableId());
  auto* bt = bto ? AcDbBlockTable::cast(bto) : nullptr;
  const AcDbObjectId ms = db->modelSpaceId();
  if (bt)
    for (AcDbObjectId id : bt->recordIds()) {
      AcDbObject* ro = objectOf(id);
      auto* btr = ro ? AcDbBlockTableRecord::cast(ro) : nullptr;
      if (!btr || btr->isErased() || isDimBlockName(btr->name())) continue;
      n += 2;
      if (id != ms) sequenceEnds(btr);
    }
  for (const AcDbObject* obj : o.dimOrder) {
    AcDbVoidPtrArray parts;
    AcDbDimension::cast(obj)->explode(parts);
    n += 2 + static_cast<uint64_t>(parts.length());
    for (void* p : parts) delete static_cast<AcDbEntity*>(p);
  }
  if (AcDbObject* mso = objectOf(ms))
    if (auto* btr = AcDbBlockTableRecord::cast(mso)) sequenceEnds(btr);
  return n;
}

// One pass over the drawing: the header with the page given and the seed (0: counted
// here), then the rest. False when the text is not the file: a text ruled the page out,
// or the body took other handles than counted (seed then holds the right one).
bool writeText(Out& body, AcDbDatabase* db, PageChoice* pages, const std::string& page, uint64_t& seed) {
  // ---- the dimensions' graphics blocks, named past the drawing's own blocks ----
  {
    AcDbObject* bto0 = objectOf(db->blockTableId());
    auto* bt0 = bto0 ? AcDbBlockTable::cast(bto0) : nullptr;
    int next = 1;
    for (const AcDbStub& s : db->cadhostStubs()) {
      auto* d = s.object && !s.object->isErased() ? AcDbDimension::cast(s.object) : nullptr;
      if (!d) continue;
      std::string name;
      do name = "*D" + std::to_string(next++);
      while (bt0 && bt0->has(name.c_str()));
      body.dimBlocks[d] = {name, body.fresh()};
      body.dimOrder.push_back(d);
    }
  }
  AddedObjects added = addMissingObjects(body, db);
  if (seed == 0) seed = body.nextHandle() + fileHandles(body, db);
  const uint64_t written = seed;
  writeHeader(body, db, written, page);
  body.headerWritten(written, pages);
  // ---- classes: of plug-ins, of the host's objects that have one in the format, of
  // objects kept as read (as they were read) ----
  std::unordered_map<std::string, int> instances;  // objects of each DXF name
  if (body.version >= dxfcodec::kVersionR2004) {
    std::unordered_map<const AcRxClass*, int> byClass;
    for (const AcDbStub& s : db->cadhostStubs()) {
      if (!s.object || s.object->isErased() || !s.object->isA()) continue;
      const AcRxClass* c = s.object->isA();
      if (c == AcDbProxyEntity::desc()) ++instances[AcDbProxyEntity::cast(s.object)->originalDxfName()];
      else if (c == AcDbProxyObject::desc()) ++instances[AcDbProxyObject::cast(s.object)->originalDxfName()];
      else ++byClass[c];
    }
    for (const auto& [c, n] : byClass) instances[c->dxfName()] += n;
    for (const AddedObjects::Object& a : added.objects) ++instances[a.type];
  }
  struct ClassEntry {
    std::string dxf, cpp, app;
    int flags;
    bool entity;
  };
  // The first of each DXF name; written by name, so that a class comes at the same place
  // whether the host knows it or keeps it as read.
  std::vector<ClassEntry> classes;
  auto writeClass = [&](const std::string& dxf, const std::string& cpp, const std::string& app, int flags,
                        bool entity) {
    for (const ClassEntry& c : classes)
      if (c.dxf == dxf) return;
    classes.push_back({dxf, cpp, app, flags, entity});
  };
  struct BuiltIn {
    const char *dxf, *cpp, *app;
    int flags;
    bool entity;
  };
  static const BuiltIn builtIn[] = {
      {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "ObjectDBX Classes", 0, false},
      {"ACDBPLACEHOLDER", "AcDbPlaceHolder", "ObjectDBX Classes", 0, false},
      {"LAYOUT", "AcDbLayout", "ObjectDBX Classes", 0, false},
      {"MATERIAL", "AcDbMaterial", "ObjectDBX Classes", 1153, false},
      {"SORTENTSTABLE", "AcDbSortentsTable", "ObjectDBX Classes", 0, false},
      {"SPATIAL_FILTER", "AcDbSpatialFilter", "ObjectDBX Classes", 0, false},
      {"WIPEOUTVARIABLES", "AcDbWipeoutVariables", "WipeOut", 0, false},
      {"IMAGEDEF", "AcDbRasterImageDef", "ISM", 0, false},
      {"IMAGE", "AcDbRasterImage", "ISM", 2175, true},
      {"SURFACE", "AcDbSurface", "ObjectDBX Classes", 4095, true},
      {"LOFTEDSURFACE", "AcDbLoftedSurface", "ObjectDBX Classes", 0, true},
      {"MESH", "AcDbSubDMesh", "ObjectDBX Classes", 4095, true},
  };
  body.str(0, "SECTION");
  body.str(2, "CLASSES");
  std::vector<std::string> builtInUsed = added.classes;
  std::unordered_set<const AcRxClass*> seen;
  const AcRxClass* last = nullptr;
  for (const AcDbStub& s : db->cadhostStubs()) {
    if (!s.object || s.object->isErased()) continue;
    AcRxClass* c = s.object->isA();
    if (!c || c == last) continue;
    last = c;
    if (!seen.insert(c).second) continue;
    if (c->isCustom()) writeClass(c->dxfName(), c->name(), c->appName(), c->proxyFlags(), c->isDerivedFrom(AcDbEntity::desc()));
    else builtInUsed.push_back(c->dxfName());
  }
  for (const BuiltIn& b : builtIn)
    if (std::find(builtInUsed.begin(), builtInUsed.end(), b.dxf) != builtInUsed.end())
      writeClass(b.dxf, b.cpp, b.app, b.flags, b.entity);
  for (const AcDbStub& s : db->cadhostStubs()) {
    if (!s.object || s.object->isErased()) continue;
    if (auto* p = AcDbProxyEntity::cast(s.object)) {
      if (*p->originalAppName())
        writeClass(p->originalDxfName(), p->originalClassName(), p->originalAppName(), p->proxyFlags(), true);
    } else if (auto* o = AcDbProxyObject::cast(s.object)) {
      if (*o->originalAppName())
        writeClass(o->originalDxfName(), o->originalClassName(), o->originalAppName(), o->proxyFlags(), false);
    }
  }
  std::sort(classes.begin(), classes.end(), [](const ClassEntry& a, const ClassEntry& b) { return a.dxf < b.dxf; });
  for (const ClassEntry& c : classes) {
    body.str(0, "CLASS");
    body.str(1, c.dxf);
    body.str(2, c.cpp);
    body.str(3, c.app);
    body.integer(90, c.flags);
    if (body.version >= dxfcodec::kVersionR2004) body.integer(91, instances[c.dxf]);
    body.integer(280, 0);
    body.integer(281, c.entity ? 1 : 0);
  }
  body.str(0, "ENDSEC");
  // ---- tables ----
  static const struct {
    int index;
    const char* name;
  } order[] = {{AcDbDatabase::kVport, "VPORT"}, {AcDbDatabase::kLtype, "LTYPE"},   {AcDbDatabase::kLayer, "LAYER"},
               {AcDbDatabase::kStyle, "STYLE"}, {AcDbDatabase::kView, "VIEW"},     {AcDbDatabase::kUcs, "UCS"},
               {AcDbDatabase::kAppId, "APPID"}, {AcDbDatabase::kDimStyle, "DIMSTYLE"},
               {AcDbDatabase::kBlock, "BLOCK_RECORD"}};
  body.str(0, "SECTION");
  body.str(2, "TABLES");
  for (const auto& t : order) {
    AcDbObject* to = objectOf(db->cadhostTableId(t.index));
    auto* table = to ? AcDbSymbolTable::cast(to) : nullptr;
    if (!table) continue;
    std::vector<AcDbSymbolTableRecord*> recs;
    for (AcDbObjectId id : table->recordIds()) {
      AcDbObject* ro = objectOf(id);
      if (!ro || ro->isErased()) continue;
      auto* rec = AcDbSymbolTableRecord::cast(ro);
      if (t.index == AcDbDatabase::kBlock && isDimBlockName(rec->name())) continue;
      recs.push_back(rec);
    }
    bool blocks = t.index == AcDbDatabase::kBlock;
    body.str(0, "TABLE");
    body.str(2, t.name);
    body.handle(5, table->handle());
    body.str(330, "0");
    body.str(100, "AcDbSymbolTable");
    body.integer(70, static_cast<int64_t>(recs.size() + (blocks ? body.dimBlocks.size() : 0)));
    if (t.index == AcDbDatabase::kDimStyle) body.str(100, "AcDbDimStyleTable");
    for (AcDbSymbolTableRecord* r : recs) {
      head(body, r, t.name, table->objectId());
      body.str(100, "AcDbSymbolTableRecord");
      ::body(body, db, r, t.index == AcDbDatabase::kLayer);
    }
    if (blocks)
      for (const AcDbObject* dim : body.dimOrder) {
        const auto& block = body.dimBlocks.at(dim);
        body.str(0, "BLOCK_RECORD");
        body.handle(5, block.second);
        body.id(330, table->objectId());
        body.str(100, "AcDbSymbolTableRecord");
        body.str(100, "AcDbBlockTableRecord");
        body.str(2, block.first);
      }
    body.str(0, "ENDTAB");
  }
  body.str(0, "ENDSEC");
  // ---- blocks ----
  body.str(0, "SECTION");
  body.str(2, "BLOCKS");
  AcDbObject* bto = objectOf(db->blockTableId());
  auto* bt = bto ? AcDbBlockTable::cast(bto) : nullptr;
  AcDbObjectId ms = db->modelSpaceId();
  if (bt) {
    for (AcDbObjectId id : bt->recordIds()) {
      AcDbObject* ro = objectOf(id);
      auto* btr = ro ? AcDbBlockTableRecord::cast(ro) : nullptr;
      if (!btr || btr->isErased() || isDimBlockName(btr->name())) continue;
      body.str(0, "BLOCK");
      body.handle(5, body.fresh());
      body.id(330, id);
      body.str(100, "AcDbEntity");
      body.str(8, "0");
      body.str(100, "AcDbBlockBegin");
      body.str(2, btr->name());
      body.integer(70, (btr->isAnonymous() ? 1 : 0) | (btr->hasAttributeDefinitions() ? 2 : 0));
      body.real(10, btr->origin().x), body.real(20, btr->origin().y), body.real(30, btr->origin().z);
      body.str(3, btr->name());
      const ACHAR* path = "";
      btr->pathName(path);
      body.str(1, path);
      if (id != ms) eachEntity(btr, [&](AcDbEntity* e) { entity(body, db, e); });
      body.str(0, "ENDBLK");
      body.handle(5, body.fresh());
      body.id(330, id);
      body.str(100, "AcDbEntity");
      body.str(8, "0");
      body.str(100, "AcDbBlockEnd");
    }
  }
  // The dimensions' pictures: their lines and text in world coordinates.
  for (const AcDbObject* obj : body.dimOrder) {
    const auto& block = body.dimBlocks.at(obj);
    if (body.stopped()) break;
    body.str(0, "BLOCK");
    body.handle(5, body.fresh());
    body.handle(330, block.second);
    body.str(100, "AcDbEntity");
    body.str(8, "0");
    body.str(100, "AcDbBlockBegin");
    body.str(2, block.first);
    body.integer(70, 1);
    body.real(10, 0), body.real(20, 0), body.real(30, 0);
    body.str(3, block.first);
    body.str(1, "");
    AcDbVoidPtrArray parts;
    AcDbDimension::cast(obj)->explode(parts);
    for (void* p : parts) {
      auto* part = static_cast<AcDbEntity*>(p);
      body.str(0, part->isA()->dxfName());
      body.handle(5, body.fresh());
      body.handle(330, block.second);
      AcDbDxfFiler pf(db);
      part->dxfOutFields(&pf);
      body.groups(pf.groups());
      delete part;
    }
    body.str(0, "ENDBLK");
    body.handle(5, body.fresh());
    body.handle(330, block.second);
    body.str(100, "AcDbEntity");
    body.str(8, "0");
    body.str(100, "AcDbBlockEnd");
  }
  body.str(0, "ENDSEC");
  // ---- entities of model space ----
  body.str(0, "SECTION");
  body.str(2, "ENTITIES");
  if (AcDbObject* mso = objectOf(ms))
    if (auto* btr = AcDbBlockTableRecord::cast(mso)) eachEntity(btr, [&](AcDbEntity* e) { entity(body, db, e); });
  body.str(0, "ENDSEC");
  // ---- objects: the named-object dictionary first, then the rest by handle ----
  body.str(0, "SECTION");
  body.str(2, "OBJECTS");
  auto writeObject = [&](AcDbObject* obj) {
    if (body.stopped()) return;
    if (auto* p = AcDbProxyObject::cast(obj)) {
      head(body, obj, p->originalDxfName(), obj->ownerId());
      body.groups(p->cadhostGroups());
      body.groups(obj->cadhostXData());
      return;
    }
    if (Unregistered(obj)) return;
    head(body, obj, obj->isA()->dxfName(), obj->ownerId());
    ::body(body, db, obj);
  };
  if (AcDbObject* nod = objectOf(db->namedObjectsDictionaryId())) writeObject(nod);
  std::vector<AcDbObject*> objects;
  for (const AcDbStub& s : db->cadhostStubs()) {
    AcDbObject* obj = s.object;
    if (!obj || obj->isErased() || obj->objectId() == db->namedObjectsDictionaryId()) continue;
    if (obj->isKindOf(AcDbEntity::desc()) || obj->isKindOf(AcDbSymbolTable::desc()) ||
        obj->isKindOf(AcDbSymbolTableRecord::desc()))
      continue;
    objects.push_back(obj);
  }
  std::sort(objects.begin(), objects.end(), [](AcDbObject* a, AcDbObject* b) { return a->handle() < b->handle(); });
  for (AcDbObject* obj : objects) writeObject(obj);
  for (const AddedObjects::Object& a : added.objects) {
    body.str(0, a.type);
    body.str(5, a.handle);
    body.str(102, "{ACAD_REACTORS");
    body.str(330, a.owner);
    body.str(102, "}");
    body.str(330, a.owner);
    if (a.type == "MATERIAL") {
      body.str(100, "AcDbMaterial");
      body.str(1, a.name);
    } else if (a.type != "ACDBPLACEHOLDER") {
      body.str(100, "AcDbDictionary");
      body.integer(281, 1);
      for (const auto& [key, handle] : a.entries) {
        body.str(3, key);
        body.str(350, handle);
      }
      if (a.type == "ACDBDICTIONARYWDFLT") {
        body.str(100, "AcDbDictionaryWithDefault");
        body.str(340, a.entries.front().second);
      }
    }
  }
  body.str(0, "ENDSEC");
  if (body.version >= kVersionR2013) writeAcDsData(body, db);
  if (!db->thumbnailDib().empty()) {
    const std::string& dib = db->thumbnailDib();
    static const char* hex = "0123456789ABCDEF";
    body.str(0, "SECTION");
    body.str(2, "THUMBNAILIMAGE");
    body.integer(90, static_cast<int64_t>(dib.size()));
    for (size_t i = 0; i < dib.size(); i += 127) {
      std::string chunk;
      for (size_t j = i; j < dib.size() && j < i + 127; ++j) {
        const unsigned char c = static_cast<unsigned char>(dib[j]);
        chunk += hex[c >> 4];
        chunk += hex[c & 15];
      }
      body.str(310, chunk);
    }
    body.str(0, "ENDSEC");
  }
  body.str(0, "EOF");

  if (body.stale()) return false;
  if (body.nextHandle() != written) {
    seed = body.nextHandle();
    return false;
  }
  return true;
}

// Where a save's text goes: a string, a file (written as the text is made) or nowhere.
struct Target {
  std::string* text = nullptr;
  int fd = -1;
};

// The drawing's text written to the target, in passes until one is written as its
// header says; version and page get what was written. errno of a failed write, else 0.
int writeDrawing(AcDbDatabase* db, int asked, const Target& to, int& version, std::string& page) {
  version = fileVersion(db, asked);
  // Texts of files from R2007 on are UTF-8; older ones are put into one code page.
  const bool utf8 = version >= dxfcodec::kFirstUtf8Version;
  const std::string& readPage = db->cadhostFileCodePage();
  PageChoice pages(readPage);
  PageChoice* const weigh = utf8 && !readPage.empty() ? nullptr : &pages;
  uint64_t seed = 0;
  for (bool first = true;; first = false) {
    page = weigh ? pages.page() : readPage;
    if (!first && to.fd >= 0 && (::lseek(to.fd, 0, SEEK_SET) != 0 || ::ftruncate(to.fd, 0) != 0)) return errno;
    Out body = to.text ? Out(db, utf8 ? std::string() : page) : Out(db, utf8 ? std::string() : page, to.fd);
    body.version = version;
    const bool whole = writeText(body, db, weigh, page, seed);
    if (body.error() != 0 || (!to.text && !g_refusedObject.empty())) return body.error();
    if (!whole) continue;
    if (!body.finish()) return body.error();
    if (weigh) page = pages.page();
    if (to.text) *to.text = std::move(body.text());
    return 0;
  }
}
}  // namespace

std::string cadhostDxfText(AcDbDatabase* db) {
  int version = 0;
  std::string page, text;
  writeDrawing(db, 0, Target{&text, -1}, version, page);
  return text;
}

Acad::ErrorStatus cadhostWriteDxf(AcDbDatabase* db, const std::string& given, std::string& error, int minVersion) {
  // The file gets new handles past the seed (dimension blocks and the like); a seed at
  // the top of the handle space would wrap them onto handles in use.
  if (db->handseed().value() > UINT64_MAX - (uint64_t{1} << 32)) {
    error = "cannot write " + given + ": the drawing has no handles left for the file";
    return Acad::eFileAccessErr;
  }
  g_refusedObject.clear();
  int version = 0;
  std::string page;
  // An object that cannot be written is said before anything about the file.
  auto refused = [&] {
    if (g_refusedObject.empty()) return false;
    error = "cannot write " + given + ": the object " + g_refusedObject + " cannot be written to the file";
    g_refusedObject.clear();
    return true;
  };
  auto refusedWithoutFile = [&] {
    writeDrawing(db, minVersion, Target{}, version, page);
    return refused();
  };
  // A drawing reached through a link is saved where the link points, and a file
  // replaced keeps its permissions; one the user may not write is left alone.
  std::string path = given;
  struct stat st {};
  const bool exists = ::stat(given.c_str(), &st) == 0;
  if (exists) {
    if (char* real = ::realpath(given.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
    if (::access(path.c_str(), W_OK) != 0) {
      if (refusedWithoutFile()) return Acad::eFilerError;
      error = "cannot write " + given + ": it is read-only";
      return Acad::eFileAccessErr;
    }
  }
  // A fresh temporary file beside the drawing, written as the text is made and renamed
  // over the drawing once complete.
  std::string tmp;
  const int fd = plat::OpenTempBeside(path, tmp);
  if (fd < 0) {
    const int err = errno;
    if (refusedWithoutFile()) return Acad::eFilerError;
    error = "cannot write " + path + ": " + WriteFailure(err);
    return err == ENOSPC || err == EDQUOT ? Acad::eOutOfDisk : Acad::eFileAccessErr;
  }
  const int err = writeDrawing(db, minVersion, Target{nullptr, fd}, version, page);
  if (!g_refusedObject.empty() || err != 0) {
    plat::AbandonTempBeside(fd, tmp);
    if (refused()) return Acad::eFilerError;
    error = "cannot write " + path + ": " + WriteFailure(err);
    return err == ENOSPC || err == EDQUOT ? Acad::eOutOfDisk : Acad::eFileAccessErr;
  }
  if (!plat::CommitTempBeside(fd, tmp, path)) {
    const int err = errno;
    error = "cannot replace " + path + ": " + WriteFailure(err);
    return err == ENOSPC || err == EDQUOT ? Acad::eOutOfDisk : Acad::eFileAccessErr;
  }
  // The next save writes this version at least.
  db->cadhostSetFileFormat(version, page);
  return Acad::eOk;
}
