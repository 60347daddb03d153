#include "QuorCADSetup/CCADSetupGlobeInfo.h"

#include <gtest/gtest.h>

#include "SetupTestTree.h"

namespace {

using setuptest::ReadFile;
using setuptest::SetupTree;
using setuptest::WriteFile;

class LoaderRegistration : public SetupTree {
 protected:
  CCADSetupGlobeInfo g;
};

TEST_F(LoaderRegistration, AReadNeverHandsOnAnEarlierText) {
  // One text read for profile after profile: a profile without the value reads empty,
  // not as the one before it.
  setupreg::SetText(plat::HKEY_CURRENT_USER, Vars("Work"), "TRUSTEDPATHS", "/mine");
  setupreg::SetDword(plat::HKEY_CURRENT_USER, Vars("Odd"), "TRUSTEDPATHS", 3);
  std::string text;
  EXPECT_EQ(setupreg::QueryText(plat::HKEY_CURRENT_USER, Vars("Work"), "TRUSTEDPATHS", text), setupreg::Read::Ok);
  EXPECT_EQ(text, "/mine");
  EXPECT_EQ(setupreg::QueryText(plat::HKEY_CURRENT_USER, Vars("<<Unnamed Profile>>"), "TRUSTEDPATHS", text),
            setupreg::Read::Missing);
  EXPECT_EQ(text, "");
  text = "/mine";
  EXPECT_EQ(setupreg::QueryText(plat::HKEY_CURRENT_USER, Vars("Odd"), "TRUSTEDPATHS", text), setupreg::Read::Failed);
  EXPECT_EQ(text, "");
}

TEST_F(LoaderRegistration, RoundTripOnAFreshStore) {
  g.Init(install);
  ASSERT_EQ(g.m_aProducts.size(), 1u);
  EXPECT_EQ(g.m_aProducts[0].m_aProfiles.size(), 2u);
  ASSERT_TRUE(g.RegisterProduct());
  const std::string app = release + "\\Applications\\QuorCAD";
  EXPECT_EQ(Machine(app, "LOADER"), install + "LoadQuorCAD.so");
  EXPECT_EQ(Text(release + "\\Profiles\\Work", "LoadQuorCAD"), "TRUE");
  EXPECT_EQ(Text(release + "\\Profiles\\<<Unnamed Profile>>", "LoadQuorCAD"), "TRUE");
  // Only the loader's own folder, nothing above it.
  EXPECT_EQ(Trusted("Work"), InstallNoSlash());
  EXPECT_EQ(Machine("Software\\Quorvid\\QuorCAD", "InstallPath"), install);

  CCADSetupGlobeInfo again;
  again.Init(install);
  ASSERT_TRUE(again.UnregisterProduct());
  EXPECT_FALSE(setupreg::KeyExists(plat::HKEY_LOCAL_MACHINE, app));
  EXPECT_FALSE(setupreg::KeyExists(plat::HKEY_LOCAL_MACHINE, "Software\\Quorvid\\QuorCAD"));
  EXPECT_EQ(Text(release + "\\Profiles\\Work", "LoadQuorCAD"), "");
  EXPECT_EQ(Trusted("Work"), "");
  EXPECT_EQ(Text(release + "\\Profiles\\Work", "Marker"), "1");  // the host's own values stay
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LoaderRegistration, KeepsTheUsersTrustedPathsAndAddsOursOnce) {
  // Longer than any fixed buffer, and with an entry that contains our folder's parent.
  std::string mine = "/home/u/drawings";
  for (int i = 0; i < 40; ++i) mine += ";/srv/projects/site-" + std::to_string(i);
  mine += ";" + root;
  setupreg::SetText(plat::HKEY_CURRENT_USER, Vars("Work"), "TRUSTEDPATHS", mine);
  g.Init(install);
  ASSERT_TRUE(g.RegisterProduct());
  EXPECT_EQ(Trusted("Work"), mine + ";" + InstallNoSlash());
  // The next profile read is not given the last one's list.
  EXPECT_EQ(Trusted("<<Unnamed Profile>>"), InstallNoSlash());
  ASSERT_TRUE(g.RegisterProduct());
  EXPECT_EQ(Trusted("Work"), mine + ";" + InstallNoSlash());
  ASSERT_TRUE(g.UnregisterProduct());
  EXPECT_EQ(Trusted("Work"), mine);
}

TEST_F(LoaderRegistration, AMovedInstallTakesItsOldFolderOut) {
  const std::string old = root + "/old/bin/";
  setupreg::SetText(plat::HKEY_LOCAL_MACHINE, "Software\\Quorvid\\QuorCAD", "InstallPath", old);
  setupreg::SetText(plat::HKEY_CURRENT_USER, Vars("Work"), "TRUSTEDPATHS", root + "/old/bin;/mine");
  g.Init(install);
  ASSERT_TRUE(g.RegisterProduct());
  EXPECT_EQ(Trusted("Work"), "/mine;" + InstallNoSlash());
}

TEST_F(LoaderRegistration, AValueThatCannotBeReadStopsItBeforeAnythingIsWritten) {
  // A list of the wrong type cannot be read as a list: writing one back would lose it.
  setupreg::SetDword(plat::HKEY_CURRENT_USER, Vars("Work"), "TRUSTEDPATHS", 7);
  g.Init(install);
  const std::string before = ReadFile(plat::RegistryFilePath());
  EXPECT_FALSE(g.RegisterProduct());
  EXPECT_EQ(ReadFile(plat::RegistryFilePath()), before);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("TRUSTEDPATHS"), std::string::npos);
  EXPECT_FALSE(g.UnregisterProduct());
  EXPECT_EQ(ReadFile(plat::RegistryFilePath()), before);
}

