// The host's product key and current profile as plug-ins read them from the registry:
// the profiles key names the current profile, whose key holds per-profile switches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "QuorProgramRun.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/CadHost.h"
#include "cadhost/HostProfile.h"
#include "cadhost/acedads.h"
#include "platform/Registry.h"

namespace {

// Points the settings (and the registry file) at a fresh folder for the test's scope.
class FreshRegistry {
 public:
  explicit FreshRegistry(const std::string& dir) {
    if (const char* d = std::getenv("QUORVID_CONFIG_DIR")) saved_ = d;
    ::setenv("QUORVID_CONFIG_DIR", dir.c_str(), 1);
  }
  // In a test that also has a Host, this object is declared first, so the Host is gone before the
  // folder changes back.
  ~FreshRegistry() {
    ::setenv("QUORVID_CONFIG_DIR", saved_.c_str(), 1);
    // An empty name selects the default profile, so a profile chosen by one test is not current in
    // the next.
    cadhost::SetCurrentProfile("");
  }

 private:
  std::string saved_;
};

// Reads one string value from the current user's registry. A null name reads the key's own unnamed
// value. The two bracketed results keep a missing key apart from a missing, overlong or non-string
// value.
std::string ReadText(const std::string& key, const char* name) {
  plat::HKEY k = nullptr;
  if (plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, key.c_str(), 0, plat::KEY_READ, &k) != plat::ERROR_SUCCESS)
    return "(no key)";
  char buf[256] = {};
  // On input size is the room in buf, on return the bytes read, so it has to be set before each
  // query.
  std::uint32_t size = sizeof buf, type = 0;
  const bool ok = plat::RegQueryValueEx(k, name, &type, buf, &size) == plat::ERROR_SUCCESS && type == plat::REG_SZ;
  plat::RegCloseKey(k);
  return ok ? std::string(buf) : "(no value)";
}

TEST(ProductKeyTest, TheProfilesKeyNamesTheCurrentProfileWhoseKeyKeepsItsSwitches) {
  const FreshRegistry fresh(quortest::FreshDir("productkey"));
  cadhost::Host host;
  const std::string root = acdbHostApplicationServices()->getUserRegistryProductRootKey();
  ASSERT_EQ(root.rfind("Software\\", 0), 0u) << root;
  EXPECT_EQ(root, acdbHostApplicationServices()->getMachineRegistryProductRootKey());
  EXPECT_EQ(ReadText(root + "\\Profiles", nullptr), cadhost::DefaultProfileName());

  cadhost::SetCurrentProfile("Site survey");
  EXPECT_EQ(ReadText(root + "\\Profiles", nullptr), "Site survey");
  resbuf rb;
  ASSERT_EQ(acedGetVar("CPROFILE", &rb), RTNORM);
  EXPECT_STREQ(rb.resval.rstring, "Site survey");
  // The string handed out by acedGetVar belongs to the caller.
  acutDelString(rb.resval.rstring);

  // A switch kept in the profile stays when another profile becomes current.
  plat::HKEY k = nullptr;
  // This opens the key and does not create it, so it also shows that making the profile current
  // created its key.
  ASSERT_EQ(plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, (root + "\\Profiles\\Site survey").c_str(), 0,
                               plat::KEY_ALL_ACCESS, &k),
            plat::ERROR_SUCCESS);
  // The length counts the closing zero: four letters and one more make 5.
  ASSERT_EQ(plat::RegSetValueEx(k, "LoadQuorCAD", plat::REG_SZ, "TRUE", 5), plat::ERROR_SUCCESS);
  plat::RegCloseKey(k);
  cadhost::SetCurrentProfile("");
  EXPECT_EQ(ReadText(root + "\\Profiles", nullptr), cadhost::DefaultProfileName());
  EXPECT_EQ(ReadText(root + "\\Profiles\\Site survey", "LoadQuorCAD"), "TRUE");
}

TEST(ProductKeyTest, QuorHostsProfileOptionMakesThatProfileCurrent) {
  const std::string dir = quortest::FreshDir("productkeyrun");
  const FreshRegistry fresh(dir + "/config");
  const std::string scr = dir + "/run.scr";
  quortest::WriteFile(scr, "REGEN\n");
  const std::string host = (quortest::StageDir() / "bin" / "QuorHost").string();
  // The child process inherits the config folder set by FreshRegistry, so what it writes can be
  // read here after it ends.
  quortest::ProgramResult r = quortest::RunArgv({host, "--profile", "Road design", "--script", scr}, dir);
  const std::string key = std::string(cadhost::ProductRegistryKey()) + "\\Profiles";
  EXPECT_EQ(ReadText(key, nullptr), "Road design") << r.out << r.err;
  // Only the key's presence matters; "(no value)" would pass.
  EXPECT_NE(ReadText(key + "\\Road design", nullptr), "(no key)");
  // With nothing after the option the run has to fail and say why on the error stream.
  r = quortest::RunArgv({host, "--profile"}, dir);
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("--profile needs a profile name"), std::string::npos) << r.err;
}

}  // namespace
