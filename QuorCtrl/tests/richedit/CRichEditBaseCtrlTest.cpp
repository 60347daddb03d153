/*
 * Checks the base rich edit from loading to display: RTF and text going in and out, character and
 * paragraph formats, searching, replacing, the search dialogs and appending. A typical test puts
 * in a known text, selects a character range, calls one operation and reads the result from the
 * document or through the matching query. The format queries answer 1 for set, 0 for not set and
 * -1 for a selection whose parts differ, so the chosen ranges matter as much as the calls.
 * Messages the control shows are collected in ui.messages, where the tests read them.
 */
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTextList>
#include <filesystem>

#include "QuorCtrl/richedit/CRichEditBaseCtrl.h"
#include "QuorTestUtil.h"
#include "RichEditTestUtil.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;
using richtest::FormatOf;
using richtest::Select;

namespace {

const std::string kFixture = std::string(QUOR_TEST_SOURCE_DIR) + "/richedit/fixtures/report.rtf";
const char kZhongWen[] = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文

// LoadRTF takes a string as a file path and a byte vector as the content itself; this turns a
// literal into the second form.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class RichEditBase : public richtest::RichTest {};

TEST_F(RichEditBase, LoadsAnRtfFileAndShowsItsRuns) {
  CRichEditBaseCtrl e;
  e.resize(500, 200);
  ASSERT_TRUE(e.LoadRTF(kFixture));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(e.toPlainText().toStdString(), std::string("Plain Bold and RedRedRed text.\n") + kZhongWen);
  EXPECT_EQ(FormatOf(e, "Bold").fontWeight(), QFont::Bold);
  EXPECT_NE(FormatOf(e, "Plain").fontWeight(), QFont::Bold);
  EXPECT_EQ(FormatOf(e, "RedRedRed").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(FormatOf(e, "RedRedRed").fontPointSize(), 24.0);
  const QTextCharFormat zh = FormatOf(e, QString::fromUtf8(kZhongWen));
  EXPECT_EQ(zh.foreground().color(), QColor(0, 0, 255));
  EXPECT_EQ(zh.fontFamilies().toStringList().value(0).toStdString(), "\xE5\xAE\x8B\xE4\xBD\x93");
  // The mask drops the vertical flags, so that just the horizontal alignment is compared.
  EXPECT_EQ(e.document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

  // What a person sees: red letters on the first line, blue ones on the second.
  e.show();
  quortest::Settle(50);
  const QImage img = e.viewport()->grab().toImage();
  // The pixel counts are lower bounds, not exact figures, because glyph shapes and smoothing
  // depend on the fonts of the machine.
  EXPECT_GT(richtest::CountPixels(img, richtest::IsRed), 40);
  EXPECT_GT(richtest::CountPixels(img, richtest::IsBlue), 20);
  EXPECT_GT(richtest::CountPixels(img, richtest::IsDark), 40);
}

TEST_F(RichEditBase, RtfAndPlainTextRoundTripThroughStringsAndFiles) {
  CRichEditBaseCtrl e;
  ASSERT_TRUE(e.LoadRTF(kFixture));
  // Large enough for several of the rich edit's stream blocks, with CJK and a character
  // outside the basic plane.
  QTextCursor c(e.document());
  c.movePosition(QTextCursor::End);
  std::string big;
  // Each round adds two characters in 6 bytes, so the loop makes 6000 characters or 18000 bytes of
  // UTF-8. The character added after it takes 4 bytes in UTF-8 and two units in a QString.
  for (int i = 0; i < 3000; ++i) big += kZhongWen;
  big += "\xF0\x9F\x98\x80";
  c.insertText(QString::fromStdString(big));

  std::string rtf;
  e.GetRTF(rtf, true);
  // With a start position of 0, rfind can match at the very beginning or not at all, which makes
  // this a test for the prefix.
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  // This byte opens the first of the two CJK characters in UTF-8, so finding it would mean that
  // they were written raw instead of escaped.
  EXPECT_EQ(rtf.find('\xE4'), std::string::npos) << "RTF stays 7-bit";

  CRichEditBaseCtrl back;
  ASSERT_TRUE(back.SetRTF(rtf));
  EXPECT_EQ(back.toPlainText(), e.toPlainText());
  EXPECT_EQ(FormatOf(back, "Bold").fontWeight(), QFont::Bold);
  EXPECT_EQ(FormatOf(back, "RedRedRed").foreground().color(), QColor(255, 0, 0));
  std::string again;
  back.GetRTF(again, true);
  // Saving the reloaded content must give the same bytes again. That also catches formats lost on
  // the way, which a comparison of the plain text would miss.
  EXPECT_EQ(again, rtf);

  std::string plain;
  e.GetRTF(plain, false);
  EXPECT_EQ(plain, e.toPlainText().toStdString());
  EXPECT_NE(plain.find("\xF0\x9F\x98\x80"), std::string::npos);

  const std::string dir = quortest::FreshDir("richedit_rt");
  ASSERT_TRUE(e.WriteRTF(dir + "/out.rtf", true));
  ASSERT_TRUE(e.WriteRTF(dir + "/out.txt", false));
  EXPECT_EQ(quortest::ReadFile(dir + "/out.rtf"), rtf);
  EXPECT_EQ(quortest::ReadFile(dir + "/out.txt"), plain);
  CRichEditBaseCtrl fromFile;
  ASSERT_TRUE(fromFile.LoadRTF(dir + "/out.rtf"));
  EXPECT_EQ(fromFile.toPlainText(), e.toPlainText());
  // The same call takes a file without an RTF header and loads it as plain text.
  ASSERT_TRUE(fromFile.LoadRTF(dir + "/out.txt"));
  EXPECT_EQ(fromFile.toPlainText(), e.toPlainText());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RichEditBase, BytesStreamStraightIn) {
  struct Case {
    std::string bytes, text;
  };
  // Each row pairs the bytes fed in with the text expected. In the third the header is accepted in
  // capitals, and the group around "up" loses its markup, which leaves "upper". The control holds
  // "old" before each load, so the empty row also shows that loading no bytes empties the text.
  const Case cases[] = {
      {"", ""},
      {"{\\rtf", "{\\rtf"},  // five characters are not enough to be RTF
      {"{\\RTF1 {\\b up}per}", "upper"},
      {"\xD6\xD0\xCE\xC4 gbk", std::string(kZhongWen) + " gbk"},  // not UTF-8: code page 936
      {std::string(kZhongWen) + "\n\xF0\x9F\x98\x80", std::string(kZhongWen) + "\n\xF0\x9F\x98\x80"},
  };
  const std::string tmp = plat::ProcessTempDir();
  for (const Case& k : cases) {
    CRichEditBaseCtrl e;
    e.setPlainText("old");
    e.LoadRTF(Bytes(k.bytes));
    EXPECT_EQ(e.toPlainText().toStdString(), k.text) << k.bytes;
  }
  for (const char* dir : {"/tmp", tmp.c_str()})
    EXPECT_FALSE(fs::exists(std::string(dir) + "/~QrQcTemp000000.rtf"));
  // Broken RTF: refused as a whole but never a crash; what could be read is shown.
  CRichEditBaseCtrl e;
  EXPECT_FALSE(e.SetRTF(std::string("{\\rtf1 {\\b half")));
  // insert puts the header in front of the 300 braces, which gives 301 open groups that never
  // close, a test of deep nesting. The reference it returns points into a temporary that lives
  // until the call ends.
  EXPECT_FALSE(e.SetRTF(std::string(300, '{').insert(0, "{\\rtf1")));
}

TEST_F(RichEditBase, FileFailuresShowAMessageAndKeepTheContent) {
  CRichEditBaseCtrl e;
  e.setPlainText("kept");
  const std::string dir = quortest::FreshDir("richedit_err");
  EXPECT_FALSE(e.LoadRTF(dir + "/missing.rtf"));
  EXPECT_FALSE(e.LoadRTF(dir));
  EXPECT_FALSE(e.WriteRTF(dir + "/no/such/folder/x.rtf"));
  // The messages stand in the order of the three calls: missing file, folder instead of a file,
  // target folder that does not exist. ASSERT ends the test on a wrong count, since the lines
  // below index the list.
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].text, "Invalid filename.");
  EXPECT_EQ(ui.messages[1].text, "Invalid filename.");
  EXPECT_EQ(ui.messages[2].text, "Failed to save document.");
  EXPECT_EQ(e.toPlainText(), "kept");
}

TEST_F(RichEditBase, CharacterToggles) {
  CRichEditBaseCtrl e;
  e.setPlainText("abcdefgh");
  Select(e, 0, 4);
  e.SetBold();
  Select(e, 2, 6);  // half bold
  EXPECT_EQ(e.IsBold(), -1);
  // On a mixed selection the toggle sets the format everywhere: 0 to 4 was bold, so now 0 to 6 is.
  // The next toggle clears 2 to 6 and leaves 0 to 2 bold.
  e.SetBold();
  EXPECT_EQ(e.IsBold(), 1);
  EXPECT_EQ(FormatOf(e, "f").fontWeight(), QFont::Bold);
  e.SetBold();
  EXPECT_EQ(e.IsBold(), 0);
  Select(e, 0, 2);
  EXPECT_EQ(e.IsBold(), 1);  // outside the toggled range bold stays

  using Toggle = void (CRichEditBaseCtrl::*)();
  using Query = int (CRichEditBaseCtrl::*)() const;
  // Member pointers pair each toggle with its query, so one loop puts them all through the same
  // sequence of off, on, mixed and off again.
  const std::pair<Toggle, Query> effects[] = {
      {&CRichEditBaseCtrl::SetItalic, &CRichEditBaseCtrl::IsItalic},
      {&CRichEditBaseCtrl::SetUnderlined, &CRichEditBaseCtrl::IsUnderlined},
      {&CRichEditBaseCtrl::SetStrikeout, &CRichEditBaseCtrl::IsStrikeout},
      {&CRichEditBaseCtrl::SetProtected, &CRichEditBaseCtrl::IsProtected},
      {&CRichEditBaseCtrl::SetLink, &CRichEditBaseCtrl::IsLinked},
  };
  for (const auto& [set, is] : effects) {
    Select(e, 4, 8);
    EXPECT_EQ((e.*is)(), 0);
    (e.*set)();
    EXPECT_EQ((e.*is)(), 1);
    // The range straddles the edge at 4: character 3 lacks the effect and character 4 has it,
    // hence -1.
    Select(e, 3, 5);
    EXPECT_EQ((e.*is)(), -1);
    Select(e, 4, 8);
    (e.*set)();
    EXPECT_EQ((e.*is)(), 0);
  }

  Select(e, 0, 8);
  e.SetFontName(std::string(40, 'F'));
  // Of the 40 characters given, 31 are kept.
  EXPECT_EQ(e.GetFontName(), std::string(31, 'F'));
  e.SetFontSize(12);
  EXPECT_EQ(e.GetFontSize(), 12);
  // Twenty twips make a point, so 12 points are 240.
  EXPECT_EQ(FormatOf(e, "a").fontPointSize() * 20, 240);
  Select(e, 0, 2);
  e.SetFontSize(10);
  e.SetFontName("Other");
  Select(e, 0, 8);
  // The first two characters now differ from the other six in size and name; a mixed selection
  // reports 0 and an empty name, not the value of its first character.
  EXPECT_EQ(e.GetFontSize(), 0);
  EXPECT_EQ(e.GetFontName(), "");
  e.SetColour(0x0000FF);  // red in the low byte
  EXPECT_EQ(FormatOf(e, "c").foreground().color(), QColor(255, 0, 0));
}

TEST_F(RichEditBase, ParagraphAlignmentAndBullets) {
  CRichEditBaseCtrl e;
  e.setPlainText("one\ntwo\nthree");
  // With nothing selected, paragraph calls act on the paragraph that holds the caret.
  Select(e, 0, 0);
  EXPECT_EQ(e.IsLeft(), 1);
  e.SetCenter();
  EXPECT_EQ(e.IsCentered(), 1);
  EXPECT_EQ(e.IsLeft(), 0);
  Select(e, 0, 5);  // two paragraphs that differ
  EXPECT_EQ(e.IsCentered(), -1);
  // Neither paragraph is right-aligned, yet the answer is -1 and not 0: for alignment, -1 says
  // that the selected paragraphs differ from one another.
  EXPECT_EQ(e.IsRight(), -1);
  e.SetRight();
  EXPECT_EQ(e.IsRight(), 1);
  e.SetJustify();
  EXPECT_EQ(e.IsJustified(), 1);
  EXPECT_EQ(e.document()->findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignLeft);

  EXPECT_EQ(e.IsBulleted(), 0);
  e.SetBullet();
  EXPECT_EQ(e.IsBulleted(), 1);
  EXPECT_NE(e.document()->findBlockByNumber(1).textList(), nullptr);
  EXPECT_EQ(e.document()->findBlockByNumber(2).textList(), nullptr);
  // The paragraphs start at 0, 4 and 8, so a selection up to 10 reaches into the third, which has
  // no bullet.
  Select(e, 0, 10);
  EXPECT_EQ(e.IsBulleted(), -1);
  Select(e, 0, 5);
  e.SetBullet();
  EXPECT_EQ(e.IsBulleted(), 0);
}

TEST_F(RichEditBase, FindWrapsOnceThenStartsAgain) {
  CRichEditBaseCtrl e;
  e.setPlainText("ab x ab y ab z ab");  // matches at 0, 5, 10, 15
  // From 7 the search finds 10 and 15, wraps to 0 and 5, and then fails instead of giving 10
  // again. That failure is what ends the loop below.
  Select(e, 7, 7);
  std::vector<int> found;
  while (e.FindTextSimple("AB", 0, 0)) found.push_back(e.textCursor().selectionStart());
  EXPECT_EQ(found, (std::vector<int>{10, 15, 0, 5}));
  // This closes the finished sequence. The selection still lies on the match at 5, so the next
  // search gives 10.
  e.TextNotFound("ab");
  ASSERT_TRUE(e.FindTextSimple("ab", 0, 0));  // a new sequence from the selection
  EXPECT_EQ(e.textCursor().selectionStart(), 10);
  EXPECT_FALSE(e.FindTextSimple("AB", 1, 0)) << "case-sensitive";
  e.TextNotFound("");
  e.setPlainText("abc ab");
  EXPECT_TRUE(e.FindTextSimple("ab", 0, 1));
  // The "ab" at 0 is part of "abc" and is passed over.
  EXPECT_EQ(e.textCursor().selectionStart(), 4) << "whole word";
}

TEST_F(RichEditBase, ReplaceAndReplaceAllAreUndoable) {
  CRichEditBaseCtrl e;
  e.setPlainText("cat dog cat bird cat");
  Select(e, 0, 3);
  e.OnReplaceSel("cat", 1, 0, 0, "lion");
  EXPECT_EQ(e.toPlainText(), "lion dog cat bird cat");
  EXPECT_EQ(e.GetSelText(), "cat") << "the next match is selected";
  EXPECT_TRUE(e.Undo());
  EXPECT_EQ(e.toPlainText(), "cat dog cat bird cat");

  Select(e, 0, 0);
  // The search has to go on behind each replacement: started again at its beginning, it would find
  // "cat" inside "cats" without end.
  e.OnReplaceAll("cat", "cats", 0, 0);  // the replacement holds the text it replaces
  EXPECT_EQ(e.toPlainText(), "cats dog cats bird cats");
  EXPECT_TRUE(e.Undo());
  EXPECT_EQ(e.toPlainText(), "cat dog cat bird cat") << "one step for all replacements";
  EXPECT_TRUE(e.Redo());
  EXPECT_EQ(e.toPlainText(), "cats dog cats bird cats");

  e.OnReplaceAll("zebra", "x", 0, 0);
  EXPECT_EQ(e.toPlainText(), "cats dog cats bird cats");
}

TEST_F(RichEditBase, FindAndReplaceDialogs) {
  CRichEditBaseCtrl e;
  e.setPlainText("first line\nsecond");
  Select(e, 6, 14);  // "line" and the start of the next line
  e.DoEditFind("Find in report");
  QDialog* find = e.FindDialog();
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->windowTitle(), "Find in report");
  auto edits = find->findChildren<QLineEdit*>();
  ASSERT_FALSE(edits.empty());
  // The selection covers "line" at 6 to 10, the line break and "sec"; the proposal stops at the
  // break.
  EXPECT_EQ(edits[0]->text(), "line") << "only the first line is proposed";
  e.DoEditFind("again");
  EXPECT_EQ(e.FindDialog(), find) << "the open dialog is only activated";
  e.DoEditReplace("Replace");
  quortest::Settle(20);
  ASSERT_NE(e.FindDialog(), nullptr);
  // Just the pointer values are compared, since the first dialog may be gone by now.
  EXPECT_NE(e.FindDialog(), find);
  EXPECT_EQ(e.FindDialog()->windowTitle(), "Replace");
  e.FindDialog()->close();
  quortest::Settle(20);
  EXPECT_EQ(e.FindDialog(), nullptr);
}

TEST_F(RichEditBase, AppendTextAndWordWrap) {
  CRichEditBaseCtrl e;
  e.AppendText("log 1\n");
  e.AppendText("log 2");
  EXPECT_EQ(e.toPlainText(), "log 1\nlog 2");
  EXPECT_FALSE(e.Undo()) << "appending to a log is not an edit";
  e.SetWordWrap(false);
  EXPECT_EQ(e.lineWrapMode(), QTextEdit::NoWrap);
  e.SetWordWrap(true);
  EXPECT_EQ(e.lineWrapMode(), QTextEdit::WidgetWidth);
  e.SetWordWrap(true, 1500);
  EXPECT_EQ(e.lineWrapMode(), QTextEdit::FixedPixelWidth);
  // The width goes in as twips, 1440 to the inch: 1500 / 1440 * 96 gives 100 pixels at 96 dots per
  // inch.
  EXPECT_EQ(e.lineWrapColumnOrWidth(), 100);
}

}  // namespace
