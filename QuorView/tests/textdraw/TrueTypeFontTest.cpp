// TrueType faces: look-up through fontconfig and the font folders only, checks of the
// file before stb_truetype reads it, the face cache, curve flattening.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "QuorStd/CStringOpr.h"
#include "QuorTestUtil.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/TrueTypeFont.h"

namespace {

using FontBytes = std::vector<unsigned char>;

void Be16(std::string& s, unsigned v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}
void Be32(std::string& s, std::uint32_t v) {
  Be16(s, v >> 16);
  Be16(s, v & 0xFFFF);
}
void SetBe16(std::string& s, std::size_t at, unsigned v) {
  s[at] = static_cast<char>((v >> 8) & 0xFF);
  s[at + 1] = static_cast<char>(v & 0xFF);
}

// Glyph data: a 100-unit square.
std::string SquareGlyph() {
  std::string g;
  Be16(g, 1);
  for (unsigned v : {0u, 0u, 100u, 100u}) Be16(g, v);
  Be16(g, 3);  // last point of the contour
  Be16(g, 0);  // no instructions
  g += std::string(4, '\x01');
  for (int v : {0, 100, 0, -100}) Be16(g, static_cast<unsigned>(v) & 0xFFFF);
  for (int v : {0, 0, 100, 0}) Be16(g, static_cast<unsigned>(v) & 0xFFFF);
  return g;
}

// The square and a last contour of one point off the curve.
std::string SquareAndStrayPoint() {
  std::string g;
  Be16(g, 2);
  for (unsigned v : {0u, 0u, 100u, 100u}) Be16(g, v);
  Be16(g, 3);
  Be16(g, 4);
  Be16(g, 0);
  g += std::string(4, '\x01');
  g += '\x00';
  for (int v : {0, 100, 0, -100, 50}) Be16(g, static_cast<unsigned>(v) & 0xFFFF);
  for (int v : {0, 0, 100, 0, 50}) Be16(g, static_cast<unsigned>(v) & 0xFFFF);
  return g;
}

std::string Composite(unsigned component) {
  std::string g;
  Be16(g, 0xFFFF);
  for (unsigned v : {0u, 0u, 100u, 100u}) Be16(g, v);
  Be16(g, 0x0003);  // offsets as 16-bit x, y
  Be16(g, component);
  Be16(g, 10);
  Be16(g, 0);
  return g;
}

struct Synth {
  std::vector<std::string> glyphs = {std::string(), SquareGlyph(), SquareGlyph()};  // 0 missing, 1 "A", 2 "B"
  unsigned numLongHor = 0;  // 0: one per glyph
  int locaFormat = 1;
  const char* sfnt = "\x00\x01\x00\x00";
  unsigned badRangeOffset = 0;  // non-zero: code point 'C' maps through this idRangeOffset
};

// A minimal TrueType font: cmap (format 4), glyf, head, hhea, hmtx, loca, maxp.
std::string MakeFont(const Synth& f) {
  const unsigned n = static_cast<unsigned>(f.glyphs.size());
  std::string glyf, loca;
  for (const std::string& g : f.glyphs) {
    Be32(loca, static_cast<std::uint32_t>(glyf.size()));
    glyf += g;
    while (glyf.size() % 4) glyf += '\0';
  }
  Be32(loca, static_cast<std::uint32_t>(glyf.size()));
  std::string head(54, '\0');
  SetBe16(head, 0, 1);
  SetBe16(head, 18, 1000);
  SetBe16(head, 50, static_cast<unsigned>(f.locaFormat));
  std::string hhea(36, '\0');
  SetBe16(hhea, 0, 1);
  SetBe16(hhea, 4, 800);
  SetBe16(hhea, 6, static_cast<unsigned>(-200) & 0xFFFF);
  const unsigned longHor = f.numLongHor ? f.numLongHor : n;
  SetBe16(hhea, 34, longHor);
  std::string maxp;
  Be32(maxp, 0x00005000);
  Be16(maxp, n);
  std::string hmtx;
  for (unsigned i = 0; i < n; ++i) {
    Be16(hmtx, 600);
    Be16(hmtx, 0);
  }
  // Segments: 'A'-'B' by delta, 'C' by the range offset (when asked), and the end.
  std::string sub;
  const unsigned segs = f.badRangeOffset ? 3 : 2;
  Be16(sub, 4);
  Be16(sub, 0);  // length, patched below
  Be16(sub, 0);
  Be16(sub, segs * 2);
  Be16(sub, 0);
  Be16(sub, 0);
  Be16(sub, 0);
  Be16(sub, 'B');
  if (f.badRangeOffset) Be16(sub, 'C');
  Be16(sub, 0xFFFF);
  Be16(sub, 0);
  Be16(sub, 'A');
  if (f.badRangeOffset) Be16(sub, 'C');
  Be16(sub, 0xFFFF);
  Be16(sub, static_cast<unsigned>(1 - 'A') & 0xFFFF);
  if (f.badRangeOffset) Be16(sub, 0);
  Be16(sub, 1);
  Be16(sub, 0);
  if (f.badRangeOffset) Be16(sub, f.badRangeOffset);
  Be16(sub, 0);
  SetBe16(sub, 2, static_cast<unsigned>(sub.size()));
  std::string cmap;
  Be16(cmap, 0);
  Be16(cmap, 1);
  Be16(cmap, 3);
  Be16(cmap, 1);
  Be32(cmap, 12);
  cmap += sub;

  const std::vector<std::pair<std::string, std::string>> tables = {
      {"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}};
  std::string out(f.sfnt, 4);
  Be16(out, static_cast<unsigned>(tables.size()));
  Be16(out, 0);
  Be16(out, 0);
  Be16(out, 0);
  std::string body;
  const std::size_t start = 12 + 16 * tables.size();
  for (const auto& [tag, data] : tables) {
    out += tag;
    Be32(out, 0);
    Be32(out, static_cast<std::uint32_t>(start + body.size()));
    Be32(out, static_cast<std::uint32_t>(data.size()));
    body += data;
    while (body.size() % 4) body += '\0';
  }
  return out + body;
}

FontBytes ToBytes(const std::string& s) { return FontBytes(s.begin(), s.end()); }

// Offset of a table's record in the directory of a synthetic font.
std::size_t TableEntryAt(const std::string& font, const char* tag) {
  for (std::size_t at = 12; at + 16 <= font.size(); at += 16)
    if (font.compare(at, 4, tag) == 0) return at;
  return 0;
}

std::string DejaVuPath() { return TrueTypeFontCache::ResolveFacePath("DejaVu Sans"); }

}  // namespace

TEST(TrueTypeFont, ReadsTheGlyphsOfAGoodFont) {
  auto font = TrueTypeFont::FromBytes(ToBytes(MakeFont(Synth{})));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GlyphCount(), 3);
  EXPECT_EQ(font->GlyphIndex('A'), 1);
  EXPECT_EQ(font->GlyphIndex('B'), 2);
  EXPECT_EQ(font->GlyphIndex('Z'), 0);
  EXPECT_EQ(font->GlyphIndex(0x1F600), 0);
  EXPECT_EQ(font->GetVMetrics().ascent, 800);
  EXPECT_EQ(font->GetVMetrics().descent, -200);
  EXPECT_EQ(font->GetHMetrics(1).advance, 600);
  EXPECT_EQ(font->UnitsPerEm(), 1000);
  std::vector<TrueTypeFont::Vertex> v;
  ASSERT_TRUE(font->GetGlyphShape(1, v));
  ASSERT_EQ(v.size(), 5u);  // move, three lines, the line back to the start
  EXPECT_EQ(v[0].type, TrueTypeFont::Vertex::kMove);
  EXPECT_EQ(v[4].x, 0);
  EXPECT_EQ(v[4].y, 0);
  ASSERT_TRUE(font->GetGlyphShape(0, v));  // the empty missing glyph
  EXPECT_TRUE(v.empty());
}

TEST(TrueTypeFont, RefusesDamagedFiles) {
  // Whole fonts that are refused.
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> refused;
  {
    Synth s;
    s.sfnt = "OTTO";
    refused.push_back({"CFF outlines", MakeFont(s)});
    s = Synth{};
    s.locaFormat = 2;
    refused.push_back({"unknown loca format", MakeFont(s)});
  }
  std::string f = MakeFont(Synth{});
  std::string bad = f;
  SetBe16(bad, 4, 0x7FFF);
  refused.push_back({"table count beyond the file", bad});
  bad = f;
  bad[TableEntryAt(f, "glyf") + 8] = '\x7F';
  refused.push_back({"table offset beyond the file", bad});
  bad = f;
  bad[TableEntryAt(f, "loca") + 14] = '\x7F';
  refused.push_back({"table length beyond the file", bad});
  bad = f;
  bad.replace(TableEntryAt(f, "maxp"), 4, "xxxx");
  refused.push_back({"no maxp table", bad});
  bad = f;
  SetBe16(bad, TableEntryAt(f, "hmtx") + 14, 4);
  refused.push_back({"metrics shorter than the glyph count", bad});
  refused.push_back({"truncated", f.substr(0, f.size() / 2)});
  refused.push_back({"empty", std::string()});
  refused.push_back({"collection without fonts", std::string("ttcf\x00\x01\x00\x00\x00\x00\x00\x00", 12) + f});
  for (const Case& c : refused) EXPECT_EQ(TrueTypeFont::FromBytes(ToBytes(c.bytes)), nullptr) << c.what;

  // Fonts that load, with glyphs that are refused one by one.
  Synth s;
  s.glyphs.push_back(Composite(3));  // 3: refers to itself
  s.glyphs.push_back(Composite(99));  // 4: refers to a glyph that does not exist
  std::string tooMany = SquareGlyph();
  SetBe16(tooMany, 10, 5000);  // more points than the data holds
  s.glyphs.push_back(tooMany);  // 5
  s.glyphs.push_back(Composite(1));  // 6: fine
  s.glyphs.push_back(SquareAndStrayPoint());  // 7
  s.badRangeOffset = 0xFFF0;  // 'C' looks far beyond the map
  auto font = TrueTypeFont::FromBytes(ToBytes(MakeFont(s)));
  ASSERT_NE(font, nullptr);
  std::vector<TrueTypeFont::Vertex> v;
  EXPECT_FALSE(font->GetGlyphShape(3, v));
  EXPECT_FALSE(font->GetGlyphShape(4, v));
  EXPECT_FALSE(font->GetGlyphShape(5, v));
  EXPECT_FALSE(font->GetGlyphShape(7, v));
  EXPECT_FALSE(font->GetGlyphShape(8, v));
  EXPECT_FALSE(font->GetGlyphShape(-1, v));
  EXPECT_TRUE(v.empty());
  ASSERT_TRUE(font->GetGlyphShape(6, v));
  EXPECT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0].x, 10);  // the component, moved by its offset
  EXPECT_EQ(font->GlyphIndex('C'), 0);
  EXPECT_EQ(font->GetHMetrics(99).advance, 0);

  // A glyph whose place in loca points past the glyph table.
  std::string pastEnd = MakeFont(Synth{});
  const std::size_t loca = (static_cast<unsigned char>(pastEnd[TableEntryAt(pastEnd, "loca") + 10]) << 8) |
                           static_cast<unsigned char>(pastEnd[TableEntryAt(pastEnd, "loca") + 11]);
  SetBe16(pastEnd, loca + 8, 0x7FFF);  // end of glyph 1 = start of glyph 2, far out
  font = TrueTypeFont::FromBytes(ToBytes(pastEnd));
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(font->GetGlyphShape(1, v));
  EXPECT_FALSE(font->GetGlyphShape(2, v));
}

