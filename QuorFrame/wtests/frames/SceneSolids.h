#pragma once
// Solids the drawing-view tests place, and the test for a pixel the view left empty.
#include <QColor>

#include "QuorView/JPoint3d.h"
#include "QuorView/JSolid.h"

namespace framestest {

// A cube of the given side at a point, coloured 1; erased when asked.
inline JSolid* Box(const JPoint3d& at, double size, int erased = 0) {
  auto* s = new JSolid();
  s->CreateBox(size, size, size, 0);
  s->m_ptPosition = at;
  s->TransFace2Position();
  s->m_nColor = 1;
  s->m_bErase = erased;
  return s;
}

// A pixel of the view's black background.
inline bool IsBackground(QRgb c) { return qRed(c) < 8 && qGreen(c) < 8 && qBlue(c) < 8; }

}  // namespace framestest
