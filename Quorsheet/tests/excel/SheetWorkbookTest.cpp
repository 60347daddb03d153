// A workbook made by a peer, read into a table, drawn at survey coordinates, read by a
// peer from the saved drawing, recognised back and written to a workbook the peer reads.
#include <gtest/gtest.h>

#include <filesystem>

#include "../SheetTestUtil.h"
#include "QuorFrame/CJDwgSet.h"
#include "Quorsheet/CPickCADTable.h"
#include "UiRecorder.h"

namespace {

using sheettest::WorkingDrawing;

// The peer's workbook: used range from B2, number and date formats, a text that looks
// like a number, a formula-like text, two lines, a superscript run, a merged 2 x 3 block,
// fonts, alignments, row heights and column widths of its own.
std::string MakeWorkbook(const std::string& dir) {
  const std::string path = dir + "/site.xlsx";
  std::string out;
  const int rc = quortest::RunPython(R"(
import sys, datetime, zipfile, shutil, openpyxl
from openpyxl.styles import Alignment, Font
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Quantities'
ws['B2'] = 3.14159; ws['B2'].number_format = '0.00'
ws['C2'] = datetime.date(2026, 12, 28); ws['C2'].number_format = 'yyyy-mm-dd'
ws['D2'] = 0.25; ws['D2'].number_format = '0%'
ws['B3'] = '001'
ws['C3'] = '=SUM(A1)'; ws['C3'].data_type = 's'
ws['D3'] = 'two\nlines'
ws['B4'] = 'Block'; ws.merge_cells('B4:C5')
ws['D4'] = 'd4'; ws['D5'] = 'd5'
ws['B6'] = 'RICHTEXT'
ws['C6'] = 'left'; ws['C6'].alignment = Alignment(horizontal='left', vertical='top')
ws['D6'] = 'right'; ws['D6'].alignment = Alignment(horizontal='right', vertical='bottom')
for row in ws.iter_rows(min_row=2, max_row=6, min_col=2, max_col=4):
    for c in row:
        c.font = Font(size=12)
ws['B4'].alignment = Alignment(horizontal='center', vertical='center')
ws.row_dimensions[2].height = 20
ws.row_dimensions[3].height = 30
ws.row_dimensions[6].height = 24
ws.column_dimensions['B'].width = 12
ws.column_dimensions['C'].width = 16
ws.column_dimensions['D'].width = 20
wb.save(sys.argv[1])
# The superscript run, as a spreadsheet program writes it.
tmp = sys.argv[1] + '.tmp'
with zipfile.ZipFile(sys.argv[1]) as zin, zipfile.ZipFile(tmp, 'w', zipfile.ZIP_DEFLATED) as zout:
    for item in zin.infolist():
        data = zin.read(item.filename)
        if item.filename == 'xl/worksheets/sheet1.xml':
            data = data.replace(b'<is><t>RICHTEXT</t></is>',
                b'<is><r><t>m</t></r><r><rPr><vertAlign val="superscript"/><sz val="12"/></rPr><t>23</t></r><r><t>x</t></r></is>')
        zout.writestr(item, data)
shutil.move(tmp, sys.argv[1])
)",
                                     {path}, out);
  EXPECT_EQ(rc, 0) << out;
  return path;
}

