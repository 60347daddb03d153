// The commands and functions that open scripts in the plug-in's windows, as a person or
// an image menu meets them: QC_MODIFY and QCF with their remembered files,
// QC_OpenFrameParam / QC_OpenFrameScript / QC_OpenMniMenu from menu buttons, and QC_CODE
// turning selected entities into code that draws them again from the base point.
#include <gtest/gtest.h>

#include "../QcTestUtil.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "QuorFrame/CLuaScript.h"
#include "QuorFrame/JImgMenuArray.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/JLine.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "UiRecorder.h"

namespace {

using qctest::FakeWnd;
using qctest::kSite;

std::vector<FakeWnd*>& Made() {
  static std::vector<FakeWnd*> made;
  return made;
}
CQcWnd* MakeOpenFake(CQcWnd::Kind kind) {
  Made().push_back(new FakeWnd(kind));
  return Made().back();
}

class QcOpen : public qctest::HostFixture {
 protected:
  void SetUp() override {
    qctest::HostFixture::SetUp();
    host.ClearOutput();
    CQcWnd::s_factory = &MakeOpenFake;
    dir = quortest::FreshDir("qcopen");
    script = qctest::RowScript(2, dir + "/row.qcf");
    ASSERT_TRUE(script.SaveFile(dir + "/row.qcf", 0));
    for (const char* s : {"QC_OPEN", "QC_MODIFY", "QC_CODE"}) saved[s] = QcGlobeInfo()->ReadIni(s, "sQcfFile");
    savedBase = QcGlobeInfo()->ReadIni("QC_CODE", "sPtBase", "0,0,0");
  }
  void TearDown() override {
    for (FakeWnd* w : Made()) {
      STDGlobeInfo()->WndRemoveKey(w->WindowKey(), "");
      delete w;
    }
    Made().clear();
    for (const auto& [section, value] : saved) QcGlobeInfo()->WriteIni(section, "sQcfFile", value);
    QcGlobeInfo()->WriteIni("QC_CODE", "sPtBase", savedBase);
    qctest::HostFixture::TearDown();
  }
  FakeWnd* Only(CQcWnd::Kind kind) {
    FakeWnd* found = nullptr;
    int n = 0;
    for (FakeWnd* w : Made())
      if (w->GetKind() == kind && w->alive) found = w, ++n;
    EXPECT_LE(n, 1);
    return found;
  }
  std::string dir;
  JScript script;
  std::map<std::string, std::string> saved;
  std::string savedBase;
};

// The path typed, then Enter for the remembered one, then Esc empties what is
// remembered and opens nothing; a file that is not there is said.
TEST_F(QcOpen, QcModifyOpensTheFileInAnEditorAndRemembersIt) {
  host.Input().Type("\"" + dir + "/row.qcf\"\n");
  EXPECT_TRUE(host.RunCommand("QC_MODIFY"));
  FakeWnd* editor = Only(CQcWnd::kFrmScript);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->file, dir + "/row.qcf");
  EXPECT_EQ(editor->script.GetValue("n"), "2");
  EXPECT_EQ(editor->m_bEditFlag, 0);
  EXPECT_EQ(editor->m_aEditIds.length(), 0);
  EXPECT_EQ(QcGlobeInfo()->ReadIni("QC_MODIFY", "sQcfFile"), dir + "/row.qcf");
  EXPECT_NE(QcGlobeInfo()->ReadIni("QC_OPEN", "sQcfFile"), dir + "/row.qcf") << "its own section";

  editor->DestroyWindow();
  host.Input().Type("\n");
  EXPECT_TRUE(host.RunCommand("QC_MODIFY"));
  ASSERT_NE(Only(CQcWnd::kFrmScript), nullptr) << "Enter opens the remembered file";
  EXPECT_EQ(Only(CQcWnd::kFrmScript)->file, dir + "/row.qcf");

  Only(CQcWnd::kFrmScript)->DestroyWindow();
  host.ClearOutput();
  host.Input().Type("\x1b");
  EXPECT_TRUE(host.RunCommand("QC_MODIFY"));
  EXPECT_EQ(Only(CQcWnd::kFrmScript), nullptr);
  EXPECT_EQ(QcGlobeInfo()->ReadIni("QC_MODIFY", "sQcfFile"), "");

