#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorStd/CFunctionRegistry.h"

namespace {

using Strings = std::vector<std::string>;

// Registered functions are plain function pointers, so they reach the registry under
// test and record what they saw through these.
CFunctionRegistry* g_reg = nullptr;

struct Seen {
  int nCalls = 0;
  Strings aryParam;
  void* pObject = nullptr;
  std::string sName;
};
Seen g_seen;

void RecordSeen() {
  ++g_seen.nCalls;
  g_reg->GetParameter(g_seen.aryParam);
  g_seen.pObject = g_reg->GetObject();
  g_seen.sName = g_reg->GetRunFunction();
}

void AnswerOk() {
  RecordSeen();
  g_reg->SetResult("1");
  g_reg->AddResult("42");
}

void AnswerNothing() { RecordSeen(); }

void Other() { g_reg->SetResult("other"); }

class FunctionRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reg = std::make_unique<CFunctionRegistry>();
    g_reg = reg.get();
    g_seen = Seen();
  }
  void TearDown() override { g_reg = nullptr; }
  std::unique_ptr<CFunctionRegistry> reg;
};

TEST_F(FunctionRegistryTest, NamePartsComeBeforeTheCallersParameters) {
  reg->AddFunction("F", RecordSeen);
  int object = 0;
  EXPECT_EQ(reg->RunFunction("F>a>b", Strings{"c"}, &object), 1);
  EXPECT_EQ(g_seen.aryParam, (Strings{"a", "b", "c"}));
  EXPECT_EQ(g_seen.pObject, &object);
  EXPECT_EQ(g_seen.sName, "F>a>b");

  struct Case {
    const char* name;
    Strings params;
    Strings expect;
  } cases[] = {
      {"F>", {}, {""}},
      {"F>>", {}, {"", ""}},
      {"F>a>", {"x", ""}, {"a", "", "x", ""}},
      {"F", {}, {}},
  };
  for (const Case& c : cases) {
    g_seen = Seen();
    EXPECT_EQ(reg->RunFunction(c.name, c.params), 1) << c.name;
    EXPECT_EQ(g_seen.aryParam, c.expect) << c.name;
    EXPECT_EQ(g_seen.pObject, nullptr) << c.name;
  }
}

TEST_F(FunctionRegistryTest, SixStringFormPassesEverySlot) {
  reg->AddFunction("F", RecordSeen);
  EXPECT_EQ(reg->RunFunction("F>p", "a", "", "c"), 1);
  EXPECT_EQ(g_seen.aryParam, (Strings{"p", "a", "", "c", "", "", ""}));
  EXPECT_EQ(g_seen.pObject, nullptr);
}

TEST_F(FunctionRegistryTest, NamesThatCannotRun) {
  reg->AddFunction("G>x", RecordSeen);
  reg->AddFunction("F", nullptr);
  reg->SetParameter("prepared");

  EXPECT_EQ(reg->HasFunction("G>x"), 1);
  EXPECT_EQ(reg->RunFunction("G>x", Strings{}), 0);  // looked up as "G"
  EXPECT_EQ(reg->RunFunction("", Strings{"a"}), 0);
  EXPECT_EQ(reg->RunFunction("f", Strings{}), 0);     // exact case
  EXPECT_EQ(reg->RunFunction("F", Strings{"a"}), 0);  // null entry point is never called
  EXPECT_EQ(g_seen.nCalls, 0);
  EXPECT_EQ(reg->GetParameter(0), "prepared");
  EXPECT_EQ(reg->GetParameter(1), "");
}

TEST_F(FunctionRegistryTest, RunEmptiesTheResultsOfThePreviousRun) {
  reg->AddFunction("Ok", AnswerOk);
  reg->AddFunction("Silent", AnswerNothing);

  ASSERT_EQ(reg->RunFunction("Ok", Strings{}), 1);
  EXPECT_EQ(reg->GetResultCount(), 2);
  EXPECT_EQ(reg->GetResult(1), "42");

  EXPECT_EQ(reg->RunFunction("Silent", Strings{}), 1);
  EXPECT_EQ(reg->GetResultCount(), 0);
  EXPECT_EQ(reg->GetResult(0), "");

  // A failed run must not look like the earlier success either.
  ASSERT_EQ(reg->RunFunction("Ok", Strings{}), 1);
  EXPECT_EQ(reg->RunFunction("Missing", Strings{}), 0);
  EXPECT_EQ(reg->GetResultCount(), 0);
}

