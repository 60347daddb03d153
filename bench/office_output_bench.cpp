// Script output through the registry as a run calls it: table cells, a Word report
// of many paragraphs with replacements, a sheet copied into the run's workbook.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CRunJSOffice.h"
#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"
#include "platform/NumText.h"
#include "platform/OfficeExcel.h"

namespace {

// Drives script functions by name through the registry, with all parameters as text. Each timed
// pass opens a RunScope, which gives the running script an output object of its own, so tables,
// reports and workbooks do not pile up from pass to pass. The calls then fill that output, and the
// scope's end resets and detaches it.
void Call(const std::string& name, const std::vector<std::string>& params) {
  STDGlobeInfo()->RunFunction("QC_" + name, params, nullptr, 0);
}

struct RunScope {
  CRunJScriptOut out;
  RunScope() {
    CRunJSOffice::InstallOfficeBackend();
    RunningScript()->m_pOut = &out;
  }
  // The body runs before the member out is destroyed, so the shared pointer is cleared while its
  // target still exists.
  ~RunScope() {
    out.Reset();
    RunningScript()->m_pOut = nullptr;
  }
};

void BM_TableCells(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RunScope run;
    Call("tableRowCol", {plat::CFormat("%d", rows), "20"});
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 20; ++c) {
        const std::string rt = plat::CFormat("%d", r), ct = plat::CFormat("%d", c);
        // Cell 3, 7 gets the text "3:7". Turning the numbers into text is timed, and a write with
        // its read-back counts as one item.
        Call("tableSetV", {"txt", rt + ":" + ct, rt, ct});
        Call("tableGetV", {"txt", rt, ct});
      }
    benchmark::DoNotOptimize(run.out.m_table.m_nRow);
  }
  state.SetItemsProcessed(state.iterations() * rows * 20);
}
BENCHMARK(BM_TableCells)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WordReport(benchmark::State& state) {
  const int paras = static_cast<int>(state.range(0));
  for (auto _ : state) {
    RunScope run;
    for (int i = 0; i < paras; ++i)
      Call("wordAdd", {plat::CFormat("line %d of the [[V]] report\n", i)});
    Call("wordReplace", {"[[V]]", "volume"});
    // Looks for the word that the replacement has just put in, so it must come after wordReplace.
    Call("wordFont", {"volume", "bold", "1"});
    benchmark::DoNotOptimize(STDGlobeInfo()->GetResult(0));
  }
  state.SetItemsProcessed(state.iterations() * paras);
}
BENCHMARK(BM_WordReport)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ExcelSheetCopy(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string path = plat::UniqueTempPath("bench", ".xlsx");
  {
    // The source workbook is made once, untimed, and saved before the application quits.
    plat::office::Application app = plat::office::Application::Create();
    plat::office::Workbook wb = app.GetWorkbooks().Add();
    plat::office::Range cells = wb.ActiveSheet().Cells();
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= 10; ++c) cells.Item(r, c).SetValue(r * 100.0 + c);
    wb.SaveAs(path);
    app.Quit();
  }
  for (auto _ : state) {
    RunScope run;
    Call("excelOpen", {path, "1", "1", "1", "1"});
    benchmark::DoNotOptimize(STDGlobeInfo()->GetResult(0));
  }
  // Only after the loop, since each pass opens the file again.
  std::filesystem::remove(path);
  state.SetItemsProcessed(state.iterations() * rows * 10);
}
BENCHMARK(BM_ExcelSheetCopy)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
