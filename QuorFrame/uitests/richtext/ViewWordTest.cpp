// The rich-text view typed into as a person would, alone as a pane and inside its frame:
// the placeholder guard, the size box, the effect and alignment buttons, the keys it
// takes before the control, the status panes and what it leaves in the settings file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <filesystem>
#include <memory>
#include <string>

#include "QuorCtrl/frame/CCustomTabCtrl.h"
#include "QuorCtrl/frame/CMainToolBar.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/CRunJSOffice.h"
#include "QuorFrame/CRunningScript.h"
#include "QuorFrame/ui/CFrameWord.h"
#include "QuorFrame/ui/COutputFrame.h"
#include "QuorFrame/ui/CViewWord.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "platform/Profile.h"

namespace {

// Red "(abc)" then black " tail" and a bold "B", as a document written elsewhere.
constexpr const char* kPlaceholderRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "\\f0\\cf1 (abc)\\cf0  tail \\b B\\b0}";

std::string Text(const CViewWord& v) { return v.GetRichEditCtrl().toPlainText().toStdString(); }

// The text colour at a position (0x00BBGGRR, black when the character has none).
unsigned ColorAt(const CViewWord& v, int pos) {
  QTextCursor c(v.GetRichEditCtrl().document());
  c.setPosition(pos);
  c.setPosition(pos + 1, QTextCursor::KeepAnchor);
  const QColor q = c.charFormat().foreground().style() == Qt::NoBrush
                       ? QColor(Qt::black)
                       : c.charFormat().foreground().color();
  return static_cast<unsigned>(q.red()) | (static_cast<unsigned>(q.green()) << 8) |
         (static_cast<unsigned>(q.blue()) << 16);
}

void SetCaret(CViewWord& v, int anchor, int pos = -1) {
  QTextCursor c = v.GetRichEditCtrl().textCursor();
  c.setPosition(anchor);
  c.setPosition(pos < 0 ? anchor : pos, QTextCursor::KeepAnchor);
  v.GetRichEditCtrl().setTextCursor(c);
}

class ViewWordPane : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    view = std::make_unique<CViewWord>();
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(500, 300);
    view->show();
    quortest::Settle();
  }
  void Type(const char* text) {
    QTest::keyClicks(&view->GetRichEditCtrl(), QString::fromUtf8(text));
    quortest::Settle();
  }
  std::unique_ptr<CViewWord> view;
};

TEST_F(ViewWordPane, TypedTextShowsAndPlaceholderTakesAtMostThreeCharacters) {
  Type("x=");
  view->OnCommand(CViewWord::ID_PLACEHOLDER);
  EXPECT_EQ(Text(*view), "x=()");
  EXPECT_EQ(ColorAt(*view, 2), 0x0000FFu);
  EXPECT_EQ(ColorAt(*view, 3), 0x0000FFu);
  Type("abc");
  EXPECT_EQ(Text(*view), "x=(abc)");
  // The typed characters are black: the placeholder's red stops at its marks.
  EXPECT_EQ(ColorAt(*view, 4), 0u);
  Type("d");
  EXPECT_EQ(Text(*view), "x=(abc)");
  EXPECT_EQ(ColorAt(*view, 2), 0x0000FFu);
  EXPECT_EQ(ColorAt(*view, 6), 0x0000FFu);
  // Outside the marks typing goes on freely.
  SetCaret(*view, 7);
  Type("defgh");
  EXPECT_EQ(Text(*view), "x=(abc)defgh");
}

