// Comment, uncomment and parameter extraction on a code page's text buffer.
#include <gtest/gtest.h>

#include <QPoint>
#include <memory>
#include <string>
#include <vector>

#include "QuorCtrl/editor/CCrystalEditView.h"
#include "QuorCtrl/editor/CCrystalTextBuffer.h"
#include "QuorFrame/JVariableArray.h"
#include "QuorFrame/ui/CCodeCmdUi.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorTestUtil.h"
#include "QuorWidgetTest.h"
#include "../../tests/ReplacedFunction.h"

using VS = std::vector<std::string>;

namespace {

// The buffer is declared before the view, so it is destroyed after it, and the view is detached
// before either goes.
struct Page {
  CCrystalTextBuffer buffer;
  std::unique_ptr<CCrystalEditView> view;
  explicit Page(const VS& lines) {
    // Runs before the view is made, since Qt needs its application object before a widget can be
    // constructed.
    quortest::WidgetApp();
    buffer.InitNew();
    buffer.Load(lines);
    view = std::make_unique<CCrystalEditView>();
    view->AttachToBuffer(&buffer);
  }
  ~Page() { view->DetachFromBuffer(); }
  VS Lines() const {
    VS out;
    for (int i = 0; i < buffer.GetLineCount(); ++i) out.push_back(buffer.GetLineString(i));
    return out;
  }
  // Selection from (col, line) to (col, line).
  void Select(int c0, int l0, int c1, int l1) {
    view->SetSelection(QPoint(c0, l0), QPoint(c1, l1));
  }
};

TEST(CodeCmdUi, CommentAndUncommentTheSelectedLinesAsOneUndoStep) {
  Page page({"  x = 1", "y = 2", "", "z = 3"});
  page.Select(3, 0, 1, 2);
  EXPECT_EQ(CCodeCmdUi::Comment(page.view.get()), 3);
  EXPECT_EQ(page.Lines(), (VS{"  --x = 1", "--y = 2", "--", "z = 3"}));
  EXPECT_TRUE(page.buffer.IsModified());
  QPoint caret;
  // A single Undo has to bring back all three lines.
  ASSERT_TRUE(page.buffer.Undo(caret));
  EXPECT_EQ(page.Lines(), (VS{"  x = 1", "y = 2", "", "z = 3"}));
  ASSERT_TRUE(page.buffer.Redo(caret));
  page.Select(0, 0, 0, 3);
  EXPECT_EQ(CCodeCmdUi::Uncomment(page.view.get()), 3);
  EXPECT_EQ(page.Lines(), (VS{"  x = 1", "y = 2", "", "z = 3"}));
  EXPECT_EQ(CCodeCmdUi::Comment(nullptr), 0);
}

TEST(CodeCmdUi, ExtractTurnsSelectedAssignmentsIntoVariablesAndCommentsThem) {
  Page page({"h = 3", "--name = \"墙\"", "draw(h)"});
  JVariableArray vars;
  page.Select(0, 0, page.buffer.GetLineLength(1), 1);  // to the end of line 1
  EXPECT_EQ(CCodeCmdUi::ExtractParams(page.view.get(), vars), 1);
  ASSERT_EQ(vars.GetSize(), 2);
  EXPECT_EQ(vars[0].m_sName, "h");
  EXPECT_EQ(vars[1].m_sName, "name");
  EXPECT_EQ(vars[1].m_sValue, "墙");
  EXPECT_EQ(page.Lines(), (VS{"--h = 3", "--name = \"墙\"", "draw(h)"}));

  page.Select(0, 2, 7, 2);  // no assignment: nothing changes
  // The array still holds the two variables from the first call; a call that finds nothing doesn't
  // clear it.
  EXPECT_EQ(CCodeCmdUi::ExtractParams(page.view.get(), vars), 0);
  EXPECT_EQ(page.Lines()[2], "draw(h)");
  EXPECT_EQ(vars.GetSize(), 2);
}

TEST(CodeCmdUi, CaretLineMovesPastALineTheSelectionStartsInside) {
  Page page({"a", "bbbbbbb", "c", "dddddd", "e"});
  page.Select(0, 3, 0, 3);
  EXPECT_EQ(CCodeCmdUi::CaretLine(page.view.get()), 3);
  // Column 0 gives the line itself, 3; column 5 lies inside "dddddd", so the answer is the next
  // line, 4.
  page.Select(5, 3, 5, 3);
  EXPECT_EQ(CCodeCmdUi::CaretLine(page.view.get()), 4);
  EXPECT_EQ(CCodeCmdUi::CaretLine(nullptr), -1);
}

// Kept at namespace scope because RecordOpen is a plain function and can't capture a test's
// locals; the test clears it before use.
VS g_opened;
void RecordOpen() { g_opened.push_back(STDGlobeInfo()->GetParameter(0)); }

// F11 on a line of a downloaded script: the quoted script opens, the quoted program
// beside it does not.
TEST(CodeCmdUi, FindCallOpensTheScriptsNamedOnTheSelectionsFirstLine) {
  const std::string dir = quortest::FreshDir("findcallui");
  quortest::WriteFile(dir + "/part.qcf", "x");
  quortest::WriteFile(dir + "/tool.exe", "x");
  // "part" has no extension and is found as part.qcf in the folder of the path passed in. main.qcf
  // itself is never written.
  Page page({"x = 1", "jcall(\"part\") os.execute(\"tool.exe\")", "y = 2"});
  frametest::ReplacedFunction opener("QR_OPEN_X_FILE", &RecordOpen);
  g_opened.clear();
  page.Select(3, 0, 0, 1);  // starts on line 0: nothing to open there
  EXPECT_FALSE(CCodeCmdUi::CanFindCall(page.view.get(), dir + "/main.qcf"));
  EXPECT_EQ(CCodeCmdUi::FindCall(page.view.get(), dir + "/main.qcf"), 0);
  page.Select(4, 1, 4, 1);
  EXPECT_TRUE(CCodeCmdUi::CanFindCall(page.view.get(), dir + "/main.qcf"));
  EXPECT_EQ(CCodeCmdUi::FindCall(page.view.get(), dir + "/main.qcf"), 1);
  EXPECT_EQ(CCodeCmdUi::FindCall(nullptr, dir + "/main.qcf"), 0);
  opener.Restore();
  EXPECT_EQ(g_opened, VS{dir + "/part.qcf"});
}

}  // namespace
