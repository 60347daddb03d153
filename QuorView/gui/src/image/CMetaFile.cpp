// The metafile picture: WMF files are turned into our own EMF by playing their records
// into the EMF writer, and every drawing plays that EMF.
#include "QuorView/CMetaFile.h"

#include <QPainter>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "QuorView/CEmfDC.h"
#include "QuorView/MetafilePlayer.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/Folders.h"
#include "platform/PainterDC.h"

namespace {

// Turns a Windows metafile into an EMF and keeps that EMF as the picture to draw, save and
// serialise. Read checks the header, plays the WMF records into a CEmfDC and replaces the members
// only once the result passes as an EMF. Display fits the target box by the size in the placeable
// header, then plays emf_ into it. ESerialize stores the header area beside the EMF, and ReadFile
// and SaveFile wrap it for whole files.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::int16_t I16(const std::uint8_t* p) { return static_cast<std::int16_t>(U16(p)); }

// Where the metafile header starts (after a placeable header), or -1 when the bytes
// hold no Windows metafile header.
long MetafileStart(const std::uint8_t* data, std::size_t size) {
  if (!data || size < 4) return -1;
  std::size_t start = 0;
  if (U32(data) == CMetaFile::kPlaceableKey) {
    if (size < 22) return -1;
    start = 22;
  }
  // At least 18 bytes must follow the start, so Read can take the size field at offset 6 without
  // another check.
  if (size - start < 18) return -1;
  const std::uint16_t type = U16(data + start);
  if (type != 1 && type != 2) return -1;
  return static_cast<long>(start);
}

}  // namespace

CMetaFile::CMetaFile() = default;
CMetaFile::~CMetaFile() = default;

bool CMetaFile::IsMetafile(const std::uint8_t* data, std::size_t size) {
  return MetafileStart(data, size) >= 0;
}

