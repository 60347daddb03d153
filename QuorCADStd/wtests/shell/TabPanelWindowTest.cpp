// The plug-in's tab panel in the host window: docked at its left when the plug-in loads
// there, listing the drawing's option sets with its current one chosen; a click through
// the window chooses another and the drawing keeps it; QC_ReCurOpt refills it. The
// suite's tool bars come with it and type their commands into the command line.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "../HostWindowFixture.h"
#include "QuorCADStd/CAcDwgSet.h"
#include "QuorCADStd/CCADSTDGlobeInfo.h"
#include "QuorCADStd/ui/CDlgTabPanel.h"
#include "QuorProgramRun.h"
#include "QuorShots.h"
#include "QuorStd/BillRecord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "cadhost/AcRxDynamicLinker.h"

namespace tabpanel_wtest {

std::string StagedModule(const char* name) { return (quortest::StageDir() / "bin" / name).string(); }

template <typename F>
bool WaitUntil(F done) {
  for (int i = 0; i < 1000 && !done(); ++i) QTest::qWait(5);
  return done();
}

AcDbDatabase* Db() { return acdbHostApplicationServices()->workingDatabase(); }

void StoreOptions(const std::vector<std::pair<std::string, std::string>>& sets, const std::string& current) {
  BillRecord options;
  for (const auto& [name, handle] : sets) options.push_back(BillItem(name, handle, ""));
  ASSERT_EQ(CAcDwgSet::SetCurrentOptions(options, Db()), 1);
  ASSERT_EQ(CAcDwgSet::SetCurrentSelect(current, Db()), 1);
}

std::string ReCurOpt(const std::string& choose) {
  if (!STDGlobeInfo()->RunFunction("QC_ReCurOpt", std::vector<std::string>{choose}, nullptr)) return "(not run)";
  return STDGlobeInfo()->GetResult(0);
}

class TabPanelWindow : public cadstdwtest::HostWindowFixture {
 protected:
  void SetUp() override {
    NewDrawing();
    StoreOptions({{"Pile A", "2F"}, {"Pile B", "30"}}, "Pile B");
    OpenWindow();
    ASSERT_TRUE(acrxDynamicLinker->loadModule(StagedModule("QuorCADStd.arx").c_str(), false)) << host.Output();
    loaded = true;
  }
  void TearDown() override {
    if (loaded) acrxDynamicLinker->unloadModule(StagedModule("QuorCADStd.arx").c_str());
    HostWindowFixture::TearDown();
    while (acDocManager->documentCount() > 0) {
      std::unique_ptr<AcApDocumentIterator> it(acDocManager->newAcApDocumentIterator());
      if (acDocManager->closeDocument(it->document()) != Acad::eOk) break;
    }
  }
  CDlgTabPanel* Panel() { return win->findChild<CDlgTabPanel*>("CDlgTabPanel"); }
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    QListWidget* list = Panel()->OptionList();
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }
  // A click on the row through the host's top-level window.
  void ClickRow(int row) {
    QListWidget* list = Panel()->OptionList();
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      list->viewport()->mapTo(win.get(), r.center()));
  }
  bool loaded = false;
};

