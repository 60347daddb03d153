// The three script windows over the host window, each step as a person takes it: a
// re-edited drawing saved from its run frame goes back into the drawing, closing a
// window in edit mode removes only the plug-in's own temporary copy and cancels a
// command that waits for input, and the script windows a run frame's script opens dock
// in the host under numbered keys and draw into the drawing.
#include <QAction>
#include <QPushButton>
#include <QToolBar>
#include <fstream>
#include <sstream>

#include "QcHostWindowTestUtil.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"
#include "QuorFrame/CScriptParamCore.h"
#include "QuorFrame/ui/CBtnTabCtrl.h"
#include "QuorFrame/ui/CDlgScriptParam.h"
#include "QuorFrame/ui/CScWndButton.h"
#include "QuorFrame/ui/CScWndInput.h"
#include "QuorPython.h"
#include "QuorScriptRun.h"
#include "QuorShots.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "Quorcode/CQcGlobeInfo.h"
#include "Quorcode/QcPick.h"
#include "Quorcode/ui/CDlgScript2CAD.h"
#include "Quorcode/ui/CFrmParam2ACAD.h"
#include "Quorcode/ui/CFrmScript2ACAD.h"
#include "QuorCADStd/AcDbJScript3D.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorFrame/ui/CViewScript.h"
#include "Quorcode/ui/QcWndOps.h"
#include "QuorCtrl/frame/CJTabView.h"
#include "QuorView/JLine.h"
#include "QuorCADStd/CAcDwgSet.h"
#include "QuorCADStd/CAcEntAdd.h"
#include "cadhost/AcDbLine.h"
#include "platform/Folders.h"

namespace {

using qcwin::kSite;
using qcwin::Step;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

template <class W>
W* Window(const char* cls, const std::string& index) {
  auto* w = dynamic_cast<W*>(CQcGlobeInfo::GetWnd(cls, index));
  return w && w->HasWindow() ? w : nullptr;
}

// The tool-bar button of a run-frame command.
void ClickCommand(CFrmParam2ACAD* f, int id) {
  QAction* a = f->Command(id);
  ASSERT_NE(a, nullptr);
  for (QToolBar* bar : f->findChildren<QToolBar*>())
    if (QWidget* button = bar->widgetForAction(a)) return qcwin::Click(button);
  FAIL() << "no button for " << id;
}

// The script a drawing keeps on its head entity, read back as the plug-in reads it.
JScript DrawnScript(const AcDbObjectId& id) {
  AcArray<AcDbObjectId> ids;
  ids.append(id);
  AcDbObjectId head;
  const int kind = qc::GetScriptXData(ids, head);
  JScript s;
  EXPECT_NE(kind, 0);
  EXPECT_EQ(qc::ReadDrawnScript(head, kind, s), 1);
  return s;
}

// A bar of length L from the survey point (X, Y): plain entities stamped with the
// script, drawn where the script puts them.
JScript BarScript() {
  JScript s = quortest::MakeScript(
      "", {{"outputimage('LINE=|=' .. X .. ',' .. Y .. ',0=|=' .. (X + L) .. ',' .. Y .. ',0=|=0=|=3')"}});
  quortest::AddVariable(s, 0, "L", "4");
  quortest::AddVariable(s, 0, "X", std::to_string(kSite.x));
  quortest::AddVariable(s, 0, "Y", std::to_string(kSite.y));
  s.m_actions[0].m_bDragDraw = 0;
  s.m_actions[0].m_bDragLast = 0;
  s.m_actions[0].m_bGrips = 0;
  return s;
}

class ScriptWindows : public qcwin::HostWindowTest {
 protected:
  void SetUp() override {
    qcwin::HostWindowTest::SetUp();
    dir = quortest::FreshDir("qcwinsteps");
    plat::WriteProfileStrings(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam",
                              {{"TrustedFolders", dir}, {"m_bAutoPre", "0"}});
    FocusCommandLine();
  }
  void TearDown() override {
    plat::RemoveProfileEntries(FrameGlobeInfo()->GetSettFile(), "DlgScriptParam", nullptr);
    qcwin::HostWindowTest::TearDown();
  }

