#pragma once
// A headless grid of known sizes and the application object fonts and painting need.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "QuorGrid/grid/CGridModel.h"
#include "platform/NumText.h"

namespace gridtest {

inline void EnsureApp() {
  static QGuiApplication* app = [] {
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (!qpa || !*qpa) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "gridpaint_tests";
    static char* argv[] = {name, nullptr};
    auto* created = new QGuiApplication(argc, argv);
    plat::KeepNumericC();
    return created;
  }();
  (void)app;
}

// rows x cols cells, one fixed row and column; fixed sizes 24 x 20, others 50 x 20,
// in a 300 x 200 client area.
inline void Layout(CGridModel& g, int fixedW = 24, int w = 50, int h = 20) {
  for (int c = 0; c < g.GetColumnCount(); ++c) g.SetColumnWidthRaw(c, c < g.GetFixedColumnCount() ? fixedW : w);
  for (int r = 0; r < g.GetRowCount(); ++r) g.SetRowHeightRaw(r, h);
  g.SetClientSize(300, 200);
}

inline QImage Paint(CGridModel& g, int w = 300, int h = 200) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  QPainter p(&img);
  g.OnDraw(&p);
  p.end();
  return img;
}

inline QRgb Rgb(COLORREF c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace gridtest
