// Script editor: find and replace over a 10^5-line script.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "QuorCtrl/editor/CCrystalEditView.h"
#include "QuorCtrl/editor/CCrystalTextBuffer.h"
#include "QuorCtrl/editor/CEditReplaceDlg.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char arg0[] = "bench_editor_find";
  static char* argv[] = {arg0, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

constexpr int kLines = 100000;

std::vector<std::string> Script() {
  std::vector<std::string> lines;
  lines.reserve(kLines);
  for (int i = 0; i < kLines; ++i) {
    if (i % 1000 == 999)
      lines.push_back("local target_" + std::to_string(i) + " = Target(x, y) -- marked");
    else
      lines.push_back("local value_" + std::to_string(i) + " = math.floor(x * " + std::to_string(i % 97) +
                      ") + offset");
  }
  return lines;
}

struct Editor {
  CCrystalTextBuffer buffer;
  std::unique_ptr<CCrystalEditView> view;
  Editor() {
    App();
    buffer.InitNew();
    buffer.Load(Script());
    view = std::make_unique<CCrystalEditView>();
    view->resize(640, 480);
    view->AttachToBuffer(&buffer);
  }
  ~Editor() { view->DetachFromBuffer(); }
};

// A search that finds nothing walks every line once.
void BM_FindMissWholeText(benchmark::State& state) {
  Editor e;
  const uint32_t flags = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    QPoint at;
    benchmark::DoNotOptimize(e.view->FindTextW("no_such_name", QPoint(0, 0), flags, true, &at));
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_FindMissWholeText)
    ->Arg(0)
    ->Arg(CCrystalTextView::FIND_MATCH_CASE)
    ->Arg(CCrystalTextView::FIND_WHOLE_WORD | CCrystalTextView::FIND_MATCH_CASE)
    ->Unit(benchmark::kMillisecond);

// Stepping through all 100 occurrences, as repeated F3 presses do.
void BM_FindNextThroughText(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    QPoint from(0, 0), at;
    int found = 0;
    while (e.view->FindTextW("Target", from, 0, false, &at)) {
      ++found;
      from = QPoint(at.x() + 6, at.y());
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindNextThroughText)->Unit(benchmark::kMillisecond);

// Replace All through the dialog: 500 replacements a press, in one undo group.
void BM_ReplaceAll500(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<Editor>();
    auto dlg = std::make_unique<CEditReplaceDlg>(e->view.get());
    dlg->m_sFindWhat = "offset";
    dlg->m_sReplaceWith = "base_offset";
    dlg->m_nReplaceScope = 1;
    dlg->m_bSelectionScopeAllowed = false;
    dlg->OnInitDialog();
    state.ResumeTiming();
    dlg->OnReplaceAllButton();
    benchmark::DoNotOptimize(e->buffer.GetLineLength(0));
    state.PauseTiming();
    dlg.reset();
    e.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReplaceAll500)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
