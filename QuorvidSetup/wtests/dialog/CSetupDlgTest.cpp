// QuorvidSetup's settings window and download window, driven through their windows.
#include "CSetupDlg.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "CHttpDownloadDlg.h"
#include "CSetupLoginDlg.h"
#include "CSetupTreeList.h"
#include "QuorStd/CAutoUpdater.h"
#include "QuorStd/ZipKit.h"
#include "QuorShots.h"
#include "QuorTestUtil.h"
#include "QuorMouseTest.h"
#include "QuorWidgetTest.h"
#include "TinyHttpsServer.h"
#include "UiRecorder.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

namespace {

namespace fs = std::filesystem;

void Click(QWidget* w, QPoint at = QPoint(-1, -1)) {
  if (at.x() < 0) at = w->rect().center();
  QWidget* top = w->window();
  quortest::ActivateForInput(top);
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, at));
}

class SettingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "xcb", 1);
    quortest::WidgetApp();
    root = plat::UniqueTempPath("setup-win");
    fs::create_directories(root + "/config");
    fs::create_directories(root + "/srv");
    oldConfig = std::getenv("QUORVID_CONFIG_DIR") ? std::getenv("QUORVID_CONFIG_DIR") : "";
    ::setenv("QUORVID_CONFIG_DIR", (root + "/config").c_str(), 1);
    install = root + "/QuorModel";
    fs::create_directories(install + "/Sys20x64");
    std::ofstream(install + "/Sys20x64/QuorModel") << "old";
    std::ofstream(install + "/QuorModel.ver") << "5.6.60105\n";
    server = std::make_unique<quortest::TinyHttpsServer>(root + "/srv");
    const std::string ini = root + "/config/QuorvidSetup.ini";
    plat::WritePrivateProfileString("Update", "Server", server->Url("").c_str(), ini.c_str());
    plat::WritePrivateProfileString("Update", "CAFile", server->CaFile().c_str(), ini.c_str());
    // A package of a few MB, so that the window sees several progress reports.
    HZIP h = CreateZipZ(root + "/pkg.zip", 0, ZIP_FILENAME);
    ZipAdd(h, "Sys20x64/QuorModel", "new", 0, ZIP_MEMORY);
    std::string filler(3 << 20, '\0');
    randombytes_buf(filler.data(), filler.size());
    ZipAdd(h, "data/blob.bin", filler, 0, ZIP_MEMORY);
    CloseZipZ(h);
    plat::ReadWholeFile(root + "/pkg.zip", package);
    server->Serve("/Ins/QuorModel.ver", "5.7.2\nx64 " + std::to_string(package.size()) + " " +
                                            CAutoUpdater::Sha256Hex(package) + "\n");
    server->Serve("/download.php?key=61", package);
    hosts.Scan();
  }
  void TearDown() override {
    server.reset();
    ::setenv("QUORVID_CONFIG_DIR", oldConfig.c_str(), 1);
    if (oldConfig.empty()) ::unsetenv("QUORVID_CONFIG_DIR");
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  plat::UiRecorder ui;
  plat::ScopedUiHost scope{&ui};
  std::string root, oldConfig, install, package;
  std::unique_ptr<quortest::TinyHttpsServer> server;
  JHostProductArray hosts;
};