TEST_F(FunctionRegistryTest, CommandWordsRunTheirTargetWithTheCallersArguments) {
  reg->AddFunction("F", AnswerOk);
  EXPECT_EQ(reg->AddCmd("qc_open", "F>t"), 1);
  int object = 0;

  EXPECT_EQ(reg->RunFunction("Qc_Open>x", Strings{"c"}, &object), 1);
  EXPECT_EQ(g_seen.nCalls, 1);
  EXPECT_EQ(g_seen.aryParam, (Strings{"t", "c"}));  // "x" of the word's name is not passed
  EXPECT_EQ(g_seen.pObject, &object);
  EXPECT_EQ(g_seen.sName, "F>t");
  EXPECT_EQ(reg->GetResult(0), "1");

  // The function table wins over a command word of the same spelling.
  reg->AddFunction("QC_OPEN", Other);
  EXPECT_EQ(reg->RunFunction("QC_OPEN", Strings{}), 1);
  EXPECT_EQ(reg->GetResult(0), "other");
  EXPECT_EQ(g_seen.nCalls, 1);
}

TEST_F(FunctionRegistryTest, CommandWordHopsAreBounded) {
  reg->AddFunction("F", RecordSeen);
  reg->AddCmd("ONE", "F");
  reg->AddCmd("TWO", "one");
  reg->AddCmd("THREE", "two");
  reg->AddCmd("SELF", "self");

  EXPECT_EQ(reg->RunFunction("two", Strings{}), 1);  // two hops: F runs at level 3
  EXPECT_EQ(g_seen.nCalls, 1);
  EXPECT_EQ(reg->RunFunction("three", Strings{}), 0);
  EXPECT_EQ(reg->RunFunction("F", Strings{}, nullptr, 4), 0);
  EXPECT_EQ(reg->RunFunction("self", Strings{}), 0);  // a cycle ends
  EXPECT_EQ(g_seen.nCalls, 1);
}

// An outer function that reads, runs another name, and reads again.
Seen g_outerAfter;
Strings g_innerResults;
void Outer() {
  int inner = 0;
  g_reg->RunFunction("Inner>i", Strings{"j"}, &inner);
  g_innerResults.assign({g_reg->GetResult(0), g_reg->GetResult(1)});
  g_reg->GetParameter(g_outerAfter.aryParam);
  g_outerAfter.pObject = g_reg->GetObject();
  g_outerAfter.sName = g_reg->GetRunFunction();
  g_reg->SetResult("outer");
}

void Throws() {
  g_reg->SetParameter("clobbered", 0);
  throw std::runtime_error("script error");
}

TEST_F(FunctionRegistryTest, NestedRunGivesTheOuterFunctionItsSlotsBack) {
  reg->AddFunction("Outer", Outer);
  reg->AddFunction("Inner", AnswerOk);
  int outer = 0;
  int callerObject = 0;
  reg->SetParameter("mine");
  reg->SetObject(&callerObject);

  EXPECT_EQ(reg->RunFunction("Outer>o", Strings{"p"}, &outer), 1);
  EXPECT_EQ(g_seen.aryParam, (Strings{"i", "j"}));
  EXPECT_EQ(g_seen.sName, "Inner>i");
  EXPECT_EQ(g_innerResults, (Strings{"1", "42"}));
  EXPECT_EQ(g_outerAfter.aryParam, (Strings{"o", "p"}));
  EXPECT_EQ(g_outerAfter.pObject, &outer);
  EXPECT_EQ(g_outerAfter.sName, "Outer>o");
  EXPECT_EQ(reg->GetResult(0), "outer");

  // The caller's own slots come back too, also when the function unwinds.
  EXPECT_EQ(reg->GetParameter(0), "mine");
  EXPECT_EQ(reg->GetObject(), &callerObject);
  EXPECT_EQ(reg->GetRunFunction(), "");
  reg->AddFunction("Throws", Throws);
  EXPECT_THROW(reg->RunFunction("Throws>x", Strings{}), std::runtime_error);
  EXPECT_EQ(reg->GetParameter(0), "mine");
  EXPECT_EQ(reg->GetObject(), &callerObject);
  EXPECT_EQ(reg->GetRunFunction(), "");
}

