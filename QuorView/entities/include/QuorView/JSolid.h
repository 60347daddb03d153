#pragma once
// Mesh solid: a list of polygon faces (position, normal, texture coordinate per
// vertex) with edge lines, a pending placement, texture mapping, and the description
// of the primitive it was built from. Drawn flat in plan and shaded in 3-D; built by
// the primitive, extrusion, revolution and loft builders; described to the CAD side
// by primitive descriptor lines.
#include <string>
#include "QuorStd/BillRecord.h"
#include "QuorStd/CDoubleArray.h"
#include "QuorStd/CIntArray.h"
#include "QuorView/JFace3dArray.h"
#include "QuorView/JImage.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JRect.h"
#include "QuorView/JVector.h"
#include "QuorView/QuorViewExport.h"

class JImageArray;
class JPolyLine;
class JVertex;

class QUORVIEW_EXPORT JSolid : public JImage {
  PLAT_DECLARE_SERIAL(JSolid)

 public:
  // Record version written by ESerialize; 0 to this one are read.
  static constexpr int kRecordVersion = 4;
  // The display mode "网格" alone (no texture, no material): the plan view draws the
  // edges of the faces instead of filling them, as drawings show their 3-D faces.
  static constexpr int kMeshOnly = 0x100;
  static constexpr int kMeshOnlyMask = 0x111;

  JSolid();
  explicit JSolid(const JFace3dArray& faces);
  explicit JSolid(const JFace3d& face);
  explicit JSolid(const JVertexArray& vertices);
  JSolid(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c);
  JSolid(const JSolid& other);
  ~JSolid() override;
  // Copies every field, the base entity's included.
  JSolid& operator=(const JSolid& other);

  // "SOLID".
  static std::string desc();
  // Registers "SOLID" with a factory of a default solid.
  static void RxInit();
  std::string IsA() const override;
  JImage* clone() const override;
  using JImage::cloneData;
  // A full copy of other (all does not narrow it); nothing for null.
  void cloneData(const JSolid* other, int all);

  // Base reset, then faces and edge points emptied; placement and name stay.
  void Reset() override;

  // Base record, position, version, position, placement, name, faces, then by version
  // kind, integer list, parameters, bill, stored vectors, edge points, texture
  // rectangle and angle. 0 for a version outside 0..4 or a failing part.
  int ESerialize(plat::CArchive& ar) override;

  int GetFaceCount() override;
  // Box of the stored vertices; the placement does not enter it. Also refreshes the
  // cached box and plan rectangle.
  JBoundingBox GetBox() override;
  JRect GetRect() override;

