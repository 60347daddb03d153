// The peer of the image menu's start-up benchmark: a bare list of painted cards, one for
// each script named on the command line (QPainter on images, no OpenGL, nothing read).
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QListWidget list;
  list.setViewMode(QListView::IconMode);
  list.setIconSize(QSize(60, 60));
  for (int i = 1; i < argc; ++i) {
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[i])).completeBaseName();
    QImage card(60, 60, QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter p(&card);
    p.setPen(QColor(0, 0, 255));
    p.drawRect(2, 2, 55, 55);
    p.drawText(card.rect(), Qt::AlignCenter, name);
    p.end();
    list.addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(card)), name));
  }
  list.resize(1200, 700);
  list.show();
  return app.exec();
}
