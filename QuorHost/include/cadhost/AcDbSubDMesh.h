#pragma once
// A polygon mesh (faces of three or more corners) with optional vertex normals and
// texture points; turned into a solid when it closes, or a surface.
#include "cadhost/AcDbSurface.h"

class CADHOST_EXPORT AcDbSubDMesh : public AcDbMeshBody {
  ACRX_DECLARE_MEMBERS(AcDbSubDMesh)
 public:
  AcDbSubDMesh() = default;
  // Faces as a list of (corner count, corner indices...). Only level 0 (no smoothing).
  Acad::ErrorStatus setSubDMesh(const AcGePoint3dArray& vertexArray, const AcArray<int32_t>& indexArray,
                                int subDLevel);
  Acad::ErrorStatus setVertexNormalArray(const AcGeVector3dArray& normals);
  Acad::ErrorStatus setVertexTextureArray(const AcGePoint3dArray& textures);
  Acad::ErrorStatus getVertices(AcGePoint3dArray& vertices) const;
  Acad::ErrorStatus getFaceArray(AcArray<int32_t>& indexArray) const;
  Acad::ErrorStatus getVertexNormalArray(AcGeVector3dArray& normals) const;
  Acad::ErrorStatus getVertexTextureArray(AcGePoint3dArray& textures) const;
  Acad::ErrorStatus numOfVertices(int32_t& n) const;
  Acad::ErrorStatus numOfFaces(int32_t& n) const;
  int32_t subDLevel() const { return 0; }
  // A new solid when the faces close (corners at the same place joined); the mesh is
  // kept flat whatever the smoothing asked. eDegenerateGeometry when it does not close.
  Acad::ErrorStatus convertToSolid(bool bConvertAsSmooth, bool optimize, AcDb3dSolid*& solid) const;
  Acad::ErrorStatus convertToSurface(bool bConvertAsSmooth, bool optimize, AcDbSurface*& surface) const;

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override;
  // One 3-D face per face of three or four corners, triangles of larger ones.
  Acad::ErrorStatus subExplode(AcDbVoidPtrArray& entities) const override;
  const char* subclassName() const override { return "AcDbSubDMesh"; }

 private:
  Acad::ErrorStatus assign(const AcGePoint3dArray& vertexArray, const AcArray<int32_t>& indexArray);
  bool triangulate();
  std::vector<AcGePoint3d> m_points;
  std::vector<int32_t> m_faces;
  std::vector<AcGeVector3d> m_normals;
  std::vector<AcGePoint3d> m_textures;
};
