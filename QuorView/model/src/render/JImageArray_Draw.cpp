// Drawing an entity list onto a 2-D device and rendering it in 3-D. The passes know
// entity types only by the traits their names carry (JEntityType) and by JImage's
// virtuals.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "QuorStd/ColorIndexTable.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JEntityType.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLineType.h"
#include "QuorView/JRenderer.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/DrawDevice.h"
#include "platform/MappedDC.h"
#include "platform/UiHooks.h"
#include "render/ListDraw.h"

namespace {

using quorrender::Background;
using quorrender::kTwo31;
using quorrender::Trunc;

constexpr unsigned kGLSelect = 0x1C02;
// Faces waiting for compilation above which a pass shows progress, and its step.
constexpr long long kProgressFaces = 10000;

std::atomic<int> g_maxDrawEntities{50001};
// Site models (terrains of millions of triangles) are drawn whole by default.
std::atomic<int> g_maxRenderFaces{JImageArray::kDefaultMaxRenderFaces};

// An entity so small against the view that it is drawn as its diagonal.
bool IsTiny(const JRect& view, const JRect& r) {
  const double w = r.Width(), h = r.Height();
  const bool wTiny = w <= 0 || view.Width() / w > 500;
  const bool hTiny = h <= 0 || view.Height() / h > 500;
  return wTiny && hTiny;
}

// What a line across r in the entity's colour draws.
// Device coordinates truncated toward zero, and a solid pen and brush of the colour
// for the one line, as a line entity draws.
void DrawDiagonal(plat::CDC* dc, const JRect& r, int colourIndex, JPoint3d origin, double scale,
                  int colourOption) {
  const JPoint3d a = r.minPoint(), b = r.maxPoint();
  const auto colour = static_cast<std::uint32_t>(GetRGBByIndex(colourIndex, colourOption));
  const plat::DrawPen oldPen = dc->SelectPen(plat::DrawPen{colour, 0, plat::PenStyle::Solid});
  const plat::DrawBrush oldBrush = dc->SelectBrush(plat::DrawBrush{colour, false});
  dc->MoveTo(std::trunc((a.x - origin.x) * scale), std::trunc((a.y - origin.y) * scale));
  dc->LineTo(std::trunc((b.x - origin.x) * scale), std::trunc((b.y - origin.y) * scale));
  dc->SelectPen(oldPen);
  dc->SelectBrush(oldBrush);
}

// An entity whose list the renderer still has to compile: none yet, or one that
// another (perhaps gone) renderer made.
bool NeedsList(JRenderer* r, const JImage* e) {
  return e->m_nDisplayList == -1 || (e->m_nDisplayList > 0 && !r->Owns(e->m_nDisplayList));
}

}  // namespace

double JImageArray::ZoomScale(JRect a, JRect b) {
  const double sx = b.Width() / a.Width();
  const double sy = b.Height() / a.Height();
  return sy > sx ? sy : sx;
}

void JImageArray::SetDrawLimits(int maxEntities, int maxFaces) {
  if (maxEntities > 0) g_maxDrawEntities = maxEntities;
  if (maxFaces > 0) g_maxRenderFaces = maxFaces;
}

int JImageArray::MaxDrawEntities() { return g_maxDrawEntities; }

int JImageArray::MaxRenderFaces() { return g_maxRenderFaces; }

