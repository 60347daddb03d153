/*
 * Checks the system variables through the C calls acedGetVar and acedSetVar and through the host's
 * own table, which must agree. Values travel in a resbuf whose restype says which member of resval
 * counts. The last test runs commands from script lines and changes the coordinate system to see
 * the computed variables follow.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

// The type decides which field is compared: number for RTSHORT and RTREAL, text for RTSTR.
struct VarCase {
  const char* name;
  int type;
  double number;  // shorts and reals
  const char* text;
};

// Each test gets a fresh host, so FILEDIA changed in one test does not reach another.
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
      // The caller owns the string that acedGetVar hands out and must free it.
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
  // A refused value leaves the old one in place, here the 0 set above.
  EXPECT_EQ(host.Vars().GetShort("FILEDIA"), 0);

  v.resval.rint = 1;
  EXPECT_EQ(acedSetVar("CMDACTIVE", &v), RTREJ) << "read only";
  // An unknown name gives RTERROR, while a known variable that refuses the value gives RTREJ.
  EXPECT_EQ(acedSetVar("NOSUCHVAR", &v), RTERROR);
  EXPECT_EQ(acedGetVar("NOSUCHVAR", &v), RTERROR);

  resbuf s{};
  s.restype = RTSTR;
  char paths[] = "/opt/quorvid/sys;/home/u/trusted";
  s.resval.rstring = paths;
  EXPECT_EQ(acedSetVar("trustedpaths", &s), RTNORM);
  // Set in lower case and read in upper case: names do not depend on case.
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
  // Static, so that the lambda can write to them without a capture. The -1 would show that PROBE
  // never ran.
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
  // ASK waits for a text when 'PROBE arrives. The leading quote runs it as a transparent command
  // inside ASK, and "done" then answers the prompt.
  host.Input().AddScriptLines({"ASK", "'PROBE", "done"});
  host.RunUntilIdle();
  // CMDACTIVE is a sum of bits: 1 for an ordinary command plus 2 for a transparent one.
  EXPECT_EQ(seenActive, 3) << "a transparent command inside another";
  EXPECT_EQ(seenNames, "ASK'PROBE");
  EXPECT_EQ(host.Vars().GetShort("CMDACTIVE"), 0);

  // A quarter turn about z with a shifted origin, so WORLDUCS must go from 1 to 0.
  const double o[3] = {10, 20, 0}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0};
  EXPECT_EQ(host.Vars().GetShort("WORLDUCS"), 1);
  host.SetUcs(o, x, y);
  EXPECT_EQ(host.Vars().GetShort("WORLDUCS"), 0);
  cadhost::SysVarValue org;
  ASSERT_EQ(host.Vars().Get("UCSORG", org), RTNORM);
  EXPECT_EQ(org.point[1], 20);
}

}  // namespace
