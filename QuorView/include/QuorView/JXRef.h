#pragma once
// External references of a drawing: outside models (".obj" 3-D models, ".txt"
// elevation points, ".qcf" scripts) placed into the drawing when it is read.
#include <string>
#include <vector>

#include "QuorView/JPoint3d.h"
#include "QuorView/QuorViewExport.h"

namespace plat {
class CArchive;
}

struct JXRef {
  std::string m_sName;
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

  // Version 1: file, kind, name, position, rotation, scale, view mode, face count, point
  // count, display style. Version 0 records: the fourth word is dropped, style 257.
  QUORVIEW_EXPORT int ESerialize(plat::CArchive& ar);
  // The name; an empty name is first set to the file name without folder and extension.
  QUORVIEW_EXPORT std::string GetValidName();
  // The stored fields are equal (the render counters take no part).
  QUORVIEW_EXPORT bool operator==(const JXRef& o) const;
  bool operator!=(const JXRef& o) const { return !(*this == o); }
  // ---- end of drawing-database records ----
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
};
