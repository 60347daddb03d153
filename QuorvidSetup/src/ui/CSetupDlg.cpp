/*
 * Builds the settings window in one of two layouts, depending on whether the folder already holds
 * an install: version line, add-in list and OK/Cancel, or a folder field with an install button.
 * The update button hands the transfer to CheckAndUpdate or InstallFresh along with a callback
 * that runs it inside a CHttpDownloadDlg. The host list mirrors the caller's JHostProductArray:
 * its rows are filled from the array in order, and accept() reads the ticks back before Apply gets
 * them. Message boxes and the folder picker go through plat::Ui() instead of Qt.
 */
#include "CSetupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <unistd.h>

#include "CHttpDownloadDlg.h"
#include "CSetupBanner.h"
#include "CSetupTreeList.h"
#include "QuorvidSetup/SetupLauncher.h"
#include "platform/Folders.h"
#include "platform/Opener.h"
#include "platform/UiHooks.h"

// The hosts are held by reference and written back on OK, so the caller's array must outlive the
// window; the folder is copied.
CSetupDlg::CSetupDlg(const std::string& installFolder, JHostProductArray& hosts, QWidget* parent)
    : QDialog(parent), m_sInstallFolder(installFolder), m_hosts(hosts), m_sProgramFile(plat::ProgramFile()) {
  setObjectName("CSetupDlg");
  // From here until the window is destroyed, a login the update needs is asked for in a dialog
  // whose parent is this window.
  m_pLogin = std::make_unique<CSetupLoginDlg::Scope>(this);
  setWindowTitle(QString::fromUtf8("Quorvid模型 -- 软件设置"));
  auto* top = new QVBoxLayout(this);

  auto* update = new QGroupBox(QString::fromUtf8("安装更新版本"), this);
  auto* u = new QHBoxLayout(update);
  m_pVersion = new QLabel(
      QString::fromUtf8("当前版本：%1").arg(QString::fromStdString(InstalledSetupVersion(installFolder))), update);
  m_pVersion->setObjectName("version");
  m_pBitness = new QComboBox(update);
  m_pBitness->setObjectName("bitness");
  m_pBitness->addItems({QString::fromUtf8(" 32 位"), QString::fromUtf8(" 64 位")});
  // The order of the two entries matters: index 0 is 32-bit, and the code below reads any other
  // index as 64-bit.
  m_pBitness->setCurrentIndex(1);
  auto* check = new QPushButton(QString::fromUtf8("检查更新"), update);
  check->setObjectName("checkUpdate");
  // Push buttons in a QDialog are auto-default, so without this Enter in the folder field could
  // start a check or an install.
  check->setAutoDefault(false);
  m_pFolder = new QLineEdit(QString::fromStdString(installFolder), update);
  m_pFolder->setObjectName("installFolder");
  auto* browse = new QToolButton(update);
  browse->setObjectName("browseFolder");
  browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  browse->setToolTip(QString::fromUtf8("点击选择目录!"));
  m_pMakeFolder = new QCheckBox(QString::fromUtf8("创建个文件夹"), update);
  m_pMakeFolder->setObjectName("makeFolder");
  auto* banner = new CSetupBanner(SetupUpdateSettings::FromSettings().server, update);
  // The banner on the left; the version line (or the new folder) above the bitness,
  // the folder box and the button.
  u->addWidget(banner);
  auto* right = new QVBoxLayout;
  auto* first = new QHBoxLayout;
  first->addWidget(m_pVersion, 1);
  first->addWidget(m_pFolder, 1);
  first->addWidget(browse);
  auto* second = new QHBoxLayout;
  second->addWidget(m_pBitness);
  second->addWidget(m_pMakeFolder);
  second->addStretch(1);
  second->addWidget(check);
  right->addLayout(first);
  right->addLayout(second);
  u->addLayout(right, 1);
  top->addWidget(update);
  // A state of zero or more counts as installed. The answer is taken once, and the visibility of
  // both layouts follows from it.
  m_bInstalled = SetupInstallState(installFolder) >= 0;
  m_pFolder->setVisible(!m_bInstalled);
  m_pMakeFolder->setVisible(!m_bInstalled);
  browse->setVisible(!m_bInstalled);
  if (!m_bInstalled) {
    check->setText(QString::fromUtf8("安 装"));
    m_pVersion->hide();
  }
  // Rewrites the folder to match the box and the bitness: with the box ticked and 64-bit chosen,
  // /soft becomes /soft/QuorModelx64/. The field is left alone when only letter case would differ,
  // because setText also moves the cursor to the end.
  auto suffix = [this] {
    const std::string now = m_pFolder->text().toStdString();
    const std::string want = SetupFolderWithSuffix(now, m_pMakeFolder->isChecked(), m_pBitness->currentIndex() != 0);
    if (QString::fromStdString(want).compare(m_pFolder->text(), Qt::CaseInsensitive) != 0)
      m_pFolder->setText(QString::fromStdString(want));
  };
  connect(m_pMakeFolder, &QCheckBox::toggled, this, suffix);
  // suffix is captured by value because the connection outlives this constructor; it holds nothing
  // but this.
  connect(browse, &QToolButton::clicked, this, [this, suffix] {
    if (BrowseFolder()) suffix();
  });
  // textEdited is emitted for the user's typing and not for setText, so the rewrite inside suffix
  // does not call itself again.
  connect(m_pFolder, &QLineEdit::textEdited, this, suffix);

  auto* addins = new QGroupBox(QString::fromUtf8("插件设置"), this);
  auto* a = new QVBoxLayout(addins);
  auto* bar = new QHBoxLayout;
  auto* title = new QLabel(QString::fromUtf8("请选择 Revit / MicroStation 加载版本"), addins);
  auto* all = new QPushButton(QString::fromUtf8("全 选"), addins);
  all->setObjectName("hostsAll");
  auto* none = new QPushButton(QString::fromUtf8("清 空"), addins);
  none->setObjectName("hostsNone");
  for (QPushButton* b : {all, none}) b->setAutoDefault(false);
  bar->addWidget(title, 1);
  bar->addWidget(all);
  bar->addWidget(none);
  a->addLayout(bar);
  m_pHosts = new CSetupTreeList(addins);
  m_pHosts->setObjectName("hostList");
  m_pHosts->setHeaderLabels({QString::fromUtf8("安装的 Autodesk Revit | Bentley MicroStation 软件")});
  m_pHosts->header()->resizeSection(0, 410);
  m_pHosts->setRootIsDecorated(false);
  a->addWidget(m_pHosts);
  auto* note = new QLabel(QString::fromUtf8("Revit 与 MicroStation 在本系统上不存在：这些开关仅作为设置保存，"
                                            "在设置中指定了其插件文件夹或配置文件时才写入那里。"),
                          addins);
  note->setObjectName("hostsNote");
  note->setWordWrap(true);
  a->addWidget(note);
  auto* cad = new QPushButton(QString::fromUtf8("请选择 QuorHost 版本及加载的插件"), addins);
  cad->setObjectName("cadSetup");
  // The button works only if the program is there and executable when the window is built; the
  // click then starts it from the current m_sInstallFolder.
  cad->setEnabled(::access((installFolder + "/QuorCADSetup").c_str(), X_OK) == 0);
  a->addWidget(cad);
  top->addWidget(addins, 1);
  addins->setVisible(m_bInstalled);

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QString::fromUtf8("确 定"), this);
  ok->setObjectName("ok");
  auto* cancel = new QPushButton(QString::fromUtf8("取 消"), this);
  cancel->setObjectName("cancel");
  ok->setVisible(m_bInstalled);
  cancel->setVisible(m_bInstalled);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);

  connect(check, &QPushButton::clicked, this, [this] { OnCheckUpdate(); });
  connect(all, &QPushButton::clicked, this, [this] { m_pHosts->CheckAll(true); });
  connect(none, &QPushButton::clicked, this, [this] { m_pHosts->CheckAll(false); });
  connect(ok, &QPushButton::clicked, this, &CSetupDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CSetupDlg::reject);
  connect(cad, &QPushButton::clicked, this, [this] { plat::StartProgram(m_sInstallFolder + "/QuorCADSetup", {}); });
  FillHostList();
  // Without an install only the install row is of use: the window is cut down to it.
  resize(560, m_bInstalled ? 520 : minimumSizeHint().height());
}