bool CMetaFile::IsMetafile(const std::string& path) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return false;
  return IsMetafile(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

int CMetaFile::Read(const std::string& path) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return 0;
  return Read(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

int CMetaFile::Read(const std::uint8_t* data, std::size_t size) {
  const long start = MetafileStart(data, size);
  if (start < 0) return 0;
  std::array<std::uint8_t, kHeaderArea> header{};
  if (start > 0) std::memcpy(header.data(), data, 22);
  const std::uint8_t* wmf = data + start;
  const std::size_t left = size - static_cast<std::size_t>(start);
  // The file size in words must be there to read: a short or lying file is refused
  // before anything is made of it.
  const std::uint64_t bytes = std::uint64_t{U32(wmf + 6)} * 2;
  // The count is widened before doubling, as 0x80000000 words would wrap to 0 in 32 bits. Bytes
  // past the stated size are ignored.
  if (bytes < 18 || bytes > left || bytes > quor::MetafilePlayer::kMaxBytes) return 0;

  MetaSize description;
  quor::MetaRect window;
  bool fromRecords = false;
  if (!quor::MetafilePlayer::WmfWindow(wmf, bytes, window, &fromRecords)) return 0;
  if (start > 0) {
    const int l = I16(header.data() + 6), t = I16(header.data() + 8);
    const int r = I16(header.data() + 10), b = I16(header.data() + 12);
    const unsigned upi = U16(header.data() + 14);
    if (upi != 0) {
      // An inch is 2540 hundredths of a millimetre: 720 units at 1440 per inch give 1270. A
      // mirrored box gives no positive extent, and then no frame is set below.
      description.cx = static_cast<int>((r - l) * (2540.0 / upi) + 0.5);
      description.cy = static_cast<int>((b - t) * (2540.0 / upi) + 0.5);
    }
    // Without window records the placeable box names the logical rectangle.
    if (!fromRecords && r != l && b != t) window = {double(l), double(t), double(r), double(b)};
  }
  // Our EMF keeps the window's logical units, one to a device unit.
  const double w = std::max(1.0, std::min(std::fabs(window.Width()), 1e7));
  // The limits turn an empty window into one unit and keep a huge one within int for the bounds.
  const double h = std::max(1.0, std::min(std::fabs(window.Height()), 1e7));
  CEmfDC emf;
  if (!quor::MetafilePlayer::PlayWmf(wmf, bytes, &emf, window, {0, 0, w, h})) return 0;
  emf.SetBounds(0, 0, static_cast<int>(w) - 1, static_cast<int>(h) - 1);
  if (description.cx > 0 && description.cy > 0) emf.SetFrame(0, 0, description.cx, description.cy);
  std::vector<std::uint8_t> out = emf.Close();
  if (!quor::MetafilePlayer::EmfHeader(out.data(), out.size())) return 0;
  // Members change only from here on, so a failure above leaves the previous picture in place.
  header_ = header;
  emf_ = std::move(out);
  description_ = description;
  return 1;
}

bool CMetaFile::HasPlaceableHeader() const { return U32(header_.data()) == kPlaceableKey; }

// The result is in tenths of a millimetre: 1440 units at 1440 per inch give 254. A mirrored box
// gives a negative size, which FitPicture stretches under MA_FIT.
MetaSize CMetaFile::PictureSize() const {
  if (!HasPlaceableHeader()) return {};
  const unsigned upi = U16(header_.data() + 14);
  if (upi == 0) return {};
  const std::int64_t w = std::int64_t{I16(header_.data() + 10)} - I16(header_.data() + 6);
  const std::int64_t h = std::int64_t{I16(header_.data() + 12)} - I16(header_.data() + 8);
  return {static_cast<int>(w * 254 / upi), static_cast<int>(h * 254 / upi)};
}

// Changes rect in place; size is taken in the units of rect. Positions 1 to 9 run row by row from
// the top left, so 6 gives row 1 and column 2, the middle right. Values outside the handled ones
// leave rect as given.
void CMetaFile::FitPicture(MetaBox& rect, const MetaSize& size, int alignment) {
  const MetaBox given = rect;
  const std::int64_t w = size.cx, h = size.cy;
  std::int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  // A picture without a size cannot be fitted by its aspect: it is stretched.
  if (alignment == MA_FIT && (w <= 0 || h <= 0)) alignment = MA_STRETCH;
  if (alignment == MA_STRETCH) return;
  if (alignment == MA_FIT) {
    // Cross-multiplying compares the aspects without rounding. For a 200 by 100 box and a 100 by
    // 100 picture, 20000 exceeds 10000, so the other branch narrows the width to 100 and centres
    // it from 50 to 150.
    if ((r - l) * h <= (b - t) * w) {
      const std::int64_t nh = (r - l) * h / w;
      t = (t + b - nh) / 2;
      b = t + nh;
    } else {
      const std::int64_t nw = (b - t) * w / h;
      l = (l + r - nw) / 2;
      r = l + nw;
    }
  } else if (alignment >= 1 && alignment <= 9) {
    const int row = (alignment - 1) / 3, col = (alignment - 1) % 3;
    if (row == 0) {
      b = t + h;
    } else if (row == 1) {
      t = (t + b - h) / 2;
      b = t + h;
    } else {
      t = b - h;
    }
    if (col == 0) {
      r = l + w;
    } else if (col == 1) {
      l = (l + r - w) / 2;
      r = l + w;
    } else {
      l = r - w;
    }
  }
  // The result never reaches outside the given box. Each axis is cut separately, so a large
  // picture can lose its aspect: width 300 centred in 0 to 100 gives -100 to 200, then 0 to 100.
  rect.left = static_cast<int>(std::max<std::int64_t>(l, given.left));
  rect.top = static_cast<int>(std::max<std::int64_t>(t, given.top));
  rect.right = static_cast<int>(std::min<std::int64_t>(r, given.right));
  rect.bottom = static_cast<int>(std::min<std::int64_t>(b, given.bottom));
}

void CMetaFile::Display(plat::CDC* dc, const MetaBox& rect, int alignment) const {
  if (!dc || IsEmpty()) return;
  MetaBox box = rect;
  const MetaSize size = PictureSize();
  if (HasPlaceableHeader() && U16(header_.data() + 14) != 0) FitPicture(box, size, alignment);
  quor::MetafilePlayer::PlayEmf(
      emf_.data(), emf_.size(), dc,
      {double(box.left), double(box.top), double(box.right), double(box.bottom)});
}

void CMetaFile::Display(QPainter* painter, const MetaBox& rect, int alignment) const {
  if (!painter || !painter->isActive() || IsEmpty()) return;
  painter->save();
  {
    // The inner block ends the device context before the painter's state is restored.
    plat::CPainterDC dc(painter);
    Display(&dc, rect, alignment);
  }
  painter->restore();
}

bool CMetaFile::SaveToEmf(const std::string& path) const {
  if (IsEmpty() || path.empty()) return false;
  // Only the test for the extension ignores case: the path itself is kept as given.
  std::string lower = path;
  // tolower needs an unsigned char value: a negative char from a non-ASCII path would be undefined
  // behaviour.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string target = lower.find(".emf") == std::string::npos ? path + ".emf" : path;
  return plat::WriteFileAtomic(target, std::string(emf_.begin(), emf_.end()));
}

// Replaces only the EMF: header_ and description_ stay, so Display still fits by the header
// already held. Refused bytes change nothing.
bool CMetaFile::SetEmf(std::vector<std::uint8_t> emf) {
  if (!quor::MetafilePlayer::EmfHeader(emf.data(), emf.size())) return false;
  emf_ = std::move(emf);
  return true;
}

// The layout is the header area, a 32-bit byte count, then the EMF bytes; storing and loading must
// keep the same order and widths.
int CMetaFile::ESerialize(plat::CArchive& ar) {
  if (ar.IsStoring()) {
    ar.Write(header_.data(), header_.size());
    ar << static_cast<std::uint32_t>(emf_.size());
    if (!emf_.empty()) ar.Write(emf_.data(), emf_.size());
    return 1;
  }
  std::array<std::uint8_t, kHeaderArea> header{};
  ar.ReadExact(header.data(), header.size());
  std::uint32_t count = 0;
  ar >> count;
  // Checked before the vector is sized, so a false count cannot force a huge allocation.
  if (count > ar.BytesLeft()) return 0;
  std::vector<std::uint8_t> bytes(count);
  if (count > 0) ar.ReadExact(bytes.data(), count);
  // All reading is done by now, so a short archive leaves the members as they were. description_
  // is not stored and is reset.
  header_ = header;
  description_ = {};
  // Bytes that are no EMF leave the picture empty, as a failed conversion would.
  if (count == 0 || !quor::MetafilePlayer::EmfHeader(bytes.data(), bytes.size()))
    emf_.clear();
  else
    emf_ = std::move(bytes);
  return 1;
}

// Loads into a separate object and moves it over at the end, so a failed load keeps the current
// picture.
bool CMetaFile::ReadFile(const std::string& path) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return false;
  CMetaFile read;
  try {
    plat::CMemFile file(bytes.data(), bytes.size());
    plat::CArchive ar(&file, plat::CArchive::load);
    if (!read.ESerialize(ar)) return false;
  } catch (const plat::CException&) {
    return false;
  }
  *this = std::move(read);
  return true;
}

bool CMetaFile::SaveFile(const std::string& path) {
  plat::CMemFile file;
  {
    plat::CArchive ar(&file, plat::CArchive::store);
    ESerialize(ar);
    ar.Close();
  }
  return plat::WriteFileAtomic(path, file.ToString());
}

void CMetaFile::Clear() {
  emf_.clear();
  header_.fill(0);
  description_ = {};
}
