#pragma once
// External references of a drawing: outside models (".obj" 3-D models, ".txt"
// elevation points, ".qcf" scripts) placed into the drawing when it is read. The
// array also holds the reference folder, where each model's prepared drawing lies as
// "<model name>.Jif"; the folder ends with a separator and is not stored.
#include <string>
#include <vector>

#include "QuorStd/CIntArray.h"
#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/QuorViewExport.h"

namespace plat {
class CArchive;
}
class JDatabase;

struct JXRef {
  std::string m_sName;     // unique in its array; tag of the entities it inserted
  int m_nSolidCount = 0;   // solids of the reference met in the current render pass
  int m_bOn = 1;
  int m_nDisplayMode = 0;  // 2: every solid of the reference is drawn and picked
  int m_nSolidLimit = 0;
  // ---- drawing-database records: the stored reference ----
  std::string m_sFile;            // file name with extension, no folder
  int m_nType = 0;                // 0 ".obj", 1 ".txt", 2 ".qcf"
  JPoint3d m_ptPosition;          // translation of the inserted drawing
  JPoint3d m_ptRotate;            // degrees about x, y, z
  JPoint3d m_ptScale{1, 1, 1};
  int m_nViewMode = 1;            // 0 hidden (not loaded), 1 by layer, 2 by line
  int m_nFaceCount = 0;
  int m_nPointCount = 0;
  int m_nDisplayStyle = 17;       // entity display bits: 1 texture, 16 material, 256 mesh
  // ---- kept with the reference, not stored ----
  JPoint3dArray m_aPoint;         // elevation points of a ".txt" reference, once loaded
  CIntArray m_aId;
  int m_bLoaded = 0;              // 1 once the points of a ".txt" reference were read
  int m_nFlag = 0;
  int m_nWord = 0;                // not touched by Reset

  // Version 1: file, kind, name, position, rotation, scale, view mode, face count, point
  // count, display style. Version 0 records: the fourth word is dropped, style 257.
  QUORVIEW_EXPORT int ESerialize(plat::CArchive& ar);
  // The name; an empty name is first set to the file name without folder and extension.
  QUORVIEW_EXPORT std::string GetValidName();
  // The stored fields are equal (loaded points, ids and render counters take no part).
  QUORVIEW_EXPORT bool operator==(const JXRef& o) const;
  bool operator!=(const JXRef& o) const { return !(*this == o); }
  // ---- end of drawing-database records ----

  QUORVIEW_EXPORT void Reset();
  // The texts of view modes 0, 1 and 2.
  QUORVIEW_EXPORT static void GetViewList(std::vector<std::string>& list);
  // The kind by the file's extension (letter case ignored): ".qcf" 2, ".txt" 1,
  // ".obj" 0, anything else −1. The kind member is not changed.
  QUORVIEW_EXPORT int JustType() const;
  // folder + the file's name without folder and extension + ".Jif".
  QUORVIEW_EXPORT std::string GetJifPath(const std::string& folder) const;
  // before + GetValidName() + after.
  QUORVIEW_EXPORT std::string GetQcfPath(const std::string& before, const std::string& after);
  // A ".txt" reference reads its points from folder + file ("x,y,z" a line) unless
  // they were loaded and force is 0; other kinds only clear the flags. Always 0.
  QUORVIEW_EXPORT int LoadFile(int force, const std::string& folder);
  // One line describing the reference and, given its drawing, the drawing's extent.
  QUORVIEW_EXPORT std::string GetInfo(JDatabase* drawing) const;
};

class JXRefArray : public std::vector<JXRef> {
 public:
  int FindByName(const std::string& name) const {
    for (std::size_t i = 0; i < size(); ++i)
      if ((*this)[i].m_sName == name) return static_cast<int>(i);
    return -1;
  }
  std::string m_sFolder;
  // ---- drawing-database records ----
  // Version 0, count, reference records; the folder is not stored. Reading empties the
  // list first and stops with 0 at the first failing reference.
  QUORVIEW_EXPORT int ESerialize(plat::CArchive& ar);
  // ---- end of drawing-database records ----

  // Removes every reference; the folder stays.
  void Reset() { clear(); }
  // Adds a reference to the model at path (".obj", ".txt" or ".qcf"); its index, or −1
  // for another kind or when the person keeps an existing prepared model. With
  // appendOnly 0 a model prepared before asks (".qcf" does not) and then replaces
  // every reference to that file; a ".txt" file loads its points and is copied into
  // the reference folder.
  QUORVIEW_EXPORT int LoadFile(const std::string& path, int appendOnly);
  // The models prepared in the reference folder, one per "*.Jif" file: base + ".txt"
  // when that file lies beside it, else base + ".qcf" when that does, else base +
  // ".obj". Returns the count.
  QUORVIEW_EXPORT int GetFileList(std::vector<std::string>& files) const;
  // The first reference other than index skip whose file is file (exact), else −1.
  QUORVIEW_EXPORT int FindByFile(const std::string& file, int skip) const;
  // Makes name unique among the names of the references other than index skip.
  QUORVIEW_EXPORT int GetValidName(std::string& name, int skip) const;
  // Builds and saves the prepared drawing of reference index from its model at
  // sourcePath (an ".obj" through the OBJ import, a ".qcf" by running the script);
  // records the face count. 1 when the drawing was written.
  QUORVIEW_EXPORT int PrepareDrawing(int index, const std::string& sourcePath);

  // Reads an ".obj" model's entities into a drawing as they lie; the ids added, empty
  // on failure. The model files are a higher part of the library than the drawing
  // database: they install the importer when the library loads.
  using ModelImporter = CIntArray (*)(const std::string& path, JDatabase& db);
  QUORVIEW_EXPORT static void SetModelImporter(ModelImporter importer);
};
