#pragma once
// Between drawing entities and the suite's model entities. Here: what the drawing
// operations need of it so far.
#include <functional>
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGePoint3d.h"
#include "cadhost/AcGeVector3d.h"
#include "QuorStd/CIntArray.h"

class AcDb3dSolid;
class CBillParam;
class ImageSetup;
class ImageSetupArray;
class AcDbEntity;
class AcDbFace;
class AcDbLine;
class AcDbPolyline;
class AcDbSurface;
class JDatabase;
class JImage;
class JImageArray;
class JLine;
class JPolyLine;
class JDimScaleArray;
class JSolid;
class JText;

class QUORCADSTD_EXPORT CAcJImage {
 public:
  CAcJImage() = default;
  virtual ~CAcJImage();

  // Appends the ids of the block's entities (model space for an empty name) and gives its
  // origin; the drawing is only read (copies take extension dictionaries along anyway).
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
  // Layers, text styles, dimension styles and materials the model uses, into the drawing,
  // and the model's entities made ready for it (JImageForDatabase for export).
  static void DrawScriptOut(JDatabase& model, AcDbDatabase* db);
  // Only the tables of DrawScriptOut: a caller that walks the entities anyway readies each
  // itself. False when there is no drawing.
  static bool DrawScriptTables(JDatabase& model, AcDbDatabase* db);
  static void DrawScriptOut(AcArray<AcDbObjectId>& ids, JDatabase& model, AcDbDatabase* db, int unused);
  static void DrawScriptOut(AcArray<void*>& out, JDatabase& model, AcDbDatabase* db);
  static void DrawImageByImageArray(AcArray<AcDbObjectId>& ids, JImageArray& entities, JDimScaleArray& scales,
                                    AcDbDatabase* db, int unused);
  // The same, deleting each model entity once it is drawn (its slot left empty), so a
  // large output is not held twice, as the model and as the drawing. take, when given,
  // sees each entity first, in the same walk; an entity it answers false for is its own
  // from then on (its slot left empty, nothing drawn).
  static void DrawReleasingImageArray(AcArray<AcDbObjectId>& ids, JImageArray& entities, AcDbDatabase* db,
                                      const std::function<bool(JImage*)>& take = nullptr);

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

  // ---- drawing entities into the model (tomodel) ----
  // One entity as it lies in the drawing, converted into model entities added to target;
  // their ids in order of adding. keepWhole only matters for script entities.
  static CIntArray AcDbEntityToJImage(JDatabase* target, AcDbEntity* entity, int keepWhole);
  // One entity of a class under a transformation; the caller owns the result.
  static JLine* Ac2JImage(AcDbLine* line, AcGeMatrix3d m, AcGeVector3d offset, std::string handle);
  static JPolyLine* Ac2JImage(AcDbPolyline* pline, AcGeMatrix3d m, AcGeVector3d offset, std::string handle);
  // Faces of solids, 3-D faces and surfaces into solid (a new one when null); null when
  // nothing was made.
  static JSolid* Ac2JImage(AcDb3dSolid* solid, JSolid* into);
  static JSolid* Ac2JImage(AcDbFace* face, JSolid* into);
  static JSolid* Ac2JImage(AcDbSurface* surface, JSolid* into);
  // Registered as "ACADENTITY_TO_JIMAGE": the host entities that model entities of the
  // database in the call's object slot carry become model geometry.
  static void AcDbEntity2JImage();
  // A generic model entity carrying a copy of the host entity; for a block reference also
  // the bytes of a drawing of the referenced definition. 0 when it cannot be opened.
  static int AddAcDb2JImage(AcDbObjectId id, JImage*& entity);