TEST(SheetWorkbook, ImportDrawRecogniseExport) {
  const std::string dir = quortest::FreshDir("sheetbook");
  const std::string book = MakeWorkbook(dir);
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  CTableParam table;
  ASSERT_EQ(CPickCADTable::ReadExcelFile(table, book, 0), 1);
  ASSERT_EQ(table.m_nRow, 5);
  ASSERT_EQ(table.m_nCol, 3);
  // Displayed texts, not stored values.
  EXPECT_EQ(table.GetAt(0).GetAt(0).m_sText, "3.14");
  EXPECT_EQ(table.GetAt(0).GetAt(1).m_sText, "2026-12-28");
  EXPECT_EQ(table.GetAt(0).GetAt(2).m_sText, "25%");
  EXPECT_EQ(table.GetAt(1).GetAt(0).m_sText, "001");
  EXPECT_EQ(table.GetAt(1).GetAt(1).m_sText, "=SUM(A1)");
  EXPECT_EQ(table.GetAt(1).GetAt(2).m_sText, "two\r\nlines");
  EXPECT_EQ(table.GetAt(4).GetAt(0).m_sText, "m{{up|23}}x") << "one run for the two raised digits";
  EXPECT_DOUBLE_EQ(table.GetAt(0).GetAt(0).m_dTextHeight, 3.0);  // 12 points at 4 a millimetre
  EXPECT_EQ(table.GetAt(4).GetAt(1).HAlign(), 0);
  EXPECT_EQ(table.GetAt(4).GetAt(1).VAlign(), 0);
  EXPECT_EQ(table.GetAt(4).GetAt(2).HAlign(), 2);
  EXPECT_EQ(table.GetAt(4).GetAt(2).VAlign(), 2);
  // The merged block: one merge per row and per column.
  ASSERT_EQ(table.m_aHorUnion.GetSize(), 2);
  EXPECT_EQ(table.m_aHorUnion[0], sUnion(2, 0, 1));
  EXPECT_EQ(table.m_aHorUnion[1], sUnion(3, 0, 1));
  ASSERT_EQ(table.m_aVerUnion.GetSize(), 2);
  EXPECT_EQ(table.m_aVerUnion[1], sUnion(1, 2, 3));

  // Drawn at survey coordinates; the peer finds the borders where the workbook's sizes
  // put them (points at 4 a millimetre, rounded).
  const AcGePoint3d base(512345.5, 4012345.25, 0);
  WorkingDrawing d;
  CDrawCADTable drawer;
  drawer.InitLayerAndScale(d.db());
  CTableParam drawnTable = table;
  AcArray<AcDbObjectId> ids = drawer.DrawTable(base, drawnTable, d.db(), 0, 0);
  const std::string dxf = dir + "/site.dxf";
  ASSERT_EQ(d.db()->saveAs(dxf.c_str()), Acad::eOk);
  std::string out;
  ASSERT_EQ(quortest::RunPython(R"(
import sys, math, ezdxf, openpyxl
wb = openpyxl.load_workbook(sys.argv[2]); ws = wb.active
bx, by = float(sys.argv[3]), float(sys.argv[4])
def colpt(fw):  # a column width as the file holds it, in points
    return math.trunc(((256 * fw + math.trunc(128 / 7)) / 256) * 7) * 0.75
def mm(points): return math.trunc(points / 4.0 + 0.5)
xs = [0.0]
for c in 'BCD': xs.append(xs[-1] + mm(colpt(ws.column_dimensions[c].width)))
ys = [0.0]
for r in range(2, 7):
    h = ws.row_dimensions[r].height or 15
    ys.append(ys[-1] - mm(h))
doc = ezdxf.readfile(sys.argv[1])
vx = sorted({round(e.dxf.start.x - bx, 6) for e in doc.modelspace() if e.dxftype() == 'LINE' and abs(e.dxf.start.x - e.dxf.end.x) < 1e-9})
hy = sorted({round(e.dxf.start.y - by, 6) for e in doc.modelspace() if e.dxftype() == 'LINE' and abs(e.dxf.start.y - e.dxf.end.y) < 1e-9}, reverse=True)
print('x', vx == xs, vx, xs)
print('y', hy == ys, hy, ys)
texts = sorted(e.dxf.text for e in doc.modelspace() if e.dxftype() == 'TEXT')
print('texts', texts)
)",
                                {dxf, book, std::to_string(base.x), std::to_string(base.y)}, out),
            0)
      << out;
  EXPECT_NE(out.find("x True"), std::string::npos) << out;
  EXPECT_NE(out.find("y True"), std::string::npos) << out;
  EXPECT_NE(out.find("'2026-12-28'"), std::string::npos) << out;

  // Recognised back into the same table.
  CPickCADTable pick;
  CTableParam back;
  ASSERT_EQ(pick.PickTable(back, ids, d.db()), 1);
  ASSERT_EQ(back.m_nRow, table.m_nRow);
  ASSERT_EQ(back.m_nCol, table.m_nCol);
  EXPECT_EQ(back.m_aHorUnion.GetSize(), table.m_aHorUnion.GetSize());
  EXPECT_EQ(back.m_aVerUnion.GetSize(), table.m_aVerUnion.GetSize());
  for (int i = 0; i < table.m_nRow; ++i) {
    EXPECT_NEAR(back.m_aRowHeight[i], drawnTable.m_aRowHeight[i], 1e-6);
    for (int j = 0; j < table.m_nCol; ++j)
        EXPECT_EQ(back.GetAt(i).GetAt(j).m_sText, drawnTable.GetAt(i).GetAt(j).m_sText) << i << "," << j;
  }

  // Written back: the peer reads the same displayed texts, as texts; the merged block.
  std::string saved;
  ASSERT_EQ(CPickCADTable::WriteExcelFile(back, &saved), 1);
  ASSERT_FALSE(saved.empty());
  ASSERT_EQ(quortest::RunPython(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for row in ws.iter_rows(min_row=1, max_row=5, max_col=3):
    print('|'.join('%s:%s' % (c.data_type, '' if c.value is None else str(c.value).replace('\n', '/')) for c in row))
print(sorted(str(m) for m in ws.merged_cells.ranges))
print(ws['A1'].font.sz)
import zipfile
z = zipfile.ZipFile(sys.argv[1])
print('superscript', any(b'superscript' in z.read(n) for n in z.namelist() if n.endswith('.xml')))
)",
                                {saved}, out),
            0)
      << out;
  EXPECT_EQ(out,
            "s:3.14|s:2026-12-28|s:25%\n"
            "s:001|s:=SUM(A1)|s:two/lines\n"
            "s:Block|n:|s:d4\n"
            "n:|n:|s:d5\n"
            "s:m23x|s:left|s:right\n"
            "['A3:B4']\n"
            "12.25\n"
            "superscript True\n");
  std::filesystem::remove(saved);
}

