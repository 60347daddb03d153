#include "archive/ByteArrayKey.h"

#include <cstdlib>
#include <string>

namespace quorstd {

namespace {

// A permutation of the nibbles that is its own inverse and moves every value, so
// every byte changes whatever the key.
constexpr uint8_t kSwap[16] = {7, 12, 9, 14, 11, 13, 15, 0, 10, 2, 8, 4, 1, 5, 3, 6};

constexpr uint8_t kDefaultKey[16] = {0x51, 0x76, 0x2E, 0x93, 0xC4, 0x0B, 0x6F, 0xD8,
                                     0x37, 0xA2, 0x5C, 0xE9, 0x14, 0x8D, 0xF0, 0x6A};

int Nibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<uint8_t> ByteArrayKey() {
  if (const char* env = std::getenv("QUORVID_BYTEARRAY_KEY")) {
    std::string hex(env);
    if (hex.size() >= 2 && hex.size() <= 128 && hex.size() % 2 == 0) {
      std::vector<uint8_t> key;
      for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = Nibble(hex[i]), lo = Nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) {
          key.clear();
          break;
        }
        key.push_back(static_cast<uint8_t>(hi * 16 + lo));
      }
      if (!key.empty()) return key;
    }
  }
  return std::vector<uint8_t>(std::begin(kDefaultKey), std::end(kDefaultKey));
}

void ScrambleBytes(uint8_t* data, std::size_t length, const uint8_t* key, std::size_t keyLength,
                   uint64_t offset) {
  if (!data || !key || keyLength == 0) return;
  std::size_t k = static_cast<std::size_t>(offset % keyLength);
  for (std::size_t i = 0; i < length; ++i) {
    uint8_t kb = key[k];
    if (++k == keyLength) k = 0;
    uint8_t t = data[i] ^ kb;
    data[i] = static_cast<uint8_t>(((kSwap[t >> 4] << 4) | kSwap[t & 0x0F]) ^ kb);
  }
}

}  // namespace quorstd
