#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include "EditorViewFixture.h"
#include "QuorCtrl/editor/CEditReplaceDlg.h"
#include "QuorCtrl/editor/CEditorProfile.h"
#include "QuorCtrl/editor/CFindTextDlg.h"

using editortest::Lines;
using V = CCrystalTextView;

namespace {

// Runs the dialogs without a modal loop: the test acts on the shown dialog.
class DrivenView : public CCrystalEditView {
 public:
  std::function<void(CFindTextDlg&)> onFind;
  std::function<void(CEditReplaceDlg&)> onReplace;

 protected:
  int RunFindDialog(CFindTextDlg& dlg) override {
    dlg.OnInitDialog();
    if (onFind) onFind(dlg);
    return dlg.result();
  }
  int RunReplaceDialog(CEditReplaceDlg& dlg) override {
    dlg.OnInitDialog();
    if (onReplace) onReplace(dlg);
    return dlg.result();
  }
};
using FindFixture = editortest::ViewFixture<DrivenView>;

std::string Selected(CCrystalTextView& v) { return v.GetSelection(); }

}  // namespace

TEST(FindText, CaseWholeWordDirectionAndWrap) {
  FindFixture f({"xab ab AB", "Abc ab_x", "", "tail ab"});
  auto& v = *f.view;
  const uint32_t C = V::FIND_MATCH_CASE, W = V::FIND_WHOLE_WORD, U = V::FIND_DIRECTION_UP;
  const struct {
    const char* text;
    QPoint from;
    uint32_t flags;
    bool wrap;
    bool found;
    QPoint at;
  } cases[] = {
      {"ab", {0, 0}, 0, false, true, {1, 0}},
      {"ab", {0, 0}, W, false, true, {4, 0}},
      {"AB", {0, 0}, C, false, true, {7, 0}},
      {"AB", {0, 0}, C | W, false, true, {7, 0}},
      {"ab", {0, 0}, C | W, false, true, {4, 0}},
      {"ab", {5, 0}, W, false, true, {7, 0}},           // case folded: AB is a whole word
      {"ab", {5, 0}, W | C, false, true, {5, 3}},       // ab_x is one word
      {"ab", {6, 3}, 0, false, false, {0, 0}},          // after the last occurrence
      {"ab", {6, 3}, 0, true, true, {1, 0}},            // wraps to the first
      {"ab", {4, 0}, U, false, true, {1, 0}},           // upward: begins before the start
      {"ab", {1, 0}, U, false, false, {0, 0}},
      {"ab", {1, 0}, U, true, true, {5, 3}},            // wraps to the last
      {"ab", {0, 3}, U | W | C, false, true, {4, 0}},
      {"zz", {0, 0}, 0, true, false, {0, 0}},
      {"", {0, 0}, 0, true, false, {0, 0}},
  };
  for (const auto& c : cases) {
    QPoint at(-1, -1);
    EXPECT_EQ(v.FindTextW(c.text, c.from, c.flags, c.wrap, &at), c.found)
        << c.text << " from " << c.from.x() << "," << c.from.y() << " flags " << c.flags;
    if (c.found) {
      EXPECT_EQ(at, c.at) << c.text << " flags " << c.flags;
    }
  }
  // Inside a block, hits lie wholly inside it.
  QPoint at;
  EXPECT_FALSE(v.FindTextInBlock("ab", QPoint(0, 0), QPoint(2, 0), QPoint(5, 0), 0, false, &at));
  EXPECT_TRUE(v.FindTextInBlock("ab", QPoint(0, 0), QPoint(2, 0), QPoint(6, 0), 0, false, &at));
  EXPECT_EQ(at, QPoint(4, 0));
  EXPECT_FALSE(v.FindTextInBlock("ab", QPoint(0, 0), QPoint(2, 0), QPoint(2, 0), 0, true, &at));
}