int JImageArray::Draw(plat::CDC* dc, JRect device, JRect extent, int alignX, int alignY,
                      double zoom, double unit, int colourOption, int* unmeasured) {
  if (!dc) return 0;
  const JRect deviceIn = device;
  JRect dev = device;
  if (dev.top > dev.bottom) std::swap(dev.top, dev.bottom);
  JRect ext = extent;
  const JPoint3d c = ext.cenPoint();
  ext -= c;
  // Entities draw relative to the extent's centre: only distances from it must stay
  // within 32 bits, however far the site lies from the origin.
  for (double v : {ext.left, ext.right, ext.top, ext.bottom})
    if (std::fabs(v * unit) > kTwo31) unit = kTwo31 / std::fabs(v);

  const bool nothing = GetSize() == 0 && (!deviceIn.isValid(0) || !ext.isValid(0));
  if (colourOption != -1) {
    int l = 0, t = 0, r = 0, b = 0;
    if (Trunc(dev.left, l) && Trunc(dev.top, t) && Trunc(dev.right, r) && Trunc(dev.bottom, b)) {
      dc->FillSolidRect(l, t, r, b, Background(colourOption));
      if (nothing) return 0;
      if (!dc->IsMetafile()) dc->SetClipRect(l, t, r, b);
    }
  }
  if (nothing) return 0;
  // No window can be made from these (the original divides by them).
  if (!(zoom > 0) || !std::isfinite(zoom) || !(unit > 0) || !std::isfinite(unit)) return 0;

  const double devW = dev.Width(), devH = dev.Height();
  const double aspDev = devH / devW;
  ext *= unit;
  const JPoint3d c2 = ext.cenPoint();
  const double aspExt = ext.Height() / ext.Width();

  double hw = ext.Width() / 2, hh = ext.Height() / 2;
  if (aspDev >= aspExt) {
    hw = hw / zoom;
    hh = hw * aspDev;
  } else {
    hh = hh / zoom;
    hw = hh / aspDev;
  }
  JPoint3d p1(c2.x - hw, c2.y + hh, 0);
  JPoint3d p2(c2.x + hw, c2.y - hh, 0);

  const double m = zoom > 0.95 ? zoom : 0.95;
  const double dx = (p2.x - p1.x) * m - ext.Width();
  const double dy = (p1.y - p2.y) * m - ext.Height();
  if (alignX == 0) {
    p1.x += dx / 2;
    p2.x += dx / 2;
  } else if (alignX == 2) {
    p1.x -= dx / 2;
    p2.x -= dx / 2;
  }
  if (alignY == 0) {
    p1.y -= dy / 2;
    p2.y -= dy / 2;
  } else if (alignY == 2) {
    p1.y += dy / 2;
    p2.y += dy / 2;
  }

  // One window for every device, metafiles included: the window origin at the upper
  // left corner, its extent the window's size, the viewport the device rectangle with
  // Y turned up. Values are truncated as the device's integer mapping would, but kept
  // in doubles: a lowered unit keeps the edges within 32 bits, not the window's width.
  const double iw = std::trunc(p2.x - p1.x), ih = std::trunc(p1.y - p2.y);
  const double wx = std::trunc(p1.x + 0.5), wy = std::trunc(p1.y + 0.5);
  if (!std::isfinite(iw) || !std::isfinite(ih) || !std::isfinite(wx) || !std::isfinite(wy))
    return 0;
  if (iw == 0 || ih == 0) return 0;
  const double vx = std::trunc(dev.left), vy = std::trunc(dev.top);
  const double vw = std::trunc(devW), vh = std::trunc(devH);
  // Isotropic: one scale, the smaller of the two, so nothing is stretched.
  const double s = std::min(vw / std::fabs(iw), vh / std::fabs(ih));
  const double sx = iw > 0 ? s : -s;
  const double sy = ih > 0 ? -s : s;
  plat::CMappedDC mapped(dc, sx, sy, vx - sx * wx, vy - sy * wy);

  JRect view(p1.x / unit, p1.y / unit, (p1.x + iw) / unit, (p1.y - ih) / unit);
  view += c;
  Draw(&mapped, c, view, unit, colourOption, unmeasured);
  return 1;
}