TEST(TrueTypeFont, SurvivesRandomDamageToARealFont) {
  const std::string path = DejaVuPath();
  if (path.empty()) GTEST_SKIP() << "fontconfig finds no DejaVu Sans";
  const std::string good = quortest::ReadFile(path);
  ASSERT_NE(TrueTypeFont::FromBytes(ToBytes(good)), nullptr);
  std::mt19937 rng(11);
  std::vector<TrueTypeFont::Vertex> v;
  int loaded = 0;
  for (int round = 0; round < 60; ++round) {
    std::string bad = good;
    // Damage the table directory and the start of the tables, where offsets live.
    const std::size_t span = std::min<std::size_t>(bad.size(), round % 2 ? 4096 : bad.size());
    for (int k = 0; k < 20; ++k) bad[rng() % span] = static_cast<char>(rng() & 0xFF);
    if (round % 5 == 0) bad.resize(rng() % bad.size());
    auto font = TrueTypeFont::FromBytes(ToBytes(bad));
    if (!font) continue;
    ++loaded;
    for (char32_t cp = 32; cp < 400; ++cp) {
      const int g = font->GlyphIndex(cp);
      ASSERT_GE(g, 0);
      ASSERT_LT(g, font->GlyphCount());
      font->GetHMetrics(g);
      font->GetGlyphShape(g, v);
    }
  }
  EXPECT_GT(loaded, 0);
}

