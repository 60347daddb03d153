#include "../db/DatabaseFiles.h"

// Reading the drawing file is not built yet: it refuses every file, so a caller never
// takes an empty database for the drawing.
Acad::ErrorStatus cadhostReadDxf(AcDbDatabase*, const std::string& path, std::string& error) {
  error = "reading drawing files is not available yet: " + path;
  return Acad::eNotImplementedYet;
}
