// The codec against an independent reader and writer of the format (ezdxf): texts in
// both code pages, reals at survey coordinates, the object coordinate system, and the
// group pairs of damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "QuorDxf/DxfGroups.h"
#include "QuorDxf/DxfOcs.h"
#include "QuorDxf/DxfText.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"

namespace {

using namespace dxfcodec;

std::string Peer(const std::string& script, const std::vector<std::string>& args) {
  std::string out;
  const int rc = quortest::RunPython("import ezdxf, math\n" + script, args, out);
  EXPECT_EQ(rc, 0) << "ezdxf (python3-ezdxf, installed by scripts/setup) failed:\n" << out;
  return out;
}

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> v;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) v.push_back(line);
  return v;
}

struct TextCase {
  std::string text;
  double x, y;
};

const std::vector<TextCase>& Texts() {
  static const std::vector<TextCase> cases = {
      {"plain", 0.0, 0.0},
      {"道路中线 K0+120", 500000.123456789, 4000000.987654321},
      {"é à ü €", 39000000.001, 4000000.5},
      {"∑ 1 ∑x", -0.5, 1.0 / 3.0},
      {"混合 Ωé", 1e-7, 123456789012.25},
  };
  return cases;
}

// A hex digit right after an escape: the codec escapes it too, so that no reader takes it
// for a fifth digit (the peer's own writer leaves it bare, which is ambiguous to read).
const std::vector<TextCase>& WrittenTexts() {
  static const std::vector<TextCase> cases = [] {
    std::vector<TextCase> v = Texts();
    v.push_back({"∑1 第2。3", 1.0, 2.0});
    return v;
  }();
  return cases;
}

// A drawing of TEXT entities written with the codec alone.
std::string WriteTexts(const std::string& codePage) {
  std::string s;
  AppendGroup(s, 0, "SECTION");
  AppendGroup(s, 2, "HEADER");
  AppendGroup(s, 9, "$ACADVER");
  AppendGroup(s, 1, "AC1015");
  AppendGroup(s, 9, "$DWGCODEPAGE");
  AppendGroup(s, 3, codePage);
  AppendGroup(s, 0, "ENDSEC");
  AppendGroup(s, 0, "SECTION");
  AppendGroup(s, 2, "ENTITIES");
  for (const TextCase& c : WrittenTexts()) {
    AppendGroup(s, 0, "TEXT");
    AppendGroup(s, 8, "0");
    AppendReal(s, 10, c.x);
    AppendReal(s, 20, c.y);
    AppendReal(s, 30, 0.0);
    AppendReal(s, 40, 2.5);
    AppendGroup(s, 1, EncodeText(c.text, codePage));
  }
  AppendGroup(s, 0, "ENDSEC");
  AppendGroup(s, 0, "EOF");
  return s;
}

TEST(DxfCodec, WrittenTextsAndRealsReadBackInThePeerInBothCodePages) {
  for (const std::string page : {"ANSI_936", "ANSI_1252"}) {
    SCOPED_TRACE(page);
    const std::string path = quortest::FreshDir("codec") + "/texts.dxf";
    quortest::WriteFile(path, WriteTexts(page));
    const std::string out = Peer(R"(
import sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])  # the reader that decodes \U+ escapes
for e in doc.modelspace().query('TEXT'):
    print(repr(e.dxf.insert.x), repr(e.dxf.insert.y), e.dxf.text.encode('utf-8').hex())
)",
                                 {path});
    const std::vector<std::string> lines = Lines(out);
    ASSERT_EQ(lines.size(), WrittenTexts().size()) << out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::istringstream in(lines[i]);
      std::string x, y, hex;
      in >> x >> y >> hex;
      EXPECT_EQ(std::strtod(x.c_str(), nullptr), WrittenTexts()[i].x) << lines[i];
      EXPECT_EQ(std::strtod(y.c_str(), nullptr), WrittenTexts()[i].y) << lines[i];
      std::string text;
      ASSERT_TRUE(ParseBinary(hex, text)) << hex;
      EXPECT_EQ(text, WrittenTexts()[i].text);
    }
  }
}

