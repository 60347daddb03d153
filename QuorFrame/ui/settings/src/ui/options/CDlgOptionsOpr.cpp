#include "QuorFrame/ui/CDlgOptionsOpr.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <cstdio>

#include "QuorFrame/CFrameGlobeInfo.h"
#include "QuorFrame/COptionFileCheck.h"
#include "QuorFrame/ui/CCmdTreeCtrl.h"
#include "QuorFrame/ui/CFrameOptions.h"
#include "QuorFrame/ui/CViewOptions.h"
#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"
#include "platform/Opener.h"
#include "platform/Profile.h"
#include "platform/UiHooks.h"
#include "ui/FrameUiShared.h"

namespace {

using frameui::kCaption;

QPushButton* Button(QWidget* parent, const char* text, int id, int x, int w) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setAutoDefault(false);
  b->setGeometry(x, 5, w, 24);
  CResizingDialog::SetDlgCtrlID(b, id);
  return b;
}

// The file is readable and a section/key file; otherwise the person is told which file
// and line, and the caller changes nothing.
bool SoundFile(const std::string& file) {
  int line = 0;
  std::string message;
  if (COptionFileCheck::Check(file, line, message)) return true;
  plat::Ui().MessageBox(message, kCaption, plat::MB_OK | plat::MB_ICONWARNING);
  return false;
}

}  // namespace

CDlgOptionsOpr::CDlgOptionsOpr(QWidget* pParent) : CResizingDialog(242, pParent) {
  resize(kDesignWidth, kDesignHeight);
  m_btnBinding = new QCheckBox(QString::fromUtf8("绑定文件"), this);
  m_btnBinding->setGeometry(4, 5, 76, 24);
  SetDlgCtrlID(m_btnBinding, IDC_BINDING);
  m_btnSave = Button(this, "保存", IDC_SAVE, 84, 44);
  m_btnLoad = Button(this, "读取", IDC_LOAD, 132, 44);
  m_btnDefault = Button(this, "恢复当前页默认值", IDC_DEFAULT, 180, 120);

  m_browse = new QWidget(this);
  m_browse->setGeometry(304, 5, 92, 24);
  SetDlgCtrlID(m_browse, IDC_FILE);
  auto* lay = new QHBoxLayout(m_browse);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  m_editFile = new QLineEdit(m_browse);
  m_editFile->setPlaceholderText(QString::fromUtf8("选择文件"));
  m_btnBrowse = new QToolButton(m_browse);
  m_btnBrowse->setText("...");
  lay->addWidget(m_editFile, 1);
  lay->addWidget(m_btnBrowse);

  m_btnApply = Button(this, "应用", IDC_APPLY, 400, 46);
  m_btnOK = Button(this, "确定", IDC_OK, 450, 46);
  m_btnCancel = Button(this, "取消", IDC_CANCEL, 500, 46);
  m_btnHelp = Button(this, "帮助", IDC_HELP, 550, 46);

  connect(m_btnBinding, &QCheckBox::clicked, this, [this] { OnBindingFile(); });
  connect(m_btnBrowse, &QToolButton::clicked, this, [this] { OnBrowse(); });
  connect(m_btnSave, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(m_btnLoad, &QPushButton::clicked, this, [this] { OnLoad(); });
  connect(m_btnDefault, &QPushButton::clicked, this, [this] { OnDefault(); });
  connect(m_btnApply, &QPushButton::clicked, this, [this] { OnApply(); });
  connect(m_btnOK, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_btnCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(m_btnHelp, &QPushButton::clicked, this, [this] { OnHelp(); });
}

CDlgOptionsOpr::~CDlgOptionsOpr() = default;

void CDlgOptionsOpr::Create(QWidget* pParent) {
  m_bShowSizeGrip = 0;
  m_bRememberSize = 0;
  if (m_szMinTrack.width() == 0) m_szMinTrack = QSize(1, 1);
  setParent(pParent, Qt::Widget);
  setFixedHeight(kDesignHeight);
  QShowEvent e;
  event(&e);
}

int CDlgOptionsOpr::OnInitDialog() {
  CResizingDialog::OnInitDialog();
  SetControlInfo(IDC_DEFAULT, 0);
  SetControlInfo(IDC_SAVE, 0);
  SetControlInfo(IDC_LOAD, 0);
  SetControlInfo(IDC_BINDING, 0);
  SetControlInfo(IDC_FILE, kSizeX);
  SetControlInfo(IDC_OK, kMoveX);
  SetControlInfo(IDC_HELP, kMoveX);
  SetControlInfo(IDC_CANCEL, kMoveX);
  SetControlInfo(IDC_APPLY, kMoveX);
  m_btnBrowse->setToolTip(QString::fromUtf8("点击选择文件!"));
  return 1;
}

void CDlgOptionsOpr::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    return;
  }
  CResizingDialog::keyPressEvent(e);
}

