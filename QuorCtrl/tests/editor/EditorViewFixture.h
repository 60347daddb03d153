#pragma once
// A shown edit view on a buffer of given lines, for the editor's widget tests.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "QuorCtrl/editor/CCrystalEditView.h"
#include "QuorCtrl/editor/CCrystalTextBuffer.h"
#include "QuorWidgetTest.h"
#include "../CtrlTestUtil.h"

namespace editortest {

// One CJK character: three bytes, two cells.
inline constexpr const char* kZhong = "\xE4\xB8\xAD";  // 中

inline std::vector<std::string> Lines(const CCrystalTextBuffer& b) {
  std::vector<std::string> out;
  for (int i = 0; i < b.GetLineCount(); ++i) out.emplace_back(b.GetLineChars(i), b.GetLineLength(i));
  return out;
}

template <class View = CCrystalEditView>
struct ViewFixture {
  CCrystalTextBuffer buffer;
  std::unique_ptr<View> view;

  explicit ViewFixture(const std::vector<std::string>& lines, QSize size = QSize(480, 240)) {
    quortest::WidgetApp();
    quortest::ReleaseHeldButtons();  // an earlier test's click must not reach this view
    buffer.InitNew();
    buffer.Load(lines);
    buffer.SetModified(false);
    view = std::make_unique<View>();
    view->resize(size);
    view->AttachToBuffer(&buffer);
    view->show();
    view->activateWindow();
    view->setFocus();
    (void)QTest::qWaitForWindowActive(view.get());
    quortest::Settle(5);
  }
  ~ViewFixture() { view->DetachFromBuffer(); }

  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(view.get(), static_cast<Qt::Key>(key), mods);
  }
  // Typed characters as a keyboard delivers them (any script, not only Latin-1).
  void Type(const char* text) {
    for (const QChar ch : QString::fromUtf8(text)) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(view.get(), &press);
    }
  }
  // The caret at a point with an empty selection there, as a click leaves it.
  void Caret(QPoint p) { Select(p, p); }
  void Select(QPoint a, QPoint b) {
    view->SetAnchor(a);
    view->SetCursorPos(b);
    view->SetSelection(a, b);
  }
};

}  // namespace editortest
