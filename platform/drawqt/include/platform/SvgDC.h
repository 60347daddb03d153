#pragma once
#include <memory>
#include <string>

#include "platform/PainterDC.h"

class QPainter;
class QSvgGenerator;

namespace plat {

// Writes what is drawn into an SVG file of the given size in pixels. The file is
// complete once Finish() is called (or the device is destroyed).
class PLATFORM_EXPORT CSvgDC : public CPainterDC {
 public:
  CSvgDC(const std::string& path, int width, int height, const std::string& title = {});
  ~CSvgDC() override;
  // Ends the picture and closes the file; true when it was written.
  bool Finish();
  // False when the file could not be opened for writing.
  bool IsOpen() const { return open_; }

 private:
  std::unique_ptr<QSvgGenerator> generator_;
  std::unique_ptr<QPainter> ownPainter_;
  bool open_ = false;
};

}  // namespace plat
