#pragma once
// The 3-D renderer that entities render through, in place of calling OpenGL
// themselves. It owns every display list: an entity keeps only the handle it was
// given (its display-list number) and hands it back when it is replaced or when the
// entity goes. Render passes run on the thread whose renderer is current.
#include <mutex>
#include <vector>

#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JRenderer {
 public:
  enum Primitive { Points, Lines, LineStrip, LineLoop, Triangles, TriangleStrip, TriangleFan,
                   Quads, Polygon };

  virtual ~JRenderer();

  // Frees the list that handle names (when it is one), makes a new one and starts
  // compiling into it. False, with handle −1, when no list can be made.
  virtual bool BeginList(int& handle) = 0;
  virtual void EndList() = 0;
  virtual void CallList(int handle) = 0;
  // Frees a list now (this renderer's context must be current).
  virtual void DeleteList(int handle) = 0;

  virtual void Color(double r, double g, double b, double a) = 0;
  virtual void Begin(Primitive mode) = 0;
  virtual void Vertex(double x, double y, double z) = 0;
  virtual void Normal(double x, double y, double z) = 0;
  virtual void TexCoord(double u, double v) = 0;
  virtual void End() = 0;
  virtual void LineWidth(double width) = 0;
  virtual void PointSize(double size) = 0;
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;
  // Column-major 4 × 4, as OpenGL takes it.
  virtual void MultMatrix(const double m[16]) = 0;

  // Frees the lists that entities handed back (ReleaseList) since the last call.
  void FlushReleased();

  // The renderer of the calling thread (null: rendering draws nothing).
  static JRenderer* Current();
  static void SetCurrent(JRenderer* renderer);
  // Hands back a list whose entity is going away or was changed; any thread may call
  // it. The current renderer frees it at its next FlushReleased.
  static void ReleaseList(int handle);

 private:
  static std::mutex releaseLock_;
  static std::vector<int> released_;
};

// Makes a renderer current for a scope and restores the previous one.
class QUORVIEW_EXPORT JRendererScope {
 public:
  explicit JRendererScope(JRenderer* r) : prev_(JRenderer::Current()) { JRenderer::SetCurrent(r); }
  ~JRendererScope() { JRenderer::SetCurrent(prev_); }
  JRendererScope(const JRendererScope&) = delete;
  JRendererScope& operator=(const JRendererScope&) = delete;

 private:
  JRenderer* prev_;
};
