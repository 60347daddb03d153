#pragma once
// What the DXF tests share: a scratch folder, the peer reader (ezdxf under Debian's
// Python) and a reader of a DXF file's group pairs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "QuorPython.h"
#include "QuorTestUtil.h"

namespace dxftest {

// One folder for the whole test program, below its private root.
inline std::string Scratch(const std::string& name) {
  static const std::string dir = quortest::FreshDir("dxf");
  return dir + "/" + name;
}

// Runs a peer script with args as sys.argv[1:]; its standard output back.
inline std::string RunPeerScript(const std::string& script, const std::vector<std::string>& args) {
  std::string out;
  const int rc = quortest::RunPython(script, args, out);
  EXPECT_EQ(rc, 0) << "ezdxf (python3-ezdxf, installed by scripts/setup) failed:\n" << out;
  return out;
}
inline constexpr auto& Peer = RunPeerScript;

// The lines of "key value" a peer script printed, without the key.
inline std::vector<std::string> PeerLines(const std::string& out, const std::string& key) {
  std::vector<std::string> v;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + " ", 0) == 0) v.push_back(line.substr(key.size() + 1));
  return v;
}

// Group pairs of a DXF text file.
using Groups = std::vector<std::pair<int, std::string>>;
inline Groups ReadGroups(const std::string& path) {
  Groups g;
  std::ifstream in(path, std::ios::binary);
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    g.emplace_back(std::stoi(code), value);
  }
  return g;
}

}  // namespace dxftest
