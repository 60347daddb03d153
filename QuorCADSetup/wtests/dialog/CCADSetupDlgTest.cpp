// The main dialog driven through its window: the version list's check boxes and choice
// cells, the plug-in list's in-place retitling, and OK writing the load list.
#include "CCADSetupDlg.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QCheckBox>
#include <QMenu>
#include <QSignalSpy>
#include <QPushButton>
#include <QTimer>
#include <QFileDialog>
#include <QToolButton>
#include <QLabel>
#include <algorithm>
#include <QScreen>
#include <QWindow>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "CEditCheckListBox.h"
#include "SetupUiHost.h"
#include "CSetupTreeList.h"
#include "QuorCADSetup/CCADSetupGlobeInfo.h"
#include "QuorCADSetup/SetupRegistry.h"
#include "QuorShots.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "platform/Folders.h"

namespace {

namespace fs = std::filesystem;

void Click(QWidget* w, QPoint at = QPoint(-1, -1), Qt::MouseButton b = Qt::LeftButton) {
  if (at.x() < 0) at = w->rect().center();
  QWidget* top = w->window();
  quortest::ActivateForInput(top);
  QTest::mouseClick(top->windowHandle(), b, {}, w->mapTo(top, at));
}
void DoubleClick(QWidget* w, QPoint at) {
  QWidget* top = w->window();
  quortest::ActivateForInput(top);
  QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, at));
}
void Key(QWidget* w, Qt::Key k) {
  quortest::ActivateForInput(w->window());
  QTest::keyClick(w->window()->windowHandle(), k);
}
void Type(QWidget* w, const QString& text) {
  quortest::ActivateForInput(w->window());
  for (QChar c : text) QTest::keyClick(w->window()->windowHandle(), c.toLatin1());
}

// Waits, boundedly, until the condition holds while events run.
template <typename F>
bool WaitFor(F cond) {
  quortest::WaitFor([&] { return cond(); });
  return cond();
}

// Right-clicks at a point of the plug-in list and picks the menu entry of that text,
// through the submenus named before it; false when a menu has no such entry.
bool PickFromMenu(CEditCheckListBox* list, QPoint at, const QStringList& path, const char* shot = nullptr) {
  bool picked = false, done = false;
  int depth = 0;
  QMenu* opened = nullptr;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible() || menu == opened) return;
    QAction* hit = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == path[depth]) hit = a;
    if (!hit) {
      while (QWidget* w = QApplication::activePopupWidget()) w->close();
      poll.stop();
      done = true;
      return;
    }
    if (shot && depth + 1 == path.size()) quortest::SaveShot(menu->grab(), shot);
    quortest::ActivateForInput(menu->window());
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(hit).center());
    if (++depth == path.size()) {
      picked = true;
      poll.stop();
      done = true;
    } else {
      opened = menu;  // the submenu is the next popup
    }
  });
  poll.start(20);
  Click(list->viewport(), at, Qt::RightButton);
  WaitFor([&] { return done; });
  quortest::Settle();
  return picked;
}
bool PickFromMenu(CEditCheckListBox* list, QPoint at, const QString& entry) {
  return PickFromMenu(list, at, QStringList{entry});
}

class SetupDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "xcb", 1);
    quortest::WidgetApp();
    root = plat::UniqueTempPath("setup-dlg");
    config = root + "/config";
    fs::create_directories(config);
    oldConfig = std::getenv("QUORVID_CONFIG_DIR") ? std::getenv("QUORVID_CONFIG_DIR") : "";
    ::setenv("QUORVID_CONFIG_DIR", config.c_str(), 1);
    install = root + "/inst/bin/";
    fs::create_directories(install);
    for (const char* p : {"QuorHost", "LoadQuorCAD.so", "QuorScript"}) {
      std::ofstream(install + p) << "#!/bin/sh\n";
      ::chmod((install + p).c_str(), 0755);
    }
    std::ofstream(install + "../Acad.rx")
        << "QuorCADStd.so=1,标准库\nQuorcode.so=0,脚本插件\nAlways.so=2,always\n"
           "Quorsheet.so=1,表格插件 with a label far too long to fit into the list at all\n";
    const std::string release = "Software\\Quorvid\\QuorHost\\R24.1";
    for (const char* prof : {"<<Unnamed Profile>>", "Work"})
      setupreg::SetText(plat::HKEY_CURRENT_USER, release + "\\Profiles\\" + prof, "Marker", "1");
    g.Init(install);
  }
  void TearDown() override {
    ::setenv("QUORVID_CONFIG_DIR", oldConfig.c_str(), 1);
    if (oldConfig.empty()) ::unsetenv("QUORVID_CONFIG_DIR");
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  plat::UiRecorder ui;
  plat::ScopedUiHost scope{&ui};
  std::string root, config, oldConfig, install;
  CCADSetupGlobeInfo g;
};

