// Laying out a 1 MB HTML page: styled paragraphs, links, rules and tables, wrapped at
// a fixed width (the measuring pass), and drawing the prepared page into a picture.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <string>

#include "QuorCtrl/html/CPPHtmlDrawer.h"

namespace {

// Generates a page of repeated sections and times the two stages of showing it. PrepareOutput
// measures the page at a maximum width and yields its size; DrawPreparedOutput then paints what
// was prepared, so it has to come second. App() runs first in both cases because painting text
// needs the Qt application object.
QGuiApplication& App() {
  // Qt keeps references to argc and argv, so they must live as long as the application.
  static int argc = 1;
  static char arg0[] = "bench_html";
  static char* argv[] = {arg0, nullptr};
  // Qt reads this variable while the application is constructed, so it is set before that. An
  // empty value counts as unset.
  if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(argc, argv);
  return app;
}

std::string Page(std::size_t bytes) {
  std::string html;
  // Whole sections are added until the size is reached, so the page ends slightly longer than
  // asked.
  for (int n = 0; html.size() < bytes; ++n) {
    html += "<h2>Section " + std::to_string(n) + "</h2>";
    html += "Plain words of a paragraph with <b>bold</b>, <i>italic</i> and <font color=#336699>coloured</font> text, "
            "a <a href=\"https://example.org/" + std::to_string(n) + "\">link</a> and &amp; entities &copy; here. ";
    html += "<span class=cpp-comment>more words that wrap across the line at the maximum width of the page</span><br>";
    // Sections 0, 10, 20 get a table and 0, 7, 14 a rule; section 70 gets both.
    if (n % 10 == 0)
      html += "<table border=1 cellpadding=2><tr><td>cell one</td><td width=80>cell two</td></tr>"
              "<tr><td colspan=2>a spanning cell</td></tr></table>";
    if (n % 7 == 0) html += "<hr width=50%>";
  }
  return html;
}

void BM_HtmlPrepare1MB(benchmark::State& state) {
  App();
  const std::string page = Page(1 << 20);
  CPPHtmlDrawer drawer;
  drawer.SetMaxWidth(800);
  QImage probe(1, 1, QImage::Format_ARGB32);
  QSize size;
  for (auto _ : state) {
    QPainter p(&probe);
    drawer.PrepareOutput(&p, page, &size);
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
  state.counters["height_px"] = size.height();
}
BENCHMARK(BM_HtmlPrepare1MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HtmlDrawScreen(benchmark::State& state) {
  App();
  const std::string page = Page(64 << 10);
  CPPHtmlDrawer drawer;
  drawer.SetMaxWidth(800);
  QImage img(820, 600, QImage::Format_ARGB32);
  QSize size;
  {
    // The inner block ends this painter before the loop opens its own, since an image takes one
    // active painter at a time.
    QPainter p(&img);
    drawer.PrepareOutput(&p, page, &size);
  }
  for (auto _ : state) {
    QPainter p(&img);
    drawer.DrawPreparedOutput(&p, QRect(QPoint(0, 0), size));
  }
}
BENCHMARK(BM_HtmlDrawScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
