#pragma once
// The up-down control of the table dialogs: two arrow buttons beside an edit that report
// a change as the Windows control does (-1 for the upper arrow, +1 for the lower).
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "QuorFrame/ui/QuorFrameUiExport.h"

namespace tabledlg {

// Exported for the tests, which find it by its type.
class QUORFRAMEUI_EXPORT SpinButtons : public QWidget {
  Q_OBJECT

 public:
  explicit SpinButtons(QWidget* parent = nullptr) : QWidget(parent) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
      b->setFixedSize(16, 11);
      b->setAutoRepeat(true);
      box->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] {
      if (onDelta) onDelta(-1);
    });
    connect(m_down, &QToolButton::clicked, this, [this] {
      if (onDelta) onDelta(1);
    });
  }
  QToolButton* Up() const { return m_up; }
  QToolButton* Down() const { return m_down; }
  std::function<void(int)> onDelta;

 private:
  QToolButton* m_up = nullptr;
  QToolButton* m_down = nullptr;
};

}  // namespace tabledlg
