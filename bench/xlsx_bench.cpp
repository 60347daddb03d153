// A table of 10^5 cells with 10^3 merges exported to a workbook file and imported back.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "QuorGrid/CTableOffice.h"
#include "QuorGrid/CTableParam.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/UiHooks.h"

using namespace plat::office;

namespace {

constexpr int kRows = 1000, kCols = 100;

CTableParam MakeTable() {
  CTableParam t;
  for (int r = 0; r < kRows; ++r) {
    RowCell row;
    for (int c = 0; c < kCols; ++c) row.Add(sCellText(plat::CFormat("%d.%d", r, c)));
    t.Add(row);
  }
  t.m_nRow = kRows;
  t.m_nCol = kCols;
  t.m_aRowHeight.assign(kRows, 10.0);
  t.m_aColWidth.assign(kCols, 30.0);
  // 10^3 merges of two cells each, spread over the table.
  for (int k = 0; k < 1000; ++k) t.m_aHorUnion.Add(sUnion(k, (k % 49) * 2, (k % 49) * 2 + 1));
  return t;
}

// Export into a sheet and save it as .xlsx.
void BM_ExportXlsx(benchmark::State& state) {
  CTableParam t = MakeTable();
  const std::string path = plat::UniqueTempPath("bench", ".xlsx");
  for (auto _ : state) {
    Application app = Application::Create();
    Workbook wb = app.GetWorkbooks().Add();
    Worksheet ws = wb.ActiveSheet();
    if (!CTableOffice::WriteExcelFile(t, ws) || !wb.SaveAs(path)) state.SkipWithError("export failed");
    app.Quit();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);

// Open the .xlsx file and import the whole sheet into a table.
void BM_ImportXlsx(benchmark::State& state) {
  CTableParam t = MakeTable();
  const std::string path = plat::UniqueTempPath("bench", ".xlsx");
  {
    Application app = Application::Create();
    Workbook wb = app.GetWorkbooks().Add();
    Worksheet ws = wb.ActiveSheet();
    CTableOffice::WriteExcelFile(t, ws);
    wb.SaveAs(path);
    app.Quit();
  }
  for (auto _ : state) {
    CTableParam back;
    if (!CTableOffice::ReadExcelFile(back, path, 1) || back.m_nRow != kRows || back.m_aHorUnion.GetSize() != 1000)
      state.SkipWithError("import failed");
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_ImportXlsx)->Unit(benchmark::kMillisecond);

}  // namespace