  // QC_OPEN on the file, then the first action drawn from the run frame it opened.
  CFrmParam2ACAD* OpenAndDraw(const std::string& path) {
    CFrmParam2ACAD* frame = nullptr;
    EXPECT_TRUE(Run({
        {[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
        {[&] { return Waiting(); }, [&] { TypeLine("\"" + path + "\""); }},
        {[&] {
           return Idle() && (frame = Window<CFrmParam2ACAD>(CQcWnd::kFrmParamClass, "")) &&
                  frame->isVisible();
         },
         [&] { qcwin::ClickAction(frame, 0); }},
    }));
    quortest::SettleRounds();
    return frame;
  }

  // QC_EDIT with a click on the drawing at p: the frame it opens for the drawn script.
  template <class W>
  W* PickForEdit(const AcGePoint3d& p, const char* cls, const std::string& key) {
    EXPECT_TRUE(Run({
        {[&] { return Idle(); }, [&] { TypeLine("QC_EDIT"); }},
        {[&] { return Waiting(); }, [&] { ClickAt(p); }},
        {[&] { return Waiting(); }, [&] { TypeLine(""); }},
    }));
    W* w = nullptr;
    EXPECT_TRUE(qcwin::WaitFor([&] { return (w = Window<W>(cls, key)) != nullptr; }));
    return w;
  }

  std::string dir;
};

TEST_F(ScriptWindows, SavingAReEditedDrawingWritesTheScriptIntoItAndNotIntoAFile) {
  ui.messageAnswers = {plat::IDYES, plat::IDYES};
  JScript s = BarScript();
  const std::string path = dir + "/bar.qcf";
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  CFrmParam2ACAD* first = OpenAndDraw(path);
  ASSERT_NE(first, nullptr);
  AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
  ASSERT_EQ(ids.length(), 1);
  const AcDbObjectId bar = ids[0];
  first->close();
  quortest::SettleRounds();
  const std::string fileBefore = ReadBytes(path);

  // Picked again: the run frame under the drawing's key, bound to its entities and
  // holding the plug-in's temporary copy.
  const std::string key = qc::GetScriptEntKey(ids);
  auto* frame = PickForEdit<CFrmParam2ACAD>(kSite + AcGeVector3d(2, 0, 0), CQcWnd::kFrmParamClass, key);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->m_aEditIds.length(), 1);
  const std::string temporary = frame->GetDialog()->m_sFile;
  ASSERT_NE(temporary.find(".~~tmp"), std::string::npos);
  ASSERT_TRUE(std::filesystem::exists(temporary));
  const std::string temporaryBefore = ReadBytes(temporary);

  // A new value and OK: the drawing's script has it, no file does.
  qcwin::TypeValue(frame->GetDialog()->Grid(), 0, "7");
  qcwin::Click(frame->GetDialog()->m_btnOK);
  quortest::SettleRounds();
  EXPECT_EQ(DrawnScript(bar).GetValue("L"), "7");
  EXPECT_EQ(ReadBytes(path), fileBefore);
  EXPECT_EQ(ReadBytes(temporary), temporaryBefore);

  // The saved drawing, as a peer reads it: the bar where it was drawn, carrying the
  // plug-in's stamp and the script's dictionary entries.
  const std::string dxf = dir + "/bar.dxf";
  ASSERT_EQ(db->saveAs(dxf.c_str()), Acad::eOk);
  std::string out;
  const int rc = quortest::RunPython(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
bx, by = float(sys.argv[2]), float(sys.argv[3])
for e in doc.modelspace():
    a, b = e.dxf.start, e.dxf.end
    xd = e.get_xdata('QuorcodeXData') if e.has_xdata('QuorcodeXData') else []
    names = sorted(e.get_extension_dict().keys()) if e.has_extension_dict else []
    print(e.dxftype(), '%.4f %.4f %.4f' % (a.x - bx, a.y - by, b.x - a.x), len(xd) > 0, ','.join(names))
)",
                                     {dxf, std::to_string(kSite.x), std::to_string(kSite.y)}, out);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_EQ(out, "LINE 0.0000 0.0000 4.0000 True QuorcodeXDict,QuorcodeXDictRunPath\n");

  // Closing the frame takes its temporary copy with it.
  frame->close();
  quortest::SettleRounds();
  EXPECT_FALSE(std::filesystem::exists(temporary));
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(ScriptWindows, ClosingAWindowCancelsAWaitingCommandAndRemovesOnlyItsOwnCopy) {
  // A copy named like a temporary one but lying elsewhere, and the plug-in's own.
  const std::string elsewhere = dir + "/keep.qcf.~~tmp";
  const std::string own = plat::ProcessTempDir() + "/own.qcf.~~tmp";
  JScript s = BarScript();
  ASSERT_EQ(s.SaveFile(elsewhere, 0), 1);
  ASSERT_EQ(s.SaveFile(own, 0), 1);
  struct Case {
    CQcWnd::Kind kind;
    const char* cls;
    std::string file;
    int edit;
    bool removed;
  };
  const Case cases[] = {
      {CQcWnd::kFrmParam, CQcWnd::kFrmParamClass, elsewhere, 1, false},
      {CQcWnd::kFrmScript, CQcWnd::kFrmScriptClass, elsewhere, 1, false},
      {CQcWnd::kFrmParam, CQcWnd::kFrmParamClass, own, 0, false},
      {CQcWnd::kFrmScript, CQcWnd::kFrmScriptClass, own, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.file + " edit " + std::to_string(c.edit));
    ASSERT_EQ(s.SaveFile(c.file, 0), 1);
    CQcWnd* w = CQcWnd::CreateOrShow(c.kind, "t");
    ASSERT_NE(w, nullptr);
    w->SetEditScript(s, c.file);
    w->m_bEditFlag = c.edit;
    auto* widget = dynamic_cast<QWidget*>(w);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), win.get());
    // The host waits for a file name while the window goes.
    ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
                     {[&] { return Waiting(); },
                      [&] {
                        widget->close();
                        quortest::SettleRounds();
                      }}}));
    EXPECT_TRUE(host->ActiveCommands().empty()) << "the waiting command is cancelled";
    EXPECT_EQ(CQcGlobeInfo::GetWnd(c.cls, "t"), nullptr);
    EXPECT_EQ(std::filesystem::exists(c.file), !c.removed);
    FocusCommandLine();
  }
}

