#pragma once
// Readers and writers of the 3-D exchange files (glTF and GLB, 3D Tiles, OBJ with MTL,
// STL) and the conversions between script variable tables and JSON. Static members
// only; every export triangulates faces through MeshTriangles.h.
#include <string>

#include "QuorStd/CIntArray.h"
#include "QuorView/QuorViewExport.h"

class JDatabase;
class JFace3dArray;
class JImage;
class JMaterialArray;
class JMatrix;
class JsonVar;
class JsonVarArray;
class obj_file;
struct JGLColor;
struct JMaterial;
namespace Json {
class Value;
}
namespace tinygltf {
class Model;
}

class QUORVIEW_EXPORT J3DFile {
 public:
  J3DFile() = delete;

  // ======== glTF and GLB, 3D Tiles, glTF import, JSON variable tables ========

  // Writes the entities named by ids (positions in the database's entity list; an empty
  // list is filled with all of them) as ".gltf" text (that extension in any case) or
  // binary GLB. Options: "progress", "top" (keep Z-up), "Z2Y" (default). 1 when a file
  // was written; 0 when nothing was exported, the person cancelled or writing failed.
  static int SaveGltfFile(const std::string& path, CIntArray& ids, JDatabase& db,
                          const std::string& options);
  // One mesh, material and node per exported solid, text or polyline; all data in
  // buffer 0. The ids exported, in order; empty when none or cancelled.
  static CIntArray BuildGltfModel(CIntArray& ids, JDatabase& db, tinygltf::Model& model,
                                  int z2y, int progress);
  // Items separated by "&": "progress", "top", "z2y" (any case); later items win.
  // Defaults: progress 0, z2y 1.
  static void ParseOptions(const std::string& options, int* progress, int* z2y);

  // One b3dm tile (feature table, batch table of GUIDs, Y-up GLB with _BATCHID) and a
  // minimal tileset.json beside it. Options as SaveGltfFile; "top" and "Z2Y" are
  // accepted, Y-up is the default since the tile format requires it.
  static int Save3DTilesFile(const std::string& path, CIntArray& ids, JDatabase& db,
                             const std::string& options);

  // Adds one solid per triangle primitive of the default scene's meshes (node
  // transforms applied, turned to Z-up) and their materials to db. The new ids in
  // order; empty (db unchanged) when the file cannot be read or is malformed.
  static CIntArray LoadGltfFile(const std::string& path, JDatabase& db,
                                const std::string& options);

  // Script variable tables and JSON values. 0 for a null list.
  static int table2JsonValue(JsonVarArray* list, Json::Value& out);
  // Writes var's entries as a UTF-8 JSON file and returns its text; "" (and the old
  // file kept) when writing failed.
  static std::string table2JsonValue(JsonVar& var, const std::string& path);
  // Converts value into var's type, number, text and entries (name and key kind kept).
  static int JsonValue2table(JsonVar& var, const Json::Value& value);
  // Reads a JSON file into var; 0 (var unchanged) when it cannot be read or parsed.
  static int JsonValue2table(JsonVar& var, const std::string& path);

  // ======== end of glTF, 3D Tiles and JSON ========



  // ======== OBJ and MTL, STL ========
  // (Types named with "class" here are declared at namespace scope by that use.)
  // OBJ import (CObjFileReader::LoadObj): ids of the new solids, empty on failure.
  static CIntArray ObjLoadFile(const std::string& path, JDatabase& db, const JMatrix& placement);

  // OBJ export of the entities ids names (all of them when ids is empty) with an MTL
  // file and a folder of texture images beside it. options: items joined by "&":
  // "files" one OBJ file per entity, "progress" progress with cancel ("center=x,y,z"
  // and "top" are accepted and change nothing). 1 when written; 0 when the person
  // cancelled or a folder or file could not be written (said through the message hook).
  static int ObjSaveFile(const std::string& path, CIntArray& ids, JDatabase& db,
                         const std::string& options);
  static int ObjSaveFile(const std::string& path, JDatabase& db, const std::string& options);
  // Adds one entity of db to the collector; erased entities add nothing. 1, or 0 when a
  // texture image could not be written.
  static int ObjSaveFile(obj_file& out, JImage* entity, JDatabase& db);
  // Appends a colour material to an MTL line list; the name.
  static std::string MtlSaveFile(std::vector<std::string>& lines, const std::string& name,
                                 int colorIndex, double alpha);
  // Appends a material and writes its texture images into folder/title/ under safe,
  // unique names; the material's name, or "" when an image could not be written.
  static std::string MtlSaveFile(std::vector<std::string>& lines, const JMaterial& material,
                                 const std::string& folder, const std::string& title);
  // Reads the materials of an MTL file (texture images from inside its folder) into
  // materials, replacing those of the same name. 0 when the file cannot be read.
  static int MtlLoadFile(const std::string& path, JMaterialArray& materials);
  // Writes materials as an MTL file with their images in the folder named after it.
  static int MtlSaveFile(const std::string& path, JMaterialArray& materials);
  // "Color_<index>", or "Color_<layer>" for by-layer (256).
  static std::string MtlName(int colorIndex, const std::string& layer);
  // "%.2f %.2f %.2f " of a colour reference (red in the low byte) or of a colour.
  static std::string GetGL_RGB(unsigned long rgb);
  static std::string GetGL_RGB(const JGLColor& color);

  // ASCII STL of every solid of db that is not erased. The face-list form's result.
  static int StlSaveFile(const std::string& path, JDatabase& db);
  // ASCII STL of the faces, each cut into triangles; 1 when written, 0 when the file
  // could not be written or the person cancelled (the old file then stays).
  static int StlSaveFile(const std::string& path, JFace3dArray& faces, int progress);
  // ===== end of OBJ, MTL and STL ========

};
