#include "Quorsheet/CDrawCADTable.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../SheetTestUtil.h"
#include "QuorStd/CJSysVar.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbCircle.h"
#include "cadhost/AcDbGroup.h"

namespace {

using sheettest::MakeTable;
using sheettest::PeerEntities;
using sheettest::WorkingDrawing;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// A 3 x 2 table with its first row merged: merged border runs, outer and inner layers,
// the merged text centred over the row, at the origin and at survey coordinates.
TEST(CDrawCADTable, DrawsMergedRunsAndTextsWhereTheSizesPutThem) {
  for (const AcGePoint3d base : {AcGePoint3d(0, 0, 0), AcGePoint3d(512345.5, 4012345.25, 0)}) {
    WorkingDrawing d;
    CTableParam t = MakeTable(3, 2, 8.0, 20.0);
    t.m_aRowHeight = {10.0, 8.0, 8.0};
    t.m_aColWidth = {20.0, 30.0};
    t.m_aHorUnion.Add(sUnion(0, 0, 1));
    t.GetItemPtr(0, 0)->m_sText = "Title";
    CDrawCADTable drawer;
    drawer.InitLayerAndScale(d.db());
    AcArray<AcDbObjectId> contents;
    AcArray<AcDbObjectId> all = drawer.DrawTable(base, t, contents, d.db(), 0, 0);
    // 4 horizontal runs + left, right, one inner vertical from the second border.
    EXPECT_EQ(all.length(), 7 + contents.length());
    EXPECT_EQ(contents.length(), 5);
    const std::string out = PeerEntities(d.db(), quortest::FreshDir("draw") + "/t.dxf", base.x, base.y);
    // Horizontal borders, outer first and last.
    EXPECT_NE(out.find("LINE 表格外框线 0.0000 0.0000 50.0000 0.0000\n"), std::string::npos) << out;
    EXPECT_NE(out.find("LINE 表格内框线 0.0000 -10.0000 50.0000 -10.0000\n"), std::string::npos) << out;
    EXPECT_NE(out.find("LINE 表格外框线 0.0000 -26.0000 50.0000 -26.0000\n"), std::string::npos) << out;
    EXPECT_NE(out.find("LINE 表格外框线 0.0000 0.0000 0.0000 -26.0000\n"), std::string::npos) << out;
    // The inner vertical starts below the merged row.
    EXPECT_NE(out.find("LINE 表格内框线 20.0000 -10.0000 20.0000 -26.0000\n"), std::string::npos) << out;
    EXPECT_EQ(Count(out, "LINE"), 7) << out;
    // Centred both ways in the merged cell, in the cells below.
    EXPECT_NE(out.find("TEXT 表格文字 25.0000 -5.0000 1 2 Title\n"), std::string::npos) << out;
    EXPECT_NE(out.find("TEXT 表格文字 35.0000 -22.0000 1 2 2,1\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("0,1"), std::string::npos) << "a covered cell is not drawn\n" << out;
  }
}

// Two lines top-aligned at plot scale 1: at top - 1 and top - 5.5 (the free height is at
// most 1 before it is multiplied by the scale); bottom and left/right alignment; line
// mode 1 draws one line per cell edge and 2 none.
TEST(CDrawCADTable, PlacesTextLinesByAlignmentAndLinesByMode) {
  WorkingDrawing d;
  CTableParam t = MakeTable(1, 2, 10.0, 30.0);
  sCellText* a = t.GetItemPtr(0, 0);
  a->m_sText = "one\r\ntwo";
  a->m_dTextHeight = 3.5;
  a->HAlign() = 0;
  a->VAlign() = 0;
  sCellText* b = t.GetItemPtr(0, 1);
  b->m_sText = "x\r\ny";
  b->m_dTextHeight = 2.0;
  b->HAlign() = 2;
  b->VAlign() = 2;
  CDrawCADTable drawer;
  drawer.InitLayerAndScale(d.db());
  drawer.DrawTable(AcGePoint3d(0, 0, 0), t, d.db(), 1, 2);
  const std::string out = PeerEntities(d.db(), quortest::FreshDir("draw") + "/t.dxf", 0, 0);
  EXPECT_NE(out.find("TEXT 表格文字 1.0000 -1.0000 0 3 one\n"), std::string::npos) << out;
  EXPECT_NE(out.find("TEXT 表格文字 1.0000 -5.5000 0 3 two\n"), std::string::npos) << out;
  // Bottom: total 4, inner 2, g 1: first at -10 + 1 + 2 + 1 = -6, next 3 lower.
  EXPECT_NE(out.find("TEXT 表格文字 59.0000 -6.0000 2 1 x\n"), std::string::npos) << out;
  EXPECT_NE(out.find("TEXT 表格文字 59.0000 -9.0000 2 1 y\n"), std::string::npos) << out;
  // Mode 1 horizontally: two edges on each of the two borders; no vertical lines.
  EXPECT_EQ(Count(out, "LINE"), 4) << out;
  EXPECT_NE(out.find("LINE 表格外框线 30.0000 -10.0000 60.0000 -10.0000\n"), std::string::npos) << out;
}

// The plot scale multiplies sizes and margins; superscript markup becomes one
// multi-line text; a grouped table keeps its link in the group's dictionary.
TEST(CDrawCADTable, SuperscriptsAndGroupsWithTheLink) {
  WorkingDrawing d;
  CTableParam t = MakeTable(1, 1, 10.0, 30.0);
  t.GetItemPtr(0, 0)->m_sText = "m{{up|2}}";
  CJSysVar::SetVar("SYS_QS_DRAW_GROUP", 1);
  CDrawCADTable drawer;
  drawer.InitLayerAndScale(d.db());
  drawer.m_link.m_sPath = "/data/book.xlsx";
  drawer.m_link.m_nSheet = 2;
  AcArray<AcDbObjectId> all = drawer.DrawTable(AcGePoint3d(0, 0, 0), t, d.db(), 0, 0);
  CJSysVar::SetVar("SYS_QS_DRAW_GROUP", 0);
  ASSERT_EQ(all.length(), 5);
  EXPECT_EQ(CDrawCADTable::MarkupToMText("m{{up|2}}"), "\\A1;m{\\H0.7x;\\S2^;}");
  EXPECT_FALSE(CDrawCADTable::HasMarkup("a{{up|}}"));
  const std::string file = quortest::FreshDir("draw") + "/g.dxf";
  const std::string out = PeerEntities(d.db(), file, 0, 0);
  EXPECT_NE(out.find("MTEXT 表格文字 15.0000 -5.4500 \\A1;m{\\H0.7x;\\S2^;}"), std::string::npos) << out;
  std::string peer;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for name, g in doc.groups:
    print(len(g))
    xd = doc.entitydb.get(g.dxf.handle).get_extension_dict()
    rec = xd['QuorsheetLinkXDict']
    print([v for c, v in rec.tags if c == 1][0])
)",
                                {file}, peer),
            0)
      << peer;
  EXPECT_EQ(peer, "5\n" + drawer.m_link.SaveString() + "\n");
}

