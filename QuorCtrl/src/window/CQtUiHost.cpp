#include "QuorCtrl/window/CQtUiHost.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <typeinfo>

#include "QuorCtrl/controls/CFileDialogs.h"

namespace {

// The extension a name filter writes ("PNG File (*.png)" gives "png"); empty for a
// filter of wildcards only.
QString SuffixOfFilter(const QString& filter) {
  static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)(?=[\\s;)]|$)"));
  const QRegularExpressionMatch m = pattern.match(filter);
  return m.hasMatch() ? m.captured(1) : QString();
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

struct ButtonSet {
  QMessageBox::StandardButton buttons[3];
  int answers[3];
  int count;
};

ButtonSet ButtonsOf(unsigned style) {
  using B = QMessageBox;
  switch (style & 0xF) {
    case plat::MB_OKCANCEL:
      return {{B::Ok, B::Cancel}, {plat::IDOK, plat::IDCANCEL}, 2};
    case plat::MB_ABORTRETRYIGNORE:
      return {{B::Abort, B::Retry, B::Ignore}, {plat::IDABORT, plat::IDRETRY, plat::IDIGNORE}, 3};
    case plat::MB_YESNOCANCEL:
      return {{B::Yes, B::No, B::Cancel}, {plat::IDYES, plat::IDNO, plat::IDCANCEL}, 3};
    case plat::MB_YESNO:
      return {{B::Yes, B::No}, {plat::IDYES, plat::IDNO}, 2};
    case plat::MB_RETRYCANCEL:
      return {{B::Retry, B::Cancel}, {plat::IDRETRY, plat::IDCANCEL}, 2};
    default:
      return {{B::Ok}, {plat::IDOK}, 1};
  }
}

