#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "QuorTestUtil.h"
#include "cadhost/CadHost.h"
#include "cadhost/SessionSettings.h"
#include "cadhost/acedads.h"
#include "platform/Folders.h"

namespace {

struct VarCase {
  const char* name;
  int type;
  double number;  // shorts and reals
  const char* text;
};

class SysVarsTest : public ::testing::Test {
 protected:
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
      std::free(rb.resval.rstring);
    }
  }
  resbuf rb{};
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
  EXPECT_EQ(host.Vars().GetShort("FILEDIA"), 0);

  v.resval.rint = 1;
  EXPECT_EQ(acedSetVar("CMDACTIVE", &v), RTREJ) << "read only";
  EXPECT_EQ(acedSetVar("NOSUCHVAR", &v), RTERROR);
  EXPECT_EQ(acedGetVar("NOSUCHVAR", &v), RTERROR);

  resbuf s{};
  s.restype = RTSTR;
  char paths[] = "/opt/quorvid/sys;/home/u/trusted";
  s.resval.rstring = paths;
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
  static int seenActive = -1;
  static std::string seenNames;
  host.Commands().addCommand("T", "PROBE", "PROBE", ACRX_CMD_TRANSPARENT, [] {
    resbuf rb{};
    acedGetVar("CMDACTIVE", &rb);
    seenActive = rb.resval.rint;
    acedGetVar("CMDNAMES", &rb);
    seenNames = rb.resval.rstring;
    std::free(rb.resval.rstring);
  });
  host.Commands().addCommand("T", "ASK", "ASK", 0, [] {
    ACHAR buf[64];
    acedGetString(0, "\nText: ", buf, sizeof buf);
  });
  host.Input().AddScriptLines({"PROBE"});
  host.RunUntilIdle();
  EXPECT_EQ(seenActive, 1);
  EXPECT_EQ(seenNames, "PROBE");
  host.Input().AddScriptLines({"ASK", "'PROBE", "done"});
  host.RunUntilIdle();
  EXPECT_EQ(seenActive, 3) << "a transparent command inside another";
  EXPECT_EQ(seenNames, "ASK'PROBE");
  EXPECT_EQ(host.Vars().GetShort("CMDACTIVE"), 0);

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

TEST(SessionSettingsTest, TheUsersVariablesAndSupportPathOutliveTheSession) {
  const std::string file = quortest::FreshDir("session") + "/cadhost/session.ini";
  {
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

TEST(SessionSettingsTest, ValuesThatFailTheirChecksKeepTheDefaults) {
  const std::string file = quortest::FreshDir("sessionbad") + "/session.ini";
  std::string text =
      "[Variables]\nPICKBOX=500\nFILEDIA=zero\nOSMODE=\nPICKFIRST=0\nCMDACTIVE=1\nNOSUCH=1\nno equals sign\n"
      "USERI1=7\r\n";
  ASSERT_TRUE(plat::WriteFileAtomic(file, text));
  cadhost::Host host;
  ASSERT_TRUE(cadhost::LoadSessionSettings(host, file));
  EXPECT_EQ(host.Vars().GetShort("PICKBOX"), 3) << "out of range";
  EXPECT_EQ(host.Vars().GetShort("FILEDIA"), 1) << "not a number";
  EXPECT_EQ(host.Vars().GetShort("OSMODE"), 0);
  EXPECT_EQ(host.Vars().GetShort("PICKFIRST"), 0) << "the one good value is taken";
  EXPECT_EQ(host.Vars().GetShort("USERI1"), 0);
}

}  // namespace