TEST_F(ViewWordPane, RefusedFirstEditKeepsTheLoadedDocument) {
  ASSERT_TRUE(view->LoadRTF(kPlaceholderRtf));
  ASSERT_EQ(Text(*view), "(abc) tail B");
  SetCaret(*view, 4);  // between "c" and ")"
  Type("d");
  // The first keystroke after the load is refused; the document is as it was loaded.
  EXPECT_EQ(Text(*view), "(abc) tail B");
  EXPECT_EQ(ColorAt(*view, 0), 0x0000FFu);
  EXPECT_EQ(ColorAt(*view, 4), 0x0000FFu);
  EXPECT_EQ(ColorAt(*view, 6), 0u);
  QTextCursor bold(view->GetRichEditCtrl().document());
  bold.setPosition(11);
  bold.setPosition(12, QTextCursor::KeepAnchor);
  EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
  // The caret stays where the person typed, and a shorter edit there is taken.
  EXPECT_EQ(view->GetRichEditCtrl().textCursor().position(), 4);
  QTest::keyClick(&view->GetRichEditCtrl(), Qt::Key_Backspace);
  quortest::Settle();
  EXPECT_EQ(Text(*view), "(ab) tail B");
  // The guard's record is the plain text, not a serialised document.
  EXPECT_EQ(view->SavedText(), u"(ab) tail B");
}

TEST_F(ViewWordPane, EchoedTextCountsAsAccepted) {
  // Text written by the echo output, not typed: the first refused keystroke keeps it.
  view->ReplaceSel("k=");
  view->Replace("(x)", 1, CViewWord::kDefaultFace);
  ASSERT_EQ(Text(*view), "k=(x)");
  SetCaret(*view, 4);
  Type("yz");
  EXPECT_EQ(Text(*view), "k=(xyz)");
  Type("w");
  EXPECT_EQ(Text(*view), "k=(xyz)");
}

TEST_F(ViewWordPane, BlackParenthesesAndEarlierPairsAreNotLimited) {
  Type("(abcdefg)");
  EXPECT_EQ(Text(*view), "(abcdefg)");
  view->OnCommand(CViewWord::ID_PLACEHOLDER);
  Type("12345");
  // The red pair after the black one keeps three; the caret stays inside it.
  EXPECT_EQ(Text(*view), "(abcdefg)(123)");
  EXPECT_EQ(view->GetRichEditCtrl().textCursor().position(), 13);
  // The red pair lies before the caret: an edit at the end is not checked against it.
  SetCaret(*view, 14);
  Type("zz");
  EXPECT_EQ(Text(*view), "(abcdefg)(123)zz");
}

TEST_F(ViewWordPane, CtrlKeysReachTheViewAndEnterTheControl) {
  Type("one two");
  SetCaret(*view, 0, 3);
  QTest::keyClick(&view->GetRichEditCtrl(), Qt::Key_X, Qt::ControlModifier);
  quortest::Settle();
  EXPECT_EQ(Text(*view), " two");
  SetCaret(*view, 4);
  QTest::keyClick(&view->GetRichEditCtrl(), Qt::Key_V, Qt::ControlModifier);
  quortest::Settle();
  EXPECT_EQ(Text(*view), " twoone");
  QTest::keyClick(&view->GetRichEditCtrl(), Qt::Key_Z, Qt::ControlModifier);
  quortest::Settle();
  EXPECT_EQ(Text(*view), " two");
  QTest::keyClick(&view->GetRichEditCtrl(), Qt::Key_Y, Qt::ControlModifier);
  quortest::Settle();
  EXPECT_EQ(Text(*view), " twoone");
  // Enter is no command of the view: the control starts a new paragraph.
  QTest::keyClick(&view->GetRichEditCtrl(), Qt::Key_Return);
  Type("x");
  EXPECT_EQ(Text(*view), " twoone\nx");
}

TEST_F(ViewWordPane, OperationsThatNeedTheFrameDoNothingInAPane) {
  Type("abc");
  SetCaret(*view, 0, 3);
  view->DoBold();
  view->DoCenterAlign();
  view->DoBullet();
  EXPECT_EQ(view->GetToolBarFile(), nullptr);
  EXPECT_EQ(view->GetRulerBar(), nullptr);
  const CharFormat& cf = view->GetCharFormatSelection();
  EXPECT_EQ(cf.dwEffects & CharFormat::CFE_BOLD, 0u);
  EXPECT_EQ(view->GetParaFormatSelection().wAlignment, 1);
  // Indents need no bar.
  view->DoIndent();
  EXPECT_EQ(view->GetParaFormatSelection().dxStartIndent, 320);
}

