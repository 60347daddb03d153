#include "QuorCtrl/window/WindowApplication.h"

#include <unistd.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdlib>
#include <string>

#include "QuorStd/CLanguage.h"
#include "platform/NumText.h"

namespace quorctrl {

namespace {

std::string g_program;
QtMessageHandler g_previousHandler = nullptr;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Only the application object is made under this handler: whatever Qt says here, its
// platform did not start. Its advice to reinstall would mislead; its warnings naming the
// display went out before.
void FatalToExit(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
  if (type != QtFatalMsg) {
    if (g_previousHandler) g_previousHandler(type, context, msg);
    return;
  }
  std::string where;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const std::string v = Env(name);
    if (!v.empty()) where += (where.empty() ? "" : ", ") + std::string(name) + "=" + v;
  }
  const std::string line =
      g_program + ": cannot open a window: the window system cannot be reached (" + where + ")\n";
  if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
  }
  ::_exit(kNoWindowStatus);
}

}  // namespace

QApplication* CreateWindowApplication(const char* program, int& argc, char** argv) {
  g_program = program ? program : "";
  g_previousHandler = qInstallMessageHandler(&FatalToExit);
  auto* app = new QApplication(argc, argv);
  qInstallMessageHandler(g_previousHandler);
  plat::KeepNumericC();
  QApplication::setApplicationName(QString::fromStdString(g_program));
  InstallQtTranslation(app);
  return app;
}

bool InstallQtTranslation(QApplication* app) {
  if (!app) return false;
  static QTranslator* installed = nullptr;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  // The suite's texts are Chinese unless the installation is set to English.
  if (QString::fromStdString(CLanguage().GetCurLanguage()).compare(QStringLiteral("English"), Qt::CaseInsensitive) == 0)
    return false;
  auto* t = new QTranslator(app);
  if (!t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(t)) {
    delete t;
    return false;
  }
  installed = t;
  return true;
}

}  // namespace quorctrl
