/*
 * Gives the small value types their behaviour: handles, object ids, colours, extents and id maps.
 * Handles turn to and from hexadecimal text, and ids answer from the stub they point at, so copies
 * of an id see the same state. Entity names carry an id as two plain integers that are looked up
 * again on the way back. Colours go between palette indices and RGB through one palette function,
 * used in both directions. Id maps keep their pairs in a list, with an index from key stub to list
 * position that must stay in step with it.
 */
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbExtents.h"
#include "cadhost/AcDbHandle.h"
#include "cadhost/AcDbIdMapping.h"
#include "cadhost/AcDbObject.h"

// ---- handles and ids ----

AcDbHandle::AcDbHandle(const char* hex) { fromString(hex ? hex : "", *this); }

// The output is zeroed first, so refused text leaves a null handle and not half a number. Sixteen
// digits is the limit because each fills four of the 64 bits. "1F" gives 1, then (1 << 4) | 15 =
// 31.
bool AcDbHandle::fromString(const std::string& text, AcDbHandle& out) {
  out.m_value = 0;
  if (text.empty() || text.size() > 16) return false;
  uint64_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = (v << 4) | static_cast<uint64_t>(d);
  }
  out.m_value = v;
  return true;
}

// snprintf returns the length it wanted to write, so a result of size or more means the text was
// cut and the answer is false.
bool AcDbHandle::getIntoAsciiBuffer(char* buffer, size_t size) const {
  int n = std::snprintf(buffer, size, "%" PRIX64, m_value);
  return n > 0 && static_cast<size_t>(n) < size;
}

std::string AcDbHandle::asString() const {
  // Room for the longest handle, 16 digits and the terminator, so the result of the call below
  // needs no check.
  char buf[20];
  getIntoAsciiBuffer(buf, sizeof buf);
  return buf;
}

const AcDbObjectId AcDbObjectId::kNull;

// An erased object's id is still valid; only a stub that is gone or has no database fails.
bool AcDbObjectId::isValid() const { return m_stub && !m_stub->gone && m_stub->db; }
// A null id is neither valid nor erased.
bool AcDbObjectId::isErased() const { return m_stub && (m_stub->gone || (m_stub->object && m_stub->object->isErased())); }
bool AcDbObjectId::isResident() const { return isValid() && m_stub->object && !m_stub->object->isErased(); }
AcDbHandle AcDbObjectId::handle() const { return m_stub ? m_stub->handle : AcDbHandle(); }
AcDbDatabase* AcDbObjectId::database() const { return m_stub && !m_stub->gone ? m_stub->db : nullptr; }
// Ids of one database sort by handle, which does not depend on where the stubs lie in memory. With
// a null id or two databases the stub addresses decide, through std::less because a plain < on
// unrelated pointers has no guaranteed order.
bool AcDbObjectId::operator<(const AcDbObjectId& o) const {
  if (m_stub && o.m_stub && m_stub->db == o.m_stub->db) return m_stub->handle < o.m_stub->handle;
  return std::less<const AcDbStub*>()(m_stub, o.m_stub);
}

// An entity name is the stub's place in its database's list (plus one, so a name is
// never all zero) and the database's serial shifted clear of the selection-set mark in
// the second word. A name is looked up, never followed, so a stale or made-up one
// (kept across a drawing's close, say) is refused rather than read through.
namespace {
constexpr int kSerialShift = 16;
}

// With a shift of 16, the name {5, 196608} means serial 3 (196608 >> 16) and place 4 in that
// database's list. Any bit set in the low 16 of the second word refuses the name. On failure the
// id is left null.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
  id = AcDbObjectId();
  if (!name) return Acad::eInvalidAdsName;
  if (name[0] == 0 && name[1] == 0) return Acad::eNullObjectId;
  const uint64_t place = static_cast<uint64_t>(name[0]), word = static_cast<uint64_t>(name[1]);
  if (place == 0 || (word & ((uint64_t{1} << kSerialShift) - 1)) != 0) return Acad::eInvalidAdsName;
  AcDbStub* s = AcDbDatabase::cadhostStubOf(word >> kSerialShift, place - 1);
  if (!s) return Acad::eInvalidAdsName;
  id = AcDbObjectId(s);
  if (id.isValid()) return Acad::eOk;
  id = AcDbObjectId();
  return Acad::eInvalidAdsName;
}