TEST_F(SetupDialog, VersionsPluginsAndOk) {
  CCADSetupDlg dlg(g);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  CSetupTreeList* versions = dlg.VersionList();
  CEditCheckListBox* plugins = dlg.PluginList();
  ASSERT_EQ(versions->topLevelItemCount(), 1);
  QTreeWidgetItem* product = versions->topLevelItem(0);
  ASSERT_EQ(product->childCount(), 2);
  // Every module line is shown, the always-loaded kind too (so it can be switched off),
  // ticked when it loads.
  ASSERT_EQ(plugins->count(), 4);
  EXPECT_EQ(plugins->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(plugins->item(2)->text(), "always");
  EXPECT_EQ(plugins->item(2)->checkState(), Qt::Checked);

  // Clearing the product's box clears every profile.
  versions->expandAll();
  quortest::Settle();
  const QRect row = versions->visualItemRect(product);
  Click(versions->viewport(), QPoint(versions->header()->sectionPosition(0) + 30, row.center().y()));
  quortest::Settle();
  EXPECT_EQ(product->checkState(0), Qt::Unchecked);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(product->child(i)->checkState(0), Qt::Unchecked);
  // "全 选" ticks everything and makes the product the default start.
  Click(dlg.findChild<QPushButton*>("versionsAll"));
  EXPECT_EQ(product->text(1), QString::fromUtf8("默认启动"));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(product->child(i)->checkState(0), Qt::Checked);

  // Choosing the mark on the profile "Work" takes it away from the product row.
  QTreeWidgetItem* work = product->child(1);
  const QRect cell = versions->visualRect(versions->indexFromItem(work, 1));
  Click(versions->viewport(), cell.center());
  CInPlaceChoiceList* choice = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (choice = versions->findChild<CInPlaceChoiceList*>()) && choice->view()->isVisible(); }));
  QWindow* popup = choice->view()->window()->windowHandle();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(choice->view()->isVisible());
  quortest::SaveShot(dlg.screen()->grabWindow(0), "CCADSetupDlg-choice");
  QTest::keyClick(popup, Qt::Key_Down);
  QTest::keyClick(popup, Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return versions->findChild<CInPlaceChoiceList*>() == nullptr; }));
  EXPECT_EQ(work->text(1), QString::fromUtf8("默认启动"));
  EXPECT_EQ(product->text(1), QString());

  // Retitle a plug-in: a double click opens the editor, Esc drops the text, Enter keeps it.
  const QRect first = plugins->visualItemRect(plugins->item(0));
  Click(plugins->viewport(), first.center());
  DoubleClick(plugins->viewport(), first.center());
  ASSERT_TRUE(WaitFor([&] { return plugins->Editor() != nullptr; }));
  ASSERT_NE(plugins->Editor(), nullptr);
  Type(plugins, "X");
  Key(plugins, Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return plugins->Editor() == nullptr; }));
  EXPECT_EQ(plugins->item(0)->text(), QString::fromUtf8("标准库"));
  DoubleClick(plugins->viewport(), first.center());
  ASSERT_TRUE(WaitFor([&] { return plugins->Editor() != nullptr; }));
  ASSERT_NE(plugins->Editor(), nullptr);
  Key(plugins, Qt::Key_End);
  Type(plugins, "2");
  Key(plugins, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return plugins->Editor() == nullptr; }));
  EXPECT_EQ(plugins->item(0)->text(), QString::fromUtf8("标准库2"));
  // Enter never closes the dialog.
  EXPECT_TRUE(dlg.isVisible());
  // Tick the unticked module through its check box.
  const QRect second = plugins->visualItemRect(plugins->item(1));
  Click(plugins->viewport(), QPoint(second.left() + 10, second.center().y()));
  quortest::Settle();
  EXPECT_EQ(plugins->item(1)->checkState(), Qt::Checked);

  // The fonts box is the person's to tick; OK hands it to the registration.
  auto* fonts = dlg.findChild<QCheckBox*>("installFonts");
  Click(fonts, QPoint(5, fonts->height() / 2));
  EXPECT_TRUE(fonts->isChecked());

  quortest::SaveShot(dlg.grab(), "CCADSetupDlg");

  Click(dlg.findChild<QPushButton*>("ok"));
  quortest::Settle();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(g.m_aProducts.m_bInstallFonts, 1);
  // The user's copy is written, the one the loader and the host read; the install's
  // own list stays as shipped.
  std::string list, shipped;
  plat::ReadWholeFile(install + "../Acad.rx", shipped);
  EXPECT_EQ(shipped.rfind("QuorCADStd.so=1,标准库\nQuorcode.so=0", 0), 0u) << shipped;
  plat::ReadWholeFile(config + "/Acad.rx", list);
  // The list keeps its lines, in the list file's own line ends.
  EXPECT_EQ(list,
            "QuorCADStd.so=1,标准库2\r\nQuorcode.so=1,脚本插件\r\nAlways.so=2,always\r\n"
            "Quorsheet.so=1,表格插件 with a label far too long to fit into the list at all\r\n");
  EXPECT_EQ(g.m_aProducts.m_default.m_sProfile, "Work");
}

