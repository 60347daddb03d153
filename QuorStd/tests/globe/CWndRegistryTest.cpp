#include <gtest/gtest.h>

#include <functional>

#include "QuorStd/CWndRegistry.h"
#include "platform/UiHooks.h"
#include "UiRecorder.h"

namespace {

// A window whose platform side is a flag; counts how often it was destroyed and
// reports its own deletion.
class FakeWnd : public CRegWnd {
 public:
  explicit FakeWnd(bool* pDeleted = nullptr) : m_pDeleted(pDeleted) {}
  ~FakeWnd() override {
    if (m_pDeleted) *m_pDeleted = true;
  }
  bool HasWindow() const override { return m_bAlive; }
  void DestroyWindow() override {
    ++m_nDestroyed;
    m_bAlive = false;
    if (m_onDestroy) m_onDestroy();
  }
  bool m_bAlive = true;
  int m_nDestroyed = 0;
  bool* m_pDeleted;
  std::function<void()> m_onDestroy;
};

TEST(CWndRegistry, KeysJoinTheirPartsAndUniqueKeysCountOnFromZero) {
  CWndRegistry reg;
  FakeWnd a, b;
  EXPECT_EQ(reg.WndGetKey("Dlg", ""), "Dlg");
  EXPECT_EQ(reg.WndGetKey("Dlg", "A"), "Dlg=|=A");
  EXPECT_EQ(reg.WndGetKey("Dlg", "", 1), "Dlg");  // nothing stored yet
  reg.WndSetAt("Dlg", &a);
  EXPECT_EQ(reg.WndGetKey("Dlg", "", 0), "Dlg");
  EXPECT_EQ(reg.WndGetKey("Dlg", "", 1), "Dlg=|=0");
  reg.WndSetAt("Dlg=|=0", &b);
  EXPECT_EQ(reg.WndGetKey("Dlg", "", 1), "Dlg=|=1");
  EXPECT_EQ(reg.WndGetKey("Dlg", "A", 1), "Dlg=|=A");
}

TEST(CWndRegistry, StoresLooksUpAndIgnoresNullWindows) {
  CWndRegistry reg;
  FakeWnd a, b;
  reg.WndSetAt("Dlg", "A", &a);
  EXPECT_EQ(reg.WndLookUp("Dlg", "A"), &a);
  EXPECT_EQ(reg.WndLookUp("Dlg", ""), nullptr);
  EXPECT_EQ(reg.WndLookUp("dlg", "A"), nullptr);  // keys compare exactly
  reg.WndSetAt("Dlg", "A", nullptr);
  EXPECT_EQ(reg.WndLookUp("Dlg", "A"), &a);
  reg.WndSetAt("Dlg=|=A", &b);  // the one-part form takes the key as passed
  EXPECT_EQ(reg.WndLookUp("Dlg", "A"), &b);
  EXPECT_EQ(reg.GetCount(), 1);
}

// An entry whose window was deleted without removing its key once handed out a
// dangling pointer; now every look-up sees an empty entry, and nothing touches it.
TEST(CWndRegistry, DeletedAndClosedWindowsAreNeverHandedOut) {
  CWndRegistry reg;
  bool bDeleted = false;
  auto* pGone = new FakeWnd(&bDeleted);
  FakeWnd closed, live;
  reg.WndSetAt("Dlg", "gone", pGone);
  reg.WndSetAt("Dlg", "closed", &closed);
  reg.WndSetAt("Dlg", "live", &live);
  delete pGone;
  ASSERT_TRUE(bDeleted);
  closed.m_bAlive = false;

  EXPECT_EQ(reg.WndLookUp("Dlg", "gone"), nullptr);
  // A closed window keeps its object: the single look-up still finds it, so its owner
  // can show it again; only the list form and batch destroy skip it.
  EXPECT_EQ(reg.WndLookUp("Dlg", "closed"), &closed);
  EXPECT_EQ(reg.WndLookUp("Dlg", "live"), &live);

  std::vector<CRegWnd*> aryWnd{&closed};
  EXPECT_EQ(reg.WndLookUp(aryWnd, "Dlg", ""), 1);
  ASSERT_EQ(aryWnd.size(), 1u);
  EXPECT_EQ(aryWnd[0], &live);

  reg.WndBatchDestroy("");
  EXPECT_EQ(closed.m_nDestroyed, 0);
  EXPECT_EQ(live.m_nDestroyed, 1);
  EXPECT_EQ(reg.GetCount(), 3);  // entries stay

  // Removing the dead entry with the delete flag must not delete it a second time.
  reg.WndRemoveKey("Dlg", "gone", 1);
  EXPECT_FALSE(reg.HasKey("Dlg=|=gone"));
}

TEST(CWndRegistry, PrefixesMatchAtTheStartOfTheKeyOnly) {
  CWndRegistry reg;
  FakeWnd dlg, dlgA, dlgX, xdlg;
  reg.WndSetAt("Dlg", &dlg);
  reg.WndSetAt("Dlg=|=A", &dlgA);
  reg.WndSetAt("DlgX", &dlgX);
  reg.WndSetAt("XDlg", &xdlg);

  std::vector<CRegWnd*> aryWnd;
  EXPECT_EQ(reg.WndLookUp(aryWnd, "Dlg", "A"), 1);
  EXPECT_EQ(reg.WndLookUp(aryWnd, "Dlg", ""), 3);
  EXPECT_EQ(reg.WndLookUp(aryWnd, "Nothing", ""), 0);
  EXPECT_TRUE(aryWnd.empty());

  reg.WndBatchDestroy("Dlg");
  EXPECT_EQ(dlg.m_nDestroyed, 1);
  EXPECT_EQ(dlgA.m_nDestroyed, 1);
  EXPECT_EQ(dlgX.m_nDestroyed, 1);
  EXPECT_EQ(xdlg.m_nDestroyed, 0);
  reg.WndBatchDestroy("");
  EXPECT_EQ(xdlg.m_nDestroyed, 1);
  EXPECT_EQ(dlg.m_nDestroyed, 1);  // no second destroy of a closed window
}

TEST(CWndRegistry, DestroyKeepsTheEntryAndRemoveCanDeleteTheObject) {
  CWndRegistry reg;
  FakeWnd a;
  reg.WndSetAt("A", "", &a);
  reg.WndDestroy("A", "");
  EXPECT_EQ(a.m_nDestroyed, 1);
  EXPECT_TRUE(reg.HasKey("A"));
  reg.WndRemoveKey("A", "");  // without the flag the object stays with its owner
  EXPECT_FALSE(reg.HasKey("A"));

  bool bDeleted = false;
  reg.WndSetAt("B", "1", new FakeWnd(&bDeleted));
  reg.WndRemoveKey("B", "1", 1);
  EXPECT_TRUE(bDeleted);
  EXPECT_EQ(reg.GetCount(), 0);
}

TEST(CWndRegistry, UnknownKeysAreReportedAndChangeNothing) {
  plat::UiRecorder ui;
  plat::ScopedUiHost scope(&ui);
  CWndRegistry reg;
  FakeWnd a;
  reg.WndSetAt("A", &a);
  reg.WndDestroy("B", "");
  reg.WndRemoveKey("A", "x", 1);
  ASSERT_EQ(ui.messages.size(), 2u);
  for (const auto& m : ui.messages) {
    EXPECT_EQ(m.text, "没找到此窗口得记忆体，需修改代码完成销毁！");
    EXPECT_EQ(m.style, plat::MB_OK);
  }
  EXPECT_EQ(a.m_nDestroyed, 0);
  EXPECT_EQ(reg.WndLookUp("A", ""), &a);
  EXPECT_EQ(reg.WndLookUp("B", ""), nullptr);  // silent
  EXPECT_EQ(ui.messages.size(), 2u);
}

// Windows remove their own keys when they close; a batch must survive that.
TEST(CWndRegistry, WindowsMayRemoveTheirKeysWhileABatchDestroysThem) {
  CWndRegistry reg;
  FakeWnd a, b, c;
  a.m_onDestroy = [&] { reg.WndRemoveKey("W", "a"); };
  b.m_onDestroy = [&] { reg.WndRemoveKey("W", "c"); };
  reg.WndSetAt("W", "a", &a);
  reg.WndSetAt("W", "b", &b);
  reg.WndSetAt("W", "c", &c);
  reg.WndBatchDestroy("W");
  EXPECT_EQ(a.m_nDestroyed, 1);
  EXPECT_EQ(b.m_nDestroyed, 1);
  EXPECT_EQ(c.m_nDestroyed, 1);
  EXPECT_EQ(reg.GetCount(), 1);
}

}  // namespace
