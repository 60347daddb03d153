// Build step: writes the compiled companion of a Lua support file (SupportChunk.h).
// Usage: CompileSupportLua TEXT COMPANION
#include <cstdio>
#include <fstream>
#include <string>

#include "QuorFrame/SupportChunk.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: CompileSupportLua TEXT COMPANION\n");
    return 2;
  }
  std::string bytes, error;
  if (!quorlua::CompileCompanion(argv[1], bytes, error)) {
    std::fprintf(stderr, "CompileSupportLua: %s\n", error.c_str());
    return 1;
  }
  // Written beside and renamed, so that a run never reads half a companion.
  const std::string part = std::string(argv[2]) + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "CompileSupportLua: %s: cannot be written\n", part.c_str());
      return 1;
    }
  }
  if (std::rename(part.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "CompileSupportLua: %s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