  host.Input().Type(dir + "/gone.qcf\n");
  EXPECT_TRUE(host.RunCommand("QC_MODIFY"));
  EXPECT_EQ(Only(CQcWnd::kFrmScript), nullptr);
  EXPECT_NE(host.Output().find("找不到文件" + dir + "/gone.qcf!"), std::string::npos) << host.Output();
}

// A quoted path with a space is one answer.
TEST_F(QcOpen, AQuotedPathWithASpaceOpens) {
  const std::string spaced = dir + "/my scripts";
  std::filesystem::create_directories(spaced);
  ASSERT_TRUE(script.SaveFile(spaced + "/a b.qcf", 0));
  host.Input().Type("\"" + spaced + "/a b.qcf\"\n");
  EXPECT_TRUE(host.RunCommand("QC_MODIFY"));
  ASSERT_NE(Only(CQcWnd::kFrmScript), nullptr) << host.Output();
  EXPECT_EQ(Only(CQcWnd::kFrmScript)->file, spaced + "/a b.qcf");
}

// QCF: the dialog starts in the remembered file's folder; the chosen file opens in a run
// frame and is remembered; a cancel changes nothing.
TEST_F(QcOpen, QcfOpensTheChosenFileInARunFrame) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  QcGlobeInfo()->WriteIni("QC_OPEN", "sQcfFile", dir + "/row.qcf");
  ui.fileDialogAnswers = {{false, {}}};
  EXPECT_TRUE(host.RunCommand("QCF"));
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].initialPath, dir + "/*.qcf");
  EXPECT_EQ(ui.fileDialogs[0].defaultExt, "qcf");
  EXPECT_TRUE(Made().empty());

  const std::string other = quortest::FreshDir("qcopen2") + "/other.qcf";
  ASSERT_TRUE(qctest::RowScript(4, other).SaveFile(other, 0));
  ui.fileDialogAnswers = {{true, {other}}};
  EXPECT_TRUE(host.RunCommand("QCF"));
  FakeWnd* frame = Only(CQcWnd::kFrmParam);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->file, other);
  EXPECT_EQ(frame->script.GetValue("n"), "4");
  EXPECT_EQ(QcGlobeInfo()->ReadIni("QC_OPEN", "sQcfFile"), other);
}

// Menu buttons: a run frame with the button's values, an editor for a script file, an
// image menu shown at its page; a missing file opens nothing.
TEST_F(QcOpen, MenuButtonFunctionsOpenTheirFiles) {
  STDGlobeInfo()->RunFunction("QC_OpenFrameParam", dir + "/row.qcf|caption", "n = 7");
  FakeWnd* frame = Only(CQcWnd::kFrmParam);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->script.GetValue("n"), "7") << "the button's values";
  EXPECT_EQ(frame->file, dir + "/row.qcf");
  frame->DestroyWindow();

  STDGlobeInfo()->RunFunction("QC_OpenFrameParam", dir + "/gone.qcf", "n = 7");
  EXPECT_EQ(Only(CQcWnd::kFrmParam), nullptr);

  STDGlobeInfo()->RunFunction("QC_OpenFrameScript", dir + "/row.qcf");
  FakeWnd* editor = Only(CQcWnd::kFrmScript);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->file, dir + "/row.qcf");
  EXPECT_EQ(editor->script.GetValue("n"), "2");
  EXPECT_EQ(editor->m_bEditFlag, 0);
}

std::vector<std::string>& ShownMenus() {
  static std::vector<std::string> shown;
  return shown;
}

