#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../CadStdTestUtil.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcTextStyle.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbSymbolTableRecords.h"
#include "cadhost/TextMetrics.h"

namespace {

using cadstdtest::kPi;
using cadstdtest::WorkingDrawing;

AcDbObjectId AddTextStyle(AcDbDatabase* db, const char* name, const char* face, double xScale) {
  AcDbTextStyleTable* table = nullptr;
  EXPECT_EQ(db->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* rec = new AcDbTextStyleTableRecord;
  rec->setName(name);
  rec->setFont(face, false, false, 134, 2);
  rec->setXScale(xScale);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, rec), Acad::eOk);
  rec->close();
  table->close();
  return id;
}

// The peer's reading of each text: type, layer, style, insert, align point, height,
// width factor, rotation in degrees, and the content.
std::string PeerTexts(const std::string& file, const AcGeVector3d& site) {
  std::string out;
  EXPECT_EQ(quortest::RunPython(R"(
import re, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
ox, oy = float(sys.argv[2]), float(sys.argv[3])
def p(v): return '%.6f %.6f' % (v.x - ox, v.y - oy)
# Characters beyond the file's code page come as \U+XXXX.
def u(s): return re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), s)
for e in doc.modelspace():
    if e.dxftype() == 'TEXT':
        print('TEXT', e.dxf.layer, e.dxf.style, p(e.dxf.insert), p(e.dxf.get('align_point', e.dxf.insert)), e.dxf.halign, e.dxf.valign,
              '%.6f %.6f %.6f' % (e.dxf.height, e.dxf.width, e.dxf.rotation), repr(u(e.dxf.text)))
    elif e.dxftype() == 'MTEXT':
        print('MTEXT', e.dxf.layer, e.dxf.style, p(e.dxf.insert), e.dxf.attachment_point, '%.6f' % e.dxf.char_height,
              repr(u(e.plain_text())))
)",
                                {file, std::to_string(site.x), std::to_string(site.y)}, out),
            0)
      << out;
  return out;
}

char Buf[512];
const char* Fmt(const char* f, double a, double b, double c, double d) {
  std::snprintf(Buf, sizeof Buf, f, a, b, c, d);
  return Buf;
}

// A centred text sits with the middle of its measured box on the point, turned about
// it; the stored insert point belongs to the turned text.
TEST(CAcEntAddText, CentredTextsSitOnThePointAtTheOriginAndOnSite) {
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    const AcDbObjectId song = AddTextStyle(d.db(), "HZ", "宋体", 0.8);
    const AcDbObjectId layer = cadstdtest::AddLayer(d.db(), "Notes");
    const CAcTextStyle style(3.5, 0.8, song);  // the width factor is the record's xScale
    const AcGePoint3d at = AcGePoint3d(10, 20, 0) + site;
    const double turn = kPi / 6;
    const std::string text = "标高 12.50";
    const AcDbObjectId centred = CAcEntAdd::AddText(at, text, turn, style, AcDb::kTextCenter,
                                                    AcDb::kTextVertMid, layer, nullptr, nullptr);
    ASSERT_FALSE(centred.isNull());
    // Left and base: the point is the insert point.
    ASSERT_FALSE(CAcEntAdd::AddText(at, "A", style, AcDb::kTextLeft, AcDb::kTextBase,
                                    AcDbObjectId::kNull, nullptr, d.db())
                     .isNull());

    cadhost::TextBox box;
    ASSERT_TRUE(cadhost::MeasureTextLine(text, "宋体", "", "", 3.5, 0.8, box));
    ASSERT_GT(box.Width(), 0);
    const double u = (box.left + box.right) / 2, v = 3.5 / 2;
    const double ix = 10 - u * std::cos(turn) + v * std::sin(turn),
                 iy = 20 - u * std::sin(turn) - v * std::cos(turn);

    AcDbText* t = nullptr;  // the drawing's own value, not only the file's
    ASSERT_EQ(acdbOpenObject(t, centred, AcDb::kForRead), Acad::eOk);
    cadstdtest::ExpectNear(t->position(), AcGePoint3d(ix, iy, 0) + site, "insert point");
    t->close();

    const std::string file = quortest::FreshDir("entadd_text") + "/texts.dxf";
    ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
    const std::string want =
        std::string("TEXT Notes HZ ") + Fmt("%.6f %.6f 10.000000 20.000000", ix, iy, 0, 0) +
        " 1 2 3.500000 0.800000 30.000000 '标高 12.50'\n" +
        "TEXT 0 HZ 10.000000 20.000000 10.000000 20.000000 0 0 3.500000 0.800000 0.000000 'A'\n";
    EXPECT_EQ(PeerTexts(file, site), want);
  }
}

