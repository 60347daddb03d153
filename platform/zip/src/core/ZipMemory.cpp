// ZIP archives in memory through minizip's I/O callbacks, so containers that travel
// inside a ZIP never pass through a temporary file.
#include <minizip/ioapi.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/Entropy.h"
#include "platform/ZipKit.h"

namespace {

// A growable byte buffer with a position; minizip opens it in place of a file.
struct MemStream {
  std::string* bytes = nullptr;  // writing: grows; reading: fixed
  const std::string* source = nullptr;
  uint64_t pos = 0;
  bool error = false;

  uint64_t Size() const { return source ? source->size() : bytes->size(); }
};

voidpf ZCALLBACK MemOpen(voidpf opaque, const void* /*filename*/, int /*mode*/) { return opaque; }

uLong ZCALLBACK MemRead(voidpf /*opaque*/, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemStream*>(stream);
  const uint64_t total = s->Size();
  if (s->pos >= total) return 0;
  const uint64_t n = std::min<uint64_t>(size, total - s->pos);
  const char* data = s->source ? s->source->data() : s->bytes->data();
  std::memcpy(buf, data + s->pos, n);
  s->pos += n;
  return static_cast<uLong>(n);
}

uLong ZCALLBACK MemWrite(voidpf /*opaque*/, voidpf stream, const void* buf, uLong size) {
  auto* s = static_cast<MemStream*>(stream);
  if (!s->bytes) {
    s->error = true;
    return 0;
  }
  if (s->pos + size > s->bytes->size()) s->bytes->resize(s->pos + size);
  std::memcpy(s->bytes->data() + s->pos, buf, size);
  s->pos += size;
  return size;
}

ZPOS64_T ZCALLBACK MemTell(voidpf /*opaque*/, voidpf stream) { return static_cast<MemStream*>(stream)->pos; }

long ZCALLBACK MemSeek(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemStream*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->Size(); break;
    default: return -1;
  }
  const uint64_t target = base + offset;
  if (target > s->Size()) return -1;
  s->pos = target;
  return 0;
}

int ZCALLBACK MemClose(voidpf /*opaque*/, voidpf /*stream*/) { return 0; }
int ZCALLBACK MemError(voidpf /*opaque*/, voidpf stream) { return static_cast<MemStream*>(stream)->error ? 1 : 0; }

zlib_filefunc64_def MemFuncs(MemStream* s) {
  zlib_filefunc64_def f{};
  f.zopen64_file = MemOpen;
  f.zread_file = MemRead;
  f.zwrite_file = MemWrite;
  f.ztell64_file = MemTell;
  f.zseek64_file = MemSeek;
  f.zclose_file = MemClose;
  f.zerror_file = MemError;
  f.opaque = s;
  return f;
}

// True when the archive ends with a whole end-of-central-directory record (and its
// comment). minizip reads an archive whose last bytes were cut off as long as the
// entries survive; a file cut short is damaged, whatever survived.
bool HasWholeEndRecord(const std::string& zip) {
  constexpr std::size_t kEndRecord = 22;
  if (zip.size() < kEndRecord) return false;
  const std::size_t lowest = zip.size() > kEndRecord + 0xFFFF ? zip.size() - kEndRecord - 0xFFFF : 0;
  for (std::size_t at = zip.size() - kEndRecord + 1; at-- > lowest;) {
    if (zip.compare(at, 4, "PK\x05\x06") != 0) continue;
    const std::size_t comment = static_cast<unsigned char>(zip[at + 20]) |
                                (static_cast<std::size_t>(static_cast<unsigned char>(zip[at + 21])) << 8);
    return at + kEndRecord + comment == zip.size();
  }
  return false;
}

}  // namespace

