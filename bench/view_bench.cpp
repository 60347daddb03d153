// The 3-D view on Mesa: frames of a model of a million faces (display lists compiled
// once), a click pick and a rectangle pick in it, and a 4096² off-screen snapshot.
// The peer: the same triangles drawn bare from one vertex buffer, lit the same way.
// Needs a display (xvfb-run -a); without an OpenGL context the benchmarks are skipped.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QOpenGLBuffer>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "QuorView/ImageSetup.h"
#include "QuorView/JGLRenderer.h"
#include "QuorView/JFace3d.h"
#include "QuorView/JSolid.h"
#include "QuorView/ui/CGLView.h"
#include "QuorView/ui/CQuor3DCtrl.h"
#include "platform/NumText.h"
#include "platform/QtOffscreenGL.h"

namespace {

// Measures the 3-D view off screen: drawing, picking and taking a snapshot of generated wavy
// surfaces. A Scene sets up the application, an OpenGL target, a view and a model, and draws one
// frame, so the timed loops start with the display lists already compiled. Benchmarks that use a
// Scene must check its ok flag before touching the view. The drawing loops end each frame with
// glFinish, so the times include the rendering itself and not just the queuing of commands. The
// snapshot works without a Scene and therefore starts the application itself.
void EnsureApp() {
  static QApplication* app = [] {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
      std::filesystem::permissions(run, std::filesystem::perms::owner_all);
    // QApplication keeps references to argc and argv for its whole life, so they must be static
    // and not locals of the lambda.
    static int argc = 1;
    static char name[] = "view_bench";
    static char* argv[] = {name, nullptr};
    auto* created = new QApplication(argc, argv);
    // Has to follow the constructor, because on Unix QApplication takes the C locale from the
    // environment, which can change the decimal separator.
    plat::KeepNumericC();
    return created;
  }();
  (void)app;
}

// A wavy terrain-like surface of about 'faces' triangles in 'parts' solids.
void AddSurface(JImageArray& list, int faces, int parts) {
  const int perPart = faces / parts;
  // A part is a grid of n by n cells with two triangles each, rounded down. 100000 faces per part
  // give n = 223 and 99458 faces, so ten parts hold 994580 and not a full million.
  const int n = static_cast<int>(std::sqrt(perPart / 2.0));
  for (int p = 0; p < parts; ++p) {
    JFace3dArray tris;
    auto z = [](double x, double y) { return 0.2 * std::sin(x * 0.3) * std::cos(y * 0.2); };
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        // Each part is shifted by its own width, so the parts join edge to edge along x and form
        // one continuous strip.
        const double x = i * 0.1 + p * n * 0.1, y = j * 0.1;
        const JPoint3d a(x, y, z(x, y)), b(x + 0.1, y, z(x + 0.1, y)),
            c(x + 0.1, y + 0.1, z(x + 0.1, y + 0.1)), d(x, y + 0.1, z(x, y + 0.1));
        // Both triangles share the diagonal from a to c and run counter-clockwise seen from above,
        // so their sides agree.
        tris.Add(JFace3d(a, b, c));
        tris.Add(JFace3d(a, c, d));
      }
    tris.ResetNormal(0);
    auto* s = new JSolid(tris);
    s->m_nColor = 3;
    list.Add(s);
  }
}

// The constructor can stop halfway: when no context is available, view stays null and ok stays
// false. Only a complete first frame sets ok.
struct Scene {
  plat::CQtOffscreenGL target;
  std::unique_ptr<CGLView> view;
  int faces = 0;
  double firstFrameMs = 0;  // the frame that compiles the lists
  bool ok = false;
  Scene(int w, int h, int faceCount, int parts) {
    EnsureApp();
    JImageArray::SetDrawLimits(0, 4000000);
    if (!target.Begin(w, h)) return;
    // Created only after Begin has succeeded.
    view = std::make_unique<CGLView>();
    view->Init(nullptr, 1000.0, 0, 1);
    view->m_nClientW = w, view->m_nClientH = h;
    AddSurface(view->m_database.m_ImageArray, faceCount, parts);
    view->m_database.m_ImageArray.SetDatabase(&view->m_database);
    view->m_database.m_ImageArray.GetBox();
    // Counts the faces really present, since AddSurface may round the requested number down.
    for (int i = 0; i < view->m_database.m_ImageArray.GetSize(); ++i)
      faces += view->m_database.m_ImageArray.GetAt(i)->GetFaceCount();
    view->ReSize(w, h);
    view->FitAll();
    const auto start = std::chrono::steady_clock::now();
    view->Draw();  // compiles the display lists
    // Waits until OpenGL has finished, so the first-frame time covers compiling and rendering.
    glFinish();
    firstFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ok = true;
  }
  ~Scene() {
    // The view goes first, while the target still exists. Resetting a null view does nothing, so
    // this also works after a failed start.
    view.reset();
    target.Discard();
  }
};

