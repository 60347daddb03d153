#pragma once
// The container of one drawing, in the least form the entity model needs so far: the
// owning entity list, the layer and text-style tables, the dimension style and scales,
// the materials and external references, and the two look-up indexes (entity GUID → id,
// block-definition name → id). It also keeps the process-wide entity-type registry.
#include <string>
#include <unordered_map>

#include "QuorStd/CIntArray.h"
#include "QuorStd/JFontArray.h"
#include "QuorStd/JLayerArray.h"
#include "QuorView/JDimScaleArray.h"
#include "QuorView/JDimStyle.h"
#include "QuorView/JImageArray.h"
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
  int idValid(int id) const;
  JImage* OpenId(int id);
  CIntArray findID(const std::string& layer, const std::string& type, int all);
  // Id of the entity with that GUID (index look-up, checked), else −1.
  int FindGuid(const std::string& guid) const;
  // Id of the block definition of that name (index, then a scan), else −1.
  int FindBlockTable(const std::string& name);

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
  // 1 on success, 0 for an unknown version, a part that fails or nesting too deep.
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
  std::unordered_map<std::string, int> m_mapGuid;
  std::unordered_map<std::string, int> m_mapBlock;
  CIntArray m_aId1, m_aId2;
  int m_nCurMaterial = -1;  // last preset material applied by a render pass (−1 none)
  std::string m_sCurMaterial;
  int m_nCurDrawMode = -1;
  std::string m_sName;
  std::string m_sText1, m_sText2;
};
