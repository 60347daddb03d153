#pragma once
// One picture held in the enhanced-metafile form: read from a Windows metafile (with or
// without the placeable header drawing programs put in front), drawn into a rectangle
// with one of eleven alignments, written as an EMF file, and kept in an archive.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "QuorView/QuorViewExport.h"

class QPainter;
namespace plat {
class CArchive;
class CDC;
}  // namespace plat

// Where the picture's own size goes inside the rectangle: 1–9 top/middle/bottom ×
// left/centre/right, 10 stretched over it, 11 as large as fits with its aspect.
enum METAALIGNMENT : int {
  MA_TOPLEFT = 1,
  MA_TOPCENTER,
  MA_TOPRIGHT,
  MA_MIDDLELEFT,
  MA_MIDDLECENTER,
  MA_MIDDLERIGHT,
  MA_BOTTOMLEFT,
  MA_BOTTOMCENTER,
  MA_BOTTOMRIGHT,
  MA_STRETCH,
  MA_FIT,
};

// A device rectangle with exclusive right and bottom, as GDI's.
struct MetaBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const MetaBox&) const = default;
};
struct MetaSize {
  int cx = 0, cy = 0;
};

class QUORVIEW_EXPORT CMetaFile {
 public:
  static constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
  static constexpr std::size_t kHeaderArea = 24;

  CMetaFile();
  ~CMetaFile();
  CMetaFile(const CMetaFile&) = default;
  CMetaFile& operator=(const CMetaFile&) = default;

  // Reads a WMF file (placeable or plain); non-zero when a picture came out. A failed
  // read leaves the object as it was.
  int Read(const std::string& path);
  int Read(const std::uint8_t* data, std::size_t size);
  // Whether the bytes or the file hold a Windows metafile header.
  static bool IsMetafile(const std::uint8_t* data, std::size_t size);
  static bool IsMetafile(const std::string& path);

  // Draws the picture into rect; nothing without a picture.
  void Display(plat::CDC* dc, const MetaBox& rect, int alignment) const;
  void Display(QPainter* painter, const MetaBox& rect, int alignment) const;
  // The placement rule of Display: narrows rect to size by alignment.
  static void FitPicture(MetaBox& rect, const MetaSize& size, int alignment);

  // Writes the picture as an EMF file; ".emf" is appended when the path has none.
  bool SaveToEmf(const std::string& path) const;
  // Takes an EMF in memory (checked); false leaves the object as it was.
  bool SetEmf(std::vector<std::uint8_t> emf);

  // Archive form: the 24-byte placeable area, a 32-bit byte count, the EMF bytes.
  // 1 done, 0 refused (a count beyond the bytes left; the object as it was).
  int ESerialize(plat::CArchive& ar);
  bool ReadFile(const std::string& path);
  bool SaveFile(const std::string& path);

  void Clear();
  bool IsEmpty() const { return emf_.empty(); }

  const std::vector<std::uint8_t>& EmfBytes() const { return emf_; }
  const std::array<std::uint8_t, kHeaderArea>& PlaceableHeader() const { return header_; }
  bool HasPlaceableHeader() const;
  // The picture description of the last WMF read, in 0.01 mm (0 without placeable header).
  MetaSize Description() const { return description_; }
  // The picture's size in Display's units (0.1 mm), (0, 0) without a usable header.
  MetaSize PictureSize() const;

 private:
  std::array<std::uint8_t, kHeaderArea> header_{};
  std::vector<std::uint8_t> emf_;
  MetaSize description_;
};
