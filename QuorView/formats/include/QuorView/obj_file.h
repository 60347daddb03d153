#pragma once
// The collector of one OBJ output file: shared positions, normals and texture
// coordinates, the element lines, the MTL lines, and the names under which materials
// and texture images are written (safe and unique for the whole export).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuorView/JPoint3d.h"
#include "QuorView/JPoint3dArray.h"
#include "QuorView/QuorViewExport.h"

class QUORVIEW_EXPORT obj_file {
 public:
  obj_file() { Reset(); }
  virtual ~obj_file();

  // Empties the point and line lists and the current material; folder, title and the
  // names given to materials and images stay for the rest of the export.
  void Reset();
  // The texture folder of the output: folder, title and "/".
  std::string GetMapPath() const { return folder + title + "/"; }
  // Writes the MTL file (when any material was used) and the OBJ file; positions lose
  // center when given, and positions and normals turn to Y-up when yUp != 0. 1 when
  // both were written.
  int SaveFile(const std::string& path, const JPoint3d* center, int yUp);

  // The name written for a material name: UTF-8 without blanks or control characters,
  // never empty, and distinct for distinct materials within the export.
  std::string MtlFileName(const std::string& name);

  JPoint3dArray vertices;
  JPoint3dArray normals;
  JPoint3dArray texcoords;
  std::vector<std::string> mtl_names;
  std::vector<std::string> mtl_lines;
  std::vector<std::string> obj_lines;
  std::string cur_mtl;
  std::string folder;  // ends with "/"
  std::string title;   // pinyin form, safe as a file and folder name

  // Texture images written so far: the names taken, and name, size and hash of the bytes
  // of each image to the file name it was written under (the same image is written once).
  std::set<std::string> image_names;
  std::map<std::string, std::string> images_written;

 private:
  std::map<std::string, std::string> mtl_written_;
  std::set<std::string> mtl_taken_;
};
