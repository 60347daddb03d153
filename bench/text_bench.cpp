// Exploding and drawing 10^4 texts: with SHX shape fonts (made here, since no stock
// fonts ship) and with a TrueType face found through fontconfig.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorStd/JFont.h"
#include "QuorView/CGeometry3D.h"
#include "QuorView/IShxDraw.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JText.h"
#include "QuorView/TrueTypeFont.h"
#include "platform/DrawDevice.h"
#include "platform/Folders.h"

namespace {

// Times how long 10,000 survey-style labels take to explode into entities or to draw into a
// recording device, and how long one text width takes to measure. Each benchmark calls Setup
// first, which redirects the data folders and writes the generated fonts. The labels come from
// Texts before timing starts, so the loops pay only for exploding and drawing. Benchmarks that
// need the TrueType face ask HaveFace and return early when it is absent. Items are counted as
// passes times texts, which makes the reported rates comparable per label.
constexpr int kTexts = 10000;
const char* kFace = "DejaVu Sans";

// Appends the low byte first and drops anything above 16 bits: 0xB0A1 becomes A1 B0. Wider values
// have to be split by the caller, as the big font's offsets are.
void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// A glyph of strokes and an arc, as a shape definition.
std::string Glyph(unsigned n) {
  const unsigned char body[] = {1, 0x44, static_cast<unsigned char>(0x20 + (n % 4)), 0x4C, 10, 2,
                                0x12, 2, 0x30, 1, 0x24, 0};
  // The length argument keeps the leading zero byte, since a plain "\0" would make an empty
  // string. With the 12 bytes of body, a glyph is 13 bytes.
  return std::string("\0", 1) + std::string(reinterpret_cast<const char*>(body), sizeof body);
}

// Normal font with shapes for the printable ASCII range; big font with 4000 codes.
void WriteFonts(const std::string& folder) {
  std::string normal = "bench shapes 1.0";
  normal.resize(21, ' ');
  normal += "\r\n\x1a";
  Put16(normal, 0);
  Put16(normal, 0);
  // The 5 is needed because the literal holds zero bytes; without it the string would end after
  // "b". The same holds for the big font's entry 0.
  std::vector<std::pair<unsigned, std::string>> defs = {{0, std::string("b\0\x06\x02\x00", 5)}};
  for (unsigned c = 33; c < 127; ++c) defs.push_back({c, Glyph(c)});
  Put16(normal, static_cast<unsigned>(defs.size()));
  std::string body;
  // The table stores only number and size, without offsets, so the bodies must follow in exactly
  // the table's order.
  for (const auto& [n, d] : defs) {
    Put16(normal, n);
    Put16(normal, static_cast<unsigned>(d.size()));
    body += d;
  }
  plat::WriteFileAtomic(folder + "Txt.shx", normal + body);

  std::string big = "bench bigfont 1.0";
  big.resize(22, ' ');
  big += "\r\n\x1a";
  Put16(big, 0);
  std::vector<std::pair<unsigned, std::string>> bigDefs = {{0, std::string("c\0\x0C\x02\x00", 5)}};
  // 40 lead bytes times 94 trail bytes give 3760 codes, 0xB0A1 to 0xD7FE; with entry 0 the index
  // has 3761 entries.
  for (unsigned lead = 0xB0; lead < 0xB0 + 40; ++lead)
    for (unsigned trail = 0xA1; trail < 0xA1 + 94; ++trail) bigDefs.push_back({lead * 256 + trail, Glyph(trail)});
  Put16(big, static_cast<unsigned>(bigDefs.size()));
  Put16(big, 1);
  Put16(big, 0x81);
  Put16(big, 0xFE);
  // Bodies start after the 35 header bytes and 8 index bytes per entry: 35 + 8 * 3761 = 30123. The
  // 8 must match the four Put16 calls per entry below.
  std::size_t offset = big.size() + 8 * bigDefs.size();
  std::string index, data;
  for (const auto& [n, d] : bigDefs) {
    Put16(index, n);
    Put16(index, static_cast<unsigned>(d.size()));
    // Offsets count from the start of the file. The last glyph starts at 78995, beyond 16 bits, so
    // the high word is needed too.
    const std::size_t at = offset + data.size();
    Put16(index, static_cast<unsigned>(at & 0xFFFF));
    Put16(index, static_cast<unsigned>(at >> 16));
    data += d;
  }
  plat::WriteFileAtomic(folder + "hztxt.shx", big + index + data);
}

// Does its work once per process; later calls return at once, so every benchmark can call it
// whatever filter or order is used.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  // Never the user's own folders: per-user data goes to the private temporary folder.
  const std::string data = plat::ProcessTempDir() + "/data";
  setenv("QUORVID_CONFIG_DIR", (plat::ProcessTempDir() + "/config").c_str(), 1);
  setenv("QUORVID_DATA_DIR", data.c_str(), 1);
  // The folder has to exist before the fonts are written, and WriteFonts appends bare file names,
  // hence the trailing slash in its argument.
  std::filesystem::create_directories(data + "/Support/ShxFonts");
  WriteFonts(data + "/Support/ShxFonts/");
}

