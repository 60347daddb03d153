// Opening a run-time script window of five panes over a script of 200 variables on the
// offscreen platform: from the run collector's description to a window laid out and
// shown, and closed again. Beside it the least such a window costs in Qt: a dialog with
// five child widgets, one a 200-row table filled with the same texts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTableWidget>
#include <cstdlib>
#include <string>

#include "QuorFrame/CRunJScriptOut.h"
#include "QuorFrame/JScript.h"
#include "QuorFrame/JVariable.h"
#include "QuorFrame/ui/CDlgScriptWindow.h"

namespace {

constexpr int kRows = 200;

QApplication& App() {
  static int argc = 1;
  static char arg0[] = "scriptwnd_bench";
  static char* argv[] = {arg0, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

JScript MakeScript() {
  JScript s;
  for (int i = 0; i < kRows; ++i) {
    JVariable v(i % 3 == 0 ? 1 : 0, i % 3 == 0 ? "text " + std::to_string(i) : std::to_string(i),
                "v" + std::to_string(i), "Value " + std::to_string(i));
    s.m_variables.Add(v);
  }
  return s;
}

void BM_OpenScriptWindow(benchmark::State& state) {
  App();
  JScript script = MakeScript();
  CRunJScriptOut out(script);
  out.m_saDialog = {"window=||=0,0,900,600,1,1,1=||=Bench",
                    "view=||==||==||==||=0",
                    "input=||==||==||=edit=act::0>>1=||=0",
                    "button=||==||=Run,act::0>>1|Save,save=||==||=0",
                    "option=||==||==||==||=0",
                    "table_op=||=0,0,200,30,0,0,0=||==||==||=0"};
  for (auto _ : state) {
    auto* wnd = new CDlgScriptWindow(CDlgScriptWnd::kTemplateWindow, nullptr);
    CDlgScriptWindow::InitDlg(wnd, script, out, nullptr, 0, 1);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(wnd->m_arWnd.size());
    state.counters["panes"] = static_cast<double>(wnd->m_arWnd.size());
    delete wnd;
  }
}
BENCHMARK(BM_OpenScriptWindow)->Unit(benchmark::kMillisecond);

void BM_BareQtDialog(benchmark::State& state) {
  App();
  for (auto _ : state) {
    auto* dlg = new QDialog;
    dlg->resize(900, 600);
    auto* table = new QTableWidget(kRows, 2, dlg);
    table->setGeometry(600, 30, 297, 510);
    for (int i = 0; i < kRows; ++i) {
      table->setItem(i, 0, new QTableWidgetItem(QString("Value %1").arg(i)));
      table->setItem(i, 1, new QTableWidgetItem(QString::number(i)));
    }
    for (int k = 0; k < 4; ++k) (new QWidget(dlg))->setGeometry(k * 10, 0, 100, 100);
    dlg->show();
    QCoreApplication::processEvents();
    delete dlg;
  }
}
BENCHMARK(BM_BareQtDialog)->Unit(benchmark::kMillisecond);

}  // namespace
