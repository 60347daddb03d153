// The button pane inside a script window: the strip shows the buttons the script or
// the description gives, a click or a Ctrl+letter hands the right button to the window,
// and a new variable text rebuilds buttons, strip and hot keys together.
#include "QuorFrame/ui/CScWndButton.h"
#include "ScPaneFixture.h"

namespace {

std::vector<std::string> StripTexts(CScWndButton* pane) {
  std::vector<std::string> out;
  for (int i = 0; i < pane->m_tabButton.count(); ++i)
    out.push_back(pane->m_tabButton.tabText(i).toStdString());
  return out;
}

void ClickTab(CScWndButton* pane, int index) {
  QTest::mouseClick(&pane->m_tabButton, Qt::LeftButton, Qt::NoModifier,
                    pane->m_tabButton.tabRect(index).center());
  quortest::Settle();
}

class ScWndButtonTest : public ScPaneTest {
 protected:
  JScript ThreeActions() {
    JScript s;
    s.m_actions.RemoveAll();
    s.m_actions.Add(Act("A", JAction::kDrawing,
                        {"outputimage('LINE=|=500000,4000000,0=|=500010,4000000,0=|=0=|=1')"}));
    s.m_actions.Add(Act("B", JAction::kPublic));
    s.m_actions.Add(Act("C", JAction::kWord, {"x = 1"}));
    s.SetCurrentAction(0);
    return s;
  }
};

TEST_F(ScWndButtonTest, ActionButtonsShowAndRunTheirAction) {
  Open(ThreeActions(), {"window=||=0,0,600,400,0,0,1", "button=||=0,0,0,30"});
  auto* pane = PaneOf<CScWndButton>(1);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(StripTexts(pane), (std::vector<std::string>{"A(&Q)", "C(&W)"}));
  // The pane is as wide as its buttons.
  const QRect last = pane->m_tabButton.tabRect(1);
  EXPECT_EQ(pane->width(), last.x() + last.width() + 5);

  ClickTab(pane, 1);
  EXPECT_EQ(wnd->runs, (std::vector<int>{2}));
  ClickTab(pane, 0);
  EXPECT_EQ(wnd->runs, (std::vector<int>{2, 0}));
  EXPECT_EQ(wnd->drawn, (std::vector<int>{0, 1}));  // the line of action A went out

  // Beside the buttons nothing runs.
  QTest::mouseClick(&pane->m_tabButton, Qt::LeftButton, Qt::NoModifier,
                    QPoint(pane->m_tabButton.width() - 2, pane->m_tabButton.height() / 2));
  quortest::Settle();
  EXPECT_EQ(wnd->runs.size(), 2u);
}

TEST_F(ScWndButtonTest, CtrlLetterPressesTheButtonOfItsHotKey) {
  Open(ThreeActions(), {"window=||=0,0,600,400,0,0,1", "button=||=0,0,0,30"});
  auto* pane = PaneOf<CScWndButton>(1);
  ASSERT_NE(pane, nullptr);
  QTest::keyClick(pane, Qt::Key_W, Qt::ControlModifier);
  quortest::Settle();
  EXPECT_EQ(wnd->runs, (std::vector<int>{2}));
  QTest::keyClick(&pane->m_tabButton, Qt::Key_Q, Qt::ControlModifier);
  quortest::Settle();
  EXPECT_EQ(wnd->runs, (std::vector<int>{2, 0}));
  QTest::keyClick(pane, Qt::Key_E, Qt::ControlModifier);  // no third button
  quortest::Settle();
  EXPECT_EQ(wnd->runs.size(), 2u);
}

TEST_F(ScWndButtonTest, HotKeyLettersAnswerCtrlWhateverTheirCaseInTheCaption) {
  Open(ThreeActions(),
       {"window=||=0,0,600,400,0,0,1", "button=||=0,0,400,30=||=Run(&r),act::0|Go(&G),act::2"});
  auto* pane = PaneOf<CScWndButton>(1);
  ASSERT_NE(pane, nullptr);
  struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int action;
  } presses[] = {
      {Qt::Key_R, Qt::ControlModifier, 0},
      {Qt::Key_G, Qt::ControlModifier, 2},
      {Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, 0},
  };
  std::vector<int> want;
  for (const Press& p : presses) {
    QTest::keyClick(&pane->m_tabButton, p.key, p.mods);
    quortest::Settle();
    want.push_back(p.action);
    EXPECT_EQ(wnd->runs, want) << "key " << p.key;
  }
  // The caption keeps the letter as written.
  EXPECT_EQ(StripTexts(pane), (std::vector<std::string>{"Run(&r)", "Go(&G)"}));
}

