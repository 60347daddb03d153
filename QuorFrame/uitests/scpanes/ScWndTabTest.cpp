// The tab pane: a container line that keeps its template size at the window's corner,
// stretches with the window, and reads back its default layout text.
#include "QuorFrame/ui/CScWndTab.h"
#include "ScPaneFixture.h"

namespace {

class ScWndTabTest : public ScPaneTest {};

TEST_F(ScWndTabTest, TabLineKeepsItsTemplateAndStretches) {
  JScript s;
  s.m_actions.RemoveAll();
  Open(s, {"window=||=0,0,640,480,0,0,1", "tab=||==||==||==||=0"});
  auto* tab = PaneOf<CScWndTab>(1);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->pos(), QPoint(0, 0));
  EXPECT_EQ(tab->size(), tab->TemplateSize(CDlgScriptWnd::kTemplateTab));
  EXPECT_EQ(tab->m_tab.geometry(), tab->rect());

  BillItem option("1", "Option", "");
  ASSERT_TRUE(wnd->GetPaneStyle(1, option));
  EXPECT_EQ(option.m_sInfo, "cols=1|colw=auto");

  const QSize before = tab->size();
  wnd->resize(wnd->width() + 40, wnd->height() + 30);
  quortest::Settle();
  EXPECT_EQ(tab->size(), before + QSize(40, 30));
  // The tab control the other panes lie on stretches with it.
  EXPECT_EQ(tab->m_tab.geometry(), tab->rect());
}

}  // namespace
