#pragma once
// SHA-256 (FIPS 180-4), kept here so checking a download needs no crypto library.
#include <cstddef>
#include <cstdint>
#include <string>

namespace quornet {

class Sha256 {
 public:
  Sha256();
  void Update(const void* data, std::size_t size);
  // The 32-byte digest; the object is spent afterwards.
  std::string Finish();

 private:
  void Block(const unsigned char* p);

  std::uint32_t h_[8];
  unsigned char buf_[64];
  std::size_t used_ = 0;
  std::uint64_t total_ = 0;
};

// Lower-case hexadecimal of bytes.
std::string HexOf(const std::string& bytes);

}  // namespace quornet