QMessageBox::Icon IconOf(unsigned style) {
  switch (style & 0xF0) {
    case plat::MB_ICONERROR:
      return QMessageBox::Critical;
    case plat::MB_ICONQUESTION:
      return QMessageBox::Question;
    case plat::MB_ICONWARNING:
      return QMessageBox::Warning;
    case plat::MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// The suite's words on the standard buttons (no Qt translation is loaded).
QString ButtonText(QMessageBox::StandardButton b) {
  using B = QMessageBox;
  switch (b) {
    case B::Ok: return QStringLiteral("确定");
    case B::Cancel: return QStringLiteral("取消");
    case B::Yes: return QStringLiteral("是(&Y)");
    case B::No: return QStringLiteral("否(&N)");
    case B::Retry: return QStringLiteral("重试(&R)");
    case B::Abort: return QStringLiteral("中止(&A)");
    case B::Ignore: return QStringLiteral("忽略(&I)");
    default: return QString();
  }
}

// A caption that only names one of the suite's products (the libraries each name their
// own) becomes the name of the program the person runs, so that its boxes carry one name.
QString BoxTitle(const std::string& caption) {
  static const char* const kProducts[] = {"Quorvid软件", "Quorvid", "QuorvidQuorcode", "Quorcode",
                                         "QuorCAD", "QuorScript"};
  bool product = caption.empty();
  for (const char* p : kProducts) product = product || caption == p;
  if (!product) return Q(caption);
  const QString program = QGuiApplication::applicationDisplayName();
  return program.isEmpty() ? Q(caption) : program;
}

}  // namespace

CQtUiHost::CQtUiHost() = default;
CQtUiHost::~CQtUiHost() { delete progress_; }

CQtUiHost& CQtUiHost::Instance() {
  static CQtUiHost* host = new CQtUiHost;  // outlives every window; never destroyed
  return *host;
}

bool CQtUiHost::OnGuiThread() const {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

QWidget* CQtUiHost::DialogParent() const {
  // A progress window is application-modal and shows itself late: a dialog asked for
  // while it is open is its child, so it stays above it and takes the clicks.
  if (progress_) return progress_;
  // A progress window that ended is hidden and goes at the next turn of the event loop:
  // a box made its child would go with it, in the middle of its own loop.
  QWidget* active = QApplication::activeWindow();
  return active && active->isVisible() ? active : nullptr;
}

int CQtUiHost::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
  if (!OnGuiThread()) return HeadlessUiHost::MessageBox(text, caption, style);
  const ButtonSet set = ButtonsOf(style);
  QMessageBox box(IconOf(style), BoxTitle(caption), Q(text), QMessageBox::NoButton, DialogParent());
  for (int i = 0; i < set.count; ++i) {
    box.addButton(set.buttons[i]);
    const QString words = ButtonText(set.buttons[i]);
    if (!words.isEmpty()) box.button(set.buttons[i])->setText(words);
  }
  const int def = (style & plat::MB_DEFBUTTON3) ? 2 : (style & plat::MB_DEFBUTTON2) ? 1 : 0;
  box.setDefaultButton(set.buttons[def < set.count ? def : 0]);
  // Esc answers Cancel where there is one, else the only button.
  for (int i = 0; i < set.count; ++i)
    if (set.answers[i] == plat::IDCANCEL || set.count == 1) box.setEscapeButton(set.buttons[i]);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (int i = 0; i < set.count; ++i)
    if (clicked && clicked == box.button(set.buttons[i])) return set.answers[i];
  // Closed without a button: the box's Cancel, or its default.
  for (int i = 0; i < set.count; ++i)
    if (set.answers[i] == plat::IDCANCEL) return plat::IDCANCEL;
  return set.answers[def < set.count ? def : 0];
}

int CQtUiHost::Question(const std::string& text, const std::string& caption, unsigned style,
                        int keepAnswer) {
  if (!OnGuiThread()) return HeadlessUiHost::Question(text, caption, style, keepAnswer);
  return MessageBox(text, caption, style);
}

namespace {
CQtUiHost::PromptDialog& PromptDialogSlot() {
  static CQtUiHost::PromptDialog dialog;
  return dialog;
}
}  // namespace

void CQtUiHost::SetPromptDialog(PromptDialog dialog) { PromptDialogSlot() = std::move(dialog); }

bool CQtUiHost::Prompt(const std::string& prompt, const std::string& caption, std::string& value) {
  if (!OnGuiThread()) return HeadlessUiHost::Prompt(prompt, caption, value);
  if (const PromptDialog& dialog = PromptDialogSlot()) return dialog(DialogParent(), prompt, caption, value);
  QInputDialog d(DialogParent());
  d.setWindowTitle(BoxTitle(caption));
  d.setLabelText(Q(prompt));
  d.setTextValue(Q(value));
  d.setOkButtonText(ButtonText(QMessageBox::Ok));
  d.setCancelButtonText(ButtonText(QMessageBox::Cancel));
  if (d.exec() != QDialog::Accepted) return false;
  value = d.textValue().toStdString();
  return true;
}

bool CQtUiHost::FileDialog(const plat::FileDialogRequest& req, std::vector<std::string>& chosen) {
  if (!OnGuiThread()) return HeadlessUiHost::FileDialog(req, chosen);
  chosen.clear();
  QFileDialog d(DialogParent(), Q(req.title), Q(req.initialPath));
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  d.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
  d.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
  d.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
  d.setLabelText(QFileDialog::Reject, ButtonText(QMessageBox::Cancel));
  d.setLabelText(QFileDialog::Accept, req.pickFolder ? QStringLiteral("选择文件夹")
                                      : req.open     ? QStringLiteral("打开(&O)")
                                                     : QStringLiteral("保存(&S)"));
  if (req.pickFolder) {
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
  } else if (req.open) {
    d.setFileMode(req.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  } else {
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
  }
  // A name saved without an extension takes the chosen filter's, not always the
  // default; the dialog appends it itself, so its overwrite prompt sees the real name.
  const bool saveByFilter = !req.open && !req.pickFolder && !req.filter.empty();
  if (!req.defaultExt.empty()) d.setDefaultSuffix(Q(req.defaultExt));
  if (!req.filter.empty() && !req.pickFolder) d.setNameFilters(QtFiltersOf(req.filter));
  if (saveByFilter)
    QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d, &req](const QString& filter) {
      const QString suffix = SuffixOfFilter(filter);
      d.setDefaultSuffix(suffix.isEmpty() ? Q(req.defaultExt) : suffix);
    });
  if (d.exec() != QDialog::Accepted) return false;
  for (const QString& f : d.selectedFiles()) chosen.push_back(f.toStdString());
  return !chosen.empty();
}

