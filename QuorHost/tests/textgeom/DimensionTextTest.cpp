// The text and arrowheads of dimensions: where the shown text sits and how big it is,
// measured in the dimension style's text style, and what explode gives.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbDimension.h"
#include "cadhost/AcDbFace.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/AcDbText.h"
#include "cadhost/CadHost.h"
#include "cadhost/TextMetrics.h"

namespace {

const double kE = 500200.0, kN = 4000300.0, kDimTol = 1e-9 * 4e6;

class DimensionTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    AcDbTextStyleTable* table = nullptr;
    ASSERT_EQ(db->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
    auto* rec = new AcDbTextStyleTableRecord;
    rec->setName("Sans");
    rec->setFont("DejaVu Sans", false, false, 0, 0);
    ASSERT_EQ(table->add(sans, rec), Acad::eOk);
    rec->close();
    table->close();
    AcDbDimStyleTableRecord* dim = nullptr;
    ASSERT_EQ(acdbOpenObject(dim, db->dimstyle(), AcDb::kForWrite), Acad::eOk);
    dim->setDimtxsty(sans);
    gap = dim->dimgap(), arrow = dim->dimasz(), height = dim->dimtxt();
    dim->close();
  }
  // Appends, so that the dimension takes the drawing's style; left open for read.
  template <class D>
  D* add(D* d) {
    d->setDatabaseDefaults(db);
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(ms->appendAcDbEntity(d), Acad::eOk);
    ms->close();
    return d;
  }
  cadhost::Host host;
  AcDbDatabase* db = nullptr;
  AcDbObjectId sans;
  double gap = 0, arrow = 0, height = 0;
};

struct Parts {
  std::vector<AcDbLine*> lines;
  std::vector<AcDbSolid*> arrows;
  AcDbText* text = nullptr;
  AcDbVoidPtrArray all;
  ~Parts() {
    for (void* p : all) delete static_cast<AcDbEntity*>(p);
  }
};

void explodeInto(const AcDbDimension* d, Parts& parts) {
  ASSERT_EQ(d->explode(parts.all), Acad::eOk);
  for (void* p : parts.all) {
    auto* e = static_cast<AcDbEntity*>(p);
    if (auto* l = AcDbLine::cast(e)) parts.lines.push_back(l);
    else if (auto* s = AcDbSolid::cast(e)) parts.arrows.push_back(s);
    else if (auto* t = AcDbText::cast(e)) parts.text = t;
  }
  ASSERT_NE(parts.text, nullptr);
}

}  // namespace

