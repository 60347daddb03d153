/*
 * Checks how the link-aware edit finds links in its text and what happens when they are opened.
 * Text comes in through a setter, typing or a drop; parsing turns it into a list of character
 * ranges, and clicks, the context menu and GoToUrl work from that list. The fixture names a small
 * script as the opener, which writes its arguments to a log, so a test can see what would have
 * been opened. The opener runs on its own, so tests read the log through Opened, which polls for
 * it. Further tests cover the ruler control's drops and paragraph formats, and the change notice
 * sent when content is replaced.
 */
#include <sys/stat.h>

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "QuorCtrl/richedit/CRulerRichEdit.h"
#include "QuorCtrl/richedit/CUrlRichEditCtrl.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorTestUtil.h"
#include "RichEditTestUtil.h"

namespace fs = std::filesystem;
using richtest::Select;

namespace {

// Copies the link list as the last parse left it, without parsing again. The typing test depends
// on this to see the old link while the delay still runs.
std::vector<std::string> Links(CUrlRichEditCtrl& e) {
  std::vector<std::string> out;
  for (int i = 0; i < e.GetUrlCount(); ++i) out.push_back(e.GetUrl(i));
  return out;
}

// Gives each test its own folder and log, and an opener that records instead of opening.
class UrlRichEdit : public richtest::RichTest {
 protected:
  void SetUp() override {
    RichTest::SetUp();
    dir = quortest::FreshDir("richedit_url");
    log = dir + "/opened.txt";
    const std::string recorder = dir + "/record.sh";
    // Each argument is written in its own brackets, so a path with a space that was split in two
    // would show as two pairs. The closing bracket also tells Opened that an entry is complete.
    // The log path comes from the environment, which the script inherits from the test process.
    quortest::WriteFile(recorder, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> \"$QUORTEST_LOG\"\n");
    // Without the execute bit the script could not be started as a program.
    chmod(recorder.c_str(), 0755);
    setenv("QUORTEST_LOG", log.c_str(), 1);
    setenv("QUORVID_OPENER", recorder.c_str(), 1);
  }
  void TearDown() override {
    // The variables belong to the whole process, so they are removed before later tests can pick
    // them up.
    unsetenv("QUORVID_OPENER");
    unsetenv("QUORTEST_LOG");
    RichTest::TearDown();
  }
  // What the opener was given; waits a little, since it runs on its own.
  // The recorder's file can exist before its line is written.
  std::string Opened(bool expectSomething = true) {
    std::string got;
    // Rounds last 10 ms: up to 10 seconds when an entry is expected, and about 0.3 seconds when
    // the test wants to see that none arrives. Running out of rounds is no error here; the caller
    // gets whatever was read, possibly an empty string.
    for (int i = 0; i < (expectSomething ? 1000 : 30); ++i) {
      got = fs::exists(log) ? quortest::ReadFile(log) : std::string();
      if (!got.empty() && got.back() == ']') break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
  }
  // Ctrl+click in the middle of the n-th link.
  void CtrlClick(CUrlRichEditCtrl& e, int n) {
    QTextCursor c(e.document());
    const auto& u = e.GetUrlItem(n);
    // For a link at 5 to 20 this gives 12, well inside it.
    c.setPosition((u.cpMin + u.cpMax) / 2);
    // The cursor rectangle is a thin bar at the left edge of a character; two pixels to the right
    // puts the click on the character itself.
    const QPoint pt = e.cursorRect(c).center() + QPoint(2, 0);
    QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::ControlModifier, pt);
  }
  std::string dir, log;
};

TEST_F(UrlRichEdit, FindsLinksAsWordsStart) {
  struct Case {
    std::string text;
    std::vector<std::string> links;
  };
  const Case cases[] = {
      {"see www.example.com.", {"www.example.com"}},
      {"(http://a.org/x) and {http://b.org} <https://c.org>", {"http://b.org", "https://c.org"}},
      {"{http://b.org}", {"http://b.org"}},
      {"xhttp://a.org nope", {}},
      {"HTTP://UPPER.ORG ok", {"HTTP://UPPER.ORG"}},
      {"<file:///tmp/a b/c.txt> then file:///tmp/a b", {"file:///tmp/a b/c.txt", "file:///tmp/a"}},
      {"\xE4\xB8\xAD\xE6\x96\x87 www.cn.org", {"www.cn.org"}},
      {"www.", {"www"}},
      {"mailto:a@b.org, ftp://f.org. end", {"mailto:a@b.org", "ftp://f.org"}},
      {"line one\nwww.two.org\twww.three.org", {"www.two.org", "www.three.org"}},
  };
  for (const Case& k : cases) {
    CUrlRichEditCtrl e;
    e.setPlainText(QString::fromStdString(k.text));
    e.ParseAndFormatText(1);
    EXPECT_EQ(Links(e), k.links) << k.text;
  }
  CUrlRichEditCtrl e;
  e.setPlainText(QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87 www.cn.org"));
  e.ParseAndFormatText(1);
  ASSERT_EQ(e.GetUrlCount(), 1);
  EXPECT_EQ(e.GetUrlItem(0).cpMin, 3);
  EXPECT_EQ(e.GetUrlItem(0).cpMax, 13);
}

TEST_F(UrlRichEdit, LinksAreDrawnAsLinksWithoutTouchingUndoOrSavedText) {
  CUrlRichEditCtrl e;
  e.resize(400, 100);
  QFont f = e.font();
  f.setPointSize(20);
  e.SetWindowFont(f);
  e.SetWindowText("go http://example.com now");
  e.show();
  quortest::Settle(50);
  EXPECT_GT(richtest::CountPixels(e.viewport()->grab().toImage(), richtest::IsBlue), 30);
  EXPECT_FALSE(e.Undo()) << "setting a text starts a fresh history";
  std::string rtf;
  e.GetRTF(rtf);
  EXPECT_EQ(rtf.find("\\ul"), std::string::npos) << "links are not saved as formats";
}

TEST_F(UrlRichEdit, SetWindowTextKeepsHistoryForTheSameText) {
  CUrlRichEditCtrl e;
  e.SetWindowText("abc");
  QTextCursor c(e.document());
  c.movePosition(QTextCursor::End);
  c.insertText("d");
  // The text already equals "abcd", so the call returns 0 and leaves the typed step in the
  // history. A different text returns 1 and clears it.
  EXPECT_EQ(e.SetWindowText("abcd"), 0);
  EXPECT_TRUE(e.document()->isUndoAvailable());
  EXPECT_EQ(e.SetWindowText("other"), 1);
  EXPECT_FALSE(e.document()->isUndoAvailable());
}

TEST_F(UrlRichEdit, TypingReformatsASecondAfterTheLastKey) {
  CUrlRichEditCtrl e;
  e.show();
  e.SetWindowText("visit www.a.org");
  ASSERT_EQ(Links(e), std::vector<std::string>{"www.a.org"});
  e.setFocus();
  Select(e, 13, 13);  // inside the link, before "rg"
  QTest::keyClicks(&e, "xx");
  // The two waits add up: after 300 ms the old link must still be listed, and after about 1300 ms
  // the delay of one second has passed.
  quortest::Settle(300);
  EXPECT_EQ(Links(e), std::vector<std::string>{"www.a.org"}) << "not before the second is up";
  quortest::Settle(1000);
  EXPECT_EQ(Links(e), std::vector<std::string>{"www.a.oxxrg"});
}

TEST_F(UrlRichEdit, CtrlClickOpensWebLinksThroughTheOpener) {
  CUrlRichEditCtrl e;
  e.resize(500, 120);
  e.show();
  e.SetWindowText("read www.example.com or https://example.org/p?q=1 today");
  ASSERT_EQ(e.GetUrlCount(), 2);
  QTextCursor mid(e.document());
  mid.setPosition(8);
  QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, e.cursorRect(mid).center());
  EXPECT_EQ(Opened(false), "") << "a plain click opens nothing";
  CtrlClick(e, 0);
  EXPECT_EQ(Opened(), "[http://www.example.com]");
  // The recorder appends, so the first entry has to go; otherwise Opened would see its closing
  // bracket and return at once.
  fs::remove(log);
  CtrlClick(e, 1);
  EXPECT_EQ(Opened(), "[https://example.org/p?q=1]");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(UrlRichEdit, RefusedLinksShowAShortMessageAndRunNothing) {
  const std::string script = dir + "/run.sh";
  // The script leaves a file behind when it runs, so the absence of that file shows that the click
  // did not start it.
  quortest::WriteFile(script, "#!/bin/sh\ntouch " + dir + "/ran\n");
  chmod(script.c_str(), 0755);
  CUrlRichEditCtrl e;
  e.resize(600, 120);
  e.show();
  // The links are a mail address, an outlook link, a file with the execute bit and a file that
  // does not exist.
  e.SetWindowText("mailto:a@b.org outlook:x file://" + script + " file:///no/such/file");
  ASSERT_EQ(e.GetUrlCount(), 4);
  for (int i = 0; i < 4; ++i) CtrlClick(e, i);
  EXPECT_EQ(Opened(false), "");
  EXPECT_FALSE(fs::exists(dir + "/ran"));
  ASSERT_EQ(ui.messages.size(), 4u);
  for (const auto& m : ui.messages) {
    EXPECT_EQ(m.text, CUrlRichEditCtrl::kDefaultGotoErrorMsg);
    EXPECT_FALSE(m.text.empty());
  }
  e.SetGotoErrorMsg("");
  EXPECT_FALSE(e.GoToUrl(0));
  EXPECT_EQ(ui.messages.size(), 4u) << "an empty message shows nothing";
}

TEST_F(UrlRichEdit, FileLinksOpenOnlyAfterConfirmation) {
  const std::string doc = dir + "/plan a.txt";
  quortest::WriteFile(doc, "x");
  CUrlRichEditCtrl e;
  e.SetWindowText("see <" + CUrlRichEditCtrl::CreateFileLink(doc).substr(1));
  ASSERT_EQ(e.GetUrlCount(), 1);
  EXPECT_EQ(e.GetUrl(0, 1), doc);
  // The answer is queued first because the question is asked and answered inside GoToUrl.
  ui.messageAnswers = {plat::IDNO};
  EXPECT_FALSE(e.GoToUrl(0));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(doc), std::string::npos);
  EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDNO);
  EXPECT_EQ(Opened(false), "");
  ui.messageAnswers = {plat::IDYES};
  EXPECT_TRUE(e.GoToUrl(0));
  EXPECT_EQ(Opened(), "[" + doc + "]");
  fs::remove(log);
  ui.messageAnswers = {plat::IDYES};
  EXPECT_TRUE(e.GoToUrl(doc)) << "a path that is no link opens like one";
  EXPECT_EQ(Opened(), "[" + doc + "]");
}

