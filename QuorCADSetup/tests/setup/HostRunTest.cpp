// The registration as the host and the real loader see it: QuorHost started with a
// profile loads the registered loader by itself, and the loader the load list's modules
// exactly when the registration switched the suite on in that profile.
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
  // registered: the loader is in the session (its EA command runs); else it is not.
  std::string RunHost(const std::string& profile, bool registered = true) {
    const std::string scr = root + "/run.scr";
    setuptest::WriteFile(scr, "EA\n");
    const quortest::ProgramResult r =
        quortest::RunArgv({(quortest::StageDir() / "bin" / "QuorHost").string(), "--profile", profile,
                           "--script", scr},
                          root);
    if (registered)
      EXPECT_EQ(r.status, 0) << r.out << r.err;
    else
      EXPECT_NE(r.err.find("Unknown command \"EA\""), std::string::npos) << "no loader in the session\n" << r.err;
    // EA loads whatever the switch says: only what came before it is the start's pass.
    return r.out.substr(0, r.out.find("EA\n"));
  }
};

TEST_F(RegisteredHost, TheProfileSwitchDecidesTheStartPass) {
  CCADSetupGlobeInfo g;
  g.Init(install);
  ASSERT_EQ(g.m_aProducts.size(), 1u);
  EXPECT_EQ(RunHost("Work", false).find("module A started"), std::string::npos) << "nothing registered yet";
  g.m_aProducts[0].m_aProfiles[1].m_bLoad = 0;  // "Work" off, the unnamed profile on
  ASSERT_TRUE(g.RegisterProduct());
  EXPECT_EQ(RunHost("Work").find("module A started"), std::string::npos);
  EXPECT_NE(RunHost("").find("module A started"), std::string::npos);
  ASSERT_TRUE(g.UnregisterProduct());
  EXPECT_EQ(RunHost("", false).find("module A started"), std::string::npos);
}

}  // namespace
