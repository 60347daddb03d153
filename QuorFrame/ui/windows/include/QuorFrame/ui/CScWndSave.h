#pragma once
// The save pane of a run-time script window: a combo of the script's value-set names
// and three buttons that store the shown values under the typed name, delete the chosen
// set and open the table of all sets. Choosing a name applies its set to every pane.
#include "QuorFrame/CScValueSetCore.h"
#include "QuorFrame/ui/CDlgScriptWnd.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class QComboBox;
class QPushButton;

class QUORFRAMEUI_EXPORT CScWndSave : public CDlgScriptWnd,
                                      public CScValueSetCore,
                                      public CScValueSetCore::Host {
 public:
  enum : int { IDC_DEL = 2042, IDC_ADD = 2040, IDC_TABLE = 2045, IDC_NAME = 2047 };

  explicit CScWndSave(QWidget* pParent = nullptr);
  ~CScWndSave() override;

  unsigned GetIDD() override { return kTemplateSave; }
  int UpdateViewFromData() override;
  // The pane has no options of its own.
  void SetOption() override {}
  void InitDefaultCombo();

  void OnBnClickedBtnValueadd();
  void OnBnClickedBtnValuedel();
  void OnBnClickedBtnValuetable();
  void OnSelendokComboValuename();

  QPushButton* m_btnValueDel = nullptr;
  QPushButton* m_btnValueAdd = nullptr;
  QPushButton* m_btnValueTable = nullptr;
  QComboBox* m_cmbValueName = nullptr;

  // ---- the window as the value sets see it ----
  JScript* SetsScript() override;
  void CollectValues() override;
  void ShowValues() override;
  int SaveScript() override;
  int SavesToFile() const override;
  int& SetsChanged() override;

 protected:
  int OnInitDialog() override;

 private:
  void FillCombo(const std::vector<std::string>& names);
  std::string m_sLastText;  // the combo's text before a choice
  int m_nNoWindowFlag = 0;
};