TEST_F(ViewWordPane, DefaultFormatIsNinePointSongTi) {
  CharFormat cf;
  CViewWord::GetDefaultFormat(cf);
  EXPECT_EQ(cf.dwMask, 0xE000000Fu);
  EXPECT_EQ(cf.yHeight, 180);
  EXPECT_EQ(cf.szFaceName, "宋体");
  Type("a");
  SetCaret(*view, 0, 1);
  const CharFormat& now = view->GetCharFormatSelection();
  EXPECT_EQ(now.yHeight, 180);
  EXPECT_TRUE(now.dwMask & CharFormat::CFM_SIZE);
}

TEST_F(ViewWordPane, OutdentGoesToTheLastSmallerStopOrZero) {
  Type("para");
  struct Case {
    int start;
    std::vector<int> tabs;
    int outdent;
    int indent;
  };
  std::vector<int> all;
  for (int i = 1; i <= 32; ++i) all.push_back(100 * i);
  const Case cases[] = {
      {1000, {}, 0, 1320},
      // Unused entries read 0, so the last smaller entry is 0.
      {1000, {500, 800, 1200}, 0, 1200},
      {1000, all, 900, 1100},
  };
  for (const Case& c : cases) {
    PARAFORMAT pf;
    pf.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_TABSTOPS;
    pf.dxStartIndent = c.start;
    pf.cTabCount = static_cast<std::int16_t>(c.tabs.size());
    for (std::size_t i = 0; i < c.tabs.size(); ++i) pf.rgxTabs[i] = c.tabs[i];
    view->SetParaFormat(pf);
    view->DoOutdent();
    EXPECT_EQ(view->GetParaFormatSelection().dxStartIndent, c.outdent)
        << c.start << " " << c.tabs.size();
    pf.dwMask = PFM_STARTINDENT | PFM_OFFSET;
    view->SetParaFormat(pf);
    view->DoIndent();
    EXPECT_EQ(view->GetParaFormatSelection().dxStartIndent, c.indent)
        << c.start << " " << c.tabs.size();
  }
}

TEST_F(ViewWordPane, DestroyLeavesTheTableViewsZoomAlone) {
  const std::string sett = FrameGlobeInfo()->GetSettFile();
  std::filesystem::create_directories(std::filesystem::path(sett).parent_path());
  ASSERT_TRUE(plat::WriteProfileStrings(sett, "Quorsheet_Dialog", {{"ZoomView", "1.75"}}));
  view.reset();
  // A frame with its views goes too: it keeps its own placement, nothing of the table's.
  CFrameWord* frame = nullptr;
  CFrameWord::CreateFrame(frame, nullptr);
  ASSERT_NE(frame, nullptr);
  frame->setAttribute(Qt::WA_DontShowOnScreen);
  frame->AddNewView("1", "1");
  delete frame;
  std::string zoom;
  ASSERT_TRUE(plat::ReadProfileString(sett, "Quorsheet_Dialog", "ZoomView", zoom));
  EXPECT_EQ(zoom, "1.75");
  EXPECT_FALSE(plat::ProfileKeyNames(sett, CWndOpr::PlaceSection(CFrameWord::kPlaceKey)).empty());
}

// The view as a pane of an output window: the echo output finds it and writes into it,
// and what it wrote counts as accepted for the guard.
TEST(ViewWordEcho, EchoWritesIntoThePaneAndTheGuardKeepsIt) {
  quortest::WidgetApp();
  if (!STDGlobeInfo()->HasFunction("QC_echoText")) CRunJSOffice::init();
  auto frame = std::make_unique<COutputFrame>();
  auto* view = new CViewWord();
  frame->AddOutView(view, view, "Word");
  frame->setAttribute(Qt::WA_DontShowOnScreen);
  frame->resize(400, 200);
  frame->show();
  frame->Register("viewWordEchoWnd");
  RunningScript()->m_sRunWnd = "viewWordEchoWnd";
  quortest::Settle();
  STDGlobeInfo()->RunFunction("QC_echoText", {"L=", "", ""});
  view->Replace("()", 1, CViewWord::kDefaultFace);
  STDGlobeInfo()->RunFunction("QC_echoText", {"(1234)", "c=255,0,0", ""});
  RunningScript()->m_sRunWnd.clear();
  EXPECT_EQ(Text(*view), "L=()(1234)");
  EXPECT_EQ(ColorAt(*view, 4), 0x0000FFu);
  // A keystroke into the echoed red pair that already holds four is refused.
  SetCaret(*view, 6);
  QTest::keyClicks(&view->GetRichEditCtrl(), QStringLiteral("x"));
  quortest::Settle();
  EXPECT_EQ(Text(*view), "L=()(1234)");
}

class FrameWordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    CFrameWord::CreateFrame(frame, nullptr);
    ASSERT_NE(frame, nullptr);
    frame->setAttribute(Qt::WA_DontShowOnScreen);
    frame->resize(800, 500);
    view = frame->ActiveWordView();
    ASSERT_NE(view, nullptr);
    quortest::Settle();
  }
  void TearDown() override { delete frame; }
  void Type(const char* text) {
    QTest::keyClicks(&view->GetRichEditCtrl(), QString::fromUtf8(text));
    quortest::Settle();
  }
  void Click(CMainToolBar* bar, int id) {
    QAction* a = bar->GetButton(id);
    ASSERT_NE(a, nullptr) << id;
    QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton);
    quortest::Settle();
  }
  QComboBox* SizeBox() const { return frame->m_wndToolBarFile->m_wndCombo; }
  CFrameWord* frame = nullptr;
  CViewWord* view = nullptr;
};

TEST_F(FrameWordTest, FrameHasItsBarsAndFirstTab) {
  EXPECT_EQ(frame->m_nTabCtrlID, 0x7551);
  EXPECT_EQ(frame->m_wndTabCtrl->GetItemCount(), 1);
  EXPECT_EQ(view->m_bInFrame, 1);
  EXPECT_EQ(view->GetToolBarFile(), frame->m_wndToolBarFile);
  EXPECT_EQ(view->GetToolBarEdit(), frame->m_wndToolBarEdit);
  EXPECT_EQ(view->GetRulerBar(), frame->m_wndRulerBar);
  ASSERT_EQ(SizeBox()->count(), 20);
  EXPECT_EQ(SizeBox()->itemText(0).toStdString(), "0.5");
  EXPECT_EQ(SizeBox()->itemText(1).toStdString(), "1");
  EXPECT_EQ(SizeBox()->itemText(19).toStdString(), "10");
  EXPECT_EQ(frame->m_wndToolBarEdit->m_wndEdit->text().toStdString(), "0.67");
  // The program's one name, then the web address (no setting names another here).
  EXPECT_EQ(frame->windowTitle().toStdString(), "Quordoc https://www.quorvid.com");
  for (int id : {CViewWord::ID_FILE_NEW, CViewWord::ID_FILE_OPEN, CViewWord::ID_FILE_SAVE,
                 CViewWord::ID_IMPORT_EXCEL, CViewWord::ID_CLOSE, CViewWord::ID_CUT,
                 CViewWord::ID_DICT, CViewWord::ID_HELP})
    EXPECT_NE(frame->MenuCommand(id), nullptr) << id;
}

