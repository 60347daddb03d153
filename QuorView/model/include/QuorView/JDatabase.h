#pragma once
// The container of one drawing: the owning entity list, the layer and text-style
// tables, the dimension style and scales, the materials and external references, an
// identity and version record, and two look-up indexes (entity GUID → id,
// block-definition name → id). It reads and writes the native drawing file and its
// text form, and keeps the process-wide entity-type registry.
#include <string>
#include <unordered_map>
#include <vector>

#include "QuorStd/CIntArray.h"
#include "QuorStd/JFontArray.h"
#include "QuorStd/JLayerArray.h"
#include "QuorView/JDimScaleArray.h"
#include "QuorView/JDimStyle.h"
#include "QuorView/JGuidMap.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLineType.h"
#include "QuorView/JMaterial.h"
#include "QuorView/JXRef.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JDatabase {
 public:
  using Factory = JImage* (*)();

  JDatabase();
  JDatabase(const JDatabase& other);
  JDatabase& operator=(const JDatabase& other);
  ~JDatabase();

  int clone(const JDatabase& other, int withEntities);
  void Reset();

  // Takes the entity over; its id is its position. Null adds nothing (count − 1).
  int AddImgToDb(JImage* image);
  CIntArray AddImgToDb(JImageArray& list);
  // Merges another drawing: its tables by symbol, its dimension style and materials,
  // then a clone of every entity; the new ids in order.
  CIntArray AddImgToDb(JDatabase& other);
  int idValid(int id) const;
  JImage* OpenId(int id);
  // An entity already in the database gets its display list rebuilt at the next
  // draw; any other is added. 0 for null, else 1.
  int UpdateId(JImage* image);
  // Puts image at the entity id: the entity there is deleted and image takes over its
  // id (1). When image sat at another id it leaves that slot; ids of the others stay
  // as they are. An id the database does not hold appends image under a new id (0).
  // 0 for null.
  int UpdateId(int id, JImage* image);
  CIntArray findID(const std::string& layer, const std::string& type, int all);
  // Id of the entity with that GUID (index look-up, checked), else −1.
  int FindGuid(const std::string& guid) const;
  // Id of the block definition of that name (index, then a scan), else −1.
  int FindBlockTable(const std::string& name);
  // out := the exploded entities of every entity, in order.
  void explode(JImageArray& out);
  // Index of the first entity at which the running face count exceeds maxFaces, else −1.
  int ProtectMaxFace(int maxFaces);
  // Copies of the layers (text styles of the texts) in use, in order of first use.
  JLayerArray GetIsUseLayer();
  JFontArray GetIsUseFont();
  // The same from the names entities give, in the order given: for a caller that found
  // them in a walk of its own.
  JLayerArray UsedLayers(const std::vector<const std::string*>& names);
  JFontArray UsedFonts(const std::vector<const std::string*>& names);
  // The dimension style; its text style joins the text-style table by symbol.
  void SetDimStyle(const JDimStyle& style);

  // The version record "number=time=text": a record without "=" is its number alone.
  void GetVersion(int& number, std::string& time, std::string& text) const;
  // An empty text keeps the current one; number −1 is the current number + 1; the time
  // is now, local, "%Y-%m-%d %H:%M:%S".
  void SetVersion(const std::string& text, int number);

  // ---- native drawing file ----
  // Format number written after the 40-byte header; files of 10 to 20 are read.
  static constexpr int kFileFormat = 20;
  // References nested deeper than this are not loaded.
  static constexpr int kMaxReferenceDepth = 16;
  // Largest entry a zipped drawing may unpack to.
  static uint64_t MaxUnzippedBytes();
  static void SetMaxUnzippedBytes(uint64_t bytes);
  // Writes the drawing, plain or as a zip holding the plain form as "file.dat", under a
  // temporary name beside path that replaces path only when complete. 1 when written;
  // 0 (the old file kept, the reason through the diagnostic hook) otherwise.
  int SaveFile(const std::string& path, int zipped);
  // Reads a plain or zipped drawing file, then the drawings its references name from
  // referenceFolder (empty: the folder the database has). headerOnly stops a plain read
  // after the identity and version words. 1 when read; 0 for a missing, unreadable,
  // damaged or unsupported file, with the database left as it was and the reason given
  // through the diagnostic hook. Nothing is ever written while reading.
  int ReadFile(const std::string& path, const std::string& referenceFolder, int headerOnly);
  // The record alone as an archive text under the key "JDatabase".
  int SaveString(std::string& text);
  // 1 when the text held a database record (read in full); 0 otherwise, unchanged.
  int ReadString(const std::string& text);
  // ---- end of native drawing file ----

  // The entity-type registry of the process: the first registration of a name wins.
  static void newJImageRxClass(const std::string& name, Factory factory);
  static void deleteJImageRxClass(const std::string& name);
  // The factory registered for the name, or null.
  static Factory findJImageRxClass(const std::string& name);

  // ---- database record and display preparation (preview) ----
  // Record version written by ESerialize; 0 up to it are read.
  static constexpr int kRecordVersion = 5;
  // Deepest nesting of database records (a database in a preview in a database ...).
  static constexpr int kMaxRecordDepth = 32;
  // The database record: writes version 5 (entities inserted from external references
  // left out, references stored as records only); reads versions 0 to 5, starting from
  // a reset database. headerOnly (reading) stops after the identity and version words.
  // Records of version 2 and later then load the drawings their references name from
  // the reference folder (none without a folder).
  // 1 on success, 0 for an unknown version, a part that fails or nesting too deep; the
  // database changes only on success (an archive exception leaves it as it was too).
  virtual int ESerialize(plat::CArchive& ar, int headerOnly);
  // Adjusts one entity in place for display (forExport 0: by-layer colours resolved,
  // text and dimension styles filled in) or export (forExport 1: layer symbols become
  // layer names).
  void JImageForDatabase(JImage* image, int forExport);
  void JImageForDatabase(int forExport);
  // A prepared clone of image (the caller owns it), or null for null.
  JImage* ViewForDatabase(JImage* image, int forExport);
  // Prepares every entity of list in place.
  void ViewForDatabase(JImageArray& list, int forExport);
  // Appends a prepared clone of every entity of in to out.
  void ViewForDatabase(JImageArray& out, JImageArray& in, int forExport);
  // ---- end of database record and display preparation ----

  JImageArray m_ImageArray;
  JLayerArray m_LayerArray;
  JFontArray m_FontArray;
  JDimStyle m_DimStyle;
  JDimScaleArray m_DimScaleArray;
  JMaterialArray m_MaterialArray;
  JXRefArray m_XRefArray;
  std::string m_sGUID;
  int m_nHeaderA = 0;
  int m_nHeaderB = 0;
  std::string m_sVersion = "1";
  JGuidMap m_mapGuid;
  std::unordered_map<std::string, int> m_mapBlock;
  CIntArray m_aId1, m_aId2;
  int m_nCurMaterial = -1;  // last preset material applied by a render pass (−1 none)
  std::string m_sCurMaterial;
  int m_nCurDrawMode = -1;
  std::string m_sName;
  std::string m_sText1, m_sText2;
  // Name of the paper-space layout a drawing file gave (empty: none read).
  std::string m_sPaperLayout;
  // The drawing-wide line-type scale, on top of each entity's own (a drawing file's
  // $LTSCALE; 1 when none was read).
  double m_dLineTypeScale = 1.0;
  // The line types the drawing defines itself (from a drawing file); the native file
  // has no place for them, so they live as long as the database.
  JLineTypeTable m_LineTypes;

 private:
  // Takes every member of a database just read (entities re-pointed to this one).
  void TakeOver(JDatabase& read);
  // Loads, tags, merges and places the drawings of the visible references.
  void LoadReferences();
};
