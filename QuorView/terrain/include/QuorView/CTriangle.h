#pragma once
// The terrain model: a triangulated irregular network in plan over elevation points.
// Keeps the points, the faces (three 1-based point numbers each; slot 0 is a zero
// record), the faces around each point, a mirror elevation-point set, the border and
// result drawings and the working lists of the platform and slope computations.
// Elevation look-ups, the terrain text form, results and volumes, face splitting and
// platform faces are members too.
#include <map>
#include <memory>
#include <string>

#include "QuorStd/CDoubleArray2D.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/CIntArray2D.h"
#include "QuorView/JArray.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JElevationPoint.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JPoint3dTable.h"
#include "QuorView/JRect.h"
#include "QuorView/JVertexArray.h"
#include "QuorView/QuorViewExport.h"
#include "platform/CArray.h"

class JPolyLine;
class JSolid;
class JImage;
class JLine;
class JCurve;
class JArc;

// One face of a terrain model: three point numbers counted from 1.
struct TagTriangle {
  int32_t p1 = 0, p2 = 0, p3 = 0;
  TagTriangle() = default;
  TagTriangle(int a, int b, int c) : p1(a), p2(b), p3(c) {}
  int operator!=(const TagTriangle& o) const { return p1 != o.p1 || p2 != o.p2 || p3 != o.p3; }
  int operator==(const TagTriangle& o) const { return !(*this != o); }
};

// One triangle of a point triangulation (CTriangle3): three vertex numbers from 1.
struct dTriangle {
  int32_t p1 = 0, p2 = 0, p3 = 0;
  int operator!=(const dTriangle& o) const { return p1 != o.p1 || p2 != o.p2 || p3 != o.p3; }
};

// One vertex of a point triangulation.
struct dVertex {
  double x = 0, y = 0, z = 0;
  int operator!=(const dVertex& o) const { return x != o.x || y != o.y || z != o.z; }
};

namespace quor::terrain {
struct FaceIndex;
}

class QUORVIEW_EXPORT CTriangle {
 public:
  explicit CTriangle(JPoint3dArray& points);
  CTriangle(const CTriangle& other);
  CTriangle& operator=(const CTriangle& other);
  virtual ~CTriangle();

  // ---- network and triangulation ----
  int init(JPoint3dArray& points);
  void setElevationPoint();
  void getElevationPoint();
  // Empties points, vertices, faces, point-face lists, results and working lists
  // (the skip list, the border drawing and the settings stay).
  void clearFace();
  static bool InCircle(double xp, double yp, double x1, double y1, double x2, double y2, double x3,
                       double y3, double& xc, double& yc, double& r);
  int isValid(JPoint3d a, JPoint3d b, JPoint3d c);
  void addTopology(int point, int face);
  void addTopology();
  // Triangulates the terrain points (frame vertices of an earlier run are not taken
  // as points). Returns the face count, -1 without points, 0 when the points span no
  // area or lie beyond the range where circle and side tests are exact (m_sLastError
  // then says why).
  int Calculate();

  // ---- elevation look-up and text form ----
  // 1 with the elevation at p's plan position on the face that holds it (when none
  // does, a face it lies just outside, by a small share of the edge's length); 0 (z
  // unchanged) when no face is there.
  int CalculateZ(double& z, JPoint3d p);
  int CalculateZ(JFace3dArray& faces, double& z, JPoint3d p);
  std::string Save(int flag);
  // 1 when the text was read whole; 0 for a damaged text (m_sLastError says what;
  // the valid part is kept, the model stays consistent).
  int Load(const std::string& text, int flag);
  static bool PlaneZAt(double& z, JPoint3d a, JPoint3d b, JPoint3d c, JPoint3d p);
  // To be called after changing m_aFace or m_aPoint directly.
  void InvalidateFaceIndex();

  // ---- results, volumes, level ground ----
  JImage* GetResultImage(int slot, const std::string& typeName, JDatabase* db, int* created);
  int Draw2(JDatabase* db);
  JImageArray Draw0Elev1(JFace3dArray& faces, double level);
  static JVertex CalcTexture(JRect& src, JRect& dst, JPoint3d p);
  static JVertex CalcTexture(JVertex a, JVertex b, JVertex c, JPoint3d p);
  static double CalVol(JPoint3d a, JPoint3d b, JPoint3d c, double za, double zb, double zc);
  static double CalVol(JSolid* solid, double level);
  int GetLevelGroundH(JPoint3d& p1, JPoint3d& p2, JPoint3d& p3, int face, int fill);

  // ---- face splitting ----
  static int SplitFace1(JFace3dArray& out, JFace3d& face, double h);
  static JPolyLine* SplitFace2(JFace3d& face, double h);

  // ---- platform faces ----
  int SetAllFace(JSolid* solid);
  JFace3dArray GetAllFace();
  static int FindFaceIn(JFace3d& face, JPoint3dArray& outline, JRect& rect);
  static int FindFaceIn(JFace3d& face, JPoint3dTable& outlines, plat::CArray<JRect, JRect&>& rects);
  static CIntArray FindFaceIn(JFace3dArray& faces, JPoint3dTable& outlines,
                              plat::CArray<JRect, JRect&>& rects);
  static CIntArray FindFaceIn(JFace3dArray& faces, JPoint3dArray& outline, JRect& rect);
  static int RemoveFaceIn(JFace3dArray& faces, JPoint3dTable& outlines,
                          plat::CArray<JRect, JRect&>& rects);
  int isPtOnBorder(JPolyLine* border, JPoint3d p, JPoint3d& nearest, double& dist, double tol);
  JPolyLine* GetBorder(int id);
  JPoint3d GetBorderPt(int id, int i, int j);
  JPoint3d GetBorderPt(JPolyLine* border, int i, int j);