TEST_F(QcOpen, QcOpenMniMenuShowsTheButtonsMenuOrSaysWhy) {
  CSTDGlobeInfo::Function before = STDGlobeInfo()->FindFunction("QC_ShowMniMenu");
  STDGlobeInfo()->AddFunction(
      "QC_ShowMniMenu",
      [] {
        ShownMenus().push_back(STDGlobeInfo()->GetParameter(0) + "@" + STDGlobeInfo()->GetParameter(1));
        STDGlobeInfo()->SetResult("1");
      },
      0);
  ShownMenus().clear();
  std::vector<std::string> lines;
  JImgMenuArray::GetDefaultContent(lines);
  JImgMenuArray menu;
  const std::string path = dir + "/m.mni";
  ASSERT_TRUE(menu.LoadToolbarLines(lines, path, 0, 0));
  while (menu.GetSize() < 2) menu.push_back(menu[0]);
  menu.m_nCurGroup = 1;
  ASSERT_TRUE(menu.SaveToolbarFile(path));
  quortest::WriteFile(dir + "/bad.mni", "\x01\x02 not a menu");

  STDGlobeInfo()->RunFunction("QC_OpenMniMenu", "menu|" + path + "|||");
  EXPECT_EQ(ShownMenus(), std::vector<std::string>{path + "@1"});
  host.ClearOutput();
  STDGlobeInfo()->RunFunction("QC_OpenMniMenu", "menu|" + dir + "/gone.mni");
  EXPECT_NE(host.Output().find("找不到文件" + dir + "/gone.mni!"), std::string::npos) << host.Output();
  STDGlobeInfo()->RunFunction("QC_OpenMniMenu", "menu|" + dir + "/bad.mni");
  EXPECT_NE(host.Output().find("无法打开文件" + dir + "/bad.mni!"), std::string::npos) << host.Output();
  EXPECT_EQ(ShownMenus().size(), 1u);
  if (before)
    STDGlobeInfo()->AddFunction("QC_ShowMniMenu", before, 0);
  else
    STDGlobeInfo()->DelFunction("QC_ShowMniMenu", 0);
}

// The code QC_CODE puts into the editor draws the selected lines again, placed relative
// to the base point: at the origin and at survey coordinates, with a typed base point
// and with Enter for the remembered one (written back unchanged).
TEST_F(QcOpen, QcCodeWritesCodeThatRedrawsTheSelectionFromTheBasePoint) {
  for (const AcGePoint3d& at : {AcGePoint3d::kOrigin, kSite}) {
    SCOPED_TRACE(at.x);
    for (const bool typed : {true, false}) {
      SCOPED_TRACE(typed);
      const AcGePoint3d base = typed ? at + AcGeVector3d(10, 20, 0) : AcGePoint3d::kOrigin;
      QcGlobeInfo()->WriteIni("QC_CODE", "sPtBase", "0,0,0");
      const AcDbObjectId a = CAcEntAdd::AddLine(at + AcGeVector3d(11, 22, 0), at + AcGeVector3d(14, 26, 0),
                                                AcDbObjectId::kNull, nullptr, db, 1.0);
      const AcDbObjectId b = CAcEntAdd::AddLine(at + AcGeVector3d(12, 20, 0), at + AcGeVector3d(12, 29, 0),
                                                AcDbObjectId::kNull, nullptr, db, 1.0);
      host.Input().Type("W\n");
      Pick(at + AcGeVector3d(9, 19, 0));
      Pick(at + AcGeVector3d(15, 30, 0));
      host.Input().Type("\n");
      if (typed)
        Pick(base);
      else
        host.Input().Type("\n");
      EXPECT_TRUE(host.RunCommand("QC_CODE"));
      FakeWnd* editor = Only(CQcWnd::kFrmScript);
      ASSERT_NE(editor, nullptr) << host.Output();
      const JPoint3d stored = [&] {
        JPoint3d p;
        p.SetDataByString(QcGlobeInfo()->ReadIni("QC_CODE", "sPtBase"), ",");
        return p;
      }();
      EXPECT_NEAR(stored.x, base.x, 1e-6);
      EXPECT_NEAR(stored.y, base.y, 1e-6);
      CRunJScriptOut out(editor->script);
      ASSERT_TRUE(CLuaScript::ExecuteScript(out.m_script, out)) << out.m_sError;
      std::vector<std::string> got;
      for (int i = 0; i < out.m_db.m_ImageArray.GetSize(); ++i)
        if (auto* l = dynamic_cast<JLine*>(out.m_db.m_ImageArray[i])) {
          char buf[128];
          snprintf(buf, sizeof buf, "%.4f %.4f %.4f %.4f", l->m_StartPoint.x, l->m_StartPoint.y,
                   l->m_EndPoint.x, l->m_EndPoint.y);
          got.push_back(buf);
        }
      std::sort(got.begin(), got.end());
      auto rel = [&](double x1, double y1, double x2, double y2) {
        char buf[128];
        snprintf(buf, sizeof buf, "%.4f %.4f %.4f %.4f", at.x + x1 - base.x, at.y + y1 - base.y,
                 at.x + x2 - base.x, at.y + y2 - base.y);
        return std::string(buf);
      };
      std::vector<std::string> want = {rel(11, 22, 14, 26), rel(12, 20, 12, 29)};
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want);
      editor->DestroyWindow();
      AcArray<AcDbObjectId> both;
      both.append(a);
      both.append(b);
      CAcEntOpr::ClearEntity(both);
    }
  }
}

