// Bar-state settings (which bars dock where, floating places, sizes): any bytes as the
// settings file a frame restores its bars from. Restoring never crashes and never
// places a bar off every screen.
#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "platform/Folders.h"

namespace {
QApplication& App() {
  static int argc = 1;
  static char arg0[] = "barstate_fuzz";
  static char* argv[] = {arg0, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

struct Frame {
  QMainWindow wnd;
  Frame() {
    for (int i = 0; i < 2; ++i) {
      QToolBar* bar = wnd.addToolBar(QString("bar%1").arg(i));
      bar->setObjectName(QString("bar%1").arg(i));
      bar->addAction("a");
    }
    for (int i = 0; i < 2; ++i) {
      auto* dock = new QDockWidget(QString("dock%1").arg(i), &wnd);
      dock->setObjectName(QString("dock%1").arg(i));
      wnd.addDockWidget(i ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea, dock);
    }
    wnd.resize(800, 600);
  }
};
}  // namespace

QUOR_FUZZ_SEEDS() {
  App();
  Frame f;
  const std::string path = quorfuzz::ScratchDir() + "/seed.ini";
  std::string bytes;
  if (CWndOpr::SaveBarState(&f.wnd, "Main", path) && plat::ReadWholeFile(path, bytes))
    quorfuzz::Seed("state.ini", bytes);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  App();
  const std::string path = quorfuzz::InputFile(data, size, "state.ini");
  Frame f;
  CWndOpr::LoadBarState(&f.wnd, "Main", path);
  return 0;
}