// Everything derives from the index, so each benchmark gets identical labels. Label 123 reads
// "K123+861 高程26", stands at (1150, 10), is turned by 0.9 and has colour 5.
std::vector<JText> Texts(bool trueType) {
  std::vector<JText> texts(kTexts);
  for (int i = 0; i < kTexts; ++i) {
    JText& t = texts[i];
    t.m_sText = "K" + std::to_string(i) + "+" + std::to_string(i * 7 % 1000) + " 高程" + std::to_string(i % 97);
    t.m_InsertPoint = JPoint3d(i % 100 * 50.0, i / 100 * 10.0, 0);
    t.m_dHeight = 2.5;
    t.m_dAngle = (i % 8) * 0.3;
    t.m_nColor = 1 + i % 7;
    if (trueType) {
      t.m_Font.FontName = kFace;
      t.m_nFill = 0;
    }
  }
  return texts;
}

bool HaveFace(benchmark::State& state) {
  if (!TrueTypeFontCache::ResolveFacePath(kFace).empty()) return true;
  // SkipWithError only marks the run and does not leave the benchmark, so callers must return on
  // false.
  state.SkipWithError("fontconfig finds no DejaVu Sans");
  return false;
}

void ExplodeAll(benchmark::State& state, bool trueType, int fill) {
  Setup();
  if (trueType && !HaveFace(state)) return;
  std::vector<JText> texts = Texts(trueType);
  // The fill argument counts only for TrueType; shape-font texts get 1 whatever is passed.
  for (JText& t : texts) t.m_nFill = trueType ? fill : 1;
  long entities = 0;
  for (auto _ : state) {
    for (JText& t : texts) {
      JImageArray out;
      t.explodeText(out);
      entities += out.GetSize();
    }
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
  // The total grows over all passes, so it is divided by passes times texts to give the mean for
  // one text.
  state.counters["entities/text"] = static_cast<double>(entities) / (state.iterations() * kTexts);
}

void BM_ExplodeShx10k(benchmark::State& state) { ExplodeAll(state, false, 1); }
BENCHMARK(BM_ExplodeShx10k)->Unit(benchmark::kMillisecond);

void BM_ExplodeTrueTypeOutlines10k(benchmark::State& state) { ExplodeAll(state, true, 0); }
BENCHMARK(BM_ExplodeTrueTypeOutlines10k)->Unit(benchmark::kMillisecond);

void BM_ExplodeTrueTypeFilled10k(benchmark::State& state) { ExplodeAll(state, true, 1); }
BENCHMARK(BM_ExplodeTrueTypeFilled10k)->Unit(benchmark::kMillisecond);

// SHX texts draw their stroke lines; each pass rebuilds the lines (the texts changed).
void BM_DrawShx10k(benchmark::State& state) {
  Setup();
  std::vector<JText> texts = Texts(false);
  plat::CRecordDC dc;
  for (auto _ : state) {
    // Without clearing, the recorded operations would pile up from pass to pass and the time would
    // include an ever larger list.
    dc.Clear();
    for (JText& t : texts) {
      t.m_bOutlineDirty = 1;
      t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
    }
    benchmark::DoNotOptimize(dc.ops.size());
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_DrawShx10k)->Unit(benchmark::kMillisecond);

// Repaints of unchanged SHX texts reuse the cached lines.
void BM_RedrawShx10k(benchmark::State& state) {
  Setup();
  std::vector<JText> texts = Texts(false);
  plat::CRecordDC dc;
  // An untimed first draw builds the lines, so that even the first timed pass finds them cached.
  for (JText& t : texts) t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
  for (auto _ : state) {
    dc.Clear();
    for (JText& t : texts) t.Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
    benchmark::DoNotOptimize(dc.ops.size());
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_RedrawShx10k)->Unit(benchmark::kMillisecond);

// TrueType texts exploded into their outlines and the outlines drawn.
void BM_DrawTrueTypeOutlines10k(benchmark::State& state) {
  Setup();
  if (!HaveFace(state)) return;
  std::vector<JText> texts = Texts(true);
  plat::CRecordDC dc;
  for (auto _ : state) {
    dc.Clear();
    for (JText& t : texts) {
      JImageArray out;
      t.explodeText(out);
      for (int i = 0; i < out.GetSize(); ++i) out[i]->Draw(&dc, JPoint3d(0, 0, 0), 1.0, 0);
    }
    benchmark::DoNotOptimize(dc.ops.size());
  }
  state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_DrawTrueTypeOutlines10k)->Unit(benchmark::kMillisecond);

// A 63-byte shape font whose "A" draws a circle and calls itself four times: what one
// text of it costs is bounded by the drawing budget, however many characters it has.
void BM_HostileShapeFontText(benchmark::State& state) {
  Setup();
  const std::string info("hostile\0\x06\x02\x00", 11);
  std::string a("\0\x01\x0A\x04\x00", 5);
  // Each level calls four more, so the circles would multiply as 1, 4, 16, 64 and never end
  // without a limit in the drawing code.
  for (int k = 0; k < 4; ++k) a += std::string("\x07\x41", 2);
  a += std::string("\0", 1);
  std::string font = "hostile shapes 1.0";
  font.resize(21, ' ');
  font += "\r\n\x1a";
  // Same header layout as the normal font above: two zeros, a count of 2, then number and size for
  // entry 0 (11 bytes) and for "A" (14 bytes).
  for (unsigned v : {0u, 0u, 2u, 0u, static_cast<unsigned>(info.size()), unsigned('A'),
                     static_cast<unsigned>(a.size())})
    Put16(font, v);
  // Relies on Setup having set the variable, because constructing a string from a null getenv
  // result is undefined.
  plat::WriteFileAtomic(std::string(std::getenv("QUORVID_DATA_DIR")) + "/Support/ShxFonts/hostile.shx",
                        font + info + a);
  const std::string text(static_cast<std::size_t>(state.range(0)), 'A');
  long lines = 0;
  for (auto _ : state) {
    JImageArray out;
    IShxDraw::DrawShxText(text, JPoint3d(0, 0, 0), 2.5, 1.0, 0, 0, 0, "hostile.shx", "", out);
    lines += out.GetSize();
  }
  state.counters["lines/text"] = static_cast<double>(lines) / state.iterations();
}
BENCHMARK(BM_HostileShapeFontText)->Arg(1)->Arg(2)->Arg(1000)->Unit(benchmark::kMillisecond);

// Text widths measured by the face's advances, as dimensions lay out their texts.
void BM_TrueTypeTextWidth(benchmark::State& state) {
  Setup();
  if (!HaveFace(state)) return;
  const JFont style("T", "Sans", kFace, "", 2.5, 1.0);
  double sum = 0;
  int i = 0;
  // The labels repeat after 1000 calls, so a long run measures the same thousand strings again and
  // again.
  for (auto _ : state) sum += CGeometry3D::GetTextWidth("K" + std::to_string(i++ % 1000) + "+250.000", style);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrueTypeTextWidth);

}  // namespace
