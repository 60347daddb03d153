// The plug-in in the host window as a person uses it: a script opened into the run frame
// is drawn with the placement jig by pointer moves and a click in the drawing, a double
// click on the drawing opens its frame again in edit mode, and a changed value redraws
// it in place. Everything goes through the top-level windows.
#include <QLineEdit>
#include <QPushButton>

#include "QcHostWindowTestUtil.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorFrame/CLuaRestricted.h"
#include "QuorFrame/ui/CBtnTabCtrl.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorScriptRun.h"
#include "QuorShots.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/QcDraw.h"
#include "Quorcode/QcPick.h"
#include "Quorcode/ui/CFrmParam2ACAD.h"
#include "cadhost/AcDbLine.h"

namespace {

using qcwin::kSite;

CFrmParam2ACAD* RunFrame(const std::string& index) {
  auto* f = dynamic_cast<CFrmParam2ACAD*>(CQcGlobeInfo::GetWnd(CQcWnd::kFrmParamClass, index));
  return f && f->HasWindow() && f->isVisible() ? f : nullptr;
}

std::vector<AcDbObjectId> LiveScripts(AcDbDatabase* db) {
  std::vector<AcDbObjectId> out;
  AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk || !e) continue;
    if (AcDbJScript3D::cast(e)) out.push_back(ids[i]);
    e->close();
  }
  return out;
}

// A cross of half-width L around the point P, kept as the script entity.
JScript CrossScript() {
  JScript s = quortest::MakeScript("/scripts/cross.qcf",
                                   {{"outputimage('LINE=|=' .. (P.x - L) .. ',' .. P.y .. ',0=|=' "
                                     ".. (P.x + L) .. ',' .. P.y .. ',0=|=0=|=3')",
                                     "outputimage('LINE=|=' .. P.x .. ',' .. (P.y - L) .. ',0=|=' "
                                     ".. P.x .. ',' .. (P.y + L) .. ',0=|=0=|=3')"}});
  quortest::AddVariable(s, 0, "L", "1");
  JVariable p(1, "0,0,0", "P", "");
  p.m_nStat = 1;
  s.m_variables.Add(p);
  s.m_actions[0].m_bDragDraw = 1;
  s.m_actions[0].m_bDragLast = 0;
  s.m_actions[0].m_bGrips = 1;
  return s;
}

class QuorcodeHostWindow : public qcwin::HostWindowTest {};

// Each run of a test's script notes its L and whether it ran restricted.
std::vector<std::pair<std::string, bool>>& ProbedRuns() {
  static std::vector<std::pair<std::string, bool>> runs;
  return runs;
}
void RunProbe() {
  ProbedRuns().emplace_back(STDGlobeInfo()->GetParameter(0), CLuaRestricted::IsOn());
}

