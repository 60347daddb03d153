#pragma once
// Writing an edited list of external references into a drawing: the entities of
// removed references go, those of new or changed references are loaded from their
// prepared drawings, tagged with the reference name, scaled, turned and moved into
// place. Prepared drawings are read only from the drawing's reference folder (never
// through a link that leaves it), and nothing here ever runs a script.
#include <string>

#include "QuorFrame/QuorFrameExport.h"
#include "QuorStd/CIntArray.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDatabaseArray.h"
#include "QuorView/JXRef.h"

class JImage;

class QUORFRAME_EXPORT CXRefApply {
 public:
  // Places an entity of the reference's drawing: scaled first, then turned (degrees),
  // then moved to the position, so a non-uniform scale never shears a turned model.
  static void Place(JImage* entity, const JXRef& ref);
  static void Place(JDatabase& db, const CIntArray& ids, const JXRef& ref);

  // The drawing's extent made again from its entities (after placing or deleting).
  static void UpdateBox(JDatabase& db);

  // The prepared drawing of the reference inside folder; empty when the reference
  // names no file, the folder is empty, or the drawing would lie outside the folder
  // (an absolute path, "..", or a link out of it). why receives the refusal.
  static std::string DrawingPath(const std::string& folder, const JXRef& ref,
                                 std::string* why = nullptr);
  // The reference's drawing from the cache, else read from the drawing's reference
  // folder and cached under the file text; null when there is none.
  static JDatabase* GetDrawing(JDatabase& db, JDatabaseArray& cache, const JXRef& ref);

  // Writes edited into db's reference list and entities. 1 when entities were deleted
  // or added (the view must be redrawn), else 0.
  static int Apply(JDatabase& db, JDatabaseArray& cache, JXRefArray& edited);
};
