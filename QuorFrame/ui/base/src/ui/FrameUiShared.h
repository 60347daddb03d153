#pragma once
// What many dialogs and panes of the window library share: the program's message-box
// title, dialog units and Qt text from the library's UTF-8 text.
#include <algorithm>
#include <string>

#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QWidget>

namespace frameui {

constexpr const char* kCaption = "Quorvid软件";

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// A rectangle in dialog units (a quarter of the average character width across, an
// eighth of the line height down) of the widget's font, as pixels.
inline QRect Dlu(const QWidget* w, int x, int y, int cx, int cy) {
  const QFontMetrics fm(w->font());
  const int bx = std::max(1, fm.averageCharWidth()), by = std::max(1, fm.height());
  return QRect(x * bx / 4, y * by / 8, cx * bx / 4, cy * by / 8);
}

}  // namespace frameui