TEST(CAcEntAddText, OnlyTheEmptyTextIsRefusedAndBadIdsKeepTheDefaults) {
  WorkingDrawing d;
  const AcDbObjectId song = AddTextStyle(d.db(), "HZ", "宋体", 1.0);
  const CAcTextStyle style(2.0, 1.0, song);
  const AcGePoint3d at(1, 2, 0);
  EXPECT_TRUE(CAcEntAdd::AddText(at, "", style, AcDb::kTextLeft, AcDb::kTextBase,
                                 AcDbObjectId::kNull, nullptr, nullptr)
                  .isNull());
  EXPECT_EQ(CAcEntAdd::CreateText(at, "", style, AcDb::kTextLeft, AcDb::kTextBase,
                                  AcDbObjectId::kNull, nullptr),
            nullptr);
  EXPECT_TRUE(CAcEntAdd::AddMText(at, "", style, AcDbObjectId::kNull, nullptr, nullptr).isNull());

  // A blank is a text; a style id that is no record keeps the drawing's current style.
  CAcTextStyle unknown(style);
  unknown.StyleId = AcDbObjectId::kNull;
  const AcDbObjectId blank = CAcEntAdd::AddText(at, " ", unknown, AcDb::kTextLeft, AcDb::kTextBase,
                                                AcDbObjectId::kNull, nullptr, nullptr);
  ASSERT_FALSE(blank.isNull());
  AcDbText* t = nullptr;
  ASSERT_EQ(acdbOpenObject(t, blank, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(t->textStyle(), d.db()->textstyle());
  EXPECT_EQ(t->layerId(), d.db()->clayer());
  EXPECT_STREQ(t->textStringConst(), " ");
  t->close();

  // The memory form: everything set, nothing appended, alignment left to the host.
  AcDbText* mem = CAcEntAdd::CreateText(at, "X", 0.5, style, AcDb::kTextRight, AcDb::kTextTop,
                                        d.db()->clayer(), nullptr);
  ASSERT_NE(mem, nullptr);
  EXPECT_TRUE(mem->objectId().isNull());
  EXPECT_EQ(mem->textStyle(), song);
  EXPECT_DOUBLE_EQ(mem->height(), 2.0);
  EXPECT_DOUBLE_EQ(mem->rotation(), 0.5);
  EXPECT_EQ(mem->horizontalMode(), AcDb::kTextRight);
  EXPECT_EQ(mem->verticalMode(), AcDb::kTextTop);
  cadstdtest::ExpectNear(mem->position(), at, "position");
  cadstdtest::ExpectNear(mem->alignmentPoint(), at, "alignment point");
  delete mem;
}

TEST(CAcEntAddText, MultiLineTextsAreOneEntityCentredOnThePoint) {
  for (const AcGeVector3d site : {AcGeVector3d(0, 0, 0), AcGeVector3d(512345.25, 4012345.75, 0)}) {
    WorkingDrawing d;
    const AcDbObjectId song = AddTextStyle(d.db(), "HZ", "宋体", 1.0);
    const AcDbObjectId layer = cadstdtest::AddLayer(d.db(), "Notes");
    const AcGePoint3d at = AcGePoint3d(-4, 7, 0) + site;
    const AcDbObjectId id = CAcEntAdd::AddMText(at, "第一行\\P第二行", CAcTextStyle(2.5, 1.0, song),
                                                layer, nullptr, nullptr);
    ASSERT_FALSE(id.isNull());
    AcDbMText* m = nullptr;
    ASSERT_EQ(acdbOpenObject(m, id, AcDb::kForRead), Acad::eOk);
    AcGePoint3dArray corners;
    ASSERT_EQ(m->getBoundingPoints(corners), Acad::eOk);
    m->close();
    ASSERT_EQ(corners.length(), 4);
    AcGePoint3d low = corners[0], high = corners[0];
    for (const AcGePoint3d& c : corners) {
      low.x = std::min(low.x, c.x), low.y = std::min(low.y, c.y);
      high.x = std::max(high.x, c.x), high.y = std::max(high.y, c.y);
    }
    cadstdtest::ExpectNear(low + (high - low) / 2, at, "middle of the box");
    EXPECT_GT(high.y - low.y, 2 * 2.5) << "two lines";

    const std::string file = quortest::FreshDir("entadd_mtext") + "/mtext.dxf";
    ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk);
    EXPECT_EQ(PeerTexts(file, site),
              "MTEXT Notes HZ -4.000000 7.000000 5 2.500000 '第一行\\n第二行'\n");
  }
}

}  // namespace
