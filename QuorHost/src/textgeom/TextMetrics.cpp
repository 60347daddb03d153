#include "cadhost/TextMetrics.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/JFont.h"
#include "QuorView/JRect.h"
#include "QuorView/JCurve.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JText.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "platform/Folders.h"

namespace cadhost {

namespace {

// The suite's alignment codes: left end of the baseline.
constexpr int kLeft = 0, kBaseline = 3;
// Glyph curves of drawn texts: chords of an eightieth of the line height.
constexpr double kDrawnCurvePrecision = 8.0;

std::string WithShx(std::string file) {
  if (file.empty()) return file;
  const std::size_t dot = file.find_last_of('.');
  const std::size_t slash = file.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) file += ".shx";
  return file;
}

// Laying a text out by its glyph outlines is most of what drawing and zooming a drawing
// of many texts costs, and the same texts come again and again (every draw, every
// extents): the boxes at unit height are kept by text and font. The user's data folder,
// where fonts of the user's own are found, is part of the key.
struct MeasureCache {
  struct Box {
    bool ok = false;
    double left = 0, bottom = 0, right = 0, top = 0;
  };
  static constexpr std::size_t kMaxEntries = std::size_t(1) << 18;
  std::mutex mutex;
  std::unordered_map<std::string, Box> boxes;
};

MeasureCache& Cache() {
  static auto* const cache = new MeasureCache;  // texts may be measured at exit
  return *cache;
}

std::string CacheKey(const std::string& text, const std::string& typeface, const std::string& shapeFont,
                     const std::string& bigFont, double factor) {
  std::string key;
  key.reserve(text.size() + typeface.size() + shapeFont.size() + bigFont.size() + 64);
  char bits[sizeof factor];
  std::memcpy(bits, &factor, sizeof factor);
  key.append(bits, sizeof bits);
  for (const std::string* part : {&typeface, &shapeFont, &bigFont, &text}) {
    key += *part;
    key += '\0';
  }
  key += plat::DataDir();
  return key;
}

// The text engine's text at unit height, at the origin along +x.
JText UnitText(const std::string& text, const std::string& typeface, const std::string& shapeFont,
               const std::string& bigFont, double factor) {
  JFont font("HOST", "HOST", typeface.empty() ? WithShx(shapeFont) : typeface,
             typeface.empty() ? WithShx(bigFont) : std::string(), 1.0, factor);
  if (font.IsShx()) font.ValidShxFileExist();
  return JText(JPoint3d(0, 0, 0), text, 0.0, font, kLeft, kBaseline);
}

bool LayOut(const std::string& text, const std::string& typeface, const std::string& shapeFont,
            const std::string& bigFont, double factor, MeasureCache::Box& box) {
  JText t = UnitText(text, typeface, shapeFont, bigFont, factor);
  // Made, the text has measured its extent; asking again would measure the glyphs twice.
  const JRect r = t.m_Rect.isValid(0) ? t.m_Rect : t.getGeomExtents();
  if (!r.isValid(0)) return false;
  const JPoint3d lo = r.minPoint(), hi = r.maxPoint();
  box.left = std::min(lo.x, hi.x);
  box.right = std::max(lo.x, hi.x);
  box.bottom = std::min(lo.y, hi.y);
  box.top = std::max(lo.y, hi.y);
  return box.right > box.left;
}

// Outlines are kept as the boxes are, fewer of them: only texts large enough on the
// screen to show their glyphs are drawn from them.
struct OutlineCache {
  static constexpr std::size_t kMaxEntries = std::size_t(1) << 14;
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const TextOutline>> outlines;
};

OutlineCache& Outlines() {
  static auto* const cache = new OutlineCache;
  return *cache;
}

std::shared_ptr<const TextOutline> MakeOutline(const std::string& text, const std::string& typeface,
                                               const std::string& shapeFont, const std::string& bigFont,
                                               double factor) {
  JText t = UnitText(text, typeface, shapeFont, bigFont, factor);
  JImageArray parts;
  {
    // Glyph curves are flattened finer than measuring needs: a text fills the screen.
    // (The host's texts are drawn on its one thread.)
    CSTDGlobeInfo* globe = STDGlobeInfo();
    const double before = globe->m_dTrueTypeScale;
    globe->m_dTrueTypeScale = std::max(before, kDrawnCurvePrecision);
    t.explodeText(parts, 0);
    globe->m_dTrueTypeScale = before;
  }
  auto out = std::make_shared<TextOutline>();
  for (int i = 0; i < parts.GetSize(); ++i) {
    JImage* part = parts[i];
    if (!part) continue;
    const std::string kind = part->IsA();
    auto* curve = kind == "LINE" || kind == "POLYLINE" ? dynamic_cast<JCurve*>(part) : nullptr;
    if (!curve) continue;
    // Curves of the unit text to a hundredth of its height.
    const JPoint3dArray pts = curve->GetSmoothPoint(24.0, 0.01);
    if (pts.GetSize() < 2) continue;
    std::vector<std::array<double, 2>> line;
    line.reserve(static_cast<std::size_t>(pts.GetSize()));
    for (int k = 0; k < pts.GetSize(); ++k) line.push_back({pts[k].x, pts[k].y});
    (kind == "LINE" ? out->strokes : out->rings).push_back(std::move(line));
  }
  if (out->rings.empty() && out->strokes.empty()) return nullptr;
  return out;
}

}  // namespace

