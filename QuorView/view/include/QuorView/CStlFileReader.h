#pragma once
// Reads STL files, ASCII and binary, into one mesh solid of triangles.
#include <string>

#include "QuorView/QuorViewExport.h"

class JDatabase;

class QUORVIEW_EXPORT CStlFileReader {
 public:
  CStlFileReader() = delete;
  // Adds the file's triangles to db as one solid. 1 when it was read; 0 (db unchanged)
  // when it cannot be read, is malformed or holds no triangle, with the reason in
  // *error when given. Triangles with a coordinate that is not a finite number are
  // skipped.
  static int Load(const std::string& path, JDatabase& db, std::string* error = nullptr);
};
