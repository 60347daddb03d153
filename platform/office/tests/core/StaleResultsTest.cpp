// A workbook written elsewhere with the cached results of its formulas: after a change
// the results of formulas that read the changed cells (directly, through other formulas
// or from another sheet) are left out, and the others kept, as openpyxl reads the file.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "QuorPython.h"
#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "QuorWorkbookFixture.h"
#include "platform/OfficeExcel.h"

namespace stale_results {

namespace office = plat::office;

// Two sheets; every formula carries the result its inputs give, as a spreadsheet saves it.
const char* const kMakeBook = R"PY(
import sys, zipfile
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)
z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
  '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
  '<Default Extension="xml" ContentType="application/xml"/>'
  '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
  '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
  '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
  '<Override PartName="/xl/worksheets/sheet3.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>')
z.writestr('_rels/.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rId1" Type="' + rel + 'officeDocument" Target="xl/workbook.xml"/></Relationships>')
z.writestr('xl/workbook.xml', '<workbook ' + ns + '><sheets><sheet name="Data" sheetId="1" r:id="rId1"/>'
  '<sheet name="Other sheet" sheetId="2" r:id="rId2"/><sheet name="Blank" sheetId="3" r:id="rId3"/></sheets>'
  '<definedNames><definedName name="Rate">Data!$A$2</definedName></definedNames></workbook>')
z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rId1" Type="' + rel + 'worksheet" Target="worksheets/sheet1.xml"/>'
  '<Relationship Id="rId2" Type="' + rel + 'worksheet" Target="worksheets/sheet2.xml"/>'
  '<Relationship Id="rId3" Type="' + rel + 'worksheet" Target="worksheets/sheet3.xml"/></Relationships>')
def c(ref, v, f=None, t=None):
    return '<c r="%s"%s>%s<v>%s</v></c>' % (ref, ' t="%s"' % t if t else '', '<f>%s</f>' % f if f else '', v)
z.writestr('xl/worksheets/sheet1.xml', '<worksheet ' + ns + '><sheetData>'
  '<row r="1">' + c('A1', 10) + c('B1', 20, 'A1*2') + c('C1', 21, 'B1+1') + c('D1', 40, 'Rate*2') + '</row>'
  '<row r="2">' + c('A2', 20) + c('B2', 6, "'Other sheet'!A1+1") + c('C2', 60, '$A$2*3') + c('D2', 'ab', 'CONCATENATE("a","b")', 'str') + '</row>'
  '<row r="3">' + c('A3', 30, 'SUM(A1:A2)') + c('B3', 12, 'SUM(B:B)-B3*0+LOG10(100)*0+B2*2') + '</row>'
  '</sheetData></worksheet>')
z.writestr('xl/worksheets/sheet2.xml', '<worksheet ' + ns + '><sheetData>'
  '<row r="1">' + c('A1', 5) + '</row><row r="2">' + c('A2', 60, 'Data!A3*2') + '</row>'
  '<row r="3">' + c('A3', 1, 'Blank!A1+1') + '</row>'
  '</sheetData></worksheet>')
z.writestr('xl/worksheets/sheet3.xml', '<worksheet ' + ns + '><sheetData/></worksheet>')
z.close()
)PY";

// The cached results openpyxl reads: "sheet!cell value", formulas only.
const char* const kReadBack = R"PY(
import sys, openpyxl
formulas = openpyxl.load_workbook(sys.argv[1])
values = openpyxl.load_workbook(sys.argv[1], data_only=True)
for ws in formulas.worksheets:
    for row in ws.iter_rows():
        for cell in row:
            if isinstance(cell.value, str) and cell.value.startswith('='):
                print('cached', ws.title + '!' + cell.coordinate, values[ws.title][cell.coordinate].value)
)PY";

