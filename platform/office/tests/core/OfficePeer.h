#pragma once
// Test helpers: running the peer readers (Debian's Python with openpyxl and
// python-docx) and small image files.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "QuorTestUtil.h"
#include "platform/NumText.h"

namespace officetest {

// Runs a Python script with Debian's interpreter; its standard output and error go to
// output. A missing interpreter or module fails the calling test with the reason.
inline int RunPython(const std::string& script, std::string& output) {
  const std::string py = "/usr/bin/python3";
  if (::access(py.c_str(), X_OK) != 0) {
    output = py + " is missing; scripts/setup installs it";
    return -1;
  }
  static int counter = 0;
  const std::string dir = quortest::FreshDir("py");
  const std::string file = dir + plat::CFormat("/script%d.py", ++counter);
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

// A BMP file of w x h pixels, 24 bits, every pixel the colour (r, g, b).
inline std::vector<uint8_t> MakeBmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  const int stride = (w * 3 + 3) / 4 * 4;
  const int size = 54 + stride * h;
  std::vector<uint8_t> v(static_cast<size_t>(size), 0);
  auto put32 = [&](int at, int x) {
    for (int i = 0; i < 4; ++i) v[static_cast<size_t>(at + i)] = static_cast<uint8_t>((x >> (8 * i)) & 0xFF);
  };
  v[0] = 'B';
  v[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  v[26] = 1;
  v[28] = 24;
  put32(34, stride * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t at = static_cast<size_t>(54 + y * stride + x * 3);
      v[at] = b;
      v[at + 1] = g;
      v[at + 2] = r;
    }
  return v;
}

}  // namespace officetest