  // ---- selections and blocks into the model (tomodel) ----
  // Under the transformation m (entity coordinates to result): block references followed
  // into their definitions, hatches, multiline texts, solids, regions and dimensions taken
  // apart (dimensions kept whole unless explodeDims).
  static int getArrayAndImage(JImageArray& out, AcDbEntity* entity, AcGeMatrix3d m, AcDbDatabase* db,
                              std::string handle, int explodeDims);
  static int getArrayAndImage(AcArray<AcDbObjectId>& done, JImageArray& out, AcDbObjectId id, AcDbDatabase* db,
                              int explodeDims);
  static int getArrayAndImage(AcArray<AcDbObjectId>& done, JImageArray& out, AcArray<AcDbObjectId>& ids,
                              AcDbDatabase* db, int progress, int explodeDims);
  static int getArrayAndImage(JImageArray& out, AcArray<AcDbObjectId>& ids, AcDbDatabase* db, int copyFirst,
                              int progress, int explodeDims);
  // Reads the entities into out and defines a block of them in target; the new block's
  // id and (possibly made unique) name are handed back.
  static int getBlockId(AcDbObjectId& block, JImageArray& out, std::string& name, AcDbDatabase* target,
                        AcArray<AcDbObjectId> ids, AcDbDatabase* source, int uniqueName, int moveToOrigin,
                        int explodeDims);
  static int getBlockId(AcDbObjectId& block, JImageArray& out, std::string& name, AcDbDatabase* target,
                        std::string sourceBlock, AcDbDatabase* source, int uniqueName, int moveToOrigin,
                        int unused);
  // As getBlockId, then one reference of the new block in target's current space.
  static int getDrawId(AcDbObjectId& reference, JImageArray& out, std::string& name, AcDbDatabase* target,
                       AcArray<AcDbObjectId> ids, AcDbDatabase* source);
  static int getDrawId(AcDbObjectId& reference, JImageArray& out, std::string& name, AcDbDatabase* target,
                       std::string sourceBlock, AcDbDatabase* source);
  // The entities read into out without changing the drawing (null: the working database).
  static int getIdArrayPreview(JImageArray& out, AcArray<AcDbObjectId>& ids, AcDbDatabase* db, int explodeDims);

  // ---- drawing previews and block statistics (preview) ----
  // Preview items: a block's name and its contents as model entities (dimensions taken
  // apart). copyFirst reads through a scratch copy of the drawing; progress shows the
  // progress window. A null database is the working one.
  // Resets the item and fills it with the block (model space for an empty name); a
  // block without entities leaves it reset.
  static void LoadBlockImage(ImageSetup& item, std::string block, AcDbDatabase* db, int copyFirst, int progress);
  // One item per non-empty name, appended.
  static void LoadBlockImage(ImageSetupArray& items, const std::vector<std::string>& blocks, AcDbDatabase* db,
                             int copyFirst, int progress);
  // One item per block of the table in order: names starting with "*" only with
  // starNames, blocks other than model space only with allBlocks, never anonymous ones.
  static void LoadDatabaseImage(ImageSetupArray& items, AcDbDatabase* db, int starNames, int allBlocks,
                                int copyFirst, int progress);
  static void LoadDwgFileImage(ImageSetupArray& items, std::string path, int starNames, int allBlocks,
                               int progress);
  // One item per distinct block referenced by the objects, in order of first reference.
  static void LoadObjectIdImage(ImageSetupArray& items, AcArray<AcDbObjectId>& ids, AcDbDatabase* db,
                                int copyFirst, int progress);
  // Block statistics: the item named by its image name gets the block's contents and,
  // as its file bytes, a drawing that defines the block with its base point at the
  // lower-left corner of the contents.
  static void StatBlock(ImageSetup& item, AcDbDatabase* db, int copyFirst);
  static void StatBlockArray(ImageSetupArray& items, const std::vector<std::string>& names, AcDbDatabase* db,
                             int copyFirst);
  // One item and one bill record per block reference among the objects, appended; a
  // reference an item of the list already counts (same handle, same drawing) is skipped.
  static void StatObjectIdBlock(ImageSetupArray& items, CBillParam& bill, AcArray<AcDbObjectId>& ids,
                                AcDbDatabase* db, int copyFirst);
  // The same over the model space.
  static void StatDatabaseBlock(ImageSetupArray& items, CBillParam& bill, AcDbDatabase* db, int copyFirst);
  static void StatDwgFileBlock(ImageSetupArray& items, CBillParam& bill, std::string path);
  // The message shown when the counted drawing has no file name.
  static const char* const kUnsavedStatText;

  // ---- SVG export (tomodel) ----
  // Writes the open entities of the list as an SVG document at path (replaced whole,
  // through a temporary file). 1 when written.
  static int SaveSVGFile(AcArray<void*>& entities, std::string path);
};
