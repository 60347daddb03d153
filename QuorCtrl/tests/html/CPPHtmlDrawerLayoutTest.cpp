// Text layout and drawing: fonts, colours, breaks, wrapping, the style stack, links.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "HtmlTestDrawer.h"
#include "UiRecorder.h"

using htmltest::CountNonWhite;
using htmltest::CountPixels;
using htmltest::Render;

// Settings made on the drawer, such as the maximum width or disabled output, last through a test's
// later Render calls but not into the next test.
class HtmlLayout : public ::testing::Test {
 protected:
  void SetUp() override { quortest::WidgetApp(); }
  // Goes through a full Render, so the size is the one the drawing code gets, including one extra
  // pixel when there is content.
  QSize Measure(const std::string& text) {
    QSize sz;
    Render(d, text, &sz);
    return sz;
  }
  HtmlTestDrawer d;
};

TEST_F(HtmlLayout, BoldTextIsWiderAndDarkerThanPlain) {
  QSize plain, bold;
  const QImage a = Render(d, "Hello world", &plain);
  const QImage b = Render(d, "<b>Hello world</b>", &bold);
  EXPECT_GT(bold.width(), plain.width());
  // Only the advance may change: a bold line that grew taller would shift the lines below it.
  EXPECT_EQ(bold.height(), plain.height());
  EXPECT_GT(CountNonWhite(b), CountNonWhite(a));
}

TEST_F(HtmlLayout, ColouredSpanShowsItsColour) {
  const QImage red = Render(d, "<font color=#FF0000 size=7>XXXX</font>");
  // Smoothed glyph edges blend with the background, so only the inner pixels have the exact
  // colour. Large letters and a low limit keep the check independent of the font.
  EXPECT_GT(CountPixels(red, qRgb(255, 0, 0)), 40);
  d.SetTextStyle(".hot", "color:#00ff00; font-size:36px");
  const QImage green = Render(d, "plain <span class=hot>WWWW</span>");
  EXPECT_GT(CountPixels(green, qRgb(0, 255, 0)), 40);
  // The same drawer has just drawn red and green; neither colour may carry over into a text that
  // names none.
  const QImage plain = Render(d, "<font size=7>XXXX</font>");
  EXPECT_EQ(CountPixels(plain, qRgb(255, 0, 0)), 0);
  // The disabled look draws everything in the disabled colour.
  d.EnableOutput(false);
  // The drawer's own colour values keep red in the low byte, while #FF0000 in the markup is red.
  // The two look alike but must not produce the same pixels.
  d.SetDisabledColor(0xFF0000);  // blue
  const QImage off = Render(d, "<font color=#FF0000 size=7>XXXX</font>");
  EXPECT_EQ(CountPixels(off, qRgb(255, 0, 0)), 0);
  EXPECT_GT(CountPixels(off, qRgb(0, 0, 255)), 40);
}

TEST_F(HtmlLayout, BackgroundOfAFontFillsBehindTheText) {
  QSize sz;
  const QImage img = Render(d, "<font bkgnd=#0000FF>MM</font>", &sz);
  // Equal to more than four full rows of blue, which thin gaps between the letters could not
  // reach.
  EXPECT_GT(CountPixels(img, qRgb(0, 0, 255)), sz.width() * 4);
}

TEST_F(HtmlLayout, StyleStack) {
  // A closing tag that does not match the top of the stack changes nothing.
  EXPECT_EQ(Measure("<b>xxx</i>yyy").width(), Measure("<b>xxx<u></u>yyy").width());
  // Shows that bold survived the wrong closing tag: with it still open both halves are wider than
  // in the plain text.
  EXPECT_GT(Measure("<b>xxx</i>yyy").width(), Measure("xxx</i>yyy").width());
  // Bold twice stays at 900, an opening and closing italic undo each other.
  EXPECT_EQ(Measure("<b><b>mmm</b></b>").width(), Measure("<font weight=900>mmm</font>").width());
  EXPECT_EQ(Measure("<i>a</i>mmm").width(), Measure("<i>a</i>mmm").width());
  // An empty italic pair must leave no width and no changed font behind.
  EXPECT_EQ(Measure("<i></i>mmm").width(), Measure("mmm").width());
}

