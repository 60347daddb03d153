#pragma once
// Drawing look-ups the table plug-in needs and the CAD library does not offer yet: its
// layers and text style made when missing, and one text kept in an object's extension
// dictionary. Private to the plug-in.
#include <string>

#include "cadhost/AcDbObjectId.h"

class AcDbDatabase;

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

}  // namespace sheetdb
