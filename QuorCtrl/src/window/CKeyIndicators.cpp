#include "QuorCtrl/window/CKeyIndicators.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

namespace {

constexpr const char* kLockText[] = {"CAP", "NUM", "SCRL"};

bool IsKeypadMotion(int key) {
  switch (key) {
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Left: case Qt::Key_Right:
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Insert: case Qt::Key_Delete: case Qt::Key_Clear:
      return true;
    default:
      return false;
  }
}

}  // namespace

CKeyIndicators& CKeyIndicators::Instance() {
  static CKeyIndicators* one = new CKeyIndicators;  // watches for the program's lifetime
  return *one;
}

CKeyIndicators::CKeyIndicators() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

QLabel* CKeyIndicators::AddPane(QStatusBar* bar, Lock lock) {
  if (!bar) return nullptr;
  auto* label = new QLabel(bar);
  label->setObjectName(QStringLiteral("indicator") + QString::fromUtf8(kLockText[lock]));
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumWidth(QFontMetrics(label->font()).horizontalAdvance(QString::fromUtf8(kLockText[lock])) + 8);
  bar->addPermanentWidget(label);
  m_panes.push_back({label, lock});
  Show();
  return label;
}

void CKeyIndicators::Release(QLabel* pane) {
  std::erase_if(m_panes, [pane](const Pane& p) { return !p.label || p.label == pane; });
}

void CKeyIndicators::Observe(const QKeyEvent& e) {
  const int key = e.key();
  const Qt::KeyboardModifiers mods = e.modifiers();
  if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock) {
    const Lock lock = key == Qt::Key_CapsLock ? kCaps : key == Qt::Key_NumLock ? kNum : kScroll;
    if (m_state[lock] >= 0 && !e.isAutoRepeat()) Set(lock, 1 - m_state[lock]);
    return;
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
    const QString text = e.text();
    if (text.size() == 1 && text[0].isLetter()) {
      const bool upper = text[0].isUpper();
      const bool shift = mods & Qt::ShiftModifier;
      Set(kCaps, upper != shift ? 1 : 0);
    }
    return;
  }
  if (mods & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
      Set(kNum, 1);
    else if (IsKeypadMotion(key))
      Set(kNum, 0);
  }
}

bool CKeyIndicators::eventFilter(QObject* watched, QEvent* e) {
  // Each press reaches its window once, before the widgets it travels through.
  if (e->type() == QEvent::KeyPress && watched->isWindowType()) Observe(*static_cast<QKeyEvent*>(e));
  return QObject::eventFilter(watched, e);
}

void CKeyIndicators::Set(Lock lock, int state) {
  if (m_state[lock] == state) return;
  m_state[lock] = state;
  Show();
}

void CKeyIndicators::Show() {
  for (const Pane& p : m_panes)
    if (p.label) p.label->setText(m_state[p.lock] == 1 ? QString::fromUtf8(kLockText[p.lock]) : QString());
}
