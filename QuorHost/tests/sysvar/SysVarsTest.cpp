/*
 * Reads and writes system variables through acedGetVar, acedSetVar and host.Vars(), then checks
 * which settings pass from one host to the next. The first group shares a fixture that holds one
 * cadhost::Host; the second builds its own hosts, since a session must end before the next can
 * load what it left. Settings travel in a session file given to SaveSessionSettings and
 * LoadSessionSettings, while TRUSTEDPATHS can also come from a registry value under the current
 * profile. That value outlives a host, so the tests that may leave one remove it in destructors,
 * which run even when an ASSERT returns early.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <functional>

#include "QuorTestUtil.h"
#include "cadhost/CadHost.h"
#include "cadhost/SessionSettings.h"
#include "cadhost/acedads.h"
#include "cadhost/HostProfile.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

namespace {

// Only the member that fits type is read: number for RTSHORT and RTREAL, text for RTSTR. The other
// is filler, 0 or nullptr.
struct VarCase {
  const char* name;
  int type;
  double number;  // shorts and reals
  const char* text;
};

class SysVarsTest : public ::testing::Test {
 protected:
  // gtest builds the fixture anew for each test, so a value set in one test starts from a new host
  // in the next. The aced calls take no host argument, yet they act on this one.
  cadhost::Host host;
};

TEST_F(SysVarsTest, DefaultsHaveTheirTypes) {
  const VarCase cases[] = {
      {"FILEDIA", RTSHORT, 1, nullptr},   {"CMDECHO", RTSHORT, 1, nullptr},  {"CMDACTIVE", RTSHORT, 0, nullptr},
      {"TILEMODE", RTSHORT, 1, nullptr},  {"PICKSTYLE", RTSHORT, 1, nullptr}, {"TEXTSIZE", RTREAL, 2.5, nullptr},
      {"TRUSTEDPATHS", RTSTR, 0, ""},     {"CLAYER", RTSTR, 0, "0"},         {"ACADVER", RTSTR, 0, "24.1"},
      {"cmdnames", RTSTR, 0, ""},         {"VIEWTWIST", RTREAL, 0, nullptr},
  };
  for (const VarCase& c : cases) {
    SCOPED_TRACE(c.name);
    resbuf rb{};
    // An ASSERT, because the checks below would read a result that was never filled in.
    ASSERT_EQ(acedGetVar(c.name, &rb), RTNORM);
    EXPECT_EQ(rb.restype, c.type);
    if (c.type == RTSHORT) {
      EXPECT_EQ(rb.resval.rint, c.number);
    }
    if (c.type == RTREAL) {
      EXPECT_DOUBLE_EQ(rb.resval.rreal, c.number);
    }
    if (c.type == RTSTR) {
      EXPECT_STREQ(rb.resval.rstring, c.text);
      // The string handed out by acedGetVar is the caller's to release, and with free, not delete.
      std::free(rb.resval.rstring);
    }
  }
  resbuf rb{};
  // Stands outside the table because VarCase has no place for a point.
  ASSERT_EQ(acedGetVar("UCSXDIR", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RT3DPOINT);
  EXPECT_EQ(rb.resval.rpoint[0], 1.0);
}

TEST_F(SysVarsTest, SetRulesAndStatusCodes) {
  resbuf v{};
  v.restype = RTSHORT;
  v.resval.rint = 0;
  EXPECT_EQ(acedSetVar("FILEDIA", &v), RTNORM);
  EXPECT_EQ(host.Vars().GetShort("FILEDIA"), 0);

  v.resval.rint = 5;  // out of range
  EXPECT_EQ(acedSetVar("FILEDIA", &v), RTREJ);
  // Reading back after the refusal shows that the 0 stored before is still there, so a rejected
  // value leaves no trace.
  EXPECT_EQ(host.Vars().GetShort("FILEDIA"), 0);

  v.resval.rint = 1;
  EXPECT_EQ(acedSetVar("CMDACTIVE", &v), RTREJ) << "read only";
  // An unknown name gives RTERROR from both calls, while a known variable that refuses a value
  // gives RTREJ, so a caller can tell the two apart.
  EXPECT_EQ(acedSetVar("NOSUCHVAR", &v), RTERROR);
  EXPECT_EQ(acedGetVar("NOSUCHVAR", &v), RTERROR);

  resbuf s{};
  s.restype = RTSTR;
  char paths[] = "/opt/quorvid/sys;/home/u/trusted";
  s.resval.rstring = paths;
  // Set in lower case and read back in capitals: names are matched without regard to case.
  EXPECT_EQ(acedSetVar("trustedpaths", &s), RTNORM);
  EXPECT_EQ(host.Vars().GetText("TRUSTEDPATHS"), paths);
  EXPECT_EQ(acedSetVar("FILEDIA", &s), RTREJ) << "a text for a short";

  resbuf r{};
  r.restype = RTREAL;
  r.resval.rreal = 2.5;
  EXPECT_EQ(acedSetVar("TEXTSIZE", &r), RTNORM);
  EXPECT_EQ(acedSetVar("FILEDIA", &r), RTREJ) << "a fraction for a short";
  r.resval.rreal = 1.0;
  EXPECT_EQ(acedSetVar("FILEDIA", &r), RTNORM) << "a whole real is a short";
}

TEST_F(SysVarsTest, ComputedVariablesFollowTheHost) {
  // The command bodies are lambdas that capture nothing, so they reach these two only because they
  // are static.
  static int seenActive = -1;
  static std::string seenNames;
  // The transparent flag lets PROBE run by way of an apostrophe while another command waits for
  // input.
  host.Commands().addCommand("T", "PROBE", "PROBE", ACRX_CMD_TRANSPARENT, [] {
    resbuf rb{};
    acedGetVar("CMDACTIVE", &rb);
    seenActive = rb.resval.rint;
    acedGetVar("CMDNAMES", &rb);
    seenNames = rb.resval.rstring;
    std::free(rb.resval.rstring);
  });
  // ASK is there to sit at a prompt, the place where a transparent command can come in.
  host.Commands().addCommand("T", "ASK", "ASK", 0, [] {
    ACHAR buf[64];
    acedGetString(0, "\nText: ", buf, sizeof buf);
  });
  host.Input().AddScriptLines({"PROBE"});
  host.RunUntilIdle();
  EXPECT_EQ(seenActive, 1);
  EXPECT_EQ(seenNames, "PROBE");
  // ASK prompts, 'PROBE interrupts the prompt, and "done" then answers it. CMDACTIVE is a sum of
  // bits, so inside PROBE it reads 1 for the ordinary command plus 2 for the transparent one, 3.
  host.Input().AddScriptLines({"ASK", "'PROBE", "done"});
  host.RunUntilIdle();
  EXPECT_EQ(seenActive, 3) << "a transparent command inside another";
  EXPECT_EQ(seenNames, "ASK'PROBE");
  EXPECT_EQ(host.Vars().GetShort("CMDACTIVE"), 0);

  // A quarter turn about Z: the new X runs along world Y and the new Y along world minus X. The
  // origin's 10 and 20 differ, so swapped coordinates would show.
  const double o[3] = {10, 20, 0}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0};
  EXPECT_EQ(host.Vars().GetShort("WORLDUCS"), 1);
  host.SetUcs(o, x, y);
  EXPECT_EQ(host.Vars().GetShort("WORLDUCS"), 0);
  cadhost::SysVarValue org;
  ASSERT_EQ(host.Vars().Get("UCSORG", org), RTNORM);
  EXPECT_EQ(org.point[1], 20);
}

}  // namespace


namespace {

// Takes the current profile's kept list out of the registry store again.
struct ForgetProfileTrust {
  // Asks for the current profile when it runs, not when the object is made, so the profile must
  // not have been switched in between.
  ~ForgetProfileTrust() {
    const std::string key = std::string(cadhost::ProductRegistryKey()) + "\\Profiles\\" +
                            cadhost::CurrentProfile() + "\\Variables";
    plat::HKEY k = nullptr;
    if (plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, key.c_str(), 0, plat::KEY_ALL_ACCESS, &k) != plat::ERROR_SUCCESS)
      return;
    plat::RegDeleteValue(k, "TRUSTEDPATHS");
    plat::RegCloseKey(k);
  }
};

TEST(SessionSettingsTest, TheUsersVariablesAndSupportPathOutliveTheSession) {
  const std::string file = quortest::FreshDir("session") + "/cadhost/session.ini";
  // Declared ahead of the hosts, so it is destroyed after them and nothing they do can bring the
  // value back.
  ForgetProfileTrust forget;
  {
    // The inner scope ends this host before the second is built, which leaves the file and the
    // registry as the only links between them.
    cadhost::Host host;
    EXPECT_FALSE(cadhost::LoadSessionSettings(host, file)) << "a first session has nothing to read";
    host.Vars().Set("PICKBOX", cadhost::SysVarValue::Short(9));
    host.Vars().Set("TRUSTEDPATHS", cadhost::SysVarValue::Text("/opt/quorvid/sys;/srv/drawings..."));
    host.Vars().Set("USERS1", cadhost::SysVarValue::Text("per session only"));
    host.Application().Preferences()->Files()->SetSupportPath("/opt/quorvid/support;/srv/fonts");
    ASSERT_TRUE(cadhost::SaveSessionSettings(host, file));
  }
  cadhost::Host host;
  ASSERT_TRUE(cadhost::LoadSessionSettings(host, file));
  EXPECT_EQ(host.Vars().GetShort("PICKBOX"), 9);
  EXPECT_EQ(host.Vars().GetText("TRUSTEDPATHS"), "/opt/quorvid/sys;/srv/drawings...");
  EXPECT_EQ(host.Vars().GetText("USERS1"), "") << "not a variable the host keeps";
  EXPECT_EQ(host.Application().Preferences()->Files()->SupportPath(), "/opt/quorvid/support;/srv/fonts");
}

// The trusted folders the configuration program registers in the current profile (among
// the user's own) are the host's when a session starts, and a session keeps its list
// there for the next; a profile without one keeps using the session file.
TEST(SessionSettingsTest, TheProfilesTrustedFoldersAreTheHosts) {
  const std::string file = quortest::FreshDir("sessiontrust") + "/session.ini";
  ASSERT_TRUE(plat::WriteFileAtomic(file, "[Variables]\nTRUSTEDPATHS=/from/the/session\n"));
  const std::string previous = cadhost::CurrentProfile();
  const auto variables = [](const std::string& profile) {
    return std::string(cadhost::ProductRegistryKey()) + "\\Profiles\\" + profile + "\\Variables";
  };
  // An ASSERT in a lambda leaves only the lambda, not the test. The size counts the closing null:
  // "/srv/b" is stored as 7 bytes.
  const auto put = [&](const std::string& profile, const std::string& value) {
    plat::HKEY key = nullptr;
    ASSERT_EQ(plat::RegCreateKeyEx(plat::HKEY_CURRENT_USER, variables(profile).c_str(), 0, plat::KEY_ALL_ACCESS, &key),
              plat::ERROR_SUCCESS);
    plat::RegSetValueEx(key, "TRUSTEDPATHS", plat::REG_SZ, value.c_str(), static_cast<std::uint32_t>(value.size() + 1));
    plat::RegCloseKey(key);
  };
  // Gives "(none)" both for a missing key and for a key without the value.
  const auto get = [&](const std::string& profile) {
    plat::HKEY key = nullptr;
    if (plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, variables(profile).c_str(), 0, plat::KEY_READ, &key) !=
        plat::ERROR_SUCCESS)
      return std::string("(none)");
    char buf[512] = {};
    std::uint32_t type = 0, size = sizeof buf;
    const bool ok = plat::RegQueryValueEx(key, "TRUSTEDPATHS", &type, buf, &size) == plat::ERROR_SUCCESS;
    plat::RegCloseKey(key);
    return ok ? std::string(buf) : std::string("(none)");
  };
  const auto clear = [&](const std::string& profile) {
    plat::HKEY key = nullptr;
    if (plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, variables(profile).c_str(), 0, plat::KEY_ALL_ACCESS, &key) !=
        plat::ERROR_SUCCESS)
      return;
    plat::RegDeleteValue(key, "TRUSTEDPATHS");
    plat::RegCloseKey(key);
  };
  // Must be declared after the lambdas: it is destroyed before them, while the variables they
  // refer to still exist. Both profiles are cleared whatever point the test reached, as clear does
  // nothing where the key is absent.
  struct Restore {
    std::string profile;
    std::function<void(const std::string&)> clear;
    ~Restore() {
      clear("trust-a");
      clear("trust-b");
      cadhost::SetCurrentProfile(profile);
    }
  } restore{previous, clear};

  put("trust-a", "/home/me/own;/opt/quorvid/Sys");
  cadhost::SetCurrentProfile("trust-a");
  {
    cadhost::Host host;
    ASSERT_TRUE(cadhost::LoadSessionSettings(host, file));
    EXPECT_EQ(host.Vars().GetText("TRUSTEDPATHS"), "/home/me/own;/opt/quorvid/Sys");
    host.Vars().Set("TRUSTEDPATHS", cadhost::SysVarValue::Text("/home/me/own;/opt/quorvid/Sys;/srv/plans"));
    // The longer list goes to two places: the profile, as get shows, and the session file, where
    // the host under trust-b finds it below.
    ASSERT_TRUE(cadhost::SaveSessionSettings(host, file));
  }
  EXPECT_EQ(get("trust-a"), "/home/me/own;/opt/quorvid/Sys;/srv/plans");
  // A profile without a list of its own takes the session's.
  cadhost::SetCurrentProfile("trust-b");
  cadhost::Host other;
  ASSERT_TRUE(cadhost::LoadSessionSettings(other, file));
  EXPECT_EQ(other.Vars().GetText("TRUSTEDPATHS"), "/home/me/own;/opt/quorvid/Sys;/srv/plans");
  other.Vars().Set("TRUSTEDPATHS", cadhost::SysVarValue::Text("/srv/b"));
  ASSERT_TRUE(cadhost::SaveSessionSettings(other, file));
  EXPECT_EQ(get("trust-b"), "(none)") << "its list stays in the session file";
  cadhost::Host again;
  ASSERT_TRUE(cadhost::LoadSessionSettings(again, file));
  EXPECT_EQ(again.Vars().GetText("TRUSTEDPATHS"), "/srv/b");
}

TEST(SessionSettingsTest, ValuesThatFailTheirChecksKeepTheDefaults) {
  const std::string file = quortest::FreshDir("sessionbad") + "/session.ini";
  std::string text =
      "[Variables]\nPICKBOX=500\nFILEDIA=zero\nOSMODE=\nPICKFIRST=0\nCMDACTIVE=1\nNOSUCH=1\nno equals sign\n"
      "USERI1=7\r\n";
  ASSERT_TRUE(plat::WriteFileAtomic(file, text));
  cadhost::Host host;
  // Bad lines don't fail the load. It still returns true, and each variable is judged by itself.
  ASSERT_TRUE(cadhost::LoadSessionSettings(host, file));
  EXPECT_EQ(host.Vars().GetShort("PICKBOX"), 3) << "out of range";
  EXPECT_EQ(host.Vars().GetShort("FILEDIA"), 1) << "not a number";
  EXPECT_EQ(host.Vars().GetShort("OSMODE"), 0);
  EXPECT_EQ(host.Vars().GetShort("PICKFIRST"), 0) << "the one good value is taken";
  EXPECT_EQ(host.Vars().GetShort("USERI1"), 0);
}

}  // namespace
