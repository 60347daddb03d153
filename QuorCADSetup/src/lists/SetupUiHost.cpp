#include "SetupUiHost.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

SetupUiHost::SetupUiHost() { plat::SetUiHost(this); }
SetupUiHost::~SetupUiHost() { plat::SetUiHost(nullptr); }

int SetupUiHost::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  const unsigned kind = style & 0xF;
  QMessageBox::StandardButtons b = QMessageBox::Ok;
  if (kind == plat::MB_OKCANCEL) b = QMessageBox::Ok | QMessageBox::Cancel;
  if (kind == plat::MB_YESNO) b = QMessageBox::Yes | QMessageBox::No;
  if (kind == plat::MB_YESNOCANCEL) b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  if (kind == plat::MB_ABORTRETRYIGNORE) b = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
  box.setStandardButtons(b);
  box.setIcon((style & 0xF0) == plat::MB_ICONERROR      ? QMessageBox::Critical
              : (style & 0xF0) == plat::MB_ICONQUESTION ? QMessageBox::Question
              : (style & 0xF0) == plat::MB_ICONWARNING  ? QMessageBox::Warning
                                                        : QMessageBox::Information);
  switch (box.exec()) {
    case QMessageBox::Ok: return plat::IDOK;
    case QMessageBox::Yes: return plat::IDYES;
    case QMessageBox::No: return plat::IDNO;
    case QMessageBox::Abort: return plat::IDABORT;
    case QMessageBox::Retry: return plat::IDRETRY;
    case QMessageBox::Ignore: return plat::IDIGNORE;
    default: return plat::IDCANCEL;
  }
}

int SetupUiHost::Question(const std::string& text, const std::string& caption, unsigned style, int) {
  return MessageBox(text, caption, style);
}

QStringList SetupUiHost::NameFilters(const std::string& filter) {
  QStringList out;
  const QStringList parts = QString::fromStdString(filter).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    out << parts[i] + " (" + patterns + ")";
  }
  return out;
}

bool SetupUiHost::FileDialog(const plat::FileDialogRequest& req, std::vector<std::string>& chosen) {
  chosen.clear();
  QFileDialog d(QApplication::activeWindow(), QString::fromStdString(req.title), QString::fromStdString(req.initialPath));
  d.setObjectName("setupFileDialog");
  // The same window on every desktop, and one a test can drive.
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  if (req.pickFolder) {
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
  } else if (req.open) {
    d.setFileMode(req.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  } else {
    d.setAcceptMode(QFileDialog::AcceptSave);
  }
  const QStringList filters = NameFilters(req.filter);
  if (!filters.isEmpty()) d.setNameFilters(filters);
  if (d.exec() != QDialog::Accepted) return false;
  for (const QString& f : d.selectedFiles()) chosen.push_back(f.toStdString());
  return !chosen.empty();
}
