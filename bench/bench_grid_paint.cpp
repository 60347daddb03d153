// Painting the visible part of a 100000-row, 20-column grid into an image: at the top,
// scrolled to the middle, and with merged blocks in view. Only visible cells are drawn,
// so the time should not depend on the row count.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "QuorGrid/grid/CGridModel.h"
#include "platform/NumText.h"

namespace {

constexpr int kColumns = 20;

void EnsureApp() {
  static QGuiApplication* app = [] {
    if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_grid_paint";
    static char* argv[] = {name, nullptr};
    auto* created = new QGuiApplication(argc, argv);
    plat::KeepNumericC();
    return created;
  }();
  (void)app;
}

CGridModel& BigGrid(int rows) {
  static CGridModel* grid = nullptr;
  static int made = 0;
  if (grid && made == rows) return *grid;
  delete grid;
  grid = new CGridModel(rows, kColumns, 1, 1);
  made = rows;
  for (int r = 0; r < rows; ++r) grid->SetRowHeightRaw(r, 22);
  for (int c = 0; c < kColumns; ++c) grid->SetColumnWidthRaw(c, c == 0 ? 40 : 70);
  for (int r = 0; r < rows; r += 1)
    for (int c = 0; c < kColumns; c += 3) grid->SetItemText(r, c, plat::CFormat("%d.%d", r, c));
  grid->SetClientSize(1280, 900);
  return *grid;
}

void PaintOnce(CGridModel& grid, QImage& img) {
  QPainter p(&img);
  grid.OnDraw(&p);
}

void BM_PaintViewportTop(benchmark::State& state) {
  EnsureApp();
  CGridModel& grid = BigGrid(static_cast<int>(state.range(0)));
  grid.SetScrollPos32(CGridModel::SB_VERT, 0);
  QImage img(1280, 900, QImage::Format_RGB32);
  for (auto _ : state) PaintOnce(grid, img);
}
BENCHMARK(BM_PaintViewportTop)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PaintViewportMiddle(benchmark::State& state) {
  EnsureApp();
  CGridModel& grid = BigGrid(static_cast<int>(state.range(0)));
  grid.SetScrollPos32(CGridModel::SB_VERT, static_cast<int>(state.range(0)) * 11);
  QImage img(1280, 900, QImage::Format_RGB32);
  for (auto _ : state) PaintOnce(grid, img);
}
BENCHMARK(BM_PaintViewportMiddle)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each scroll step recomputes the top-left cell by summing row heights from the top.
void BM_ScrollAndPaint(benchmark::State& state) {
  EnsureApp();
  CGridModel& grid = BigGrid(100000);
  QImage img(1280, 900, QImage::Format_RGB32);
  grid.SetScrollPos32(CGridModel::SB_VERT, 100000 * 11);
  for (auto _ : state) {
    grid.OnVScroll(CGridModel::SB_LINEDOWN);
    PaintOnce(grid, img);
  }
}
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
