// The first opening of an image menu draws a shaded picture of every script. Each
// picture of the session now shares one off-screen context; beside it the same pictures
// with a context made for each (as before) and, as the peer, a bare list of painted
// cards (QPainter on images, no OpenGL). Run under Xvfb or on a display.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <string>
#include <vector>

#include "QuorView/ImageSetup.h"
#include "QuorView/JRect.h"
#include "QuorView/JSolid.h"
#include "QuorView/ui/CQuor3DCtrl.h"
#include "platform/QtOffscreenGL.h"

namespace {

constexpr int kPictures = 200;

void EnsureApp() {
  static QGuiApplication* app = [] {
    static int argc = 1;
    static char name[] = "picture_context_bench";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

// A script's picture: a few boxes on a site far from the origin.
ImageSetup Item(int i) {
  ImageSetup item;
  for (int k = 0; k < 4; ++k) {
    auto* s = new JSolid();
    s->CreateBox(2 + k, 2, 1 + (i % 5), 0);
    s->m_ptPosition = JPoint3d(5e5 + 3 * k, 4e6 + i % 7, 0);
    s->TransFace2Position();
    s->m_nColor = 1 + k;
    item.Database().m_ImageArray.Add(s);
  }
  return item;
}

void Pictures(benchmark::State& state, bool contextEach) {
  EnsureApp();
  std::vector<ImageSetup> items;
  for (int i = 0; i < kPictures; ++i) items.push_back(Item(i));
  JRect rect(0, 0, 100, 100);
  for (auto _ : state) {
    int made = 0;
    for (ImageSetup& item : items) {
      if (contextEach) {
        // What each picture paid before: a context of its own, made and released.
        plat::CQtOffscreenGL own;
        std::vector<std::uint8_t> rgba;
        if (own.Begin(100, 100)) own.End(rgba);
      }
      made += CQuor3DCtrl::SaveBitmap(item, "", rect, nullptr);
    }
    if (made != kPictures) {
      state.SkipWithError("a picture could not be drawn (no OpenGL here?)");
      break;
    }
  }
}
void BM_ShadedPictures200_SharedContext(benchmark::State& state) { Pictures(state, false); }
void BM_ShadedPictures200_ContextEach(benchmark::State& state) { Pictures(state, true); }
BENCHMARK(BM_ShadedPictures200_SharedContext)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadedPictures200_ContextEach)->Unit(benchmark::kMillisecond);

// The peer: 200 painted name cards of the same size.
void BM_PaintedCards200(benchmark::State& state) {
  EnsureApp();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (int i = 0; i < kPictures; ++i) {
      QImage card(100, 100, QImage::Format_RGB32);
      card.fill(QColor(0, 0, 128));
      QPainter p(&card);
      p.setPen(Qt::white);
      p.drawRect(2, 2, 95, 95);
      p.drawText(QRect(0, 0, 100, 100), Qt::AlignCenter, QString("script %1").arg(i));
      p.end();
      sum += card.pixel(50, 50);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PaintedCards200)->Unit(benchmark::kMillisecond);

}  // namespace