// Right-clicks at a point of the plug-in list and picks the menu entry of that text.
TEST_F(SetupDialog, PluginsAreAddedBeforeTheRowAndDeletedWithTheirFiles) {
  const std::string outside = root + "/chosen";
  fs::create_directories(outside);
  std::ofstream(outside + "/Roads.so") << "module";
  std::ofstream(outside + "/tools.lsp") << "(princ)";
  CCADSetupDlg dlg(g);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  CEditCheckListBox* plugins = dlg.PluginList();
  ui.fileDialogAnswers = {{true, {outside + "/Roads.so", outside + "/tools.lsp"}}};
  ASSERT_TRUE(PickFromMenu(plugins, plugins->visualItemRect(plugins->item(1)).center(),
                           {QString::fromUtf8("添加插件(&A)"), QString::fromUtf8(PluginAddItems()[0].text)}));
  ASSERT_EQ(plugins->count(), 6);
  EXPECT_EQ(plugins->item(1)->text(), "Roads");
  EXPECT_EQ(plugins->item(2)->text(), "tools");
  EXPECT_EQ(plugins->item(3)->text(), QString::fromUtf8("脚本插件"));
  EXPECT_TRUE(fs::exists(install + "Roads.so"));
  EXPECT_TRUE(fs::exists(install + "../Sys/tools.lsp"));
  EXPECT_EQ(g.m_aArxFiles[1].m_sName, "Roads.arx");

  ui.messageAnswers = {plat::IDOK, plat::IDYES};
  ASSERT_TRUE(PickFromMenu(plugins, plugins->visualItemRect(plugins->item(1)).center(), QString::fromUtf8("删除该插件(&D)")));
  ASSERT_EQ(plugins->count(), 5);
  EXPECT_EQ(plugins->item(1)->text(), "tools");
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "确定删除 [Roads, Roads.arx] 插件吗?");
  EXPECT_EQ(ui.messages[1].text, "删除插件对应的\n" + install + "Roads.so\n文件吗?");
  EXPECT_FALSE(fs::exists(install + "Roads.so"));
  EXPECT_TRUE(fs::exists(outside + "/Roads.so"));
  // Below the last row there is nothing to delete.
  EXPECT_FALSE(PickFromMenu(plugins, QPoint(20, plugins->viewport()->height() - 5), QString::fromUtf8("删除该插件(&D)")));
  EXPECT_EQ(plugins->count(), 5);
}