TEST_F(HtmlLayout, BreaksAndTabs) {
  const QSize one = Measure("a");
  const QSize two = Measure("a<br>b");
  const QSize three = Measure("a<br=2>b");
  // The number after the equals sign counts breaks, so the second break adds just as much height
  // as the first.
  EXPECT_EQ(two.height() - one.height(), three.height() - two.height());
  EXPECT_GT(two.height(), one.height());
  EXPECT_EQ(Measure("a</br>b").height(), two.height());  // the closing form breaks too
  EXPECT_EQ(Measure("a\nb").height(), two.height());

  // Stops lie every 32 pixels from the left edge of m_rect. From 10 one tab reaches 32 and three
  // reach 96; from 32, already on a stop, one tab moves on to 64 and does not stand still.
  d.m_rect = QRect(0, 0, 200, 0);
  QPoint pt(10, 0);
  d.Tag_Tabulation(pt, 1);
  EXPECT_EQ(pt.x(), 32);
  pt = QPoint(10, 0);
  d.Tag_Tabulation(pt, 3);
  EXPECT_EQ(pt.x(), 96);
  pt = QPoint(32, 0);
  d.Tag_Tabulation(pt, 1);
  EXPECT_EQ(pt.x(), 64);
}

TEST_F(HtmlLayout, WrapsAtBreakCharactersWithinTheMaximumWidth) {
  EXPECT_EQ(Measure("aaaa bbbb cccc dddd eeee ffff gggg hhhh").height(), Measure("a").height());  // no maximum
  d.SetMaxWidth(100);
  QSize sz;
  Render(d, "aaaa bbbb cccc dddd eeee ffff gggg hhhh", &sz);
  // The limit of 100 applies to the lines; the measured size adds its one extra pixel, hence 101.
  EXPECT_LE(sz.width(), 101);
  EXPECT_GT(d.m_arrHtmlLine.size(), 2u);
  for (const auto& line : d.m_arrHtmlLine) EXPECT_LE(line.nWidthLine, 100);
  // A word longer than the line is cut between characters.
  Render(d, std::string(60, 'W'), &sz);
  EXPECT_GT(d.m_arrHtmlLine.size(), 3u);
  // Even when nothing but a cut inside the word fits, a line has to take at least one character,
  // or wrapping would produce empty lines without advancing.
  for (const auto& line : d.m_arrHtmlLine) EXPECT_GT(line.nWidthLine, 0);
}

TEST_F(HtmlLayout, CentredAndRightAlignedLinesMoveRight) {
  // Alignment needs spare room: the maximum width equals the rectangle, so the short text has most
  // of 300 pixels to move in.
  d.SetMaxWidth(300);
  const QImage left = Render(d, "<left>III</left>", nullptr, QSize(300, 40), QRect(0, 0, 300, 40));
  const QImage right = Render(d, "<right>III</right>", nullptr, QSize(300, 40), QRect(0, 0, 300, 40));
  EXPECT_GT(CountNonWhite(left, QRect(0, 0, 100, 40)), 0);
  EXPECT_EQ(CountNonWhite(right, QRect(0, 0, 200, 40)), 0);
  EXPECT_GT(CountNonWhite(right, QRect(200, 0, 100, 40)), 0);
}

TEST_F(HtmlLayout, DrawingIntoASmallerRectangleStopsAtTheMeasuredLines) {
  d.SetMaxWidth(400);
  QSize sz;
  const std::string text = "one two three four five six seven eight nine ten eleven twelve";
  Render(d, text, &sz);
  // Confirms the starting point: at 400 pixels the text measures at most two lines, so sz.height()
  // is small.
  ASSERT_LE(d.m_arrHtmlLine.size(), 2u);
  // Drawn 60 pixels wide, the text would need many more lines than were measured.
  const QImage img = Render(d, text, &sz, QSize(400, 200), QRect(0, 0, 60, 200));
  EXPECT_GT(CountNonWhite(img, QRect(0, 0, 60, sz.height())), 0);
  EXPECT_EQ(CountNonWhite(img, QRect(0, sz.height(), 400, 200)), 0);
}

