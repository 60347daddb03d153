// The layer and text-style pages as windows: a person edits the grid, the page's
// operations carry the edit into the table and into the settings file.
#include <gtest/gtest.h>

#include <QTest>

#include "PageTestUtil.h"
#include "QuorFrame/ui/CViewFont.h"
#include "QuorFrame/ui/CViewLayer.h"
#include "QuorTestUtil.h"

using optpages::AnswerColour;
using optpages::DoubleClickCell;
using optpages::GrabGrid;
using optpages::SwatchColour;

namespace {

// The fixture puts a user page and a system page into one host widget. Both pages hold pointers to
// the tables, so the tables are declared before the host: members are destroyed in reverse order,
// and the pages go first.
struct LayerPages : ::testing::Test {
  JLayerArray userTable, sysTable;
  std::unique_ptr<QWidget> host;
  CViewLayer* user = nullptr;
  CViewLayer* sys = nullptr;

  void SetUp() override {
    quortest::WidgetApp();
    userTable.assign({JLayer("墙", "WALL", 5, "CONTINUOUS")});
    // The first system layer stands for itself. The second is redirected to the user layer, so its
    // row shows that layer's values while its own name, colour 3 and line type stay in the table.
    JLayer own("轴线", "AXIS", 2, "CENTER"), redirected("墙体", "A-WALL", 3, "DASHED");
    redirected.bByUser = 1;
    redirected.sByName = "墙";
    sysTable.assign({own, redirected});
    host = std::make_unique<QWidget>();
    host->resize(600, 300);
    // The host is the Qt parent of both pages and deletes them, so the plain pointers own nothing.
    user = new CViewLayer(host.get());
    user->m_sKey = "FKEY_LAYER_USER";
    user->m_pTable = &userTable;
    user->m_bSysPage = 0;
    sys = new CViewLayer(host.get());
    sys->m_sKey = "FKEY_LAYER_SYSTEM";
    sys->m_pTable = &sysTable;
    sys->m_bUserPage = 0;
    sys->m_pUserView = user;
    sys->m_pUserTable = &userTable;
    // Keys, tables and flags are all set before this loop. The user page goes first, because the
    // system page refers to it.
    for (CViewLayer* p : {user, sys}) {
      p->OnCreate();
      p->setGeometry(0, 0, 600, 300);
      p->OnInitialUpdate();
    }
    // Both pages fill the same rectangle, so the user page is hidden to let clicks and grabs reach
    // the system page.
    user->hide();
    host->show();
    quortest::Settle(20);
  }
};

TEST_F(LayerPages, ColourPickedInTheGridReachesTableAndFile) {
  CGridCtrl& grid = *sys->m_pGrid;
  EXPECT_EQ(SwatchColour(grid, GrabGrid(grid), 1, sys->ColColor()), 0xFFFF00u);  // index 2, yellow
  // The answer is arranged before the double-click, since the picker opens while that click is
  // being handled.
  AnswerColour(1);
  DoubleClickCell(grid, 1, sys->ColColor());
  quortest::Settle(20);
  EXPECT_EQ(grid.GetItemText(1, sys->ColColor()), "1");
  EXPECT_EQ(SwatchColour(grid, GrabGrid(grid), 1, sys->ColColor()), 0xFF0000u);
  // Nothing reaches the table before the page is applied.
  EXPECT_EQ(sysTable[0].Color, 2);
  sys->OnOK();
  // Grid rows run one ahead of the table: row 1 in the grid is entry 0 here.
  EXPECT_EQ(sysTable[0].Color, 1);
  // The redirected layer keeps its own values through the apply.
  EXPECT_EQ(sysTable[1].Name, "A-WALL");
  EXPECT_EQ(sysTable[1].Color, 3);
  EXPECT_EQ(sysTable[1].LineType, "DASHED");

  const std::string file = quortest::FreshDir("layerpage") + "/QuorCADCfg.ini";
  sys->SaveFile("", file);
  // The file is read into a new table, so the checks cannot be met by values still in memory.
  JLayerArray back;
  back.LoadAllData("FKEY_LAYER_SYSTEM", "", file);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Color, 1);
  EXPECT_EQ(back[1].Color, 3);
  EXPECT_EQ(back[1].sByName, "墙");
}

TEST_F(LayerPages, RedirectedRowIsGreyAndBoundPageIsDisabled) {
  CGridCtrl& grid = *sys->m_pGrid;
  const QImage img = GrabGrid(grid);
  QRect rect;
  // The pixel is taken 4 from the cell's right edge at half height, away from the short name and
  // the border. The mask drops the alpha byte.
  grid.GetCellRect(2, sys->ColName(), &rect);
  EXPECT_EQ(img.pixel(rect.right() - 4, rect.center().y()) & 0xFFFFFF, 0xE0E0E0u);
  // The row shows the user layer's name, not the layer's own A-WALL.
  EXPECT_EQ(grid.GetItemText(2, sys->ColName()), "WALL");
  // The redirected row's colour cell shows the user layer's colour (5, blue).
  EXPECT_EQ(SwatchColour(grid, img, 2, sys->ColColor()), 0x0000FFu);
  // A double-click on a read-only colour opens nothing.
  DoubleClickCell(grid, 2, sys->ColColor());
  quortest::Settle(20);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  sys->m_bBinding = 1;
  sys->OnSetActive();
  EXPECT_FALSE(grid.isEnabled());
  sys->m_bBinding = 0;
  sys->OnSetActive();
  EXPECT_TRUE(grid.isEnabled());
}

