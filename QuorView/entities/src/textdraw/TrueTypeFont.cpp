// TrueType faces: whole-file reading, structural checks, glyph look-up and outlines
// through stb_truetype, and the process-wide face cache.
#include "QuorView/TrueTypeFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>

#include "FontFolders.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/JPoint3dArray.h"
#include "platform/Encoding.h"

// stb_truetype trusts its input; every offset it will follow is checked below first.
// Its assertions would abort on fonts it does not support, so they become no-ops and
// the checks refuse those glyphs instead.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_assert(x) ((void)0)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

// Glyph references nest at most this deep, and one glyph may visit at most this many
// components in all: a damaged font cannot recurse or explode in stb_truetype.
constexpr int kMaxComponentDepth = 8;
constexpr int kMaxComponentVisits = 4096;

}  // namespace

// Outside the unnamed namespace: TrueTypeFont::Impl holds them.
namespace textdraw {
// Where one table of the font file lies.
struct TableSpan {
  std::uint32_t offset = 0, length = 0;
  bool present() const { return length != 0 || offset != 0; }
};
}  // namespace textdraw

namespace {
using Span = textdraw::TableSpan;
}  // namespace

struct TrueTypeFont::Impl {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  std::uint32_t fontStart = 0;
  Span glyf, loca, hmtx, cmapTable;
  int numGlyphs = 0;
  int unitsPerEm = 0;
  int avgCharWidth = 0;  // the OS/2 table's, 0 when the face states none
  int locaFormat = 0;
  int numLongHor = 0;
  // The character map used for look-ups: 0 none, 4 or 12.
  int cmapFormat = 0;
  std::uint32_t cmapOffset = 0;  // absolute offset of the subtable
  std::uint32_t cmapEnd = 0;     // end of the cmap table (absolute)
  // KeptGlyphExtent's: by character and the step's bits.
  struct ExtentKey {
    char32_t cp;
    std::uint64_t step;
    bool operator==(const ExtentKey& o) const { return cp == o.cp && step == o.step; }
  };
  struct ExtentHash {
    std::size_t operator()(const ExtentKey& k) const {
      return std::hash<std::uint64_t>()(k.step * 0x9E3779B97F4A7C15ull ^ k.cp);
    }
  };
  mutable std::mutex extentMutex;
  mutable std::unordered_map<ExtentKey, GlyphExtent, ExtentHash> extents;

  bool Has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= bytes.size() && count <= bytes.size() - offset;
  }
  unsigned U16(std::uint64_t o) const { return (unsigned(bytes[o]) << 8) | bytes[o + 1]; }
  std::int16_t S16(std::uint64_t o) const { return static_cast<std::int16_t>(U16(o)); }
  std::uint32_t U32(std::uint64_t o) const {
    return (std::uint32_t(bytes[o]) << 24) | (std::uint32_t(bytes[o + 1]) << 16) |
           (std::uint32_t(bytes[o + 2]) << 8) | bytes[o + 3];
  }

  bool Init();
  bool PickCharMap();
  bool GlyphSpan(int g, std::uint32_t& a, std::uint32_t& b) const;
  bool GlyphValid(int g, int depth, int& visits) const;
  int Lookup4(char32_t cp) const;
  int Lookup12(char32_t cp) const;
};

