#include "QuorCtrl/controls/CFileDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <algorithm>

#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/UiHooks.h"

QStringList QtFiltersOf(const std::string& windowsFilter) {
  QStringList out;
  const QStringList parts = QString::fromStdString(windowsFilter).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    QString name = parts[i];
    // Qt reads the patterns from the parentheses; make sure they are the real ones.
    const int paren = name.indexOf('(');
    if (paren >= 0) name = name.left(paren).trimmed();
    out << name + " (" + patterns + ")";
  }
  return out;
}

namespace {

void SetUp(QFileDialog& d, bool open, const char* defExt, const char* fileName, unsigned flags,
           const char* filter) {
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  d.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (open)
    d.setFileMode((flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                 : QFileDialog::ExistingFile);
  if (defExt && *defExt) d.setDefaultSuffix(defExt);
  if (filter && *filter) d.setNameFilters(QtFiltersOf(filter));
  if (fileName && *fileName) {
    const QFileInfo fi(QString::fromUtf8(fileName));
    if (fi.isDir())
      d.setDirectory(fi.absoluteFilePath());
    else {
      if (fi.dir().exists()) d.setDirectory(fi.absolutePath());
      d.selectFile(fi.fileName());
    }
  }
}

}  // namespace

CFECFileDialog::CFECFileDialog(bool bOpen, const char* defExt, const char* fileName,
                               unsigned flags, const char* filter, QWidget* parent)
    : QFileDialog(parent) {
  SetUp(*this, bOpen, defExt, fileName, flags, filter);
}

CFECFileDialog::~CFECFileDialog() = default;

int CFECFileDialog::DoModal() { return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL; }

void CFECFileDialog::done(int r) {
  m_paths.clear();
  // However many names were chosen, every one comes back.
  if (r == QDialog::Accepted)
    for (const QString& f : selectedFiles()) m_paths.push_back(f.toStdString());
  QFileDialog::done(r);
}

std::string CFECFileDialog::GetNextPathName(long& pos) const {
  if (pos <= 0 || size_t(pos) > m_paths.size()) {
    pos = 0;
    return std::string();
  }
  const std::string p = m_paths[size_t(pos - 1)];
  pos = size_t(pos) < m_paths.size() ? pos + 1 : 0;
  return p;
}

CSelectDialog::CSelectDialog(bool bOpen, const char* defExt, const char* fileName, unsigned flags,
                             const char* filter, QWidget* parent)
    : QFileDialog(parent) {
  SetUp(*this, bOpen, defExt, fileName, flags | OFN_EXPLORER | OFN_HIDEREADONLY, filter);
  setFileMode(QFileDialog::ExistingFiles);
  connect(this, &QFileDialog::directoryEntered, this,
          [this](const QString& f) { OnFolderChange(f); });
  OnInitDone();
}

CSelectDialog::~CSelectDialog() = default;

int CSelectDialog::DoModal() { return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL; }

void CSelectDialog::OnInitDone() {
  OnFolderChange(directory().absolutePath());
  // No file-type row: files and folders come from the one list.
  if (auto* types = findChild<QComboBox*>("fileTypeCombo")) types->hide();
  if (auto* label = findChild<QLabel*>("fileTypeLabel")) label->hide();
  setLabelText(QFileDialog::Accept, QString::fromUtf8("选 定"));
}

void CSelectDialog::OnFolderChange(const QString& folder) {
  m_sSelectFolder = folder.toStdString();
  STDGlobeInfo()->m_sSelectFolder = m_sSelectFolder;
}

std::vector<std::string> CSelectDialog::NamesOfSpec(const std::string& spec) {
  std::vector<std::string> names;
  if (spec.find('"') == std::string::npos) {
    if (!spec.empty()) names.push_back(spec);
    return names;
  }
  std::string cur;
  for (size_t i = 0; i < spec.size(); ++i) {
    const char c = spec[i];
    if (c == '"') {
      if (!cur.empty()) names.push_back(cur);
      cur.clear();
    } else if (!(c == ' ' && i > 0 && spec[i - 1] == '"')) {
      cur += c;
    }
  }
  return names;  // text after the last quote is not taken
}

void CSelectDialog::accept() {
  auto* nameEdit = findChild<QLineEdit*>("fileNameEdit");
  QString typed = nameEdit ? nameEdit->text() : QString();
  while (typed.endsWith('/') || typed.endsWith('\\')) typed.chop(1);
  const QString folder = directory().absolutePath();
  if (!typed.isEmpty() && !typed.contains('"')) {
    const QFileInfo fi(QFileInfo(typed).isAbsolute() ? typed : folder + "/" + typed);
    if (fi.isDir()) {
      // A typed folder name opens that folder; the dialog stays.
      setDirectory(fi.absoluteFilePath());
      OnFolderChange(fi.absoluteFilePath());
      nameEdit->clear();
      return;
    }
  }
  m_arSelectPath.clear();
  QAbstractItemView* view = findChild<QListView*>("listView");
  if (view && !view->isVisible()) view = findChild<QTreeView*>("treeView");
  if (!view || !view->selectionModel()) return;
  QModelIndexList rows;
  for (const QModelIndex& i : view->selectionModel()->selectedIndexes())
    if (i.column() == 0) rows.push_back(i);
  if (rows.isEmpty()) return;  // nothing chosen: the click does nothing
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::string base = folder.toStdString();
  if (base.empty() || base.back() != '/') base += '/';
  int folders = 0;
  for (const QModelIndex& r : rows) {
    const std::string path = base + r.data(Qt::DisplayRole).toString().toStdString();
    if (QFileInfo(QString::fromStdString(path)).isDir()) {
      m_arSelectPath.push_back(path);
      ++folders;
    }
  }
  if (rows.size() > folders)
    for (const std::string& name : NamesOfSpec(typed.toStdString()))
      m_arSelectPath.push_back(base + name);
  STDGlobeInfo()->m_arySelectFile = m_arSelectPath;
  QDialog::accept();
}
