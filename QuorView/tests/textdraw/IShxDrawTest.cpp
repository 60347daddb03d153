// SHX text layout through the drawer: fonts found by name in the shape-font folders,
// characters by code point, the cache and its lock, damaged fonts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "QuorView/CShpDraw.h"
#include "QuorView/IShxDraw.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "ShxTestFonts.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

struct Stroke {
  double x0, y0, x1, y1;
  std::string tag;
  bool operator==(const Stroke& o) const {
    return std::fabs(x0 - o.x0) < 1e-9 && std::fabs(y0 - o.y0) < 1e-9 && std::fabs(x1 - o.x1) < 1e-9 &&
           std::fabs(y1 - o.y1) < 1e-9 && tag == o.tag;
  }
};

std::ostream& operator<<(std::ostream& os, const Stroke& s) {
  return os << "(" << s.x0 << "," << s.y0 << ")-(" << s.x1 << "," << s.y1 << ")#" << s.tag;
}

std::vector<Stroke> ShxStrokes(const std::string& text, const std::string& font = "", const std::string& big = "",
                         double height = 6, int h = 0, int v = 3, double w = 1, double a = 0,
                         JPoint3d at = JPoint3d(0, 0, 0)) {
  JImageArray out;
  IShxDraw::DrawShxText(text, at, height, w, a, h, v, font, big, out);
  std::vector<Stroke> s;
  for (int i = 0; i < out.GetSize(); ++i) {
    JLine* l = dynamic_cast<JLine*>(out[i]);
    EXPECT_NE(l, nullptr);
    if (l) s.push_back({l->m_StartPoint.x, l->m_StartPoint.y, l->m_EndPoint.x, l->m_EndPoint.y, l->m_sXData});
  }
  return s;
}

class ShxText : public ::testing::Test {
 protected:
  void SetUp() override {
    IShxDraw::ResetFontCache();
    shxfonts::Install("Txt.shx", shxfonts::kNormal);
    shxfonts::Install("hztxt.shx", shxfonts::kBig, true);
  }
  void TearDown() override { IShxDraw::ResetFontCache(); }
};

const std::vector<Stroke> kA = {{0, 0, 8, 0, "0"}, {8, 0, 8, 4, "0"}};

TEST_F(ShxText, CharactersAdvanceByTheirStrokesAndCarryTheirOrdinal) {
  // "A" spans 8 units, so "B" starts 8 right; "B" spans nothing, so the next starts on it.
  EXPECT_EQ(ShxStrokes("ABA"), (std::vector<Stroke>{{0, 0, 8, 0, "0"},
                                              {8, 0, 8, 4, "0"},
                                              {8, 0, 8, 4, "1"},
                                              {8, 0, 16, 0, "2"},
                                              {16, 0, 16, 4, "2"}}));
  // A character without a shape draws nothing, keeps the pen and takes no ordinal.
  EXPECT_EQ(ShxStrokes("xA"), kA);
  // Height 3 on a font 6 units high: half a unit per shape unit; the insertion point
  // places the text and gives its elevation.
  JImageArray out;
  IShxDraw::DrawShxText("A", JPoint3d(1, 2, 7), 3, 1, 0, 0, 3, "", "", out);
  ASSERT_EQ(out.GetSize(), 2);
  JLine* l = dynamic_cast<JLine*>(out[1]);
  EXPECT_DOUBLE_EQ(l->m_EndPoint.x, 5);
  EXPECT_DOUBLE_EQ(l->m_EndPoint.y, 4);
  EXPECT_DOUBLE_EQ(l->m_EndPoint.z, 7);
}

TEST_F(ShxText, PercentCodesDrawNumberedShapes) {
  shxfonts::Install("no63.shx", "*0,4,t\n6,2,0,0\n*66,3,B\n1,044,0\n*37,3,P\n1,010,0\n*48,3,Z\n1,014,0\n");
  EXPECT_EQ(ShxStrokes("%%065"), kA);
  // A number without a shape gives "?"; all five characters are used up.
  EXPECT_EQ(ShxStrokes("%%067A"), (std::vector<Stroke>{{0, 0, 2, 0, "0"}, {2, 0, 10, 0, "1"}, {10, 0, 10, 4, "1"}}));
  // Without "?" either, the characters are drawn one by one: "%" "%" "0" and two
  // characters without shapes.
  EXPECT_EQ(ShxStrokes("%%067", "no63.shx"),
            (std::vector<Stroke>{{0, 0, 1, 0, "0"}, {1, 0, 2, 0, "1"}, {2, 0, 2, 1, "2"}}));
  // Fewer than five characters left: no code.
  EXPECT_EQ(ShxStrokes("%%06"), (std::vector<Stroke>{{0, 0, 1, 0, "0"}, {1, 0, 2, 0, "1"}}));
}