TEST_F(FunctionRegistryTest, AddFunctionWithCheckKeepsTheFirstEntry) {
  EXPECT_EQ(reg->AddFunction("F", RecordSeen), "F");
  EXPECT_EQ(reg->AddFunction("F", Other, 1), "");
  reg->RunFunction("F", Strings{});
  EXPECT_EQ(g_seen.nCalls, 1);

  EXPECT_EQ(reg->AddFunction("F", Other), "F");
  reg->RunFunction("F", Strings{});
  EXPECT_EQ(g_seen.nCalls, 1);
  EXPECT_EQ(reg->GetResult(0), "other");
}

TEST_F(FunctionRegistryTest, DelFunctionExactPrefixAndList) {
  for (const char* name : {"QC_A", "QC_B", "qc_c", "QR_D", "X"}) reg->AddFunction(name, RecordSeen);

  EXPECT_EQ(reg->DelFunction("QC_", 0), 0);
  EXPECT_EQ(reg->DelFunction("QC_", 1), 1);
  EXPECT_EQ(reg->HasFunction("QC_A") + reg->HasFunction("QC_B"), 0);
  EXPECT_EQ(reg->HasFunction("qc_c"), 1);
  EXPECT_EQ(reg->DelFunction("QC_", 1), 0);

  EXPECT_EQ(reg->DelFunction(Strings{"nope", "X"}), 1);
  EXPECT_EQ(reg->HasFunction("X"), 0);
  EXPECT_EQ(reg->DelFunction(Strings{"zz", "QR"}, 1), 1);
  EXPECT_EQ(reg->HasFunction("QR_D"), 0);

  EXPECT_EQ(reg->DelFunction("", 1), 1);
  Strings all{"kept"};
  reg->GetAllFunction(all);
  EXPECT_EQ(all, Strings{"kept"});
}

TEST_F(FunctionRegistryTest, GetAllFunctionAppends) {
  reg->AddFunction("A", RecordSeen);
  reg->AddFunction("B", RecordSeen);
  Strings all{"x"};
  reg->GetAllFunction(all);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], "x");
  std::sort(all.begin() + 1, all.end());
  EXPECT_EQ(all, (Strings{"x", "A", "B"}));
}

TEST_F(FunctionRegistryTest, CommandWordsAreListedAndRemovedWithoutCase) {
  reg->AddFunction("F", AnswerOk);
  reg->AddCmd("qc_open", "F>t");
  reg->AddCmd("QC_RUN", "F");
  std::vector<std::pair<std::string, std::string>> words{{"kept", "x"}};
  reg->GetAllCmd(words);
  std::sort(words.begin() + 1, words.end());
  EXPECT_EQ(words, (std::vector<std::pair<std::string, std::string>>{{"kept", "x"}, {"QC_OPEN", "F>t"}, {"QC_RUN", "F"}}));

  const unsigned long long before = reg->GetGeneration();
  EXPECT_EQ(reg->DelCmd("Qc_Open"), 1);
  EXPECT_NE(reg->GetGeneration(), before) << "cached look-ups must notice";
  EXPECT_EQ(reg->DelCmd("QC_OPEN"), 0);
  EXPECT_EQ(reg->RunFunction("QC_OPEN", Strings{}), 0);
  EXPECT_EQ(reg->RunFunction("QC_RUN", Strings{}), 1);
}

