#include "QuorCtrl/editor/CCrystalTextView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditorViewFixture.h"
#include "QuorCtrl/editor/CCrystalTextBuffer.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "QuorMouseTest.h"

namespace {

using editortest::kZhong;
const char* const kWen = "\xE6\x96\x87";  // 文

// Colours "local" as a keyword and "--" to the end of the line as a comment; a long
// comment "--[[" carries on to the next lines through the cookie.
class LuaView : public CCrystalTextView {
 public:
  uint32_t ParseLine(uint32_t cookie, int line, std::vector<TEXTBLOCK>* runs) override {
    calls.push_back({cookie, line, runs != nullptr});
    const std::string s(GetLineChars(line) ? GetLineChars(line) : "", GetLineLength(line));
    if (cookie == 1) {
      if (runs) runs->push_back({0, COLORINDEX_COMMENT});
      return s.find("]]") == std::string::npos ? 1 : 0;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s.compare(i, 4, "--[[") == 0) {
        if (runs) runs->push_back({static_cast<int>(i), COLORINDEX_COMMENT});
        return 1;
      }
      if (s.compare(i, 2, "--") == 0) {
        if (runs) runs->push_back({static_cast<int>(i), COLORINDEX_COMMENT});
        return 0;
      }
      if (s.compare(i, 5, "local") == 0) {
        if (runs) {
          runs->push_back({static_cast<int>(i), COLORINDEX_KEYWORD});
          runs->push_back({static_cast<int>(i + 5), COLORINDEX_NORMALTEXT});
        }
        i += 4;
      }
    }
    return 0;
  }
  struct Call {
    uint32_t cookie;
    int line;
    bool withRuns;
  };
  std::vector<Call> calls;
};

struct LuaFixture {
  CCrystalTextBuffer buffer;
  std::unique_ptr<LuaView> view;

  explicit LuaFixture(const std::vector<std::string>& lines, QSize size = QSize(480, 240)) {
    quortest::WidgetApp();
    buffer.InitNew();
    buffer.Load(lines);
    view = std::make_unique<LuaView>();
    view->resize(size);
    view->AttachToBuffer(&buffer);
    view->show();
    view->activateWindow();
    view->setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
    quortest::Settle(10);
  }
  ~LuaFixture() { view->DetachFromBuffer(); }

  QImage Grab() {
    view->viewport()->repaint();
    return view->viewport()->grab().toImage();
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(view.get(), static_cast<Qt::Key>(key), mods);
  }
  QPoint Client(QPoint text) { return view->TextToClient(text); }
};

// Pixels of a row of text that are close to a colour.
int CountNear(const QImage& img, QRect area, QColor c, int tol = 60) {
  int n = 0;
  area = area.intersected(img.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor p = img.pixelColor(x, y);
      if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) <= tol) ++n;
    }
  return n;
}

}  // namespace

