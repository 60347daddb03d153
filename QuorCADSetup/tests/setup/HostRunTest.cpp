// The registration as the host and the real loader see it: QuorHost started with a
// profile loads the load list's modules exactly when the registration switched the
// suite on in that profile.
#include <gtest/gtest.h>

#include <filesystem>

#include "QuorCADSetup/CCADSetupGlobeInfo.h"
#include "QuorProgramRun.h"
#include "SetupTestTree.h"

namespace {

namespace fs = std::filesystem;

class RegisteredHost : public setuptest::SetupTree {
 protected:
  void SetUp() override {
    SetupTree::SetUp();
    fs::copy_file(LOADQUORCAD_MODULE, install + "LoadQuorCAD.so", fs::copy_options::overwrite_existing);
    fs::copy_file(std::string(LOADTEST_MODULE_DIR) + "/LoadTestA.so", install + "A.so");
    setuptest::WriteFile(install + "../Acad.rx", "A.arx=1,module A\nLoadQuorCAD.so=101,the loader\n");
  }
  std::string RunHost(const std::string& profile) {
    const std::string scr = root + "/run.scr";
    setuptest::WriteFile(scr, "EA\n");
    const quortest::ProgramResult r =
        quortest::RunArgv({(quortest::StageDir() / "bin" / "QuorHost").string(), "--load",
                           install + "LoadQuorCAD.arx", "--profile", profile, "--script", scr},
                          root);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // EA loads whatever the switch says: only what came before it is the start's pass.
    return r.out.substr(0, r.out.find("EA\n"));
  }
};

TEST_F(RegisteredHost, TheProfileSwitchDecidesTheStartPass) {
  CCADSetupGlobeInfo g;
  g.Init(install);
  ASSERT_EQ(g.m_aProducts.size(), 1u);
  EXPECT_EQ(RunHost("Work").find("module A started"), std::string::npos) << "nothing registered yet";
  g.m_aProducts[0].m_aProfiles[1].m_bLoad = 0;  // "Work" off, the unnamed profile on
  ASSERT_TRUE(g.RegisterProduct());
  EXPECT_EQ(RunHost("Work").find("module A started"), std::string::npos);
  EXPECT_NE(RunHost("").find("module A started"), std::string::npos);
  ASSERT_TRUE(g.UnregisterProduct());
  EXPECT_EQ(RunHost("").find("module A started"), std::string::npos);
}

}  // namespace
