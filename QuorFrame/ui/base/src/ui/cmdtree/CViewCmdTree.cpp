/*
 * Hosts the command tree in a view and gives it one colour swatch for each colour index. The
 * constructor loads the swatches before any item exists, so an item inserted with image n shows
 * colour n. OnInitialUpdate then makes an item current, which goes through the tree's selection
 * handler and can already run a command.
 */
#include "QuorFrame/ui/CViewCmdTree.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QVBoxLayout>

#include "QuorStd/ColorIndexTable.h"

namespace {

// Red sits in the lowest byte: 0x102030 gives red 48, green 32 and blue 16.
QColor FromRgbWord(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

}  // namespace

QImage CViewCmdTree::MakeSwatch(int index, int size) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(Qt::black);
  // Any other index, 0 included, stays black and so ends up fully transparent.
  if (index >= 1 && index <= 255) {
    QPainter p(&img);
    p.fillRect(0, 0, size, size, Qt::white);
    // With a size of 16 the band covers rows 3 to 13, leaving three white rows above and two
    // below.
    const QRect band(0, 3, size, size - 5);
    p.fillRect(band, FromRgbWord(GetRGBByIndex(index, 0)));
    const QPalette pal = QApplication::palette();
    // A sunken frame: dark shadow on the top and left, light on the bottom and right.
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(band.topLeft(), band.topRight());
    p.drawLine(band.topLeft(), band.bottomLeft());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(band.bottomLeft(), band.bottomRight());
    p.drawLine(band.topRight(), band.bottomRight());
  }
  // Black is the mask colour of the list: it shows as transparent.
  for (int y = 0; y < size; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < size; ++x)
      if ((line[x] & 0xFFFFFF) == 0) line[x] = 0;
  }
  return img;
}

CViewCmdTree::CViewCmdTree(QWidget* parent) : QWidget(parent), m_pTree(new CCmdTreeCtrl(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pTree);
  m_pTree->setObjectName(QStringLiteral("CmdTree%1").arg(kTreeId));
  std::vector<QIcon> icons;
  icons.reserve(256);
  for (int i = 0; i < 256; ++i) icons.emplace_back(QPixmap::fromImage(MakeSwatch(i)));
  m_pTree->SetImageList(icons);
  m_pTree->setIconSize(QSize(kImageSize, kImageSize));
}

CViewCmdTree::~CViewCmdTree() = default;

void CViewCmdTree::OnInitialUpdate() {
  // An empty tree has no item to fall back on below.
  if (m_pTree->topLevelItemCount() == 0) return;
  // The first item the scrolled tree shows.
  QTreeWidgetItem* first = m_pTree->itemAt(QPoint(1, 1));
  if (!first) first = m_pTree->topLevelItem(0);
  // In run mode 0 this runs the item's command, if it has one.
  m_pTree->setCurrentItem(first);
}