TEST(CCrystalTextView, ColumnsCountTabsAndWideCharacters) {
  LuaFixture f({"ab\tc", "\t\tx", std::string(kZhong) + "a\t" + kWen, "   \tz"});
  auto& v = *f.view;
  // A tab at column 3 advances one column, at column 4 four.
  EXPECT_EQ(v.CalculateActualOffset(3, 4), 4);
  EXPECT_EQ(v.CalculateActualOffset(0, 3), 4);
  EXPECT_EQ(v.CalculateActualOffset(1, 2), 8);
  // A CJK character takes two cells; offsets inside it count the whole character.
  EXPECT_EQ(v.CalculateActualOffset(2, 3), 2);
  EXPECT_EQ(v.CalculateActualOffset(2, 4), 3);
  EXPECT_EQ(v.CalculateActualOffset(2, 5), 4);
  EXPECT_EQ(v.GetLineActualLength(2), 6);
  EXPECT_EQ(v.GetMaxLineLength(), 9);
  // The inverse: a column in the first half of a tab maps to the tab, in the second
  // half after it; the middle of a wide character maps before it.
  const struct {
    int line, column, offset;
  } approx[] = {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 1}, {1, 4, 1}, {1, 9, 3}, {1, 50, 3},
                {2, 1, 0}, {2, 2, 3}, {2, 3, 4}, {0, 2, 2}};
  for (auto a : approx) EXPECT_EQ(v.ApproxActualOffset(a.line, a.column), a.offset) << a.line << " " << a.column;

  // Tabs expand from the start of the line; view-tabs marks keep the cell counts.
  const char* l0 = v.GetLineChars(0);
  EXPECT_EQ(v.ExpandChars(l0, 0, 4), "ab  c");
  EXPECT_EQ(v.ExpandChars(l0, 2, 2), "  c");
  EXPECT_EQ(v.ExpandChars(l0, 0, 0), "");
  v.SetViewTabs(true);
  EXPECT_EQ(v.ExpandChars(l0, 0, 4), "ab\xC2\xBB c");
  EXPECT_EQ(v.ExpandChars(v.GetLineChars(3), 0, 5), "\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xBBz");
  v.SetViewTabs(false);

  // The longest line follows edits of one line, growing and shrinking.
  int el = 0, ec = 0;
  f.buffer.InsertText(nullptr, 3, 0, "0123456", el, ec, 0);
  EXPECT_EQ(v.GetMaxLineLength(), 13);
  EXPECT_EQ(v.horizontalScrollBar()->maximum(), 12);
  f.buffer.DeleteText(nullptr, 3, 0, 3, 7, 0);
  EXPECT_EQ(v.GetMaxLineLength(), 9);
  f.buffer.InsertText(nullptr, 2, 0, "x", el, ec, 0);  // "x" pushes the tab to column 8
  EXPECT_EQ(v.GetMaxLineLength(), 10);
  f.buffer.DeleteText(nullptr, 2, 0, 2, 1, 0);

  // A tab size below one would never advance.
  v.SetTabSize(0);
  EXPECT_EQ(v.GetTabSize(), 1);
  EXPECT_EQ(v.CalculateActualOffset(1, 2), 2);
  v.SetTabSize(8);
  EXPECT_EQ(v.CalculateActualOffset(1, 2), 16);
  v.ResetView();
  EXPECT_EQ(v.GetTabSize(), 4);
}

TEST(CCrystalTextView, ArrowKeysCrossWideCharactersWhole) {
  LuaFixture f({std::string(kZhong) + kWen + "ab", "x"});
  auto& v = *f.view;
  const int cw = v.GetCharWidthW();
  const int margin = v.GetMarginWidth();
  std::vector<int> xs;
  std::vector<int> carets;
  for (int i = 0; i < 4; ++i) {
    f.Key(Qt::Key_Right);
    xs.push_back(v.GetCursorPos().x());
    carets.push_back(v.CaretRect().left());
  }
  EXPECT_EQ(xs, (std::vector<int>{3, 6, 7, 8}));
  EXPECT_EQ(carets, (std::vector<int>{margin + 2 * cw, margin + 4 * cw, margin + 5 * cw, margin + 6 * cw}));
  f.Key(Qt::Key_Right);
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 1));
  f.Key(Qt::Key_Left);
  EXPECT_EQ(v.GetCursorPos(), QPoint(8, 0));
  xs.clear();
  for (int i = 0; i < 4; ++i) {
    f.Key(Qt::Key_Left);
    xs.push_back(v.GetCursorPos().x());
  }
  EXPECT_EQ(xs, (std::vector<int>{7, 6, 3, 0}));
  f.Key(Qt::Key_Left);  // nothing before the text
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 0));
  EXPECT_FALSE(v.IsSelection());

  // Shift+Right selects whole characters; a plain Left collapses to the start.
  f.Key(Qt::Key_Right, Qt::ShiftModifier);
  f.Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(v.GetSelection(), std::string(kZhong) + kWen);
  f.Key(Qt::Key_Left);
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 0));
  EXPECT_FALSE(v.IsSelection());
  // Ctrl+A selects everything and puts the caret at the end.
  f.Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(v.GetSelection(), std::string(kZhong) + kWen + "ab\r\nx");
  EXPECT_EQ(v.GetCursorPos(), QPoint(1, 1));
}