TEST(TrueTypeFontCache, FacesResolveOnlyThroughFontconfigAndTheFontFolders) {
  const std::string dejavu = DejaVuPath();
  if (dejavu.empty()) GTEST_SKIP() << "fontconfig finds no DejaVu Sans";
  // A path, or a name that looks like one, never reaches another file.
  EXPECT_EQ(TrueTypeFontCache::ResolveFacePath("/etc/passwd"), "");
  EXPECT_EQ(TrueTypeFontCache::ResolveFacePath("../../etc/passwd"), "");
  EXPECT_EQ(TrueTypeFontCache::ResolveFacePath(".."), "");
  const std::string other = quortest::FreshDir("fonts") + "/Mine.ttf";
  quortest::WriteFile(other, quortest::ReadFile(dejavu));
  EXPECT_EQ(TrueTypeFontCache::ResolveFacePath(other), "");
  // A file name is looked for in the font folders (the user's first), letter case aside.
  const std::string user = std::string(std::getenv("QUORVID_DATA_DIR")) + "/Support/Fonts/Mine.ttf";
  quortest::WriteFile(user, quortest::ReadFile(dejavu));
  EXPECT_EQ(TrueTypeFontCache::ResolveFacePath("C:\\Windows\\Fonts\\MINE.TTF"), user);
  EXPECT_EQ(TrueTypeFontCache::ResolveFacePath(other), user);
  // Installed files by their names, and faces by family through fontconfig.
  EXPECT_EQ(TrueTypeFontCache::ResolveFacePath(std::filesystem::path(dejavu).filename().string()), dejavu);
  EXPECT_FALSE(TrueTypeFontCache::ResolveFacePath("黑体").empty());
}

