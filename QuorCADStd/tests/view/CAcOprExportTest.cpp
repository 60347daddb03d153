// Pictures of drawing windows as Windows metafiles: exactly the entities asked for, in
// their colours or all in one, and the user's drawing (entities, handles, colours, undo
// steps, view and variables) exactly as before, at the origin and at survey coordinates.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcadSelectionSets.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

// The pen colours and the number of polylines of a placeable metafile.
struct Picture {
  // Colours are held as 0x00BBGGRR, so red is 0x0000FF and blue 0xFF0000. A pen counts once per
  // colour, when it is created, whether or not anything is drawn with it.
  std::set<std::uint32_t> pens;
  int polylines = 0;
};

// Walks the metafile record by record. A file shorter than its headers, or with another first
// word, gives an empty Picture, so the caller's checks on pens and polylines fail instead of
// reading past the end.
Picture Read(const std::string& path) {
  const std::string b = quortest::ReadFile(path);
  Picture pic;
  // Reads the 16-bit word at word index i, low byte first. The casts to unsigned char keep bytes
  // of 0x80 and above from being sign-extended where char is signed.
  auto word = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[2 * i]) |
                                      (static_cast<unsigned char>(b[2 * i + 1]) << 8));
  };
  if (b.size() < 40 || word(0) != 0xCDD7) return pic;
  // The placeable header (22 bytes) and the metafile header (18) take 40 bytes, so records start
  // at word 20. Each begins with a two-word size and a one-word function, and the condition makes
  // sure those three words are there.
  for (std::size_t i = 20; 2 * (i + 3) <= b.size();) {
    const std::size_t size = word(i) | (word(i + 1) << 16);
    const std::uint32_t fn = word(i + 2);
    // Function 0 is the end record. A size below 3 cannot even cover the record's own head, and a
    // size of 0 would keep the loop in place for ever.
    if (size < 3 || fn == 0) break;
    if (fn == 0x02FA && word(i + 3) != 5) pic.pens.insert(word(i + 6) | (word(i + 7) << 16));  // not the null pen
    if (fn == 0x0325) ++pic.polylines;
    // The size counts words, as i does, and includes the record's head.
    i += size;
  }
  return pic;
}

// Puts a small scene at the parameter point: a red line, a blue circle and a block reference
// inside the window, and one line far outside it. SetUp saves the drawing and notes its undo count
// and view height; ExpectDrawingUnchanged, called last in each test, compares against them.
class Export : public ::testing::TestWithParam<AcGePoint3d> {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    o = GetParam();
    auto* red = new AcDbLine(o, o + AcGeVector3d(40, 0, 0));
    red->setColorIndex(1);
    a = cadstdtest::Append(db->modelSpaceId(), red);
    auto* blue = new AcDbCircle(o + AcGeVector3d(20, 20, 0), AcGeVector3d::kZAxis, 5);
    blue->setColorIndex(5);
    b = cadstdtest::Append(db->modelSpaceId(), blue);
    const AcDbObjectId block = cadstdtest::AddBlock(db, "MARK");
    // Block geometry stays near the block's own origin; only the insertion point carries the
    // survey offset.
    auto* green = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 3, 0));
    green->setColorIndex(3);
    cadstdtest::Append(block, green);
    c = cadstdtest::Append(db->modelSpaceId(), new AcDbBlockReference(o + AcGeVector3d(30, 10, 0), block));
    far = cadstdtest::Append(db->modelSpaceId(), new AcDbLine(o + AcGeVector3d(900, 900, 0), o + AcGeVector3d(910, 900, 0)));
    window = AcDbExtents(o + AcGeVector3d(-1, -1, 0), o + AcGeVector3d(41, 31, 0));
    dir = quortest::FreshDir("wmf");
    ASSERT_EQ(acDocManager->curDocument()->database()->saveAs((dir + "/before.dxf").c_str()), Acad::eOk);
    undoSteps = db->undoGroupCount();
    CAcOpr::GetVar("VIEWSIZE", viewSize);
  }
  // The drawing as saved, its undo steps, view and variables: as before the export.
  void ExpectDrawingUnchanged() {
    ASSERT_EQ(db->saveAs((dir + "/after.dxf").c_str()), Acad::eOk);
    // Compares the files byte for byte, so a changed handle or a leftover entity shows as well as
    // a changed colour.
    EXPECT_EQ(quortest::ReadFile(dir + "/after.dxf"), quortest::ReadFile(dir + "/before.dxf"));
    EXPECT_EQ(db->undoGroupCount(), undoSteps);
    double size = 0;
    CAcOpr::GetVar("VIEWSIZE", size);
    EXPECT_EQ(size, viewSize);
    // Starting at -1 keeps a failed read from passing for the expected 1.
    int bk = -1, echo = -1;
    CAcOpr::GetVar("WMFBKGND", bk);
    CAcOpr::GetVar("CMDECHO", echo);
    EXPECT_EQ(bk, 1);
    EXPECT_EQ(echo, 1);
    std::string out;
    ASSERT_EQ(quortest::RunPython("import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\n"
                                  "print(sorted((e.dxftype(), e.dxf.color) for e in d.modelspace()))\n"
                                  "print([(e.dxftype(), e.dxf.color) for e in d.blocks.get('MARK')])\n",
                                  {dir + "/after.dxf"}, out),
              0)
        << out;
    // An independent reader confirms the contents, which two equal files alone would not prove.
    // Colour 256 is ByLayer: the block reference and the far line were given no colour of their
    // own.
    EXPECT_EQ(out, "[('CIRCLE', 5), ('INSERT', 256), ('LINE', 1), ('LINE', 256)]\n[('LINE', 3)]\n");
  }
  cadhost::Host host;
  AcDbDatabase* db = nullptr;
  AcGePoint3d o;
  AcDbObjectId a, b, c, far;
  AcDbExtents window;
  std::string dir;
  int undoSteps = 0;
  double viewSize = 0;
};