TEST_F(FunctionRegistryTest, ParameterAndResultIndexes) {
  reg->AddParameter("a", 0);  // empty list: appends
  reg->AddParameter("b", 5);
  reg->AddParameter("front", 0);
  reg->AddParameter("mid", 2);
  reg->SetParameter("B", 3);
  reg->SetParameter("tail", -1);
  reg->SetParameter("tail2", -7);
  Strings params;
  reg->GetParameter(params);
  EXPECT_EQ(params, (Strings{"front", "a", "mid", "B", "tail", "tail2"}));
  EXPECT_EQ(reg->GetParameter(-1), "");
  EXPECT_EQ(reg->SetParameter(), 1);
  EXPECT_EQ(reg->GetParameter(0), "");

  struct Case {
    Strings before;
    int index;
    Strings after;
  } cases[] = {
      {{}, 3, {"", "", "", "t"}},
      {{"a", "b"}, 1, {"a", "t"}},
      {{"a", "b"}, -1, {"a", "b", "t"}},
      {{"a", "b"}, -5, {"t"}},
  };
  for (const Case& c : cases) {
    reg->SetResult(c.before);
    reg->SetResult("t", c.index);
    Strings got;
    for (int i = 0; i < reg->GetResultCount(); ++i) got.push_back(reg->GetResult(i));
    EXPECT_EQ(got, c.after) << c.index;
  }
  reg->SetResult(Strings{"a", "b"});
  reg->SetResult("only");
  EXPECT_EQ(reg->GetResultCount(), 1);
  EXPECT_EQ(reg->GetResult(-1), "");
}