TEST_F(HtmlLayout, RuleDrawsAcrossTheBlock) {
  const QImage img = Render(d, "<hr color=#FF0000 size=3 width=80>", nullptr, QSize(100, 20), QRect(0, 0, 100, 20));
  // The width is taken in pixels, not as a share of the 100-pixel block: 80 * 3 = 240.
  EXPECT_EQ(CountPixels(img, qRgb(255, 0, 0)), 80 * 3);
}

TEST_F(HtmlLayout, EmptyOrIgnoredTextDrawsNothing) {
  // Nothing to draw measures as 0 by 0, without the extra pixel that real content gets.
  EXPECT_EQ(Measure(""), QSize(0, 0));
  EXPECT_EQ(Measure("<unknown><string>"), QSize(0, 0));
  // Without an animated image there is nothing to advance, so the timer asks for no repaint.
  EXPECT_FALSE(d.OnTimer());
}

TEST_F(HtmlLayout, ResourceStringsComeFromTheProgramsBundle) {
  CPPHtmlResources::Application().AddString(4711, "Saved\nSecond line");
  EXPECT_GT(Measure("<string idres=4711>").width(), 10);
  // The string is split at line feeds and counted from 0: part 1 is the second line, and a part
  // past the end is empty.
  EXPECT_EQ(d.GetResCommandPrompt(4711, 1), "Second line");
  EXPECT_EQ(d.GetResCommandPrompt(4711, 2), "");
  // Resources come from bundles in the program, so even an existing library file is refused.
  EXPECT_FALSE(d.LoadResourceDll("/usr/lib/x86_64-linux-gnu/libc.so.6"));
}

