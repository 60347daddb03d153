/*
 * Connects the picture functions of qctiles to the PictureFunctions interface: loading the library
 * registers one object whose overrides pass each call on.
 */
#include "QuorView/JImageOpr.h"
#include "gui/qctiles/TileImage.h"
#include "qctiles/PictureFunctions.h"

namespace {

class Pictures final : public PictureFunctions {
 public:
  void SaveBitmap() override { qctiles::SaveBitmap(); }
  void SaveBitmap3D() override { qctiles::SaveBitmap3D(); }
  void MergeBitmap() override { qctiles::MergeBitmap(); }
  void OverlayBitmap() override { qctiles::OverlayBitmap(); }
  void SpliteBitmap() override { qctiles::SpliteBitmap(); }
  bool SaveWmf(const std::string& path, JImageArray& list, const JRect& target) override {
    // SaveWmfToFile's number becomes a bool: anything but 0 is success.
    return JImageOpr::SaveWmfToFile(path, list, target, 1, nullptr) != 0;
  }
};

// Registered as the library loads; kept for the life of the process.
const bool registered = (PictureFunctions::Register(new Pictures), true);

}  // namespace
