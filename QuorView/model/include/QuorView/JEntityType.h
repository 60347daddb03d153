#pragma once
// One entity type's place in the class registry: a static object in the type's own
// source registers the type when the library that holds it loads and removes it when
// that library unloads, so the registry itself names no type.
#include <string>

#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT JEntityType {
 public:
  // How an entity list's draw passes take entities of a type name.
  enum Trait : unsigned {
    kDrawnUnmeasured = 1,   // drawn even without an extent: drawing measures it
    kRenderedPlaced = 2,    // 3-D: under its placement, by opacity, within the face budget
    kOpaqueWhenFilled = 4,  // 3-D: with the opaque faces when filled (JImage::IsFilledArea)
  };

  // rxInit registers the type's factory under name (JDatabase::newJImageRxClass).
  JEntityType(const std::string& name, void (*rxInit)(), unsigned traits = 0);
  ~JEntityType();
  JEntityType(const JEntityType&) = delete;
  JEntityType& operator=(const JEntityType&) = delete;

  // Registers again, or removes, every type that is loaded.
  static void RegisterAll();
  static void UnregisterAll();
  // The traits of a loaded type name (0 for any other name).
  static unsigned Traits(const std::string& name);

 private:
  std::string m_sName;
  void (*m_pRxInit)();
  unsigned m_nTraits;
};
