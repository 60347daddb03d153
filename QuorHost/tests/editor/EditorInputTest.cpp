/*
 * Feeds the input queue with script lines, script text and typed characters, and checks what comes
 * out of it and what the acedGet calls make of it. The first tests read an InputQueue directly.
 * The editor tests go through RunWith, which registers a lambda as the command RUNBODY, queues
 * that name with the answers after it and runs the host until idle. The lambda takes the answers
 * in order, so a refused one moves the request on to the next line, and results come back in
 * captured locals. The last test needs no queue: it sets a user system and a view and converts
 * points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cadhost/CadHost.h"
#include "cadhost/acedads.h"

namespace {

using cadhost::Host;
using cadhost::InputQueue;

// Drains the queue up to its End item. An empty answer stays in the list as an empty string, so a
// bare Enter can be told from nothing at all, and a cancel shows as <esc>.
std::vector<std::string> Tokens(InputQueue& q, bool spaces = false) {
  std::vector<std::string> out;
  for (;;) {
    InputQueue::Item it = q.Next(spaces);
    if (it.kind == InputQueue::Kind::End) break;
    out.push_back(it.kind == InputQueue::Kind::Cancel ? "<esc>" : it.text);
  }
  return out;
}

// The \r\n after 10,10 is one line end, so only the blank line after it gives an empty answer.
// Quotes are dropped from the path. The space ends last, and the empty rest of the text counts as
// one more answer.
TEST(InputQueueTest, AnswersEndAtSpacesAndLineEndsQuotesKeepSpaces) {
  InputQueue q;
  q.AddScriptText("LINE 0,0 10,10\r\n\nQC_OPEN \"/home/u/my scripts/a b.qcf\"\nlast ");
  EXPECT_EQ(Tokens(q), (std::vector<std::string>{"LINE", "0,0", "10,10", "", "QC_OPEN",
                                                 "/home/u/my scripts/a b.qcf", "last", ""}));
  // Asked with spaces allowed, the queue gives the whole line as one answer.
  q.AddScriptLines({"a text with spaces", "x"});
  EXPECT_EQ(q.Next(true).text, "a text with spaces");
  EXPECT_EQ(q.Next(true).text, "x");
}

// The script is queued first and still comes out second. In the later text the space has already
// ended half, so Esc drops only the unfinished typed.
TEST(InputQueueTest, TypedTextComesBeforeTheScriptAndEscCancels) {
  InputQueue q;
  q.AddScriptLines({"script1", "script2"});
  q.Type("\x1bQC_RUN_LAST\n");
  EXPECT_EQ(Tokens(q), (std::vector<std::string>{"<esc>", "QC_RUN_LAST", "script1", "script2"}));
  q.Type("half typed\x1bnext\n");
  EXPECT_EQ(Tokens(q), (std::vector<std::string>{"half", "<esc>", "next"}));
}

TEST(InputQueueTest, ACommandListReadsOnlyItself) {
  InputQueue q;
  q.AddScriptLines({"from script"});
  InputQueue::Item a;
  a.kind = InputQueue::Kind::Token;
  a.text = "BE";
  q.PushList({a});
  EXPECT_EQ(q.Next(false).text, "BE");
  // The end of a pushed list is an End of its own; the script below it is not touched until
  // PopList.
  EXPECT_EQ(q.Next(false).kind, InputQueue::Kind::End);
  q.PopList();
  EXPECT_EQ(q.Next(true).text, "from script");
}

// Runs body as a command fed by lines, the way a command script does.
template <class F>
void RunWith(Host& h, const std::vector<std::string>& lines, F body) {
  // The registered lambda captures nothing and reaches the body through this static pointer. The
  // body belongs to the caller, so the pointer is good only while RunWith runs.
  static F* fn = nullptr;
  fn = &body;
  // Each lambda type has its own copy of the static pointer, so a RUNBODY left from an earlier
  // call would run that call's body. The group is cleared before the name is registered again.
  h.Commands().removeGroup("TEST");
  h.Commands().addCommand("TEST", "RUNBODY", "RUNBODY", 0, [] { (*fn)(); });
  // The command name goes first, so the lines after it are read as answers to its prompts.
  std::vector<std::string> all{"RUNBODY"};
  all.insert(all.end(), lines.begin(), lines.end());
  h.Input().AddScriptLines(all);
  h.RunUntilIdle();
}

class EditorTest : public ::testing::Test {
 protected:
  Host host;
};

// Relative answers count from the last point: @10,-5 takes 500000.125,4000000.25 to
// 500010.125,3999995.25, @2<90 then adds 2 to y, and a lone @ gives the last point again with its
// z of 12.5.
TEST_F(EditorTest, PointsAbsoluteRelativePolarAndAtSiteCoordinates) {
  struct Case {
    std::string line;
    double x, y, z;
  };
  // Each answer is read after the one before, so relative forms build on it.
  const std::vector<Case> cases = {
      {"500000.125,4000000.25", 500000.125, 4000000.25, 0},
      {"@10,-5", 500010.125, 3999995.25, 0},
      {"@2<90", 500010.125, 3999997.25, 0},
      {"39000000.5,4000000,12.5", 39000000.5, 4000000, 12.5},
      {"@", 39000000.5, 4000000, 12.5},
  };
  std::vector<std::string> lines;
  for (const auto& c : cases) lines.push_back(c.line);
  std::vector<std::array<double, 3>> got;
  std::vector<int> status;
  RunWith(host, lines, [&] {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      ads_point p;
      status.push_back(acedGetPoint(nullptr, "\nPoint: ", p));
      got.push_back({p[0], p[1], p[2]});
    }
  });
  // Stops here if the command ended early, since the loop below indexes got and status by case.
  ASSERT_EQ(got.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].line);
    EXPECT_EQ(status[i], RTNORM);
    // Exact to the millimetre scale of the value itself.
    EXPECT_NEAR(got[i][0], cases[i].x, 1e-9 * std::max(1.0, std::fabs(cases[i].x)));
    // The tolerance is relative: for a y of 4000000 it is 0.004, and it does not go below 1e-9.
    EXPECT_NEAR(got[i][1], cases[i].y, 1e-9 * std::max(1.0, std::fabs(cases[i].y)));
    EXPECT_NEAR(got[i][2], cases[i].z, 1e-9);
  }
}

// Four lines serve three requests, because nonsense is refused and the second request goes on to
// read 1,2.
TEST_F(EditorTest, EnterEscInvalidAndNoNull) {
  std::vector<int> st;
  ads_point p{};
  RunWith(host, {"", "nonsense", "1,2", "\x1b"}, [&] {
    st.push_back(acedGetPoint(nullptr, "\nA: ", p));  // Enter
    st.push_back(acedGetPoint(nullptr, "\nB: ", p));  // nonsense is refused, 1,2 taken
    st.push_back(acedGetPoint(nullptr, "\nC: ", p));  // Esc
  });
  EXPECT_EQ(st, (std::vector<int>{RTNONE, RTNORM, RTCAN}));
  EXPECT_NE(host.Output().find("Point or option keyword required."), std::string::npos);

  st.clear();
  RunWith(host, {"", "3,4"}, [&] {
    // Without this flag the empty line would end the request with RTNONE; with it Enter is refused
    // and 3,4 is taken.
    acedInitGet(RSG_NONULL, nullptr);
    st.push_back(acedGetPoint(nullptr, "\nD: ", p));
  });
  EXPECT_EQ(st, (std::vector<int>{RTNORM}));
  EXPECT_EQ(p[0], 3);

  // A command that asks beyond the end of the script is cancelled, not left waiting.
  st.clear();
  RunWith(host, {}, [&] { st.push_back(acedGetPoint(nullptr, "\nE: ", p)); });
  EXPECT_EQ(st, (std::vector<int>{RTCAN}));
}

// The capitals of a keyword are its short form, so X stands for eXit. Names after the lone
// underscore are the global ones, typed with an underscore in front. Whatever was typed, the
// keyword comes back as spelled in the list, and a point is still accepted beside keywords.
TEST_F(EditorTest, KeywordsByAbbreviationAndGlobalNames) {
  struct Case {
    const char* typed;
    int status;
    const char* keyword;
  };
  const Case cases[] = {
      {"C", RTKWORD, "Close"},  {"clo", RTKWORD, "Close"}, {"CLOSE", RTKWORD, "Close"}, {"X", RTKWORD, "eXit"},
      {"_Undo", RTKWORD, "Undo"}, {"10,10", RTNORM, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    int st = 0;
    ACHAR kw[64] = "";
    RunWith(host, {c.typed}, [&] {
      acedInitGet(0, "Close Undo eXit _ Close Undo eXit");
      ads_point p;
      st = acedGetPoint(nullptr, "\nNext point [Close/Undo/eXit]: ", p);
      // The keyword is fetched only after RTKWORD, so kw stays empty when a point was given.
      if (st == RTKWORD) acedGetInput(kw, sizeof kw);
    });
    EXPECT_EQ(st, c.status);
    EXPECT_STREQ(kw, c.keyword);
  }
  // Keyword settings last for one request only.
  int st = 0;
  RunWith(host, {"C", "C"}, [&] {
    acedInitGet(0, "Close");
    ads_point p;
    acedGetPoint(nullptr, "\n1: ", p);
    st = acedGetPoint(nullptr, "\n2: ", p);
  });
  EXPECT_EQ(st, RTCAN) << "the second C is no point and no keyword: refused until the script ends";
}

// Twelve lines feed ten requests. An angle without a base point takes two of them, x and -1 are
// refused and cost one each, and the last line is shared by both string requests.
TEST_F(EditorTest, DistancesAnglesNumbersAndStrings) {
  double dist = 0, dist2 = 0, ang = 0, ang2 = 0, real = 0;
  int integer = 0, stInt = 0, stNeg = 0;
  short sh = 0;
  ACHAR text[16] = "", spaced[64] = "";
  RunWith(host,
          {"12.5", "500003,4000004", "500000,4000000", "500000,4000001", "90", "-4", "7", "x", "42", "-1", "3",
           "abc def"},
          [&] {
            const ads_point base = {500000, 4000000, 0};
            acedGetDist(base, "\nDistance: ", &dist);
            // One point is enough because the base is given: 3 across and 4 up make 5.
            acedGetDist(base, "\nDistance: ", &dist2);
            acedGetAngle(nullptr, "\nAngle: ", &ang);  // two points: straight up
            // The typed 90 is in degrees and the result in radians, so it equals the angle from
            // the two points.
            acedGetAngle(nullptr, "\nAngle: ", &ang2);
            acedGetReal("\nReal: ", &real);
            acedGetInt("\nInt: ", &integer);  // 7
            // x is refused and asked again: 42
            stInt = acedGetInt("\nInt: ", &integer);
            acedInitGet(RSG_NONEG, nullptr);
            stNeg = acedGetShort("\nShort: ", &sh);  // -1 refused, then 3
            acedGetString(0, "\nWord: ", text, sizeof text);
            // This request would accept spaces, but the word before it has already used up abc.
            acedGetString(1, "\nLine: ", spaced, sizeof spaced);
          });
  EXPECT_DOUBLE_EQ(dist, 12.5);
  EXPECT_DOUBLE_EQ(dist2, 5.0);
  EXPECT_NEAR(ang, M_PI / 2, 1e-12);
  EXPECT_NEAR(ang2, M_PI / 2, 1e-12);
  EXPECT_DOUBLE_EQ(real, -4);
  EXPECT_EQ(integer, 42);
  EXPECT_EQ(stInt, RTNORM);
  EXPECT_EQ(stNeg, RTNORM);
  EXPECT_EQ(sh, 3);
  EXPECT_STREQ(text, "abc") << "a space ends a word";
  EXPECT_STREQ(spaced, "def") << "the rest of the line was the next answer";
  // Refused answers are part of normal input and do not count as failures.
  EXPECT_EQ(host.Failures(), 0);
}

TEST_F(EditorTest, LongAnswersAreCutAtCharacterBoundaries) {
  ACHAR cut[6] = "";
  int st = 0;
  // The size is in bytes and includes the closing null. Five bytes are left for text: the first
  // character takes three, and the next does not fit in the other two.
  RunWith(host, {"汉字汉字"}, [&] { st = acedGetString(0, "\nCut: ", cut, sizeof cut); });
  EXPECT_EQ(st, RTINPUTTRUNCATED);
  EXPECT_STREQ(cut, "汉") << "6 bytes hold one 3-byte character and not half of the next";
}

// The user x axis is world y and the user y axis is world -x, so user (3, 4, 5) lies 4 less in x,
// 3 more in y and at z 10 + 5 = 15.
TEST_F(EditorTest, TransBetweenWorldUserAndDisplayWithOrigins) {
  // A user system at survey coordinates, turned 90 degrees.
  const double o[3] = {500000, 4000000, 10}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0};
  host.SetUcs(o, x, y);
  resbuf wcs{}, ucs{}, dcs{};
  wcs.restype = ucs.restype = dcs.restype = RTSHORT;
  wcs.resval.rint = 0;
  ucs.resval.rint = 1;
  dcs.resval.rint = 2;
  const ads_point pu = {3, 4, 5};
  ads_point pw, back, disp;
  ASSERT_EQ(acedTrans(pu, &ucs, &wcs, 0, pw), RTNORM);
  EXPECT_DOUBLE_EQ(pw[0], 500000 - 4);
  EXPECT_DOUBLE_EQ(pw[1], 4000000 + 3);
  EXPECT_DOUBLE_EQ(pw[2], 15);
  ASSERT_EQ(acedTrans(pw, &wcs, &ucs, 0, back), RTNORM);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], pu[i], 1e-9);
  // A displacement turns with the system and ignores its origin.
  ASSERT_EQ(acedTrans(pu, &ucs, &wcs, 1, disp), RTNORM);
  EXPECT_DOUBLE_EQ(disp[0], -4);
  EXPECT_DOUBLE_EQ(disp[1], 3);
  EXPECT_DOUBLE_EQ(disp[2], 5);
  // Plan view with a target: display coordinates are world ones less the target.
  const double dir[3] = {0, 0, 1}, target[3] = {500000, 4000000, 0};
  host.SetView(dir, target, 0);
  const ads_point w = {500010, 4000020, 0};
  ads_point d;
  ASSERT_EQ(acedTrans(w, &wcs, &dcs, 0, d), RTNORM);
  EXPECT_NEAR(d[0], 10, 1e-9);
  EXPECT_NEAR(d[1], 20, 1e-9);
  // An extrusion direction names an object system: (0,0,-1) mirrors x.
  resbuf ecs{};
  // The type of the buffer selects its meaning: RTSHORT holds a system's number, RT3DPOINT a
  // normal. For (0,0,-1) the object x axis is world -x and y stays, so (1, 2, 3) becomes (-1, 2,
  // -3).
  ecs.restype = RT3DPOINT;
  ecs.resval.rpoint[0] = 0;
  ecs.resval.rpoint[1] = 0;
  ecs.resval.rpoint[2] = -1;
  const ads_point pe = {1, 2, 3};
  ASSERT_EQ(acedTrans(pe, &ecs, &wcs, 0, d), RTNORM);
  EXPECT_NEAR(d[0], -1, 1e-12);
  EXPECT_NEAR(d[1], 2, 1e-12);
  EXPECT_NEAR(d[2], -3, 1e-12);
  resbuf bad{};
  bad.restype = RTSHORT;
  // No coordinate system has the number 7, so the call must fail and not fall back to another one.
  bad.resval.rint = 7;
  EXPECT_EQ(acedTrans(pe, &bad, &wcs, 0, d), RTERROR);
}

}  // namespace