bool TrueTypeFont::Impl::Init() {
  if (bytes.size() < 12) return false;
  const unsigned char* d = bytes.data();
  std::uint32_t start = 0;
  if (std::equal(d, d + 4, "ttcf")) {
    if (!Has(0, 16)) return false;
    const std::uint32_t version = U32(4);
    if ((version != 0x00010000 && version != 0x00020000) || U32(8) < 1) return false;
    start = U32(12);
  }
  if (!Has(start, 12)) return false;
  const unsigned char* s = d + start;
  const bool sfnt = (s[0] == 0 && s[1] == 1 && s[2] == 0 && s[3] == 0) || std::equal(s, s + 4, "true") ||
                    (s[0] == '1' && s[1] == 0 && s[2] == 0 && s[3] == 0);
  if (!sfnt) return false;  // CFF outlines ("OTTO") are not read: stb reads them unchecked
  fontStart = start;
  const unsigned numTables = U16(start + 4);
  if (!Has(start + 12, std::uint64_t(numTables) * 16)) return false;

  Span head, hhea, maxp;
  auto table = [&](const char* tag) {
    for (unsigned i = 0; i < numTables; ++i) {
      const std::uint64_t rec = start + 12 + std::uint64_t(i) * 16;
      if (std::equal(d + rec, d + rec + 4, tag)) return Span{U32(rec + 8), U32(rec + 12)};
    }
    return Span{};
  };
  cmapTable = table("cmap");
  head = table("head");
  hhea = table("hhea");
  hmtx = table("hmtx");
  maxp = table("maxp");
  loca = table("loca");
  glyf = table("glyf");
  for (const Span* t : {&cmapTable, &head, &hhea, &hmtx, &maxp, &loca, &glyf}) {
    if (!t->present() || t->offset == 0 || !Has(t->offset, t->length)) return false;
  }
  if (head.length < 54 || hhea.length < 36 || maxp.length < 6 || cmapTable.length < 4) return false;
  // The em sizes measured texts only; a face without a usable one still gives its
  // outlines.
  unitsPerEm = static_cast<int>(U16(head.offset + 18));
  if (unitsPerEm < 16 || unitsPerEm > 16384) unitsPerEm = 0;
  const Span os2 = table("OS/2");
  if (os2.present() && os2.length >= 4 && Has(os2.offset, 4)) avgCharWidth = std::max(0, int(S16(os2.offset + 2)));
  locaFormat = S16(head.offset + 50);
  if (locaFormat != 0 && locaFormat != 1) return false;
  numGlyphs = static_cast<int>(U16(maxp.offset + 4));
  if (numGlyphs < 1) return false;
  numLongHor = static_cast<int>(U16(hhea.offset + 34));
  if (numLongHor < 1) return false;
  const std::uint64_t hmtxNeed =
      numLongHor >= numGlyphs ? 4ull * numGlyphs : 4ull * numLongHor + 2ull * (numGlyphs - numLongHor);
  if (hmtx.length < hmtxNeed) return false;
  if (loca.length < std::uint64_t(numGlyphs + 1) * (locaFormat == 0 ? 2 : 4)) return false;
  const unsigned encodings = U16(cmapTable.offset + 2);
  if (cmapTable.length < 4 + std::uint64_t(encodings) * 8) return false;
  for (unsigned i = 0; i < encodings; ++i) {
    if (U32(cmapTable.offset + 4 + 8 * i + 4) >= cmapTable.length) return false;
  }
  if (!PickCharMap()) return false;
  if (!stbtt_InitFont(&info, d, static_cast<int>(fontStart))) return false;
  return true;
}

// The Unicode subtable: the full-range form (12) first, then the basic one (4).
bool TrueTypeFont::Impl::PickCharMap() {
  cmapEnd = cmapTable.offset + cmapTable.length;
  const unsigned encodings = U16(cmapTable.offset + 2);
  std::uint32_t best4 = 0, best12 = 0;
  for (unsigned i = 0; i < encodings; ++i) {
    const std::uint32_t rec = cmapTable.offset + 4 + 8 * i;
    const unsigned platform = U16(rec), encoding = U16(rec + 2);
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    if (!unicode) continue;
    const std::uint32_t sub = cmapTable.offset + U32(rec + 4);
    if (!Has(sub, 2) || sub + 2 > cmapEnd) continue;
    const unsigned format = U16(sub);
    if (format == 4 && sub + 14 <= cmapEnd) {
      const unsigned segCount = U16(sub + 6) / 2;
      if (segCount >= 1 && std::uint64_t(sub) + 16 + 8ull * segCount <= cmapEnd && !best4) best4 = sub;
    } else if (format == 12 && std::uint64_t(sub) + 16 <= cmapEnd) {
      const std::uint64_t groups = U32(sub + 12);
      if (std::uint64_t(sub) + 16 + 12 * groups <= cmapEnd && !best12) best12 = sub;
    }
  }
  if (best12) {
    cmapFormat = 12;
    cmapOffset = best12;
  } else if (best4) {
    cmapFormat = 4;
    cmapOffset = best4;
  }
  return true;  // a face without a usable map still gives its missing glyph
}