TEST_F(UrlRichEdit, CustomProtocolsGoToTheOwner) {
  CUrlRichEditCtrl e;
  CResizingDialog::SetDlgCtrlID(&e, 77);
  EXPECT_EQ(e.AddProtocol("qrun://", 1), 10);
  EXPECT_EQ(e.AddProtocol("QRUN://x", 0), 10) << "an existing prefix is not added twice";
  std::vector<std::pair<int, std::string>> told;
  e.onCustomUrl = [&](int id, const std::string& url) {
    told.emplace_back(id, url);
    return 1L;
  };
  e.resize(400, 100);
  e.show();
  e.SetWindowText("run qrun://job1 now");
  ASSERT_EQ(e.GetUrlCount(), 1);
  CtrlClick(e, 0);
  ASSERT_EQ(told.size(), 1u);
  // The owner receives the control's id, set to 77 above, and the link as it stands in the text.
  EXPECT_EQ(told[0], std::make_pair(77, std::string("qrun://job1")));
  EXPECT_EQ(Opened(false), "");
}

TEST_F(UrlRichEdit, ContextMenuReportsTheLinkUnderThePoint) {
  QWidget parent;
  auto* e = new CUrlRichEditCtrl(&parent);
  e->resize(400, 100);
  parent.show();
  e->SetWindowText("one www.two.org three");
  QTextCursor c(e->document());
  c.setPosition(8);
  const QPoint pt = e->cursorRect(c).center();
  // The event carries the point twice: the viewport position lies on the link, and the global one
  // is what GetContextMenuPos must return.
  QContextMenuEvent ev(QContextMenuEvent::Mouse, pt, e->viewport()->mapToGlobal(pt));
  QApplication::sendEvent(e->viewport(), &ev);
  EXPECT_EQ(e->GetContextUrl(), 0);
  EXPECT_EQ(e->GetContextMenuPos(), e->viewport()->mapToGlobal(pt));
  // Position 1 is in "one", outside the link at 4 to 15. The second event must reset the index to
  // -1 instead of keeping the 0 from the first.
  c.setPosition(1);
  const QPoint off = e->cursorRect(c).center();
  QContextMenuEvent ev2(QContextMenuEvent::Mouse, off, e->viewport()->mapToGlobal(off));
  QApplication::sendEvent(e->viewport(), &ev2);
  EXPECT_EQ(e->GetContextUrl(), -1);
}

