#pragma once
// The lock-key panes of a frame's status bar (CAP, NUM, SCRL): a pane shows its text
// only while its lock is on, and stays blank while it is off or not known. The window
// system gives Qt no lock state, so it is read from the keys the program sees: a letter
// typed against the Shift key, a keypad key giving a digit or a motion, the lock key
// itself once the state is known.
#include <QObject>
#include <QPointer>
#include <vector>

#include "QuorCtrl/QuorCtrlExport.h"

class QEvent;
class QKeyEvent;
class QLabel;
class QStatusBar;

class QUORCTRL_EXPORT CKeyIndicators : public QObject {
 public:
  enum Lock { kCaps = 0, kNum = 1, kScroll = 2 };
  // The object that watches the application's keys (made with the first pane).
  static CKeyIndicators& Instance();

  // A permanent pane of the bar for the lock, as wide as its text.
  QLabel* AddPane(QStatusBar* bar, Lock lock);
  // The pane becomes a plain text pane of its bar: its texts are no longer touched here.
  void Release(QLabel* pane);
  // 1 on, 0 off, -1 not known yet.
  int State(Lock lock) const { return m_state[lock]; }
  // What a key press tells of the locks.
  void Observe(const QKeyEvent& e);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  CKeyIndicators();
  void Set(Lock lock, int state);
  void Show();

  int m_state[3] = {-1, -1, -1};
  struct Pane {
    QPointer<QLabel> label;
    Lock lock;
  };
  std::vector<Pane> m_panes;
};