bool CQtUiHost::SetClipboard(const std::map<std::string, std::string>& formats) {
  if (!OnGuiThread()) return HeadlessUiHost::SetClipboard(formats);
  auto* mime = new QMimeData;
  for (const auto& [format, data] : formats) {
    if (format == plat::kClipText)
      mime->setText(Q(data));
    else
      mime->setData(Q(format), QByteArray(data.data(), static_cast<qsizetype>(data.size())));
  }
  QGuiApplication::clipboard()->setMimeData(mime);  // the clipboard owns it
  return true;
}

bool CQtUiHost::GetClipboard(const std::string& format, std::string& data) {
  if (!OnGuiThread()) return HeadlessUiHost::GetClipboard(format, data);
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (!mime) return false;
  if (format == plat::kClipText) {
    if (!mime->hasText()) return false;
    data = mime->text().toStdString();
    return true;
  }
  if (!mime->hasFormat(Q(format))) return false;
  const QByteArray bytes = mime->data(Q(format));
  data.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

void CQtUiHost::ProgressBegin(const std::string& title, const std::string& hint, int64_t total) {
  if (!OnGuiThread()) return HeadlessUiHost::ProgressBegin(title, hint, total);
  // Nested operations share the outer window.
  if (progressDepth_++ > 0 && progress_) return;
  delete progress_;
  progressTotal_ = total;
  progress_ = new QProgressDialog(Q(hint), ButtonText(QMessageBox::Cancel), 0,
                                  total > 0 && total <= INT32_MAX ? static_cast<int>(total) : 0,
                                  QApplication::activeWindow());
  progress_->setWindowTitle(BoxTitle(title));
  progress_->setWindowModality(Qt::ApplicationModal);
  progress_->setMinimumDuration(500);
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  progress_->setValue(0);
}

bool CQtUiHost::ProgressStep(int64_t done, const std::string& text) {
  if (!OnGuiThread() || !progress_) return HeadlessUiHost::ProgressStep(done, text);
  if (progressTotal_ > 0 && progressTotal_ <= INT32_MAX)
    progress_->setValue(static_cast<int>(std::min<int64_t>(done, progressTotal_)));
  if (!text.empty()) progress_->setLabelText(Q(text));
  QCoreApplication::processEvents();
  return !progress_->wasCanceled();
}

void CQtUiHost::ProgressEnd() {
  if (!OnGuiThread()) return HeadlessUiHost::ProgressEnd();
  if (progressDepth_ > 0) --progressDepth_;
  if (progressDepth_ == 0 && progress_) {
    // Hidden now: the deletion waits for the event loop the operation ran in, and a
    // command that goes on waiting in a loop of its own would leave a modal window up.
    progress_->hide();
    progress_->deleteLater();
    progress_ = nullptr;
  }
}

bool QuorCtrlStartWindowSession() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  CQtUiHost& qt = CQtUiHost::Instance();
  plat::UiHost& current = plat::Ui();
  if (&current == &qt) return true;
  // Only the headless default is replaced; a host somebody installed stays.
  if (typeid(current) != typeid(plat::HeadlessUiHost)) return false;
  plat::SetUiHost(&qt);
  return true;
}

namespace {
void StartSessionWithApplication() { QuorCtrlStartWindowSession(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(StartSessionWithApplication)
