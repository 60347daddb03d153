#pragma once
// The layer table of a drawing: the suite's layer records made into layers and read
// back, layer states and names, the entities on layers, and hiding many layers at once
// while sparing the ones the user protected (the mark "QR_LOCK" in the layer's
// extended data: "1" protected, "0" not). A null database is the working one.
#include <string>
#include <vector>

#include "QuorCADStd/QuorCADStdExport.h"
#include "QuorStd/CIntArray.h"
#include "QuorStd/JLayer.h"
#include "QuorStd/JLayerArray.h"
#include "cadhost/AcArray.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbObjectId.h"

class AcDbLayerTableRecord;

class QUORCADSTD_EXPORT CAcLayerOpr {
 public:
  CAcLayerOpr() = default;
  virtual ~CAcLayerOpr();

  static constexpr const char* kLockApp = "QR_LOCK";

  // Finds the layer or makes it; with reset an existing layer takes the colour and line
  // type again. *created is 1 for a new layer.
  static AcDbObjectId AddLayer(const char* name, int colour, const char* lineType, AcDbDatabase* db,
                               int reset, int* created = nullptr);
  static AcDbObjectId AddLayer(JLayer& layer, AcDbDatabase* db, int* created = nullptr);
  static AcDbObjectId SetLayer(JLayer& layer, AcDbDatabase* db, int* created = nullptr);
  // One id per record (a null one for a failure), or with onlyNew the new layers only.
  static AcArray<AcDbObjectId> AddLayer(JLayerArray& layers, AcDbDatabase* db, int onlyNew);
  static AcArray<AcDbObjectId> SetLayer(JLayerArray& layers, AcDbDatabase* db, int onlyNew);
  // A new layer only: colour below 256, name and line type given, a database given.
  static AcDbObjectId CreateLayer(std::string name, unsigned short colour, std::string lineType,
                                  AcDbDatabase* db);

  static AcDbObjectId GetLayerId(const char* name, AcDbDatabase* db);
  static AcDbObjectId FindLayer(JLayer& layer, AcDbDatabase* db);
  static AcArray<AcDbObjectId> FindLayer(JLayerArray& layers, AcDbDatabase* db);
  // These two take no working-database fallback.
  static void GetAllLayer(std::vector<std::string>& names, AcDbDatabase* db);
  static AcArray<AcDbObjectId> GetAllLayerId(AcDbDatabase* db);
  // Every layer's name and protection mark (a layer never marked counts as protected
  // while it is off).
  static void GetAllLayerName(std::vector<std::string>& names, CIntArray& marks, AcDbDatabase* db);
  static std::string GetLayerName(AcDbObjectId id);
  // The size of names afterwards.
  static int GetLayerName(std::vector<std::string>& names, const AcArray<AcDbObjectId>& ids);
  // Fills the record from an open layer record and closes that record.
  static void GetLayer(JLayer& layer, AcDbLayerTableRecord* record, AcDbDatabase* db);
  static void GetLayer(JLayer& layer, AcDbObjectId id, AcDbDatabase* db);
  static AcArray<AcDbObjectId> GetLayer(JLayerArray& layers, AcDbDatabase* db);
  // Red in the low byte, then green, then blue; 0xFFFFFF when the layer does not open.
  static unsigned long GetLayerRGB(AcDbObjectId id);

  static int IsOn(AcDbObjectId id);
  static int IsFrozen(AcDbObjectId id);
  static int IsLock(AcDbObjectId id);
  static int IsOn(std::string name, AcDbDatabase* db);
  static int IsFrozen(std::string name, AcDbDatabase* db);
  static int IsLock(std::string name, AcDbDatabase* db);
  static int SetOFF(AcDbObjectId id, bool off);
  static int SetFreeze(AcDbObjectId id, bool frozen);
  static int SetLock(AcDbObjectId id, bool locked);
  static int SetOFF(std::string name, bool off, AcDbDatabase* db);
  static int SetFreeze(std::string name, bool frozen, AcDbDatabase* db);
  static int SetLock(std::string name, bool locked, AcDbDatabase* db);
  static void SetOFF(std::vector<std::string>& names, bool off, AcDbDatabase* db);
  static void SetOFF(AcArray<AcDbObjectId> ids, bool off);
  static int SetName(AcDbObjectId id, std::string newName);
  static int SetName(std::string oldName, std::string newName, AcDbDatabase* db);
  // Thaws and turns on (show) or freezes and turns off the listed layers; every layer
  // is shown for an empty list.
  static void ShowLayer(AcArray<AcDbObjectId>& ids, int show, AcDbDatabase* db);
  // Spared layers stay as they are; with an empty list every other layer is turned on.
  static void SetAllShowLayer(std::vector<std::string>& spared, std::vector<std::string>& listed,
                              bool showListed, AcDbDatabase* db);
  static void SetAllShowLayer(std::vector<std::string>& names, CIntArray& marks,
                              std::vector<std::string>& listed, bool showListed, AcDbDatabase* db);
  static void SetAllLockLayer(std::vector<std::string>& names, CIntArray& marks, AcDbDatabase* db);
  // 1 when the name holds a character a layer name cannot: > < \ / " ? * | , = .
  static int NameIsValid(std::string name);

  static AcArray<AcDbObjectId> GetEnt(AcDbObjectId layerId);
  static AcArray<AcDbObjectId> GetEnt(std::string layer, AcDbDatabase* db);
  static AcArray<AcDbObjectId> GetEnt(AcArray<AcDbObjectId>& ids, AcDbObjectId layerId);
  static AcArray<AcDbObjectId> GetEnt(AcArray<AcDbObjectId>& ids, std::string layer);
  // Model-space entities whose layer and type (DXF or class name) are in the
  // comma-separated lists (an empty list takes any); letter case ignored.
  static AcArray<AcDbObjectId> GetEntByDxfName(std::string layers, std::string types,
                                               AcDbDatabase* db);
  static AcDbObjectId GetEntLayerid(AcDbObjectId id);
  static AcArray<AcDbObjectId> GetEntLayerid(AcArray<AcDbObjectId> ids);
  static std::string GetEntLayer(AcDbObjectId id);
  static void GetEntLayer(std::vector<std::string>& names, AcArray<AcDbObjectId> ids);
  // The layers an open entity uses, the entities of its block definitions included.
  static void GetLayerId(AcArray<AcDbObjectId>& ids, AcDbEntity* entity);
  static int SetEntLayer(AcDbObjectId id, const char* layer);
  static int SetEntLayer(AcDbObjectId id, AcDbObjectId layerId);
  static int SetEntLayer(AcArray<AcDbObjectId> ids, const char* layer);
  static int SetEntLayer(AcArray<AcDbObjectId> ids, AcDbObjectId layerId);
  static int SetLayer(AcDbEntity* entity, std::string layer, int colour, double linetypeScale);
  static int SetLayer(AcArray<void*>& entities, std::string layer, int colour,
                      double linetypeScale);
  static int SetPolyLine(AcArray<void*>& entities, double width);
};