TEST_F(SettingsWindow, UpdateButtonInstallsAndTheHostSwitchesAreKept) {
  CSetupDlg dlg(install, hosts);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  EXPECT_EQ(dlg.VersionLine()->text(), QString::fromUtf8("当前版本：5.6.60105"));
  ASSERT_EQ(dlg.HostList()->topLevelItemCount(), 2);
  EXPECT_TRUE(dlg.findChild<QLabel*>("hostsNote")->isVisible());

  QTimer::singleShot(0, [&] {
    // The download window is up while the transfer runs on this thread.
    auto* d = qobject_cast<CHttpDownloadDlg*>(QApplication::activeModalWidget());
    if (d) quortest::SaveShot(d->grab(), "CHttpDownloadDlg");
  });
  ui.messageAnswers = {plat::IDYES, plat::IDOK};
  Click(dlg.findChild<QPushButton*>("checkUpdate"));
  quortest::Settle();
  ASSERT_GE(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text.rfind("最新版为5.7.2", 0), 0u);
  EXPECT_EQ(ui.messages[1].text, "已安装 5.7.2。");
  EXPECT_EQ(dlg.VersionLine()->text(), QString::fromUtf8("当前版本：5.7.2"));
  std::string program;
  plat::ReadWholeFile(install + "/Sys20x64/QuorModel", program);
  EXPECT_EQ(program, "new");

  // Switch Revit on through its check box; OK keeps it as a setting.
  CSetupTreeList* list = dlg.HostList();
  const QRect row = list->visualItemRect(list->topLevelItem(0));
  Click(list->viewport(), QPoint(row.left() + 12, row.center().y()));
  quortest::Settle();
  const bool on = list->topLevelItem(0)->checkState(0) == Qt::Checked;
  EXPECT_TRUE(on);
  quortest::SaveShot(dlg.grab(), "CSetupDlg");
  Click(dlg.findChild<QPushButton*>("ok"));
  quortest::Settle();
  JHostProductArray again;
  again.Scan();
  EXPECT_EQ(again[0].m_bLoad, 1);
  EXPECT_EQ(again[1].m_bLoad, 0);
}

TEST_F(SettingsWindow, NothingInstalledInstallsIntoTheChosenFolder) {
  const std::string fresh = root + "/Soft";
  quortest::WriteFile(root + "/bin/QuorvidSetup", "the configuration program");
  CSetupDlg dlg(root + "/Elsewhere", hosts);
  dlg.SetProgramFile(root + "/bin/QuorvidSetup");
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  auto* folder = dlg.findChild<QLineEdit*>("installFolder");
  auto* box = dlg.findChild<QCheckBox*>("makeFolder");
  auto* button = dlg.findChild<QPushButton*>("checkUpdate");
  ASSERT_TRUE(folder && box && button);
  EXPECT_TRUE(folder->isVisible());
  // The folder button: the chosen folder, with the rule's "/", goes into the field; a
  // cancelled choice leaves it.
  ui.fileDialogAnswers = {{false, {}}, {true, {fresh}}};
  Click(dlg.findChild<QToolButton*>("browseFolder"));
  EXPECT_EQ(folder->text().toStdString(), root + "/Elsewhere");
  Click(dlg.findChild<QToolButton*>("browseFolder"));
  ASSERT_EQ(ui.fileDialogs.size(), 2u);
  EXPECT_TRUE(ui.fileDialogs[1].pickFolder);
  EXPECT_EQ(ui.fileDialogs[1].initialPath, root + "/Elsewhere");
  EXPECT_EQ(folder->text().toStdString(), fresh + "/");
  EXPECT_FALSE(dlg.findChild<QPushButton*>("ok")->isVisible());
  EXPECT_EQ(button->text(), QString::fromUtf8("安 装"));
  Click(box, QPoint(5, box->height() / 2));
  EXPECT_EQ(folder->text().toStdString(), fresh + "/QuorModelx64/");
  Click(box, QPoint(5, box->height() / 2));
  EXPECT_EQ(folder->text().toStdString(), fresh + "/");
  Click(box, QPoint(5, box->height() / 2));
  quortest::SaveShot(dlg.grab(), "CSetupDlg-fresh");
  ui.messageAnswers = {plat::IDOK};
  Click(button);
  quortest::Settle();
  std::string program;
  plat::ReadWholeFile(fresh + "/QuorModelx64/Sys20x64/QuorModel", program);
  EXPECT_EQ(program, "new");
  EXPECT_EQ(InstalledSetupVersion(fresh + "/QuorModelx64"), "5.7.2");
  // The new install has its own configuration program.
  plat::ReadWholeFile(fresh + "/QuorModelx64/QuorvidSetup", program);
  EXPECT_EQ(program, "the configuration program");
}

