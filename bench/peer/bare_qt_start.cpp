// The floors of the script program's start-up benchmark: a program that maps Qt Core, or
// Qt Core and Qt Gui, and does nothing else. Each makes one call of the library it names,
// so that the linker keeps it; the difference to a bare Lua run is what mapping those
// libraries (and all they pull in) costs every start.
#include <cstdio>

#include <QString>
#ifdef QUOR_BARE_QT_GUI
#include <QColor>
#endif

int main(int argc, char**) {
#ifdef QUOR_BARE_QT_GUI
  const QString text = QColor(argc, 0, 0).name();
#else
  const QString text = QString::number(argc);
#endif
  std::puts(text.toUtf8().constData());
  return 0;
}
