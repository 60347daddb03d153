#pragma once
// The application object of a windowed program, made so that a window system that cannot
// be reached ends the program with one plain line and status 3 (Qt itself would abort).
#include "QuorCtrl/QuorCtrlExport.h"

class QApplication;

namespace quorctrl {

constexpr int kNoWindowStatus = 3;

// Never destroyed by the caller: the libraries' exit handlers may still use the platform
// plug-in. The program's name starts the line written when no window can be opened.
QUORCTRL_EXPORT QApplication* CreateWindowApplication(const char* program, int& argc, char** argv);

// Qt's own texts (file chooser columns, standard buttons) in the suite's language, when
// Qt's translation for it is installed. False when none was installed (English, or the
// translation missing).
QUORCTRL_EXPORT bool InstallQtTranslation(QApplication* app);

}  // namespace quorctrl
