// Going to a far cell of a 10^6-row grid: the grid window scrolls to the cell in one
// step; Qt's own table view doing the same in the same run is the yardstick.
// Goal: any cell of 10^6 rows within 20 ms.
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <cstdlib>

#include "QuorGrid/ui/CGridCtrl.h"
#include "platform/NumText.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 4;

void EnsureApp() {
  static QApplication* app = [] {
    if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_grid_scroll";
    static char* argv[] = {name, nullptr};
    auto* created = new QApplication(argc, argv);
    plat::KeepNumericC();
    return created;
  }();
  (void)app;
}

// Rows to visit in turn: far apart, both ways.
constexpr int kTargets[] = {kRows - 1, 1, kRows / 2, kRows - 2, 3, kRows / 3};

CGridCtrl& Grid() {
  static CGridCtrl* grid = [] {
    EnsureApp();
    auto* g = new CGridCtrl(kRows, kColumns, 1, 1);
    g->resize(800, 600);
    for (int r = 0; r < kRows; ++r) g->SetRowHeightRaw(r, 22);
    for (int c = 0; c < kColumns; ++c) g->SetColumnWidthRaw(c, 70);
    g->ResetScrollBars();
    return g;
  }();
  return *grid;
}

void BM_GridGoToFarCell(benchmark::State& state) {
  CGridCtrl& grid = Grid();
  size_t i = 0;
  for (auto _ : state) {
    const int row = kTargets[i++ % std::size(kTargets)];
    grid.SetFocusCell(row, 2);
    grid.EnsureVisible(row, 2);
    benchmark::DoNotOptimize(grid.GetTopleftNonFixedCell().row);
  }
}
BENCHMARK(BM_GridGoToFarCell)->Unit(benchmark::kMillisecond);

class BigModel : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& = {}) const override { return kRows; }
  int columnCount(const QModelIndex& = {}) const override { return kColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::DisplayRole ? QVariant(index.row()) : QVariant();
  }
};

void BM_QTableViewGoToFarCell(benchmark::State& state) {
  EnsureApp();
  static BigModel model;
  static QTableView* view = [] {
    auto* v = new QTableView;
    v->setModel(&model);
    v->resize(800, 600);
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(22);
    return v;
  }();
  size_t i = 0;
  for (auto _ : state) {
    const QModelIndex index = model.index(kTargets[i++ % std::size(kTargets)], 2);
    view->setCurrentIndex(index);
    view->scrollTo(index);
    benchmark::DoNotOptimize(view->rowAt(0));
  }
}
BENCHMARK(BM_QTableViewGoToFarCell)->Unit(benchmark::kMillisecond);

}  // namespace