TEST_F(ScriptWindows, ScriptWindowsOfARunFrameDockUnderNumberedKeysAndDrawIntoTheDrawing) {
  // The setup action describes a window with one button that draws the bar; it asks
  // for its own window (returnOK(10)) when the run frame loads the script.
  JScript s = BarScript();
  s.m_actions.Add(quortest::MakeAction(
      "layout",
      {quortest::kQcPrelude, "qc('Dialog', [[window=||=0,0,300,200,1,1,1=||=Bar]])",
       "qc('Dialog', [[button=||==||=Draw(&D),act::0=||==||=0]])", "returnOK(10)"},
      JAction::kWindowLayout));
  const std::string path = dir + "/barwin.qcf";
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  CFrmParam2ACAD* frame = nullptr;
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("QC_DRAW"); }}}));
  ASSERT_TRUE(qcwin::WaitFor(
      [&] { return (frame = Window<CFrmParam2ACAD>(CQcWnd::kFrmParamClass, "")) != nullptr; }));

  // Opened from the frame's own 打开 button, three times, with the first window closed
  // in between: the lowest free number each time.
  std::vector<std::string> keys;
  for (int i = 0; i < 3; ++i) {
    ui.fileDialogAnswers = {{true, {path}}};
    ClickCommand(frame, CFrameParamWnd::kOpen);
    quortest::SettleRounds();
    ASSERT_NE(frame->m_pLastDocked, nullptr) << i;
    keys.push_back(frame->m_pLastDocked->WindowKey());
    EXPECT_EQ(frame->m_pLastDocked->parentWidget(), win.get());
    if (i == 1) {
      Window<CDlgScript2CAD>(CQcWnd::kDlgScriptClass, "0")->close();
      quortest::SettleRounds();
    }
    frame->m_pLastDocked = nullptr;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"CDlgScript2CAD=|=0", "CDlgScript2CAD=|=1",
                                            "CDlgScript2CAD=|=0"}));

  // Its button draws the bar into the drawing, at the survey point.
  auto* docked = Window<CDlgScript2CAD>(CQcWnd::kDlgScriptClass, "1");
  ASSERT_NE(docked, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(docked, quortest::kStateWaitMs));
  quortest::SaveShot(docked->grab(), "qcwin_docked");
  auto* strip = dynamic_cast<CScWndButton*>(docked->GetWndPtr(1, "button"));
  ASSERT_NE(strip, nullptr);
  ASSERT_GE(strip->m_tabButton.count(), 1);
  ASSERT_TRUE(Run({{[&] { return Idle(); },
                    [&] {
                      qcwin::Click(&strip->m_tabButton,
                                   strip->m_tabButton.tabRect(0).center());
                    }}}));
  ASSERT_TRUE(qcwin::WaitFor([&] { return CAcEntOpr::GetAllEntId(db).length() == 1; }));
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, CAcEntOpr::GetAllEntId(db)[0], AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(l->startPoint().x, kSite.x, 1e-6);
  EXPECT_NEAR(l->startPoint().y, kSite.y, 1e-6);
  EXPECT_NEAR(l->endPoint().x - l->startPoint().x, 4.0, 1e-9);
  l->close();
  EXPECT_NE(Window<CDlgScript2CAD>(CQcWnd::kDlgScriptClass, "1"), nullptr)
      << "a new drawing keeps its window";
}

// A cross at the survey point kept as the script entity, drawn where the script puts it.
JScript CrossAtSite() {
  JScript s = quortest::MakeScript(
      "", {{"outputimage('LINE=|=' .. (X - 1) .. ',' .. Y .. ',0=|=' .. (X + 1) .. ',' .. Y .. ',0=|=0=|=3')",
            "outputimage('LINE=|=' .. X .. ',' .. (Y - 1) .. ',0=|=' .. X .. ',' .. (Y + 1) .. ',0=|=0=|=3')"}});
  quortest::AddVariable(s, 0, "X", std::to_string(kSite.x));
  quortest::AddVariable(s, 0, "Y", std::to_string(kSite.y));
  s.m_actions[0].m_bDragDraw = 0;
  s.m_actions[0].m_bDragLast = 0;
  s.m_actions[0].m_bGrips = 1;
  return s;
}

