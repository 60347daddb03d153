#pragma once
// Mesh solid: a list of polygon faces drawn flat in plan and shaded in 3-D. This is
// the part the entity model needs (fills of polylines and texts, planar walls); the
// solid builders and its archive record come with the solids library later.
#include <string>
#include "QuorView/JFace3dArray.h"
#include "QuorView/JImage.h"
#include "QuorView/JMatrix.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/JVector.h"
#include "QuorView/QuorViewExport.h"

class JPolyLine;

class QUORVIEW_EXPORT JSolid : public JImage {
 public:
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
  // Copies every field of other (the entity base included); nothing for null.
  void cloneData(const JSolid* other, int all);

  // Base reset, then faces and edge points emptied; placement and name stay.
  void Reset() override;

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
  // Transforms every face and edge point; the old display list is handed back.
  int transformBy(const JMatrix& m) override;

  // Replaces the faces by the planar region bounded by outline (arcs divided by
  // smooth pieces per turn, pieces no longer than smoothLen). 0 when the outline
  // gives no triangle.
  int CreatePlane(JPolyLine* outline, double smooth, double smoothLen);

  // Placement: pending translation and rotation/scale of the mesh (the stored
  // vertices are what is drawn and boxed); the 3-D view applies the angles (radians)
  // and scale factors when it calls the compiled list.
  JPoint3d m_ptPosition;
  JMatrix m_Matrix;
  JVector m_vStore1;
  JVector m_vStore2;
  // Free name of the solid.
  std::string m_sName;
  JFace3dArray m_Faces;
  // Segment ends, in pairs, drawn over the mesh.
  JPoint3dArray m_EdgePoints;
  double m_dAngleX = 0.0;
  double m_dAngleY = 0.0;
  double m_dAngleZ = 0.0;
  double m_dScaleX = 1.0;
  double m_dScaleY = 1.0;
  double m_dScaleZ = 1.0;
  // What the mesh was generated from: −1 a free mesh, 0 a plane outline.
  int m_nKind = -1;
};
