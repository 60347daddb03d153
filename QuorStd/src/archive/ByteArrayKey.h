#pragma once
// The obfuscation of byte-array files: a self-inverse nibble substitution under a
// repeating key. It hides bytes from a casual look and nothing more; data that must
// stay secret needs real cryptography.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorstd {

// The key in force: QUORVID_BYTEARRAY_KEY (2 to 128 hexadecimal digits, an even
// number) when set and valid, else the built-in default every deliverable shares.
std::vector<uint8_t> ByteArrayKey();

// Scrambles or unscrambles in place; byte i uses key[(offset + i) % keyLength].
void ScrambleBytes(uint8_t* data, std::size_t length, const uint8_t* key, std::size_t keyLength,
                   uint64_t offset);

}  // namespace quorstd
