// Primitive solids: box, disc, sphere, cylinder and elliptic frustum, built about the
// local origin and then placed by the solid's pending placement.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "QuorView/CGeometry3D.h"
#include "QuorView/JCircle.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"

namespace {

// Builds the primitive bodies as faces and edges in local coordinates, then has TransFace2Position
// carry them to their place, which is why that call comes last. Dimensions are checked first, and
// a refusal returns 0. Curved shapes get their facet count from TurnCount, and the caps and wall
// of one body share that count so their rims meet. Cylinders and frusta are put together from
// temporary solids merged by AddSolid. The box is centred on the origin, while cylinder and
// frustum stand on z = 0 and rise to h.
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTol = 1e-5;

bool AllFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Pieces of a full turn at radius r for the smoothing pair; 0 when none can be had.
int TurnCount(double r, double smooth, double smoothLen) {
  double step = 0;
  const int n = JCircle::GetSmoothPreAng(step, r, 0, kTwoPi, smooth, smoothLen);
  return n > 0 ? n : 0;
}

}  // namespace

int JSolid::CreateBox(double a, double b, double c, int mode) {
  if (!AllFinite({a, b, c})) return 0;
  m_Params.clear();
  m_Params.push_back(a);
  m_Params.push_back(b);
  m_Params.push_back(c);
  if (mode == 0) {
    const double x = a / 2, y = b / 2, z = c / 2;
    // Corners 0 to 3 run counter-clockwise round the bottom seen from above, and 4 to 7 repeat
    // them on top, so p[i + 4] stands over p[i]. For a = 2, b = 4, c = 6, p[6] is (1, 2, 3).
    const JPoint3d p[8] = {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z},
                           {-x, -y, z},  {x, -y, z},  {x, y, z},  {-x, y, z}};
    struct Side {
      int c[4];
      JPoint3d n;
    };
    // Corners are listed counter-clockwise seen from outside, so the winding agrees with the
    // stated normal: 0, 1, 5, 4 goes along +x and then up, which gives -y. Reversing a row would
    // turn that side inwards.
    const Side sides[6] = {{{4, 5, 6, 7}, {0, 0, 1}},  {{0, 3, 2, 1}, {0, 0, -1}},
                           {{0, 1, 5, 4}, {0, -1, 0}}, {{2, 3, 7, 6}, {0, 1, 0}},
                           {{0, 4, 7, 3}, {-1, 0, 0}}, {{1, 2, 6, 5}, {1, 0, 0}}};
    for (const Side& s : sides) {
      JVertexArray chain;
      for (int k : s.c) chain.Add(JVertex(p[k], s.n));
      m_Faces.TriangleProcess(chain, 0);
    }
    SortVertexByVector();
    m_Faces.ResetNormal(0);
    TransFace2Position();
    return 1;
  }
  // Lofted box: two rectangles, bottom first, each turned to run the other way.
  JImageArray outlines;
  for (double zc : {-c / 2, c / 2}) {
    JPoint3dArray rect = CGeometry3D::rectpt(JPoint3d(0, 0, zc), a, b, 0);
    rect.reverse();
    CDoubleArray bulges;
    outlines.Add(new JPolyLine(rect, bulges, 1, -1, "", 1));
  }
  const int ok = Lofted(outlines, 24, 1, 1);
  TransFace2Position();
  return ok;
}

int JSolid::CreateCircle(double r, double smooth, double smoothLen) {
  if (!AllFinite({r, smooth, smoothLen}) || r <= 0) return 0;
  m_Params.clear();
  m_Params.push_back(r);
  const int count = TurnCount(r, smooth, smoothLen);
  if (count <= 0) return 0;
  m_Faces.RemoveAll();
  m_nKind = 1;
  // The call carries no radius, so m_Params must hold it before this line.
  AddFace(0.0, kTwoPi, static_cast<double>(count));
  TransFace2Position();
  return 1;
}

int JSolid::CreateSphere(double r, double smooth, double smoothLen) {
  if (!AllFinite({r, smooth, smoothLen}) || r <= 0) return 0;
  const int count = TurnCount(r, smooth, smoothLen);
  if (count <= 0) return 0;
  m_nKind = 4;
  m_Params.clear();
  m_Params.push_back(r);
  m_Faces.RemoveAll();
  // The overshoot of 1e-5 past each end closes the seams.
  const JFace3dArray band = AddFace(-0.00001, kTwoPi + 0.00001, -(M_PI / 2 + 0.00001),
                                    M_PI / 2 + 0.00001, count, count, "");
  for (int f = 0; f < band.GetSize(); ++f) AddFace(band[f]);
  SortVertexByVector();
  TransFace2Position();
  return 1;
}

