#pragma once
// The download window: runs one transfer on the window's own thread (the transfer calls
// back between blocks, where the window updates its texts and takes its events), shows
// the status, progress, time left and rate, and stops when Cancel is pressed. No second
// thread ever touches a widget.
#include <QDialog>
#include <QElapsedTimer>
#include <atomic>
#include <functional>

#include "QuorvidSetup/SetupUpdate.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CHttpDownloadDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CHttpDownloadDlg(const QString& fileName, const QString& server, QWidget* parent = nullptr);
  // Shows the window, runs work with the window's progress, and closes it.
  SetupUpdateResult Run(const std::function<SetupUpdateResult(const SetupProgress&)>& work);
  bool Aborted() const { return m_bAbort.load(); }
  // One progress report; false once Cancel was pressed.
  bool OnProgress(std::int64_t received, std::int64_t length);

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QLabel *m_pStatus, *m_pFile, *m_pTimeLeft, *m_pRate;
  QProgressBar* m_pProgress;
  QPushButton* m_pCancel;
  QString m_sFileName;
  std::atomic<bool> m_bAbort{false};
  bool m_bRunning = false;
  QElapsedTimer m_clock;
  qint64 m_lastTick = 0;
  std::int64_t m_lastAmount = 0;
  int m_lastPercent = -1;
};
