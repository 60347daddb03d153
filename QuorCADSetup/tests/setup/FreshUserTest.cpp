// A user who never started the host: the setup offers the host installed beside it and
// the plug-ins the install ships, registers them, and the window framework's starter
// then finds the host's folder where the registration put it.
#include <gtest/gtest.h>

#include <memory>

#include "QuorCADSetup/CCADSetupGlobeInfo.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorCtrl/window/ICadHost.h"
#include "SetupTestTree.h"
#include "cadhost/HostProfile.h"
#include "platform/NamedMutex.h"

namespace {

// Records the starts; the plug-in's marker appears with the started host.
class StartRecorder : public ICadHost {
 public:
  bool IsRegistered() override { return true; }
  bool Attach() override { return started; }
  bool StartProcess(const std::vector<std::string>& argv) override {
    starts.push_back(argv);
    started = true;
    plugin = plat::NamedMutex::Create("QuorvidForAutoCADStart");
    return true;
  }
  bool ProcessRunning() override { return started; }
  void SetVisible(bool) override {}
  void SetWindowState(int) override {}
  int DocumentCount() override { return 1; }
  bool AddDocument(const std::string&) override { return true; }
  bool MainWindowRect(QRect&) override { return false; }
  void BringToFront() override {}
  void SendCommand(const std::string& line) override { commands.push_back(line); }
  void Detach() override {}

  bool started = false;
  std::unique_ptr<plat::NamedMutex> plugin;
  std::vector<std::vector<std::string>> starts;
  std::vector<std::string> commands;
};

class FreshUser : public setuptest::SetupTree {
 protected:
  void SetUp() override {
    SetupTree::SetUp();
    // The host never ran for this user: its release has no key yet.
    setupreg::DeleteTree(plat::HKEY_CURRENT_USER, "Software\\Quorvid\\QuorHost");
    setuptest::WriteFile(install + "../Acad.rx",
                         "QuorCAD=100,Quorvid\r\nLoadQuorCAD.arx=101,LoadQuorCAD\r\nQuorCADStd.arx=1,standard\r\n"
                         "Quorcode.arx=1,scripts\r\n");
  }
};

TEST_F(FreshUser, TheInstalledHostAndTheShippedPluginsAreOfferedAndRegistered) {
  CCADSetupGlobeInfo g;
  g.Init(install);
  ASSERT_EQ(g.m_aProducts.size(), 1u) << "the host beside the setup, before it ever ran";
  const JAcadProduct& p = g.m_aProducts[0];
  EXPECT_EQ(p.ProductKey(), std::string(cadhost::ProductRegistryKey()));
  ASSERT_EQ(p.m_aProfiles.size(), 1u);
  EXPECT_EQ(p.m_aProfiles[0].m_sName, cadhost::DefaultProfileName());
  EXPECT_EQ(p.m_aProfiles[0].m_bLoad, 1);
  ASSERT_EQ(g.m_aArxFiles.size(), 4u) << "the install's own list, read while the user has none";
  EXPECT_EQ(g.m_aArxFiles[3].m_sInfo, "scripts");

  ASSERT_TRUE(g.RegisterProduct());
  // The loader as the list names it; the host loads "X.arx" as its module file.
  EXPECT_EQ(Machine(p.ApplicationKey("QuorCAD"), "LOADER"), install + "LoadQuorCAD.arx");
  EXPECT_EQ(Text(p.ProfilesKey() + "\\" + cadhost::DefaultProfileName(), "LoadQuorCAD"), "TRUE");
  EXPECT_EQ(Machine(p.ProductKey(), "AcadLocation"), InstallNoSlash());

  // The window framework's starter starts the host from the folder registered.
  StartRecorder host;
  SetCadHost(&host);
  CadStartOptions o;
  o.timeoutMs = 200;
  o.pollMs = 5;
  o.settleMs = 0;
  CWndOpr::SetCadStartOptions(o);
  const int sent = CWndOpr::RunCommandAutoCADApp("QC_RUN ");
  SetCadHost(nullptr);
  CWndOpr::SetCadStartOptions(CadStartOptions());
  EXPECT_EQ(sent, 1);
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
  ASSERT_EQ(host.starts.size(), 1u);
  EXPECT_EQ(host.starts[0].front(), InstallNoSlash() + "/acad.exe");
  EXPECT_EQ(host.commands, std::vector<std::string>{"QC_RUN "});
}

}  // namespace
