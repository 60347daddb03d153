/*
 * Drives the colour, font, layer and line type editors as live widgets and checks both what they
 * show and what they hand back. The CadEditors fixture gives the tests a Qt application and a
 * UiRecorder whose messages can be counted. A list test fills the public members, calls
 * OninitList, edits cells by mouse, keys or direct calls, then calls UpdateParam and compares
 * m_fonts or m_layers. Where a cell opens a modal dialog, the answer has to be queued with
 * OnNextModal before the click.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>

#include "QuorCtrl/cad/CFontCtrl.h"
#include "QuorCtrl/cad/CLayerCtrl.h"
#include "QuorCtrl/cad/CSelLinetypeDlg.h"
#include "QuorCtrl/cad/CSetColorDlg.h"
#include "QuorStd/ColorIndexTable.h"
#include "platform/Folders.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "../CtrlTestUtil.h"

namespace {

// GoogleTest builds a new fixture for each test, so ui_ starts without messages from earlier ones.
class CadEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before a widget is constructed, so this has to stay in
    // SetUp, ahead of the test bodies.
    quortest::WidgetApp();
    plat::SetUiHost(&ui_);
  }
  void TearDown() override {
    quortest::ReleaseHeldButtons();
    // The host is held by address and ui_ dies with the fixture, so it is unhooked here.
    plat::SetUiHost(nullptr);
  }
  plat::UiRecorder ui_;
};

// pos counts row by row, 24 cells to a row in the large pane; it is not range-checked.
QPoint CellCentre(const CColorPaneBase& pane, int pos) {
  return pane.Cells()[size_t(pos)].rect.center();
}

// Runs act on the next modal dialog that opens (as a person would answer it).
void OnNextModal(std::function<void(QWidget*)> act) {
  // The click that opens the dialog blocks in the dialog's event loop, and the timer fires inside
  // that loop. Queue the action first, or nothing will answer. If no modal dialog is up after 50
  // ms, act is not run.
  QTimer::singleShot(50, [act] {
    QWidget* w = QApplication::activeModalWidget();
    if (w) act(w);
  });
}

// The point is in viewport coordinates, so clicks must go to the list's viewport() and not to the
// list itself.
QPoint CellPoint(QTableWidget& t, int row, int col) {
  return t.visualRect(t.model()->index(row, col)).center();
}

}  // namespace

namespace {

TEST_F(CadEditors, ColorPaneCellsHoldTheIndexTableLayout) {
  CColorPane grid;
  // Ten rows of 24 cells; position is row * 24 + column.
  ASSERT_EQ(grid.Cells().size(), 240u);
  EXPECT_EQ(grid.Cells()[0].index, 18);
  // In the upper rows the checked cells fit a step of 10 per column and -2 per row: row 4, column
  // 23 gives 18 - 8 + 230 = 240.
  EXPECT_EQ(grid.Cells()[4 * 24 + 23].index, 240);
  EXPECT_EQ(grid.Cells()[9 * 24 + 23].index, 249);
  EXPECT_EQ(grid.Cells()[5 * 24 + 0].rect.top(), 12 * 5 + 2 + 6);
  CQuickColorPane quick;
  ASSERT_EQ(quick.Cells().size(), 14u);
  EXPECT_EQ(quick.Cells()[9].index, 250);
  EXPECT_EQ(quick.Cells()[1].rect.left(), 25);

  // What a person sees: cell (0,0) painted in index 18's colour.
  grid.resize(grid.sizeHint());
  const QImage img = grid.grab().toImage();
  // The painted pixel is compared with the index table itself, so a cell with the right index but
  // the wrong colour fails.
  EXPECT_EQ(img.pixelColor(CellCentre(grid, 0)), ColorOfRef(std::uint32_t(GetRGBByIndex(18, 0))));
}

TEST_F(CadEditors, ColorDialogShowsAndReturnsValues) {
  {
    CSetColorDlg dlg;
    dlg.m_nColorIndex = -3;
    dlg.show();
    // An index of -3 is shown as 256.
    EXPECT_EQ(dlg.m_editIndex->text(), "256");
    EXPECT_FALSE(dlg.m_btnByLayer->isVisible());
    EXPECT_TRUE(dlg.m_btnTrueColor->isVisible());
  }
  {
    CSetColorDlg dlg;  // ByBlock is no answer without the options
    dlg.show();
    dlg.m_btnOK->click();
    EXPECT_EQ(dlg.result(), plat::IDOK);
    // OK on an untouched dialog returns 1.
    EXPECT_EQ(dlg.m_nColorIndex, 1);
  }
  struct Case {
    const char* rgb;
    int trueColor, byLayer, expected;
  } cases[] = {{"255,0,0", 1, 0, 1},
               {"255,0,1", 1, 0, 257 + 0x0100FF},
               {"255 0 1", 0, 0, 7},
               {"255,0,1", 0, 1, 256}};
  for (const Case& c : cases) {
    CSetColorDlg dlg;
    dlg.m_bTrueColor = c.trueColor;
    dlg.m_bShowByLayerBlock = c.byLayer;
    dlg.show();
    dlg.m_editRGB->setText(c.rgb);
    // setText does not emit editingFinished, so the signal is sent by hand to make the dialog take
    // the text.
    emit dlg.m_editRGB->editingFinished();
    dlg.m_btnOK->click();
    EXPECT_EQ(dlg.m_nColorIndex, c.expected) << c.rgb;
  }
}

TEST_F(CadEditors, ColorDialogPanesSelectAndClearEachOther) {
  CSetColorDlg dlg;
  dlg.show();
  quortest::Settle();
  // Row 1, column 1 is cell 25, which holds index 26.
  QTest::mouseClick(dlg.m_grid, Qt::LeftButton, {}, CellCentre(*dlg.m_grid, 24 + 1));
  EXPECT_EQ(dlg.m_nColorIndex, 26);
  EXPECT_EQ(dlg.m_editIndex->text(), "26");
  EXPECT_EQ(dlg.m_preview->m_crColor, std::uint32_t(GetRGBByIndex(26, 0)));
  EXPECT_EQ(dlg.m_grid->SelectedCell(), 25);
  QTest::mouseClick(dlg.m_quick, Qt::LeftButton, {}, CellCentre(*dlg.m_quick, 2));
  EXPECT_EQ(dlg.m_nColorIndex, 3);
  // The two panes share one choice: a click in one must clear the mark in the other, or two cells
  // would look selected.
  EXPECT_EQ(dlg.m_grid->SelectedCell(), -1);
  EXPECT_EQ(dlg.m_quick->SelectedCell(), 2);
  // Two moves: the pointer may already stand where a previous window left it, and a
  // move to the same place reports nothing.
  QTest::mouseMove(dlg.m_quick, CellCentre(*dlg.m_quick, 1));
  QTest::mouseMove(dlg.m_quick, CellCentre(*dlg.m_quick, 0));
  // Hovering fills the labels only. They describe index 1 while the choice is still index 3, as
  // the green swatch below confirms.
  EXPECT_EQ(dlg.m_staticIndex->text().toStdString(), "索引颜色：1");
  EXPECT_EQ(dlg.m_staticRGB->text().toStdString(), "RGB：255, 0, 0");
  // The swatch shows the chosen colour.
  const QImage img = dlg.m_preview->grab().toImage();
  EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), QColor(0, 255, 0));
  // A double click chooses and closes.
  quortest::DoubleClick(dlg.m_grid, Qt::LeftButton, {}, CellCentre(*dlg.m_grid, 0));
  EXPECT_EQ(dlg.result(), plat::IDOK);
  // The double click replaces the earlier choice of 3 before the dialog closes.
  EXPECT_EQ(dlg.m_nColorIndex, 18);
}

// In lamp mode the two special buttons carry other captions and the first returns a value of its
// own, with true colours on or off.
TEST_F(CadEditors, ColorDialogLampModeReturnsLightsOff) {
  for (int trueColor : {1, 0}) {
    CSetColorDlg dlg;
    dlg.m_bLampMode = 1;
    dlg.m_bTrueColor = trueColor;
    dlg.show();
    EXPECT_TRUE(dlg.m_btnByLayer->isVisible());
    EXPECT_EQ(dlg.m_btnByLayer->text().toStdString(), "关灯");
    EXPECT_EQ(dlg.m_btnByBlock->text().toStdString(), "全亮");
    dlg.m_btnByLayer->click();
    dlg.m_btnOK->click();
    // Lights off is 257, which equals 257 + 0, the coding of a true-colour black.
    EXPECT_EQ(dlg.m_nColorIndex, 257) << "true colours " << trueColor;
  }
  CSetColorDlg dlg;
  dlg.m_bLampMode = 1;
  dlg.show();
  quortest::DoubleClick(dlg.m_btnByBlock, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), plat::IDOK);
  // The second button keeps the value 0, and a double click on it also closes the dialog.
  EXPECT_EQ(dlg.m_nColorIndex, 0);
}

TEST_F(CadEditors, ColorDialogRefusesANonNumericIndex) {
  CSetColorDlg dlg;
  dlg.m_nColorIndex = 5;
  dlg.show();
  dlg.m_editIndex->setText("red");
  dlg.m_btnOK->click();
  // result() is 0 until the dialog is finished, so this together with isVisible shows that OK was
  // refused.
  EXPECT_EQ(dlg.result(), 0) << "the dialog stays open";
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(ui_.messages.size(), 1u);
  // The refused text does not touch the index the caller passed in.
  EXPECT_EQ(dlg.m_nColorIndex, 5);
}

namespace {

// bByUser and sByName have no column in the list. They get marked values so that a test can see
// whether UpdateParam carries them through.
JFont Style(const char* tag, const char* font, const char* big, double h) {
  JFont f(tag, std::string(tag) + "S", font, big, h, 0.7);
  f.bByUser = 1;
  f.sByName = std::string("by-") + tag;
  return f;
}

}  // namespace

TEST_F(CadEditors, FontListEditsSizesAndKeepsUnshownFields) {
  CFontCtrl list;
  list.resize(600, 200);
  // The font lists and styles are set before OninitList, which builds the rows from them.
  list.m_arShxFont = {"txt.shx", "simplex.shx"};
  list.m_arBigFont = {"hztxt.shx"};
  list.m_fonts.push_back(Style("T1", "txt.shx", "hztxt.shx", 3.0));
  // More digits than the cell shows; the last check needs them to notice a value read back from
  // rounded text.
  list.m_fonts.push_back(Style("T2", "simplex.shx", "", 2.123456789));
  list.OninitList();
  list.show();
  quortest::Settle();
  const int widths[6] = {96, 96, 133, 133, 60, 77};
  // The six widths add up to 595 for a list 600 wide.
  for (int c = 0; c < 6; ++c) EXPECT_EQ(list.columnWidth(c), widths[c]) << c;
  EXPECT_EQ(list.CellText(0, 4), "3");
  EXPECT_EQ(list.CellText(0, 5), "0.7");

  std::vector<std::tuple<int, int, std::string>> changes;
  list.onCellChanged = [&](int r, int c, const std::string& t) { changes.emplace_back(r, c, t); };
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellPoint(list, 0, 4));
  ASSERT_TRUE(list.m_pEdit->isVisible());
  // The surrounding spaces are to be trimmed before the text is stored and reported.
  list.m_pEdit->setText("  12.5 ");
  QTest::keyClick(list.m_pEdit, Qt::Key_Return);
  EXPECT_FALSE(list.m_pEdit->isVisible());
  EXPECT_EQ(list.CellText(0, 4), "12.5");
  // One edit gives one notification, with row, column and the trimmed text.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], std::make_tuple(0, 4, std::string("12.5")));

  ASSERT_EQ(list.UpdateParam(), 1);
  ASSERT_EQ(list.m_fonts.size(), 2u);
  // UpdateParam writes the edited height, while the fields without a column come over from the old
  // record.
  EXPECT_DOUBLE_EQ(list.m_fonts[0].Height, 12.5);
  EXPECT_EQ(list.m_fonts[0].bByUser, 1);
  EXPECT_EQ(list.m_fonts[0].sByName, "by-T1");
  // A size shown rounded keeps its full value when it was not edited.
  EXPECT_DOUBLE_EQ(list.m_fonts[1].Height, 2.123456789);
}

TEST_F(CadEditors, FontListRejectsTextThatIsNoNumber) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {{"1.2.3", false}, {"-.5", false}, {"abc", false}, {".", false},
               {"5.", true},     {"-", true},    {"", true},     {"-12", true}};
  for (const Case& c : cases) EXPECT_EQ(CFontCtrl::IsDecimalText(c.text), c.accepted) << c.text;
  EXPECT_TRUE(CFontCtrl::IsIntegerText("-12"));
  EXPECT_FALSE(CFontCtrl::IsIntegerText("1-2"));

  CFontCtrl list;
  list.resize(600, 200);
  list.m_fonts.push_back(Style("T1", "txt.shx", "hztxt.shx", 3.0));
  list.OninitList();
  list.show();
  quortest::Settle();
  list.StartEdit(0, 5);
  list.m_pEdit->setText("1.2.3");
  // EditData returns 0 on bad text and leaves the box open for correction.
  EXPECT_EQ(list.EditData(), 0);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].text, "Please input number!");
  EXPECT_TRUE(list.m_pEdit->isVisible());
  list.m_fonts.clear();
  // The edit box still holds "1.2.3", so UpdateParam has to stop before it rebuilds m_fonts. Had
  // it gone on, the emptied vector would hold the row again.
  EXPECT_EQ(list.UpdateParam(), 0);
  EXPECT_TRUE(list.m_fonts.empty()) << "a rejected value leaves the styles alone";
}

TEST_F(CadEditors, FontListDownWrapsAndBigFontPlaceholdersBecomeEmpty) {
  CFontCtrl list;
  list.resize(600, 200);
  list.m_arShxFont = {"txt.shx"};
  list.m_arBigFont = {"hztxt.shx"};
  list.m_fonts.push_back(Style("T1", "txt.shx", "hztxt.shx", 3.0));
  list.m_fonts.push_back(Style("T2", "txt.shx", "hztxt.shx", 3.0));
  list.OninitList();
  list.show();
  quortest::Settle();
  list.StartEdit(1, 1);
  list.m_pEdit->setText("Renamed");
  // Down stores the text and opens the same column one row further; from the last row it wraps to
  // row 0.
  QTest::keyClick(list.m_pEdit, Qt::Key_Down);
  EXPECT_EQ(list.CellText(1, 1), "Renamed");
  EXPECT_EQ(list.currentRow(), 0);
  EXPECT_TRUE(list.m_pEdit->isVisible());
  EXPECT_EQ(list.m_nEditCol, 1);
  QTest::keyClick(list.m_pEdit, Qt::Key_Return);

  // A font that is no SHX file takes no big font.
  list.StartEdit(0, 2);
  ASSERT_TRUE(list.m_pFontCombo->isVisible());
  int tt = -1;
  for (int i = 0; i < list.m_pFontCombo->count() && tt < 0; ++i)
    if (list.m_pFontCombo->itemData(i).toInt() & CFontPreviewCombo::kTrueTypeFlag) tt = i;
  // A machine without TrueType fonts has no such entry, so one is added to make the test
  // independent of what is installed.
  if (tt < 0) {
    list.m_pFontCombo->addItem("SomeTrueType", CFontPreviewCombo::kTrueTypeFlag);
    tt = list.m_pFontCombo->count() - 1;
  }
  list.m_pFontCombo->setCurrentIndex(tt);
  ASSERT_EQ(list.EditData(), 1);
  // The expected text is loaded through the list's own language object, so the check holds in
  // whatever language that object uses.
  const std::string none = list.m_language.LoadString("IDS_B_BIG_FONT_INFO");
  // Choosing a TrueType font replaces the big font at once, and StartEdit then refuses to open
  // that cell.
  EXPECT_EQ(list.CellText(0, 3), none);
  list.StartEdit(0, 3);
  EXPECT_FALSE(list.m_pFontCombo->isVisible()) << "no big font to choose";
  // Back to an SHX font: the big font is to be chosen.
  list.StartEdit(0, 2);
  list.m_pFontCombo->setCurrentText("txt.shx");
  ASSERT_EQ(list.EditData(), 1);
  // Going back to an SHX font does not bring "hztxt.shx" back; another placeholder asks for a
  // choice.
  EXPECT_EQ(list.CellText(0, 3), list.m_language.LoadString("IDS_B_BIG_FONT_INFO_SEL"));

  ASSERT_EQ(list.UpdateParam(), 1);
  // The cell still shows that placeholder, and UpdateParam must turn it into an empty name. Row 1
  // was not touched and keeps its big font.
  EXPECT_EQ(list.m_fonts[0].BigFontName, "") << "a placeholder is no font file";
  EXPECT_EQ(list.m_fonts[1].BigFontName, "hztxt.shx");
  EXPECT_EQ(list.m_fonts[1].StyleName, "Renamed");
}

TEST_F(CadEditors, FontCellKeepsAFontThatIsNotInstalled) {
  CFontCtrl list;
  list.resize(600, 200);
  list.m_arShxFont = {"txt.shx", "simplex.shx"};
  list.m_arBigFont = {"hztxt.shx"};
  // Drawings from other machines: SHX fonts and a TrueType face that are not here.
  list.m_fonts.push_back(Style("T1", "hztxtx.shx", "gbcbig.shx", 3.0));
  list.m_fonts.push_back(
      Style("T2", "\xE6\x96\xB9\xE6\xAD\xA3\xE4\xBB\xBF\xE5\xAE\x8B_GBK", "", 2.5));
  // Differs from the installed "txt.shx" in case only.
  list.m_fonts.push_back(Style("T3", "TXT.SHX", "hztxt.shx", 2.5));
  list.OninitList();
  list.show();
  quortest::Settle();
  struct Case {
    int row, col;
    std::string shown;
  } cases[] = {{0, 2, "hztxtx.shx"},
               {0, 3, "gbcbig.shx"},
               {1, 2, "\xE6\x96\xB9\xE6\xAD\xA3\xE4\xBB\xBF\xE5\xAE\x8B_GBK"},
               {2, 2, "txt.shx"}};  // an installed font is found whatever its case
  for (const Case& c : cases) {
    // Open the cell, then click another one: nothing was chosen, nothing changes.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellPoint(list, c.row, c.col));
    ASSERT_TRUE(list.m_pFontCombo->isVisible()) << c.row << "," << c.col;
    // A font missing from the installed lists is still offered under its own name, otherwise
    // opening the cell would silently pick another one.
    EXPECT_EQ(list.m_pFontCombo->currentText().toStdString(), c.shown);
    // Clicking the height column closes the combo box and opens the edit box there, which Escape
    // then closes without a change.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellPoint(list, c.row, 4));
    EXPECT_FALSE(list.m_pFontCombo->isVisible());
    QTest::keyClick(list.m_pEdit, Qt::Key_Escape);
  }
  ASSERT_EQ(list.UpdateParam(), 1);
  EXPECT_EQ(list.m_fonts[0].FontName, "hztxtx.shx");
  EXPECT_EQ(list.m_fonts[0].BigFontName, "gbcbig.shx");
  EXPECT_EQ(list.m_fonts[1].FontName, "\xE6\x96\xB9\xE6\xAD\xA3\xE4\xBB\xBF\xE5\xAE\x8B_GBK");
  // The combo box showed the installed spelling "txt.shx", but with nothing chosen the record
  // keeps its own.
  EXPECT_EQ(list.m_fonts[2].FontName, "TXT.SHX");
  EXPECT_EQ(list.m_fonts[2].BigFontName, "hztxt.shx");
}

namespace {

// WALL carries values the list has no column for, such as LineView, bLocked and sByName, to see
// whether they survive. AXIS is the plain layer that the colour and line type tests edit.
JLayerArray SampleLayers() {
  JLayerArray layers;
  JLayer a("WALL", "墙", 1, "DASHED", "custom.lin");
  a.LineView = "__ __";
  a.bByUser = 1;
  a.sByName = "BASE";
  a.bLocked = 1;
  layers.push_back(a);
  layers.push_back(JLayer("AXIS", "轴线", 3, "CENTER"));
  return layers;
}

}  // namespace

TEST_F(CadEditors, LayerListKeepsRecordsAndEditsNamesInPlace) {
  CLayerCtrl list;
  list.resize(800, 200);
  list.m_layers = SampleLayers();
  list.OninitList();
  list.show();
  quortest::Settle();
  const int widths[4] = {160, 266, 100, 266};
  // The widths add up to 792 for a list 800 wide.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(list.columnWidth(c), widths[c]) << c;

  // Column 1 is the Name field; columns 2 and 3 are the colour and the line type.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellPoint(list, 0, 1));
  ASSERT_TRUE(list.m_pEdit->isVisible());
  EXPECT_EQ(list.m_pEdit->text().toStdString(), "墙");
  list.m_pEdit->setText("外墙");
  // UpdateParam with the edit box open stores the typed name.
  ASSERT_EQ(list.UpdateParam(), 1);
  ASSERT_EQ(list.m_layers.size(), 2u);
  const JLayer& a = list.m_layers[0];
  EXPECT_EQ(a.Name, "外墙");
  // The rest of the record must come through an edit of the name unchanged, the line file
  // included.
  EXPECT_EQ(a.LineFile, "custom.lin");
  EXPECT_EQ(a.LineView, "__ __");
  EXPECT_EQ(a.bByUser, 1);
  EXPECT_EQ(a.sByName, "BASE");
  EXPECT_EQ(a.bLocked, 1);
  EXPECT_EQ(a.Color, 1);

  // The colour cell shows a swatch of its colour.
  const QRect cell = list.visualRect(list.model()->index(1, 2));
  const QImage img = list.viewport()->grab().toImage();
  // Row 1 has colour 3, which is green; the sample is taken 8 pixels from the cell's left edge.
  EXPECT_EQ(img.pixelColor(cell.left() + 8, cell.center().y()), QColor(0, 255, 0));
}

TEST_F(CadEditors, LayerListRejectsColourThatIsNoNumber) {
  CLayerCtrl list;
  list.m_layers = SampleLayers();
  list.OninitList();
  // SetCellText goes past the colour dialog, so UpdateParam's own check is what is tested.
  list.SetCellText(1, 2, "green");
  EXPECT_EQ(list.UpdateParam(), 0);
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(list.m_layers[1].Color, 3) << "the layers stay as they were";
}

TEST_F(CadEditors, LayerListTakesOnlyColoursALayerCanHave) {
  // Accepted are 1 to 255 and 257 to 16777472, which is 257 + 16777215. 0 and 256 are values the
  // colour dialog can return, but a layer cannot have them.
  struct Case {
    const char* text;
    bool taken;
  } cases[] = {{"0", false},        {"256", false}, {"-1", false}, {"999999999", false},
               {"16777473", false}, {"1", true},    {"255", true}, {"257", true},
               {"16777472", true}};  // 257 + white: the last true colour
  for (const Case& c : cases) {
    // ui_ lives for the whole test, so messages of the previous case have to go before the count
    // below.
    ui_.messages.clear();
    CLayerCtrl list;
    list.m_layers = SampleLayers();
    list.OninitList();
    list.SetCellText(1, 2, c.text);
    EXPECT_EQ(list.UpdateParam(), c.taken ? 1 : 0) << c.text;
    EXPECT_EQ(ui_.messages.size(), c.taken ? 0u : 1u) << c.text;
    // A refused text leaves the sample colour 3; an accepted one is stored as its number.
    EXPECT_EQ(list.m_layers[1].Color, c.taken ? std::stoi(c.text) : 3) << c.text;
  }
}

TEST_F(CadEditors, LayerListColourAndLineTypeThroughTheirDialogs) {
  CLayerCtrl list;
  list.resize(800, 200);
  list.m_layers = SampleLayers();
  JLayer lt;
  lt.LineType = "HIDDEN";
  lt.LineView = "- - -";
  list.m_lineTypes.push_back(lt);
  list.OninitList();
  list.show();
  quortest::Settle();

  OnNextModal([](QWidget* w) {
    auto* dlg = dynamic_cast<CSetColorDlg*>(w);
    ASSERT_NE(dlg, nullptr);
    // The dialog opens on the colour of the clicked cell.
    EXPECT_EQ(dlg->m_nColorIndex, 3);
    // Cell 4 of the quick pane holds index 5.
    QTest::mouseClick(dlg->m_quick, Qt::LeftButton, {}, dlg->m_quick->Cells()[4].rect.center());
    dlg->m_btnOK->click();
  });
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellPoint(list, 1, 2));
  // The click above returns only after the dialog has closed, so the cell can be read right away.
  EXPECT_EQ(list.CellText(1, 2), "5");

  OnNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellPoint(list, 1, 2));
  EXPECT_EQ(list.CellText(1, 2), "5") << "cancel leaves the cell";

  OnNextModal([](QWidget* w) {
    auto* dlg = dynamic_cast<CSelLinetypeDlg*>(w);
    ASSERT_NE(dlg, nullptr);
    // The layer's line type CENTER is not among m_lineTypes, so no row is selected and OK stays
    // disabled until one is.
    EXPECT_FALSE(dlg->m_btnOK->isEnabled()) << "CENTER is not offered";
    dlg->m_list->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(dlg->m_btnOK->isEnabled());
    dlg->m_btnOK->click();
  });
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, CellPoint(list, 1, 3));
  EXPECT_EQ(list.CellText(1, 3), "HIDDEN");
  ASSERT_EQ(list.UpdateParam(), 1);
  EXPECT_EQ(list.m_layers[1].LineType, "HIDDEN");
  // The description travels with the chosen name; the old one must not stay beside HIDDEN.
  EXPECT_EQ(list.m_layers[1].LineView, "- - -");
  EXPECT_EQ(list.m_layers[1].Color, 5);
}

TEST_F(CadEditors, LineTypeChooserSelectsIgnoringCaseAndReadsTheFile) {
  const std::string lin = plat::ProcessTempDir() + "/chooser.lin";
  std::ofstream(lin) << ";; *comment, not a line type\n*DASHED,Dashed __ __\nA,.5,-.25\n"
                     << "*HIDDEN,Hidden - - -\n";
  {
    CSelLinetypeDlg dlg;
    dlg.m_layer.LineType = "hidden";
    dlg.m_layer.LineFile = lin;
    dlg.show();
    // Continuous, DASHED and HIDDEN: the note and the pattern line add no row.
    ASSERT_EQ(dlg.m_list->topLevelItemCount(), 3);
    EXPECT_EQ(dlg.m_list->topLevelItem(0)->text(0), "Continuous");
    // The layer's "hidden" finds the file's entry, and from here on the file's spelling is used,
    // also in the returned layer.
    EXPECT_EQ(dlg.m_staticType->text(), "HIDDEN");
    EXPECT_TRUE(dlg.m_btnOK->isEnabled());
    dlg.m_btnOK->click();
    EXPECT_EQ(dlg.result(), plat::IDOK);
    EXPECT_EQ(dlg.m_layer.LineType, "HIDDEN");
    EXPECT_EQ(dlg.m_layer.LineView, "Hidden - - -");
    EXPECT_EQ(dlg.m_layer.LineFile, lin);
  }
  {
    // No match: no row, OK disabled, so the layer never receives an empty line type.
    CSelLinetypeDlg dlg;
    dlg.m_layer.LineType = "ZIGZAG";
    dlg.m_layer.LineFile = plat::ProcessTempDir() + "/missing.lin";
    JLayer lt;
    lt.LineType = "DOT";
    lt.LineView = ". . .";
    dlg.m_lineTypes.push_back(lt);
    dlg.show();
    // The box falls back to a default name when the layer's file is missing.
    EXPECT_EQ(dlg.m_editFile->text(), "acadiso.lin");
    // The offered row comes from m_lineTypes alone, without the Continuous entry that reading a
    // file adds.
    ASSERT_EQ(dlg.m_list->topLevelItemCount(), 1);
    EXPECT_FALSE(dlg.m_btnOK->isEnabled());
    // Called directly, because click() does nothing on a disabled button; OnOK has to refuse by
    // itself when no row is selected.
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(dlg.m_layer.LineType, "ZIGZAG");
    // A double click returns that row.
    QTreeWidgetItem* row = dlg.m_list->topLevelItem(0);
    const QRect r = dlg.m_list->visualItemRect(row);
    // A single click selects the row first, and the double click then confirms it.
    QTest::mouseClick(dlg.m_list->viewport(), Qt::LeftButton, {}, r.center());
    quortest::DoubleClick(dlg.m_list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(dlg.result(), plat::IDOK);
    EXPECT_EQ(dlg.m_layer.LineType, "DOT");
    EXPECT_EQ(dlg.m_layer.LineView, ". . .");
  }
}

}  // namespace
