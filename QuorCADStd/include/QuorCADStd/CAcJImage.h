#pragma once
// Between drawing entities and the suite's model entities. Here: what the drawing
// operations need of it so far.
#include <string>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcGePoint3d.h"

class AcDb3dSolid;
class AcDbEntity;
class CIntArray;
class JDatabase;
class JDimScaleArray;
class JImage;
class JImageArray;
class JSolid;
class JText;

class QUORCADSTD_EXPORT CAcJImage {
 public:
  CAcJImage() = default;
  virtual ~CAcJImage();

  // Appends the ids of the block's entities (model space for an empty name) and gives its
  // origin; their extension dictionaries are set to take their contents along into copies.
  // 1 when at least one id was found.
  static int getBlockIdArray(AcArray<AcDbObjectId>& ids, AcGePoint3d& base, std::string block, AcDbDatabase* db);
  // ---- model entities into the drawing ----
  // The Create family hands out entities of no database, owned by the caller; the Draw
  // family appends them to the current space and gives their ids. Both convert each
  // model entity by the same rules. A null database is the working one.
  // One model entity as one new host entity, or null (none, or not exactly one).
  static void CreateJImage2AcDb(JImage* entity, AcDbEntity*& result, AcDbDatabase* db);
  static AcArray<void*> CreateJImage2AcDb(JImageArray& entities, AcDbDatabase* db);
  static AcArray<void*> CreateJImage2AcDb(JDatabase& model, AcDbDatabase* db);
  // Deletes what the list holds, then fills it; carried host entities are released.
  static void CreateImageByImageArray(AcArray<void*>& out, JImageArray& entities, JDimScaleArray& scales,
                                      AcDbDatabase* db);
  static void CreateImageByImageArray(AcArray<void*>& out, JImageArray& entities, AcDbDatabase* db);
  static void CreateImageByImageArray(AcArray<void*>& out, const JImageArray& entities,
                                      const JDimScaleArray& scales, AcDbDatabase* db);
  static void CreateScriptOut(JDatabase& model, AcDbDatabase* db);
  static void CreateScriptOut(AcArray<void*>& out, JDatabase& model, AcDbDatabase* db);
  static AcArray<AcDbObjectId> DrawJImage2AcDb(JImageArray& entities, AcDbDatabase* db);
  static AcArray<AcDbObjectId> DrawJImage2AcDb(JDatabase& model, AcDbDatabase* db);
  // Only the listed ids, from copies: the model database stays as it was.
  static AcArray<AcDbObjectId> DrawJImage2AcDb(CIntArray ids, JDatabase& model, AcDbDatabase* db);
  // Layers, text styles, dimension styles and materials the model uses, into the drawing.
  static void DrawScriptOut(JDatabase& model, AcDbDatabase* db);
  static void DrawScriptOut(AcArray<AcDbObjectId>& ids, JDatabase& model, AcDbDatabase* db, int unused);
  static void DrawScriptOut(AcArray<void*>& out, JDatabase& model, AcDbDatabase* db);
  static void DrawImageByImageArray(AcArray<AcDbObjectId>& ids, JImageArray& entities, JDimScaleArray& scales,
                                    AcDbDatabase* db, int unused);

  // ---- solids and 3-D texts into the drawing ----
  // One 3-D face per face of three or four corners, on the solid's layer when db has it.
  static AcArray<void*> JSolid2AcFace(JSolid* solid, AcDbDatabase* db);
  // One entity: a 3-D solid when the mesh closes, else a surface, else the mesh itself.
  static AcArray<void*> JSolid2AcSolid(JSolid* solid, AcDbDatabase* db);
  // Extruded outlines of a TrueType 3-D text, placed; empty for a flat text or a shape font.
  static AcArray<void*> CreateText3DSolid(JText* text, int perCharacter);
  // One solid of the outlines (holes cut), laid where the outlines are; null when none.
  static AcDb3dSolid* CreateText3DSolid(JText* text, JImageArray& contours);
  // Gives a 3-D text the host solid of its outlines to carry.
  static void CoverText3DSolid(JText* text);
};
