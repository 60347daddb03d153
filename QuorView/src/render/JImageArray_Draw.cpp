// Drawing an entity list onto a 2-D device and rendering it in 3-D.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "QuorView/JBlock.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JGLRenderer.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JRenderer.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "QuorView/ViewGlobeInfo.h"
#include "platform/DrawDevice.h"
#include "platform/UiHooks.h"
#include "render/MappedDC.h"

namespace {

constexpr unsigned kGLSelect = 0x1C02;
constexpr double kTwo31 = 2147483648.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
// Faces waiting for compilation above which a pass shows progress, and its step.
constexpr long long kProgressFaces = 10000;
// Larger pictures than OpenGL implementations offer are refused up front.
constexpr int kMaxSnapshotSide = 16384;

std::atomic<int> g_maxDrawEntities{50001};
// Site models (terrains of millions of triangles) are drawn whole by default.
std::atomic<int> g_maxRenderFaces{JImageArray::kDefaultMaxRenderFaces};

// Truncation towards zero that refuses what an int cannot hold.
bool Trunc(double v, int& out) {
  if (!std::isfinite(v) || v >= kTwo31 || v <= -kTwo31 - 1.0) return false;
  out = static_cast<int>(v);
  return true;
}

// Background of the fitted drawing and clear colour of snapshots (0x00BBGGRR).
std::uint32_t Background(int colourOption) {
  return (colourOption == 1 || colourOption == 3 || colourOption == -1) ? 0xFFFFFFu : 0u;
}

// An entity so small against the view that it is drawn as its diagonal.
bool IsTiny(const JRect& view, const JRect& r) {
  const double w = r.Width(), h = r.Height();
  const bool wTiny = w <= 0 || view.Width() / w > 500;
  const bool hTiny = h <= 0 || view.Height() / h > 500;
  return wTiny && hTiny;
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
  quorrender::CMappedDC mapped(dc, sx, sy, vx - sx * wx, vy - sy * wy);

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
    const JRect r = e->GetRect();
    const bool measured = r.isValid(0) != 0;
    bool visible = true;
    if (measured && !r.IsIntersect(view)) visible = false;
    if (visible && measured && IsTiny(view, r)) {
      JLine diagonal(r.minPoint(), r.maxPoint(), std::string());
      diagonal.m_nColor = e->m_nColor;
      diagonal.Draw(dc, origin, scale, colourOption);
      visible = false;
    }
    if (unmeasured && *unmeasured == 0 && !measured) {
      const std::string type = e->IsA();
      if (type == JText::desc() || type == JDimLinear::desc() || type == JBlock::desc()) {
        *unmeasured = 1;
        visible = true;
      }
    }
    if (!visible) continue;
    ++drawn;
    if (e->IsA() == JBlock::desc())
      static_cast<JBlock*>(e)->DrawBlock(dc, origin, this, scale, colourOption);
    else
      e->Draw(dc, origin, scale, colourOption);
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
  };
  std::vector<Item> transparent, opaque;
  const std::string solidType = JSolid::desc();
  const std::string polylineType = JPolyLine::desc();
  for (int pos = 0; pos < GetSize(); ++pos) {
    JImage* e = GetAt(pos);
    if (!e || e->m_bErase) continue;
    const std::string type = e->IsA();
    if (type == solidType) {
      if (db) {
        const int at = db->m_XRefArray.FindByName(e->m_sXData);
        if (at >= 0) {
          JXRef& x = db->m_XRefArray[static_cast<std::size_t>(at)];
          if (renderMode == kGLSelect && x.m_nDisplayMode != 2) continue;
          ++x.m_nSolidCount;
          if (!x.m_bOn || (x.m_nDisplayMode != 2 && x.m_nSolidCount > x.m_nSolidLimit)) continue;
        }
      }
      (e->m_dAlpha < 0.999 ? transparent : opaque).push_back({e, pos});
      if (NeedsList(r, e)) pendingFaces += e->GetFaceCount();
    } else if (type == polylineType && static_cast<JPolyLine*>(e)->m_bFill) {
      opaque.push_back({e, pos});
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
    if (e->IsA() == solidType) {
      JSolid* solid = static_cast<JSolid*>(e);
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
      r->Translate(solid->m_ptPosition.x * 1000.0, solid->m_ptPosition.y * 1000.0,
                   solid->m_ptPosition.z * 1000.0);
      r->Rotate(solid->m_dAngleX * kRadToDeg, 1, 0, 0);
      r->Rotate(solid->m_dAngleY * kRadToDeg, 0, 1, 0);
      r->Rotate(solid->m_dAngleZ * kRadToDeg, 0, 0, 1);
      r->Scale(solid->m_dScaleX, solid->m_dScaleY, solid->m_dScaleZ);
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

void JImageArray::Render(plat::CDC* dc, JRect rect, JPoint3d, JBoundingBox& box,
                         int colourOption) {
  if (!dc) return;
  int w = 0, h = 0;
  if (!Trunc(rect.Width(), w) || !Trunc(rect.Height(), h) || w <= 0 || h <= 0) return;
  if (w > kMaxSnapshotSide || h > kMaxSnapshotSide) {
    plat::Ui().Diagnostic("The 3-D snapshot is larger than an off-screen picture can be");
    return;
  }
  std::unique_ptr<JOffscreenGL> target = JGLRenderer::CreateOffscreen();
  if (!target) {
    plat::Ui().Diagnostic("No off-screen OpenGL here: the 3-D snapshot was not drawn");
    return;
  }
  if (!target->Begin(w, h)) {
    plat::Ui().Diagnostic("The off-screen OpenGL context could not be made: no 3-D snapshot");
    return;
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
  std::vector<int> saved(static_cast<std::size_t>(GetSize()), -1);
  for (int i = 0; i < GetSize(); ++i)
    if (JImage* e = GetAt(i)) {
      saved[static_cast<std::size_t>(i)] = e->m_nDisplayList;
      if (e->m_nDisplayList != -100) e->m_nDisplayList = -1;
    }
  std::vector<std::uint8_t> rgba;
  {
    JGLRenderer gl;
    JRendererScope scope(&gl);
    gl.SetupPlanView(w, h, s, target3, clear, true);
    const int incomplete = m_bRenderIncomplete;
    Render(JPoint3d(0, 0, 0), box, 17, 0x1C00, colourOption);
    m_bRenderIncomplete = incomplete;
    gl.FinishPicture();
    for (int i = 0; i < GetSize() && i < static_cast<int>(saved.size()); ++i)
      if (JImage* e = GetAt(i)) e->m_nDisplayList = saved[static_cast<std::size_t>(i)];
  }  // the snapshot's lists are freed while its context is still current
  if (!target->End(rgba) || rgba.size() != static_cast<std::size_t>(w) * h * 4) return;
  dc->DrawImage(0, 0, w, h, w, h, rgba);
}
