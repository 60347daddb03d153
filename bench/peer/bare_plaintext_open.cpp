// The peer of the editor's start-up benchmark: the least a Qt program that opens a text
// file in a window does (an application, a QPlainTextEdit holding the file, shown).
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QPlainTextEdit edit;
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  if (argc > 1) {
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly)) return 4;
    edit.setPlainText(QString::fromUtf8(f.readAll()));
  }
  edit.resize(1100, 760);
  edit.show();
  return app.exec();
}