TEST(DxfCodec, ReadsWhatThePeerWritesInBothCodePages) {
  for (const auto& [page, encoding] : {std::pair{"ANSI_936", "gbk"}, std::pair{"ANSI_1252", "cp1252"}}) {
    SCOPED_TRACE(page);
    const std::string path = quortest::FreshDir("codec") + "/peer.dxf";
    std::string script = R"(
import sys
doc = ezdxf.new('R2000')
doc.encoding = sys.argv[2]
msp = doc.modelspace()
for t in sys.argv[3:]:
    msp.add_text(t, dxfattribs={'insert': (500000.25, 4000000.75)})
doc.saveas(sys.argv[1])
)";
    std::vector<std::string> args = {path, encoding};
    for (const TextCase& c : Texts()) args.push_back(c.text);
    Peer(script, args);
    const std::string bytes = quortest::ReadFile(path);
    const HeaderFacts facts = ScanHeader(bytes);
    EXPECT_EQ(facts.version, "AC1015");
    EXPECT_EQ(facts.codePage, page);
    GroupReader r(bytes);
    Group g;
    std::vector<std::string> texts;
    bool inText = false;
    while (r.Next(g)) {
      if (g.code == 0) inText = Trim(g.value) == "TEXT";
      if (inText && g.code == 1) texts.push_back(DecodeText(g.value, VersionNumber(facts.version), facts.codePage));
    }
    EXPECT_FALSE(r.Failed()) << r.Error();
    ASSERT_EQ(texts.size(), Texts().size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], Texts()[i].text);
  }
}

TEST(DxfCodec, OcsAxesAreThePeersForNormalsNearAndFarFromZ) {
  const double normals[][3] = {{0, 0, 1},    {0, 0, -1}, {1, 0, 0},      {0, -1, 0},   {1, 1, 1},
                               {0.01, 0.01, 1}, {0.0155, 0, 1}, {0.0157, 0, 1}, {-0.3, 0.8, -0.2}};
  std::vector<std::string> args;
  for (const auto& n : normals)
    for (double c : n) {
      char b[48];
      args.emplace_back(b, RealText(c, b, sizeof b));
    }
  const std::string out = Peer(R"(
import sys
from ezdxf.math import OCS
v = [float(a) for a in sys.argv[1:]]
for i in range(0, len(v), 3):
    o = OCS((v[i], v[i+1], v[i+2]))
    print(' '.join(repr(c) for a in (o.ux, o.uy, o.uz) for c in a))
)",
                               args);
  const std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(lines.size(), std::size(normals)) << out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    double ax[3], ay[3], az[3];
    OcsAxes(normals[i], ax, ay, az);
    std::istringstream in(lines[i]);
    double peer[9];
    for (double& p : peer) in >> p;
    const double* ours[3] = {ax, ay, az};
    for (int a = 0; a < 3; ++a)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(ours[a][k], peer[3 * a + k], 1e-12) << "normal " << i << " axis " << a;
  }
  // A null normal is the world's z axis, not a division by zero.
  const double none[3] = {0, 0, 0};
  double ax[3], ay[3], az[3];
  OcsAxes(none, ax, ay, az);
  EXPECT_EQ(az[2], 1.0);
  EXPECT_EQ(ax[0], 1.0);
  EXPECT_TRUE(IsWorldZ(az));
}

TEST(DxfCodec, RealsReadBackExactlyAndAlwaysLookLikeReals) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> east(0, 5e5), north(3.9e7, 4e7);
  std::vector<double> values = {0.0, 1.0, -2.0, 0.1, 1e-300, 5e-324, 1e300, 123456789012345678.0};
  for (int i = 0; i < 2000; ++i) values.push_back(i % 2 ? east(gen) : north(gen));
  for (double v : values) {
    char b[48];
    const std::string text(b, RealText(v, b, sizeof b));
    double back = 0;
    ASSERT_TRUE(ParseReal(text, back)) << text;
    EXPECT_EQ(back, v) << text;
    EXPECT_NE(text.find_first_of(".e"), std::string::npos) << text;
  }
  char b[48];
  EXPECT_EQ(std::string(b, RealText(500000.5, b, sizeof b)), "500000.5");
  EXPECT_EQ(std::string(b, RealText(3, b, sizeof b)), "3.0");
  EXPECT_EQ(std::string(b, RealText(NAN, b, sizeof b)), "0.0");
  EXPECT_EQ(std::string(b, CodeText(0, b)), "  0\n");
  EXPECT_EQ(std::string(b, CodeText(1071, b)), "1071\n");
  EXPECT_EQ(std::string(b, HandleText(0x1A2BULL << 32, b)), "1A2B00000000");
}

