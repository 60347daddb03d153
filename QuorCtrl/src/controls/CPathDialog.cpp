/*
 * Lets a person choose an existing folder and keeps its path. DoModal runs a file dialog whose
 * accept step is replaced, so that the dialog closes with OK only on a real folder. The stored
 * path is the starting point of one run and, after OK, its result.
 */
#include "QuorCtrl/controls/CPathDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>
#include <cstring>

#include "platform/UiHooks.h"

namespace {

class FolderDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  QString chosen;
  void accept() override {
    // What the person typed counts first, then the selection, then the folder shown.
    const auto* edit = findChild<QLineEdit*>("fileNameEdit");
    QString path = edit ? edit->text().trimmed() : QString();
    // A typed relative name counts from the folder shown: "b" while "/home/a" is open gives
    // "/home/a/b".
    if (!path.isEmpty() && QFileInfo(path).isRelative()) path = directory().absoluteFilePath(path);
    if (path.isEmpty()) {
      const QStringList sel = selectedFiles();
      path = sel.isEmpty() ? directory().absolutePath() : sel.front();
    }
    if (!QFileInfo(path).isDir()) {
      // A confirmation that would give no folder: say so and let the person go on.
      plat::Ui().MessageBox("所选项目不是文件夹，请选择一个文件夹：\n" + path.toStdString(), "",
                            plat::MB_OK | plat::MB_ICONWARNING);
      return;
    }
    chosen = QFileInfo(path).absoluteFilePath();
    // Goes past QFileDialog::accept, whose own handling of the selection would otherwise run as
    // well.
    QDialog::accept();
  }
};

}  // namespace

CPathDialog::CPathDialog(const char* lpszTitle, const char* lpszInitialPath, QWidget* owner)
    : m_hwndOwner(owner),
      m_sTitle(lpszTitle ? lpszTitle : ""),
      m_sPath(lpszInitialPath ? lpszInitialPath : "") {}

CPathDialog::~CPathDialog() = default;

int CPathDialog::DoModal() {
  FolderDialog dlg(m_hwndOwner, QString::fromStdString(m_sTitle));
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setOption(QFileDialog::ShowDirsOnly, true);
  // The accept step looks up Qt's own name field, which a native dialog does not have.
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  if (!m_sPath.empty()) {
    const QFileInfo fi(QString::fromStdString(m_sPath));
    // A starting path that is no folder opens its parent: "/a/b.txt" starts in "/a".
    dlg.setDirectory(fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath());
    if (fi.isDir()) dlg.selectFile(fi.absoluteFilePath());
  }
  if (dlg.exec() != QDialog::Accepted) return plat::IDCANCEL;
  m_sPath = dlg.chosen.toStdString();
  return plat::IDOK;
}

int CPathDialog::GetPathName(char* buffer, unsigned nMax) const {
  if (buffer) {
    const size_t n = std::min<size_t>(nMax, m_sPath.size());
    std::memcpy(buffer, m_sPath.data(), n);
    buffer[n] = '\0';
  }
  return int(m_sPath.size());
}
