// A program that shows the views has a window session: library code reaches Qt's
// clipboard, message boxes and file dialogs from the moment the application object exists.
#include <QCoreApplication>

#include "QuorCtrl/window/CQtUiHost.h"

namespace {
void StartWindowSession() { QuorCtrlStartWindowSession(); }
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartWindowSession)
