#pragma once
// The polyline entity: an ordered list of 3-D vertices joined by straight segments or
// circular arcs (bulges), open or closed, thin, of constant width or with a start and
// end width per segment, optionally filled. The working curve of the whole suite.
//
// Segments: with n vertices segment i (0 <= i <= n-2) runs from vertex i to vertex
// i+1; a closed or filled polyline whose last vertex differs from its first has a
// closing segment n-1 back to vertex 0. Parameters along the polyline are segment
// index plus the fraction of that segment, so the end parameter is the segment count:
// n-1 for an open polyline, n for one with a closing segment.
#include <string>
#include <vector>

#include "QuorStd/CDoubleArray.h"
#include "QuorView/JCurve.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "QuorView/QuorViewExport.h"

class JDatabase;
class JMatrix;
class JRect;
class JBoundingBox;
namespace plat {
class CArchive;
class CDC;
}  // namespace plat

class QUORVIEW_EXPORT JPolyLine : public JCurve {
  PLAT_DECLARE_SERIAL(JPolyLine)

 public:
  // Record version written by ESerialize; records above it are refused.
  static constexpr int kRecordVersion = 4;
  // Vertex and bulge lists never grow past this many entries through index writes
  // (setPointAt, setBulgeAt, handles), and one write never pads more than
  // kMaxIndexGrowth entries: scripts pass indexes straight through.
  static constexpr int kMaxVertices = 1 << 22;
  static constexpr int kMaxIndexGrowth = 1 << 16;

  // ---- registration and life cycle ----
  static std::string desc();  // "POLYLINE"
  static void RxInit();

  JPolyLine();
  JPolyLine(JPoint3dArray& points, CDoubleArray& bulges, int closed, double width,
            std::string layer, double ltScale);
  JPolyLine(JPoint3dArray& points, int closed, double width, std::string layer, double ltScale);
  // Conversion from a line, arc, circle, polyline or solid; anything else (or null)
  // gives an empty polyline that keeps the source's base properties.
  explicit JPolyLine(JImage* source);
  JPolyLine(const JPolyLine& other);
  JPolyLine& operator=(const JPolyLine& other);
  ~JPolyLine() override;

  JImage* clone() const override;
  std::string IsA() const override;

  // ---- queries ----
  int numVerts() const;
  int isValid() const;  // at least two vertices
  int getPointAt(int i, JPoint3d& p) const;
  JPoint3d getPointAt(int i) const;
  int getBulgeAt(int i, double& b) const;
  double getBulgeAt(int i) const;
  // With pad non-zero, zeros are appended up to one bulge per vertex.
  CDoubleArray getBulges(int pad) const;
  int getPointStart(JPoint3d& p) const override;
  // The first vertex when the closed flag is set, else the last.
  int getPointEnd(JPoint3d& p) const override;
  JPoint3d getPointStart() const;
  JPoint3d getPointEnd() const;
  // With close non-zero a closed or filled ring gets its first vertex again at the end.
  JPoint3dArray GetPoints(int close) const;
  int isClosed() override;
  double GetPatternAngle() const;
  double GetPatternScale() const;

  // ---- editing ----
  int addVertexAt(JPoint3d p, double bulge);
  int addVertexAt(int i, JPoint3d p, double bulge);
  int addVertexAt(JPoint3dArray points, CDoubleArray bulges);
  int setPointAt(int i, JPoint3d p);
  int setBulgeAt(int i, double b);
  int setPointStart(JPoint3d p) override;
  int setPointEnd(JPoint3d p) override;
  int removeVertexAt(int i);
  void setClosed(int c);
  void setWidth(double w);
  void setElevation(double z);
  void regular();
  void reverse();
  int removeSameVertex();

  // ---- archive ----
  int ESerialize(plat::CArchive& ar) override;

  // ---- explosion and width outlines ----
  // One line or arc per segment (arcs non-zero), or lines through the smoothed points.
  virtual JImageArray explode(int arcs) const;
  // Adds the outline (and with withFill its fill) to db and refreshes the cached
  // box and rectangle from db's whole list. Returns 1.
  int explodeWidth(JDatabase& db, int withFill);
  // No width anywhere: explodeWidth gives the centre line's lines and arcs (and the fill
  // of a filled one), never an outline.
  bool isThin() const;
  // Outline and fill as an entity list.
  JImageArray explode() override;
  // Unit normal of the plane of segment points[i-1]..points[i].
  JVector GetVector(JPoint3dArray points, int i) const;