int JSolid::CreateCylinder(double r, double h, double smooth, double smoothLen) {
  if (!AllFinite({r, h, smooth, smoothLen}) || r <= 0 || h <= 0) return 0;
  m_Params.clear();
  const int count = TurnCount(r, smooth, smoothLen);
  if (count <= 0) return 0;
  m_Faces.RemoveAll();

  // Sets the dimensions and kind of a part before AddFace is called on it, since the AddFace
  // arguments carry no radius.
  auto part = [&](int kind) {
    JSolid s;
    s.m_Params = {r, h};
    s.m_nKind = kind;
    return s;
  };
  JSolid top = part(1);
  top.AddFace(0.0, kTwoPi, static_cast<double>(count));
  // The cap is made in the plane z = 0, so it has to be raised by h before the merge.
  JMatrix lift;
  lift.Translation(JPoint3d(), JPoint3d(0, 0, h));
  top.transformBy(lift);
  AddSolid(&top);

  JSolid wall = part(6);
  // One strip in height and count pieces round, as in the caps. This form of AddFace returns the
  // faces of the strip, and the loop stores them one at a time.
  const JFace3dArray band = wall.AddFace(0.0, kTwoPi, 0.0, h, count, 1, "");
  for (int f = 0; f < band.GetSize(); ++f) wall.AddFace(band[f]);
  wall.SortVertexByVector();
  AddSolid(&wall);

  JSolid bottom = part(1);
  bottom.AddFace(0.0, kTwoPi, static_cast<double>(count));
  // Half a turn about x takes (x, y, 0) to (x, -y, 0) and points the normal down. The round
  // outline maps onto itself, so the disc still closes the wall at z = 0.
  JMatrix turn;
  turn.Rotating(JVector(1, 0, 0, 0), -M_PI);
  bottom.transformBy(turn);
  AddSolid(&bottom);

  AddEdge(JPoint3d(-r, 0, 0), JPoint3d(-r, 0, h));
  AddEdge(JPoint3d(r, 0, 0), JPoint3d(r, 0, h));
  AddEdge(JPoint3d(0, -r, 0), JPoint3d(0, -r, h));
  AddEdge(JPoint3d(0, r, 0), JPoint3d(0, r, h));
  TransFace2Position();
  return 1;
}

int JSolid::CreateCone(double h, double r0x, double r0y, double r1x, double r1y, double smooth,
                       double smoothLen) {
  // No height, a negative radius or a non-finite value has no frustum: the wall would
  // divide by the height or come out inside out.
  if (!AllFinite({h, r0x, r0y, r1x, r1y, smooth, smoothLen}) || h <= 0) return 0;
  if (r0x < 0 || r0y < 0 || r1x < 0 || r1y < 0) return 0;
  // The widest radius sets the one count used for both caps and the wall. With r0x = r0y = 5 and
  // r1x = r1y = 0, it is the count of a circle of radius 5.
  const double rMax = std::max({r0x, r0y, r1x, r1y});
  if (rMax <= kTol) return 0;
  const int count = TurnCount(rMax, smooth, smoothLen);
  if (count <= 0) return 0;
  m_Faces.RemoveAll();

  // A cap is made when either semi-axis is above 1e-5; the tip of a pointed cone has no area and
  // gets none.
  if (std::max(r1x, r1y) > kTol) {
    JSolid top;
    top.m_Params = {r1x, r1y};
    top.m_nKind = 2;
    top.AddFace(0.0, kTwoPi, static_cast<double>(count));
    JMatrix lift;
    lift.Translation(JPoint3d(), JPoint3d(0, 0, h));
    top.transformBy(lift);
    top.m_Faces.SetPos("end", "", "", "");
    AddSolid(&top);
  }
  JSolid wall;
  wall.m_Params = {h, r0x, r0y, r1x, r1y};
  wall.m_nKind = 7;
  const JFace3dArray band = wall.AddFace(0.0, kTwoPi, 0.0, h, count, 1, "wall");
  for (int f = 0; f < band.GetSize(); ++f) wall.AddFace(band[f]);
  AddSolid(&wall);
  if (std::max(r0x, r0y) > kTol) {
    JSolid bottom;
    bottom.m_Params = {r0x, r0y};
    bottom.m_nKind = 2;
    bottom.AddFace(0.0, kTwoPi, static_cast<double>(count));
    // This cap is turned over in place: the normals face down and the outline is reversed with
    // them.
    bottom.m_Faces.reverseNormal();
    bottom.m_EdgePoints.reverse();
    bottom.m_Faces.SetPos("start", "", "", "");
    AddSolid(&bottom);
  }
  // These lines join matching quarter points of the two ends. With a zero upper radius they meet
  // at the apex (0, 0, h).
  AddEdge(JPoint3d(-r0x, 0, 0), JPoint3d(-r1x, 0, h));
  AddEdge(JPoint3d(r0x, 0, 0), JPoint3d(r1x, 0, h));
  AddEdge(JPoint3d(0, -r0y, 0), JPoint3d(0, -r1y, h));
  AddEdge(JPoint3d(0, r0y, 0), JPoint3d(0, r1y, h));
  TransFace2Position();
  return 1;
}