ZRESULT UnzipFirstEntryInMemory(const std::string& zip, std::string& data, uint64_t maxBytes, std::string* name) {
  data.clear();
  if (!HasWholeEndRecord(zip)) return ZR_CORRUPT;
  MemStream s;
  s.source = &zip;
  zlib_filefunc64_def funcs = MemFuncs(&s);
  unzFile uf = unzOpen2_64("", &funcs);
  if (!uf) return ZR_CORRUPT;
  struct Closer {
    unzFile uf;
    ~Closer() { unzClose(uf); }
  } closer{uf};
  if (unzGoToFirstFile(uf) != UNZ_OK) return ZR_NOTFOUND;
  unz_file_info64 info{};
  char entryName[1024] = {0};
  if (unzGetCurrentFileInfo64(uf, &info, entryName, sizeof entryName - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
    return ZR_CORRUPT;
  if (name) *name = entryName;
  if (info.uncompressed_size > maxBytes) return ZR_TOOLARGE;
  if (unzOpenCurrentFile(uf) != UNZ_OK) return ZR_CORRUPT;
  // The header's size is only a claim: count what inflates. Entries inflate straight
  // into data, sized for the claim as far as deflate's largest ratio (about 1032:1)
  // makes it possible, and grown when the claim was short.
  constexpr std::size_t kChunk = 64 * 1024;
  const uint64_t possible = info.compressed_size * 1032 + kChunk;
  std::size_t have = 0;
  data.resize(static_cast<std::size_t>(std::min<uint64_t>(info.uncompressed_size, possible)) +
              kChunk);
  ZRESULT rc = ZR_OK;
  for (;;) {
    if (data.size() - have < kChunk) data.resize(data.size() + std::max(kChunk, data.size() / 2));
    const int n = unzReadCurrentFile(uf, data.data() + have, static_cast<unsigned>(kChunk));
    if (n < 0) {
      rc = ZR_CORRUPT;
      break;
    }
    if (n == 0) break;
    if (have + static_cast<std::size_t>(n) > maxBytes) {
      rc = ZR_TOOLARGE;
      break;
    }
    have += static_cast<std::size_t>(n);
  }
  data.resize(have);
  // Closing checks the CRC once the whole entry was read.
  const int closeRc = unzCloseCurrentFile(uf);
  if (rc == ZR_OK && closeRc != UNZ_OK) rc = ZR_CORRUPT;
  if (rc != ZR_OK) data.clear();
  return rc;
}

ZRESULT ZipOneEntryInMemory(const std::string& name, const std::string& data, std::string& zip) {
  zip.clear();
  if (name.empty()) return ZR_ARGS;
  std::string out;
  MemStream s;
  s.bytes = &out;
  zlib_filefunc64_def funcs = MemFuncs(&s);
  zipFile zf = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &funcs);
  if (!zf) return ZR_WRITE;
  zip_fileinfo info{};
  // The injectable clock, so archives written by tests compare byte for byte.
  const std::time_t now = std::chrono::system_clock::to_time_t(plat::Now());
  std::tm tmv{};
  localtime_r(&now, &tmv);
  info.tmz_date.tm_sec = static_cast<uInt>(tmv.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(tmv.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(tmv.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(tmv.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(tmv.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(tmv.tm_year + 1900);
  const int zip64 = data.size() >= 0xffffffffull ? 1 : 0;
  ZRESULT rc = ZR_OK;
  if (zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, zip64) != ZIP_OK) {
    zipClose(zf, nullptr);
    return ZR_WRITE;
  }
  std::size_t done = 0;
  while (done < data.size() && rc == ZR_OK) {
    const std::size_t n = std::min<std::size_t>(data.size() - done, 1u << 20);
    if (zipWriteInFileInZip(zf, data.data() + done, static_cast<unsigned>(n)) != ZIP_OK) rc = ZR_WRITE;
    done += n;
  }
  if (zipCloseFileInZip(zf) != ZIP_OK && rc == ZR_OK) rc = ZR_WRITE;
  if (zipClose(zf, nullptr) != ZIP_OK && rc == ZR_OK) rc = ZR_WRITE;
  if (rc == ZR_OK) zip.swap(out);
  return rc;
}
