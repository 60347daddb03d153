// The dimension variables of a dimension style record and the standard arrow blocks
// the arrow utility makes, in the host's file and as ezdxf reads it.
#include <gtest/gtest.h>
#include <cctype>
#include <string>
#include <vector>
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbBlockReference.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDmUtil.h"

namespace {
using Rec = AcDbDimStyleTableRecord;

// Sets dimension style variables, saves the drawing and compares what the host and ezdxf read
// back, then checks the shape, naming and placing of the standard arrow blocks. Tables of member
// pointers let one loop set each variable and another read it back, with the variable's name in
// the failure message. `BlockCount` shows whether a call made a block, and `Shape` reduces a block
// to values that can be compared across databases, where ids cannot. The arrow cases share one
// database, so each count builds on the blocks made before it.
struct RealVar {
  const char* name;
  Acad::ErrorStatus (Rec::*set)(double);
  double (Rec::*get)() const;
  double value;
};
// The integer twin of `RealVar`; a pointer to a member taking an int has another type than one
// taking a double, so the two kinds need separate tables.
struct IntVar {
  const char* name;
  Acad::ErrorStatus (Rec::*set)(int);
  int (Rec::*get)() const;
  int value;
};
// The variables the plug-ins read and write, each set away from its default.
const RealVar kReals[] = {
    {"dimasz", &Rec::setDimasz, &Rec::dimasz, 250},   {"dimtxt", &Rec::setDimtxt, &Rec::dimtxt, 350},
    {"dimtsz", &Rec::setDimtsz, &Rec::dimtsz, 12.5},  {"dimdle", &Rec::setDimdle, &Rec::dimdle, 1.25},
    {"dimexe", &Rec::setDimexe, &Rec::dimexe, 200},   {"dimtvp", &Rec::setDimtvp, &Rec::dimtvp, 0.5},
    {"dimexo", &Rec::setDimexo, &Rec::dimexo, 150},   {"dimgap", &Rec::setDimgap, &Rec::dimgap, 100},
    {"dimlfac", &Rec::setDimlfac, &Rec::dimlfac, 0.01}, {"dimtfac", &Rec::setDimtfac, &Rec::dimtfac, 0.7},
};
// `dimfit` comes last, after `dimatfit` and `dimtmove`. All three must read back as set here (5, 1
// and 2), so setting one may not change another.
const IntVar kInts[] = {
    {"dimtofl", &Rec::setDimtofl, &Rec::dimtofl, 0}, {"dimsoxd", &Rec::setDimsoxd, &Rec::dimsoxd, 1},
    {"dimtih", &Rec::setDimtih, &Rec::dimtih, 1},    {"dimtoh", &Rec::setDimtoh, &Rec::dimtoh, 1},
    {"dimtix", &Rec::setDimtix, &Rec::dimtix, 1},    {"dimjust", &Rec::setDimjust, &Rec::dimjust, 2},
    {"dimatfit", &Rec::setDimatfit, &Rec::dimatfit, 1}, {"dimtmove", &Rec::setDimtmove, &Rec::dimtmove, 2},
    {"dimzin", &Rec::setDimzin, &Rec::dimzin, 4},    {"dimtad", &Rec::setDimtad, &Rec::dimtad, 0},
    {"dimdec", &Rec::setDimdec, &Rec::dimdec, 3},    {"dimadec", &Rec::setDimadec, &Rec::dimadec, 1},
    {"dimfit", &Rec::setDimfit, &Rec::dimfit, 5},
};

// Counts the records of the block table; the difference before and after a call is the number of
// blocks the call added.
int BlockCount(AcDbDatabase& db) {
  AcDbBlockTable* bt = nullptr;
  EXPECT_EQ(db.getBlockTable(bt, AcDb::kForRead), Acad::eOk);
  const int n = static_cast<int>(bt->recordIds().size());
  bt->close();
  return n;
}

// The class names of a block's entities and their joint extents.
struct BlockShape {
  std::string name;
  std::vector<std::string> classes;
  AcDbExtents extents;
  // Starts true and is and-ed over the entities, so one entity off layer 0 or with a colour of its
  // own turns it false; an empty block leaves it true. Colour index 0 is ByBlock.
  bool byBlockOnLayer0 = true;
};
BlockShape Shape(AcDbObjectId id) {
  BlockShape s;
  AcDbBlockTableRecord* b = nullptr;
  EXPECT_EQ(acdbOpenObject(b, id, AcDb::kForRead), Acad::eOk);
  // EXPECT does not stop the function, so a failed open returns here with an empty shape instead
  // of going on with a null record.
  if (!b) return s;
  s.name = b->name();
  for (AcDbObjectId eid : b->entityIds()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, eid, AcDb::kForRead) != Acad::eOk) continue;
    s.classes.push_back(e->isA()->name());
    AcDbExtents x;
    // An entity without extents still counts in `classes` but adds nothing to the joint box.
    if (e->getGeomExtents(x) == Acad::eOk) s.extents.addExt(x);
    s.byBlockOnLayer0 = s.byBlockOnLayer0 && e->colorIndex() == 0 && std::string(e->layer()) == "0";
    e->close();
  }
  b->close();
  return s;
}

}  // namespace

