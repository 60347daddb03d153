// A plug-in's window module ("XUi" beside "X") comes in with it where the host has a
// window, and goes before it; a host without a window loads the plug-in alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../CadHostTestUtil.h"
#include "QuorTestUtil.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"

namespace {

namespace fs = std::filesystem;
using cadhosttest::kModules;

// A plug-in "Probe" with its window module, and one without.
struct ProbeFolder {
  ProbeFolder() : dir(quortest::FreshDir("windowmodules")) {
    fs::copy_file(kModules + "/HostTestPlugin.so", dir + "/Probe.so");
    fs::copy_file(kModules + "/HostTestFunctionsA.so", dir + "/ProbeUi.so");
    fs::copy_file(kModules + "/HostTestFunctionsB.so", dir + "/Alone.so");
  }
  std::string dir;
};

TEST(WindowModulesTest, TheWindowModuleComesAndGoesWithItsPluginWhereThereIsAWindow) {
  ProbeFolder probe;
  cadhost::Host host;
  AcRxDynamicLinker& l = host.Linker();
  const std::string plugin = probe.dir + "/Probe.arx";

  // No window: the plug-in alone.
  ASSERT_TRUE(l.loadModule(plugin.c_str(), false));
  EXPECT_EQ(l.loadedApps(), std::vector<std::string>{"Probe.arx"});
  ASSERT_TRUE(l.unloadModule(plugin.c_str()));

  int window = 0;  // stands for the host window's widget
  AcadMainFrame* frame = host.Application().MainFrame();
  frame->Attach(&window, "QuorHost");
  ASSERT_TRUE(l.loadModule(plugin.c_str(), false));
  EXPECT_EQ(l.loadedApps(), (std::vector<std::string>{"Probe.arx", "ProbeUi.arx"}));
  ASSERT_NE(l.find("ProbeUi.arx"), nullptr);
  EXPECT_EQ(l.find("ProbeUi.arx")->path, fs::canonical(probe.dir + "/ProbeUi.so").string());
  // Unloading the plug-in takes its window module first.
  ASSERT_TRUE(l.unloadModule(plugin.c_str()));
  EXPECT_TRUE(l.loadedApps().empty());

  // A plug-in without a window module, and one loaded by its file's own name.
  ASSERT_TRUE(l.loadModule((probe.dir + "/Alone.so").c_str(), false));
  EXPECT_EQ(l.loadedApps(), std::vector<std::string>{"Alone.so"});
  ASSERT_TRUE(l.loadModule((probe.dir + "/Probe.so").c_str(), false));
  EXPECT_EQ(l.loadedApps(), (std::vector<std::string>{"Alone.so", "Probe.so", "ProbeUi.arx"}));
  // The window module alone may go; its plug-in stays.
  ASSERT_TRUE(l.unloadModule((probe.dir + "/ProbeUi.arx").c_str()));
  EXPECT_EQ(l.loadedApps(), (std::vector<std::string>{"Alone.so", "Probe.so"}));
  frame->Detach(&window);
  l.unloadAll();
}

}  // namespace
