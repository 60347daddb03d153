// The web view on store addresses: the store's pages drawn from a loopback catalogue,
// the store's start page when no address is set, and Enter and Esc kept from its dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "../../tests/store/StoreTestSupport.h"
#include "QuorFrame/ui/CViewBrower.h"
#include "QuorWidgetTest.h"

namespace {

TEST(StoreWebView, StorePagesAreDrawnFromTheCatalogue) {
  quortest::WidgetApp();
  storetest::LoopbackStore store;
  store.Catalogue({"a|<b>Bold</b> tool|2024-1-1 1:00"});
  QDialog dlg;
  auto* view = new CViewBrower(&dlg);
  (new QVBoxLayout(&dlg))->addWidget(view);
  // No address is the store's start page, fetched once the view is on the screen.
  view->SetUrl("");
  EXPECT_EQ(store.server.RequestCount(), 0u);
  dlg.show();
  EXPECT_EQ(store.server.RequestCount(), 1u);
  EXPECT_NE(view->Browser()->toPlainText().toStdString().find("尚未安装商店中的包"),
            std::string::npos)
      << view->Browser()->toPlainText().toStdString();
  EXPECT_TRUE(store.ui.messages.empty());

  view->SetUrl(CQcStoreSite::Server() + "/qcstore/index.php");
  const std::string page = view->Browser()->toPlainText().toStdString();
  EXPECT_NE(page.find("<b>Bold</b> tool"), std::string::npos) << page;  // shown as text, not markup
  EXPECT_NE(page.find("安装"), std::string::npos);
  EXPECT_EQ(store.server.RequestCount(), 2u);

  view->Browser()->setFocus();
  QTest::keyClick(view->Browser(), Qt::Key_Escape);
  QTest::keyClick(view->Browser(), Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), 0);
}

}  // namespace