TEST_F(SetupDialog, EscLeavesCellsAndEntriesAsTheyWere) {
  CCADSetupDlg dlg(g);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  CSetupTreeList* versions = dlg.VersionList();
  QTreeWidgetItem* product = versions->topLevelItem(0);
  const QString before = product->text(1);
  Click(versions->viewport(), versions->visualRect(versions->indexFromItem(product, 1)).center());
  CInPlaceChoiceList* choice = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (choice = versions->findChild<CInPlaceChoiceList*>()) && choice->view()->isVisible(); }));
  quortest::ActivateForInput(choice->view()->window());
  QTest::keyClick(choice->view()->window()->windowHandle(), Qt::Key_Down);
  quortest::ActivateForInput(choice->view()->window());
  QTest::keyClick(choice->view()->window()->windowHandle(), Qt::Key_Escape);
  quortest::Settle();
  Key(&dlg, Qt::Key_Escape);
  quortest::Settle();
  EXPECT_EQ(product->text(1), before);
  EXPECT_TRUE(dlg.isVisible()) << "Esc never closes the dialog";

  // The closed popup leaves the window to the window system: take it back, as a person
  // clicking into it would.
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, quortest::kStateWaitMs));
  CEditCheckListBox* plugins = dlg.PluginList();
  QSignalSpy retitled(plugins, &CEditCheckListBox::itemRetitled);
  const QRect first = plugins->visualItemRect(plugins->item(0));
  Click(plugins->viewport(), first.center());
  Key(plugins, Qt::Key_Insert);
  ASSERT_TRUE(WaitFor([&] { return plugins->Editor() != nullptr; }));
  ASSERT_NE(plugins->Editor(), nullptr);
  Key(plugins, Qt::Key_Return);  // the same text
  ASSERT_TRUE(WaitFor([&] { return plugins->Editor() == nullptr; }));
  EXPECT_EQ(retitled.count(), 0);
  EXPECT_EQ(plugins->item(0)->checkState(), Qt::Checked);
  Key(plugins, Qt::Key_Insert);
  ASSERT_TRUE(WaitFor([&] { return plugins->Editor() != nullptr; }));
  ASSERT_NE(plugins->Editor(), nullptr);
  Type(plugins, "Q");
  // A click elsewhere keeps the typed text.
  Click(dlg.findChild<QCheckBox*>("startNow"), QPoint(4, 4));
  ASSERT_TRUE(WaitFor([&] { return plugins->Editor() == nullptr; }));
  EXPECT_EQ(plugins->item(0)->text(), "Q");
  ASSERT_EQ(retitled.count(), 1);
  EXPECT_EQ(retitled[0][1].toString(), QString::fromUtf8("标准库"));
  EXPECT_EQ(plugins->item(0)->checkState(), Qt::Checked);
}

