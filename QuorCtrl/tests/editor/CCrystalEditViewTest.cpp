#include "QuorCtrl/editor/CCrystalEditView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMimeData>

#include <filesystem>
#include <fstream>

#include "EditorViewFixture.h"
#include "UiRecorder.h"
#include "platform/Folders.h"

using editortest::kZhong;
using editortest::Lines;
using EditFixture = editortest::ViewFixture<>;
using V = CCrystalTextView;

TEST(CCrystalEditView, EnterCopiesIndentAsItsOwnUndoGroup) {
  EditFixture f({"\t  x = 1", "y"});
  f.view->SetCursorPos(QPoint(8, 0));
  f.view->SetAnchor(QPoint(8, 0));
  f.Key(Qt::Key_Return);
  EXPECT_EQ(Lines(f.buffer), (std::vector<std::string>{"\t  x = 1", "\t  ", "y"}));
  EXPECT_EQ(f.view->GetCursorPos(), QPoint(3, 1));
  // Undo the indent, then the line break.
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Lines(f.buffer), (std::vector<std::string>{"\t  x = 1", "", "y"}));
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Lines(f.buffer), (std::vector<std::string>{"\t  x = 1", "y"}));
  f.Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(f.buffer.GetLineCount(), 3);
}

TEST(CCrystalEditView, OverwriteTypingAndEnter) {
  EditFixture f({std::string("ab") + kZhong + "c", "next"});
  f.view->SetCursorPos(QPoint(2, 0));
  f.Key(Qt::Key_Insert);
  EXPECT_TRUE(f.view->GetOverwriteMode());
  f.Type("X");  // replaces the whole three-byte character
  EXPECT_EQ(f.buffer.GetLineString(0), "abXc");
  f.Key(Qt::Key_Return);  // not on the last line: only moves
  EXPECT_EQ(f.buffer.GetLineCount(), 2);
  EXPECT_EQ(f.view->GetCursorPos(), QPoint(0, 1));
  f.view->SetCursorPos(QPoint(4, 1));
  f.Type("!");  // at the line end: appends
  EXPECT_EQ(f.buffer.GetLineString(1), "next!");
}

TEST(CCrystalEditView, DeleteAndBackspaceTakeWholeCharacters) {
  EditFixture f({std::string("a") + kZhong + "b", "c"});
  f.Caret(QPoint(1, 0));
  f.Key(Qt::Key_Delete);
  EXPECT_EQ(f.buffer.GetLineString(0), "ab");
  f.Type(kZhong);
  EXPECT_EQ(f.buffer.GetLineString(0), std::string("a") + kZhong + "b");
  f.Key(Qt::Key_Backspace);
  EXPECT_EQ(f.buffer.GetLineString(0), "ab");
  // Delete at the end of a line joins the next; at the end of the last line nothing.
  f.Caret(QPoint(2, 0));
  f.Key(Qt::Key_Delete);
  EXPECT_EQ(Lines(f.buffer), (std::vector<std::string>{"abc"}));
  f.Caret(QPoint(3, 0));
  f.Key(Qt::Key_Delete);
  EXPECT_EQ(f.buffer.GetLineString(0), "abc");
  // Backspace in column 0 of line 0 does nothing; with the start-of-line block, never.
  f.Caret(QPoint(0, 0));
  f.Key(Qt::Key_Backspace);
  EXPECT_EQ(f.buffer.GetLineString(0), "abc");
}

TEST(CCrystalEditView, BlockIndentAndUnindent) {
  EditFixture f({"l0", "l1", "l2 middle", "l3", "l4", "l5", "     five"});
  f.Select(QPoint(3, 2), QPoint(0, 5));
  f.Key(Qt::Key_Tab);
  EXPECT_EQ(Lines(f.buffer),
            (std::vector<std::string>{"l0", "l1", "\tl2 middle", "\tl3", "\tl4", "l5", "     five"}));
  f.Key(Qt::Key_Backtab);
  EXPECT_EQ(f.buffer.GetLineString(2), "l2 middle");
  EXPECT_EQ(f.buffer.GetLineString(4), "l4");
  f.Select(QPoint(0, 5), QPoint(2, 6));
  f.Key(Qt::Key_Backtab);
  EXPECT_EQ(f.buffer.GetLineString(6), " five");  // four spaces with a tab size of 4
  // Shift+Tab without a block never changes the text.
  f.view->SetCursorPos(QPoint(1, 6));
  f.Select(QPoint(1, 6), QPoint(1, 6));
  f.Key(Qt::Key_Backtab);
  EXPECT_EQ(f.buffer.GetLineString(6), " five");
}

TEST(CCrystalEditView, PasteSplitsAtEveryLineEnd) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  EditFixture f({"<>"});
  f.view->SetCursorPos(QPoint(1, 0));
  ui.SetClipboard({{plat::kClipText, "a\nb\r\nc\rd"}});
  EXPECT_TRUE(f.view->OnUpdateEditPaste());
  f.Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Lines(f.buffer), (std::vector<std::string>{"<a", "b", "c", "d>"}));
  EXPECT_EQ(f.view->GetCursorPos(), QPoint(1, 3));
  std::string menu;
  EXPECT_TRUE(f.view->OnUpdateEditUndo(&menu));
  EXPECT_EQ(menu, "&Undo Paste\tCtrl+Z");
  // Cut puts the selection on the clipboard with the buffer's line ends.
  f.Select(QPoint(1, 0), QPoint(1, 1));
  f.Key(Qt::Key_X, Qt::ControlModifier);
  std::string clip;
  ASSERT_TRUE(ui.GetClipboard(plat::kClipText, clip));
  EXPECT_EQ(clip, "a\r\nb");
  EXPECT_EQ(Lines(f.buffer), (std::vector<std::string>{"<", "c", "d>"}));
}

