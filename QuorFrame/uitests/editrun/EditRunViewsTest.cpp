/*
 * Drives the message pane, the watch grid and the dialog host view as widgets, first each alone
 * and then together as the sinks of a script run. The message pane tests double-click lines
 * holding LINE: or FILE: markers and look at the code view's flags or at the scripts opened. The
 * watch tests pass bills into the grid and read them back, with edits sent as the grid's own
 * notifications. The last tests hand the views to CEditRun through an EditRunSink and check what a
 * run leaves in them. Run state is global, so it is reset before each run.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QTextBlock>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuorCtrl/editor/CCrystalTextBuffer.h"
#include "QuorCtrl/editor/CCrystalTextView.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/CEditRun.h"
#include "QuorFrame/JAction.h"
#include "QuorFrame/ui/CScriptWindowSize.h"
#include "QuorFrame/ui/CViewDialog.h"
#include "QuorFrame/ui/CViewOutput.h"
#include "QuorFrame/ui/CViewWatch.h"
#include "QuorGrid/grid/GridDefs.h"
#include "QuorGrid/ui/CGridCtrl.h"
#include "QuorScriptRun.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"
#include "QuorMouseTest.h"
#include "../../tests/ReplacedFunction.h"

namespace {

// A code view and the message pane side by side in one window, as in the editor.
struct EditorWindow {
  // Members are built in the order declared, so this one must stay first: the application has to
  // exist before the splitter widget. buffer stands before window so that it outlives the views.
  bool app = (quortest::WidgetApp(), true);
  CCrystalTextBuffer buffer;
  QSplitter window{Qt::Vertical};
  CCrystalTextView* code = nullptr;
  CViewOutput* output = nullptr;

  explicit EditorWindow(int lines) {
    std::vector<std::string> text;
    for (int i = 0; i < lines; ++i) text.push_back("line " + std::to_string(i + 1));
    buffer.InitNew();
    buffer.Load(text);
    code = new CCrystalTextView(&window);
    code->AttachToBuffer(&buffer);
    output = new CViewOutput(&window);
    output->OnInitialUpdate();
    window.resize(500, 400);
    window.show();
    // Lets the layout finish, since both the click positions and the number of screen lines depend
    // on the final sizes.
    quortest::Settle(10);
  }
  // Only detaches: both views are children of window, which deletes them when it is destroyed.
  ~EditorWindow() { code->DetachFromBuffer(); }

  std::vector<int> FlaggedLines() {
    std::vector<int> lines;
    for (int i = 0; i < buffer.GetLineCount(); ++i)
      if (buffer.GetLineFlags(i) & CCrystalTextBuffer::LF_ERROR_LINE) lines.push_back(i);
    return lines;
  }
  // A real double click in the middle of message line `line`.
  void DoubleClick(int line) {
    const QTextBlock block = output->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    // A block's length counts its line separator, so "LINE:12" has length 8 and is clicked at
    // offset 4. An empty block has length 1, and 1 / 2 keeps the cursor at its start instead of
    // running into the next line.
    cursor.setPosition(block.position() + block.length() / 2);
    const QPoint at = output->cursorRect(cursor).center();
    quortest::DoubleClick(output->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    quortest::Settle();
  }
};

TEST(OutputView, LineMarkersMarkOneLineOfTheCodeViewAndScrollItToTheMiddle) {
  struct Case {
    std::string message;
    int lines;
    int marked;
  };
  // Markers count lines from 1 and flags from 0, so LINE:3 marks index 2.
  const std::vector<Case> cases = {
      {"Error at line 3 => boom LINE:3", 8, 2},
      {"LINE:12", 8, 7},    // past the end: the last line
      {"LINE:0", 8, 0},     // before the start: the first
      {"see LINE:", 8, 0},  // no digits read as 0
      {"LINE:60 and more", 100, 59},
  };
  for (const Case& c : cases) {
    EditorWindow w(c.lines);
    // Flags a line that is no case's target. Finding exactly one flagged line afterwards proves
    // that the old mark was taken away.
    w.buffer.SetLineFlag(1, CCrystalTextBuffer::LF_ERROR_LINE, true, true);
    w.output->SetOutputText("first\r\n" + c.message + "\r\n");
    w.DoubleClick(1);
    EXPECT_EQ(w.FlaggedLines(), std::vector<int>{c.marked}) << c.message;
    // Half a screen above the marked line, but not below 0. If the view shows 10 lines, LINE:60
    // marks index 59 and the top line is 54; a mark near the start leaves the top at 0.
    const int top = std::max(0, c.marked - w.code->GetScreenLines() / 2);
    EXPECT_EQ(w.code->GetTopLine(), top) << c.message;
  }
}

TEST(OutputView, EmptyLinesDoNothingAndOtherLinesSelectTheirWord) {
  EditorWindow w(8);
  w.output->SetOutputText("plain words here\r\n\r\nLINE:2");
  w.DoubleClick(1);
  EXPECT_FALSE(w.output->textCursor().hasSelection()) << "not even the default word selection";
  EXPECT_TRUE(w.FlaggedLines().empty());
  // The middle of "plain words here" is offset 8, inside "words", so the ordinary word selection
  // has something to select.
  w.DoubleClick(0);
  EXPECT_TRUE(w.output->textCursor().hasSelection());
  EXPECT_TRUE(w.FlaggedLines().empty());
}

// The replacement function is a plain function without captures, so it leaves its results in this
// static list. The list lasts as long as the process and must be cleared before use.
std::vector<std::string>& OpenedScripts() {
  static std::vector<std::string> opened;
  return opened;
}

void RecordOpenedScript() { OpenedScripts().push_back(STDGlobeInfo()->m_funcRegistry.GetParameter(0)); }

TEST(OutputView, FileMarkersOpenOnlyExistingScripts) {
  const std::string dir = quortest::FreshDir("output_file");
  quortest::WriteFile(dir + "/called.QCF", "x");
  quortest::WriteFile(dir + "/notes.txt", "x");
  frametest::ReplacedFunction opener("QC_OpenFrameScript", &RecordOpenedScript);
  OpenedScripts().clear();
  EditorWindow w(4);
  w.output->SetOutputText("Error:调用脚本文件失败 FILE:" + dir + "/called.QCF\r\nFILE:" + dir +
                          "/notes.txt\r\nFILE:" + dir + "/missing.qcf");
  for (int line = 0; line < 3; ++line) w.output->OnLButtonDblClk(line);
  opener.Restore();
  EXPECT_EQ(OpenedScripts(), std::vector<std::string>{dir + "/called.QCF"});
  EXPECT_TRUE(w.FlaggedLines().empty());
}

TEST(OutputView, TextKeepsWindowsLineEnds) {
  quortest::WidgetApp();
  CViewOutput view;
  view.SetOutputText("编译成功！\r\na\r\n\r\nb");
  EXPECT_EQ(view.GetOutputText(), "编译成功！\r\na\r\n\r\nb");
  EXPECT_FALSE(view.toPlainText().contains('\r'));
  // Three line ends make four blocks, the empty one included. The document holds no carriage
  // returns; GetOutputText puts them back.
  EXPECT_EQ(view.document()->blockCount(), 4);
}

TEST(DialogView, HostedDialogFillsTheViewAndGoesWithIt) {
  quortest::WidgetApp();
  auto* view = new CViewDialog;
  view->resize(200, 100);
  view->show();
  auto* dialog = new CResizingDialog(0);
  // Becomes null when the dialog is destroyed, which shows at the end that deleting the view
  // deleted the dialog too.
  QPointer<CResizingDialog> alive(dialog);
  view->SetDialog(dialog);
  EXPECT_EQ(dialog->parentWidget(), view);
  EXPECT_FALSE(dialog->isWindow());
  EXPECT_EQ(dialog->geometry(), QRect(0, 0, 200, 100));
  view->resize(330, 240);
  quortest::Settle();
  EXPECT_EQ(dialog->geometry(), QRect(0, 0, 330, 240));
  delete view;
  EXPECT_TRUE(alive.isNull());
}

class WatchView : public ::testing::Test {
 protected:
  void SetUp() override { quortest::WidgetApp(); }
  std::vector<std::pair<std::string, std::string>> Rows(CViewWatch& v) {
    std::vector<std::pair<std::string, std::string>> rows;
    CGridCtrl& g = *v.GetGrid();
    for (int r = 0; r < g.GetRowCount(); ++r)
      rows.emplace_back(g.GetItemText(r, 0, 0), g.GetItemText(r, 1, 0));
    return rows;
  }
  // What the grid tells its owner when the user edits a cell of the row.
  void Type(CViewWatch& v, int row, int col, const std::string& text) {
    CGridCtrl& g = *v.GetGrid();
    g.SendMessageToParent(row, col, LVN_BEGINLABELEDITW);
    if (!text.empty()) {
      g.SetItemText(row, col, text);
      g.SendMessageToParent(row, col, LVN_ENDLABELEDITW);
    }
  }
};

TEST_F(WatchView, BillRoundTripLeavesOutEmptyRowsAndTheNewRow) {
  CViewWatch v;
  v.OnInitialUpdate();
  using Rows_ = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Rows(v), (Rows_{{"变量", "值"}, {CViewWatch::kNewItem, ""}}));

  BillRecord bill;
  bill.Add(BillItem("x", "1", ""));
  bill.Add(BillItem("gone", "", ""));
  bill.Add(BillItem("y", "", ""));
  v.UpViewFromData(bill);
  EXPECT_EQ(
      Rows(v),
      (Rows_{{"变量", "值"}, {"x", "1"}, {"gone", ""}, {"y", ""}, {CViewWatch::kNewItem, ""}}));
  // Row 0 is the header, so bill item i sits in row i + 1. Row 2 now has neither name nor value
  // and is left out. Row 4 is the new row, and without an end notice its text does not make it an
  // item.
  v.GetGrid()->SetItemText(2, 0, "");
  v.GetGrid()->SetItemText(4, 0, "typed but not committed");
  BillRecord back;
  v.UpdateFromView(back);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back.GetAt(0).m_sName, "x");
  EXPECT_EQ(back.GetAt(1).m_sName, "y");
}

TEST_F(WatchView, TypingIntoTheNewRowKeepsItAndAppendsAnother) {
  CViewWatch v;
  v.OnInitialUpdate();
  // Only a value: the row stays with an empty name.
  Type(v, 1, 1, "42");
  using Rows_ = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Rows(v), (Rows_{{"变量", "值"}, {"", "42"}, {CViewWatch::kNewItem, ""}}));
  // A new row left empty returns to its placeholder and never becomes an item.
  Type(v, 2, 0, "");
  // Beginning the edit removed the placeholder; the click on another row brings it back.
  EXPECT_EQ(v.GetGrid()->GetItemText(2, 0, 0), "");
  v.GetGrid()->SendMessageToParent(1, 0, NM_CLICK);
  EXPECT_EQ(v.GetGrid()->GetItemText(2, 0, 0), CViewWatch::kNewItem);
  Type(v, 2, 0, "n");
  BillRecord back;
  v.UpdateFromView(back);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back.GetAt(0).m_sName, "");
  EXPECT_EQ(back.GetAt(0).m_sValue, "42");
  EXPECT_EQ(back.GetAt(1).m_sName, "n");
  EXPECT_EQ(v.GetGrid()->GetItemText(3, 0, 0), CViewWatch::kNewItem);
}

TEST_F(WatchView, DeleteTakesTheSelectedRowsButNeverTheNewRow) {
  CViewWatch v;
  BillRecord bill;
  for (const char* n : {"a", "b", "c", "d"}) bill.Add(BillItem(n, "", ""));
  v.UpViewFromData(bill);
  // The rows are given out of order to show that the result is sorted. Row r is item r - 1, so 4,
  // 1, 3 become 0, 2, 3, and the new row is dropped.
  v.GetGrid()->SetSelectRows({4, 1, 3, 5});  // 5 is the new row
  EXPECT_EQ(v.SelectedWatchItems(), (std::vector<int>{0, 2, 3}));
  v.OnDel();
  BillRecord back;
  v.UpdateFromView(back);
  ASSERT_EQ(back.GetSize(), 1);
  EXPECT_EQ(back.GetAt(0).m_sName, "b");
  EXPECT_EQ(v.GetGrid()->GetItemText(v.GetGrid()->GetRowCount() - 1, 0, 0), CViewWatch::kNewItem);
}

TEST_F(WatchView, WatchCommandAppendsTheWordAndShowsTheLastRow) {
  CViewWatch v;
  v.resize(300, 60);  // room for two rows
  v.show();
  v.OnInitialUpdate();
  quortest::Settle();
  Type(v, 1, 0, "a");
  // The empty word adds no row, so a, b and width make three items.
  for (const char* word : {"b", "", "width"}) v.AddWatchName(word);
  BillRecord back;
  v.UpdateFromView(back);
  ASSERT_EQ(back.GetSize(), 3);
  EXPECT_EQ(back.GetAt(0).m_sName, "a");
  EXPECT_EQ(back.GetAt(1).m_sName, "b");
  EXPECT_EQ(back.GetAt(2).m_sName, "width");
  quortest::Settle();
  EXPECT_FALSE(v.GetGrid()->IsCellVisible(1, 0)) << "scrolled";
  EXPECT_TRUE(v.GetGrid()->IsCellVisible(v.GetGrid()->GetRowCount() - 1, 0));
}

TEST_F(WatchView, ResetAsksFirst) {
  plat::UiRecorder rec;
  plat::ScopedUiHost host(&rec);
  CViewWatch v;
  BillRecord bill;
  bill.Add(BillItem("a", "1", ""));
  // Must be set before OnInitialUpdate, which fills the grid from it: header, a and the new row
  // make the three rows that the refused reset leaves.
  v.m_billWatch = bill;
  v.OnInitialUpdate();
  rec.messageAnswers = {plat::IDNO, plat::IDYES};
  v.OnReset();
  EXPECT_EQ(v.GetGrid()->GetRowCount(), 3);
  v.OnReset();
  EXPECT_EQ(v.GetGrid()->GetRowCount(), 2);
  EXPECT_TRUE(v.m_billWatch.empty());
  ASSERT_EQ(rec.messages.size(), 2u);
  EXPECT_EQ(rec.messages[0].text, "真的要恢复软件的默认值吗？");
  EXPECT_EQ(rec.messages[0].caption, "恢复默认值");
  EXPECT_EQ(rec.messages[0].style, unsigned(plat::MB_YESNO | plat::MB_ICONWARNING));
}

// The inner block ends the first view before the second is made, so the width must have been kept
// outside the view. The last line restores 400, the width the test expects to start from, because
// the kept value outlasts the test.
TEST_F(WatchView, ColumnWidthsComeBackInTheNextView) {
  {
    CViewWatch v;
    EXPECT_EQ(v.GetGrid()->GetColumnWidth(1), 400);
    v.GetGrid()->SetColumnWidth(1, 250);
  }
  CViewWatch again;
  EXPECT_EQ(again.GetGrid()->GetColumnWidth(1), 250);
  again.GetGrid()->SetColumnWidth(1, 400);
}

// The views as the parts of an editor run: watched names typed in the grid come back
// with values, a selected point watch is marked, a failing run marks its line.
class RunFrame : public IEditRunFrame {
 public:
  // -1 tells "never shown" apart from a drawing with no entities.
  int drawn = -1;
  bool ShowDrawing(JDatabase& db, int) override {
    drawn = db.m_ImageArray.GetSize();
    return true;
  }
};

TEST(EditRunViews, ARunFillsTheWatchGridAndTheMessagePane) {
  quortest::ResetRunState();
  EditorWindow w(4);
  auto* watch = new CViewWatch(&w.window);
  watch->OnInitialUpdate();
  w.window.resize(520, 600);
  quortest::Settle(10);
  BillRecord names;
  names.Add(BillItem("n", "", ""));
  names.Add(BillItem("p", "", ""));
  watch->UpViewFromData(names);
  // Row 2 is p, the watch that holds a point.
  watch->GetGrid()->SetSelectRows({2});

  RunFrame frame;
  EditRunSink sink;
  sink.frame = &frame;
  sink.output = w.output;
  sink.watch = watch;
  JScript good =
      quortest::MakeScript("", {{"n = 6 * 7", "p = '500010,4000020,0'", "print('done')"}});
  {
    CEditRun run(good, 0, sink, "", "CFrameScript=|=1");
    ASSERT_EQ(run.Compile(1), CEditRun::kDone);
  }
  EXPECT_EQ(watch->GetGrid()->GetItemText(1, 1, 0), "42");
  EXPECT_EQ(watch->GetGrid()->GetItemText(2, 1, 0), "500010,4000020,0");
  // None of the script's lines draws anything, so both entities come from marking the selected
  // point.
  EXPECT_EQ(frame.drawn, 2);
  EXPECT_EQ(w.output->GetOutputText(), "编译成功！\r\ndone");
  QImage shot = w.window.grab().toImage();
  shot.save(QString::fromStdString(quortest::FreshDir("editrun_shot") + "/views.png"));
  EXPECT_FALSE(shot.isNull());

  quortest::ResetRunState();
  // Joining a number to a table is a run-time error and not a syntax error, so the script starts
  // and then fails on its third line, index 2.
  JScript bad = quortest::MakeScript("", {{"local a = 1", "", "a = a .. {}"}});
  CEditRun run(bad, 0, sink, "", "CFrameScript=|=1");
  ASSERT_EQ(run.Compile(1), CEditRun::kFailed);
  EXPECT_EQ(w.FlaggedLines(), std::vector<int>{2});
  EXPECT_EQ(watch->GetGrid()->GetItemText(1, 1, 0), "42") << "a failed run leaves the watch values";
}

// A window-layout action reports the size of the window it describes as the last line.
class MeasuringFrame : public IEditRunFrame {
 public:
  int measured = 0;
  bool MeasureScriptWindow(JScript& script, CRunJScriptOut& out, int& right, int& bottom) override {
    // Counts the calls and still does the real measurement, so the numbers in the output come from
    // an actual layout.
    ++measured;
    return CScriptWindowSize::Measure(script, out, nullptr, right, bottom);
  }
};

TEST(EditRunViews, WindowLayoutRunReportsTheWindowSize) {
  quortest::ResetRunState();
  quortest::WidgetApp();
  JScript s;
  s.m_actions.Add(quortest::MakeAction(
      "layout",
      {quortest::kQcPrelude, "qc('Dialog', 'window=||==||=Sized')",
       "qc('Dialog', 'button=||==||=Go,fun::x()=||==||=0')", "print('laid out')", "returnOK(0)"},
      JAction::kWindowLayout));
  MeasuringFrame frame;
  CViewOutput output;
  EditRunSink sink;
  sink.frame = &frame;
  sink.output = &output;
  CEditRun run(s, 0, sink, "", "CFrameScript=|=1");
  ASSERT_EQ(run.Compile(1), CEditRun::kDone) << output.GetOutputText();
  EXPECT_EQ(frame.measured, 1);
  const std::string text = output.GetOutputText();
  const std::string head = "编译成功！\r\nlaid out\r\n窗口大小: ";
  // rfind with position 0 can match only at the very start, so this is a "starts with" check; the
  // numbers are then read from just behind head.
  ASSERT_EQ(text.rfind(head, 0), 0u) << text;
  // x and y start at -1 so that the zeros expected below must have been read from the text. sscanf
  // returns 6 only if all the fixed text between the numbers matches as well.
  int w = 0, h = 0, x = -1, y = -1, w5 = 0, h5 = 0;
  ASSERT_EQ(std::sscanf(text.c_str() + head.size(), "%d x %d，建议窗口大小: %d,%d,%d,%d", &w, &h,
                        &x, &y, &w5, &h5),
            6)
      << text;
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // The suggested rectangle starts at 0,0 and adds 5 to each side: a 300 x 200 window gives
  // 0,0,305,205.
  EXPECT_EQ(w5, w + 5);
  EXPECT_EQ(h5, h + 5);
}

}  // namespace
