#pragma once
// Between drawing entities and the suite's model entities. Here: what the drawing
// operations need of it so far.
#include <string>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcGePoint3d.h"

class QUORCADSTD_EXPORT CAcJImage {
 public:
  CAcJImage() = default;
  virtual ~CAcJImage();

  // Appends the ids of the block's entities (model space for an empty name) and gives its
  // origin; their extension dictionaries are set to take their contents along into copies.
  // 1 when at least one id was found.
  static int getBlockIdArray(AcArray<AcDbObjectId>& ids, AcGePoint3d& base, std::string block, AcDbDatabase* db);
};