int TrueTypeFont::Impl::Lookup4(char32_t cp) const {
  if (cp > 0xFFFF) return 0;
  const std::uint32_t sub = cmapOffset;
  const unsigned segCount = U16(sub + 6) / 2;
  const std::uint32_t ends = sub + 14, starts = ends + 2 * segCount + 2;
  const std::uint32_t deltas = starts + 2 * segCount, ranges = deltas + 2 * segCount;
  unsigned lo = 0, hi = segCount;  // first segment whose end is >= cp
  while (lo < hi) {
    const unsigned mid = (lo + hi) / 2;
    if (U16(ends + 2 * mid) < cp)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo >= segCount) return 0;
  const unsigned first = U16(starts + 2 * lo);
  if (cp < first) return 0;
  const unsigned delta = U16(deltas + 2 * lo);
  const unsigned rangeOffset = U16(ranges + 2 * lo);
  unsigned glyph;
  if (rangeOffset == 0) {
    glyph = (unsigned(cp) + delta) & 0xFFFF;
  } else {
    const std::uint64_t at = std::uint64_t(ranges) + 2 * lo + rangeOffset + 2ull * (cp - first);
    if (at + 2 > cmapEnd) return 0;
    glyph = U16(at);
    if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
  }
  return glyph < unsigned(numGlyphs) ? int(glyph) : 0;
}

int TrueTypeFont::Impl::Lookup12(char32_t cp) const {
  const std::uint32_t sub = cmapOffset;
  const std::uint32_t groups = U32(sub + 12);
  std::uint32_t lo = 0, hi = groups;
  while (lo < hi) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    const std::uint64_t g = std::uint64_t(sub) + 16 + 12ull * mid;
    if (U32(g + 4) < cp)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo >= groups) return 0;
  const std::uint64_t g = std::uint64_t(sub) + 16 + 12ull * lo;
  const std::uint32_t first = U32(g);
  if (cp < first) return 0;
  const std::uint64_t glyph = std::uint64_t(U32(g + 8)) + (cp - first);
  return glyph < std::uint64_t(numGlyphs) ? int(glyph) : 0;
}

bool TrueTypeFont::Impl::GlyphSpan(int g, std::uint32_t& a, std::uint32_t& b) const {
  if (g < 0 || g >= numGlyphs) return false;
  if (locaFormat == 0) {
    a = 2 * U16(loca.offset + 2ull * g);
    b = 2 * U16(loca.offset + 2ull * g + 2);
  } else {
    a = U32(loca.offset + 4ull * g);
    b = U32(loca.offset + 4ull * g + 4);
  }
  return a <= b && b <= glyf.length;
}

// Walks the glyph's data as stb_truetype will and checks that every byte it reads lies
// inside the glyph's own span.
bool TrueTypeFont::Impl::GlyphValid(int g, int depth, int& visits) const {
  if (++visits > kMaxComponentVisits) return false;
  std::uint32_t a = 0, b = 0;
  if (!GlyphSpan(g, a, b)) return false;
  if (a == b) return true;  // an empty glyph (space)
  const std::uint64_t base = std::uint64_t(glyf.offset) + a;
  const std::uint64_t len = b - a;
  if (len < 10) return false;
  const int contours = S16(base);
  if (contours == 0) return true;
  if (contours > 0) {
    std::uint64_t p = 10 + 2ull * contours;
    if (p + 2 > len) return false;
    int last = -1, lastStart = 0;
    for (int c = 0; c < contours; ++c) {
      const int end = static_cast<int>(U16(base + 10 + 2ull * c));
      if (end <= last) return false;
      lastStart = last + 1;
      last = end;
    }
    const std::uint64_t n = std::uint64_t(last) + 1;
    p += 2 + U16(base + 10 + 2ull * contours);
    std::uint64_t xBytes = 0, yBytes = 0;
    unsigned flags = 0, repeat = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
      if (repeat == 0) {
        if (p >= len) return false;
        flags = bytes[base + p++];
        if (flags & 8) {
          if (p >= len) return false;
          repeat = bytes[base + p++];
        }
      } else {
        --repeat;
      }
      // stb_truetype looks one point ahead of a contour that starts off the curve; for
      // a last contour of one such point that is past the glyph's points.
      if (i == n - 1 && std::uint64_t(lastStart) == i && !(flags & 1)) return false;
      xBytes += (flags & 2) ? 1 : ((flags & 16) ? 0 : 2);
      yBytes += (flags & 4) ? 1 : ((flags & 32) ? 0 : 2);
    }
    return p + xBytes + yBytes <= len;
  }
  // A composite: each component must be placed by offsets (the only form read) and be
  // a valid glyph itself.
  if (depth >= kMaxComponentDepth) return false;
  std::uint64_t p = 10;
  for (;;) {
    if (p + 4 > len) return false;
    const unsigned flags = U16(base + p);
    const int component = static_cast<int>(U16(base + p + 2));
    p += 4;
    if (!(flags & 2)) return false;
    p += (flags & 1) ? 4 : 2;
    if (flags & 8)
      p += 2;
    else if (flags & 0x40)
      p += 4;
    else if (flags & 0x80)
      p += 8;
    if (p > len) return false;
    if (!GlyphValid(component, depth + 1, visits)) return false;
    if (!(flags & 0x20)) return true;
  }
}

