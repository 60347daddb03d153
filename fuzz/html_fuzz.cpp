// The HTML drawer on arbitrary markup: measuring and drawing never crash, never read
// outside the line, table or image stores, and always finish.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "QuorCtrl/html/CPPHtmlDrawer.h"

namespace {
QGuiApplication& App() {
  static int argc = 1;
  static char arg0[] = "html_fuzz";
  static char* argv[] = {arg0, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(argc, argv);
  return app;
}
}  // namespace

QUOR_FUZZ_SEEDS() {
  quorfuzz::Seed("text.html", "<b>bold</b> <i>it</i> <font color=#ff0000 size=5 style=b-iu>x</font><br=2><t=3>&amp;lt;");
  quorfuzz::Seed("table.html",
                 "<table border=3 cellspacing=2 bgcolor=red><tr><td colspan=2 rowspan=3>a</td><td width=40>b</td></tr>"
                 "<tr><td><table><tr><td>n</td></tr></table></td></tr></table>");
  quorfuzz::Seed("images.html", "<a href=\"https://x.org\"><bmp idres=1 width=50% style=s hotstyle=g></a>"
                                "<ilst idres=2 cx=0 speed=2><icon handle=99><img file=../../etc/passwd>");
  quorfuzz::Seed("broken.html", "<table<tr<td><<<>><hr width=200% size=-5><span class=><a msg=\"x");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  App();
  static QImage canvas(200, 200, QImage::Format_ARGB32);
  const std::string text(reinterpret_cast<const char*>(data), size);
  CPPHtmlDrawer drawer;
  drawer.SetMaxWidth(size % 2 ? 150 : 0);
  QSize measured;
  QPainter p(&canvas);
  drawer.PrepareOutput(&p, text, &measured);
  // Drawn smaller than measured as well: the pass must stop at the measured lines.
  drawer.DrawPreparedOutput(&p, QRect(0, 0, measured.width() / 2, measured.height()));
  drawer.OnSetCursor(QPoint(5, 5));
  drawer.OnTimer();
  return 0;
}