TEST(FindText, FindsWideCharactersByTheirBytes) {
  FindFixture f({"a \xE4\xB8\xAD\xE6\x96\x87 b"});
  ASSERT_TRUE(f.view->HighlightText(QPoint(2, 0), 6));
  QPoint at;
  ASSERT_TRUE(f.view->FindTextW("\xE6\x96\x87", QPoint(0, 0), 0, false, &at));
  EXPECT_EQ(at, QPoint(5, 0));
  f.view->HighlightText(at, 3);
  EXPECT_EQ(Selected(*f.view), "\xE6\x96\x87");
}

TEST(FindDialog, FindNextThenRepeatAndPrevious) {
  FindFixture f({"Alpha beta", "alpha", "ALPHA alphabet", "alpha"});
  auto& v = *f.view;
  v.onFind = [](CFindTextDlg& dlg) {
    EXPECT_FALSE(dlg.m_pFindNext->isEnabled());  // nothing remembered yet
    dlg.m_pEditText->setText("alpha");
    EXPECT_TRUE(dlg.m_pFindNext->isEnabled());
    dlg.m_pMatchCase->setChecked(true);
    dlg.m_pWholeWord->setChecked(true);
    dlg.m_pFindNext->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  };
  v.SetCursorPos(QPoint(0, 0));
  v.OnCommand(V::ID_EDIT_FIND);
  EXPECT_EQ(v.GetSelection(), "alpha");
  QPoint s, e;
  v.GetSelection(s, e);
  EXPECT_EQ(s, QPoint(0, 1));
  EXPECT_TRUE(v.HaveLastFind());
  EXPECT_EQ(v.GetLastFindFlags(), V::FIND_MATCH_CASE | V::FIND_WHOLE_WORD);
  // The choices are remembered in the profile.
  EXPECT_EQ(CEditorProfile::GetProfileString("CrystalEdit\\Find", "FindWhat"), "alpha");
  EXPECT_EQ(CEditorProfile::GetProfileInt("CrystalEdit\\Find", "MatchCase", 0), 1);

  // F3 skips "ALPHA" (case) and "alphabet" (whole word).
  f.Key(Qt::Key_F3);
  v.GetSelection(s, e);
  EXPECT_EQ(s, QPoint(0, 3));
  f.Key(Qt::Key_F3);  // wraps
  v.GetSelection(s, e);
  EXPECT_EQ(s, QPoint(0, 1));
  // Shift+F3 walks back (wrapping) and leaves the stored direction downward.
  f.Key(Qt::Key_F3, Qt::ShiftModifier);
  v.GetSelection(s, e);
  EXPECT_EQ(s, QPoint(0, 3));
  f.Key(Qt::Key_F3, Qt::ShiftModifier);
  v.GetSelection(s, e);
  EXPECT_EQ(s, QPoint(0, 1));
  EXPECT_EQ(v.GetLastFindFlags() & V::FIND_DIRECTION_UP, 0u);
  EXPECT_TRUE(v.RepeatFound());

  // Not found: the dialog stays open, start reset; Cancel still hands back the text.
  v.onFind = [](CFindTextDlg& dlg) {
    EXPECT_EQ(dlg.m_pEditText->text(), "alpha");  // the selection on one line
    dlg.m_pEditText->setText("gamma");
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_EQ(dlg.m_ptSearchFrom, QPoint(0, 0));
    dlg.m_pUp->setChecked(true);
    dlg.m_pCancel->click();
  };
  v.OnCommand(V::ID_EDIT_FIND);
  EXPECT_EQ(v.GetLastFindText(), "gamma");
  EXPECT_EQ(v.GetLastFindFlags(), V::FIND_MATCH_CASE | V::FIND_WHOLE_WORD | V::FIND_DIRECTION_UP);
  EXPECT_EQ(v.GetSelection(), "alpha");
}

