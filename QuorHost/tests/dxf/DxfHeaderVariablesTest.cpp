// Header variables of the drawing file both ways, checked with ezdxf: the line-type
// scale as the drawing has it, and the handle seed a file gives and a saved file keeps.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>
#include "DxfFixture.h"
#include "QuorPython.h"

namespace dxfheadervars {

using dxftest::append;
using dxftest::kSite;

// The handles of every object in a DXF file (groups 5 and 105) and its $HANDSEED, as
// ezdxf's tag reader finds them: "seed <hex>" then "handle <hex>" lines.
const char* kHandlesScript = R"(
import sys
from ezdxf.lldxf.tagger import ascii_tags_loader
with open(sys.argv[1], encoding="cp1252") as f:
    tags = list(ascii_tags_loader(f))
for i, t in enumerate(tags):
    if t.code == 9 and t.value == "$HANDSEED":
        print("seed", tags[i + 1].value)
    elif t.code in (5, 105) and tags[i - 1].code == 0:
        print("handle", t.value)
)";

struct FileHandles {
  uint64_t seed = 0;
  std::vector<uint64_t> handles;
};

FileHandles HandlesOf(const std::string& path) {
  std::string out;
  EXPECT_EQ(quortest::RunPython(kHandlesScript, {path}, out), 0) << out;
  FileHandles h;
  std::istringstream in(out);
  for (std::string what, hex; in >> what >> hex;) {
    const uint64_t v = std::stoull(hex, nullptr, 16);
    if (what == "seed") h.seed = v;
    else h.handles.push_back(v);
  }
  return h;
}

AcDbObjectId AddLine(AcDbDatabase& db) { return append(db, new AcDbLine(kSite, kSite + AcGeVector3d(12, 5, 0))); }

TEST(DxfHeaderVariables, TheLineTypeScaleIsWrittenAsTheDrawingHasIt) {
  const std::string dir = quortest::FreshDir("ltscale-out");
  std::vector<std::string> paths;
  const double scales[] = {2.5, 0.02, 1000.0, 1.0};
  for (double s : scales) {
    AcDbDatabase db;
    ASSERT_EQ(db.setLtscale(s), Acad::eOk);
    AddLine(db);
    paths.push_back(dir + "/scale" + std::to_string(paths.size()) + ".dxf");
    ASSERT_EQ(db.saveAs(paths.back().c_str()), Acad::eOk) << db.lastFileError();
  }
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
for p in sys.argv[1:]:
    doc = ezdxf.readfile(p)
    print(repr(doc.header["$LTSCALE"]))
)",
                                paths, out),
            0)
      << out;
  std::istringstream in(out);
  for (double s : scales) {
    double got = 0;
    ASSERT_TRUE(in >> got) << out;
    EXPECT_NEAR(got, s, 1e-12 * s) << out;
  }
}

TEST(DxfHeaderVariables, TheLineTypeScaleIsReadAndANonPositiveOneRefused) {
  const std::string dir = quortest::FreshDir("ltscale-in");
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
for name, s in (("given", 3.75), ("zero", 0.0), ("negative", -2.0)):
    doc = ezdxf.new("R2000")
    doc.header["$LTSCALE"] = s
    doc.modelspace().add_line((512345.25, 4012345.75), (512357.25, 4012350.75))
    doc.saveas(sys.argv[1] + "/" + name + ".dxf")
)",
                                {dir}, out),
            0)
      << out;
  struct Case {
    const char* name;
    double expected;
  } cases[] = {{"given", 3.75}, {"zero", 1.0}, {"negative", 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbDatabase db(false);
    ASSERT_EQ(db.readDxfFile((dir + "/" + c.name + ".dxf").c_str()), Acad::eOk) << db.lastFileError();
    EXPECT_DOUBLE_EQ(db.ltscale(), c.expected);
  }
}

// A file's seed is where the drawing numbers its new objects: a seed above the file's
// handles is kept (the writer reserved them), one below them or unreadable cannot make
// a new object take a handle in use.
TEST(DxfHeaderVariables, TheHandleSeedOfAFileIsHonoured) {
  const std::string dir = quortest::FreshDir("handseed-in");
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for i in range(20):
    msp.add_line((512345.25 + i, 4012345.75), (512345.25 + i, 4012355.75))
doc.saveas(sys.argv[1] + "/plain.dxf")
text = open(sys.argv[1] + "/plain.dxf", encoding="cp1252").read().split("\n")
at = [i for i, l in enumerate(text) if l.strip() == "$HANDSEED"][0]
for name, seed in (("high", "FFFF0"), ("low", "1"), ("unreadable", "XYZ")):
    text[at + 2] = seed
    open(sys.argv[1] + "/" + name + ".dxf", "w", encoding="cp1252").write("\n".join(text))
)",
                                {dir}, out),
            0)
      << out;
  const FileHandles plain = HandlesOf(dir + "/plain.dxf");
  ASSERT_GT(plain.handles.size(), 20u);
  const uint64_t highest = *std::max_element(plain.handles.begin(), plain.handles.end());
  ASSERT_LT(highest, 0xFFFF0u);

  for (const char* name : {"high", "low", "unreadable"}) {
    SCOPED_TRACE(name);
    AcDbDatabase db(false);
    ASSERT_EQ(db.readDxfFile((dir + "/" + name + ".dxf").c_str()), Acad::eOk) << db.lastFileError();
    const uint64_t fresh = AddLine(db).handle().value();
    // Objects the reader adds (what the file lacks) may come first.
    if (std::string(name) == "high") {
      EXPECT_GE(fresh, 0xFFFF0u) << "numbered from the file's seed";
    } else {
      EXPECT_GT(fresh, highest) << "past every handle of the file";
    }
  }
}

// The seed a saved file carries lies past every handle in it, and past the drawing's
// own seed: a drawing read with a high seed writes it on.
TEST(DxfHeaderVariables, TheSavedHandleSeedLiesPastEveryHandleAndTheDrawingsSeed) {
  const std::string dir = quortest::FreshDir("handseed-out");
  struct Case {
    const char* name;
    uint64_t seed;  // the drawing's seed before the last line is added; 0 leaves it
  } cases[] = {{"site", 0}, {"raised", 0x7FFF0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbDatabase db;
    dxftest::buildSite(db, false);
    if (c.seed) db.cadhostSetHandseed(AcDbHandle(c.seed));
    const uint64_t last = AddLine(db).handle().value();
    if (c.seed) {
      ASSERT_EQ(last, c.seed);
    }
    const std::string path = dir + "/" + c.name + ".dxf";
    ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();
    const FileHandles f = HandlesOf(path);
    ASSERT_FALSE(f.handles.empty());
    std::vector<uint64_t> sorted = f.handles;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "every handle once";
    EXPECT_GT(f.seed, sorted.back());
    EXPECT_GE(f.seed, db.handseed().value());
    EXPECT_NE(std::find(sorted.begin(), sorted.end(), last), sorted.end());

    // Read back, the drawing numbers on from the saved seed.
    AcDbDatabase back(false);
    ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
    EXPECT_GE(AddLine(back).handle().value(), f.seed);
  }
}

}  // namespace dxfheadervars
