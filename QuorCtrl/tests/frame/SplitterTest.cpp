#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>
#include <QWidget>

#include <filesystem>
#include <memory>

#include "QuorCtrl/frame/ST_SplitterWnd.h"
#include "QuorStd/CDataFile.h"
#include "QuorWidgetTest.h"

namespace {

std::string SplitFile(const char* name) {
  const std::string dir = std::string(std::getenv("QUORVID_TEST_ROOT")) + "/split";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/" + name;
  std::filesystem::remove(path);
  return path;
}

CViewFactory Label(const char* text) {
  return [text](QWidget* p) { return new QLabel(text, p); };
}

// A frame whose client area is an outer side-by-side splitter with a nested splitter of
// two rows on side 1, as the library frame builds it.
struct SplitFrame {
  explicit SplitFrame(const std::string& file) {
    quortest::WidgetApp();
    host = std::make_unique<QWidget>();
    host->resize(800, 600);
    outer = new ST_SplitterWnd(0, host.get());
    outer->Create(host.get(), Label("tree"), nullptr, nullptr, true);
    inner = outer->AddSubDivision(1, Label("picture"), Label("drawing"), nullptr, false);
    // The frame names the section on every splitter of the nest.
    outer->SetRegistryKey("Framelib_SplitterWnd");
    if (inner) inner->SetRegistryKey("Framelib_SplitterWnd");
    outer->SetSettFile(file);
    outer->setGeometry(0, 0, 800, 600);
  }
  void Show() {
    host->show();
    quortest::Settle(30);
  }
  std::unique_ptr<QWidget> host;
  ST_SplitterWnd* outer;
  ST_SplitterWnd* inner;
};

TEST(Splitter, FirstRunGivesBothSides150AndNothingHidden) {
  const std::string file = SplitFile("first.ini");
  SplitFrame f(file);
  ASSERT_NE(f.inner, nullptr);
  EXPECT_EQ(f.inner->m_nLevel, 1);
  f.outer->SetInitialStatus();
  f.Show();
  EXPECT_EQ(f.outer->m_nSize[0], 150);
  EXPECT_EQ(f.outer->m_nSize[1], 150);
  EXPECT_FALSE(f.outer->IsSideHidden(0));
  EXPECT_FALSE(f.inner->IsSideHidden(1));
  const std::vector<int> s = f.outer->SideSizes();
  EXPECT_EQ(s[0], s[1]);  // equal shares of the width
  EXPECT_GT(s[0], 0);
}

TEST(Splitter, SizesAndHiddenSideRoundTripThroughTheSettingsFile) {
  const std::string file = SplitFile("round.ini");
  int width0 = 0, h0 = 0, h1 = 0;
  {
    SplitFrame f(file);
    f.outer->SetInitialStatus();
    f.Show();
    f.outer->setSizes({220, 574});
    f.inner->setSizes({400, 194});
    quortest::Settle(20);
    width0 = f.outer->SideSizes()[0];
    h0 = f.inner->SideSizes()[0];
    h1 = f.inner->SideSizes()[1];
    EXPECT_NEAR(width0, 220, 2);
    EXPECT_NEAR(h0, 400, 2);
    f.outer->ToggleSide(0);  // the user hides the tree
    quortest::Settle(20);
    EXPECT_TRUE(f.outer->IsSideHidden(0));
    EXPECT_FALSE(f.outer->SideStack(0)->isVisible());
    f.outer->ToggleSide(1);  // the other side cannot be hidden as well
    EXPECT_TRUE(f.outer->SideStack(1)->isVisible());
    EXPECT_EQ(f.outer->m_nHiddenCol, 0);
  }  // closing the frame saves
  CDataFile ini(file);
  const std::string outerValue = ini.GetData("Framelib_SplitterWnd", "Panes_0", std::string());
  EXPECT_EQ(outerValue.substr(0, 2 + std::to_string(width0).size() + 1),
            "0 " + std::to_string(width0) + " ");
  EXPECT_EQ(ini.GetData("Framelib_SplitterWnd", "Panes_1", std::string()),
            "-1 " + std::to_string(h0) + " -1 " + std::to_string(h1));

  SplitFrame g(file);
  g.outer->SetInitialStatus();
  g.Show();
  EXPECT_TRUE(g.outer->IsSideHidden(0));
  EXPECT_FALSE(g.outer->SideStack(0)->isVisible());
  EXPECT_EQ(g.inner->SideSizes()[0], h0);
  g.outer->ToggleSide(0);  // shown again with the width it had before hiding
  quortest::Settle(20);
  EXPECT_TRUE(g.outer->SideStack(0)->isVisible());
  EXPECT_EQ(g.outer->SideSizes()[0], width0);
}

TEST(Splitter, BadStoredValuesFallBackToTheDefault) {
  struct Case { const char* value; };
  const Case cases[] = {{"1 2"}, {"abc"}, {"-1 100 -1"}, {"2 100 -1 100"}, {"-1 100 -5 100"},
                        {"7 300 7 300"}, {"-1 -50 -1 100"}, {"-1 100 -1 100 junk"}};
  for (const Case& c : cases) {
    int hc = 9, s0 = 9, hr = 9, s1 = 9;
    ST_SplitterWnd::ParsePanes(c.value, hc, s0, hr, s1);
    EXPECT_EQ(hc, -1) << c.value;
    EXPECT_EQ(s0, 150) << c.value;
    EXPECT_EQ(hr, -1) << c.value;
    EXPECT_EQ(s1, 150) << c.value;
  }
  int hc = 0, s0 = 0, hr = 0, s1 = 0;
  ST_SplitterWnd::ParsePanes("1 80 -1 300", hc, s0, hr, s1);
  EXPECT_EQ(hc, 1);
  EXPECT_EQ(s0, 80);
  EXPECT_EQ(s1, 300);

  // Through the frame: a hand-edited hidden index of 5 hides nothing.
  const std::string file = SplitFile("bad.ini");
  CDataFile(file).SetData("Framelib_SplitterWnd", "Panes_0", "5 120 -1 120");
  SplitFrame f(file);
  f.outer->SetInitialStatus();
  f.Show();
  EXPECT_EQ(f.outer->m_nHiddenCol, -1);
  EXPECT_TRUE(f.outer->SideStack(0)->isVisible());
  EXPECT_TRUE(f.outer->SideStack(1)->isVisible());
  EXPECT_EQ(f.outer->m_nSize[0], 150);
}

TEST(Splitter, EmptyStoredValueLeavesTheNestAsItIs) {
  const std::string file = SplitFile("empty.ini");
  CDataFile(file).SetData("Framelib_SplitterWnd", "Panes_0", "");
  CDataFile(file).SetData("Framelib_SplitterWnd", "Panes_1", "-1 50 1 50");
  SplitFrame f(file);
  f.outer->SetInitialStatus();
  EXPECT_EQ(f.outer->m_nSize[0], 200);
  EXPECT_FALSE(f.inner->IsSideHidden(1));  // the nested one is not restored either
}

TEST(Splitter, UnknownSizeIsSavedAs100) {
  const std::string file = SplitFile("minus.ini");
  {
    SplitFrame f(file);
    f.outer->m_nHiddenCol = 1;  // hidden: the remembered sizes are kept as they are
    f.outer->m_nSize[0] = -1;
    f.outer->m_nSize[1] = 230;
    f.outer->SaveToRegistry();
  }
  EXPECT_EQ(CDataFile(file).GetData("Framelib_SplitterWnd", "Panes_0", std::string()), "1 100 -1 230");
}

TEST(Splitter, AlternativeViewsOnASideCycle) {
  SplitFrame f(SplitFile("views.ini"));
  ASSERT_EQ(f.outer->AddView(0, Label("second"), nullptr), 1);
  ASSERT_EQ(f.outer->AddView(0, Label("third"), nullptr), 2);
  EXPECT_EQ(f.outer->AddView(0, nullptr, nullptr), -1);
  EXPECT_EQ(f.outer->AddView(0, [](QWidget*) -> QWidget* { return nullptr; }, nullptr), -1);
  EXPECT_EQ(f.outer->AddView(2, Label("nowhere"), nullptr), -1);
  f.Show();
  auto shown = [&] {
    return static_cast<QLabel*>(f.outer->SideStack(0)->currentWidget())->text().toStdString();
  };
  EXPECT_EQ(shown(), "third");
  EXPECT_EQ(f.outer->GetPane(0, 0), f.outer->m_views[0][2]);
  const char* expected[] = {"tree", "second", "third", "tree"};
  for (const char* e : expected) {
    f.outer->SwitchToView(0);
    EXPECT_EQ(shown(), e);
    EXPECT_EQ(f.outer->GetPane(0, 0), f.outer->SideStack(0)->currentWidget());
  }
  EXPECT_EQ(f.outer->IdFromRowColCtrl(0, 1), 0xE901);
  EXPECT_TRUE(f.outer->HideView(0, 0));
  EXPECT_FALSE(f.outer->HideView(0, 0));  // nothing at that place any more
}

TEST(Splitter, CreateReportsFailures) {
  quortest::WidgetApp();
  QWidget host;
  auto* s = new ST_SplitterWnd(0, &host);
  EXPECT_FALSE(s->Create(&host, [](QWidget*) -> QWidget* { return nullptr; }, nullptr, nullptr, true));
  auto* t = new ST_SplitterWnd(0, &host);
  EXPECT_TRUE(t->Create(&host, Label("a"), Label("b"), nullptr, false));
  EXPECT_FALSE(t->IsSplittverticaly());
  EXPECT_EQ(t->orientation(), Qt::Vertical);
}

}  // namespace
