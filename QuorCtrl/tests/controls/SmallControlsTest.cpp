/*
 * Drives the small controls as live Qt widgets: numeric fields, file and folder dialogs, the
 * hyperlink, the hover button, the tip window and two kinds of tree. The fixture starts the
 * application first and then installs a recorder as UI host, so message boxes are answered from a
 * queue and counted instead of shown. A modal dialog blocks its caller, so those tests queue their
 * user actions on a timer before DoModal and check the results after it returns. Tests that need
 * files build them in a folder from FreshDir and compare the paths the controls hand back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "QuorCtrl/controls/CFileDialogs.h"
#include "QuorCtrl/controls/CHButton.h"
#include "QuorCtrl/controls/CNumericControls.h"
#include "QuorCtrl/controls/CPathDialog.h"
#include "QuorCtrl/controls/CQRHyperLink.h"
#include "QuorCtrl/controls/CShellTreeCtrl.h"
#include "QuorCtrl/controls/CTipWnd.h"
#include "QuorCtrl/controls/CWzComboBox.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "../CtrlTestUtil.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace {

// gtest builds a new fixture object for each test, so the recorder starts empty and message counts
// such as 1, 2, 3 run within one test only.
class SmallControls : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before the first widget is constructed, and the test bodies
    // construct theirs right after this.
    quortest::WidgetApp();
    plat::SetUiHost(&ui_);
  }
  // The host is a bare pointer to a member of this fixture, so it is cleared while ui_ is still
  // alive.
  void TearDown() override { plat::SetUiHost(nullptr); }
  plat::UiRecorder ui_;
};

using ctrltest::FreshDir;

// The temporary stream closes at the end of the statement, so the one-byte file is complete on
// return. The parent folder must exist; a failed open is not reported.
void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// Call this before DoModal: the timer fires inside the dialog's own event loop. It fires once, and
// act is skipped if no modal widget is up by then. act has to close the dialog, or DoModal keeps
// waiting. The lambda holds its own copy of act because this function returns long before the
// timer fires.
void OnNextModalAfter100ms(std::function<void(QWidget*)> act) {
  QTimer::singleShot(100, [act] {
    if (QWidget* w = QApplication::activeModalWidget()) act(w);
  });
}

}  // namespace

namespace {

TEST_F(SmallControls, DoubleEditTakesOnlyASignedDecimal) {
  CDoubleEdit edit;
  edit.show();
  edit.setFocus();
  QTest::keyClicks(&edit, "-1.5");
  EXPECT_EQ(edit.text(), "-1.5");
  // From "-1.5" only the 7 gets through, giving "-1.57".
  QTest::keyClicks(&edit, ".-+x7");
  EXPECT_EQ(edit.text(), "-1.57") << "second point, late signs and letters refused";
  QTest::keyClick(&edit, Qt::Key_Home);
  // With the caret at the front, a check of the caret position alone would accept this sign and
  // leave "--1.57".
  QTest::keyClicks(&edit, "-");
  EXPECT_EQ(edit.text(), "-1.57") << "judged against the whole text, not the caret";
  QTest::keyClick(&edit, Qt::Key_End);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "-1.5");
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), "-1.5");
  // An edit left empty turns into "0" when it loses focus. The second window exists only to take
  // the focus away, and Settle lets the pending events run before the text is read.
  edit.clear();
  QLineEdit other;
  other.show();
  other.setFocus();
  QApplication::setActiveWindow(&other);
  edit.setFocus();
  other.setFocus();
  quortest::Settle();
  EXPECT_EQ(edit.text(), "0");
}

TEST_F(SmallControls, NumericCombosCleanTheirText) {
  // The decimal filter keeps a leading sign and the first point: "a1b.2.3" loses a, b and the
  // second point and becomes "1.23". A sign counts as leading once the junk before it is gone, so
  // "x+3" gives "+3". The digit filter drops signs and points too.
  struct Case {
    const char* in;
    const char* decimal;
    const char* digits;
  } cases[] = {{"a1b.2.3", "1.23", "123"}, {"-.5x", "-.5", "5"}, {"-12.5kg", "-12.5", "125"},
               {"x+3", "+3", "3"},         {"", "", ""}};
  for (const Case& c : cases) {
    // Both filters rewrite their argument in place, so each gets its own copy of the input.
    std::string d = c.in, u = c.in;
    CDoubleComboBox::FiltrateUnFig(d);
    CUintComboBox::FiltrateUnFig(u);
    EXPECT_EQ(d, c.decimal) << c.in;
    EXPECT_EQ(u, c.digits) << c.in;
  }
  CDoubleComboBox combo;
  combo.show();
  combo.lineEdit()->setText("a1b.2.3");
  EXPECT_EQ(combo.currentText(), "1.23");
  // Cleaning replaces the text, and the caret must end up behind the four characters of "1.23" for
  // typing to go on there.
  EXPECT_EQ(combo.lineEdit()->cursorPosition(), 4);
  CUintComboBox digits;
  digits.show();
  digits.lineEdit()->setText("-12.5kg");
  EXPECT_EQ(digits.currentText(), "125");
}

TEST_F(SmallControls, PathDialogReturnsAFolderAndRefusesOthers) {
  const std::string dir = FreshDir("pick");
  fs::create_directories(dir + "/sub");
  Touch(dir + "/file.txt");
  CPathDialog dlg("Pick", (dir + "/sub").c_str());
  OnNextModalAfter100ms([dir](QWidget* w) {
    // The cast and the child name "fileNameEdit" rely on Qt's own widget dialog; a native one
    // would have no such child.
    auto* fd = static_cast<QFileDialog*>(w);
    // A file is no answer: the dialog says why and stays.
    fd->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(dir + "/file.txt"));
    // accept is protected in QFileDialog, so it is called by name through the meta-object. The
    // call runs at once, and the next line already sees its effect.
    QMetaObject::invokeMethod(fd, "accept");
    EXPECT_TRUE(fd->isVisible());
    fd->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(dir + "/sub"));
    QMetaObject::invokeMethod(fd, "accept");
  });
  ASSERT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(fs::path(dlg.GetPathName()), fs::path(dir + "/sub"));
  // The single message comes from the refused file; accepting the folder adds none.
  ASSERT_EQ(ui_.messages.size(), 1u);
  // Four characters and the terminator. The call returns the full path length rather than the
  // number copied, so a caller can tell that the text was cut.
  char buf[5];
  EXPECT_EQ(dlg.GetPathName(buf, 4), int(dlg.GetPathName().size()));
  EXPECT_EQ(std::string(buf), dlg.GetPathName().substr(0, 4));
}

TEST_F(SmallControls, ManyFilesDialogReturnsEveryName) {
  const std::string dir = FreshDir("many");
  for (int i = 0; i < 3000; ++i) Touch(dir + "/f" + std::to_string(i) + ".qcf");
  CFECFileDialog dlg(true, "qcf", (dir + "/").c_str(), OFN_ALLOWMULTISELECT,
                     "Scripts (*.qcf)|*.qcf|All (*.*)|*.*||");
  // The filter string holds pairs of label and pattern split by bars and ends with a double bar:
  // two pairs give two filters.
  EXPECT_EQ(dlg.nameFilters().size(), 2);
  OnNextModalAfter100ms([](QWidget* w) {
    auto* fd = static_cast<QFileDialog*>(w);
    auto* list = fd->findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    // The dialog lists the folder in the background: wait until every file is there,
    // however loaded the machine is.
    QAbstractItemModel* model = list->model();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The model fetches rows lazily and delivers them through the event loop, so the loop both
    // asks for more and lets events run. Selecting earlier would miss the files not yet listed.
    // The deadline keeps a stuck listing from hanging the test.
    while (model->rowCount(list->rootIndex()) < 3000 && std::chrono::steady_clock::now() < until) {
      if (model->canFetchMore(list->rootIndex())) model->fetchMore(list->rootIndex());
      quortest::Settle(50);
    }
    list->selectAll();
    QMetaObject::invokeMethod(fd, "accept");
  });
  ASSERT_EQ(dlg.DoModal(), plat::IDOK);
  // The position works as a cursor: GetNextPathName takes it by reference and moves it on, and
  // zero means there are no more names.
  long pos = dlg.GetStartPosition();
  size_t n = 0;
  while (pos) {
    const std::string p = dlg.GetNextPathName(pos);
    EXPECT_EQ(fs::path(p).parent_path(), fs::path(dir));
    ++n;
  }
  EXPECT_EQ(n, 3000u);
}

TEST_F(SmallControls, SelectDialogTakesFoldersAndFiles) {
  EXPECT_EQ(CSelectDialog::NamesOfSpec("one.txt"), std::vector<std::string>{"one.txt"});
  // Once quotes are used, each quoted run is one name, blanks included, and text outside them such
  // as tail is dropped.
  EXPECT_EQ(CSelectDialog::NamesOfSpec("\"b.txt\" \"a b.txt\" tail"),
            (std::vector<std::string>{"b.txt", "a b.txt"}));
  const std::string dir = FreshDir("select");
  fs::create_directories(dir + "/d1");
  fs::create_directories(dir + "/d2");
  Touch(dir + "/a.txt");
  Touch(dir + "/b.txt");
  CSelectDialog first(true, nullptr, (dir + "/").c_str());
  CSelectDialog second(true, nullptr, (dir + "/d1/").c_str());
  // The second dialog is built before the first is checked, so a folder shared between them would
  // show up here. The trailing slash is removed as well.
  EXPECT_EQ(first.m_sSelectFolder, dir) << "every dialog keeps its own folder";
  EXPECT_EQ(second.m_sSelectFolder, dir + "/d1");
  OnNextModalAfter100ms([dir](QWidget* w) {
    auto* fd = static_cast<CSelectDialog*>(w);
    auto* name = fd->findChild<QLineEdit*>("fileNameEdit");
    // Nothing chosen: OK does nothing.
    QMetaObject::invokeMethod(fd, "accept");
    EXPECT_TRUE(fd->isVisible());
    // A typed folder name opens it.
    name->setText("d2");
    QMetaObject::invokeMethod(fd, "accept");
    EXPECT_TRUE(fd->isVisible());
    EXPECT_EQ(fd->m_sSelectFolder, dir + "/d2");
    EXPECT_TRUE(name->text().isEmpty());
    // Typing d2 moved the dialog into that folder; go back so that the list shows d1, d2 and both
    // files again.
    fd->setDirectory(QString::fromStdString(dir));
    // Let the folder model load and sort its rows, as it has when a person clicks.
    quortest::Settle(800);
    auto* list = fd->findChild<QListView*>("listView");
    // The name box lists the chosen files; the list holds files and folders.
    name->setText("\"b.txt\" \"a.txt\"");
    list->selectAll();
    QMetaObject::invokeMethod(fd, "accept");
  });
  ASSERT_EQ(first.DoModal(), plat::IDOK);
  // Folders come first, from the list, then the files in the order of the name box, which is why
  // b.txt stands before a.txt.
  EXPECT_EQ(first.m_arSelectPath, (std::vector<std::string>{dir + "/d1", dir + "/d2",
                                                            dir + "/b.txt", dir + "/a.txt"}));
  // The same result is also left in the global info object.
  EXPECT_EQ(STDGlobeInfo()->m_arySelectFile, first.m_arSelectPath);
}

TEST_F(SmallControls, HyperlinkOpensOnlyThroughTheOpenerAndReportsFailures) {
  EXPECT_EQ(CQRHyperLink::ErrorText(31),
            "Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
            "filename extension.");
  EXPECT_EQ(CQRHyperLink::ErrorText(26), "Unable to open hyperlink:\n\nA sharing violation occurred. ");
  // A code without a text of its own falls back to one that carries the number.
  EXPECT_EQ(CQRHyperLink::ErrorText(99), "Unable to open hyperlink:\n\nUnknown Error (99) occurred.");

  // The opener is a recorder script that writes its arguments.
  const std::string dir = FreshDir("opener");
  const std::string log = dir + "/args.txt";
  const std::string script = dir + "/opener.sh";
  // Each argument is appended as its own line, so the log shows every launch and not just the last
  // one.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> " << log << "; done\n";
  fs::permissions(script, fs::perms::owner_all);
  setenv("QUORVID_OPENER", script.c_str(), 1);

  CQRHyperLink link("Quorvid");
  EXPECT_EQ(link.GetURL(), "Quorvid") << "the target defaults to the text";
  link.SetURL("https://example.org/a?b=1");
  link.show();
  EXPECT_TRUE(link.VisterURL());
  EXPECT_TRUE(link.GetVisited());
  EXPECT_TRUE(ui_.messages.empty()) << "web addresses open without a question";

  // A command line is no file or web address: refused with the message, without a
  // question, and never run.
  CQRHyperLink cmd;
  cmd.SetURL("calc.exe; rm -rf ~");
  EXPECT_FALSE(cmd.VisterURL());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text.rfind("Unable to open hyperlink:", 0), 0u);
  EXPECT_FALSE(cmd.GetVisited());
  // A script is never opened, even by a person who would say yes.
  const std::string tool = dir + "/tool.sh";
  std::ofstream(tool) << "touch " << dir << "/ran\n";
  CQRHyperLink run;
  run.SetURL(tool);
  // With a yes waiting in the queue, the refusal cannot come from a declined question.
  ui_.messageAnswers = {plat::IDYES};
  EXPECT_FALSE(run.VisterURL());
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[1].text.rfind("Unable to open hyperlink:", 0), 0u);
  // A document is shown first; declined, nothing opens and nothing is reported.
  const std::string doc = dir + "/levels.csv";
  std::ofstream(doc) << "1,2\n";
  CQRHyperLink file;
  file.SetURL(doc);
  ui_.messageAnswers = {plat::IDNO};
  EXPECT_FALSE(file.VisterURL());
  ASSERT_EQ(ui_.messages.size(), 3u);
  EXPECT_NE(ui_.messages[2].text.find(doc), std::string::npos);
  EXPECT_FALSE(file.GetVisited());
  EXPECT_FALSE(fs::exists(dir + "/ran"));
  // The opener runs as a separate process, so give it time to write before the log is read.
  quortest::Settle(300);
  std::string args;
  plat::ReadWholeFile(log, args);
  // One line in the log means that only the web address reached the opener; the command, the
  // script and the declined document did not.
  EXPECT_EQ(args, "https://example.org/a?b=1\n");
  unsetenv("QUORVID_OPENER");
}

TEST_F(SmallControls, HyperlinkColoursAndAutoSize) {
  QWidget host;
  host.resize(400, 100);
  CQRHyperLink link("Some link text", &host);
  link.setGeometry(10, 10, 300, 20);
  host.show();
  const QImage img = link.grab().toImage();
  // One pixel of the exact colour is enough, since smoothing blends the edges of the letters.
  bool linkColour = false;
  for (int y = 0; y < img.height() && !linkColour; ++y)
    for (int x = 0; x < img.width() && !linkColour; ++x)
      linkColour = img.pixelColor(x, y) == QColor(0, 0, 238);
  EXPECT_TRUE(linkColour);
  EXPECT_LT(link.width(), 300) << "shrinks to its text from its left edge";
  EXPECT_EQ(link.x(), 10);
  EXPECT_FALSE(link.font().underline());
  link.SetUnderline(1);
  EXPECT_TRUE(link.font().underline());
}

TEST_F(SmallControls, HoverButtonDrawsBlueUnderlinedText) {
  QWidget host;
  host.resize(300, 100);
  CHButton button("&Open", &host);
  button.setGeometry(100, 40, 200, 40);
  // Taken before the button is shown, because fitting changes its geometry afterwards.
  const QPoint centre = button.geometry().center();
  host.show();
  // The button fits itself after its first paint; a loaded machine may take a while.
  for (int i = 0; i < 200 && button.width() >= 200; ++i) quortest::Settle(10);
  EXPECT_LT(button.width(), 200) << "fitted to its text";
  // Whole-pixel centres round: x 100 with width 200 spans 100 to 299 and gives 199. A change
  // between even and odd width can therefore shift the centre by one.
  EXPECT_LE(std::abs(button.geometry().center().x() - centre.x()), 1);
  const QImage img = button.grab().toImage();
  int blue = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) blue += img.pixelColor(x, y) == QColor(0, 0, 255);
  EXPECT_GT(blue, 10);
}

TEST_F(SmallControls, TipWindowKeepsItsPlaceForTheSameText) {
  CTipWnd tip;
  tip.Create();
  tip.ShowTips(QPoint(10, 10), "");
  EXPECT_FALSE(tip.isVisible());
  tip.ShowTips(QPoint(20, 30), "Hint");
  EXPECT_TRUE(tip.isVisible());
  EXPECT_EQ(tip.pos(), QPoint(20, 30));
  // Showing the text already on display does not move the window, so repeated calls do not make it
  // jump about.
  tip.ShowTips(QPoint(200, 300), "Hint");
  EXPECT_EQ(tip.pos(), QPoint(20, 30));
}

TEST_F(SmallControls, IconTreeComboKeepsTreeOrder) {
  CWzComboBox box;
  // Plain strings have no place in the tree, so the call is refused and adds nothing.
  EXPECT_EQ(box.AddString("x"), -1);
  EXPECT_EQ(box.count(), 0);
  // 0xFFFF as parent makes a top-level entry. As a return value, further down, it means that the
  // parent was not found.
  const auto a = box.AddCTString(0xFFFF, 0, "A");
  box.AddCTString(a, 0, "A1");
  const auto b = box.AddCTString(0xFFFF, 0, "B");
  EXPECT_EQ(box.EntryAt(b).own, 2);
  // A2 goes in behind A1, at the end of A's children, and not at the end of the list. B moves from
  // row 2 to row 3 and its own index is renumbered to 3, so the value saved in b is out of date
  // from here on.
  box.AddCTString(a, 0, "A2");
  ASSERT_EQ(box.count(), 4);
  EXPECT_EQ(box.itemText(2), "A2");
  EXPECT_EQ(box.itemText(3), "B");
  EXPECT_EQ(box.EntryAt(3).own, 3);
  EXPECT_EQ(box.EntryAt(3).parent, 0xFFFF);
  EXPECT_EQ(box.AddCTString(77, 0, "orphan"), 0xFFFF);
  EXPECT_EQ(box.count(), 4);
  // The parent is given as 3, B's index after the insertion.
  const auto b1 = box.AddCTString(3, 0, "B1");
  EXPECT_EQ(b1, 4);
  EXPECT_EQ(box.GetChildCount(0), 2);
  // A takes A1 and A2 with it, which leaves B in row 0 and B1 in row 1.
  EXPECT_EQ(box.DeleteCTString(0), 2);
  EXPECT_EQ(box.itemText(0), "B");
  EXPECT_EQ(box.EntryAt(1).depth, 1);
  // Unlike insertion, deletion does not renumber: B1 sits in row 1 but still carries index 4.
  // After a delete, a row number must not be used as a record index.
  EXPECT_EQ(box.EntryAt(1).own, 4) << "records keep their indexes";
}

TEST_F(SmallControls, ShellTreeKeepsNamesThatAreNotUtf8) {
  const std::string dir = FreshDir("tree936");
  // The names on disk are raw bytes that are not valid UTF-8. The tree must show them decoded but
  // return the original bytes, or the path would no longer find the file.
  const std::string terrain = dir + "/\xB5\xD8\xD0\xCE";         // 地形 in code page 936
  const std::string survey = terrain + "/\xB2\xE2\xC1\xBF.dat";  // 测量.dat
  fs::create_directories(terrain + "/sub");
  Touch(survey);
  fs::create_directories(dir + "/Scripts");
  Touch(dir + "/Scripts/run.dat");
  // The root as a person types it, with a trailing slash.
  for (const std::string& root : {dir, dir + "/", dir + "//"}) {
    CShellTreeCtrl tree;
    tree.AddRootFolderContent(root, CShellTreeCtrl::kFiles);
    ASSERT_EQ(tree.topLevelItemCount(), 2) << root;
    QTreeWidgetItem* folder = tree.topLevelItem(1);
    EXPECT_EQ(folder->text(0), QString::fromUtf8("\xE5\x9C\xB0\xE5\xBD\xA2")) << root;
    // The path equals the one built without extra slashes, whichever form of the root was used.
    EXPECT_EQ(tree.GetItemPath(folder), terrain);
    EXPECT_EQ(folder->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator)
        << "a folder, not a file";

    // The file lies one level down, so selecting it also has to fill its folder.
    ASSERT_NE(tree.SetSel(survey), nullptr) << root;
    EXPECT_EQ(tree.GetSel(), survey);
    EXPECT_TRUE(fs::exists(tree.GetSel()));
    EXPECT_EQ(tree.currentItem()->text(0), QString::fromUtf8("\xE6\xB5\x8B\xE9\x87\x8F.dat"));
    ASSERT_NE(tree.SetSel(dir + "/Scripts/run.dat"), nullptr) << root;
    EXPECT_EQ(tree.GetSel(), dir + "/Scripts/run.dat") << root;

    tree.SetChecks(nullptr, true, false, 1, nullptr, nullptr);
    std::vector<QTreeWidgetItem*> checked;
    tree.GetChecks(checked, nullptr, false, true);
    std::vector<std::string> paths;
    tree.GetTreeFilePath(paths, checked);
    // Only the two top folders are returned, not the files below them that SetSel has already
    // brought into the tree.
    EXPECT_EQ(paths, (std::vector<std::string>{dir + "/Scripts", terrain})) << root;
  }
}

TEST_F(SmallControls, ShellTreeListsFiltersAndOpensPaths) {
  const std::string dir = FreshDir("tree");
  fs::create_directories(dir + "/Scripts/deep");
  fs::create_directories(dir + "/empty");
  Touch(dir + "/a.DAT");
  Touch(dir + "/b.txt");
  Touch(dir + "/.hidden.dat");
  Touch(dir + "/Scripts/run.dat");
  CShellTreeCtrl tree;
  tree.m_arFileExt = {".dat"};
  tree.AddRootFolderContent(dir, CShellTreeCtrl::kFiles);
  // The extension test ignores case, so a.DAT passes ".dat". b.txt fails it, and .hidden.dat is
  // left out because hidden files were not asked for.
  ASSERT_EQ(tree.topLevelItemCount(), 3);  // Scripts, empty, a.DAT
  // Folders come before files and case is ignored in sorting; by byte value "Scripts" would come
  // before "empty".
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "empty");
  EXPECT_EQ(tree.topLevelItem(1)->text(0), "Scripts");
  EXPECT_EQ(tree.topLevelItem(2)->text(0), "a.DAT");

  // The path is matched without regard to case, and the selection then reports the spelling on
  // disk.
  QTreeWidgetItem* run = tree.PopulateTree(dir + "/scripts/run.dat");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(tree.GetSel(), dir + "/Scripts/run.dat");
  // When part of a path is missing, the deepest folder that exists is returned instead of null.
  QTreeWidgetItem* partial = tree.PopulateTree(dir + "/Scripts/missing/x.dat");
  EXPECT_EQ(tree.GetItemPath(partial), dir + "/Scripts");
  EXPECT_EQ(tree.PopulateTree(""), nullptr);

  tree.SetChecks(nullptr, true, false, 1, nullptr, nullptr);
  std::vector<QTreeWidgetItem*> checked;
  tree.GetChecks(checked, nullptr, false, true);
  std::vector<std::string> paths;
  tree.GetTreeFilePath(paths, checked);
  // a.DAT is a top-level row too, but it is not among the returned paths.
  EXPECT_EQ(paths, (std::vector<std::string>{dir + "/empty", dir + "/Scripts"}));

  CShellTreeCtrl all;
  all.AddRootFolderContent(dir, CShellTreeCtrl::kFiles | CShellTreeCtrl::kHidden);
  // The extension list belongs to each tree and is empty here, so both folders and all three files
  // appear, the hidden one included.
  EXPECT_EQ(all.topLevelItemCount(), 5);
  CShellTreeCtrl folders;
  folders.AddRootFolderContent(dir, 0);
  ASSERT_EQ(folders.topLevelItemCount(), 2);
  // Without kFiles only folders are listed, and the expand mark depends on content: empty has
  // nothing to open, while Scripts holds deep.
  EXPECT_EQ(folders.topLevelItem(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
  EXPECT_EQ(folders.topLevelItem(1)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
}

}  // namespace
