#pragma once
// What the script plug-in's tests share: the host with the CAD library and the plug-in
// loaded, small scripts, a stand-in window and the peer reader run on a saved drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorCADStd/CAcEntOpr.h"
#include "QuorProgramRun.h"
#include "QuorPython.h"
#include "QuorScriptRun.h"
#include "QuorTestUtil.h"
#include "Quorcode/CQcWnd.h"
#include "cadhost/AcApDocManager.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcRxDynamicLinker.h"
#include "cadhost/CadHost.h"

namespace qctest {

inline std::string Module(const char* name) {
  return (quortest::StageDir() / "bin" / name).string();
}

// A site far out, where millimetres must survive.
inline const AcGePoint3d kSite(512345.25, 4012345.5, 0);

// A script that draws a row of n lines 2 apart, 5 long, from its origin; its action
// drags the result at the end (the default).
inline JScript RowScript(int n, const std::string& path = "/scripts/row.qcf") {
  JScript s = quortest::MakeScript(
      path,
      {{"for i = 0, n - 1 do",
        "  outputimage('LINE=|=' .. (i * 2) .. ',0,0=|=' .. (i * 2) .. ',5,0=|=0=|=3')", "end"}});
  quortest::AddVariable(s, 0, "n", std::to_string(n));
  return s;
}

// A single-point variable P (type 1, subtype 1) with a text value.
inline void AddPoint(JScript& s, const std::string& name, const std::string& value) {
  JVariable v(1, value, name, "");
  v.m_nStat = 1;
  s.m_variables.Add(v);
}

// A script that draws a line from its origin to each point variable.
inline JScript ToPointsScript(const std::vector<std::string>& names) {
  std::vector<std::string> code;
  for (const std::string& n : names)
    code.push_back("outputimage('LINE=|=0,0,0=|=' .. " + n + ".x .. ',' .. " + n +
                   ".y .. ',0=|=0=|=3')");
  JScript s = quortest::MakeScript("/scripts/points.qcf", {code});
  for (const std::string& n : names) AddPoint(s, n, "1,1,0");
  s.m_actions[0].m_bDragDraw = 1;
  return s;
}

// A window of the registry that records what the commands did with it.
class FakeWnd : public CQcWnd {
 public:
  explicit FakeWnd(Kind kind) : CQcWnd(kind) {}
  bool HasWindow() const override { return alive; }
  void DestroyWindow() override { alive = false; }
  void ShowWindow(int command) override { shows.push_back(command); }
  void RunScript() override { ++runs; }
  JScript GetScript() override { return script; }
  void ShowScript(const JScript& s) override {
    shown = s;
    ++refreshes;
  }
  void SetEditScript(const JScript& s, const std::string& f) override {
    script = s;
    file = f;
  }
  bool alive = true;
  std::vector<int> shows;
  int runs = 0, refreshes = 0;
  JScript script, shown;
  std::string file;
};

// The host with a fresh drawing and both modules loaded, for one test.
class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(), Acad::eOk);
    db = acdbHostApplicationServices()->workingDatabase();
    host.Input().Clear();
    ASSERT_TRUE(acrxDynamicLinker->loadModule(Module("QuorCADStd.arx").c_str(), false));
    ASSERT_TRUE(acrxDynamicLinker->loadModule(Module("Quorcode.arx").c_str(), false));
  }
  void TearDown() override {
    // The test's drawing goes first: its script entities belong to the CAD library,
    // which may not go while they live.
    acDocManager->closeDocument(acDocManager->curDocument());
    acrxDynamicLinker->unloadModule(Module("Quorcode.arx").c_str());
    acrxDynamicLinker->unloadModule(Module("QuorCADStd.arx").c_str());
    host.Input().Clear();
    CQcWnd::s_factory = nullptr;
  }
  void Pick(const AcGePoint3d& p) { host.Input().Pick(p.x, p.y, p.z); }
  void Move(const AcGePoint3d& p) { host.Input().Move(p.x, p.y, p.z); }
  int Count() { return CAcEntOpr::GetAllEntId(db).length(); }

  cadhost::Host& host = cadhost::Host::Current();
  AcDbDatabase* db = nullptr;
};

// Saves the drawing and prints what the peer reader finds in model space, one a line:
// "LINE x1 y1 x2 y2" relative to the base, sorted.
inline std::string PeerLines(const std::string& file, double bx, double by) {
  std::string out;
  const int rc = quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
bx, by = float(sys.argv[2]), float(sys.argv[3])
def f(v): return '%.3f' % (v + 0.0)
rows = []
for e in doc.modelspace():
    if e.dxftype() == 'LINE':
        a, b = e.dxf.start, e.dxf.end
        rows.append(' '.join(['LINE', f(a.x - bx), f(a.y - by), f(b.x - bx), f(b.y - by)]))
    else:
        rows.append(e.dxftype())
for r in sorted(rows): print(r)
)",
                                     {file, std::to_string(bx), std::to_string(by)}, out);
  EXPECT_EQ(rc, 0) << out;
  return out;
}

}  // namespace qctest