// Reals are spelled as "%.15g" when that reads back, else "%.17g", with ".0" added to
// a bare integer, whatever path spells them.
std::string ReferenceReal(double v) {
  char b[48];
  std::snprintf(b, sizeof b, "%.15g", v);
  if (std::strtod(b, nullptr) != v) std::snprintf(b, sizeof b, "%.17g", v);
  std::string t = b;
  if (t.find_first_of(".e") == std::string::npos) t += ".0";
  return t;
}

TEST(DxfCodec, RealsWithFewDecimalsAreSpelledAsAnyOtherReal) {
  // Decimals of up to eight places at every size about the bounds of the short path:
  // survey and zone-prefixed coordinates, heights, small offsets, both signs.
  std::mt19937_64 gen(11);
  std::vector<double> values = {0.01,    0.0099999, 0.1,         0.000123, 1e9,        999999999.999999,
                                1e9 - 1, 5e8 + 0.5, 123456.000001, 0.05,   100,        39000000.0001,
                                1e-2 - 1e-18, 4e6 + 1e-6, 4e6 + 1e-7, 0.999999, 1.0000001, 1e15};
  const double sizes[] = {0.03, 0.7, 12, 345, 5e5, 4e6, 3.9e7, 8e8};
  for (double size : sizes)
    for (int places = 0; places <= 8; ++places)
      for (int i = 0; i < 60; ++i) {
        const double scale = std::pow(10.0, places);
        const double v = std::round(std::uniform_real_distribution<double>(0, size)(gen) * scale) / scale;
        values.push_back(v);
        values.push_back(-v);
        values.push_back(std::nextafter(v, 2 * v + 1));  // next to a short one: the long path
      }
  for (double v : values) {
    char b[48];
    EXPECT_EQ(std::string(b, RealText(v, b, sizeof b)), ReferenceReal(v)) << std::hexfloat << v;
  }
}

TEST(DxfCodec, NumbersAndBinaryValuesAreCheckedWhole) {
  struct Case {
    const char* text;
    bool real, integer;
  };
  const Case cases[] = {{" 12 ", true, true}, {"+3", true, true},  {"1.0", true, true},
                        {"1.5", true, false}, {"1e3", true, true}, {"12abc", false, false},
                        {"", false, false},   {"--1", false, false}, {"1e999", false, false}};
  for (const Case& c : cases) {
    double d = 0;
    std::int64_t k = 0;
    EXPECT_EQ(ParseReal(c.text, d), c.real) << c.text;
    EXPECT_EQ(ParseInteger(c.text, k), c.integer) << c.text;
  }
  std::string bytes;
  EXPECT_TRUE(ParseBinary("00fFa0", bytes));
  EXPECT_EQ(bytes, std::string("\x00\xff\xa0", 3));
  EXPECT_FALSE(ParseBinary("ABC", bytes));
  EXPECT_FALSE(ParseBinary("0G", bytes));
}

