#pragma once
// Small fixtures of the tile tests: hand-made WMF pictures, parameter lists of the
// registry call, and a private folder per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QColor>

#include "QuorStd/CSTDGlobeInfo.h"
#include "platform/Folders.h"

namespace qctilestest {

using Bytes = std::vector<std::uint8_t>;

// Opaque red as a decoded pixel reads it.
constexpr QRgb kRed = 0xFFFF0000u;

inline void Put16(Bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, static_cast<int>(v & 0xFFFF));
  Put16(b, static_cast<int>(v >> 16));
}

// A WMF of filled rectangles without outlines on a 100 × 100 window (y down).
struct Wmf {
  Bytes records;
  int objects = 0;
  void Rec(int function, std::vector<int> params) {
    Put32(records, static_cast<std::uint32_t>(3 + params.size()));
    Put16(records, function);
    for (int p : params) Put16(records, p);
  }
  Wmf() {
    Rec(0x020B, {0, 0});      // window origin
    Rec(0x020C, {100, 100});  // window extent
    Rec(0x02FA, {5, 0, 0, 0, 0});  // null pen
    Rec(0x012D, {objects++});
  }
  // A solid brush of colour 0x00BBGGRR, then the rectangle.
  void Fill(int l, int t, int r, int b, std::uint32_t bgr) {
    Rec(0x02FC, {0, int(bgr & 0xFFFF), int(bgr >> 16), 0});
    Rec(0x012D, {objects++});
    Rec(0x041B, {b, r, t, l});
  }
  Bytes Build() const {
    Bytes out;
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    Put32(out, static_cast<std::uint32_t>(9 + records.size() / 2 + 3));
    Put16(out, objects);
    Put32(out, 8);
    Put16(out, 0);
    out.insert(out.end(), records.begin(), records.end());
    Put32(out, 3);
    Put16(out, 0);
    return out;
  }
  void Save(const std::string& path) const {
    const Bytes b = Build();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                static_cast<std::streamsize>(b.size()));
  }
};

inline void SetParameters(const std::vector<std::string>& values) {
  STDGlobeInfo()->SetParameter();
  for (const std::string& v : values) STDGlobeInfo()->AddParameter(v);
}

// Runs a registered function with the parameters; result 0.
inline std::string Call(void (*fn)(), const std::vector<std::string>& values) {
  SetParameters(values);
  STDGlobeInfo()->SetResult("unset");
  fn();
  return STDGlobeInfo()->GetResult(0);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline int CountFiles(const std::string& dir) {
  if (!std::filesystem::exists(dir)) return 0;
  int n = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) ++n;
  return n;
}

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = plat::UniqueTempPath("qctiles");
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  std::string dir;
};

}  // namespace qctilestest