namespace {

TEST_F(DimensionTextTest, ALinearDimensionsTextIsCentredAboveItsLineAndReadable) {
  const AcGePoint3d a(kE, kN, 0), b(kE + 30, kN + 40, 0);
  struct Case {
    double rotation;
    const char* text;
    double angle;  // of the text
  };
  for (const Case& c : {Case{0, "30.00", 0}, Case{M_PI / 2, "40.00", M_PI / 2}}) {
    SCOPED_TRACE(c.text);
    auto* d = add(new AcDbRotatedDimension(c.rotation, a, b, c.rotation == 0 ? AcGePoint3d(kE, kN - 5, 0)
                                                                                : AcGePoint3d(kE - 5, kN, 0)));
    Parts parts;
    explodeInto(d, parts);
    ASSERT_EQ(parts.lines.size(), 3u);
    ASSERT_EQ(parts.arrows.size(), 2u);
    EXPECT_STREQ(parts.text->textStringConst(), c.text);
    EXPECT_EQ(parts.text->textStyle(), sans);
    EXPECT_NEAR(parts.text->height(), height, 1e-12);
    EXPECT_NEAR(parts.text->rotation(), c.angle, 1e-12);
    // The text's box, in the frame of the dimension line: centred on its middle, a gap
    // clear of it; as wide as the glyphs of the style's face.
    const AcGePoint3d d1 = parts.lines[0]->startPoint(), d2 = parts.lines[0]->endPoint();
    const AcGePoint3d mid = d1 + (d2 - d1) * 0.5;
    const AcGeVector3d x(std::cos(c.angle), std::sin(c.angle), 0), y(-x.y, x.x, 0);
    AcGePoint3dArray box;
    ASSERT_EQ(parts.text->getBoundingPoints(box), Acad::eOk);
    EXPECT_NEAR(((box[0] - mid).dotProduct(x) + (box[1] - mid).dotProduct(x)) / 2, 0, kDimTol);
    EXPECT_NEAR((box[0] - mid).dotProduct(y), gap, kDimTol);
    cadhost::TextBox glyphs;
    ASSERT_TRUE(cadhost::MeasureTextLine(c.text, "DejaVu Sans", "", "", height, 1.0, glyphs));
    EXPECT_NEAR((box[1] - box[0]).length(), glyphs.Width(), kDimTol);
    // Arrowheads: tips on the line's ends, pointing outwards, the style's size long.
    for (AcDbSolid* s : parts.arrows) {
      AcGePoint3d tip, c1, c2;
      s->getPointAt(0, tip), s->getPointAt(1, c1), s->getPointAt(2, c2);
      const AcGePoint3d base = c1 + (c2 - c1) * 0.5;
      EXPECT_TRUE(tip.distanceTo(d1) <= kDimTol || tip.distanceTo(d2) <= kDimTol);
      EXPECT_NEAR(tip.distanceTo(base), arrow, kDimTol);
      EXPECT_GT(tip.distanceTo(mid), base.distanceTo(mid));
    }
    // The extents hold the text.
    AcDbExtents e;
    ASSERT_EQ(d->getGeomExtents(e), Acad::eOk);
    for (const AcGePoint3d& p : box) {
      EXPECT_LE(p.x, e.maxPoint().x + kDimTol);
      EXPECT_GE(p.x, e.minPoint().x - kDimTol);
      EXPECT_LE(p.y, e.maxPoint().y + kDimTol);
      EXPECT_GE(p.y, e.minPoint().y - kDimTol);
    }
    d->close();
  }
  // Measured from the upper point down, the text still reads from the left.
  auto* back = add(new AcDbAlignedDimension(b, a, AcGePoint3d(kE - 8, kN + 6, 0)));
  Parts parts;
  explodeInto(back, parts);
  EXPECT_NEAR(parts.text->rotation(), std::atan2(40.0, 30.0), 1e-12);
  back->close();
}

TEST_F(DimensionTextTest, ARadiusTextStandsBesideItsLeaderOnTheSideItPoints) {
  for (double dx : {1.0, -1.0}) {
    SCOPED_TRACE(dx);
    const AcGePoint3d c(kE, kN, 0), chord(kE + dx * 12, kN + 5, 0);
    auto* d = add(new AcDbRadialDimension(c, chord, 4));
    Parts parts;
    explodeInto(d, parts);
    ASSERT_EQ(parts.arrows.size(), 1u);
    AcGePoint3d tip;
    parts.arrows[0]->getPointAt(0, tip);
    EXPECT_LE(tip.distanceTo(chord), kDimTol);
    const AcGePoint3d end = parts.lines[0]->endPoint();
    AcGePoint3dArray box;
    ASSERT_EQ(parts.text->getBoundingPoints(box), Acad::eOk);
    EXPECT_EQ(std::string(parts.text->textStringConst()), "R13.00");
    // Level, its middle height on the leader's end, starting a gap past it.
    EXPECT_NEAR(parts.text->rotation(), 0, 1e-12);
    const double nearX = dx > 0 ? box[0].x : box[1].x;
    EXPECT_GT(dx * (nearX - end.x), 0);
    EXPECT_LT(dx * (nearX - end.x), gap + 0.2 * height);
    EXPECT_NEAR(parts.text->alignmentPoint().y, end.y, kDimTol);
    d->close();
  }
}

}  // namespace