TEST(CCrystalTextView, SelectionEndsNeverRestInsideACharacter) {
  LuaFixture f({std::string("a") + kZhong + "b"});
  auto& v = *f.view;
  QPoint s(2, 0), e(3, 0);
  v.SetSelection(s, e);
  EXPECT_EQ(s, QPoint(1, 0));
  EXPECT_EQ(e, QPoint(4, 0));
  QPoint a, b;
  v.GetSelection(a, b);
  EXPECT_EQ(a, QPoint(1, 0));
  EXPECT_EQ(b, QPoint(4, 0));
  EXPECT_EQ(v.GetSelection(), kZhong);
  // Reversed ends come back ordered; out-of-range points are pulled into the text.
  v.SetSelection(QPoint(5, 0), QPoint(0, 0));
  v.GetSelection(a, b);
  EXPECT_EQ(a, QPoint(0, 0));
  EXPECT_EQ(b, QPoint(5, 0));
  v.SetSelection(QPoint(0, 0), QPoint(40, 9));
  v.GetSelection(a, b);
  EXPECT_EQ(b, QPoint(5, 0));
  v.SetCursorPos(QPoint(3, 0));
  EXPECT_EQ(v.GetCursorPos(), QPoint(4, 0));
}

TEST(CCrystalTextView, HomeDownAndWordMovesFollowTheRules) {
  LuaFixture f({"    abc", "      ", "0123456789abcdef", "xyz", "0123456789abcdef", "foo_bar  = (x)"});
  auto& v = *f.view;
  v.SetCursorPos(QPoint(5, 0));
  f.Key(Qt::Key_Home);
  EXPECT_EQ(v.GetCursorPos(), QPoint(4, 0));
  f.Key(Qt::Key_Home);
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 0));
  f.Key(Qt::Key_Home);
  EXPECT_EQ(v.GetCursorPos(), QPoint(4, 0));
  v.SetCursorPos(QPoint(3, 1));
  f.Key(Qt::Key_Home);
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 1));
  // Down keeps the column it started from across a short line.
  v.SetCursorPos(QPoint(10, 2));
  f.Key(Qt::Key_Down);
  EXPECT_EQ(v.GetCursorPos(), QPoint(3, 3));
  f.Key(Qt::Key_Down);
  EXPECT_EQ(v.GetCursorPos(), QPoint(10, 4));
  f.Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(v.GetSelection(), "\r\n0123456789");
  // Word moves: words, then runs of punctuation, then white space.
  v.SetCursorPos(QPoint(0, 5));
  f.Key(Qt::Key_Left);  // collapses the selection to its start first
  v.SetCursorPos(QPoint(0, 5));
  f.Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(v.GetCursorPos(), QPoint(9, 5));
  f.Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(v.GetCursorPos(), QPoint(11, 5));
  f.Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(v.GetCursorPos(), QPoint(12, 5));
  f.Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(v.GetCursorPos(), QPoint(11, 5));
  f.Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(v.GetCursorPos(), QPoint(9, 5));
  f.Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 5));
  f.Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(v.GetCursorPos(), QPoint(14, 5));
  f.Key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 0));
  EXPECT_TRUE(v.IsSelection());
  EXPECT_EQ(v.GetSelectionWord(true, false), "");
  v.SetCursorPos(QPoint(5, 5));
  EXPECT_EQ(v.GetSelectionWord(true, true), "foo_bar");
  EXPECT_EQ(v.GetSelection(), "foo_bar");
}

TEST(CCrystalTextView, ClicksLandOnCharacterBoundariesAndTheMarginSelectsLines) {
  LuaFixture f({std::string("a") + kZhong + "b", "second", "third"});
  auto& v = *f.view;
  const int cw = v.GetCharWidthW();
  const int lh = v.GetLineHeight();
  const int margin = v.GetMarginWidth();
  const int y = lh / 2;
  // 中 covers columns 1 and 2. A click in its first half column goes before it, any
  // further right after it.
  const struct {
    int px, x;
  } clicks[] = {{margin + cw + 1, 1}, {margin + cw + cw / 2 + 1, 4}, {margin + 2 * cw + cw / 2, 4},
                {margin + 3 * cw + cw / 2 - 1, 4}, {margin + 3 * cw + cw / 2 + 1, 5}, {margin + 40 * cw, 5}};
  for (auto c : clicks) {
    QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(c.px, y));
    EXPECT_EQ(v.GetCursorPos(), QPoint(c.x, 0)) << c.px;
  }
  // Shift+click extends from the anchor.
  QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(margin + 1, y));
  QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(margin + 3 * cw + 1, lh + y));
  EXPECT_EQ(v.GetSelection(), std::string("a") + kZhong + "b\r\nsec");
  // A plain click in the margin selects the line with its line end.
  QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, lh + y));
  EXPECT_EQ(v.GetSelection(), "second\r\n");
  EXPECT_EQ(v.GetCursorPos(), QPoint(0, 2));
  // The last line has no line end to take.
  QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 2 * lh + y));
  EXPECT_EQ(v.GetSelection(), "third");
  QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(5, y));
  EXPECT_EQ(v.GetSelection(), std::string("a") + kZhong + "b\r\nsecond\r\nthird");
  // A drag over text selects from the press to the release.
  v.SetSelection(QPoint(0, 0), QPoint(0, 0));
  QTest::mousePress(v.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(margin + 1, lh + y));
  QTest::mouseMove(v.viewport(), QPoint(margin + 2 * cw + 1, 2 * lh + y));
  QTest::mouseRelease(v.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(margin + 2 * cw + 1, 2 * lh + y));
  EXPECT_EQ(v.GetSelection(), "second\r\nth");
  // A double click selects the word.
  quortest::DoubleClick(v.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(margin + 2 * cw, lh + y));
  EXPECT_EQ(v.GetSelection(), "second");
}

