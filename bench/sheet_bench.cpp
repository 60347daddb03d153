// The table plug-in: drawing a 1,000 x 20 table into a drawing, recognising it from its
// lines and texts (linear in the entities: compare the row counts), and reading a
// worksheet of 10^5 cells beside the office layer's own opening and reading of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "QuorGrid/CTableParam.h"
#include "Quorsheet/CDrawCADTable.h"
#include "Quorsheet/CPickCADTable.h"
#include "cadhost/AcDbDatabase.h"
#include "platform/Folders.h"
#include "platform/OfficeExcel.h"
#include "platform/UiHooks.h"

namespace {

// Cell texts count up row by row: with 20 columns, row 3, column 4 holds "64". The counts and the
// single height and width are set before ReviseParam, and cells are reached only after it.
CTableParam Table(int rows, int cols) {
  CTableParam t;
  t.m_nRow = rows;
  t.m_nCol = cols;
  t.m_aRowHeight.push_back(8.0);
  t.m_aColWidth.push_back(20.0);
  t.ReviseParam();
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) t.GetItemPtr(i, j)->m_sText = std::to_string(i * cols + j);
  // Merges columns 0 and 1 of every tenth row, so 250 rows carry 25 merges and 1000 rows carry
  // 100.
  for (int i = 0; i < rows; i += 10) t.m_aHorUnion.Add(sUnion(i, 0, 1));
  return t;
}

// Makes its own database the working one for as long as it lives.
struct Drawing {
  Drawing() : db(true, true) {
    before = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&db);
  }
  // The destructor body runs before the members are destroyed, so the previous working database is
  // back in place before db goes away.
  ~Drawing() { acdbHostApplicationServices()->setWorkingDatabase(before); }
  AcDbDatabase db;
  AcDbDatabase* before = nullptr;
};

void BM_DrawTable(benchmark::State& state) {
  const CTableParam table = Table(static_cast<int>(state.range(0)), 20);
  for (auto _ : state) {
    // A new drawing, a copy of the table and the layer set-up are made with the clock stopped.
    // Each pass thus draws into an empty database, and only DrawTable is timed.
    state.PauseTiming();
    auto* d = new Drawing;
    CTableParam t = table;
    CDrawCADTable drawer;
    drawer.InitLayerAndScale(&d->db);
    state.ResumeTiming();
    AcArray<AcDbObjectId> ids = drawer.DrawTable(AcGePoint3d(500000, 4000000, 0), t, &d->db, 0, 0);
    benchmark::DoNotOptimize(ids.length());
    // Tearing down the drawing grows with its entities, so it is kept out of the figure too.
    state.PauseTiming();
    delete d;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 20);
}
BENCHMARK(BM_DrawTable)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// The table is drawn once, ahead of the loop, and every pass picks the same ids with a fresh
// picker and result.
void BM_RecogniseTable(benchmark::State& state) {
  Drawing d;
  CTableParam t = Table(static_cast<int>(state.range(0)), 20);
  CDrawCADTable drawer;
  drawer.InitLayerAndScale(&d.db);
  AcArray<AcDbObjectId> ids = drawer.DrawTable(AcGePoint3d(500000, 4000000, 0), t, &d.db, 0, 0);
  for (auto _ : state) {
    CPickCADTable pick;
    CTableParam read;
    benchmark::DoNotOptimize(pick.PickTable(read, ids, &d.db));
  }
  // Items here are entities, not cells, so the rates at 250 and 1000 rows should stay close if the
  // work is linear.
  state.SetItemsProcessed(state.iterations() * ids.length());
}
BENCHMARK(BM_RecogniseTable)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

// 5,000 rows of 20 formatted numbers.
const std::string& Workbook() {
  // Built on the first call only; both reading benchmarks call this before their loops, so writing
  // is never timed.
  static const std::string path = [] {
    const std::string p = plat::UniqueTempPath("sheetbench", ".xlsx");
    plat::office::Application app = plat::office::Application::Create();
    plat::office::Workbook book = app.GetWorkbooks().Add();
    plat::office::Range cells = book.ActiveSheet().Cells();
    // Rows and columns count from 1: the first cell is 1.25, the last 1270.
    for (int r = 1; r <= 5000; ++r)
      for (int c = 1; c <= 20; ++c) cells.Item(r, c).SetValue(r * 0.25 + c);
    // Makes the shown text differ from the plain number: 1.5 reads as "1.50".
    cells.Item(1, 1).Resize(5000, 20).SetNumberFormat("0.00");
    book.SaveAs(p);
    app.Quit();
    return p;
  }();
  return path;
}

// Silent progress and messages.
struct Quiet : plat::HeadlessUiHost {
  Quiet() { echo = false; }
};

// Starting the application, opening the book and quitting are all timed, along with one Text call
// per cell.
void BM_OfficeOpenAndReadTexts(benchmark::State& state) {
  const std::string& path = Workbook();
  for (auto _ : state) {
    plat::office::Application app = plat::office::Application::Create();
    plat::office::Workbook book = app.GetWorkbooks().Open(path, 0, true);
    plat::office::Range cells = book.ActiveSheet().Cells();
    size_t n = 0;
    for (int r = 1; r <= 5000; ++r)
      for (int c = 1; c <= 20; ++c) n += cells.Item(r, c).Text().size();
    benchmark::DoNotOptimize(n);
    app.Quit();
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_OfficeOpenAndReadTexts)->Unit(benchmark::kMillisecond);

void BM_SheetRead(benchmark::State& state) {
  const std::string& path = Workbook();
  Quiet quiet;
  plat::SetUiHost(&quiet);
  for (auto _ : state) {
    CTableParam t;
    benchmark::DoNotOptimize(CPickCADTable::ReadExcelFile(t, path, 0));
  }
  // The host is a local object, so it is unset before the function returns.
  plat::SetUiHost(nullptr);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_SheetRead)->Unit(benchmark::kMillisecond);

}  // namespace
