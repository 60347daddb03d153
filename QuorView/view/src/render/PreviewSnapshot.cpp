/*
 * Has a function registered in the global registry draw an item at a pixel size, answering 1 just
 * when that function leaves "1" as its result.
 */
#include "QuorView/PreviewSnapshot.h"

#include <string>
#include <vector>

#include "QuorStd/CSTDGlobeInfo.h"
#include "QuorView/ImageSetup.h"

bool PreviewSnapshot::Available() { return STDGlobeInfo()->HasFunction(kFunction) != 0; }

int PreviewSnapshot::Render(ImageSetup& item, int width, int height) {
  if (width <= 0 || height <= 0 || !Available()) return 0;
  CSTDGlobeInfo* g = STDGlobeInfo();
  const std::vector<std::string> params = {std::to_string(width), std::to_string(height)};
  // Preset, so a function that sets nothing counts as failure.
  g->SetResult("0");
  if (!g->RunFunction(kFunction, params, &item)) return 0;
  return g->GetResult(0) == "1" ? 1 : 0;
}