// Runs the reading script on a workbook and turns its lines into a map from "sheet!cell" to the
// cached result as text. A formula without a cached result is present with the value "None", so a
// lost result differs from a lost formula.
std::map<std::string, std::string> CachedResults(const std::string& path) {
  std::string out;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
  // function that returns a map. After a failed run the callers' size checks stop the test.
  EXPECT_EQ(quortest::RunPython(kReadBack, {path}, out), 0) << out;
  std::map<std::string, std::string> cached;
  std::size_t at = 0;
  while ((at = out.find("cached ", at)) != std::string::npos) {
    const std::size_t eol = out.find('\n', at);
    // "cached " is 7 characters long. From "cached Other sheet!A2 60" the line is "Other sheet!A2
    // 60", and the split at the last space gives the key "Other sheet!A2" and the value "60".
    // Splitting at the first space would break sheet names that contain one; in return, no result
    // in these workbooks may contain a space.
    const std::string line = out.substr(at + 7, eol - at - 7);
    const std::size_t space = line.rfind(' ');
    cached[line.substr(0, space)] = line.substr(space + 1);
    at = eol;
  }
  return cached;
}

TEST(XlsxStaleResults, FormulasReadingChangedCellsLoseTheirCachedResults) {
  const std::string dir = quortest::FreshDir("staleresults");
  const std::string source = dir + "/book.xlsx";
  std::string out;
  ASSERT_EQ(quortest::RunPython(kMakeBook, {source}, out), 0) << out;
  const std::map<std::string, std::string> all = CachedResults(source);
  // Eight formulas on Data and two on Other sheet. Blank has none, and plain input cells are not
  // listed by the script.
  ASSERT_EQ(all.size(), 10u);

  // One change and the full set of formulas that must lose their results because of it. A formula
  // missing from stale is not ignored: it must keep its old result.
  struct Case {
    const char* name;
    const char* sheet;
    int row, col;  // the cell changed; 0: none
    std::set<std::string> stale;
    const char* formula = nullptr;  // the cell's new formula, else the value 11
  };
  // For a change of Other sheet!A1 the path is B2, which reads it, then B3, which takes in B2
  // through its own reference and through column B. Data!A1 is not touched, so B1, C1 and A3 keep
  // their results. D1 is in each set with a change because it uses the defined name Rate, although
  // that name points at A2.
  const Case cases[] = {
      {"nothing changed", "Data", 0, 0, {}},
      // B1 reads A1, C1 reads B1, A3 sums A1, the other sheet doubles A3; SUM(B:B)
      // takes the whole column; the defined name may read anything.
      {"an input", "Data", 1, 1,
       {"Data!B1", "Data!C1", "Data!A3", "Other sheet!A2", "Data!B3", "Data!D1"}},
      {"a cell of the other sheet", "Other sheet", 1, 1, {"Data!B2", "Data!B3", "Data!D1"}},
      {"an input no formula reads", "Data", 9, 9, {"Data!D1"}},
      {"a formula itself", "Data", 2, 3, {"Data!C2", "Data!D1"}, "=$A$2*4"},
      // A sheet read without a cell counts as read: its first cell is a change.
      {"a cell of a sheet read empty", "Blank", 1, 1, {"Other sheet!A3", "Data!D1"}},
  };
  // The source is opened anew for each case, so changes do not add up; saved.xlsx is simply
  // overwritten.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string saved = dir + "/saved.xlsx";
    {
      office::Application app = office::Application::Create();
      office::Workbook wb = app.GetWorkbooks().Open(source);
      ASSERT_TRUE(wb.IsAttached()) << app.LastError();
      // With row 0 the book is opened and saved untouched, and all ten results must survive, which
      // shows that saving alone drops nothing.
      if (c.row > 0) {
        office::Range cell = wb.GetWorksheets().Item(c.sheet).Cells().Item(c.row, c.col);
        // Here the changed cell is itself a formula, C2, whose cached 60 belonged to the old text,
        // so it has to go although no input changed.
        if (c.formula)
          cell.SetFormula(c.formula);
        else
          cell.SetValue(11.0);
      }
      ASSERT_TRUE(wb.SaveAs(saved)) << app.LastError();
      app.Quit();
    }
    const std::map<std::string, std::string> got = CachedResults(saved);
    // The change may remove results but no formulas, so the count stays the same. It also guards
    // the loop below, which would pass without a single check on an empty map.
    ASSERT_EQ(got.size(), all.size());
    for (const auto& [cell, value] : got) {
      SCOPED_TRACE(cell);
      // "None" is what Python prints for a cell without a cached value. Other results are compared
      // as text with those read from the source before any change.
      EXPECT_EQ(value, c.stale.count(cell) ? "None" : all.at(cell));
    }
  }
}

