// The OpenGL view: context, frame, snapshots.
#include "QuorView/ui/CGLView.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLWidget>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <vector>

#include "QuorView/JGLRenderer.h"
#include "QuorView/JImageOpr.h"
#include "QuorView/JRenderer.h"
#include "QuorStd/CDataFile.h"
#include "QuorView/JSolid.h"
#include "QuorView/ViewGlobeInfo.h"
#include "QuorView/ui/SharedOffscreenGL.h"
#include "platform/UiHooks.h"

CGLView::CGLView() = default;

// Init must come first, because EnableRC inside InitGL refuses to work until Init has set
// m_bUsable. If the widget has no context yet, InitGL does nothing and Draw creates the renderer
// later.
CGLView::CGLView(QOpenGLWidget* wnd, const double& size, int bitmap) {
  Init(wnd, size, bitmap, 1);
  InitGL();
}

CGLView::~CGLView() {
  // The renderer frees its lists while its context is current.
  if (m_renderer) {
    if (m_pWnd && m_pWnd->context()) {
      m_pWnd->makeCurrent();
      m_renderer.reset();
      m_pWnd->doneCurrent();
    } else if (!m_pWnd && QOpenGLContext::currentContext()) {
      m_renderer.reset();  // drawn into the caller's context, which is still current
    } else {
      // Its context has gone, and its lists with it: only the object is freed.
      m_renderer->ForgetLists();
      m_renderer.reset();
    }
  }
  delete m_pTrihedron;
}

// May be called again: the old trihedron is deleted, and resetting m_bUsable and m_bReported gives
// a view whose context failed another attempt and another report.
void CGLView::Init(QOpenGLWidget* wnd, const double& size, int bitmap, int resetCamera) {
  m_pWnd = wnd;
  InitState(size, bitmap, resetCamera);
  delete m_pTrihedron;
  m_pTrihedron = new CGLTrihedron();
  m_pTrihedron->m_dSize = 1;
  m_bUsable = true;
  m_bReported = false;
  LoadSettings();
}

void CGLView::LoadSettings() {
  const CDataFile settings(ViewGlobeInfo()->GetSettFile());
  const int faces =
      settings.GetData(kSettingsSection, kMaxFacesKey, JImageArray::kDefaultMaxRenderFaces);
  // A missing or unusable value keeps the default rather than drawing nothing.
  JImageArray::SetDrawLimits(0, faces > 0 ? faces : JImageArray::kDefaultMaxRenderFaces);
}

// Creates the renderer on the first call and keeps it on later ones, so Draw can call this on
// every frame.
bool CGLView::MakeRenderer() {
  if (!m_renderer) m_renderer = std::make_unique<JGLRenderer>();
  return true;
}

void CGLView::InitGL() {
  if (!m_pWnd || !m_pWnd->context()) return;
  if (!EnableRC(1)) return;
  MakeRenderer();
  EnableRC(0);
}

// Calls nest through m_nCurrentDepth, and the context is released only when the count returns to
// 0: an inner pair within an outer one goes 1, 2, 1 and leaves it current. A failed enable returns
// 0 without counting, so the caller must then skip the matching EnableRC(0).
int CGLView::EnableRC(int enable) {
  // Without a host the view draws into whatever context the caller made current.
  if (!m_pWnd) return (!enable || QOpenGLContext::currentContext()) ? 1 : 0;
  QOpenGLContext* ctx = m_pWnd->context();
  if (!enable) {
    // Releases only a context that is still this widget's own; if another has been made current
    // meanwhile, it is left alone.
    if (m_nCurrentDepth > 0 && --m_nCurrentDepth == 0 && ctx &&
        QOpenGLContext::currentContext() == ctx)
      m_pWnd->doneCurrent();
    return 1;
  }
  if (m_bUsable && ctx && ctx->isValid()) {
    if (QOpenGLContext::currentContext() != ctx) m_pWnd->makeCurrent();
    if (QOpenGLContext::currentContext() == ctx) {
      ++m_nCurrentDepth;
      return 1;
    }
  }
  // Said once, without a window: this runs on every frame, pick and size change.
  if (!m_bReported) {
    m_bReported = true;
    plat::Ui().Diagnostic("OpenGL ERROR: CGLView::EnableRC - the rendering context could not "
                          "be made current; the 3-D view is not drawn");
  }
  // From here on enabling fails at once and Draw returns early, until Init sets the flag again.
  m_bUsable = false;
  return 0;
}