TEST_F(ScriptWindows, TheEditorOpenedFromARunFrameSavesIntoTheDrawingAndRefreshesTheFrame) {
  ui.messageAnswers = {plat::IDYES, plat::IDYES, plat::IDYES};
  // A file name without an extension: only the temporary suffix may come off it.
  const std::string path = dir + "/step";
  ASSERT_EQ(CrossAtSite().SaveFile(path, 0), 1);
  CFrmParam2ACAD* first = OpenAndDraw(path);
  ASSERT_NE(first, nullptr);
  AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
  ASSERT_EQ(ids.length(), 1);
  first->close();
  quortest::SettleRounds();
  const std::string key = qc::GetScriptEntKey(ids);
  auto* frame = PickForEdit<CFrmParam2ACAD>(kSite + AcGeVector3d(0.5, 0, 0), CQcWnd::kFrmParamClass, key);
  ASSERT_NE(frame, nullptr);
  const std::string temporary = frame->GetDialog()->m_sFile;
  ASSERT_TRUE(qcwnd::IsOwnTemporary(temporary)) << temporary;
  const std::string temporaryBefore = ReadBytes(temporary);

  // F4 in the frame: the editor, bound to the same drawing, titled after it.
  qcwin::Click(frame->GetDialog()->Grid());
  qcwin::Key(frame->GetDialog()->Grid(), Qt::Key_F4);
  quortest::SettleRounds();
  auto* editor = Window<CFrmScript2ACAD>(CQcWnd::kFrmScriptClass, "");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->parentWidget(), win.get());
  ASSERT_EQ(editor->m_aEditIds.length(), 1);
  EXPECT_EQ(editor->m_aEditIds[0], ids[0]);
  EXPECT_EQ(editor->m_bEditFlag, 1);
  EXPECT_EQ(editor->windowTitle().toStdString().rfind("编辑 - [" + key + "] - ", 0), 0u)
      << editor->windowTitle().toStdString();
  EXPECT_EQ(editor->FilePath(), temporary);

  // A line added to the code and the save button: the drawing's entity keeps the new code and
  // names the script's own file; the temporary copy is not written; the run frame that
  // shows the drawing shows the saved script.
  CViewScript* code = editor->GetCodeView(-1);
  ASSERT_NE(code, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, quortest::kStateWaitMs));
  qcwin::Click(code);
  qcwin::Key(code, Qt::Key_End, Qt::ControlModifier);
  qcwin::Key(code, Qt::Key_Return);
  qcwin::Keys(code, "-- edited");
  quortest::SaveShot(editor->grab(), "qcwin_editor");
  ASSERT_NE(editor->m_wndToolBar, nullptr);
  QWidget* save = editor->m_wndToolBar->widgetForAction(
      editor->m_wndToolBar->GetButton(CFrameScript::ID_SCRIPT_SAVE));
  ASSERT_NE(save, nullptr);
  qcwin::Click(save);
  quortest::SettleRounds();
  AcDbJScript3D* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, ids[0], AcDb::kForRead), Acad::eOk);
  const JScript kept = e->GetScript();
  e->close();
  ASSERT_FALSE(kept.m_actions[0].m_asCode.empty());
  EXPECT_EQ(kept.m_actions[0].m_asCode.back(), "-- edited");
  EXPECT_EQ(kept.m_sFilePath, path);
  EXPECT_EQ(ReadBytes(temporary), temporaryBefore);
  auto* shown = Window<CFrmParam2ACAD>(CQcWnd::kFrmParamClass, key);
  ASSERT_NE(shown, nullptr);
  ASSERT_FALSE(shown->GetDialog()->m_script.m_actions[0].m_asCode.empty());
  EXPECT_EQ(shown->GetDialog()->m_script.m_actions[0].m_asCode.back(), "-- edited");
}

// A script that describes its own window opens docked in the host under its identity;
// opened again it is the same window with the new script, and what binds it to a
// drawing stays.
TEST_F(ScriptWindows, AScriptWindowOpenedAgainIsShownWithTheNewScriptAndKeepsItsBinding) {
  JScript s = BarScript();
  s.m_actions.Add(quortest::MakeAction(
      "layout",
      {quortest::kQcPrelude, "qc('Dialog', [[window=||=0,0,300,200,1,1,1=||=Bar]])",
       "qc('Dialog', [[button=||==||=Draw(&D),act::0=||==||=0]])", "returnOK(0)"},
      JAction::kWindowLayout));
  const std::string path = dir + "/own.qcf";
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  const auto open = [&] {
    ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
                     {[&] { return Waiting(); }, [&] { TypeLine("\"" + path + "\""); }}}));
    quortest::SettleRounds();
  };
  open();
  auto* docked = Window<CDlgScript2CAD>(CQcWnd::kDlgScriptClass, s.m_sGUID);
  ASSERT_NE(docked, nullptr);
  EXPECT_EQ(docked->parentWidget(), win.get());
  EXPECT_EQ(docked->m_sWndName, "CDlgScript2CAD=|=" + s.m_sGUID);
  EXPECT_EQ(Window<CFrmParam2ACAD>(CQcWnd::kFrmParamClass, ""), nullptr) << "no run frame";
  // As a re-edit would have bound it.
  docked->m_bEditFlag = 1;
  docked->m_nEditAction = 0;
  docked->m_ptEdit = JPoint3d(kSite.x, kSite.y, 0);

  s.m_variables.SetValue("L", "9", 0);
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  open();
  EXPECT_EQ(Window<CDlgScript2CAD>(CQcWnd::kDlgScriptClass, s.m_sGUID), docked);
  EXPECT_EQ(docked->m_Script.GetValue("L"), "9");
  EXPECT_EQ(docked->m_bEditFlag, 1);
  EXPECT_EQ(docked->m_nEditAction, 0);
  EXPECT_EQ(docked->m_ptEdit.x, kSite.x);
}