TEST(CCrystalTextView, ColouredRunsFlaggedLinesAndTheSelectionAreDrawn) {
  LuaFixture f({"local x = 1", "print(x) -- done", "", "err()"});
  auto& v = *f.view;
  f.buffer.SetLineFlag(3, CCrystalTextBuffer::LF_ERROR_LINE, true, false);
  const int cw = v.GetCharWidthW();
  const int lh = v.GetLineHeight();
  const int m = v.GetMarginWidth();
  QImage img = f.Grab();
  const QRect local(m, 0, 5 * cw, lh);
  const QRect rest(m + 6 * cw, 0, 5 * cw, lh);
  const QRect comment(m + 9 * cw, lh, 7 * cw, lh);
  EXPECT_GT(CountNear(img, local, QColor(0, 0, 255)), 5) << "keyword drawn blue";
  EXPECT_EQ(CountNear(img, rest, QColor(0, 0, 255)), 0);
  EXPECT_GT(CountNear(img, comment, QColor(128, 128, 128), 30), 5) << "comment drawn grey";
  // The error line fills its whole row red, text area to the right edge included.
  const QRect errRow(m, 3 * lh, img.width() - m, lh);
  EXPECT_GT(CountNear(img, errRow, QColor(255, 0, 0), 10), errRow.width() * lh * 8 / 10);
  // Selection: background colour 4 (black) over the selected characters, and one more
  // column after the end of a selected line; an empty selected line shows one column.
  v.SetSelection(QPoint(6, 0), QPoint(0, 3));
  img = f.Grab();
  const QRect selRest(m + 11 * cw, 0, cw, lh);  // the column after "local x = 1"
  EXPECT_GT(CountNear(img, selRest, Qt::black, 10), cw * lh * 9 / 10);
  EXPECT_EQ(CountNear(img, QRect(m + 12 * cw, 0, cw, lh), Qt::black, 10), 0);
  EXPECT_GT(CountNear(img, QRect(m, 2 * lh, cw, lh), Qt::black, 10), cw * lh * 9 / 10);
  EXPECT_EQ(CountNear(img, QRect(m + cw, 2 * lh, cw, lh), Qt::black, 10), 0);
  EXPECT_EQ(CountNear(img, QRect(m, 0, 5 * cw, lh), Qt::black, 10) < cw * lh, true) << "'local' not selected";
  // Margin: line numbers for lines only, the 11-pixel strip in colour 3.
  EXPECT_EQ(img.pixelColor(3, lh / 2), QColor(0xE1, 0xE1, 0xE1));
  EXPECT_GT(CountNear(img, QRect(12, 0, m - 14, lh), QColor(0, 128, 128), 60), 0) << "line number 1";
  EXPECT_EQ(CountNear(img, QRect(12, 4 * lh, m - 14, lh), QColor(0, 128, 128), 60), 0) << "no number below";
}

