// Workbooks: the .xlsx reader behind the spreadsheet objects, and saving what it read
// back over its own package.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/Folders.h"
#include "platform/OfficeExcel.h"

using namespace plat::office;

QUOR_FUZZ_SEEDS() {
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Add();
  Range c = wb.ActiveSheet().Cells();
  c.Item(1, 1).SetValue("名称 & <x>");
  c.Item(1, 1).Resize(1, 2).Merge();
  c.Item(2, 1).SetValue(512345.125);
  c.Item(2, 2).SetFormula("=A2*2");
  c.Item(2, 1).SetColumnWidth(30);
  c.Item(3, 1).GetFont().SetBold(true);
  const std::string path = quorfuzz::ScratchDir() + "/seed.xlsx";
  std::string bytes;
  if (wb.SaveAs(path) && plat::ReadWholeFile(path, bytes)) quorfuzz::Seed("book.xlsx", bytes);
  app.Quit();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = quorfuzz::InputFile(data, size, "input.xlsx");
  Application app = Application::Create();
  Workbook wb = app.GetWorkbooks().Open(path);
  if (wb.IsAttached()) {
    Worksheet ws = wb.ActiveSheet();
    (void)ws.UsedRange().Address();
    (void)ws.Cells().Item(1, 1).Text();
    ws.Cells().Item(1, 1).SetValue(1.5);
    wb.SaveAs(quorfuzz::ScratchDir() + "/resaved.xlsx");
  }
  app.Quit();
  return 0;
}