// The script editor in the host: its 绘制 button draws the script into the drawing
// (QC_SCRIPT_DRAW with the editor's key) and F6 turns what the person selects in the
// drawing back into code of the editor's script (QC_CODE).
TEST_F(ScriptWindows, TheEditorDrawsIntoTheDrawingAndTurnsItBackIntoCode) {
  const std::string path = dir + "/edit.qcf";
  ASSERT_EQ(BarScript().SaveFile(path, 0), 1);
  CFrmScript2ACAD* editor = nullptr;
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("QC_MODIFY"); }},
                   {[&] { return Waiting(); }, [&] { TypeLine("\"" + path + "\""); }}}));
  ASSERT_TRUE(qcwin::WaitFor(
      [&] { return (editor = Window<CFrmScript2ACAD>(CQcWnd::kFrmScriptClass, "")) != nullptr; }));
  EXPECT_EQ(editor->FilePath(), path);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, quortest::kStateWaitMs));
  QWidget* draw = editor->m_wndToolBarPreview->widgetForAction(
      editor->m_wndToolBarPreview->GetButton(CFrameScript::ID_SCRIPT_DRAWIMAGE));
  ASSERT_NE(draw, nullptr);
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { qcwin::Click(draw); }}}));
  ASSERT_TRUE(qcwin::WaitFor([&] { return CAcEntOpr::GetAllEntId(db).length() == 1; }));
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, CAcEntOpr::GetAllEntId(db)[0], AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(l->startPoint().x, kSite.x, 1e-6);
  EXPECT_NEAR(l->endPoint().x - l->startPoint().x, 4.0, 1e-9);
  l->close();

  const std::size_t before = editor->Script().m_actions[0].m_asCode.size();
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { qcwin::Key(editor->GetCodeView(-1), Qt::Key_F6); }},
                   {[&] { return Waiting(); }, [&] { ClickAt(kSite + AcGeVector3d(2, 0, 0)); }},
                   {[&] { return Waiting(); }, [&] { TypeLine(""); }},
                   {[&] { return Waiting(); }, [&] { TypeLine(""); }}}));
  quortest::SettleRounds();
  EXPECT_EQ(Window<CFrmScript2ACAD>(CQcWnd::kFrmScriptClass, ""), editor);
  const std::vector<std::string> code = editor->Script().m_actions[0].m_asCode;
  ASSERT_GT(code.size(), before);
  std::string added;
  for (std::size_t i = before; i < code.size(); ++i) added += code[i] + "\n";
  EXPECT_NE(added.find("512345.25"), std::string::npos) << added;
}

// A drawn script that describes its own window comes back from a double click in that
// window, bound to the drawing; its save button writes the changed value into the
// drawing and leaves the script's file as it was.
TEST_F(ScriptWindows, ADockedWindowReEditingADrawingSavesIntoTheDrawing) {
  ui.messageAnswers.assign(4, plat::IDYES);
  JScript s = CrossAtSite();
  quortest::AddVariable(s, 0, "L", "1");
  s.m_actions.Add(quortest::MakeAction(
      "layout",
      {quortest::kQcPrelude, "qc('Dialog', [[window=||=0,0,400,300,1,1,1=||=Cross]])",
       "qc('Dialog', [[input=||==||==||=edit=act::0>>0]])",
       "qc('Dialog', [[button=||==||=Draw(&D),act::0|Save(&S),save=||==||=0]])", "returnOK(0)"},
      JAction::kWindowLayout));
  const std::string path = dir + "/crosswin.qcf";
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
                   {[&] { return Waiting(); }, [&] { TypeLine("\"" + path + "\""); }}}));
  quortest::SettleRounds();
  auto* opened = Window<CDlgScript2CAD>(CQcWnd::kDlgScriptClass, s.m_sGUID);
  ASSERT_NE(opened, nullptr);
  auto* strip = dynamic_cast<CScWndButton*>(opened->GetWndPtr(2, "button"));
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(Run({{[&] { return Idle(); },
                    [&] { qcwin::Click(&strip->m_tabButton, strip->m_tabButton.tabRect(0).center()); }}}));
  ASSERT_TRUE(qcwin::WaitFor([&] { return CAcEntOpr::GetAllEntId(db).length() == 1; }));
  const AcDbObjectId drawn = CAcEntOpr::GetAllEntId(db)[0];
  opened->close();
  quortest::SettleRounds();
  const std::string fileBefore = ReadBytes(path);

  quortest::ActivateForInput(win->window());
  QTest::mouseDClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                     PixelOf(kSite + AcGeVector3d(0.5, 0, 0)));
  AcArray<AcDbObjectId> ids;
  ids.append(drawn);
  const std::string key = qc::GetScriptEntKey(ids);
  CDlgScript2CAD* docked = nullptr;
  ASSERT_TRUE(qcwin::WaitFor(
      [&] { return (docked = Window<CDlgScript2CAD>(CQcWnd::kDlgScriptClass, key)) != nullptr; }));
  ASSERT_EQ(docked->m_aEditIds.length(), 1);
  EXPECT_EQ(docked->m_bEditFlag, 1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(docked, quortest::kStateWaitMs));
  auto* input = dynamic_cast<CScWndInput*>(docked->GetWndPtr(1, "input"));
  ASSERT_NE(input, nullptr);
  int row = -1;
  for (int r = 0; r < input->m_grid->GetRowCount(); ++r)
    if (input->m_grid->GetItemText(r, 0, 1) == "L") row = r;
  ASSERT_GE(row, 0);
  qcwin::TypeValue(input->m_grid, row, "6");
  quortest::SaveShot(docked->grab(), "qcwin_docked_edit");
  auto* buttons = dynamic_cast<CScWndButton*>(docked->GetWndPtr(2, "button"));
  ASSERT_NE(buttons, nullptr);
  ASSERT_GE(buttons->m_tabButton.count(), 2);
  qcwin::Click(&buttons->m_tabButton, buttons->m_tabButton.tabRect(1).center());
  quortest::SettleRounds();
  AcDbJScript3D* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, drawn, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(e->GetScript().GetValue("L"), "6");
  e->close();
  EXPECT_EQ(ReadBytes(path), fileBefore);
}

