// Qt's own texts follow the suite's language: the file chooser's column names are Chinese
// in a Chinese installation and stay Qt's English in an English one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

#include "QuorCtrl/window/WindowApplication.h"
#include "QuorStd/CLanguage.h"
#include "QuorTestUtil.h"

namespace {

// The headings are read from a dialog built within the call, so each call reports the texts in
// force at that moment, after the language switch made before it.
QStringList ChooserColumns() {
  QFileDialog dlg;
  // The platform's own dialog would leave no QTreeView children to search, and the list would come
  // back empty.
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setViewMode(QFileDialog::Detail);
  QStringList names;
  for (QTreeView* view : dlg.findChildren<QTreeView*>())
    if (QAbstractItemModel* m = view->model())
      for (int c = 0; c < m->columnCount(); ++c) names << m->headerData(c, Qt::Horizontal).toString();
  return names;
}

TEST(WindowApplication, QtTextsFollowTheSuitesLanguage) {
  quortest::WidgetApp();
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  CLanguage lang;
  const std::string was = lang.GetCurLanguage();

  ASSERT_EQ(lang.SetCurLanguage("Chinese"), 1);
  ASSERT_TRUE(quorctrl::InstallQtTranslation(app)) << "Qt's Chinese translation is not installed";
  const QStringList chinese = ChooserColumns();
  EXPECT_TRUE(chinese.contains(QStringLiteral("修改日期"))) << chinese.join(",").toStdString();
  // The English headings must also be gone, so a half-translated header does not pass.
  EXPECT_FALSE(chinese.contains(QStringLiteral("Size"))) << chinese.join(",").toStdString();
  EXPECT_FALSE(chinese.contains(QStringLiteral("Date Modified")));

  ASSERT_EQ(lang.SetCurLanguage("English"), 1);
  // For English the call returns false, and the heading check after it shows that the Chinese
  // texts no longer apply.
  EXPECT_FALSE(quorctrl::InstallQtTranslation(app));
  EXPECT_TRUE(ChooserColumns().contains(QStringLiteral("Size")));

  // Later tests in this process share the language setting and the application object, so both are
  // put back.
  lang.SetCurLanguage(was);
  quorctrl::InstallQtTranslation(app);
}

}  // namespace
