// Tables through the spreadsheet and word-processor objects: import, export, links,
// and what the peers (openpyxl, python-docx) find in the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "QuorImageFiles.h"
#include "QuorPython.h"
#include "platform/NumText.h"
#include "QuorGrid/CTableOffice.h"
#include "QuorGrid/CTableParam.h"
#include "UiRecorder.h"
#include "platform/Folders.h"

using namespace plat::office;
namespace fs = std::filesystem;

namespace {

class TableOffice : public ::testing::Test {
 protected:
  void SetUp() override { SetShowMode(ShowMode::Never); }
  void TearDown() override {
    Application a = Application::GetActive();
    if (a.IsAttached()) a.Quit();
    WordApplication w = WordApplication::GetActive();
    if (w.IsAttached()) w.Quit();
    SetShowMode(ShowMode::Auto);
  }
  plat::UiRecorder ui;
  plat::ScopedUiHost host{&ui};
};

CTableParam MeasuredGrid(int rows, int cols) {
  CTableParam t;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) t.InsertItem(r, c, sCellText(plat::CFormat("r%dc%d", r, c)));
  t.m_nRow = rows;
  t.m_nCol = cols;
  t.m_aRowHeight.assign(static_cast<size_t>(rows), 10.0);
  t.m_aColWidth.assign(static_cast<size_t>(cols), 30.0);
  return t;
}