  // ---- measurement ----
  int getEndParam(double& param) const override;
  int getEndDist(double& length, int option) const override;
  using JCurve::getEndDist;
  int getDistAtPoint(const JPoint3d& p, double& dist, int option) const override;
  virtual int getDistAtPoint(const JPoint3d& p, JPoint3d& closest, double& dist, double& param,
                             int option) const;
  int getPointAtDist(double dist, JPoint3d& p, int option) const override;
  int getParamAtPoint(const JPoint3d& p, double& param) const override;
  virtual int getParamAtPoint(const JPoint3d& p, JPoint3d& closest, double& param) const;
  int getPointAtParam(double param, JPoint3d& p) const override;
  int getClosestPoint(const JPoint3d& p, JPoint3d& closest, int option) const override;
  // The segment nearest p (its index), or with useVertices the nearest vertex when no
  // segment has its foot on it; -1 when nothing was found.
  virtual int getClosestPointTo(const JPoint3d& p, JPoint3d& closest, double& dist, int useVertices,
                                int option) const;
  static int getClosestPointTo(JImageArray& pieces, const JPoint3d& p, JPoint3d& closest,
                               double& dist, int option);
  static int getClosestPointTo(const JPoint3dArray& points, const JPoint3d& p, JPoint3d& closest,
                               double& dist, int option);

  // ---- properties, text form, handles, intersections ----
  std::string GetDataToString() override;
  int SetDataByString(const std::string& text) override;
  int SetEnt(const std::string& key, const std::string& value) override;
  std::string GetEnt(const std::string& key) override;
  int GetHandleCount() override;
  JPoint3d GetHandle(int i) override;
  JCursor GetHandleCursor(int i) override;
  void MoveHandleTo(int i, JPoint3d p) override;
  void MoveTo(const JRect& r) override;
  int transformBy(const JMatrix& m) override;
  int Intersects(const JRect& r) override;
  JPoint3dArray Inter(JImage* other, int mode) override;
  // The drawing point list: smoothed (a, b) or the vertices; closed rings repeat
  // their first point.
  JPoint3dArray GetPoint(int smooth, double a, double b) const;
  int InitNormalByPoints();

  // ---- drawing and rendering ----
  int Draw(plat::CDC* dc, JPoint3d base, double scale, int colourOption) override;
  bool IsFilledArea() const override;
  void Render(JPoint3d base, JBoundingBox& box, unsigned long flags, int colourOption) override;
  JRect GetRect() override;
  JBoundingBox GetBox() override;

  // ---- merging, breaking, smoothing, offset (polyedit) ----
  // Joins the curves of list end to end (ends within tolerance meet) into as few
  // polylines as possible and closes those whose ends meet. Entities that are not
  // curves stay in list untouched. With keepErased the joined-in polylines are also
  // returned, marked erased.
  static void MergePline(JImageArray& list, double tolerance, int keepErased);
  // Appends the pieces of this polyline cut at points (sorted along it) to out.
  int BreakPline(JImageArray& out, JPoint3dArray& points);
  // Points along the polyline, arcs divided into about count pieces per turn and
  // pieces no longer than length (at most quorview::kMaxCurveSegments per arc); each
  // point's sID names the segment it came from.
  // The const form does the work; the override (the curve interface's form) calls it.
  JPoint3dArray GetSmoothPoint(double count, double length) const;
  JPoint3dArray GetSmoothPoint(double count, double length) override;
  virtual void Smooth(double count, double length);
  void MergeSmoothPoint(double maxLength);
  // Moves every segment sideways (positive: to the left seen along the normal).
  int Offset(double distance);
  // Segment i moves by factor × its start and end distance (factor × width where
  // missing); a segment that turns back on itself and an arc that collapses drop out.
  int Offset(CDoubleArray& startDistances, CDoubleArray& endDistances, double factor,
             double width);
  // Joins consecutive curve pieces at their crossing (or by a connecting line where
  // the joint's end and start values differ).
  int LinkCurve(JImageArray& pieces, CDoubleArray& startValues, CDoubleArray& endValues);
  // ---- end polyedit ----

  // ---- members ----
  JPoint3dArray m_Points;
  CDoubleArray m_Bulges;
  int m_bClosed = 0;
  // Entry 0 doubles as the hatch pattern angle.
  CDoubleArray m_StartWidths;
  // Entry 0 doubles as the hatch pattern scale.
  CDoubleArray m_EndWidths;
  int m_bFill = 0;
  // Empty or "solid": solid fill; else a hatch pattern name; edge mode 3: image file.
  std::string m_sHatch;
  // 0 outline and fill; 1 wide: fill only; 2 wide: outline only; 3 textured image fill.
  int m_nEdge = 0;
  // Carried, copied and stored; nothing here interprets them.
  std::vector<std::string> m_saExtra;
  std::string m_sExtra;

 private:
  // Pieces of explode(arcs) with the segment index of each piece.
  JImageArray explodeSegments(int arcs, std::vector<int>* segments) const;
  // The merged outline of a polyline with widths (its two sides and end caps).
  JImageArray widthOutline();
  // Extent of what explodeWidth(db, 0) puts out, measured without building entities
  // where the centre line is what counts.
  JBoundingBox centreLineBox() const;
  void measureExtent();
  // Number of segments including a closing one: the end parameter.
  int segmentCount() const;
  bool hasClosingSegment() const;
};