  // ---- profile points along curves ----
  // Profile of a line, arc or polyline over the faces: the curve's crossings with the
  // face edges at the edge elevation, and (unless nested or extend) the curve's vertex
  // points at the surface elevation; sort orders them along the curve. Always 1.
  int GetMiddlePt(JPoint3dArray& out, JCurve* curve, int sort, int extend, int nested);
  int GetMiddlePt(JPoint3dArray& out, JFace3dArray& faces, JCurve* curve, int sort, int extend,
                  int nested);
  // One terrain edge p-q against one curve; 1 when a crossing was added.
  int GetMiddlePt(JPoint3dArray& out, JLine* line, JPoint3d p, JPoint3d q, int extend);
  int GetMiddlePt(JPoint3dArray& out, JArc* arc, JPoint3d p, JPoint3d q, int extend);
  int GetMiddlePt(JPoint3dArray& out, JPolyLine* pline, JPoint3d p, JPoint3d q, int unused);
  // Elevation at p (in plan on the edge a-b) interpolated along the edge.
  static double GetEdgeZ(JPoint3d p, JPoint3d a, JPoint3d b);

  // ---- cut and fill slopes ----
  // One pass (fill non-zero: the fill pass) over the queued faces of the third result
  // solid: faces on the pass's side of the graded surface get their volume, crossing
  // faces are split into three pieces (queued, numbers appended to pieces) and give a
  // daylight piece in lines. Faces already in splitFaces are not split again, so one
  // list carried over several borders splits each face once. Always 1.
  int CalRampLine2(JFace3dArray& faces, CIntArray& pieces, CIntArray& splitFaces,
                   JImageArray& lines, int fill);
  // Split of a face with one corner (a) on or above the graded surface.
  JLine* CalRampBorder1p(CIntArray& pieces, JVertex a, JVertex b, JVertex c, double ga, double gb,
                         double gc, int fill);
  // Split of a face with two corners (a, b) on or above the graded surface.
  JLine* CalRampBorder2p(CIntArray& pieces, JVertex a, JVertex b, JVertex c, double ga, double gb,
                         double gc, int fill);
  // Crossing of the edge p1-p2 with the graded line q1-q2 above or below it: 0 none,
  // 1 written to out, 2 both ends on the graded surface.
  static int IntersectSection(JPoint3d& p1, JPoint3d& p2, JPoint3d& q1, JPoint3d& q2,
                              JPoint3d& out);
  // Joins the daylight pieces, extends them to the border and pairs each with its
  // stretch of border (appended to out). 1 when a pair uses a stretch, 0 when pairs use
  // the whole border, -1 when no pair was made.
  int CreateSlopeEnt(JImageArray& out, JImageArray& unused1, JPolyLine* border, JPolyLine* unused2,
                     JFace3dArray& unused3, JImageArray& lines, int unused4);

  // ---- data ----
  JPoint3dArray m_aPoint;
  JVertexArray m_aVertex;
  std::string m_sMaterial;
  JElevationPoint m_elevPoint;
  int m_nPoint = 0;
  double m_dMaxEdgeLen = 999999999.0;
  JDatabase m_dbBorder;
  CIntArray m_aCutFace;
  CDoubleArray2D m_aCutGround;
  CIntArray m_aFillFace;
  CDoubleArray2D m_aFillGround;
  CIntArray m_aSkipFace;
  std::map<int, int> m_mapCutGround;
  std::map<int, int> m_mapFillGround;
  int m_nFaceLast = 0;
  JDatabase m_dbResult;
  JArray<TagTriangle, TagTriangle&> m_aFace;
  CIntArray2D m_aTopology;
  std::string m_sLayerFace = "原始地形";
  double m_dFindRound = 50.0;
  double m_dCirSmooth = 48.0;
  double m_dCirMaxLen = 1.0;
  double m_dHhMaxLen = 3.0;
  // Where the three frame vertices of the last triangulation sit in m_aPoint (-1:
  // none), so that a later triangulation leaves them out.
  int m_nFrameAt = -1;
  // Why the last Calculate or Load failed or was incomplete; empty otherwise.
  std::string m_sLastError;

 private:
  CTriangle();
  // Number of points a face record may use: the real points, never the frame.
  int RealPointCount() const;
  const quor::terrain::FaceIndex& FaceIdx();
  // Passes over all faces read points in the faces' order, which jumps across the point
  // list: the corners of a face some way ahead are asked for early.
  static constexpr int kAhead = 8;
  void PrefetchCorners(int face, int last, int points) const {
    if (face > last) return;
    const TagTriangle& t = m_aFace[face];
    for (int p : {t.p1, t.p2, t.p3})
      if (p >= 1 && p <= points) __builtin_prefetch(&m_aPoint[p - 1]);
  }

  std::unique_ptr<quor::terrain::FaceIndex> m_pFaceIndex;
};