// Each generation's entry copies into its own plug-in folder; one list line a file.
TEST_F(SetupDialog, PerGenerationEntriesCopyIntoTheirFolders) {
  const std::string outside = root + "/chosen", inst = root + "/inst/";
  fs::create_directories(outside);
  for (const char* f : {"Roads.arx", "Helper.dll", "Net.dll"}) std::ofstream(outside + "/" + f) << f;
  CCADSetupDlg dlg(g);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  CEditCheckListBox* plugins = dlg.PluginList();
  const int rows = plugins->count();
  const QPoint below(20, plugins->viewport()->height() - 5);
  const QString add = QString::fromUtf8("添加插件(&A)");
  auto entry = [](const char* folder, int kind) {
    for (const PluginAddItem& it : PluginAddItems())
      if (std::string(it.folder) == folder && it.kind == kind) return QString::fromUtf8(it.text);
    return QString();
  };
  ASSERT_EQ(PluginAddItems().size(), 22u) << "this host's own and the 21 generations";
  struct Step {
    const char* file;
    const char* folder;
    int kind;
    const char* landsIn;
  } steps[] = {
      {"Roads.arx", "Sys18", 0, "Sys18"},
      {"Roads.arx", "Sys18x64", 0, "Sys18x64"},  // copied again, no second line
      {"Helper.dll", "Sys15", 0, "Sys"},         // a runtime library of the oldest ones: shared, unlisted
      {"Net.dll", "Sys18", 1, "Sys18"},          // an assembly: listed
  };
  for (const Step& st : steps) {
    ui.fileDialogAnswers = {{true, {outside + "/" + st.file}}};
    ASSERT_TRUE(PickFromMenu(plugins, below, {add, entry(st.folder, st.kind)}, "CCADSetupDlg-addmenu")) << st.folder;
    EXPECT_TRUE(fs::exists(inst + st.landsIn + "/" + st.file)) << st.file << " in " << st.landsIn;
    ASSERT_FALSE(ui.fileDialogs.empty());
    EXPECT_NE(ui.fileDialogs.back().filter.find(st.kind == 1 ? "*.dll||" : "*.arx;*.dbx;*.dll||"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(inst + "Sys15/Helper.dll"));
  ASSERT_EQ(plugins->count(), rows + 2);
  EXPECT_EQ(plugins->item(rows)->text(), "Roads");
  EXPECT_EQ(plugins->item(rows + 1)->text(), "Net");
  const int pos = g.m_aArxFiles.GetRealPosByView(rows + 1);
  ASSERT_GE(pos, 0);
  EXPECT_EQ(g.m_aArxFiles[static_cast<std::size_t>(pos)].m_sName, "Net.dll");
  EXPECT_EQ(g.m_aArxFiles[static_cast<std::size_t>(pos)].m_nFlag, 1);

  // Deleting finds the files in the shared folder and the older generations' folders.
  ui.messages.clear();
  ui.messageAnswers = {plat::IDOK, plat::IDYES};
  ASSERT_TRUE(PickFromMenu(plugins, plugins->visualItemRect(plugins->item(rows)).center(), QString::fromUtf8("删除该插件(&D)")));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, "删除插件对应的\n" + inst + "Sys18/Roads.arx\n文件吗?");
  EXPECT_FALSE(fs::exists(inst + "Sys18/Roads.arx"));
  EXPECT_TRUE(fs::exists(inst + "Sys18x64/Roads.arx"));
}

// The help button, F1, the banner and the folder buttons, each through the window, with
// the desktop opener replaced by a recorder.
TEST_F(SetupDialog, HelpBannerAndFolderButtonsOpenWhatTheyName) {
  const std::string log = root + "/opened.txt", script = root + "/opener.sh";
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << log << "'; done\n";
  ::chmod(script.c_str(), 0755);
  const char* oldOpener = std::getenv("QUORVID_OPENER");
  const std::string savedOpener = oldOpener ? oldOpener : "";
  ::setenv("QUORVID_OPENER", script.c_str(), 1);
  std::ofstream(config + "/QuorvidSetup.ini") << "[Update]\nServer=https://updates.quorvid.test\n";
  auto opened = [&](std::size_t lines) {
    std::string text;
    WaitFor([&] {
      text.clear();
      plat::ReadWholeFile(log, text);
      return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines;
    });
    return text;
  };
  {
    CCADSetupDlg dlg(g);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
    EXPECT_FALSE(dlg.findChild<QPushButton*>("help")->isVisible()) << "no help file installed";
    ui.messages.clear();
    Key(&dlg, Qt::Key_F1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "没有找到帮助文件，请登录 https://updates.quorvid.test 重新下载！");
    EXPECT_TRUE(dlg.isVisible());
  }
  std::ofstream((fs::create_directories(install + "../Help"), install + "../Help/Quorvid.chm")) << "help";
  CCADSetupDlg dlg(g);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  QPushButton* help = dlg.findChild<QPushButton*>("help");
  ASSERT_TRUE(help->isVisible());
  Click(help);
  EXPECT_EQ(opened(1), root + "/inst/Help/Quorvid.chm\n");
  Click(dlg.findChild<QLabel*>("banner"));
  EXPECT_EQ(opened(2), root + "/inst/Help/Quorvid.chm\nhttps://updates.quorvid.test\n");
  fs::remove(log);
  Click(dlg.findChild<QToolButton*>("shxFolder"));
  EXPECT_EQ(opened(1), root + "/inst/Support/ShxFonts\n");
  EXPECT_TRUE(fs::is_directory(install + "../Support/ShxFonts"));
  fs::remove(log);
  ui.messages.clear();
  ASSERT_TRUE(PickFromMenu(dlg.PluginList(), QPoint(20, 10), QString::fromUtf8("设置菜单工具条(&B)")));
  EXPECT_EQ(opened(1), root + "/inst/Support/Menu\n");
  EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
  quortest::SaveShot(dlg.grab(), "CCADSetupDlg-buttons");
  if (oldOpener)
    ::setenv("QUORVID_OPENER", savedOpener.c_str(), 1);
  else
    ::unsetenv("QUORVID_OPENER");
}

// The program's own message host shows a real file dialog (the headless one it stands
// on answers every file dialog with "cancelled").
TEST_F(SetupDialog, TheProgramsFileDialogTakesTheChosenFile) {
  const std::string chosen = root + "/chosen/Survey.lsp";
  fs::create_directories(root + "/chosen");
  std::ofstream(chosen) << "(princ)";
  SetupUiHost host;
  CCADSetupDlg dlg(g);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  CEditCheckListBox* plugins = dlg.PluginList();
  const int rows = plugins->count();
  QStringList filters;
  bool typed = false;
  QTimer drive;
  QObject::connect(&drive, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d || !d->isVisible() || typed || !d->windowHandle() || !d->windowHandle()->isExposed()) return;
    typed = true;
    filters = d->nameFilters();
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->hasFocus()) << "the dialog opens with the name field to type in";
    quortest::ActivateForInput(d->window());
    for (QChar c : QString::fromStdString(chosen)) QTest::keyClick(d->windowHandle(), c.toLatin1());
    quortest::ActivateForInput(d->window());
    QTest::keyClick(d->windowHandle(), Qt::Key_Return);
  });
  drive.start(50);
  ASSERT_TRUE(PickFromMenu(plugins, QPoint(20, plugins->viewport()->height() - 5),
                           {QString::fromUtf8("添加插件(&A)"), QString::fromUtf8(PluginAddItems()[1].text)}));
  WaitFor([&] { return plugins->count() > rows; });
  drive.stop();
  EXPECT_TRUE(typed);
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_EQ(filters[0], "LISP,VLISP,VBA(*.lsp,*.vlx,*.fas,*.dvb) (*.lsp *.vlx *.fas *.dvb)");
  ASSERT_EQ(plugins->count(), rows + 1);
  EXPECT_EQ(plugins->item(rows)->text(), "Survey");
  EXPECT_TRUE(fs::exists(root + "/inst/Sys/Survey.lsp"));
}