int JImageArray::Draw(plat::CDC* dc, JPoint3d origin, JRect view, double scale, int colourOption,
                      int* unmeasured) {
  if (!dc) return 0;
  const int limit = MaxDrawEntities();
  int drawn = 0, left = 0;
  for (int i = 0; i < GetSize(); ++i) {
    JImage* e = GetAt(i);
    if (!e || e->m_bErase) continue;
    if (drawn >= limit) {
      ++left;
      continue;
    }
    // An entity of a drawing takes its by-layer colour and line type, and its line
    // types, from that drawing; one without keeps what the caller's scope gives.
    std::optional<JDrawingStylesScope> styles;
    if (const JDatabase* db = e->GetDatabase()) styles.emplace(JDrawingStyles::Of(*db));
    const JRect r = e->GetRect();
    const bool measured = r.isValid(0) != 0;
    bool visible = true;
    if (measured && !r.IsIntersect(view)) visible = false;
    if (visible && measured && IsTiny(view, r)) {
      DrawDiagonal(dc, r, JDrawingStyles::ColourOf(*e), origin, scale, colourOption);
      visible = false;
    }
    if (unmeasured && *unmeasured == 0 && !measured) {
      if (JEntityType::Traits(e->IsA()) & JEntityType::kDrawnUnmeasured) {
        *unmeasured = 1;
        visible = true;
      }
    }
    if (!visible) continue;
    ++drawn;
    e->DrawInList(dc, origin, this, scale, colourOption);
  }
  m_bDrawIncomplete = left > 0 ? 1 : 0;
  if (left > 0) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Drawing incomplete: %d entities drawn, %d more left out (limit %d)", drawn,
                  left, limit);
    plat::Ui().Diagnostic(text);
  }
  return 1;
}

