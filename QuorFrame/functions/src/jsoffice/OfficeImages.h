#pragma once
// The picture that the Word and Excel picture functions place: an image file the
// script names, or one drawn from the run's entities into a private temporary file.
#include <string>

namespace officeimg {

struct Picture {
  bool made = false;
  std::string path;
  bool temp = false;  // path is ours and goes with the object
  double width = 0, height = 0;
  bool drawnSize = false;  // width and height are the drawing's own, as its maker answered

  Picture() = default;
  Picture(Picture&& o) noexcept;
  Picture& operator=(Picture&&) = delete;
  Picture(const Picture&) = delete;
  ~Picture();
};

// source: an existing image file (resolved against the script's folder) or what the
// picture functions draw; type "wmf" (any case) draws a metafile with QC_SaveWmfImage,
// whose width and height come back; any other draws a bitmap with QC_SaveBitmap.
Picture MakePicture(const std::string& source, double width, double height,
                    const std::string& extra1, const std::string& extra2, const std::string& type);

}  // namespace officeimg