// Damaged, password-protected (an encrypted package is a compound file) and missing
// workbooks, a sheet the book lacks and a range too large: refused with a message, the
// table and the files as they were.
TEST(SheetWorkbook, BadWorkbooksAreRefused) {
  const std::string dir = quortest::FreshDir("sheetbad");
  const std::string book = MakeWorkbook(dir);
  std::string bytes = quortest::ReadFile(book);
  const std::string damaged = dir + "/damaged.xlsx", locked = dir + "/locked.xlsx";
  quortest::WriteFile(damaged, bytes.substr(0, bytes.size() / 2));
  quortest::WriteFile(locked, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(4096, '\0'));
  std::string out;
  const std::string huge = dir + "/huge.xlsx";
  ASSERT_EQ(quortest::RunPython("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\nws['A1'] = 1\n"
                                "ws.cell(row=317, column=317, value=2)\nwb.save(sys.argv[1])\n",
                                {huge}, out),
            0)
      << out;
  struct Case {
    std::string file;
    int sheet;
  };
  for (const Case& c : {Case{damaged, 0}, Case{locked, 0}, Case{dir + "/none.xlsx", 0}, Case{book, 3}, Case{huge, 0}}) {
    plat::UiRecorder ui;
    plat::ScopedUiHost scoped(&ui);
    const std::string before = quortest::ReadFile(c.file);
    CTableParam t = sheettest::MakeTable(1, 1, 5, 5);
    EXPECT_EQ(CPickCADTable::ReadExcelFile(t, c.file, c.sheet), 0) << c.file;
    EXPECT_EQ(t.m_nRow, 1) << c.file;
    EXPECT_EQ(t.GetAt(0).GetAt(0).m_sText, "0,0") << c.file;
    EXPECT_EQ(quortest::ReadFile(c.file), before) << c.file;
    if (c.file != huge) {
      EXPECT_EQ(ui.messages.size(), 1u) << c.file;
    }
  }
  // A cancelled chooser is no failure, and no read.
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  CPickCADTable::s_chooseSheet = [](const std::vector<std::string>&) { return -1; };
  CTableParam t;
  EXPECT_EQ(CPickCADTable::ReadExcelFile(t, book, -1), CPickCADTable::kCancelled);
  CPickCADTable::s_chooseSheet = nullptr;
  EXPECT_EQ(t.m_nRow, 0);
  // Esc in the progress window.
  ui.cancelProgressAtStep = 3;
  EXPECT_EQ(CPickCADTable::ReadExcelFile(t, book, 0), CPickCADTable::kCancelled);
  EXPECT_EQ(t.m_nRow, 0);
}

}  // namespace

namespace {

// An import of a range gives its cells and a link naming the range; a whole sheet a
// link without one; a second import replaces the first.
TEST(SheetWorkbook, ImportOfARangeOrASheetGivesItsLink) {
  const std::string dir = quortest::FreshDir("sheetimport");
  const std::string book = MakeWorkbook(dir);
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  EXPECT_EQ(CPickCADTable::SheetNames(book), (std::vector<std::string>{"Quantities"}));
  CTableParam t;
  CLinkExcelInfo link;
  ASSERT_EQ(CPickCADTable::ImportRange(book, 1, "C3:D4", t, link), 1);
  ASSERT_EQ(t.m_nRow, 2);
  ASSERT_EQ(t.m_nCol, 2);
  EXPECT_EQ(t.GetAt(0).GetAt(0).m_sText, "=SUM(A1)");
  EXPECT_EQ(t.GetAt(1).GetAt(1).m_sText, "d4");
  EXPECT_EQ(link.m_nSheet, 1);
  EXPECT_EQ(link.m_nRow1, 3);
  EXPECT_EQ(link.m_nRow2, 4);
  EXPECT_EQ(link.m_nCol1, 3);
  EXPECT_EQ(link.m_nCol2, 4);
  EXPECT_EQ(std::filesystem::path(link.m_sPath).filename(), "site.xlsx");
  ASSERT_EQ(CPickCADTable::ImportRange(book, 1, "", t, link), 1);
  EXPECT_EQ(t.m_nRow, 5);
  EXPECT_EQ(t.GetSize(), 5);
  EXPECT_EQ(link.m_nRow1, -1);
  EXPECT_EQ(link.IsSelectRange(), 0);
  // A sheet the workbook lacks: refused, nothing changed.
  EXPECT_EQ(CPickCADTable::ImportRange(book, 2, "", t, link), 0);
  EXPECT_EQ(t.m_nRow, 5);
  EXPECT_EQ(link.m_nRow1, -1);
}

}  // namespace