// Counts the pixels of a colour in a column band of an image's rows.
int CountColour(const QImage& img, const QRect& area, const QColor& c) {
  int n = 0;
  const QRect r = area.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += img.pixelColor(x, y) == c ? 1 : 0;
  return n;
}

// The version list draws its tree: a box with a plus or a minus on the product row, and
// lines from each profile to it; the root row has no lines.
TEST_F(SetupDialog, TheVersionListDrawsTreeLinesAndBoxes) {
  CCADSetupDlg dlg(g);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  CSetupTreeList* versions = dlg.VersionList();
  QTreeWidgetItem* product = versions->topLevelItem(0);
  ASSERT_EQ(product->childCount(), 2);
  const int indent = versions->indentation();
  const QRect productRow = versions->visualItemRect(product);
  const QRect productBranch(0, productRow.top(), indent, productRow.height());
  const int cx = indent / 2, cy = productRow.center().y();
  auto image = [&] { return versions->viewport()->grab().toImage(); };
  QImage img = image();
  EXPECT_GT(CountColour(img, productBranch, CSetupTreeList::BoxColour()), 20) << "the box outline";
  EXPECT_EQ(CountColour(img, productBranch, CSetupTreeList::TreeLineColour()), 0) << "a root row has no lines";
  EXPECT_GE(CountColour(img, QRect(cx, cy - 2, 1, 5), Qt::black), 5) << "collapsed: a plus";

  Click(versions->viewport(), QPoint(cx, cy));
  ASSERT_TRUE(WaitFor([&] { return product->isExpanded(); }));
  quortest::Settle();
  img = image();
  EXPECT_LE(CountColour(img, QRect(cx, cy - 2, 1, 2), Qt::black), 0) << "expanded: a minus";
  EXPECT_GE(CountColour(img, QRect(cx - 2, cy, 5, 1), Qt::black), 5);
  const QRect first = versions->visualItemRect(product->child(0)), last = versions->visualItemRect(product->child(1));
  const int lx = indent + indent / 2;
  // The first profile's line runs on to the next one; the last one's ends at its middle.
  EXPECT_EQ(CountColour(img, QRect(lx, first.top(), 1, first.height()), CSetupTreeList::TreeLineColour()),
            first.height());
  EXPECT_EQ(CountColour(img, QRect(lx, last.top(), 1, last.height()), CSetupTreeList::TreeLineColour()),
            last.center().y() - last.top() + 1);
  EXPECT_GE(CountColour(img, QRect(lx, last.center().y(), indent / 2, 1), CSetupTreeList::TreeLineColour()),
            indent / 2 - 1) << "the elbow";
  quortest::SaveShot(dlg.grab(), "CCADSetupDlg-tree");
}