TEST_F(SettingsWindow, AFailedFirstInstallLeavesNoProgramBehind) {
  server->Serve("/Ins/QuorModel.ver", "5.7.2\nx64 " + std::to_string(package.size()) + " " +
                                          std::string(64, '0') + "\n");
  const std::string fresh = root + "/Soft/";
  quortest::WriteFile(root + "/bin/QuorvidSetup", "the configuration program");
  CSetupDlg dlg(fresh, hosts);
  dlg.SetProgramFile(root + "/bin/QuorvidSetup");
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  ui.messageAnswers = {plat::IDOK};
  Click(dlg.findChild<QPushButton*>("checkUpdate"));
  quortest::Settle();
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().text.find("SHA-256"), std::string::npos) << ui.messages.back().text;
  EXPECT_FALSE(fs::exists(fresh + "QuorvidSetup"));
  EXPECT_FALSE(fs::exists(fresh + "Sys20x64"));
}

// A server that wants a login: the login window comes up over the settings window,
// takes the name and the password typed into it, and the update goes on.
TEST_F(SettingsWindow, TheLoginWindowTakesWhatIsTyped) {
  ForgetSetupLogin();
  for (const char* path : {"/Ins/QuorModel.ver", "/download.php?key=61"})
    server->RequireLogin(path, "surveyor", "pa:ss word");
  CSetupDlg dlg(install, hosts);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg, quortest::kStateWaitMs));
  int logins = 0;
  bool masked = false;
  QTimer drive;
  QObject::connect(&drive, &QTimer::timeout, [&] {
    auto* d = qobject_cast<CSetupLoginDlg*>(QApplication::activeModalWidget());
    if (!d || !d->windowHandle() || !d->windowHandle()->isExposed() || d->property("driven").toBool()) return;
    d->setProperty("driven", true);
    ++logins;
    masked = d->findChild<QLineEdit*>("password")->echoMode() == QLineEdit::Password;
    QWindow* w = d->windowHandle();
    for (char c : std::string("surveyor")) QTest::keyClick(w, c);
    QTest::keyClick(w, Qt::Key_Tab);
    for (char c : std::string("pa:ss word")) QTest::keyClick(w, c);
    quortest::SaveShot(d->grab(), "CSetupLoginDlg");
    QTest::keyClick(w, Qt::Key_Return);
  });
  drive.start(30);
  ui.messageAnswers = {plat::IDYES, plat::IDOK};
  Click(dlg.findChild<QPushButton*>("checkUpdate"));
  quortest::Settle();
  drive.stop();
  EXPECT_EQ(logins, 1);
  EXPECT_TRUE(masked);
  std::string program;
  plat::ReadWholeFile(install + "/Sys20x64/QuorModel", program);
  EXPECT_EQ(program, "new");
  for (const plat::UiRecorder::Message& m : ui.messages) EXPECT_EQ(m.text.find("pa:ss"), std::string::npos);
  ForgetSetupLogin();
}

TEST_F(SettingsWindow, CancelStopsTheDownloadAndChangesNothing) {
  CHttpDownloadDlg dlg("download.php?key=61", "127.0.0.1");
  int reports = 0;
  SetupUpdateResult r = dlg.Run([&](const SetupProgress& progress) {
    // Stands in for a transfer: reports until told to stop, pressing Cancel through the
    // window after the first report.
    SetupUpdateResult res;
    for (std::int64_t done = 0; done < (std::int64_t(5) << 30); done += 1 << 20) {
      if (!progress(done, std::int64_t(5) << 30)) {
        res.cancelled = true;
        return res;
      }
      if (++reports == 1) {
        EXPECT_EQ(dlg.findChild<QProgressBar*>("progress")->value(), 0);
        Click(dlg.findChild<QPushButton*>("cancel"));
      }
      if (reports > 1000) break;
    }
    return res;
  });
  EXPECT_TRUE(r.cancelled);
  EXPECT_LT(reports, 1000);
  EXPECT_TRUE(dlg.Aborted());
  EXPECT_EQ(dlg.findChild<QLabel*>("status")->text(), QString::fromUtf8("终止下载"));
}

}  // namespace