// The forced size, set by RenderImage, wins over the widget's, so layout code run for a snapshot
// follows the image and not the window.
int CGLView::ClientWidth() const {
  if (m_nForcedW > 0) return m_nForcedW;
  return m_pWnd ? m_pWnd->width() : CGLViewBase::ClientWidth();
}

int CGLView::ClientHeight() const {
  if (m_nForcedH > 0) return m_nForcedH;
  return m_pWnd ? m_pWnd->height() : CGLViewBase::ClientHeight();
}

void CGLView::Refresh() {
  // Only schedules a repaint; several calls before the next paint are merged by Qt.
  if (m_pWnd) m_pWnd->update();
}

// Leaves the model-view matrix selected and set to identity, which RenderScene then multiplies its
// camera matrix onto.
void CGLView::LoadProjection(int w, int h) {
  glViewport(0, 0, w, h);
  double proj[16];
  ProjectionMatrix(proj);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(proj);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Does not make the context current itself, so the caller must have done so. Notes and labels come
// after the scene because QPainter draws them over the finished picture.
void CGLView::Draw() {
  if (!m_bReady || !m_bUsable) return;
  const int w = ClientWidth(), h = ClientHeight();
  if (w <= 0 || h <= 0) return;
  MakeRenderer();
  OrthoBox(w, h, m_camera, m_ptViewMin, m_ptViewMax);
  // The view box uses logical pixels and the viewport device pixels: 800 by 600 at a ratio of 1.5
  // gives a viewport of 1200 by 900.
  const qreal dpr = m_pWnd ? m_pWnd->devicePixelRatioF() : 1.0;
  LoadProjection(static_cast<int>(w * dpr), static_cast<int>(h * dpr));
  RenderScene(GL_RENDER);
  PaintNotes();
  PaintButtonLabels();
}

namespace {
// The buttons' label face: the application's, at a size readable in any view; Qt
// falls back to a CJK face for the labels' characters.
QFont ButtonFont() {
  QFont f;
  f.setPixelSize(12);
  return f;
}
}  // namespace

void CGLView::PaintButtonLabels() {
  // RenderButtons fills both lists in a display pass; the size test keeps the shared index k valid
  // in each of them.
  if (!m_pWnd || !m_bShowButtons || m_aLabelAt.size() != m_aLabels.size()) return;
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  QPainter p(m_pWnd);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(ButtonFont());
  p.setPen(QColor(255, 255, 255));
  const QFontMetricsF fm(p.font());
  for (std::size_t k = 0; k < m_aLabels.size(); ++k) {
    const QString label = QString::fromUtf8(m_aLabels[k].c_str());
    const double w = fm.horizontalAdvance(label) + 4, h = fm.height() + 2;
    // Centres the label on the pixel position recorded for its button.
    const QRectF box(m_aLabelAt[k].first - w / 2, m_aLabelAt[k].second - h / 2, w, h);
    p.drawText(box, Qt::AlignCenter, label);
  }
}

void CGLView::PaintNotes() {
  // Shown only when the last render of the scene left faces out, so an incomplete picture is not
  // taken for the whole model.
  const long long left = m_database.m_ImageArray.m_nFacesLeftOut;
  if (!m_pWnd || left <= 0) return;
  char text[200];
  std::snprintf(text, sizeof text, "3D 模型未画完：%lld 个面超出每帧面数上限 %d（设置 %s/%s）", left,
                JImageArray::MaxRenderFaces(), kSettingsSection, kMaxFacesKey);
  // The painter shares the frame's context: leave it the state it expects.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  QPainter p(m_pWnd);
  // The same two modes for which RenderScene clears to black.
  const bool dark = m_nBackMode == 0 || m_nBackMode == 2;
  const QString note = QString::fromUtf8(text);
  // The text wraps at the widget's width less 8; the height of 1000 is only room to measure in.
  const QRect box = p.fontMetrics().boundingRect(QRect(0, 0, m_pWnd->width() - 8, 1000),
                                                 Qt::TextWordWrap, note);
  // The 8 and 6 added here are the margins that adjusted takes off again below, so the text gets
  // exactly the size measured.
  const QRect at(4, 4, box.width() + 8, box.height() + 6);
  p.fillRect(at, dark ? QColor(60, 60, 0) : QColor(255, 255, 200));
  p.setPen(dark ? QColor(255, 255, 120) : QColor(120, 0, 0));
  p.drawText(at.adjusted(4, 3, -4, -3), Qt::TextWordWrap, note);
}

void CGLView::SetBackgroundColor(float r, float g, float b) {
  m_fBackColor[0] = r, m_fBackColor[1] = g, m_fBackColor[2] = b;
  // EnableRC(0) stands inside the branch because a failed enable has not raised the depth count.
  if (EnableRC(1)) {
    glClearColor(r, g, b, 1);
    EnableRC(0);
  }
  Refresh();
}

void CGLView::SetDisplayMode(unsigned long mode) {
  m_nDisplayMode = mode;
  Refresh();
}

void CGLView::SetAntiAliasing(const bool& on) {
  m_camera.m_bAntiAliasing = on ? 1 : 0;
  Refresh();
}

void CGLView::RenderScene(unsigned mode) {
  JGLRenderer* gl = m_renderer.get();
  if (!gl) return;
  JRendererScope scope(gl);
  // Only a display pass may move the widgets. Pick passes reuse the positions of the last drawn
  // frame, so they test the widgets where the user sees them.
  const bool display = mode != GL_SELECT && mode != kWidgetOnly;

  const float c = (m_nBackMode == 0 || m_nBackMode == 2) ? 0.0f : 1.0f;
  glClearColor(c, c, c, 1);
  if (mode == GL_RENDER) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SetSmoothing();

  // The scene's positions reach OpenGL relative to an origin near the target, so the
  // matrix holds only the small step from the one to the other.
  const JPoint3d t = m_camera.m_ptTarget;
  const JPoint3d o(JGLRenderer::OriginNear(t.x), JGLRenderer::OriginNear(t.y),
                   JGLRenderer::OriginNear(t.z));
  gl->SetOrigin(o.x, o.y, o.z);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  double mv[16];
  CameraMatrix(m_camera.m_vRotate.x, m_camera.m_vRotate.y, m_camera.m_vRotate.z,
               JPoint3d(t.x - o.x, t.y - o.y, t.z - o.z), true, mv);
  glMultMatrixd(mv);

  const int w = ClientWidth(), h = ClientHeight();
  const double step = PlaceWidgets(display, w, h);
  SetLights();
  JBoundingBox clip = ClipBox();
  if (mode != kWidgetOnly) RenderEntities(mode, clip);

  // Widget names follow the scene's.
  m_nNaviNameBase = m_database.m_ImageArray.GetSize() + kNaviNameGap;
  // Empties the name stack after the scene. RenderNavigation pushes the one entry that later
  // glLoadName calls replace, and CloseFrame pops it.
  glInitNames();
  RenderNavigation(clip);
  glPopMatrix();
  if (m_bShowButtons) {
    // The buttons stand unturned about the target: it is their origin.
    gl->SetOrigin(t.x, t.y, t.z);
    RenderButtons(display, w, h, step, t, clip);
    gl->SetOrigin(o.x, o.y, o.z);
  }
  CloseFrame();
}

// Smoothing, blending and culling by the camera's switch.
void CGLView::SetSmoothing() {
  const bool aa = m_camera.m_bAntiAliasing != 0;
  if (aa) {
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    // Culling is the solids' own: see-through ones turn it on for their faces.
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  } else {
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
    glDisable(GL_CULL_FACE);
  }
}

// The camera's distance kept finite, and the sizes and places of the cube, tripod and
// buttons that follow from it and the client size. Returns the buttons' spacing.
double CGLView::PlaceWidgets(bool display, int w, int h) {
  // The finite test comes before the clamp because std::clamp hands a NaN straight back.
  m_camera.m_dDistance = std::clamp(std::isfinite(m_camera.m_dDistance) ? m_camera.m_dDistance : 1e-5,
                                    1e-5, 1e11);
  const double d = m_camera.m_dDistance;
  if (d > 1e-5) m_dTripodSize = d / 3;
  const int shorter = std::min(w, h);
  // The cube and tripod sit a seventh of the shorter side in from the left and bottom: in a view
  // of 800 by 700 that is the pixel (100, 600).
  const int m = shorter / 7;
  if (display) ScreenToPoint(0 + m, h - m, m_ptNavigation, 0);
  const double m2 = shorter / 20.0;
  double step = 1.2 * m2;
  // Small views get relatively larger widgets. With a shorter side of 900 the tripod is d / 4 and
  // the step 45; with 450 they are d / 3 and 27; with 200 they are d / 2.5 and 20.
  if (shorter > 600) m_dTripodSize = d / 4, step = m2;
  else if (shorter < 300) m_dTripodSize = d / 2.5, step = 2 * m2;
  if (m_pTrihedron) m_pTrihedron->m_dSize = m_dTripodSize;
  return step;
}

void CGLView::SetLights() {
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_SMOOTH);
  // Rescales normals to unit length after the matrix is applied, so that scaling does not change
  // the lighting.
  glEnable(GL_NORMALIZE);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 10);
  glEnable(GL_LIGHTING);
  JGLRenderer::SceneLights();
  const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
}

