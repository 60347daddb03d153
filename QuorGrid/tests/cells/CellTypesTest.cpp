/*
 * Exercises the grid's typed cells (combo, check, numeric, date, link, button, tree and rich
 * text), most of them through a CGridModel, with painting done into memory images. The Qt
 * application is built during static initialisation, before gtest runs a test. A typical test sets
 * the cell type, fetches the cell, casts it to its class and then edits, draws or clicks it. Click
 * tests on check and link cells draw first, because the points they click depend on where the cell
 * was last painted. The link opener, the function table and the list separator variable are shared
 * by the whole process, so the tests that set them also clear them.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <QImage>
#include <QPainter>
#include <QDateTime>
#include <QTextDocument>

#include "QuorGrid/grid/CGridModel.h"
#include "QuorGrid/grid/GridText.h"
#include "QuorGrid/grid/cells/CGridBtnCell.h"
#include "QuorGrid/grid/cells/CGridCellCheck.h"
#include "QuorGrid/grid/cells/CGridCellCheckCombo.h"
#include "QuorGrid/grid/cells/CGridCellCombo.h"
#include "QuorGrid/grid/cells/CGridCellRich.h"
#include "QuorGrid/grid/cells/CGridTreeCell.h"
#include "QuorGrid/grid/cells/CGridURLCell.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorStd/CStringOpr.h"
#include "QuorStd/ColorIndexTable.h"
#include "platform/NumText.h"

namespace {

// Fonts and painting need the application object.
const bool appMade = [] {
  // An unset and an empty variable are treated alike, and a platform chosen by the user is kept.
  // This has to happen before the application is constructed, because Qt picks its platform plugin
  // there.
  if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt keeps referring to argc and argv for as long as the application lives, so they are static
  // and outlast this lambda.
  static int argc = 1;
  static char name[] = "cells_tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  // Comes after the constructor because on Unix that constructor adopts the environment's locale,
  // which can change the decimal point used by the C number functions.
  plat::KeepNumericC();
  return true;
}();

// Stands in for the window that owns the grid. It records the notification codes in the order they
// arrive and answers only the end of a label edit with endAnswer: 0 lets the edit through, -1
// vetoes it. Other notifications get 0.
class Owner : public CGridOwner {
 public:
  LRESULT OnGridNotify(GV_NOTIFY& n) override {
    codes.push_back(n.hdr.code);
    return n.hdr.code == LVN_ENDLABELEDITW ? endAnswer : 0;
  }
  std::vector<int> codes;
  LRESULT endAnswer = 0;
};

// The image is thrown away; what the callers need is the state the cell keeps from being painted,
// such as m_rcLastDrawn. A failed ASSERT here leaves only this helper, so the test is marked as
// failed but its caller carries on.
void DrawCell(CGridModel& grid, int row, int col) {
  QImage img(400, 400, QImage::Format_RGB32);
  QPainter p(&img);
  QRect r;
  ASSERT_TRUE(grid.GetCellRect(row, col, &r));
  grid.GetCell(row, col)->Draw(&p, row, col, r);
}

TEST(CellTypes, CodesCreateTheTypedClasses) {
  CGridModel grid(3, 8);
  // Each code is also used as the column of its test cell, so every code in this table must stay
  // below the 8 columns of the grid.
  const std::pair<int, const char*> table[] = {{GRIDCELL_COMBO, "CGridCellCombo"},  {GRIDCELL_NUMERIC, "CGridCellNumeric"},
                                               {GRIDCELL_CHECK, "CGridCellCheck"},  {GRIDCELL_BUTTON, "CGridBtnCell"},
                                               {GRIDCELL_BUTTONCOMBO, "CGridBtnCellCombo"}, {GRIDCELL_DATETIME, "CGridCellDateTime"},
                                               {GRIDCELL_RICH, "CGridCellRich"}};
  for (const auto& [code, name] : table) {
    // The text goes in before the type changes, so that the check after the loop can show that the
    // conversion carries it over.
    grid.SetItemText(1, code, "keep");
    ASSERT_TRUE(grid.SetCellType(1, code, code)) << name;
    EXPECT_STREQ(grid.GetCell(1, code)->GetRuntimeClass()->m_lpszClassName, name);
    EXPECT_EQ(grid.GetCellType(1, code), code) << name;
  }
  EXPECT_EQ(grid.GetItemText(1, GRIDCELL_COMBO), "keep");
}

TEST(ComboCell, ColourEditorGetsTheMoreItemButTheOptionsNever) {
  CGridModel grid(2, 2);
  ASSERT_TRUE(grid.SetComboText(1, 1, "5", {"1", "5", "7"}, 2));
  auto* cell = dynamic_cast<CGridCellCombo*>(grid.GetCell(1, 1));
  ASSERT_NE(cell, nullptr);
  cell->SetType(3);
  QRect r;
  grid.GetCellRect(1, 1, &r);
  // Opening and closing the editor twice would reveal an extra item leaking into the cell's own
  // options; they must still be the three that were set.
  for (int i = 0; i < 2; ++i) {
    cell->Edit(1, 1, r, QPoint(), 0, 1);
    cell->OnEndEdit();
  }
  std::vector<std::string> options;
  cell->GetOptions(options);
  EXPECT_EQ(options, (std::vector<std::string>{"1", "5", "7"}));
  // The extra entry exists only in the list built for the editor. Passing that list in again
  // returns it unchanged, so the call can be repeated.
  const auto items = CGridCellCombo::ColourEditorItems(options);
  EXPECT_EQ(items, (std::vector<std::string>{"1", "5", "7", kMoreColoursItem}));
  EXPECT_EQ(CGridCellCombo::ColourEditorItems(items), items);  // never twice
}

TEST(ComboCell, ColourNamesAndFontCell) {
  // Index 0 has two names and the flag chooses between them; 256 and 257 have names of their own.
  // 12 reads as its plain number, while 300 is looked up as a colour and shown as an RGB string.
  EXPECT_EQ(CGridCellCombo::ColourIndexName(0, false), "随块");
  EXPECT_EQ(CGridCellCombo::ColourIndexName(0, true), "全亮");
  EXPECT_EQ(CGridCellCombo::ColourIndexName(256, false), "随层");
  EXPECT_EQ(CGridCellCombo::ColourIndexName(257, false), "关灯");
  EXPECT_EQ(CGridCellCombo::ColourIndexName(12, false), "12");
  EXPECT_EQ(CGridCellCombo::ColourIndexName(300, false),
            CStringOpr::GetRGBString(static_cast<uint32_t>(GetRGBByIndex(300, 0))));

  CGridModel grid(2, 2);
  grid.SetItemType(1, 1, 4);
  auto* font = dynamic_cast<CGridCellCombo*>(grid.GetCell(1, 1));
  ASSERT_NE(font, nullptr);
  QRect r;
  grid.GetCellRect(1, 1, &r);
  // The cell has no text yet, so starting the edit is what puts the default font name in.
  font->Edit(1, 1, r, QPoint(), 0, 1);
  EXPECT_EQ(font->GetText(), "Tahoma");
  font->SetShxFonts({"txt.shx", "Hztxt.SHX"});
  // The spelling differs in case from the list entry in both name and extension, so a match proves
  // that case is ignored. With the list emptied, the same text no longer counts as an SHX font.
  font->SetText("HZTXT.shx");
  EXPECT_TRUE(font->IsSelShxFont());
  font->SetShxFonts({});
  EXPECT_FALSE(font->IsSelShxFont());
}

TEST(ComboCell, NarrowCellDrawsNoButton) {
  CGridModel grid(2, 2);
  // Only the width is too small for the button. The row is 30 high, so the height cannot be the
  // reason that it is missing.
  grid.SetColumnWidth(1, 12);
  grid.SetRowHeight(1, 30);
  grid.SetComboText(1, 1, "x", {"x"}, 2);
  QImage img(200, 200, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and a stray one could be counted as the shadow colour.
  img.fill(Qt::white);
  QPainter p(&img);
  QRect r;
  grid.GetCellRect(1, 1, &r);
  grid.GetCell(1, 1)->Draw(&p, 1, 1, r);
  p.end();
  // The button's dark shadow edge never appears in a cell narrower than the button.
  int dark = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) dark += img.pixelColor(x, y) == QColor(0x69, 0x69, 0x69);
  EXPECT_EQ(dark, 0);
}

TEST(CheckCell, StateAndApplyToSelectedRows) {
  CGridModel grid(6, 3);
  Owner owner;
  grid.SetOwner(&owner);
  for (int r = 1; r < 5; ++r) grid.SetCheckText(r, 1, 0, "c", 1);
  grid.SetItemText(3, 1, "");
  ASSERT_TRUE(grid.SetCellType(3, 1, GRIDCELL_TEXT));  // a plain cell among the selected rows
  auto* cell = dynamic_cast<CGridCellCheck*>(grid.GetCell(1, 1));
  ASSERT_NE(cell, nullptr);
  // Nonzero states are stored as 1, so 5 reads back as 1.
  cell->SetCheckState(5);
  EXPECT_EQ(cell->GetCheck(), 1);
  cell->SetCheckState(0);

  // The selection is written straight into the map, under the key that CellKey builds. Row 2 is a
  // check cell left out on purpose, to show that unselected rows keep their state.
  for (int r : {1, 3, 4}) grid.m_SelectedCellMap[CGridModel::CellKey(r, 1)] = CCellID(r, 1);
  grid.m_idCurrentCell = CCellID(1, 1);
  // The check box placement and m_rcLastDrawn are read below, so the cell has to be painted first.
  DrawCell(grid, 1, 1);
  const QRect box = cell->GetCheckPlacement();
  // OnClick expects a point relative to the cell's top-left corner, while the placement is in grid
  // coordinates. For a cell drawn from (20, 30), a box centre at (28, 40) is clicked as (8, 10).
  cell->OnClick(QPoint(box.right() + 30, box.center().y()) - cell->m_rcLastDrawn.topLeft());
  EXPECT_EQ(cell->GetCheck(), 0) << "a click beside the box does nothing";
  // The new state of the clicked cell spreads to the selected check cells: row 4 follows it, and
  // the text cell in row 3 keeps its type.
  cell->OnClick(box.center() - cell->m_rcLastDrawn.topLeft());
  EXPECT_EQ(cell->GetCheck(), 1);
  EXPECT_EQ(cell->GetLastState(), 1);
  EXPECT_EQ(grid.GetCheckText(4, 1), 1);
  EXPECT_EQ(grid.GetCheckText(2, 1), 0) << "row 2 is not selected";
  EXPECT_EQ(grid.GetCellType(3, 1), GRIDCELL_TEXT);
  ASSERT_FALSE(owner.codes.empty());
  EXPECT_EQ(owner.codes.back(), LVN_ENDLABELEDITW);
}

TEST(NumericCell, LettersAreRefused) {
  CGridModel grid(2, 2);
  ASSERT_TRUE(grid.SetCellType(1, 1, GRIDCELL_NUMERIC));
  grid.SetItemText(1, 1, "12");
  // One letter refuses the whole entry: the call reports false and the stored text is left alone,
  // rather than the digits being kept.
  EXPECT_FALSE(grid.EndCellEdit(1, 1, "12a", 0x0D));
  EXPECT_EQ(grid.GetItemText(1, 1), "12");
  EXPECT_TRUE(grid.EndCellEdit(1, 1, "4711", 0x0D));
  EXPECT_EQ(grid.GetItemText(1, 1), "4711");
}

TEST(EndCellEdit, OwnerVetoKeepsTheOldText) {
  CGridModel grid(2, 2);
  Owner owner;
  grid.SetOwner(&owner);
  grid.SetItemText(1, 1, "old");
  // This answer reaches EndCellEdit through OnGridNotify, before the new text is stored. The same
  // edit passes once the answer is back to 0.
  owner.endAnswer = -1;
  EXPECT_FALSE(grid.EndCellEdit(1, 1, "new", 0x0D));
  EXPECT_EQ(grid.GetItemText(1, 1), "old");
  owner.endAnswer = 0;
  EXPECT_TRUE(grid.EndCellEdit(1, 1, "new", 0x0D));
  EXPECT_EQ(grid.GetItemText(1, 1), "new");
}

TEST(GridApplication, TheGridSeesTheApplicationWithoutLinkingQt) {
  // Checked first, so that a missing application is not mistaken for a fault in HasApplication.
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  EXPECT_TRUE(gridtext::HasApplication());
}

TEST(DateTimeCell, StylesGiveTheirTexts) {
  CGridCellDateTime date(0);
  // The QDateTime is in local time and the seconds are counted from the UTC epoch. The cell has to
  // convert back to local time, which makes the expected texts hold in whatever zone the test
  // runs. The day comes before the month.
  const int64_t t = QDateTime(QDate(2024, 3, 7), QTime(13, 5, 9)).toSecsSinceEpoch();
  date.SetTime(t);
  EXPECT_EQ(date.GetText(), "07/03/2024");
  CGridCellDateTime time(CGridCellDateTime::DTS_TIMEFORMAT);
  time.SetTime(t);
  EXPECT_EQ(time.GetText(), "13:05:09");
  // Style 4 gives neither the date nor the time text here: SetTime stores the value, which GetTime
  // returns, but leaves the text as it was.
  CGridCellDateTime other(4);
  other.SetText("kept");
  other.SetTime(t);
  EXPECT_EQ(other.GetText(), "kept");
  EXPECT_EQ(*other.GetTime(), t);
}

TEST(CheckComboCell, JoinsTickedItemsWithTheListSeparator) {
  // The separator is followed by a blank in the joined text: ticks 1, 0, 1 over A, B, C give "A;
  // C". With nothing ticked the result is empty, without a stray separator.
  setenv("QUORVID_LIST_SEPARATOR", ";", 1);
  EXPECT_EQ(CGridCellCheckCombo::JoinChecked({"A", "B", "C"}, {1, 0, 1}), "A; C");
  EXPECT_EQ(CGridCellCheckCombo::JoinChecked({"A", "B"}, {0, 0}), "");
  // An empty variable counts as not set and falls back to a semicolon and a blank.
  setenv("QUORVID_LIST_SEPARATOR", "", 1);
  EXPECT_EQ(CGridCellCheckCombo::ListSeparator(), "; ");
  unsetenv("QUORVID_LIST_SEPARATOR");
}

TEST(LinkCell, OnlyWebAndMailAddressesAreOpened) {
  // Pairs a word with the address to open, where an empty result means that it is refused. A bare
  // www name gets the http scheme, scheme and host are lowered in case, and brackets or a full
  // stop around the word are dropped. Refused are other schemes, a host preceded by user data,
  // http without its slashes, and mailto without a full mail address.
  const std::pair<const char*, const char*> table[] = {
      {"www.example.com", "http://www.example.com"},
      {"https://example.com/a?b=1", "https://example.com/a?b=1"},
      {"HTTP://Example.com", "http://example.com"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"(http://example.com/x).", "http://example.com/x"},
      {"file:///etc/passwd", ""},
      {"telnet://host", ""},
      {"ftp.example.com", ""},
      {"ftp://example.com", ""},
      {"gopher://x", ""},
      {"url:calc.exe", ""},
      {"javascript:alert(1)", ""},
      {"http://user:pw@evil.com", ""},
      {"http:evil", ""},
      {"mailto:nobody", ""},
  };
  for (const auto& [word, url] : table) EXPECT_EQ(CGridURLCell::NormaliseUrl(word), url) << word;
  // HasUrl searches a longer text for a marker, while NormaliseUrl judges a single word. Their
  // case rules differ: the upper-case http scheme in the table above is accepted there.
  EXPECT_TRUE(CGridURLCell::HasUrl("see www.x.org"));
  EXPECT_FALSE(CGridURLCell::HasUrl("WWW.X.ORG"));  // markers are case-sensitive
}

TEST(LinkCell, ClickOpensTheWordUnderThePoint) {
  std::vector<std::string> opened;
  CGridURLCell::SetOpener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  CGridModel grid(2, 2);
  grid.SetColumnWidth(1, 300);
  ASSERT_TRUE(grid.SetCellType(1, 1, PLAT_RUNTIME_CLASS(CGridURLCell)));
  // With left alignment the horizontal position of a character can be estimated from the cell's
  // left edge.
  grid.SetItemFormat(1, 1, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  grid.SetItemText(1, 1, "aaaa www.example.com bbbb");
  auto* cell = dynamic_cast<CGridURLCell*>(grid.GetCell(1, 1));
  ASSERT_NE(cell, nullptr);
  DrawCell(grid, 1, 1);
  const int w = cell->GetTextExtent(cell->GetText()).width();
  const double avg = static_cast<double>(w) / cell->GetText().size();
  // Aims at the middle of a character as if all were equally wide. The text has 25 characters and
  // the address takes indices 5 to 19, so 1 and 23 fall in the plain words and 8 inside the
  // address, each away from a word's edge.
  auto at = [&](int index) { return QPoint(static_cast<int>((index + 0.5) * avg), 5); };
  cell->OnClick(at(1));
  cell->OnClick(at(23));
  EXPECT_TRUE(opened.empty());
  cell->OnClick(at(8));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://www.example.com");

  cell->SetAutoLaunchUrl(false);
  cell->OnClick(at(8));
  EXPECT_EQ(opened.size(), 1u);
  cell->SetAutoLaunchUrl(true);
  grid.SetItemText(1, 1, "file:///bin/sh telnet://x");
  DrawCell(grid, 1, 1);
  // Clicks are swept over the text instead of aimed at a word, because at() still uses the average
  // width of the former text.
  for (int i = 0; i < 26; ++i) cell->OnClick(at(i));
  EXPECT_EQ(opened.size(), 1u) << "other schemes are never opened";
  EXPECT_FALSE(cell->Edit(1, 1, QRect(), QPoint(), 0, 'a'));
  // The opener holds a reference to the local list, so it must not stay installed after the test
  // returns.
  CGridURLCell::SetOpener(nullptr);
}

int g_buttonRuns = 0;
std::string g_buttonParam;
// Registered as a script function below. It leaves its results in globals, where the test reads
// how often it ran and which parameter arrived first.
void ButtonFunction() {
  ++g_buttonRuns;
  g_buttonParam = STDGlobeInfo()->GetParameter(0);
}

TEST(ButtonCell, LayoutAndClicks) {
  CGridModel grid(2, 2);
  CBtnDataBase data;
  // One call links both sides: the data base gets its grid, and the grid points back at the data
  // base.
  data.SetGrid(&grid);
  EXPECT_EQ(grid.m_pBtnDataBase, &data);
  grid.SetColumnWidth(1, 101);
  grid.SetRowHeight(1, 20);
  ASSERT_TRUE(grid.SetCellType(1, 1, GRIDCELL_BUTTON));
  auto* cell = dynamic_cast<CGridBtnCell*>(grid.GetCell(1, 1));
  ASSERT_NE(cell, nullptr);
  cell->SetBtnDataBase(&data);
  cell->SetCoords(1, 1);
  data.SetMargin(0, 0, 0);

  // Control 1 is refused with centre alignment, and control 4 even with left alignment. Control 2
  // is accepted although 0 and 1 were not set up; the count becomes 3 and slot 0 reads as type 0.
  EXPECT_FALSE(cell->SetupBtns(1, DFC_BUTTON, DFCS_BUTTONPUSH, CGridBtnCellBase::CTL_ALIGN_CENTER, 0, 0, "x"));
  EXPECT_FALSE(cell->SetupBtns(4, DFC_BUTTON, DFCS_BUTTONPUSH, CGridBtnCellBase::CTL_ALIGN_LEFT, 0, 0, "x"));
  ASSERT_TRUE(cell->SetupBtns(2, DFC_BUTTON, DFCS_BUTTONRADIO, CGridBtnCellBase::CTL_ALIGN_LEFT, 20, 0, "c"));
  EXPECT_EQ(cell->GetDrawCtlNbr(), 3);
  EXPECT_EQ(cell->GetDrawCtlType(0), 0u);

  // Two automatic push buttons without fixed controls share the width.
  cell->Reset();
  cell->SetCoords(1, 1);
  // Width 0 asks for automatic sizing. The ampersand makes O the hot key of this button; the next
  // caption has none, so 't' finds no match below.
  cell->SetupBtns(0, DFC_BUTTON, DFCS_BUTTONPUSH, CGridBtnCellBase::CTL_ALIGN_LEFT, 0, 0, "&One");
  cell->SetupBtns(1, DFC_BUTTON, DFCS_BUTTONPUSH, CGridBtnCellBase::CTL_ALIGN_LEFT, 0, 0, "Two");
  QRect rects[5];
  ASSERT_TRUE(cell->CalcDrawCtlRects(rects, 5, QRect(0, 0, 101, 20)));
  EXPECT_EQ(rects[0].width(), rects[1].width());
  // The odd pixel is not handed out: 101 shared by two buttons gives 50 each.
  EXPECT_EQ(rects[0].width(), 50);
  EXPECT_EQ(cell->HotKeyBtnMatch('o'), 0);
  EXPECT_EQ(cell->HotKeyBtnMatch('t'), -1);

  // A release outside after a press still releases; the command runs only through
  // the owner's function.
  cell->m_aryButtons = {"QC_OpenRunScript>/tmp/x", "two"};
  // The point (5, 5) lies in the first button, which is 50 wide. The release at (500, 500) hits
  // nothing, yet it must clear the pushed state and keep control 0 as the last one clicked.
  cell->OnClickDown(QPoint(5, 5));
  EXPECT_TRUE(cell->GetDrawCtlState(0) & DFCS_PUSHED);
  cell->OnClick(QPoint(500, 500));
  EXPECT_FALSE(cell->GetDrawCtlState(0) & DFCS_PUSHED);
  EXPECT_EQ(cell->GetLastCtlClicked(), 0);

  // The cell's own command is registered as well, under the same function. Had the grid run that
  // command directly, the counter would show it.
  STDGlobeInfo()->AddFunction("QC_OpenRunScript", &ButtonFunction);
  STDGlobeInfo()->AddFunction("OWNER_BUTTON", &ButtonFunction);
  g_buttonRuns = 0;
  grid.m_strBtnFunction.clear();
  EXPECT_EQ(grid.RunCellButton(1, 1), -1);
  EXPECT_EQ(g_buttonRuns, 0) << "no owner function: the cell's command never runs";
  grid.m_strBtnFunction = "OWNER_BUTTON";
  EXPECT_EQ(grid.RunCellButton(1, 1), 1);
  EXPECT_EQ(g_buttonRuns, 1);
  // The owner's function receives the button's command as plain text, including the part after the
  // separator.
  EXPECT_EQ(g_buttonParam, "QC_OpenRunScript>/tmp/x");
  // The function table outlives this test, so both names are removed again.
  STDGlobeInfo()->DelFunction("QC_OpenRunScript");
  STDGlobeInfo()->DelFunction("OWNER_BUTTON");
}

TEST(ButtonCell, RadioAndDisabledControls) {
  CGridBtnCell cell;
  cell.SetupBtns(0, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, CGridBtnCellBase::CTL_ALIGN_LEFT, 10, 0, "");
  cell.SetupBtns(1, DFC_BUTTON, DFCS_BUTTONRADIO, CGridBtnCellBase::CTL_ALIGN_LEFT, 10, 0, "");
  cell.SetupBtns(2, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_INACTIVE, CGridBtnCellBase::CTL_ALIGN_LEFT, 10, 0, "");
  // The radio controls of a cell act as one group: checking control 1 clears control 0.
  EXPECT_TRUE(cell.ClickedCellCtl(CGridBtnCellBase::kMsgUp, 1));
  EXPECT_TRUE(cell.GetDrawCtlState(1) & DFCS_CHECKED);
  EXPECT_FALSE(cell.GetDrawCtlState(0) & DFCS_CHECKED);
  // An inactive control refuses the press, so it never gets the pushed state.
  EXPECT_FALSE(cell.ClickedCellCtl(CGridBtnCellBase::kMsgDown, 2));
  EXPECT_FALSE(cell.GetDrawCtlState(2) & DFCS_PUSHED);
}

// Builds a small tree in rows 1 to 4, below the heading row 0: row 1 is the parent of rows 2 and
// 3, and row 4 is a second top-level row without children. Heights are set to 20 after the setup,
// so a hidden row (0) and a restored one (20) are easy to tell apart.
class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetColumnCount(2);
    grid.SetDefCellHeight(20);
    const uint8_t levels[] = {0x81, 0x82, 0x82, 0x81};
    ASSERT_TRUE(tree.TreeSetup(&grid, 0, 4, 1, levels, true, false));
    for (int r = 0; r < grid.GetRowCount(); ++r) grid.SetRowHeight(r, 20);
  }
  CGridModel grid;
  CTreeColumn tree;
};

TEST_F(TreeTest, CollapseHidesChildRows) {
  bool plus = false, minus = false;
  EXPECT_TRUE(tree.TreeCellHasPlusMinus(1, &plus, &minus, nullptr));
  EXPECT_TRUE(minus);
  // Collapsing keeps the rows in the grid and sets their height to 0. Row 4 is no child of row 1
  // and stays at 20; the second toggle brings the old height back.
  tree.TreeExpandCollapseToggle(1);
  EXPECT_TRUE(tree.TreeCellHasPlusMinus(1, &plus, &minus, nullptr));
  EXPECT_TRUE(plus);
  EXPECT_EQ(grid.GetRowHeight(2), 0);
  EXPECT_EQ(grid.GetRowHeight(3), 0);
  EXPECT_EQ(grid.GetRowHeight(4), 20);
  tree.TreeExpandCollapseToggle(1);
  EXPECT_EQ(grid.GetRowHeight(2), 20);
  auto* leaf = tree.TreeCell(4);
  ASSERT_NE(leaf, nullptr);
  // A row without children reports no sign, and the output pointers may be null.
  EXPECT_FALSE(tree.TreeCellHasPlusMinus(4, nullptr, nullptr, nullptr));
}

TEST_F(TreeTest, OutlineLevelsInsertAndDelete) {
  tree.TreeDisplayOutline(1);
  EXPECT_FALSE(tree.IsTreeRowDisplayed(2));
  EXPECT_TRUE(tree.IsTreeRowDisplayed(4));
  // 128 is deeper than the tree goes, so every level is shown again.
  tree.TreeDisplayOutline(128);
  EXPECT_TRUE(tree.IsTreeRowDisplayed(2));

  const uint8_t more[] = {2, 3, 3};
  // Position -1 appends at the end. The grid had 5 rows, so the branch starts at row 5 and the
  // count becomes 8; its rows fall under row 4.
  EXPECT_EQ(tree.InsertTreeBranch(more, 3, -1, false), 5);
  EXPECT_EQ(grid.GetRowCount(), 8);
  // Expanding one level of a row whose grandchildren were shown hides them.
  tree.TreeDataExpandOneLevel(4);
  EXPECT_TRUE(tree.IsTreeRowDisplayed(5));
  EXPECT_FALSE(tree.IsTreeRowDisplayed(6));
  // The row goes together with its descendants, rows 4 to 7, and the number removed is returned.
  // Row 0 is not part of the tree, so deleting there removes nothing.
  EXPECT_EQ(tree.DeleteTreeBranch(4, false), 4);
  EXPECT_EQ(grid.GetRowCount(), 4);
  EXPECT_EQ(tree.DeleteTreeBranch(0, false), 0);
}

TEST_F(TreeTest, IndentFollowsLevelAndFont) {
  auto* cell = dynamic_cast<CGridTreeCell*>(tree.TreeCell(2));
  ASSERT_NE(cell, nullptr);
  const int d = tree.GetDefTreeIndent();
  EXPECT_NE(d, 10) << "the indent comes from the font";
  const int m = static_cast<int>(cell->GetMargin());
  // At level 2 the indent is two font steps and two margins: a step of 8 and a margin of 3 would
  // give 22. Level 0 has neither an indent nor a sign to hit.
  EXPECT_EQ(cell->GetTreeIndent(), 2 * d + 2 * m);
  cell->SetLevel(0);
  EXPECT_EQ(cell->GetTreeIndent(), 0);
  EXPECT_FALSE(cell->TreeHitPlusMinus(QPoint(5, 5)));
}

TEST(RichCell, TypeStaysSevenAndPlainTextBecomesRtf) {
  CGridModel grid(2, 2);
  ASSERT_TRUE(grid.SetCellType(1, 1, GRIDCELL_RICH));
  CGridCellBase* cell = grid.GetCell(1, 1);
  cell->SetType(3);
  EXPECT_EQ(cell->GetType(), 7);
  cell->SetText("plain");
  EXPECT_EQ(cell->GetPlainText(), "plain");
  QTextDocument doc;
  // Going through a document turns the plain text into real RTF. The cell must read that back as
  // the same plain text, and the grid hands out the text, not the RTF source.
  CGridCellRich::SetRTF(&doc, "plain");
  const std::string rtf = CGridCellRich::GetRTF(&doc);
  EXPECT_TRUE(CGridCellRich::IsRtf(rtf));
  cell->SetText(rtf);
  EXPECT_EQ(cell->GetPlainText(), "plain");
  EXPECT_EQ(grid.GetItemText(1, 1, 0), "plain");
}

}  // namespace
