// Cell references past column Z both ways (written cells as openpyxl reads them, cells
// openpyxl wrote as we read them), and shared-string indexes a file gets wrong.
#include <gtest/gtest.h>

#include <string>

#include "QuorImageFiles.h"
#include "QuorPython.h"
#include "platform/OfficeExcel.h"

using namespace plat::office;

namespace {

// Pairs a column number, counted from 1, with its letters. The letters are digits from 1 to 26
// with no zero, so AA is 1*26 + 1 = 27, ZZ is 26*26 + 26 = 702, and XFD is 24*676 + 6*26 + 4 =
// 16384.
struct Column {
  int number;
  const char* name;
};
// Each boundary of the letter count: Z/AA, AZ/BA, ZZ/AAA, and the last column there is.
const Column kColumns[] = {{26, "Z"},   {27, "AA"},   {52, "AZ"},  {53, "BA"},
                           {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};

}  // namespace

TEST(OfficeExcelColumns, WrittenPastZWherePeerReadsThem) {
  // The path is spliced between single quotes into the Python script below, so it must not hold a
  // quote or a backslash.
  const std::string path = quortest::FreshDir("cols") + "/cols.xlsx";
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Add();
  Range cells = wb.ActiveSheet().Cells();
  // Each value carries its own column's letters, such as "vAA" in AA2, so a cell written to the
  // wrong column gives a coordinate and a value that disagree.
  for (const Column& c : kColumns) cells.Item(2, c.number).SetValue(std::string("v") + c.name);
  ASSERT_TRUE(wb.SaveAs(path)) << app.LastError();
  app.Quit();

  std::string out;
  ASSERT_EQ(quortest::RunPython("import openpyxl\n"
                                  "ws = openpyxl.load_workbook('" + path + "').active\n"
                                  "for row in ws.iter_rows():\n"
                                  "  for c in row:\n"
                                  "    if c.value is not None: print(c.coordinate, c.value)\n",
                                  out),
            0)
      << out;
  // The newline closes the match. Without it the search for "Z2 vZ" would succeed inside "ZZ2
  // vZZ", and a missing Z2 would go unnoticed.
  for (const Column& c : kColumns)
    EXPECT_NE(out.find(std::string(c.name) + "2 v" + c.name + "\n"), std::string::npos) << c.name << "\n" << out;
}

TEST(OfficeExcelColumns, PeerCellsPastZReadIntoTheirColumns) {
  const std::string path = quortest::FreshDir("cols") + "/peer.xlsx";
  std::string script = "import openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n";
  // Adds one assignment per column, for example ws['AA3'] = 'pAA'. The values start with p here
  // and with v in the test above.
  for (const Column& c : kColumns) script += std::string("ws['") + c.name + "3'] = 'p" + c.name + "'\n";
  script += "wb.save('" + path + "')\n";
  std::string out;
  ASSERT_EQ(quortest::RunPython(script, out), 0) << out;

  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Open(path);
  ASSERT_TRUE(wb.IsAttached()) << app.LastError();
  Range cells = wb.ActiveSheet().Cells();
  for (const Column& c : kColumns) {
    EXPECT_EQ(cells.Item(3, c.number).Text(), std::string("p") + c.name) << c.name;
    // The column before holds only what the peer put there.
    std::string before;
    // The expected neighbour is empty unless the table also holds the column before. For BA (53)
    // it finds AZ (52) and expects "pAZ"; for AZ (52) there is no entry for 51, so the text must
    // be empty.
    for (const Column& o : kColumns)
      if (o.number == c.number - 1) before = std::string("p") + o.name;
    EXPECT_EQ(cells.Item(3, c.number - 1).Text(), before) << c.name;
  }
  // The used range starts at Z, the first column with a value, not at A.
  EXPECT_EQ(wb.ActiveSheet().UsedRange().Address(), "$Z$3:$XFD$3");
  app.Quit();
}

// A cell naming a shared string the table does not hold (past its end, negative, huge)
// is never given another string's text and never reads outside the table.
TEST(OfficeExcelColumns, SharedStringIndexesOutsideTheTable) {
  const std::string path = quortest::FreshDir("sst") + "/sst.xlsx";
  std::string out;
  // Builds the package by hand, because the indexes must be wrong on purpose. The table holds
  // "zero" at 0 and "one" at 1; A1 and G1 use them properly. In between, 4294967297 would become 1
  // if cut to 32 bits, "1e9" would become 1 if parsing stopped at the letter, and "x" would become
  // 0 if a failed parse counted as zero.
  const int rc = quortest::RunPython(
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
      "z.writestr('xl/workbook.xml', '<workbook ' + ns + '><sheets>"
      "<sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>')\n"
      "z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"' + rel + 'worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"' + rel + 'sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>')\n"
      "z.writestr('xl/sharedStrings.xml', '<sst ' + ns + ' count=\"2\" uniqueCount=\"2\"><si><t>zero</t></si><si><t>one</t></si></sst>')\n"
      "z.writestr('xl/worksheets/sheet1.xml', '<worksheet ' + ns + '><sheetData><row r=\"1\">"
      "<c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>2</v></c><c r=\"C1\" t=\"s\"><v>-1</v></c>"
      "<c r=\"D1\" t=\"s\"><v>4294967297</v></c><c r=\"E1\" t=\"s\"><v>1e9</v></c><c r=\"F1\" t=\"s\"><v>x</v></c>"
      "<c r=\"G1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>')\n"
      "z.close()\n",
      out);
  ASSERT_EQ(rc, 0) << out;
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Open(path);
  if (!wb.IsAttached()) {
    // Refusing the file is sound too, as long as it says why.
    EXPECT_FALSE(app.LastError().empty());
    return;
  }
  Range cells = wb.ActiveSheet().Cells();
  EXPECT_EQ(cells.Item(1, 1).Text(), "one");
  // G1 stands after the bad cells, so this also shows that they neither stop the row nor shift its
  // later cells.
  EXPECT_EQ(cells.Item(1, 7).Text(), "zero");
  // Columns 2 to 6 are B1 to F1. The test leaves open what they show, as long as it is neither of
  // the table's two strings.
  for (int col = 2; col <= 6; ++col) {
    const std::string text = cells.Item(1, col).Text();
    EXPECT_TRUE(text != "zero" && text != "one") << "column " << col << " took " << text;
  }
  app.Quit();
}
