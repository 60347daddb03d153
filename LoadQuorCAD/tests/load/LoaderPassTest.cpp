// One loader pass seen from the host: the support path and the working folder are the
// pass's only while it runs, whatever its modules did to them; the folders that
// "SupportPath.ini" added leave with the loader; a list that cannot be read keeps the
// modules of the one read before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "LoaderTree.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"

namespace {

using loadertest::At;
using loadertest::LoaderTree;

std::string SupportPath() { return acedGetAcadApplication()->Preferences()->Files()->SupportPath(); }

std::string Cwd() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? buf : "";
}

class LoaderPass : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    savedPath_ = SupportPath();
    savedCwd_ = Cwd();
  }
  void TearDown() override {
    acedGetAcadApplication()->Preferences()->Files()->SetSupportPath(savedPath_);
    ASSERT_EQ(::chdir(savedCwd_.c_str()), 0);
  }
  void Run(const std::string& line) {
    host.Input().AddScriptLines({line});
    host.RunUntilIdle();
  }
  cadhost::Host host;
  std::string savedPath_, savedCwd_;
};

TEST_F(LoaderPass, ThePassesFolderAndPathGoWithItAndTheIniFoldersWithTheLoader) {
  LoaderTree tree("loaderpass");
  tree.AddTestModule("A", "A.so");
  tree.WriteList("A.arx=1\n");
  quortest::WriteFile(tree.root + "/SupportPath.ini", "Sys\n");
  const std::string user = tree.root + "/config;" + tree.root + "/user";
  acedGetAcadApplication()->Preferences()->Files()->SetSupportPath(user);
  ASSERT_TRUE(acrxDynamicLinker->loadModule((tree.root + "/bin/LoadQuorCAD.arx").c_str(), true));
  const std::string withIni = user + ";" + tree.root + "/Sys";
  EXPECT_EQ(SupportPath(), withIni) << "no switch: no pass at start";

  Run("EA");
  const std::string out = host.Output();
  ASSERT_NE(At(out, "module A started in " + tree.root + "/bin with support path " + tree.root + "/bin;" + withIni),
            std::string::npos)
      << out;
  EXPECT_EQ(SupportPath(), withIni) << "what module A added is gone with the pass";
  EXPECT_EQ(Cwd(), savedCwd_);

  Run("QEA");
  EXPECT_EQ(SupportPath(), withIni);
  EXPECT_NE(At(host.Output(), "module A unloaded"), std::string::npos);
  ASSERT_TRUE(acrxDynamicLinker->unloadModule("LoadQuorCAD.arx"));
  EXPECT_EQ(SupportPath(), user);
}

TEST_F(LoaderPass, AListThatCannotBeReadKeepsTheModulesOfTheOneReadBefore) {
  LoaderTree tree("loaderkeep");
  tree.AddTestModule("A", "A.so");
  tree.AddTestModule("B", "B.so");
  tree.WriteList("A.arx=1\n");
  ASSERT_TRUE(acrxDynamicLinker->loadModule((tree.root + "/bin/LoadQuorCAD.arx").c_str(), true));
  Run("EA");
  ASSERT_TRUE(acrxDynamicLinker->isLoaded("A.arx"));
  // Damaged, then gone: EA loads nothing new, and QEA still takes out what the good list named.
  tree.WriteList(std::string("B.arx=1\n\0", 9));
  Run("EA");
  EXPECT_FALSE(acrxDynamicLinker->isLoaded("B.arx"));
  std::filesystem::remove(tree.root + "/Acad.rx");
  Run("EA");
  EXPECT_FALSE(acrxDynamicLinker->isLoaded("B.arx"));
  Run("QEA");
  EXPECT_FALSE(acrxDynamicLinker->isLoaded("A.arx")) << host.Output();
  const std::string out = host.Output();
  EXPECT_NE(At(out, "it is not a text file"), std::string::npos) << out;
  EXPECT_NE(At(out, "Could not open file " + tree.root + "/Acad.rx."), std::string::npos) << out;
  EXPECT_TRUE(acrxDynamicLinker->unloadModule("LoadQuorCAD.arx"));
}

}  // namespace