// A column of totals where each reads the row below it, one where each reads the row
// above and none reads the inputs, and on another sheet a whole-column sum of the first,
// a formula reading that sum and one reading the second column.
const char* const kMakeChains = R"PY(
import sys, zipfile
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
ws = 'application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml'
z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)
z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
  '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
  '<Default Extension="xml" ContentType="application/xml"/>'
  '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
  '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="' + ws + '"/>'
  '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="' + ws + '"/></Types>')
z.writestr('_rels/.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rId1" Type="' + rel + 'officeDocument" Target="xl/workbook.xml"/></Relationships>')
z.writestr('xl/workbook.xml', '<workbook ' + ns + '><sheets><sheet name="Chain" sheetId="1" r:id="rId1"/>'
  '<sheet name="Totals" sheetId="2" r:id="rId2"/></sheets></workbook>')
z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
  '<Relationship Id="rId1" Type="' + rel + 'worksheet" Target="worksheets/sheet1.xml"/>'
  '<Relationship Id="rId2" Type="' + rel + 'worksheet" Target="worksheets/sheet2.xml"/></Relationships>')
def c(ref, v, f=None):
    return '<c r="%s">%s<v>%s</v></c>' % (ref, '<f>%s</f>' % f if f else '', v)
n = int(sys.argv[2])
rows = []
for r in range(1, n + 1):
    up = 'A%d' % r if r == n else 'B%d+A%d' % (r + 1, r)
    down = '1' if r == 1 else 'C%d+1' % (r - 1)
    rows.append('<row r="%d">' % r + c('A%d' % r, 1) + c('B%d' % r, n + 1 - r, up) + c('C%d' % r, r, down) + '</row>')
z.writestr('xl/worksheets/sheet1.xml', '<worksheet ' + ns + '><sheetData>' + ''.join(rows) + '</sheetData></worksheet>')
total = n * (n + 1) // 2
z.writestr('xl/worksheets/sheet2.xml', '<worksheet ' + ns + '><sheetData>'
  '<row r="1">' + c('A1', total, 'SUM(Chain!B:B)') + '</row><row r="2">' + c('A2', total * 2, 'A1*2') + '</row>'
  '<row r="3">' + c('A3', n, 'Chain!C%d' % n) + '</row></sheetData></worksheet>')
z.close()
)PY";