TEST(CCrystalEditView, UndoRedoMenuTexts) {
  EditFixture f({""});
  QAction undo, redo;
  f.view->UpdateAction(V::ID_EDIT_UNDO, &undo);
  f.view->UpdateAction(V::ID_EDIT_REDO, &redo);
  EXPECT_EQ(undo.text().toStdString(), "&Undo\tCtrl+Z");
  EXPECT_FALSE(undo.isEnabled());
  EXPECT_EQ(redo.text().toStdString(), "&Redo\tCtrl+Y");
  EXPECT_FALSE(redo.isEnabled());
  f.Type("ab");
  f.view->UpdateAction(V::ID_EDIT_UNDO, &undo);
  EXPECT_EQ(undo.text().toStdString(), "&Undo Typing\tCtrl+Z");
  EXPECT_TRUE(undo.isEnabled());
  f.view->OnEditUndo();
  f.view->UpdateAction(V::ID_EDIT_REDO, &redo);
  EXPECT_EQ(redo.text().toStdString(), "&Redo Typing\tCtrl+Y");
  EXPECT_TRUE(redo.isEnabled());
}

TEST(CCrystalEditView, ReadOnlyBufferRefusesEveryEdit) {
  EditFixture f({"abc"});
  f.buffer.SetReadOnly(true);
  f.view->SetCursorPos(QPoint(1, 0));
  f.Type("x");
  f.Key(Qt::Key_Delete);
  f.Key(Qt::Key_Backspace);
  f.Key(Qt::Key_Return);
  f.Key(Qt::Key_Tab);
  EXPECT_EQ(Lines(f.buffer), (std::vector<std::string>{"abc"}));
  EXPECT_TRUE(f.view->OnUpdateIndicatorRead());
}

TEST(CCrystalEditView, DroppedTextIsInsertedAndSelected) {
  EditFixture f({"hello world", "x"});
  QMimeData data;
  data.setText("one\ntwo");
  const QPoint at = f.view->TextToClient(QPoint(6, 0));
  ASSERT_TRUE(f.view->DoDropText(&data, at + QPoint(1, 1)));
  EXPECT_EQ(Lines(f.buffer), (std::vector<std::string>{"hello one", "twoworld", "x"}));
  QPoint s, e;
  f.view->GetSelection(s, e);
  EXPECT_EQ(s, QPoint(6, 0));
  EXPECT_EQ(e, QPoint(3, 1));
  std::string menu;
  f.view->OnUpdateEditUndo(&menu);
  EXPECT_EQ(menu, "&Undo Drag And Drop\tCtrl+Z");
}

class FileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application starts before the recorder goes in, so that it starts its own
    // session as it does in a window program (other tests of this program look at that).
    quortest::WidgetApp();
    dir = plat::ProcessTempDir() + "/editview-files";
    std::filesystem::create_directories(dir);
  }
  std::string dir;
};

TEST_F(FileCommands, OpenAsksBeforeDiscardingAndKeepsTextOnFailure) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  EditFixture f({"unsaved work"});
  f.Type("!");
  ASSERT_TRUE(f.buffer.IsModified());
  // Declined: nothing is asked for a file and the text stays.
  ui.messageAnswers = {plat::IDNO};
  f.view->OnCommand(CCrystalEditView::ID_FILE_OPEN);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].keepAnswer, plat::IDNO);
  EXPECT_TRUE(ui.fileDialogs.empty());
  EXPECT_EQ(f.buffer.GetLineString(0), "!unsaved work");
  // Accepted, but the file is missing: reported, and the text is still there.
  ui.messageAnswers = {plat::IDYES};
  ui.fileDialogAnswers = {{true, {dir + "/missing.qcf"}}};
  f.view->OnCommand(CCrystalEditView::ID_FILE_OPEN);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[2].text, "无法打开文件 " + dir + "/missing.qcf。");
  EXPECT_EQ(f.buffer.GetLineString(0), "!unsaved work");
  // A readable file replaces the text without a question when nothing is unsaved.
  {
    std::ofstream(dir + "/ok.lua", std::ios::binary) << "a\r\nb";
  }
  f.buffer.SetModified(false);
  ui.fileDialogAnswers = {{true, {dir + "/ok.lua"}}};
  f.view->OnCommand(CCrystalEditView::ID_FILE_OPEN);
  EXPECT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(Lines(f.buffer), (std::vector<std::string>{"a", "b"}));
}

TEST_F(FileCommands, SaveAsReportsFailure) {
  plat::UiRecorder ui;
  plat::ScopedUiHost host(&ui);
  EditFixture f({"x"});
  f.Type("y");
  ui.fileDialogAnswers = {{true, {dir + "/no/such/folder/out.qcf"}}};
  f.view->OnCommand(CCrystalEditView::ID_FILE_SAVE_AS);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "无法保存文件 " + dir + "/no/such/folder/out.qcf。");
  EXPECT_TRUE(f.buffer.IsModified());
  ui.fileDialogAnswers = {{true, {dir + "/out.qcf"}}};
  f.view->OnCommand(CCrystalEditView::ID_FILE_SAVE_AS);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_FALSE(f.buffer.IsModified());
  std::ifstream in(dir + "/out.qcf", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "yx");
}
