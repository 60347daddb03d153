// Workbooks: the .xlsx reader behind the spreadsheet objects, and saving what it read
// back over its own package. An input that is a ZIP package is opened as it is; any
// other input is the markup of a worksheet, then, after NUL bytes, of its shared strings
// and styles, put into a package of their own, so that mutations reach the markup
// readers past the packages' checksums.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "QuorStd/ZipKit.h"
#include "platform/Folders.h"
#include "platform/OfficeExcel.h"

using namespace plat::office;

namespace {

// The order is shared by both directions: PackageOf hands out the NUL-separated pieces of an input
// in it, and the seed function joins the parts of a saved book in it. The names also have to agree
// with the relationship targets written in PackageOf, since those lead from the workbook to these
// parts.
const char* const kParts[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"};

// A package of the given parts written with the suite's ZIP writer; its path, or "".
std::string Package(const std::vector<std::pair<std::string, std::string>>& parts) {
  const std::string dir = quorfuzz::ScratchDir() + "/parts";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string path = quorfuzz::ScratchDir() + "/input.xlsx";
  HZIP h = CreateZipZ(path, 0, ZIP_FILENAME);
  if (!h) return std::string();
  int k = 0;
  // Each part is first written to a scratch file named by its position (0, 1, 2 and so on),
  // because part names hold slashes and brackets; the real name is given only to ZipAdd.
  for (const auto& [name, bytes] : parts) {
    const std::string file = dir + "/" + std::to_string(k++);
    // A part that cannot be written is left out and the others still go in, so the result may be a
    // package with a part missing.
    if (plat::WriteFileAtomic(file, bytes)) ZipAdd(h, name, file, 0, ZIP_FILENAME);
  }
  // The archive is closed on this path whatever happened to the parts, and the path is handed out
  // only when closing succeeded. The caller therefore has to test for an empty string.
  return CloseZipZ(h) == ZR_OK ? path : std::string();
}

// The workbook around a worksheet, its shared strings and styles.
std::string PackageOf(const std::string& input) {
  // Ends in a slash so that a relationship type is made by appending its last word. The namespace
  // bound to the prefix r is the same text without that slash, hence the substr below.
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  std::vector<std::pair<std::string, std::string>> parts = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
      {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
           rel.substr(0, rel.size() - 1) + "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
       "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/></Relationships>"}};
  // Start of the next piece. For the input A NUL B (3 bytes) the worksheet gets A and at becomes
  // 2; the shared strings get B and at becomes 4, which is past the end, so no styles part is
  // added although the relationships still name one.
  size_t at = 0;
  for (const char* name : kParts) {
    // Equal to the size is still allowed: an input that ends in NUL gives one more, empty part,
    // and an empty input gives an empty worksheet. One further and substr would throw
    // out_of_range.
    if (at > input.size()) break;
    size_t nul = input.find('\0', at);
    if (nul == std::string::npos) nul = input.size();
    parts.emplace_back(name, input.substr(at, nul - at));
    // Steps over the separator. After the last piece this lands at size + 1, which is what ends
    // the loop. Whatever follows a third NUL is not used.
    at = nul + 1;
  }
  return Package(parts);
}

}  // namespace