TrueTypeFont::TrueTypeFont() : m_pImpl(std::make_unique<Impl>()) {}
TrueTypeFont::~TrueTypeFont() = default;

std::shared_ptr<const TrueTypeFont> TrueTypeFont::FromBytes(std::vector<unsigned char> bytes) {
  if (bytes.size() > kMaxFileSize) return nullptr;
  std::shared_ptr<TrueTypeFont> font(new TrueTypeFont());
  font->m_pImpl->bytes = std::move(bytes);
  if (!font->m_pImpl->Init()) return nullptr;
  return font;
}

std::shared_ptr<const TrueTypeFont> TrueTypeFont::LoadFile(const std::string& sPath) {
  std::error_code ec;
  if (sPath.empty() || !fs::is_regular_file(sPath, ec)) return nullptr;
  const std::uintmax_t size = fs::file_size(sPath, ec);
  if (ec || size == 0 || size > kMaxFileSize) return nullptr;
  std::FILE* f = std::fopen(sPath.c_str(), "rb");
  if (!f) return nullptr;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  // A file that changed size while being read is not trusted.
  const bool atEnd = got == bytes.size() && std::fgetc(f) == EOF;
  std::fclose(f);
  if (!atEnd) return nullptr;
  return FromBytes(std::move(bytes));
}

int TrueTypeFont::GlyphIndex(char32_t cp) const {
  switch (m_pImpl->cmapFormat) {
    case 4:
      return m_pImpl->Lookup4(cp);
    case 12:
      return m_pImpl->Lookup12(cp);
    default:
      return 0;
  }
}

TrueTypeFont::VMetrics TrueTypeFont::GetVMetrics() const {
  VMetrics m;
  stbtt_GetFontVMetrics(&m_pImpl->info, &m.ascent, &m.descent, &m.lineGap);
  return m;
}

TrueTypeFont::HMetrics TrueTypeFont::GetHMetrics(int nGlyph) const {
  HMetrics m;
  if (nGlyph < 0 || nGlyph >= m_pImpl->numGlyphs) return m;
  stbtt_GetGlyphHMetrics(&m_pImpl->info, nGlyph, &m.advance, &m.leftBearing);
  return m;
}

int TrueTypeFont::GlyphCount() const { return m_pImpl->numGlyphs; }

int TrueTypeFont::UnitsPerEm() const { return m_pImpl->unitsPerEm; }

int TrueTypeFont::AverageCharWidth() const { return m_pImpl->avgCharWidth; }

TrueTypeFont::GlyphExtent TrueTypeFont::KeptGlyphExtent(char32_t cp, double step,
                                                      const std::function<GlyphExtent()>& make) const {
  // A face has few characters in use; a run of many steps (precision changed again and
  // again) is bounded all the same.
  constexpr std::size_t kMaxKept = std::size_t(1) << 16;
  Impl::ExtentKey key{cp, 0};
  static_assert(sizeof key.step == sizeof step);
  std::memcpy(&key.step, &step, sizeof step);
  {
    std::lock_guard<std::mutex> lock(m_pImpl->extentMutex);
    const auto it = m_pImpl->extents.find(key);
    if (it != m_pImpl->extents.end()) return it->second;
  }
  const GlyphExtent made = make();
  std::lock_guard<std::mutex> lock(m_pImpl->extentMutex);
  if (m_pImpl->extents.size() >= kMaxKept) m_pImpl->extents.clear();
  m_pImpl->extents.emplace(key, made);
  return made;
}

