#pragma once
// The database's DXF reader and writer (src/dxf).
#include <string>
#include "cadhost/AcDbDatabase.h"

// Reads the file into db (an empty database made without a default drawing); on
// failure error says why.
Acad::ErrorStatus cadhostReadDxf(AcDbDatabase* db, const std::string& path, std::string& error);
Acad::ErrorStatus cadhostReadDxfText(AcDbDatabase* db, const std::string& text, std::string& error);
Acad::ErrorStatus cadhostWriteDxf(AcDbDatabase* db, const std::string& path, std::string& error);
std::string cadhostDxfText(AcDbDatabase* db);