// An expanded product row carries the line from below its own check box down to the
// bottom of the row, where its profiles' lines begin; collapsed, it has none. Seen on a
// screenshot of the dialog's window, the box clicked through that window.
TEST_F(SetupDialog, AnExpandedRowDrawsTheConnectorUnderItsOwnIcon) {
  CCADSetupDlg dlg(g);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  CSetupTreeList* versions = dlg.VersionList();
  QTreeWidgetItem* product = versions->topLevelItem(0);
  ASSERT_EQ(product->childCount(), 2);
  // Rows taller than the check box, as a larger font makes them.
  QFont big = versions->font();
  big.setPixelSize(24);
  versions->setFont(big);
  versions->collapseItem(product);
  ASSERT_TRUE(WaitFor([&] { return !product->isExpanded(); }));
  ASSERT_GT(versions->visualItemRect(product).height(), 24);
  const int indent = versions->indentation();
  const int lx = indent + indent / 2;  // where the profiles' lines run
  auto shot = [&] {
    quortest::Settle(50);
    return dlg.screen()->grabWindow(dlg.winId()).toImage();
  };
  // Walking up the column at lx from the bottom of the product row: how many pixels of
  // tree line come before the check box, and whether the walk met the check box (its
  // frame) rather than the row's background first.
  struct Walk {
    int lit = 0;
    bool reachedBox = false;
  };
  auto walk = [&](const QImage& img, const QColor& background) {
    const QRect row = versions->visualItemRect(product);
    Walk w;
    for (int y = row.bottom(); y >= row.top(); --y) {
      const QPoint at = versions->viewport()->mapTo(&dlg, QPoint(lx, y));
      const QColor c = img.pixelColor(int(at.x() * img.devicePixelRatio()), int(at.y() * img.devicePixelRatio()));
      if (c == CSetupTreeList::TreeLineColour()) {
        ++w.lit;
        continue;
      }
      w.reachedBox = c != background;
      break;
    }
    return w;
  };
  const QColor base = versions->palette().color(QPalette::Base);
  QImage img = shot();
  Walk w = walk(img, base);
  EXPECT_EQ(w.lit, 0) << "collapsed: no line under the row";
  EXPECT_FALSE(w.reachedBox) << "collapsed: the row's bottom is background";

  const QRect row = versions->visualItemRect(product);
  Click(versions->viewport(), QPoint(indent / 2, row.center().y()));
  ASSERT_TRUE(WaitFor([&] { return product->isExpanded(); }));
  img = shot();
  quortest::SaveShot(img, "CCADSetupDlg-tree-connector");
  w = walk(img, base);
  EXPECT_GE(w.lit, 4) << "expanded: a line at the bottom of the row, where the first profile's line starts";
  EXPECT_TRUE(w.reachedBox) << "and it runs up to the check box, with no gap";

  // Selected, the row keeps it over its highlight.
  const QRect label = versions->visualRect(versions->indexFromItem(product, 0));
  Click(versions->viewport(), QPoint(label.right() - 5, label.center().y()));
  ASSERT_TRUE(WaitFor([&] { return versions->currentItem() == product && product->isSelected(); }));
  img = shot();
  quortest::SaveShot(img, "CCADSetupDlg-tree-connector-selected");
  const QPoint inRow = versions->viewport()->mapTo(&dlg, QPoint(label.right() - 5, row.bottom()));
  const QColor highlight =
      img.pixelColor(int(inRow.x() * img.devicePixelRatio()), int(inRow.y() * img.devicePixelRatio()));
  w = walk(img, highlight);
  EXPECT_GE(w.lit, 4) << "the selected row keeps its connector";
  EXPECT_TRUE(w.reachedBox);
}

// Enter on a row edits its label in a box that widens as the text grows, up to the
// list's right edge.
TEST_F(SetupDialog, TheLabelEditBoxWidensWithItsText) {
  CCADSetupDlg dlg(g);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  CSetupTreeList* versions = dlg.VersionList();
  QTreeWidgetItem* product = versions->topLevelItem(0);
  product->setExpanded(false);
  Click(versions->viewport(), versions->visualItemRect(product).center());
  Key(versions, Qt::Key_Return);
  CListCellEdit* edit = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (edit = versions->findChild<CListCellEdit*>()) && edit->isVisible(); }));
  const int before = edit->width();
  quortest::ActivateForInput(edit->window());
  QTest::keyClick(edit->window()->windowHandle(), Qt::Key_End);
  Type(edit, "_survey_site_with_a_name_long_enough_to_need_a_far_wider_box_than_its_cell_at_all");
  quortest::Settle();
  EXPECT_GT(edit->width(), before);
  EXPECT_LE(edit->geometry().right(), versions->viewport()->rect().right());
  EXPECT_GE(edit->geometry().right(), versions->viewport()->rect().right() - 1) << "stopped at the edge";
  quortest::ActivateForInput(edit->window());
  QTest::keyClick(edit->window()->windowHandle(), Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return !versions->findChild<CListCellEdit*>(); }));
  EXPECT_TRUE(product->text(0).endsWith("at_all")) << product->text(0).toStdString();
}

TEST_F(SetupDialog, OkNeverWritesOverADamagedList) {
  const std::string damaged = "A.arx=1,a\n=1,a line the list cannot hold\nB.arx=0,b\n";
  std::ofstream(install + "../Acad.rx", std::ios::trunc) << damaged;
  CCADSetupGlobeInfo h;
  h.Init(install);
  ASSERT_TRUE(h.m_bListDamaged);
  CCADSetupDlg dlg(h);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  Click(dlg.findChild<QPushButton*>("pluginsAll"));
  ui.messages.clear();
  Click(dlg.findChild<QPushButton*>("ok"));
  quortest::Settle();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  std::string list;
  plat::ReadWholeFile(install + "../Acad.rx", list);
  EXPECT_EQ(list, damaged);
  EXPECT_FALSE(fs::exists(config + "/Acad.rx")) << "no copy made of a damaged list";
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("已损坏"), std::string::npos);
}

