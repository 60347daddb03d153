#pragma once
// The database's DXF reader and writer (src/dxf).
#include <string>
#include "cadhost/AcDbDatabase.h"

// Reads the file into db (an empty database made without a default drawing); on
// failure error says why.
Acad::ErrorStatus cadhostReadDxf(AcDbDatabase* db, const std::string& path, std::string& error);
Acad::ErrorStatus cadhostReadDxfText(AcDbDatabase* db, const std::string& text, std::string& error);
// Writes the drawing in its own DXF version, or a later one where its contents or the
// caller (minVersion, the codec's number) ask for it; the database then keeps the
// version and code page written.
Acad::ErrorStatus cadhostWriteDxf(AcDbDatabase* db, const std::string& path, std::string& error, int minVersion = 0);
std::string cadhostDxfText(AcDbDatabase* db);
