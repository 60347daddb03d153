#pragma once
// The 3-D renderer that entities render through, in place of calling OpenGL
// themselves. It owns every display list: an entity keeps only the handle it was
// given (its display-list number) and hands it back when it is replaced or when the
// entity goes. Render passes run on the thread whose renderer is current.
//
// Handles are unique across the renderers of the process, so a handle that one
// renderer (say an off-screen snapshot) gave out is never mistaken for a list of
// another: a renderer calls and frees only the lists it owns (Owns), and a handle
// whose renderer has gone is simply dropped when it is handed back.
#include <mutex>
#include <unordered_map>
#include <vector>

#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JRenderer {
 public:
  enum Primitive { Points, Lines, LineStrip, LineLoop, Triangles, TriangleStrip, TriangleFan,
                   Quads, Polygon };
  // Switches of a render pass (the OpenGL capabilities of the same names).
  enum Capability { Lighting, DepthTest, LineSmooth, Normalize, Blend, CullFace,
                    ColorMaterial, Texture2D };

  JRenderer();
  virtual ~JRenderer();
  JRenderer(const JRenderer&) = delete;
  JRenderer& operator=(const JRenderer&) = delete;

  // Frees the list that handle names (when it is one), makes a new one and starts
  // compiling into it. False, with handle −1, when no list can be made. A handle of
  // another renderer is handed back to it instead of being freed here.
  virtual bool BeginList(int& handle) = 0;
  virtual void EndList() = 0;
  // Calls a list of this renderer; nothing for any other handle.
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

  // The state a render pass of an entity list sets. A renderer that keeps no such
  // state ignores these.
  virtual void Enable(Capability cap, bool on);
  virtual void SmoothShading(bool on);
  virtual void Translate(double x, double y, double z);
  // Turns by degrees about the axis (x, y, z).
  virtual void Rotate(double degrees, double x, double y, double z);
  virtual void Scale(double x, double y, double z);
  // Selection names of a picking pass.
  virtual void InitNames();
  virtual void PushName(unsigned name);
  virtual void LoadName(unsigned name);
  virtual void PopName();
  // The default material (no texture, the fixed-function defaults).
  virtual void DefaultMaterial();

  // Frees the lists of this renderer that entities handed back (ReleaseList) since the
  // last call; handles of other live renderers stay queued for them.
  void FlushReleased();
  // True when handle names a live list of this renderer.
  bool Owns(int handle) const;
  // The number of live lists this renderer holds.
  int LiveListCount() const;

  // The renderer of the calling thread (null: rendering draws nothing).
  static JRenderer* Current();
  static void SetCurrent(JRenderer* renderer);
  // Hands back a list whose entity is going away or was changed; any thread may call
  // it. The renderer that made it frees it at its next FlushReleased. Handles below 0
  // (none, −100) and handles of renderers that have gone are ignored.
  static void ReleaseList(int handle);
  // Handles handed back and not yet freed (all renderers).
  static int PendingReleaseCount();

 protected:
  // The first step of BeginList: frees the list handle names when it is this
  // renderer's, hands it back to its owner otherwise, and sets handle to −1.
  void DropHandle(int& handle);
  // A new process-wide handle, registered as a list of this renderer.
  int RegisterHandle();
  // Forgets a handle of this renderer (after its list was freed).
  void UnregisterHandle(int handle);
  // Every handle this renderer holds.
  std::vector<int> OwnedHandles() const;

 private:
  // The handle registry of the process; never destroyed, so entities that go during
  // static destruction can still hand their lists back.
  struct Registry {
    std::mutex lock;
    std::vector<int> released;
    std::unordered_map<int, JRenderer*> owners;
    int nextHandle = 1;
  };
  static Registry& registry();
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