// A cancelled picker or an empty choice leaves the field untouched. The suffix is added by the
// button's handler, so a direct caller gets the bare chosen folder.
bool CSetupDlg::BrowseFolder() {
  plat::FileDialogRequest req;
  req.pickFolder = true;
  req.title = "输出目录";
  req.initialPath = m_pFolder->text().toStdString();
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return false;
  m_pFolder->setText(QString::fromStdString(chosen.front()));
  return true;
}

// Row i must stay host i, since ReadHostChecks pairs them by index alone. Clearing first lets the
// list be filled again without doubling rows.
void CSetupDlg::FillHostList() {
  m_pHosts->clear();
  for (const JHostProduct& h : m_hosts) m_pHosts->InsertRootItem(QString::fromStdString(h.GetDisplayName()), h.m_bLoad);
}

// Stops at the shorter of list and array, so neither is indexed past its end.
void CSetupDlg::ReadHostChecks() {
  for (int i = 0; i < m_pHosts->topLevelItemCount() && i < static_cast<int>(m_hosts.size()); ++i)
    m_hosts[static_cast<std::size_t>(i)].m_bLoad = m_pHosts->topLevelItem(i)->checkState(0) == Qt::Checked;
}

// Settings are read anew on each press, so a changed server counts without reopening the window.
// The result is returned as well as shown.
SetupUpdateResult CSetupDlg::OnCheckUpdate() {
  const SetupUpdateSettings s = SetupUpdateSettings::FromSettings();
  const bool x64 = m_pBitness->currentIndex() != 0;
  // Refers to locals of this call, so it may run only until OnCheckUpdate returns. The name shown
  // is what follows the last slash, as download.php?key=61; a URL with no slash is shown whole,
  // because npos + 1 wraps to 0.
  auto window = [&](const std::function<SetupUpdateResult(const SetupProgress&)>& work) {
    const std::string url = s.PackageUrl(x64);
    CHttpDownloadDlg dlg(QString::fromStdString(url.substr(url.find_last_of('/') + 1)),
                         QString::fromStdString(s.server), this);
    return dlg.Run(work);
  };
  SetupUpdateResult r;
  if (m_bInstalled) {
    r = CheckAndUpdate(s, m_sInstallFolder, x64, window);
  } else {
    // Trailing slashes are dropped, so /soft/QuorModelx64/ becomes /soft/QuorModelx64, while a
    // lone / is kept.
    std::string folder = m_pFolder->text().toStdString();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    r = InstallFresh(s, folder, x64, window);
    if (r.ok) {
      // Moved to the new folder only after success, so the version line, the QuorCADSetup button
      // and Apply keep the old one if the install fails.
      m_sInstallFolder = folder;
      // The new install is configured from its own copy of this program.
      std::string why;
      // A failed copy is a warning and not an error: the package itself is in place, and r stays
      // ok.
      if (!CopySetupInto(m_sProgramFile, SetupLibrariesBesideProgram(m_sProgramFile), folder, why))
        plat::Ui().MessageBox("软件已安装，但配置程序未能复制到 " + folder + "：" + why, "Quorvid软件",
                              plat::MB_OK | plat::MB_ICONWARNING);
    }
  }
  // Read back from the install and not taken from the result, so after a failure the line still
  // tells what is there.
  m_pVersion->setText(
      QString::fromUtf8("当前版本：%1").arg(QString::fromStdString(InstalledSetupVersion(m_sInstallFolder))));
  if (r.ok) plat::Ui().MessageBox(r.message, "Quorvid软件", plat::MB_OK | plat::MB_ICONINFORMATION);
  return r;
}

// The ticks must reach m_hosts before Apply runs. Cancel skips this step and leaves the caller's
// array as it was. When Apply fails, its reason is shown and the window still closes.
void CSetupDlg::accept() {
  ReadHostChecks();
  std::string why;
  if (!m_hosts.Apply(m_sInstallFolder, why)) plat::Ui().MessageBox(why, "Quorvid软件", plat::MB_OK | plat::MB_ICONERROR);
  QDialog::accept();
}
