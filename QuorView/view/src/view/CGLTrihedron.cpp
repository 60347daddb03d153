// The axis tripod. Labels are stroked, so the tripod needs no font of the context.
#include "QuorView/CGLTrihedron.h"

#include <cmath>

#include "QuorView/JRenderer.h"
#include "core/AngleConst.h"

namespace {

using quorview::kPi;

// A point of a unit frame: u along the axis, (a, b) across it.
struct Frame {
  int axis;  // 0 x, 1 y, 2 z
  // Permutes (u, a, b) cyclically into x, y, z. Each axis thus gets a right-handed frame, and one
  // cone routine serves all three.
  void Vertex(JRenderer* r, const JPoint3d& o, double u, double a, double b) const {
    if (axis == 0) r->Vertex(o.x + u, o.y + a, o.z + b);
    else if (axis == 1) r->Vertex(o.x + b, o.y + u, o.z + a);
    else r->Vertex(o.x + a, o.y + b, o.z + u);
  }
};

// A cone along the axis from base (u0) to tip (u0 + height), as lines of 10 slices and
// 10 stacks.
void Cone(JRenderer* r, const Frame& f, const JPoint3d& o, double u0, double radius,
          double height) {
  constexpr int kSlices = 10, kStacks = 10;
  // First the slanted lines, one from each point of the base ring to the tip.
  r->Begin(JRenderer::Lines);
  for (int i = 0; i < kSlices; ++i) {
    const double t = 2 * kPi * i / kSlices;
    f.Vertex(r, o, u0, radius * std::cos(t), radius * std::sin(t));
    f.Vertex(r, o, u0 + height, 0, 0);
  }
  r->End();
  for (int k = 0; k < kStacks; ++k) {
    // Rings shrink linearly towards the tip: ring 0 has the full radius, ring 9 a tenth of it. The
    // tip itself gets no ring, as that would be a single point.
    const double rad = radius * (1.0 - static_cast<double>(k) / kStacks);
    const double u = u0 + height * k / kStacks;
    r->Begin(JRenderer::LineLoop);
    for (int i = 0; i < kSlices; ++i) {
      const double t = 2 * kPi * i / kSlices;
      f.Vertex(r, o, u, rad * std::cos(t), rad * std::sin(t));
    }
    r->End();
  }
}

// A stroked capital letter of height h centred on c in the x-y plane.
void Letter(JRenderer* r, char ch, const JPoint3d& c, double h) {
  const double w = h * 0.6;
  // Letters are described in a unit square from -0.5 to 0.5 and scaled here to width and height.
  auto v = [&](double x, double y) { r->Vertex(c.x + x * w, c.y + y * h, c.z); };
  r->Begin(JRenderer::Lines);
  if (ch == 'X') {
    v(-0.5, -0.5), v(0.5, 0.5), v(-0.5, 0.5), v(0.5, -0.5);
  } else if (ch == 'Y') {
    // Lines takes its vertices in pairs, so a point shared by two strokes is given twice.
    v(-0.5, 0.5), v(0, 0), v(0.5, 0.5), v(0, 0), v(0, 0), v(0, -0.5);
  } else {
    // Any character other than X and Y ends up here and is drawn as a Z.
    v(-0.5, 0.5), v(0.5, 0.5), v(0.5, 0.5), v(-0.5, -0.5), v(-0.5, -0.5), v(0.5, -0.5);
  }
  r->End();
}

}  // namespace

CGLTrihedron::CGLTrihedron() = default;

CGLTrihedron::CGLTrihedron(double size) : m_dSize(size) { ComputeBoundLimits(); }

CGLTrihedron::CGLTrihedron(const CGLTrihedron& other) : JImage(other), m_dSize(other.m_dSize) {}

CGLTrihedron& CGLTrihedron::operator=(const CGLTrihedron& other) {
  if (this != &other) {
    JImage::operator=(other);
    m_dSize = other.m_dSize;
  }
  return *this;
}

CGLTrihedron::~CGLTrihedron() = default;

std::string CGLTrihedron::IsA() const { return "TRIHEDRON"; }

JImage* CGLTrihedron::clone() const { return new CGLTrihedron(*this); }

// Recomputed on request, because the default constructor and Copy set no box of their own.
JBoundingBox CGLTrihedron::GetBox() {
  ComputeBoundLimits();
  return m_Box;
}

// Carries over just the size and the id, unlike clone, which goes through the copy constructor and
// so through that of JImage.
CGLTrihedron* CGLTrihedron::Copy() const {
  auto* t = new CGLTrihedron();
  t->m_dSize = m_dSize;
  t->m_nId = m_nId;
  return t;
}

// A cube of half side m_dSize about the origin; the point at which the tripod is drawn does not
// enter into it.
void CGLTrihedron::ComputeBoundLimits() {
  m_Box = JBoundingBox(JPoint3d(-m_dSize, -m_dSize, -m_dSize), JPoint3d(m_dSize, m_dSize, m_dSize));
}

void CGLTrihedron::Display(JPoint3d o, unsigned long) { DefineDisplay(o); }

void CGLTrihedron::DefineDisplay(JPoint3d o) {
  // Without a current renderer nothing is drawn.
  JRenderer* r = JRenderer::Current();
  if (!r) return;
  const double s = m_dSize;
  r->Enable(JRenderer::Lighting, false);
  r->Enable(JRenderer::ColorMaterial, false);
  // With the depth test off, the tripod is not hidden by what was drawn before it, and its own
  // parts overlap in drawing order.
  r->Enable(JRenderer::DepthTest, false);
  r->Color(1, 1, 0, 1);
  // Proportions for size 100: the shaft ends at 40, the cone's tip is at 49, and the letter, 8
  // high, is centred at 50.
  Letter(r, 'X', JPoint3d(o.x + 0.5 * s, o.y, o.z), 0.08 * s);
  Letter(r, 'Y', JPoint3d(o.x, o.y + 0.5 * s, o.z), 0.08 * s);
  Letter(r, 'Z', JPoint3d(o.x, o.y, o.z + 0.5 * s), 0.08 * s);
  static const double colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    const Frame f{axis};
    r->Color(colours[axis][0], colours[axis][1], colours[axis][2], 1);
    r->Begin(JRenderer::Lines);
    f.Vertex(r, o, 0, 0, 0);
    f.Vertex(r, o, 0.4 * s, 0, 0);
    r->End();
    Cone(r, f, o, 0.4 * s, 0.027 * s, 0.09 * s);
  }
  r->Enable(JRenderer::DepthTest, true);
}
