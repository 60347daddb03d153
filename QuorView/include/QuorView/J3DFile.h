#pragma once
// Readers and writers of the 3-D exchange files (glTF and GLB, 3D Tiles, OBJ with MTL,
// STL) and the conversions between script variable tables and JSON. Static members
// only; every export triangulates faces through MeshTriangles.h.
#include <string>

#include "QuorStd/CIntArray.h"
#include "QuorView/QuorViewExport.h"

class JDatabase;

class QUORVIEW_EXPORT J3DFile {
 public:
  J3DFile() = delete;

  // ======== glTF and GLB, 3D Tiles, glTF import, JSON variable tables ========

  // ======== end of glTF, 3D Tiles and JSON ========



  // ======== OBJ and MTL, STL ========

  // ======== end of OBJ, MTL and STL ========
};
