#pragma once
// The host tests' survey peg (a plug-in entity class, part of it in its DXF groups, the
// rest only in its binary stream) and a sample of it in a drawing.
#include "../QuorHost/tests/SurveyPeg.h"
#include "HostSamples.h"

namespace hostfuzz {

using cadhosttest::SurveyPeg;

inline void AddPeg(AcDbDatabase& db, const AcGePoint3d& o, AcDbObjectId target) {
  auto* peg = new SurveyPeg;
  peg->position = o + AcGeVector3d(3, 4, 5);
  peg->label = "P-7 ß";
  peg->readings = {1.5, -2.25, 1e-9, o.y + 0.125};
  peg->target = target;
  for (int i = 0; i < 300; ++i) peg->blob.push_back(static_cast<unsigned char>(i * 7));
  Append(db, peg);
}

}  // namespace hostfuzz