// Sends a drop of the given files at the start of the text's n-th character.
void DropFiles(QTextEdit& e, const std::vector<std::string>& files, int at, Qt::KeyboardModifiers keys) {
  // The events point to this object without owning it. sendEvent returns after delivery, so a
  // local object lives long enough.
  QMimeData data;
  QList<QUrl> urls;
  for (const auto& f : files) urls.append(QUrl::fromLocalFile(QString::fromStdString(f)));
  data.setUrls(urls);
  QTextCursor c(e.document());
  c.setPosition(at);
  const QPointF pt = e.cursorRect(c).center() - QPoint(1, 0);
  // Qt hands moves and the drop to the widget that took the drag's entry.
  QDragEnterEvent enter(pt.toPoint(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, keys);
  QApplication::sendEvent(e.viewport(), &enter);
  QDragMoveEvent move(pt.toPoint(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, keys);
  QApplication::sendEvent(e.viewport(), &move);
  QDropEvent drop(pt, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, keys);
  QApplication::sendEvent(e.viewport(), &drop);
}

TEST_F(UrlRichEdit, DroppedFilesBecomeFileLinks) {
  const std::string file = dir + "/site plan.dwg";
  quortest::WriteFile(file, "x");
  CUrlRichEditCtrl e;
  e.resize(500, 100);
  e.show();
  e.SetWindowText("ab");
  DropFiles(e, {file}, 1, Qt::NoModifier);
  // The drop adds a space on both sides to keep the link apart from "a" and "b", and brackets
  // because the path holds a space.
  EXPECT_EQ(e.toPlainText().toStdString(), "a <file://" + file + "> b");
  ASSERT_EQ(e.GetUrlCount(), 1);
  EXPECT_EQ(e.GetUrl(0, 1), file);
  // One undo takes back the link together with the spaces around it.
  EXPECT_TRUE(e.Undo());
  EXPECT_EQ(e.toPlainText(), "ab");

  e.setReadOnly(true);
  DropFiles(e, {file}, 1, Qt::NoModifier);
  EXPECT_EQ(e.toPlainText(), "ab") << "a read-only control takes no drop";
}

TEST_F(UrlRichEdit, RulerShiftDropInsertsALinkOnly) {
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::red);
  const std::string pic = dir + "/pic.png";
  ASSERT_TRUE(img.save(QString::fromStdString(pic)));
  CRulerRichEdit e;
  e.resize(500, 100);
  e.show();
  e.SetWindowText("x");
  DropFiles(e, {pic}, 1, Qt::ShiftModifier);
  // The drop lands at the end of the text, so a space goes in front and none behind. The file is a
  // real picture, which could have been embedded.
  EXPECT_EQ(e.toPlainText().toStdString(), "x file://" + pic);
  EXPECT_EQ(e.toPlainText().indexOf(QChar::ObjectReplacementCharacter), -1) << "nothing embedded";
  EXPECT_EQ(Opened(false), "");
}

TEST_F(UrlRichEdit, RulerParagraphFormatsAndNotices) {
  CRulerRichEdit e;
  std::vector<std::pair<int, int>> notes;
  CResizingDialog::SetDlgCtrlID(&e, 9);
  e.setPlainText("one\ntwo");
  e.onCommand = [&](int id, int code) { notes.emplace_back(id, code); };
  Select(e, 0, 5);
  PARAFORMAT2 pf;
  // The mask names the fields that count; both paragraphs are selected, so both take them.
  // Distances are in twips, 1440 to the inch, and alignment 3 means centred.
  pf.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_SPACEAFTER;
  pf.dxStartIndent = 720;
  pf.dxOffset = 360;
  pf.dxRightIndent = 150;
  pf.wAlignment = 3;
  pf.cTabCount = 2;
  pf.rgxTabs[0] = 1440;
  pf.rgxTabs[1] = 2880;
  pf.dySpaceAfter = 120;
  EXPECT_TRUE(e.SetParaFormat(pf));
  // Two paragraphs change, but the owner hears of it once.
  EXPECT_EQ(notes, (std::vector<std::pair<int, int>>{{9, CRichEditBaseCtrl::EN_CHANGE}}));
  EXPECT_EQ(pf.cbSize, 188u);

  PARAFORMAT2 got;
  // The returned mask holds the fields on which the selected paragraphs agree.
  const unsigned mask = e.GetParaFormat(got);
  EXPECT_EQ(mask & (PFM_STARTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS),
            PFM_STARTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS);
  EXPECT_EQ(got.dxStartIndent, 720);
  EXPECT_EQ(got.dxOffset, 360);
  EXPECT_EQ(got.dxRightIndent, 150);
  EXPECT_EQ(got.wAlignment, 3);
  ASSERT_EQ(got.cTabCount, 2);
  EXPECT_EQ(got.rgxTabs[1], 2880);
  EXPECT_EQ(got.dySpaceAfter, 120);

  // The earlier notice is removed so that an empty list can speak for the short form alone.
  notes.clear();
  Select(e, 0, 0);
  PARAFORMAT small;
  small.dwMask = PFM_ALIGNMENT;
  small.wAlignment = 2;
  EXPECT_TRUE(e.SetParaFormat(small));
  EXPECT_TRUE(notes.empty()) << "the short form tells nobody";
  Select(e, 0, 5);
  PARAFORMAT mixed;
  // The first paragraph is now right-aligned and the second still centred, so the alignment bit is
  // missing from the mask.
  EXPECT_EQ(e.GetParaFormat(mixed) & PFM_ALIGNMENT, 0u) << "the paragraphs differ";
  EXPECT_EQ(mixed.cbSize, 156u);
}

}  // namespace

namespace {

// Loading new content tells its handler once, when the new text is there: a handler that
// makes cursors on the document must not run while the document is being cleared.
TEST_F(UrlRichEdit, ReplacedContentIsNoticedOnceWhenItIsWhole) {
  // One content is plain and the other RTF, so both ways of loading are held to the same rule.
  for (const std::string& content : {std::string("plain text (1)"), std::string("{\\rtf1\\ansi rich \\b text\\b0}")}) {
    CUrlRichEditCtrl e;
    e.setPlainText("old content");
    std::vector<std::string> seen;
    e.onCommand = [&](int, int code) {
      if (code != CRichEditBaseCtrl::EN_CHANGE) return;
      QTextCursor c(e.document());
      c.movePosition(QTextCursor::End);
      seen.push_back(e.toPlainText().toStdString());
    };
    EXPECT_TRUE(e.SetRTF(content));
    ASSERT_EQ(seen.size(), 1u) << content;
    // What the handler saw equals the final text, so the notice came after the last change to it.
    EXPECT_EQ(seen[0], e.toPlainText().toStdString());
    EXPECT_NE(seen[0], "old content");
    EXPECT_FALSE(seen[0].empty());
  }
}

}  // namespace