TEST_F(FrameWordTest, EffectButtonsFollowTheButtonNotTheSelection) {
  Type("abc");
  SetCaret(*view, 0, 3);
  Click(frame->m_wndToolBarEdit, CViewWord::ID_BOLD);
  EXPECT_TRUE(frame->m_wndToolBarEdit->IsButtonChecked(CViewWord::ID_BOLD));
  EXPECT_EQ(view->GetCharFormatSelection().dwEffects & CharFormat::CFE_BOLD, CharFormat::CFE_BOLD);
  // Only "a" bold now; the button (checked) turns it off for the whole selection.
  SetCaret(*view, 0, 1);
  SetCaret(*view, 1, 3);
  view->OnCommand(CViewWord::ID_BOLD);
  SetCaret(*view, 0, 3);
  EXPECT_FALSE(view->GetCharFormatSelection().dwMask & CharFormat::CFM_BOLD);  // mixed
  const bool checked = frame->m_wndToolBarEdit->IsButtonChecked(CViewWord::ID_BOLD);
  Click(frame->m_wndToolBarEdit, CViewWord::ID_BOLD);
  EXPECT_NE(frame->m_wndToolBarEdit->IsButtonChecked(CViewWord::ID_BOLD), checked);
  const CharFormat& cf = view->GetCharFormatSelection();
  EXPECT_TRUE(cf.dwMask & CharFormat::CFM_BOLD);
  EXPECT_EQ((cf.dwEffects & CharFormat::CFE_BOLD) != 0, !checked);

  Click(frame->m_wndToolBarEdit, CViewWord::ID_SUPERSCRIPT);
  EXPECT_TRUE(view->GetCharFormatSelection().dwEffects & CharFormat::CFE_SUPERSCRIPT);
  Click(frame->m_wndToolBarEdit, CViewWord::ID_SUBSCRIPT);
  const CharFormat& sub = view->GetCharFormatSelection();
  EXPECT_TRUE(sub.dwEffects & CharFormat::CFE_SUBSCRIPT);
  EXPECT_FALSE(sub.dwEffects & CharFormat::CFE_SUPERSCRIPT);
  EXPECT_FALSE(frame->m_wndToolBarEdit->IsButtonChecked(CViewWord::ID_SUPERSCRIPT));

  Click(frame->m_wndToolBarEdit, CViewWord::ID_BLUE);
  EXPECT_EQ(ColorAt(*view, 1), 0xFF0000u);
  EXPECT_TRUE(frame->m_wndToolBarEdit->IsButtonChecked(CViewWord::ID_BLUE));
  Click(frame->m_wndToolBarEdit, CViewWord::ID_BLUE);
  EXPECT_EQ(ColorAt(*view, 1), 0u);
}

TEST_F(FrameWordTest, AlignmentAndListsFromTheBars) {
  Type("one");
  QTest::keyClick(&view->GetRichEditCtrl(), Qt::Key_Return);
  Type("two");
  SetCaret(*view, 0, 7);
  Click(frame->m_wndToolBarFile, CViewWord::ID_CENTER);
  EXPECT_EQ(view->GetParaFormatSelection().wAlignment, 3);
  EXPECT_TRUE(frame->m_wndToolBarFile->IsButtonChecked(CViewWord::ID_CENTER));
  EXPECT_FALSE(frame->m_wndToolBarFile->IsButtonChecked(CViewWord::ID_LEFT));
  // The checked button's alignment again does nothing (and unchecks nothing).
  Click(frame->m_wndToolBarFile, CViewWord::ID_CENTER);
  EXPECT_TRUE(frame->m_wndToolBarFile->IsButtonChecked(CViewWord::ID_CENTER));
  EXPECT_EQ(view->GetParaFormatSelection().wAlignment, 3);
  Click(frame->m_wndToolBarFile, CViewWord::ID_RIGHT);
  EXPECT_EQ(view->GetParaFormatSelection().wAlignment, 2);

  Click(frame->m_wndToolBarEdit, CViewWord::ID_NUMBER_LIST);
  QTextDocument* doc = view->GetRichEditCtrl().document();
  ASSERT_NE(doc->begin().textList(), nullptr);
  EXPECT_EQ(doc->begin().textList()->format().style(), QTextListFormat::ListDecimal);
  EXPECT_EQ(doc->begin().textList()->itemText(doc->begin().next()).toStdString(), "2.");
  EXPECT_TRUE(frame->m_wndToolBarEdit->IsButtonChecked(CViewWord::ID_NUMBER_LIST));
  Click(frame->m_wndToolBarEdit, CViewWord::ID_NUMBER_LIST);
  EXPECT_EQ(doc->begin().textList(), nullptr);
  Click(frame->m_wndToolBarEdit, CViewWord::ID_BULLET);
  ASSERT_NE(doc->begin().textList(), nullptr);
  EXPECT_EQ(doc->begin().textList()->format().style(), QTextListFormat::ListDisc);
}

