// Script entities kept inside script entities: a drawing nests them as deep as the host
// nests blocks and no deeper. A received drawing nested thousands deep is refused when it
// is opened, the entity named and the file as it was; without the plug-in it opens as
// proxies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CustomTestUtil.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcDbDwgFiler.h"
#include "cadhost/AcDbLine.h"

namespace {

namespace fs = std::filesystem;
using quortest::ProgramResult;

constexpr int kMaxNesting = AcDbBlockTableRecord::kCadhostMaxNesting;

// A chain of `levels` script entities, each keeping a line and the next one.
AcDbJScript3D* Chain(int levels) {
  AcDbJScript3D* inner = nullptr;
  for (int i = 0; i < levels; ++i) {
    auto* e = new AcDbJScript3D;
    e->SetScript(customtest::RowOfLines(1));
    e->SetCenter(AcGePoint3d(500000 + i, 4000000, 0));
    AcArray<void*> plan, threeD;
    plan.append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 5, 0)));
    if (inner) plan.append(inner);
    e->SetKeptEntities(plan, threeD);
    e->SetReDraw(0);
    inner = e;
  }
  return inner;
}

class ScriptEntityNesting : public customtest::Registered {};

TEST_F(ScriptEntityNesting, TheStreamReadsUpToTheBoundAndIsRefusedBeyondIt) {
  struct Case {
    int levels;
    bool reads;
  } cases[] = {{1, true}, {kMaxNesting, true}, {kMaxNesting + 1, false}, {2000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    AcDbJScript3D* e = Chain(c.levels);
    AcDbMemoryDwgFiler out(nullptr, AcDb::kFileFiler);
    ASSERT_EQ(e->dwgOutFields(&out), Acad::eOk);
    delete e;
    AcDbJScript3D back;
    AcDbMemoryDwgFiler in(nullptr, AcDb::kFileFiler, out.data());
    const Acad::ErrorStatus es = back.dwgInFields(&in);
    if (c.reads) {
      EXPECT_EQ(es, Acad::eOk);
      EXPECT_EQ(in.remaining(), 0u);
      // Down the chain to the innermost entity, which keeps the line only.
      const AcDbJScript3D* at = &back;
      int depth = 1;
      while (at->PlanEntities().length() == 2) {
        at = AcDbJScript3D::cast(static_cast<AcDbEntity*>(at->PlanEntities()[1]));
        ASSERT_NE(at, nullptr);
        ++depth;
      }
      EXPECT_EQ(depth, c.levels);
    } else {
      EXPECT_NE(es, Acad::eOk);
      EXPECT_EQ(in.errorMessage(), "its kept entities are nested deeper than 32 levels");
      EXPECT_EQ(back.PlanEntities().length(), 0) << "a refused read leaves the entity as it was";
    }
  }
}

class ScriptEntityNestingInHost : public customtest::Registered {
 protected:
  void SetUp() override {
    customtest::Registered::SetUp();
    dir = quortest::FreshDir("jscriptnesting");
  }
  // The drawing as a sender's suite writes it: one chain in model space.
  std::string Drawing(int levels, std::string& handle) {
    const std::string path = dir + "/nested-" + std::to_string(levels) + ".dxf";
    AcDbDatabase db;
    const AcDbObjectId id = customtest::AppendToModel(&db, Chain(levels));
    handle = id.handle().asString();
    EXPECT_EQ(db.dxfOut(path.c_str()), Acad::eOk) << db.lastFileError();
    return path;
  }
  ProgramResult Host(const std::string& drawing, bool plugin) {
    const std::string scr = dir + "/count.scr";
    quortest::WriteFile(scr, plugin ? "JSCOUNT\n" : "REGEN\n");
    std::vector<std::string> argv = {(quortest::StageDir() / "bin" / "QuorHost").string()};
    if (plugin)
      argv.insert(argv.end(), {"--load", (quortest::StageDir() / "bin" / "QuorCADStd.arx").string(), "--load",
                               std::string(CADSTD_TEST_MODULE_DIR) + "/JScriptCommands.arx"});
    argv.insert(argv.end(), {"--script", scr, drawing});
    // Without the plug-in means without the suite's shipped load list too: the user's
    // own list, empty, stands in for it while the host runs.
    const char* config = std::getenv("QUORVID_CONFIG_DIR");
    const std::string list = config ? std::string(config) + "/Acad.rx" : std::string();
    if (!plugin && !list.empty()) quortest::WriteFile(list, "");
    ProgramResult r = quortest::RunArgv(argv, dir);
    if (!plugin && !list.empty()) std::filesystem::remove(list);
    return r;
  }
  std::string dir;
};

TEST_F(ScriptEntityNestingInHost, ADrawingNestedTooDeepIsRefusedAtOpenAndLeftAsItWas) {
  std::string handle;
  // At the bound the drawing opens with its entity whole.
  const std::string fits = Drawing(kMaxNesting, handle);
  ProgramResult r = Host(fits, true);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("script entities 1 proxies 0 n=1/2"), std::string::npos) << r.out;

  for (int levels : {kMaxNesting + 1, 2000}) {
    SCOPED_TRACE(levels);
    const std::string deep = Drawing(levels, handle);
    const std::string before = quortest::ReadFile(deep);
    r = Host(deep, true);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("QuorvidQuorcode " + handle + ": its kept entities are nested deeper than 32 levels"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("the drawing " + deep + " was not changed"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("script entities"), std::string::npos) << "no command runs on a refused drawing";
    EXPECT_EQ(quortest::ReadFile(deep), before);
  }

  // Without the plug-in the deep drawing opens, its entity kept as read, and saves.
  const std::string deep = dir + "/nested-2000.dxf";
  r = Host(deep, false);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::string out;
  ASSERT_EQ(quortest::RunPython("import sys, ezdxf\n"
                                "msp = ezdxf.readfile(sys.argv[1]).modelspace()\n"
                                "print(sum(1 for e in msp if e.dxftype().upper() == 'QUORVIDQUORCODE'))\n",
                                {deep}, out),
            0)
      << out;
  EXPECT_EQ(out, "1\n");
}

}  // namespace
