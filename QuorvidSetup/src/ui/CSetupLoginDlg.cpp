/*
 * Asks for a user name and password in a modal window and lends that window to the update code:
 * while a Scope lives, SetupAskLogin() opens it, and the earlier asker returns when the Scope
 * ends.
 */
#include "CSetupLoginDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

CSetupLoginDlg::CSetupLoginDlg(const std::string& server, const std::string& user, QWidget* parent) : QDialog(parent) {
  setObjectName("CSetupLoginDlg");
  setWindowTitle(QString::fromUtf8("登录更新服务器"));
  auto* top = new QVBoxLayout(this);
  auto* note = new QLabel(QString::fromUtf8("%1 要求登录：").arg(QString::fromStdString(server)), this);
  note->setWordWrap(true);
  top->addWidget(note);
  auto* form = new QFormLayout;
  m_pUser = new QLineEdit(QString::fromStdString(user), this);
  m_pUser->setObjectName("user");
  m_pPassword = new QLineEdit(this);
  m_pPassword->setObjectName("password");
  m_pPassword->setEchoMode(QLineEdit::Password);
  form->addRow(QString::fromUtf8("用户名："), m_pUser);
  form->addRow(QString::fromUtf8("密码："), m_pPassword);
  top->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("确 定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取 消"));
  top->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  (user.empty() ? m_pUser : m_pPassword)->setFocus();
}

// The name loses blanks at its ends; the password is taken exactly as typed, since blanks may
// belong to it.
std::string CSetupLoginDlg::User() const { return m_pUser->text().trimmed().toStdString(); }
std::string CSetupLoginDlg::Password() const { return m_pPassword->text().toStdString(); }

// The old asker is saved before it is replaced, so nested scopes must end in reverse order. The
// QPointer turns null if the owner dies first, and the dialog then opens without a parent.
CSetupLoginDlg::Scope::Scope(QWidget* owner) : saved_(SetupAskLogin()) {
  QPointer<QWidget> parent(owner);
  SetupAskLogin() = [parent](const std::string& server, std::string& user, std::string& password) {
    CSetupLoginDlg dlg(server, user, parent);
    // On Cancel both strings stay as the caller passed them.
    if (dlg.exec() != QDialog::Accepted) return false;
    user = dlg.User();
    password = dlg.Password();
    return true;
  };
}

CSetupLoginDlg::Scope::~Scope() { SetupAskLogin() = saved_; }
