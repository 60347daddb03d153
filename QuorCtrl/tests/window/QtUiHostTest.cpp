// The Qt host of the UI hooks: what library code reaches in a window session.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QEventLoop>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <future>
#include <thread>

#include "../editor/EditorViewFixture.h"
#include "QuorCtrl/window/CQtUiHost.h"
#include "QuorWidgetTest.h"
#include "UiRecorder.h"

namespace {

// Installs the Qt host for one test and puts the headless one back.
struct QtSession {
  QtSession() {
    quortest::WidgetApp();
    plat::SetUiHost(nullptr);
    EXPECT_TRUE(QuorCtrlStartWindowSession());
  }
  ~QtSession() { plat::SetUiHost(nullptr); }
};

// Runs `act` on the first modal widget of type W that shows after this call. A dialog
// still closing from an earlier case is passed over; one that `act` left open (a failed
// assertion inside it) is rejected later so the test fails instead of hanging.
template <class W, class F>
void WhenShown(F act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible() || w->property("quortestHandled").toBool()) return;
    w->setProperty("quortestHandled", true);
    timer->stop();
    timer->deleteLater();
    QPointer<W> guard(w);
    act(w);
    QTimer::singleShot(10000, [guard] {
      if (guard && guard->isVisible()) guard->reject();
    });
  });
  timer->start();
}

TEST(QtUiHost, StartsWithTheApplicationObject) {
  quortest::WidgetApp();
  EXPECT_EQ(quortest::HostAtAppStart(), &CQtUiHost::Instance());
}

TEST(QtUiHost, LeavesAnInstalledHostAlone) {
  quortest::WidgetApp();
  plat::UiRecorder rec;
  plat::ScopedUiHost scope(&rec);
  EXPECT_FALSE(QuorCtrlStartWindowSession());
  EXPECT_EQ(&plat::Ui(), &rec);
}

TEST(QtUiHost, EditorCopyAndPasteUseTheDesktopClipboard) {
  QtSession session;
  editortest::ViewFixture<> f({"first line", "second"});
  QGuiApplication::clipboard()->clear();
  f.Select(QPoint(6, 0), QPoint(10, 0));
  f.view->Copy();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("line"));

  QGuiApplication::clipboard()->setText(QString::fromUtf8("挖方 "));
  f.Caret(QPoint(0, 1));
  f.view->OnEditPaste();
  EXPECT_EQ(editortest::Lines(f.buffer)[1], "挖方 second");
}

TEST(QtUiHost, OtherClipboardFormatsKeepTheirBytes) {
  QtSession session;
  const std::string uris = "file:///tmp/a%20b.txt\r\n";
  ASSERT_TRUE(plat::Ui().SetClipboard({{plat::kClipUriList, uris}, {plat::kClipText, "x"}}));
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_EQ(mime->data(plat::kClipUriList).toStdString(), uris);
  std::string back;
  EXPECT_TRUE(plat::Ui().GetClipboard(plat::kClipUriList, back));
  EXPECT_EQ(back, uris);
  EXPECT_FALSE(plat::Ui().GetClipboard(plat::kClipCopiedFiles, back));
}

TEST(QtUiHost, MessageBoxIsAQMessageBoxWithTheCallersButtons) {
  QtSession session;
  struct Case {
    unsigned style;
    QMessageBox::StandardButton press;
    int answer;
    QMessageBox::StandardButton expectedDefault;
  } cases[] = {
      {plat::MB_YESNO | plat::MB_ICONQUESTION, QMessageBox::No, plat::IDNO, QMessageBox::Yes},
      {plat::MB_YESNOCANCEL | plat::MB_DEFBUTTON3, QMessageBox::Yes, plat::IDYES,
       QMessageBox::Cancel},
      {plat::MB_RETRYCANCEL | plat::MB_DEFBUTTON2, QMessageBox::Retry, plat::IDRETRY,
       QMessageBox::Cancel},
      {plat::MB_OK | plat::MB_ICONERROR, QMessageBox::Ok, plat::IDOK, QMessageBox::Ok},
  };
  for (const Case& c : cases) {
    QString seenText, seenCaption;
    int buttonCount = 0;
    QMessageBox::StandardButton seenDefault = QMessageBox::NoButton;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      seenText = box->text();
      seenCaption = box->windowTitle();
      buttonCount = static_cast<int>(box->buttons().size());
      seenDefault = box->standardButton(box->defaultButton());
      box->button(c.press)->click();
    });
    const int got = plat::Ui().MessageBox("土方量已改变，保存吗？", "Quorvid", c.style);
    EXPECT_EQ(got, c.answer) << c.style;
    EXPECT_EQ(seenText, QString::fromUtf8("土方量已改变，保存吗？"));
    // A caption naming a product of the suite is the program's own name.
    EXPECT_EQ(seenCaption, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(seenDefault, c.expectedDefault) << c.style;
    EXPECT_EQ(buttonCount, (c.style & 0xF) == plat::MB_OK            ? 1
                           : (c.style & 0xF) == plat::MB_YESNOCANCEL ? 3
                                                                     : 2);
  }
}

TEST(QtUiHost, FileDialogAnswersThePickedFile) {
  QtSession session;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("site.dxf");
  std::ofstream(path.toStdString()) << "0\nEOF\n";
  WhenShown<QFileDialog>([&](QFileDialog* d) {
    // Typed into the name box: selectFile leaves the box alone once it has focus,
    // which on a loaded machine it may already have.
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->clear();
    QTest::keyClicks(name, QStringLiteral("site.dxf"));
    QMetaObject::invokeMethod(d, "accept");
  });
  plat::FileDialogRequest req;
  req.title = "Open";
  req.initialPath = dir.path().toStdString();
  req.filter = "Drawings (*.dxf)|*.dxf|All (*.*)|*.*||";
  std::vector<std::string> chosen;
  ASSERT_TRUE(plat::Ui().FileDialog(req, chosen));
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], path.toStdString());

  WhenShown<QFileDialog>([](QFileDialog* d) { QMetaObject::invokeMethod(d, "reject"); });
  EXPECT_FALSE(plat::Ui().FileDialog(req, chosen));
  EXPECT_TRUE(chosen.empty());
}

