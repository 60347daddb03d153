// The SHX text entry point, the shape-font look-up and the process-wide font cache.
#include "QuorView/IShxDraw.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "FontFolders.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CShpFile.h"
#include "QuorView/JImageArray.h"
#include "QuorView/TrueTypeFont.h"
#include "ShxEngine.h"
#include "platform/Encoding.h"
#include "platform/UiHooks.h"

namespace fs = std::filesystem;

namespace {

// The folders shape fonts are read from: the user's own, then the installed ones. They
// are only read here, so they are not made: every text drawn or measured asks for them.
std::vector<std::string> ShxFolders() {
  CSTDGlobeInfo* globe = STDGlobeInfo();
  return {globe->GetUserDataRoot() + "Support/ShxFonts/", globe->m_sRootPath + "Support/ShxFonts/",
          globe->m_sRootPath + "Support/Fonts/"};
}

std::string SettingsKey() {
  std::string key;
  for (const std::string& f : ShxFolders()) key += f + "\n";
  return key;
}

struct CacheEntry {
  std::shared_ptr<const CShpFile> font;  // never null: an empty font draws nothing
  bool loaded = false;                   // false: not found or unreadable (default stands in)
  std::string key;                       // settings under which it failed
};

struct FontCache {
  std::mutex mutex;
  std::map<std::string, CacheEntry> fonts;
  std::set<std::string> reported;  // names whose stand-in was announced
  // The installed stand-in face and the settings it was found under: listing the
  // installed fonts for every text of a drawing was most of measuring its texts.
  std::string standIn;
  std::string standInKey;
  bool standInFound = false;
};

// CJK faces first: the drawings' texts mix Latin and Chinese, and these cover both.
constexpr const char* kStandInFaces[] = {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei",
                                         "Noto Sans CJK SC", "Noto Sans CJK", "AR PL UMing CN",
                                         "AR PL UMing TW MBE"};

// An installed family of the list above (the name as the font list spells it), else
// the TrueType default face, which the face cache resolves as best it can.
std::string InstalledStandIn() {
  std::vector<CStringOpr::FontFace> installed;
  CStringOpr::GetRegisterFontFile(installed);
  for (const char* wanted : kStandInFaces)
    for (const CStringOpr::FontFace& f : installed)
      if (plat::EqualsNoCase(f.face, wanted)) return f.face;
  return TrueTypeFontCache::kDefaultFace;
}

FontCache& Cache() {
  static FontCache cache;
  return cache;
}

std::shared_ptr<const CShpFile> ReadFont(const std::string& path) {
  auto font = std::make_shared<CShpFile>();
  const std::string ext = plat::AsciiLower(fs::path(path).extension().string());
  const int ok = ext == ".shp" ? font->ReadShpFile(path) : font->ReadShxFile(path);
  if (!ok) return nullptr;
  return font;
}

// The font cached under name; one that cannot be found or read is stood in for by the
// default of its kind, and tried again once the font folders change.
std::shared_ptr<const CShpFile> FontLocked(FontCache& cache, const std::string& name,
                                           const std::string& fallback, const std::string& key) {
  auto it = cache.fonts.find(name);
  if (it != cache.fonts.end() && (it->second.loaded || it->second.key == key)) return it->second.font;
  CacheEntry entry;
  entry.key = key;
  const std::string path = IShxDraw::FindShxFontFile(name);
  if (!path.empty()) {
    entry.font = ReadFont(path);
    if (!entry.font) {
      plat::Ui().Diagnostic("The shape font " + path + " is damaged; " +
                            (name != fallback ? fallback + " stands in." : "its characters are not drawn."));
    }
  }
  entry.loaded = entry.font != nullptr;
  if (!entry.font) {
    entry.font = name != fallback ? FontLocked(cache, fallback, fallback, key)
                                  : std::make_shared<const CShpFile>();
  }
  cache.fonts[name] = entry;
  return entry.font;
}

}  // namespace

IShxDraw::~IShxDraw() = default;

std::string IShxDraw::FindShxFontFile(const std::string& sName) {
  std::string name = sName;
  std::replace(name.begin(), name.end(), '\\', '/');
  // Only the file name counts: a drawing's font name never leads out of the font folders.
  name = textdraw::BareFileName(name);
  if (name.empty()) return std::string();
  for (const std::string& folder : ShxFolders()) {
    std::string found = textdraw::FileInFolder(folder, name);
    if (!found.empty()) return found;
  }
  return std::string();
}

void IShxDraw::DrawShxText(const std::string& sText, JPoint3d ptInsert, double dHeight,
                           double dWidthFactor, double dAngle, int nHorzAlign, int nVertAlign,
                           const std::string& sFontName, const std::string& sBigFontName,
                           JImageArray& aryOut) {
  std::shared_ptr<const CShpFile> normal, big;
  {
    FontCache& cache = Cache();
    const std::string key = SettingsKey();
    std::lock_guard<std::mutex> lock(cache.mutex);
    normal = FontLocked(cache, sFontName.empty() ? kDefaultFont : sFontName, kDefaultFont, key);
    big = FontLocked(cache, sBigFontName.empty() ? kDefaultBigFont : sBigFontName, kDefaultBigFont, key);
  }
  std::vector<shxdraw::Seg> segs;
  shxdraw::LayoutText(normal.get(), big.get(), sText, ptInsert.x, ptInsert.y, dHeight, dWidthFactor,
                      dAngle, nHorzAlign, nVertAlign, 1, segs);
  shxdraw::AppendLines(segs, ptInsert.z, aryOut);
}

std::string IShxDraw::StandInFace(const std::string& sFontName) {
  const std::string name = sFontName.empty() ? kDefaultFont : sFontName;
  FontCache& cache = Cache();
  const std::string key = SettingsKey();
  bool announce = false;
  std::string face;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    FontLocked(cache, name, kDefaultFont, key);
    const auto own = cache.fonts.find(name), fallback = cache.fonts.find(kDefaultFont);
    if ((own != cache.fonts.end() && own->second.loaded) ||
        (fallback != cache.fonts.end() && fallback->second.loaded))
      return std::string();
    announce = cache.reported.insert(name).second;
    if (cache.standInFound && cache.standInKey == key) face = cache.standIn;
  }
  if (face.empty()) {
    face = InstalledStandIn();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.standIn = face;
    cache.standInKey = key;
    cache.standInFound = true;
  }
  if (announce)
    plat::Ui().Diagnostic("The shape font " + name + " is not installed; its texts are drawn in " +
                          face + ".");
  return face;
}

void IShxDraw::ResetFontCache() {
  FontCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.fonts.clear();
  cache.reported.clear();
  cache.standInFound = false;
}

int IShxDraw::CachedFontCount() {
  FontCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return static_cast<int>(cache.fonts.size());
}

namespace {
class ShxDrawer final : public IShxDraw {};
}  // namespace

extern "C" {

IShxDraw* CreateShxDrawer() { return new ShxDrawer(); }

void DestroyShxDrawer(IShxDraw** ppDrawer) {
  if (!ppDrawer) return;
  delete *ppDrawer;
  *ppDrawer = nullptr;
}
}
