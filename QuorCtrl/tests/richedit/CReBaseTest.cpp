/*
 * Exercises the helpers that act on a rich edit from outside: undo access, undo pausing, caret
 * saving, file insertion and control creation. Tests build a control on the stack, hand it to a
 * helper and then check the control's text, cursor or flags. The pausing and caret helpers work by
 * scope, so the inner braces decide when they let go, and the checks on them stand after the
 * closing brace.
 */
#include <QImage>
#include <QLineEdit>
#include <QTextDocument>

#include "QuorCtrl/richedit/CReBase.h"
#include "QuorCtrl/richedit/CRichEditBaseCtrl.h"
#include "QuorCtrl/richedit/CRichEditHelper.h"
#include "QuorCtrl/richedit/CUrlRichEditCtrl.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "QuorTestUtil.h"
#include "RichEditTestUtil.h"

using richtest::Select;

namespace {

class RichEditHelpers : public richtest::RichTest {};

TEST_F(RichEditHelpers, NotARichEditDoesNothing) {
  QLineEdit plain;
  CTextDocument doc(&plain);
  EXPECT_FALSE(doc.Valid());
  EXPECT_FALSE(doc.Undo());
  EXPECT_FALSE(doc.Redo());
  { CRePauseUndo pause(&plain); }
  { CReSaveCaret caret(&plain); }
  CReFileObject obj(&plain);
  EXPECT_FALSE(obj.Insert(QUOR_TEST_SOURCE_DIR "/richedit/fixtures/report.rtf"));
  CRichEditHelper::ClearUndo(&plain);
  CRichEditHelper::ClearUndo(nullptr);
}

TEST_F(RichEditHelpers, UndoPauseAndClear) {
  CRichEditBaseCtrl e;
  e.setPlainText("abc");
  // The edit goes through a cursor because setPlainText clears the undo history and would leave
  // nothing to undo.
  QTextCursor c(e.document());
  c.movePosition(QTextCursor::End);
  c.insertText("d");
  CTextDocument doc(&e);
  ASSERT_TRUE(doc.Valid());
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(e.toPlainText(), "abc");
  EXPECT_TRUE(doc.Redo());
  EXPECT_EQ(e.toPlainText(), "abcd");
  {
    CRePauseUndo pause(&e);
    Select(e, 0, 2);
    e.SetBold();
  }
  // The insertion of "d" could be undone before the pause, so false here also means that this
  // older step is gone once the pause ends.
  EXPECT_FALSE(doc.Undo()) << "the change made while paused is not undone";
  EXPECT_EQ(e.IsBold(), 1);
  c.insertText("e");
  CRichEditHelper::ClearUndo(&e);
  EXPECT_FALSE(e.Undo());
}

TEST_F(RichEditHelpers, SaveCaretRestoresTheEndOfTheSelection) {
  CRichEditBaseCtrl e;
  e.setPlainText("0123456789");
  Select(e, 3, 7);
  { CReSaveCaret keep(&e); Select(e, 0, 1); }
  // The selection 3 to 7 comes back as a bare caret at 7.
  EXPECT_EQ(e.textCursor().position(), 7);
  EXPECT_FALSE(e.textCursor().hasSelection());

  Select(e, 10, 10);  // at the end: stays at the end of what the text becomes
  {
    CReSaveCaret keep(&e);
    e.AppendText("abc");
    Select(e, 2, 2);
  }
  // The 10 characters plus the 3 appended give 13; a caret kept as a plain offset would come back
  // at 10.
  EXPECT_EQ(e.textCursor().position(), 13);
}

TEST_F(RichEditHelpers, FileObjectEmbedsPicturesAndLinksDocuments) {
  const std::string dir = quortest::FreshDir("richedit_obj");
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::green);
  ASSERT_TRUE(img.save(QString::fromStdString(dir + "/pic.png")));
  quortest::WriteFile(dir + "/notes.txt", "x");

  CUrlRichEditCtrl e;
  CReFileObject obj(&e);
  EXPECT_FALSE(obj.Insert(dir));
  EXPECT_FALSE(obj.Insert(dir + "/missing.txt"));
  EXPECT_EQ(e.toPlainText(), "");
  ASSERT_TRUE(obj.Insert(dir + "/pic.png"));
  EXPECT_EQ(e.toPlainText(), QString(QChar::ObjectReplacementCharacter));
  QTextCursor at(e.document());
  // charFormat describes the character before the cursor, so position 1 is the one that reads the
  // picture at 0.
  at.setPosition(1);
  EXPECT_TRUE(at.charFormat().isImageFormat());
  ASSERT_TRUE(obj.Insert(dir + "/notes.txt"));
  EXPECT_NE(e.toPlainText().toStdString().find("file://" + dir + "/notes.txt"), std::string::npos);
  // No parse call stands in between, so the insertion itself has to refresh the link list.
  EXPECT_EQ(e.GetUrlCount(), 1);
}

TEST_F(RichEditHelpers, CreateRichEdit20MakesARichEditChild) {
  QWidget parent;
  CRichEditBaseCtrl e;
  ASSERT_TRUE(CRichEditHelper::CreateRichEdit20(e, CRichEditHelper::WS_VISIBLE | CRichEditHelper::ES_READONLY,
                                                QRect(5, 6, 200, 100), &parent, 1234));
  EXPECT_EQ(e.parentWidget(), &parent);
  EXPECT_EQ(e.geometry(), QRect(5, 6, 200, 100));
  EXPECT_TRUE(e.isReadOnly());
  EXPECT_EQ(CResizingDialog::GetDlgCtrlID(&e), 1234);
  EXPECT_TRUE(CWndOpr::IsClass(&e, "RichEdit20W"));
  // A QWidget deletes the children it still has when it dies; detaching keeps that from reaching
  // this stack object, whatever the order of the declarations.
  e.setParent(nullptr);
}

}  // namespace