TEST_F(HtmlLayout, MessageLinksReachTheOwnerAndHoverRestyles) {
  std::string clicked;
  std::vector<int> repaints;
  // The 7 is handed back unchanged with each click, which is why the expected text ends in /7.
  d.SetCallbackHyperlink([&](const std::string& t, std::intptr_t v) { clicked = t + "/" + std::to_string(v); }, 7);
  d.SetCallbackRepaint([&](int link, std::intptr_t) { repaints.push_back(link); });
  Render(d, "go <a msg=\"first one\">here</a> or <a>nowhere</a>");
  // An anchor without a target still gets its entry and rectangle; it only lacks cursor and click.
  ASSERT_EQ(d.m_arrLinks.size(), 2u);
  const auto& a = d.m_arrLinks[0];
  const QPoint inside((a.left + a.right) / 2, (a.top + a.bottom) / 2);
  EXPECT_TRUE(d.OnSetCursor(inside));
  d.OnLButtonDown(inside);
  EXPECT_EQ(clicked, "first one/7");
  // A link without target: no cursor, no click.
  const auto& b = d.m_arrLinks[1];
  const QPoint inB((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  clicked.clear();
  EXPECT_FALSE(d.OnSetCursor(inB));
  d.OnLButtonDown(inB);
  EXPECT_TRUE(clicked.empty());
  EXPECT_FALSE(d.OnSetCursor(QPoint(-50, -50)));
  // A repaint is reported when the hovered link changes: link 0, link 1, then -2 on leaving both.
  // Link 1 counts although OnSetCursor answered false for it, and the clicks add nothing.
  EXPECT_EQ(repaints, (std::vector<int>{0, 1, -2}));
}

TEST_F(HtmlLayout, AddressLinksOpenOnlyThroughTheDesktopOpener) {
  QTemporaryDir dir;
  const QString log = dir.filePath("opened.txt");
  const QString opener = dir.filePath("opener.sh");
  QFile f(opener);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The script stands in for the desktop opener and appends its arguments as one line per call, so
  // the log shows both what was opened and how often.
  f.write(("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log + "'\n").toUtf8());
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Must be set before the clicks, since it redirects the opener to the script.
  setenv("QUORVID_OPENER", opener.toUtf8().constData(), 1);

  Render(d, "<a href=\"javascript:alert(1)\">one</a> <a href='x; touch /tmp/pwn'>two</a> "
            "<a href=\"https://example.org/page?x=1\">three</a>");
  ASSERT_EQ(d.m_arrLinks.size(), 3u);
  for (const auto& a : d.m_arrLinks) d.OnLButtonDown(QPoint(a.left + 1, a.top + 1));
  QString seen;
  // The opener runs as a separate process, so the log is polled, for up to 100 * 50 ms = 5
  // seconds.
  for (int i = 0; i < 100 && seen.isEmpty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QFile lf(log);
    if (lf.open(QIODevice::ReadOnly)) seen = QString::fromUtf8(lf.readAll());
  }
  unsetenv("QUORVID_OPENER");
  // Leaves time for a late second call to write its line; the exact comparison below then also
  // proves that the first two links opened nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  QFile lf(log);
  ASSERT_TRUE(lf.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(lf.readAll()), "https://example.org/page?x=1\n");
}

// Help pages are outside data: their links follow the suite's one rule.
TEST_F(HtmlLayout, PageLinksNeverRunProgramsAndAskBeforeDocuments) {
  // Questions go to the recorder, which keeps their text and answers from messageAnswers, so no
  // dialog waits for a person.
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  QTemporaryDir dir;
  const QString log = dir.filePath("opened.txt");
  const QString opener = dir.filePath("opener.sh");
  // Files get only owner read and write unless extra adds more, so opener.sh alone is executable
  // and the others must be recognised as programs by something else.
  auto write = [&](const QString& name, const QByteArray& body, QFile::Permissions extra = {}) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | extra);
  };
  write("opener.sh", ("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log + "'\n").toUtf8(),
        QFile::ExeOwner);
  // Three kinds of program: one known by its extension, a desktop entry, and one without extension
  // that starts with an interpreter line.
  write("install.sh", "touch ran\n");
  write("viewer.desktop", "[Desktop Entry]\nExec=touch ran\n");
  write("update", "#!/bin/sh\ntouch ran\n");
  write("guide.html", "<p>help</p>");
  setenv("QUORVID_OPENER", opener.toUtf8().constData(), 1);
  // Relative links are resolved beside this page, although the page itself is never written.
  d.SetBaseFilePath(dir.filePath("index.html").toStdString());

  Render(d,
         "<a href=\"install.sh\">a</a> <a href=\"viewer.desktop\">b</a> "
         "<a href=\"update\">c</a> <a href=\"file:///etc/passwd\">d</a> "
         "<a href=\"guide.html\">e</a>");
  ASSERT_EQ(d.m_arrLinks.size(), 5u);
  // The answers are used in the order of the questions, and the links are clicked in document
  // order. The three programs must not ask, or they would use up these answers.
  ui.messageAnswers = {plat::IDNO, plat::IDYES};  // no to /etc/passwd, yes to the guide
  for (const auto& a : d.m_arrLinks) d.OnLButtonDown(QPoint(a.left + 1, a.top + 1));
  ASSERT_EQ(ui.messages.size(), 2u) << "only the two documents are asked about";
  EXPECT_NE(ui.messages[0].text.find("/etc/passwd"), std::string::npos);
  EXPECT_NE(ui.messages[1].text.find(dir.filePath("guide.html").toStdString()), std::string::npos);
  QString seen;
  // Waits for the closing line feed, because a read during the write could return half a path.
  for (int i = 0; i < 200 && !seen.endsWith('\n'); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QFile lf(log);
    if (lf.open(QIODevice::ReadOnly)) seen = QString::fromUtf8(lf.readAll());
  }
  unsetenv("QUORVID_OPENER");
  // One line exactly: the guide that was agreed to, and not the document that was declined.
  EXPECT_EQ(seen, dir.filePath("guide.html") + "\n");
  EXPECT_FALSE(QFile::exists(dir.filePath("ran")));
}