TEST_F(LayerPages, ResetDropsUnappliedEditsAndMenuListsTheCadFunctions) {
  CGridCtrl& grid = *sys->m_pGrid;
  grid.SetItemText(1, sys->ColName(), "CHANGED");
  sys->OnReset();
  // The old name can come back because the edit was never applied and the table still holds it.
  EXPECT_EQ(grid.GetItemText(1, sys->ColName()), "AXIS");
  ASSERT_EQ(sys->m_arRMenu.GetSize(), 5);
  EXPECT_EQ(sys->m_arRMenu[0].m_sInfo, "SEPARATOR");
  // Entry 4 is the last one on the system page and carries no separator. On the user page the same
  // entry carries one, which sets the import entry apart.
  EXPECT_EQ(sys->m_arRMenu[4].m_sInfo, "");
  ASSERT_EQ(user->m_arRMenu.GetSize(), 6);
  EXPECT_EQ(user->m_arRMenu[4].m_sInfo, "SEPARATOR");
  EXPECT_EQ(user->m_arRMenu[5].m_sName, "导入当前图纸的图层(&I)");
  EXPECT_EQ(user->m_arRMenu[5].m_sValue, "FUN_OPTION_LAYER_RMENU_5");
}

TEST(FontPage, SystemStylesSurviveApplyAndFile) {
  quortest::WidgetApp();
  JFontArray userTable, sysTable;
  userTable.assign({JFont("正文", "QR_TEXT", "txt.shx", "hztxt.shx", 3.5, 0.8)});
  // As with the layers, one style stands for itself and one borrows from the user table, with its
  // own height of 2.5 against the user's 3.5.
  JFont own("标题", "QR_TITLE", "simplex.shx", "", 5, 0.7),
      borrowed("尺寸标注", "QR_DIM", "txt.shx", "", 2.5, 0.75);
  borrowed.bByUser = 1;
  borrowed.sByName = "正文";
  sysTable.assign({own, borrowed});
  QWidget host;
  host.resize(700, 300);
  auto* sys = new CViewFont(&host);
  sys->m_sKey = "FKEY_FONT_SYSTEM";
  sys->m_pTable = &sysTable;
  sys->m_bUserPage = 0;
  sys->m_pUserTable = &userTable;
  sys->OnCreate();
  sys->setGeometry(0, 0, 700, 300);
  sys->OnInitialUpdate();
  host.show();
  quortest::Settle(20);
  EXPECT_EQ(sys->m_pGrid->GetItemText(2, sys->ColStyle()), "QR_TEXT");
  sys->m_pGrid->SetItemText(1, sys->ColHeight(), "6");
  sys->OnOK();
  EXPECT_EQ(sysTable[0].Height, 6);
  // The whole style is compared, so the apply must not copy any shown user value, such as QR_TEXT,
  // into the borrowed one.
  EXPECT_TRUE(sysTable[1] == borrowed);
  const std::string file = quortest::FreshDir("fontpage") + "/QuorCADCfg.ini";
  sys->SaveFile("", file);
  JFontArray back;
  back.LoadAllData("FKEY_FONT_SYSTEM", "", file);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].StyleName, "QR_DIM");
  EXPECT_EQ(back[1].Height, 2.5);
  EXPECT_EQ(back[1].sByName, "正文");
}

TEST(LayerPageWidths, ColumnWidthsComeBackWithTheNextPage) {
  quortest::WidgetApp();
  JLayerArray table;
  table.assign({JLayer("a", "A", 1)});
  // Both pages are built the same way with the same key, so the second can find what the first
  // left behind.
  auto make = [&table] {
    auto page = std::make_unique<CViewLayer>();
    page->m_sKey = "WIDTHTEST";
    page->m_pTable = &table;
    page->m_bSysPage = 0;
    page->resize(500, 200);
    page->OnInitialUpdate();
    return page;
  };
  auto first = make();
  const int before = first->m_pGrid->GetColumnWidth(1);
  // The new width is set relative to the one found, so the default width cannot meet the check at
  // the end.
  first->m_pGrid->SetColumnWidth(1, before + 37);
  // The first page is destroyed before the second is built, so the width must be stored by then.
  first.reset();
  auto second = make();
  EXPECT_EQ(second->m_pGrid->GetColumnWidth(1), before + 37);
}

}  // namespace