TEST_F(ScWndButtonTest, NewVariableTextRebuildsButtonsStripAndKeys) {
  Open(ThreeActions(),
       {"window=||=0,0,600,400,0,0,1", "button=||=0,0,400,30=||=Run(&R),0|Save,act::2>>9,noZoom"});
  auto* pane = PaneOf<CScWndButton>(1);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(StripTexts(pane), (std::vector<std::string>{"Run(&R)", "Save"}));
  EXPECT_EQ(wnd->m_itemLastRun.m_sValue, "1-1");
  ASSERT_EQ(wnd->m_billHotKey.GetSize(), 1);

  BillItem style("1", "Variable", "One(&O),2|Two(&T),act::0");
  ASSERT_TRUE(wnd->SetPaneStyle(1, style));
  quortest::Settle();
  EXPECT_EQ(pane->m_arButton.size(), 2u);
  EXPECT_EQ(StripTexts(pane), (std::vector<std::string>{"One(&O)", "Two(&T)"}));
  ASSERT_EQ(wnd->m_billHotKey.GetSize(), 2);
  EXPECT_EQ(wnd->m_billHotKey[0].m_sName, "O");
  EXPECT_EQ(wnd->m_billHotKey[0].m_sValue, "1-0");
  EXPECT_EQ(wnd->m_billHotKey[1].m_sName, "T");
  EXPECT_TRUE(wnd->m_itemLastRun.m_sValue.empty());  // no button runs into a view now

  // The strip item pressed is the button run.
  ClickTab(pane, 0);
  ClickTab(pane, 1);
  EXPECT_EQ(wnd->runs, (std::vector<int>{2, 0}));
}

TEST_F(ScWndButtonTest, StripItemsFillThePaneAndARebuildRefitsItsWidth) {
  Open(ThreeActions(), {"window=||=0,0,600,400,0,0,1", "button=||=0,0,0,30=||=A,act::0|B,act::2"});
  auto* pane = PaneOf<CScWndButton>(1);
  ASSERT_NE(pane, nullptr);
  CBtnTabCtrl& strip = pane->m_tabButton;

  // Resized, the strip's items are the client width less 2 by its height less 6; the
  // buttons keep the widths of their captions and fill the height.
  EXPECT_EQ(strip.width(), pane->width() - strip.x());
  for (const QSize& client : {QSize(300, 40), QSize(260, 28)}) {
    pane->resize(client);
    quortest::Settle();
    EXPECT_EQ(strip.width(), client.width() - strip.x());
    EXPECT_EQ(strip.GetItemSize(), QSize(client.width() - 2, client.height() - 6));
    for (int i = 0; i < strip.count(); ++i) EXPECT_EQ(strip.tabRect(i).height(), client.height() - 6);
    EXPECT_LT(strip.tabRect(1).right(), client.width() / 2);
  }

  // Wider buttons: the pane takes the width of its buttons again, as when it was made.
  const int narrow = pane->width();
  BillItem wide("1", "Variable", "A button with a long caption,act::0|And another long one,act::2");
  ASSERT_TRUE(wnd->SetPaneStyle(1, wide));
  quortest::Settle();
  ASSERT_EQ(strip.count(), 2);
  const QRect last = strip.tabRect(1);
  EXPECT_EQ(pane->width(), strip.x() + last.x() + last.width() + 5);
  EXPECT_GT(pane->width(), narrow);
  EXPECT_EQ(strip.width(), pane->width() - strip.x());  // the strip follows the pane
}

TEST_F(ScWndButtonTest, LastRunButtonFollowsPaneOrderAcrossRebuilds) {
  Open(ThreeActions(), {"window=||=0,0,600,400,0,0,1", "button=||=0,0,0,30=||=X,act::0>>5",
                        "button=||=0,40,0,30=||=Y,act::2>>5|Z,act::0"});
  EXPECT_EQ(wnd->m_itemLastRun.m_sValue, "2-0");
  BillItem style("1", "Variable", "X2,act::1>>5");
  ASSERT_TRUE(wnd->SetPaneStyle(1, style));
  EXPECT_EQ(wnd->m_itemLastRun.m_sValue, "2-0");  // the later pane's button still wins
  BillItem none("2", "Variable", "Y2,act::2");
  ASSERT_TRUE(wnd->SetPaneStyle(2, none));
  EXPECT_EQ(wnd->m_itemLastRun.m_sValue, "1-0");
}

}  // namespace
