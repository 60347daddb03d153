// The window starts of QuorScript: the application object, the start window as the main
// window, and the about command. The program loads this module only for such starts.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <cstdio>
#include <string>

#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorFrame/ui/CFrameParamWnd.h"
#include "QuorFrame/ui/CFrameScript.h"
#include "QuorCtrl/window/WindowApplication.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "app/WindowStart.h"
#include "platform/Display.h"
#include "ui/start/CAboutDlg.h"
#include "ui/start/OpenImageMenuWindow.h"
#include "ui/start/StartWindows.h"

namespace quorscript {

namespace {

constexpr const char* kHelpMenu = "帮助(&H)";

QMenu* HelpMenu(QWidget* mainWindow) {
  QMenuBar* bar = mainWindow->findChild<QMenuBar*>();
  if (!bar) {
    auto* main = qobject_cast<QMainWindow*>(mainWindow);
    if (!main) return nullptr;
    bar = main->menuBar();
    bar->setNativeMenuBar(false);
  }
  const QString title = QString::fromUtf8(kHelpMenu);
  for (QAction* top : bar->actions())
    if (top->menu() && top->text() == title) return top->menu();
  return bar->addMenu(title);
}

}  // namespace

void AddAboutCommand(QWidget* mainWindow) {
  QMenu* help = HelpMenu(mainWindow);
  if (!help) return;
  QAction* about = help->addAction(QStringLiteral("关于 QuorScript(&A)..."));
  about->setObjectName(QStringLiteral("ID_APP_ABOUT"));
  about->setData(57664);
  QPointer<QWidget> owner(mainWindow);
  QObject::connect(about, &QAction::triggered, mainWindow, [owner] {
    CAboutDlg dlg(owner);
    dlg.exec();
  });
}

QWidget* OpenStartWindow(StartKind kind, const std::string& path) {
  STDGlobeInfo()->m_bNoWindow = 0;
  QWidget* main = nullptr;
  switch (kind) {
    case StartKind::kImageMenu:
      return OpenImageMenuWindow(path);
    case StartKind::kEditor: {
      CFrameScript* frame = nullptr;
      CFrameScript::CreateFrame(frame, nullptr, 0);
      if (!frame) break;
      if (!path.empty()) frame->SetFilePath(path);
      main = frame;
      break;
    }
    case StartKind::kRunFrame:
    default: {
      CFrameParamWnd* frame = nullptr;
      CFrameParamWnd::CreateFrame(frame, nullptr, std::string());
      if (!frame) break;
      if (!path.empty()) {
        frame->LoadFile(path);
        // The window names the script it shows, as after a choice in its folder tree.
        if (frame->GetDialog() && frame->GetDialog()->m_sFile == path) frame->SetTitle(path);
      }
      frame->setEnabled(true);
      main = frame;
      // A script that has a window of its own shows that window instead; the program
      // ends with it.
      if (QWidget* own = frame->StandInWindow()) {
        frame->SetClosesWithStandIn(true);
        own->show();
        own->raise();
        own->activateWindow();
        return own;
      }
      break;
    }
  }
  if (!main) {
    std::fprintf(stderr, "QuorScript: the window could not be made\n");
    return nullptr;
  }
  AddAboutCommand(main);
  main->show();
  main->raise();
  main->activateWindow();
  return main;
}

}  // namespace quorscript

extern "C" QUORSCRIPTUI_EXPORT int QuorScriptWindowMain(const QuorScriptWindowRequest* request) {
  using namespace quorscript;
  std::string why;
  if (!plat::DisplayAvailable(why)) {
    std::fprintf(stderr, "QuorScript: cannot open a window: %s\n", why.c_str());
    return quorctrl::kNoWindowStatus;
  }
  static int argc = 1;
  static char* argv[] = {
      request && request->argc > 0 ? request->argv[0] : const_cast<char*>("QuorScript"), nullptr};
  QApplication* app = quorctrl::CreateWindowApplication("QuorScript", argc, argv);
  const StartKind kind = request ? static_cast<StartKind>(request->kind) : StartKind::kRunFrame;
  const std::string path = request && request->path ? request->path : "";
  QWidget* main = OpenStartWindow(kind, path);
  if (!main) return 1;
  // An image menu is a tool window, which never counts as the last window closed: the
  // program ends with it.
  if (kind == StartKind::kImageMenu)
    QObject::connect(main, &QObject::destroyed, app, &QCoreApplication::quit);
  return app->exec();
}
