#pragma once
// GLU's tessellator, loaded from libGLU.so.1 on first use: a run that never
// tessellates does not map GLU and the OpenGL dispatch it brings.
#include <GL/glu.h>

namespace quor::glu {

struct Tessellator {
  decltype(&::gluNewTess) NewTess;
  decltype(&::gluDeleteTess) DeleteTess;
  decltype(&::gluTessCallback) TessCallback;
  decltype(&::gluTessProperty) TessProperty;
  decltype(&::gluTessNormal) TessNormal;
  decltype(&::gluTessBeginPolygon) TessBeginPolygon;
  decltype(&::gluTessEndPolygon) TessEndPolygon;
  decltype(&::gluTessBeginContour) TessBeginContour;
  decltype(&::gluTessEndContour) TessEndContour;
  decltype(&::gluTessVertex) TessVertex;
};

// The tessellator's functions, or null when GLU cannot be loaded (said once, with the
// loader's reason, as a diagnostic). Safe from any thread.
const Tessellator* Tess();

}  // namespace quor::glu