// The editor's 编辑 button picks a drawn script (QC_SCRIPT_EDIT) and binds the editor
// to it; its save writes the script into the drawing and opens the docked window that
// shows that drawing again with the saved script, still bound to it.
TEST_F(ScriptWindows, SavingInTheEditorReopensTheDockedWindowOfTheDrawing) {
  ui.messageAnswers.assign(6, plat::IDYES);
  JScript s = CrossAtSite();
  s.m_actions.Add(quortest::MakeAction(
      "layout",
      {quortest::kQcPrelude, "qc('Dialog', [[window=||=0,0,300,200,1,1,1=||=Cross]])",
       "qc('Dialog', [[button=||==||=Draw(&D),act::0=||==||=0]])", "returnOK(0)"},
      JAction::kWindowLayout));
  const std::string path = dir + "/crossed.qcf";
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
                   {[&] { return Waiting(); }, [&] { TypeLine("\"" + path + "\""); }}}));
  quortest::SettleRounds();
  auto* opened = Window<CDlgScript2CAD>(CQcWnd::kDlgScriptClass, s.m_sGUID);
  ASSERT_NE(opened, nullptr);
  auto* strip = dynamic_cast<CScWndButton*>(opened->GetWndPtr(1, "button"));
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(Run({{[&] { return Idle(); },
                    [&] { qcwin::Click(&strip->m_tabButton, strip->m_tabButton.tabRect(0).center()); }}}));
  ASSERT_TRUE(qcwin::WaitFor([&] { return CAcEntOpr::GetAllEntId(db).length() == 1; }));
  AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
  opened->close();
  quortest::SettleRounds();
  const std::string key = qc::GetScriptEntKey(ids);
  quortest::ActivateForInput(win->window());
  QTest::mouseDClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                     PixelOf(kSite + AcGeVector3d(0.5, 0, 0)));
  QPointer<CDlgScript2CAD> before;
  ASSERT_TRUE(qcwin::WaitFor([&] {
    return (before = Window<CDlgScript2CAD>(CQcWnd::kDlgScriptClass, key)) != nullptr;
  }));

  CFrmScript2ACAD* editor = nullptr;
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("QC_SCRIPT"); }}}));
  ASSERT_TRUE(qcwin::WaitFor(
      [&] { return (editor = Window<CFrmScript2ACAD>(CQcWnd::kFrmScriptClass, "")) != nullptr; }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, quortest::kStateWaitMs));
  QWidget* edit = editor->m_wndToolBarPreview->widgetForAction(
      editor->m_wndToolBarPreview->GetButton(CFrameScript::ID_SCRIPT_EDITIMAGE));
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { qcwin::Click(edit); }},
                   {[&] { return Waiting(); }, [&] { ClickAt(kSite + AcGeVector3d(0.5, 0, 0)); }},
                   {[&] { return Waiting(); }, [&] { TypeLine(""); }}}));
  quortest::SettleRounds();
  ASSERT_EQ(editor->m_aEditIds.length(), 1);
  EXPECT_EQ(editor->m_aEditIds[0], ids[0]);

  CViewScript* code = editor->GetCodeView(0);
  ASSERT_NE(code, nullptr);
  editor->SetCurAction(0);
  qcwin::Click(code);
  qcwin::Key(code, Qt::Key_End, Qt::ControlModifier);
  qcwin::Key(code, Qt::Key_Return);
  qcwin::Keys(code, "-- saved");
  QWidget* save = editor->m_wndToolBar->widgetForAction(
      editor->m_wndToolBar->GetButton(CFrameScript::ID_SCRIPT_SAVE));
  ASSERT_NE(save, nullptr);
  qcwin::Click(save);
  quortest::SettleRounds();

  AcDbJScript3D* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(e->GetScript().m_actions[0].m_asCode.back(), "-- saved");
  e->close();
  EXPECT_TRUE(before.isNull()) << "the old window went";
  auto* again = Window<CDlgScript2CAD>(CQcWnd::kDlgScriptClass, key);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->m_bEditFlag, 1);
  ASSERT_EQ(again->m_aEditIds.length(), 1);
  EXPECT_EQ(again->m_aEditIds[0], ids[0]);
  EXPECT_EQ(again->m_Script.m_actions[0].m_asCode.back(), "-- saved");
}

// Unloading the window module takes every one of its windows with it, an editor with
// changes nobody confirmed included (its code is about to go).
TEST_F(ScriptWindows, UnloadingTheWindowModuleClosesEveryWindowEvenAnUnconfirmedEditor) {
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("QC_SCRIPT"); }}}));
  CFrmScript2ACAD* editor = nullptr;
  ASSERT_TRUE(qcwin::WaitFor(
      [&] { return (editor = Window<CFrmScript2ACAD>(CQcWnd::kFrmScriptClass, "")) != nullptr; }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, quortest::kStateWaitMs));
  qcwin::Click(editor->GetCodeView(-1));
  qcwin::Keys(editor->GetCodeView(-1), "x = 1");
  // Closed as a person would: the change is asked about, and nobody confirms.
  ASSERT_FALSE(editor->close());
  ASSERT_TRUE(editor->HasWindow());
  QPointer<QWidget> alive(editor);
  // An unregistered window of the module too.
  QPointer<QWidget> loose(new CDlgScript2CAD(win.get()));
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(qcwin::Module("QuorcodeUi.arx").c_str()));
  EXPECT_TRUE(alive.isNull());
  EXPECT_TRUE(loose.isNull());
  EXPECT_EQ(STDGlobeInfo()->WndLookUp(CQcWnd::kFrmScriptClass, ""), nullptr);
}