// The view box grown by half its size each way.
JBoundingBox CGLView::ClipBox() const {
  const JPoint3d lo = m_ptViewMin, hi = m_ptViewMax;
  // An x range of -100 to 100 has a half of 100 and becomes -210 to 210. The extra 10 keeps some
  // depth in a box that is flat along an axis.
  const JPoint3d half((hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2);
  return JBoundingBox(JPoint3d(lo.x - half.x - 10, lo.y - half.y - 10, lo.z - half.z - 10),
                      JPoint3d(hi.x + half.x + 10, hi.y + half.y + 10, hi.z + half.z + 10));
}

// The scene, with the picked and hovered entities marked.
void CGLView::RenderEntities(unsigned mode, JBoundingBox& clip) {
  // The marks last for this render only: the pointers are collected so that the loop at the end
  // can take them off. A name found in both lists is marked twice, with no further effect.
  std::vector<JImage*> marked;
  for (const CIntArray* ids : {&m_database.m_aId1, &m_database.m_aId2})
    for (int name : *ids)
      if (JImage* e = EntityByName(name)) {
        e->SetSelect(1);
        marked.push_back(e);
      }
  m_database.m_ImageArray.Render(JPoint3d(0, 0, 0), clip, m_nDisplayMode,
                                 mode == kWidgetOnly ? GL_SELECT : mode, m_nBackMode);
  for (JImage* e : marked) e->SetSelect(0);
}

// Cube and tripod, named after the scene.
void CGLView::RenderNavigation(JBoundingBox& clip) {
  if (!m_bShowNavigation) return;
  // Widget geometry is held at a thousandth of the view's scale: a tripod size of 1000 gives tt =
  // 0.6. For the same reason the position is multiplied by 1000 for the tripod below.
  const double tt = 0.6 * m_dTripodSize / 1000;
  unsigned name = static_cast<unsigned>(m_nNaviNameBase);
  glDisable(GL_LINE_SMOOTH);
  // glLoadName needs an entry to replace, so a placeholder is pushed. CloseFrame pops it under the
  // same switch, which must therefore not change during the frame.
  glPushName(0xFFFFFFFFu);
  m_naviImages.Reset();
  DrawNavigation(m_naviImages, m_ptNavigation, tt, tt, tt);
  auto* body = new JSolid();
  body->CreateBox(tt, tt, tt, 0);
  body->m_ptPosition = m_ptNavigation;
  body->TransFace2Position();
  body->SetSelect(1);
  body->m_nSelectColor = 7;
  // Added last, so that the body is the item at count - 1 which the loop treats apart.
  m_naviImages.Add(body);
  const int hot = GetSelectNaviButton(m_database.m_aId2);
  const int count = m_naviImages.GetSize();
  for (int i = 0; i < count; ++i, ++name) {
    JImage* e = m_naviImages.GetAt(i);
    const bool isHot = static_cast<int>(name) == hot;
    e->m_nColor = isHot ? 10 : 251;
    e->m_nDisplayList = -100;
    glLoadName(name);
    e->Render(JPoint3d(0, 0, 0), clip, m_nDisplayMode, 0);
    e->SetSelect(1);
    // Only the hovered part and the body get a selection pass.
    if (isHot || i == count - 1) {
      e->m_nSelectColor = 7;
      e->RenderSelect(JPoint3d(0, 0, 0), clip, m_nDisplayMode);
      e->SetSelect(0);
    } else {
      e->m_nSelectColor = 253;
    }
  }
  // The loop leaves name one past the last part, so the tripod takes the next free name.
  glLoadName(name);
  if (m_pTrihedron)
    m_pTrihedron->Display(JPoint3d(1000 * m_ptNavigation.x, 1000 * m_ptNavigation.y,
                                   1000 * m_ptNavigation.z),
                          256);
}

// The buttons, in front of the scene.
void CGLView::RenderButtons(bool display, int w, int h, double step, const JPoint3d& t,
                            JBoundingBox& clip) {
  const int shorter = std::min(w, h);
  glDisable(GL_LINE_SMOOTH);
  while (m_aButtonPoints.GetSize() < 10) m_aButtonPoints.Add(JPoint3d(0, 0, 0));
  glPushMatrix();
  double moved[16];
  CameraMatrix(0, 0, 0, t, true, moved);
  // Buttons are sized in pixels from their labels, so that a small view keeps them
  // readable; they take the spacing and margin that size needs.
  const std::vector<std::string> labels = ButtonLabels();
  const QFontMetricsF fm(ButtonFont());
  double widest = 0;
  for (const std::string& l : labels)
    widest = std::max(widest, fm.horizontalAdvance(QString::fromUtf8(l.c_str())));
  // With a widest label of 48 and a font height of 14 a button is 60 by 20 pixels, and the step is
  // at least 23. If the shorter side is 400, the margins are then 33 across and 20 down.
  const double bwPx = widest + 12, bhPx = fm.height() + 6;
  step = std::max(step, bhPx + 3);
  const double mx = std::max(shorter / 20.0, bwPx / 2 + 3), my = std::max(shorter / 20.0, bhPx / 2 + 3);
  // The jump from 2 to 4 steps leaves a gap between the first three buttons and the last two. With
  // a step of 30 the offsets are 0, 30, 60, 120 and 150.
  const double offsets[5] = {0, step, 2 * step, 4 * step, 5 * step};
  // Positions are recorded twice: unprojected for drawing the boxes, and in pixels for
  // PaintButtonLabels. Pick passes keep the recorded ones.
  if (display) {
    m_aLabels = labels;
    m_aLabelAt.clear();
    for (int k = 0; k < 5; ++k) {
      const JPoint3d p = UnprojectWith(w - mx, h - my - offsets[k], moved);
      m_aButtonPoints[k] = JPoint3d(p.x / 1000, p.y / 1000, p.z / 1000);
      m_aLabelAt.emplace_back(w - mx, h - my - offsets[k]);
    }
  }
  // Turns pixels into widget units: a view box 2000 wide over 800 pixels gives 0.0025 per pixel,
  // so buttons keep their pixel size at any zoom.
  const double perPixel = w > 0 ? (m_ptViewMax.x - m_ptViewMin.x) / w / 1000 : 0;
  // The boxes are built with empty text, since PaintButtonLabels writes the labels later in screen
  // space.
  JImageArray buttons;
  for (int k = 0; k < 5; ++k)
    DrawButton(buttons, m_aButtonPoints[k], std::string(), bwPx * perPixel, bhPx * perPixel);
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glDisable(GL_DEPTH_TEST);
  unsigned name = static_cast<unsigned>(m_nNaviNameBase + kNaviButtons);
  for (int i = 0; i < buttons.GetSize(); ++i) {
    JImage* e = buttons.GetAt(i);
    const bool isText = e->IsA() == "TEXT";
    bool hot = false;
    for (int id : m_database.m_aId2) hot = hot || id == static_cast<int>(name);
    e->m_nColor = isText ? 7 : hot ? 10 : 251;
    // Only boxes take a new name, so a text image keeps the name of the box before it and the
    // numbering follows the buttons.
    if (!isText) glLoadName(name++);
    e->m_nDisplayList = -100;
    e->Render(JPoint3d(0, 0, 0), clip, m_nDisplayMode, 0);
    e->SetSelect(1);
    e->m_nSelectColor = hot ? 7 : 254;
    e->RenderSelect(JPoint3d(0, 0, 0), clip, m_nDisplayMode);
    e->SetSelect(0);
    // Rendering an image can change these states, so they are set again for the next button.
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
  }
  glPopMatrix();
}

void CGLView::CloseFrame() {
  if (m_bShowNavigation) glPopName();
  // A hover mark lasts for one pass: the list has to be filled again before the next one to keep a
  // widget lit. It is cleared only here, after both widget passes have read it.
  m_database.m_aId2.clear();
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  // RenderButtons switches the depth test off; it is turned on again for whatever is drawn next.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LINE_SMOOTH);
  glFlush();
}

// Draws the scene without widgets at w by h and returns true only if out holds a picture. The
// view's switches, forced size and view box are changed for the render and put back at the end, so
// a new return added in between would have to restore them too.
bool CGLView::RenderImage(int w, int h, QImage& out) {
  if (w <= 0 || h <= 0 || !m_bReady) return false;
  const int showButtons = m_bShowButtons, showNavigation = m_bShowNavigation;
  m_bShowButtons = m_bShowNavigation = 0;
  m_nForcedW = w, m_nForcedH = h;
  const JPoint3d lo = m_ptViewMin, hi = m_ptViewMax;
  // Fits the view box to the image's proportions, which may differ from the window's.
  OrthoBox(w, h, m_camera, m_ptViewMin, m_ptViewMax);
  bool ok = false;
  if (m_pWnd && m_pWnd->context() && m_bUsable) {
    if (EnableRC(1)) {
      MakeRenderer();
      // Created after EnableRC because a framebuffer object belongs to the context current at that
      // moment. The scene needs the depth attachment for hidden surfaces.
      QOpenGLFramebufferObject fbo(w, h, QOpenGLFramebufferObject::CombinedDepthStencil);
      if (fbo.isValid() && fbo.bind()) {
        // No device pixel ratio here: w and h are already the pixels of the image.
        LoadProjection(w, h);
        RenderScene(GL_RENDER);
        out = fbo.toImage().convertToFormat(QImage::Format_RGB32);
        fbo.release();
        ok = !out.isNull();
      }
      EnableRC(0);
    }
  } else if (!m_pWnd) {
    // No window: the session's off-screen target. The entities compile their lists in
    // it and get back the handles they had.
    CSharedOffscreenGL target;
    if (target.Begin(w, h)) {
      JImageArray& list = m_database.m_ImageArray;
      // Saved by index, so the list must keep its order until the handles are put back.
      std::vector<int> saved(static_cast<std::size_t>(list.GetSize()), -1);
      for (int i = 0; i < list.GetSize(); ++i)
        if (JImage* e = list.GetAt(i)) {
          saved[static_cast<std::size_t>(i)] = e->m_nDisplayList;
          // Entities marked -100 keep that value; the others must not reuse a handle made in a
          // different context.
          if (e->m_nDisplayList != -100) e->m_nDisplayList = -1;
        }
      {
        m_renderer = std::make_unique<JGLRenderer>();
        LoadProjection(w, h);
        RenderScene(GL_RENDER);
        // The renderer goes before target.End, while the context holding its lists is still
        // current.
        m_renderer.reset();
      }
      for (int i = 0; i < list.GetSize() && i < static_cast<int>(saved.size()); ++i)
        if (JImage* e = list.GetAt(i)) e->m_nDisplayList = saved[static_cast<std::size_t>(i)];
      std::vector<std::uint8_t> rgba;
      // The size is checked first because QImage reads the buffer directly: 100 by 50 needs 20000
      // bytes. The conversion to another format makes a copy, so out stays valid after rgba is
      // gone.
      if (target.End(rgba) && rgba.size() == static_cast<std::size_t>(w) * h * 4) {
        out = QImage(rgba.data(), w, h, w * 4, QImage::Format_RGBA8888)
                  .convertToFormat(QImage::Format_RGB32);
        ok = true;
      }
    }
  }
  // Zero hands ClientWidth and ClientHeight back to the widget's own size.
  m_nForcedW = m_nForcedH = 0;
  m_ptViewMin = lo, m_ptViewMax = hi;
  m_bShowButtons = showButtons, m_bShowNavigation = showNavigation;
  return ok;
}

// The picture is two pixels smaller each way than the client area, so 802 by 602 saves 800 by 600.
// An area of two pixels or less, an empty path or a failed render returns 0 and nothing is saved.
int CGLView::SaveBitmap(const std::string& path) {
  const int w = ClientWidth() - 2, h = ClientHeight() - 2;
  if (w <= 0 || h <= 0 || path.empty()) return 0;
  QImage img;
  if (!RenderImage(w, h, img)) return 0;
  return JImageOpr::SaveImageByName(img, path);
}
