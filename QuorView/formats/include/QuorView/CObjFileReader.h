#pragma once
// The OBJ import: a Wavefront OBJ model and its MTL library into a drawing database,
// one mesh solid per triangle and one material per MTL material. The parsing is
// tinyobjloader's; its entry points are forwarded here under the parser's signatures.
// Files the model names (material libraries, texture images) are read only from
// inside the model's folder.
#include <istream>
#include <map>
#include <string>
#include <vector>

// Coordinates are parsed as doubles: floats would move points at survey coordinates
// by centimetres. Every user of the parser's types sees them through this header.
#ifndef TINYOBJLOADER_USE_DOUBLE
#define TINYOBJLOADER_USE_DOUBLE
#endif
#include <tiny_obj_loader.h>

#include "QuorStd/CIntArray.h"
#include "QuorView/JMaterial.h"
#include "QuorView/QuorViewExport.h"

class JDatabase;
class JMatrix;

class QUORVIEW_EXPORT CObjFileReader {
 public:
  CObjFileReader() = delete;

  // Lines read between two progress reports (and cancel tests).
  static constexpr int kProgressLines = 50000;

  // Imports the model at path into db, every point moved by placement. The ids of the
  // new solids in file order; empty (db unchanged) when the file cannot be read, the
  // person cancelled or the model holds no face.
  static CIntArray LoadObj(const std::string& path, JDatabase& db, const JMatrix& placement);

  // The material of a parsed MTL material; its texture images are read from inside
  // folder only.
  static JMaterial ToMaterial(const tinyobj::material_t& m, const std::string& folder);

  // The parser's own entries. The file form reads material libraries from inside
  // mtl_basedir only (the OBJ file's folder when it is null or empty).
  static bool LoadObj(tinyobj::attrib_t* attrib, std::vector<tinyobj::shape_t>* shapes,
                      std::vector<tinyobj::material_t>* materials, std::string* warn,
                      std::string* err, const char* filename, const char* mtl_basedir = nullptr,
                      bool triangulate = true, bool default_vcols_fallback = true);
  static bool LoadObj(tinyobj::attrib_t* attrib, std::vector<tinyobj::shape_t>* shapes,
                      std::vector<tinyobj::material_t>* materials, std::string* warn,
                      std::string* err, std::istream* inStream,
                      tinyobj::MaterialReader* readMatFn = nullptr, bool triangulate = true,
                      bool default_vcols_fallback = true);
  static void LoadMtl(std::map<std::string, int>* material_map,
                      std::vector<tinyobj::material_t>* materials, std::istream* inStream,
                      std::string* warning, std::string* err);
};
