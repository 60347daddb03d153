// Off-screen 3-D snapshots of an entity list, drawn onto a 2-D device.
#include <cstdint>
#include <vector>

#include "QuorView/JImageArray.h"
#include "QuorView/ViewGraphics.h"
#include "platform/DrawDevice.h"
#include "platform/UiHooks.h"
#include "render/ListDraw.h"
#include "render/SnapshotText.h"

namespace {

// Larger pictures than OpenGL implementations offer are refused up front.
constexpr int kMaxSnapshotSide = 16384;

}  // namespace

void JImageArray::Render(plat::CDC* dc, JRect rect, JPoint3d, JBoundingBox& box, int colourOption) {
  if (!dc) return;
  int w = 0, h = 0;
  if (!quorrender::Trunc(rect.Width(), w) || !quorrender::Trunc(rect.Height(), h) || w <= 0 ||
      h <= 0)
    return;
  if (w > kMaxSnapshotSide || h > kMaxSnapshotSide) {
    plat::Ui().Diagnostic("The 3-D snapshot is larger than an off-screen picture can be");
    return;
  }
  // Off-screen factories are installed through the graphics library, so while it is
  // not loaded there is none, and nothing is loaded to find that out.
  ViewGraphics* graphics = ViewGraphics::Loaded();
  if (!graphics) {
    plat::Ui().Diagnostic(quorrender::kNoOffscreen);
    return;
  }
  std::vector<std::uint8_t> rgba;
  if (graphics->Snapshot(*this, w, h, box, colourOption, rgba))
    dc->DrawImage(0, 0, w, h, w, h, rgba);
}
