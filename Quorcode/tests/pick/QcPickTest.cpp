// Drawn scripts read back: a pick finds the whole drawing and its script, a drawing's
// script opens only under the host's trust rule, double-clicking the script entity
// opens it in a window bound to the clicked drawing.
#include <gtest/gtest.h>

#include "platform/Folders.h"

#include <filesystem>

#include "../QcTestUtil.h"
#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorCADStd/CAcOpr.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/QcDraw.h"
#include "Quorcode/QcPick.h"
#include "UiRecorder.h"
#include "cadhost/AcDbDoubleClickEdit.h"
#include "cadhost/DrawingScripts.h"

namespace {

using qctest::FakeWnd;
using qctest::kSite;

FakeWnd* g_made = nullptr;
CQcWnd* MakeFake(CQcWnd::Kind kind) { return g_made = new FakeWnd(kind); }

class QcPick : public qctest::HostFixture {
 protected:
  void SetUp() override {
    qctest::HostFixture::SetUp();
    declined = host.declinedDrawingScripts;
    confirmedExisted = std::filesystem::exists(cadhost::ConfirmedScriptsFile());
  }
  void TearDown() override {
    // The host's memory of refused and confirmed drawing scripts goes back as it was.
    host.declinedDrawingScripts = declined;
    if (!confirmedExisted) std::filesystem::remove(cadhost::ConfirmedScriptsFile());
    if (g_made) {
      STDGlobeInfo()->WndRemoveKey(g_made->WindowKey(), "");
      delete g_made;
      g_made = nullptr;
    }
    qctest::HostFixture::TearDown();
  }
  // A row of three lines placed at the site as QC_RUN places it (grouped, stamped).
  AcArray<AcDbObjectId> Placed(JScript s) {
    s.m_sFilePath = "/scripts/row.qcf";
    CRunJScriptOut out(s);
    EXPECT_TRUE(CLuaScript::ExecuteScript(out.m_script, out));
    return qc::DrawScriptImage(out, AcArray<AcDbObjectId>(), 0, kSite, 1);
  }
  decltype(cadhost::Host::Current().declinedDrawingScripts) declined;
  bool confirmedExisted = false;
  void SelectAround(const AcGePoint3d& a, const AcGePoint3d& b) {
    host.Input().Type("W\n");
    HostFixture::Pick(a);
    HostFixture::Pick(b);
    host.Input().Type("\n");
  }
};

TEST_F(QcPick, OneLineOfAGroupedDrawingGivesTheWholeDrawingAndItsScript) {
  AcArray<AcDbObjectId> drawn = Placed(qctest::RowScript(3));
  ASSERT_EQ(drawn.length(), 3);
  CAcEntAdd::AddLine(kSite + AcGeVector3d(0, -50, 0), kSite + AcGeVector3d(5, -50, 0),
                     AcDbObjectId::kNull, nullptr, db, 1.0);
  CAcOpr::SetVar("PICKSTYLE", 0);
  // A window around the middle line only.
  SelectAround(kSite + AcGeVector3d(1, -1, 0), kSite + AcGeVector3d(3, 6, 0));
  JScript script;
  std::string tmp;
  AcArray<AcDbObjectId> ids;
  ASSERT_EQ(qc::PickScriptEntity(script, tmp, ids), 1);
  EXPECT_EQ(ids.length(), 3);
  EXPECT_EQ(script.GetValue("n"), "3");
  EXPECT_NEAR(script.m_pt1.x, kSite.x, 1e-6);
  EXPECT_NEAR(script.m_pt1.y, kSite.y, 1e-6);
  int pickstyle = -1;
  CAcOpr::GetVar("PICKSTYLE", pickstyle);
  EXPECT_EQ(pickstyle, 0);
  // The temporary copy stays in the private temporary folder, whatever the drawing names.
  EXPECT_EQ(tmp, plat::ProcessTempDir() + "/row.qcf.~~tmp");
  JScript back;
  EXPECT_TRUE(back.ReadFile(tmp, 0));
}

TEST_F(QcPick, ARunPathFromTheDrawingNeverChoosesWhereTheCopyGoes) {
  JScript s;
  for (const char* path : {"/etc/cron.d/x.qcf", "../../escape.qcf", "C:\\Windows\\evil.qcf", ""}) {
    SCOPED_TRACE(path);
    s.m_sFilePath = path;
    const std::string tmp = qc::TempScriptPath(s);
    const std::string folder = plat::ProcessTempDir() + "/";
    EXPECT_EQ(tmp.rfind(folder, 0), 0u) << tmp;
    EXPECT_EQ(tmp.find("/", folder.size()), std::string::npos) << tmp;
  }
}

TEST_F(QcPick, SelectingNothingOrNoDrawnScriptGivesZero) {
  CAcEntAdd::AddLine(kSite, kSite + AcGeVector3d(5, 0, 0), AcDbObjectId::kNull, nullptr, db, 1.0);
  JScript script;
  std::string tmp;
  AcArray<AcDbObjectId> ids;
  SelectAround(kSite + AcGeVector3d(-1, -1, 0), kSite + AcGeVector3d(6, 1, 0));
  EXPECT_EQ(qc::PickScriptEntity(script, tmp, ids), 0);
  host.Input().Type("\n");
  EXPECT_EQ(qc::PickScriptEntity(script, tmp, ids), 0);
  EXPECT_EQ(ids.length(), 0);
}

// Without a window session nobody can confirm: the drawing's script is refused and said,
// no window opens. Confirmed, it opens bound to the drawing.
TEST_F(QcPick, QcEditOpensADrawingsScriptOnlyUnderTheTrustRule) {
  CQcWnd::s_factory = &MakeFake;
  AcArray<AcDbObjectId> drawn = Placed(qctest::RowScript(2));
  const size_t before = host.Messages().size();
  SelectAround(kSite + AcGeVector3d(-1, -1, 0), kSite + AcGeVector3d(4, 6, 0));
  EXPECT_TRUE(host.RunCommand("QC_EDIT"));
  EXPECT_EQ(g_made, nullptr);
  ASSERT_GT(host.Messages().size(), before);
  EXPECT_NE(host.Messages().back().find("TRUSTEDPATHS"), std::string::npos)
      << host.Messages().back();
}

TEST_F(QcPick, AConfirmedDrawingScriptOpensBoundToTheDrawing) {
  CQcWnd::s_factory = &MakeFake;
  AcArray<AcDbObjectId> drawn = Placed(qctest::RowScript(2));
  plat::UiRecorder ui;
  ui.messageAnswers = {plat::IDYES};
  plat::ScopedUiHost scoped(&ui);
  SelectAround(kSite + AcGeVector3d(-1, -1, 0), kSite + AcGeVector3d(4, 6, 0));
  EXPECT_TRUE(host.RunCommand("QC_EDIT"));
  ASSERT_NE(g_made, nullptr);
  EXPECT_EQ(g_made->GetKind(), CQcWnd::kFrmParam);
  EXPECT_EQ(g_made->m_bEditFlag, 1);
  EXPECT_EQ(g_made->m_aEditIds.length(), 2);
  EXPECT_EQ(g_made->script.GetValue("n"), "2");
  std::string handle;
  CAcOpr::ObjectIdToHandleStr(drawn[0], handle);
  EXPECT_EQ(g_made->WindowKey(), "CFrmParam2ACAD=|=" + handle);
}

// The double click on the script entity opens a run frame in edit mode under the
// drawing's key, with the clicked entity as its one edit id; a second click finds the
// same window.
TEST_F(QcPick, DoubleClickingTheScriptEntityOpensItsWindowOnce) {
  CQcWnd::s_factory = &MakeFake;
  plat::UiRecorder ui;
  ui.messageAnswers = {plat::IDYES, plat::IDYES};
  plat::ScopedUiHost scoped(&ui);
  JScript s = qctest::RowScript(2);
  s.m_actions[0].m_bGrips = 1;
  CRunJScriptOut out(s);
  AcArray<AcDbObjectId> drawn = qc::DrawScriptImage(out, AcArray<AcDbObjectId>(), 0, kSite, 0);
  ASSERT_EQ(drawn.length(), 1);
  ASSERT_TRUE(cadhostDoubleClickEdit(drawn[0], kSite));
  ASSERT_NE(g_made, nullptr);
  FakeWnd* first = g_made;
  EXPECT_EQ(first->m_bEditFlag, 1);
  ASSERT_EQ(first->m_aEditIds.length(), 1);
  EXPECT_EQ(first->m_aEditIds[0], drawn[0]);
  EXPECT_NEAR(first->m_ptEdit.x, kSite.x, 1e-6);
  ASSERT_TRUE(cadhostDoubleClickEdit(drawn[0], kSite));
  EXPECT_EQ(g_made, first) << "the window registered under the drawing's key is shown again";
  EXPECT_EQ(first->shows.back(), 5);
}

}  // namespace
