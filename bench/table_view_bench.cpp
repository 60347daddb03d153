// A table view of 10^5 rows: opening it and scrolling it page by page, with Qt's own
// table widget doing the same in the same run as the yardstick; and the paged picture
// grid stepping through 10^5 pictures, of which it only ever lays out one page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include "QuorFrame/ui/CViewQuorGrid.h"
#include "QuorFrame/ui/CViewTable.h"
#include "QuorGrid/CTableParam.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "platform/NumText.h"

namespace {

constexpr int kRows = 100000;

void EnsureApp() {
  static QApplication* app = [] {
    if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM"))
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "table_view_bench";
    static char* argv[] = {name, nullptr};
    auto* created = new QApplication(argc, argv);
    plat::KeepNumericC();
    return created;
  }();
  (void)app;
}

const CTableParam& Table() {
  static const CTableParam table = [] {
    CTableParam t;
    t.m_nRow = kRows;
    t.m_nCol = 1;
    t.ReviseParam();
    for (int r = 0; r < kRows; ++r) t.SetItem(r, 0, "row " + std::to_string(r));
    return t;
  }();
  return table;
}

// Paints what the window shows now, as a screen would.
void Paint(QWidget& w, QImage& image) {
  QPainter p(&image);
  w.render(&p);
}

void BM_TableViewOpen(benchmark::State& state) {
  EnsureApp();
  for (auto _ : state) {
    state.PauseTiming();
    CTableParam copy = Table();
    state.ResumeTiming();
    CViewTable view;
    view.resize(800, 600);
    view.UpdateViewFromData(copy);
    benchmark::DoNotOptimize(view.GetGrid()->GetRowCount());
    state.PauseTiming();
    view.ForgetEdits();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TableViewOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_QtTableWidgetOpen(benchmark::State& state) {
  EnsureApp();
  for (auto _ : state) {
    QTableWidget w(kRows, 1);
    w.resize(800, 600);
    for (int r = 0; r < kRows; ++r)
      w.setItem(r, 0, new QTableWidgetItem(QString::fromStdString(Table()[r][0].m_sText)));
    benchmark::DoNotOptimize(w.rowCount());
  }
}
BENCHMARK(BM_QtTableWidgetOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

// One page down and its painting; at the end it starts over from the top.
template <class Scroll>
void PageDown(benchmark::State& state, QWidget& w, Scroll* area) {
  QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
  QScrollBar* bar = area->verticalScrollBar();
  for (auto _ : state) {
    int next = bar->value() + bar->pageStep();
    if (next > bar->maximum()) next = 0;
    bar->setValue(next);
    Paint(w, image);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_TableViewScrollPage(benchmark::State& state) {
  EnsureApp();
  CTableParam copy = Table();
  CViewTable view;
  view.resize(800, 600);
  view.UpdateViewFromData(copy);
  view.GetGrid()->ResetScrollBars();
  PageDown(state, view, view.GetGrid());
  view.ForgetEdits();
}
BENCHMARK(BM_TableViewScrollPage)->Unit(benchmark::kMillisecond);

void BM_QtTableWidgetScrollPage(benchmark::State& state) {
  EnsureApp();
  QTableWidget w(kRows, 1);
  w.resize(800, 600);
  for (int r = 0; r < kRows; ++r)
    w.setItem(r, 0, new QTableWidgetItem(QString::fromStdString(Table()[r][0].m_sText)));
  PageDown(state, w, &w);
}
BENCHMARK(BM_QtTableWidgetScrollPage)->Unit(benchmark::kMillisecond);

// The paged picture grid: 10^5 pictures, 4 x 5 a page; one page step with its painting.
void BM_PagedGridNextPage(benchmark::State& state) {
  EnsureApp();
  CViewQuorGrid grid;
  for (int i = 0; i < kRows; ++i) {
    ImageSetup item;
    item.m_sImgName = "p" + std::to_string(i);
    grid.m_Images.Add(item);
  }
  grid.m_dRowHeight = 60;
  grid.m_dColWidth = 80;
  grid.OnUpdateRowCol(4, 5);
  QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    grid.m_nCurPage = (grid.m_nCurPage + 1) % grid.m_nPageCount;
    grid.UpdatePageInfo();
    Paint(grid, image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["pages"] = grid.m_nPageCount;
}
BENCHMARK(BM_PagedGridNextPage)->Unit(benchmark::kMillisecond);

}  // namespace