// In column B each total reads the row below, so a change of A300 has to climb from B300 to B1,
// against the order in which the rows are stored. Column C runs the other way and reads no input,
// so its results must stay even though it lies beside the changed cells.
TEST(XlsxStaleResults, ChangesReachTheEndOfFormulaChainsInEitherDirection) {
  const std::string dir = quortest::FreshDir("stalechains");
  const std::string source = dir + "/chains.xlsx";
  constexpr int kRows = 300;
  std::string out;
  ASSERT_EQ(quortest::RunPython(kMakeChains, {source, std::to_string(kRows)}, out), 0) << out;
  const std::map<std::string, std::string> all = CachedResults(source);
  // 300 formulas in column B, 300 in column C (C1 is the formula =1) and three on Totals make 603.
  ASSERT_EQ(all.size(), 2u * kRows + 3u);
  // Builds the keys of a whole column as CachedResults spells them, for 'B' from "Chain!B1" to
  // "Chain!B300".
  auto column = [&](char col) {
    std::set<std::string> cells;
    for (int r = 1; r <= kRows; ++r) cells.insert(std::string("Chain!") + col + std::to_string(r));
    return cells;
  };
  std::set<std::string> wholeChain = column('B');
  // Totals!A1 sums the whole of column B and A2 doubles that sum. Totals!A3 reads Chain!C300 and
  // is left out, as nothing in column C changes.
  wholeChain.insert({"Totals!A1", "Totals!A2"});
  struct Case {
    const char* name;
    int row;
    std::set<std::string> stale;
  };
  // Changing A300 makes 302 results stale, the 300 totals and two on the other sheet. Changing A1
  // makes only three stale: B1 is the one total that reads A1, and no other total reads B1.
  const Case cases[] = {
      // The bottom input: every total above it, the sum over them and what reads the sum.
      {"the last input", kRows, wholeChain},
      {"the first input", 1, {"Chain!B1", "Totals!A1", "Totals!A2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string saved = dir + "/saved.xlsx";
    {
      office::Application app = office::Application::Create();
      office::Workbook wb = app.GetWorkbooks().Open(source);
      ASSERT_TRUE(wb.IsAttached()) << app.LastError();
      // The inputs are all 1 in the source, so 2 is a real change. Column 1 holds the inputs, and
      // the formulas themselves are not written to.
      wb.GetWorksheets().Item("Chain").Cells().Item(c.row, 1).SetValue(2.0);
      ASSERT_TRUE(wb.SaveAs(saved)) << app.LastError();
      app.Quit();
    }
    const std::map<std::string, std::string> got = CachedResults(saved);
    ASSERT_EQ(got.size(), all.size());
    int lost = 0;
    for (const auto& [cell, value] : got) {
      SCOPED_TRACE(cell);
      EXPECT_EQ(value, c.stale.count(cell) ? "None" : all.at(cell));
      lost += value == "None";
    }
    // The loop visits only cells found in the file, so an expected cell that does not exist there
    // would go unnoticed. Comparing the counts catches it.
    EXPECT_EQ(lost, static_cast<int>(c.stale.size()));
  }
}


// Sheets named as people name them: Chinese, another script in another case, a quote
// and a space, digits only, dots and underscores; a summary sheet reads each of them.
std::vector<quortest::FixtureSheet> NamedSheets() {
  // Each cell is given as reference, cached result and, for a formula, its text; without a text it
  // is a plain input, like B9. The formulas differ in how they write the sheet name: with and
  // without quotes, in lower case for Данные, and with the quote of O'Brien doubled inside quotes.
  // A8 and A9 name no sheet and so read the summary itself.
  return {
      {"汇总",
       {{"A1", "20", "数据!A1*2"},
        {"A2", "20", "'数据'!A1*2"},
        {"A3", "6", "'O''Brien 2'!A1+1"},
        {"A4", "21", "данные!A1*3"},
        {"A5", "2", "'2024'!A1+1"},
        {"A6", "6", "Sheet.v_1!A1*2"},
        {"A7", "40", "数据!A1+'数据'!$A$1+SUM(数据!A1:A2)"},
        {"A8", "40", "A1*2"},
        {"A9", "8", "B9*2"},
        {"B9", "4"}}},
      {"数据", {{"A1", "10"}}},
      {"O'Brien 2", {{"A1", "5"}}},
      {"Данные", {{"A1", "7"}}},
      {"2024", {{"A1", "1"}}},
      {"Sheet.v_1", {{"A1", "3"}}},
  };
}

TEST(XlsxStaleResults, SheetNamesAreReadInAnyScriptQuotedOrNot) {
  const std::string dir = quortest::FreshDir("stalenames");
  const std::string source = dir + "/names.xlsx";
  std::string out;
  ASSERT_TRUE(quortest::MakeWorkbook(source, NamedSheets(), out)) << out;
  const std::map<std::string, std::string> all = CachedResults(source);
  // A1 to A9 of the summary are the formulas; B9 and the cells of the other sheets are inputs.
  ASSERT_EQ(all.size(), 9u);
  {
    // Sheets are found by name, and names kept apart, without regard to case in any script.
    office::Application app = office::Application::Create();
    office::Workbook wb = app.GetWorkbooks().Open(source);
    ASSERT_TRUE(wb.IsAttached()) << app.LastError();
    // The lookup ignores case, but Name gives the spelling stored in the file, not the one asked
    // for.
    EXPECT_EQ(wb.GetWorksheets().Item("данные").Name(), "Данные");
    EXPECT_EQ(wb.GetWorksheets().Item("sheet.V_1").Name(), "Sheet.v_1");
    // ДАННЫЕ differs from the existing Данные only in case, so the name counts as taken. "Данные
    // 2" is a different name and is accepted.
    EXPECT_FALSE(wb.GetWorksheets().Item("2024").SetName("ДАННЫЕ"));
    EXPECT_TRUE(wb.GetWorksheets().Item("2024").SetName("Данные 2"));
    // The book is closed without being saved, so the renaming does not reach the source, and the
    // cases below still find the sheet 2024.
    app.Quit();
  }
  struct Case {
    const char* sheet;
    std::set<std::string> stale;
  };
  // 数据 has the longest list: A1, A2 and A7 read it directly, A8 only through A1 of the summary.
  // The other input sheets each have one reader, so a name that is misread shows up as a wrong set
  // for its own case.
  const Case cases[] = {
      {"数据", {"汇总!A1", "汇总!A2", "汇总!A7", "汇总!A8"}},
      {"O'Brien 2", {"汇总!A3"}},
      {"Данные", {"汇总!A4"}},
      {"2024", {"汇总!A5"}},
      {"Sheet.v_1", {"汇总!A6"}},
      // A cell of the summary sheet itself: only the formula that reads it.
      {"汇总", {"汇总!A9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    const std::string saved = dir + "/saved.xlsx";
    {
      office::Application app = office::Application::Create();
      office::Workbook wb = app.GetWorkbooks().Open(source);
      ASSERT_TRUE(wb.IsAttached()) << app.LastError();
      office::Worksheet ws = wb.GetWorksheets().Item(c.sheet);
      ASSERT_TRUE(ws.IsAttached());
      // On the summary the input is B9, row 9 and column 2, because its A1 is a formula. On the
      // other sheets the input is A1.
      ws.Cells().Item(std::string(c.sheet) == "汇总" ? 9 : 1, std::string(c.sheet) == "汇总" ? 2 : 1).SetValue(11.0);
      ASSERT_TRUE(wb.SaveAs(saved)) << app.LastError();
      app.Quit();
    }
    const std::map<std::string, std::string> got = CachedResults(saved);
    ASSERT_EQ(got.size(), all.size());
    for (const auto& [cell, value] : got) {
      SCOPED_TRACE(cell);
      EXPECT_EQ(value, c.stale.count(cell) ? "None" : all.at(cell));
    }
  }
}

// LibreOffice's own reading of a workbook the suite changed: the summary sheet (the first,
// which a conversion to CSV writes) as LibreOffice computes it.
TEST(XlsxStaleResults, LibreOfficeShowsNewResultsAcrossChineseSheetNames) {
  const std::string soffice = office::FindOfficeConverter();
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/setup installs it";
  const std::string dir = quortest::FreshDir("stalelibre");
  // The changed book gets a name of its own, so the source with the old results stays as it was,
  // and the converted file is called changed.csv after it.
  const std::string source = dir + "/names.xlsx", saved = dir + "/changed.xlsx";
  std::string out;
  ASSERT_TRUE(quortest::MakeWorkbook(source, NamedSheets(), out)) << out;
  {
    office::Application app = office::Application::Create();
    office::Workbook wb = app.GetWorkbooks().Open(source);
    ASSERT_TRUE(wb.IsAttached()) << app.LastError();
    office::Worksheets sheets = wb.GetWorksheets();
    // One input on each of the five sheets changes, so A1 to A8 of the summary all need new
    // results; B9 stays 4, and A9 stays 8.
    sheets.Item("数据").Cells().Item(1, 1).SetValue(30.25);
    sheets.Item("O'Brien 2").Cells().Item(1, 1).SetValue(50.0);
    sheets.Item("Данные").Cells().Item(1, 1).SetValue(2.0);
    sheets.Item("2024").Cells().Item(1, 1).SetValue(8.0);
    sheets.Item("Sheet.v_1").Cells().Item(1, 1).SetValue(4.5);
    ASSERT_TRUE(wb.SaveAs(saved)) << app.LastError();
    app.Quit();
  }
  const quortest::ProgramResult r = quortest::RunArgv(
      {soffice, "-env:UserInstallation=file://" + dir + "/profile", "--headless", "--norestore", "--convert-to",
       "csv", "--outdir", dir + "/csv", saved});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The expected figures follow from the new inputs: 30.25 * 2 = 60.5 twice, 50 + 1 = 51, 2 * 3 =
  // 6, 8 + 1 = 9, 4.5 * 2 = 9, three times 30.25 = 90.75 and 60.5 * 2 = 121. An old cached result
  // would show as 20 in the first row. Column B is filled only in row 9, so the other rows end in
  // a comma with nothing after it.
  const std::string csv = quortest::ReadFile(dir + "/csv/changed.csv");
  // A1..A9 of the summary, then B9 beside A9.
  EXPECT_EQ(csv, "60.5,\n60.5,\n51,\n6,\n9,\n9,\n90.75,\n121,\n8,4\n");
}

}  // namespace stale_results
