#pragma once
// The login the update server asks for: a user name and a password (shown as dots),
// used for this session's transfers only.
#include <QDialog>
#include <string>

#include "QuorvidSetup/SetupUpdate.h"

class QLineEdit;

class CSetupLoginDlg : public QDialog {
  Q_OBJECT
 public:
  CSetupLoginDlg(const std::string& server, const std::string& user, QWidget* parent = nullptr);
  std::string User() const;
  std::string Password() const;

  // Asks through this window while the scope lives, as the update's login asker.
  class Scope {
   public:
    explicit Scope(QWidget* owner);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    SetupLoginAsker saved_;
  };

 private:
  QLineEdit *m_pUser = nullptr, *m_pPassword = nullptr;
};
