// The editor's folder pane in a real window, driven with the mouse: switch to a label on
// a folder of 1,000 scripts, open the folder, double-click a script, and see it reach
// the editor frame whose key the pane carries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CSideLabels.h"
#include "QuorFrame/FrameOpeners.h"
#include "QuorFrame/IScriptEditorFrame.h"
#include "QuorFrame/ui/CScriptLabelPane.h"
#include "QuorFrame/ui/CViewDirTree.h"
#include "QuorFrame/ui/CWndSliderView.h"
#include "QuorGLTestApp.h"
#include "QuorStd/CDataFile.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorFakeEditorFrame.h"
#include "../../tests/ReplacedFunction.h"
#include "QuorMouseTest.h"

namespace fs = std::filesystem;

namespace {

using qctest::FakeEditor;

struct Opened {
  std::vector<std::string> params;
  void* object = nullptr;
};
std::vector<Opened> g_opened;
void RecordOpen() {
  Opened o;
  STDGlobeInfo()->GetParameter(o.params);
  o.object = STDGlobeInfo()->GetObject();
  g_opened.push_back(o);
}

TEST(LabelPaneWindow, ADoubleClickedScriptOpensInTheFramesEditor) {
  quortest::GLApp();
  const std::string dir = quortest::FreshDir("labelwindow");
  fs::create_directories(dir + "/many");
  fs::create_directories(dir + "/few");
  for (int i = 0; i < 1000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/many/s%04d.qcf", i);
    quortest::WriteFile(dir + name, "x");
  }
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  CSideLabels::Save(sett, "FrameScript", {{"少", dir + "/few", ""}, {"多", dir, ""}}, 0);

  FakeEditor editor;
  STDGlobeInfo()->WndSetAt("CFrameScript9", "qc-frames", &editor);
  frametest::ReplacedFunction opener(FrameOpeners::kScriptOpenFile, &RecordOpen);
  g_opened.clear();
  {
    CScriptLabelPane pane("CFrameScript9=|=qc-frames");
    pane.m_pfnVisitWeb = [] {};
    pane.resize(280, 600);
    pane.RestoreState();
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane, quortest::kStateWaitMs));

    CWndSliderView* slider = pane.m_pSliderView;
    const QPoint button = slider->GetButtonRect(1).center();
    quortest::WindowClick(slider, Qt::LeftButton, {}, button);
    quortest::WaitFor([&] { return slider->GetActiveView() == 1; });
    ASSERT_EQ(slider->GetActiveView(), 1);
    CViewDirTree* tree = pane.GetViewLeft();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(slider->rect().contains(tree->geometry()));

    // Open "many" by double-clicking it, as a person does.
    const QModelIndex many = tree->IndexOfPath(dir + "/many");
    const QPoint at = tree->visualRect(many).center();
    quortest::WindowClick(tree->viewport(), Qt::LeftButton, {}, at);
    quortest::WindowDoubleClick(tree->viewport(), Qt::LeftButton, {}, at);
    quortest::WaitFor([&] { return tree->isExpanded(many); });
    ASSERT_TRUE(tree->isExpanded(many));
    EXPECT_EQ(tree->model()->rowCount(many), 1000);

    const std::string script = dir + "/many/s0007.qcf";
    const QModelIndex item = tree->IndexOfPath(script);
    tree->scrollTo(item);
    quortest::WaitFor([&] { return tree->viewport()->rect().contains(tree->visualRect(item).center()); });
    const QRect r = tree->visualRect(item);
    ASSERT_TRUE(tree->viewport()->rect().contains(r.center()));
    EXPECT_EQ(item.data().toString().toStdString(), "s0007");
    // (The double click on the folder went out too; the receiver decides what opens.)
    g_opened.clear();
    quortest::WindowClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    quortest::WindowDoubleClick(tree->viewport(), Qt::LeftButton, {}, r.center());
    quortest::WaitFor([&] { return !g_opened.empty(); });
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0].params, std::vector<std::string>{script});
    EXPECT_EQ(g_opened[0].object, static_cast<void*>(&editor));

    // What a person sees: the chosen script's row is highlighted, its neighbour is not.
    const QImage shot = tree->viewport()->grab().toImage();
    const QPoint chosen(r.right() - 4, r.center().y());
    const QPoint below(r.right() - 4, r.center().y() + r.height());
    EXPECT_NE(shot.pixel(chosen), shot.pixel(below));
  }
  opener.Restore();
  STDGlobeInfo()->WndRemoveKey("CFrameScript9", "qc-frames");
  // The closed pane left its labels and the script it was on.
  EXPECT_EQ(CDataFile(sett).GetData("FrameScript", "LEFTVIEW_CurView", 0), 1);
  EXPECT_EQ(CDataFile(sett).GetData("FrameScript", "LEFTVIEWSTATE_1_sCurFile", ""),
            dir + "/many/s0007.qcf");
}

}  // namespace
