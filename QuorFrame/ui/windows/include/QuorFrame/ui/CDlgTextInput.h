#pragma once
// A small modal dialog that asks for one line of text beside a prompt and refuses an
// empty answer.
#include <QDialog>
#include <string>

#include "QuorFrame/ui/QuorFrameUiExport.h"

class QLabel;
class QLineEdit;
class QPushButton;

class QUORFRAMEUI_EXPORT CDlgTextInput : public QDialog {
 public:
  enum : int { IDD = 1205, IDC_PROMPT = 2090, IDC_TEXT = 2091, IDC_OK = 1, IDC_CANCEL = 2 };
  static constexpr const char* kDefaultTitle = "Quorcode输入";

  explicit CDlgTextInput(QWidget* parent = nullptr);
  ~CDlgTextInput() override;

  // Stores the texts and runs the dialog; plat::IDOK or plat::IDCANCEL.
  int OpenDlgDoModal(const std::string& defaultText, const std::string& title,
                     const std::string& prompt);
  // The text entered (valid after IDOK).
  std::string GetText() const { return m_sText; }
  QWidget* Control(int id) const;

  std::string m_sText;
  std::string m_sTitle;
  std::string m_sDefault;
  std::string m_sPrompt;
  int m_nLeft = -1;  // screen pixels, or -1
  int m_nTop = -1;
  QWidget* m_pParentWnd = nullptr;

 protected:
  virtual int OnInitDialog();
  virtual void OnOK();
  void showEvent(QShowEvent* e) override;
  void accept() override;

 private:
  QLabel* m_prompt = nullptr;
  QLineEdit* m_edit = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
  bool m_bInitialised = false;
};
