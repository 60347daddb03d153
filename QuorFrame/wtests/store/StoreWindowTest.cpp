// The store window on a loopback store, driven with the mouse: install a package by
// clicking its link, see it installed on the page and in the user's package list.
#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <string>

#include "QuorShots.h"
#include "../../tests/store/StoreTestSupport.h"
#include "QuorFrame/CQcStorePage.h"
#include "QuorFrame/ui/CDlgScriptStore.h"
#include "QuorFrame/ui/CQcBrowser.h"
#include "QuorGLTestApp.h"
#include "QuorMouseTest.h"
#include "QuorWait.h"

namespace {

using storetest::Line;
using storetest::LoopbackStore;

void RunEventRounds(int rounds = 10) { quortest::SettleRounds(rounds); }

CDlgScriptStore* Registered() {
  return dynamic_cast<CDlgScriptStore*>(
      STDGlobeInfo()->WndLookUp(CDlgScriptStore::kRegKey1, CDlgScriptStore::kRegKey2));
}

// Clicks the link with this address in the page, where a person would.
bool ClickLink(QTextBrowser* browser, const std::string& href) {
  for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.charFormat().anchorHref().toStdString() != href) continue;
      QTextCursor c(browser->document());
      c.setPosition(f.position() + f.length() / 2);
      const QPoint at = browser->cursorRect(c).center();
      quortest::WindowClick(browser->viewport(), Qt::LeftButton, {}, at);
      return true;
    }
  }
  return false;
}

std::string PageText(QTextBrowser* b) { return b->toPlainText().toStdString(); }

TEST(StoreWindow, InstallAPackageByClickingAndSeeItListed) {
  quortest::GLApp();
  STDGlobeInfo()->m_bNoWindow = 0;
  LoopbackStore store;
  const std::string zip = storetest::MakeZip(
      {{"道路工具/", ""}, {"道路工具/demo.qcf", "script"}, {"道路工具/menu.mni", "menu"}});
  store.Catalogue({Line("road", "道路工具", "2024-5-6 7:08", zip),
                   Line("other", "Other", "2024-1-1 1:00", zip)},
                  "\r\n");
  store.Package("road", zip);

  ASSERT_EQ(CDlgScriptStore::OpenDlgNoModal(nullptr), 1);
  CDlgScriptStore* dlg = Registered();
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg, quortest::kStateWaitMs));
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg, quortest::kStateWaitMs));
  // The pages come from the loopback server: each is waited for until it is shown.
  const auto shows = [&](const char* text) {
    return quortest::WaitFor([&] { return PageText(dlg->m_browser).find(text) != std::string::npos; });
  };
  // The start page is the user's package list: nothing installed yet.
  ASSERT_TRUE(shows("尚未安装商店中的包"));
  EXPECT_NE(dlg->m_browser->GetLocationUrl().find("viewmode=1&myqcs=&needupdate="),
            std::string::npos);
  EXPECT_NE(PageText(dlg->m_browser).find("尚未安装商店中的包"), std::string::npos);

  // A second open shows the same window.
  ASSERT_EQ(CDlgScriptStore::OpenDlgNoModal(nullptr), 1);
  EXPECT_EQ(Registered(), dlg);

  // All packages, then install one.
  const std::string index = CQcStoreSite::Server() + "/qcstore/index.php";
  ASSERT_TRUE(ClickLink(dlg->m_browser, index));
  ASSERT_TRUE(shows("Other"));
  quortest::SaveShot(dlg->grab().toImage(), QStringLiteral("store_window_all"));
  QcsArray web;
  ASSERT_EQ(QcsArray::GetWebQcsList(web), 1);
  ASSERT_TRUE(ClickLink(dlg->m_browser, CQcStorePage::ActionUrl(web[0], "down")));
  const std::vector<std::string> installed{"道路工具/demo.qcf", "道路工具/menu.mni"};
  EXPECT_TRUE(quortest::WaitFor([&] { return LoopbackStore::FilesBelow(store.packages) == installed; }));
  EXPECT_EQ(LoopbackStore::FilesBelow(store.packages),
            (std::vector<std::string>{"道路工具/demo.qcf", "道路工具/menu.mni"}));
  EXPECT_TRUE(store.ui.messages.empty()) << store.ui.messages[0].text;
  // The user's package list shows it, with its release and the way to remove it.
  ASSERT_TRUE(ClickLink(dlg->m_browser, index + "#myqc"));
  // The user's list has come when the store's other package is gone from the page.
  EXPECT_TRUE(quortest::WaitFor([&] {
    const std::string t = PageText(dlg->m_browser);
    return t.find("卸载") != std::string::npos && t.find("Other") == std::string::npos;
  }));
  const std::string mine = PageText(dlg->m_browser);
  EXPECT_NE(mine.find("道路工具"), std::string::npos) << mine;
  EXPECT_NE(mine.find("2024-5-6 7:08"), std::string::npos) << mine;
  EXPECT_NE(mine.find("卸载"), std::string::npos) << mine;
  EXPECT_EQ(mine.find("Other"), std::string::npos) << mine;

  // Esc in the page leaves the window open.
  // (The link clicked last gave the page the keyboard.)
  ASSERT_TRUE(dlg->m_browser->hasFocus());
  quortest::WindowKey(dlg->m_browser, Qt::Key_Escape);
  RunEventRounds();
  EXPECT_TRUE(dlg->isVisible());

  const QImage shot = dlg->grab().toImage();
  quortest::SaveShot(shot, QStringLiteral("store_window"));
  EXPECT_GT(shot.width(), 300);

  dlg->close();
  EXPECT_TRUE(quortest::WaitFor([] { return Registered() == nullptr; }));
}

}  // namespace
