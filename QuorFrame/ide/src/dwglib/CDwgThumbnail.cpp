/*
 * Finds a small picture for a drawing and keeps the fitted result in a folder of cache files.
 * ReadPicture tells binary from text drawings by their first four bytes, tries the preview stored
 * inside, and then an image file of the same name beside the drawing. CDwgThumbCache::Get looks
 * for an entry first, named by a hash of the canonical path and checked with a stamp of the files
 * involved; on a miss it reads, fits and stores. The answer that a drawing has no picture is
 * stored too.
 */
#include "QuorFrame/CDwgThumbnail.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "QuorDxf/DxfGroups.h"
#include "QuorFrame/CDwgFileOps.h"
#include "platform/Folders.h"
#include "dwglib/DwgFail.h"
#include "dwglib/DwgGraphics.h"

namespace fs = std::filesystem;

namespace {

// Does no bounds check: the caller makes sure that four bytes follow at.
uint32_t U32(const std::string& d, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(d.data() + at);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A picture of the drawing's name beside it. Only a few names are tried, so a folder
// of many drawings is not read once for each of them.
std::string PictureBeside(const std::string& file) {
  const fs::path p(file);
  const std::string base = (p.parent_path() / p.stem()).string();
  // The order is the priority: for /d/a.dwg an existing /d/a.png wins over /d/a.jpg.
  for (const char* ext : {".png", ".PNG", ".jpg", ".JPG", ".jpeg", ".JPEG", ".bmp", ".BMP"}) {
    struct stat st {};
    const std::string candidate = base + ext;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return candidate;
  }
  return std::string();
}

bool ReadSome(const std::string& file, std::string& data, uint64_t limit) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  data.clear();
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    data.append(buf, n);
    // Stops after the block that passes the limit, so a size above limit tells the caller that the
    // file was larger than allowed.
    if (data.size() > limit) break;
  }
  std::fclose(f);
  return true;
}

// A cache entry goes in under a temporary name, so a reader never meets half of one; it
// is not forced to disk, since a lost entry is only read again from its drawing.
void WriteCacheEntry(const std::string& path, const std::string& bytes) {
  std::string temp;
  const int fd = plat::OpenTempBeside(path, temp);
  if (fd < 0) return;
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure, otherwise the loop might never end.
    ok = n > 0;
    if (ok) done += n;
  }
  if (::close(fd) != 0) ok = false;
  // After any failure the temporary file is removed and an entry already under this name stays.
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) ::unlink(temp.c_str());
}

// The result names the cache files, so a change to the constants or steps would leave existing
// entries unfound.
uint64_t FnvHash(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

bool CDwgThumbnail::DecodeImage(const std::string& bytes, DwgPicture& out) {
  return DwgGraphics::Get().DecodeImage(bytes, out);
}

bool CDwgThumbnail::ReadBinaryPreview(const std::string& d, DwgPicture& out, std::string* err) {
  // 0x11 bytes are just enough for the four-byte address at 0x0D. It is widened to 64 bits so that
  // adding 21 below cannot wrap.
  if (d.size() < 0x11 || d.compare(0, 4, "AC10") != 0) return dwglib::Fail(err, "not a binary drawing");
  const uint64_t addr = U32(d, 0x0D);
  // A sentinel of 16 bytes, the overall size and the entry count.
  if (addr == 0 || addr + 21 > d.size()) return dwglib::Fail(err, "no preview in the drawing");
  // Skips 16 bytes of sentinel and 4 of size: for an address of 100 the count is at 120 and the
  // first entry at 121.
  size_t at = static_cast<size_t>(addr) + 20;
  const unsigned count = static_cast<unsigned char>(d[at++]);
  std::string png, bmp;
  for (unsigned i = 0; i < count; ++i, at += 9) {
    if (at + 9 > d.size()) return dwglib::Fail(err, "preview directory truncated");
    const int code = static_cast<unsigned char>(d[at]);
    // An entry is a code byte, a four-byte start counted from the beginning of the file, and a
    // four-byte size: 9 bytes together.
    const uint64_t start = U32(d, at + 1), size = U32(d, at + 5);
    if (start > d.size() || size > d.size() - start) return dwglib::Fail(err, "preview entry out of range");
    if (code == 6 && png.empty()) png = d.substr(start, size);
    if (code == 2 && bmp.empty()) bmp = d.substr(start, size);
  }
  // The PNG is preferred; one that does not decode still leaves the bitmap to try.
  if (!png.empty() && DecodeImage(png, out)) return true;
  if (!bmp.empty())
    return CDwgDib::DibToPicture(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), out, err);
  return dwglib::Fail(err, png.empty() ? "no preview in the drawing" : "damaged preview picture");
}

