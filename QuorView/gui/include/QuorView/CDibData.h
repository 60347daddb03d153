#pragma once
// One device-independent bitmap held as a packed DIB (40-byte information header,
// optional bit-field masks, colour table, padded pixel rows) in a byte block of its
// own, with pixel access, BMP files (run-length compressed or not), depth conversion
// with optimal palettes, and exchange with QImage in place of GDI bitmaps.
//
// Failures are return values; the reason is kept as a last-error code of the calling
// thread (GetLastError): 6 no picture, 14 out of memory, 87 bad parameter, 119 no
// picture could be made, 1247 already holding a picture.
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include "QuorView/ImageLimits.h"
#include "QuorView/QuorViewExport.h"

struct DibRgbQuad {
  std::uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
  bool operator==(const DibRgbQuad&) const = default;
};

class QUORVIEW_EXPORT CDibData {
 public:
  enum : unsigned long {
    kErrorInvalidHandle = 6,
    kErrorOutOfMemory = 14,
    kErrorInvalidParameter = 87,
    kErrorNoPicture = 119,
    kErrorAlreadyInitialized = 1247,
  };
  static constexpr std::uint32_t kInvalid = 0xFFFFFFFF;
  // Largest side and pixel count a DIB read from outside may have.
  static constexpr std::int64_t kMaxSide = quor::image::kMaxSide;
  static constexpr std::int64_t kMaxPixels = quor::image::kMaxPixels;
  // A run-length picture of more than kRleFreePixels pixels needs a byte of codes for
  // every kRlePixelsPerByte of them (eight times what plain runs of 255 need).
  static constexpr std::uint64_t kRleFreePixels = std::uint64_t{1} << 20;
  static constexpr std::uint64_t kRlePixelsPerByte = 1024;

  CDibData();
  CDibData(const CDibData& other);
  CDibData& operator=(const CDibData&) = delete;
  virtual ~CDibData();

  // Takes a packed DIB (header size 40). False with a last error when the block is
  // not one, or when this object already holds a picture.
  bool Attach(std::vector<std::uint8_t>&& block);
  std::vector<std::uint8_t> Detach();
  bool DeleteObject();
  bool IsEmpty() const { return block_.empty(); }

  // Makes this object's DIB from a picture: indexed and mono images keep their colour
  // tables, RGB888 is 24 bits, RGB555/RGB16 16 bits with masks, anything else 32 bits
  // with bit fields. compress asks for RLE4/RLE8 of 4- and 8-bit pictures.
  bool CreateDIB(const QImage& bitmap, bool compress = false);
  // Copies this object's pixels into bitmap (made when null); true when a row was copied.
  bool SetDIBits(QImage& bitmap) const;
  // Writes a BMP file of bitmap (when given) or of this object.
  bool SaveDIB(const std::string& path, const QImage* bitmap = nullptr, bool compress = false);
  // Reads a BMP file (any header from 40 to 124 bytes, the pixels where the file header
  // says, run-length data decoded) into this empty object and answers its picture; a
  // null image on failure.
  QImage LoadDIB(const std::string& path);
  // The same from bytes in memory.
  QImage LoadDIBFromBytes(const std::uint8_t* data, std::size_t size);

  std::uint32_t GetPixelValue(int x, int y) const;
  bool SetPixelValue(int x, int y, std::uint32_t value);
  // Colours are 0x00BBGGRR.
  std::uint32_t GetPixel(int x, int y) const;
  bool SetPixel(int x, int y, std::uint32_t colour);
  bool CopyPixelValue(int x, int y, const CDibData& source, int sx, int sy);
  bool CopyPixel(int x, int y, const CDibData& source, int sx, int sy);

  // A new DIB at another depth (caller owns); null when there is none to make.
  CDibData* GetConvertedDIB(int bits, bool optimise) const;
  // Quantises the picture; the number of colours written, 0 on failure.
  unsigned GetOptimalColors(DibRgbQuad* table, unsigned maxColours, unsigned colourBits) const;
  unsigned GetPaletteEntries(unsigned first, unsigned count, DibRgbQuad* table) const;
  unsigned SetPaletteEntries(unsigned first, unsigned count, const DibRgbQuad* table);
  std::uint32_t GetNearestPaletteIndex(DibRgbQuad colour) const;
  std::uint32_t GetNearestPaletteIndex(std::uint32_t colour) const;

  // A picture of this DIB (indexed for 8 bits or fewer, 32-bit otherwise).
  QImage CreateDIBitmap();

  // Header fields as stored.
  int GetHeaderSize() const { return Field32(0); }
  int GetWidth() const { return Field32(4); }
  int GetHeight() const { return Field32(8); }
  int GetPlanes() const { return Field16(12); }
  int GetBitCount() const { return Field16(14); }
  int GetCompression() const { return Field32(16); }
  int GetSizeImage() const { return Field32(20); }
  int GetXPelsPerMeter() const { return Field32(24); }
  int GetYPelsPerMeter() const { return Field32(28); }
  int GetClrUsed() const { return Field32(32); }
  int GetClrImportant() const { return Field32(36); }
  int GetBitsPerPixel() const { return GetPlanes() * GetBitCount(); }
  int GetNormalisedBits() const { return bits_; }
  unsigned GetMaxColors() const;
  unsigned GetUsedColors() const;
  std::int64_t GetByteWidth() const;
  std::int64_t GetMaxImageSize() const;
  int GetSizeOfBitFields() const { return GetCompression() == 3 ? 12 : 0; }
  const std::uint8_t* GetBitFeildsPtr() const;
  std::int64_t GetSizeOfColorTable() const { return std::int64_t{GetUsedColors()} * 4; }
  std::int64_t GetColorTableOffset() const { return GetHeaderSize() + GetSizeOfBitFields(); }
  const DibRgbQuad* GetColorTablePtr() const { return colours_; }
  std::int64_t GetImageOffset() const { return GetColorTableOffset() + GetSizeOfColorTable(); }
  const std::uint8_t* GetImagePtr() const { return image_; }
  std::int64_t GetDibSize() const;
  const std::vector<std::uint8_t>& Block() const { return block_; }
  std::uint32_t RedMask() const { return masks_[0]; }
  std::uint32_t GreenMask() const { return masks_[1]; }
  std::uint32_t BlueMask() const { return masks_[2]; }

  static unsigned long GetLastError();
  static void SetLastError(unsigned long code);

 protected:
  void SetDefaultBitfields(int bits);
  CDibData* CreateEmptyDIB(int bits) const;
  void FixImageData();

 private:
  int Field32(int offset) const;
  int Field16(int offset) const;
  void SetField32(int offset, std::int32_t value);
  void DeriveMasks();

  std::vector<std::uint8_t> block_;
  std::uint8_t* image_ = nullptr;
  std::vector<std::uint8_t*> rows_;  // row 0 is the top row in either storage order
  DibRgbQuad* colours_ = nullptr;
  int bits_ = 0;
  unsigned usedColours_ = 0;
  std::uint32_t masks_[3] = {0, 0, 0};
  std::uint16_t positions_[3] = {0, 0, 0};
  std::uint16_t widening_[3] = {0, 0, 0};
};
