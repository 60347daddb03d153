#pragma once
// Texture images for glTF: PNG and JPEG are embedded as they are (no re-encoding loss);
// other formats stb can read become PNG. Image bytes are never written to disk.
#include <cstdint>
#include <string>
#include <vector>

namespace quor::gltf {

// The bytes and MIME type to embed for an image file's content; false when it cannot
// be decoded (nothing is embedded then).
bool ImageForGltf(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& out,
                  std::string& mimeType);

// Size and channel count of decodable image bytes; false when stb cannot read them.
bool ImageInfo(const unsigned char* bytes, std::size_t size, int& width, int& height,
               int& channels);

}  // namespace quor::gltf