// Run from a script editor: that window hides while the person selects, its own code is
// kept before the new code, and it shows again; selecting nothing says so.
TEST_F(QcOpen, QcCodeFromAnEditorKeepsItsCodeAndShowsItAgain) {
  FakeWnd sender(CQcWnd::kFrmScript);
  sender.Register("7");
  sender.script = quortest::MakeScript("/scripts/mine.qcf", {{"-- mine"}});
  CAcEntAdd::AddLine(kSite, kSite + AcGeVector3d(3, 0, 0), AcDbObjectId::kNull, nullptr, db, 1.0);
  STDGlobeInfo()->SetParameter(sender.WindowKey(), 0);
  host.Input().Type("W\n");
  Pick(kSite + AcGeVector3d(-1, -1, 0));
  Pick(kSite + AcGeVector3d(4, 1, 0));
  host.Input().Type("\n");
  Pick(kSite);
  EXPECT_TRUE(host.RunCommand("QC_CODE"));
  EXPECT_EQ(sender.shows, (std::vector<int>{0}));
  std::string code;
  for (FakeWnd* w : Made())
    for (const std::string& l : w->script.m_actions[w->script.m_nCurAction].m_asCode) code += l + "\n";
  EXPECT_EQ(code.rfind("-- mine\n", 0), 0u) << code;
  EXPECT_NE(code.find("= line(pt1, pt2"), std::string::npos) << code;

  host.ClearOutput();
  sender.shows.clear();
  STDGlobeInfo()->SetParameter(sender.WindowKey(), 0);
  host.Input().Type("\n");
  EXPECT_TRUE(host.RunCommand("QC_CODE"));
  EXPECT_NE(host.Output().find("未有生成代码！"), std::string::npos) << host.Output();
  EXPECT_EQ(sender.shows, (std::vector<int>{0, 5}));
  STDGlobeInfo()->WndRemoveKey(sender.WindowKey(), "");
}

// A base point typed under a moved and rotated UCS is that system's point: it is kept
// and used as its world place.
TEST_F(QcOpen, QcCodeTakesTheBasePointFromAMovedAndRotatedUcs) {
  double o0[3], x0[3], y0[3];
  host.GetUcs(o0, x0, y0);
  const double o[3] = {kSite.x, kSite.y, 0}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0};
  host.SetUcs(o, x, y);
  CAcEntAdd::AddLine(kSite, kSite + AcGeVector3d(3, 0, 0), AcDbObjectId::kNull, nullptr, db, 1.0);
  host.Input().Type("W\n");
  Pick(kSite + AcGeVector3d(-1, -1, 0));
  Pick(kSite + AcGeVector3d(4, 1, 0));
  host.Input().Type("\n10,20,0\n");
  EXPECT_TRUE(host.RunCommand("QC_CODE"));
  host.SetUcs(o0, x0, y0);
  JPoint3d stored;
  stored.SetDataByString(QcGlobeInfo()->ReadIni("QC_CODE", "sPtBase"), ",");
  // UCS x is world y: (10, 20) of it lies 20 west and 10 north of the site.
  EXPECT_NEAR(stored.x, kSite.x - 20, 1e-6);
  EXPECT_NEAR(stored.y, kSite.y + 10, 1e-6);
}

}  // namespace