// Every run a window hands to the drawing knows the drawing's scales: a bar a hundredth
// of the plot scale long, drawn from the run frame and from the editor.
TEST_F(ScriptWindows, RunsFromTheWindowsKnowTheDrawingsScales) {
  ASSERT_EQ(CAcDwgSet::SetPlotScale(250, db), 1);
  JScript s = quortest::MakeScript(
      "", {{"outputimage('LINE=|=' .. X .. ',' .. Y .. ',0=|=' .. (X + dPlotScale / 100) .. ',' .. Y .. ',0=|=0=|=3')"}});
  quortest::AddVariable(s, 0, "X", std::to_string(kSite.x));
  quortest::AddVariable(s, 0, "Y", std::to_string(kSite.y));
  s.m_actions[0].m_bDragDraw = 0;
  s.m_actions[0].m_bDragLast = 0;
  const std::string path = dir + "/scaled.qcf";
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  const auto drawnLength = [&] {
    AcArray<AcDbObjectId> ids = CAcEntOpr::GetAllEntId(db);
    double length = -1;
    if (ids.length() == 1) {
      AcDbLine* l = nullptr;
      if (acdbOpenObject(l, ids[0], AcDb::kForRead) == Acad::eOk) {
        length = l->endPoint().x - l->startPoint().x;
        l->close();
      }
    }
    CAcEntOpr::ClearEntity(ids);
    return length;
  };

  CFrmParam2ACAD* frame = OpenAndDraw(path);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(qcwin::WaitFor([&] { return CAcEntOpr::GetAllEntId(db).length() > 0; }));
  EXPECT_NEAR(drawnLength(), 2.5, 1e-9) << "run frame";
  frame->close();
  quortest::SettleRounds();

  CFrmScript2ACAD* editor = nullptr;
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("QC_MODIFY"); }},
                   {[&] { return Waiting(); }, [&] { TypeLine("\"" + path + "\""); }}}));
  ASSERT_TRUE(qcwin::WaitFor(
      [&] { return (editor = Window<CFrmScript2ACAD>(CQcWnd::kFrmScriptClass, "")) != nullptr; }));
  QWidget* draw = editor->m_wndToolBarPreview->widgetForAction(
      editor->m_wndToolBarPreview->GetButton(CFrameScript::ID_SCRIPT_DRAWIMAGE));
  ASSERT_NE(draw, nullptr);
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { qcwin::Click(draw); }}}));
  ASSERT_TRUE(qcwin::WaitFor([&] { return CAcEntOpr::GetAllEntId(db).length() > 0; }));
  EXPECT_NEAR(drawnLength(), 2.5, 1e-9) << "editor";
}

// A run frame's draw is decided from that draw: the flag an earlier in-place redraw left
// behind (that frame closed) does not stop a new frame from taking its run's values.
TEST_F(ScriptWindows, ARunFrameTakesItsRunsValuesWhateverAnEarlierRedrawLeftBehind) {
  JScript s = BarScript();
  quortest::AddVariable(s, 0, "runs", "1");
  s.m_actions[0].m_asCode.push_back("JSetVar('runs', tostring(runs + 1))");
  const std::string path = dir + "/count.qcf";
  ASSERT_EQ(s.SaveFile(path, 0), 1);
  QcGlobeInfo()->m_bEditDone = 1;
  CFrmParam2ACAD* frame = OpenAndDraw(path);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(qcwin::WaitFor([&] { return CAcEntOpr::GetAllEntId(db).length() == 1; }));
  EXPECT_EQ(frame->GetDialog()->m_script.GetValue("runs"), "2");
  EXPECT_EQ(frame->m_EditOut.m_script.GetValue("runs"), "2");
}

// The run frame's 导入图片 takes the script's preview from what the person selects in the
// drawing: asked first only when the script has one, nothing changed by No or by an
// empty selection, the frame shown again either way.
TEST_F(ScriptWindows, APreviewImportedFromTheDrawingIsSavedWithTheScript) {
  // Something to select: a line at the survey point.
  ASSERT_FALSE(CAcEntAdd::AddEntity(new AcDbLine(kSite, kSite + AcGeVector3d(3, 0, 0)), db, 1).isNull());
  const std::string path = dir + "/pic.qcf";
  ASSERT_EQ(BarScript().SaveFile(path, 0), 1);
  CFrmParam2ACAD* frame = nullptr;
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
                   {[&] { return Waiting(); }, [&] { TypeLine("\"" + path + "\""); }}}));
  ASSERT_TRUE(qcwin::WaitFor(
      [&] { return (frame = Window<CFrmParam2ACAD>(CQcWnd::kFrmParamClass, "")) != nullptr; }));
  const auto previewCount = [&] {
    JScript read;
    EXPECT_TRUE(read.ReadFile(path, 0));
    return read.havePreview() ? read.m_preview.Database().m_ImageArray.GetSize() : -1;
  };
  const auto import = [&](std::vector<Step> answer) {
    answer.insert(answer.begin(), {[&] { return Idle(); },
                                   [&] { ClickCommand(frame, CFrameParamWnd::kImgIm); }});
    EXPECT_TRUE(Run(std::move(answer)));
    quortest::SettleRounds();
    EXPECT_TRUE(frame->isVisible()) << "the frame comes back";
  };

  // No preview yet: nothing asked; the frame hides while the person picks the line.
  bool hidden = false;
  import({{[&] { return Waiting(); },
           [&] {
             hidden = !frame->isVisible();
             ClickAt(kSite + AcGeVector3d(1.5, 0, 0));
           }},
          {[&] { return Waiting(); }, [&] { TypeLine(""); }}});
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(previewCount(), 1);
  const std::string withPreview = ReadBytes(path);

  // A preview now: No keeps it (nothing is selected, nothing saved).
  ui.messageAnswers = {plat::IDNO};
  import({});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, CFrmParam2ACAD::kReplacePreviewText);
  EXPECT_EQ(ReadBytes(path), withPreview);

  // Yes, then an empty selection: the script and its file stay as they were.
  ui.messageAnswers = {plat::IDYES};
  import({{[&] { return Waiting(); }, [&] { TypeLine(""); }}});
  EXPECT_EQ(ReadBytes(path), withPreview);
}

