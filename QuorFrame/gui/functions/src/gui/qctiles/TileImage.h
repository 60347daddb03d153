#pragma once
// The picture script functions, whose stubs in CRunJImage call them through
// PictureFunctions, and their helpers: encoding by extension with an atomic write, the
// blank test on pixels, and the batch progress window they report into.
#include <algorithm>
#include <cmath>
#include <string>

#include <QImage>

class CBatchProgressWnd;

namespace qctiles {

void SaveBitmap();
void SaveBitmap3D();
void MergeBitmap();
void OverlayBitmap();
void SpliteBitmap();

// The image writer format for a file name's extension ("" when none can write it).
std::string FormatFor(const std::string& path);
// Encodes the picture in format and puts it at path through a temporary file beside
// it; safe on worker threads. False leaves path as it was.
bool SaveAtomic(const QImage& picture, const std::string& path, const std::string& format);
// Every pixel fully transparent or pure white.
bool IsBlank(const QImage& picture);
// A picture decoded from a file (null when it cannot be read).
QImage LoadPicture(const std::string& path);
// The open batch progress window; created through the window library's hook when
// create is set and none is open. Null without a window session.
CBatchProgressWnd* ProgressWindow(bool create);
// Backslashes read as slashes.
std::string Slashes(std::string path);
// A pixel edge: + 0.5 truncated toward zero, kept far inside the int range (a picture
// much larger than the world still plays, clipped to the tile).
inline int Edge(double v) {
  const double t = std::trunc(v + 0.5);
  return static_cast<int>(std::clamp(t, -1.0e9, 1.0e9));
}

}  // namespace qctiles
