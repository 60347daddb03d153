/*
 * Builds a fixed-size modal dialog about external script files, with every control placed by hand
 * in dialog units. Each placed control also gets a numeric id, which is how Control() finds it
 * again later. DoModal runs the dialog and turns Qt's result into the platform's button codes.
 */
#include "QuorFrame/ui/CDlgScriptPath.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "QuorCtrl/window/CResizingDialog.h"
#include "platform/UiHooks.h"
#include "ui/FrameUiShared.h"

namespace {
using frameui::Dlu;

// Returns the widget with its own type, so one expression can create, place and tag a control and
// still keep the pointer for connect().
template <class W>
W* Place(QWidget* parent, W* w, int id, int x, int y, int cx, int cy) {
  w->setGeometry(Dlu(parent, x, y, cx, cy));
  CResizingDialog::SetDlgCtrlID(w, id);
  return w;
}
}  // namespace

CDlgScriptPath::CDlgScriptPath(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("引用外部文件"));
  auto* runDir = Place(this, new QRadioButton(QString::fromUtf8("当前运行目录"), this), IDC_RUNDIR,
                       4, 7, 57, 10);
  m_btnRunDir =
      Place(this, new QPushButton(QStringLiteral("Button1"), this), IDC_RUNDIR_BTN, 64, 4, 307, 14);
  auto* sysDir = Place(this, new QRadioButton(QString::fromUtf8("系统运行目录"), this), IDC_SYSDIR,
                       4, 27, 57, 10);
  Place(this, new QLabel(QStringLiteral("[$ins]\\Library\\Script\\"), this), IDC_SYSDIR_TEXT, 66,
        27, 303, 8);
  Place(this,
        new QLabel(QString::fromUtf8(
                       "引用外部文件及状态(调用路径可使用相对目录; [$ins]\\表示系统运行目录)"),
                   this),
        IDC_LIST_TITLE, 6, 44, 227, 8);
  auto* frame = Place(this, new QFrame(this), IDC_LIST_FRAME, 2, 56, 370, 173);
  // Hidden but still a child, so Control(IDC_LIST_FRAME) finds it and its geometry.
  frame->setVisible(false);
  m_btnTryRun = Place(this, new QPushButton(QString::fromUtf8("call函数试运行/引用外部文件"), this),
                      IDC_TRYRUN, 3, 233, 59, 13);
  Place(this,
        new QLabel(QString::fromUtf8("源代码内call函数调用外部文件未找到，请确定后，修改源代码！"),
                   this),
        IDC_NOTFOUND, 66, 235, 194, 8);
  auto* ok =
      Place(this, new QPushButton(QString::fromUtf8("确定(&O)"), this), IDC_OK, 266, 232, 41, 13);
  ok->setDefault(true);
  auto* cancel = Place(this, new QPushButton(QString::fromUtf8("取消(&C)"), this), IDC_CANCEL, 320,
                       232, 41, 13);
  (void)runDir;
  (void)sysDir;
  setFixedSize(Dlu(this, 0, 0, 374, 247).size());
  connect(m_btnTryRun, &QPushButton::clicked, this, [this] { OnBnClickedTryRun(); });
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

CDlgScriptPath::~CDlgScriptPath() = default;

// Searches all descendants, hidden ones included, and gives null when no widget carries the id.
QWidget* CDlgScriptPath::Control(int id) const {
  for (QWidget* w : findChildren<QWidget*>())
    if (CResizingDialog::GetDlgCtrlID(w) == id) return w;
  return nullptr;
}

// Blocks until the dialog closes. Anything but acceptance, such as Esc, counts as IDCANCEL.
int CDlgScriptPath::DoModal() { return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL; }

void CDlgScriptPath::OnBnClickedTryRun() {
  m_btnTryRun->setText(QString::fromUtf8("设定引用外部文件"));
}
