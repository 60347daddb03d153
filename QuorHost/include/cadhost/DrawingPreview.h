#pragma once
// Preview pictures of drawings: the current space drawn as the host's display shows it
// (white ground, entity colours), fitted into a small picture. Pictures are
// device-independent bitmaps as the drawing file's thumbnail section keeps them: a
// 40-byte info header, then 24-bit rows from the bottom up, each padded to 4 bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "cadhost/CadHostExport.h"

class AcDbDatabase;

namespace cadhost {

constexpr int kPreviewWidth = 256;
constexpr int kPreviewHeight = 192;

// The picture of the drawing (white when it shows nothing); empty for a null database
// or a size outside 1..4096.
CADHOST_EXPORT std::string DrawPreviewDib(AcDbDatabase* db, int width = kPreviewWidth, int height = kPreviewHeight);

// Reads a picture of that form into RGB rows from the top down; false when it is not one.
CADHOST_EXPORT bool ReadPreviewDib(const std::string& dib, int& width, int& height, std::vector<std::uint8_t>& rgb);

}  // namespace cadhost
