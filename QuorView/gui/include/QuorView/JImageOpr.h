#pragma once
// Turning pictures into files: a picture as a BMP file at the depth of a device, an
// image file converted into the format its extension names, a preview item drawn off
// screen into a bitmap.
#include <string>

#include <QImage>

#include "QuorView/QuorViewExport.h"

class ImageSetup;
class JImageArray;
class JRect;
namespace plat {
class CDC;
}

class QUORVIEW_EXPORT JImageOpr {
 public:
  // Writes bitmap as an uncompressed BMP: deviceBits of 1 or less give 1 bit, up to 4
  // give 4, up to 8 give 8, more 24 bits. 1 written, 0 failed (the file untouched).
  static int SaveBitmapToFile(const QImage& bitmap, const std::string& path, int deviceBits = 32);
  // Draws the item's entities into a width × height picture and writes it as a BMP.
  // 1 written, 0 failed.
  static int SaveBitmapToFile(ImageSetup& item, const std::string& path, int width, int height);
  // Converts source into the format of target's extension (jpg/jpeg, png, bmp; others
  // as the image library can); an empty target converts source in place. A BMP to a
  // BMP is left alone. 1 written (or nothing to do), 0 failed.
  static int Bitmap2Jpg(const std::string& source, const std::string& target);
  // The two-step save: a BMP at path, then converted by path's extension.
  static int Bitmap2Jpg(const QImage& bitmap, const std::string& path, int deviceBits = 32);
  // The image writer format a file name asks for: "bmp" with no extension, "jpg" for
  // .jpg/.jpeg, else the extension when an image writer of this build supports it, else
  // empty (no writer for that name).
  static std::string WriterFormatFor(const std::string& path);
  // Writes the picture in the format its file name asks for. 1 written; 0 when no writer
  // serves that name (said through the diagnostic hook) or writing failed, with no file
  // left under the name.
  static int SaveImageByName(const QImage& picture, const std::string& path);
  // Draws the entity list as an enhanced metafile with the aspect of target, whose size
  // in points becomes the picture's frame (the size it is placed at), and writes it to path, or hands it to the clipboard as "image/emf"
  // when path is empty. 1 done, 0 when nothing could be written (an empty list too).
  // The reference device is not needed: texts are measured as on a 96-dpi screen.
  static int SaveWmfToFile(const std::string& path, JImageArray& list, const JRect& target,
                           int unused = 0, plat::CDC* reference = nullptr);
};