TEST_F(QuorcodeHostWindow, PlaceWithTheJigThenDoubleClickAndRedraw) {
  // The drawing's script is confirmed by the person once asked.
  ui.messageAnswers = {plat::IDYES, plat::IDYES, plat::IDYES};
  JScript s = CrossScript();
  const std::string dir = quortest::FreshDir("qcwindow");
  // Each run is noted and makes a folder named for L: a run from the file may, a run of
  // the re-edited drawn script may not.
  s.m_actions[0].m_asCode.push_back("JCallFunction('TestRunProbe', L, '')");
  s.m_actions[0].m_asCode.push_back("JCallFunction('mkdir', '" + dir + "/made' .. L, '')");
  ProbedRuns().clear();
  STDGlobeInfo()->AddFunction("QC_TestRunProbe", &RunProbe, 0);
  struct Unregister {
    ~Unregister() { STDGlobeInfo()->DelFunction("QC_TestRunProbe"); }
  } unregister;
  ASSERT_TRUE(s.SaveFile(dir + "/cross.qcf", 0));
  FocusCommandLine();
  CFrmParam2ACAD* frame = nullptr;
  const AcGePoint3d at = kSite + AcGeVector3d(6, -4, 0);
  ASSERT_TRUE(Run({
      {[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
      {[&] { return Waiting(); }, [&] { TypeLine("\"" + dir + "/cross.qcf\""); }},
      // Draw: the jig follows the pointer, the click places P.
      {[&] { return Idle() && (frame = RunFrame("")) && frame->windowHandle(); },
       [&] { qcwin::ClickAction(frame, 0); }},
      {[&] { return Waiting(); }, [&] { MoveTo(kSite + AcGeVector3d(2, 2, 0)); }},
      {[&] { return Waiting(); }, [&] { MoveTo(at); }},
      {[&] { return Waiting(); }, [&] { ClickAt(at); }},
  }));
  // The run frame is the frame library's, a window of the host's, under its class name.
  EXPECT_EQ(frame->WindowKey(), "CFrmParam2ACAD");
  EXPECT_EQ(frame->parentWidget(), win.get());
  EXPECT_EQ(STDGlobeInfo()->WndLookUp("CFrmParam2ACAD", ""),
            static_cast<CRegWnd*>(static_cast<CFrameParamWnd*>(frame)));
  ASSERT_EQ(LiveScripts(db).size(), 1u);
  const AcDbObjectId first = LiveScripts(db)[0];
  {
    AcDbJScript3D* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, first, AcDb::kForRead), Acad::eOk);
    JPoint3d v;
    v.SetDataByString(e->GetScript().m_variables[1].m_sValue, ",");
    EXPECT_NEAR(v.x, at.x, 0.11) << "a pixel is a tenth";
    EXPECT_NEAR(v.y, at.y, 0.11);
    e->close();
  }

  // A double click on the drawing opens its run frame in edit mode, bound to it.
  frame->close();
  quortest::SettleRounds();
  quortest::ActivateForInput(win->window());
  QTest::mouseDClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                     PixelOf(at + AcGeVector3d(0.5, 0, 0)));
  CFrmParam2ACAD* again = nullptr;
  AcArray<AcDbObjectId> one;
  one.append(first);
  const std::string handleKey = qc::GetScriptEntKey(one);
  ASSERT_TRUE(qcwin::WaitFor([&] { return (again = RunFrame(handleKey)) != nullptr; }));
  EXPECT_EQ(again->m_bEditFlag, 1);
  ASSERT_EQ(again->m_aEditIds.length(), 1);
  EXPECT_EQ(again->m_aEditIds[0], first);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(again, quortest::kStateWaitMs));
  quortest::SaveShot(again->grab(), "qcwin_runframe_edit");

  // A changed value redraws the drawing in place and the frame goes.
  CGridCtrl* grid = again->GetDialog()->Grid();
  qcwin::TypeValue(grid, 0, "3");
  EXPECT_EQ(grid->GetItemText(0, 1, 1), "3");
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { qcwin::ClickAction(again, 0); }}}));
  ASSERT_TRUE(qcwin::WaitFor([&] {
    const auto live = LiveScripts(db);
    return host->ActiveCommands().empty() && live.size() == 1 && live[0] != first;
  }));
  AcDbJScript3D* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, LiveScripts(db)[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(e->GetScript().GetValue("L"), "3");
  e->close();
  quortest::SettleRounds();
  EXPECT_EQ(RunFrame(handleKey), nullptr) << "the frame closes after an in-place redraw";
  // The frame's runs of the file were full ones and made their folder; every run of the
  // re-edited drawn script was restricted and made none.
  ASSERT_FALSE(ProbedRuns().empty());
  EXPECT_FALSE(ProbedRuns().front().second);
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/made" + ProbedRuns().front().first));
  int edited = 0;
  for (const auto& [l, restricted] : ProbedRuns()) {
    if (l != "3") continue;
    ++edited;
    EXPECT_TRUE(restricted);
  }
  EXPECT_GT(edited, 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/made3"));
}

// A drawn script whose action drags the drawing last, re-edited by a double click and
// redrawn in place from its frame: the redraw ends the command (no placement prompt is
// left to take the next input), the drawing stays where it was at the site, and U at the
// command line brings back the drawing before the edit.
TEST_F(QuorcodeHostWindow, AnInPlaceRedrawEndsTheCommandAndUTakesItBack) {
  ui.messageAnswers = {plat::IDYES, plat::IDYES, plat::IDYES};
  const AcGePoint3d at = kSite + AcGeVector3d(6, -4, 0);
  JScript s = CrossScript();
  s.m_actions[0].m_bDragLast = 1;
  const std::string dir = quortest::FreshDir("qcinplace");
  ASSERT_TRUE(s.SaveFile(dir + "/cross.qcf", 0));
  FocusCommandLine();
  CFrmParam2ACAD* opened = nullptr;
  // Drawn first: the base point, then the jig places P there too.
  ASSERT_TRUE(Run({
      {[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
      {[&] { return Waiting(); }, [&] { TypeLine("\"" + dir + "/cross.qcf\""); }},
      {[&] { return Idle() && (opened = RunFrame("")) && opened->windowHandle(); },
       [&] { qcwin::ClickAction(opened, 0); }},
      {[&] { return Waiting(); }, [&] { ClickAt(at); }},
      {[&] { return Waiting(); }, [&] { MoveTo(at + AcGeVector3d(1, 1, 0)); }},
      {[&] { return Waiting(); }, [&] { MoveTo(at); }},
      {[&] { return Waiting(); }, [&] { ClickAt(at); }},
  }));
  ASSERT_TRUE(qcwin::WaitFor([&] { return Idle() && LiveScripts(db).size() == 1; }));
  AcArray<AcDbObjectId> drawn;
  drawn.append(LiveScripts(db)[0]);
  const AcDbObjectId first = drawn[0];
  AcGePoint3d centre;
  {
    AcDbJScript3D* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, first, AcDb::kForRead), Acad::eOk);
    centre = e->GetCenter();
    e->close();
  }
  opened->close();
  quortest::SettleRounds();

  QTest::mouseDClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, PixelOf(at + AcGeVector3d(0.5, 0, 0)));
  CFrmParam2ACAD* frame = nullptr;
  ASSERT_TRUE(qcwin::WaitFor([&] { return (frame = RunFrame(qc::GetScriptEntKey(drawn))) != nullptr; }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  qcwin::TypeValue(frame->GetDialog()->Grid(), 0, "3");
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { qcwin::ClickAction(frame, 0); }}}));
  ASSERT_TRUE(qcwin::WaitFor([&] {
    const auto live = LiveScripts(db);
    return live.size() == 1 && live[0] != first;
  }));
  quortest::SettleRounds();
  EXPECT_TRUE(host->ActiveCommands().empty()) << "the redraw ended the command";
  {
    AcDbJScript3D* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, LiveScripts(db)[0], AcDb::kForRead), Acad::eOk);
    EXPECT_LT(e->GetCenter().distanceTo(centre), 1e-6 * centre.asVector().length());
    EXPECT_EQ(e->GetScript().GetValue("L"), "3");
    e->close();
  }
  FocusCommandLine();
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("U"); }}}));
  ASSERT_TRUE(qcwin::WaitFor([&] {
    const auto live = LiveScripts(db);
    return Idle() && live.size() == 1 && live[0] == first;
  }));
  AcDbJScript3D* back = nullptr;
  ASSERT_EQ(acdbOpenObject(back, first, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(back->GetScript().GetValue("L"), "1");
  EXPECT_LT(back->GetCenter().distanceTo(centre), 1e-6 * centre.asVector().length());
  back->close();
}

// An image-menu button that runs its script at once: the script runs, its output
// follows the pointer with the jig and a click places it.
TEST_F(QuorcodeHostWindow, AnImageMenuButtonRunsItsScriptAndTheJigPlacesIt) {
  JScript s = quortest::MakeScript("/scripts/mark.qcf",
                                   {{"outputimage('LINE=|=' .. P.x .. ',' .. P.y .. ',0=|=' .. "
                                     "(P.x + 2) .. ',' .. P.y .. ',0=|=0=|=3')"}});
  JVariable p(1, "0,0,0", "P", "");
  p.m_nStat = 1;
  s.m_variables.Add(p);
  s.m_actions[0].m_bDragDraw = 1;
  s.m_actions[0].m_bDragLast = 0;
  const std::string dir = quortest::FreshDir("qcmenuwin");
  ASSERT_TRUE(s.SaveFile(dir + "/mark.qcf", 0));
  const AcGePoint3d at = kSite + AcGeVector3d(-5, 3, 0);
  ASSERT_TRUE(Run({
      // What the menu window does when its button is pressed.
      {[&] { return Idle(); },
       [&] { STDGlobeInfo()->RunFunction("QC_OpenRunScript", "mark|" + dir + "/mark.qcf||||1|0"); }},
      {[&] { return Waiting(); }, [&] { MoveTo(at + AcGeVector3d(1, 1, 0)); }},
      {[&] { return Waiting(); }, [&] { MoveTo(at); }},
      {[&] { return Waiting(); }, [&] { ClickAt(at); }},
  }));
  AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
  ASSERT_EQ(ids.length(), 1);
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(l->startPoint().x, at.x, 0.11) << "a pixel is a tenth";
  EXPECT_NEAR(l->startPoint().y, at.y, 0.11);
  EXPECT_NEAR(l->endPoint().x - l->startPoint().x, 2.0, 1e-9);
  l->close();
}

}  // namespace