TEST_F(ShxText, PercentLettersAreControlSequencesNotShapeNumbers) {
  // "%%d" is the degree sign, drawn from the big font like "°"; the characters after it
  // are still drawn. Overline and underline switches draw nothing; "%%%" is a percent.
  EXPECT_EQ(ShxStrokes("%%dA"), ShxStrokes("°A"));
  EXPECT_EQ(ShxStrokes("%%uA%%O"), kA);
  EXPECT_EQ(ShxStrokes("%%%"), ShxStrokes("%"));
}

TEST_F(ShxText, DoubleByteCharactersComeFromTheBigFont) {
  // 啊 is 12 big-font units wide at half a unit each; the pen moves by the height.
  EXPECT_EQ(ShxStrokes("啊A"), (std::vector<Stroke>{{0, 0, 6, 0, "0"}, {6, 0, 14, 0, "1"}, {14, 0, 14, 4, "1"}}));
  // The degree sign goes to its code-page-936 code; a character the big font lacks (中)
  // or that code page 936 cannot hold draws nothing and keeps the pen.
  EXPECT_EQ(ShxStrokes("°"), (std::vector<Stroke>{{0, 0, 0, 1, "0"}}));
  EXPECT_EQ(ShxStrokes("中A"), kA);
  EXPECT_EQ(ShxStrokes("\xF0\x9F\x98\x80" "A"), kA);
}

TEST_F(ShxText, LineFeedsStartNewLines) {
  // The next line starts at the insertion x, 5/3 of the height lower; the feed takes an
  // ordinal of its own.
  EXPECT_EQ(ShxStrokes("A\nA", "", "", 6, 0, 3, 1, 0, JPoint3d(3, 0, 0)),
            (std::vector<Stroke>{{3, 0, 11, 0, "0"}, {11, 0, 11, 4, "0"}, {3, -10, 11, -10, "2"}, {11, -10, 11, -6, "2"}}));
  // A font with a line-feed shape: its height is the spacing, and it takes one more.
  shxfonts::Install("lf.shx", std::string(shxfonts::kNormal) + "*10,4,LF\n2,8,(0,-7),0\n");
  EXPECT_EQ(ShxStrokes("A\nA", "lf.shx"),
            (std::vector<Stroke>{{0, 0, 8, 0, "0"}, {8, 0, 8, 4, "0"}, {0, -7, 8, -7, "3"}, {8, -7, 8, -3, "3"}}));
  // Each line is aligned about its own base point.
  const std::vector<Stroke> right = ShxStrokes("A\nAA", "", "", 6, 2);
  ASSERT_EQ(right.size(), 6u);
  EXPECT_DOUBLE_EQ(right[1].x1, 0);
  EXPECT_DOUBLE_EQ(right[5].x1, 0);
  EXPECT_DOUBLE_EQ(right[2].x0, -16);
}

TEST_F(ShxText, AlignmentWidthFactorAndAngle) {
  EXPECT_EQ(ShxStrokes("A", "", "", 6, 2, 3, 2), (std::vector<Stroke>{{-16, 0, 0, 0, "0"}, {0, 0, 0, 4, "0"}}));
  EXPECT_EQ(ShxStrokes("A", "", "", 6, 1, 1), (std::vector<Stroke>{{-4, -2, 4, -2, "0"}, {4, -2, 4, 2, "0"}}));
  const std::vector<Stroke> turned = ShxStrokes("A", "", "", 6, 0, 3, 1, M_PI / 2, JPoint3d(10, 0, 0));
  ASSERT_EQ(turned.size(), 2u);
  EXPECT_NEAR(turned[1].x0, 10, 1e-9);
  EXPECT_NEAR(turned[1].y0, 8, 1e-9);
  EXPECT_NEAR(turned[1].x1, 6, 1e-9);
  EXPECT_NEAR(turned[1].y1, 8, 1e-9);
}

TEST_F(ShxText, MissingFontsFallBackToTheDefaults) {
  EXPECT_EQ(ShxStrokes("A", "nosuch.shx"), kA);
  // Names with folders count by their file name only and never leave the font folders.
  EXPECT_EQ(ShxStrokes("A", "../../Txt.shx"), kA);
  EXPECT_EQ(ShxStrokes("A", "C:\\Fonts\\TXT.SHX"), kA);
  EXPECT_EQ(IShxDraw::FindShxFontFile("/etc/passwd"), "");
  EXPECT_EQ(IShxDraw::FindShxFontFile(".."), "");
  EXPECT_NE(IShxDraw::FindShxFontFile("TXT.shx"), "");

  // With no default font either, nothing is drawn.
  IShxDraw::ResetFontCache();
  std::remove((shxfonts::UserShxFolder() + "Txt.shx").c_str());
  EXPECT_TRUE(ShxStrokes("A").empty());
  EXPECT_TRUE(ShxStrokes("A", "nosuch.shx").empty());
}

