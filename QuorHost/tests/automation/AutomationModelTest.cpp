// The host's menus, tool bars and support path as the plug-ins reach them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../CadHostTestUtil.h"
#include "QuorTestUtil.h"
#include "cadhost/AcadApplication.h"
#include "cadhost/CadHost.h"
#include "cadhost/acedhost.h"

namespace {

using cadhost::Host;

using cadhosttest::kModules;

// Exercises the automation model of menus, tool bars and support path, both directly and through a
// plug-in that adds items while it is loaded. Acad fetches the host's own menu group, where the
// tests start, so a Host must exist before it is called. Adding returns the new item, or null when
// the name or index is refused, and the tests read the collections again to see what was really
// stored.
IAcadMenuGroup* Acad() { return acedGetAcadApplication()->MenuGroups()->Find("Acad"); }

// Keeps the order of the buttons, so one comparison checks both which buttons exist and where they
// stand.
std::vector<std::string> ButtonNames(IAcadToolbar* bar) {
  std::vector<std::string> names;
  for (int i = 0; i < bar->Count(); ++i) names.push_back(bar->Item(i)->Name());
  return names;
}

TEST(AutomationModelTest, ToolBarsAndButtonsByIndexAndName) {
  Host host;
  ASSERT_NE(Acad(), nullptr) << "the host's own menu group, found in any case";
  IAcadToolbars* bars = Acad()->Toolbars();
  // The host brings bars of its own; the new one is expected right after them, at index hostBars.
  const int hostBars = bars->Count();
  IAcadToolbar* bar = bars->Add("Site");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bars->Add("SITE"), nullptr) << "names compare without case";
  EXPECT_EQ(bars->Add(""), nullptr);
  EXPECT_EQ(bars->Item(hostBars), bar);
  EXPECT_EQ(bars->Item(hostBars + 1), nullptr);
  EXPECT_EQ(bars->Item(-1), nullptr);
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(bar->DockStatus(), acToolbarFloating);
  bar->Dock(acToolbarDockRight);
  EXPECT_EQ(bar->DockStatus(), 3);

  // B goes to 0, A to 0 pushes B to 1, and C at 2 equals the count and is appended. With three
  // buttons, index 4 lies past the append position and is refused.
  ASSERT_NE(bar->AddToolbarButton(0, "B", "", "B "), nullptr);
  ASSERT_NE(bar->AddToolbarButton(0, "A", "", "A "), nullptr);
  ASSERT_NE(bar->AddToolbarButton(2, "C", "", "C "), nullptr) << "the index after the last appends";
  EXPECT_EQ(bar->AddToolbarButton(4, "X", "", ""), nullptr);
  EXPECT_EQ(bar->AddToolbarButton(-1, "X", "", ""), nullptr);
  EXPECT_EQ(ButtonNames(bar), (std::vector<std::string>{"A", "B", "C"}));
  IAcadToolbarItem* b = bar->Item(1);
  b->SetMacro("BB ");
  b->SetBitmaps("/icons/b16.bmp", "/icons/b32.bmp");
  std::string small, large;
  // The button is fetched again to show that the changes made through b are held by the bar.
  bar->Item(1)->GetBitmaps(small, large);
  EXPECT_EQ(small + " " + large, "/icons/b16.bmp /icons/b32.bmp");
  EXPECT_EQ(bar->Item(1)->Macro(), "BB ");
  b->Delete();
  EXPECT_EQ(ButtonNames(bar), (std::vector<std::string>{"A", "C"}));
  bar->Delete();
  EXPECT_EQ(bars->Count(), hostBars);
  EXPECT_EQ(bars->Find("site"), nullptr);
  EXPECT_TRUE(Acad()->Save(acMenuFileSource));
}