std::shared_ptr<const TextOutline> TextLineOutline(const std::string& text, const std::string& typeface,
                                                   const std::string& shapeFont, const std::string& bigFont,
                                                   double widthFactor) {
  if (text.empty()) return nullptr;
  const double factor = widthFactor > 0 ? widthFactor : 1.0;
  const std::string key = CacheKey(text, typeface, shapeFont, bigFont, factor);
  OutlineCache& cache = Outlines();
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    const auto it = cache.outlines.find(key);
    if (it != cache.outlines.end()) return it->second;
  }
  std::shared_ptr<const TextOutline> made = MakeOutline(text, typeface, shapeFont, bigFont, factor);
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (cache.outlines.size() >= OutlineCache::kMaxEntries) cache.outlines.clear();
  cache.outlines.emplace(key, made);
  return made;
}

void ForgetTextMeasures() {
  {
    MeasureCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.boxes.clear();
  }
  OutlineCache& cache = Outlines();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.outlines.clear();
}

bool StyleFont(AcDbObjectId id, std::string& typeface, std::string& file, std::string& big) {
  typeface.clear();
  file.clear();
  big.clear();
  AcDbTextStyleTableRecord* style = nullptr;
  if (acdbOpenObject(style, id, AcDb::kForRead) != Acad::eOk) {
    file = "txt";
    return false;
  }
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  style->font(typeface, bold, italic, charset, pitch);
  const ACHAR* f = nullptr;
  style->fileName(f);
  file = f ? f : "";
  style->bigFontFileName(f);
  big = f ? f : "";
  style->close();
  return true;
}

AcGiTextStyle DrawingTextStyle(AcDbObjectId id, double height, double widthFactor, double oblique) {
  std::string typeface, file, big;
  StyleFont(id, typeface, file, big);
  AcGiTextStyle style(typeface.empty() ? WithShx(file).c_str() : "", typeface.empty() ? WithShx(big).c_str() : "",
                      height, widthFactor, oblique, 1, false, false, false, false, false);
  if (!typeface.empty()) style.setFont(typeface.c_str(), false, false, 0, 0);
  return style;
}

void FontOfStyle(const AcGiTextStyle& style, std::string& typeface, std::string& shapeFont, std::string& bigFont) {
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  style.font(typeface, bold, italic, charset, pitch);
  shapeFont.clear();
  bigFont = style.bigFontFileName();
  if (!typeface.empty()) return;
  const std::string file = style.fileName();
  std::string lower = file;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  // A file that is no shape font names a TrueType face, as for the style's extents.
  if (lower.find(".shx") != std::string::npos || file.empty())
    shapeFont = file.empty() ? std::string("txt.shx") : file;
  else
    typeface = file;
}

bool MeasureTextLine(const std::string& text, const std::string& typeface, const std::string& shapeFont,
                     const std::string& bigFont, double height, double widthFactor, TextBox& box) {
  if (text.empty() || !(height > 0)) return false;
  const double factor = widthFactor > 0 ? widthFactor : 1.0;
  // Laid out at unit height and scaled: extents stay exact at any size and position.
  const std::string key = CacheKey(text, typeface, shapeFont, bigFont, factor);
  MeasureCache& cache = Cache();
  MeasureCache::Box unit;
  bool known = false;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    const auto it = cache.boxes.find(key);
    if (it != cache.boxes.end()) unit = it->second, known = true;
  }
  if (!known) {
    unit.ok = LayOut(text, typeface, shapeFont, bigFont, factor, unit);
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.boxes.size() >= MeasureCache::kMaxEntries) cache.boxes.clear();
    cache.boxes.emplace(key, unit);
  }
  if (!unit.ok) return false;
  box.left = unit.left * height;
  box.right = unit.right * height;
  box.bottom = unit.bottom * height;
  box.top = unit.top * height;
  return box.right > box.left;
}

void TextFonts(const AcDbText* text, std::string& typeface, std::string& file, std::string& big) {
  if (text) {
    StyleFont(text->textStyle(), typeface, file, big);
  } else {
    typeface.clear(), big.clear();
    file = "txt";
  }
}

bool MeasureText(const AcDbText* text, TextBox& box) {
  if (!text) return false;
  std::string typeface, file, big;
  StyleFont(text->textStyle(), typeface, file, big);
  return MeasureTextLine(text->textStringConst(), typeface, file, big, text->height(), text->widthFactor(), box);
}

}  // namespace cadhost
