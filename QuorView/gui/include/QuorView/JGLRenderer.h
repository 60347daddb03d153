#pragma once
// The renderer on OpenGL 1.x (compatibility profile, fixed function, display lists).
// It draws into the context that is current when it is made and must be destroyed
// while that context is still current: it frees its lists then.
//
// Off-screen pictures (the snapshot of an entity list) need a context without a
// window; window libraries provide one through JOffscreenGL (on Qt, with Mesa) and
// install its factory at start-up. Without a factory there are no snapshots.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "QuorView/JRenderer.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JOffscreenGL {
 public:
  virtual ~JOffscreenGL();
  // Makes a context current whose target is width × height pixels with colour and
  // depth buffers. False when none can be made.
  virtual bool Begin(int width, int height) = 0;
  // Reads the target (RGBA, 4 bytes a pixel, rows top down), then releases the
  // context. False when nothing could be read.
  virtual bool End(std::vector<std::uint8_t>& rgba) = 0;
};

class QUORVIEW_EXPORT JGLRenderer : public JRenderer {
 public:
  JGLRenderer();
  ~JGLRenderer() override;
  // Forgets the lists without a call to OpenGL: their context has gone, and they with it.
  void ForgetLists() {
    native_.clear();
    listShift_.clear();
  }

  // The render origin, in vertex units. OpenGL works in float, which at survey
  // coordinates (10^9 thousandths) resolves only a quarter of a metre, so positions
  // reach it less this point, worked out in double: a vertex, and the translations
  // above it, which are folded into the vertices instead of going to OpenGL. The
  // model-view matrix the caller loads must then hold the view with the origin put
  // back (its translation by origin − target, which stays small). A list compiled
  // under another origin or placement is called moved by the difference.
  void SetOrigin(double x, double y, double z);
  const std::array<double, 3>& Origin() const { return origin_; }
  // A render origin near v (one coordinate): v on a grid of a kilometre, so that the
  // origin, and with it every compiled list, stays put while a view pans on a site.
  static double OriginNear(double v);

  bool BeginList(int& handle) override;
  void EndList() override;
  void CallList(int handle) override;
  void DeleteList(int handle) override;

  void Color(double r, double g, double b, double a) override;
  void Begin(Primitive mode) override;
  void Vertex(double x, double y, double z) override;
  void Normal(double x, double y, double z) override;
  void TexCoord(double u, double v) override;
  void End() override;
  void LineWidth(double width) override;
  void PointSize(double size) override;
  void PushMatrix() override;
  void PopMatrix() override;
  void MultMatrix(const double m[16]) override;
  void Enable(Capability cap, bool on) override;
  void SmoothShading(bool on) override;
  void Translate(double x, double y, double z) override;
  void Rotate(double degrees, double x, double y, double z) override;
  void Scale(double x, double y, double z) override;
  void InitNames() override;
  void PushName(unsigned name) override;
  void LoadName(unsigned name) override;
  void PopName() override;
  void DefaultMaterial() override;

  // The view of an off-screen plan picture: width × height pixels, half-size s and
  // target (tx, ty, tz) in vertex units, a clear colour, lights and materials for
  // shaded solids. smooth: line smoothing, blending and back-face culling on.
  void SetupPlanView(int width, int height, double s, const double target[3],
                     const float clear[3], bool smooth);
  // The lights of a shaded scene: directions fixed to the model (z up), so a site far
  // from the origin is lit as one at it, and ambient and diffuse together stay below
  // full intensity, so slopes keep their shades. The model-view matrix must hold the
  // view's rotation when this is called.
  static void SceneLights();
  // Ends a picture: lighting off, depth test and line smoothing on, glFlush.
  void FinishPicture();

  // The off-screen context factory (null: none).
  using OffscreenFactory = std::unique_ptr<JOffscreenGL> (*)();
  // Answers the factory it replaces.
  static OffscreenFactory SetOffscreenFactory(OffscreenFactory factory);
  // A new off-screen context, or null when no factory is installed.
  static std::unique_ptr<JOffscreenGL> CreateOffscreen();

 private:
  // Sends the folded translation to OpenGL, before a transform that is not one.
  void FlushShift();

  std::unordered_map<int, unsigned> native_;  // handle → OpenGL list name
  std::array<double, 3> origin_{0, 0, 0};
  // What positions get added before they reach OpenGL, one entry a matrix level.
  std::vector<std::array<double, 3>> shift_{std::array<double, 3>{0, 0, 0}};
  // The shift each list was compiled under, and the stack while one is compiled.
  std::unordered_map<int, std::array<double, 3>> listShift_;
  std::vector<std::array<double, 3>> compileStack_;
};
