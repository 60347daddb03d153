// The spreadsheet objects: their behaviour, and their files as other programs read and
// write them (openpyxl).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "QuorImageFiles.h"
#include "QuorPython.h"
#include "platform/NumText.h"
#include "UiRecorder.h"
#include "platform/Folders.h"
#include "platform/OfficeExcel.h"
#include "platform/OfficeWord.h"

using namespace plat::office;
namespace fs = std::filesystem;

namespace {

// Tests that use the objects share process-wide state: the active application and the show mode.
// The fixture puts both back after each test, so one that stops early at an ASSERT does not hand
// its application or mode to the next.
class OfficeExcel : public ::testing::Test {
 protected:
  void TearDown() override {
    // With no application active the returned object is unattached, which is the normal case for a
    // test that has already quit its own.
    Application a = Application::GetActive();
    if (a.IsAttached()) a.Quit();
    SetShowMode(ShowMode::Auto);
  }
};

TEST_F(OfficeExcel, RangesMergesAndFormats) {
  Application app = Application::Create();
  Worksheet ws = app.GetWorkbooks().Add().ActiveSheet();
  ASSERT_TRUE(ws.IsAttached());
  // An empty sheet's used range is A1 alone.
  EXPECT_EQ(ws.UsedRange().Address(), "$A$1");
  Range cells = ws.Cells();
  cells.Item(2, 2).SetValue("top-left");
  cells.Item(3, 3).SetValue(5.0);
  // Resize counts from the cell itself: 2 rows by 3 columns from B2 is B2:D3. C3 lies inside, so
  // its 5.0 is dropped by the merge.
  cells.Item(2, 2).Resize(2, 3).Merge();
  // Only the top-left value of a merged area survives.
  EXPECT_EQ(cells.Item(3, 3).Text(), "");
  EXPECT_TRUE(cells.Item(3, 4).MergeCells().IsTrue());
  EXPECT_EQ(cells.Item(3, 4).MergeArea().Address(), "$B$2:$D$3");
  // A1:C3 holds merged cells (B2, C3) and unmerged ones (A1), so the answer is Null, neither true
  // nor false. A plain cell such as E5 below is not Null but not true either.
  EXPECT_TRUE(cells.Item(1, 1).Resize(3, 3).MergeCells().IsNull());
  EXPECT_FALSE(cells.Item(5, 5).MergeCells().IsTrue());
  // The merged area counts in whole: B2 alone still has a value, yet the range reaches D3.
  EXPECT_EQ(ws.UsedRange().Address(), "$B$2:$D$3");
  // Merging a range that touches an area takes the area in whole.
  cells.Item(3, 4).Resize(1, 2).Merge();
  // The range merged was D3:E3. D3 already belonged to B2:D3, so the new area is the smallest
  // rectangle holding both, B2:E3.
  EXPECT_EQ(cells.Item(2, 2).MergeArea().Address(), "$B$2:$E$3");

  Range c = cells.Item(1, 1);
  c.SetValue(1234.5);
  c.SetNumberFormat("#,##0.00");
  EXPECT_EQ(c.Text(), "1,234.50");
  c.SetFormula("=SUM(B1:B3)");
  EXPECT_EQ(c.Formula(), "=SUM(B1:B3)");
  // SetFormula reads a text without "=" as if typed, so "12.5" becomes a number. SetValue with a
  // string, two lines on, keeps it a string.
  cells.Item(1, 6).SetFormula("12.5");
  EXPECT_EQ(cells.Item(1, 6).Value().type, Variant::Number);
  cells.Item(1, 7).SetValue("12.5");
  EXPECT_EQ(cells.Item(1, 7).Value().type, Variant::String);

  // Alignment of a range whose cells disagree is Null.
  cells.Item(4, 1).SetHorizontalAlignment(xlRight);
  EXPECT_EQ(cells.Item(4, 1).HorizontalAlignment().num, xlRight);
  // A4 was set to the right and B4 was never touched, so the two-cell range has no single
  // alignment to report.
  EXPECT_TRUE(cells.Item(4, 1).Resize(1, 2).HorizontalAlignment().IsNull());

  // Units: a column of 20 characters is 145 pixels, a row keeps its points.
  cells.Item(1, 1).SetColumnWidth(20);
  cells.Item(1, 1).SetRowHeight(40);
  // Sizes are in points: 145 pixels at 96 to the inch are 145 * 72 / 96 = 108.75. Left of column B
  // and Top of row 2 below must equal the sizes just set on column A and row 1, as positions are
  // the sums of what comes before.
  EXPECT_DOUBLE_EQ(cells.Item(1, 1).Width(), 108.75);
  EXPECT_DOUBLE_EQ(cells.Item(1, 1).Height(), 40);
  EXPECT_DOUBLE_EQ(cells.Item(1, 2).Left(), 108.75);
  EXPECT_DOUBLE_EQ(cells.Item(2, 1).Top(), 40);
  // A row without a height of its own fits its largest font.
  cells.Item(6, 1).SetValue("big");
  // Only the font size is set here, never a height. Row 6 must grow by itself while the empty row
  // 7 stays at the default 15.
  cells.Item(6, 1).GetFont().SetSize(20);
  EXPECT_DOUBLE_EQ(cells.Item(6, 1).RowHeight(), 26.25);
  EXPECT_DOUBLE_EQ(cells.Item(7, 1).RowHeight(), 15);

  // Superscript characters make the cell's Superscript Null.
  Range m2 = cells.Item(8, 1);
  m2.SetValue("m2");
  // Characters are addressed by a start counted from 1 and a length, so (2, 1) is the "2" of "m2".
  m2.GetCharacters(2, 1).GetFont().SetSuperscript(true);
  EXPECT_TRUE(m2.GetFont().Superscript().IsNull());
  EXPECT_TRUE(m2.GetCharacters(2, 1).GetFont().Superscript().IsTrue());
  EXPECT_FALSE(m2.GetCharacters(1, 1).GetFont().Superscript().IsTrue());
  EXPECT_EQ(m2.GetCharacters(2, 1).Text(), "2");

  // Outside the sheet nothing is attached.
  EXPECT_FALSE(cells.Item(kMaxSheetRows + 1, 1).IsAttached());
  EXPECT_FALSE(ws.GetRange("A0").IsAttached());
  // Dollar signs, small letters and corners given in the reverse order are accepted; the address
  // comes back with the top-left corner first.
  EXPECT_EQ(ws.GetRange("$b$2:a1").Address(), "$A$1:$B$2");
  app.Quit();
  // After Quit the same variable still exists but gives out only unattached objects.
  EXPECT_FALSE(app.GetWorkbooks().IsAttached());
}

TEST_F(OfficeExcel, NumberFormats) {
  // One value, one format code, one displayed text. In "0;(0)" the second section serves negative
  // numbers and replaces the minus sign, so -3 shows as (3). In 45292.75 the fraction is the time
  // of day: 0.75 of 24 hours is 18:00.
  struct Case {
    double v;
    const char* fmt;
    const char* text;
  } cases[] = {
      {0, "General", "0"},           {3.0, "General", "3"},          {0.1 + 0.2, "General", "0.3"},
      {-2.5, "General", "-2.5"},     {123456789012.0, "General", "1.23457E+11"},
      {1234.567, "0.00", "1234.57"}, {1234.5, "#,##0", "1,235"},      {0.256, "0.0%", "25.6%"},
      {-3, "0;(0)", "(3)"},          {45292, "yyyy-mm-dd", "2024-01-01"}, {45292.75, "h:mm", "18:00"},
      {1.5, "0.00E+00", "1.50E+00"}, {7, "@", "7"},                   {2, "\"x\"0", "x2"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.v, c.fmt), c.text) << c.fmt << " " << c.v;
  // Survey coordinates keep every digit: the decision is taken on the exact value of the
  // double (38512345.6785 is stored as ...6784999966, 4123456.0005 as ...0005000000819),
  // and only exact halves go away from zero. The same halves near the origin agree.
  const Case survey[] = {
      {3456789.123, "0.000", "3456789.123"},      {38512345.678, "0.000", "38512345.678"},
      {38512345.678, "#,##0.00", "38,512,345.68"}, {38512345.6785, "0.000", "38512345.678"},
      {4123456.0005, "0.000", "4123456.001"},     {500000.5, "0", "500001"},
      {39000000.125, "0.00", "39000000.13"},      {-4000000.25, "0.0", "-4000000.3"},
      {9999999.9996, "#,##0.000", "10,000,000.000"}, {0.125, "0.00", "0.13"},
      {2.5, "0", "3"},                            {-0.25, "0.0", "-0.3"},
      {3456789.123, "General", "3456789.123"},    {38512345.678, "General", "38512345.68"},
  };
  // The rounding must carry through the grouping: 9999999.9996 to three places becomes
  // 10,000,000.000, one digit and one comma longer. General keeps to eleven characters here, so
  // 3456789.123 fits as it is, while 38512345.678 loses a decimal and shows 38512345.68.
  for (const Case& c : survey) EXPECT_EQ(FormatNumber(c.v, c.fmt), c.text) << c.fmt << " " << c.v;
  // The two widths differ: one counts characters, the other is what the file stores and includes
  // the cell's padding. Converting there and back must return the same number, or widths would
  // drift with each save.
  EXPECT_DOUBLE_EQ(FileWidthToColumnWidth(ColumnWidthToFileWidth(20)), 20);
  // 8.43 characters of 7 pixels plus 5 of padding are 64 pixels. 64 / 7 is 9.1428, and cut down to
  // a whole 256th that is 2340 / 256 = 9.140625.
  EXPECT_DOUBLE_EQ(ColumnWidthToFileWidth(8.43), 9.140625);
  // 28 is 1*26 + 2, hence A then B.
  EXPECT_EQ(XlsxColumnName(28), "AB");
}

// A workbook we write, as openpyxl reads it, and read back by us.
TEST_F(OfficeExcel, WrittenWorkbookReadByPeerAndBack) {
  const std::string dir = quortest::FreshDir("xlsx");
  const std::string path = dir + "/out.xlsx";
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Add();
  Worksheet ws = wb.ActiveSheet();
  Range cells = ws.Cells();
  // The ampersand and angle brackets must be escaped in the XML, and the Chinese characters must
  // survive the encoding; a plain ASCII title would test neither.
  cells.Item(1, 1).SetValue("标题 & <x>");
  cells.Item(1, 1).Resize(1, 3).Merge();
  cells.Item(1, 1).GetFont().SetBold(true);
  cells.Item(1, 1).GetFont().SetSize(14);
  cells.Item(1, 1).GetFont().SetName("SimSun");
  cells.Item(1, 1).SetHorizontalAlignment(xlCenter);
  cells.Item(2, 1).SetValue(3.25);
  cells.Item(2, 2).SetValue("a\nb");
  cells.Item(2, 3).SetValue("m2");
  cells.Item(2, 3).GetCharacters(2, 1).GetFont().SetSuperscript(true);
  cells.Item(3, 1).SetFormula("=A2*2");
  // The width is set through B1, which lies inside the merged A1:C1, yet it applies to column B.
  // The script below reads it back from that column.
  cells.Item(1, 2).SetColumnWidth(20);
  cells.Item(2, 1).SetRowHeight(40);
  cells.Item(2, 1).GetBorders().SetLineStyle(xlContinuous);
  // A picture is placed at the active cell, so this must come before InsertBytes. With B4 active
  // its top is the height of rows 1 to 3: 18.75 + 40 + 15 = 73.75.
  cells.Item(4, 2).Activate();
  Picture pic = ws.GetPictures().InsertBytes(quortest::MakeBmp(4, 3, 255, 0, 0));
  ASSERT_TRUE(pic.IsAttached());
  EXPECT_DOUBLE_EQ(pic.Top(), 18.75 + 40 + 15);  // row 1 fits its 14-point font
  ASSERT_TRUE(wb.SaveAs(path)) << app.LastError();
  // After SaveAs the workbook answers with the absolute path, even if a relative one was passed.
  EXPECT_EQ(wb.FullName(), fs::absolute(path).string());

  std::string out;
  // Each group of facts is printed on a line with its own label, so the checks below can look for
  // them one by one. The superscript is taken from the shared strings XML with a regular
  // expression, because openpyxl by default loads rich text as a plain string without its runs.
  int rc = quortest::RunPython(
      "import openpyxl\n"
      "import zipfile, re\n"
      "wb = openpyxl.load_workbook('" + path + "')\n"
      "ws = wb.active\n"
      "print('title', repr(ws['A1'].value), ws['A1'].font.b, ws['A1'].font.sz, ws['A1'].font.name, ws['A1'].alignment.horizontal)\n"
      "print('merged', sorted(str(r) for r in ws.merged_cells.ranges))\n"
      "print('num', ws['A2'].value, 'lf', repr(ws['B2'].value), 'formula', ws['A3'].value)\n"
      "sst = zipfile.ZipFile('" + path + "').read('xl/sharedStrings.xml').decode()\n"
      "print('rich', ws['C2'].value, re.findall(r'<vertAlign val=\"(\\w+)\"/>.*?<t[^>]*>([^<]*)</t>', sst))\n"
      "print('width', round(ws.column_dimensions['B'].width, 4), 'height', ws.row_dimensions[2].height)\n"
      "print('border', ws['A2'].border.left.style)\n"
      "print('images', len(ws._images))\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("title '标题 & <x>' True 14.0 SimSun center"), std::string::npos) << out;
  EXPECT_NE(out.find("merged ['A1:C1']"), std::string::npos) << out;
  // Python's repr prints the line break as a backslash and an n, which is why the expected text
  // has a doubled backslash and not a real newline.
  EXPECT_NE(out.find("num 3.25 lf 'a\\nb' formula =A2*2"), std::string::npos) << out;
  EXPECT_NE(out.find("rich m2 [('superscript', '2')]"), std::string::npos) << out;
  // 20 characters are 145 pixels; 145 / 7 cut down to a 256th is 5302 / 256 = 20.7109, the width
  // as stored in the file.
  EXPECT_NE(out.find("width 20.7109 height 40.0"), std::string::npos) << out;
  EXPECT_NE(out.find("border thin"), std::string::npos) << out;
  EXPECT_NE(out.find("images 1"), std::string::npos) << out;

  // Read back.
  Application other = Application::Create();
  Workbook back = other.GetWorkbooks().Open(path);
  ASSERT_TRUE(back.IsAttached()) << other.LastError();
  Range c2 = back.ActiveSheet().Cells();
  EXPECT_EQ(c2.Item(1, 1).Text(), "标题 & <x>");
  // B1 is not the corner of the merge; asking any cell inside must give the whole area.
  EXPECT_EQ(c2.Item(1, 2).MergeArea().Address(), "$A$1:$C$1");
  EXPECT_TRUE(c2.Item(1, 1).GetFont().Bold());
  EXPECT_EQ(c2.Item(1, 1).HorizontalAlignment().num, xlCenter);
  EXPECT_EQ(c2.Item(2, 1).Value().num, 3.25);
  EXPECT_EQ(c2.Item(2, 2).Text(), "a\nb");
  // Null again after reading shows that the cell came back as separate runs, with "m" normal and
  // "2" raised.
  EXPECT_TRUE(c2.Item(2, 3).GetFont().Superscript().IsNull());
  EXPECT_EQ(c2.Item(3, 1).Formula(), "=A2*2");
  EXPECT_DOUBLE_EQ(c2.Item(1, 2).ColumnWidth(), 20);
  EXPECT_DOUBLE_EQ(c2.Item(2, 1).RowHeight(), 40);
  ASSERT_EQ(back.ActiveSheet().GetPictures().Count(), 1);
  EXPECT_EQ(back.ActiveSheet().GetPictures().Item(1).Kind(), "bmp");
  EXPECT_NEAR(back.ActiveSheet().GetPictures().Item(1).Top(), pic.Top(), 0.01);
  // Opening the same path again gives the open workbook.
  EXPECT_EQ(other.GetWorkbooks().Open(dir + "/OUT.xlsx").IsAttached(), false);  // no such file by that case
  // The failed Open just above must leave no workbook behind, so the count stays at the one opened
  // before.
  EXPECT_EQ(other.GetWorkbooks().Count(), 1);
}

// A workbook openpyxl wrote is read: values, displayed texts, merges, fonts, sizes.
TEST_F(OfficeExcel, ReadsWorkbookWrittenByPeer) {
  const std::string dir = quortest::FreshDir("peer");
  const std::string path = dir + "/peer.xlsx";
  std::string out;
  // openpyxl writes the file, so our reader meets markup our own writer did not produce. The
  // second sheet holds a single cell away from A1, to show that used ranges are kept per sheet.
  int rc = quortest::RunPython(
      "import openpyxl, datetime\n"
      "from openpyxl.styles import Font, Alignment\n"

      "wb = openpyxl.Workbook()\n"
      "ws = wb.active\n"
      "ws.title = '数据'\n"
      "ws['A1'] = '名称'\n"
      "ws['A1'].font = Font(name='Arial', sz=16, bold=True)\n"
      "ws['B1'] = 3.14159\n"
      "ws['B1'].number_format = '0.00'\n"
      "ws['C1'] = datetime.date(2024, 3, 5)\n"
      "ws['C1'].number_format = 'yyyy-mm-dd'\n"
      "ws['A2'] = 'x23'\n"
      "ws['A2'].font = Font(vertAlign='superscript')\n"
      "ws['B2'] = True\n"
      "ws['B2'].alignment = Alignment(horizontal='right', vertical='top')\n"
      "ws.merge_cells('A3:B4')\n"
      "ws['A3'] = 'merged'\n"
      "ws.column_dimensions['A'].width = 30\n"
      "ws.row_dimensions[3].height = 33\n"
      "ws2 = wb.create_sheet('second')\n"
      "ws2['D5'] = 'x'\n"
      "wb.save('" + path + "')\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Open(path);
  ASSERT_TRUE(wb.IsAttached()) << app.LastError();
  ASSERT_EQ(wb.GetWorksheets().Count(), 2);
  // Sheets are taken by a position counted from 1, or by name as in the last check of this test.
  Worksheet ws = wb.GetWorksheets().Item(1);
  EXPECT_EQ(ws.Name(), "数据");
  Range c = ws.Cells();
  EXPECT_EQ(c.Item(1, 1).Text(), "名称");
  EXPECT_EQ(c.Item(1, 1).GetFont().Name(), "Arial");
  EXPECT_DOUBLE_EQ(c.Item(1, 1).GetFont().Size(), 16);
  EXPECT_EQ(c.Item(1, 2).Text(), "3.14");
  // The file stores the date as a day number; the text appears only through the cell's number
  // format.
  EXPECT_EQ(c.Item(1, 3).Text(), "2024-03-05");
  EXPECT_EQ(c.Item(2, 1).Text(), "x23");
  // A cell entirely superscript says so (not Null).
  EXPECT_TRUE(c.Item(2, 1).GetFont().Superscript().IsTrue());
  EXPECT_EQ(c.Item(2, 2).Text(), "TRUE");
  EXPECT_EQ(c.Item(2, 2).HorizontalAlignment().num, xlRight);
  EXPECT_EQ(c.Item(2, 2).VerticalAlignment().num, xlTop);
  EXPECT_EQ(c.Item(4, 2).MergeArea().Address(), "$A$3:$B$4");
  // The conversion runs the other way here: a file width of 30 is 210 pixels, less 5 of padding is
  // 205, and 205 / 7 is 29.29 characters.
  EXPECT_NEAR(c.Item(1, 1).ColumnWidth(), 29.29, 0.01);  // openpyxl's width is the file width
  EXPECT_DOUBLE_EQ(c.Item(3, 1).RowHeight(), 33);
  // Column C comes from C1, and row 4 from the merge A3:B4 alone, since neither A4 nor B4 holds a
  // value.
  EXPECT_EQ(ws.UsedRange().Address(), "$A$1:$C$4");
  EXPECT_EQ(wb.GetWorksheets().Item("second").UsedRange().Address(), "$D$5");
}

TEST_F(OfficeExcel, RefusesWhatItCannotRead) {
  const std::string dir = quortest::FreshDir("bad");
  struct Case {
    const char* name;
    // A std::string, since the second case ends in 504 zero bytes: a plain character pointer would
    // lose everything from the first of them on.
    std::string bytes;
    const char* why;
  } cases[] = {
      {"garbage.xlsx", "this is not a workbook", "not an Office Open XML package"},
      {"old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'), "LibreOffice"},
  };
  // Points the converter setting at a program that does not exist, so the .xls case fails the same
  // way whether or not LibreOffice is installed on the machine. The variable belongs to the whole
  // process, so it is removed once the loop is done.
  setenv("QUORVID_SOFFICE", (dir + "/no-soffice").c_str(), 1);
  Application app = Application::Create();
  for (const Case& c : cases) {
    quortest::WriteFile(dir + "/" + c.name, c.bytes);
    EXPECT_FALSE(app.GetWorkbooks().Open(dir + "/" + c.name).IsAttached()) << c.name;
    // Checks a part of the message, so the user learns the reason for the refusal; the rest of the
    // wording may change freely.
    EXPECT_NE(app.LastError().find(c.why), std::string::npos) << app.LastError();
  }
  unsetenv("QUORVID_SOFFICE");
  EXPECT_FALSE(app.GetWorkbooks().Open(dir + "/missing.xlsx").IsAttached());
  // None of the refused files may linger as an open workbook.
  EXPECT_EQ(app.GetWorkbooks().Count(), 0);
  // A file cut short is refused, and saving over an existing file never leaves it half
  // written: the old bytes stay when the save fails.
  Workbook wb = app.GetWorkbooks().Add();
  wb.ActiveSheet().Cells().Item(1, 1).SetValue("x");
  ASSERT_TRUE(wb.SaveAs(dir + "/whole.xlsx"));
  std::string whole = quortest::ReadFile(dir + "/whole.xlsx");
  // A zip file keeps its directory at the end, so the first half of a good workbook starts
  // correctly but has lost the list of its parts.
  quortest::WriteFile(dir + "/cut.xlsx", whole.substr(0, whole.size() / 2));
  EXPECT_FALSE(app.GetWorkbooks().Open(dir + "/cut.xlsx").IsAttached());
  // Both saves must return false: the first because its folder does not exist, the second because
  // of its extension, although that folder does.
  EXPECT_FALSE(wb.SaveAs(dir + "/no-such-folder/x.xlsx"));
  EXPECT_FALSE(wb.SaveAs(dir + "/x.ods"));
}

// Showing saves a new workbook under the user's data folder and hands it to the
// desktop opener as one argument; a run without a window only saves.
TEST_F(OfficeExcel, ShowingSavesAndOpensWithTheDesktop) {
  const std::string dir = quortest::FreshDir("show");
  const std::string log = dir + "/opened.txt";
  const std::string opener = dir + "/opener.sh";
  quortest::WriteFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> '" + log + "'\n");
  // The script is started as a program, so the file just written needs its execute permission.
  fs::permissions(opener, fs::perms::owner_all);
  setenv("QUORVID_OPENER", opener.c_str(), 1);

  SetShowMode(ShowMode::Never);
  Application quiet = Application::Create();
  quiet.GetWorkbooks().Add().ActiveSheet().Cells().Item(1, 1).SetValue("q");
  quiet.SetVisible(true);
  std::string saved = quiet.ActiveWorkbook().FullName();
  EXPECT_TRUE(fs::exists(saved)) << saved;
  // rfind with position 0 looks for a match at the start only, so this is a test that the path
  // begins with the data folder.
  EXPECT_EQ(saved.rfind(plat::DataDir(), 0), 0u) << saved;
  EXPECT_EQ(Application::GetActive(), quiet);
  quiet.Quit();
  // Quitting must also clear the active application, or the next one created would compete with a
  // closed one.
  EXPECT_FALSE(Application::GetActive().IsAttached());

  SetShowMode(ShowMode::Always);
  Application shown = Application::Create();
  shown.GetWorkbooks().Add().ActiveSheet().Cells().Item(1, 1).SetValue("s");
  shown.SetVisible(true);
  unsetenv("QUORVID_OPENER");
  // The opener runs in a process of its own, so the test polls for its log, for up to 200 * 10 ms
  // = 2 seconds. The shell creates the file before printf fills it, hence the extra 20 ms before
  // reading.
  for (int i = 0; i < 200 && !fs::exists(log); ++i) usleep(10000);
  usleep(20000);
  // The comparison is on the whole log. As the opener appends, a call made by the quiet run
  // earlier would leave extra lines here and fail the test.
  EXPECT_EQ(quortest::ReadFile(log), "1\n" + shown.ActiveWorkbook().FullName() + "\n");
  shown.Quit();
}

// Runs sharing a data folder each keep their shown documents: a name is taken by one run
// only, and the run is told where its document went.
TEST_F(OfficeExcel, ParallelRunsShowingDocumentsKeepEveryOne) {
  const std::string data = quortest::FreshDir("shared-data");
  // The test's own data folder, given back however the test ends.
  struct DataDir {
    std::string old;
    // The old value is copied into a string before setenv runs, since setenv may invalidate the
    // pointer getenv returned. The null check matters because a std::string cannot be built from a
    // null pointer.
    explicit DataDir(const std::string& dir) : old(std::getenv("QUORVID_DATA_DIR") ? std::getenv("QUORVID_DATA_DIR") : "") {
      setenv("QUORVID_DATA_DIR", dir.c_str(), 1);
    }
    ~DataDir() { setenv("QUORVID_DATA_DIR", old.c_str(), 1); }
  } shared(data);
  // Set before the forks, so every child inherits it: the documents are saved but no desktop
  // program is started.
  SetShowMode(ShowMode::Never);
  constexpr int kRuns = 24;
  // The pipe is a starting gate. Children block reading it, and the parent's closing of the write
  // end, after the last fork, gives them all end-of-file together. This makes them compete for the
  // same names, which runs started one by one might not do.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> runs;
  for (int i = 0; i < kRuns; ++i) {
    // Text still in the stdio buffers would be copied into the child by fork and could be printed
    // twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child first closes its own copy of the write end; otherwise it would itself keep the
    // pipe open and wait for ever. It leaves through _exit, so it neither returns into this loop
    // to fork more runs nor carries on with the rest of the tests.
    if (pid == 0) {
      ::close(gate[1]);
      char c;
      (void)!::read(gate[0], &c, 1);  // every run starts at once
      Application excel = Application::Create();
      // The run's number is the content of both its workbook and its document, so a file lost or
      // overwritten can be told from the numbers missing at the end.
      excel.GetWorkbooks().Add().ActiveSheet().Cells().Item(1, 1).SetValue(double(i));
      excel.SetVisible(true);
      WordApplication word = WordApplication::Create();
      word.GetDocuments().Add().AppendText(plat::CFormat("run %d", i));
      word.SetVisible(true);
      ::_exit(0);
    }
    runs.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  // All runs must be finished before the folder is read. A child killed by a signal fails the
  // WIFEXITED part, one that stopped with an error the exit status part.
  for (pid_t pid : runs) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string out;
  // Sorted contents equal to 0 to 23 mean that each run's file is there exactly once. From "run 7"
  // the script takes the second word, 7. The 24 is written out in the script and in the expected
  // output, so a change of kRuns must be made there too.
  ASSERT_EQ(quortest::RunPython(
                "import glob, openpyxl, docx\n"
                "d = r'" + data + "/Documents'\n"
                "x = sorted(int(openpyxl.load_workbook(f).active['A1'].value) for f in glob.glob(d + '/*.xlsx'))\n"
                "w = sorted(int(docx.Document(f).paragraphs[-1].text.split()[1]) for f in glob.glob(d + '/*.docx'))\n"
                "print(x == list(range(24)), len(x), w == list(range(24)), len(w))\n",
                out),
            0)
      << out;
  EXPECT_EQ(out, "True 24 True 24\n");

  // The recorder is declared before the host that points at it, so it is destroyed after it. The
  // show mode is still Never, so the one message expected is where the workbook was saved.
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  Application one = Application::Create();
  one.GetWorkbooks().Add();
  one.SetVisible(true);
  ASSERT_EQ(ui.diagnostics.size(), 1u);
  EXPECT_EQ(ui.diagnostics[0], "workbook saved as " + one.ActiveWorkbook().FullName());
  one.Quit();
}

}  // namespace

// A user's workbook opened, changed and saved keeps what the spreadsheet objects do not
// model, as openpyxl reads it back; stale cached results are recomputed on opening.
TEST(OfficeExcelKeep, ChangedWorkbookKeepsWhatItDoesNotModel) {
  const std::string dir = quortest::FreshDir("keep");
  const std::string path = dir + "/user.xlsx";
  std::string out;
  // The first sheet gets features the objects offer no calls for here: a comment, a validation,
  // frozen panes, a chart, a defined name, an outline level and title rows. A hidden second sheet
  // shows that sheets never touched are kept too.
  int rc = quortest::RunPython(
      "import openpyxl\n"
      "from openpyxl.styles import PatternFill\n"
      "from openpyxl.comments import Comment\n"
      "from openpyxl.worksheet.datavalidation import DataValidation\n"
      "from openpyxl.workbook.defined_name import DefinedName\n"
      "from openpyxl.chart import BarChart, Reference\n"
      "wb = openpyxl.Workbook()\n"
      "ws = wb.active\n"
      "ws.title = 'Levels'\n"
      "for r in range(1, 6):\n"
      "    ws.cell(r, 1, 512345.25 + r)\n"
      "    ws.cell(r, 2, 4123456.5 + r)\n"
      "ws['A1'].fill = PatternFill('solid', fgColor='FFFF00')\n"
      "ws['B2'].comment = Comment('checked on site', 'QA')\n"
      "dv = DataValidation(type='whole', operator='between', formula1='0', formula2='9')\n"
      "ws.add_data_validation(dv)\n"
      "dv.add('C1:C5')\n"
      "ws.freeze_panes = 'B2'\n"
      "ws.column_dimensions['D'].width = 18\n"
      "ws.column_dimensions['D'].outlineLevel = 1\n"
      "ws.print_title_rows = '1:1'\n"
      "wb.defined_names.append(DefinedName('Eastings', attr_text='Levels!$A$1:$A$5'))\n"
      "ch = BarChart()\n"
      "ch.add_data(Reference(ws, min_col=1, min_row=1, max_row=5))\n"
      "ws.add_chart(ch, 'E2')\n"
      "h = wb.create_sheet('Hidden')\n"
      "h['A1'] = 'secret'\n"
      "h.sheet_state = 'hidden'\n"
      "wb.save('" + path + "')\n",
      out);
  ASSERT_EQ(rc, 0) << out;

  {
    Application app = Application::Create();
    Workbook wb = app.GetWorkbooks().Open(path);
    ASSERT_TRUE(wb.IsAttached()) << app.LastError();
    Range c = wb.GetWorksheets().Item(1).Cells();
    // Three changes exercise different paths: a value replaced in an existing row, a formula in a
    // new row, and a whole sheet added. The picture on that sheet needs a drawing of its own,
    // which must not take the place of the one holding the chart.
    c.Item(3, 1).SetValue(600000.75);
    c.Item(6, 1).SetFormula("=SUM(A1:A5)");
    // A sheet added to it, with a picture, beside the chart's drawing.
    Worksheet added = wb.GetWorksheets().Add();
    ASSERT_TRUE(added.SetName("Added"));
    added.Cells().Item(2, 2).SetValue("new");
    ASSERT_TRUE(added.GetPictures().InsertBytes(quortest::MakeBmp(4, 3, 0, 0, 255)).IsAttached());
    // Save writes back to the path the workbook was opened from, so the script below reads the
    // user's own file.
    ASSERT_TRUE(wb.Save()) << app.LastError();
    app.Quit();
  }

  // Opening the result with openpyxl is itself a test, as it follows the package's links between
  // its parts. The chart count and the recalculation flag are read straight from the zip.
  rc = quortest::RunPython(
      "import openpyxl, zipfile\n"
      "wb = openpyxl.load_workbook('" + path + "')\n"
      "ws = wb['Levels']\n"
      "print('sheets', wb.sheetnames, wb['Hidden'].sheet_state, wb['Hidden']['A1'].value)\n"
      "print('added', wb['Added']['B2'].value, len(wb['Added']._images))\n"
      "print('values', ws['A3'].value, ws['A6'].value, ws['B5'].value)\n"
      "print('fill', ws['A1'].fill.fill_type, ws['A1'].fill.fgColor.rgb)\n"
      "print('comment', ws['B2'].comment.text if ws['B2'].comment else None)\n"
      "print('validation', [(d.type, str(d.sqref)) for d in ws.data_validations.dataValidation])\n"
      "print('panes', ws.freeze_panes)\n"
      "print('column', ws.column_dimensions['D'].width, ws.column_dimensions['D'].outlineLevel)\n"
      "print('titles', ws.print_title_rows)\n"
      "print('name', wb.defined_names['Eastings'].attr_text)\n"
      "z = zipfile.ZipFile('" + path + "')\n"
      "print('charts', len([n for n in z.namelist() if n.startswith('xl/charts/chart')]))\n"
      "print('calc', 'fullCalcOnLoad=\"1\"' in z.read('xl/workbook.xml').decode())\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  // The added sheet stands last, and Hidden keeps both its state and its content.
  EXPECT_NE(out.find("sheets ['Levels', 'Hidden', 'Added'] hidden secret"), std::string::npos) << out;
  EXPECT_NE(out.find("added new 1"), std::string::npos) << out;
  // B5 was not touched and still holds 4123456.5 + 5 = 4123461.5, while A3 and A6 show the new
  // content.
  EXPECT_NE(out.find("values 600000.75 =SUM(A1:A5) 4123461.5"), std::string::npos) << out;
  // openpyxl puts two zeros before a six-digit colour, so FFFF00 comes back as 00FFFF00.
  EXPECT_NE(out.find("fill solid 00FFFF00"), std::string::npos) << out;
  EXPECT_NE(out.find("comment checked on site"), std::string::npos) << out;
  EXPECT_NE(out.find("validation [('whole', 'C1:C5')]"), std::string::npos) << out;
  EXPECT_NE(out.find("panes B2"), std::string::npos) << out;
  EXPECT_NE(out.find("column 18.0 1"), std::string::npos) << out;
  EXPECT_NE(out.find("titles 1:1"), std::string::npos) << out;
  EXPECT_NE(out.find("name Levels!$A$1:$A$5"), std::string::npos) << out;
  EXPECT_NE(out.find("charts 1"), std::string::npos) << out;
  // With A3 changed, results stored for formulas may no longer hold. This flag makes the
  // spreadsheet program recompute the workbook when it loads it.
  EXPECT_NE(out.find("calc True"), std::string::npos) << out;
}

// Packages that inflate beyond what their size justifies, or whose parts hold more markup
// than a tree should be built for, are refused; the same content at a sane size opens.
// Workbooks and documents share the package reader.
TEST(OfficeExcelHostile, InflationAndMarkupAreBounded) {
  const std::string dir = quortest::FreshDir("bomb");
  std::string out;
  // pad copies a package and inserts extra bytes before the last closing tag of one part, so the
  // part stays well-formed. The big filler is a comment of 40 MiB of spaces and the small one of 1
  // MiB. The third kind is 2,500,000 empty run elements, 15,000,000 bytes of real markup, where
  // the number of elements is the burden and not blank space.
  int rc = quortest::RunPython(
      "import openpyxl, docx, zipfile\n"
      "d = '" + dir + "'\n"
      "wb = openpyxl.Workbook(); wb.active['A1'] = 512345.5; wb.save(d + '/plain.xlsx')\n"
      "docx.Document().save(d + '/plain.docx')\n"
      "def pad(src, dst, part, extra):\n"
      "    zin = zipfile.ZipFile(src)\n"
      "    zout = zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED)\n"
      "    for n in zin.namelist():\n"
      "        b = zin.read(n)\n"
      "        if n == part:\n"
      "            i = b.rindex(b'</')\n"
      "            b = b[:i] + extra + b[i:]\n"
      "        zout.writestr(n, b)\n"
      "    zout.close()\n"
      "big = b'<!--' + b' ' * (40 << 20) + b'-->'\n"
      "small = b'<!--' + b' ' * (1 << 20) + b'-->'\n"
      "pad(d + '/plain.xlsx', d + '/big.xlsx', 'xl/worksheets/sheet1.xml', big)\n"
      "pad(d + '/plain.xlsx', d + '/small.xlsx', 'xl/worksheets/sheet1.xml', small)\n"
      "pad(d + '/plain.docx', d + '/big.docx', 'word/document.xml', big)\n"
      "pad(d + '/plain.docx', d + '/small.docx', 'word/document.xml', small)\n"
      "pad(d + '/plain.docx', d + '/tags.docx', 'word/document.xml', b'<w:r/>' * 2500000)\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  // Confirms the premise: 40 MiB must have shrunk to under 200 KiB, otherwise a refusal would say
  // nothing about inflation.
  ASSERT_LT(fs::file_size(dir + "/big.xlsx"), 200u << 10);

  Application app = Application::Create();
  EXPECT_FALSE(app.GetWorkbooks().Open(dir + "/big.xlsx").IsAttached());
  EXPECT_NE(app.LastError().find("inflates"), std::string::npos) << app.LastError();
  // The same padding at 1 MiB must open and still show its value, so the limit does not turn away
  // files merely for holding a long comment.
  Workbook small = app.GetWorkbooks().Open(dir + "/small.xlsx");
  ASSERT_TRUE(small.IsAttached()) << app.LastError();
  EXPECT_EQ(small.ActiveSheet().Cells().Item(1, 1).Text(), "512345.5");

  WordApplication word = WordApplication::Create();
  EXPECT_FALSE(word.GetDocuments().Open(dir + "/big.docx").IsAttached());
  EXPECT_NE(word.LastError().find("inflates"), std::string::npos) << word.LastError();
  // No message is checked for this file, only the refusal. The application must then still open
  // the small document, so a refused file leaves it usable.
  EXPECT_FALSE(word.GetDocuments().Open(dir + "/tags.docx").IsAttached());
  EXPECT_TRUE(word.GetDocuments().Open(dir + "/small.docx").IsAttached()) << word.LastError();
  word.Quit();
  app.Quit();
}

// A hand-laid workbook of the 1904 date system whose formulas are shared: dates show
// as written, every cell of a shared formula answers its own formula, and the cells'
// character data reads as any XML reader gives it.
TEST(OfficeExcelRead, SharedFormulasAndThe1904DateSystem) {
  const std::string dir = quortest::FreshDir("shared");
  const std::string path = dir + "/shared.xlsx";
  std::string out;
  // The shared formula is written out once, in B1, for the range B1:C3; C2 and B3 name only its
  // index. It mixes relative, absolute and half-fixed references, a function name that looks like
  // a cell, another sheet's cell and a quoted "A1". The ampersand is escaped before the quotes:
  // the other way round, the one in &quot; would be escaped again.
  int rc = quortest::RunPython(
      "import zipfile\n"
      "ns = 'xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"'\n"
      "rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'\n"
      "z = zipfile.ZipFile('" + path + "', 'w', zipfile.ZIP_DEFLATED)\n"
      "z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>')\n"
      "z.writestr('_rels/.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"' + rel + 'officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>')\n"
      "z.writestr('xl/workbook.xml', '<workbook ' + ns + '><workbookPr date1904=\"1\"/><sheets>"
      "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>')\n"
      "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"' + rel + 'worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"' + rel + 'styles\" Target=\"styles.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"' + rel + 'sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>')\n"
      "z.writestr('xl/sharedStrings.xml', '<sst ' + ns + '><si><t xml:space=\"preserve\"> lead &amp; trail </t></si>"
      "<si><t>漢字</t><rPh sb=\"0\" eb=\"2\"><t>かんじ</t></rPh></si>"
      "<si><r><t>a</t></r><r><rPr><b/></rPr><t>b</t></r></si><si/><si><t>_x0041_</t></si></sst>')\n"
      "z.writestr('xl/styles.xml', '<styleSheet ' + ns + '><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/></numFmts>"
      "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
      "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\"/><xf numFmtId=\"164\" fontId=\"0\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>')\n"
      "f = 'A1*2+$A$1+SUM(A$1:A1)+LOG10(A1)+Sheet2!B1&\"A1\"'\n"
      "f = f.replace('&', '&amp;').replace('\"', '&quot;')\n"
      "z.writestr('xl/worksheets/sheet1.xml', '<worksheet ' + ns + '><sheetData>"
      "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><f t=\"shared\" ref=\"B1:C3\" si=\"0\">' + f + '</f><v>0</v></c>"
      "<c r=\"D1\" s=\"1\"><v>43904</v></c></row>"
      "<row r=\"2\"><c r=\"C2\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>"
      "<row r=\"3\"><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>"
      "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>&lt;a&amp;b&gt; &#x4E2D;</t></is></c><!-- <c r=\"Z4\"/> -->"
      "<c r=\"B4\"><v><![CDATA[2.5]]></v></c><c r=\"C4\" t=\"str\"><v>x&#13;&#10;y</v></c><c t=\"b\"><v>1</v></c></row>"
      "<row r=\"5\"><c r=\"A5\" t=\"s\"><v>0</v></c><c r=\"B5\" t=\"s\"><v>1</v></c><c r=\"C5\" t=\"s\"><v>2</v></c>"
      "<c r=\"D5\" t=\"s\"><v>3</v></c><c r=\"E5\" t=\"s\"><v>4</v></c></row>"
      "</sheetData></worksheet>')\n"
      "z.close()\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Open(path);
  ASSERT_TRUE(wb.IsAttached()) << app.LastError();
  Range c = wb.ActiveSheet().Cells();
  EXPECT_EQ(c.Item(1, 2).Formula(), "=A1*2+$A$1+SUM(A$1:A1)+LOG10(A1)+Sheet2!B1&\"A1\"");
  // B3 lies two rows below B1, so A1 becomes A3 and Sheet2!B1 becomes Sheet2!B3. $A$1 and the
  // fixed row of A$1 stay, and neither LOG10 nor the quoted "A1" may move, though both look like
  // references.
  EXPECT_EQ(c.Item(3, 2).Formula(), "=A3*2+$A$1+SUM(A$1:A3)+LOG10(A3)+Sheet2!B3&\"A1\"");
  // C2 is one column right and one row down: A1 becomes B2, and A$1 becomes B$1, since its column
  // is free and its row is not.
  EXPECT_EQ(c.Item(2, 3).Formula(), "=B2*2+$A$1+SUM(B$1:B2)+LOG10(B2)+Sheet2!C2&\"A1\"");
  // Character data as any XML reader resolves it: entities, character references, CDATA,
  // comments; a cell without a reference follows the one before it.
  EXPECT_EQ(c.Item(4, 1).Text(), "<a&b> 中");
  EXPECT_EQ(c.Item(4, 2).Value().num, 2.5);
  // The carriage return is written as a character reference, which an XML reader keeps; a literal
  // one would have been turned into a line feed.
  EXPECT_EQ(c.Item(4, 3).Text(), "x\r\ny");
  // This cell has no reference and follows C4, so it is D4. The Z4 written in a comment must not
  // count as the cell before it, nor widen the used range checked below.
  EXPECT_EQ(c.Item(4, 4).Text(), "TRUE");
  // Shared strings: spaces kept, phonetic guides left out, runs joined, escapes undone.
  EXPECT_EQ(c.Item(5, 1).Text(), " lead & trail ");
  EXPECT_EQ(c.Item(5, 2).Text(), "漢字");
  EXPECT_EQ(c.Item(5, 3).Text(), "ab");
  // The empty item must still take up its index, 3; if it were skipped, E5 would ask for an item
  // past the end.
  EXPECT_EQ(c.Item(5, 4).Text(), "");
  // The escape _x0041_ stands for the character with hexadecimal code 41, the letter A.
  EXPECT_EQ(c.Item(5, 5).Text(), "A");
  EXPECT_EQ(wb.ActiveSheet().UsedRange().Address(), "$A$1:$E$5");
  // 2024-03-15 is serial 45366 of the 1900 system and 43904 of the 1904 one.
  EXPECT_EQ(c.Item(1, 4).Text(), "2024-03-15");
  EXPECT_EQ(FormatNumber(45366, "yyyy-mm-dd"), "2024-03-15");
  // The third argument selects the 1904 system. The two serials of this date differ by 45366 -
  // 43904 = 1462 days, so a workbook read without its flag would show dates about four years
  // early.
  EXPECT_EQ(FormatNumber(43904, "yyyy-mm-dd", true), "2024-03-15");
}

// Rows of a user's workbook keep their heights, hidden state, outline levels and styles
// through a change of one cell, as openpyxl reads them back; a row resized through the
// objects takes its new height and keeps the rest. Row and column styles keep naming
// their formats when the styles part is written afresh.
TEST(OfficeExcelKeep, RowsKeepWhatTheyHoldBeyondTheModel) {
  const std::string dir = quortest::FreshDir("rows");
  const std::string path = dir + "/user.xlsx", saved = dir + "/saved.xlsx";
  std::string out;
  // Each row carries a different mix, so a property lost or moved to another row can be told
  // apart. Row 12 has no cells at all and exists only as a hidden row. The format of B1 comes
  // before the fills of column D and row 7, so if it is folded into the default, their style
  // numbers must be changed along with the table.
  int rc = quortest::RunPython(
      "import openpyxl\n"
      "from openpyxl.styles import PatternFill, Protection\n"
      "wb = openpyxl.Workbook()\n"
      "ws = wb.active\n"
      "for r in range(1, 9):\n"
      "    ws.cell(r, 1, 512345.25 + r)\n"
      "    ws.cell(r, 2, 4123456.5 + r)\n"
      "# A format the objects do not tell from the default: the formats after it move.\n"
      "ws['B1'].protection = Protection(locked=False)\n"
      "wb.save('" + path + "')\n"
      "wb = openpyxl.load_workbook('" + path + "')\n"
      "ws = wb.active\n"
      "ws.column_dimensions['D'].fill = PatternFill('solid', fgColor='00B050')\n"
      "ws.row_dimensions[2].height = 30\n"
      "ws.row_dimensions[3].height = 22\n"
      "ws.row_dimensions[3].hidden = True\n"
      "ws.row_dimensions[4].outlineLevel = 1\n"
      "ws.row_dimensions[5].outlineLevel = 2\n"
      "ws.row_dimensions[5].hidden = True\n"
      "ws.row_dimensions[6].collapsed = True\n"
      "ws.row_dimensions[7].fill = PatternFill('solid', fgColor='FFC000')\n"
      "ws.row_dimensions[8].height = 40\n"
      "ws.row_dimensions[8].outlineLevel = 1\n"
      "ws.row_dimensions[12].hidden = True\n"
      "wb.save('" + path + "')\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  {
    Application app = Application::Create();
    Workbook wb = app.GetWorkbooks().Open(path);
    ASSERT_TRUE(wb.IsAttached()) << app.LastError();
    Range c = wb.ActiveSheet().Cells();
    // Row 4 gets a new value and must keep its outline level. Row 8 gets a new height, 12.5 in
    // place of 40, and must keep its outline level of 1.
    c.Item(4, 1).SetValue(600000.75);
    c.Item(8, 1).SetRowHeight(12.5);
    ASSERT_TRUE(wb.SaveAs(saved)) << app.LastError();
    app.Quit();
  }
  // Works on the second file, so the source stays as it was. A row's fill is looked up only if the
  // row has a style, and None is printed otherwise.
  rc = quortest::RunPython(
      "import openpyxl\n"
      "ws = openpyxl.load_workbook('" + saved + "').active\n"
      "for r in (1, 2, 3, 4, 5, 6, 7, 8, 12):\n"
      "    d = ws.row_dimensions[r]\n"
      "    fill = d.fill.fgColor.rgb if d.s and d.fill and d.fill.fill_type else None\n"
      "    print('row', r, d.height, d.hidden, d.outlineLevel, d.collapsed, d.customFormat, fill)\n"
      "print('values', ws['A4'].value, ws['A5'].value, ws['B8'].value)\n"
      "print('column', ws.column_dimensions['D'].fill.fgColor.rgb)\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  // Height, hidden, outline level, collapsed, custom format, row fill.
  for (const char* row : {"row 1 None False 0 False False None", "row 2 30.0 False 0 False False None",
                          "row 3 22.0 True 0 False False None", "row 4 None False 1 False False None",
                          "row 5 None True 2 False False None", "row 6 None False 0 True False None",
                          "row 7 None False 0 False True 00FFC000", "row 8 12.5 False 1 False False None",
                          "row 12 None True 0 False False None"})
    EXPECT_NE(out.find(std::string(row) + "\n"), std::string::npos) << row << "\n" << out;
  // A5 and B8 were not changed and hold 512345.25 + 5 and 4123456.5 + 8.
  EXPECT_NE(out.find("values 600000.75 512350.25 4123464.5"), std::string::npos) << out;
  // If column D still used its old style number after the table was rewritten, it would show
  // another format's fill or none.
  EXPECT_NE(out.find("column 0000B050"), std::string::npos) << out;
}

// What openpyxl cannot make, laid by hand: unknown row attributes and spans, cell
// attributes and extensions stay through a change of another cell; the changed cell
// drops the metadata of its old content and keeps its phonetic flag; spans no longer
// covering a row's cells go.
TEST(OfficeExcelKeep, RowAndCellMarkupBeyondTheModelStays) {
  const std::string dir = quortest::FreshDir("rowxml");
  const std::string path = dir + "/hand.xlsx", saved = dir + "/saved.xlsx";
  std::string out;
  // Row 1 is left alone later and row 2 is changed. Both carry attributes from a foreign namespace
  // and a spans value, and extension lists stand both inside a cell and directly in a row.
  int rc = quortest::RunPython(
      "import zipfile\n"
      "ns = 'xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
      "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" mc:Ignorable=\"x14ac\"'\n"
      "rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'\n"
      "z = zipfile.ZipFile('" + path + "', 'w', zipfile.ZIP_DEFLATED)\n"
      "z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>')\n"
      "z.writestr('_rels/.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"' + rel + 'officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>')\n"
      "z.writestr('xl/workbook.xml', '<workbook ' + ns + '><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>')\n"
      "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"' + rel + 'worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>')\n"
      "z.writestr('xl/worksheets/sheet1.xml', '<worksheet ' + ns + '><sheetData>"
      "<row r=\"1\" spans=\"1:3\" x14ac:dyDescent=\"0.25\" thickBot=\"1\">"
      "<c r=\"A1\" ph=\"1\"><v>512345.5</v></c>"
      "<c r=\"B1\" cm=\"1\"><f t=\"array\" ref=\"B1:B2\">A1:A2*2</f><v>1024691</v></c>"
      "<c r=\"C1\" t=\"e\" vm=\"1\"><v>#VALUE!</v><extLst><ext uri=\"{Q}\"><x14ac:q a=\"1\"/></ext></extLst></c></row>"
      "<row r=\"2\" spans=\"1:2\" x14ac:dyDescent=\"0.3\"><c r=\"A2\" ph=\"1\" cm=\"1\" vm=\"2\"><v>4123456.5</v></c>"
      "<extLst><ext uri=\"{R}\"><x14ac:r b=\"2\"/></ext></extLst></row>"
      "</sheetData></worksheet>')\n"
      "z.close()\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  {
    Application app = Application::Create();
    Workbook wb = app.GetWorkbooks().Open(path);
    ASSERT_TRUE(wb.IsAttached()) << app.LastError();
    Range c = wb.ActiveSheet().Cells();
    // The new number replaces the old content of A2, so cm and vm, which described that content,
    // must go, while ph stays.
    c.Item(2, 1).SetValue(4123457.5);
    c.Item(2, 4).SetValue(1.0);  // beyond the row's spans
    ASSERT_TRUE(wb.SaveAs(saved)) << app.LastError();
    app.Quit();
  }
  // The sheet is read as bare XML, because openpyxl would not report attributes and extensions it
  // does not know. Attributes are sorted and the long namespace is shortened to "ac:", so the
  // order in which they were written does not matter.
  rc = quortest::RunPython(
      "import zipfile\n"
      "import xml.etree.ElementTree as ET\n"
      "m = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
      "ac = '{http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac}'\n"
      "root = ET.fromstring(zipfile.ZipFile('" + saved + "').read('xl/worksheets/sheet1.xml'))\n"
      "def attrs(e):\n"
      "    return ' '.join('%s=%s' % kv for kv in sorted((k.replace(ac, 'ac:'), v) for k, v in e.attrib.items()))\n"
      "for row in root.iter(m + 'row'):\n"
      "    print('row', attrs(row))\n"
      "    for c in row:\n"
      "        if c.tag == m + 'c':\n"
      "            f = c.find(m + 'f')\n"
      "            print(' cell', attrs(c), '|', attrs(f) if f is not None else '-', '|', c.findtext(m + 'v'),\n"
      "                  '|', [attrs(x) for x in c.iter(ac + 'q')])\n"
      "        else:\n"
      "            print(' other', c.tag.replace(m, ''), [attrs(x) for x in c.iter(ac + 'r')])\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  // The whole output is compared, so markup that appears without cause fails as well as markup
  // that is lost. Row 2 has no spans any more, since its 1:2 does not cover D2, while row 1 keeps
  // its 1:3. None in B1 means that the value element is gone, though its array formula is kept.
  EXPECT_EQ(out,
            "row ac:dyDescent=0.25 r=1 spans=1:3 thickBot=1\n"
            " cell ph=1 r=A1 | - | 512345.5 | []\n"
            // The array formula reads A2, which changed: its cached result goes.
            " cell cm=1 r=B1 | ref=B1:B2 t=array | None | []\n"
            " cell r=C1 t=e vm=1 | - | #VALUE! | ['a=1']\n"
            "row ac:dyDescent=0.3 r=2\n"
            " cell ph=1 r=A2 | - | 4123457.5 | []\n"
            " cell r=D2 | - | 1 | []\n"
            " other extLst ['b=2']\n");
}

// A worksheet too large to be held whole is read as it inflates: every kind of markup
// the cells hold reads the same wherever the pieces are cut, and what follows the cells
// and the rows' own markup are kept, as openpyxl reads the saved file back.
TEST(OfficeExcelRead, LargeWorksheetReadAsItInflates) {
  const std::string dir = quortest::FreshDir("large");
  const std::string path = dir + "/large.xlsx", saved = dir + "/saved.xlsx";
  std::string out;
  // The rows vary in length: the comment in each has r % 50 characters, so the edges of the pieces
  // read fall at ever different points of the markup. Every thousandth row also has an extension
  // with a body of 3000 characters, long enough to make a cut inside it likely.
  int rc = quortest::RunPython(
      "import zipfile\n"
      "ns = 'xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"'\n"
      "rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'\n"
      "z = zipfile.ZipFile('" + path + "', 'w', zipfile.ZIP_DEFLATED)\n"
      "z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>')\n"
      "z.writestr('_rels/.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"' + rel + 'officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>')\n"
      "z.writestr('xl/workbook.xml', '<workbook ' + ns + '><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>')\n"
      "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"' + rel + 'worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>')\n"
      "rows = []\n"
      "for r in range(1, 20001):\n"
      "    x = '<row r=\"%d\"%s>' % (r, ' outlineLevel=\"1\"' if r % 7 == 0 else '')\n"
      "    x += '<c r=\"A%d\"><v>%.3f</v></c>' % (r, 512345 + r * 1000.125)\n"
      "    x += '<c r=\"B%d\" t=\"inlineStr\"><is><t>p%d &amp; &#x540D;</t></is></c>' % (r, r)\n"
      "    x += '<!-- %s -->' % ('c' * (r % 50))\n"
      "    x += '<c r=\"C%d\"><v><![CDATA[%d.5]]></v></c>' % (r, r)\n"
      "    if r % 1000 == 0:\n"
      "        x += '<extLst><ext uri=\"{Q}\"><q n=\"%d\">%s</q></ext></extLst>' % (r, 'q' * 3000)\n"
      "    rows.append(x + '</row>')\n"
      "z.writestr('xl/worksheets/sheet1.xml', '<worksheet ' + ns + '><sheetData>' + ''.join(rows) + '</sheetData>"
      "<mergeCells count=\"1\"><mergeCell ref=\"D1:E1\"/></mergeCells></worksheet>')\n"
      "z.close()\n"
      "print(zipfile.ZipFile('" + path + "').getinfo('xl/worksheets/sheet1.xml').file_size)\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  // The script prints the sheet's size before compression. The test is worth something only if the
  // piecewise reader is used, so it stops here if the sheet does not exceed 2 MiB.
  ASSERT_GT(std::stoll(out), 2ll << 20) << "the sheet must be large enough to be read in pieces";
  {
    Application app = Application::Create();
    Workbook wb = app.GetWorkbooks().Open(path);
    ASSERT_TRUE(wb.IsAttached()) << app.LastError();
    Worksheet ws = wb.ActiveSheet();
    Range c = ws.Cells();
    // Mismatches are added up, so a reader that goes wrong early gives one failure and not up to
    // 60000. The numbers can be compared exactly: 1000.125 is a whole number of eighths, and three
    // decimals write it in full, as in 513345.125 for row 1.
    int wrong = 0;
    for (int r = 1; r <= 20000; ++r) {
      wrong += c.Item(r, 1).Value().num != 512345 + r * 1000.125;
      wrong += c.Item(r, 2).Text() != plat::CFormat("p%d & 名", r);
      wrong += c.Item(r, 3).Value().num != r + 0.5;
    }
    EXPECT_EQ(wrong, 0);
    // Values end at column C. Column E comes from the merge D1:E1, which stands after the rows in
    // the file, so reading must have gone on past the cells.
    EXPECT_EQ(ws.UsedRange().Address(), "$A$1:$E$20000");
    EXPECT_TRUE(c.Item(1, 4).MergeCells().num != 0);
    // One small change forces the sheet to be written with new content, while the other rows must
    // come through as they were.
    c.Item(2, 1).SetValue(1.25);
    ASSERT_TRUE(wb.SaveAs(saved)) << app.LastError();
    app.Quit();
  }
  // levels counts the rows whose outline level is right, so 20000 means all of them, with 1 on
  // each seventh row and 0 elsewhere. At most five bad rows are printed. The two counts of 20, one
  // for the opening tags and one for the full bodies, show that no extension was lost or cut.
  rc = quortest::RunPython(
      "import openpyxl, zipfile\n"
      "ws = openpyxl.load_workbook('" + saved + "').active\n"
      "bad = [r for r in range(1, 20001) if ws.cell(r, 1).value != (1.25 if r == 2 else 512345 + r * 1000.125)\n"
      "       or ws.cell(r, 2).value != 'p%d & \\u540d' % r or ws.cell(r, 3).value != r + 0.5]\n"
      "levels = sum(1 for r in range(1, 20001) if ws.row_dimensions[r].outlineLevel == (1 if r % 7 == 0 else 0))\n"
      "part = zipfile.ZipFile('" + saved + "').read('xl/worksheets/sheet1.xml').decode()\n"
      "print('bad', bad[:5], 'levels', levels, 'merged', [str(m) for m in ws.merged_cells.ranges],\n"
      "      'ext', part.count('<q n=\"'), part.count('q' * 3000))\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("bad [] levels 20000 merged ['D1:E1'] ext 20 20"), std::string::npos) << out;
}

// Cells showing the same rich shared string share it while read: a font set on one of
// them leaves the others as they were.
TEST(OfficeExcelRead, FontOfOneCellOfASharedRichStringStaysItsOwn) {
  const std::string dir = quortest::FreshDir("richshared");
  const std::string path = dir + "/rich.xlsx", saved = dir + "/saved.xlsx";
  std::string out;
  // All three cells name index 0, a string of two runs: "a" without properties and "b" in bold.
  int rc = quortest::RunPython(
      "import zipfile\n"
      "ns = 'xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"'\n"
      "rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'\n"
      "z = zipfile.ZipFile('" + path + "', 'w', zipfile.ZIP_DEFLATED)\n"
      "z.writestr('[Content_Types].xml', '<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>')\n"
      "z.writestr('_rels/.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"' + rel + 'officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>')\n"
      "z.writestr('xl/workbook.xml', '<workbook ' + ns + '><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>')\n"
      "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"' + rel + 'worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"' + rel + 'sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>')\n"
      "z.writestr('xl/sharedStrings.xml', '<sst ' + ns + '><si><r><t>a</t></r><r><rPr><b/></rPr><t>b</t></r></si></sst>')\n"
      "z.writestr('xl/worksheets/sheet1.xml', '<worksheet ' + ns + '><sheetData><row r=\"1\">"
      "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>0</v></c></row>"
      "</sheetData></worksheet>')\n"
      "z.close()\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  {
    Application app = Application::Create();
    Workbook wb = app.GetWorkbooks().Open(path);
    ASSERT_TRUE(wb.IsAttached()) << app.LastError();
    Range c = wb.ActiveSheet().Cells();
    // The italic goes to B1 and the plain text to C1, while A1 is left alone. If a change were
    // made in the shared string itself, A1 would show it too.
    c.Item(1, 2).GetFont().SetItalic(true);
    c.Item(1, 3).SetValue("plain");
    ASSERT_TRUE(wb.SaveAs(saved)) << app.LastError();
    app.Quit();
  }
  // Follows each cell's index into the saved table and prints the runs found there as text, bold
  // and italic. The check thus does not depend on the order of the strings in the table. A string
  // without runs gives an empty list, and its plain text is printed instead.
  rc = quortest::RunPython(
      "import zipfile, re\n"
      "import xml.etree.ElementTree as ET\n"
      "m = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
      "z = zipfile.ZipFile('" + saved + "')\n"
      "sst = ET.fromstring(z.read('xl/sharedStrings.xml'))\n"
      "sis = sst.findall(m + 'si')\n"
      "sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))\n"
      "for c in sheet.iter(m + 'c'):\n"
      "    si = sis[int(c.findtext(m + 'v'))]\n"
      "    runs = [(r.findtext(m + 't'), r.find(m + 'rPr/' + m + 'b') is not None, r.find(m + 'rPr/' + m + 'i') is not None)\n"
      "            for r in si.findall(m + 'r')]\n"
      "    print(c.get('r'), runs or si.findtext(m + 't'))\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  // B1 has italic on both runs and still has bold on "b" alone: a font property set on a cell is
  // added to each run and leaves its other properties in place.
  EXPECT_EQ(out,
            "A1 [('a', False, False), ('b', True, False)]\n"
            "B1 [('a', False, True), ('b', True, True)]\n"
            "C1 plain\n");
}
