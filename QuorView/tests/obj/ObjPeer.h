#pragma once
// The peer reader of the OBJ and STL tests: assimp's command-line tool, which scripts/setup
// installs. A missing tool fails the test that needs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/NumText.h"

namespace objtest {

struct PeerInfo {
  bool ok = false;
  long faces = -1, vertices = -1, meshes = -1;
  std::string text;
};

inline std::string Run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (::pclose(p) != 0) out += "\n(exit status not 0)";
  }
  return out;
}

inline bool HaveAssimp() { return Run("command -v assimp").find("assimp") != std::string::npos; }

inline long Field(const std::string& text, const std::string& key) {
  const auto at = text.find("\n" + key);
  if (at == std::string::npos) return -1;
  return static_cast<long>(plat::CAtof(text.c_str() + at + key.size() + 1));
}

// "assimp info" of a file: its face, vertex and mesh counts.
inline PeerInfo AssimpInfo(const std::string& path) {
  PeerInfo info;
  if (!HaveAssimp()) {
    ADD_FAILURE() << "assimp (assimp-utils) is missing; scripts/setup installs it";
    return info;
  }
  info.text = Run("assimp info '" + path + "' 2>&1");
  info.faces = Field(info.text, "Faces:");
  info.vertices = Field(info.text, "Vertices:");
  info.meshes = Field(info.text, "Meshes:");
  info.ok = info.text.find("Importing file ...                   OK") != std::string::npos &&
            info.faces >= 0;
  return info;
}

inline std::string Path(const std::string& name) {
  return std::string(QUOR_TEST_SOURCE_DIR) + "/obj/fixtures/" + name;
}

}  // namespace objtest