void BM_RenderMillionFaces(benchmark::State& state) {
  Scene scene(1024, 768, 1000000, 10);
  if (!scene.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  for (auto _ : state) {
    scene.view->Draw();
    glFinish();
  }
  state.counters["faces"] = scene.faces;
  state.counters["first_frame_ms"] = scene.firstFrameMs;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderMillionFaces)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The peer: every face of the scene's solids once, as float positions and normals in one
// vertex buffer, drawn with one call under the view's projection, camera and lights.
void BM_RenderMillionFacesBarePeer(benchmark::State& state) {
  Scene scene(1024, 768, 1000000, 10);
  if (!scene.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  std::vector<float> data;  // x y z nx ny nz per vertex
  const JImageArray& list = scene.view->m_database.m_ImageArray;
  for (int i = 0; i < list.GetSize(); ++i) {
    // The cast is valid because AddSurface puts nothing but JSolid objects into the list.
    auto* s = static_cast<JSolid*>(list.GetAt(i));
    for (int f = 0; f < s->m_Faces.GetSize(); ++f)
      for (int k = 0; k < s->m_Faces[f].m_aVertex.GetSize(); ++k) {
        const JVertex& v = s->m_Faces[f].m_aVertex[k];
        // Scaled by 1000, the same figure Scene passes to Init, and multiplied as doubles before
        // narrowing to float.
        const double local[3] = {v.m_ptPos.x * 1000, v.m_ptPos.y * 1000, v.m_ptPos.z * 1000};
        for (double c : local) data.push_back(static_cast<float>(c));
        data.push_back(static_cast<float>(v.m_ptNormal.x));
        data.push_back(static_cast<float>(v.m_ptNormal.y));
        data.push_back(static_cast<float>(v.m_ptNormal.z));
      }
  }
  // Declared after scene, so it is destroyed first, while the context is still there.
  QOpenGLBuffer vbo(QOpenGLBuffer::VertexBuffer);
  if (!vbo.create() || !vbo.bind()) {
    state.SkipWithError("no vertex buffers");
    return;
  }
  vbo.allocate(data.data(), static_cast<int>(data.size() * sizeof(float)));
  // Six floats make a vertex, so 994580 triangles give 2983740 vertices. Drawing them as
  // GL_TRIANGLES relies on every face having exactly three.
  const GLsizei count = static_cast<GLsizei>(data.size() / 6);
  double proj[16], mv[16];
  scene.view->ProjectionMatrix(proj);
  scene.view->CameraMatrix(mv);
  for (auto _ : state) {
    glViewport(0, 0, 1024, 768);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(proj);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(mv);
    glEnable(GL_LIGHTING);
    JGLRenderer::SceneLights();
    // With lighting on, glColor3f is ignored unless colour material is enabled.
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(0, 1, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // With a buffer bound, these pointers are byte offsets into it: positions start at 0, normals
    // at 12, and each vertex takes 24 bytes. The buffer must therefore stay bound up to here.
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), nullptr);
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glDrawArrays(GL_TRIANGLES, 0, count);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glFinish();
  }
  vbo.release();
  state.counters["faces"] = count / 3;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderMillionFacesBarePeer)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_PickClickMillionFaces(benchmark::State& state) {
  Scene scene(1024, 768, 1000000, 10);
  if (!scene.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  std::size_t found = 0;
  for (auto _ : state) {
    // A new list for each pass keeps the counter to the names of a single pick. The point is the
    // centre of the 1024 by 768 window.
    CIntArray names;
    int x = 512, y = 384, size = 3;
    scene.view->ProcessSelection(x, y, names, size, 0);
    found = names.size();
  }
  state.counters["names"] = static_cast<double>(found);
}
BENCHMARK(BM_PickClickMillionFaces)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each solid gets 50 faces, a grid of 5 by 5 cells, so nothing is lost to rounding. The cost of
// many objects shows here, where the click pick has only ten.
void BM_PickRectangleManySolids(benchmark::State& state) {
  // 10^6 faces as 20 000 solids, all under the rectangle.
  Scene scene(1024, 768, 1000000, 20000);
  if (!scene.ok) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  std::size_t found = 0;
  for (auto _ : state) {
    CIntArray names;
    CRect all(0, 0, 1024, 768);
    scene.view->ProcessSweepSelection(all, names);
    found = names.size();
  }
  state.counters["names"] = static_cast<double>(found);
}
BENCHMARK(BM_PickRectangleManySolids)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Snapshot4096(benchmark::State& state) {
  EnsureApp();
  ImageSetup item;
  AddSurface(item.Database().m_ImageArray, 100000, 4);
  item.Database().m_ImageArray.GetBox();
  for (auto _ : state) {
    // Made anew for each pass, so that every snapshot asks for the same size.
    JRect rect(0, 0, 4096, 4096);
    if (!CQuor3DCtrl::SaveBitmap(item, "", rect, nullptr)) {
      state.SkipWithError("no off-screen OpenGL");
      return;
    }
    benchmark::DoNotOptimize(item.m_arImage.data());
  }
  // Reached only when all snapshots succeeded; it reports the size of the last image.
  state.counters["bytes"] = static_cast<double>(item.m_arImage.size());
}
BENCHMARK(BM_Snapshot4096)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