TEST_F(LoaderRegistration, ADamagedStoreIsRefusedAndLeftAsItWas) {
  g.Init(install);
  const std::string damaged = "<registry><hive name=\"HKCU\"><key name=\"Software\"";
  WriteFile(plat::RegistryFilePath(), damaged);
  EXPECT_FALSE(g.RegisterProduct());
  EXPECT_EQ(ReadFile(plat::RegistryFilePath()), damaged);
  EXPECT_FALSE(ui.messages.empty());
}

TEST_F(LoaderRegistration, UnregisteringRemovesOnlyEntriesThatNameOurLoader) {
  const std::string others = release + "\\Applications\\QuorCAD";
  setupreg::SetText(plat::HKEY_LOCAL_MACHINE, others, "LOADER", "/opt/other/LoadQuorCAD.so");
  setupreg::SetText(plat::HKEY_LOCAL_MACHINE, release + "\\Applications\\Other", "LOADER", "/opt/other/x.so");
  g.Init(install);
  ASSERT_TRUE(g.UnregisterProduct());
  EXPECT_EQ(Machine(others, "LOADER"), "/opt/other/LoadQuorCAD.so");
  EXPECT_EQ(Machine(release + "\\Applications\\Other", "LOADER"), "/opt/other/x.so");
}

TEST_F(LoaderRegistration, NamesFromTheLoadListBecomeKeysOnlyWhenPlain) {
  struct Case {
    const char* line;
    const char* app;
    bool told;
  } cases[] = {
      {"QuorPlan=100,x", "QuorPlan", false},
      {"..\\..\\Other=100,x", "QuorCAD", true},
      {"Bad\"Name=100,x", "QuorCAD", true},
      {"Quor Plan=100,x", "QuorCAD", true},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    WriteFile(install + "../Acad.rx", std::string(c.line) + "\n");
    CCADSetupGlobeInfo h;
    h.Init(install);
    EXPECT_EQ(h.m_sAppName, c.app) << c.line;
    EXPECT_EQ(!ui.messages.empty(), c.told) << c.line;
  }
}

TEST_F(LoaderRegistration, ADamagedLoadListIsSaidAndMarked) {
  struct Case {
    std::string text;
    bool damaged;
  } cases[] = {
      {"A.arx=1,a\n\n  B.arx=0,b\r\n", false},
      {"A.arx=1,a\n=1,no name\nB.arx=1,b\n", true},
      {std::string("A.arx=1,a\nB\0.arx=1,b\n", 22), true},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    WriteFile(install + "../Acad.rx", c.text);
    CCADSetupGlobeInfo h;
    h.Init(install);
    EXPECT_EQ(h.m_bListDamaged, c.damaged) << c.text;
    EXPECT_EQ(!ui.messages.empty(), c.damaged) << c.text;
    EXPECT_EQ(ReadFile(install + "../Acad.rx"), c.text);
  }
}

TEST_F(LoaderRegistration, ProfileSwitchesFollowTheChoiceAndTheDefaultKeepsItsPlatform) {
  g.Init(install);
  ASSERT_FALSE(g.m_aProducts.empty());
  g.m_aProducts[0].m_aProfiles[1].m_bLoad = 0;  // "Work" (sorted after "<<Unnamed Profile>>")
  g.m_aProducts.m_default = g.m_aProducts[0];
  g.m_aProducts.m_default.m_sProfile = "Work";
  ASSERT_TRUE(g.RegisterProduct());
  EXPECT_EQ(Text(release + "\\Profiles\\Work", "LoadQuorCAD"), "FALSE");
  EXPECT_EQ(Text(release + "\\Profiles\\<<Unnamed Profile>>", "LoadQuorCAD"), "TRUE");
  setupreg::DeleteValue(plat::HKEY_LOCAL_MACHINE, "Software\\Quorvid\\QuorCAD\\DefaultAcadProfile", "Platform");
  CCADSetupGlobeInfo h;
  h.Init(install);
  EXPECT_EQ(h.m_aProducts[0].m_aProfiles[1].m_bLoad, 0);
  EXPECT_EQ(h.m_aProducts.m_default.m_sProfile, "Work");
  EXPECT_EQ(h.m_aProducts.m_default.m_nPlatform, 1);
}

}  // namespace