TEST(AutomationModelTest, PullDownMenusWithSubmenusAndMnemonics) {
  Host host;
  struct Case {
    std::string name, plain;
  };
  // A single & marks the mnemonic and is dropped, a double one stands for a literal &: "Fish &&
  // &Chips" becomes "Fish & Chips".
  const Case cases[] = {{"&Draw", "Draw"}, {"绘图(&D)", "绘图(D)"}, {"Fish && &Chips", "Fish & Chips"}, {"Plain", "Plain"}};
  IAcadPopupMenus* menus = Acad()->Menus();
  for (const Case& c : cases) {
    // Add refuses a name already taken, so a menu the host may already have is looked up first.
    IAcadPopupMenu* m = menus->Find(c.name) ? menus->Find(c.name) : menus->Add(c.name);
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_EQ(m->NameNoMnemonic(), c.plain);
  }
  IAcadPopupMenu* m = menus->Add("Bridges");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(menus->Add("BRIDGES"), nullptr);
  IAcadPopupMenu* file = m->AddSubMenu(0, "File");
  ASSERT_NE(file, nullptr);
  file->AddMenuItem(0, "Open", "TestCmd1 ");
  file->AddMenuItem(1, "Save", "TestCmd2 ");
  m->AddMenuItem(9, "Help", "TestCmd2 ");  // past the end: appended
  // Help, asked for at 9, landed at 1; Settings now takes 1 and moves Help to 2. Unlike a tool
  // bar, a menu accepts an index past its end.
  m->AddMenuItem(1, "Settings", "TestCmd2 ");
  ASSERT_EQ(m->Count(), 3);
  EXPECT_EQ(m->Item(0)->Label(), "File");
  EXPECT_EQ(m->Item(0)->SubMenu(), file);
  EXPECT_EQ(m->Item(1)->Label(), "Settings");
  EXPECT_EQ(m->Item(2)->Label(), "Help");
  EXPECT_EQ(m->Item(2)->SubMenu(), nullptr);
  EXPECT_EQ(file->Item(1)->Macro(), "TestCmd2 ");
  m->Item(1)->Delete();
  EXPECT_EQ(m->Count(), 2);
  EXPECT_EQ(m->AddMenuItem(0, "", "x"), nullptr);
}

TEST(AutomationModelTest, WhatAModuleAddsIsListedAndGoesWhenItUnloads) {
  Host host;
  host.Linker().searchPath = {kModules};
  IAcadToolbar* standard = Acad()->Toolbars()->Find("Standard");
  IAcadToolbar* draw = Acad()->Toolbars()->Find("Draw");
  const int standardBefore = standard->Count(), barsBefore = Acad()->Toolbars()->Count();
  const int menusBefore = Acad()->Menus()->Count();
  standard->AddToolbarButton(0, "Mine", "", "LINE ");  // the user's own, no module's

  ASSERT_TRUE(acrxLoadModule("HostTestPlugin.arx", false));
  // Taken while the module is loaded. After the unload it serves merely as the key for ItemsOf.
  const void* module = host.Linker().find("HostTestPlugin.arx");
  host.Input().AddScriptLines({"ADDBUTTON"});
  // Runs the queued command, whose effect must be in place before the items are listed.
  host.RunUntilIdle();
  EXPECT_EQ(host.Application().ItemsOf(module),
            (std::vector<std::string>{"button Standard/Test line", "button Draw/Late", "toolbar HostTest",
                                      "menu item Tools/Hello", "menu HostTest"}));
  IAcadToolbar* bar = Acad()->Toolbars()->Find("hosttest");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->DockStatus(), acToolbarDockRight);
  EXPECT_EQ(bar->Item(0)->Macro(), "HELLO ");
  EXPECT_EQ(Acad()->SaveCount(), 1);

  ASSERT_TRUE(acrxUnloadModule("HostTestPlugin.arx"));
  EXPECT_TRUE(host.Application().ItemsOf(module).empty());
  EXPECT_EQ(Acad()->Toolbars()->Find("HostTest"), nullptr);
  EXPECT_EQ(Acad()->Toolbars()->Count(), barsBefore);
  EXPECT_EQ(Acad()->Menus()->Count(), menusBefore);
  // The one button more than before is the user's; the module's own has gone.
  EXPECT_EQ(ButtonNames(standard).size(), static_cast<std::size_t>(standardBefore + 1));
  EXPECT_EQ(standard->Item(0)->Name(), "Mine") << "what the user added stays";
  EXPECT_EQ(draw->Count(), 0);
}

TEST(AutomationModelTest, TheSupportPathIsWhereFilesAreFound) {
  Host host;
  const std::string a = quortest::FreshDir("supportA"), b = quortest::FreshDir("supportB");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // search.
  std::ofstream(b + "/Site.lin") << "*SITE,site\nA,1,-1\n";
  IAcadPreferencesFiles* files = acedGetAcadApplication()->Preferences()->Files();
  ACHAR found[512];
  // The file exists, but its folder is not on the support path yet.
  EXPECT_EQ(acedFindFile("site.lin", found, sizeof found), RTERROR);
  // The trailing backslash is dropped from the stored path. The search below ignores case and
  // returns the name as it is on disk, Site.lin for site.lin.
  files->SetSupportPath(a + ";" + b + "\\");
  EXPECT_EQ(files->SupportPath(), a + ";" + b);
  ASSERT_EQ(acedFindFile("site.lin", found, sizeof found), RTNORM);
  EXPECT_EQ(std::string(found), b + "/Site.lin");
  files->SetSupportPath("");
  EXPECT_EQ(files->SupportPath(), "");
  EXPECT_EQ(acedFindFile("site.lin", found, sizeof found), RTERROR);
}

}  // namespace