bool CDlgOptionsOpr::GetBinding() const { return m_btnBinding->isChecked(); }
void CDlgOptionsOpr::SetBinding(bool bOn) { m_btnBinding->setChecked(bOn); }
std::string CDlgOptionsOpr::GetBindingFile() const { return m_editFile->text().toStdString(); }
void CDlgOptionsOpr::SetBindingFile(const std::string& sFile) {
  m_editFile->setText(QString::fromStdString(sFile));
}

std::vector<CViewOptions*> CDlgOptionsOpr::PageViews() const {
  std::vector<CViewOptions*> pages;
  CCmdTreeCtrl* tree = m_pFrame ? m_pFrame->GetTree() : nullptr;
  if (!tree) return pages;
  std::vector<QWidget*> views;
  tree->GetAllItemDataView(views);
  for (QWidget* w : views)
    if (auto* v = dynamic_cast<CViewOptions*>(w)) pages.push_back(v);
  return pages;
}

void CDlgOptionsOpr::OnBindingFile() {
  CCmdTreeCtrl* tree = m_pFrame ? m_pFrame->GetTree() : nullptr;
  if (!tree) return;
  const bool on = GetBinding();
  if (on) {
    tree->SetCheckBoxes(true);
    m_browse->setEnabled(true);
    m_pFrame->UpdateViewFromData(m_pFrame->m_binding, 1);
  } else {
    // Only a tree that shows check boxes holds marks to keep.
    if (tree->HasCheckBoxes()) m_pFrame->UpdateDataFromView(m_pFrame->m_binding, 1);
    tree->SetCheckBoxes(false);
    m_browse->setEnabled(false);
  }
  // Every top-level page, from the root of the tree, not from its first visible item.
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    TCmdItemData* data = tree->GetCmdItemData(tree->topLevelItem(i), 0);
    if (auto* view = data ? dynamic_cast<CViewOptions*>(data->m_pView) : nullptr) {
      view->m_bBinding = on ? 1 : 0;
      view->OnSetActive();
    }
  }
}

void CDlgOptionsOpr::OnBrowse() {
  plat::FileDialogRequest req;
  req.open = true;
  req.title = "请您选择院内的标准配置文件";
  req.defaultExt = "ini";
  req.filter = "院内标准配置文件 (*.ini)|*.ini||";
  req.initialPath = GetBindingFile();
  std::vector<std::string> chosen;
  if (plat::Ui().FileDialog(req, chosen) && !chosen.empty()) OnBrowseNotify(1, chosen.front());
}

int CDlgOptionsOpr::OnBrowseNotify(int nCode, const std::string& sPath) {
  if (nCode != 1 || !m_pFrame) return 0;
  if (!SoundFile(sPath)) return 0;
  SetBindingFile(sPath);
  m_pFrame->m_binding.m_sBindingFile = sPath;
  for (CViewOptions* page : PageViews()) page->OnInitialUpdate();
  return 0;
}

