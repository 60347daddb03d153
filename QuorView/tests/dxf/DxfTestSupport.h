#pragma once
// What the DXF tests share: a scratch folder, the peer reader (ezdxf under Debian's
// Python) and a reader of a DXF file's group pairs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dxftest {

inline std::string Scratch(const std::string& name) {
  const std::string dir = std::filesystem::temp_directory_path().string() + "/quor_dxf_" +
                          std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  return dir + "/" + name;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs a Python script with Debian's interpreter; output is standard output. The
// peer is installed by scripts/setup: a missing one fails the test with the reason.
inline int RunPython(const std::string& script, std::string& output) {
  const std::string py = "/usr/bin/python3";
  if (::access(py.c_str(), X_OK) != 0) {
    output = py + " is missing; scripts/setup installs it";
    return -1;
  }
  const std::string file = Scratch("script_" + std::to_string(std::rand()) + ".py");
  std::ofstream(file) << script;
  const std::string cmd = py + " " + file + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return -1;
  output.clear();
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  const int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a peer script with path as sys.argv[1]; its standard output back.
inline std::string RunPeerScript(const std::string& script, const std::string& path) {
  std::string out;
  const int rc = RunPython(std::string("import sys\nsys.argv = ['x', r'") + path + "']\n" + script, out);
  EXPECT_EQ(rc, 0) << "ezdxf (python3-ezdxf, installed by scripts/setup) failed:\n" << out;
  return out;
}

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