TEST_P(Export, AMonochromePictureOfAWindowIsMadeFromACopy) {
  AcArray<AcDbObjectId> ids;
  // Starts non-zero so that the 0 checked below shows the call wrote it.
  int64_t set[2] = {7, 7};
  // With no type given, the .png ending is replaced and the picture is written to pic.wmf.
  ASSERT_EQ(CAcOpr::ExportWMFFile(ids, set, window, 0, dir + "/pic.png", "", 0, 0), 1);
  EXPECT_TRUE(ids.isEmpty());
  EXPECT_EQ(set[0], 0) << "the window's own set is freed";
  EXPECT_EQ(cadhostOpenSelectionSets(), 0);
  const Picture pic = Read(dir + "/pic.wmf");
  EXPECT_EQ(pic.pens.size(), 1u) << "one colour for all";
  EXPECT_EQ(pic.pens.count(0x0000FF), 0u) << "not the red of the line";
  EXPECT_GE(pic.polylines, 3) << "line, circle and the block's line; the far line is outside";
  ExpectDrawingUnchanged();
}

TEST_P(Export, TheGivenEntitiesInTheirColoursAndNothingElse) {
  // Whatever the host's active selection holds, the listed entities are pictured.
  ads_point p1 = {o.x + 14, o.y + 14, 0}, p2 = {o.x + 26, o.y + 26, 0};
  ads_name ss;
  // The crossing box runs from 14 to 26 both ways and the circle from 15 to 25, so the circle
  // alone is selected: the red line lies at y = 0 and the block starts at x = 30.
  ASSERT_EQ(acedSSGet("C", p1, p2, nullptr, ss), RTNORM);
  AcArray<AcDbObjectId> ids;
  ids.append(a);
  int64_t set[2] = {0, 0};
  // The window also covers the circle and the block, so a single red polyline proves that the list
  // decides, not the window or the selection.
  ASSERT_EQ(CAcOpr::ExportWMFFile(ids, set, window, 0, dir + "/red", "WMF", 1, 1), 1);
  Picture pic = Read(dir + "/red.wmf");
  EXPECT_EQ(pic.pens, (std::set<std::uint32_t>{0x0000FF}));
  EXPECT_EQ(pic.polylines, 1);

  // The active selection set (the circle), through the automation model, emptied after.
  ASSERT_EQ(CAcOpr::ExportWMFFile(dir + "/active.wmf", "", 0, 0), 1);
  pic = Read(dir + "/active.wmf");
  EXPECT_EQ(pic.pens, (std::set<std::uint32_t>{0xFF0000}));
  EXPECT_EQ(CAcOpr::ExportWMFFile(dir + "/again.wmf", "", 0, 0), 0) << "nothing is selected any more";
  acedSSFree(ss);

  // Listed entities through the named set, twice in a row, also with a set left over.
  AcArray<AcDbObjectId> two;
  two.append(a);
  two.append(b);
  EXPECT_EQ(CAcOpr::ExportWMFFile(two, dir + "/listed", "WMF", 0, 0), 1);
  IAcadDocument* doc = acedGetAcadApplication()->ActiveDocument();
  // A set named WMF already exists when the next export runs; the export must still succeed, and
  // the count of 0 below shows that this set is gone too.
  ASSERT_EQ(doc->SelectionSets()->Add("WMF", nullptr), plat::S_OK);
  EXPECT_EQ(CAcOpr::ExportWMFFile(two, dir + "/listed2", "WMF", 0, 0), 1);
  // The trailing zeros do not force one colour in this overload, unlike the window export above:
  // red and blue both remain.
  EXPECT_EQ(Read(dir + "/listed2.wmf").pens, (std::set<std::uint32_t>{0x0000FF, 0xFF0000}));
  EXPECT_EQ(doc->SelectionSets()->Count(), 0);
  ExpectDrawingUnchanged();
}

TEST_P(Export, AnEmptyWindowOrAFailedWriteAnswersZero) {
  // This window spans 200 to 300, between the scene, which ends at 41, and the far line, which
  // starts at 900.
  AcDbExtents empty(o + AcGeVector3d(200, 200, 0), o + AcGeVector3d(300, 300, 0));
  // Earlier output is dropped so that the searches below see only what these exports print.
  host.ClearOutput();
  EXPECT_EQ(CAcOpr::ExportWMFFile(empty, 0, dir + "/none", "", 1, 1), 0);
  EXPECT_EQ(host.Output().find("输出文件"), std::string::npos) << "nothing to picture is no failure to say";
  EXPECT_FALSE(std::filesystem::exists(dir + "/none.wmf"));
  EXPECT_EQ(CAcOpr::ExportWMFFile(window, 0, dir + "/no/such/folder/pic", "", 0, 1), 0);
  EXPECT_NE(host.Output().find("输出文件 " + dir + "/no/such/folder/pic 失败！"), std::string::npos) << host.Output();
  EXPECT_EQ(CAcOpr::ExportWMFFile(window, 0, dir + "/pic", "EPS", 1, 1), 0);
  // Both failures and the empty window must free the sets they opened.
  EXPECT_EQ(cadhostOpenSelectionSets(), 0);
  ExpectDrawingUnchanged();
}

// Runs every test at both places. Near 4012345 a single-precision number moves in steps of 0.25,
// so lost precision that is invisible at the origin can show at the second point.
INSTANTIATE_TEST_SUITE_P(OriginAndSite, Export,
                         ::testing::Values(AcGePoint3d(0, 0, 0), AcGePoint3d(512345.5, 4012345.25, 81.5)));

}  // namespace