int CDlgOptionsOpr::SavePagesTo(const std::string& sTarget) {
  std::vector<CViewOptions*> pages;
  for (CViewOptions* page : PageViews())
    if (!page->m_bBinding && !page->m_sKey.empty()) pages.push_back(page);
  if (pages.empty()) return 1;
  const std::string file = plat::ProfilePath(sTarget);
  const size_t slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
  const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  if (!plat::MakeDirs(dir)) return 0;
  std::string tmp;
  const int fd = plat::OpenTempBeside(file, tmp);
  if (fd < 0) return 0;
  std::string old;
  struct stat st {};
  const bool existed = ::stat(file.c_str(), &st) == 0;
  bool ok = !existed || plat::ReadWholeFile(file, old);
  for (size_t done = 0; ok && done < old.size();) {
    const ssize_t n = ::write(fd, old.data() + done, old.size() - done);
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  ::fchmod(fd, existed ? (st.st_mode & 07777) : 0644);
  ok = ::close(fd) == 0 && ok;
  if (ok) {
    for (CViewOptions* page : pages) page->SaveFile("", tmp);
    ok = std::rename(tmp.c_str(), file.c_str()) == 0;
  }
  if (!ok) std::remove(tmp.c_str());
  // The settings files' reader keeps parsed files: forget both names.
  plat::WritePrivateProfileString(nullptr, nullptr, nullptr, tmp.c_str());
  plat::WritePrivateProfileString(nullptr, nullptr, nullptr, file.c_str());
  return ok ? 1 : 0;
}

int CDlgOptionsOpr::OnApply() {
  const std::vector<CViewOptions*> pages = PageViews();
  for (CViewOptions* page : pages) page->OnOK();
  const int ok = SavePagesTo(STDGlobeInfo()->GetCfgsFile());
  for (CViewOptions* page : pages) page->OnInitialUpdate();
  return ok;
}

void CDlgOptionsOpr::OnOK() {
  OnApply();
  if (m_pFrame) m_pFrame->close();
}

void CDlgOptionsOpr::OnCancel() {
  for (CViewOptions* page : PageViews()) page->OnCancel();
  if (m_pFrame) m_pFrame->close();
}

void CDlgOptionsOpr::OnSave() {
  plat::FileDialogRequest req;
  req.open = false;
  req.defaultExt = "ini";
  req.filter = "配置文件 (*.ini)|*.ini||";
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  for (CViewOptions* page : PageViews()) page->OnOK();
  SavePagesTo(chosen.front());
}

void CDlgOptionsOpr::OnLoad() {
  plat::FileDialogRequest req;
  req.open = true;
  req.defaultExt = "ini";
  req.filter = "配置文件 (*.ini)|*.ini||";
  std::vector<std::string> chosen;
  if (!plat::Ui().FileDialog(req, chosen) || chosen.empty()) return;
  const std::string file = chosen.front();
  if (!SoundFile(file)) return;
  for (CViewOptions* page : PageViews()) {
    page->OnOK();
    if (!page->m_bBinding && !page->m_sKey.empty()) page->LoadFile("", file);
  }
}

void CDlgOptionsOpr::OnDefault() {
  if (plat::Ui().MessageBox("确定要恢复系统默认值吗？", "恢复系统默认值",
                            plat::MB_YESNO | plat::MB_ICONWARNING) != plat::IDYES)
    return;
  CCmdTreeCtrl* tree = m_pFrame ? m_pFrame->GetTree() : nullptr;
  QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
  TCmdItemData* data = item ? tree->GetCmdItemData(item, 0) : nullptr;
  auto* page = data ? dynamic_cast<CViewOptions*>(data->m_pView) : nullptr;
  if (!page) return;
  const std::string file = FrameGlobeInfo()->m_optionBinding.m_sDefaultFile;
  if (m_pFrame->m_binding.m_sDefaultFile.empty() || file.empty()) {
    plat::Ui().MessageBox("找不到默认值文件, 请重新安装!", kCaption,
                          plat::MB_OK | plat::MB_ICONWARNING);
    return;
  }
  if (!SoundFile(file)) return;
  page->LoadFile("", file);
  page->OnReset();
}

void CDlgOptionsOpr::OnHelp() { STDGlobeInfo()->ShowHelpFile(0); }
