#include <gtest/gtest.h>

#include <QComboBox>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>

#include <vector>

#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorCtrl/frame/CStringResource.h"
#include "QuorCtrl/frame/JCommand.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorWidgetTest.h"

namespace {

enum { ID_BOLD = 32801, ID_ITALIC = 32802, ID_RUN = 32810, ID_ZOOM = 32820 };

// Handles the style commands itself, leaves the others to the frame.
struct StyleCommand : JCommand {
  int Execute() override { return 1; }
  int Unexecute() override { return 1; }
  bool OnCommand(uint32_t id) override {
    seen.push_back(static_cast<int>(id));
    return id == ID_BOLD || id == ID_ITALIC;
  }
  std::string GetName() const override { return "style"; }
  std::vector<int> seen;
};

struct Bar {
  Bar() {
    bar = new CMainToolBar(&frame);
    frame.addToolBar(bar);
    bar->AddButton(ID_BOLD, QIcon(), "B");
    bar->AddButton(ID_ITALIC, QIcon(), "I");
    bar->AddSeparator();
    bar->AddButton(ID_RUN, QIcon(), "Run");
    CResizingDialog::SetDlgCtrlID(bar->m_wndCombo, ID_ZOOM);
    bar->addWidget(bar->m_wndCombo);
    frame.resize(500, 200);
    frame.show();
    quortest::Settle(20);
  }
  QToolButton* Button(int id) const {
    return qobject_cast<QToolButton*>(bar->widgetForAction(bar->GetButton(id)));
  }
  int app = (quortest::WidgetApp(), 0);
  QMainWindow frame;
  CMainToolBar* bar;
};

TEST(MainToolBar, ClickedCommandsReachTheCommandObjectFirst) {
  Bar b;
  StyleCommand cmd;
  b.bar->SetCommandObject(&cmd);
  std::vector<int> toFrame;
  QObject::connect(b.bar, &CMainToolBar::commandTriggered, [&](int id) { toFrame.push_back(id); });
  QTest::mouseClick(b.Button(ID_BOLD), Qt::LeftButton);
  QTest::mouseClick(b.Button(ID_RUN), Qt::LeftButton);
  EXPECT_EQ(cmd.seen, (std::vector<int>{ID_BOLD, ID_RUN}));
  EXPECT_EQ(toFrame, (std::vector<int>{ID_RUN}));  // only what the object declined
  b.bar->SetCommandObject(nullptr);
  QTest::mouseClick(b.Button(ID_ITALIC), Qt::LeftButton);
  EXPECT_EQ(toFrame, (std::vector<int>{ID_RUN, ID_ITALIC}));
}

TEST(MainToolBar, CheckStatesFollowTheBarsEnabledState) {
  Bar b;
  EXPECT_EQ(b.bar->CheckButton(ID_BOLD, true), 1);
  EXPECT_TRUE(b.bar->IsButtonChecked(ID_BOLD));
  EXPECT_EQ(b.bar->GetButtonState(ID_BOLD), CMainToolBar::TBSTATE_CHECKED | CMainToolBar::TBSTATE_ENABLED);
  EXPECT_TRUE(b.Button(ID_BOLD)->isChecked());  // what a person sees: the button pressed
  EXPECT_EQ(b.bar->CheckButton(ID_BOLD, false), 1);
  EXPECT_FALSE(b.Button(ID_BOLD)->isChecked());

  b.bar->setEnabled(false);
  EXPECT_EQ(b.bar->CheckButton(ID_ITALIC, true), 1);
  EXPECT_EQ(b.bar->GetButtonState(ID_ITALIC), CMainToolBar::TBSTATE_CHECKED);
  EXPECT_FALSE(b.Button(ID_ITALIC)->isEnabled());
  EXPECT_EQ(b.bar->CheckButton(4242, true), 0);
  EXPECT_FALSE(b.bar->IsButtonChecked(4242));
}

TEST(MainToolBar, TipsForButtonsAndPlacedControls) {
  Bar b;
  CStringResource::Set(ID_BOLD, "粗体");
  CStringResource::Set(ID_ZOOM, "Zoom");
  const QPoint boldAt = b.Button(ID_BOLD)->geometry().center();
  EXPECT_EQ(b.bar->TipTextAt(boldAt), "");  // no tips before CreateToolTip
  b.bar->CreateToolTip();
  // Three buttons and the combo box; the separator gets none.
  EXPECT_EQ(b.bar->m_ToolTip.GetToolCount(), 4);
  EXPECT_EQ(b.bar->m_ToolTip.tools[2].nIDTool, 4);  // index 3 (after the separator) + 1
  EXPECT_EQ(b.bar->TipTextAt(boldAt), "粗体");
  EXPECT_EQ(b.bar->TipTextAt(b.Button(ID_RUN)->geometry().center()), "");  // no string
  EXPECT_EQ(b.bar->TipTextAt(b.bar->m_wndCombo->geometry().center()), "Zoom");
  b.bar->CreateToolTip();
  EXPECT_EQ(b.bar->m_ToolTip.GetToolCount(), 8);
  EXPECT_EQ(b.bar->m_ToolTip.createCount, 1);
}

}  // namespace