// A name saved without an extension takes the extension of the filter chosen; one
// typed with an extension keeps it.
TEST(QtUiHost, SaveDialogNamesTakeTheChosenFiltersExtension) {
  QtSession session;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  plat::FileDialogRequest req;
  req.open = false;
  req.initialPath = dir.path().toStdString();
  req.defaultExt = "bmp";
  req.filter = "BITMAP File(*.bmp)|*.bmp|PNG File(*.png)|*.png||";
  struct Case {
    int filter;
    const char* typed;
    const char* chosen;
  };
  for (const Case& c : {Case{1, "plan", "plan.png"}, Case{0, "plan", "plan.bmp"},
                        Case{0, "site.png", "site.png"}}) {
    WhenShown<QFileDialog>([&](QFileDialog* d) {
      // Chosen as a person does, in the file-type box.
      auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      for (int i = 0; i < c.filter; ++i) QTest::keyClick(types, Qt::Key_Down);
      ASSERT_EQ(types->currentIndex(), c.filter);
      // Typed into the name box: selectFile leaves the box alone while it has focus.
      auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->clear();
      QTest::keyClicks(name, QString::fromUtf8(c.typed));
      QMetaObject::invokeMethod(d, "accept");
    });
    std::vector<std::string> chosen;
    ASSERT_TRUE(plat::Ui().FileDialog(req, chosen)) << c.typed;
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], dir.filePath(QString::fromUtf8(c.chosen)).toStdString());
  }
}

// A message asked for while a progress window is open (a failed download) answers the
// click on its button even after the progress window has shown itself over it.
TEST(QtUiHost, AMessageDuringProgressTakesItsClick) {
  QtSession session;
  plat::Ui().ProgressBegin("下载", "正在下载...", 10);
  bool clicked = false;
  WhenShown<QMessageBox>([&](QMessageBox* box) {
    // The progress window comes up late, on its own timer: show it now, over the box.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<QProgressDialog*>(w)) p->show();
    QApplication::processEvents();
    QAbstractButton* ok = box->button(QMessageBox::Retry);
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, ok->mapTo(box, ok->rect().center()));
    clicked = true;
  });
  EXPECT_EQ(plat::Ui().MessageBox("下载失败", "Quorvid", plat::MB_RETRYCANCEL | plat::MB_DEFBUTTON2),
            plat::IDRETRY)
      << "a box nobody could click is rejected later";
  plat::Ui().ProgressEnd();
  EXPECT_TRUE(clicked);
}

// An ended progress window is gone at once, also while a command goes on waiting in a
// loop of its own (a placement after a read): it takes no key meant for the next prompt.
TEST(QtUiHost, AnEndedProgressWindowIsGoneAtOnce) {
  QtSession session;
  auto shown = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QProgressDialog*>(w) && w->isVisible()) ++n;
    return n;
  };
  QTimer::singleShot(0, [&] {
    plat::Ui().ProgressBegin("正在读取 Excel...", "", 100);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<QProgressDialog*>(w)) p->show();
    plat::Ui().ProgressStep(100, "");
    EXPECT_EQ(shown(), 1);
    plat::Ui().ProgressEnd();
    // The command's next prompt waits in a nested loop.
    QEventLoop wait;
    QTimer::singleShot(0, &wait, [&] {
      EXPECT_EQ(shown(), 0) << "the finished progress window still shows";
      wait.quit();
    });
    wait.exec();
  });
  QEventLoop outer;
  QTimer::singleShot(0, &outer, [&] { outer.quit(); });
  outer.exec();
  QApplication::processEvents();
}

TEST(QtUiHost, OtherThreadsGetHeadlessAnswers) {
  QtSession session;
  auto answer = std::async(std::launch::async, [] {
    return plat::Ui().Question("discard?", "", plat::MB_YESNO, plat::IDNO);
  });
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(answer.get(), plat::IDNO);
}

}  // namespace

namespace {

// A box asked for under one of the suite's product names carries the name of the program
// the person runs; a caption naming its subject stays. Its buttons speak the suite's
// language.
TEST(QtUiHost, BoxesNameTheProgramOnceAndSpeakTheSuitesLanguage) {
  QtSession session;
  const QString before = QGuiApplication::applicationDisplayName();
  QGuiApplication::setApplicationDisplayName(QStringLiteral("QuorScript"));
  struct Case {
    const char* caption;
    const char* title;
  } cases[] = {{"QuorvidQuorcode", "QuorScript"}, {"Quorvid软件", "QuorScript"}, {"QuorCAD", "QuorScript"},
               {"", "QuorScript"}, {"导入示意图片", "导入示意图片"}};
  for (const Case& c : cases) {
    QString title;
    QStringList words;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      title = box->windowTitle();
      for (QAbstractButton* b : box->buttons()) words << b->text();
      box->button(QMessageBox::Cancel)->click();
    });
    plat::Ui().MessageBox("保存吗？", c.caption, plat::MB_YESNOCANCEL);
    EXPECT_EQ(title.toStdString(), c.title) << c.caption;
    words.sort();
    EXPECT_EQ(words, (QStringList{QStringLiteral("取消"), QStringLiteral("否(&N)"), QStringLiteral("是(&Y)")}));
  }
  QGuiApplication::setApplicationDisplayName(before);
}

}  // namespace
