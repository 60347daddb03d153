// Applications registered for this release to load at start (as the configuration
// program registers the suite's loader) join the session's start modules; others not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cadhost/HostProfile.h"
#include "cadhost/StartupModules.h"
#include "platform/Registry.h"

namespace {

// Registers test applications in the registry, asks LoadListModules for the start modules and
// counts how often each loader path turns up. Both listings depend on the keys that the Register
// and Unregister calls before them have left, so the order of the steps matters.
const std::string kApps = std::string(cadhost::ProductRegistryKey()) + "\\Applications";

void Register(const std::string& app, const char* loader, std::uint32_t flags) {
  plat::HKEY key = nullptr;
  ASSERT_EQ(plat::RegCreateKeyEx(plat::HKEY_LOCAL_MACHINE, (kApps + "\\" + app).c_str(), 0, plat::KEY_ALL_ACCESS, &key),
            plat::ERROR_SUCCESS);
  plat::RegSetValueEx(key, "LOADCTRLS", plat::REG_DWORD, &flags, sizeof flags);
  // The size includes the terminating zero that belongs to a REG_SZ value. With a null loader the
  // key gets LOADCTRLS but no LOADER value.
  if (loader)
    plat::RegSetValueEx(key, "LOADER", plat::REG_SZ, loader, static_cast<std::uint32_t>(std::string(loader).size() + 1));
  plat::RegCloseKey(key);
}

void Unregister(const std::string& app) {
  plat::HKEY key = nullptr;
  if (plat::RegOpenKeyEx(plat::HKEY_LOCAL_MACHINE, kApps.c_str(), 0, plat::KEY_ALL_ACCESS, &key) != plat::ERROR_SUCCESS)
    return;
  plat::RegDeleteKey(key, app.c_str());
  plat::RegCloseKey(key);
}

TEST(RegisteredStartup, ApplicationsLoadedAtStartJoinTheStartModules) {
  // The destructor runs however the test ends, so no key stays behind in the registry for a later
  // test. QuorTestAtStart is by then normally gone already; Unregister ignores the result of
  // deleting it again.
  struct Cleanup {
    ~Cleanup() {
      for (const char* a : {"QuorTestAtStart", "QuorTestOnDemand", "QuorTestNoLoader"}) Unregister(a);
    }
  } cleanup;
  Register("QuorTestAtStart", "/opt/quorvid/bin/LoadQuorCAD.arx", 2);
  Register("QuorTestOnDemand", "/opt/quorvid/bin/OnCommand.arx", 12);
  Register("QuorTestNoLoader", nullptr, 2);
  const std::vector<std::string> modules = cadhost::LoadListModules();
  EXPECT_EQ(std::count(modules.begin(), modules.end(), "/opt/quorvid/bin/LoadQuorCAD.arx"), 1);
  EXPECT_EQ(std::count(modules.begin(), modules.end(), "/opt/quorvid/bin/OnCommand.arx"), 0)
      << "loaded on demand, not at start";
  // The count must fall from 1 to 0 within one process, so a list remembered from the first call
  // would fail here.
  Unregister("QuorTestAtStart");
  const std::vector<std::string> after = cadhost::LoadListModules();
  EXPECT_EQ(std::count(after.begin(), after.end(), "/opt/quorvid/bin/LoadQuorCAD.arx"), 0) << "unregistered";
}

}  // namespace