// Without any shape font a TrueType face stands in: the same one for every missing
// font, each missing name told once, and told again after the cache is reset.
TEST_F(ShxText, MissingFontsShareOneStandInAndEachIsToldOnce) {
  std::remove((shxfonts::UserShxFolder() + "Txt.shx").c_str());
  IShxDraw::ResetFontCache();
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  const std::string face = IShxDraw::StandInFace("gone.shx");
  EXPECT_FALSE(face.empty());
  EXPECT_EQ(IShxDraw::StandInFace("gone.shx"), face);
  EXPECT_EQ(IShxDraw::StandInFace("other.shx"), face);
  ASSERT_EQ(ui.diagnostics.size(), 2u);
  EXPECT_NE(ui.diagnostics[0].find("gone.shx is not installed; its texts are drawn in " + face), std::string::npos);
  EXPECT_NE(ui.diagnostics[1].find("other.shx is not installed; its texts are drawn in " + face), std::string::npos);
  IShxDraw::ResetFontCache();
  EXPECT_EQ(IShxDraw::StandInFace("gone.shx"), face);
  EXPECT_EQ(ui.diagnostics.size(), 3u);
  // Once the default shape font is there it draws, and nothing stands in.
  shxfonts::Install("Txt.shx", shxfonts::kNormal);
  IShxDraw::ResetFontCache();
  EXPECT_EQ(IShxDraw::StandInFace("gone.shx"), "");
  EXPECT_EQ(ui.diagnostics.size(), 3u);
}

TEST_F(ShxText, FontWithoutHeightAboveTheBaseLine) {
  // No font-information record: the font counts as one unit high, not as zero.
  shxfonts::Install("flat.shx", "*65,4,A\n1,080,044,0\n");
  const std::vector<Stroke> s = ShxStrokes("A", "flat.shx", "", 2);
  EXPECT_EQ(s, (std::vector<Stroke>{{0, 0, 16, 0, "0"}, {16, 0, 16, 8, "0"}}));
}

TEST_F(ShxText, DamagedFontFilesFallBackWithoutCrashing) {
  std::unique_ptr<CShpFile> f = shxfonts::FromShp(shxfonts::kNormal);
  const std::string good = shxfonts::CompileNormal(*f);
  // Cut short: the font is refused and the default stands in.
  quortest::WriteFile(shxfonts::UserShxFolder() + "cut.shx", good.substr(0, good.size() - 5));
  {
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    EXPECT_EQ(ShxStrokes("A", "cut.shx"), kA);
    EXPECT_EQ(ShxStrokes("B", "cut.shx").size(), 1u);  // the answer is kept: no second note
    ASSERT_EQ(ui.diagnostics.size(), 1u);
    EXPECT_NE(ui.diagnostics[0].find("cut.shx"), std::string::npos);
    EXPECT_NE(ui.diagnostics[0].find("Txt.shx stands in"), std::string::npos);
  }

  // Random damage anywhere: whatever loads, drawing ends with finite strokes.
  plat::UiRecorder quiet;
  plat::ScopedUiHost hush(&quiet);
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    std::string bad = good;
    const int hits = 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < hits; ++k) bad[rng() % bad.size()] = static_cast<char>(rng() & 0xFF);
    if (round % 7 == 0) bad.resize(rng() % bad.size());
    const std::string name = "bad" + std::to_string(round) + ".shx";
    quortest::WriteFile(shxfonts::UserShxFolder() + name, bad);
    for (const Stroke& s : ShxStrokes("ABA%%065?\nB", name))
      ASSERT_TRUE(std::isfinite(s.x0) && std::isfinite(s.y0) && std::isfinite(s.x1) && std::isfinite(s.y1));
  }
}

TEST_F(ShxText, FailedFontsAreTriedAgainWhenTheFontFoldersChange) {
  EXPECT_EQ(ShxStrokes("A", "late.shx"), kA);  // not there: the default
  const std::string other = quortest::FreshDir("otherdata");
  const std::string saved = std::getenv("QUORVID_DATA_DIR");
  shxfonts::Install("late.shx", "*0,4,t\n6,2,0,0\n*65,3,A\n1,014,0\n", false, other + "/Support/ShxFonts/");
  // Still the cached answer while the folders are the same ...
  EXPECT_EQ(ShxStrokes("A", "late.shx"), kA);
  // ... and the real font once they change.
  setenv("QUORVID_DATA_DIR", other.c_str(), 1);
  const std::vector<Stroke> late = ShxStrokes("A", "late.shx");
  setenv("QUORVID_DATA_DIR", saved.c_str(), 1);
  EXPECT_EQ(late, (std::vector<Stroke>{{0, 0, 0, 1, "0"}}));
  // A font that loaded stays loaded.
  EXPECT_EQ(ShxStrokes("A", "late.shx"), late);
}

