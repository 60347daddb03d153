#pragma once
// Mesh solid: a list of polygon faces drawn flat in plan and shaded in 3-D. This is
// the part the entity model needs (fills of polylines and texts, planar walls); the
// solid builders and its archive record come with the solids library later.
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

class JPolyLine;

class QUORVIEW_EXPORT JSolid : public JImage {
  PLAT_DECLARE_SERIAL(JSolid)

 public:
  // Record version written by ESerialize; 0 to this one are read.
  static constexpr int kRecordVersion = 4;

  JSolid();
  explicit JSolid(const JFace3dArray& faces);
  explicit JSolid(const JFace3d& face);
  explicit JSolid(const JVertexArray& vertices);
  JSolid(const JPoint3d& a, const JPoint3d& b, const JPoint3d& c);
  JSolid(const JSolid& other);
  ~JSolid() override;
  JSolid& operator=(const JSolid& other);

  // "SOLID".
  static std::string desc();
  // Registers "SOLID" with a factory of a default solid.
  static void RxInit();
  std::string IsA() const override;
  JImage* clone() const override;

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
  // Faces (front, then reversed unless transparent) into the entity's display list;
  // bit 0x100 of flags adds the edge lines.
  void Render(JPoint3d origin, JBoundingBox& box, unsigned long flags,
              int colourOption) override;
  // When selected: every face outlined in the selection colour, over everything.
  void RenderSelect(JPoint3d origin, JBoundingBox& box, unsigned long flags) override;
  // Transforms every face and edge point; the old display list is handed back.
  int transformBy(const JMatrix& m) override;

  // Replaces the faces by the planar region bounded by outline (arcs divided by
  // smooth pieces per turn, pieces no longer than smoothLen). 0 when the outline
  // gives no triangle.
  int CreatePlane(JPolyLine* outline, double smooth, double smoothLen);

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
  // What the mesh was generated from: −1 a free mesh, 0 a plane outline.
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