// A table exported, as openpyxl reads the shown workbook, and imported back.
TEST_F(TableOffice, ExportedTableReadByPeerAndImportedBack) {
  CTableParam t = MeasuredGrid(3, 3);
  t.GetItemPtr(0, 0)->m_sText = "合并标题";
  t.m_aHorUnion.Add(sUnion(0, 0, 1));
  t.m_aHorUnion.Add(sUnion(1, 0, 1));
  t.m_aVerUnion.Add(sUnion(0, 0, 1));
  t.m_aVerUnion.Add(sUnion(1, 0, 1));
  t.GetItemPtr(2, 0)->m_sText = "a\r\nb";
  t.GetItemPtr(2, 1)->m_sText = "42";
  t.GetItemPtr(2, 2)->m_sText = "3.10";
  t.GetItemPtr(2, 2)->HAlign() = 2;
  t.GetItemPtr(2, 2)->VAlign() = 0;
  t.GetItemPtr(0, 2)->m_nType = 5;
  t.GetItemPtr(0, 2)->m_arImage = quortest::MakeBmp(6, 6, 10, 20, 30);
  t.m_aColWidth[1] = 50;
  t.m_aRowHeight[2] = 12;
  ASSERT_EQ(CTableOffice::WriteExcelFile(t), 1);
  Application app = Application::GetActive();
  ASSERT_TRUE(app.IsAttached());
  EXPECT_TRUE(app.Visible());
  const std::string path = app.ActiveWorkbook().FullName();
  ASSERT_TRUE(fs::exists(path)) << path;
  EXPECT_EQ(path.rfind(plat::DataDir(), 0), 0u);

  std::string out;
  int rc = quortest::RunPython(
      "import openpyxl\n"
      "ws = openpyxl.load_workbook('" + path + "').active\n"
      "print('merged', sorted(str(r) for r in ws.merged_cells.ranges))\n"
      "print('values', repr(ws['A1'].value), repr(ws['A3'].value), repr(ws['B3'].value), repr(ws['C3'].value))\n"
      "print('fmt', ws['C3'].alignment.horizontal, ws['C3'].alignment.vertical, ws['A3'].font.sz)\n"
      "print('sizes', round(ws.column_dimensions['A'].width, 2), round(ws.column_dimensions['B'].width, 2), ws.row_dimensions[1].height, ws.row_dimensions[3].height)\n"
      "print('images', len(ws._images))\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("merged ['A1:B2']"), std::string::npos) << out;
  EXPECT_NE(out.find("values '合并标题' 'a\\nb' 42 '3.10'"), std::string::npos) << out;
  EXPECT_NE(out.find("fmt right top 12.0"), std::string::npos) << out;
  // 30 x 0.16335 x 4 = 19.602 characters, 20.3125 in the file (whole 256ths of a
  // character past the 5-pixel padding); 50 -> 32.67 -> 33.3828; 10 -> 40 points.
  EXPECT_NE(out.find("sizes 20.31 33.38 40.0 48.0"), std::string::npos) << out;
  EXPECT_NE(out.find("images 1"), std::string::npos) << out;

  CTableParam back;
  ASSERT_EQ(CTableOffice::ReadExcelFile(back, path, 1), 1);
  EXPECT_EQ(back.m_nRow, 3);
  EXPECT_EQ(back.m_nCol, 3);
  EXPECT_EQ(back.GetAt(0).GetAt(0).m_sText, "合并标题");
  EXPECT_EQ(back.GetAt(2).GetAt(0).m_sText, "a\r\nb");
  EXPECT_EQ(back.GetAt(2).GetAt(2).m_sText, "3.10");
  EXPECT_EQ(back.GetAt(2).GetAt(2).HAlign(), 2);
  EXPECT_EQ(back.GetAt(2).GetAt(2).VAlign(), 0);
  EXPECT_DOUBLE_EQ(back.GetAt(2).GetAt(2).m_dTextHeight, 3.0);
  ASSERT_EQ(back.m_aHorUnion.GetSize(), 2);
  EXPECT_EQ(back.m_aHorUnion[1], sUnion(1, 0, 1));
  ASSERT_EQ(back.m_aVerUnion.GetSize(), 2);
  EXPECT_EQ(back.m_aVerUnion[0], sUnion(0, 0, 1));
  EXPECT_DOUBLE_EQ(back.m_aRowHeight[0], 10);
  EXPECT_DOUBLE_EQ(back.m_aRowHeight[2], 12);
  EXPECT_DOUBLE_EQ(back.m_aColWidth[0], 30);
  EXPECT_DOUBLE_EQ(back.m_aColWidth[1], 50);
  // The read opened the workbook in the running Excel and closed it again.
  EXPECT_EQ(app.GetWorkbooks().Count(), 1);
}

// A workbook openpyxl wrote is imported: merges of a 2 x 3 block, fonts, a used range
// of one cell, superscript markup.
TEST_F(TableOffice, ImportsPeerWorkbook) {
  const std::string dir = quortest::FreshDir("import");
  const std::string path = dir + "/in.xlsx";
  std::string out;
  int rc = quortest::RunPython(
      "import openpyxl\n"
      "from openpyxl.styles import Font, Alignment\n"
      "wb = openpyxl.Workbook()\n"
      "ws = wb.active\n"
      "ws['B2'] = 'block'\n"
      "ws.merge_cells('B2:D3')\n"
      "ws['B4'] = 'left'\n"
      "ws['B4'].alignment = Alignment(horizontal='left', vertical='center')\n"
      "ws['C4'] = 'big'\n"
      "ws['C4'].font = Font(sz=22)\n"
      "ws['D4'] = 12.5\n"
      "ws2 = wb.create_sheet('one')\n"
      "ws2['A1'] = 'only'\n"
      "wb.save('" + path + "')\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  CTableParam t;
  ASSERT_EQ(CTableOffice::ReadExcelFile(t, path, 1), 1);
  EXPECT_EQ(t.m_nRow, 3);
  EXPECT_EQ(t.m_nCol, 3);
  ASSERT_EQ(t.m_aHorUnion.GetSize(), 2);
  EXPECT_EQ(t.m_aHorUnion[0], sUnion(0, 0, 2));
  EXPECT_EQ(t.m_aHorUnion[1], sUnion(1, 0, 2));
  ASSERT_EQ(t.m_aVerUnion.GetSize(), 3);
  EXPECT_EQ(t.m_aVerUnion[0], sUnion(0, 0, 1));
  EXPECT_EQ(t.m_aVerUnion[2], sUnion(2, 0, 1));
  EXPECT_EQ(t.GetAt(2).GetAt(0).HAlign(), 0);
  EXPECT_EQ(t.GetAt(2).GetAt(0).VAlign(), 1);
  EXPECT_DOUBLE_EQ(t.GetAt(2).GetAt(1).m_dTextHeight, 5.5);  // 22 points at scale 4
  EXPECT_DOUBLE_EQ(t.GetAt(2).GetAt(0).m_dTextHeight, 3.0);  // 11 points
  EXPECT_EQ(t.GetAt(2).GetAt(2).m_sText, "12.5");
  // Nothing stays open: the call started Excel and ended it.
  EXPECT_FALSE(Application::GetActive().IsAttached());

  CTableParam one;
  ASSERT_EQ(CTableOffice::ReadExcelFile(one, path, 2), 1);
  EXPECT_EQ(one.m_nRow, 1);
  EXPECT_EQ(one.m_nCol, 1);
  EXPECT_EQ(one.GetAt(0).GetAt(0).m_sText, "only");
}

// Superscript runs, the 100000-cell limit, cancelling and a selection that cuts a
// merged area, on a workbook built in the test.
TEST_F(TableOffice, RangeReaderLimitsAndClipping) {
  Application app = Application::Create();
  Worksheet ws = app.GetWorkbooks().Add().ActiveSheet();
  Range c = ws.Cells();
  c.Item(1, 1).SetValue("m2");
  c.Item(1, 1).GetCharacters(2, 1).GetFont().SetSuperscript(true);
  c.Item(1, 2).SetValue("x23y");
  c.Item(1, 2).GetCharacters(2, 2).GetFont().SetSuperscript(true);
  c.Item(1, 3).SetValue("all");
  c.Item(1, 3).GetFont().SetSuperscript(true);
  c.Item(2, 1).Resize(2, 3).Merge();
  CLinkExcelInfo whole;
  CTableParam t;
  ASSERT_EQ(CTableOffice::ReadExcelFile(app, whole, t), 1);
  EXPECT_EQ(t.GetAt(0).GetAt(0).m_sText, "m{{up|2}}");
  EXPECT_EQ(t.GetAt(0).GetAt(1).m_sText, "x{{up|23}}y");
  EXPECT_EQ(t.GetAt(0).GetAt(2).m_sText, "all");
  ASSERT_EQ(ui.progress.size(), 1u);
  EXPECT_EQ(ui.progress[0].title, "正在读取 Excel...");
  const auto& steps = ui.progress[0].steps;
  EXPECT_NE(std::find(steps.begin(), steps.end(), 80), steps.end());
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  EXPECT_TRUE(ui.progress[0].ended);

  // A selection from B1 cuts the merged area A2:C3: its unions stay inside the range.
  CLinkExcelInfo cut;
  cut.m_nRow1 = 1, cut.m_nRow2 = 50, cut.m_nCol1 = 2, cut.m_nCol2 = 50;
  CTableParam part;
  ASSERT_EQ(CTableOffice::ReadExcelFile(app, cut, part), 1);
  EXPECT_EQ(part.m_nRow, 3);
  EXPECT_EQ(part.m_nCol, 2);
  for (const sUnion& u : part.m_aHorUnion) EXPECT_LE(u.m_nEnd, 1);
  for (const sUnion& u : part.m_aVerUnion) EXPECT_LE(u.m_nEnd, 2);
  EXPECT_EQ(part.m_aHorUnion.GetSize(), 2);

  // Exactly 100000 cells are read; one more is refused with the message and the
  // table is left as it was.
  c.Item(100000, 1).SetValue("last");
  CTableParam full;
  CLinkExcelInfo column;
  column.m_nRow1 = 1, column.m_nRow2 = 100000, column.m_nCol1 = 1, column.m_nCol2 = 1;
  ASSERT_EQ(CTableOffice::ReadExcelFile(app, column, full), 1);
  EXPECT_EQ(full.m_nRow, 100000);
  EXPECT_EQ(full.GetAt(99999).GetAt(0).m_sText, "last");
  c.Item(100001, 1).SetValue("beyond");
  column.m_nRow2 = 100001;
  CTableParam kept = MeasuredGrid(2, 2);
  kept.m_sName = "mine";
  ui.messages.clear();
  EXPECT_EQ(CTableOffice::ReadExcelFile(app, column, kept), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "表格过大！软件最多读取100000单元格，请选择区域导入！");
  EXPECT_EQ(kept.m_nRow, 2);
  EXPECT_EQ(kept.GetSize(), 2);
  EXPECT_EQ(kept.m_sName, "mine");

  // Cancel in any pass (cells, horizontal merges, vertical merges): 0, no message,
  // the table as it was.
  CLinkExcelInfo small;
  small.m_nRow1 = 1, small.m_nRow2 = 3, small.m_nCol1 = 1, small.m_nCol2 = 3;
  for (int at : {3, 11, 16}) {
    ui.cancelProgressAtStep = at;
    ui.messages.clear();
    CTableParam same = MeasuredGrid(1, 1);
    EXPECT_EQ(CTableOffice::ReadExcelFile(app, small, same), 0) << at;
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(same.m_nRow, 1);
    EXPECT_EQ(same.GetSize(), 1);
    EXPECT_EQ(same.m_aHorUnion.GetSize(), 0);
  }
  ui.cancelProgressAtStep = -1;
}

}  // namespace

namespace {

// The worksheet export formats heading rows cell by cell and each body row with its
// own format (not the last row's); heading counts beyond the table are cut.
TEST_F(TableOffice, WorksheetExportKeepsBodyRowFormats) {
  CTableParam t = MeasuredGrid(5, 2);
  t.m_ptData.SetFormulaX("2");
  const int aligns[5] = {0, 1, 2, 0, 1};
  for (int r = 0; r < 5; ++r) {
    t.GetItemPtr(r, 0)->HAlign() = aligns[r];
    t.GetItemPtr(r, 0)->m_dTextHeight = 2.0 + r;
  }
  Application app = Application::Create();
  Worksheet ws = app.GetWorkbooks().Add().ActiveSheet();
  ASSERT_EQ(CTableOffice::WriteExcelFile(t, ws), 1);
  Range c = ws.Cells();
  const long want[5] = {xlLeft, xlCenter, xlRight, xlLeft, xlCenter};
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(c.Item(r + 1, 1).HorizontalAlignment().num, want[r]) << r;
    EXPECT_DOUBLE_EQ(c.Item(r + 1, 1).GetFont().Size(), 4.0 * (2.0 + r)) << r;
  }
  EXPECT_EQ(c.Item(5, 2).Text(), "r4c1");
  EXPECT_FALSE(app.Visible());  // nothing shown

  CTableParam tall = MeasuredGrid(5, 1);
  tall.m_ptData.SetFormulaX("7");
  Worksheet ws2 = app.ActiveWorkbook().GetWorksheets().Add();
  ASSERT_EQ(CTableOffice::WriteExcelFile(tall, ws2), 1);
  EXPECT_EQ(ws2.Cells().Item(5, 1).Text(), "r4c0");

  // A table whose rows are shorter than its column count is refused before anything
  // is written.
  CTableParam ragged = MeasuredGrid(2, 2);
  ragged.m_nCol = 3;
  ui.messages.clear();
  Worksheet ws3 = app.ActiveWorkbook().GetWorksheets().Add();
  EXPECT_EQ(CTableOffice::WriteExcelFile(ragged, ws3), 0);
  EXPECT_EQ(CTableOffice::WriteExcelFile(ragged), 0);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, CTableOffice::kInconsistent);
  EXPECT_EQ(ws3.UsedRange().Address(), "$A$1");
  EXPECT_EQ(ws3.Cells().Item(1, 1).Text(), "");
  app.Quit();
}

