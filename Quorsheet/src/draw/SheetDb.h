#pragma once
// Drawing look-ups the table plug-in needs and the CAD library does not offer yet: its
// layers and text style made when missing, and one text kept in an object's extension
// dictionary. Private to the plug-in.
#include <string>

#include "cadhost/AcDbObjectId.h"
#include "cadhost/AcGeMatrix3d.h"

class AcDbDatabase;
class AcDbEntity;
#include "cadhost/AcArray.h"

namespace sheetdb {

AcDbDatabase* Target(AcDbDatabase* db);
// The layer of that name, made with the colour index when missing.
AcDbObjectId Layer(AcDbDatabase* db, const std::string& name, int colour);
// The text style of that name, made from the face, height and width factor when missing.
AcDbObjectId TextStyle(AcDbDatabase* db, const std::string& name, const std::string& face, double height,
                       double widthFactor);
double WidthFactor(AcDbObjectId style);
// The drawing's plot scale (the drawing settings'); never below 1e-6.
double PlotScale(AcDbDatabase* db);
int SetXDictText(AcDbObjectId object, const std::string& key, const std::string& text);
// Empty when there is none.
std::string GetXDictText(AcDbObjectId object, const std::string& key);
// The current user system to the world, its origin included; the identity when the host
// has none. Tables are laid out in the user system and turned into the world by it.
AcGeMatrix3d UcsToWorld();
// The same without the origin: for entities drawn at the origin and then moved to a
// picked point already converted to the world.
AcGeMatrix3d UcsTurn();
// Transforms entities by the matrix; a text keeps its angle measured in its own plane.
void Carry(AcDbEntity* e, const AcGeMatrix3d& m);
void Carry(const AcArray<AcDbObjectId>& ids, const AcGeMatrix3d& m);

}  // namespace sheetdb