TEST(DxfCodec, GroupPairsOfSoundAndDamagedFiles) {
  struct Case {
    const char* text;
    int pairs;         // read before the end or the damage
    int errorLine;     // 0: read to the end
    bool truncated;
  };
  const Case cases[] = {
      {"  0\nSECTION\n  2\nHEADER\n", 2, 0, false},
      {"\xEF\xBB\xBF  0\r\nEOF\r\n", 1, 0, false},    // byte-order mark, CR LF
      {"999\na comment\n  0\nEOF\n", 1, 0, false},     // comments are no pairs
      {"  0\nEOF\n\n\n  \n", 1, 0, false},             // blank lines at the end
      {"  0\nLINE\n 10\n", 1, 3, true},                // the value is missing
      {"  0\nLINE\nten\n1.0\n", 1, 3, false},          // not a code
      {"  0\nLINE\n 1072\nx\n", 1, 3, false},          // no such code
      {"  0\nLINE\n\n1.0\n  0\nEOF\n", 1, 3, false},   // a blank code inside the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GroupReader r(c.text);
    Group g;
    int n = 0;
    while (r.Next(g)) ++n;
    EXPECT_EQ(n, c.pairs);
    EXPECT_EQ(r.ErrorLine(), c.errorLine) << r.Error();
    EXPECT_EQ(r.Failed(), c.errorLine != 0);
    EXPECT_EQ(r.Truncated(), c.truncated);
    if (c.errorLine) {
      EXPECT_EQ(r.Error().rfind("line " + std::to_string(c.errorLine) + ": ", 0), 0u) << r.Error();
    }
  }
  // Values are the lines as they stand, without their line ends; the offset is past the pair.
  const std::string text = "  0\r\nTEXT\r\n  1\r\n a b \r\n";
  GroupReader r(text);
  Group g;
  ASSERT_TRUE(r.Next(g));
  ASSERT_TRUE(r.Next(g));
  EXPECT_EQ(g.code, 1);
  EXPECT_EQ(g.value, " a b ");
  EXPECT_EQ(g.line, 3);
  EXPECT_EQ(r.Offset(), text.size());
  EXPECT_TRUE(IsBinaryDxf("AutoCAD Binary DXF\r\n\x1a"));
  EXPECT_FALSE(IsBinaryDxf("  0\nSECTION\n"));
}

TEST(DxfCodec, TextsOfEveryVersionAndCodePageDecode) {
  struct Case {
    std::string raw;
    int version;
    const char* page;
    std::string utf8;
  };
  const Case cases[] = {
      {"\xB5\xC0\xC2\xB7", 14, "ANSI_936", "道路"},
      {"\xB5\xC0\xC2\xB7", 14, "", "道路"},             // no code page: 936
      {"\xE9\x80", 14, "ANSI_1252", "é€"},
      {"\xE9", 14, "ANSI_1251", "й"},                   // another page, through iconv
      {"道路", 14, "ANSI_1252", "道路"},                // valid UTF-8 stays UTF-8
      {"道路", 16, "ANSI_1252", "道路"},                // UTF-8 files
      {"\\U+9053\\U+8DEF", 14, "ANSI_1252", "道路"},
      {"\\U+d83d\\U+de00", 16, "", "\xF0\x9F\x98\x80"},  // a surrogate pair
      {"\\U+1F600", 14, "ANSI_936", "\xF0\x9F\x98\x80"},  // five digits
      {"\\U+XYZW", 14, "ANSI_936", "\\U+XYZW"},         // not an escape
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeText(c.raw, c.version, c.page), c.utf8) << c.raw;
  // What the encoder writes, each page's reader takes back.
  for (const char* page : {"ANSI_936", "ANSI_1252", "ANSI_1251"})
    for (const std::string t : {"道路 Ωé1 €", "\xF0\x9F\x98\x80 A", "plain"})
      EXPECT_EQ(DecodeText(EncodeText(t, page), 14, page), t) << page << " " << t;
  // A digit after an escape of four significant digits is escaped too; after one with
  // a leading zero it cannot be taken for a fifth digit.
  EXPECT_EQ(EncodeText("∑1", "ANSI_1252"), "\\U+2211\\U+0031");
  EXPECT_EQ(EncodeText("Ω1", "ANSI_1252"), "\\U+03A91");
  EXPECT_EQ(EncodeText("道", "ANSI_936"), "\xB5\xC0");
  EXPECT_EQ(EncodeText("€", "ANSI_936"), "\\U+20AC");
  EXPECT_EQ(VersionNumber("AC1015"), 14);
  EXPECT_STREQ(VersionText(16), "AC1021");
  EXPECT_EQ(VersionNumber("AC9999"), 0);
}

}  // namespace