// The reverse of acdbGetObjectId. The name is zeroed before any check, so a failed call leaves the
// null name and not an earlier one.
Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id) {
  name[0] = name[1] = 0;
  AcDbStub* s = id.stub();
  if (!s) return Acad::eNullObjectId;
  if (!s->db) return Acad::eInvalidAdsName;
  name[0] = static_cast<int64_t>(s->index + 1);
  name[1] = static_cast<int64_t>(s->db->cadhostSerial() << kSerialShift);
  return Acad::eOk;
}

// ---- colours ----

namespace {
// The standard 256-entry palette: 1..9 named colours, 10..249 hue/shade families, 250..255 greys.
uint32_t paletteRgb(int i) {
  static const uint32_t basic[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                     0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  if (i >= 0 && i <= 9) return basic[i];
  if (i >= 250 && i <= 255) {
    static const uint8_t g[6] = {51, 91, 132, 173, 214, 255};
    uint32_t v = g[i - 250];
    return (v << 16) | (v << 8) | v;
  }
  if (i < 10 || i > 249) return 0xFFFFFF;
  // Each hue has ten steps: the pair picks the brightness, an odd step halves the saturation.
  // Index 52 gives hue 4 (60 degrees) and step 2, so v = 0.8 and s = 1; red and green both come to
  // 0.8, which is 0xCCCC00.
  int hue = (i - 10) / 10, step = (i - 10) % 10;
  double h = hue * 15.0;
  static const double value[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
  double v = value[step / 2], s = (step % 2) ? 0.5 : 1.0;
  double c = v * s, hh = h / 60.0, x = c * (1 - std::fabs(std::fmod(hh, 2) - 1));
  double r = 0, gg = 0, b = 0;
  if (hh < 1) r = c, gg = x;
  else if (hh < 2) r = x, gg = c;
  else if (hh < 3) gg = c, b = x;
  else if (hh < 4) gg = x, b = c;
  else if (hh < 5) r = x, b = c;
  else r = c, b = x;
  // The part common to all three channels, zero at full saturation; to8 adds it back before
  // scaling to 0..255.
  double m = v - c;
  auto to8 = [&](double t) { return static_cast<uint32_t>(std::lround((t + m) * 255)); };
  return (to8(r) << 16) | (to8(gg) << 8) | to8(b);
}
}  // namespace

uint32_t AcCmColor::indexToRgb(int index) { return paletteRgb(index); }

int16_t AcCmColor::colorIndex() const {
  switch (m_method) {
    case kByLayer: return 256;
    case kByBlock: return 0;
    case kByACI: return m_index;
    // Nearest palette entry by squared RGB distance. The strict < keeps the lowest index on a tie:
    // pure red gives 1, though entry 10 is the same red.
    case kByColor: {
      int best = 7;
      long bestD = -1;
      for (int i = 1; i < 256; ++i) {
        uint32_t p = paletteRgb(i);
        long dr = long((p >> 16) & 0xFF) - red(), dg = long((p >> 8) & 0xFF) - green(), db = long(p & 0xFF) - blue();
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) bestD = d, best = i;
      }
      return static_cast<int16_t>(best);
    }
  }
  return 256;
}

// An index out of range changes nothing. The RGB value is filled for 1..255 only, as by-layer and
// by-block have no colour of their own.
Acad::ErrorStatus AcCmColor::setColorIndex(int16_t index) {
  if (index < 0 || index > 257) return Acad::eInvalidInput;
  if (index == 256) m_method = kByLayer;
  else if (index == 0) m_method = kByBlock;
  else m_method = kByACI;
  m_index = index;
  m_rgb = index > 0 && index < 256 ? paletteRgb(index) : 0;
  return Acad::eOk;
}

Acad::ErrorStatus AcCmColor::setRGB(uint8_t r, uint8_t g, uint8_t b) {
  m_method = kByColor;
  m_rgb = (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
  // Must come last: colorIndex() works from the method and RGB value set just above.
  m_index = colorIndex();
  return Acad::eOk;
}

// ---- extents ----

AcDbExtents::AcDbExtents() : m_min(1e20, 1e20, 1e20), m_max(-1e20, -1e20, -1e20) {}
// The corners may come in any order, since each is added to an empty box.
AcDbExtents::AcDbExtents(const AcGePoint3d& a, const AcGePoint3d& b) : AcDbExtents() {
  addPoint(a);
  addPoint(b);
}
// Unlike the two-point constructor, refuses swapped corners and then leaves the box as it was.
Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& a, const AcGePoint3d& b) {
  if (a.x > b.x || a.y > b.y || a.z > b.z) return Acad::eInvalidExtents;
  m_min = a;
  m_max = b;
  return Acad::eOk;
}
// An empty box has its minimum above its maximum, so the first point becomes both corners.
void AcDbExtents::addPoint(const AcGePoint3d& p) {
  m_min = AcGePoint3d(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
  m_max = AcGePoint3d(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
}
// Without this check the 1e20 corners of an empty box would be taken for points and stretch this
// one to them.
void AcDbExtents::addExt(const AcDbExtents& e) {
  if (!e.isValid()) return;
  addPoint(e.m_min);
  addPoint(e.m_max);
}
void AcDbExtents::transformBy(const AcGeMatrix3d& m) {
  if (!isValid()) return;
  AcDbExtents r;
  // The bits of i choose the minimum or maximum on each axis. All eight corners are needed because
  // a rotation can bring any of them to the edge: a unit square turned 45 degrees in plan gets a
  // box about 1.414 wide.
  for (int i = 0; i < 8; ++i)
    r.addPoint(m * AcGePoint3d(i & 1 ? m_max.x : m_min.x, i & 2 ? m_max.y : m_min.y, i & 4 ? m_max.z : m_min.z));
  *this = r;
}
bool AcDbExtents::contains(const AcGePoint3d& p) const {
  return p.x >= m_min.x && p.x <= m_max.x && p.y >= m_min.y && p.y <= m_max.y && p.z >= m_min.z && p.z <= m_max.z;
}

// ---- id mapping ----

Acad::ErrorStatus AcDbIdMapping::assign(const AcDbIdPair& pair) {
  // emplace leaves an existing key alone and returns its entry, so a repeated key replaces its
  // pair in place and keeps its position.
  auto [it, added] = m_index.emplace(pair.key().stub(), m_pairs.size());
  if (added) m_pairs.push_back(pair);
  else m_pairs[it->second] = pair;
  return Acad::eOk;
}
// The key in the pair is the question; the whole pair is overwritten with the answer, or left
// untouched when there is none.
bool AcDbIdMapping::compute(AcDbIdPair& pair) const {
  auto it = m_index.find(pair.key().stub());
  if (it == m_index.end()) return false;
  pair = m_pairs[it->second];
  return true;
}
// Unlike assign, never adds a key.
bool AcDbIdMapping::change(const AcDbIdPair& pair) {
  auto it = m_index.find(pair.key().stub());
  if (it == m_index.end()) return false;
  m_pairs[it->second] = pair;
  return true;
}
bool AcDbIdMapping::del(AcDbObjectId key) {
  auto it = m_index.find(key.stub());
  if (it == m_index.end()) return false;
  m_pairs.erase(m_pairs.begin() + static_cast<long>(it->second));
  // Erasing moves the later pairs down one place, so their stored positions no longer hold and the
  // index is built afresh.
  m_index.clear();
  for (size_t i = 0; i < m_pairs.size(); ++i) m_index.emplace(m_pairs[i].key().stub(), i);
  return true;
}
bool AcDbIdMappingIter::getMap(AcDbIdPair& pair) const {
  if (done()) return false;
  pair = m_map.pairs()[m_pos];
  return true;
}