  // Each face filled and outlined in the entity colour; 0 for a null device.
  int Draw(plat::CDC* dc, JPoint3d origin, double scale, int colourOption) override;
  // Faces (front, then reversed unless transparent) into the entity's display list,
  // with the database's material or texture; bit 0x100 of flags adds the edge lines.
  void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags,
              int colourOption) override;
  // Position, then turns about x, y and z, then the scale factors.
  void PushPlacement(JRenderer& r) const override;
  // When selected: every face outlined in the selection colour, over everything.
  void RenderSelect(JPoint3d origin, JBoundingBox& box, unsigned long flags) override;
  // Transforms every face and edge point; the old display list is handed back.
  int transformBy(const JMatrix& m) override;

  // "SOLID=|=x,y,z" of the position point; reading sets only that point.
  std::string GetDataToString() override;
  int SetDataByString(const std::string& text) override;
  // The faces' description lines.
  virtual void List(std::vector<std::string>& lines);
  // VEC_CAL, REVERSE, TEXRECT, TEXANGLE, NAME, KIND; other keys go to the base.
  int SetEnt(const std::string& key, const std::string& value) override;
  std::string GetEnt(const std::string& key) override;
  // Handle 0 is the position point; the others are the base's.
  JPoint3d GetHandle(int i) override;
  JCursor GetHandleCursor(int i) override;
  // 1 when the window (either drawing direction) contains the cached plan rectangle.
  int Intersects(const JRect& r) override;
  void MoveTo(const JRect& r) override;
  void MoveHandleTo(int i, JPoint3d p) override;
  // Vertex by its index through all faces, or by face and vertex; which selects the
  // position, normal (1) or texture coordinate (2). 0 (out unchanged) out of range.
  int getVertexAt(int index, JPoint3d& out, int which) const;
  int getVertexAt(int face, int vertex, JPoint3d& out, int which) const;

  // ---- single faces, edge lines, plane faces, placement ----
  // Appends a copy of the face and grows the box; the new face's index.
  int AddFace(const JFace3d& face);
  int AddFace(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c);
  // Appends the segment unless the same ordered pair is already there.
  void AddEdge(const JPoint3d& a, const JPoint3d& b);
  void AddEdge(const JPoint3dArray& chain);
  // Every consecutive pair appended, without the duplicate test.
  void AddEdge(const JVertexArray& chain);
  // Adds the planar region bounded by outline (arcs divided by the smoothing pair) and
  // its outline as edge lines; kind becomes 0. 0 when the outline gives no face (null,
  // fewer than three distinct points, no plane, not finite).
  int CreatePlane(JPolyLine* outline, double smooth, double smoothLen);
  void SortVertexByVector();
  // Moves the placement matrix, then the position point into faces and edge points.
  void TransFace2Position();

  // ---- face building ----
  // The point of the primitive surface (kind and parameters) at (u, v).
  JVertex PointAtPara(double u, double v) const;
  // The surface ring along u at v = 0 from a to exactly b in n divisions; empty for
  // non-finite input or no division.
  JVertexArray AddVertex(double a, double b, double n) const;
  // Polygon form: the ring triangulated and appended, its outline as edge lines.
  // The number of faces added.
  int AddFace(double a, double b, double n);
  // Band form: the u-v grid on the surface, two triangles a cell, named
  // "name;u;v;0|1". Returned, not appended.
  JFace3dArray AddFace(double u0, double u1, double v0, double v1, double nu, double nv,
                       const std::string& name) const;
  // Outline form: one face of the points (triangulate 0) or its triangles.
  JFace3dArray AddFace(const JPoint3dArray& pts, int triangulate) const;
  // One face per three (four) points, appended and returned.
  JFace3dArray Add3PtFace(const JPoint3dArray& pts);
  JFace3dArray Add4PtFace(const JPoint3dArray& pts);
  // Sweep form: the outline moved along the path (both closed in place, the path
  // only when openPath is 0); the side triangles are returned. Empty when either has
  // fewer than two points.
  JFace3dArray AddFace(JPoint3dArray& outline, JPoint3dArray& path, int openPath) const;
  // Appends copies of the other solid's faces and edge points.
  void AddSolid(const JSolid* other);
  // Side triangles between outlines a and b, named "text1;i;text2;0|1", with rib edges.
  void LinkFace(const JPoint3dArray& a, const JPoint3dArray& b, int nearest,
                const std::string& text1, const std::string& text2, int flag = 0);
  // Caps ("start", "end") and walls through the polyline sections; 0 with fewer than
  // two polylines.
  int Lofted(JImageArray& sections, double smooth, double smoothLen, int nearest);

  // ---- primitives (each ends by baking the placement); 0 for degenerate input ----
  int CreateBox(double a, double b, double c, int mode = 0);
  int CreateCircle(double r, double smooth, double smoothLen);
  int CreateSphere(double r, double smooth, double smoothLen);
  int CreateCylinder(double r, double h, double smooth, double smoothLen);
  int CreateCone(double h, double r0x, double r0y, double r1x, double r1y, double smooth,
                 double smoothLen);

  // ---- extrusion and revolution; 0 when no solid results ----
  int CreateExtrude(JPolyLine* profile, double h, double angle, double smooth, double smoothLen);
  int CreateExtrude(JPolyLine* profile, JPoint3d from, JPoint3d to, double angle, double smooth,
                    double smoothLen);
  int CreateExtrude(JPolyLine* profile, JPolyLine* path, double angle, double smooth,
                    double smoothLen);
  int revolve(JPolyLine* profile, JPoint3d axisPoint, JVector axisDir, double sweep,
              double smooth, double smoothLen);
  // Meeting point of two lines (point and direction); 0 when parallel or skew.
  static int LineInter(JPoint3d& out, const JPoint3d& p1, const JVector& d1, const JPoint3d& p2,
                       const JVector& d2);

  // ---- primitive descriptors for the CAD side ----
  static std::string GetPFO_Region(const CIntArray& ids, const std::string& layer, int colour,
                                   double smooth, double smoothLen);
  static std::string GetPFO_Extrude(const JPoint3d& at, const CIntArray& ids, double h,
                                    double angle, const std::string& layer, int colour,
                                    double smooth, double smoothLen);
  static std::string GetPFO_ExtrudeAlongPath(const JPoint3d& at, const CIntArray& ids, int pathId,
                                             double angle, const std::string& layer, int colour,
                                             double smooth, double smoothLen);
  static std::string GetPFO_Revolve(const JPoint3d& at, const CIntArray& ids,
                                    const JPoint3d& axisPoint, const JVector& axisDir,
                                    double sweep, const std::string& layer, int colour,
                                    double smooth, double smoothLen);
  static std::string GetPFO_Lofted(const CIntArray& ids, const CIntArray& ids2, int pathId,
                                   double number, const std::string& layer, int colour,
                                   double smooth, double smoothLen);
  static std::string GetPFO_Box(const JPoint3d& at, double x, double y, double h,
                                const std::string& layer, int colour);
  static std::string GetPFO_Frustum(const JPoint3d& at, double h, double r0x, double r0y,
                                    double r1x, double r1y, const std::string& layer, int colour,
                                    double smooth, double smoothLen);
  static std::string GetPFO_Sphere(const JPoint3d& at, double r, const std::string& layer,
                                   int colour, double smooth, double smoothLen);

  // Placement: pending translation and rotation/scale of the mesh; the stored
  // vertices are what is drawn and boxed.
  JPoint3d m_ptPosition;
  JMatrix m_Matrix;
  // Carried and stored only.
  JVector m_vStore1;
  JVector m_vStore2;
  // Free name of the solid.
  std::string m_sName;
  JFace3dArray m_Faces;
  // Segment ends, in pairs, drawn over the mesh.
  JPoint3dArray m_EdgePoints;
  // The part of the texture-coordinate plane mapped onto the whole image, and the
  // rotation applied to texture coordinates before that mapping.
  JRect m_TexRect;
  double m_dTexAngle = 0.0;
  // What the mesh was generated from: −1 a free mesh, 0 a plane outline, 1 disc,
  // 2 elliptic disc, 4 sphere, 5 ellipsoid, 6 cylinder wall, 7 elliptic frustum wall,
  // 10 extrusion, 11 revolution.
  int m_nKind = -1;
  // Carried and stored for the solid builders.
  CIntArray m_IntArray;
  CDoubleArray m_Params;
  BillRecord m_SolidBill;
  // Rotation about x, y, z (radians) and scale factors that the 3-D view applies
  // around the compiled list; not stored.
  double m_dAngleX = 0.0;
  double m_dAngleY = 0.0;
  double m_dAngleZ = 0.0;
  double m_dScaleX = 1.0;
  double m_dScaleY = 1.0;
  double m_dScaleZ = 1.0;
};