TEST(TrueTypeFontCache, UnknownFacesUseTheDefaultAndFacesLoadOnce) {
  if (TrueTypeFontCache::ResolveFacePath(TrueTypeFontCache::kDefaultFace).empty())
    GTEST_SKIP() << "fontconfig finds no face for the default";
  TrueTypeFontCache::Reset();
  auto def = TrueTypeFontCache::Find(TrueTypeFontCache::kDefaultFace);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(TrueTypeFontCache::Find(TrueTypeFontCache::kDefaultFace), def);
  EXPECT_EQ(TrueTypeFontCache::Find("No Such Face 123"), def);
  EXPECT_EQ(TrueTypeFontCache::Find(""), def);
  // A font file that is not a font counts as not found.
  const std::string junk = std::string(std::getenv("QUORVID_DATA_DIR")) + "/Support/Fonts/junk.ttf";
  quortest::WriteFile(junk, std::string(5000, 'x'));
  EXPECT_EQ(TrueTypeFontCache::Find("junk.ttf"), def);
  // Failed faces are remembered until the font folders change.
  const std::string dejavu = DejaVuPath();
  if (!dejavu.empty()) {
    quortest::WriteFile(junk, quortest::ReadFile(dejavu));
    EXPECT_EQ(TrueTypeFontCache::Find("junk.ttf"), def);
    const std::string saved = std::getenv("QUORVID_DATA_DIR");
    const std::string other = quortest::FreshDir("otherfonts");
    quortest::WriteFile(other + "/Support/Fonts/junk.ttf", quortest::ReadFile(dejavu));
    setenv("QUORVID_DATA_DIR", other.c_str(), 1);
    auto retried = TrueTypeFontCache::Find("junk.ttf");
    setenv("QUORVID_DATA_DIR", saved.c_str(), 1);
    ASSERT_NE(retried, nullptr);
    EXPECT_NE(retried, def);
    EXPECT_EQ(TrueTypeFontCache::Find("junk.ttf"), retried);
  }
  TrueTypeFontCache::Reset();
  EXPECT_EQ(TrueTypeFontCache::CachedFaceCount(), 0);
}

TEST(BezierFlattening, SampleCountsFollowTheCurve) {
  const JPoint3d o(0, 0, 0), end(100, 0, 0);
  JPoint3dArray q = FlattenQuadBezier(o, JPoint3d(50, 0, 0), end, 10);
  ASSERT_EQ(q.GetSize(), 11);
  EXPECT_DOUBLE_EQ(q[10].x, 100);
  EXPECT_NEAR(q[0].x, 100.0 / 11, 1e-5);
  // A curve whose control points stand far from its chord gets samples for its length,
  // not for the distance between its ends.
  JPoint3dArray loop = FlattenCubicBezier(o, JPoint3d(0, 500, 0), JPoint3d(10, 500, 0), JPoint3d(10, 0, 0), 10);
  EXPECT_GE(loop.GetSize(), 50);
  JPoint3dArray bend = FlattenQuadBezier(o, JPoint3d(0, 300, 0), JPoint3d(1, 0, 0), 10);
  EXPECT_GE(bend.GetSize(), 30);
  // Every sample lies on the curve; the last is the end point.
  for (int i = 0; i < loop.GetSize(); ++i) {
    const double t = (i + 1.0) / loop.GetSize();
    const JPoint3d p = CubicBezierPoint(o, JPoint3d(0, 500, 0), JPoint3d(10, 500, 0), JPoint3d(10, 0, 0), t);
    EXPECT_NEAR(loop[i].x, p.x, 1e-9);
    EXPECT_NEAR(loop[i].y, p.y, 1e-9);
  }
  // Steps that are zero, negative or not a number give a bounded, finite result.
  for (double step : {0.0, -5.0, std::nan(""), 1e-300}) {
    JPoint3dArray s = FlattenCubicBezier(o, JPoint3d(1e6, 0, 0), JPoint3d(0, 1e6, 0), end, step);
    EXPECT_GE(s.GetSize(), 1);
    EXPECT_LE(s.GetSize(), kMaxBezierSamples);
    EXPECT_DOUBLE_EQ(s[s.GetSize() - 1].x, 100);
  }
}