// The registry keeps the storage of earlier answers for later ones: none of their texts
// may show through a later, shorter answer.
TEST_F(FunctionRegistryTest, EarlierAnswersNeverShowThroughLaterOnes) {
  const std::string sLong(10000, 'L');
  reg->AddFunction("Four", [] { g_reg->SetResult(Strings{"w", "x", "y", "z"}); });
  reg->AddFunction("Long", [] { g_reg->SetResult(std::string(10000, 'L')); });
  reg->AddFunction("AtTwo", [] { g_reg->SetResult("t", 2); });
  reg->AddFunction("Added", [] { g_reg->AddResult("a"); });
  reg->AddFunction("Again", [] {
    g_reg->SetResult(Strings{"p", "q"});
    g_reg->SetResult(g_reg->GetResultRef(1));
    g_reg->AddResult(g_reg->GetResultRef(0));
  });
  struct Case {
    const char* name;
    Strings results;
  } cases[] = {
      {"AtTwo", {"", "", "t"}}, {"Added", {"a"}}, {"Long", {sLong}},
      {"Added", {"a"}},         {"Again", {"q", "q"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(reg->RunFunction("Four", Strings{}), 1);
    ASSERT_EQ(reg->RunFunction(c.name, Strings{}), 1);
    Strings got;
    for (int i = 0; i < reg->GetResultCount(); ++i) got.push_back(reg->GetResult(i));
    EXPECT_EQ(got, c.results) << c.name;
    EXPECT_EQ(reg->GetResult(static_cast<int>(c.results.size())), "") << c.name;
  }
}

TEST_F(FunctionRegistryTest, FunctionItemsAreUntouchedByRuns) {
  int a = 0, b = 0;
  EXPECT_EQ(reg->AddFunctionItem(&a), 0);
  EXPECT_EQ(reg->AddFunctionItem(&b), 1);
  reg->AddFunction("F", RecordSeen);
  reg->RunFunction("F", Strings{});
  EXPECT_EQ(reg->GetFunctionItem(1), &b);
  EXPECT_EQ(reg->GetFunctionItem(2), nullptr);
  EXPECT_EQ(reg->GetFunctionItem(-1), nullptr);
  EXPECT_EQ(reg->SetFunctionItem(&b), 0);
  EXPECT_EQ(reg->GetFunctionItem(0), &b);
  EXPECT_EQ(reg->GetFunctionItem(1), nullptr);
  reg->RemoveFunctionItem();
  EXPECT_EQ(reg->GetFunctionItem(0), nullptr);
}

TEST_F(FunctionRegistryTest, MergeFunParamRoundTripsThroughRun) {
  EXPECT_EQ(CFunctionRegistry::MergeFunParam("F", "a"), "F>a");
  EXPECT_EQ(CFunctionRegistry::MergeFunParam("F", Strings{"a", "", "c"}, "=|="), "F=|=a=|==|=c");
  EXPECT_EQ(CFunctionRegistry::MergeFunParam("F", Strings{}), "F>");

  reg->AddFunction("F", RecordSeen);
  const Strings params{"1.5", "", "x y"};
  reg->RunFunction(CFunctionRegistry::MergeFunParam("F", params), Strings{});
  EXPECT_EQ(g_seen.aryParam, params);

  // A parameter that the split would cut differently is refused, not passed on wrong.
  EXPECT_EQ(CFunctionRegistry::MergeFunParam("F", "a>b"), "");
  EXPECT_EQ(CFunctionRegistry::MergeFunParam("F", Strings{"a=|", "=b"}, "=|="), "");
  EXPECT_EQ(CFunctionRegistry::MergeFunParam("F>x", "y"), "F>x>y");
}

// Counts live objects so that release through the object's own type shows.
struct Tracked {
  static int live;
  std::string payload{"owned text that needs its destructor"};
  Tracked() { ++live; }
  ~Tracked() { --live; }
};
int Tracked::live = 0;

TEST_F(FunctionRegistryTest, CalcObjectsAreDestroyedThroughTheirType) {
  Tracked::live = 0;
  auto* kept = new Tracked;
  reg->AddCalc("calc.a", new Tracked);
  reg->AddCalc("calc.b", new Tracked);
  reg->AddCalc("other", kept);
  auto spare = std::make_unique<int>(5);
  EXPECT_EQ(reg->AddCalc("other", spare.get(), 1), 0);  // check flag: unchanged
  EXPECT_EQ(reg->GetCalc("other"), kept);
  ASSERT_EQ(Tracked::live, 3);

  EXPECT_EQ(reg->DelCalc("calc.", 1), 1);
  EXPECT_EQ(Tracked::live, 1);
  EXPECT_EQ(reg->HasCalc("calc.a"), 0);
  EXPECT_EQ(reg->DelCalc("calc.", 1), 0);

  // Removal by exact name hands the object back to its owner.
  EXPECT_EQ(reg->DelCalc("other"), 1);
  EXPECT_EQ(Tracked::live, 1);
  EXPECT_EQ(reg->GetCalc("other"), nullptr);
  delete kept;

  reg->AddCalc("x", new Tracked);
  reg->AddCalc("y", new Tracked);
  EXPECT_EQ(reg->DelAllCalc(), 1);
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(reg->HasCalc("x"), 0);

  reg->AddCalc("z", new Tracked);
  reg.reset();  // the registry's end releases what is left
  g_reg = nullptr;
  EXPECT_EQ(Tracked::live, 0);
}

TEST_F(FunctionRegistryTest, UntypedCalcObjectsFollowTheirDeleter) {
  int borrowed = 7;
  reg->AddCalc("borrowed", &borrowed, nullptr);
  reg->AddCalc("none", nullptr, nullptr);
  static int freed = 0;
  freed = 0;
  reg->AddCalc("owned", new double(2.0), [](void* p) {
    ++freed;
    delete static_cast<double*>(p);
  });
  EXPECT_EQ(reg->DelAllCalc(), 1);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(borrowed, 7);
  EXPECT_EQ(reg->HasCalc("borrowed"), 0);

  reg->AddCalc("n1", nullptr, nullptr);
  reg->AddCalc("n2", static_cast<Tracked*>(nullptr));
  EXPECT_EQ(reg->DelAllCalc(), 0);
  EXPECT_EQ(reg->HasCalc("n1") + reg->HasCalc("n2"), 0);
}

// A destructor that reaches the table while the table releases objects.
struct Reentrant {
  ~Reentrant() { sawOwnEntry = g_reg->HasCalc("re.self"); }
  static int sawOwnEntry;
};
int Reentrant::sawOwnEntry = -1;

TEST_F(FunctionRegistryTest, ReleasedObjectMayUseTheTable) {
  reg->AddCalc("re.self", new Reentrant);
  EXPECT_EQ(reg->DelCalc("re.", 1), 1);
  EXPECT_EQ(Reentrant::sawOwnEntry, 0);
}

}  // namespace