void JImageArray::Render(JPoint3d origin, JBoundingBox& box, unsigned long flags,
                         unsigned int renderMode, int colourOption) {
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  BeginRenderPass();
  // The lists that changed or deleted entities handed back are freed while this
  // renderer's context is current.
  r->FlushReleased();
  r->Enable(JRenderer::Lighting, false);
  r->Enable(JRenderer::DepthTest, true);

  JDatabase* db = GetDatabase();
  if (db) {
    for (JXRef& x : db->m_XRefArray) x.m_nSolidCount = 0;
    db->m_nCurMaterial = -1;
  }

  long long pendingFaces = 0;
  r->InitNames();
  r->PushName(0);
  r->Enable(JRenderer::LineSmooth, false);

  struct Item {
    JImage* e;
    int pos;
    bool placed;  // a solid, under its placement
  };
  std::vector<Item> transparent, opaque;
  for (int pos = 0; pos < GetSize(); ++pos) {
    JImage* e = GetAt(pos);
    if (!e || e->m_bErase) continue;
    const unsigned traits = JEntityType::Traits(e->IsA());
    if (traits & JEntityType::kRenderedPlaced) {
      if (db) {
        const int at = db->m_XRefArray.FindByName(e->m_sXData);
        if (at >= 0) {
          JXRef& x = db->m_XRefArray[static_cast<std::size_t>(at)];
          if (renderMode == kGLSelect && x.m_nDisplayMode != 2) continue;
          ++x.m_nSolidCount;
          if (!x.m_bOn || (x.m_nDisplayMode != 2 && x.m_nSolidCount > x.m_nSolidLimit)) continue;
        }
      }
      (e->m_dAlpha < 0.999 ? transparent : opaque).push_back({e, pos, true});
      if (NeedsList(r, e)) pendingFaces += e->GetFaceCount();
    } else if ((traits & JEntityType::kOpaqueWhenFilled) && e->IsFilledArea()) {
      opaque.push_back({e, pos, false});
    } else {
      r->LoadName(static_cast<unsigned>(pos + 1));
      if (NeedsList(r, e)) e->Render(origin, box, flags, colourOption);
      if (r->Owns(e->m_nDisplayList)) {
        r->CallList(e->m_nDisplayList);
        e->RenderSelect(origin, box, flags);
      }
    }
  }

  r->Enable(JRenderer::LineSmooth, true);
  r->SmoothShading(true);
  r->Enable(JRenderer::Normalize, true);
  r->Enable(JRenderer::Lighting, true);
  if (db) db->m_nCurMaterial = -1;

  const bool showProgress = pendingFaces > kProgressFaces;
  const int steps = static_cast<int>(std::min<long long>(pendingFaces / kProgressFaces,
                                                         std::numeric_limits<int>::max()));
  CViewGlobeInfo* progress = ViewGlobeInfo();
  if (showProgress) {
    m_bRenderIncomplete = 1;
    // Reported through the hook only: no event loop runs while the pass holds the list.
    progress->ProgressRange(0, steps, "装载 3D 模型", nullptr);
  }

  std::vector<Item> order;
  order.reserve(transparent.size() + opaque.size());
  order.insert(order.end(), opaque.rbegin(), opaque.rend());
  order.insert(order.end(), transparent.rbegin(), transparent.rend());

  const long long faceLimit = MaxRenderFaces();
  long long budget = 0, done = 0;
  int compiled = 0, stepNo = 0, overBudget = 0;
  m_nFacesLeftOut = 0;
  bool stopped = false;
  for (const Item& item : order) {
    JImage* e = item.e;
    if (item.placed) {
      JImage* solid = e;
      r->Enable(JRenderer::LineSmooth, true);
      r->SmoothShading(true);
      r->Enable(JRenderer::Normalize, true);
      r->Enable(JRenderer::Lighting, true);
      const int faces = solid->GetFaceCount();
      budget += faces;
      if (budget > faceLimit) {
        ++overBudget;
        m_nFacesLeftOut += faces;
        continue;
      }
      r->LoadName(static_cast<unsigned>(item.pos + 1));
      r->PushMatrix();
      // The solid's list already carries −origin (its vertices are relative to it);
      // the placement goes on top, in the thousandths the vertices are in.
      solid->PushPlacement(*r);
      if (NeedsList(r, solid)) {
        ++compiled;
        if (showProgress && compiled >= kProgressFaces) {
          ++stepNo;
          char text[64];
          std::snprintf(text, sizeof text, " %lld / %lld ", done, pendingFaces);
          progress->ProgressShow(stepNo, steps, text);
          if (progress->ProgressCancelled()) {
            progress->ProgressKill();
            r->PopMatrix();
            stopped = true;
            break;
          }
          compiled = 0;
        }
        done += faces;
        solid->Render(origin, box, flags, colourOption);
        if (!r->Owns(solid->m_nDisplayList)) {
          r->PopMatrix();
          stopped = true;
          break;
        }
      }
      if (r->Owns(solid->m_nDisplayList)) {
        r->CallList(solid->m_nDisplayList);
        if (JDatabase* sdb = solid->GetDatabase()) sdb->m_nCurMaterial = solid->m_nMaterial;
        solid->RenderSelect(origin, box, flags);
      }
      r->PopMatrix();
    } else {
      r->Enable(JRenderer::LineSmooth, false);
      r->SmoothShading(true);
      r->Enable(JRenderer::Normalize, false);
      r->Enable(JRenderer::Lighting, false);
      r->LoadName(static_cast<unsigned>(item.pos + 1));
      if (NeedsList(r, e)) e->Render(origin, box, flags, colourOption);
      if (r->Owns(e->m_nDisplayList)) {
        r->CallList(e->m_nDisplayList);
        e->RenderSelect(origin, box, flags);
      }
    }
  }

  r->PopName();
  if (showProgress) progress->ProgressKill();
  if (db) db->m_nCurMaterial = -1;
  r->DefaultMaterial();
  m_bRenderIncomplete = done == pendingFaces ? 0 : 1;
  if (overBudget > 0 || stopped) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "3-D view incomplete: %d solids over the face limit (%lld), %lld of %lld "
                  "waiting faces compiled%s",
                  overBudget, faceLimit, done, pendingFaces, stopped ? ", pass stopped" : "");
    plat::Ui().Diagnostic(text);
  }
  r->Enable(JRenderer::Lighting, true);
  EndRenderPass();
}
