// The 2-D drawing view offscreen: a repaint of 10^5 lines at survey coordinates (ms per
// frame), and the response to a wheel zoom and to a pan step (each repaints at once).
// The peer: the same lines drawn bare with QPainter into an image of the same size,
// mapped the same way.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "QuorFrame/ui/CViewDraw.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "platform/NumText.h"

namespace {

constexpr int kW = 1024, kH = 768;
constexpr double kX0 = 5e5, kY0 = 4e6;

void EnsureApp() {
  static QApplication* app = [] {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
      std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    static int argc = 1;
    static char name[] = "drawview_bench";
    static char* argv[] = {name, nullptr};
    auto* created = new QApplication(argc, argv);
    plat::KeepNumericC();
    // Every entity is drawn, as a view of this size is asked to.
    JImageArray::SetDrawLimits(10000000, 0);
    return created;
  }();
  (void)app;
}

struct Seg {
  double x1, y1, x2, y2;
};

// Short lines of random direction over a 2 km square.
std::vector<Seg> Segments(int n) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> pos(0, 2000), step(-15, 15);
  std::vector<Seg> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double x = kX0 + pos(rng), y = kY0 + pos(rng);
    out.push_back({x, y, x + step(rng), y + step(rng)});
  }
  return out;
}

std::unique_ptr<CViewDraw> MakeView(int n) {
  EnsureApp();
  auto view = std::make_unique<CViewDraw>();
  view->setAttribute(Qt::WA_DontShowOnScreen);
  view->resize(kW, kH);
  view->show();
  view->OnActivateView(true);
  for (const Seg& s : Segments(n)) {
    auto* line = new JLine(JPoint3d(s.x1, s.y1, 0), JPoint3d(s.x2, s.y2, 0), std::string());
    line->m_nColor = 1 + static_cast<int>(s.x1) % 7;
    view->Add(line);
  }
  view->Init();
  QCoreApplication::processEvents();
  return view;
}

void BM_DrawViewRepaint(benchmark::State& state) {
  auto view = MakeView(static_cast<int>(state.range(0)));
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    view->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawViewRepaint)->Arg(100000)->Unit(benchmark::kMillisecond);

// Peer: the same lines, same colours cycle, drawn straight with QPainter.
void BM_QPainterLinesPeer(benchmark::State& state) {
  EnsureApp();
  const std::vector<Seg> segs = Segments(static_cast<int>(state.range(0)));
  const double z = 2000.0 / kH * 1.1;  // about the fitted view's scale
  const double cx = kX0 + 1000, cy = kY0 + 1000;
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  const QColor colours[7] = {Qt::red,  Qt::yellow,  Qt::green, Qt::cyan,
                             Qt::blue, Qt::magenta, Qt::white};
  for (auto _ : state) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::black);
    for (const Seg& s : segs) {
      p.setPen(QPen(colours[static_cast<int>(s.x1) % 7], 0));
      p.drawLine(QPointF(kW / 2.0 + (s.x1 - cx) / z, kH / 2.0 - (s.y1 - cy) / z),
                 QPointF(kW / 2.0 + (s.x2 - cx) / z, kH / 2.0 - (s.y2 - cy) / z));
    }
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QPainterLinesPeer)->Arg(100000)->Unit(benchmark::kMillisecond);

// One wheel notch (in and out by turns) about a point off the centre, with the repaint
// the view does at once.
void BM_DrawViewWheelZoom(benchmark::State& state) {
  auto view = MakeView(static_cast<int>(state.range(0)));
  const QPointF at(300, 250);
  int delta = 120;
  for (auto _ : state) {
    QWheelEvent e(at, at, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.get(), &e);
    delta = -delta;
  }
}
BENCHMARK(BM_DrawViewWheelZoom)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One step of a middle-button pan (back and forth), with its repaint.
void BM_DrawViewPanStep(benchmark::State& state) {
  auto view = MakeView(static_cast<int>(state.range(0)));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(400, 300), QPointF(400, 300),
                    Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
  QApplication::sendEvent(view.get(), &press);
  int x = 400;
  for (auto _ : state) {
    x = x == 400 ? 410 : 400;
    QMouseEvent move(QEvent::MouseMove, QPointF(x, 300), QPointF(x, 300), Qt::NoButton,
                     Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &move);
  }
}
BENCHMARK(BM_DrawViewPanStep)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
