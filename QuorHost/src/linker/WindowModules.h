#pragma once
// A plug-in's windows live in a module of their own beside it ("XUi" beside "X"), so
// that a host without a window loads no widget library. Where the host has a window, the
// window module comes in with its plug-in and goes before it.
#include <string>

#include "cadhost/AcRxDynamicLinker.h"

namespace cadhost {

// The window module's name for the plug-in's module file ("/bin/libQuorcode.so" ->
// "/bin/QuorcodeUi.arx"); "" for a module that is a window module itself.
std::string WindowModuleName(const std::string& modulePath, const std::string& appName);
// Loads the plug-in's window module when the host has a window and the module exists.
void LoadWindowModule(AcRxDynamicLinker& linker, const AcRxDynamicLinker::Module& plugin, bool printit);
// Unloads the plug-in's window module when it is loaded; false when it stays.
bool UnloadWindowModule(AcRxDynamicLinker& linker, const AcRxDynamicLinker::Module& plugin);

}  // namespace cadhost