// The editor's 导入示意图片 does the same with the editor's script and file.
TEST_F(ScriptWindows, TheEditorImportsItsPreviewFromTheDrawing) {
  ASSERT_FALSE(CAcEntAdd::AddEntity(new AcDbLine(kSite, kSite + AcGeVector3d(3, 0, 0)), db, 1).isNull());
  ASSERT_FALSE(CAcEntAdd::AddEntity(new AcDbLine(kSite, kSite + AcGeVector3d(0, 3, 0)), db, 1).isNull());
  const std::string path = dir + "/edpic.qcf";
  ASSERT_EQ(BarScript().SaveFile(path, 0), 1);
  CFrmScript2ACAD* editor = nullptr;
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("QC_MODIFY"); }},
                   {[&] { return Waiting(); }, [&] { TypeLine("\"" + path + "\""); }}}));
  ASSERT_TRUE(qcwin::WaitFor(
      [&] { return (editor = Window<CFrmScript2ACAD>(CQcWnd::kFrmScriptClass, "")) != nullptr; }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, quortest::kStateWaitMs));
  // The editor's picture-import command shares its id with the run frame's.
  QWidget* import = editor->m_wndToolBarPreview->widgetForAction(
      editor->m_wndToolBarPreview->GetButton(CFrameParamWnd::kImgIm));
  ASSERT_NE(import, nullptr);
  bool hidden = false;
  ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { qcwin::Click(import); }},
                   {[&] { return Waiting(); },
                    [&] {
                      hidden = !editor->isVisible();
                      ClickAt(kSite + AcGeVector3d(1.5, 0, 0));
                    }},
                   {[&] { return Waiting(); }, [&] { ClickAt(kSite + AcGeVector3d(0, 1.5, 0)); }},
                   {[&] { return Waiting(); }, [&] { TypeLine(""); }}}));
  quortest::SettleRounds();
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(editor->isVisible());
  JScript read;
  ASSERT_TRUE(read.ReadFile(path, 0));
  ASSERT_TRUE(read.havePreview());
  EXPECT_EQ(read.m_preview.Database().m_ImageArray.GetSize(), 2);
}

// 存为图片 for a report action runs only when the script has a preview and its page is
// shown; for a drawing action it always runs. The run shows in the saved file.
TEST_F(ScriptWindows, ThePreviewWizardOfAReportRunsOnlyOnAShownPreview) {
  ui.messageAnswers.assign(8, plat::IDYES);
  struct Case {
    int action;      // 0 the report, 1 the drawing
    bool preview;    // the script has a preview picture
    int page;        // the page the frame's tab view shows
    bool runs;
  };
  // Pages: the preview (when there is one), then the report's, then the drawing's.
  const Case cases[] = {
      {0, false, 1, false}, {0, true, 0, true}, {0, true, 2, false}, {1, false, 1, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n));
    JScript s = BarScript();
    s.m_actions[0].m_nKind = JAction::kWord;
    s.m_actions[0].m_sName = "report";
    s.m_actions.Add(quortest::MakeAction("plan", {"outputimage('LINE=|=0,0,0=|=1,0,0=|=0=|=3')"}));
    s.SetCurrentAction(c.action);
    if (c.preview) {
      s.m_preview.Database().AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(2, 0, 0), "0"));
    }
    const std::string path = dir + "/wizard" + std::to_string(n++) + ".qcf";
    ASSERT_EQ(s.SaveFile(path, 0), 1);
    CFrmParam2ACAD* frame = nullptr;
    ASSERT_TRUE(Run({{[&] { return Idle(); }, [&] { TypeLine("QC_OPEN"); }},
                     {[&] { return Waiting(); }, [&] { TypeLine("\"" + path + "\""); }}}));
    ASSERT_TRUE(qcwin::WaitFor(
        [&] { return (frame = Window<CFrmParam2ACAD>(CQcWnd::kFrmParamClass, "")) != nullptr; }));
    quortest::SettleRounds();
    frame->GetTabView()->SetCurView(c.page);
    quortest::SettleRounds();
    const std::string before = ReadBytes(path);
    ClickCommand(frame, CFrameParamWnd::kWizard);
    quortest::SettleRounds();
    EXPECT_EQ(ReadBytes(path) != before, c.runs);
    FocusCommandLine();
  }
}

}  // namespace