TEST(CCrystalTextView, ParseCookiesRunFromLineZeroAndAreKeptPerLine) {
  LuaFixture f({"--[[ start", "still comment", "]] done", "local y"});
  auto& v = *f.view;
  v.ResetView();  // forget what painting already worked out
  v.calls.clear();
  EXPECT_EQ(v.GetParseCookie(1), 1u);
  ASSERT_EQ(v.calls.size(), 2u);
  EXPECT_EQ(v.calls[0].line, 0);
  EXPECT_EQ(v.calls[0].cookie, 0u);
  EXPECT_FALSE(v.calls[0].withRuns);
  EXPECT_EQ(v.calls[1].cookie, 1u);
  v.calls.clear();
  EXPECT_EQ(v.GetParseCookie(1), 1u);
  EXPECT_TRUE(v.calls.empty());
  EXPECT_EQ(v.GetParseCookie(3), 0u);
  // Editing a line parses it again; its end state stays, so the lines below keep theirs.
  int el = 0, ec = 0;
  v.calls.clear();
  f.buffer.InsertText(nullptr, 2, 0, "x", el, ec, 0);
  ASSERT_EQ(v.calls.size(), 1u);
  EXPECT_EQ(v.calls[0].line, 2);
  v.calls.clear();
  v.GetParseCookie(3);
  EXPECT_TRUE(v.calls.empty());
  // The whole comment is drawn grey, the keyword after it blue.
  const QImage img = f.Grab();
  const int cw = v.GetCharWidthW(), lh = v.GetLineHeight(), m = v.GetMarginWidth();
  EXPECT_GT(CountNear(img, QRect(m, lh, 13 * cw, lh), QColor(128, 128, 128), 30), 5);
  EXPECT_GT(CountNear(img, QRect(m, 3 * lh, 5 * cw, lh), QColor(0, 0, 255)), 5);
}

namespace {

// Notes the lines it draws.
class DrawnLinesView : public LuaView {
 public:
  void DrawSingleLine(QPainter* pdc, const QRect& rc, int nLineIndex) override {
    drawn.push_back(nLineIndex);
    LuaView::DrawSingleLine(pdc, rc, nLineIndex);
  }
  std::vector<int> drawn;
};

}  // namespace

// An edit redraws its own line; the lines below are coloured and drawn again only when
// the state at the end of the edited line changed (a long comment opened or closed).
TEST(CCrystalTextView, AnEditRedrawsTheLinesBelowOnlyWhenTheirColoursChange) {
  quortest::WidgetApp();
  CCrystalTextBuffer buffer;
  buffer.InitNew();
  buffer.Load({"local a = 1", "local b = 2", "local c = 3", "local d = 4", "local e = 5"});
  DrawnLinesView v;
  v.resize(480, 240);
  v.AttachToBuffer(&buffer);
  v.show();
  quortest::Settle(10);
  const int cw = v.GetCharWidthW(), lh = v.GetLineHeight(), m = v.GetMarginWidth();
  const QRect keywordOf3(m, 3 * lh, 5 * cw, lh);
  int el = 0, ec = 0;
  auto edit = [&](const std::function<void()>& change) {
    v.drawn.clear();
    change();
    quortest::Settle(0);
    std::sort(v.drawn.begin(), v.drawn.end());
    v.drawn.erase(std::unique(v.drawn.begin(), v.drawn.end()), v.drawn.end());
    return v.drawn;
  };

  EXPECT_EQ(edit([&] { buffer.InsertText(nullptr, 1, 5, "x", el, ec, 0); }), std::vector<int>{1});
  // "--[[" opens a comment that runs to the end: every line below turns grey.
  std::vector<int> drawn = edit([&] { buffer.InsertText(nullptr, 2, 0, "--[[", el, ec, 0); });
  for (int line : {2, 3, 4}) EXPECT_NE(std::find(drawn.begin(), drawn.end(), line), drawn.end()) << line;
  QImage img = v.viewport()->grab().toImage();
  EXPECT_GT(CountNear(img, keywordOf3, QColor(128, 128, 128), 30), 5);
  EXPECT_EQ(CountNear(img, keywordOf3, QColor(0, 0, 255)), 0);
  // Inside the comment an edit changes nothing below.
  EXPECT_EQ(edit([&] { buffer.InsertText(nullptr, 3, 6, "y", el, ec, 0); }), std::vector<int>{3});
  // Closing it brings the keywords back.
  drawn = edit([&] { buffer.DeleteText(nullptr, 2, 0, 2, 4, 0); });
  for (int line : {2, 3, 4}) EXPECT_NE(std::find(drawn.begin(), drawn.end(), line), drawn.end()) << line;
  img = v.viewport()->grab().toImage();
  EXPECT_GT(CountNear(img, keywordOf3, QColor(0, 0, 255)), 5);
  v.DetachFromBuffer();
}

