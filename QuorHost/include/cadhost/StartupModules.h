#pragma once
// The modules a host session starts with, loaded before it reads any drawing so that
// the drawing's plug-in objects are read as themselves, not as proxies: those of the
// user's load list ("Acad.rx": its lines switched on, names inside the install tree's
// module folder only), then those named by --load.
#include <string>
#include <vector>

#include "cadhost/CadHostExport.h"

namespace cadhost {

class Host;

// The module files the user's load list names for loading, in its order: the user's
// copy, else the shipped list (read only: a run that keeps its own settings folder asks
// before it sets that folder); then the applications registered for this release to
// load at start (LOADCTRLS bit 2), by their LOADER files, each once.
CADHOST_EXPORT std::vector<std::string> LoadListModules();
// The same for a session that also loads the given modules (--load): when the list's
// loader is among them or among the registered ones, the list's own lines are left to
// that loader, which honours the profile's switch; only the registered ones are given.
CADHOST_EXPORT std::vector<std::string> LoadListModules(const std::vector<std::string>& loads);
// The names given by "--load NAME" options of a command line, in order.
CADHOST_EXPORT std::vector<std::string> LoadOptions(int argc, char** argv);
// Loads the modules in order (a name is found as ARX Load finds it); false at the first
// that cannot be loaded, which is a failure of the host's run.
CADHOST_EXPORT bool LoadStartupModules(Host& host, const std::vector<std::string>& modules);

}  // namespace cadhost
