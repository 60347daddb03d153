#pragma once
// Shared bits of the rich-text control tests: the widget application, a UI recorder
// installed for each test, and reading what the document holds.
#include <gtest/gtest.h>

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <string>

#include "QuorWidgetTest.h"
#include "UiRecorder.h"

namespace richtest {

class RichTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quortest::WidgetApp();
    plat::SetUiHost(&ui);
  }
  void TearDown() override { plat::SetUiHost(nullptr); }
  plat::UiRecorder ui;
};

// The character format of the first character of the first occurrence of text.
inline QTextCharFormat FormatOf(QTextEdit& e, const QString& text) {
  QTextCursor c = e.document()->find(text);
  EXPECT_FALSE(c.isNull()) << text.toStdString();
  QTextCursor one(e.document());
  one.setPosition(c.selectionStart() + 1);
  return one.charFormat();
}

inline void Select(QTextEdit& e, int from, int to) {
  QTextCursor c(e.document());
  c.setPosition(from);
  c.setPosition(to, QTextCursor::KeepAnchor);
  e.setTextCursor(c);
}

inline int CountPixels(const QImage& img, bool (*match)(QRgb)) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (match(img.pixel(x, y))) ++n;
  return n;
}

inline bool IsRed(QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; }
inline bool IsBlue(QRgb p) { return qBlue(p) > 180 && qRed(p) < 90 && qGreen(p) < 90; }
inline bool IsDark(QRgb p) { return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90; }

}  // namespace richtest