TEST_F(ShxText, FontsLoadOnceAndServeManyThreads) {
  const std::vector<Stroke> want = ShxStrokes("AB啊\nBA");
  const int cached = IShxDraw::CachedFontCount();
  EXPECT_EQ(cached, 2);
  IShxDraw::ResetFontCache();
  std::vector<std::thread> threads;
  std::vector<int> same(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < 40; ++k) same[t] += ShxStrokes("AB啊\nBA") == want ? 1 : 0;
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(same[t], 40) << t;
  EXPECT_EQ(IShxDraw::CachedFontCount(), 2);
}

// A hostile normal font made by hand: "A" runs body and then calls itself four times,
// so every level of subshapes quadruples the work until the depth limit.
std::string SelfCallingFont(const std::string& body) {
  const std::string info = std::string("hostile\0\x06\x02\x00", 11);
  std::string a = std::string("\0", 1) + body;
  for (int k = 0; k < 4; ++k) a += std::string("\x07\x41", 2);
  a += std::string("\0", 1);
  std::string s = "hostile shapes 1.0";
  s.resize(21, ' ');
  s += "\r\n\x1a";
  shxfonts::Put16(s, 0);
  shxfonts::Put16(s, 0);
  shxfonts::Put16(s, 2);
  shxfonts::Put16(s, 0);
  shxfonts::Put16(s, static_cast<unsigned>(info.size()));
  shxfonts::Put16(s, 'A');
  shxfonts::Put16(s, static_cast<unsigned>(a.size()));
  return s + info + a;
}

TEST_F(ShxText, OneTextDrawsWithinItsBudgetWhateverTheFontAsks) {
  // A full circle (an arc drawn as 32 lines) per call; and the same calls with the pen
  // up, which draw nothing and only cost steps.
  quortest::WriteFile(shxfonts::UserShxFolder() + "circles.shx",
                      SelfCallingFont(std::string("\x01\x0A\x04\x00", 4)));
  quortest::WriteFile(shxfonts::UserShxFolder() + "walks.shx",
                      SelfCallingFont(std::string("\x02\x0A\x04\x00\x10", 5)));
  const long each = CShpDraw::kLinesPerCharacter, ceiling = CShpDraw::kMaxTextLines;
  const struct {
    const char* font;
    std::string text;
    long lines;
  } cases[] = {
      {"circles.shx", "A", each},
      {"circles.shx", "AA", 2 * each},  // the allowance is pooled, not renewed per character
      {"circles.shx", "BA", 2 * each},  // characters without a shape still bring theirs
      {"circles.shx", std::string(100, 'A'), ceiling},
      {"walks.shx", "A", 0},
      {"walks.shx", std::string(100, 'A'), 0},
  };
  for (const auto& c : cases) {
    plat::UiRecorder ui;
    plat::ScopedUiHost host(&ui);
    const std::vector<Stroke> s = ShxStrokes(c.text, c.font);
    EXPECT_EQ(static_cast<long>(s.size()), c.lines) << c.font << " " << c.text.size();
    for (const Stroke& k : s)
      ASSERT_TRUE(std::isfinite(k.x0) && std::isfinite(k.y0) && std::isfinite(k.x1) && std::isfinite(k.y1));
    ASSERT_EQ(ui.diagnostics.size(), 1u) << c.font << " " << c.text.size();
    EXPECT_NE(ui.diagnostics[0].find("hostile"), std::string::npos) << ui.diagnostics[0];
    EXPECT_NE(ui.diagnostics[0].find(c.text.substr(0, 8)), std::string::npos) << ui.diagnostics[0];
  }

  // A well-formed font is not cut: no note, and the same strokes as ever.
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  EXPECT_EQ(ShxStrokes("A"), kA);
  EXPECT_EQ(ShxStrokes(std::string(5000, 'A')).size(), 10000u);
  EXPECT_TRUE(ui.diagnostics.empty());
}

TEST(ShxDrawer, CreateAndDestroyThroughPlainCNames) {
  IShxDraw* d = CreateShxDrawer();
  ASSERT_NE(d, nullptr);
  DestroyShxDrawer(&d);
  EXPECT_EQ(d, nullptr);
  DestroyShxDrawer(&d);  // already null: nothing happens
  EXPECT_EQ(d, nullptr);
  DestroyShxDrawer(nullptr);
}

}  // namespace
