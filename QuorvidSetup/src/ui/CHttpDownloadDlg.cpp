/*
 * Shows a modal progress window while a download job runs on the same thread that called Run. The
 * job calls OnProgress, which updates the labels and lets Qt handle waiting events; a click on
 * Cancel is handled there. That click only sets m_bAbort, and OnProgress then returns false to
 * tell the job to stop.
 */
#include "CHttpDownloadDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

CHttpDownloadDlg::CHttpDownloadDlg(const QString& fileName, const QString& server, QWidget* parent)
    : QDialog(parent), m_sFileName(fileName) {
  setObjectName("CHttpDownloadDlg");
  setWindowTitle(QString::fromUtf8("文件下载"));
  auto* g = new QGridLayout(this);
  m_pStatus = new QLabel(this);
  m_pStatus->setObjectName("status");
  m_pFile = new QLabel(QString::fromUtf8("%1 来自 %2").arg(fileName, server), this);
  m_pFile->setObjectName("file");
  m_pProgress = new QProgressBar(this);
  m_pProgress->setObjectName("progress");
  m_pTimeLeft = new QLabel(this);
  m_pTimeLeft->setObjectName("timeLeft");
  m_pRate = new QLabel(this);
  m_pRate->setObjectName("rate");
  m_pCancel = new QPushButton(QString::fromUtf8("取消"), this);
  m_pCancel->setObjectName("cancel");
  g->addWidget(m_pStatus, 0, 0, 1, 2);
  g->addWidget(m_pFile, 1, 0, 1, 2);
  g->addWidget(m_pProgress, 2, 0, 1, 2);
  g->addWidget(new QLabel(QString::fromUtf8("估计剩余时间:"), this), 3, 0);
  g->addWidget(m_pTimeLeft, 3, 1);
  g->addWidget(new QLabel(QString::fromUtf8("传输速度:"), this), 4, 0);
  g->addWidget(m_pRate, 4, 1);
  g->addWidget(m_pCancel, 5, 1, Qt::AlignRight);
  connect(m_pCancel, &QPushButton::clicked, this, &CHttpDownloadDlg::reject);
  resize(420, 220);
}

SetupUpdateResult CHttpDownloadDlg::Run(const std::function<SetupUpdateResult(const SetupProgress&)>& work) {
  setWindowModality(Qt::ApplicationModal);
  show();
  m_pStatus->setText(QString::fromUtf8("下载文件"));
  m_clock.start();
  m_bRunning = true;
  // Paints the window before the job blocks the thread, and lets an early Cancel arrive, which the
  // test below picks up without starting the job.
  QCoreApplication::processEvents();
  SetupUpdateResult r;
  if (m_bAbort) {
    r.cancelled = true;
    r.message = "下载已取消，没有更改已安装的文件。";
  } else {
    r = work([this](std::int64_t done, std::int64_t total) { return OnProgress(done, total); });
  }
  m_bRunning = false;
  hide();
  done(r.ok ? QDialog::Accepted : QDialog::Rejected);
  return r;
}

bool CHttpDownloadDlg::OnProgress(std::int64_t received, std::int64_t length) {
  const int percent = DownloadPercent(received, length);
  // Title and bar change only with the whole percent, which saves repainting on each received
  // block.
  if (percent != m_lastPercent) {
    m_lastPercent = percent;
    setWindowTitle(QString::fromUtf8("%1% 的 %2 完成").arg(percent).arg(m_sFileName));
    m_pProgress->setRange(0, 1000);
    m_pProgress->setValue(length > 0 ? static_cast<int>(static_cast<long double>(received) * 1000 / length) : 0);
  }
  const qint64 now = m_clock.elapsed();
  // The rate covers just the time since the last update, at most about once a second: 204800 bytes
  // in 2000 ms is 102.4 bytes per ms, shown as 100 KB.
  if (now - m_lastTick > 1000) {
    m_pRate->setText(QString::fromStdString(
        DownloadRateText(static_cast<double>(received - m_lastAmount) / static_cast<double>(now - m_lastTick))));
    m_lastTick = now;
    m_lastAmount = received;
    // The time left is based on the average since the start, so it jumps less than the rate.
    m_pTimeLeft->setText(QString::fromStdString(DownloadTimeLeftText(received, length, static_cast<double>(now))));
  }
  // Without this call the window would freeze and a Cancel click would not be seen until the job
  // ended.
  QCoreApplication::processEvents();
  return !m_bAbort.load();
}

void CHttpDownloadDlg::reject() {
  if (!m_bRunning) {
    QDialog::reject();
    return;
  }
  // While the job runs the window stays open; Run hides it once the job has returned.
  m_bAbort = true;
  m_pCancel->setEnabled(false);
  m_pStatus->setText(QString::fromUtf8("终止下载"));
}

void CHttpDownloadDlg::closeEvent(QCloseEvent* e) {
  if (m_bRunning) {
    // Closing the window counts as Cancel, and ignoring the event keeps the dialog up until the
    // job has stopped.
    reject();
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}