bool TrueTypeFont::GetGlyphShape(int nGlyph, std::vector<Vertex>& aryOut) const {
  aryOut.clear();
  int visits = 0;
  if (!m_pImpl->GlyphValid(nGlyph, 0, visits)) return false;
  stbtt_vertex* verts = nullptr;
  const int n = stbtt_GetGlyphShape(&m_pImpl->info, nGlyph, &verts);
  aryOut.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    Vertex v;
    switch (verts[i].type) {
      case STBTT_vmove:
        v.type = Vertex::kMove;
        break;
      case STBTT_vline:
        v.type = Vertex::kLine;
        break;
      case STBTT_vcurve:
        v.type = Vertex::kCurve;
        break;
      default:
        v.type = Vertex::kCubic;
        break;
    }
    v.x = verts[i].x;
    v.y = verts[i].y;
    v.cx = verts[i].cx;
    v.cy = verts[i].cy;
    v.cx1 = verts[i].cx1;
    v.cy1 = verts[i].cy1;
    aryOut.push_back(v);
  }
  stbtt_FreeShape(&m_pImpl->info, verts);
  return true;
}

// ---- the face cache ----

namespace {

bool HasFontExtension(const std::string& s) {
  const std::string lower = plat::AsciiLower(s);
  for (const char* ext : {".ttf", ".ttc", ".otf", ".otc"}) {
    const std::size_t n = std::char_traits<char>::length(ext);
    if (lower.size() >= n && lower.compare(lower.size() - n, n, ext) == 0) return true;
  }
  return false;
}

std::string UserFontFolder() { return STDGlobeInfo()->GetUserDataRoot() + "Support/Fonts/"; }

// Everything that decides where faces are found; a change lets failed faces be tried again.
std::string FaceSettingsKey() { return CStringOpr::GetFontFolder() + "\n" + UserFontFolder(); }

struct FaceCacheEntry {
  std::shared_ptr<const TrueTypeFont> font;  // null: the face could not be used
  std::string key;                           // settings under which a failure was found
};

struct FaceCache {
  std::mutex mutex;
  std::map<std::string, FaceCacheEntry> faces;
};

FaceCache& GlobalFaceCache() {
  static FaceCache cache;
  return cache;
}

// The face under its own name, loading it when needed; null when it cannot be used.
// The settings key is asked for only when a face is not loaded: every text measured
// asks for its face, and the key reads the settings' folders.
template <class Key>
std::shared_ptr<const TrueTypeFont> FaceLocked(FaceCache& cache, const std::string& face, Key& key) {
  auto it = cache.faces.find(face);
  if (it != cache.faces.end() && (it->second.font || it->second.key == key())) return it->second.font;
  std::shared_ptr<const TrueTypeFont> font =
      TrueTypeFont::LoadFile(TrueTypeFontCache::ResolveFacePath(face));
  cache.faces[face] = FaceCacheEntry{font, key()};
  return font;
}

}  // namespace

std::string TrueTypeFontCache::ResolveFacePath(const std::string& sFace) {
  std::string name = sFace;
  std::replace(name.begin(), name.end(), '\\', '/');
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  name.erase(0, name.find_first_not_of(" \t"));
  if (name.empty()) return std::string();
  std::error_code ec;
  const bool fileName =
      name.find('/') != std::string::npos || HasFontExtension(name) || fs::exists(name, ec);
  if (!fileName) {
    // A face name: fontconfig's installed faces and the face list of the font folder
    // (whose entries are confined to font folders).
    std::string file = CStringOpr::FindFontFilePath(name);
    if (file.empty() || file == name) file = CStringOpr::GetSystemFontFile(name);
    return file;
  }
  // A file name: only its last part counts, and only the font folders are searched.
  const std::string file = textdraw::BareFileName(name);
  if (file.empty()) return std::string();
  for (const std::string& folder : {UserFontFolder(), CStringOpr::GetFontFolder()}) {
    std::string found = textdraw::FileInFolder(folder, file);
    if (!found.empty()) return found;
  }
  std::vector<CStringOpr::FontFace> installed;
  CStringOpr::GetRegisterFontFile(installed);
  for (const CStringOpr::FontFace& f : installed) {
    if (plat::EqualsNoCase(fs::path(f.file).filename().string(), file) && fs::path(f.file).is_absolute())
      return f.file;
  }
  return std::string();
}

