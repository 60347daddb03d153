// Off-screen 3-D snapshots of an entity list, through a context of the installed factory.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "QuorView/JGLRenderer.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JRenderer.h"
#include "glhelp/GraphicsParts.h"
#include "platform/UiHooks.h"
#include "render/ListDraw.h"
#include "render/SnapshotText.h"

namespace {

using quorrender::Background;

}  // namespace

namespace quorgl {

bool Snapshot(JImageArray& list, int w, int h, JBoundingBox& box, int colourOption,
              std::vector<std::uint8_t>& rgba) {
  std::unique_ptr<JOffscreenGL> target = JGLRenderer::CreateOffscreen();
  if (!target) {
    plat::Ui().Diagnostic(quorrender::kNoOffscreen);
    return false;
  }
  if (!target->Begin(w, h)) {
    plat::Ui().Diagnostic("The off-screen OpenGL context could not be made: no 3-D snapshot");
    return false;
  }

  // A plan view fitted to the box (vertices are in thousandths of a drawing unit).
  const JPoint3d lo = box.ptMin, hi = box.ptMax;
  const double bw = std::fabs(hi.x - lo.x) * 1000.0 / 2, bh = std::fabs(hi.y - lo.y) * 1000.0 / 2;
  double s = w <= h ? std::max(bw, bh * w / (h + 1.0)) : std::max(bh, bw * h / (w + 1.0));
  s = std::clamp(std::isfinite(s) ? s : 1.0, 1e-5, 1e11);
  const double target3[3] = {(lo.x + hi.x) * 500.0, (lo.y + hi.y) * 500.0, (lo.z + hi.z) * 500.0};
  const std::uint32_t bg = Background(colourOption);
  const float clear[3] = {(bg & 0xFF) / 255.0f, ((bg >> 8) & 0xFF) / 255.0f,
                          ((bg >> 16) & 0xFF) / 255.0f};

  // The snapshot compiles its own lists; the entities get back the lists of the view
  // they had, and the snapshot's lists go with its context.
  std::vector<int> saved(static_cast<std::size_t>(list.GetSize()), -1);
  for (int i = 0; i < list.GetSize(); ++i)
    if (JImage* e = list.GetAt(i)) {
      saved[static_cast<std::size_t>(i)] = e->m_nDisplayList;
      if (e->m_nDisplayList != -100) e->m_nDisplayList = -1;
    }
  {
    JGLRenderer gl;
    JRendererScope scope(&gl);
    gl.SetupPlanView(w, h, s, target3, clear, true);
    const int incomplete = list.m_bRenderIncomplete;
    list.Render(JPoint3d(0, 0, 0), box, 17, 0x1C00, colourOption);
    list.m_bRenderIncomplete = incomplete;
    gl.FinishPicture();
    for (int i = 0; i < list.GetSize() && i < static_cast<int>(saved.size()); ++i)
      if (JImage* e = list.GetAt(i)) e->m_nDisplayList = saved[static_cast<std::size_t>(i)];
  }  // the snapshot's lists are freed while its context is still current
  return target->End(rgba) && rgba.size() == static_cast<std::size_t>(w) * h * 4;
}

}  // namespace quorgl
