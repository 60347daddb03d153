#pragma once
// Entity lists and drawing databases for seeds: one entity of each common kind, a
// block definition with its reference, a dimension and a solid face.
#include <cmath>
#include <string>

#include "QuorView/JArc.h"
#include "QuorView/JBlock.h"
#include "QuorView/JBlockTable.h"
#include "QuorView/JCircle.h"
#include "QuorView/JDatabase.h"
#include "QuorView/JDimLinear.h"
#include "QuorView/JImageArray.h"
#include "QuorView/JLine.h"
#include "QuorView/JPoint.h"
#include "QuorView/JPolyLine.h"
#include "QuorView/JSolid.h"
#include "QuorView/JText.h"
#include "platform/Archive.h"

namespace quorfuzz {

inline void FillEntities(JImageArray& list, bool withBlocks) {
  list.AddImgToDb(new JLine(JPoint3d(0, 0, 0), JPoint3d(10, 5, 1), "L"), nullptr, nullptr);
  list.AddImgToDb(new JCircle(JPoint3d(3, 3, 0), 2.5, "C"), nullptr, nullptr);
  list.AddImgToDb(new JArc(JPoint3d(1, 1, 0), 4, 0.2, 2.8, 0, "A"), nullptr, nullptr);
  JPoint3dArray pts;
  for (int k = 0; k < 5; ++k) pts.Add(JPoint3d(k, std::sin(k), 0));
  list.AddImgToDb(new JPolyLine(pts, 1, 0.5, "P", 1.0), nullptr, nullptr);
  list.AddImgToDb(new JText(JPoint3d(2, 2, 0), "文字 text", 1, 1, "", 2.5, 0.8), nullptr, nullptr);
  list.AddImgToDb(new JPoint(), nullptr, nullptr);
  list.AddImgToDb(new JSolid(JPoint3d(0, 0, 0), JPoint3d(1, 0, 0), JPoint3d(0, 1, 1)), nullptr,
                  nullptr);
  list.AddImgToDb(new JDimLinear(), nullptr, nullptr);
  if (withBlocks) {
    auto* def = new JBlockTable();
    def->m_sBlockName = "B1";
    FillEntities(def->m_images, false);
    list.AddImgToDb(def, nullptr, nullptr);
    list.AddImgToDb(new JBlock(JPoint3d(5, 5, 0), "B1", JPoint3d(1, 1, 1), 0.5), nullptr, nullptr);
  }
}

// The bytes a storing archive holds after write ran.
template <class Write>
std::string Stored(Write write) {
  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    write(ar);
    ar.Close();
  }
  return file.ToString();
}

}  // namespace quorfuzz
