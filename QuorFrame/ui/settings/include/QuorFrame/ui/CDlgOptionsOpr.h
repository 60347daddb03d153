#pragma once
// The binding bar along the bottom of the options frame: the switch that binds pages to
// an institute standard configuration file, the file box, and the buttons that save,
// load, restore the current page's defaults, apply, close and show help. Its buttons
// drive the page protocol of the frame's pages.
#include <QWidget>
#include <string>
#include <vector>

#include "QuorCtrl/window/CResizingDialog.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class CFrameOptions;
class CViewOptions;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class QUORFRAMEUI_EXPORT CDlgOptionsOpr : public CResizingDialog {
 public:
  // The CAD host's keep-focus query (WM_USER + 0x6D01): 1 keeps the focus here.
  int onAcadKeepFocus() const { return 1; }

  enum : int {
    IDC_BINDING = 2013,
    IDC_FILE = 107,
    IDC_SAVE = 105,
    IDC_LOAD = 203,
    IDC_DEFAULT = 110,
    IDC_APPLY = 202,
    IDC_OK = 2014,
    IDC_CANCEL = 2015,
    IDC_HELP = 2016,
  };
  static constexpr int kDesignWidth = 600;
  static constexpr int kDesignHeight = 34;

  explicit CDlgOptionsOpr(QWidget* pParent = nullptr);
  ~CDlgOptionsOpr() override;

  // Makes the bar a child of pParent and initialises it at once.
  void Create(QWidget* pParent);

  // The switch and the file box.
  bool GetBinding() const;
  void SetBinding(bool bOn);
  std::string GetBindingFile() const;
  void SetBindingFile(const std::string& sFile);

  // The buttons' work, also reachable by callers that hold the frame.
  void OnBindingFile();
  // A file was chosen in the file box (code 1).
  int OnBrowseNotify(int nCode, const std::string& sPath);
  // 1 when every unbound page with a key was written into the CAD configuration file.
  int OnApply();
  void OnOK();
  void OnCancel();
  void OnSave();
  void OnLoad();
  void OnDefault();
  void OnHelp();

  CFrameOptions* m_pFrame = nullptr;
  QCheckBox* m_btnBinding = nullptr;
  QWidget* m_browse = nullptr;
  QLineEdit* m_editFile = nullptr;
  QToolButton* m_btnBrowse = nullptr;
  QPushButton* m_btnSave = nullptr;
  QPushButton* m_btnLoad = nullptr;
  QPushButton* m_btnDefault = nullptr;
  QPushButton* m_btnApply = nullptr;
  QPushButton* m_btnOK = nullptr;
  QPushButton* m_btnCancel = nullptr;
  QPushButton* m_btnHelp = nullptr;

  // Esc and Enter never end the bar.
  void accept() override {}
  void reject() override {}

 protected:
  int OnInitDialog() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::vector<CViewOptions*> PageViews() const;
  // Every unbound page with a key saved into sFile as one replacement of the file: the
  // pages write into a copy beside it that is renamed over it, so the file holds all
  // pages' new values or none. 1 when done.
  int SavePagesTo(const std::string& sFile);
  void OnBrowse();
};