TEST_F(FrameWordTest, SizeBoxInDrawingUnits) {
  Type("abcd");
  SetCaret(*view, 0, 2);
  quortest::Settle();
  // A 9-point selection shows as 1.8.
  EXPECT_EQ(SizeBox()->currentText().toStdString(), "1.8");
  struct Case {
    const char* typed;
    int twips;
  } cases[] = {{"2.5", 250}, {"1.8", 180}, {"0.67", 67}};
  for (const Case& c : cases) {
    SizeBox()->lineEdit()->clear();
    QTest::keyClicks(SizeBox()->lineEdit(), QString::fromUtf8(c.typed));
    quortest::Settle();
    EXPECT_EQ(view->GetCharFormatSelection().yHeight, c.twips) << c.typed;
    // The box keeps the text as typed.
    EXPECT_EQ(SizeBox()->currentText().toStdString(), c.typed);
  }
  // Choosing from the list applies the entry.
  SizeBox()->setCurrentIndex(9);
  emit SizeBox()->activated(9);
  quortest::Settle();
  EXPECT_EQ(view->GetCharFormatSelection().yHeight, 500);
  // The rest of the text kept its size.
  SetCaret(*view, 2, 4);
  EXPECT_EQ(view->GetCharFormatSelection().yHeight, 180);
}

TEST_F(FrameWordTest, StatusPanesCountFromZeroAtTheSelectionEnd) {
  Type("ab cd");
  QTest::keyClick(&view->GetRichEditCtrl(), Qt::Key_Return);
  Type("xyz");
  SetCaret(*view, 0, 8);
  quortest::Settle();
  ASSERT_EQ(frame->m_aStatusPanes.size(), 2u);
  EXPECT_EQ(frame->m_aStatusPanes[0]->text().toStdString(), "行:1,列:2");
  EXPECT_EQ(frame->m_aStatusPanes[1]->text().toStdString(), "所选字数:8");
}

TEST_F(FrameWordTest, NewTabIsNamedByTheTabCountAndCloseHides) {
  frame->MenuCommand(CViewWord::ID_FILE_NEW)->trigger();
  quortest::Settle();
  ASSERT_EQ(frame->m_wndTabCtrl->GetItemCount(), 2);
  EXPECT_EQ(frame->m_wndTabCtrl->GetItemText(1), "1");
  EXPECT_NE(frame->ActiveWordView(), view);
  frame->show();
  frame->MenuCommand(CViewWord::ID_CLOSE)->trigger();
  EXPECT_FALSE(frame->isVisible());
  CFrameWord* again = frame;
  CFrameWord::CreateFrame(again, nullptr);
  EXPECT_EQ(again, frame);
  EXPECT_TRUE(frame->isVisible());
}

TEST_F(FrameWordTest, OpenAndSaveGoThroughTheFileChooser) {
  plat::UiRecorder rec;
  plat::ScopedUiHost host(&rec);
  const std::string dir = quortest::FreshDir("frameword_files");
  const std::string in = dir + "/in.rtf", out = dir + "/out.rtf";
  quortest::WriteFile(in, kPlaceholderRtf);
  rec.fileDialogAnswers.push_back({false, {}});
  view->OnCommand(CViewWord::ID_FILE_OPEN);
  EXPECT_EQ(Text(*view), "");
  rec.fileDialogAnswers.push_back({true, {in}});
  view->OnCommand(CViewWord::ID_FILE_OPEN);
  EXPECT_EQ(Text(*view), "(abc) tail B");
  rec.fileDialogAnswers.push_back({true, {out}});
  view->OnCommand(CViewWord::ID_FILE_SAVE);
  ASSERT_EQ(rec.fileDialogs.size(), 3u);
  EXPECT_TRUE(rec.fileDialogs[0].open);
  EXPECT_FALSE(rec.fileDialogs[2].open);
  EXPECT_EQ(rec.fileDialogs[2].filter, "RTF 格式 (*.rtf)|*.rtf||");
  const std::string saved = quortest::ReadFile(out);
  EXPECT_EQ(saved.rfind("{\\rtf", 0), 0u);
  EXPECT_NE(saved.find("tail"), std::string::npos);
  // Opened content counts as accepted for the guard.
  SetCaret(*view, 4);
  Type("d");
  EXPECT_EQ(Text(*view), "(abc) tail B");
}

}  // namespace
