#pragma once
// Runs small scripts that call the terrain, point-set, mesh, cloud and model-file
// functions.
#include "../qcmodel/ModelRun.h"
#include "platform/NumText.h"

namespace qcmodeltest {
// A number as the functions answer it.
inline std::string Fixed(double v) {
  char buf[64];
  plat::CSnprintf(buf, sizeof buf, "%f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace qcmodeltest

namespace qcterraintest {

class TerrainRun : public qcmodeltest::ModelRun {
 protected:
  static void SetUpTestSuite() {
    qcmodeltest::ModelRun::SetUpTestSuite();
    std::vector<std::string> names;
    CRunJImage::InitTerrainDrawFunctions(names);
  }
};

}  // namespace qcterraintest
