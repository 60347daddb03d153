/*
 * Makes PNG bytes in memory for image menus, either a card drawn from a name or a grey version of
 * a given picture, and reads the screen size. The functions share no state and can be called in
 * any order.
 */
#include "gui/imgmenu/MenuPictures.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace menupictures {

std::string NameCard(const std::string& name, int w, int h, bool black) {
  // The cast also fails for a plain QCoreApplication.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || name.empty()) return {};
  QImage card(w, h, QImage::Format_RGB32);
  card.fill(black ? Qt::black : Qt::white);
  {
    QPainter p(&card);
    QFont f = p.font();
    // A quarter of the height, held between 8 and 24 pixels: h = 60 gives 15, h = 20 gives 8.
    f.setPixelSize(std::max(8, std::min(h / 4, 24)));
    p.setFont(f);
    p.setPen(QColor(0, 0, 255));
    const QRect r(2, 2, w - 4, h - 4);
    QRect used;
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(name), &used);
    // The underline follows the text but stays on the card when wrapped text fills it.
    const int y = std::min(h - 3, used.bottom() + 2);
    p.drawLine(used.left(), y, used.right(), y);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!card.save(&buffer, "PNG")) return {};
  return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

bool MakeGrey(std::string& bytes) {
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
    return false;
  QByteArray grey;
  QBuffer buffer(&grey);
  buffer.open(QIODevice::WriteOnly);
  // Grayscale8 has no alpha channel, so transparency is lost.
  if (!image.convertToFormat(QImage::Format_Grayscale8).save(&buffer, "PNG")) return false;
  bytes.assign(grey.constData(), static_cast<std::size_t>(grey.size()));
  return true;
}

bool ScreenSize(int& width, int& height) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  const QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return false;
  width = s->geometry().width();
  height = s->geometry().height();
  return true;
}

}  // namespace menupictures