TEST(DimStyle, EveryVariableThePlugInsUseSurvivesTheFile) {
  const std::string dir = quortest::FreshDir("dimstyle"), path = dir + "/dims.dxf";
  AcDbDatabase db;
  AcDbObjectId arrow;
  ASSERT_EQ(AcDmUtil::getArrowId("_ArchTick", arrow, &db), Acad::eOk);
  AcDbDimStyleTable* table = nullptr;
  ASSERT_EQ(db.getDimStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new Rec;
  ASSERT_EQ(rec->setName("QR_1-100"), Acad::eOk);
  AcDbObjectId styleId;
  ASSERT_EQ(table->add(styleId, rec), Acad::eOk);
  // The table can be closed as soon as the record is added; the record itself stays open for write
  // until all its variables are set.
  table->close();
  EXPECT_EQ(rec->dimfit(), 3) << "the default fit";
  for (const RealVar& v : kReals) ASSERT_EQ((rec->*v.set)(v.value), Acad::eOk) << v.name;
  for (const IntVar& v : kInts) ASSERT_EQ((rec->*v.set)(v.value), Acad::eOk) << v.name;
  AcCmColor red;
  red.setColorIndex(1);
  ASSERT_EQ(rec->setDimclrt(red), Acad::eOk);
  EXPECT_EQ(rec->getDimblk(), "") << "no arrow block: the default arrow";
  // `dimblk` is set by id and `dimblk1` by name; both must give back the same block name, while
  // `dimblk2` is left alone and stays empty.
  ASSERT_EQ(rec->setDimblk(arrow), Acad::eOk);
  EXPECT_EQ(rec->getDimblk(), "_ArchTick");
  ASSERT_EQ(rec->setDimblk1("_ArchTick"), Acad::eOk);
  EXPECT_EQ(rec->getDimblk1(), "_ArchTick");
  EXPECT_EQ(rec->getDimblk2(), "");
  rec->close();
  ASSERT_EQ(db.saveAs(path.c_str()), Acad::eOk) << db.lastFileError();

  // Built without the default drawing, so the styles and blocks found in it come from the file.
  AcDbDatabase back(false);
  ASSERT_EQ(back.readDxfFile(path.c_str()), Acad::eOk) << back.lastFileError();
  ASSERT_EQ(back.getDimStyleTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId backId;
  ASSERT_EQ(table->getAt("QR_1-100", backId), Acad::eOk);
  table->close();
  Rec* r = nullptr;
  ASSERT_EQ(acdbOpenObject(r, backId, AcDb::kForRead), Acad::eOk);
  for (const RealVar& v : kReals) EXPECT_DOUBLE_EQ((r->*v.get)(), v.value) << v.name;
  for (const IntVar& v : kInts) EXPECT_EQ((r->*v.get)(), v.value) << v.name;
  EXPECT_EQ(r->dimclrt().colorIndex(), 1);
  EXPECT_EQ(r->getDimblk(), "_ArchTick");
  // The id is taken while the record is open and used after the close.
  const AcDbObjectId backArrow = r->dimblk();
  r->close();
  // The two ids belong to different databases and cannot be equal, so the blocks are compared by
  // the classes of their entities.
  EXPECT_EQ(Shape(backArrow).classes, Shape(arrow).classes) << "the arrow block comes along";

  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
s = doc.dimstyles.get("QR_1-100")
print(s.dxf.dimasz, s.dxf.dimtxt, s.dxf.dimfit, s.dxf.dimatfit, s.dxf.dimtmove, s.dxf.dimclrt)
print(s.dxf.get("dimblk"), s.dxf.get("dimblk1"))
)",
                                {path}, out),
            0)
      << out;
  // In the order printed: dimasz 250, dimtxt 350, dimfit 5, dimatfit 1, dimtmove 2 and the text
  // colour 1 that was set as red.
  EXPECT_NE(out.find("250.0 350.0 5 1 2 1"), std::string::npos) << out;
  EXPECT_NE(out.find("_ArchTick _ArchTick"), std::string::npos) << out;
}