// A picture cell becomes a block reference on the table's text layer, a name in Chinese:
// the saved drawing, at survey coordinates, opens in the peer and passes its audit.
TEST(CDrawCADTable, APictureCellOnItsChineseLayerOpensInThePeer) {
  const std::string dir = quortest::FreshDir("picture");
  std::vector<uint8_t> picture;
  {
    AcDbDatabase side(true, true);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, side.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* c = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 4.0);
    ms->appendAcDbEntity(c);
    c->close();
    ms->close();
    ASSERT_EQ(side.saveAs((dir + "/picture.dxf").c_str()), Acad::eOk);
    const std::string bytes = quortest::ReadFile(dir + "/picture.dxf");
    picture.assign(bytes.begin(), bytes.end());
  }
  const AcGePoint3d base(512345.5, 4012345.25, 0);
  WorkingDrawing d;
  CTableParam t = MakeTable(1, 2, 10.0, 20.0);
  sCellText* cell = t.GetItemPtr(0, 1);
  cell->m_nType = 1;
  cell->m_arFile = picture;
  cell->m_sImgName = "图片";
  CDrawCADTable drawer;
  drawer.InitLayerAndScale(d.db());
  AcArray<AcDbObjectId> contents;
  drawer.DrawTable(base, t, contents, d.db(), 0, 0);
  const std::string file = dir + "/table.dxf";
  ASSERT_EQ(d.db()->saveAs(file.c_str()), Acad::eOk) << d.db()->lastFileError();
  std::string peer;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, ezdxf
sys.stdout.reconfigure(encoding='utf-8')
doc = ezdxf.readfile(sys.argv[1])
audit = doc.audit()
print('audit', len(audit.errors), len(audit.fixes))
bx, by = float(sys.argv[2]), float(sys.argv[3])
for e in doc.modelspace().query('INSERT'):
    b = doc.blocks.get(e.dxf.name)
    print('INSERT', e.dxf.layer, e.dxf.name, '%.4f %.4f' % (e.dxf.insert.x - bx, e.dxf.insert.y - by),
          [x.dxftype() for x in b])
)",
                                {file, std::to_string(base.x), std::to_string(base.y)}, peer),
            0)
      << peer;
  // The circle of radius 4 fills the 8 x 8 box inside the cell's margins, centred.
  EXPECT_EQ(peer, "audit 0 0\nINSERT 表格文字 图片 30.0000 -5.0000 ['CIRCLE']\n");
}

TEST(CDrawCADTable, EmptyTableDrawsNothingAndCellRectangles) {
  WorkingDrawing d;
  CTableParam empty;
  CDrawCADTable drawer;
  EXPECT_EQ(drawer.DrawTable(AcGePoint3d(0, 0, 0), empty, d.db(), 0, 0).length(), 0);
  CTableParam t = MakeTable(2, 2, 5.0, 10.0);
  t.m_aVerUnion.Add(sUnion(1, 0, 1));
  sCADRect r;
  ASSERT_EQ(drawer.GetTextPost(r, AcGePoint3d(100, 200, 0), t, 0, 1), 1);
  EXPECT_DOUBLE_EQ(r.left, 110);
  EXPECT_DOUBLE_EQ(r.top, 200);
  EXPECT_DOUBLE_EQ(r.right, 120);
  EXPECT_DOUBLE_EQ(r.bottom, 190);
  EXPECT_EQ(drawer.GetTextPost(r, AcGePoint3d(0, 0, 0), t, 1, 1), 0) << "covered by the merge";
  EXPECT_EQ(drawer.GetTextPost(r, AcGePoint3d(0, 0, 0), t, 2, 0), 0);
}

}  // namespace
