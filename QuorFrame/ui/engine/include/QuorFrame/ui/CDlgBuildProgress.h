#pragma once
// The batch progress window: a read-only log, a progress bar, OK/Cancel, a cancel
// button that stops further job starts, a report button showing the batch report and
// a find button. It is found again through the window registry by its name.
// The batch runner of the core reaches it through CBatchProgressWnd.
#include <string>
#include <vector>

#include <QDialog>

#include "QuorFrame/CBatchProgressWnd.h"
#include "QuorFrame/ui/QuorFrameUiExport.h"

class QTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class QUORFRAMEUI_EXPORT CDlgBuildProgress : public QDialog, public CBatchProgressWnd {
 public:
  // Control ids of the dialog (object names "ctl<id>").
  enum {
    IDD = 600,
    IDC_LOG = 496,
    IDC_PROGRESS = 386,
    IDC_CANCEL_RUN = 389,
    IDC_REPORT = 3,
    IDC_FIND = 4,
  };
  static const char* const kReportTitle;  // "报告"
  static const char* const kFindTitle;    // "查找"

  explicit CDlgBuildProgress(QWidget* parent = nullptr);
  ~CDlgBuildProgress() override;

  // CRegWnd
  bool HasWindow() const override { return !m_bDestroyed; }
  // Saves the placement, leaves the registry and deletes the dialog later.
  void DestroyWindow() override;

  // Log
  void AppendLog(const std::string& text) override;
  void ClearLog() override;
  std::string GetLogText() const;
  // Bar
  void SetRange(int lo, int hi) override;
  void SetPos(int pos) override;
  int GetPos() const override;

  // Pumps waiting events; with escCancels an Esc key press cancels. The cancel
  // button's clicks are handled as they arrive.
  void PumpMessages(int escCancels) override;
  void HideWindow() override { hide(); }
  void RestoreWindow() override;
  // The cancel handling of button 389: stops further job starts.
  void OnCancelRun();
  bool IsCancelled() const override { return m_bCancel != 0; }
  void ClearCancel() { m_bCancel = 0; }

  // The batch report as HTML and the box that shows it.
  std::string BuildReportHtml() const;
  void ShowReport();
  // Opens the log's find box.
  void ShowFind();
  // Selects the next match of text in the log, from the cursor on; false when none.
  bool FindText(const std::string& text);

  // The registry key this window is registered under (removed when it is destroyed),
  // and the key of its placement in the frame settings file.
  void SetRegistryKey(const std::string& key) { m_sRegKey = key; }
  void SetPlaceKey(const std::string& key) { m_sPlaceKey = key; }
  void SavePlacement() const;
  void LoadPlacement();

  QTextEdit* LogCtrl() const { return m_pLog; }
  QProgressBar* ProgressCtrl() const { return m_pBar; }

  // Report lines; the script library's report function appends to them.
  std::vector<std::string> m_asReport;
  std::string m_sSpare;
  int m_nOne = 1;
  unsigned char m_reserved[16] = {};
  int m_bCancel = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* obj, QEvent* event) override;

 private:
  void OnTimer();

  QTextEdit* m_pLog = nullptr;
  QProgressBar* m_pBar = nullptr;
  QPushButton* m_pOk = nullptr;
  QPushButton* m_pCancel = nullptr;
  QPushButton* m_pCancelRun = nullptr;
  QPushButton* m_pReport = nullptr;
  QPushButton* m_pFind = nullptr;
  QTimer* m_pTimer = nullptr;
  std::string m_sPlaceKey;
  std::string m_sRegKey;
  bool m_bDestroyed = false;
};

// Finds the batch progress window registered under name (default kDefaultName) and
// key2, restoring it; creates, shows and registers one when create is set. *pCreated
// is 1 only when it was created here. Null without a Qt application or when none.
QUORFRAMEUI_EXPORT CDlgBuildProgress* GetBuildProgressDlg(CRegWnd* parent, int create,
                                                           const std::string& name = std::string(),
                                                           const std::string& key2 = std::string(),
                                                           int* pCreated = nullptr);