namespace {

// Reports more runs than a line has bytes, out of order and outside the line.
class WildRunsView : public CCrystalTextView {
 public:
  uint32_t ParseLine(uint32_t, int, std::vector<TEXTBLOCK>* runs) override {
    if (runs)
      for (int i = 0; i < 200; ++i) runs->push_back({(i * 37) % 11 - 3, i % 12});
    return 0;
  }
};

}  // namespace

TEST(CCrystalTextView, RunsBeyondTheLineAreIgnoredNotWritten) {
  quortest::WidgetApp();
  CCrystalTextBuffer b;
  b.InitNew();
  b.Load({"", "ab", std::string(kZhong) + "c", "tail"});
  WildRunsView v;
  v.resize(300, 120);
  v.AttachToBuffer(&b);
  v.show();
  const QImage img = v.viewport()->grab().toImage();
  EXPECT_FALSE(img.isNull());
  v.DetachFromBuffer();
}

TEST(CCrystalTextView, StatusTextGoesToTheOwningFramesFourthPane) {
  quortest::WidgetApp();
  plat::UiRecorder ui;
  plat::ScopedUiHost scoped(&ui);
  CCrystalTextBuffer b;
  b.InitNew();
  b.Load({"a", "b", "c"});
  QMainWindow frame;
  std::vector<QLabel*> panes;
  for (int i = 0; i < 4; ++i) {
    panes.push_back(new QLabel);
    frame.statusBar()->addPermanentWidget(panes.back());
  }
  auto* split = new QSplitter(Qt::Vertical);
  frame.setCentralWidget(split);
  auto* top = new CCrystalTextView;
  auto* bottom = new CCrystalTextView;
  split->addWidget(top);
  split->addWidget(bottom);
  top->AttachToBuffer(&b);
  bottom->AttachToBuffer(&b);
  frame.resize(400, 300);
  frame.show();
  quortest::Settle(10);
  const int lh = bottom->GetLineHeight();
  QTest::mouseClick(bottom->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(bottom->GetMarginWidth() + 1, 2 * lh + lh / 2));
  EXPECT_EQ(bottom->GetCursorPos(), QPoint(0, 2));
  EXPECT_EQ(panes[3]->text().toStdString(), "行:3,列:1");
  EXPECT_EQ(bottom->OnUpdateIndicatorPosition(), "Ln 3, Col 1");
  bool enabled = false;
  EXPECT_EQ(bottom->OnUpdateIndicatorCRLF(enabled), "DOS");
  EXPECT_TRUE(enabled);

  // A view whose frame has no status bar, or that has no frame, says nothing.
  QSplitter lone;
  auto* alone = new CCrystalTextView;
  lone.addWidget(alone);
  alone->AttachToBuffer(&b);
  lone.show();
  QTest::mouseClick(alone->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(alone->GetMarginWidth() + 1, 2));
  EXPECT_EQ(alone->GetStatusText(), "行:1,列:1");
  EXPECT_TRUE(ui.messages.empty());
  CCrystalTextView none;
  EXPECT_EQ(none.OnUpdateIndicatorCRLF(enabled), "");
  EXPECT_FALSE(enabled);
  for (auto* v : {top, bottom, alone}) v->DetachFromBuffer();
}

TEST(CCrystalTextView, ScrollingMovesByThreeLinesAndKeepsSplitRowsTogether) {
  quortest::WidgetApp();
  CCrystalTextBuffer b;
  b.InitNew();
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) lines.push_back("line " + std::to_string(i));
  b.Load(lines);
  QSplitter split(Qt::Horizontal);
  auto* left = new CCrystalTextView;
  auto* right = new CCrystalTextView;
  split.addWidget(left);
  split.addWidget(right);
  left->AttachToBuffer(&b);
  right->AttachToBuffer(&b);
  split.resize(600, 200);
  split.show();
  quortest::Settle(10);
  EXPECT_EQ(left->GetSiblingView(0, 1), right);
  EXPECT_EQ(right->GetSiblingView(0, 0), left);
  EXPECT_EQ(left->GetSiblingView(1, 0), nullptr);

  QWheelEvent down(QPointF(50, 50), left->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(left->viewport(), &down);
  EXPECT_EQ(left->GetTopLine(), 3);
  EXPECT_EQ(right->GetTopLine(), 3) << "panes of one row scroll together";
  QWheelEvent up(QPointF(50, 50), left->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 15), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(left->viewport(), &up);
  EXPECT_EQ(left->GetTopLine(), 0);
  // One click on the scroll bar's arrow is three lines too.
  left->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(left->GetTopLine(), 3);
  EXPECT_EQ(right->GetTopLine(), 3);
  // Keeping the caret in sight scrolls just enough.
  const int screen = left->GetScreenLines();
  left->EnsureVisible(QPoint(0, 100));
  EXPECT_EQ(left->GetTopLine(), 100 - screen + 1);
  left->EnsureVisible(QPoint(0, 10));
  EXPECT_EQ(left->GetTopLine(), 10);
  left->ScrollDown();
  EXPECT_EQ(left->GetTopLine(), 11);
  EXPECT_EQ(right->GetTopLine(), 11);
  // Page down moves caret and top line by a screen less one.
  left->SetCursorPos(QPoint(2, 11));
  left->MovePgDn(false);
  EXPECT_EQ(left->GetTopLine(), 11 + screen - 1);
  EXPECT_EQ(left->GetCursorPos(), QPoint(2, 11 + screen - 1));
  left->DetachFromBuffer();
  right->DetachFromBuffer();
}