// OK without a click changes nothing that loads: each row is ticked as its line loads,
// and a row left alone keeps its line's flag, whatever that flag is.
TEST_F(SetupDialog, OkWithoutAClickLoadsWhatLoadedBefore) {
  const std::string text = "Never.arx=99,never\r\nOdd.arx=-5,odd\r\nAlways.arx=2,always\r\nOn.arx=7,on\r\n"
                           "Off.arx=0,off\r\nQuorCAD=100,QuorCAD\r\nLoadQuorCAD.arx=101,LoadQuorCAD\r\n";
  std::ofstream(install + "../Acad.rx", std::ios::trunc) << text;
  CCADSetupGlobeInfo h;
  h.Init(install);
  std::vector<std::string> before;
  ASSERT_EQ(JArxFileArray::ReadModuleNames(install + "../Acad.rx", before), 1);
  ASSERT_EQ(before, (std::vector<std::string>{"Odd.arx", "Always.arx", "On.arx"}));
  CCADSetupDlg dlg(h);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  CEditCheckListBox* plugins = dlg.PluginList();
  ASSERT_EQ(plugins->count(), 5);
  const Qt::CheckState want[] = {Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Checked, Qt::Unchecked};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(plugins->item(i)->checkState(), want[i]) << i;
  Click(dlg.findChild<QPushButton*>("ok"));
  quortest::Settle(20);
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  std::string written;
  plat::ReadWholeFile(config + "/Acad.rx", written);
  EXPECT_EQ(written, text);
  std::vector<std::string> after;
  ASSERT_EQ(JArxFileArray::ReadModuleNames(config + "/Acad.rx", after), 1);
  EXPECT_EQ(after, before);

  // The always-loaded line can be switched off, and the never-loaded one on.
  CCADSetupGlobeInfo k;
  k.Init(install);
  CCADSetupDlg again(k);
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  CEditCheckListBox* rows = again.PluginList();
  for (int i : {0, 2}) {
    const QRect r = rows->visualItemRect(rows->item(i));
    Click(rows->viewport(), QPoint(r.left() + 10, r.center().y()));
  }
  quortest::Settle(20);
  Click(again.findChild<QPushButton*>("ok"));
  quortest::Settle(20);
  after.clear();
  ASSERT_EQ(JArxFileArray::ReadModuleNames(config + "/Acad.rx", after), 1);
  EXPECT_EQ(after, (std::vector<std::string>{"Never.arx", "Odd.arx", "On.arx"}));
}

// A user who never ran the host and has no load list of their own: the dialog offers
// the host installed beside it and the plug-ins of the install's list.
TEST_F(SetupDialog, AFreshUserSeesTheInstalledHostAndTheShippedPlugins) {
  setupreg::DeleteTree(plat::HKEY_CURRENT_USER, "Software\\Quorvid\\QuorHost");
  CCADSetupGlobeInfo h;
  h.Init(install);
  CCADSetupDlg dlg(h);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  CSetupTreeList* versions = dlg.VersionList();
  ASSERT_EQ(versions->topLevelItemCount(), 1);
  QTreeWidgetItem* product = versions->topLevelItem(0);
  EXPECT_EQ(product->checkState(0), Qt::Checked);
  ASSERT_EQ(product->childCount(), 1);
  EXPECT_EQ(product->child(0)->text(0), QString::fromUtf8("<<Unnamed Profile>>"));
  CEditCheckListBox* plugins = dlg.PluginList();
  ASSERT_EQ(plugins->count(), 4);
  EXPECT_EQ(plugins->item(0)->text(), QString::fromUtf8("标准库"));
  quortest::SaveShot(dlg.grab(), "CCADSetupDlg-fresh");
}

TEST(TreeGridText, ALongTextIsShortenedToItsCell) {
  quortest::WidgetApp();
  const QFontMetrics fm(QApplication::font());
  const QString text = QString::fromUtf8("安装的 Autodesk Revit | Bentley MicroStation 软件 2024 English");
  const int width = fm.horizontalAdvance(text) / 2;
  const QString shown = CTreeGridDelegate::Shorten(text, fm, width, 12);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_LE(fm.horizontalAdvance(shown) + 12, width);
  EXPECT_EQ(CTreeGridDelegate::Shorten("short", fm, 500, 12), "short");
  // Any length, however long, only ever costs its own width.
  const QString huge(100000, QChar('W'));
  EXPECT_LE(fm.horizontalAdvance(CTreeGridDelegate::Shorten(huge, fm, 200, 4)), 200);
}

}  // namespace