// Builds one book through the object model and stores it twice, as a package and as bare markup,
// so that both branches of the fuzz entry start from well-formed input. A third seed is written by
// hand.
QUOR_FUZZ_SEEDS() {
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Add();
  Range c = wb.ActiveSheet().Cells();
  // Characters outside ASCII together with ones that XML has to escape.
  c.Item(1, 1).SetValue("名称 & <x>");
  c.Item(1, 1).Resize(1, 2).Merge();
  c.Item(2, 1).SetValue(512345.125);
  c.Item(2, 2).SetFormula("=A2*2");
  c.Item(2, 1).SetColumnWidth(30);
  c.Item(3, 1).GetFont().SetBold(true);
  c.Item(4, 1).SetRowHeight(0);
  const std::string path = quorfuzz::ScratchDir() + "/seed.xlsx";
  std::string bytes;
  if (wb.SaveAs(path) && plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("book.xlsx", bytes);
  app.Quit();
  // The same book's markup, for the markup mode.
  std::string markup;
  // Works on the saved file, not on the live objects, so the markup seed holds what the writer
  // really put into the package.
  if (HZIP h = OpenZipU(path, 0, ZIP_FILENAME)) {
    ZIPENTRY count;
    // Index -1 asks about the archive as a whole; the number of entries comes back in count.index
    // and bounds the search below.
    GetZipItemW(h, -1, &count);
    for (const char* name : kParts) {
      // Stays empty when the book has no such entry. The separator is still added, so the parts
      // after it keep their places.
      std::string part;
      for (int i = 0; i < count.index; ++i) {
        ZIPENTRY e;
        const std::string file = quorfuzz::ScratchDir() + "/seedpart";
        if (GetZipItemW(h, i, &e) == ZR_OK && e.name == name && UnzipItem(h, i, file, 0, ZIP_FILENAME) == ZR_OK)
          plat::ReadWholeFile(file, part);
      }
      // The char '\0' adds one real NUL byte, where the literal "\0" would add nothing. The one
      // after the styles is harmless, as PackageOf stops after three pieces.
      markup += part + '\0';
    }
    CloseZipU(h);
    quorfuzz::Seed("book-markup.xml", markup);
  }
  // Rows and cells with markup the model does not own, inline and rich strings, shared
  // formulas.
  quorfuzz::Seed("rows-markup.xml",
                 std::string("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\"><cols>"
                             "<col min=\"1\" max=\"2\" width=\"12\" style=\"1\" customWidth=\"1\"/></cols><sheetData>"
                             "<row r=\"1\" spans=\"1:3\" s=\"1\" customFormat=\"1\" ht=\"20\" hidden=\"1\" x14ac:dyDescent=\"0.25\">"
                             "<c r=\"A1\" ph=\"1\" s=\"1\"><v>512345.5</v></c>"
                             "<c r=\"B1\" cm=\"1\"><f t=\"array\" ref=\"B1:B2\">A1:A2*2</f><v>1</v></c>"
                             "<c r=\"C1\" t=\"e\" vm=\"1\"><v>#VALUE!</v><extLst><ext uri=\"{Q}\"/></extLst></c></row>"
                             "<row r=\"2\" outlineLevel=\"1\"><c r=\"A2\" t=\"inlineStr\"><is><r><rPr><b/></rPr><t>a&amp;</t></r></is></c>"
                             "<c r=\"B2\"><f t=\"shared\" ref=\"B2:B3\" si=\"0\">A2+$A$1</f><v>0</v></c><c r=\"C2\" t=\"s\"><v>0</v></c>"
                             "<extLst><ext uri=\"{R}\"/></extLst></row>"
                             "<row r=\"3\"><c r=\"B3\"><f t=\"shared\" si=\"0\"/></c><c t=\"b\"><v>1</v></c><!-- c --></row>"
                             "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"D1:E2\"/></mergeCells></worksheet>") +
                     '\0' +
                     "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>x</t>"
                     "<rPh sb=\"0\" eb=\"1\"><t>y</t></rPh></si><si/></sst>" + '\0' +
                     "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                     "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                     "<fills count=\"3\"><fill/><fill/><fill><patternFill patternType=\"solid\"/></fill></fills>"
                     "<cellXfs count=\"2\"><xf fontId=\"0\"/><xf fontId=\"0\" fillId=\"2\"/></cellXfs></styleSheet>");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Built with an explicit length, because the NUL bytes inside the input are separators and must
  // survive.
  const std::string input(reinterpret_cast<const char*>(data), size);
  // rfind with position 0 tests the start of the input only. Two matching letters are enough: a
  // damaged archive that begins with PK also goes to the reader unchanged.
  const std::string path = input.rfind("PK", 0) == 0 ? quorfuzz::InputFile(data, size, "input.xlsx") : PackageOf(input);
  // No package could be made, so there is nothing to open; the application does not exist yet and
  // needs no Quit.
  if (path.empty()) return 0;
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Open(path);
  // An input the reader refuses is an ordinary outcome. The checks below apply only to a book that
  // did open.
  if (wb.IsAttached()) {
    Worksheet ws = wb.ActiveSheet();
    (void)ws.UsedRange().Address();
    (void)ws.Cells().Item(1, 1).Text();
    // These two edits make the save combine changed cells and rows with whatever markup was read
    // from the input.
    ws.Cells().Item(1, 1).SetValue(1.5);
    ws.Cells().Item(2, 2).SetRowHeight(3);
    wb.SaveAs(quorfuzz::ScratchDir() + "/resaved.xlsx");
    // What was saved opens again.
    Workbook again = app.GetWorkbooks().Open(quorfuzz::ScratchDir() + "/resaved.xlsx");
    // A book that opened once must open again after saving. The trap turns a broken result, which
    // would otherwise pass unnoticed, into a crash the fuzzer records.
    if (!again.IsAttached()) __builtin_trap();
  }
  app.Quit();
  return 0;
}