TEST(ReplaceDialog, ReplaceAllIsOneUndoGroup) {
  FindFixture f({"foo bar foo", "Foo foofoo", "foo"});
  auto& v = *f.view;
  v.SetCursorPos(QPoint(0, 0));
  v.onReplace = [](CEditReplaceDlg& dlg) {
    EXPECT_FALSE(dlg.m_pScopeSelection->isEnabled());
    EXPECT_TRUE(dlg.m_pScopeWholeFile->isChecked());
    dlg.m_pEditText->setText("foo");
    dlg.m_pEditReplace->setText("qu\xE4\xB8\xAD");
    dlg.m_pMatchCase->setChecked(true);
    dlg.m_pWholeWord->setChecked(true);
    dlg.m_pReplaceAll->click();
    EXPECT_FALSE(dlg.IsMatchShown());
    dlg.m_pCancel->click();
  };
  v.OnCommand(V::ID_EDIT_REPLACE);
  EXPECT_EQ(Lines(f.buffer), (std::vector<std::string>{"qu\xE4\xB8\xAD bar qu\xE4\xB8\xAD", "Foo foofoo",
                                                       "qu\xE4\xB8\xAD"}));
  std::string menu;
  v.OnUpdateEditUndo(&menu);
  EXPECT_EQ(menu, "&Undo Replace\tCtrl+Z");
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Lines(f.buffer), (std::vector<std::string>{"foo bar foo", "Foo foofoo", "foo"}));
  EXPECT_FALSE(f.buffer.CanUndo());
  f.Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(f.buffer.GetLineString(2), "qu\xE4\xB8\xAD");
  EXPECT_EQ(CEditorProfile::GetProfileString("CrystalEdit\\Replace", "ReplaceWith"), "qu\xE4\xB8\xAD");
}

TEST(ReplaceDialog, StepsAndStopsAtFiveHundred) {
  std::vector<std::string> lines(600, "x x");
  FindFixture f(lines);
  auto& v = *f.view;
  v.SetCursorPos(QPoint(0, 0));
  v.onReplace = [&](CEditReplaceDlg& dlg) {
    dlg.m_pEditText->setText("x");
    dlg.m_pEditReplace->setText("");
    dlg.m_pReplace->click();  // the first press only finds
    EXPECT_TRUE(dlg.IsMatchShown());
    EXPECT_EQ(f.buffer.GetLineString(0), "x x");
    dlg.m_pReplace->click();
    EXPECT_EQ(f.buffer.GetLineString(0), " x");
    EXPECT_EQ(dlg.GetMatch(), QPoint(1, 0));
    dlg.m_pFindNext->click();  // skips to line 1
    EXPECT_EQ(dlg.GetMatch(), QPoint(0, 1));
    dlg.m_pReplaceAll->click();
    EXPECT_TRUE(dlg.IsMatchShown());  // the 501st stays highlighted
    dlg.m_pCancel->click();
  };
  v.OnCommand(V::ID_EDIT_REPLACE);
  int left = 0;
  for (const auto& l : Lines(f.buffer)) left += static_cast<int>(std::count(l.begin(), l.end(), 'x'));
  EXPECT_EQ(left, 1200 - 1 - 500);  // one replaced alone, then 500 in one press
}

TEST(ReplaceDialog, SelectionScopeFollowsLengthChanges) {
  FindFixture f({"ab ab ab ab"});
  auto& v = *f.view;
  f.Select(QPoint(3, 0), QPoint(8, 0));  // "ab ab"
  v.onReplace = [&](CEditReplaceDlg& dlg) {
    EXPECT_TRUE(dlg.m_pScopeSelection->isEnabled());
    EXPECT_EQ(dlg.m_pEditText->text(), "ab ab");  // the selection is the search text
    dlg.m_pEditText->setText("ab");
    dlg.m_pEditReplace->setText("WXYZ");
    dlg.m_pScopeSelection->setChecked(true);
    dlg.m_pReplaceAll->click();
    EXPECT_EQ(dlg.m_ptScopeEnd, QPoint(12, 0));
    dlg.m_pCancel->click();
  };
  v.OnCommand(V::ID_EDIT_REPLACE);
  EXPECT_EQ(f.buffer.GetLineString(0), "ab WXYZ WXYZ ab");
  // The kept selection covers the same block after the dialog.
  EXPECT_EQ(v.GetSelection(), "WXYZ WXYZ");
}
