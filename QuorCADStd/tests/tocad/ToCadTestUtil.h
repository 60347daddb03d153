#pragma once
// Side drawings for the model-to-drawing tests: layers, saving, and reading back with the
// DXF peer reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CadStdTestUtil.h"
#include "QuorPython.h"
#include "QuorTestUtil.h"
#include "cadhost/AcCmColor.h"
#include "cadhost/AcDbSymbolTable.h"
#include "cadhost/AcDbSymbolTableRecords.h"

namespace tocadtest {

// The two places every geometry case runs at.
inline const JPoint3d kSites[] = {JPoint3d(0, 0, 0), JPoint3d(500000.25, 4000000.5, 0)};

inline JPoint3d At(const JPoint3d& at, double x, double y, double z = 0) {
  return JPoint3d(at.x + x, at.y + y, at.z + z);
}

inline AcDbObjectId AddLayer(AcDbDatabase* db, const char* name, int colour = 7) {
  return cadstdtest::AddLayer(db, name, colour);
}

// Saves the drawing and runs the script with the file as sys.argv[1]; its output.
inline std::string ReadBack(AcDbDatabase* db, const std::string& name, const std::string& script) {
  const std::string file = quortest::FreshDir("tocad") + "/" + name + ".dxf";
  EXPECT_EQ(db->saveAs(file.c_str()), Acad::eOk) << db->lastFileError();
  std::string out;
  EXPECT_EQ(
      quortest::RunPython(
          "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\nmsp = doc.modelspace()\n" + script,
          {file}, out),
      0)
      << out;
  return out;
}

// Distances at site coordinates are compared relative to the size of the coordinate.
inline double Tol(double v) { return 1e-9 * std::max(1.0, std::abs(v)); }

}  // namespace tocadtest
