#pragma once
// The OpenGL view: draws one drawing database in an orthographic projection with the
// navigation cube, the axis tripod and the button column, on the compatibility-profile
// context of a host QOpenGLWidget (fixed function, display lists owned by its renderer,
// GLU). Without a host it draws into an off-screen context of its own (snapshots).
// Picking redraws the frame in selection mode with a buffer sized to the scene, so a
// sweep over any number of objects selects them all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QuorView/CGLTrihedron.h"
#include "QuorView/CGLViewBase.h"
#include "QuorView/ui/QuorViewUiExport.h"

class QImage;
class QOpenGLWidget;
class JGLRenderer;

class QUORVIEWUI_EXPORT CGLView : public CGLViewBase {
 public:
  // The render mode that draws only the cube, the tripod and the buttons.
  static constexpr unsigned kWidgetOnly = 2000;
  // Hit records a click keeps.
  static constexpr int kClickRecords = 2048;

  CGLView();
  CGLView(QOpenGLWidget* wnd, const double& size, int bitmap);
  virtual ~CGLView();

  void Init(QOpenGLWidget* wnd, const double& size, int bitmap, int resetCamera);
  // Reads the view's settings (section "CGLView" of the view library's settings file):
  // nMaxRenderFaces, the most solid faces one frame draws.
  void LoadSettings();
  static constexpr const char* kSettingsSection = "CGLView";
  static constexpr const char* kMaxFacesKey = "nMaxRenderFaces";
  // Makes the renderer on the host's context (the host calls it from initializeGL).
  void InitGL();
  // 1: makes the context current (0 when that fails: reported once, and the view is
  // then unusable); 0: releases it. Inside the host's paint the context is current
  // already and nothing is changed.
  int EnableRC(int enable);
  bool IsUsable() const { return m_bUsable; }
  // No palettes on this platform: nothing to realise.
  int QueryNewPalette() { return 0; }
  void PaletteChanged() {}

  // One frame into the current frame buffer (the host calls it from paintGL).
  virtual void Draw();
  // The frame: GL_RENDER, GL_SELECT or kWidgetOnly. The context must be current.
  void RenderScene(unsigned mode);

  int ClientWidth() const override;
  int ClientHeight() const override;
  void Refresh() override;

  // Renders the scene without the cube, tripod and buttons into a picture of w × h.
  bool RenderImage(int w, int h, QImage& out);
  // The client area less a pixel on each side, saved by the file's extension (BMP,
  // JPEG, PNG). 1 when written, 0 otherwise (a zero-sized client area writes nothing).
  int SaveBitmap(const std::string& path);
  void SetBackgroundColor(float r, float g, float b);
  void SetDisplayMode(unsigned long mode);
  void SetAntiAliasing(const bool& on);

  // ---- picking ----
  int ProcessSelection(int& x, int& y, CIntArray& names, int& size, int widgetOnly);
  int ProcessSweepSelection(CRect& rect, CIntArray& names);
  void Select(int& x, int& y, int widgetOnly);
  // A click keeps the one entity nearest the viewer under the mouse (a widget part
  // with an action acts instead). alt: the Alt key was held (the picked entity is then
  // zoomed to).
  void Select(int& x, int& y, int widgetOnly, bool alt);
  void SweepSelect(CRect& rect);
  void MultiSelect(int& x, int& y);

  CGLTrihedron* m_pTrihedron = nullptr;
  QOpenGLWidget* m_pWnd = nullptr;

 private:
  // Projection and viewport of the client size, as ReSize keeps them.
  void LoadProjection(int w, int h);
  // Selection pass around a window rectangle (pick matrix centre and size).
  int PickPass(double cx, double cy, double pw, double ph, unsigned mode, int maxRecords,
               CIntArray& names);
  std::vector<std::uint32_t> m_aPickDepths;  // nearest depth of each name of the last pick
  bool MakeRenderer();
  // Notes over the frame (a scene cut short by the face limit), painted on the host.
  void PaintNotes();
  // The buttons' labels, painted by Qt over the frame where the last frame put them: a
  // font with fallback faces draws CJK labels readably at a few pixels' height, which
  // the drawing's own text cannot.
  void PaintButtonLabels();
  std::vector<std::pair<double, double>> m_aLabelAt;  // client pixels, y down
  std::vector<std::string> m_aLabels;
  // The steps of RenderScene.
  void SetSmoothing();
  double PlaceWidgets(bool display, int w, int h);
  void SetLights();
  JBoundingBox ClipBox() const;
  void RenderEntities(unsigned mode, JBoundingBox& clip);
  void RenderNavigation(JBoundingBox& clip);
  void RenderButtons(bool display, int w, int h, double step, const JPoint3d& t,
                     JBoundingBox& clip);
  void CloseFrame();

  std::unique_ptr<JGLRenderer> m_renderer;
  bool m_bUsable = true;
  bool m_bReported = false;
  int m_nCurrentDepth = 0;  // EnableRC(1) calls not yet released
  int m_nForcedW = 0, m_nForcedH = 0;  // the size of an off-screen picture being drawn
};