// Cancelling the workbook export closes its workbook and ends the Excel it started:
// nothing is left running, nothing is saved.
TEST_F(TableOffice, CancelledExportLeavesNothingRunning) {
  CTableParam t = MeasuredGrid(4, 4);
  t.m_aHorUnion.Add(sUnion(0, 0, 3));
  auto saved = [] {
    std::error_code ec;
    int n = 0;
    for (auto it = fs::directory_iterator(plat::DataDir() + "/Documents", ec); !ec && it != fs::directory_iterator(); ++it) ++n;
    return n;
  };
  const int before = saved();
  for (int at : {0, 5}) {
    ui.cancelProgressAtStep = at;
    EXPECT_EQ(CTableOffice::WriteExcelFile(t), 0) << at;
    EXPECT_FALSE(Application::GetActive().IsAttached());
  }
  EXPECT_EQ(saved(), before);
  EXPECT_TRUE(ui.messages.empty());
}

// A link read from table data opens its workbook only when the user agrees; a run
// without a window declines. A link the caller built opens at once.
TEST_F(TableOffice, LinkedPathsFromDataAskFirst) {
  const std::string dir = quortest::FreshDir("link");
  const std::string path = dir + "/linked.xlsx";
  {
    Application maker = Application::Create();
    Workbook wb = maker.GetWorkbooks().Add();
    wb.ActiveSheet().Cells().Item(1, 1).SetValue("one");
    wb.GetWorksheets().Add().Cells().Item(2, 2).SetValue("two");
    ASSERT_TRUE(wb.SaveAs(path));
    maker.Quit();
  }
  CLinkExcelInfo stored;
  stored.m_sPath = path;
  stored.m_nSheet = 2;
  CLinkExcelInfo link;
  ASSERT_EQ(link.LoadStringW(stored.SaveString()), 1);
  Application app;
  int created = -1, opened = -1;
  EXPECT_EQ(CTableOffice::OpenExcelApp(app, link, &created, &opened), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(path), std::string::npos);
  EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDNO);
  EXPECT_FALSE(app.IsAttached());

  ui.messageAnswers = {plat::IDYES};
  ASSERT_EQ(CTableOffice::OpenExcelApp(app, link, &created, &opened), 1);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(app.ActiveSheet().Index(), 2);
  // An attached application is left alone.
  EXPECT_EQ(CTableOffice::OpenExcelApp(app, link, &created, &opened), 0);
  // The selection of the active sheet becomes a link; whole-sheet links have no range.
  app.ActiveSheet().Cells().Item(2, 2).Resize(3, 2).Activate();
  CLinkExcelInfo sel;
  ASSERT_EQ(CTableOffice::GetExcelSelect(app, sel, 0), 1);
  EXPECT_EQ(sel.SaveString(), "Quorsheet_Link_Excel=|=" + path + "=|=2=|=2=|=4=|=2=|=3");
  ASSERT_EQ(CTableOffice::GetExcelSelect(app, sel, 1), 1);
  EXPECT_EQ(sel.IsSelectRange(), 0);
  // A link whose sheet is past the last one leaves the active sheet as it is.
  app.ActiveWorkbook().GetWorksheets().Item(1).Activate();
  app.Quit();
  app.Detach();
  CLinkExcelInfo far;
  far.m_sPath = path;
  far.m_nSheet = 9;
  ASSERT_EQ(CTableOffice::OpenExcelApp(app, far, nullptr, nullptr), 1);
  EXPECT_EQ(app.ActiveSheet().Index(), 1);
  // The file reader refuses a missing workbook and says why.
  ui.messages.clear();
  CTableParam t;
  EXPECT_EQ(CTableOffice::ReadExcelFile(t, dir + "/missing.xlsx", 1), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("missing.xlsx"), std::string::npos);
  app.Quit();
}

TEST_F(TableOffice, WordLinkOpensDocumentOnce) {
  const std::string dir = quortest::FreshDir("word");
  const std::string path = dir + "/Report.docx";
  {
    WordApplication maker = WordApplication::Create();
    WordDocument d = maker.GetDocuments().Add();
    d.AddParagraph("hello");
    ASSERT_TRUE(d.SaveAs(path));
  }
  WordApplication app;
  int created = -1, opened = -1;
  ASSERT_EQ(CTableOffice::OpenWordApp(app, path, &created, &opened), 1);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(app.Visible());
  EXPECT_EQ(CTableOffice::OpenWordApp(app, path, &created, &opened), 0);  // attached already
  // Once Word runs for the user, the document is found in any letter case.
  app.SetVisible(true);
  WordApplication again;
  ASSERT_EQ(CTableOffice::OpenWordApp(again, dir + "/REPORT.DOCX", &created, &opened), 1);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(again.GetDocuments().Count(), 1);
  EXPECT_EQ(CTableOffice::FindApplication("Word.Application"), 1);
  EXPECT_EQ(CTableOffice::FindApplication("Excel.Application"), 0);
  EXPECT_EQ(CTableOffice::FindApplication("Other.Application"), 0);
}

}  // namespace