TEST_F(TabPanelWindow, ThePanelListsTheDrawingsOptionSetsAndKeepsTheOneChosen) {
  CDlgTabPanel* panel = Panel();
  ASSERT_NE(panel, nullptr) << "the window module docked it";
  EXPECT_EQ(CADSTDGlobeInfo()->TabPanel(), panel);
  EXPECT_EQ(win->dockWidgetArea(panel), Qt::LeftDockWidgetArea);
  ASSERT_TRUE(WaitUntil([&] { return panel->isVisible() && panel->OptionList()->isVisible(); }));
  EXPECT_EQ(panel->Tabs()->tabText(0), QString::fromUtf8("选项"));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Pile A", "Pile B"}));
  EXPECT_EQ(panel->ChosenOption(), "Pile B") << "the drawing's current set";
  quortest::SaveShot(win->grab(), "CDlgTabPanel");

  // Chosen through the window: the drawing keeps it.
  ClickRow(0);
  ASSERT_TRUE(WaitUntil([&] { return panel->ChosenOption() == "Pile A"; }));
  EXPECT_EQ(CAcDwgSet::GetCurrentSelect(Db()), "Pile A");

  // The drawing's sets change; QC_ReCurOpt refills the list with the set asked for, or
  // keeps the drawing's current one when none is asked for.
  StoreOptions({{"Pile A", "2F"}, {"Pile B", "30"}, {"Pile C", "31"}}, "Pile A");
  EXPECT_EQ(ReCurOpt(""), "1");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Pile A", "Pile B", "Pile C"}));
  EXPECT_EQ(panel->ChosenOption(), "Pile A");
  EXPECT_EQ(ReCurOpt("Pile C"), "1");
  EXPECT_EQ(panel->ChosenOption(), "Pile C");
  EXPECT_EQ(CAcDwgSet::GetCurrentSelect(Db()), "Pile C") << "the chosen set is stored back";
  EXPECT_EQ(ReCurOpt("No such set"), "1");
  EXPECT_EQ(panel->ChosenOption(), "Pile C");
  // A current set the drawing no longer keeps: the first one is chosen and stored.
  StoreOptions({{"Pile D", "40"}}, "Pile C");
  EXPECT_EQ(ReCurOpt(""), "1");
  EXPECT_EQ(panel->ChosenOption(), "Pile D");
  EXPECT_EQ(CAcDwgSet::GetCurrentSelect(Db()), "Pile D");

  // The panel goes with the module; then there is nothing to refresh.
  QPointer<CDlgTabPanel> alive(panel);
  ASSERT_TRUE(acrxDynamicLinker->unloadModule(StagedModule("QuorCADStdUi.arx").c_str()));
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(CADSTDGlobeInfo()->TabPanel(), nullptr);
  EXPECT_EQ(ReCurOpt(""), "0");
}

// A command that ends refreshes the panel: a drawing opened by it shows its own sets.
TEST_F(TabPanelWindow, AfterACommandThePanelShowsTheWorkingDrawingsSets) {
  ASSERT_NE(Panel(), nullptr);
  StoreOptions({{"Wall 1", "50"}}, "Wall 1");
  host.SendString("REGEN\n");
  win->RunPending();
  ASSERT_TRUE(WaitUntil([&] { return host.ActiveCommands().empty(); }));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Wall 1"}));
}

TEST_F(TabPanelWindow, TheSuitesToolBarsShowAndTypeTheirCommands) {
  // The shipped tool-bar file: one bar for each plug-in the load list loads.
  QToolBar* scripts = nullptr;
  QToolBar* tables = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    scripts = win->findChild<QToolBar*>("ToolBar:ACAD/Quorcode");
    tables = win->findChild<QToolBar*>("ToolBar:ACAD/Quorsheet");
    return scripts && tables;
  }));
  ASSERT_TRUE(WaitUntil([&] { return scripts->isVisible(); }));
  EXPECT_EQ(win->toolBarArea(scripts), Qt::RightToolBarArea);
  QAction* run = scripts->findChild<QAction*>("QC_RUN");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->toolTip(), QString::fromUtf8("运行脚本并放入图中"));
  QWidget* button = scripts->widgetForAction(run);
  ASSERT_NE(button, nullptr);
  // Clicked through the window: the command is typed; the script plug-in is not loaded
  // in this host, so the host says it knows no such command.
  QTest::mouseClick(win->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    button->mapTo(win.get(), button->rect().center()));
  ASSERT_TRUE(WaitUntil([&] { return win->History()->toPlainText().contains("QC_RUN"); }));
  EXPECT_TRUE(WaitUntil([&] { return win->History()->toPlainText().contains("Unknown command \"QC_RUN\""); }))
      << win->History()->toPlainText().toStdString();
  quortest::SaveShot(win->grab(), "SuiteToolBars");
}

}  // namespace tabpanel_wtest