bool CDwgThumbnail::ReadTextPreview(const std::string& d, DwgPicture& out, std::string* err) {
  // The section is found by its name pair right after a section start.
  dxfcodec::GroupReader reader(d);
  dxfcodec::Group g;
  bool inSection = false;
  bool sawSectionStart = false;
  std::int64_t declared = -1;
  std::string bytes, chunk;
  while (reader.Next(g)) {
    const std::string_view value = dxfcodec::Trim(g.value);
    if (!inSection) {
      // The name counts just when it directly follows the section start; another group in between
      // resets the flag.
      if (g.code == 0) sawSectionStart = value == "SECTION";
      else if (g.code == 2 && sawSectionStart && value == "THUMBNAILIMAGE") inSection = true;
      else sawSectionStart = false;
      continue;
    }
    if (g.code == 0) break;  // ENDSEC
    if (g.code == 90) {
      // The section stores its bytes as text, so a declared size beyond that of the whole drawing
      // cannot be right.
      if (!dxfcodec::ParseInteger(value, declared) || declared < 0 ||
          static_cast<std::uint64_t>(declared) > d.size())
        return dwglib::Fail(err, "thumbnail size out of range");
    } else if (g.code == 310) {
      if (!dxfcodec::ParseBinary(value, chunk)) return dwglib::Fail(err, "thumbnail data damaged");
      bytes += chunk;
    }
  }
  if (inSection && reader.Failed()) return dwglib::Fail(err, "thumbnail data damaged");
  if (!inSection || bytes.empty()) return dwglib::Fail(err, "no thumbnail in the drawing");
  if (declared >= 0 && static_cast<size_t>(declared) != bytes.size())
    return dwglib::Fail(err, "thumbnail size does not match its data");
  size_t skip = 0;
  // DibToPicture expects the info header first, so the 14 bytes of a bitmap file header are
  // stepped over.
  if (bytes.size() > 14 && bytes[0] == 'B' && bytes[1] == 'M') skip = 14;  // a file header
  return CDwgDib::DibToPicture(reinterpret_cast<const uint8_t*>(bytes.data()) + skip,
                               bytes.size() - skip, out, err);
}

bool CDwgThumbnail::ReadPicture(const std::string& file, DwgPicture& out, std::string* err) {
  out = DwgPicture();
  std::string data;
  std::string why = "no picture";
  if (ReadSome(file, data, kMaxTextScan)) {
    if (data.compare(0, 4, "AC10") == 0) {
      if (ReadBinaryPreview(data, out, &why)) return true;
    } else if (data.size() <= kMaxTextScan && ReadTextPreview(data, out, &why)) {
      return true;
    }
  } else {
    why = "cannot read the drawing";
  }
  const std::string beside = PictureBeside(file);
  std::string bytes;
  if (!beside.empty() && plat::ReadWholeFile(beside, bytes) && DecodeImage(bytes, out)) return true;
  // Reports why the drawing itself gave no picture, even if an image beside it was tried
  // afterwards.
  return dwglib::Fail(err, why.c_str());
}

DwgPicture CDwgThumbnail::Fit(const DwgPicture& pic, int width, int height) {
  return DwgGraphics::Get().Fit(pic, width, height);
}

std::string CDwgThumbCache::DefaultDir() { return plat::DataDir() + "/DwgThumbs"; }

CDwgThumbCache::CDwgThumbCache(std::string dir) : m_sDir(std::move(dir)) {}

namespace {

std::string Canonical(const std::string& file) {
  std::error_code ec;
  // The weak form also accepts a path that does not exist. Different spellings of one path lead to
  // the same entry.
  return fs::weakly_canonical(fs::absolute(file, ec), ec).string();
}

std::string EntryOf(const std::string& dir, const std::string& canon) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(FnvHash(canon)));
  return dir + "/" + name;
}

}  // namespace

std::string CDwgThumbCache::EntryPath(const std::string& file) const {
  return EntryOf(m_sDir, Canonical(file));
}

// Joins the canonical path with size and modification time of the drawing and of the picture
// beside it, so adding, changing or removing either alters the stamp. The path is included because
// two paths could share a hash. A file of 2048 bytes changed at second 5 gives "2048:5.000000000",
// one that cannot be queried "-".
std::string CDwgThumbCache::Stamp(const std::string& file, const std::string& canon) const {
  auto one = [](const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::string("-");
    char buf[96];
    std::snprintf(buf, sizeof buf, "%lld:%lld.%09ld", static_cast<long long>(st.st_size),
                  static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec);
    return std::string(buf);
  };
  const std::string beside = PictureBeside(file);
  return canon + "|" + one(file) + "|" + beside + "|" + (beside.empty() ? "" : one(beside));
}

bool CDwgThumbCache::Get(const std::string& file, DwgPicture& out, bool* fromCache) {
  if (fromCache) *fromCache = false;
  out = DwgPicture();
  const std::string canon = Canonical(file);
  const std::string entry = EntryOf(m_sDir, canon);
  // Taken before the drawing is read: if the file changes meanwhile, the entry carries the older
  // stamp and not the one computed next time.
  const std::string stamp = Stamp(file, canon);
  DwgGraphics& graphics = DwgGraphics::Get();
  bool none = false;
  if (graphics.ReadEntry(entry, stamp, out, none)) {
    if (fromCache) *fromCache = true;
    // A stored "no picture" returns false with fromCache set, which spares reading the drawing
    // again.
    if (none) {
      out = DwgPicture();
      return false;
    }
    return !out.IsNull();
  }
  DwgPicture pic;
  const bool found = CDwgThumbnail::ReadPicture(file, pic);
  if (found) out = CDwgThumbnail::Fit(pic);
  std::string bytes;
  // A cache that cannot be written only costs a later reading of the drawing.
  if (graphics.EncodeEntry(found ? &out : nullptr, stamp, bytes) && plat::MakeDirs(m_sDir))
    WriteCacheEntry(entry, bytes);
  return found;
}
