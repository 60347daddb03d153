/*
 * Loads the GLU tessellator from libGLU.so.1 on the first call of Tess and hands out its table of
 * functions. The outcome is kept either way, so loading is tried once and a failure is reported
 * once. After a failure every call returns null, which callers must test for.
 */
#include "solid/GluTess.h"

#include <dlfcn.h>

#include <string>

#include "platform/UiHooks.h"

namespace quor::glu {

namespace {

struct Loaded {
  Tessellator api{};
  bool ok = false;
  std::string why;
};

template <typename F>
bool Find(void* lib, const char* name, F& out, std::string& why) {
  out = reinterpret_cast<F>(::dlsym(lib, name));
  // Only the first missing name is kept as the reason.
  if (!out && why.empty()) why = std::string("no ") + name + " in libGLU.so.1";
  return out != nullptr;
}

Loaded Load() {
  Loaded l;
  // Kept loaded for the life of the process, as a linked library would be.
  void* lib = ::dlopen("libGLU.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* e = ::dlerror();
    // dlerror may return null, which a std::string must not be built from.
    l.why = e ? e : "libGLU.so.1 not found";
    return l;
  }
  Tessellator& t = l.api;
  bool ok = Find(lib, "gluNewTess", t.NewTess, l.why);
  // Find stands left of && so that it still runs after an earlier failure; the other way round,
  // the remaining lookups would be skipped.
  ok = Find(lib, "gluDeleteTess", t.DeleteTess, l.why) && ok;
  ok = Find(lib, "gluTessCallback", t.TessCallback, l.why) && ok;
  ok = Find(lib, "gluTessProperty", t.TessProperty, l.why) && ok;
  ok = Find(lib, "gluTessNormal", t.TessNormal, l.why) && ok;
  ok = Find(lib, "gluTessBeginPolygon", t.TessBeginPolygon, l.why) && ok;
  ok = Find(lib, "gluTessEndPolygon", t.TessEndPolygon, l.why) && ok;
  ok = Find(lib, "gluTessBeginContour", t.TessBeginContour, l.why) && ok;
  ok = Find(lib, "gluTessEndContour", t.TessEndContour, l.why) && ok;
  ok = Find(lib, "gluTessVertex", t.TessVertex, l.why) && ok;
  l.ok = ok;
  if (ok) l.why.clear();
  return l;
}

}  // namespace

const Tessellator* Tess() {
  static const Loaded loaded = [] {
    Loaded l = Load();
    if (!l.ok)
      plat::Ui().Diagnostic("GLU's tessellator could not be loaded (" + l.why +
                            "): regions are not tessellated");
    return l;
  }();
  return loaded.ok ? &loaded.api : nullptr;
}

}  // namespace quor::glu