TEST(ArrowBlocks, StandardArrowsAreMadeOnceWithTheirTipAtTheOrigin) {
  AcDbDatabase db;
  struct Case {
    const char* asked;
    const char* block;
    std::vector<std::string> classes;
    double minX, minY, maxX, maxY;
  };
  // Half the width of a closed arrowhead one unit long: it runs from x = -1 to the tip at 0, and
  // from -1/6 to 1/6 in y.
  const double h = 1.0 / 6;
  // `asked` is the name passed in and `block` the name the block must get; "open90", without
  // underscore and in lower case, must still give "_Open90".
  const Case cases[] = {
      {"_ClosedFilled", "_ClosedFilled", {"AcDbSolid"}, -1, -h, 0, h},
      {"_ClosedBlank", "_ClosedBlank", {"AcDbPolyline"}, -1, -h, 0, h},
      // A dot is a wide ring closed on itself: its extents follow the centre line.
      {"_Dot", "_Dot", {"AcDbPolyline"}, -0.25, -0.25, 0.25, 0.25},
      {"_ArchTick", "_ArchTick", {"AcDbPolyline"}, -0.6, -0.6, 0.6, 0.6},
      {"_Oblique", "_Oblique", {"AcDbLine"}, -0.5, -0.5, 0.5, 0.5},
      {"_Open", "_Open", {"AcDbPolyline"}, -1, -h, 0, h},
      {"open90", "_Open90", {"AcDbPolyline"}, -0.5, -0.5, 0, 0.5},
      {"_BoxFilled", "_BoxFilled", {"AcDbSolid"}, -0.5, -0.5, 0.5, 0.5},
      {"_Origin2", "_Origin2", {"AcDbCircle", "AcDbCircle"}, -0.5, -0.5, 0.5, 0.5},
      {"_DatumFilled", "_DatumFilled", {"AcDbSolid"}, -1, -0.5, 0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const int before = BlockCount(db);
    AcDbObjectId id;
    ASSERT_EQ(AcDmUtil::getArrowId(c.asked, id, &db), Acad::eOk);
    // Exactly one block more: the arrow was not there before, and making it brings no helper block
    // along.
    EXPECT_EQ(BlockCount(db), before + 1);
    const BlockShape s = Shape(id);
    EXPECT_EQ(s.name, c.block);
    EXPECT_EQ(s.classes, c.classes);
    EXPECT_TRUE(s.byBlockOnLayer0) << "an arrow takes the colour of its dimension";
    // Polyline widths widen the extents a little; the tick's own width does.
    EXPECT_NEAR(s.extents.minPoint().x, c.minX, 0.11);
    EXPECT_NEAR(s.extents.minPoint().y, c.minY, 0.11);
    EXPECT_NEAR(s.extents.maxPoint().x, c.maxX, 0.11);
    EXPECT_NEAR(s.extents.maxPoint().y, c.maxY, 0.11);
    // Asked again, in any spelling, the same block.
    std::string upper = c.block;
    for (char& ch : upper) ch = static_cast<char>(toupper(ch));
    // For "_Dot" the three spellings are "_Dot", "_DOT" and "Dot"; `c.block + 1` skips the
    // underscore. Each must return the id made above without adding a block.
    for (const std::string& again : {std::string(c.block), upper, std::string(c.block + 1)}) {
      AcDbObjectId same;
      ASSERT_EQ(AcDmUtil::getArrowId(again.c_str(), same, &db), Acad::eOk) << again;
      EXPECT_EQ(same, id) << again;
    }
    EXPECT_EQ(BlockCount(db), before + 1);
  }

  AcDbObjectId none;
  ASSERT_EQ(AcDmUtil::getArrowId("_None", none, &db), Acad::eOk);
  EXPECT_TRUE(Shape(none).classes.empty()) << "no arrow: an empty block";

  // The default arrow needs no block; a name that is no arrow is refused and adds nothing.
  const int before = BlockCount(db);
  // Preset to a real id, so that a null afterwards shows the call cleared it; the same is done
  // again before the refused name.
  AcDbObjectId id = none;
  EXPECT_EQ(AcDmUtil::getArrowId("", id, &db), Acad::eOk);
  EXPECT_TRUE(id.isNull());
  id = none;
  EXPECT_EQ(AcDmUtil::getArrowId("_Harpoon", id, &db), Acad::eInvalidInput);
  EXPECT_TRUE(id.isNull());
  EXPECT_EQ(AcDmUtil::getArrowId(nullptr, id, &db), Acad::eInvalidInput);
  EXPECT_EQ(BlockCount(db), before);
  EXPECT_TRUE(AcDmUtil::isStandardArrow("_archtick"));
  EXPECT_FALSE(AcDmUtil::isStandardArrow("_Harpoon"));

  // Without a database (and no working one) nothing is made.
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  // The working database belongs to the whole process, so it is saved and put back. The check in
  // between is an EXPECT, which lets the restoring line run even when it fails.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  EXPECT_EQ(AcDmUtil::getArrowId("_Dot", id, nullptr), Acad::eNoDatabase);
  acdbHostApplicationServices()->setWorkingDatabase(working);
}

TEST(ArrowBlocks, AnArrowPlacedAtASurveyPointScalesFromItsTip) {
  AcDbDatabase db;
  AcDbObjectId arrow;
  ASSERT_EQ(AcDmUtil::getArrowId("_ClosedFilled", arrow, &db), Acad::eOk);
  const AcGePoint3d tip(512345.25, 4012345.75, 12.5);
  auto* ref = new AcDbBlockReference(tip, arrow);
  // The unit arrow scaled by 2.5 about its tip reaches from x = 512342.75 to 512345.25 and 2.5 /
  // 6, about 0.417, to either side in y.
  ASSERT_EQ(ref->setScaleFactors(AcGeScale3d(2.5)), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(ms->appendAcDbEntity(ref), Acad::eOk);
  ms->close();
  AcDbExtents x;
  ASSERT_EQ(ref->getGeomExtents(x), Acad::eOk);
  ref->close();
  // Relative to the size of the coordinates: about 0.004 at a northing of 4012345.75, far below
  // the 0.417 being checked.
  const double tol = 1e-9 * tip.y;
  EXPECT_NEAR(x.maxPoint().x, tip.x, tol);
  EXPECT_NEAR(x.minPoint().x, tip.x - 2.5, tol);
  EXPECT_NEAR(x.maxPoint().y, tip.y + 2.5 / 6, tol);
  EXPECT_NEAR(x.minPoint().y, tip.y - 2.5 / 6, tol);
}
