/*
 * Asks the user for one line of text that may not be empty. OpenDlgDoModal stores the texts and
 * runs the dialog, the first show event fills and places it, and OnOK keeps the answer for
 * GetText. A static object also installs the dialog as the prompt of CQtUiHost, so prompts raised
 * there arrive here.
 */
#include "QuorFrame/ui/CDlgTextInput.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <cstdio>

#include "QuorCtrl/window/CQtUiHost.h"
#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorCtrl/window/CWndOpr.h"
#include "platform/UiHooks.h"
#include "ui/FrameUiShared.h"

namespace {
// Dialog units of the template into pixels of the dialog's font.
using frameui::Dlu;
}  // namespace

CDlgTextInput::CDlgTextInput(QWidget* parent) : QDialog(parent), m_pParentWnd(parent) {
  setWindowTitle(QString::fromUtf8("输入"));
  auto* frame = new QGroupBox(this);
  frame->setGeometry(Dlu(this, 6, 0, 194, 73));
  m_prompt = new QLabel(QString::fromUtf8("文本内容"), this);
  m_prompt->setAlignment(Qt::AlignCenter);
  m_prompt->setGeometry(Dlu(this, 10, 21, 43, 8));
  CResizingDialog::SetDlgCtrlID(m_prompt, IDC_PROMPT);
  m_edit = new QLineEdit(this);
  m_edit->setGeometry(Dlu(this, 56, 18, 135, 14));
  CResizingDialog::SetDlgCtrlID(m_edit, IDC_TEXT);
  m_ok = new QPushButton(QString::fromUtf8("确 定(&O)"), this);
  m_ok->setGeometry(Dlu(this, 61, 52, 50, 14));
  m_ok->setDefault(true);
  CResizingDialog::SetDlgCtrlID(m_ok, IDC_OK);
  m_cancel = new QPushButton(QString::fromUtf8("取 消(&C)"), this);
  m_cancel->setGeometry(Dlu(this, 138, 52, 50, 14));
  CResizingDialog::SetDlgCtrlID(m_cancel, IDC_CANCEL);
  setFixedSize(Dlu(this, 0, 0, 205, 76).size());
  connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

CDlgTextInput::~CDlgTextInput() = default;

QWidget* CDlgTextInput::Control(int id) const {
  for (QWidget* w : findChildren<QWidget*>())
    if (CResizingDialog::GetDlgCtrlID(w) == id) return w;
  return nullptr;
}

int CDlgTextInput::OpenDlgDoModal(const std::string& defaultText, const std::string& title,
                                  const std::string& prompt) {
  m_sDefault = defaultText;
  m_sTitle = title;
  m_sPrompt = prompt;
  // Cleared on each opening, so one dialog object can be opened again with new texts.
  m_bInitialised = false;
  return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

// Qt can send further show events while the dialog is open; the flag keeps those from resetting
// text already typed.
void CDlgTextInput::showEvent(QShowEvent* e) {
  if (!m_bInitialised) {
    m_bInitialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(e);
}

int CDlgTextInput::OnInitDialog() {
  QRect r = frameGeometry();
  int x = r.x(), y = r.y();
  if (m_pParentWnd) {
    const QRect p = m_pParentWnd->window()->frameGeometry();
    // Centres on the parent's top-level window: a centre at 500 and a width of 300 give x = 350.
    x = p.center().x() - r.width() / 2;
    y = p.center().y() - r.height() / 2;
  }
  // A preset of zero or more overrides the centred position, for each axis on its own.
  if (m_nLeft >= 0) x = m_nLeft;
  if (m_nTop >= 0) y = m_nTop;
  CWndRect place(x, y, x + r.width(), y + r.height());
  CWndOpr::MoveRectInWindow(place, 1);
  move(place.left, place.top);

  setWindowTitle(QString::fromStdString(m_sTitle.empty() ? std::string(kDefaultTitle) : m_sTitle));
  if (!m_sPrompt.empty()) m_prompt->setText(QString::fromStdString(m_sPrompt));
  m_edit->setText(QString::fromStdString(m_sDefault));
  m_edit->selectAll();
  m_edit->setFocus();
  return 1;
}

// Overrides the virtual slot, so every acceptance passes the empty check. OnOK must call
// QDialog::accept by its qualified name, or the two would call each other without end.
void CDlgTextInput::accept() { OnOK(); }

void CDlgTextInput::OnOK() {
  m_sText = m_edit->text().toStdString();
  // Empty text keeps the dialog open; the message names the field by its current prompt label.
  if (m_sText.empty()) {
    char text[512];
    std::snprintf(text, sizeof text, "%s不能为空!", m_prompt->text().toStdString().c_str());
    plat::Ui().MessageBox(text, std::string(), plat::MB_OK);
    m_edit->setFocus();
    return;
  }
  QDialog::accept();
}

namespace {

// In a window session the text asked for through the platform's prompt (a new file's or
// folder's name in a folder tree) is asked in this dialog.
struct TextInputAsPrompt {
  TextInputAsPrompt() {
    CQtUiHost::SetPromptDialog([](QWidget* parent, const std::string& prompt, const std::string& caption,
                                  std::string& value) {
      CDlgTextInput dlg(parent);
      // The incoming value is the default text, and it is overwritten only after OK. Title comes
      // before prompt in this call, the reverse of the callback's own order.
      if (dlg.OpenDlgDoModal(value, caption, prompt) != plat::IDOK) return false;
      value = dlg.GetText();
      return true;
    });
  }
} g_textInputAsPrompt;

}  // namespace
