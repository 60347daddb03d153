#pragma once
// File and byte helpers the picture tests share.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Folders.h"

namespace imagetest {

// A file name in the process's private temporary folder.
inline std::string Temp(const std::string& name) { return plat::ProcessTempDir() + "/" + name; }

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The little-endian 32-bit word at a byte offset.
inline std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

}  // namespace imagetest