std::shared_ptr<const TrueTypeFont> TrueTypeFontCache::Find(const std::string& sFace) {
  FaceCache& cache = GlobalFaceCache();
  std::string known;
  bool made = false;
  auto key = [&]() -> const std::string& {
    if (!made) known = FaceSettingsKey(), made = true;
    return known;
  };
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (!sFace.empty()) {
    if (auto font = FaceLocked(cache, sFace, key)) return font;
  }
  return FaceLocked(cache, kDefaultFace, key);
}

void TrueTypeFontCache::Reset() {
  FaceCache& cache = GlobalFaceCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.faces.clear();
}

int TrueTypeFontCache::CachedFaceCount() {
  FaceCache& cache = GlobalFaceCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return static_cast<int>(cache.faces.size());
}

// ---- curve flattening ----

JPoint3d QuadBezierPoint(const JPoint3d& p0, const JPoint3d& c, const JPoint3d& p2, double t) {
  const double u = 1 - t;
  return JPoint3d(p0.x * u * u + c.x * 2 * u * t + p2.x * t * t, p0.y * u * u + c.y * 2 * u * t + p2.y * t * t,
                  p0.z * u * u + c.z * 2 * u * t + p2.z * t * t);
}

JPoint3dArray QuadBezierSamples(const JPoint3d& p0, const JPoint3d& c, const JPoint3d& p2, int n) {
  JPoint3dArray out;
  n = std::clamp(n, 1, kMaxBezierSamples);
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    out.Add(i == n ? JPoint3d(p2.x, p2.y, p2.z) : QuadBezierPoint(p0, c, p2, t));
  }
  return out;
}

JPoint3d CubicBezierPoint(const JPoint3d& p0, const JPoint3d& c1, const JPoint3d& c2, const JPoint3d& p3,
                          double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
  return JPoint3d(p0.x * a + c1.x * b + c2.x * c + p3.x * d, p0.y * a + c1.y * b + c2.y * c + p3.y * d,
                  p0.z * a + c1.z * b + c2.z * c + p3.z * d);
}

JPoint3dArray CubicBezierSamples(const JPoint3d& p0, const JPoint3d& c1, const JPoint3d& c2,
                                 const JPoint3d& p3, int n) {
  JPoint3dArray out;
  n = std::clamp(n, 1, kMaxBezierSamples);
  for (int i = 1; i <= n; ++i) {
    out.Add(i == n ? JPoint3d(p3.x, p3.y, p3.z)
                   : CubicBezierPoint(p0, c1, c2, p3, static_cast<double>(i) / n));
  }
  return out;
}

namespace {

double Dist(const JPoint3d& a, const JPoint3d& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Samples for a curve of (at most) this length: one per step, at least one.
int SampleCount(double length, double step) {
  const double q = length / step;
  if (!(step > 0) || !(q >= 0)) return 1;
  if (q >= kMaxBezierSamples - 1) return kMaxBezierSamples;
  return static_cast<int>(q) + 1;
}

}  // namespace

// The control polygon is never shorter than the curve, so the count follows the curve
// even when the control points stand far from the chord.
JPoint3dArray FlattenQuadBezier(const JPoint3d& p0, const JPoint3d& c, const JPoint3d& p2, double step) {
  return QuadBezierSamples(p0, c, p2, SampleCount(Dist(p0, c) + Dist(c, p2), step));
}

JPoint3dArray FlattenCubicBezier(const JPoint3d& p0, const JPoint3d& c1, const JPoint3d& c2,
                                 const JPoint3d& p3, double step) {
  return CubicBezierSamples(p0, c1, c2, p3,
                            SampleCount(Dist(p0, c1) + Dist(c1, c2) + Dist(c2, p3), step));
}
