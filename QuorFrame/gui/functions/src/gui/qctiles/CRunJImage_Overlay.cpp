// A metafile picture drawn over an image file that covers a known drawing rectangle.
#include <cmath>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>

#include "QuorFrame/CLuaRestricted.h"
#include "QuorStd/CStringOpr.h"
#include "QuorView/CMetaFile.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JRect.h"
#include "qcfunc/QcFuncUtil.h"
#include "gui/qctiles/TileImage.h"

using qcfunc::Answer;
using qcfunc::Param;
using qcfunc::ReadNum;

namespace {

// Larger pictures are refused rather than allocated.
constexpr double kMaxOverlayPixels = 400.0e6;

}  // namespace

void qctiles::OverlayBitmap() {
  const std::string picturePath = qctiles::Slashes(Param(0));
  const std::string imagePath = qctiles::Slashes(Param(1));
  const JPoint3d p2(Param(2)), p3(Param(3));
  const double scale = ReadNum(Param(4));
  std::string placement = qctiles::Slashes(Param(5));
  if (placement.empty()) placement = picturePath + ".log";
  Answer("0");
  if (!CStringOpr::FindFile(picturePath) || !CStringOpr::FindFile(imagePath)) return;
  CMetaFile picture;
  if (!picture.Read(picturePath)) return;
  const std::string format = qctiles::FormatFor(imagePath);
  if (format.empty() || CLuaRestricted::RefuseWrite("QC_OverlayBitmap", imagePath)) return;
  QImage image = qctiles::LoadPicture(imagePath);
  if (image.isNull()) return;

  // Resampled in memory: the file is written once, after drawing.
  if (std::fabs(scale - 1) > 0.00001) {
    const double w = std::trunc(image.width() * scale), h = std::trunc(image.height() * scale);
    if (!(w >= 1 && h >= 1) || w * h > kMaxOverlayPixels) return;
    image = image.scaled(static_cast<int>(w), static_cast<int>(h), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
    if (image.isNull()) return;
  }
  const int w2 = image.width(), h2 = image.height();

  JPoint3d a = p2, b = p3;
  std::vector<std::string> lines;
  if (CStringOpr::FindFile(placement) && CStringOpr::LoadTextFile(lines, placement, "chs")) {
    if (lines.size() > 0) a = JPoint3d(lines[0]);
    if (lines.size() > 1) b = JPoint3d(lines[1]);
  }
  const JRect extent(p2, p3);
  const double wd = extent.Width(), hd = extent.Height();
  // No scale from drawing units to pixels exists for an extent without area.
  if (!(wd > 0.00001) || !(hd > 0.00001)) return;
  MetaBox box;
  box.left = qctiles::Edge((a.x - p2.x) / wd * w2);
  box.right = qctiles::Edge((b.x - p2.x) / wd * w2);
  box.top = qctiles::Edge((p3.y - b.y) / hd * h2);
  box.bottom = qctiles::Edge((p3.y - a.y) / hd * h2);

  // Indexed and grey pictures are drawn on in full colour and keep it when saved.
  if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
      image.format() == QImage::Format_MonoLSB || image.format() == QImage::Format_Grayscale8 ||
      image.format() == QImage::Format_Grayscale16)
    image = image.convertToFormat(QImage::Format_RGB32);
  {
    QPainter painter(&image);
    if (!painter.isActive()) return;
    picture.Display(&painter, box, MA_STRETCH);
  }
  Answer(qctiles::SaveAtomic(image, imagePath, format) ? "1" : "0");
}