namespace {

class StepRecordingView : public CCrystalTextView {
 public:
  std::vector<int> tops;

 protected:
  void paintEvent(QPaintEvent* e) override {
    tops.push_back(GetTopLine());
    CCrystalTextView::paintEvent(e);
  }
};

}  // namespace

TEST(CCrystalTextView, SmoothScrollingStepsASixthOfTheWay) {
  quortest::WidgetApp();
  CCrystalTextBuffer b;
  b.InitNew();
  b.Load(std::vector<std::string>(300, "x"));
  StepRecordingView v;
  v.resize(300, 150);
  v.AttachToBuffer(&b);
  v.show();
  quortest::Settle(10);
  v.SetSmoothScroll(true);
  v.tops.clear();
  v.ScrollToLine(60);
  EXPECT_EQ(v.tops, (std::vector<int>{11, 22, 33, 44, 55, 60}));
  EXPECT_EQ(v.verticalScrollBar()->value(), 60);
  v.DetachFromBuffer();
}

TEST(CCrystalTextView, AViewWithoutABufferShowsOneEmptyLine) {
  quortest::WidgetApp();
  CCrystalTextView v;
  v.resize(200, 100);
  v.show();
  EXPECT_EQ(v.GetLineCount(), 1);
  EXPECT_EQ(v.GetSelection(), "");
  EXPECT_EQ(v.GetSelectionWord(true, false), "");
  const QImage img = v.viewport()->grab().toImage();
  const int lh = v.GetLineHeight(), m = v.GetMarginWidth();
  const QColor base = v.palette().color(QPalette::Base);
  EXPECT_EQ(img.pixelColor(m + 20, lh / 2), base);
  EXPECT_EQ(img.pixelColor(m + 20, 3 * lh + 2), base);
  // Without the margin the text starts one pixel in, that pixel in colour 1.
  v.SetSelectionMargin(false);
  EXPECT_EQ(v.GetMarginWidth(), 1);
  EXPECT_EQ(v.viewport()->grab().toImage().pixelColor(0, lh / 2), base);
}

// Glyphs advance by fractions of a pixel; the last character of a long line must still be
// drawn inside its own column, not under the fill that follows the line.
TEST(CCrystalTextView, TheLastCharacterOfALongLineIsDrawnInItsColumn) {
  const std::string line = std::string(70, 'i') + "W";
  LuaFixture f({line, "W"}, QSize(900, 120));
  const QImage img = f.Grab();
  const QPoint last = f.Client(QPoint(70, 0));
  const QPoint first = f.Client(QPoint(0, 1));
  const QPoint after = f.Client(QPoint(1, 1));
  const int cw = after.x() - first.x();
  ASSERT_GT(cw, 0);
  const int h = f.view->GetLineHeight();
  // The "W" at the end of the long line carries as much ink as the lone "W" below it.
  const int inkLast = CountNear(img, QRect(last.x(), last.y(), cw, h), QColor(0, 0, 0), 300);
  const int inkAlone = CountNear(img, QRect(first.x(), first.y(), cw, h), QColor(0, 0, 0), 300);
  EXPECT_GT(inkAlone, 0);
  EXPECT_GE(inkLast * 10, inkAlone * 8) << "last " << inkLast << " alone " << inkAlone;
}
